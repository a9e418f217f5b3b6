// import_launcher_x11_test.cpp: a user of the installed program who has a dictd database among
// the system's dictionaries. The build's install script runs into a folder of the test's own
// (as DESTDIR), and the installed launcher starts as a user starts it, with HOME, XDG_DATA_HOME
// and XDG_DATA_DIRS in the test's folder, on a private Xvfb: the first start converts the
// database with the installed converter, showing its progress window; the converted dictionary
// is then the reference the user's preferences name, and a look-up, a rhyme and a
// cross-reference search each show an entry on the screen. It needs the converter
// (dictimport); without it the test is skipped.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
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

// A dictd database at folder/fixture.index and fixture.dict: its name, three animals with their
// pronunciations (IPA between slashes, as freedict writes them) and a cross reference, and
// enough other words that its conversion takes a moment.
void WriteFixture(const fs::path& folder)
{
    std::vector<std::pair<std::string, std::string>> entries = {
        {"00-database-short", std::string("00-database-short\n     ") + kReference + "\n"},
        {"cat", "cat /kæt/\n   A small domestic animal that purrs; it chases a {dog}.\n"},
        {"dog", "dog /dɒɡ/\n   A domestic animal that barks.\n"},
        {"hat", "hat /hæt/\n   A covering for the head.\n"},
    };
    for (int i = 0; i < 20000; ++i) {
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
    std::ofstream(folder / "fixture.dict", std::ios::binary) << dict;
    std::ofstream(folder / "fixture.index", std::ios::binary) << index;
}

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

} // namespace
