// Tests of the dictionaries TavlinCD finds at every start, headless: the installation's (one
// added, one moved, one hidden and brought back), the system's dictd databases converted
// behind the main window by a stand-in of the converter that keeps to its interface (each
// offered in every main window as soon as it is converted, the smallest and the one last used
// first; a conversion that fails told once, a kill during one leaving no half-made reference,
// one cut short converted again at the next start, as one the converter itself stopped on a
// full disk, a TERM to the program and its converter together ending the program with no box),
// and a dictionary whose data are gone while another opens: told once, and the other opens.
#include "app/shell/dictionary_places.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings/config_dict.h"
#include "app/shell/convert_win.h"
#include "engine/converted_version.h"
#include "frm/controls/cnatlist.h"
#include "frm/controls/nctrls.h"
#include "resources/menu_tags.h"
#include "tests/platform/vkobase/test_deadline.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_espeak.h"
#include "tools/dictimport/import_run.h"
#include "tools/importfixture/fixture_writer.h"
#include "vkobase/dm.h"
#include "vkobase/testing.h"

#include "../support/tavlin_fixture.h"

namespace {

namespace fs = std::filesystem;

using tavlintest::TavlinFixture;

// A stand-in for the converter, as its interface describes it: each source's dictionary is
// built in a folder of its own beside its place, ".NAME.partial-XXXXXX", and renamed into
// place once whole, with its description and the stamps of the files it was made from; its
// data are the colours (beta). A source that begins with "FAIL" fails. Each run's sources are
// added to the log. Its folder is named as the converter names it: a leading '.' made '_'.
// With a hold file named, each dictionary waits, half made, until that file is there (a
// minute at most); with a folder of steps named, dictionary NAME waits there for NAME.go, having
// made NAME.reached. STANDIN_CUT cuts the first one short half way: "kill" kills the stand-in,
// "full" stops it as a full disk does; "kill-second" kills it as its second pass begins.
// STANDIN_SIDE_BY_SIDE begins them all at once, as the converter does, and tells the next one's
// progress between each one's. STANDIN_SECOND makes each in two passes, as espeak-ng's
// pronunciations do: the first tells a fifth of it done.
constexpr char kStandIn[] = R"SH(#!/bin/bash
set -u
into=""; fd=""; sources=()
while [ $# -gt 0 ]; do
    case "$1" in
    --into) into=$2; shift 2 ;;
    --status-fd) fd=$2; shift 2 ;;
    --quiet) shift ;;
    *) sources+=("$1"); shift ;;
    esac
done
status() { local IFS=$'\t'; printf '%s\n' "$*" >&"$fd"; }
echo $$ > "$STANDIN_LOG.pid"
failed=0
name_of() { local file=${1##*/}; local name=${file%.*}; echo "${name/#./_}"; }
side=${STANDIN_SIDE_BY_SIDE:-}
if [ -n "$side" ]; then
    for source in "${sources[@]}"; do status begin "$(name_of "$source")" "$source"; done
fi
next=1
for source in "${sources[@]}"; do
    echo "$source" >> "$STANDIN_LOG"
    file=${source##*/}; name=$(name_of "$source")
    [ -n "$side" ] || status begin "$name" "$source"
    if [ "$(head -c 4 "$source")" = FAIL ]; then
        status failed "$name" "$source" "$file line 1: not word TAB base64 TAB base64"
        failed=1
        continue
    fi
    partial=$(mktemp -d "$into/.$name.partial-XXXXXX")
    whole=$(cd "$into" && pwd -P)/$name
    printf 'ref_name=Converted %s\nbase_dir=%s/\nbase_name=%s\nsearch_text=Entry word is...,va\nmain_entry=Entry:,N\ntext_entry=Senses:,N\n' \
        "$name" "$whole" "$name" > "$partial/$name.dct"
    if [ -n "${STANDIN_SECOND:-}" ]; then status progress "$name" 1 10; else status progress "$name" 1 2; fi
    if [ -n "$side" ] && [ $next -lt ${#sources[@]} ]; then
        status progress "$(name_of "${sources[$next]}")" 1 4
    fi
    next=$((next + 1))
    # Cut short: killed (as the kernel kills on want of memory), or a disk that is full.
    case "${STANDIN_CUT:-}" in
    kill) kill -KILL $$ ;;
    full) status stopped "$name" "$source" "cannot write $partial/$name.ndx"; status end; exit 3 ;;
    esac
    if [ -n "${STANDIN_HOLD:-}" ]; then
        touch "$STANDIN_HOLD.reached"
        for ((i = 0; i < 1200; i++)); do [ -e "$STANDIN_HOLD" ] && break; sleep 0.05; done
    fi
    if [ -n "${STANDIN_STEPS:-}" ]; then
        touch "$STANDIN_STEPS/$name.reached"
        for ((i = 0; i < 1200; i++)); do [ -e "$STANDIN_STEPS/$name.go" ] && break; sleep 0.05; done
    fi
    cp "$STANDIN_DATA.cmp" "$partial/$name.cmp"
    cp "$STANDIN_DATA.ndx" "$partial/$name.ndx"
    {
        echo "converter=$STANDIN_VERSION"
        echo "source=$source"
        for f in "$source" "${source%.*}.dict"; do
            [ -e "$f" ] && echo "file=$f:$(stat -c %s "$f"):$(date -r "$f" +%s%N)"
        done
    } > "$partial/source.txt"
    rm -rf "${into:?}/$name"
    mv "$partial" "$into/$name"
    if [ -n "${STANDIN_SECOND:-}" ]; then status progress "$name" 2 10; else status progress "$name" 2 2; fi
    status done "$name" "$into/$name"
    # A second pass, as espeak-ng's pronunciations make one.
    if [ -n "${STANDIN_SECOND:-}" ]; then
        status begin "$name" "$source"
        [ "${STANDIN_CUT:-}" = kill-second ] && kill -KILL $$
        status progress "$name" 3 4
        status done "$name" "$into/$name"
    fi
done
status end
exit $failed
)SH";

// What the progress window showed, each time it changed.
std::vector<std::string> theShown;

void Watch(const ConvertWin& window)
{
    theShown.push_back(window.GetNameLine() + " | " + window.GetSourceLine() + " | " +
                       std::to_string(window.GetPercent()) + "%");
}

class Discovery : public TavlinFixture {
protected:
    void SetUp() override
    {
        TavlinFixture::SetUp();
        theShown.clear();
        ConvertWin::SetWatcherForTests(Watch);
        // The installation and the system's folders of the test, none of the machine's.
        itsPlaces.installed = itsDir.path() + "/inst";
        itsPlaces.dictdFolders = {itsDir.path() + "/system/dictd"};
        fs::create_directories(itsPlaces.dictdFolders[0]);
        DictionaryPlaces::SetForTests(&itsPlaces);
        setenv("STANDIN_LOG", (itsDir.path() + "/runs.log").c_str(), 1);
        setenv("STANDIN_DATA", (itsDir.path() + "/data/beta").c_str(), 1);
        setenv("STANDIN_VERSION", std::to_string(kConvertedDictionaryVersion).c_str(), 1);
        unsetenv("STANDIN_HOLD");
        unsetenv("STANDIN_CUT");
        unsetenv("STANDIN_SECOND");
        unsetenv("STANDIN_STEPS");
    }
    void TearDown() override
    {
        TavlinFixture::TearDown();
        DictionaryPlaces::SetForTests(nullptr);
        ConvertWin::SetWatcherForTests(nullptr);
        for (const char* name :
             {"STANDIN_LOG", "STANDIN_DATA", "STANDIN_VERSION", "STANDIN_HOLD", "STANDIN_CUT",
              "STANDIN_STEPS", "STANDIN_SIDE_BY_SIDE", "FAKE_HOLD", "FAKE_STOP_AFTER"})
            unsetenv(name);
    }

    // A start with the conversion behind its main window run to its end, as the user waits
    // for it.
    void StartAndConvert()
    {
        Start();
        ConversionEnds();
    }
    // The program's events run until the conversion behind the main window is over.
    static void ConversionEnds()
    {
        EXPECT_TRUE(WaitWhileConverting([] { return false; })) << "the conversion never ended";
    }
    // The program's events run, as time passes, until done or the conversion is over: false
    // when neither came.
    template <class Done> static bool WaitWhileConverting(Done done)
    {
        return vkotest::wait_until(
            [&] {
                vkov_test_advance_clock(ConvertWin::kPollMs);
                return done() || ConvertWin::Current() == nullptr;
            },
            120, 5);
    }

    // The places as the program finds them from now on.
    void Places(const DictionaryPlaces& places)
    {
        itsPlaces = places;
        DictionaryPlaces::SetForTests(&itsPlaces);
    }
    void UseStandIn()
    {
        const std::string path = itsDir.path() + "/dictimport";
        itsDir.write("dictimport", kStandIn);
        fs::permissions(path, fs::perms::owner_all);
        itsPlaces.converter = path;
        DictionaryPlaces::SetForTests(&itsPlaces);
    }
    // A dictd database of the system, NAME.index and NAME.dict; its text only tells the
    // stand-in whether to fail.
    void SystemDatabase(const std::string& name, const std::string& text) const
    {
        std::ofstream(itsPlaces.dictdFolders[0] + "/" + name + ".index") << text;
        std::ofstream(itsPlaces.dictdFolders[0] + "/" + name + ".dict") << "bodies\n";
    }
    // An installed dictionary in inst/NAME: its description, naming its data relative to its
    // own folder, and the data (the animals).
    void Install(const std::string& folder, const std::string& name, const std::string& ref) const
    {
        const fs::path at = fs::path(folder) / name;
        fs::create_directories(at / "data");
        fs::copy_file(itsDir.path() + "/data/alpha.cmp", at / "data/words.cmp");
        fs::copy_file(itsDir.path() + "/data/alpha.ndx", at / "data/words.ndx");
        std::ofstream(at / (name + ".dct"))
            << "ref_name=" << ref << "\nbase_dir=data/\nbase_name=words\n"
            << "search_text=Entry word is...,va\nmain_entry=Entry:,N\ntext_entry=Senses:,N\n";
    }
    std::vector<std::string> Runs() const
    {
        std::vector<std::string> runs;
        std::ifstream in(itsDir.path() + "/runs.log");
        for (std::string line; std::getline(in, line);)
            runs.push_back(fs::path(line).filename().string());
        return runs;
    }
    // The lines of the main window's "Select a reference:" list.
    std::vector<std::string> Selector() const
    {
        std::vector<std::string> lines;
        const auto* selector = dynamic_cast<FRM_NListButton*>(MainWindow()->FindSubview(1060));
        for (int i = 0; selector != nullptr && i < selector->GetNumItems(); ++i)
            lines.emplace_back(selector->GetItem(i, 510).data());
        return lines;
    }
    // The dictionaries it lists, after "All dictionaries".
    std::vector<std::string> References() const
    {
        std::vector<std::string> lines = Selector();
        std::erase(lines, "All dictionaries");
        return lines;
    }
    // "All dictionaries" chosen in the selector, as the user chooses it.
    void ChooseAllDictionaries()
    {
        auto* selector = dynamic_cast<FRM_NListButton*>(MainWindow()->FindSubview(1060));
        ASSERT_NE(selector, nullptr);
        ASSERT_EQ(Selector().front(), "All dictionaries");
        selector->SelectItem(0);
        MainWindow()->DoCommand(MainRefWin::kCmdReferenceChosen, nullptr);
        ASSERT_EQ(MainWindow()->GetReferenceName(), "All dictionaries");
    }
    // The boxes shown since box number since, each as "kind: text".
    static std::vector<std::string> BoxesSince(int since)
    {
        std::vector<std::string> boxes;
        for (int i = since; i < vkov_dm_test_count(); ++i)
            boxes.push_back(std::string(vkov_dm_test_kind(i)) + ": " + vkov_dm_test_text(i));
        return boxes;
    }
    // Chooses the reference named name in the main window and looks word up there: the hits.
    std::vector<std::string> LookUp(const std::string& name, const std::string& word)
    {
        const std::vector<std::string> names = References();
        const auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end())
            return {"no reference " + name};
        long position = at - names.begin();
        MainRefWin::CmdSelectReference::Send(*MainWindow(), position);
        if (MainWindow()->GetReferenceName() != name)
            return {"could not choose " + name};
        FrontPage()->SearchFor(word);
        return Lines();
    }

    DictionaryPlaces itsPlaces;
};

TEST_F(Discovery, ADictionaryAddedToTheInstallationAppearsAndOneMovedIsFoundAgain)
{
    Install(itsPlaces.installed, "gamma", "Gamma");
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(LookUp("Gamma", "cat*"), (std::vector<std::string>{"cat", "catalog", "caterpillar"}));
    Stop();

    // Installed after the first start.
    Install(itsPlaces.installed, "delta", "Delta");
    Start();
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));
    Stop();

    // The installation moved as a whole (a relocated prefix): found at its new place.
    DictionaryPlaces moved = itsPlaces;
    moved.installed = itsDir.path() + "/elsewhere/dictionaries";
    fs::create_directories(itsDir.path() + "/elsewhere");
    fs::rename(itsPlaces.installed, moved.installed);
    Places(moved);
    const int before = vkov_dm_test_count();
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_EQ(LookUp("Gamma", "dog"), std::vector<std::string>{"dog"});
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
}

// A dictionary converted by the converter, then the folder it was converted in moved as a
// whole (the home folder on a new disk): its description names its data where it now is,
// and it opens there with nothing told.
TEST_F(Discovery, AConvertedDictionaryOpensAfterItsFolderMoved)
{
    std::string error;
    ASSERT_TRUE(importfixture::write_all(itsDir.path() + "/sources", &error)) << error;
    dictimport::ImportOptions options;
    options.into = itsDir.path() + "/home/converted";
    options.summary = false;
    options.speech = false;
    std::ostringstream summary;
    ASSERT_EQ(
        dictimport::run_import({itsDir.path() + "/sources/dictd/fixture.index"}, options, summary),
        0)
        << summary.str();
    fs::rename(itsDir.path() + "/home", itsDir.path() + "/moved");
    DictionaryPlaces moved = itsPlaces;
    moved.converted = itsDir.path() + "/moved/converted";
    Places(moved);
    const int before = vkov_dm_test_count();
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_EQ(LookUp("Fixture Dictionary of TavlinCD", "bank"), std::vector<std::string>{"Bank"});
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
}

TEST_F(Discovery, AHiddenInstalledDictionaryStaysHiddenAndComesBackWhenAsked)
{
    Install(itsPlaces.installed, "gamma", "Gamma");
    Install(itsPlaces.installed, "delta", "Delta");
    itsDir.write("Hidden.kq", "; not offered\nGamma\n");
    for (int start = 0; start < 2; ++start) {
        Start();
        EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Delta"})) << start;
        Stop();
    }
    itsDir.write("Hidden.kq", "; not offered\n");
    Start();
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(itsDir.read("Hidden.kq"), "; not offered\n") << "the list is the user's";
}

// While a dictionary already searchable gets its pronunciations, the progress window says so
// in place of its source.
TEST_F(Discovery, TheProgressWindowSaysASearchableDictionaryWaitsForItsPronunciations)
{
    UseStandIn();
    SystemDatabase("fixture", "a word\n");
    const std::string source = fs::canonical(itsPlaces.dictdFolders[0] + "/fixture.index");
    setenv("STANDIN_SECOND", "1", 1);
    StartAndConvert();
    unsetenv("STANDIN_SECOND");
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_EQ(theShown,
              (std::vector<std::string>{
                  "fixture (1 of 1) | " + source + " | 0%",
                  "fixture (1 of 1) | " + source + " | 10%",
                  "fixture (1 of 1) | " + source + " | 20%",
                  "fixture (1 of 1) | Searchable now; its other searches come next. | 20%",
                  "fixture (1 of 1) | Searchable now; its other searches come next. | 75%",
              }));
}

TEST_F(Discovery, TheDataOfOneRemovedWhileAnotherOpensIsToldOnceAndTheOtherOpens)
{
    fs::remove(itsDir.path() + "/data/alpha.cmp");
    const int before = vkov_dm_test_count();
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_STREQ(MainWindow()->GetTitle().data(), "Beta");
    EXPECT_EQ(BoxesSince(before),
              std::vector<std::string>{
                  "warning: Unable to find the dictionary file!\na.dct (Alpha, base_dir=data/, "
                  "base_name=alpha): cannot open \"data/alpha.cmp\" (No such file or directory)\n"
                  "TavlinCD opened Beta instead."});
    FrontPage()->SearchFor("red");
    EXPECT_EQ(Lines(), std::vector<std::string>{"red"});
    // Another window opens on the one that opens, and tells nothing again.
    const int second = vkov_dm_test_count();
    itsApplication->DoMenuCommand(menutag::kNewWindow, 0, 0);
    EXPECT_EQ(ReferenceDocuments().size(), 2u);
    EXPECT_EQ(BoxesSince(second), std::vector<std::string>{});
}

// The converter works on several dictionaries at once: the window names each while it works
// on it, and its bar fills with the whole run, never going back, each dictionary weighing as
// much as its files: the small one done is a small part of the run.
TEST_F(Discovery, TheProgressWindowShowsTheWholeRunOfTheDictionariesConvertedAtOnce)
{
    UseStandIn();
    SystemDatabase("small", "a word\n");
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "a word\n";
    SystemDatabase("bigger", words);
    const std::string bigger = fs::canonical(itsPlaces.dictdFolders[0] + "/bigger.index");
    setenv("STANDIN_SIDE_BY_SIDE", "1", 1);
    StartAndConvert();
    unsetenv("STANDIN_SIDE_BY_SIDE");
    ASSERT_TRUE(itsApplication->IsStarted());
    const auto shown = [](const std::string& start) {
        return std::find_if(theShown.begin(), theShown.end(), [&start](const std::string& line) {
            return line.rfind(start, 0) == 0;
        });
    };
    EXPECT_NE(shown("small (1 of 2), bigger (2 of 2) | They are converted side by side. | "),
              theShown.end())
        << ::testing::PrintToString(theShown);
    std::vector<int> percents;
    for (const std::string& line : theShown)
        percents.push_back(std::stoi(line.substr(line.rfind("| ") + 2)));
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()))
        << ::testing::PrintToString(theShown);
    EXPECT_EQ(percents.back(), 100);
    const auto alone = shown("bigger (2 of 2) | " + bigger + " | ");
    ASSERT_NE(alone, theShown.end()) << ::testing::PrintToString(theShown);
    EXPECT_LT(std::stoi(alone->substr(alone->rfind("| ") + 2)), 50)
        << "the small one done weighs as little as its files";
    EXPECT_EQ(References(),
              (std::vector<std::string>{"Alpha", "Beta", "Converted small", "Converted bigger"}));
}

// A converted folder that other users could write into (where they could put a dictionary
// for this program to show) is made the user's own at the start, and a box says so once.
TEST_F(Discovery, AConvertedFolderOthersCanWriteIsMadePrivateAndTold)
{
    UseStandIn();
    SystemDatabase("fixture", "a word\n");
    fs::create_directories(itsPlaces.converted);
    fs::permissions(itsPlaces.converted, fs::perms::all);
    const std::string folder = fs::absolute(itsPlaces.converted).string();
    int before = vkov_dm_test_count();
    StartAndConvert();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_EQ(BoxesSince(before),
              std::vector<std::string>{"warning: The folder of the converted dictionaries, " +
                                       folder +
                                       ", could be written by other users (mode 777). TavlinCD "
                                       "made it its owner's alone (mode 755)."});
    EXPECT_EQ(fs::status(itsPlaces.converted).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted fixture"}));
    Stop();

    before = vkov_dm_test_count();
    StartAndConvert();
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{}) << "told once";
    Stop();
}

TEST_F(Discovery, ANewSystemDictionaryIsConvertedAtStartInTheProgressWindowOnceUntilItChanges)
{
    UseStandIn();
    SystemDatabase("fixture", "a word\n");
    const std::string source = fs::canonical(itsPlaces.dictdFolders[0] + "/fixture.index");
    const int before = vkov_dm_test_count();
    StartAndConvert();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_EQ(theShown, (std::vector<std::string>{"fixture (1 of 1) | " + source + " | 0%",
                                                  "fixture (1 of 1) | " + source + " | 50%",
                                                  "fixture (1 of 1) | " + source + " | 100%"}));
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted fixture"}));
    EXPECT_EQ(LookUp("Converted fixture", "red"), std::vector<std::string>{"red"});
    EXPECT_EQ(Runs(), std::vector<std::string>{"fixture.index"});
    Stop();

    // Converted already: the next start shows it without converting it again.
    theShown.clear();
    StartAndConvert();
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted fixture"}));
    EXPECT_EQ(Runs(), std::vector<std::string>{"fixture.index"});
    EXPECT_EQ(theShown, std::vector<std::string>{}) << "no window without a conversion";
    Stop();

    // Its files changed (an upgrade of the package): converted again.
    SystemDatabase("fixture", "a word\nanother word\n");
    StartAndConvert();
    EXPECT_EQ(Runs(), (std::vector<std::string>{"fixture.index", "fixture.index"}));
    Stop();

    // Converted by an older converter, then TavlinCD upgraded: converted again, once.
    setenv("STANDIN_VERSION", std::to_string(kConvertedDictionaryVersion - 1).c_str(), 1);
    SystemDatabase("fixture", "a word\nanother word\na third word\n");
    StartAndConvert();
    Stop();
    setenv("STANDIN_VERSION", std::to_string(kConvertedDictionaryVersion).c_str(), 1);
    StartAndConvert();
    Stop();
    StartAndConvert();
    EXPECT_EQ(Runs(), std::vector<std::string>(4, "fixture.index"));
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted fixture"}));
    std::vector<std::string> system;
    for (const auto& entry : fs::directory_iterator(itsPlaces.dictdFolders[0]))
        system.push_back(entry.path().filename().string());
    std::sort(system.begin(), system.end());
    EXPECT_EQ(system, (std::vector<std::string>{"fixture.dict", "fixture.index"}))
        << "the system's folder is only read";
}

// The main window is up, and works, while the system's dictionaries are converted behind it;
// each appears in every main window's "Select a reference:" as soon as it is converted, the
// smallest first, and the one the user last used before all others.
TEST_F(Discovery, EachConvertedDictionaryAppearsInEveryWindowAsSoonAsItIsConverted)
{
    UseStandIn();
    // Named against their size: found in the order of their names, converted smallest first.
    SystemDatabase("large", std::string(3000, 'l') + "\n");
    SystemDatabase("middle", std::string(2000, 'm') + "\n");
    SystemDatabase("small", std::string(1000, 's') + "\n");
    const std::string steps = itsDir.path() + "/steps";
    fs::create_directories(steps);
    setenv("STANDIN_STEPS", steps.c_str(), 1);
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    itsApplication->DoMenuCommand(menutag::kNewWindow, 0, 0);
    const std::vector<RefDoc*> documents = ReferenceDocuments();
    ASSERT_EQ(documents.size(), 2u);
    const auto everyWindow = [&] {
        std::vector<std::string> lists;
        for (RefDoc* document : documents) {
            const auto* selector =
                dynamic_cast<FRM_NListButton*>(document->GetMainWindow()->FindSubview(1060));
            std::string list;
            for (int i = 0; selector != nullptr && i < selector->GetNumItems(); ++i)
                list += std::string(i > 0 ? ", " : "") + selector->GetItem(i, 510).data();
            lists.push_back(list);
        }
        return lists;
    };
    using Lists = std::vector<std::string>;
    std::string listed = "All dictionaries, Alpha, Beta";
    for (const std::string name : {"small", "middle", "large"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WaitWhileConverting([&] {
            return fs::exists(steps + "/" + name + ".reached");
        })) << "the conversion of "
            << name << " never began";
        EXPECT_EQ(everyWindow(), (Lists{listed, listed}));
        // The window works meanwhile.
        EXPECT_EQ(LookUp("Beta", "red"), std::vector<std::string>{"red"});
        std::ofstream(steps + "/" + name + ".go") << "";
        listed += ", Converted " + name;
        EXPECT_TRUE(WaitWhileConverting([&] {
            return everyWindow() == Lists{listed, listed};
        })) << ::testing::PrintToString(everyWindow());
    }
    ConversionEnds();
    EXPECT_EQ(Runs(), (std::vector<std::string>{"small.index", "middle.index", "large.index"}));
    EXPECT_EQ(LookUp("Converted middle", "blue"), std::vector<std::string>{"blue"});
    Stop();

    // The largest and the smallest changed; the user last used the largest: it goes first.
    unsetenv("STANDIN_STEPS");
    itsDir.write("Pref.kq", "reference=Converted large\n");
    SystemDatabase("large", std::string(3001, 'l') + "\n");
    SystemDatabase("small", std::string(1001, 's') + "\n");
    StartAndConvert();
    EXPECT_EQ(Runs(), (std::vector<std::string>{"small.index", "middle.index", "large.index",
                                                "large.index", "small.index"}));
}

// With no dictionary at all to show meanwhile, the start waits for the first dictionary
// searchable and opens on it, rather than end for want of a dictionary; the others are
// converted behind the main window, and appear in it.
TEST_F(Discovery, AStartWithNothingElseToShowWaitsOnlyForTheFirstDictionary)
{
    UseStandIn();
    SystemDatabase("large", std::string(3000, 'l') + "\n");
    SystemDatabase("small", std::string(1000, 's') + "\n");
    fs::remove(itsDir.path() + "/a.dct");
    fs::remove(itsDir.path() + "/b.dct");
    const std::string steps = itsDir.path() + "/steps";
    fs::create_directories(steps);
    setenv("STANDIN_STEPS", steps.c_str(), 1);
    std::ofstream(steps + "/small.go") << "";
    const int before = vkov_dm_test_count();
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_STREQ(MainWindow()->GetTitle().data(), "Converted small");
    EXPECT_EQ(References(), std::vector<std::string>{"Converted small"});
    ASSERT_NE(ConvertWin::Current(), nullptr) << "the start waited for the whole conversion";
    EXPECT_FALSE(fs::exists(itsPlaces.converted + "/large"));
    EXPECT_EQ(LookUp("Converted small", "blue"), std::vector<std::string>{"blue"});

    ASSERT_TRUE(WaitWhileConverting([&] { return fs::exists(steps + "/large.reached"); }));
    std::ofstream(steps + "/large.go") << "";
    ConversionEnds();
    EXPECT_EQ(References(), (std::vector<std::string>{"Converted small", "Converted large"}));
    EXPECT_EQ(Runs(), (std::vector<std::string>{"small.index", "large.index"}));
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
}

TEST_F(Discovery, AConversionThatFailsIsToldOnceUntilItsFilesChange)
{
    UseStandIn();
    SystemDatabase("bad", "FAIL\n");
    SystemDatabase("fixture", "a word\n");
    const std::string bad = fs::canonical(itsPlaces.dictdFolders[0] + "/bad.index");
    const std::string told =
        "warning: These dictionaries could not be converted and are not under \"Select a "
        "reference:\". TavlinCD tries them again once their files change:\n" +
        bad + ": bad.index line 1: not word TAB base64 TAB base64";
    int before = vkov_dm_test_count();
    StartAndConvert();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{told});
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted fixture"}));
    Stop();

    // Neither tried nor told again while its files stay as they are.
    for (int start = 0; start < 2; ++start) {
        before = vkov_dm_test_count();
        StartAndConvert();
        EXPECT_EQ(BoxesSince(before), std::vector<std::string>{}) << start;
        Stop();
    }
    EXPECT_EQ(Runs(), (std::vector<std::string>{"bad.index", "fixture.index"}));

    // Mended, or changed again: tried again, and told again when it fails again.
    SystemDatabase("bad", "FAIL again\n");
    before = vkov_dm_test_count();
    StartAndConvert();
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{told});
    EXPECT_EQ(Runs(), (std::vector<std::string>{"bad.index", "fixture.index", "bad.index"}));
}

TEST_F(Discovery, AConversionCutShortIsToldAndTheNextStartConvertsAgain)
{
    UseStandIn();
    SystemDatabase("fixture", "a word\n");
    const std::string source = fs::canonical(itsPlaces.dictdFolders[0] + "/fixture.index");
    struct Case {
        const char* cut;
        std::string reason;
    };
    const Case cases[] = {
        {"kill", "the converter ended by signal 9 (Killed) before it converted it"},
        {"full", "cannot write converted/.fixture.partial-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        fs::remove_all(itsDir.path() + "/converted");
        fs::remove(itsDir.path() + "/runs.log");
        setenv("STANDIN_CUT", c.cut, 1);
        int before = vkov_dm_test_count();
        StartAndConvert();
        ASSERT_TRUE(itsApplication->IsStarted());
        const std::vector<std::string> boxes = BoxesSince(before);
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0].rfind("warning: The conversion of these dictionaries was cut short, "
                                 "not for a fault of their files, and they are not under "
                                 "\"Select a reference:\" yet. TavlinCD converts them again at "
                                 "the next start:\n" +
                                     source + ": " + c.reason,
                                 0),
                  0u)
            << boxes[0];
        EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta"}));
        Stop();

        // The next start converts it: it is no failure of its files.
        unsetenv("STANDIN_CUT");
        before = vkov_dm_test_count();
        StartAndConvert();
        EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted fixture"}));
        EXPECT_EQ(Runs(), (std::vector<std::string>{"fixture.index", "fixture.index"}));
        EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
        Stop();
    }
}

// The converter killed as a dictionary told searchable gets its pronunciations: the box says
// those were cut short, of a dictionary listed already.
TEST_F(Discovery, PronunciationsCutShortByAKillAreToldOfADictionaryListedAlready)
{
    UseStandIn();
    SystemDatabase("fixture", "a word\n");
    const std::string source = fs::canonical(itsPlaces.dictdFolders[0] + "/fixture.index");
    // A start whose converter is cut short as cut says: the dictionary is listed, and the one
    // box since tells its pronunciations cut short.
    const auto start_cut = [&](const char* cut) {
        setenv("STANDIN_CUT", cut, 1);
        const int before = vkov_dm_test_count();
        StartAndConvert();
        unsetenv("STANDIN_CUT");
        EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted fixture"}));
        const std::vector<std::string> boxes = BoxesSince(before);
        EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        const std::string box = boxes.empty() ? std::string() : boxes[0];
        EXPECT_EQ(box.rfind("warning: The pronunciations of these dictionaries were cut short", 0),
                  0u)
            << box;
        return box;
    };
    setenv("STANDIN_SECOND", "1", 1);
    const std::string box = start_cut("kill-second");
    unsetenv("STANDIN_SECOND");
    EXPECT_NE(box.find(source + ": the converter ended by signal 9 (Killed) before it made its "
                                "pronunciations"),
              std::string::npos)
        << box;
    Stop();

    // At the next start it is listed from the first, its folder saying its pronunciations
    // are to come: a kill before the converter tells anything of it says so too.
    std::ofstream(itsDir.path() + "/converted/fixture/source.txt", std::ios::app)
        << "unfinished=pronunciations\n";
    EXPECT_NE(start_cut("kill").find(source + ": the converter ended by signal 9 (Killed) before "
                                              "it made its pronunciations"),
              std::string::npos);
}

#ifdef DICTIMPORT_PROGRAM
// The converter itself, on a disk that fills up while it writes: a tmpfs over converted/ in a
// mount namespace of a child's own, which no other process sees, made larger for the next
// start. What the child's starts showed is written beside the folder, for the test to read.
TEST_F(Discovery, TheConverterStoppedByAFullDiskIsFollowedByAStartThatConvertsAgain)
{
    itsPlaces.converter = DICTIMPORT_PROGRAM;
    DictionaryPlaces::SetForTests(&itsPlaces);
    std::string error;
    ASSERT_TRUE(importfixture::write_all(itsDir.path() + "/fixtures", &error)) << error;
    for (const char* file : {"fixture.index", "fixture.dict.dz"})
        fs::copy_file(itsDir.path() + "/fixtures/dictd/" + file,
                      itsPlaces.dictdFolders[0] + "/" + file);
    const std::string converted = itsDir.path() + "/converted";
    fs::create_directories(converted);
    setenv("DICTIMPORT_NO_SPEECH", "1", 1);
    const std::string seen = itsDir.path() + "/seen.txt";
    const int status = test_support::InChild(
        [&] {
            return unshare(CLONE_NEWNS) == 0 &&
                   mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tmpfs", converted.c_str(), "tmpfs", 0, "size=8k,mode=755") == 0;
        },
        [&] {
            std::ofstream out(seen);
            for (int start = 0; start < 2; ++start) {
                const int before = vkov_dm_test_count();
                StartAndConvert();
                out << "start " << start << ":";
                for (const std::string& reference : References())
                    out << " [" << reference << "]";
                out << "\n";
                for (const std::string& box : BoxesSince(before))
                    out << box << "\n";
                Stop();
                // Room again, what the first start left kept.
                mount(nullptr, converted.c_str(), nullptr, MS_REMOUNT, "size=16m");
            }
            umount2(converted.c_str(), MNT_DETACH);
            return 0;
        });
    unsetenv("DICTIMPORT_NO_SPEECH");
    if (status == 100)
        GTEST_SKIP() << "no tmpfs may be mounted in a namespace of the test's own here";
    ASSERT_EQ(status, 0);
    std::ifstream in(seen);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "start 0: [Alpha] [Beta]");
    EXPECT_EQ(lines[1].rfind("warning: The conversion of these dictionaries was cut short", 0), 0u)
        << lines[1];
    EXPECT_EQ(lines[2].rfind(fs::canonical(itsPlaces.dictdFolders[0] + "/fixture.index").string() +
                                 ": cannot write ",
                             0),
              0u)
        << lines[2];
    EXPECT_EQ(lines.back(), "start 1: [Alpha] [Beta] [Fixture Dictionary of TavlinCD]")
        << ::testing::PrintToString(lines);
}

// The converter itself on a system dictionary in English, and the stand-in for espeak-ng
// first on the PATH, which the test's variables steer. Answers the PATH before. With shades,
// that many entries "amberNN" come before the two colours, enough that the pronunciations
// move the colours' entries in the index.
std::string ConverterWithFakeEspeak(DictionaryPlaces& places, const std::string& dir,
                                    int shades = 0)
{
    places.converter = DICTIMPORT_PROGRAM;
    DictionaryPlaces::SetForTests(&places);
    importfixture::DictdDatabase db;
    for (int i = 0; i < shades; ++i) {
        const std::string word = "amber" + std::to_string(10 + i);
        db.lines.emplace_back(word, static_cast<int>(db.bodies.size()));
        db.bodies.push_back(word + "\n   A shade of amber.\n");
    }
    db.lines.emplace_back("blue", static_cast<int>(db.bodies.size()));
    db.bodies.push_back("blue\n   The colour of the sky.\n");
    db.lines.emplace_back("green", static_cast<int>(db.bodies.size()));
    db.bodies.push_back("green\n   The colour of grass.\n");
    // Its name says its language, English, which the stand-in's voice reads.
    EXPECT_TRUE(importfixture::write_dictd(places.dictdFolders[0], "freedict-eng-deu", db));
    EXPECT_TRUE(test_support::install_fake_espeak(dir + "/bin"));
    const std::string path = std::getenv("PATH");
    setenv("PATH", (dir + "/bin:" + path).c_str(), 1);
    setenv("FAKE_DIR", dir.c_str(), 1);
    setenv("FAKE_LOG", (dir + "/asked.txt").c_str(), 1);
    unsetenv("DICTIMPORT_NO_SPEECH");
    return path;
}

// The converter itself, with espeak-ng held: the dictionary is offered, and found by its
// words, while its pronunciations are still being made. Skipped then, it is no failure, and
// the next start finishes it.
TEST_F(Discovery, ADictionaryIsOfferedBeforeItsPronunciationsAndTheNextStartFinishesIt)
{
    const std::string path = ConverterWithFakeEspeak(itsPlaces, itsDir.path());
    setenv("FAKE_STOP_AFTER", "0", 1);
    const std::vector<std::string> all = {"Alpha", "Beta", "freedict-eng-deu"};

    int before = vkov_dm_test_count();
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    const std::string blocked = itsDir.path() + "/blocked";
    const bool offered =
        WaitWhileConverting([&] { return References() == all && fs::exists(blocked); });
    const bool held = fs::exists(blocked);
    const bool converting = ConvertWin::Current() != nullptr;
    const std::vector<std::string> hits = LookUp("freedict-eng-deu", "green");
    if (converting)
        ConvertWin::Current()->DoCommand(ConvertWin::kCmdSkip, nullptr);
    std::ofstream(itsDir.path() + "/released") << "";
    EXPECT_TRUE(offered && held && converting)
        << "offered " << offered << ", espeak-ng held " << held << ", converting " << converting;
    EXPECT_EQ(hits, std::vector<std::string>{"green"});
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{}) << "a skip is no failure";
    Stop();

    unsetenv("FAKE_STOP_AFTER");
    before = vkov_dm_test_count();
    StartAndConvert();
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(References(), all);
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
    std::ifstream asked(itsDir.path() + "/asked.txt");
    std::stringstream words;
    words << asked.rdbuf();
    EXPECT_EQ(words.str(), "blue\ngreen\n") << "the pronunciations made at the next start";
    std::ifstream record(itsDir.path() + "/converted/freedict-eng-deu/source.txt");
    std::stringstream text;
    text << record.rdbuf();
    EXPECT_EQ(text.str().find(kConversionUnfinished), std::string::npos) << text.str();
    // Listed from the start, the dictionary offers its pronunciation searches once they are made.
    const configDict* finished = itsApplication->FindDescription("freedict-eng-deu");
    ASSERT_NE(finished, nullptr);
    std::vector<std::string> searches;
    for (std::size_t i = 0; i < finished->SearchLabels().entries(); ++i)
        searches.emplace_back(
            static_cast<const RWCollectableString*>(finished->SearchLabels()[i])->data());
    EXPECT_NE(std::find(searches.begin(), searches.end(), "Rhymes with..."), searches.end())
        << ::testing::PrintToString(searches);
}

// The converter on a dictionary whose pronunciations move its entries, the program started
// and the dictionary listed while espeak-ng is held.
class HeldPronunciations : public Discovery {
protected:
    void SetUp() override
    {
        Discovery::SetUp();
        itsPath = ConverterWithFakeEspeak(itsPlaces, itsDir.path(), 12);
        setenv("FAKE_HOLD", "1", 1);
        Start();
        ASSERT_TRUE(itsApplication->IsStarted());
        const std::vector<std::string> all = {"Alpha", "Beta", "freedict-eng-deu"};
        ASSERT_TRUE(WaitWhileConverting(
            [&] { return References() == all && fs::exists(itsDir.path() + "/blocked"); }));
        ASSERT_NE(ConvertWin::Current(), nullptr);
    }
    void TearDown() override
    {
        setenv("PATH", itsPath.c_str(), 1);
        Discovery::TearDown();
    }
    // espeak-ng answers: true once the conversion is over and done holds.
    template <class Done> bool Release(Done done)
    {
        std::ofstream(itsDir.path() + "/released") << "";
        return vkotest::wait_until(
            [&] {
                vkov_test_advance_clock(ConvertWin::kPollMs);
                return ConvertWin::Current() == nullptr && done();
            },
            60, 5);
    }

    std::string itsPath;
};

// A window that shows a dictionary while its pronunciations are made offers their searches
// once they are, with the word, the list and the entry it showed, read from the new files:
// a line of the list chosen later shows its own entry, also once the files were opened again.
TEST_F(HeldPronunciations, AWindowShowingTheDictionaryTakesThemWithoutASwitch)
{
    EXPECT_EQ(LookUp("freedict-eng-deu", "green"), std::vector<std::string>{"green"});
    EXPECT_NE(Drawn().find("The colour of grass."), std::string::npos) << Drawn();
    const bool taken = Release([&] { return Drawn().find("ipa-green") != std::string::npos; });
    EXPECT_EQ(MainWindow()->GetReferenceName(), "freedict-eng-deu");
    EXPECT_EQ(FrontPage()->GetTypedText(), "green");
    EXPECT_EQ(Lines(), std::vector<std::string>{"green"});
    EXPECT_TRUE(taken) << "the entry read again: " << Drawn();
    // The chooser offers the new searches.
    const configDict* remade = itsApplication->FindDescription("freedict-eng-deu");
    ASSERT_NE(remade, nullptr);
    int rhymes = -1;
    for (std::size_t i = 0; i < remade->SearchLabels().entries(); ++i)
        if (std::string(
                static_cast<const RWCollectableString*>(remade->SearchLabels()[i])->data()) ==
            "Rhymes with...")
            rhymes = static_cast<int>(i);
    ASSERT_GE(rhymes, 0);
    EXPECT_TRUE(FrontPage()->ChooseSearchType(rhymes));
    EXPECT_EQ(FrontPage()->GetIndexCode(), "rh");

    // Away and back: the dictionary's files are opened again, and the list kept from before
    // still leads to its own entries.
    for (const char* name : {"Beta", "freedict-eng-deu"}) {
        const std::vector<std::string> names = References();
        const long position = std::find(names.begin(), names.end(), name) - names.begin();
        MainRefWin::CmdSelectReference::Send(*MainWindow(), position);
    }
    ASSERT_EQ(Lines(), std::vector<std::string>{"green"});
    FrontPage()->ShowHit(0);
    EXPECT_NE(Drawn().find("The colour of grass."), std::string::npos) << Drawn();
    MainRefWin::CmdLookUp::Send(*MainWindow(), std::string("blue"));
    EXPECT_EQ(Lines(), std::vector<std::string>{"blue"});
    EXPECT_NE(Drawn().find("The colour of the sky."), std::string::npos) << Drawn();
}

// The lists and entries looked at before the dictionary was made again are kept, found again
// in its new files: History and Back lead to them, each line and entry to its own text.
TEST_F(HeldPronunciations, TheHistoriesKeepWhatIsFoundAgainInTheNewFiles)
{
    EXPECT_EQ(LookUp("freedict-eng-deu", "blue"), std::vector<std::string>{"blue"});
    EXPECT_EQ(LookUp("freedict-eng-deu", "green"), std::vector<std::string>{"green"});
    ASSERT_TRUE(Release([&] { return Drawn().find("ipa-green") != std::string::npos; }))
        << Drawn();
    const SearchHistories& histories = MainWindow()->GetNotebook()->GetHistories();
    EXPECT_EQ(histories.results.Count(), 2u);
    EXPECT_EQ(histories.entries.Count(), 2u);
    MainWindow()->DoMenuCommand(16, 0, 0); // Previous List
    EXPECT_EQ(Lines(), std::vector<std::string>{"blue"});
    FrontPage()->ShowHit(0);
    EXPECT_NE(Drawn().find("The colour of the sky."), std::string::npos) << Drawn();
    EXPECT_NE(Drawn().find("ipa-blue"), std::string::npos) << "read from the new files";
    MainWindow()->DoMenuCommand(17, 0, 0); // Next List
    EXPECT_EQ(Lines(), std::vector<std::string>{"green"});
    EXPECT_TRUE(MainWindow()->GetNotebook()->ShowEntryAt(1));
    EXPECT_NE(Drawn().find("The colour of the sky."), std::string::npos) << Drawn();
}

// Words typed ahead on the page in front stay listed when the pronunciations come; the
// results on the other pages, of the old files, go.
TEST_F(HeldPronunciations, WordsTypedAheadStay)
{
    EXPECT_EQ(LookUp("freedict-eng-deu", "blue"), std::vector<std::string>{"blue"});
    FrontPage()->SetTypedText("gr");
    FrontPage()->DoCommand(FrontPage()->GetField()->GetTextCommand(), nullptr);
    const std::vector<std::string> typedAhead = Lines();
    ASSERT_TRUE(FrontPage()->IsPicking());
    ASSERT_NE(std::find(typedAhead.begin(), typedAhead.end(), "green"), typedAhead.end());
    ASSERT_EQ(HitLines(MainWindow()->GetPage(1)), std::vector<std::string>{"blue"});
    EXPECT_TRUE(Release([&] { return HitLines(MainWindow()->GetPage(1)).empty(); }))
        << "the old results stay on the page behind";
    EXPECT_TRUE(FrontPage()->IsPicking());
    EXPECT_EQ(FrontPage()->GetTypedText(), "gr");
    EXPECT_EQ(Lines(), typedAhead);
}

// espeak-ng that fails during the pronunciations stops the converter as no fault of the
// dictionary's, which is listed already: the box says so, and that it is finished later.
TEST_F(Discovery, PronunciationsCutShortAreToldAsSuchOfADictionaryListedAlready)
{
    const std::string path = ConverterWithFakeEspeak(itsPlaces, itsDir.path());
    setenv("FAKE_FAIL", "1", 1);
    const int before = vkov_dm_test_count();
    StartAndConvert();
    unsetenv("FAKE_FAIL");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "freedict-eng-deu"}));
    const std::vector<std::string> boxes = BoxesSince(before);
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind("warning: The pronunciations of these dictionaries were cut short", 0),
              0u)
        << boxes[0];
    EXPECT_EQ(boxes[0].find("not under"), std::string::npos) << boxes[0];
}
#endif

TEST_F(Discovery, SkipStopsTheConversionAndTheNextStartConvertsWhatWasLeft)
{
    UseStandIn();
    SystemDatabase("fixture", "a word\n");
    const std::string hold = itsDir.path() + "/hold";
    setenv("STANDIN_HOLD", hold.c_str(), 1);
    int before = vkov_dm_test_count();
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    ASSERT_TRUE(WaitWhileConverting([] { return theShown.size() == 2; }))
        << "the window did not get half way";
    ConvertWin::Current()->DoCommand(ConvertWin::kCmdSkip, nullptr);
    EXPECT_EQ(ConvertWin::Current(), nullptr);
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{}) << "a skip is no failure";
    std::string pid;
    std::ifstream(itsDir.path() + "/runs.log.pid") >> pid;
    ASSERT_FALSE(pid.empty());
    EXPECT_FALSE(test_support::ProcessRuns(std::stoi(pid))) << "the converter runs on";

    // One installed while the program runs is converted then; the one skipped is left for the
    // next start.
    std::ofstream(hold) << "";
    SystemDatabase("other", "a word\n");
    EXPECT_TRUE(vkotest::wait_until(
        [&] {
            vkov_test_advance_clock(ConvertWin::kPollMs);
            return ConvertWin::Current() == nullptr && References().size() > 2;
        },
        120, 5))
        << "the dictionary installed meanwhile was not converted";
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted other"}));
    EXPECT_EQ(Runs(), (std::vector<std::string>{"fixture.index", "other.index"}));
    Stop();

    before = vkov_dm_test_count();
    StartAndConvert();
    EXPECT_EQ(References(),
              (std::vector<std::string>{"Alpha", "Beta", "Converted other", "Converted fixture"}));
    EXPECT_EQ(Runs(), (std::vector<std::string>{"fixture.index", "other.index", "fixture.index"}));
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
}

// A converted dictionary removed while the program runs leaves the list; the window that
// showed it shows another and says so, and its lists of the dictionaries after it still lead
// to theirs.
TEST_F(Discovery, ADictionaryRemovedWhileTheProgramRunsLeavesTheList)
{
    UseStandIn();
    SystemDatabase("fixture", "a word\n");
    SystemDatabase("other", "a word\n");
    StartAndConvert();
    ASSERT_EQ(References(),
              (std::vector<std::string>{"Alpha", "Beta", "Converted fixture", "Converted other"}));
    EXPECT_EQ(LookUp("Converted other", "blue"), std::vector<std::string>{"blue"});
    EXPECT_EQ(LookUp("Beta", "red"), std::vector<std::string>{"red"});
    EXPECT_EQ(LookUp("Converted fixture", "red"), std::vector<std::string>{"red"});
    // What the conversion changed in the folders is settled first.
    vkov_test_advance_clock(5000);
    const int before = vkov_dm_test_count();

    fs::remove_all(itsPlaces.converted + "/fixture");
    EXPECT_TRUE(vkotest::wait_until(
        [&] {
            vkov_test_advance_clock(ConvertWin::kPollMs);
            return References().size() == 3;
        },
        60, 5));
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted other"}));
    EXPECT_EQ(MainWindow()->GetReferenceName(), "Alpha");
    EXPECT_EQ(Lines(), std::vector<std::string>{});
    const std::vector<std::string> boxes = BoxesSince(before);
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find("\nConverted fixture"), std::string::npos) << boxes[0];
    // The lists searched before go back to their own dictionaries, one of them after it.
    FrontPage()->DoCommand(SearchPageWin::kCmdPreviousList, nullptr);
    EXPECT_EQ(MainWindow()->GetReferenceName(), "Converted other");
    EXPECT_EQ(Lines(), std::vector<std::string>{"blue"});
    FrontPage()->ShowHit(0);
    EXPECT_NE(Drawn().find("blue"), std::string::npos) << Drawn();
}

// A converted dictionary removed while "All dictionaries" is shown leaves the set: the window
// stays on it, its list keeps the other dictionaries' hits and counts them, the entry of the
// dictionary gone leaves the pane, and the user is told which one went.
TEST_F(Discovery, ADictionaryRemovedWhileAllDictionariesIsShownLeavesTheSet)
{
    UseStandIn();
    SystemDatabase("fixture", "a word\n");
    StartAndConvert();
    ChooseAllDictionaries();
    FrontPage()->SearchFor("red");
    ASSERT_EQ(Lines(),
              (std::vector<std::string>{"Beta (1)", "red", "Converted fixture (1)", "red"}));
    FrontPage()->ShowHit(3);
    ASSERT_NE(Drawn().find("red"), std::string::npos) << "the converted dictionary's entry";
    vkov_test_advance_clock(5000);
    const int before = vkov_dm_test_count();

    fs::remove_all(itsPlaces.converted + "/fixture");
    EXPECT_TRUE(vkotest::wait_until(
        [&] {
            vkov_test_advance_clock(ConvertWin::kPollMs);
            return References().size() == 2;
        },
        60, 5));
    EXPECT_EQ(Selector(), (std::vector<std::string>{"All dictionaries", "Alpha", "Beta"}));
    EXPECT_EQ(MainWindow()->GetReferenceName(), "All dictionaries");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Beta (1)", "red"}));
    EXPECT_EQ(MainWindow()->GetCountText(), "1 Entry Found in 1 Dictionary");
    EXPECT_EQ(Drawn(), "") << "the entry of the dictionary gone";
    const std::vector<std::string> boxes = BoxesSince(before);
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find("\nConverted fixture"), std::string::npos) << boxes[0];
    // The hits left show their entries; a new look-up asks the dictionaries left.
    FrontPage()->ShowHit(1);
    EXPECT_NE(Drawn().find("red"), std::string::npos) << Drawn();
    FrontPage()->SearchFor("red");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Beta (1)", "red"}));
}

TEST_F(Discovery, AKillDuringAConversionLeavesNoHalfMadeReferenceAndTheNextStartConvertsAgain)
{
    UseStandIn();
    SystemDatabase("fixture", "a word\n");
    const std::string hold = itsDir.path() + "/hold";
    setenv("STANDIN_HOLD", hold.c_str(), 1);
    // The program, in a process of its own, is killed while the converter is half way.
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        Start();
        for (;;)
            ConversionEnds();
    }
    const bool reached = vkotest::wait_until([&] { return fs::exists(hold + ".reached"); }, 120);
    kill(program, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(reached) << "the converter never got half way";
    // The converter goes with the program.
    std::string pid;
    std::ifstream(itsDir.path() + "/runs.log.pid") >> pid;
    ASSERT_FALSE(pid.empty());
    const bool gone =
        vkotest::wait_until([&] { return !test_support::ProcessRuns(std::stoi(pid)); }, 60);
    if (!gone)
        kill(std::stoi(pid), SIGKILL);
    EXPECT_TRUE(gone) << "the converter runs on after the program was killed";
    std::vector<std::string> partial;
    for (const auto& entry : fs::directory_iterator(itsDir.path() + "/converted"))
        partial.push_back(entry.path().filename().string());
    ASSERT_EQ(partial.size(), 1u);
    ASSERT_EQ(partial[0].rfind(".fixture.partial-", 0), 0u) << partial[0];

    // The next start: nothing half made is listed, and the dictionary is converted again.
    std::ofstream(hold) << "";
    StartAndConvert();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted fixture"}));
    const configDict* converted = itsApplication->FindDescription("Converted fixture");
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->description_file(), "converted/fixture/fixture.dct");
    EXPECT_EQ(Runs(), (std::vector<std::string>{"fixture.index", "fixture.index"}));
    EXPECT_EQ(LookUp("Converted fixture", "blue"), std::vector<std::string>{"blue"});
}

// A logout sends TERM to the program and to its converter's group at once. The converter ends
// first; the program's quit, as its TERM handler posts it, runs while the conversion window's
// next look at the converter is due, which comes in the middle of the close: the program ends
// by itself, with no box of the converter's end waiting for an answer no one gives, and the
// next start converts the dictionary again.
TEST_F(Discovery, ATermToTheProgramAndItsConverterTogetherEndsTheProgramWithoutABox)
{
    UseStandIn();
    SystemDatabase("fixture", "a word\n");
    const std::string hold = itsDir.path() + "/hold";
    setenv("STANDIN_HOLD", hold.c_str(), 1);
    Start();
    ASSERT_TRUE(itsApplication->IsStarted());
    ASSERT_TRUE(WaitWhileConverting([&] { return fs::exists(hold + ".reached"); }))
        << "the converter never got half way";
    ASSERT_NE(ConvertWin::Current(), nullptr);
    std::string pid;
    std::ifstream(itsDir.path() + "/runs.log.pid") >> pid;
    ASSERT_FALSE(pid.empty());
    const pid_t converter = std::stoi(pid);

    // The converter's group ends on its TERM; the program has not looked yet.
    const int before = vkov_dm_test_count();
    ASSERT_EQ(kill(-converter, SIGTERM), 0);
    ASSERT_TRUE(vkotest::wait_until([&] { return !test_support::ProcessRuns(converter); }, 60))
        << "the converter did not end on TERM";
    EVENT quit{};
    quit.type = E_QUIT;
    quit.v.quit.query = TRUE;
    vkov_test_post_event(itsTaskWindow, &quit);
    const bool ended = vkotest::wait_until(
        [&] {
            vkov_test_advance_clock(ConvertWin::kPollMs);
            return !vkov_vobj_is_valid(itsTaskWindow);
        },
        60, 5);
    EXPECT_TRUE(ended) << "the program did not end on its quit";
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
    Stop();

    // What the converter left is converted again.
    std::ofstream(hold) << "";
    StartAndConvert();
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted fixture"}));
    EXPECT_EQ(Runs(), (std::vector<std::string>{"fixture.index", "fixture.index"}));
}

TEST_F(Discovery, StarDictDictionariesOneFolderDownAreConvertedAndTheUsersOwnWinsAName)
{
    UseStandIn();
    DictionaryPlaces places = itsPlaces;
    const std::string home = itsDir.path() + "/home/.stardict/dic";
    const std::string system = itsDir.path() + "/system/stardict/dic";
    places.stardictFolders = {home, system};
    Places(places);
    const auto dictionary = [](const std::string& folder, const std::string& name) {
        fs::create_directories(folder);
        std::ofstream(folder + "/" + name + ".ifo") << "StarDict's dict ifo file\n";
        std::ofstream(folder + "/" + name + ".idx") << "idx";
        std::ofstream(folder + "/" + name + ".dict") << "dict";
    };
    // The user's own, one folder down as an archive unpacks; the system's of the same name,
    // passed over; and one whose name would be a hidden folder, converted into "_x" and never
    // told as failed.
    dictionary(home + "/stardict-words-2.4.2", "words");
    dictionary(system, "words");
    dictionary(system + "/archive", "other");
    dictionary(system + "/archive", ".x");
    // A folder whose name ends in .ifo is none; a dictionary the converter fails on is told.
    fs::create_directories(system + "/archive/folder.ifo");
    dictionary(system + "/archive", "broken");
    std::ofstream(system + "/archive/broken.ifo") << "FAIL: no StarDict description\n";
    const auto toldOfBroken = [](const std::vector<std::string>& boxes) {
        return boxes.size() == 1 && boxes[0].find("broken.ifo line 1:") != std::string::npos;
    };
    int before = vkov_dm_test_count();
    StartAndConvert();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_TRUE(toldOfBroken(BoxesSince(before))) << ::testing::PrintToString(BoxesSince(before));
    // Listed as they were converted, the smaller first (broken's description is the longest).
    const std::vector<std::string> runs = {"words.ifo", ".x.ifo", "other.ifo", "broken.ifo"};
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted words",
                                                      "Converted _x", "Converted other"}));
    EXPECT_EQ(Runs(), runs);
    EXPECT_NE(itsDir.read("converted/words/source.txt")
                  .find("\nsource=" +
                        fs::canonical(home + "/stardict-words-2.4.2/words.ifo").string() + "\n"),
              std::string::npos)
        << "the user's own is the one converted";
    Stop();

    // Nothing is converted again, and nothing told, at the next start.
    before = vkov_dm_test_count();
    StartAndConvert();
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
    EXPECT_EQ(Runs(), runs);
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Converted _x",
                                                      "Converted other", "Converted words"}));
    Stop();

    // The failed one's index changed (a new version of it): tried again, and told again.
    std::ofstream(system + "/archive/broken.idx") << "another index";
    before = vkov_dm_test_count();
    StartAndConvert();
    EXPECT_TRUE(toldOfBroken(BoxesSince(before))) << ::testing::PrintToString(BoxesSince(before));
    EXPECT_EQ(Runs(), (std::vector<std::string>{"words.ifo", ".x.ifo", "other.ifo", "broken.ifo",
                                                "broken.ifo"}));
}

TEST_F(Discovery, AConvertedFolderOfTheUsersOwnIsNeverConvertedOver)
{
    // converted/fixture holds a dictionary the user put there, with no record of a source.
    UseStandIn();
    const fs::path own = fs::path(itsDir.path()) / "converted/fixture";
    fs::create_directories(own);
    fs::copy_file(itsDir.path() + "/data/alpha.cmp", own / "fixture.cmp");
    fs::copy_file(itsDir.path() + "/data/alpha.ndx", own / "fixture.ndx");
    std::ofstream(own / "fixture.dct")
        << "ref_name=Mine\nbase_dir=./\nbase_name=fixture\nsearch_text=Entry word is...,va\n"
        << "main_entry=Entry:,N\ntext_entry=Senses:,N\n";
    SystemDatabase("fixture", "a word\n");
    const int before = vkov_dm_test_count();
    StartAndConvert();
    ASSERT_TRUE(itsApplication->IsStarted());
    EXPECT_EQ(Runs(), std::vector<std::string>{});
    EXPECT_EQ(BoxesSince(before), std::vector<std::string>{});
    EXPECT_EQ(References(), (std::vector<std::string>{"Alpha", "Beta", "Mine"}));
    EXPECT_EQ(LookUp("Mine", "cat*"), (std::vector<std::string>{"cat", "catalog", "caterpillar"}));
}

} // namespace
