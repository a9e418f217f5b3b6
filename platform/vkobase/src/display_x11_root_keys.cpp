// display_x11_root_keys.cpp: keys the program takes whatever program has the keyboard, through
// passive grabs on the root window: the program's own key (vkov_display_grab_key), and Escape
// while a glance shows (display_x11_glance.cpp). A grab holds for each state of Caps Lock and
// Num Lock, which a user does not think of as part of the key. The server gives such a press to
// the program, and the program that has the keyboard keeps it: nothing is focused.
#include "display_x11_internal.h"

#include <X11/keysym.h>

#include "vkobase/app_host.h"
#include "window_internal.h"

namespace vkobase::x11 {

namespace {

// The lock modifiers a grab is repeated for: none, Caps Lock, Num Lock, both.
constexpr unsigned kLocks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
// The modifiers that tell one key combination from another.
constexpr unsigned kMeaningful = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

struct RootKey {
    KeyCode code = 0;
    unsigned modifiers = 0; // X modifier bits
};

struct RootKeys {
    RootKey program;          // the program's own key, code 0 when none
    WINDOW target = nullptr;  // where its presses go
    std::int32_t id = 0;
    RootKey escape;           // Escape while a glance shows, code 0 when not grabbed
};

RootKeys &keys() noexcept {
    static RootKeys k;
    return k;
}

bool refused = false;

int note_refusal(Display *, XErrorEvent *error) noexcept {
    if (error->error_code == BadAccess)
        refused = true;
    return 0;
}

void ungrab(const RootKey &key) noexcept {
    Display *dpy = state().dpy;
    if (key.code == 0 || dpy == nullptr)
        return;
    for (unsigned lock : kLocks)
        XUngrabKey(dpy, key.code, key.modifiers | lock, DefaultRootWindow(dpy));
}

// Grabs the key in every lock state; false (and nothing grabbed) when another client holds
// one of them: the server refuses a second passive grab of a combination.
bool grab(const RootKey &key) noexcept {
    Display *dpy = state().dpy;
    XSync(dpy, False);
    refused = false;
    XErrorHandler before = XSetErrorHandler(note_refusal);
    for (unsigned lock : kLocks)
        XGrabKey(dpy, key.code, key.modifiers | lock, DefaultRootWindow(dpy), False,
                 GrabModeAsync, GrabModeAsync);
    XSync(dpy, False);
    XSetErrorHandler(before);
    if (refused)
        ungrab(key);
    return !refused;
}

unsigned x_modifiers(std::uint32_t modifiers) noexcept {
    unsigned x = 0;
    if ((modifiers & 2) != 0)
        x |= ShiftMask;
    if ((modifiers & 4) != 0)
        x |= ControlMask;
    if ((modifiers & 8) != 0)
        x |= Mod1Mask;
    if ((modifiers & 192) != 0)
        x |= Mod4Mask;
    return x;
}

bool is_press_of(const XKeyEvent &xk, const RootKey &key) noexcept {
    return key.code != 0 && xk.keycode == key.code && (xk.state & kMeaningful) == key.modifiers;
}

} // namespace

bool grab_escape() noexcept {
    RootKeys &k = keys();
    Display *dpy = state().dpy;
    if (k.escape.code != 0 || dpy == nullptr)
        return k.escape.code != 0;
    RootKey escape{XKeysymToKeycode(dpy, XK_Escape), 0};
    if (escape.code == 0 || !grab(escape))
        return false;
    k.escape = escape;
    return true;
}

void release_escape() noexcept {
    RootKeys &k = keys();
    ungrab(k.escape);
    k.escape = RootKey{};
}

bool root_key_event(XEvent &xe) noexcept {
    DisplayState &st = state();
    if ((xe.type != KeyPress && xe.type != KeyRelease) ||
        xe.xkey.window != DefaultRootWindow(st.dpy))
        return false;
    RootKeys &k = keys();
    if (xe.type == KeyPress && is_press_of(xe.xkey, k.program) &&
        vkobase::win_is_live(k.target)) {
        EVENT ev{};
        ev.type = E_USER;
        ev.v.user.id = k.id;
        vkobase::win_post_event(k.target, ev);
    } else if (xe.type == KeyPress && is_press_of(xe.xkey, k.escape)) {
        glance_escape();
    }
    // A root key is never one typed into a window of the program.
    return true;
}

void close_root_keys() noexcept {
    RootKeys &k = keys();
    ungrab(k.program);
    ungrab(k.escape);
    k = RootKeys{};
}

} // namespace vkobase::x11

using namespace vkobase::x11;

extern "C" {

e_key_grab vkov_display_grab_key(const char *keysym_name, std::uint32_t modifiers, WINDOW win,
                                 std::int32_t id) noexcept {
    RootKeys &k = keys();
    Display *dpy = state().dpy;
    if (dpy == nullptr)
        return VKO_KEY_NO_DISPLAY;
    ungrab(k.program);
    k.program = RootKey{};
    const KeySym sym = keysym_name != nullptr ? XStringToKeysym(keysym_name) : NoSymbol;
    const RootKey key{sym != NoSymbol ? XKeysymToKeycode(dpy, sym) : KeyCode{0},
                      x_modifiers(modifiers)};
    if (key.code == 0)
        return VKO_KEY_UNKNOWN;
    if (!grab(key))
        return VKO_KEY_TAKEN;
    k.program = key;
    k.target = win;
    k.id = id;
    return VKO_KEY_GRABBED;
}

void vkov_display_release_key(void) noexcept {
    RootKeys &k = keys();
    ungrab(k.program);
    k.program = RootKey{};
    k.target = nullptr;
    if (Display *dpy = state().dpy)
        XFlush(dpy);
}

} // extern "C"
