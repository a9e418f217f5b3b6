// dictimport_markup_bench.cpp: the converter over StarDict dictionaries of one HTML entry
// whose markup is hostile: a text of '&' that begins no entity, a text of '<' that no '>'
// closes, and "<b></i>" again and again (every bold left open, every closing tag of a name
// not open). Each is converted at one size and at twice that size, and the larger must cost at
// most kMaxRatio times the smaller in processor time: reading markup is linear in it. Past that
// is an error. Both sizes are converted a few times, one after the other, each time in a process
// of its own, and the middle ratio taken: a busy machine makes single times wander.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/sources.h"
#include "tools/importfixture/fixture_writer.h"

namespace {

constexpr double kMaxRatio = 2.5;

// The markup of a case at about the size given.
using Markup = std::string (*)(std::size_t bytes);

std::string ampersands(std::size_t bytes)
{
    return std::string(bytes, '&');
}

std::string open_angles(std::size_t bytes)
{
    return std::string(bytes, '<');
}

std::string unmatched_closings(std::size_t bytes)
{
    std::string markup;
    markup.reserve(bytes + 7);
    while (markup.size() < bytes)
        markup += "<b></i>";
    return markup;
}

// The processor time of converting a dictionary whose one entry is that markup; -1 when it
// did not convert. The conversion runs in a child process of its own, so that each starts
// with the same memory as a converter does, none of it taken over from the one before.
double convert_seconds(const std::string& folder, const std::string& markup)
{
    importfixture::StarDictDictionary dictionary;
    dictionary.bookname = std::string("Markup");
    dictionary.type_sequence = std::string(1, 'h');
    dictionary.chunk_length = 60000;
    importfixture::StarDictRecord record;
    record.word = "word";
    record.parts.emplace_back('h', markup);
    dictionary.records.push_back(std::move(record));
    if (!importfixture::write_stardict(folder, "markup", dictionary))
        return -1;
    const dictimport::Located located = dictimport::locate_sources(folder + "/markup.ifo");
    if (located.found.size() != 1)
        return -1;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        dictimport::LoadedDictionary loaded;
        dictimport::Conversion conversion;
        dictimport::ConvertOptions options;
        options.speech = false;
        options.work_dir = folder;
        std::string error;
        const bool converted =
            dictimport::load_dictionary(located.found[0], &loaded, &error) &&
            dictimport::build_conversion(located.found[0], &loaded, options, &conversion, &error);
        if (!converted)
            std::fprintf(stderr, "%s\n", error.c_str());
        _exit(converted ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The middle one of the times.
double median(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

void markup_case(benchmark::State& state, Markup make, std::size_t bytes)
{
    const int rounds = std::getenv("VKO_BENCH_SMOKE") != nullptr ? 3 : 5;
    test_support::ScratchDir dir("dictimport_markup_bench");
    const std::string once = make(bytes);
    const std::string twice = make(2 * bytes);
    std::vector<double> once_runs;
    std::vector<double> twice_runs;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            once_runs.push_back(convert_seconds(dir.path(), once));
            twice_runs.push_back(convert_seconds(dir.path(), twice));
            if (once_runs.back() < 0 || twice_runs.back() < 0) {
                state.SkipWithError("the dictionary did not convert");
                return;
            }
        }
    }
    // Each round's two sizes run side by side in time, under the same load: the ratio taken is
    // the middle one of the rounds'.
    std::vector<double> ratios;
    for (std::size_t k = 0; k < once_runs.size(); ++k)
        ratios.push_back(twice_runs[k] / once_runs[k]);
    state.counters["once_cpu_s"] = median(once_runs);
    state.counters["twice_cpu_s"] = median(twice_runs);
    const double ratio = median(ratios);
    state.counters["ratio"] = ratio;
    state.SetBytesProcessed(static_cast<std::int64_t>(3 * bytes) * state.iterations());
    if (ratio > kMaxRatio) {
        char why[128];
        std::snprintf(why, sizeof why,
                      "twice the markup takes %.2f times the processor time (at most %.1f)", ratio,
                      kMaxRatio);
        state.SkipWithError(why);
    }
}

void BM_Markup_Ampersands(benchmark::State& state)
{
    markup_case(state, ampersands, 1u << 20);
}

void BM_Markup_OpenAngles(benchmark::State& state)
{
    markup_case(state, open_angles, 1u << 20);
}

void BM_Markup_UnmatchedClosings(benchmark::State& state)
{
    markup_case(state, unmatched_closings, 400u << 10);
}

BENCHMARK(BM_Markup_Ampersands)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Markup_OpenAngles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Markup_UnmatchedClosings)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
