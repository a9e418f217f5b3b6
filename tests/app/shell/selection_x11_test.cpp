// selection_x11_test.cpp: the look-up of what the user selected in another program, as a user
// meets it, on a private Xvfb without a window manager and under openbox, on a slice of the demo
// dictionary. The observer is the other program: a window of its own holds the keyboard, xclip
// offers the text, XTest presses Ctrl+Alt+L and Escape. The glance must come up beside the
// pointer with the entry drawn in it, go on Escape (also while the program's own window has
// the keyboard), and leave the keyboard where it was; the
// clipboard's text is taken when nothing is selected; a later start with --selection has the
// running program look the selection up, and a click elsewhere closes it; the pointer leaving it
// for a moment closes it too; a selection dragged in the entry pane is what
// `xclip -o` reads; a key another client holds is told, and the key offered instead taken.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "selection_observer.h"
#include "../support/later_start.h"

namespace {

using namespace selection_observer;
using onscreen::Session;

class SelectionX11 : public ::testing::TestWithParam<Session::Manager> {
protected:
    void SetUp() override
    {
        if (vkotest::find_on_path("xclip").empty())
            GTEST_SKIP() << "xclip is not installed";
    }
};

TEST_P(SelectionX11, PrimaryIsLookedUpBesideThePointerAndEscapeLeavesTheKeys)
{
    Session s({"cat", "dog"}, {}, GetParam());
    if (s.missing)
        GTEST_SKIP() << s.why;
    ASSERT_EQ(s.why, "");
    const Window reader = OpenReader(s);
    Owner xclip{Offer(s.server.display(), "  \"cat,\"\n", kPrimary)};
    ASSERT_TRUE(vkotest::wait_until([&] { return Read(s.server.display(), kPrimary) != ""; },
                                    Session::kDeadline));
    MovePointer(s, 300, 250);
    PressSelectionKey(s);
    const Window glance = GlanceWithEntry(s);
    ASSERT_NE(glance, 0u) << "no glance with an entry came up";
    // Beside the pointer, not under it.
    const s_rct area = s.ScreenArea(glance);
    EXPECT_GE(area.left, 300);
    EXPECT_LE(area.left, 340);
    EXPECT_GE(area.top, 250);
    EXPECT_LE(area.top, 290);
    // Its edge is drawn: no window manager frames a glance, and its face would otherwise run
    // into that of the window below it.
    EXPECT_TRUE(EdgeIsDark(s.dpy, glance));
    EXPECT_TRUE(vkotest::has_keys(s.dpy, reader)) << "the glance took the keyboard";
    s.Key(XK_Escape);
    EXPECT_TRUE(vkotest::wait_until([&] { return Glance(s.dpy) == 0; }, Session::kDeadline))
        << "Escape did not close the glance";
    EXPECT_TRUE(vkotest::has_keys(s.dpy, reader)) << "the reader lost the keyboard";
    // Gone, the glance leaves the program asleep with its key armed: it hears nothing more of
    // the user's clicks elsewhere, with or without a window manager.
    s.Settle(0.5, 0.5);
    // Where the reader is: a window manager places it where it likes.
    const s_pnt inReader = onscreen::Centre(s.ScreenArea(reader));
    const long before = s.WakeUps();
    ASSERT_GE(before, 0);
    // Twice as many clicks as the wakes allowed for whatever the server may still send.
    for (int i = 0; i < 40; ++i)
        s.Click(inReader);
    s.Settle(2, 2);
    const long woken = s.WakeUps() - before;
    EXPECT_LE(woken, 20) << "the program woke " << woken << " times over 40 clicks in another "
                         << "program";
}

// The program's own main window holds the keyboard (a word selected in its entry pane, say):
// Escape still closes the glance, and the keys stay in the main window.
TEST_P(SelectionX11, EscapeClosesTheGlanceWhileTheProgramHasTheKeys)
{
    Session s({"cat", "dog"}, {}, GetParam());
    if (s.missing)
        GTEST_SKIP() << s.why;
    ASSERT_EQ(s.why, "");
    ASSERT_TRUE(vkotest::has_keys(s.dpy, s.main)) << "the main window does not have the keys";
    Owner xclip{Offer(s.server.display(), "cat", kPrimary)};
    ASSERT_TRUE(vkotest::wait_until([&] { return Read(s.server.display(), kPrimary) == "cat"; },
                                    Session::kDeadline));
    MovePointer(s, 300, 250);
    PressSelectionKey(s);
    ASSERT_NE(GlanceWithEntry(s), 0u) << "no glance with an entry came up";
    s.Key(XK_Escape);
    EXPECT_TRUE(vkotest::wait_until([&] { return Glance(s.dpy) == 0; }, Session::kDeadline))
        << "Escape did not close the glance";
    EXPECT_TRUE(vkotest::has_keys(s.dpy, s.main)) << "the main window lost the keyboard";
}

TEST_P(SelectionX11, ClipboardIsLookedUpWhenNothingIsSelected)
{
    Session s({"cat", "dog"}, {}, GetParam());
    if (s.missing)
        GTEST_SKIP() << s.why;
    ASSERT_EQ(s.why, "");
    OpenReader(s);
    Owner xclip{Offer(s.server.display(), "dog", kClipboard)};
    ASSERT_TRUE(vkotest::wait_until(
        [&] { return Read(s.server.display(), kClipboard) == "dog"; }, Session::kDeadline));
    ASSERT_EQ(XGetSelectionOwner(s.dpy, XA_PRIMARY), 0u) << "something is selected already";
    // At the screen's bottom right corner: the glance stays inside the screen.
    MovePointer(s, 1020, 764);
    PressSelectionKey(s);
    const Window glance = GlanceWithEntry(s);
    ASSERT_NE(glance, 0u) << "the clipboard's word was not looked up";
    const s_rct area = s.ScreenArea(glance);
    EXPECT_LE(area.right, 1024);
    EXPECT_LE(area.bottom, 768);
    EXPECT_LT(area.right, 1020) << "the glance covers the pointer";
    // The pointer comes into it and leaves it again: a moment later it goes.
    MovePointer(s, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    s.Settle(0.3, 0.2);
    ASSERT_EQ(Glance(s.dpy), glance) << "the glance went while the pointer was over it";
    MovePointer(s, 20, 20);
    EXPECT_TRUE(vkotest::wait_until([&] { return Glance(s.dpy) == 0; }, Session::kDeadline))
        << "the glance stayed after the pointer left it";
}

TEST_P(SelectionX11, LaterStartWithSelectionHasTheRunningProgramLookItUp)
{
    Session s({"cat", "dog"}, {}, GetParam());
    if (s.missing)
        GTEST_SKIP() << s.why;
    ASSERT_EQ(s.why, "");
    const Window reader = OpenReader(s);
    Owner xclip{Offer(s.server.display(), "cat", kPrimary)};
    ASSERT_TRUE(vkotest::wait_until([&] { return Read(s.server.display(), kPrimary) == "cat"; },
                                    Session::kDeadline));
    MovePointer(s, 200, 200);
    const pid_t later = tavlintest::InFolder(s.folder, [] {
        std::string why;
        return static_cast<int>(one_program::ClaimFolder(one_program::LaterStart{"", true},
                                                         tavlintest::kLongPatience, &why));
    });
    EXPECT_EQ(tavlintest::ExitOf(later), static_cast<int>(one_program::Claim::kHandedOver));
    EXPECT_NE(GlanceWithEntry(s), 0u) << "the running program did not look the selection up";
    // A click in another program closes it, and that program has the click.
    s.Click(onscreen::Centre(s.ScreenArea(reader)));
    EXPECT_TRUE(vkotest::wait_until([&] { return Glance(s.dpy) == 0; }, Session::kDeadline))
        << "a click elsewhere did not close the glance";
}

TEST_P(SelectionX11, SelectionDraggedInTheEntryPaneIsPrimary)
{
    Session s({"cat", "dog"}, {}, GetParam());
    if (s.missing)
        GTEST_SKIP() << s.why;
    ASSERT_EQ(s.why, "");
    ASSERT_TRUE(s.Type("cat")) << "the field did not show cat";
    const double returned = onscreen::Now();
    s.Key(XK_Return);
    s.Settle(0, 0.3, [&](const std::vector<onscreen::Damage>& so_far) {
        const double ended = s.SearchEnded(returned);
        return ended > 0 && onscreen::LastDrawn(so_far, s.entryPane) > ended;
    });
    ASSERT_FALSE(s.timedOut) << "the entry of cat was not shown";
    // A drag over the entry's first lines, as a hand makes it: the server spaces the steps out
    // (ms), so the move is taken as one made with the button down.
    const s_rct pane = s.ready.entryPane;
    XTestFakeMotionEvent(s.dpy, -1, pane.left + 4, pane.top + 4, 500);
    XTestFakeButtonEvent(s.dpy, 1, True, CurrentTime);
    XTestFakeMotionEvent(s.dpy, -1, pane.left + 120, pane.top + 60, 20);
    XTestFakeMotionEvent(s.dpy, -1, pane.left + 240, pane.top + 120, 20);
    XTestFakeButtonEvent(s.dpy, 1, False, 20);
    XSync(s.dpy, False);
    std::string primary;
    EXPECT_TRUE(vkotest::wait_until([&] {
        primary = Read(s.server.display(), kPrimary);
        return primary.find("cat") != std::string::npos;
    }, Session::kDeadline)) << "xclip -o read '" << primary << "'";
}

// Takes a key on the root for the observer; false when another client holds it.
bool Grab(Display* dpy, KeySym sym, unsigned modifiers)
{
    XSync(dpy, False);
    const int before = vkotest::x_errors().count;
    XGrabKey(dpy, XKeysymToKeycode(dpy, sym), modifiers, DefaultRootWindow(dpy), False,
             GrabModeAsync, GrabModeAsync);
    XSync(dpy, False);
    return vkotest::x_errors().count == before;
}

// Whether the observer could take the key: false when another client holds it.
bool CanGrab(Display* dpy, KeySym sym, unsigned modifiers)
{
    if (!Grab(dpy, sym, modifiers))
        return false;
    XUngrabKey(dpy, XKeysymToKeycode(dpy, sym), modifiers, DefaultRootWindow(dpy));
    XSync(dpy, False);
    return true;
}

TEST_P(SelectionX11, KeyAnotherClientHoldsIsToldAndAnotherOffered)
{
    Session s({"cat"}, {}, GetParam());
    if (s.missing)
        GTEST_SKIP() << s.why;
    ASSERT_EQ(s.why, "");
    EXPECT_FALSE(CanGrab(s.dpy, XK_l, ControlMask | Mod1Mask)) << "the program has no key";
    // The program ends; another client takes its key; the program starts again.
    kill(s.program, SIGTERM);
    vkotest::wait_for(s.program, Session::kDeadline);
    s.program = -1;
    // The server lets the ended program's key go once it has seen it go.
    ASSERT_TRUE(vkotest::wait_until([&] { return Grab(s.dpy, XK_l, ControlMask | Mod1Mask); },
                                    Session::kDeadline));
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    s.program = vkotest::fork_child();
    if (s.program == 0) {
        close(reports[0]);
        onscreen::RunTavlinCD(s.server.display(), s.folder, reports[1]);
    }
    close(reports[1]);
    // The program reports to this end as it starts: it stays open while the program runs.
    close(s.reports);
    s.reports = reports[0];
    // It says so, and offers another key: taken, the program holds it and keeps it.
    ASSERT_TRUE(vkotest::wait_until([&] {
        for (const auto& [window, title] : s.TopWindows())
            if (title == "Question")
                return true;
        return false;
    }, Session::kDeadline)) << "nothing told that another program holds Ctrl+Alt+L";
    s.ManagerCaughtUp();
    s.Key(XK_Return);
    std::string prefs;
    EXPECT_TRUE(vkotest::wait_until([&] {
        std::ifstream file(s.folder + "/Pref.kq");
        prefs.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return prefs.find("selection_key=Ctrl+Alt+K\n") != std::string::npos;
    }, Session::kDeadline)) << prefs;
    EXPECT_FALSE(CanGrab(s.dpy, XK_k, ControlMask | Mod1Mask)) << "the key offered is not held";
}

INSTANTIATE_TEST_SUITE_P(Desktops, SelectionX11,
                         ::testing::Values(Session::Manager::kNone, Session::Manager::kOpenbox),
                         [](const ::testing::TestParamInfo<Session::Manager>& info) {
                             return info.param == Session::Manager::kNone ? "Bare" : "Openbox";
                         });

} // namespace
