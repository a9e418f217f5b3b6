// display_destroyed_x11_test.cpp: windows whose X windows another program destroys (as
// `xdotool windowclose` does), under a private Xvfb without a window manager. Each is asked to
// close, as by its close box. One closes, and gets no new X window while its close runs,
// though the close runs the loop first (as a main window's close does). The other, which has
// the keys, stays open and shows again in a new X window, with the keys. The program logs what
// it saw; the test compares the log and the screen.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "../../../platform/vkobase/src/display_internal.h"
#include "vkobase/display_debug.h"
#include "vkobase/vkobase.h"
#include "xvfb_fixture.h"

namespace {

constexpr s_rct kMainRect{100, 100, 300, 400};
constexpr s_rct kClosesRect{100, 500, 300, 700};
constexpr s_rct kStaysRect{350, 500, 550, 700};
constexpr COLOR kRed = 0x00FF0000u;
constexpr COLOR kBlue = 0x000000FFu;

// The window that stayed open shows again.
const std::vector<vkotest::ScreenPixel> kShownAgain = {
    {"the window that stayed open", kStaysRect.left + 100, kStaysRect.top + 100, 0x0000FFu},
};

struct Child {
    std::string png;
    WINDOW closes = nullptr;
    WINDOW stays = nullptr;
    unsigned long stays_xwin = 0; // its first X window
    bool stays_asked = false;
    int step = 0;
    vkotest::StepClock clock{60}; // past it a step goes on and the checks tell
};

Child &child() {
    static Child c;
    return c;
}

void log_x_window(WINDOW win, const char *name) {
    vkotest::log(std::string(name) + " asked to close, x window " +
                 (vkobase::display_xwindow_of(win) != 0 ? "1" : "0"));
}

int32_t closes_handler(WINDOW win, EVENT *ev) {
    if (ev->type == E_UPDATE)
        vkotest::fill_client(win, kRed);
    if (ev->type == E_CLOSE) {
        vkok_app_process_pending_events(); // what waits runs first
        log_x_window(win, "closes");
        vkok_vobj_destroy(win);
    }
    return 0;
}

int32_t stays_handler(WINDOW win, EVENT *ev) {
    if (ev->type == E_UPDATE)
        vkotest::fill_client(win, kBlue);
    if (ev->type == E_CLOSE) {
        log_x_window(win, "stays");
        child().stays_asked = true;
    }
    return 0;
}

// The X window another client destroys.
void destroy_from_outside(unsigned long xwin) {
    Display *other = XOpenDisplay(nullptr);
    XDestroyWindow(other, xwin);
    XCloseDisplay(other);
}

// The window that has the server's keyboard.
Window keys_on() {
    Display *other = XOpenDisplay(nullptr);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(other, &focus, &revert);
    XCloseDisplay(other);
    return focus;
}

// One step per tick, each once what it waits for came (or past its deadline): the two windows
// open, the one that stays with the keys; once both show, the X window of the one that closes
// is destroyed; once it has closed, that of the one that stays; once it shows again with the
// keys, the checks, and the end.
int32_t main_handler(WINDOW, EVENT *ev) {
    Child &c = child();
    if (ev->type != E_TIMER)
        return 0;
    const bool patient = !c.clock.stalled(c.step);
    switch (c.step) {
    case 0:
        c.closes = vkok_win_create(W_DOC, &kClosesRect, "Closes", 0, NULL_WIN, 0,
                                   VKO_EVENT_MASK_ALL, closes_handler, 0);
        c.stays = vkok_win_create(W_DOC, &kStaysRect, "Stays", 0, NULL_WIN, 0,
                                  VKO_EVENT_MASK_ALL, stays_handler, 0);
        vkok_scr_set_focus_vobj(c.stays);
        c.step = 1;
        return 0;
    case 1:
        c.stays_xwin = vkobase::display_xwindow_of(c.stays);
        if ((vkobase::display_xwindow_of(c.closes) == 0 || c.stays_xwin == 0 ||
             keys_on() != c.stays_xwin) &&
            patient)
            return 0;
        destroy_from_outside(vkobase::display_xwindow_of(c.closes));
        c.step = 2;
        return 0;
    case 2:
        if (vkov_vobj_is_valid(c.closes) && patient)
            return 0;
        vkotest::log("closes window gone " + std::to_string(vkov_vobj_is_valid(c.closes) ? 0 : 1));
        destroy_from_outside(c.stays_xwin);
        c.step = 3;
        return 0;
    default: {
        const unsigned long now = vkobase::display_xwindow_of(c.stays);
        if ((!c.stays_asked || now == 0 || keys_on() != now ||
             !vkotest::screen_shows_all(c.png, kShownAgain)) &&
            patient)
            return 0;
        vkotest::log("stays in a new x window " +
                     std::to_string(now != 0 && now != c.stays_xwin ? 1 : 0));
        vkotest::log("stays has the keys " + std::to_string(now != 0 && keys_on() == now ? 1 : 0));
        vkov_app_destroy();
        return 0;
    }
    }
}

using DisplayDestroyedX11 = vkotest::XvfbTest;

TEST_F(DisplayDestroyedX11, AWindowDestroyedByAnotherProgramIsAskedToCloseAndShowsAgainIfItStays) {
    vkotest::log_path() = file("log.txt");
    child().png = file("shown.png");
    ASSERT_EQ(vkotest::run_main_window_in_child(display(), kMainRect, main_handler, 200), 0);

    const std::vector<std::string> expected = {
        "closes asked to close, x window 0", "closes window gone 1",
        "stays asked to close, x window 0", "stays in a new x window 1", "stays has the keys 1"};
    EXPECT_EQ(vkotest::read_lines(vkotest::log_path()), expected);
    const vkotest::Shot shot(child().png);
    ASSERT_EQ(shot.status(), CAIRO_STATUS_SUCCESS);
    vkotest::expect_shows(shot, kShownAgain);
}

} // namespace
