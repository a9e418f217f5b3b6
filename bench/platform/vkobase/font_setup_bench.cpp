// The font set-up at start alone, in a fresh process each time: the library's, which checks
// that every font folder's cache is current, beside the same configuration built without that
// check (fontconfig directly), as it was before the check. The library's is timed twice: at a
// start like the one before, where the check that passed then holds and a stat of each folder
// shows it, and at the first start after a cache was written, where it reads every cache. All
// run under a private root (fontconfig's sysroot) in a temporary folder, whose font folders
// mirror the system's through links and whose caches are written once before timing, so
// nothing outside that folder is read for caches or written. Each child reports the time of
// its set-up, its processor time and its minor page faults; the fork and the exit are not
// timed.
//
// Even with no check at all, a set-up made in the library costs some 0.3 ms more here than
// fontconfig called from the benchmark (its first calls bind the library's symbols and fault
// its pages into the child). Measured against that, on the shared 8-core machine at load 15,
// paired children, medians of processor time over the unchecked set-up: no check +0.68 ms,
// the check reading every cache +1.16 ms, the check seen by stats +0.77 ms (system calls per
// start: openat 65 and stat 54, against 64 and 34 without the check and 128 and 83 with
// every cache read).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "../../../platform/vkobase/src/font_face.h"

namespace {

namespace fs = std::filesystem;

// The system's font folders, mirrored under the private root (each made there, empty when the
// system has none, so that the check sees a cache for every folder it finds).
constexpr const char* kSystemFonts[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

// The configuration of the set-up without the check: the same folders and shared caches.
constexpr char kUncheckedXml[] =
    "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts</dir>"
    "<dir>/usr/local/share/fonts</dir><dir prefix=\"xdg\">fonts</dir>"
    "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
    "</fontconfig>";

void set_up_unchecked()
{
    FcConfig* config = FcConfigCreate();
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kUncheckedXml),
                                       FcTrue) &&
        FcConfigBuildFonts(config) && FcConfigSetCurrent(config))
        return;
    FcConfigDestroy(config);
}

struct Result {
    double seconds = 0;
    double cpu_seconds = 0; // user and system
    long faults = 0;
};

double cpu_seconds(const rusage& usage)
{
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs set_up in a new process and answers how long it took there; false when the child failed.
bool time_in_child(void (*set_up)(), Result* result)
{
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        rusage before {};
        getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        set_up();
        Result measured;
        measured.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        measured.cpu_seconds = cpu_seconds(after) - cpu_seconds(before);
        measured.faults = after.ru_minflt - before.ru_minflt;
        _exit(write(ends[1], &measured, sizeof measured) == sizeof measured ? 0 : 1);
    }
    close(ends[1]);
    const bool read_all =
        child > 0 && read(ends[0], result, sizeof *result) == static_cast<ssize_t>(sizeof *result);
    close(ends[0]);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0 && read_all;
}

void set_up_library() { vkobase::font::prepare_fonts(); }

// The private root: the system's font folders mirrored by links to their files, the user's
// folders inside it, every cache written, and the library's check passed once.
struct Root {
    std::string path;
    std::string why; // empty when ready

    Root()
    {
        path = (fs::temp_directory_path() / "vko_font_setup_XXXXXX").string();
        if (mkdtemp(path.data()) == nullptr) {
            why = "cannot make a temporary folder";
            return;
        }
        std::error_code error;
        fs::create_directories(fs::path(path) / "var/cache/fontconfig", error);
        for (const char* system : kSystemFonts) {
            const fs::path fonts = fs::path(path + system);
            fs::create_directories(fonts, error);
            if (error || !fs::is_directory(system))
                continue;
            for (fs::recursive_directory_iterator it(system, error), end; !error && it != end;
                 it.increment(error)) {
                const fs::path mirrored = fonts / fs::relative(it->path(), system);
                if (it->is_directory())
                    fs::create_directories(mirrored, error);
                else
                    fs::create_symlink(it->path(), mirrored, error);
            }
        }
        if (error) {
            why = "cannot mirror the font folders: " + error.message();
            return;
        }
        setenv("FONTCONFIG_SYSROOT", path.c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (path + "/cache").c_str(), 1);
        Result ignored;
        if (!time_in_child(set_up_unchecked, &ignored) || !time_in_child(set_up_library, &ignored))
            why = "cannot write the font caches";
    }
    ~Root()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }

    // A cache written since the last start, as by fc-cache: the shared cache folder changes.
    void cache_written() const
    {
        utimensat(AT_FDCWD, (path + "/var/cache/fontconfig").c_str(), nullptr, 0);
    }
};

std::unique_ptr<Root> theRoot;

void font_setup(benchmark::State& state, void (*set_up)(), bool cache_written = false)
{
    if (!theRoot)
        theRoot = std::make_unique<Root>();
    if (!theRoot->why.empty()) {
        state.SkipWithError(theRoot->why.c_str());
        return;
    }
    long faults = 0;
    double cpu = 0;
    for (auto _ : state) {
        if (cache_written) {
            state.PauseTiming();
            theRoot->cache_written();
            state.ResumeTiming();
        }
        Result result;
        if (!time_in_child(set_up, &result)) {
            state.SkipWithError("the set-up failed in its process");
            return;
        }
        state.SetIterationTime(result.seconds);
        cpu += result.cpu_seconds;
        faults += result.faults;
    }
    state.counters["cpu_us"] =
        benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults),
                                                  benchmark::Counter::kAvgIterations);
}

// A start like the last one: the check that passed then holds, seen with stats alone.
void BM_FontSetUp_Library(benchmark::State& state) { font_setup(state, set_up_library); }
// The first start after a font cache was written: every cache is read to check it.
void BM_FontSetUp_Library_AfterCacheWritten(benchmark::State& state)
{
    font_setup(state, set_up_library, true);
}
void BM_FontSetUp_WithoutCheck(benchmark::State& state) { font_setup(state, set_up_unchecked); }

BENCHMARK(BM_FontSetUp_Library)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontSetUp_Library_AfterCacheWritten)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontSetUp_WithoutCheck)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
