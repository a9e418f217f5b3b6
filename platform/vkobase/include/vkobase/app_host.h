/* app_host.h: what a program asks of the base library about the system it runs on, outside the
 * toolkit's families: whether the display opens before anything else is done, a window brought
 * forward over other programs' windows, and an event when a file descriptor of the program's
 * own (a socket another process writes to) has something to read. */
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

#ifdef __cplusplus
}
#endif

#endif /* VKOBASE_APP_HOST_H */
