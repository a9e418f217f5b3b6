// display_unseen_x11_test.cpp: windows that come and go cost the windows already on the screen
// nothing. A window parked out of sight (as the status window every search makes, which shows
// only when the search takes long) gets no X window, so the program's windows are not raised
// again and the main window's pixels are not sent to the server again; once moved into view it
// gets its X window and shows. Windows opening over the main window neither raise it over the
// ones already there nor make the program paint it again, nor does one closing over it; the
// server's exposure of the place it left is enough. Under a private Xvfb without a window
// manager; the program watches its own main window through the Damage extension, from a
// second connection as another client would.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "../../../platform/vkobase/src/display_internal.h"
#include "vkobase/display_debug.h"
#include "vkobase/vkobase.h"
#include "xvfb_fixture.h"

namespace {

constexpr s_rct kMainRect{100, 100, 400, 500};
// Left of and above the screen, as a status window waits; then in view, beside the main window.
constexpr s_rct kParkedRect{-2000, -2000, -1800, -1700};
constexpr s_rct kInViewRect{100, 600, 300, 900};
constexpr COLOR kRed = 0x00FF0000u;
constexpr COLOR kBlue = 0x000000FFu;

// The window brought into view shows its picture; the main window keeps its own.
const std::vector<vkotest::ScreenPixel> kInView = {
    {"the window brought into view", kInViewRect.right - 20, kInViewRect.bottom - 20, 0x0000FFu},
    {"the main window", kMainRect.left + 50, kMainRect.bottom - 20, 0xFF0000u},
};

struct Child {
    std::string png;
    WINDOW parked = nullptr;
    Display *watcher = nullptr;
    int damage_event = 0;
    unsigned restacks = 0;
    int ticks = 0;
    vkotest::Deadline patience{30}; // for the main window's first picture
    vkotest::StepClock clock{60};   // for the window brought into view
};

Child &child() {
    static Child c;
    return c;
}

// What the server drew into the main window since the last look, as the watcher's damage
// events tell it: the program sends what it drew and waits until the server has carried it
// out, then the watcher waits for the server too.
int damage_seen(Display *watcher, int damage_event) {
    vkobase::display_catch_up();
    XSync(watcher, False);
    int seen = 0;
    while (XPending(watcher) > 0) {
        XEvent event;
        XNextEvent(watcher, &event);
        seen += event.type == damage_event + XDamageNotify ? 1 : 0;
    }
    return seen;
}

WINDOW make_parked() {
    WINDOW win = vkok_win_create(W_DOC, &kParkedRect, "Parked", 0, NULL_WIN, 0,
                                 VKO_EVENT_MASK_ALL, vkotest::filled_with<kBlue>, 0);
    const s_rct button{10, 10, 35, 110};
    vkok_ctl_create(WC_PUSHBUTTON, &button, "Stop", win, 0, 0, 1);
    return win;
}

// One step per tick: watch the main window; park a window with a control out of sight; look
// and close it (what the server drew meanwhile is watched for two ticks: nothing must come);
// park another and bring it into view; look once the screen shows it, and end.
int32_t main_handler(WINDOW win, EVENT *ev) {
    Child &c = child();
    if (ev->type == E_UPDATE) {
        vkotest::fill_client(win, kRed);
    } else if (ev->type == E_TIMER) {
        ++c.ticks;
        if (c.ticks == 1) {
            // The watch begins once the screen shows the main window's picture: its first
            // drawing, late on a busy machine, is no drawing again.
            if (!vkotest::screen_shows(c.png, [](cairo_surface_t *shot) {
                    return vkotest::pixel(shot, kMainRect.left + 50, kMainRect.bottom - 20) == 0xFF0000u;
                }) && !c.patience.passed()) {
                c.ticks = 0;
                return 0;
            }
            c.watcher = XOpenDisplay(nullptr);
            int error_base = 0;
            XDamageQueryExtension(c.watcher, &c.damage_event, &error_base);
            XDamageCreate(c.watcher, vkobase::display_xwindow_of(win), XDamageReportRawRectangles);
            damage_seen(c.watcher, c.damage_event);
            c.restacks = vkobase::display_restack_count();
            c.parked = make_parked();
        } else if (c.ticks == 2) {
            vkotest::log("parked x window " +
                     std::to_string(vkobase::display_xwindow_of(c.parked) != 0 ? 1 : 0));
            vkok_vobj_destroy(c.parked);
        } else if (c.ticks == 3) {
            vkotest::log("restacks " + std::to_string(vkobase::display_restack_count() - c.restacks));
            const int drawn_again = damage_seen(c.watcher, c.damage_event);
            vkotest::log("main window drawn again " + std::to_string(drawn_again > 0 ? 1 : 0));
            c.parked = make_parked();
        } else if (c.ticks == 4) {
            vkok_vobj_move(c.parked, &kInViewRect);
        } else if (c.ticks >= 5) {
            // Once the screen shows it; past the deadline the checks tell what it shows.
            if (!vkotest::screen_shows_all(c.png, kInView) && !c.clock.stalled(5))
                return 0;
            vkotest::log("moved x window " +
                     std::to_string(vkobase::display_xwindow_of(c.parked) != 0 ? 1 : 0));
            XCloseDisplay(c.watcher);
            vkov_app_destroy();
        }
    }
    return 0;
}

using DisplayUnseenX11 = vkotest::XvfbTest;

TEST_F(DisplayUnseenX11, AWindowOutOfSightGetsNoXWindowUntilItComesIntoView) {
    vkotest::log_path() = file("log.txt");
    child().png = file("shown.png");
    ASSERT_EQ(vkotest::run_main_window_in_child(display(), kMainRect, main_handler, 300), 0);

    const std::vector<std::string> expected = {"parked x window 0", "restacks 0",
                                               "main window drawn again 0", "moved x window 1"};
    EXPECT_EQ(vkotest::read_lines(vkotest::log_path()), expected);
    const vkotest::Shot shot(child().png);
    ASSERT_EQ(shot.status(), CAIRO_STATUS_SUCCESS);
    vkotest::expect_shows(shot, kInView);
}

// Two windows over the main window (screen coordinates): the first over its lower part, the
// second beside the first.
constexpr s_rct kFirstOverRect{300, 150, 380, 300};
constexpr s_rct kSecondOverRect{300, 330, 380, 450};
constexpr COLOR kGreen = 0x0000FF00u;

const std::vector<vkotest::ScreenPixel> kMainDrawn = {
    {"the main window", kMainRect.left + 50, kMainRect.bottom - 20, 0xFF0000u},
};
const std::vector<vkotest::ScreenPixel> kFirstOver = {
    {"the first window over the main window", kFirstOverRect.left + 20, kFirstOverRect.top + 20,
     0x0000FFu},
};
const std::vector<vkotest::ScreenPixel> kSecondOver = {
    {"the first window still over the main window", kFirstOverRect.left + 20,
     kFirstOverRect.top + 20, 0x0000FFu},
    {"the second window over the main window", kSecondOverRect.left + 20,
     kSecondOverRect.top + 20, 0x00FF00u},
};
const std::vector<vkotest::ScreenPixel> kFirstGone = {
    {"the main window where the first window lay", kFirstOverRect.left + 20,
     kFirstOverRect.top + 20, 0xFF0000u},
    {"the second window", kSecondOverRect.left + 20, kSecondOverRect.top + 20, 0x00FF00u},
    {"the main window beside them", kMainRect.left + 50, kMainRect.top + 50, 0xFF0000u},
};

struct Over {
    std::string png;
    WINDOW first = nullptr;
    Display *watcher = nullptr;
    int damage_event = 0;
    int paints = 0;           // the main window's updates
    int paints_at_drawn = 0;  // when its first picture showed
    int step = 0;
    vkotest::StepClock clock{60}; // past it a step goes on and the checks tell
};

Over &over() {
    static Over o;
    return o;
}

int over_damage_seen() {
    return damage_seen(over().watcher, over().damage_event);
}

bool over_shown_or_late(const std::vector<vkotest::ScreenPixel> &pixels) {
    return vkotest::screen_shows_all(over().png, pixels) || over().clock.stalled(over().step);
}

// One step per tick, each once the screen shows what the one before did: the main window's
// picture shows, watch it and open the first window over it; that shows, look, open the
// second; that shows, look and close the first; the main window shows again where the first
// lay, tell how often the program painted it, and end.
int32_t over_handler(WINDOW win, EVENT *ev) {
    Over &o = over();
    if (ev->type == E_UPDATE) {
        ++o.paints;
        vkotest::fill_client(win, kRed);
    } else if (ev->type == E_TIMER) {
        if (o.step == 0 && over_shown_or_late(kMainDrawn)) {
            o.watcher = XOpenDisplay(nullptr);
            int error_base = 0;
            XDamageQueryExtension(o.watcher, &o.damage_event, &error_base);
            XDamageCreate(o.watcher, vkobase::display_xwindow_of(win), XDamageReportRawRectangles);
            over_damage_seen();
            o.paints_at_drawn = o.paints;
            o.first = vkok_win_create(W_DOC, &kFirstOverRect, "First", 0, NULL_WIN, 0,
                                      VKO_EVENT_MASK_ALL, vkotest::filled_with<kBlue>, 0);
            o.step = 1;
        } else if (o.step == 1 && over_shown_or_late(kFirstOver)) {
            vkotest::log("drawn again as the first opened " + std::to_string(over_damage_seen()));
            vkok_win_create(W_DOC, &kSecondOverRect, "Second", 0, NULL_WIN, 0, VKO_EVENT_MASK_ALL,
                            vkotest::filled_with<kGreen>, 0);
            o.step = 2;
        } else if (o.step == 2 && over_shown_or_late(kSecondOver)) {
            vkotest::log("drawn again as the second opened " + std::to_string(over_damage_seen()));
            vkok_vobj_destroy(o.first);
            o.step = 3;
        } else if (o.step == 3 && over_shown_or_late(kFirstGone)) {
            vkotest::log("painted again " + std::to_string(o.paints - o.paints_at_drawn));
            XCloseDisplay(o.watcher);
            vkov_app_destroy();
            o.step = 4;
        }
    }
    return 0;
}

TEST_F(DisplayUnseenX11, WindowsComingAndGoingOverTheMainWindowDoNotDrawItAgain) {
    vkotest::log_path() = file("log.txt");
    over().png = file("shown.png");
    ASSERT_EQ(vkotest::run_main_window_in_child(display(), kMainRect, over_handler, 100), 0);

    const std::vector<std::string> expected = {"drawn again as the first opened 0",
                                               "drawn again as the second opened 0",
                                               "painted again 0"};
    EXPECT_EQ(vkotest::read_lines(vkotest::log_path()), expected);
    const vkotest::Shot shot(over().png);
    ASSERT_EQ(shot.status(), CAIRO_STATUS_SUCCESS);
    vkotest::expect_shows(shot, kFirstGone);
}

} // namespace
