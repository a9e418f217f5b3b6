// gcide_bench.cpp: the engine over gcide as dictimport converts it, against dictd serving
// the same gcide on 127.0.0.1 (dict_server.h): a look-up with the text of every entry it
// finds, over the same 5,000 words given to dictd's DEFINE (the engine's time against the
// CPU time of dictd's connection process, ratio = engine / dictd), and "*tion" over the
// word list against a plain ends_with loop over the same words in memory (ratio = engine /
// loop, the median of many rounds; past 1.2 on whole gcide it is an error). Without
// dict-gcide, or dictd for the first, each reports why and measures nothing.
// VKO_BENCH_SMOKE=1 converts a slice of gcide (its first 2,000 texts) instead of the whole.
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/engine/dict_server.h"
#include "bench/tools/dictd_source.h"
#include "engine/datafiles.h"
#include "engine/entrytext.h"
#include "engine/resultlist.h"
#include "engine/scan.h"
#include "engine/wordindex.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/sources.h"
#include "tests/support/asked_dictionary.h"

namespace {

using bench_support::kGcideData;
using bench_support::kGcideIndex;
constexpr std::size_t kSliceTexts = 2000;
constexpr std::size_t kLookupWords = 5000;
constexpr int kTionRounds = 301;
constexpr double kMaxTionRatio = 1.2;

bool smoke()
{
    return std::getenv("VKO_BENCH_SMOKE") != nullptr;
}

bool file_exists(const char* path)
{
    struct stat info {};
    return stat(path, &info) == 0;
}

std::string lower(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return word;
}

struct Setup {
    std::string skip; // why nothing can be measured; empty when it can
    std::string dir;
    std::vector<std::string> lookups;   // the words looked up on both sides
    std::vector<std::string> word_list; // the "va" words, for the plain loop
    bench_support::DictServer* server = nullptr;
    std::string server_problem; // why dictd cannot run; empty when it runs
};

const Setup& setup()
{
    static Setup* made = [] {
        auto* s = new Setup;
        if (!file_exists(kGcideIndex) || !file_exists(kGcideData)) {
            s->skip = "dict-gcide is not installed (scripts/install-deps installs it)";
            return s;
        }
        s->dir = test_support::make_scratch_dir("gcide_bench");
        if (s->dir.empty()) {
            s->skip = "cannot make a temporary folder";
            return s;
        }
        chmod(s->dir.c_str(), 0755); // dictd reads its configuration as another user
        std::atexit([] {
            delete setup().server;
            test_support::remove_scratch_dir(setup().dir);
        });
        std::string source = kGcideIndex;
        if (smoke()) {
            dictimport::LoadedDictionary whole;
            std::uint64_t text_bytes = 0;
            if (!bench_support::load_gcide(&whole, &s->skip) ||
                !bench_support::write_dictd_slice(&whole, {kSliceTexts}, s->dir + "/slice", "gcide",
                                                  &text_bytes, &s->skip))
                return s;
            source = s->dir + "/slice/gcide.index";
        }
        const dictimport::Located located = dictimport::locate_sources(source);
        dictimport::LoadedDictionary loaded;
        if (located.found.size() != 1 ||
            !dictimport::load_dictionary(located.found[0], &loaded, &s->skip))
            return s;
        std::vector<std::string> index_words;
        for (const dictimport::SourceRecord& record : loaded.records)
            if (record.word.rfind("00-", 0) != 0)
                index_words.push_back(record.word);
        dictimport::Conversion conversion;
        dictimport::ConvertOptions options;
        options.speech = false;
        options.work_dir = s->dir;
        if (!dictimport::build_conversion(located.found[0], &loaded, options, &conversion,
                                          &s->skip) ||
            !dictimport::write_conversion(&conversion, s->dir + "/gcide", &s->skip))
            return s;
        if (DataFilesPresent(test_support::asked_state(), "", (s->dir + "/gcide").c_str()) != 0) {
            s->skip = "cannot open the converted gcide";
            return s;
        }
        const std::size_t step = std::max<std::size_t>(1, index_words.size() / kLookupWords);
        for (std::size_t i = 0; i < index_words.size() && s->lookups.size() < kLookupWords;
             i += step)
            s->lookups.push_back(index_words[i]);
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        if (index_block_range(test_support::asked_state(), "va", kBlockSize, &first, &last)) {
            WordWalker walker(test_support::asked_state(), first, last, kBlockSize);
            while (walker.next())
                s->word_list.emplace_back(walker.word(), walker.length());
        }
        if (!file_exists(bench_support::kDictd)) {
            s->server_problem = "dictd is not installed (scripts/install-deps installs it)";
            return s;
        }
        s->server = new bench_support::DictServer(s->dir, "gcide", kGcideData, kGcideIndex,
                                                  &s->server_problem);
        return s;
    }();
    return *made;
}

// What cannot be measured is said in the label, and nothing is timed.
bool skipped(benchmark::State& state, const std::string& why)
{
    if (why.empty())
        return false;
    state.SetLabel("skipped: " + why);
    for (auto _ : state) {
    }
    return true;
}

// A look-up as the program makes one: the word list's entries for the word, lower case,
// and the text of each.
long look_up_with_text(const std::string& word)
{
    ResultList list;
    if (find_word(test_support::asked_state(), &list, lower(word).c_str(), "va", kBlockSize) == 0)
        return 0;
    long found = 0;
    ResultCursor cursor(test_support::asked_state(), &list);
    std::uint32_t length = 0;
    for (cursor.start(); !cursor.at_end(); cursor.advance()) {
        benchmark::DoNotOptimize(
            entry_text_bounded(test_support::asked_state(), cursor.value(), kBlockSize, &length));
        ++found;
    }
    return found;
}

void BM_Gcide_LookupWithText_VersusDictd(benchmark::State& state)
{
    const Setup& s = setup();
    if (skipped(state, s.skip) || skipped(state, s.server_problem))
        return;
    using Clock = std::chrono::steady_clock;
    Clock::duration engine_time{};
    long engine_found = 0;
    long dictd_found = 0;
    const std::int64_t cpu_before = s.server->cpu_ns();
    std::int64_t rounds = 0;
    for (auto _ : state) {
        // One round is the whole list of words, on both sides.
        for (const std::string& word : s.lookups) {
            const auto t0 = Clock::now();
            engine_found += look_up_with_text(word);
            engine_time += Clock::now() - t0;
            dictd_found += s.server->command("DEFINE gcide \"" + word + "\"");
        }
        ++rounds;
    }
    const double n = static_cast<double>(rounds) * static_cast<double>(s.lookups.size());
    const double engine_us = std::chrono::duration<double, std::micro>(engine_time).count() / n;
    const double dictd_us = static_cast<double>(s.server->cpu_ns() - cpu_before) / 1000.0 / n;
    state.counters["words"] = static_cast<double>(s.lookups.size());
    state.counters["engine_us"] = engine_us;
    state.counters["dictd_cpu_us"] = dictd_us;
    state.counters["ratio"] = dictd_us > 0 ? engine_us / dictd_us : 0;
    state.counters["engine_entries"] =
        static_cast<double>(engine_found) / static_cast<double>(rounds);
    state.counters["dictd_definitions"] =
        static_cast<double>(dictd_found) / static_cast<double>(rounds);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// "*tion" as the program scans the word list: the offsets of its words that match.
long scan_tion()
{
    ResultList list;
    regex_scan(test_support::asked_state(), &list, "*tion", "va", kBlockSize);
    return static_cast<long>(list.values.count());
}

long loop_tion(const std::vector<std::string>& words)
{
    long count = 0;
    for (const std::string& word : words)
        count += word.size() >= 4 && word.compare(word.size() - 4, 4, "tion") == 0 ? 1 : 0;
    benchmark::DoNotOptimize(count);
    return count;
}

// Each round times the scan and the loop one after the other, in turns first, so that
// both meet the same load of the machine and neither always finds the caches as the other
// left them; the figures are the medians over the rounds, the ratio the median of the
// rounds' own ratios, all of processor time.
void BM_Gcide_WildcardTion_VersusEndsWith(benchmark::State& state)
{
    const Setup& s = setup();
    if (skipped(state, s.skip))
        return;
    // The thread's own processor time: a round in which another process had the core
    // counts only what ran.
    const auto timed = [](auto&& run, long* found) {
        const double t0 = thread_cpu_ms();
        *found = run();
        return thread_cpu_ms() - t0;
    };
    std::vector<double> engine_ms;
    std::vector<double> loop_ms;
    std::vector<double> ratios;
    long engine_found = 0;
    long loop_found = 0;
    bool engine_first = true;
    for (auto _ : state) {
        double engine = 0;
        double loop = 0;
        if (engine_first) {
            engine = timed(scan_tion, &engine_found);
            loop = timed([&] { return loop_tion(s.word_list); }, &loop_found);
        } else {
            loop = timed([&] { return loop_tion(s.word_list); }, &loop_found);
            engine = timed(scan_tion, &engine_found);
        }
        engine_first = !engine_first;
        engine_ms.push_back(engine);
        loop_ms.push_back(loop);
        ratios.push_back(loop > 0 ? engine / loop : 0);
    }
    const double ratio = median(ratios);
    state.counters["words"] = static_cast<double>(s.word_list.size());
    state.counters["engine_ms"] = median(engine_ms);
    state.counters["ends_with_ms"] = median(loop_ms);
    state.counters["ratio"] = ratio;
    state.counters["engine_found"] = static_cast<double>(engine_found);
    state.counters["ends_with_found"] = static_cast<double>(loop_found);
    if (engine_found != loop_found) {
        state.SkipWithError("the scan and the loop found different counts");
    } else if (!smoke() && ratio > kMaxTionRatio) {
        char why[96];
        std::snprintf(why, sizeof why, "*tion takes %.2f times the plain loop (at most %.1f)",
                      ratio, kMaxTionRatio);
        state.SkipWithError(why);
    }
}

BENCHMARK(BM_Gcide_LookupWithText_VersusDictd)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Gcide_WildcardTion_VersusEndsWith)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTionRounds);

} // namespace
