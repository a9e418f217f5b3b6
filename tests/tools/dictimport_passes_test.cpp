// Tests of the dictimport program's passes as a run schedules them: several dictionaries side
// by side, each searchable whatever espeak-ng does, one held up or larger than the memory
// free, and a run that takes up what a killed one left.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/dictimport/import_run.h"
#include "tools/dictimport/machine_room.h"
#include "tools/dictimport/sources.h"
#include "tools/importfixture/fixture_writer.h"

#include "../platform/vkobase/test_deadline.h"
#include "../support/fake_espeak.h"
#include "../support/forced_stop.h"
#include "dictimport_program.h"

namespace fs = std::filesystem;

namespace {

using namespace dictimport_program;

// An English dictionary "freedict-eng-deu" of 100 words in folder that writes its own IPA
// for all but every twentieth: espeak-ng is asked for those five in its one pass.
bool write_mostly_pronounced(const std::string& folder)
{
    importfixture::DictdDatabase db;
    for (int i = 0; i < 100; ++i) {
        const std::string word = "word" + std::to_string(i);
        db.bodies.push_back(word + (i % 20 == 0 ? "" : " /wˈɜːd/") + "\n   A text.\n");
        db.lines.emplace_back(word, i);
    }
    return importfixture::write_dictd(folder, "freedict-eng-deu", db);
}

// Starts the program on sources into dir's "converted" with the stand-in for espeak-ng in
// dir's "bin", steered by steer (FAKE_HOLD=1, FAKE_STOP_AFTER=N); it logs to asked.txt.
pid_t start_with_fake_espeak(const TempDir& dir, const std::vector<std::string>& sources,
                             const std::string& steer, int* status_fd)
{
    if (!test_support::install_fake_espeak(dir.file("bin")))
        return -1;
    std::ofstream(dir.file("asked.txt")).flush();
    std::vector<std::string> args = {"--into", dir.file("converted"), "--status-fd", "3"};
    args.insert(args.end(), sources.begin(), sources.end());
    return start(args, dir.file("out.txt"), status_fd,
                 {"PATH=" + dir.file("bin") + ":" + std::getenv("PATH"), "FAKE_DIR=" + dir.path(),
                  "FAKE_LOG=" + dir.file("asked.txt"), steer});
}

// A run converts several dictionaries at once: one held up by espeak-ng does not keep the
// next one from being searchable, and the next one is told done when it is, while the first
// is still held.
TEST(DictimportProgram, ADictionaryHeldUpDoesNotKeepTheNextWaiting)
{
    TempDir dir;
    // espeak-ng is asked for a few words in its one pass.
    ASSERT_TRUE(write_mostly_pronounced(dir.file("src")));
    importfixture::DictdDatabase small;
    small.bodies.push_back("other /ˈʌðə/\n   Another word.\n"); // espeak-ng is not asked
    small.lines.emplace_back("other", 0);
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "other", small));
    const std::string into = dir.file("converted");
    int status_fd = -1;
    // espeak-ng holds its first run of words until the test lets it go.
    const pid_t child = start_with_fake_espeak(
        dir, {dir.file("src/freedict-eng-deu.index"), dir.file("src/other.index")}, "FAKE_HOLD=1",
        &status_fd);
    ASSERT_GT(child, 0);
    const bool blocked =
        vkotest::wait_until([&] { return fs::exists(dir.file("blocked")); }, 120, 20);
    // Read on a thread of its own, so that a run that waits does not hang the test.
    std::atomic<int> seen{0}; // 1: told done, 2: the lines ended first
    std::thread reader([&] { seen = read_until(status_fd, "done\tother\t") ? 1 : 2; });
    const bool done =
        vkotest::wait_until([&] { return fs::exists(into + "/other/other.dct"); }, 60);
    // Its end is told as it comes, not once the one held up ends too.
    const bool told = vkotest::wait_until([&] { return seen != 0; }, 60);
    const int seen_while_held = seen;
    std::ofstream(dir.file("released")).flush();
    reader.join();
    read_all(status_fd);
    close(status_fd);
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(blocked) << "espeak-ng was never asked for a word";
    EXPECT_TRUE(done) << "the small dictionary waited for the one held up";
    EXPECT_TRUE(told && seen_while_held == 1)
        << "the small dictionary's end was not told while the other was held up";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_text(dir.file("out.txt"));
    EXPECT_NE(read_text(into + "/freedict-eng-deu/summary.txt").find(" 5 from espeak-ng (English)"),
              std::string::npos);
}

// espeak-ng's pronunciations take most of a conversion's time: the dictionary is put in place
// and told done without them first, and a conversion killed while they are made leaves it
// searchable. The next run asks espeak-ng only for the words the killed one had no answer for,
// and leaves the dictionary in place until it is whole: it is told done once, whole.
TEST(DictimportProgram, AConversionKilledDuringItsPronunciationsIsSearchableAndTakenUp)
{
    TempDir dir;
    importfixture::DictdDatabase db;
    constexpr int kWords = 5000; // three of espeak-ng's chunks
    for (int i = 0; i < kWords; ++i) {
        db.bodies.push_back("word" + std::to_string(i) + "\n   The text of word " +
                            std::to_string(i) + ".\n");
        db.lines.emplace_back("word" + std::to_string(i), i);
    }
    // Its name says its language, English, which the stand-in's voice reads.
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "freedict-eng-deu", db));
    const std::string source = dir.file("src/freedict-eng-deu.index");
    ASSERT_TRUE(test_support::install_fake_espeak(dir.file("bin")));
    const std::string path_var = "PATH=" + dir.file("bin") + ":" + std::getenv("PATH");
    const std::string into = dir.file("converted");
    const std::string folder = into + "/freedict-eng-deu";
    std::ofstream(dir.file("asked-1.txt")).flush();

    int status_fd = -1;
    const pid_t child =
        start({"--into", into, "--status-fd", "3", source}, dir.file("out1.txt"), &status_fd,
              {path_var, "FAKE_DIR=" + dir.path(), "FAKE_LOG=" + dir.file("asked-1.txt"),
               "FAKE_STOP_AFTER=1"});
    ASSERT_GT(child, 0);
    // Killed while espeak-ng works on, the words of its first run answered and kept.
    const bool blocked =
        vkotest::wait_until([&] { return fs::exists(dir.file("blocked")); }, 120, 20);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::ofstream(dir.file("released")).flush();
    const std::vector<std::string> told = split_lines(read_all(status_fd));
    close(status_fd);
    ASSERT_TRUE(blocked) << "espeak-ng was not run a second time";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the conversion ended before it was killed";
    EXPECT_NE(
        std::find(told.begin(), told.end(),
                  "done\tfreedict-eng-deu\t" + fs::canonical(into).string() + "/freedict-eng-deu"),
        told.end())
        << "the dictionary was told done before its pronunciations";
    // In place, searchable by its words; its key tables and pronunciation searches are not
    // offered yet.
    EXPECT_TRUE(holds(folder + "/freedict-eng-deu.dct", "search_text=Entry word is...,va\n"));
    EXPECT_FALSE(holds(folder + "/freedict-eng-deu.dct", ",pr\n"));
    EXPECT_FALSE(holds(folder + "/freedict-eng-deu.dct", ",tr\n"));
    EXPECT_TRUE(holds(folder + "/summary.txt", "pronunciations are not ready yet"));
    EXPECT_TRUE(holds(folder + "/source.txt", "unfinished="));
    // The kept results name their source first, for a later run to remove once it is gone.
    EXPECT_TRUE(holds(into + "/.freedict-eng-deu.pronunciations", "\nsource=" + source + "\n"));

    const std::vector<std::string> asked_first = lines_of(dir.file("asked-1.txt"));
    const std::set<std::string> first(asked_first.begin(), asked_first.end());
    ASSERT_FALSE(first.empty());
    ASSERT_LT(first.size(), static_cast<std::size_t>(kWords));
    // A kill may cut the last line short: such a line is no answer.
    std::string cut_word;
    for (int i = 0; i < kWords && cut_word.empty(); ++i)
        if (first.count("word" + std::to_string(i)) == 0)
            cut_word = "word" + std::to_string(i);
    std::ofstream(into + "/.freedict-eng-deu.pronunciations", std::ios::app)
        << "en-us\t" << cut_word << "\tipa-cut-sh";
    std::ofstream(dir.file("asked-2.txt")).flush();
    const ProgramRun again =
        run({"--into", into, "--status-fd", "3", source}, dir.file("out2.txt"),
            {path_var, "FAKE_DIR=" + dir.path(), "FAKE_LOG=" + dir.file("asked-2.txt")});
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(std::count_if(again.lines.begin(), again.lines.end(),
                            [](const std::string& line) { return line.rfind("done\t", 0) == 0; }),
              1)
        << ::testing::PrintToString(again.lines);
    const std::vector<std::string> asked_again = lines_of(dir.file("asked-2.txt"));
    for (const std::string& word : asked_again)
        ASSERT_EQ(first.count(word), 0u) << word << " was asked for again";
    EXPECT_EQ(first.size() + asked_again.size(), static_cast<std::size_t>(kWords))
        << "every word asked for once";
    EXPECT_NE(std::find(asked_again.begin(), asked_again.end(), cut_word), asked_again.end())
        << "the line cut short was taken as an answer";
    EXPECT_TRUE(holds(folder + "/freedict-eng-deu.dct", "search_text=Pronounced as...,pr\n"));
    EXPECT_TRUE(holds(folder + "/freedict-eng-deu.dct", "search_text=Anagram of...,tr\n"));
    EXPECT_TRUE(holds(folder + "/summary.txt", " 5000 from espeak-ng (English)"));
    EXPECT_FALSE(holds(folder + "/source.txt", "unfinished="));
    EXPECT_EQ(names_in(into),
              (std::vector<std::string>{".freedict-eng-deu.lock", "freedict-eng-deu"}))
        << "espeak-ng's kept results go once the conversion is whole";
}

// A run makes every dictionary searchable whatever espeak-ng does: with espeak-ng held at the
// first words it is asked for, every dictionary is still told done. The passes run side by
// side, so the first dictionary done may begin its pronunciations while another's first pass
// still runs: what is held to is that none waits for them.
TEST(DictimportProgram, EveryDictionaryIsSearchableBeforeAnyGetsItsPronunciations)
{
    TempDir dir;
    for (const char* name : {"freedict-eng-deu", "freedict-eng-fra"}) {
        importfixture::DictdDatabase db;
        for (int i = 0; i < 50; ++i) {
            db.bodies.push_back("word" + std::to_string(i) + "\n   A text.\n");
            db.lines.emplace_back("word" + std::to_string(i), i);
        }
        ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), name, db));
    }
    const std::string into = dir.file("converted");
    int status_fd = -1;
    // espeak-ng holds its first run of words until the test has seen what was told.
    const pid_t child = start_with_fake_espeak(
        dir, {dir.file("src/freedict-eng-deu.index"), dir.file("src/freedict-eng-fra.index")},
        "FAKE_STOP_AFTER=0", &status_fd);
    ASSERT_GT(child, 0);
    const bool blocked =
        vkotest::wait_until([&] { return fs::exists(dir.file("blocked")); }, 120, 20);
    // While espeak-ng is held, what the run tells is read until both are told done.
    const std::string real = fs::canonical(into).string();
    const auto done_line = [&](const char* name) {
        return std::string("done\t") + name + "\t" + real + "/" + name + "\n";
    };
    std::string said;
    fcntl(status_fd, F_SETFL, fcntl(status_fd, F_GETFL) | O_NONBLOCK);
    if (blocked)
        vkotest::wait_until(
            [&] {
                char buffer[4096];
                for (ssize_t n; (n = read(status_fd, buffer, sizeof buffer)) > 0;)
                    said.append(buffer, static_cast<std::size_t>(n));
                return said.find(done_line("freedict-eng-deu")) != std::string::npos &&
                       said.find(done_line("freedict-eng-fra")) != std::string::npos;
            },
            120, 20);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::ofstream(dir.file("released")).flush();
    fcntl(status_fd, F_SETFL, fcntl(status_fd, F_GETFL) & ~O_NONBLOCK);
    const std::vector<std::string> told = split_lines(said + read_all(status_fd));
    close(status_fd);
    ASSERT_TRUE(blocked) << "espeak-ng was never asked for a word";
    for (const char* name : {"freedict-eng-deu", "freedict-eng-fra"}) {
        EXPECT_NE(std::find(told.begin(), told.end(),
                            std::string("done\t") + name + "\t" + real + "/" + name),
                  told.end())
            << name << " was not told searchable while espeak-ng was held: "
            << ::testing::PrintToString(told);
    }
}

// A dictionary that writes its own IPA for nearly every entry gets espeak-ng's few others in
// one pass: it is told done once, whole, not made a second time for them.
TEST(DictimportProgram, AFewWordsForEspeakAreSpokenInTheOnePass)
{
    TempDir dir;
    ASSERT_TRUE(write_mostly_pronounced(dir.file("src")));
    ASSERT_TRUE(test_support::install_fake_espeak(dir.file("bin")));
    std::ofstream(dir.file("asked.txt")).flush();
    const std::string into = dir.file("converted");
    const ProgramRun result =
        run({"--into", into, "--status-fd", "3", dir.file("src/freedict-eng-deu.index")},
            dir.file("out.txt"),
            {"PATH=" + dir.file("bin") + ":" + std::getenv("PATH"), "FAKE_DIR=" + dir.path(),
             "FAKE_LOG=" + dir.file("asked.txt")});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(std::count_if(result.lines.begin(), result.lines.end(),
                            [](const std::string& line) { return line.rfind("done\t", 0) == 0; }),
              1)
        << ::testing::PrintToString(result.lines);
    EXPECT_EQ(lines_of(dir.file("asked.txt")).size(), 5u) << "espeak-ng asked for the five";
    // Its one pass fills the whole bar: it does not stop at the first pass's fifth and leap
    // to the end.
    const bool filled = std::any_of(result.lines.begin(), result.lines.end(), [](const auto& line) {
        const std::string told = "progress\tfreedict-eng-deu\t";
        return line.rfind(told, 0) == 0 && std::stoul(line.substr(told.size())) >= 500 &&
               std::stoul(line.substr(told.size())) < 1000;
    });
    EXPECT_TRUE(filled) << ::testing::PrintToString(result.lines);
    const std::string folder = into + "/freedict-eng-deu";
    EXPECT_TRUE(holds(folder + "/freedict-eng-deu.dct", "search_text=Pronounced as...,pr\n"));
    EXPECT_TRUE(holds(folder + "/summary.txt", " 5 from espeak-ng (English)"));
}

// An English dictionary of 50 words in folder, none with a pronunciation of its own: its
// first pass leaves them all to espeak-ng's second.
bool write_unpronounced(const std::string& folder, const std::string& name)
{
    importfixture::DictdDatabase db;
    for (int i = 0; i < 50; ++i) {
        db.bodies.push_back("word" + std::to_string(i) + "\n   A text.\n");
        db.lines.emplace_back("word" + std::to_string(i), i);
    }
    return importfixture::write_dictd(folder, name, db);
}

std::size_t count_starting(const std::vector<std::string>& lines, const std::string& start)
{
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

// A dictionary left searchable by a run killed during its pronunciations is told done once
// by the next run, when it is whole, also when that run converts it beside another (each
// pass in a process of its own, its end read from its pipe); the other, new, is told done
// when searchable and again when whole.
TEST(DictimportProgram, AResumedDictionaryBesideAnotherIsToldDoneOnce)
{
    TempDir dir;
    ASSERT_TRUE(write_unpronounced(dir.file("src"), "freedict-eng-deu"));
    ASSERT_TRUE(write_unpronounced(dir.file("src"), "freedict-eng-fra"));
    const std::string resumed = dir.file("src/freedict-eng-deu.index");
    int status_fd = -1;
    // Killed while espeak-ng holds its first run of words: searchable, not whole.
    const pid_t first = start_with_fake_espeak(dir, {resumed}, "FAKE_STOP_AFTER=0", &status_fd);
    ASSERT_GT(first, 0);
    const bool blocked =
        vkotest::wait_until([&] { return fs::exists(dir.file("blocked")); }, 120, 20);
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    std::ofstream(dir.file("released")).flush();
    read_all(status_fd);
    close(status_fd);
    ASSERT_TRUE(blocked) << "espeak-ng was never asked for a word";
    const std::string into = dir.file("converted");
    ASSERT_TRUE(holds(into + "/freedict-eng-deu/source.txt", "unfinished="));

    fs::remove(dir.file("blocked"));
    // espeak-ng answers at once now (FAKE_STOP_AFTER empty: never stopped).
    const pid_t again = start_with_fake_espeak(
        dir, {resumed, dir.file("src/freedict-eng-fra.index")}, "FAKE_STOP_AFTER=", &status_fd);
    ASSERT_GT(again, 0);
    const std::vector<std::string> told = split_lines(read_all(status_fd));
    close(status_fd);
    int status = -1;
    waitpid(again, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_text(dir.file("out.txt"));
    EXPECT_EQ(count_starting(told, "done\tfreedict-eng-deu\t"), 1u)
        << ::testing::PrintToString(told);
    EXPECT_EQ(count_starting(told, "done\tfreedict-eng-fra\t"), 2u)
        << ::testing::PrintToString(told);
    for (const char* name : {"freedict-eng-deu", "freedict-eng-fra"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(holds(into + "/" + name + "/summary.txt", " 50 from espeak-ng (English)"));
        EXPECT_FALSE(holds(into + "/" + name + "/source.txt", "unfinished="));
    }
}

// Writes a dictd database "huge" into folder whose dictzip text claims in its last four bytes
// (gzip's length of what it expands to) nearly 4 GiB: a conversion expected to take more
// memory than this machine has free. Its text is short, so the claim is found false.
bool write_claiming_huge(const std::string& folder)
{
    importfixture::DictdDatabase db;
    db.bodies.push_back("huge\n   A word of a dictionary too large.\n");
    db.lines.emplace_back("huge", 0);
    if (!importfixture::write_dictd(folder, "huge", db))
        return false;
    std::fstream data(folder + "/huge.dict.dz", std::ios::in | std::ios::out | std::ios::binary);
    data.seekp(-4, std::ios::end);
    return static_cast<bool>(data.write("\xff\xff\xff\xff", 4));
}

// Waits for child to end within seconds (scaled); one that does not is killed, which fails
// the test. Its exit status, or -1.
int wait_for_end(pid_t child, double seconds)
{
    int status = 0;
    pid_t ended = 0;
    if (!vkotest::wait_until([&] { return (ended = waitpid(child, &status, WNOHANG)) != 0; },
                             seconds)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        test_support::ForcedStop("dictimport did not end its run");
        return -1;
    }
    return ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// On a machine whose free memory is smaller than what one dictionary's conversion is expected
// to take, that dictionary is still converted (here: found damaged) when it runs alone, and
// the next one waits for it to end, then is converted: the run never waits for memory that
// no pass running will give back.
TEST(DictimportProgram, ADictionaryLargerThanTheMemoryFreeStillRunsAlone)
{
    TempDir dir;
    ASSERT_TRUE(write_claiming_huge(dir.file("src")));
    importfixture::DictdDatabase small;
    small.bodies.push_back("small\n   A small word.\n");
    small.lines.emplace_back("small", 0);
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "small", small));
    dictimport::SourceDictionary huge;
    huge.data_path = dir.file("src/huge.dict.dz");
    if (dictimport::expected_peak(huge) <= dictimport::memory_for_passes())
        GTEST_SKIP() << "this machine has room for 4 GiB of text";
    int status_fd = -1;
    const pid_t child = start({"--into", dir.file("converted"), "--status-fd", "3",
                               dir.file("src/huge.index"), dir.file("src/small.index")},
                              dir.file("out.txt"), &status_fd);
    ASSERT_GT(child, 0);
    // Read on a thread of its own, so that a run that never ends does not hang the test.
    std::vector<std::string> told;
    std::thread reader([&] { told = split_lines(read_all(status_fd)); });
    const int status = wait_for_end(child, 120);
    reader.join();
    close(status_fd);
    EXPECT_EQ(status, dictimport::kSomeFailed) << read_text(dir.file("out.txt"));
    const auto at = [&](const std::string& start) {
        return std::find_if(told.begin(), told.end(),
                            [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    ASSERT_TRUE(at("failed\thuge\t") != told.end()) << ::testing::PrintToString(told);
    ASSERT_TRUE(at("done\tsmall\t") != told.end()) << ::testing::PrintToString(told);
    EXPECT_TRUE(at("failed\thuge\t") < at("begin\tsmall\t"))
        << "the small dictionary began while the huge one took all the memory: "
        << ::testing::PrintToString(told);
}

} // namespace
