// import_launcher_x11_test.cpp: a user of the installed program who has a dictd database among
// the system's dictionaries. The build's install script runs into a folder of the test's own
// (as DESTDIR), and the installed launcher starts as a user starts it, with HOME, XDG_DATA_HOME
// and XDG_DATA_DIRS in the test's folder, on a private Xvfb: the first start converts the
// database with the installed converter, showing its progress window; the converted dictionary
// is then the reference the user's preferences name, and a look-up, a rhyme and a
// cross-reference search each show an entry on the screen. With the converter held at each
// dictionary, the main window comes at once, a second start hands its word over during the
// conversion, and each dictionary is offered as soon as it is converted. It needs the
// converter (dictimport); without it the test is skipped.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Last: it includes Xlib, whose macros (None, Bool, Status) would break the headers above.
#include "tests/support/program_as_user.h"

#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;

constexpr char kPrefix[] = "/opt/tavlincd";
constexpr double kWait = 300; // seconds, scaled, for each wait on the program
constexpr char kReference[] = "Fixture Dictionary of Animals";

// A number as a dictd index writes it: base 64, most significant digit first.
std::string DictdNumber(std::size_t value)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value % 64]);
        value /= 64;
    } while (value != 0);
    return digits;
}

// A dictd database at folder/NAME.index and NAME.dict: its reference name, the given entries
// and fillers other words.
void WriteDictd(const fs::path& folder, const std::string& name, const std::string& reference,
                std::vector<std::pair<std::string, std::string>> entries, int fillers)
{
    entries.insert(entries.begin(),
                   {"00-database-short", "00-database-short\n     " + reference + "\n"});
    for (int i = 0; i < fillers; ++i) {
        const std::string word = "filler" + std::to_string(i);
        entries.push_back({word, word + " /fɪlə/\n   One word among many, number " +
                                     std::to_string(i) + ".\n"});
    }
    std::string dict;
    std::string index;
    for (const auto& [word, body] : entries) {
        index += word + "\t" + DictdNumber(dict.size()) + "\t" + DictdNumber(body.size()) + "\n";
        dict += body;
    }
    fs::create_directories(folder);
    std::ofstream(folder / (name + ".dict"), std::ios::binary) << dict;
    std::ofstream(folder / (name + ".index"), std::ios::binary) << index;
}

// A dictd database at folder/fixture.index and fixture.dict: its name, three animals with their
// pronunciations (IPA between slashes, as freedict writes them) and a cross reference, and
// enough other words that its conversion takes a moment.
void WriteFixture(const fs::path& folder)
{
    WriteDictd(folder, "fixture", kReference,
               {{"cat", "cat /kæt/\n   A small domestic animal that purrs; it chases a {dog}.\n"},
                {"dog", "dog /dɒɡ/\n   A domestic animal that barks.\n"},
                {"hat", "hat /hæt/\n   A covering for the head.\n"}},
               20000);
}

// The installed converter behind a stand-in that converts one source at a time with it, each
// once the test lets it go: it makes STEPS/NAME.reached, then waits for STEPS/NAME.go (five
// minutes at most). A run without status lines (an import's) is the converter's own. The
// converter's status lines pass through, but for the "end" of each of its runs: the stand-in
// says it once, at the last.
constexpr char kHeldConverter[] = R"SH(#!/bin/bash
real="$(dirname "$0")/dictimport.real"
[[ " $* " == *" --status-fd "* ]] || exec "$real" "$@"
into=""; fd=""; sources=()
while [ $# -gt 0 ]; do
    case "$1" in
    --into) into=$2; shift 2 ;;
    --status-fd) fd=$2; shift 2 ;;
    --*) shift ;;
    *) sources+=("$1"); shift ;;
    esac
done
for source in "${sources[@]}"; do
    name=${source##*/}
    touch "$STEPS/$name.reached"
    for ((i = 0; i < 6000; i++)); do [ -e "$STEPS/$name.go" ] && break; sleep 0.05; done
    "$real" --into "$into" --status-fd 3 "$source" 3>&1 >/dev/null |
        grep --line-buffered -v '^end$' >&"$fd"
done
printf 'end\n' >&"$fd"
)SH";

struct User {
    std::string why; // "skip: ..." when the test cannot run here
    test_support::ScratchDir scratch{"vko_import_"};
    fs::path root, destdir, home, dataHome, folder, system, elsewhere;
    test_support::PrivateScreen screen;

    User()
    {
        if (!TAVLIN_HAS_CONVERTER) {
            why = "skip: the converter dictimport is not built";
            return;
        }
        if (vkotest::find_xvfb().empty()) {
            why = "skip: Xvfb is not installed";
            return;
        }
        root = scratch.path();
        destdir = root / "destdir";
        home = root / "home";
        dataHome = root / "data";
        folder = dataHome / "tavlincd";
        system = root / "system";
        elsewhere = root / "elsewhere";
        for (const fs::path& made : {home, folder, elsewhere})
            fs::create_directories(made);
        WriteFixture(system / "dictd");
        // The build's install script, its manifest kept in the test's folder.
        why = test_support::InstallBuild(TAVLIN_BUILD_DIR, TAVLIN_CMAKE, kPrefix, destdir,
                                         root / "manifest.txt", kWait);
        // A build tree the run command made first installs its demo too, which a start
        // would offer among the converted dictionaries these tests count: this user's
        // installation is one without it, whichever command built the tree.
        std::error_code ignored;
        fs::remove_all(destdir / fs::path(kPrefix).relative_path() / TAVLIN_DATADIR /
                           "tavlincd/dictionaries/demo",
                       ignored);
        if (why.empty())
            why = screen.Open();
    }

    fs::path Launcher() const { return destdir / fs::path(kPrefix).relative_path() / TAVLIN_BINDIR / "tavlincd"; }

    // The preferences: the converted reference, searched by the type at place type.
    void Prefer(int type) const
    {
        std::ofstream(folder / "Pref.kq") << "reference=" << kReference << "\nsearch_type=" << type
                                          << "\nsearch_mode=0\n";
    }

    // Starts the launcher from another folder with args, as the user starts it; its output in
    // log.
    pid_t Start(const std::vector<std::string>& args, const fs::path& log) const
    {
        test_support::UserStart start;
        start.argv = {Launcher().string()};
        start.argv.insert(start.argv.end(), args.begin(), args.end());
        start.folder = elsewhere;
        start.log = log;
        start.env = {{"DISPLAY", screen.name()},
                     {"HOME", home.string()},
                     {"XDG_DATA_HOME", dataHome.string()},
                     {"XDG_DATA_DIRS", system.string()}};
        return test_support::StartAsUser(start);
    }

    // The installed converter behind kHeldConverter, whose steps are in the folder steps: the
    // converter's new name, or "" when none is installed.
    std::string HoldTheConverter(const fs::path& steps) const
    {
        fs::create_directories(steps);
        for (const auto& entry : fs::recursive_directory_iterator(destdir)) {
            if (entry.path().filename() != "dictimport" || !entry.is_regular_file())
                continue;
            fs::rename(entry.path(), entry.path().string() + ".real");
            std::string script = kHeldConverter;
            for (std::size_t at; (at = script.find("$STEPS")) != std::string::npos;)
                script.replace(at, 6, steps.string());
            std::ofstream(entry.path()) << script;
            fs::permissions(entry.path(), fs::perms::owner_all);
            return entry.path().string() + ".real";
        }
        return std::string();
    }

    // The program's main windows on the screen: those with a title, but the conversion's.
    std::size_t MainWindows() const
    {
        std::size_t windows = 0;
        for (const auto& [window, attributes] : screen.Viewable()) {
            const std::string title = screen.TitleOf(window);
            windows += !title.empty() && title != "Converting Dictionaries" ? 1 : 0;
        }
        return windows;
    }

    // The windows on the screen, for a failure's message: each one's title, the process that
    // made it and its place, so that two windows of one name tell whose they are.
    std::string Titles() const
    {
        std::string titles;
        for (const auto& [window, attributes] : screen.Viewable())
            titles += "\"" + screen.TitleOf(window) + "\" (pid " +
                      std::to_string(screen.OwnerPid(window)) + " at " +
                      std::to_string(attributes.x) + "," + std::to_string(attributes.y) + ") ";
        return titles;
    }

    // Later starts hand word over until one's new main window opens on the dictionary named
    // reference, the user's preferred, which it does once the running program offers it.
    bool OpensOn(const std::string& word, const std::string& reference, double seconds) const
    {
        return vkotest::wait_until(
            [&] {
                const std::size_t before = MainWindows();
                const fs::path log = root / (word + ".log");
                const pid_t pid = Start({word}, log);
                int status = -1;
                EXPECT_TRUE(vkotest::wait_until(
                    [&] { return waitpid(pid, &status, WNOHANG) == pid; }, kWait));
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(log);
                EXPECT_TRUE(vkotest::wait_until([&] { return MainWindows() > before; }, kWait))
                    << "no new main window for " << word << ": " << Titles();
                return screen.Named(reference) != 0;
            },
            seconds, 200);
    }

    // Starts the launcher from another folder to look word up; the share of the entry pane its
    // text covers, and in *seen whether the conversion's window came up meanwhile.
    double LookUp(const std::string& word, bool* seen = nullptr) const
    {
        const fs::path png = root / (word + ".png");
        const fs::path log = root / (word + ".log");
        test_support::UserStart start;
        start.argv = {Launcher().string(), "--snapshot=" + png.string(), "--", word};
        start.folder = elsewhere;
        start.log = log;
        start.env = {{"DISPLAY", screen.name()},           {"HOME", home.string()},
                     {"XDG_DATA_HOME", dataHome.string()}, {"XDG_DATA_DIRS", system.string()}};
        const pid_t pid = test_support::StartAsUser(start);
        int status = -1;
        const bool ended = vkotest::wait_until([&] {
            if (seen != nullptr && !*seen)
                *seen = screen.Named("Converting Dictionaries") != 0;
            return waitpid(pid, &status, WNOHANG) == pid;
        }, kWait, 10);
        if (!ended)
            vkotest::wait_for(pid, 1);
        EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(log);
        const double ink = test_support::DarkShare(png, 0.5, 1.0);
        fs::remove(png);
        fs::remove(log);
        return ink;
    }
};

// The place of the search type whose label begins with label among the description's, or -1.
int SearchTypeOf(const std::string& description, const std::string& label)
{
    std::istringstream lines(description);
    int place = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("search_text=", 0) != 0)
            continue;
        if (line.compare(12, label.size(), label) == 0)
            return place;
        ++place;
    }
    return -1;
}

TEST(ImportedAtStartX11, ASystemDatabaseIsConvertedShownAndSearchedEveryWay)
{
    User user;
    if (user.why.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << user.why;
    ASSERT_EQ(user.why, "");
    user.Prefer(0);
    bool seen = false;
    EXPECT_GT(user.LookUp("cat", &seen), 0.005) << "the look-up showed no entry";
    EXPECT_TRUE(seen) << "no progress window while the database was converted";
    const std::string description = ReadFile(user.folder / "converted/fixture/fixture.dct");
    ASSERT_NE(description.find(std::string("\nref_name=") + kReference + "\n"), std::string::npos)
        << "the converted dictionary is not the reference the user chose:\n" << description;

    // A rhyme, then a cross reference: each search finds an entry and shows it.
    const int rhymes = SearchTypeOf(description, "Rhymes with");
    ASSERT_GE(rhymes, 0) << description;
    user.Prefer(rhymes);
    seen = false;
    EXPECT_GT(user.LookUp("hat", &seen), 0.005) << "the rhyme search showed no entry";
    EXPECT_FALSE(seen) << "converted again, though its files did not change";
    const int references = SearchTypeOf(description, "Cross reference");
    ASSERT_GE(references, 0) << description;
    user.Prefer(references);
    EXPECT_GT(user.LookUp("dog"), 0.005) << "the cross-reference search showed no entry";
    std::vector<std::string> system;
    for (const auto& entry : fs::directory_iterator(user.system / "dictd"))
        system.push_back(entry.path().filename().string());
    std::sort(system.begin(), system.end());
    EXPECT_EQ(system, (std::vector<std::string>{"fixture.dict", "fixture.index"}))
        << "the system's folder is only read";
}

// A start with dictionaries to convert: the main window comes, on the dictionary converted at
// an earlier start, while the converter still holds at the first of the others; a second start
// hands its word over meanwhile; and each dictionary is offered as soon as it is converted: a
// later start's window opens on the one the preferences name while the next is still held.
TEST(ImportedAtStartX11, TheMainWindowComesAtOnceAndEachDictionaryAsSoonAsItIsConverted)
{
    User user;
    if (user.why.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << user.why;
    ASSERT_EQ(user.why, "");
    constexpr char kFirst[] = "Fixture Dictionary of First Words";
    constexpr char kLittle[] = "Fixture Dictionary of Little Words";
    const fs::path dictd = user.system / "dictd";
    WriteDictd(dictd, "first", kFirst, {{"owl", "owl\n   A bird of the night.\n"}}, 0);
    WriteDictd(dictd, "little", kLittle, {{"ant", "ant\n   A small insect.\n"}}, 0);
    const fs::path steps = user.root / "steps";
    const std::string converter = user.HoldTheConverter(steps);
    ASSERT_NE(converter, "") << "no installed converter";
    // Converted at an earlier start.
    std::string output;
    ASSERT_EQ(test_support::RunCommand({converter, "--into", (user.folder / "converted").string(),
                                        (dictd / "first.index").string()},
                                       {}, &output, kWait),
              0)
        << output;
    // The user last used the little one: the start opens the first while it converts.
    std::ofstream(user.folder / "Pref.kq") << "reference=" << kLittle << "\n";
    const fs::path log = user.root / "first.log";
    const pid_t first = user.Start({}, log);
    // Each wait below that fails ends the test at once: the steps after it wait on what it
    // did not bring, and would each wait their whole time for nothing.
    ASSERT_TRUE(vkotest::wait_until(
        [&] {
            return user.screen.AllNamed(kFirst).size() == 1 &&
                   user.screen.Named("Converting Dictionaries") != 0;
        },
        kWait))
        << "no one main window while the converter holds at its first dictionary: "
        << user.Titles() << "\n"
        << ReadFile(log);
    ASSERT_TRUE(
        vkotest::wait_until([&] { return fs::exists(steps / "little.index.reached"); }, kWait))
        << "the smaller one is not first";
    EXPECT_FALSE(fs::exists(steps / "fixture.index.reached"));

    // The keys are the main window's meanwhile: a word typed is looked up, and bookmarked.
    // The title window over the main window at start goes when clicked.
    ASSERT_TRUE(vkotest::wait_until(
        [&] {
            bool titled = true;
            for (const auto& [window, attributes] : user.screen.Viewable())
                if (attributes.width >= 20 && user.screen.TitleOf(window).empty()) {
                    titled = false;
                    user.screen.ClickAt(attributes.x + attributes.width / 2,
                                        attributes.y + attributes.height / 2);
                }
            return titled;
        },
        kWait, 200));
    for (KeySym key : {XK_o, XK_w, XK_l, XK_Return})
        user.screen.Key(key);
    ASSERT_TRUE(vkotest::wait_until(
        [&] {
            user.screen.Key(XK_b, XK_Alt_L);
            user.screen.Key(XK_a);
            user.screen.Key(XK_Return);
            return vkotest::wait_until(
                [&] {
                    return ReadFile(user.folder / "BookMark.kq").find("owl") != std::string::npos;
                },
                5);
        },
        kWait, 0))
        << "the keys typed during the conversion did not reach the main window: "
        << user.Titles();

    // A second start hands its word over at once: a new main window shows it. False when it
    // did not.
    const auto handsOver = [&](const std::string& word, const std::string& title,
                               std::size_t windows) {
        const fs::path later = user.root / (word + ".log");
        const pid_t pid = user.Start({word}, later);
        int status = -1;
        const bool ended =
            vkotest::wait_until([&] { return waitpid(pid, &status, WNOHANG) == pid; }, kWait);
        EXPECT_TRUE(ended) << "the start with " << word << " did not end";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(later);
        const bool shown = ended && vkotest::wait_until(
            [&] { return user.screen.AllNamed(title).size() == windows; }, kWait);
        EXPECT_TRUE(shown) << "no window on " << title << " for " << word << ": "
                           << user.Titles() << "\n"
                           << ReadFile(later);
        fs::remove(later);
        return shown;
    };
    ASSERT_TRUE(handsOver("owl", kFirst, 2));
    EXPECT_FALSE(fs::exists(user.folder / "converted/little")) << "converted before it was let go";

    // The little one converted, the other still held: the program offers it already.
    std::ofstream(steps / "little.index.go") << "";
    ASSERT_TRUE(
        vkotest::wait_until([&] { return fs::exists(steps / "fixture.index.reached"); }, kWait))
        << ReadFile(log);
    ASSERT_TRUE(handsOver("ant", kLittle, 1));
    EXPECT_FALSE(fs::exists(user.folder / "converted/fixture"));

    std::ofstream(steps / "fixture.index.go") << "";
    ASSERT_TRUE(vkotest::wait_until(
        [&] { return user.screen.Named("Converting Dictionaries") == 0; }, kWait))
        << "the conversion did not end";
    EXPECT_TRUE(fs::exists(user.folder / "converted/fixture/fixture.dct"));
    kill(first, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(first, kWait), 0) << ReadFile(log);
}

// `tavlincd --import` while the program converts the system's dictionaries: the import shows
// its progress on the terminal and ends, and the running program offers what it converted,
// without a restart, while its own conversion still holds at its dictionary.
TEST(ImportedAtStartX11, AnImportWhileTheProgramRunsIsOfferedByIt)
{
    User user;
    if (user.why.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << user.why;
    ASSERT_EQ(user.why, "");
    constexpr char kImported[] = "Fixture Dictionary of Imported Words";
    const fs::path steps = user.root / "steps";
    const std::string converter = user.HoldTheConverter(steps);
    ASSERT_NE(converter, "") << "no installed converter";
    // A dictionary converted at an earlier start, which the main window opens on.
    const fs::path mine = user.elsewhere / "mine";
    WriteDictd(mine, "first", "Fixture Dictionary of First Words",
               {{"owl", "owl\n   A bird of the night.\n"}}, 0);
    std::string output;
    ASSERT_EQ(test_support::RunCommand({converter, "--into", (user.folder / "converted").string(),
                                        (mine / "first.index").string()},
                                       {}, &output, kWait),
              0)
        << output;
    // The word handed over is in both: a window on either shows it.
    WriteDictd(mine, "imported", kImported, {{"owl", "owl\n   A bird that hoots.\n"}}, 0);
    std::ofstream(user.folder / "Pref.kq") << "reference=" << kImported << "\n";
    const fs::path log = user.root / "program.log";
    const pid_t program = user.Start({}, log);
    ASSERT_TRUE(vkotest::wait_until(
        [&] {
            return fs::exists(steps / "fixture.index.reached") &&
                   user.screen.Named("Converting Dictionaries") != 0 && user.MainWindows() == 1;
        },
        kWait))
        << user.Titles() << "\n"
        << ReadFile(log);

    output.clear();
    EXPECT_EQ(test_support::RunCommand(
                  {user.Launcher().string(), "--import", (mine / "imported.index").string()},
                  {{"HOME", user.home.string()}, {"XDG_DATA_HOME", user.dataHome.string()}},
                  &output, kWait),
              0)
        << output;
    EXPECT_NE(output.find(std::string("Converted: ") + kImported + " (imported)"),
              std::string::npos)
        << output;
    EXPECT_TRUE(user.OpensOn("owl", kImported, 60))
        << "the running program does not offer the imported dictionary\n"
        << ReadFile(log);
    EXPECT_FALSE(fs::exists(user.folder / "converted/fixture")) << "no longer held";

    std::ofstream(steps / "fixture.index.go") << "";
    ASSERT_TRUE(vkotest::wait_until(
        [&] { return user.screen.Named("Converting Dictionaries") == 0; }, kWait))
        << "the conversion did not end";
    kill(program, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(program, kWait), 0) << ReadFile(log);
}

// A dictionary installed among the system's while the program runs, as a package puts it
// there, is converted and offered without a restart.
TEST(ImportedAtStartX11, ADictionaryInstalledWhileTheProgramRunsIsOffered)
{
    User user;
    if (user.why.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << user.why;
    ASSERT_EQ(user.why, "");
    constexpr char kInstalled[] = "Fixture Dictionary of Installed Words";
    std::ofstream(user.folder / "Pref.kq") << "reference=" << kInstalled << "\n";
    const fs::path log = user.root / "program.log";
    const pid_t program = user.Start({}, log);
    // Up, with the dictionary that was there converted.
    ASSERT_TRUE(vkotest::wait_until(
        [&] {
            return fs::exists(user.folder / "converted/fixture/fixture.dct") &&
                   user.screen.Named("Converting Dictionaries") == 0 && user.MainWindows() == 1;
        },
        kWait))
        << user.Titles() << "\n"
        << ReadFile(log);

    WriteDictd(user.system / "dictd", "installed", kInstalled,
               {{"cat", "cat\n   An animal that purrs.\n"}}, 0);
    EXPECT_TRUE(vkotest::wait_until(
        [&] {
            return fs::exists(user.folder / "converted/installed/installed.dct") &&
                   user.screen.Named("Converting Dictionaries") == 0;
        },
        60))
        << "the dictionary installed while the program runs was not converted\n"
        << ReadFile(log);
    EXPECT_TRUE(user.OpensOn("cat", kInstalled, 60))
        << "the running program does not offer the installed dictionary\n"
        << ReadFile(log);
    kill(program, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(program, kWait), 0) << ReadFile(log);
}

} // namespace
