// quit_signal_x11_test.cpp: TavlinCD ended from outside, as a session, a closed terminal or a
// script ends it. TavlinCD runs on a private Xvfb on a slice of the demo dictionary, bare or
// under openbox, which frames, places and focuses the program's windows itself.
// - SIGTERM while one of its questions waits for an answer ends it at once, as File > Exit
//   ends it, without waiting for the question: a bookmark is added through the menu keys while
//   a folder takes the bookmark file's name, so that it cannot be saved, and File > Exit asks
//   whether to end without it; what is on the disk is left as it was.
// - SIGTERM or SIGINT ends it while a dialog is up, the program's own or GTK's (Page Setup, the
//   file chooser), within a few seconds.
// - A bookmark that could not be saved while a folder had its name waits in the program; the
//   folder is then removed. SIGHUP (a terminal closed), SIGTERMs sent one right after the other
//   until the program has ended, and the main window destroyed by another program (as
//   `xdotool windowclose` does) each end it as File > Exit does: status 0, the bookmark
//   written.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "onscreen_program.h"

namespace {

using Manager = onscreen::Session::Manager;

// Whether the program still runs; once it ended, its raw wait status in *status.
bool Running(onscreen::Session& s, int* status)
{
    if (s.program <= 0)
        return false;
    if (waitpid(s.program, status, WNOHANG) == 0)
        return true;
    s.program = -1; // reaped: the session has nothing to stop
    return false;
}

std::string HowItEnded(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

// A key with Alt held.
void AltKey(Display* dpy, KeySym sym)
{
    const KeyCode alt = XKeysymToKeycode(dpy, XK_Alt_L);
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    XTestFakeKeyEvent(dpy, alt, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XTestFakeKeyEvent(dpy, alt, False, CurrentTime);
    XFlush(dpy);
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks up dog and adds it as a bookmark (Bookmarks > Add Bookmark > Main Level) while a
// folder takes the bookmark file's name: the program warns, and the warning is answered.
// Answers the bookmark file's path; empty when a step failed (the failure is recorded).
std::string AddABookmarkThatCannotBeSaved(onscreen::Session& s)
{
    const std::string bookmarks = s.folder + "/BookMark.kq";
    EXPECT_TRUE(s.Type("dog")) << "the field did not show dog";
    const double returned = onscreen::Now();
    s.Key(XK_Return);
    s.Settle(0, 0.1, [&](const std::vector<onscreen::Damage>& drawn) {
        const double ended = s.SearchEnded(returned);
        return ended > 0 && onscreen::LastDrawn(drawn, s.entryPane) > ended;
    });
    if (s.timedOut) {
        ADD_FAILURE() << "dog was not shown";
        return {};
    }
    std::filesystem::remove_all(bookmarks);
    std::filesystem::create_directories(bookmarks + "/in");
    AltKey(s.dpy, XK_b);
    s.Key(XK_a);
    s.Key(XK_Return);
    if (!vkotest::wait_until([&] { return s.TopWindow("Warning") != 0; },
                             onscreen::Session::kDeadline)) {
        ADD_FAILURE() << "no warning that the bookmark could not be saved";
        return {};
    }
    EXPECT_TRUE(s.ManagerCaughtUp()) << "the window manager did not answer";
    s.Key(XK_Return);
    if (!vkotest::wait_until([&] { return s.TopWindow("Warning") == 0; },
                             onscreen::Session::kDeadline)) {
        ADD_FAILURE() << "the warning did not close on Return";
        return {};
    }
    // The keys go on once the main window has them again: under a manager, once it has
    // focused the window again after the warning.
    if (!vkotest::wait_until([&] { return s.HasKeys(s.main); }, onscreen::Session::kDeadline)) {
        ADD_FAILURE() << "the main window did not get the keys back after the warning";
        return {};
    }
    return bookmarks;
}

void EndsTheProgramWhileAQuestionWaits(Manager manager)
{
    onscreen::Session s({"dog", "cat"}, {}, manager);
    if (s.missing)
        GTEST_SKIP() << s.why;
    ASSERT_EQ(s.why, "");
    const std::string bookmarks = AddABookmarkThatCannotBeSaved(s);
    ASSERT_FALSE(bookmarks.empty());

    // File > Exit asks whether to end without the bookmark.
    AltKey(s.dpy, XK_f);
    s.Key(XK_x);
    ASSERT_TRUE(vkotest::wait_until([&] { return s.TopWindow("Question") != 0; },
                                    onscreen::Session::kDeadline))
        << "Exit did not ask about the bookmark it cannot save";

    int status = -2;
    ASSERT_EQ(kill(s.program, SIGTERM), 0);
    ASSERT_TRUE(vkotest::wait_until([&] { return !Running(s, &status); },
                                    onscreen::Session::kDeadline))
        << "the program did not end on SIGTERM with a question up";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << HowItEnded(status);
    EXPECT_TRUE(std::filesystem::exists(bookmarks + "/in")) << "the folder is left as it was";
    for (const auto& entry : std::filesystem::directory_iterator(s.folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "BookMark.kq" || name.rfind("BookMark", 0) != 0)
            << name << ": nothing left beside the bookmark file";
    }
}

TEST(QuitSignalX11, EndsTheProgramWhileAQuestionWaits)
{
    EndsTheProgramWhileAQuestionWaits(Manager::kNone);
}

TEST(QuitSignalX11, UnderOpenbox)
{
    EndsTheProgramWhileAQuestionWaits(Manager::kOpenbox);
}

// A dialog, how the user opens it from the main window, and the title it shows.
struct Dialog {
    const char* what;
    std::function<void(onscreen::Session&)> open;
    const char* title;
};

void MenuItem(onscreen::Session& s, KeySym menu, KeySym item)
{
    AltKey(s.dpy, menu);
    s.Key(item);
}

// The seconds a signal may take to end the program under a dialog (scaled). The program ends
// within a fraction of one on a quiet machine, but hiding a GTK dialog waits for the X server's
// answer, and a server starved by a busy machine has taken four seconds to give it: the rest is
// room for that. A program that stays behind its dialog still fails, at the deadline.
constexpr double kEndsWithin = 30;

void EndsUnderADialog(const Dialog& dialog, int signal, Manager manager)
{
    onscreen::Session s({"dog", "cat"}, {}, manager);
    if (s.missing)
        GTEST_SKIP() << s.why;
    ASSERT_EQ(s.why, "");
    dialog.open(s);
    ASSERT_TRUE(vkotest::wait_until([&] { return s.TopWindow(dialog.title) != 0; },
                                    onscreen::Session::kDeadline))
        << dialog.what << " did not show";
    ASSERT_TRUE(s.ManagerCaughtUp()) << "the window manager did not answer";

    int status = -2;
    const double sent = onscreen::Now();
    ASSERT_EQ(kill(s.program, signal), 0);
    ASSERT_TRUE(vkotest::wait_until([&] { return !Running(s, &status); }, kEndsWithin, 5))
        << "the program did not end on signal " << signal << " under " << dialog.what;
    const double took = onscreen::Now() - sent;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << HowItEnded(status);
    std::printf("%s, signal %d: ended in %.3f s\n", dialog.what, signal, took);
}

const Dialog kPageSetup{"File > Print Setup... (GTK's Page Setup)",
                        [](onscreen::Session& s) { MenuItem(s, XK_f, XK_u); }, "Page Setup"};

TEST(QuitSignalX11, EndsUnderEachDialog)
{
    const Dialog fileChooser{"F1 without a help file (GTK's file chooser)",
                             [](onscreen::Session& s) { s.Key(XK_F1); },
                             "Please Find and Open help file..."};
    const Dialog preferences{"Edit > Preferences",
                             [](onscreen::Session& s) { MenuItem(s, XK_e, XK_r); },
                             "Preferences"};
    const Dialog organiser{"Bookmarks > Organize Bookmarks...",
                           [](onscreen::Session& s) { MenuItem(s, XK_b, XK_o); },
                           "Organize Bookmarks"};
    const struct {
        const Dialog& dialog;
        int signal;
    } cases[] = {
        {kPageSetup, SIGTERM}, {kPageSetup, SIGINT},   {fileChooser, SIGTERM},
        {preferences, SIGINT}, {organiser, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog.what) + ", signal " + std::to_string(c.signal));
        EndsUnderADialog(c.dialog, c.signal, Manager::kNone);
    }
}

TEST(QuitSignalX11, EndsUnderPageSetupUnderOpenbox)
{
    EndsUnderADialog(kPageSetup, SIGTERM, Manager::kOpenbox);
}

// The bookmark waits in the program for the end, which writes it now that the folder is gone;
// end ends the program.
void EndsAsExitDoes(Manager manager, const std::function<void(onscreen::Session&)>& end)
{
    onscreen::Session s({"dog", "cat"}, {}, manager);
    if (s.missing)
        GTEST_SKIP() << s.why;
    ASSERT_EQ(s.why, "");
    const std::string bookmarks = AddABookmarkThatCannotBeSaved(s);
    ASSERT_FALSE(bookmarks.empty());
    std::filesystem::remove_all(bookmarks);

    end(s);
    int status = -2;
    ASSERT_TRUE(vkotest::wait_until([&] { return !Running(s, &status); },
                                    onscreen::Session::kDeadline, 5))
        << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << HowItEnded(status);
    EXPECT_NE(Contents(bookmarks).find("dog"), std::string::npos)
        << "the bookmark was not written:\n"
        << Contents(bookmarks);
}

TEST(QuitSignalX11, HangupEndsAsExitDoes)
{
    EndsAsExitDoes(Manager::kNone,
                   [](onscreen::Session& s) { ASSERT_EQ(kill(s.program, SIGHUP), 0); });
}

TEST(QuitSignalX11, TermsOneRightAfterTheOtherEndAsExitDoes)
{
    // A TERM about every tenth of a millisecond until the program has ended: those that come
    // while the windows close and the last save runs must change nothing.
    EndsAsExitDoes(Manager::kNone, [](onscreen::Session& s) {
        const vkotest::Deadline deadline(onscreen::Session::kDeadline);
        siginfo_t ended{};
        while (!deadline.passed() &&
               waitid(P_PID, static_cast<id_t>(s.program), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               ended.si_pid == 0) {
            kill(s.program, SIGTERM);
            const timespec pace{0, 100 * 1000};
            nanosleep(&pace, nullptr);
        }
    });
}

void MainWindowDestroyedFromOutside(Manager manager)
{
    EndsAsExitDoes(manager, [](onscreen::Session& s) {
        XDestroyWindow(s.dpy, s.main);
        XSync(s.dpy, False);
    });
}

TEST(QuitSignalX11, MainWindowDestroyedByAnotherProgramEndsAsExitDoes)
{
    MainWindowDestroyedFromOutside(Manager::kNone);
}

TEST(QuitSignalX11, MainWindowDestroyedByAnotherProgramUnderOpenbox)
{
    MainWindowDestroyedFromOutside(Manager::kOpenbox);
}

// Preferences open (Edit > Preferences...) when another program destroys the main window: the
// program ends as Exit does, and no main window comes back.
void MainWindowDestroyedUnderPreferences(Manager manager)
{
    EndsAsExitDoes(manager, [](onscreen::Session& s) {
        MenuItem(s, XK_e, XK_r);
        ASSERT_TRUE(vkotest::wait_until([&] { return s.TopWindow("Preferences") != 0; },
                                        onscreen::Session::kDeadline))
            << "Preferences did not open";
        XDestroyWindow(s.dpy, s.main);
        XSync(s.dpy, False);
    });
}

TEST(QuitSignalX11, MainWindowDestroyedUnderPreferencesEndsAsExitDoes)
{
    MainWindowDestroyedUnderPreferences(Manager::kNone);
}

TEST(QuitSignalX11, MainWindowDestroyedUnderPreferencesUnderOpenbox)
{
    MainWindowDestroyedUnderPreferences(Manager::kOpenbox);
}

} // namespace
