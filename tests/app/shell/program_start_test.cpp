// Tests of the program's entry: the base library runs around the main routine, which sees
// the program's own file name; the hook record; what the main routine does before the
// application: the command line, the display's check, the working folder.
#include "app/shell/program_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../support/file_size_limit.h"
#include "../../support/scoped_env.h"
#include "../../support/temp_dir.h"
#include "app/display/kq_list_box.h"
#include "app/settings/file_replace.h"
#include "app/shell/splash_win.h"
#include "vkobase/name_text.h"
#include "vkobase/testing.h"
#include "vkobase/vkobase.h"

namespace {

// Set by the main routines below, which RunProgram calls with only argc and argv, and read back by
// the tests once RunProgram has returned.
std::string theSeenName;
std::string theSavedPath;
int theSeenArgc = 0;

// Records what RunProgram hands the main routine and returns 7, so the test can see that the main
// routine's status comes back through RunProgram.
int RecordingMain(int argc, char** argv)
{
    theSeenArgc = argc;
    theSeenName = argv[0];
    return 7;
}

TEST(ProgramStart, MainRunsInsideTheLibraryUnderTheProgramsFileName)
{
    // The library's test state is reset before and after, so nothing carries over between tests.
    vkov_test_reset_all();
    // "short" differs from the executable's real path, so the check below shows that argv[0] was
    // replaced rather than passed through.
    char arg0[] = "short";
    char arg1[] = "word";
    char* argv[] = {arg0, arg1, nullptr};
    EXPECT_EQ(RunProgram(2, argv, RecordingMain), 7);
    // readlink does not write a terminator; the zeroed buffer and the size one short of it keep
    // the result terminated.
    char path[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", path, sizeof path - 1), 0);
    // The main routine's argv[0] is the executable's path cut to 99 characters; a shorter path is
    // compared whole.
    EXPECT_EQ(theSeenName, std::string(path).substr(0, 99));
    EXPECT_EQ(theSeenArgc, 2) << "the main routine reads the arguments itself";
    vkov_test_reset_all();
}

int SavingMain(int, char**)
{
    // 4096 bytes is far past the 120-byte limit set below: 6 means ReplaceFileContents answered 1,
    // 5 means it reported the failure.
    return ReplaceFileContents(theSavedPath, std::string(4096, 'n')) == 1 ? 6 : 5;
}

TEST(ProgramStart, AWritePastTheFileSizeLimitFailsAndTheProgramGoesOn)
{
    test_support::TempDir dir;
    // These contents must survive the failed save untouched.
    dir.write("Pref.kq", "font_size=12\n");
    theSavedPath = dir.path() + "/Pref.kq";
    // The program as the user starts it, with the signal's default action: the save fails
    // and is answered, rather than the signal ending the program.
    const int status = test_support::WithFileSizeLimit(120, [] {
        // With SIGXFSZ at its default action, a write past the limit would end the process unless
        // the save path handles it; the expected status 5 shows that it does.
        std::signal(SIGXFSZ, SIG_DFL);
        vkov_test_reset_all();
        char arg0[] = "TavlinCD";
        char* argv[] = {arg0, nullptr};
        return RunProgram(1, argv, SavingMain);
    });
    EXPECT_EQ(status, 5) << "-1: ended by a signal; 6: the save answered success";
    EXPECT_EQ(dir.read("Pref.kq"), "font_size=12\n");
    // The only file in the folder afterwards is the original, so the failed save leaves nothing
    // else behind.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Pref.kq"});
}

TEST(ProgramStart, ANameLongerThanTheBufferIsCutAndTerminated)
{
    // Eight 'x' bytes and no terminator: the size check below only holds if GetProgramName writes
    // a terminator within the 8 bytes, leaving 7 characters.
    char name[8];
    std::fill(std::begin(name), std::end(name), 'x');
    GetProgramName(name, sizeof name);
    EXPECT_EQ(std::string(name).size(), 7u);
    GetProgramName(nullptr, 8);  // nothing to write into: no crash
}

TEST(ProgramStart, CommandLineGivesAWordOrAsksForHelpOrTheVersion)
{
    using Action = CommandLine::Action;
    // Help and version win over a word or a later unknown option; "--" makes what follows a word
    // even if it looks like an option; a lone "-" is a word; two words are an error.
    const struct {
        std::vector<std::string> args;
        Action action;
        std::string word;    // kRun
        std::string problem; // kWrong: part of what the user reads
    } cases[] = {
        {{}, Action::kRun, "", ""},
        {{"cat"}, Action::kRun, "cat", ""},
        {{"ice cream"}, Action::kRun, "ice cream", ""},
        {{""}, Action::kRun, "", ""},
        {{"--help"}, Action::kHelp, "", ""},
        {{"--version"}, Action::kVersion, "", ""},
        {{"cat", "--version"}, Action::kVersion, "", ""},
        {{"--help", "--bogus"}, Action::kHelp, "", ""},
        {{"--bogus"}, Action::kWrong, "", "unknown option '--bogus'"},
        {{"-x", "cat"}, Action::kWrong, "", "unknown option '-x'"},
        {{"--", "-ish"}, Action::kRun, "-ish", ""},
        {{"--", "--help"}, Action::kRun, "--help", ""},
        {{"-"}, Action::kRun, "-", ""},
        {{"cat", "dog"}, Action::kWrong, "", "'cat' and 'dog'"},
        {{"--snapshot="}, Action::kWrong, "", "--snapshot= names no file"},
        {{"--snapshot=shot.png", "--without-display", "cat"}, Action::kRun, "cat", ""},
        {{"--", "--snapshot=shot.png"}, Action::kRun, "--snapshot=shot.png", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // ReadCommandLine gets a full argv, so the program name goes in front of each case's
        // arguments.
        args.insert(args.begin(), "TavlinCD");
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        // As in a real argv, a null pointer follows the last argument.
        argv.push_back(nullptr);
        const CommandLine line = ReadCommandLine(static_cast<int>(args.size()), argv.data());
        const std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.word, c.word) << shown;
        // Only the "--snapshot=shot.png --without-display cat" case is kRun with three arguments,
        // so it alone expects a snapshot and withoutDisplay.
        const bool scripted = c.action == Action::kRun && c.args.size() == 3;
        EXPECT_EQ(line.snapshot, scripted ? "shot.png" : "") << shown;
        EXPECT_EQ(line.withoutDisplay, scripted) << shown;
        // An empty expected problem is found at position 0, so this check only matters for the
        // kWrong cases.
        EXPECT_NE(line.problem.find(c.problem), std::string::npos) << shown << ": " << line.problem;
        EXPECT_EQ(line.problem.empty(), c.action != Action::kWrong) << shown;
    }
}

TEST(ProgramStart, HelpAndVersionSayWhatTheAboutBoxSays)
{
    // The version text is the name, a space, the splash window's version number and a newline.
    EXPECT_EQ(VersionText(), std::string("TavlinCD ") + SplashWin::kVersionNumber + "\n");
    const std::string help = HelpText();
    for (const char* said : {"Usage: tavlincd [WORD]", "--import PATH...", "--help", "--version",
                             "DISPLAY", "man tavlincd"})
        EXPECT_NE(help.find(said), std::string::npos) << said << " is not in\n" << help;
}

TEST(ProgramStart, TheDisplayIsCheckedUnlessTheRunIsWithoutOne)
{
    vkov_test_reset_all(); // test mode: no display ever opens
    const test_support::ScopedEnv display("DISPLAY");
    // The variable that once asked for a run without a screen asks for nothing now.
    const test_support::ScopedEnv variable("TAVLINCD_WITHOUT_DISPLAY");
    variable.Set("1");
    const struct {
        const char* display; // null: unset
        bool without;        // --without-display
        bool opens;
        std::string told;
    } cases[] = {
        {nullptr, false, false, "DISPLAY is not set"},
        {"", false, false, "DISPLAY is not set"},
        {":99", false, false, "cannot open the display \":99\" that DISPLAY names"},
        {nullptr, true, true, ""},
        {":99", true, true, ""},
    };
    for (const auto& c : cases) {
        // The null case removes DISPLAY; the empty-string case is separate, and both expect the
        // same message.
        c.display != nullptr ? display.Set(c.display) : (void)unsetenv("DISPLAY");
        std::string why;
        EXPECT_EQ(DisplayOpens(&why, c.without), c.opens) << (c.display ? c.display : "unset");
        EXPECT_NE(why.find(c.told), std::string::npos) << why;
        // A reason is given exactly when the display does not open.
        EXPECT_EQ(why.empty(), c.opens) << why;
    }
    vkov_test_reset_all();
}

// Runs body in the folder it was started in, whatever body does to the current folder.
template <class Body> void KeepingTheCurrentFolder(Body body)
{
    // EnterWorkingFolder changes the process's current folder; putting it back keeps later cases
    // and tests working from the same place.
    const std::filesystem::path here = std::filesystem::current_path();
    body();
    std::filesystem::current_path(here);
}

TEST(ProgramStart, TheWorkingFolderIsMadeWhenMissingAndEntered)
{
    namespace fs = std::filesystem;
    const test_support::TempDir dir;
    const fs::path root = dir.path();
    // An existing empty folder, and a plain file standing where a folder would be.
    fs::create_directories(root / "empty");
    std::ofstream(root / "file") << "not a folder\n";
    // "file" exists but is not a folder, so entering it fails; "file/more" has a file as its
    // parent, so making it fails. Each message ends with the system's error text.
    const struct {
        std::string folder; // under the test's folder
        bool entered;
        std::string told;
    } cases[] = {
        {"missing", true, ""},
        {"empty", true, ""},
        {"deeper/and/deeper/R&D~1", true, ""},
        {"file", false,
         "cannot enter its working folder " + (root / "file").string() + ": Not a directory"},
        {"file/more", false,
         "cannot make its working folder " + (root / "file/more").string() + ": Not a directory"},
    };
    for (const auto& c : cases) {
        const fs::path folder = root / c.folder;
        // A new StartProblem for each case, so an earlier message cannot satisfy a later check.
        StartProblem problem;
        KeepingTheCurrentFolder([&] {
            EXPECT_EQ(EnterWorkingFolder(folder.string(), &problem), c.entered) << c.folder;
            if (c.entered) {
                EXPECT_EQ(fs::current_path(), folder);
            }
        });
        EXPECT_NE(problem.plain.find(c.told), std::string::npos) << problem.plain;
        EXPECT_EQ(problem.plain.empty(), c.entered) << problem.plain;
        // A folder exists afterwards only in the cases where it was entered: the failed cases make
        // nothing.
        EXPECT_EQ(fs::is_directory(folder), c.entered) << c.folder;
    }
    // What was made for the user is theirs alone, the folders above the working folder too.
    for (const char* made : {"missing", "deeper", "deeper/and", "deeper/and/deeper/R&D~1"})
        EXPECT_EQ(fs::status(root / made).permissions() & fs::perms::all, fs::perms::owner_all)
            << made;
}

TEST(ProgramStart, NamesInTheBoxAreMarkedAndOnTheTerminalAsTheyAre)
{
    // The literal is split because a hex escape would otherwise take the following "c" as one of
    // its digits.
    const std::string name = "/tmp/R&D~1/B\xC3\xBC"
                             "cher";
    // plain joins the message and the name with a space; shown uses name_text::marked for the
    // name.
    const StartProblem launcher = LauncherProblem("HOME is not a folder:", name);
    EXPECT_EQ(launcher.plain, "HOME is not a folder: " + name);
    EXPECT_EQ(launcher.shown, "HOME is not a folder: " + vkobase::name_text::marked(name));
    // With an empty name, no space is added and both forms equal the message alone.
    const StartProblem alone = LauncherProblem("HOME is not set.", "");
    EXPECT_EQ(alone.plain, "HOME is not set.");
    EXPECT_EQ(alone.shown, "HOME is not set.");
    // The folder that cannot be made, as the box and the terminal name it.
    const test_support::TempDir dir;
    // A file named R&D~1 stops the folder beneath it from being made.
    std::ofstream(dir.path() + "/R&D~1") << "a file\n";
    const std::string folder = dir.path() + "/R&D~1/B\xC3\xBC"
                                            "cher";
    StartProblem problem;
    KeepingTheCurrentFolder([&] { EXPECT_FALSE(EnterWorkingFolder(folder, &problem)); });
    // In both forms, the folder's name stands between a space and ": ".
    EXPECT_NE(problem.plain.find(" " + folder + ": "), std::string::npos) << problem.plain;
    EXPECT_NE(problem.shown.find(" " + vkobase::name_text::marked(folder) + ": "),
              std::string::npos)
        << problem.shown;
}

TEST(ProgramStart, HookRecordGetsTheExitAndTextEditHooks)
{
    // With no record, InstallStartupHooks returns 0; with a record, it returns 1 and fills in the
    // hooks checked below.
    EXPECT_EQ(InstallStartupHooks(nullptr), 0);
    s_startup record{};
    ASSERT_EQ(InstallStartupHooks(&record), 1);
    EXPECT_NE(record.fatal_exit, nullptr);
    ASSERT_NE(record.tx_create, nullptr);
    ASSERT_NE(record.tx_get_tx, nullptr);
    // The lookup forwards to the text-edit engine: no window, no text edit.
    EXPECT_EQ(record.tx_get_tx(nullptr, 1), TXEDIT{0});
}

} // namespace
