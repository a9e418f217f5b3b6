// installed_places_x11_test.cpp: the program itself, laid out as an installation lays it out
// (<prefix>/libexec/tavlincd/TavlinCD, a dictionary in <prefix>/share/tavlincd/dictionaries/),
// run on a private Xvfb in an empty working folder: it finds the installed dictionary from its
// own place and looks a word up in it, and again once the whole installation has moved. A
// stand-in of the converter beside it (keeping to the converter's interface) converts a
// system's dictd database of the test's own system folder: the progress window shows how far
// it has got, in pixels; a kill of the program during a conversion leaves nothing half made,
// and the next start converts the dictionary again. A dictionary chosen under "Select a
// reference:" is the one the next start and a new window open.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

// Last: it includes Xlib, whose macros (None, Bool, Status) would break the headers above.
#include "tests/support/program_as_user.h"

#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;

constexpr double kWait = 180; // seconds, scaled, for each wait on the program
constexpr char kProgressTitle[] = "Converting Dictionaries";

// The stand-in converter: each source becomes NAME/ in the folder it is given, built beside
// it first; it holds half way until the hold file is there, and logs each source it takes.
constexpr char kStandIn[] = R"SH(#!/bin/bash
set -u
into=$2; fd=$4; shift 4
here=${0%/*}
echo $$ > "$here/converter.pid"
status() { local IFS=$'\t'; printf '%s\n' "$*" >&"$fd"; }
for source; do
    echo "$source" >> "$here/runs.log"
    file=${source##*/}; name=${file%.*}
    status begin "$name" "$source"
    partial=$(mktemp -d "$into/.$name.partial-XXXXXX")
    whole=$(cd "$into" && pwd -P)/$name
    printf 'ref_name=Converted %s\nbase_dir=%s/\nbase_name=%s\nsearch_text=Entry word is...,va\nmain_entry=Entry:,N\ntext_entry=Senses:,N\n' \
        "$name" "$whole" "$name" > "$partial/$name.dct"
    status progress "$name" 1 2
    for ((i = 0; i < 2400; i++)); do [ -e "$here/hold" ] && break; sleep 0.05; done
    cp "$here/data/words.cmp" "$partial/$name.cmp"
    cp "$here/data/words.ndx" "$partial/$name.ndx"
    echo "source=$source" > "$partial/source.txt"
    echo "file=$source:$(stat -c %s "$source"):$(date -r "$source" +%s%N)" >> "$partial/source.txt"
    mv "$partial" "$into/$name"
    status progress "$name" 2 2
    status done "$name" "$into/$name"
done
status end
)SH";

// A dictionary of the words with their texts at base (base.cmp, base.ndx); by default two
// animals.
void WriteAnimals(const fs::path& base,
                  const std::map<std::string, std::string>& words = {
                      {"cat", "a small domestic animal that purrs"},
                      {"dog", "a domestic animal that barks"}})
{
    dictwriter::DictionarySource source;
    for (const auto& [word, text] : words) {
        dictwriter::SourceEntry entry;
        entry.head_word = word;
        entry.fields = dictwriter::encode_field_stream({{0xA3, word}, {0xEC, text}});
        entry.terms.push_back({"va", word});
        source.entries.push_back(entry);
    }
    fs::create_directories(base.parent_path());
    std::string error;
    ASSERT_TRUE(dictwriter::write_dictionary(source, base.string(), nullptr, &error)) << error;
}

struct Installation {
    std::string why;
    test_support::ScratchDir scratch{"vko_places_"};
    fs::path root, prefix, work, home, system;
    test_support::PrivateScreen screen;

    // The program installed, and a private screen of the size given to run it on.
    explicit Installation(const std::string& screen_size = "1024x768x24")
    {
        if (vkotest::find_xvfb().empty()) {
            why = "skip: Xvfb is not installed";
            return;
        }
        root = scratch.path();
        prefix = root / "prefix";
        work = root / "work";
        home = root / "home";
        system = root / "system";
        for (const fs::path& folder : {work, home, system / "dictd", Program().parent_path()})
            fs::create_directories(folder);
        // The program by another name, as installed: its own place is the installation's.
        std::error_code error;
        fs::create_hard_link(TAVLIN_PROGRAM, Program(), error);
        if (error)
            fs::copy_file(TAVLIN_PROGRAM, Program());
        const fs::path dictionary = prefix / TAVLIN_DATADIR / "tavlincd/dictionaries/animals";
        WriteAnimals(dictionary / "data/words");
        std::ofstream(dictionary / "animals.dct")
            << "ref_name=Installed Animals\nbase_dir=data/\nbase_name=words\n"
               "search_text=Entry word is...,va\nmain_entry=Entry:,N\ntext_entry=Senses:,N\n";
        why = screen.Open(screen_size);
    }

    fs::path ProgramFolder() const { return prefix / TAVLIN_LIBEXECDIR / "tavlincd"; }
    fs::path Program() const { return ProgramFolder() / "TavlinCD"; }

    // The stand-in converter beside the program, with the data it writes.
    void AddConverter() const
    {
        std::ofstream(ProgramFolder() / "dictimport") << kStandIn;
        fs::permissions(ProgramFolder() / "dictimport", fs::perms::owner_all);
        WriteAnimals(ProgramFolder() / "data/words");
    }

    // Starts the program in the working folder; with a word, it looks the word up, writes its
    // main window to png and ends.
    pid_t Start(const std::string& word, const fs::path& png, const fs::path& log) const
    {
        test_support::UserStart start{{Program().string()},
                                      work,
                                      log,
                                      {{"DISPLAY", screen.name()},
                                       {"HOME", home.string()},
                                       {"XDG_DATA_DIRS", system.string()}},
                                      {}};
        if (!word.empty())
            start.argv.insert(start.argv.end(), {"--snapshot=" + png.string(), "--", word});
        return test_support::StartAsUser(start);
    }

    // Runs the program to look word up; the share of the entry pane its text covers.
    double LookUp(const std::string& word) const
    {
        const fs::path png = root / (word + ".png");
        const fs::path log = root / (word + ".log");
        const pid_t pid = Start(word, png, log);
        EXPECT_EQ(vkotest::wait_for(pid, kWait), 0) << ReadFile(log);
        const double ink = test_support::DarkShare(png, 0.5, 1.0);
        fs::remove(png);
        fs::remove(log);
        return ink;
    }

    // The share of the widest row of the window filled with the progress bar's blue.
    double BarFilled(Window window) const
    {
        XWindowAttributes a{};
        if (XGetWindowAttributes(screen.dpy(), window, &a) == 0)
            return -1;
        XImage* image = XGetImage(screen.dpy(), window, 0, 0, static_cast<unsigned>(a.width),
                                  static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return -1;
        int most = 0;
        for (int y = 0; y < a.height; ++y) {
            int blue = 0;
            for (int x = 0; x < a.width; ++x)
                blue += (XGetPixel(image, x, y) & 0xFFFFFF) == 0x0000FF ? 1 : 0;
            most = std::max(most, blue);
        }
        XDestroyImage(image);
        return a.width > 0 ? static_cast<double>(most) / a.width : -1;
    }
};

// The top-level window's place on the screen.
bool PlaceOf(Display* display, Window window, int* x, int* y)
{
    Window child = 0;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, x, y,
                                 &child) != 0;
}

#define NEED_INSTALLATION(installation)                                                        \
    if (installation.why.rfind("skip: ", 0) == 0)                                              \
        GTEST_SKIP() << installation.why;                                                      \
    ASSERT_EQ(installation.why, "")

TEST(InstalledPlacesX11, TheInstallationIsFoundFromTheProgramsPlaceAlsoOnceItMoved)
{
    Installation installed;
    NEED_INSTALLATION(installed);
    EXPECT_GT(installed.LookUp("cat"), 0.005) << "the installed dictionary showed no entry";

    // The installation moves as a whole; the working folder stays.
    const fs::path moved = installed.root / "elsewhere";
    fs::rename(installed.prefix, moved);
    installed.prefix = moved;
    EXPECT_GT(installed.LookUp("dog"), 0.005) << "the moved installation showed no entry";
    EXPECT_FALSE(fs::exists(installed.work / "animals.dct")) << "the working folder is the user's";
}

// A scripted run never waits on a box, on a screen no one looks at: a word the dictionary
// lacks is told on the terminal with the box's text, the picture is written all the same, and
// the run ends by itself with status 1.
TEST(InstalledPlacesX11, AScriptedLookUpOfAMissingWordWaitsOnNoBoxAndEndsWithStatusOne)
{
    Installation installed;
    NEED_INSTALLATION(installed);
    const fs::path png = installed.root / "missing.png";
    const fs::path log = installed.root / "missing.log";
    const pid_t pid = installed.Start("qwertyzz", png, log);
    ASSERT_EQ(vkotest::wait_for(pid, kWait), 1) << ReadFile(log);
    const std::string told = ReadFile(log);
    EXPECT_NE(told.find("No Entries Found!"), std::string::npos) << told;
    EXPECT_NE(told.find("no entry of \"qwertyzz\" was found; the main window is in " +
                        png.string()),
              std::string::npos)
        << told;
    EXPECT_GE(test_support::DarkShare(png, 0.0, 1.0), 0.0) << "no picture was written";
    fs::remove(png);
    fs::remove(log);
}

TEST(InstalledPlacesX11, AConversionShowsHowFarItHasGotAndAKillLeavesNothingHalfMade)
{
    Installation installed;
    NEED_INSTALLATION(installed);
    installed.AddConverter();
    std::ofstream(installed.system / "dictd/fixture.index") << "a word\n";
    std::ofstream(installed.system / "dictd/fixture.dict") << "its body\n";

    // Half way: the window shows it, in pixels.
    const fs::path log = installed.root / "converting.log";
    const pid_t first = installed.Start("", "", log);
    Window window = 0;
    double filled = 0;
    const bool shown = vkotest::wait_until(
        [&] {
            window = installed.screen.Named(kProgressTitle);
            filled = window != 0 ? installed.BarFilled(window) : 0;
            return filled > 0.4;
        },
        kWait, 100);
    EXPECT_TRUE(shown) << "no progress window half filled (" << filled << "): " << ReadFile(log);
    EXPECT_LT(filled, 0.6);

    // Killed then: the converter goes with the program, and leaves its folder half made.
    kill(first, SIGKILL);
    vkotest::wait_for(first, kWait);
    const pid_t converter = std::stoi("0" + ReadFile(installed.ProgramFolder() / "converter.pid"));
    const bool gone = vkotest::wait_until([&] { return !test_support::ProcessRuns(converter); }, kWait);
    if (!gone)
        kill(converter, SIGKILL);
    EXPECT_TRUE(gone) << "the converter runs on after the program was killed";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(installed.work / "converted"))
        left.push_back(entry.path().filename().string());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(".fixture.partial-", 0), 0u) << left[0];

    // The next start converts it again, and the program opens on the installed dictionary.
    std::ofstream(installed.ProgramFolder() / "hold") << "";
    EXPECT_GT(installed.LookUp("cat"), 0.005);
    EXPECT_TRUE(fs::exists(installed.work / "converted/fixture/fixture.dct"));
    EXPECT_EQ(vkotest::read_lines((installed.ProgramFolder() / "runs.log").string()).size(), 2u);
}

// On a screen larger than the toolkit's own 1024 by 768, the splash stands in the middle of
// the screen the user sees (and not of the toolkit's, near the top left corner).
TEST(InstalledPlacesX11, TheSplashStandsInTheMiddleOfAScreenLargerThanTheToolkits)
{
    Installation installed("1280x900x24");
    NEED_INSTALLATION(installed);
    const fs::path log = installed.root / "splash.log";
    const pid_t first = installed.Start("", "", log);
    // The splash is the picture's size, 320 by 160, without a frame on a screen with no window
    // manager.
    Window splash = 0;
    XWindowAttributes shown{};
    ASSERT_TRUE(vkotest::wait_until(
        [&] {
            for (const auto& [window, attributes] : installed.screen.Viewable())
                if (attributes.width == 320 && attributes.height == 160) {
                    splash = window;
                    shown = attributes;
                }
            return splash != 0;
        },
        kWait, 50))
        << ReadFile(log);
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceOf(installed.screen.dpy(), splash, &x, &y));
    // Its middle, within the frame a window manager would have given it.
    EXPECT_NEAR(x + shown.width / 2, 1280 / 2, 16) << "left edge at " << x;
    EXPECT_NEAR(y + shown.height / 2, 900 / 2, 24) << "top edge at " << y;
    kill(first, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(first, kWait), 0) << ReadFile(log);
}

// Where the user left off: the dictionary chosen under "Select a reference:" is the one the
// next start opens (its title, and the word looked up there), and a new window too.
TEST(InstalledPlacesX11, TheNextStartAndANewWindowOpenTheDictionaryChosenLast)
{
    Installation installed;
    NEED_INSTALLATION(installed);
    const fs::path colours = installed.prefix / TAVLIN_DATADIR / "tavlincd/dictionaries/colours";
    WriteAnimals(colours / "data/words", {{"red", "the colour of blood and of ripe cherries"},
                                          {"blue", "the colour of the clear sky"}});
    std::ofstream(colours / "colours.dct")
        << "ref_name=Installed Colours\nbase_dir=data/\nbase_name=words\n"
           "search_text=Entry word is...,va\nmain_entry=Entry:,N\ntext_entry=Senses:,N\n";
    // The user chose Installed Animals at an earlier run, not every dictionary.
    std::ofstream(installed.work / "Pref.kq") << "reference=Installed Animals\n";
    const fs::path log = installed.root / "choosing.log";
    const pid_t first = installed.Start("", "", log);
    Display* display = installed.screen.dpy();
    Window main = 0;
    ASSERT_TRUE(vkotest::wait_until(
        [&] { return (main = installed.screen.Named("Installed Animals")) != 0; }, kWait, 100))
        << ReadFile(log);
    // Once the splash window has gone, "Select a reference:" (below the menu bar's 20 pixels)
    // opens its list on a click; Down and Return choose the next one.
    ASSERT_TRUE(vkotest::wait_until([&] { return installed.screen.Viewable().size() == 1; },
                                    kWait, 100))
        << "the splash window stays";
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceOf(display, main, &x, &y));
    installed.screen.ClickAt(x + 300, y + 20 + 18);
    ASSERT_TRUE(vkotest::wait_until([&] { return installed.screen.Viewable().size() > 1; },
                                    kWait, 100))
        << "the list of references did not open";
    installed.screen.Key(XK_Down);
    installed.screen.Key(XK_Return);
    EXPECT_TRUE(vkotest::wait_until(
        [&] { return installed.screen.Named("Installed Colours") != 0; }, kWait, 100))
        << "the window did not switch to the dictionary chosen";
    // Ended as File > Exit ends it.
    kill(first, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(first, kWait), 0) << ReadFile(log);

    // The next start opens it: its title, and a word only it holds looked up there.
    EXPECT_GT(installed.LookUp("red"), 0.002) << "the next start did not open Installed Colours";
    const pid_t again = installed.Start("", "", log);
    ASSERT_TRUE(vkotest::wait_until(
        [&] { return (main = installed.screen.Named("Installed Colours")) != 0; }, kWait, 100))
        << ReadFile(log);
    // File > New Window, by its keys.
    const bool second = vkotest::wait_until(
        [&] {
            if (installed.screen.AllNamed("Installed Colours").size() >= 2)
                return true;
            XRaiseWindow(display, main);
            XSetInputFocus(display, main, RevertToParent, CurrentTime);
            installed.screen.Key(XK_f, XK_Alt_L);
            installed.screen.Key(XK_n);
            return false;
        },
        kWait, 1000);
    EXPECT_TRUE(second) << "no new window on Installed Colours";
    kill(again, SIGTERM);
    EXPECT_EQ(vkotest::wait_for(again, kWait), 0) << ReadFile(log);
}

} // namespace
