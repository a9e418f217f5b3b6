// dictimport_bench.cpp: the converter over gcide (dict-gcide), run as its callers run it,
// with its pronunciations (espeak-ng on every core): the wall time, the converter's peak
// resident memory, and that peak against the expanded text it converts (peak_per_text),
// which must stay within 6: a whole gcide past it is an error. Without dict-gcide it reports
// why and measures nothing. VKO_BENCH_SMOKE=1 converts a slice of gcide (its first 800
// texts) instead of the whole; a slice is too small for its peak to tell anything, so only
// its figures are given.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/tools/dictd_source.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

using bench_support::kGcideIndex;
constexpr std::size_t kSliceTexts = 800;
constexpr double kMaxPeakPerText = 6.0;

bool smoke()
{
    return std::getenv("VKO_BENCH_SMOKE") != nullptr;
}

// The source converted: gcide itself, or a slice of its first texts written beside the
// scratch folder's other files. *text_bytes gets the size of its text.
bool source_for(const std::string& dir, std::string* source, std::uint64_t* text_bytes,
                std::string* error)
{
    dictimport::LoadedDictionary loaded;
    if (!bench_support::load_gcide(&loaded, error))
        return false;
    if (!smoke()) {
        *source = kGcideIndex;
        *text_bytes = loaded.data.size();
        return true;
    }
    *source = dir + "/slice/gcide.index";
    return bench_support::write_dictd_slice(&loaded, {kSliceTexts}, dir + "/slice", "gcide",
                                            text_bytes, error);
}

// Runs the converter on source into into; its exit status, -1 when it did not exit.
int run_converter(const std::string& source, const std::string& into)
{
    std::vector<std::string> args = {DICTIMPORT_PROGRAM, "--quiet", "--into", into, source};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Dictimport_GcideWithPronunciations(benchmark::State& state)
{
    struct stat info {};
    if (stat(kGcideIndex, &info) != 0) {
        state.SetLabel("skipped: dict-gcide is not installed (scripts/install-deps installs it)");
        for (auto _ : state) {
        }
        return;
    }
    test_support::ScratchDir dir("dictimport_bench");
    std::string source;
    std::uint64_t text_bytes = 0;
    std::string error;
    if (!source_for(dir.path(), &source, &text_bytes, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = run_converter(source, dir.path() + "/converted");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            state.SkipWithError("the converter failed");
            return;
        }
    }
    // The largest resident set of the converter processes run (this one's children).
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const double peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const double text_mb = static_cast<double>(text_bytes) / (1024.0 * 1024.0);
    state.counters["seconds"] = seconds / static_cast<double>(state.iterations());
    state.counters["peak_mb"] = peak_mb;
    state.counters["text_mb"] = text_mb;
    const double peak_per_text = text_mb > 0 ? peak_mb / text_mb : 0;
    state.counters["peak_per_text"] = peak_per_text;
    state.SetBytesProcessed(static_cast<std::int64_t>(text_bytes) * state.iterations());
    if (!smoke() && peak_per_text > kMaxPeakPerText) {
        char why[128];
        std::snprintf(why, sizeof why,
                      "the converter's peak resident memory is %.2f times the text (at most %.0f)",
                      peak_per_text, kMaxPeakPerText);
        state.SkipWithError(why);
    }
}

BENCHMARK(BM_Dictimport_GcideWithPronunciations)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
