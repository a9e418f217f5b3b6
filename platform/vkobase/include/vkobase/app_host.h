/* app_host.h: what a program asks of the base library about the system it runs on, outside the
 * toolkit's families: whether the display opens before anything else is done, a window brought
 * forward over other programs' windows, an event when a file descriptor of the program's own
 * (a socket another process writes to) has something to read, a key of its own whatever
 * program has the keyboard, where the pointer is, and a glance: a small window shown over the
 * program the user reads in without taking its keyboard. */
#ifndef VKOBASE_APP_HOST_H
#define VKOBASE_APP_HOST_H

#include "vkobase/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the X display that DISPLAY names, as the application's start would, and keeps it for
 * the application: TRUE when it is open. FALSE when DISPLAY is unset or empty, when no server
 * that lets the program in answers there, and in the toolkit's test mode. A program that
 * cannot work without a screen asks this first, to tell its user at once. */
VKOBASE_API BOOLEAN vkov_display_open(void) VKOBASE_NOEXCEPT;

/* Brings a top-level window forward, over the windows of other programs, and gives it the
 * keyboard, as the user's own request made elsewhere (another start of the program): under a
 * window manager the manager is asked to activate it. FALSE when no display is open or the
 * window shows on none of its windows. */
VKOBASE_API BOOLEAN vkov_display_bring_forward(WINDOW win) VKOBASE_NOEXCEPT;

/* While the application's event loop runs, it also looks at fd: once fd has something to read
 * (or its peer closed it), one E_USER event with id and no data is posted to win, and fd is no
 * longer looked at until this is called for it again (the handler reads, then watches again).
 * A null win, or a window that is gone, ends the watch of fd. */
VKOBASE_API void vkov_app_watch_fd(int32_t fd, WINDOW win, int32_t id) VKOBASE_NOEXCEPT;

/* What vkov_display_grab_key answers. */
typedef int32_t e_key_grab;
enum {
    VKO_KEY_GRABBED = 0,    /* the key is the program's from now on */
    VKO_KEY_TAKEN = 1,      /* another program holds the key (or part of its combinations) */
    VKO_KEY_UNKNOWN = 2,    /* no key of the keyboard makes that keysym */
    VKO_KEY_NO_DISPLAY = 3  /* no display is open */
};

/* The E_USER events a glance hears, its id plus these. */
enum {
    VKO_GLANCE_CLICKED_AWAY = 0,  /* a button (not the wheel) was pressed outside it, anywhere */
    VKO_GLANCE_POINTER_LEFT = 1,  /* the pointer left it */
    VKO_GLANCE_POINTER_BACK = 2,  /* the pointer came into it */
    VKO_GLANCE_ESCAPE = 3         /* Escape was pressed, whichever window has the keyboard */
};

/* The program's key, the pointer's place and glances, declared from their table (which the
 * checking layer's test double expands too). */
#define VKOBASE_FN(ret, name, params, args, neutral) VKOBASE_API ret name params VKOBASE_NOEXCEPT;
#include "vkobase/app_host.def"

#ifdef __cplusplus
}
#endif

#endif /* VKOBASE_APP_HOST_H */
