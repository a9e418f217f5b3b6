// Tests of the application shell, headless against the real framework: start-up and the
// dictionary it opens, the main window's menus from the program's resources, the Window
// menu, the application's menu items, and the quit after the last reference window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/settings/config_dict.h"
#include "app/shell/bookmark_store.h"
#include "app/shell/dictionary_places.h"
#include "app/shell/dictionary_watch.h"
#include "app/shell/kq_factory.h"
#include "resources/menu_tags.h"
#include "app/shell/user_info_doc.h"
#include "frm/core/cobjrwc.h"
#include "frm/runtime/cdesktop.h"
#include "frm/runtime/cglblcls.h"
#include "frm/views/cmenubar.h"
#include "vkobase/dm.h"
#include "vkobase/res.h"

#include "../support/later_start.h"
#include "../support/tavlin_fixture.h"

namespace {

using tavlintest::TavlinFixture;

class Shell : public TavlinFixture {
protected:
    // Two main windows open, then quits from outside (the session ending, a terminate
    // signal), each a quit query to the task window: the program ends with every document
    // closed once.
    void QuitWithTwoWindowsOpen(int quits)
    {
        Start();
        itsApplication->DoMenuCommand(menutag::kNewWindow, 0, 0);
        vkok_app_process_pending_events();
        ASSERT_EQ(ReferenceDocuments().size(), 2u);
        EVENT quit{};
        quit.type = E_QUIT;
        quit.v.quit.query = 1; // asks whether the program may end
        for (int i = 0; i < quits; ++i)
            vkov_test_post_event(itsTaskWindow, &quit);
        vkok_app_process_pending_events();
        vkov_test_advance_clock(250);
        vkok_app_process_pending_events();
        EXPECT_FALSE(vkov_vobj_is_valid(itsTaskWindow));
        EXPECT_EQ(itsApplication->GetNumDocuments(), 0);
    }
};

TEST_F(Shell, StartUp_OpensTheDictionaryThePreferencesNameElseTheFirst)
{
    struct Case {
        const char* why;
        const char* prefs;   // null: no preferences file
        const char* opened;  // ref_name of the dictionary opened
        int searchType;
    };
    const Case cases[] = {
        {"no preferences: every dictionary", nullptr, "All dictionaries", 0},
        {"named by the preferences (a CR LF description)", "reference=Beta\nsearch_type=0\n", "Beta", 0},
        {"a name no description has: the first", "reference=Gamma\nsearch_type=1\n", "Alpha", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(itsDir.path() + "/Pref.kq");
        if (c.prefs != nullptr)
            itsDir.write("Pref.kq", c.prefs);
        Start();
        ASSERT_TRUE(itsApplication->IsStarted());
        EXPECT_EQ(itsApplication->GetDescriptions().entries(), 2u);
        const std::vector<RefDoc*> documents = ReferenceDocuments();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0]->IsOpen());
        EXPECT_STREQ(documents[0]->GetDescription()->ref_name().data(), c.opened);
        EXPECT_EQ(itsApplication->GetPrefs().search_type, c.searchType);
        ASSERT_NE(MainWindow(), nullptr);
        EXPECT_STREQ(MainWindow()->GetTitle().data(), c.opened);
        Stop();
    }
}

TEST_F(Shell, StartUp_ATextSizeEntriesCannotBeDrawnInGivesWayToTheDefault)
{
    struct Case {
        const char* line;
        int size;
    };
    const Case cases[] = {
        {"font_size=18\n", 18}, {"font_size=6\n", 6},   {"font_size=72\n", 72},
        {"font_size=0\n", 12},  {"font_size=-4\n", 12}, {"font_size=99999\n", 12},
        {"font_size=73\n", 12}, {"font_size=big\n", 12}, {"base_dir=/tmp\n", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        itsDir.write("Pref.kq", c.line);
        Start();
        ASSERT_TRUE(itsApplication->IsStarted());
        EXPECT_EQ(itsApplication->GetPrefs().font_size, c.size);
        Stop();
    }
}

// Records each kind of call the base library refused, once, as "code in call".
void RecordRefusal(WINDOW, int32_t severity, uint32_t code, const char*, int32_t, void* context)
{
    if (severity < 2)
        return;
    char text[160];
    const char* api = vkov_test_errfrm_top();
    std::snprintf(text, sizeof text, "0x%X in %s", static_cast<unsigned>(code), api != nullptr ? api : "?");
    auto* refused = static_cast<std::vector<std::string>*>(context);
    if (std::find(refused->begin(), refused->end(), text) == refused->end())
        refused->push_back(text);
}

// A program that ends its application and starts a new one in the same process: the new one
// gets toolkit fonts of its own, and no call of its start, search or end is refused.
TEST_F(Shell, StartingAgainInTheSameProcess_TheNewProgramHasItsFonts)
{
    Start();
    FrontPage()->SearchFor("cat");
    Stop();

    std::vector<std::string> refused;
    vkov_test_set_errmsg_hook(RecordRefusal, &refused);
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_NE(static_cast<s_fntid*>(FRM_CObjectRWC::GetG()->GetSTDFont()), nullptr);
    FrontPage()->SearchFor("cat");
    vkok_app_process_pending_events();
    Stop();
    vkov_test_set_errmsg_hook(nullptr, nullptr);
    EXPECT_EQ(refused, std::vector<std::string>{});
}

// The user's own description of Alpha names data an older installation had (its folder gone),
// and the installation's Alpha is listed in its place. The warning at start says so and what
// to do, at the first start only; once the user has deleted the description it is not told,
// and should the description come back it is told again.
TEST_F(Shell, AnOwnDescriptionWhoseDataAreGoneIsToldOnceWithWhatToDo)
{
    namespace fs = std::filesystem;
    const std::string installed = itsDir.path() + "/inst/alpha";
    fs::create_directories(installed + "/data");
    for (const char* file : {"alpha.cmp", "alpha.ndx"})
        fs::copy_file(itsDir.path() + "/data/" + file, installed + "/data/" + file);
    itsDir.write("inst/alpha/alpha.dct",
                 "ref_name=Alpha\nbase_dir=data/\nbase_name=alpha\nsearch_text=Entry word is...,va\n");
    const std::string own = "ref_name=Alpha\nbase_dir=" + itsDir.path() +
                            "/old/data/\nbase_name=alpha\nsearch_text=Entry word is...,va\n";
    itsDir.write("a.dct", own);
    DictionaryPlaces places;
    places.installed = itsDir.path() + "/inst";
    DictionaryPlaces::SetForTests(&places);
    const std::string told =
        "These description files of the working folder name data that are not there; the "
        "installed dictionary of the same name is listed in their place:\n"
        "a.dct (base_dir=" + itsDir.path() + "/old/data/, base_name=alpha): its data files are "
        "not there; " + installed + "/alpha.dct is used in its place\n"
        "To go on with the installed dictionary, delete the file from the working folder " +
        ShownWorkingFolder() + "; to use your own data, set base_dir in the file to where "
        "they are now. You are told this once.";
    // The warnings of a start in the folder as it is.
    const auto warnings = [this] {
        const int before = vkov_dm_test_count();
        Start();
        EXPECT_TRUE(itsApplication->IsStarted());
        std::vector<std::string> texts;
        for (int i = before; i < vkov_dm_test_count(); ++i)
            if (std::strcmp(vkov_dm_test_kind(i), "warning") == 0)
                texts.emplace_back(vkov_dm_test_text(i));
        Stop();
        return texts;
    };
    EXPECT_EQ(warnings(), std::vector<std::string>{told}) << "the first start";
    EXPECT_EQ(warnings(), std::vector<std::string>{}) << "a start after the user was told";
    fs::remove(itsDir.path() + "/a.dct");
    EXPECT_EQ(warnings(), std::vector<std::string>{}) << "once the description is deleted";
    itsDir.write("a.dct", own);
    EXPECT_EQ(warnings(), std::vector<std::string>{told}) << "the description back";
    DictionaryPlaces::SetForTests(nullptr);
}

// Writes text to the file at path (of /proc); false when it cannot be written.
bool WriteProcFile(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// The process goes into a user namespace of its own, root in it as outside, with the inotify
// limit of the file of /proc/sys/user at 0: the limit counts in that namespace only, and
// nothing outside it changes. False where the system allows no user namespace.
bool OwnInotifyLimitOfNothing(const char* limitFile)
{
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    return unshare(CLONE_NEWUSER) == 0 &&
           WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") &&
           WriteProcFile("/proc/self/setgroups", "deny\n") &&
           WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n") &&
           WriteProcFile(std::string("/proc/sys/user/") + limitFile, "0\n");
}

// The system's inotify limits reached (no instance left, or no watch): the program starts all
// the same, and the user is told once which limit stood in the way and what to raise; a later
// change of the folders tells nothing more. The program runs in a child process whose own
// user namespace holds the limit at 0.
TEST_F(Shell, AWatchTheSystemsLimitRefusesIsToldOnceNamingTheLimit)
{
    struct Case {
        const char* why;
        const char* limitFile; // of /proc/sys/user
        const char* named;     // the sysctl the user is told to raise
    };
    const Case cases[] = {
        {"no inotify instance left", "max_inotify_instances", "fs.inotify.max_user_instances"},
        {"no inotify watch left", "max_inotify_watches", "fs.inotify.max_user_watches"},
    };
    constexpr int kNoNamespace = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string told = itsDir.path() + "/told.txt";
        std::remove(told.c_str());
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!OwnInotifyLimitOfNothing(c.limitFile))
                _exit(kNoNamespace);
            const int before = vkov_dm_test_count();
            Start();
            const bool started = itsApplication->IsStarted();
            // The folders changed later: what the watch met is not told again.
            itsApplication->DoUser(dictionary_watch::kChangedEvent, nullptr);
            itsApplication->DoUser(dictionary_watch::kChangedEvent, nullptr);
            std::string warnings;
            for (int i = before; i < vkov_dm_test_count(); ++i)
                if (std::strcmp(vkov_dm_test_kind(i), "warning") == 0)
                    warnings += std::string(vkov_dm_test_text(i)) + "\n--\n";
            Stop();
            std::FILE* file = std::fopen(told.c_str(), "w");
            const bool written = file != nullptr && std::fputs(warnings.c_str(), file) >= 0;
            if (file != nullptr)
                std::fclose(file);
            _exit(started && written ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "the program in its namespace was killed";
        if (WEXITSTATUS(status) == kNoNamespace)
            GTEST_SKIP() << "the system allows no user namespace of this test's own";
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the program did not start";
        const std::string warnings = itsDir.read("told.txt");
        const std::string expected =
            std::string("TavlinCD cannot watch the dictionaries' folders for new and removed "
                        "dictionaries: the system's limit ") +
            c.named;
        EXPECT_EQ(warnings.rfind(expected, 0), 0u) << warnings;
        EXPECT_NE(warnings.find(std::string("raise the limit (as root: sysctl ") + c.named + "="),
                  std::string::npos)
            << warnings;
        EXPECT_EQ(warnings.find("\n--\n"), warnings.size() - 4) << "told once: " << warnings;
    }
}

// text as a regular expression that matches it alone.
std::string Literally(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (std::strchr(".[]{}()\\*+?^$|", c) != nullptr)
            out += '\\';
        out += c;
    }
    return out;
}

// Ends the program with the text of the last box shown (the fatal one) on standard error.
// The fatal exit ends through std::terminate; whether the runtime then prints what was
// thrown depends on the optimisation, so the death tests read the box instead.
[[noreturn]] void WriteLastBoxAndAbort()
{
    const int count = vkov_dm_test_count();
    std::fprintf(stderr, "last box: %s\n", count > 0 ? vkov_dm_test_text(count - 1) : "");
    std::abort();
}

using StartUpProblem = TavlinFixture;

// The one search type of the descriptions below that describe a dictionary.
#define SEARCH_LINE "search_text=Entry word is...,va\n"

TEST_F(StartUpProblem, EachProblemNamesItsFileAndTheLineFieldOrPathAtFault)
{
    const std::string noDescription = "Can't open configuration files (*.dct).";
    const std::string noDictionary = "Fatal Error:  Unable to find the dictionary file!";
    struct Case {
        const char* why;
        const char* a;  // a.dct, or null for none
        const char* b;  // b.dct, or null for none
        std::function<void()> damage;
        std::string message;
    };
    const auto none = [] {};
    // The entries take their words from a header whose bytes 16 to 80 of the file are then
    // set to 0xFF, garbling the words taken from them ("cat" among them).
    const auto damagedHeader = [this] {
        WriteDictionary(itsDir, "alpha", tavlintest::Animals(),
                        "The animals of this dictionary: the caterpillar, the cat, the dog and others of all kinds");
        std::string bytes = itsDir.read("data/alpha.cmp");
        bytes.replace(16, 64, 64, '\xFF');
        itsDir.write("data/alpha.cmp", bytes);
    };
    const Case cases[] = {
        {"no description at all: the box names the folder", nullptr, nullptr, none,
         noDescription + "\nThe working folder " + std::filesystem::current_path().string() +
             " holds no description file (*.dct).\nNo dictionaries are installed with this "
             "TavlinCD: put a description file (*.dct) of a dictionary in the working folder."},
        {"empty descriptions", "", "", none,
         noDescription + "\na.dct: no ref_name line (the dictionary's name)"
                         "\nb.dct: no ref_name line (the dictionary's name)"},
        {"random bytes", "ref_name=Alpha\n\x01\x9f\x02=\xee,\x7f\n", nullptr, none,
         noDescription + "\na.dct line 2: not a line of text"},
        {"a description cut short", "ref_name=Alpha\nbase_dir=data/\nbase_na", nullptr, none,
         noDescription + "\na.dct: no base_name line (the name of its data files)"},
        {"no search types", "ref_name=Alpha\nbase_dir=data/\nbase_name=alpha\n", nullptr, none,
         noDescription + "\na.dct: no search_text line (the searches it offers)"},
        {"a missing data file", "ref_name=Alpha\nbase_dir=data/\nbase_name=gone\n" SEARCH_LINE,
         nullptr, none,
         noDictionary + "\na.dct (Alpha, base_dir=data/, base_name=gone): cannot open \"data/gone.cmp\" "
                        "(No such file or directory)\nThe working folder is " +
             std::filesystem::current_path().string() +
             ". No dictionaries are installed with this TavlinCD: put a description file (*.dct) of a "
             "dictionary in the working folder."},
        {"no description opens: each is named",
         "ref_name=Alpha\nbase_dir=data/\nbase_name=gone\n" SEARCH_LINE,
         "ref_name=Beta\nbase_dir=nowhere/\nbase_name=beta\n" SEARCH_LINE, none,
         noDictionary + "\na.dct (Alpha, base_dir=data/, base_name=gone): cannot open \"data/gone.cmp\" "
                        "(No such file or directory)\nb.dct (Beta, base_dir=nowhere/, base_name=beta): "
                        "cannot open \"nowhere/beta.cmp\" (No such file or directory)"},
        {"base_dir without its closing '/'",
         "ref_name=Alpha\nbase_dir=data\nbase_name=alpha\n" SEARCH_LINE,
         nullptr, none,
         noDictionary + "\na.dct (Alpha, base_dir=data, base_name=alpha): cannot open \"dataalpha.cmp\" "
                        "(No such file or directory)"},
        {"a folder in the data file's place",
         "ref_name=Alpha\nbase_dir=data/\nbase_name=alpha\n" SEARCH_LINE,
         nullptr,
         [] {
             std::filesystem::remove("data/alpha.cmp");
             std::filesystem::create_directory("data/alpha.cmp");
         },
         noDictionary + "\na.dct (Alpha, base_dir=data/, base_name=alpha): data/alpha.cmp: a folder, not a data file"},
        {"a data file cut short", "ref_name=Alpha\nbase_dir=data/\nbase_name=alpha\n" SEARCH_LINE,
         nullptr,
         [] { std::filesystem::resize_file("data/alpha.cmp", 40); },
         noDictionary + "\na.dct (Alpha, base_dir=data/, base_name=alpha): data/alpha.cmp: the file is cut short "
                        "(its last entry would end past byte 40)"},
        {"a damaged header", "ref_name=Alpha\nbase_dir=data/\nbase_name=alpha\n" SEARCH_LINE, nullptr,
         damagedHeader,
         noDictionary + "\na.dct (Alpha, base_dir=data/, base_name=alpha): data/alpha.cmp: its header is damaged "
                        "(the text of \"cat\" does not start with its head word)"},
        {"a broken description beside a good one: the good one opens", "",
         "ref_name=Beta\nbase_dir=data/\nbase_name=beta\n" SEARCH_LINE, none, ""},
        {"the one the preferences name is broken: the good one opens",
         "ref_name=Dorvane-Kestle's Orlesse Dictionary\n",
         "ref_name=Beta\nbase_dir=data/\nbase_name=beta\n" SEARCH_LINE, none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove("a.dct");
        std::filesystem::remove("b.dct");
        std::filesystem::remove_all("data/alpha.cmp");
        WriteDictionary(itsDir, "alpha", tavlintest::Animals());
        if (c.a != nullptr)
            itsDir.write("a.dct", c.a);
        if (c.b != nullptr)
            itsDir.write("b.dct", c.b);
        c.damage();
        if (c.message.empty()) {
            Start();
            EXPECT_TRUE(itsApplication->IsStarted());
            Stop();
            continue;
        }
        // The fatal message ends the program; in tests the fatal exit throws through a
        // frame that lets nothing through.
        EXPECT_DEATH(
            {
                std::set_terminate(WriteLastBoxAndAbort);
                Start();
            },
            "last box: " + Literally(c.message) + "\n");
    }
}

#undef SEARCH_LINE

// Bytes written over a dictionary's index while the program runs: the search that meets them
// finds nothing, and, once it is over, the user reads which dictionary is damaged and what was
// read; the window that showed it goes on with another dictionary, and the other window, on
// that other dictionary, goes on as it was. The program does not end.
TEST_F(Shell, DamageMetAfterStart_IsToldTheDictionaryClosedAndTheOtherWindowGoesOn)
{
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    const WindowRequest request{nullptr, "Beta", "red"};
    ASSERT_NE(itsApplication->OpenNewWindow(&request), 0);
    vkok_app_process_pending_events();
    ASSERT_EQ(ReferenceDocuments().size(), 2u);
    MainRefWin* alphaWindow = ReferenceDocuments()[0]->GetMainWindow();
    MainRefWin* betaWindow = ReferenceDocuments()[1]->GetMainWindow();
    ASSERT_EQ(ReferenceDocuments()[1]->GetDescription()->ref_name(), RWCString("Beta"));
    EXPECT_EQ(HitLines(betaWindow->GetFrontPage()), std::vector<std::string>{"red"});

    // Every index of Alpha, after its descriptor table, written over while it is open.
    const std::uintmax_t size = std::filesystem::file_size("data/alpha.ndx");
    std::string scribble(size - 512, '\0');
    std::uint32_t state = 2463534242u;
    for (char& byte : scribble) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state >> 24);
    }
    {
        std::fstream ndx("data/alpha.ndx", std::ios::in | std::ios::out | std::ios::binary);
        ndx.seekp(512);
        ndx.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
    }
    const int before = vkov_dm_test_count();
    alphaWindow->GetFrontPage()->SearchFor("cat");
    vkov_test_advance_clock(10);
    vkok_app_process_pending_events();

    ASSERT_TRUE(vkov_vobj_is_valid(itsTaskWindow)) << "the program goes on";
    std::string boxes;
    for (int i = before; i < vkov_dm_test_count(); ++i)
        boxes += std::string(vkov_dm_test_kind(i)) + ": " + vkov_dm_test_text(i) + "\n";
    // The damage is told, not a search that found nothing (the window's search then runs
    // again in the dictionary it shows now, which has no cat).
    ASSERT_GT(vkov_dm_test_count(), before) << boxes;
    EXPECT_STREQ(vkov_dm_test_kind(before), "error") << boxes;
    EXPECT_THAT(vkov_dm_test_text(before),
                ::testing::MatchesRegex("The dictionary Alpha is damaged: reading data/alpha\\.ndx at "
                                        "byte [0-9]+, .+\\.\nIt is closed; the other dictionaries "
                                        "and windows go on\\."));
    // The damaged dictionary's window shows the other one now, and searches it.
    EXPECT_EQ(ReferenceDocuments()[0]->GetDescription()->ref_name(), RWCString("Beta"));
    EXPECT_STREQ(alphaWindow->GetTitle().data(), "Beta");
    alphaWindow->GetFrontPage()->SearchFor("blue");
    EXPECT_EQ(HitLines(alphaWindow->GetFrontPage()), std::vector<std::string>{"blue"});
    // The other window goes on with its own dictionary.
    betaWindow->GetFrontPage()->SearchFor("blue");
    EXPECT_EQ(HitLines(betaWindow->GetFrontPage()), std::vector<std::string>{"blue"});
}

TEST_F(Shell, AnEntryThatDoesNotDecode_SaysSoRatherThanShowingABlankPane)
{
    // The first compressed block (cat's) holds bytes that decode as nothing; the index, the
    // length words and the file's size are whole, so the dictionary opens.
    std::string cmp = itsDir.read("data/alpha.cmp");
    const std::size_t block = 2 + ((static_cast<unsigned char>(cmp[0]) << 8) | static_cast<unsigned char>(cmp[1]));
    const std::size_t length = (static_cast<unsigned char>(cmp[block]) << 8) | static_cast<unsigned char>(cmp[block + 1]);
    ASSERT_LE(block + 2 + length, cmp.size());
    cmp.replace(block + 2, length, std::string(length, '\xFF'));
    itsDir.write("data/alpha.cmp", cmp);
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    const int before = vkov_dm_test_count();
    FrontPage()->SearchFor("cat");
    ASSERT_NE(MainWindow()->GetNotebook()->GetCurrentHits(), nullptr);
    EXPECT_GE(MainWindow()->GetNotebook()->GetCurrentHits()->entries(), 1u) << "the hits are still listed";
    ASSERT_GT(vkov_dm_test_count(), before);
    EXPECT_STREQ(vkov_dm_test_kind(before), "warning");
    EXPECT_STREQ(vkov_dm_test_text(before),
                 "The entry \"cat\" cannot be read: the dictionary file data/alpha.cmp is damaged.");
}

TEST_F(Shell, MainWindow_HasTheProgramsMenuBarWithTheItemsThatStartDisabled)
{
    Start();
    FRM_CMenuBar* bar = MainWindow()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // Basic Searches is the page in front: its item is off. Nothing viewed yet: no word to
    // copy, no history to move through.
    for (const short off : {3, 4, 5, 6, 8, 9, 10, 12, 14, 15, 16, 17, 18, 19}) {
        SCOPED_TRACE(off);
        EXPECT_EQ(bar->IsInMenu(off), 1);
        EXPECT_EQ(bar->IsEnabled(off), 0);
    }
    for (const short on : {32001, 32007, 32003, 32009, 32031, 11, 20, 21,
                           25, 28, 29, 30, 31, 33, 35, 32462, 32457, 66}) {
        SCOPED_TRACE(on);
        EXPECT_EQ(bar->IsInMenu(on), 1);
        EXPECT_EQ(bar->IsEnabled(on), 1);
    }
    EXPECT_STREQ(bar->GetTitle(menutag::kHistory).data(), "&History");
}

TEST_F(Shell, Resources_HoldTheMessagesExactlyAndTheHistoryAndPopupMenus)
{
    char text[128];
    ASSERT_NE(vkov_res_get_str(1200, text, sizeof text), nullptr);
    EXPECT_STREQ(text, "Fatal Error:  Unable to find the dictionary file!");
    ASSERT_NE(vkov_res_get_str(1133, text, sizeof text), nullptr);
    EXPECT_STREQ(text, "0 Entries found.");
    ASSERT_NE(vkov_res_get_str(1006, text, sizeof text), nullptr);
    EXPECT_STREQ(text, " ");
    for (const int id : {1003, 1005, 1007, 1009, 1011, 39006, 39007, 39008, 39009, 39010, 39011,
                         39100, 1001}) {
        SCOPED_TRACE(id);
        IMAGE image = vkov_res_get_image(id);
        EXPECT_NE(image, nullptr);
        if (image != nullptr)
            vkov_image_destroy(image);
    }
    for (const int menu : {static_cast<int>(menutag::kMainMenuBar), static_cast<int>(menutag::kHistoryMenus),
                           static_cast<int>(menutag::kEntryPopupMenu), 9001, 9002}) {
        MENU_TREE tree = vkov_res_get_menu(menu);
        EXPECT_NE(tree, nullptr) << menu;
        vkov_res_free_menu_tree(tree);
    }
}

TEST_F(Shell, WindowMenu_FollowsTheReferenceWindowsAndRenumbersAfterAClose)
{
    Start();
    itsApplication->DoMenuCommand(menutag::kNewWindow, 0, 0);
    itsApplication->DoMenuCommand(menutag::kNewWindow, 0, 0);
    vkok_app_process_pending_events();
    std::vector<RefDoc*> documents = ReferenceDocuments();
    ASSERT_EQ(documents.size(), 3u);
    ASSERT_EQ(itsApplication->GetWindowList().size(), 3u);
    FRM_CMenuBar* bar = documents[2]->GetMainWindow()->GetMenuBar();
    for (short tag = 11501; tag <= 11503; ++tag)
        EXPECT_EQ(bar->IsInMenu(tag), 1) << tag;

    // Next Window from the last goes round to the first.
    KQedApp::CmdNextWindow::Send(*itsApplication, *documents[2]->GetMainWindow());
    EXPECT_EQ(itsApplication->GetCurrentWindow(), 0);

    // Closing the middle window: the later one takes its number.
    MainRefWin* last = documents[2]->GetMainWindow();
    documents[1]->GetMainWindow()->Close();
    vkok_app_process_pending_events();
    ASSERT_EQ(itsApplication->GetWindowList().size(), 2u);
    EXPECT_EQ(itsApplication->GetWindowList()[1], last);
    EXPECT_EQ(last->GetMenuBar()->IsInMenu(11502), 1);
    EXPECT_EQ(last->GetMenuBar()->IsInMenu(11503), 0);
    // The closed window's document goes once the event is over.
    vkov_test_advance_clock(150);
    vkok_app_process_pending_events();
    EXPECT_EQ(ReferenceDocuments().size(), 2u);
}

TEST_F(Shell, WindowMenu_ItemTextsAndPlacesOutsideTheList)
{
    Start();
    itsApplication->DoMenuCommand(menutag::kNewWindow, 0, 0);
    const std::vector<RefDoc*> documents = ReferenceDocuments();
    ASSERT_EQ(documents.size(), 2u);
    MainRefWin* second = documents[1]->GetMainWindow();
    KQedApp::CmdRetitleWindow::Send(*itsApplication, KQedApp::WindowTitle{second, "cat"});
    EXPECT_EQ(std::string(second->GetMenuBar()->GetTitle(11502).data()),
              std::string(second->GetTitle().data()) + " - cat");
    // An entry shown names it there too.
    second->GetFrontPage()->SearchFor("dog");
    EXPECT_EQ(std::string(second->GetMenuBar()->GetTitle(11502).data()),
              std::string(second->GetTitle().data()) + " - dog");
    // A word with a mnemonic mark shows as written.
    KQedApp::CmdRetitleWindow::Send(*itsApplication, KQedApp::WindowTitle{second, "R&D"});
    EXPECT_EQ(std::string(second->GetMenuBar()->GetTitle(11502).data()),
              std::string(second->GetTitle().data()) + " - R&&D");
    KQedApp::CmdRetitleWindow::Send(*itsApplication, KQedApp::WindowTitle{nullptr, "dog"}); // nothing happens

    for (const long place : {0L, 3L, -1L}) {
        KQedApp::CmdShowWindow::Send(*itsApplication, place);
        EXPECT_EQ(itsApplication->GetCurrentWindow(), 1) << "place " << place << " goes nowhere";
    }
    KQedApp::CmdShowWindow::Send(*itsApplication, 1L);
    EXPECT_EQ(itsApplication->GetCurrentWindow(), 0);
    itsApplication->DoMenuCommand(11502, 0, 0);
    EXPECT_EQ(itsApplication->GetCurrentWindow(), 1);
}

TEST_F(Shell, LastReferenceWindowClosed_TheProgramQuitsAfterADelay)
{
    Start();
    MainWindow()->Close();
    vkok_app_process_pending_events();
    EXPECT_TRUE(FRM_CApplication::IsInstantiated()) << "not at once";
    vkov_test_advance_clock(250);
    vkok_app_process_pending_events();
    EXPECT_FALSE(vkov_vobj_is_valid(itsTaskWindow)) << "the task window is gone: shut down";
}

TEST_F(Shell, OpeningAFile_AsksForItAndOpensAWindowOnlyForOneThatCanBeRead)
{
    Start();
    itsDir.write("notes.txt", "a file");
    std::filesystem::create_directories(itsDir.path() + "/folder");
    auto* user = itsApplication->GetIDData().Get<UserInfoDoc>(KQedAppFactory::kUserDocument);
    ASSERT_NE(user, nullptr);
    struct Case {
        const char* what;
        bool user;         // the user's document, else the application (a new reference document)
        int answer;        // 2 chosen, 1 cancelled
        const char* path;
        short opened;
        std::size_t references;  // reference documents afterwards
        bool error;
    };
    const Case cases[] = {
        {"cancelled", false, 1, nullptr, 0, 1, false},
        {"a readable file", false, 2, "notes.txt", 1, 2, false},
        {"a file that is not there", false, 2, "missing.txt", 0, 2, true},
        {"a folder", false, 2, "folder", 0, 2, true},
        {"the user's document, cancelled", true, 1, nullptr, 0, 2, false},
        {"the user's document, a readable file", true, 2, "notes.txt", 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int32_t before = vkov_dm_test_count();
        vkov_dm_test_push_answer(c.answer, c.path, 0);
        EXPECT_EQ(c.user ? user->DoOpen() : itsApplication->DoOpen(), c.opened);
        ASSERT_GT(vkov_dm_test_count(), before);
        EXPECT_STREQ(vkov_dm_test_kind(before), "file_open");
        EXPECT_STREQ(vkov_dm_test_text(before), "Enter a new file to open:");
        EXPECT_EQ(vkov_dm_test_count() - before, c.error ? 2 : 1);
        const std::vector<RefDoc*> documents = ReferenceDocuments();
        ASSERT_EQ(documents.size(), c.references);
        EXPECT_NE(documents.back()->GetMainWindow(), nullptr) << "no document without a window";
    }
    vkov_test_advance_clock(250);
    vkok_app_process_pending_events();
    EXPECT_TRUE(vkov_vobj_is_valid(itsTaskWindow)) << "a document that did not open quits nothing";
}

TEST_F(Shell, SavingTheUsersDocument_WritesThePreferencesOrStaysModified)
{
    Start();
    auto* user = itsApplication->GetIDData().Get<UserInfoDoc>(KQedAppFactory::kUserDocument);
    ASSERT_NE(user, nullptr);
    user->GetWorkingPrefs().font_size = 18;
    user->SetModified(1);
    EXPECT_EQ(user->DoSave(), 1);
    EXPECT_EQ(user->NeedsSaving(), 0);
    EXPECT_EQ(itsApplication->GetPrefs().font_size, 18);
    EXPECT_NE(itsDir.read("Pref.kq").find("font_size=18"), std::string::npos);

    // The file cannot be replaced: nothing is taken, and the document stays modified.
    std::filesystem::remove(itsDir.path() + "/Pref.kq");
    std::filesystem::create_directories(itsDir.path() + "/Pref.kq/in");
    user->GetWorkingPrefs().font_size = 22;
    user->SetModified(1);
    EXPECT_EQ(user->DoSave(), 0);
    EXPECT_EQ(user->NeedsSaving(), 1);
    EXPECT_EQ(itsApplication->GetPrefs().font_size, 18);
}

TEST_F(Shell, StartUp_RemovesTheTemporaryFilesThatKilledSavesLeft)
{
    // A process number no process has, and one that runs (the test's parent).
    const std::string running = std::to_string(getppid());
    itsDir.write("BookMark.kq.999999999.bcbd2s", "Ref:<>:half");
    itsDir.write("Pref.kq.999999999.RwqNUY", "font_");
    itsDir.write("Pref.kq." + running + ".RwqNUY", "font_size=12");
    Start();
    EXPECT_FALSE(std::filesystem::exists(itsDir.path() + "/BookMark.kq.999999999.bcbd2s"));
    EXPECT_FALSE(std::filesystem::exists(itsDir.path() + "/Pref.kq.999999999.RwqNUY"));
    EXPECT_TRUE(std::filesystem::exists(itsDir.path() + "/Pref.kq." + running + ".RwqNUY"))
        << "a running instance's temporary file is its own";
}

TEST_F(Shell, FrameworkPrompts_ShowTheProgramsTextsNeverBlankOnes)
{
    // The framework reads these texts from the program's string table by number.
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {32103, "Save"},
        {32105, "Discard"},
        {32107, "Cancel"},
        {32109, "Document has changed, save before closing?"},
        {32111, "Save as:"},
        {32113, "Select a file to open:"},
        {32115, "Unable to locate creation information for object %1$ld"},
        {32117, "Unable to locate layer %1$ld for object %2$ld"},
        {32119, "Factory object %1$ld is not of type %2$ld"},
        {32121, "Font not mapped!"},
        {32123, "Vko-Frame++ Error: #%1$ld, File:%2$s, Line:%3$d"},
    };
    char text[128];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(vkov_res_get_str(c.id, text, sizeof text), nullptr);
        EXPECT_STREQ(text, c.text);
    }
    ASSERT_NE(vkov_res_get_str(32101, text, sizeof text), nullptr);
    EXPECT_GT(std::strlen(text), 0u) << "the page-setup warning";

    // Closing the user's changed document through the framework asks in those words.
    Start();
    auto* user = itsApplication->GetIDData().Get<UserInfoDoc>(KQedAppFactory::kUserDocument);
    ASSERT_NE(user, nullptr);
    user->SetModified(1);
    vkov_dm_test_push_answer(2, nullptr, 0); // Cancel
    EXPECT_EQ(user->DoClose(), 0);
    const int last = vkov_dm_test_count() - 1;
    ASSERT_GE(last, 0);
    EXPECT_STREQ(vkov_dm_test_kind(last), "ask");
    EXPECT_STREQ(vkov_dm_test_text(last),
                 "Document has changed, save before closing?|Save|Discard|Cancel");
    EXPECT_EQ(user->NeedsSaving(), 1) << "Cancel keeps the change";
}

TEST_F(Shell, QuitFromTheSystem_ClosesEveryDocumentOnce)
{
    // The windows had already asked for their documents' deferred delete.
    QuitWithTwoWindowsOpen(1);
}

TEST_F(Shell, QuitFromTheSystemWhileTheCloseRuns_WaitsForItAndClosesEachDocumentOnce)
{
    // The second quit comes up while the first closes the windows, whose closing runs the
    // events that wait. It must not close and delete the documents under the first close,
    // which goes on with them.
    QuitWithTwoWindowsOpen(2);
}

TEST_F(Shell, QuitFromTheSystemWhileADialogRuns_ClosesTheDialogFirstThenThePrograms)
{
    // The quit arrives inside the organiser's modal loop: the organiser closes, its loop
    // returns into a document that still exists, and only then does the program end.
    Start();
    auto* user = itsApplication->GetIDData().Get<UserInfoDoc>(KQedAppFactory::kUserDocument);
    ASSERT_NE(user, nullptr);
    EVENT quit{};
    quit.type = E_QUIT;
    quit.v.quit.query = 1;
    vkov_test_post_event(itsTaskWindow, &quit);
    UserInfoDoc::CmdOrganizeBookmarks::Send(*user, *MainWindow());
    EXPECT_TRUE(vkov_vobj_is_valid(itsTaskWindow));
    vkok_app_process_pending_events();
    vkov_test_advance_clock(250);
    vkok_app_process_pending_events();
    EXPECT_FALSE(vkov_vobj_is_valid(itsTaskWindow));
}

TEST_F(Shell, QuitFromTheSystemWhileAClosedWindowsDocumentWaitsForItsDelete_EndsCleanly)
{
    // The second window closed; its document is deleted at the next timer, which comes due
    // while the quit closes the first window (a closing window runs the events that wait).
    // The quit's close then meets that document gone.
    Start();
    itsApplication->DoMenuCommand(menutag::kNewWindow, 0, 0);
    vkok_app_process_pending_events();
    ASSERT_EQ(ReferenceDocuments().size(), 2u);
    ReferenceDocuments()[1]->GetMainWindow()->Close();
    vkok_app_process_pending_events();
    ASSERT_EQ(ReferenceDocuments().size(), 2u) << "the document waits for its delete";
    EVENT quit{};
    quit.type = E_QUIT;
    quit.v.quit.query = 1;
    vkov_test_post_event(itsTaskWindow, &quit);
    vkov_test_advance_clock(250);
    vkok_app_process_pending_events();
    EXPECT_FALSE(vkov_vobj_is_valid(itsTaskWindow));
    EXPECT_EQ(itsApplication->GetNumDocuments(), 0);
}

TEST_F(Shell, AfterAnEndTheUsersDocumentRefused_ALaterEndStillEndsTheProgram)
{
    // The user's changed preferences are asked about at a quit from the system: Cancel, or a
    // save that fails, keeps the program open. The user then ends it again.
    constexpr std::int32_t kSave = 0, kDiscard = 1, kCancel = 2;
    enum class End { kSystem, kExit };
    struct Case {
        const char* why;
        std::int32_t refusal;
        End later;
    };
    const Case cases[] = {
        {"Cancel, then a quit from the system", kCancel, End::kSystem},
        {"Cancel, then File > Exit", kCancel, End::kExit},
        {"a failed save, then a quit from the system", kSave, End::kSystem},
        {"a failed save, then File > Exit", kSave, End::kExit},
    };
    EVENT quit{};
    quit.type = E_QUIT;
    quit.v.quit.query = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(itsDir.path() + "/Pref.kq");
        if (c.refusal == kSave) // the preferences file cannot be replaced
            std::filesystem::create_directories(itsDir.path() + "/Pref.kq/in");
        Start();
        auto* user = itsApplication->GetIDData().Get<UserInfoDoc>(KQedAppFactory::kUserDocument);
        ASSERT_NE(user, nullptr);
        user->SetModified(1);
        vkov_dm_test_push_answer(c.refusal, nullptr, 0);
        vkov_test_post_event(itsTaskWindow, &quit);
        vkok_app_process_pending_events();
        ASSERT_TRUE(vkov_vobj_is_valid(itsTaskWindow)) << "the refused end went on";
        const int last = vkov_dm_test_count() - 1;
        ASSERT_GE(last, 0);
        EXPECT_STREQ(vkov_dm_test_kind(last), c.refusal == kSave ? "warning" : "ask")
            << vkov_dm_test_text(last);
        ASSERT_NE(MainWindow(), nullptr);
        if (c.later == End::kSystem) {
            vkov_dm_test_push_answer(kDiscard, nullptr, 0);
            vkov_test_post_event(itsTaskWindow, &quit);
        } else {
            MainWindow()->DoMenuCommand(menutag::kExit, 0, 0);
        }
        vkok_app_process_pending_events();
        vkov_test_advance_clock(250);
        vkok_app_process_pending_events();
        EXPECT_FALSE(vkov_vobj_is_valid(itsTaskWindow)) << "the program did not end";
        Stop();
    }
}

TEST_F(Shell, QuitTimer_WaitsWhileASearchRuns)
{
    Start();
    itsApplication->BeginSearch();
    MainWindow()->Close();
    vkov_test_advance_clock(250);
    vkok_app_process_pending_events();
    EXPECT_TRUE(vkov_vobj_is_valid(itsTaskWindow)) << "a search is on the stack";
    itsApplication->EndSearch();
    for (int step = 0; step < 3; ++step) {
        vkov_test_advance_clock(150);
        vkok_app_process_pending_events();
    }
    EXPECT_FALSE(vkov_vobj_is_valid(itsTaskWindow));
}

TEST_F(Shell, GoOnlineItems_OpenTheirAddressesThroughTheShell)
{
    Start();
    const int before = win32_test_shell_count();
    for (const short tag : menutag::kGoOnlineItems)
        itsApplication->DoMenuCommand(tag, 0, 0);
    ASSERT_EQ(win32_test_shell_count(), before + 5);
    char expected[256];
    for (int i = 0; i < 5; ++i) {
        vkov_res_get_str(menutag::kGoOnlineAddresses[i], expected, sizeof expected);
        EXPECT_STREQ(win32_test_shell_file(before + i), expected);
    }
}

// Puts text on the clipboard as another program copies it.
void CopyToClipboard(const std::string& text)
{
    ASSERT_TRUE(vkok_cb_open(TRUE));
    std::memcpy(vkok_cb_alloc_data(static_cast<std::int32_t>(text.size())), text.data(),
                text.size());
    ASSERT_TRUE(
        vkok_cb_put_data(CB_TEXT, nullptr, static_cast<std::int32_t>(text.size()), nullptr));
    vkok_cb_free_data();
    vkok_cb_close();
}

TEST_F(Shell, StartWord_IsLookedUpOnceStartedWhateverTheClipboardHolds)
{
    CopyToClipboard("cat \r\n");
    Start("dog");
    EXPECT_EQ(FrontPage()->GetTypedText(), "dog");
    ASSERT_NE(MainWindow()->GetNotebook()->GetCurrentHits(), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"dog"});
}

TEST_F(Shell, LookUpClipboard_LooksUpTheClipboardsWord)
{
    // The word as another program copied it, with a space and a line end after it.
    CopyToClipboard("dog \r\n");
    Start();
    EXPECT_EQ(FrontPage()->GetTypedText(), "") << "no word was given";
    itsApplication->DoCommand(KQedApp::kCmdLookUpClipboard, nullptr);
    EXPECT_EQ(FrontPage()->GetTypedText(), "dog");
    ASSERT_NE(MainWindow()->GetNotebook()->GetCurrentHits(), nullptr);
    EXPECT_GE(MainWindow()->GetNotebook()->GetCurrentHits()->entries(), 1u);
}

TEST_F(Shell, LaterStart_OpensANewWindowWithItsWordOrBringsTheWindowForward)
{
    std::string why;
    ASSERT_EQ(one_program::ClaimFolder("", tavlintest::kLongPatience, &why),
              one_program::Claim::kOwner)
        << why;
    Start("cat");
    const std::string folder = std::filesystem::current_path().string();
    // The program's loop answers while the later start waits.
    const auto serve = [&](pid_t later) {
        while (tavlintest::StillRunning(later)) {
            vkok_app_process_pending_events();
            usleep(2000);
        }
        vkok_app_process_pending_events();
    };
    pid_t later = tavlintest::ClaimInChild(folder, "dog");
    serve(later);
    EXPECT_EQ(tavlintest::ExitOf(later), static_cast<int>(one_program::Claim::kHandedOver));
    std::vector<RefDoc*> documents = ReferenceDocuments();
    ASSERT_EQ(documents.size(), 2u) << "a new main window for the later start's word";
    EXPECT_EQ(HitLines(documents[0]->GetMainWindow()->GetFrontPage()),
              std::vector<std::string>{"cat"});
    EXPECT_EQ(documents[1]->GetMainWindow()->GetFrontPage()->GetTypedText(), "dog");
    EXPECT_EQ(HitLines(documents[1]->GetMainWindow()->GetFrontPage()),
              std::vector<std::string>{"dog"});
    // Without a word the window the user was in comes forward, and no window is added.
    FRM_CDesktop* desktop = FRM_CObjectRWC::GetG()->GetDesktop();
    desktop->SetFrontWindow(documents[0]->GetMainWindow());
    later = tavlintest::ClaimInChild(folder, "");
    serve(later);
    EXPECT_EQ(tavlintest::ExitOf(later), static_cast<int>(one_program::Claim::kHandedOver));
    EXPECT_EQ(ReferenceDocuments().size(), 2u);
    EXPECT_EQ(desktop->GetFrontWindow(), documents[0]->GetMainWindow());
    one_program::ReleaseForTests();
}

TEST_F(Shell, LaterStart_WaitsForTheFolderWhileTheProgramEnds)
{
    std::string why;
    ASSERT_EQ(one_program::ClaimFolder("", tavlintest::kLongPatience, &why),
              one_program::Claim::kOwner)
        << why;
    Start();
    const std::string folder = std::filesystem::current_path().string();
    // The last main window closed: the program ends on the quit timer, which has not come yet.
    ReferenceDocuments().front()->GetMainWindow()->Close();
    vkok_app_process_pending_events();
    ASSERT_TRUE(vkov_vobj_is_valid(itsTaskWindow));
    const pid_t later = tavlintest::ClaimInChild(folder, "dog");
    const auto refusing = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < refusing) {
        vkok_app_process_pending_events();
        usleep(2000);
    }
    EXPECT_TRUE(tavlintest::StillRunning(later)) << "the later start did not wait for the folder";
    EXPECT_EQ(itsApplication->GetWindowList().size(), 0u) << "the ending program opened a window";
    one_program::ReleaseForTests(); // as the program's process ends
    EXPECT_EQ(tavlintest::ExitOf(later), static_cast<int>(one_program::Claim::kOwner));
}

} // namespace
