// Tests of the converter's run as the program sees it: its status lines read (whole lines
// only, those of no known kind passed over), how it ended, and Skip's stop, which ends what
// the converter started too.
#include "app/shell/converter_run.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/vkobase/test_deadline.h"
#include "tests/support/child_process.h"

#include "../../support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Renders a parsed status as one space-joined line so that expectations compare as strings. For
// example, kProgress with done 512 and total 2048 becomes "progress jargon 512/2048".
std::string Shown(const ConverterStatus& s)
{
    using Kind = ConverterStatus::Kind;
    switch (s.kind) {
    case Kind::kBegin:
        return "begin " + s.name + " " + s.path;
    case Kind::kProgress:
        return "progress " + s.name + " " + std::to_string(static_cast<long long>(s.done)) + "/" +
               std::to_string(static_cast<long long>(s.total));
    case Kind::kDone:
        return "done " + s.name + " " + s.path;
    case Kind::kFailed:
        return "failed " + s.name + " " + s.path + " " + s.reason;
    case Kind::kStopped:
        return "stopped " + s.name + " " + s.path + " " + s.reason;
    case Kind::kEnd:
        return "end";
    }
    // Reached only when kind holds a value outside the switch's cases.
    return "?";
}

TEST(ConverterStatusLines, EachKindIsReadAndAnythingElseIsNone)
{
    struct Case {
        std::string line;
        std::string read; // "" for none
    };
    // The cases expect a status only for a known kind with its exact count of tab-separated
    // fields. A trailing carriage return is dropped, and "1.5e3" is read as 1500. A non-numeric
    // count, a missing or extra field, or an empty line gives no status.
    const Case cases[] = {
        {"begin\tjargon\t/usr/share/dictd/jargon.index",
         "begin jargon /usr/share/dictd/jargon.index"},
        {"progress\tjargon\t512\t2048", "progress jargon 512/2048"},
        {"progress\tjargon\t1.5e3\t2000\r", "progress jargon 1500/2000"},
        {"done\tjargon\t/home/u/converted/jargon", "done jargon /home/u/converted/jargon"},
        {"failed\tbad\t/x/bad.index\tbad.index line 3: not word TAB base64 TAB base64",
         "failed bad /x/bad.index bad.index line 3: not word TAB base64 TAB base64"},
        {"stopped\tbig\t/x/big.index\t/home/u/converted: No space left on device",
         "stopped big /x/big.index /home/u/converted: No space left on device"},
        {"end", "end"},
        {"a file with blanks\tis kept", ""},
        {"progress\tjargon\tmany\t2048", ""},
        {"progress\tjargon\t512", ""},
        {"done\tjargon", ""},
        {"failed\tbad\t/x/bad.index\tthe reason\textra", ""},
        {"end\tjargon", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ConverterStatus status;
        const bool read = ParseConverterStatus(c.line, &status);
        // A line that is not read maps to "", so it can match only an empty expectation.
        EXPECT_EQ(read ? Shown(status) : "", c.read);
    }
}

// A converter, written as a shell script of the test.
std::string Script(const test_support::TempDir& dir, const std::string& body)
{
    // The descriptor is taken from the fourth argument because the run passes "--into", the
    // folder, "--status-fd" and the number before the files, as the first run test checks.
    dir.write("converter", "#!/bin/bash\nfd=$4\n" + body);
    fs::permissions(dir.path() + "/converter", fs::perms::owner_all);
    return dir.path() + "/converter";
}

// Takes the status lines until the converter has ended.
std::vector<std::string> AllLines(ConverterRun& run)
{
    std::vector<std::string> lines;
    // The 60 deadline bounds the loop, so a converter that never ends cannot hang the test. The
    // loop stops as soon as IsRunning turns false.
    const vkotest::Deadline deadline(60);
    while (run.IsRunning() && !deadline.passed())
        for (const ConverterStatus& status : run.Take(50))
            lines.push_back(Shown(status));
    return lines;
}

TEST(ConverterRun, ReadsTheLinesAsTheyComeAndTellsHowItEnded)
{
    test_support::TempDir dir;
    // Its arguments, then a line written in two pieces, a line of no kind, and an exit status.
    const std::string converter = Script(dir, R"SH(
printf '%s\n' "$@" > "${0%/*}/arguments"
printf 'begin\tone\t/s/one.ind' >&"$fd"
sleep 0.1
printf 'ex\nnot a line of the converter\nfailed\tone\t/s/one.index\tits reason\nend\n' >&"$fd"
exit 1
)SH");
    ConverterRun run;
    std::string why;
    ASSERT_TRUE(run.Start(converter, "converted", {"/s/one.index", "/s/two.ifo"}, &why)) << why;
    EXPECT_TRUE(run.IsRunning());
    // The first line arrives split mid-path ("one.ind", then "ex\n" a tenth of a second later).
    // The expected "begin one /s/one.index" therefore needs the pieces joined before parsing, and
    // the line of no kind must be passed over.
    EXPECT_EQ(AllLines(run),
              (std::vector<std::string>{"begin one /s/one.index",
                                        "failed one /s/one.index its reason", "end"}));
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(run.HowItEnded(), "ended with status 1");
    // The converter is expected to be told descriptor 3 whatever number the run holds it under.
    EXPECT_EQ(dir.read("arguments"),
              "--into\nconverted\n--status-fd\n3\n/s/one.index\n/s/two.ifo\n");
}

TEST(ConverterRun, StopEndsTheConverterAndWhatItStarted)
{
    test_support::TempDir dir;
    const std::string converter = Script(dir, R"SH(
sleep 600 &
echo $! > "${0%/*}/child"
printf 'begin\tone\t/s/one.index\n' >&"$fd"
wait
)SH");
    ConverterRun run;
    std::string why;
    ASSERT_TRUE(run.Start(converter, "converted", {"/s/one.index"}, &why)) << why;
    std::vector<std::string> lines;
    // Polls until the begin line has been taken and the script has written its background sleep's
    // pid, so Stop comes only once that grandchild exists.
    ASSERT_TRUE(vkotest::wait_until([&] {
        for (const ConverterStatus& status : run.Take(10))
            lines.push_back(Shown(status));
        return !lines.empty() && !dir.read("child").empty();
    }));
    const pid_t child = std::stoi(dir.read("child"));
    run.Stop();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(run.HowItEnded(), "ended by signal 15 (Terminated)");
    // If the sleep outlives the 60 wait, it is killed here so that it does not run on after the
    // test, and the expectation below still fails.
    const bool gone = vkotest::wait_until([&] { return !test_support::ProcessRuns(child); }, 60);
    if (!gone)
        kill(child, SIGKILL);
    EXPECT_TRUE(gone) << "what the converter started runs on";
}

TEST(ConverterRun, AConverterThatCannotRunEndsAtOnce)
{
    test_support::TempDir dir;
    ConverterRun run;
    std::string why;
    // Start is expected to succeed even for a missing program. The failure then shows only as an
    // end with status 127 and no status lines.
    ASSERT_TRUE(run.Start(dir.path() + "/none", "converted", {"/s/one.index"}, &why));
    EXPECT_EQ(AllLines(run), std::vector<std::string>{});
    EXPECT_EQ(run.HowItEnded(), "ended with status 127");
}

} // namespace
