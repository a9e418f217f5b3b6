// display_x11_glance.cpp: glances, small windows shown over the program the user reads in
// without taking its keyboard. A glance is override-redirect (placed by the program, never
// framed), gets the keyboard only when clicked, and while it shows hears what would close it:
// Escape typed anywhere (a grab on the root, display_x11_root_keys.cpp), a press of a button
// anywhere outside it (the XInput 2 extension's raw presses, which take nothing from the
// program under the pointer) and the pointer leaving it or coming back.
#include "display_x11_internal.h"

#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <algorithm>

#include "vkobase/app_host.h"
#include "vkobase/rect.h"
#include "vkobase/scr.h"
#include "window_internal.h"

namespace vkobase::x11 {

namespace {

struct Glance {
    WINDOW win = nullptr;
    std::uint64_t created_order = 0;
    std::int32_t id = 0;
    Window xwin = 0;      // while it shows, and hears what would close it
    bool clicked = false; // it took the keyboard since it showed
};

struct Glances {
    std::vector<Glance> list;
    int xi_opcode = -1; // the XInput extension's major opcode; 0: none; -1: not asked yet
    bool raw_presses = false; // raw button presses are selected on the root
};

Glances &glances() noexcept {
    static Glances g;
    return g;
}

bool live(const Glance &g) noexcept {
    return vkobase::win_is_live(g.win) && g.win->internal->created_order == g.created_order;
}

Glance *glance_of(WINDOW win) noexcept {
    for (Glance &g : glances().list)
        if (g.win == win && live(g))
            return &g;
    return nullptr;
}

void post_user(const Glance &g, std::int32_t what) noexcept {
    EVENT ev{};
    ev.type = E_USER;
    ev.v.user.id = g.id + what;
    vkobase::win_post_event(g.win, ev);
}

// The XInput 2 extension's opcode, 0 when the server has no version of it that sends raw
// events to every client.
int xi_opcode() noexcept {
    Glances &gs = glances();
    Display *dpy = state().dpy;
    if (gs.xi_opcode >= 0)
        return gs.xi_opcode;
    int opcode = 0, event = 0, error = 0;
    int major = 2, minor = 2;
    gs.xi_opcode = XQueryExtension(dpy, "XInputExtension", &opcode, &event, &error) &&
                           XIQueryVersion(dpy, &major, &minor) == Success &&
                           (major > 2 || (major == 2 && minor >= 1))
                       ? opcode
                       : 0;
    return gs.xi_opcode;
}

// Raw button presses on the root while a glance shows, none otherwise: an idle program hears
// nothing of the user's clicks.
void select_raw_presses(bool wanted) noexcept {
    Glances &gs = glances();
    Display *dpy = state().dpy;
    if (wanted == gs.raw_presses || xi_opcode() == 0)
        return;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (wanted)
        XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(dpy, DefaultRootWindow(dpy), &mask, 1);
    gs.raw_presses = wanted;
}

// A button was pressed somewhere: each glance the pointer is not over hears it.
void on_raw_press() noexcept {
    s_pnt at{};
    if (!vkov_display_pointer_at(&at))
        return;
    for (const Glance &g : glances().list) {
        const Shown *s = g.xwin != 0 && live(g) ? shown_by_owner(g.win) : nullptr;
        if (s != nullptr && !vkov_rect_has_point(&s->placement, at))
            post_user(g, VKO_GLANCE_CLICKED_AWAY);
    }
}

} // namespace

bool is_glance(WINDOW win) noexcept {
    return glance_of(win) != nullptr;
}

bool takes_keyboard(WINDOW win) noexcept {
    const Glance *g = glance_of(win);
    return g == nullptr || g->clicked;
}

void glance_clicked(Shown &s) noexcept {
    Glance *g = glance_of(s.owner);
    if (g == nullptr || g->clicked)
        return;
    g->clicked = true;
    XSetInputFocus(state().dpy, s.xwin, RevertToPointerRoot, CurrentTime);
    WINDOW focus = vkok_scr_get_focus_vobj();
    bool within = false;
    for (WINDOW w = focus; vkobase::win_is_live(w) && !within; w = w->parent)
        within = w == s.owner;
    if (!within)
        vkok_scr_set_focus_vobj(s.owner);
}

void glance_escape() noexcept {
    // Told as the glance's own event, not as a key: a key goes where the program's keys go,
    // which is its main window when that has the keyboard, and the glance would stay.
    for (const Glance &g : glances().list) {
        if (g.xwin == 0 || !live(g))
            continue;
        post_user(g, VKO_GLANCE_ESCAPE);
        return;
    }
}

void sync_glances() noexcept {
    Glances &gs = glances();
    Display *dpy = state().dpy;
    gs.list.erase(std::remove_if(gs.list.begin(), gs.list.end(),
                                 [](const Glance &g) { return !live(g); }),
                  gs.list.end());
    bool any = false;
    for (Glance &g : gs.list) {
        const Shown *s = shown_by_owner(g.win);
        const Window xwin = s != nullptr ? s->xwin : 0;
        if (xwin != g.xwin) {
            if (xwin != 0)
                XSelectInput(dpy, xwin, kWindowEvents | EnterWindowMask | LeaveWindowMask);
            g.xwin = xwin;
            g.clicked = false;
        }
        any = any || g.xwin != 0;
    }
    if (any)
        grab_escape();
    else
        release_escape();
    select_raw_presses(any);
}

bool glance_event(XEvent &xe) noexcept {
    Glances &gs = glances();
    if (gs.list.empty())
        return false;
    if (xe.type == GenericEvent && gs.xi_opcode > 0 && xe.xcookie.extension == gs.xi_opcode) {
        Display *dpy = state().dpy;
        if (XGetEventData(dpy, &xe.xcookie)) {
            // A click of the left, middle or right button; the wheel scrolls the page read.
            const auto *raw = static_cast<const XIRawEvent *>(xe.xcookie.data);
            const bool press = xe.xcookie.evtype == XI_RawButtonPress && raw->detail >= 1 &&
                               raw->detail <= 3;
            XFreeEventData(dpy, &xe.xcookie);
            if (press)
                on_raw_press();
        }
        return true;
    }
    if (xe.type != EnterNotify && xe.type != LeaveNotify)
        return false;
    const XCrossingEvent &xc = xe.xcrossing;
    for (const Glance &g : gs.list) {
        if (g.xwin == 0 || xc.window != g.xwin || !live(g))
            continue;
        // Into or out of a window inside it, or the crossings of a grab, are no move of the
        // user's away from it.
        if (xc.detail != NotifyInferior && xc.mode == NotifyNormal)
            post_user(g, xe.type == LeaveNotify ? VKO_GLANCE_POINTER_LEFT
                                                : VKO_GLANCE_POINTER_BACK);
        return true;
    }
    return false;
}

void close_glances() noexcept {
    glances() = Glances{};
}

} // namespace vkobase::x11

using namespace vkobase::x11;

extern "C" {

BOOLEAN vkov_display_make_glance(WINDOW win, std::int32_t id) noexcept {
    if (!vkobase::win_is_live(win) || win->parent == nullptr ||
        (win->parent != vkobase::win_screen() && win->parent != vkobase::win_task()))
        return FALSE;
    if (Glance *g = glance_of(win)) {
        g->id = id;
        return TRUE;
    }
    try {
        glances().list.push_back(Glance{win, win->internal->created_order, id, 0, false});
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

BOOLEAN vkov_display_pointer_at(s_pnt *where) noexcept {
    Display *dpy = state().dpy;
    if (dpy == nullptr || where == nullptr)
        return FALSE;
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &x, &y, &wx, &wy, &mask))
        return FALSE;
    where->h = static_cast<std::int16_t>(x);
    where->v = static_cast<std::int16_t>(y);
    return TRUE;
}

} // extern "C"
