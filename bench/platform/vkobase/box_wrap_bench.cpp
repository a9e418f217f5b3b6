// The layout of a message box whose text is one long line: a word of N characters with no
// blank (a file's line quoted whole), and N characters of words, each laid out and closed at
// once, headless. The time grows with N alone: the text is measured character by character,
// each distinct character once, and the box holds only what fits on the screen. The last
// benchmark fails when a deep path's time per character grows with its length.
//
// In the sanitizer build on the shared 8-core machine: one word of 10 k, 100 k and 1 M
// characters 2, 17 and 213 ms; words of as many characters 3.4, 36 and 365 ms. A program start
// whose description holds such a line shows its warning after the same 1.0 to 1.3 s as a start
// without it.
#include <algorithm>
#include <cstdarg>
#include <limits>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/thread_cpu.h"
#include "vkobase/testing.h"
#include "vkobase/vkobase.h"

namespace {

void close_at_once(WINDOW dialog, const char *, void *) {
    EVENT ev{};
    ev.type = E_CLOSE;
    vkov_test_post_event(dialog, &ev);
}

void warn(const char *format, ...) {
    va_list args;
    va_start(args, format);
    vkov_dm_post_warning(format, args);
    va_end(args);
}

void lay_out(benchmark::State &state, const std::string &text) {
    vkov_test_reset_all();
    vkov_dm_test_set_box_hook(close_at_once, nullptr);
    for (auto _ : state)
        warn("demo.dct line 90: unknown key \"%s\"", text.c_str());
    state.SetComplexityN(static_cast<benchmark::IterationCount>(text.size()));
    vkov_test_reset_all();
}

void BM_BoxOfOneLongWord(benchmark::State &state) {
    lay_out(state, std::string(static_cast<std::size_t>(state.range(0)), 'x'));
}
BENCHMARK(BM_BoxOfOneLongWord)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_BoxOfManyWords(benchmark::State &state) {
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0)))
        text += "word ";
    lay_out(state, text);
}
BENCHMARK(BM_BoxOfManyWords)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity()
    ->Unit(benchmark::kMillisecond);

// The growth of the time per character from a path of 10,000 characters to one of 100,000,
// in one run: about 1 when laying a box out takes time linear in its text, about 10 when it
// takes time that grows as the square. The time is the thread's processor time, which other
// processes on a busy machine do not add to; each size is laid out kRuns times and its
// fastest time kept, so that cache misses after another process ran count less. A growth
// past kMostGrowth is an error.
constexpr double kMostGrowth = 4.0;
constexpr int kRuns = 5;

std::string deep_path(std::size_t size)
{
    std::string path;
    while (path.size() < size)
        path += "/Folder-" + std::to_string(path.size());
    return path.substr(0, size);
}

double seconds_per_character(const std::string& text)
{
    double fastest = std::numeric_limits<double>::infinity();
    for (int run = 0; run < kRuns; ++run) {
        const double start = bench::thread_cpu_seconds();
        warn("Cannot read %s: Permission denied.", text.c_str());
        fastest = std::min(fastest, bench::thread_cpu_seconds() - start);
    }
    return fastest / static_cast<double>(text.size());
}

void BM_BoxOfADeepPathStaysLinear(benchmark::State& state)
{
    vkov_test_reset_all();
    vkov_dm_test_set_box_hook(close_at_once, nullptr);
    const std::string small = deep_path(10000), large = deep_path(100000);
    warn("%s", "fonts and faces ready");
    for (auto _ : state) {
        const double growth = seconds_per_character(large) / seconds_per_character(small);
        state.counters["growth"] = growth;
        if (growth > kMostGrowth) {
            state.SkipWithError("the time per character grew past 4 times from 10,000 "
                                "characters to 100,000: laying a box out is not linear");
            break;
        }
    }
    vkov_test_reset_all();
}
BENCHMARK(BM_BoxOfADeepPathStaysLinear)->Unit(benchmark::kMillisecond);

} // namespace
