// display_destroyed_x11_test.cpp: windows whose X windows another program destroys (as
// `xdotool windowclose` does), under a private Xvfb. Each is asked to close, as by its close
// box, and gets no new X window while its close runs, though the close runs the loop first (as
// a main window's close does). One closes; the other stays open and shows again, in a new X
// window. The program logs what it saw; the test compares the log and the screen.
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
    int asked = 0;                // close events heard
    int ticks = 0;
    vkotest::StepClock clock{60};
};

Child &child() {
    static Child c;
    return c;
}

// The close runs the waiting events first, then says whether the window had an X window then.
void heard_close(WINDOW win, const char *name) {
    vkok_app_process_pending_events();
    vkotest::log(std::string(name) + " asked to close, x window " +
                 (vkobase::display_xwindow_of(win) != 0 ? "1" : "0"));
    ++child().asked;
}

int32_t closes_handler(WINDOW win, EVENT *ev) {
    if (ev->type == E_UPDATE)
        vkotest::fill_client(win, kRed);
    if (ev->type == E_CLOSE) {
        heard_close(win, "closes");
        vkok_vobj_destroy(win);
    }
    return 0;
}

int32_t stays_handler(WINDOW win, EVENT *ev) {
    if (ev->type == E_UPDATE)
        vkotest::fill_client(win, kBlue);
    if (ev->type == E_CLOSE)
        heard_close(win, "stays");
    return 0;
}

// One step per tick: open the two windows; once both show, another client destroys their X
// windows; once both were asked and the one that stays shows again, look and end.
int32_t main_handler(WINDOW, EVENT *ev) {
    Child &c = child();
    if (ev->type != E_TIMER)
        return 0;
    ++c.ticks;
    if (c.ticks == 1) {
        c.closes = vkok_win_create(W_DOC, &kClosesRect, "Closes", 0, NULL_WIN, 0,
                                   VKO_EVENT_MASK_ALL, closes_handler, 0);
        c.stays = vkok_win_create(W_DOC, &kStaysRect, "Stays", 0, NULL_WIN, 0,
                                  VKO_EVENT_MASK_ALL, stays_handler, 0);
        return 0;
    }
    if (c.stays_xwin == 0) {
        const unsigned long closes = vkobase::display_xwindow_of(c.closes);
        c.stays_xwin = vkobase::display_xwindow_of(c.stays);
        if ((closes == 0 || c.stays_xwin == 0) && !c.clock.stalled(1)) {
            c.stays_xwin = 0;
            return 0;
        }
        Display *other = XOpenDisplay(nullptr);
        XDestroyWindow(other, closes);
        XDestroyWindow(other, c.stays_xwin);
        XCloseDisplay(other);
        return 0;
    }
    const unsigned long now = vkobase::display_xwindow_of(c.stays);
    if ((c.asked < 2 || now == 0 || !vkotest::screen_shows_all(c.png, kShownAgain)) &&
        !c.clock.stalled(2))
        return 0;
    vkotest::log("closes window gone " + std::to_string(vkov_vobj_is_valid(c.closes) ? 0 : 1));
    vkotest::log("stays in a new x window " +
                 std::to_string(now != 0 && now != c.stays_xwin ? 1 : 0));
    vkov_app_destroy();
    return 0;
}

using DisplayDestroyedX11 = vkotest::XvfbTest;

TEST_F(DisplayDestroyedX11, AWindowDestroyedByAnotherProgramIsAskedToCloseAndShowsAgainIfItStays) {
    vkotest::log_path() = file("log.txt");
    child().png = file("shown.png");
    ASSERT_EQ(vkotest::run_main_window_in_child(display(), kMainRect, main_handler, 200), 0);

    const std::vector<std::string> expected = {
        "closes asked to close, x window 0", "stays asked to close, x window 0",
        "closes window gone 1", "stays in a new x window 1"};
    std::vector<std::string> lines = vkotest::read_lines(vkotest::log_path());
    // The two windows' X windows went in one request each: either may be heard first.
    if (lines.size() >= 2 && lines[0].rfind("stays", 0) == 0)
        std::swap(lines[0], lines[1]);
    EXPECT_EQ(lines, expected);
    const vkotest::Shot shot(child().png);
    ASSERT_EQ(shot.status(), CAIRO_STATUS_SUCCESS);
    vkotest::expect_shows(shot, kShownAgain);
}

} // namespace
