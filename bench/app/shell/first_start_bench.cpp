// first_start_bench.cpp: a user's first start of the installed program with dictionaries to
// convert (jargon, gcide, freedict's German-English and a French StarDict dictionary in the
// shape of Littré), against a first start with none, on a private X server. The program runs
// as installed (the converter beside it, a dictionary of the installation's to open) with a
// new home folder each time and the system's dictionaries in a folder of the benchmark's own
// (XDG_DATA_DIRS).
//
// Each start is measured until its main window is mapped and has drawn itself: the Damage
// extension on that window alone, as the conversion's own window keeps drawing its progress
// beside it, until nothing is drawn into it for half a second. What it draws once a
// dictionary has joined it is the dictionary's, not the start's. What is checked is counted,
// never the time on the clock, which the machine's other load moves:
// - the program's processor time (its threads', read from /proc at the window's last
//   drawing) with dictionaries to convert at most 1.2 times that without;
// - the window came before the conversion ended: when it was drawn, not every dictionary was
//   converted whole.
// - the program ends by itself, with status 0, on a TERM sent to it and its converter together
//   (as a logout sends it): one that has to be killed is an error.
// The times on the clock are given as counters. Without the dictionaries' packages the
// benchmark says which is missing and measures nothing; without Xvfb it reports an error.
// VKO_BENCH_SMOKE=1 starts once each, with slices of the dictionaries, and checks only that
// the window came before the conversion ended.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/tools/dictd_source.h"
#include "bench_dictionary.h"
#include "engine/converted_version.h"
#include "tests/platform/vkobase/xvfb_test_support.h"
#include "tests/support/scratch_dir.h"
#include "tools/importfixture/fixture_writer.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMaxCpuRatio = 1.2;
constexpr std::size_t kFrenchEntries = 78000;
constexpr std::size_t kSliceTexts = 1000;
constexpr const char* kDictd[] = {"jargon", "gcide", "freedict-deu-eng"};
constexpr std::size_t kDictionaries = 4;

bool smoke()
{
    return std::getenv("VKO_BENCH_SMOKE") != nullptr;
}

// The system's dictionaries: dictd's installed ones linked (smoke: slices of them written)
// into system/dictd, and the French one written into system/stardict/dic/littre.
bool write_system(const fs::path& system, std::string* why)
{
    std::error_code error;
    fs::create_directories(system / "dictd", error);
    for (const char* name : kDictd) {
        const std::string installed = std::string("/usr/share/dictd/") + name;
        if (!smoke()) {
            for (const char* ending : {".index", ".dict.dz"})
                fs::create_symlink(installed + ending,
                                   system / "dictd" / (name + std::string(ending)), error);
            continue;
        }
        const dictimport::Located located = dictimport::locate_sources(installed + ".index");
        dictimport::LoadedDictionary loaded;
        std::uint64_t bytes = 0;
        if (located.found.size() != 1 ||
            !dictimport::load_dictionary(located.found[0], &loaded, why) ||
            !bench_support::write_dictd_slice(&loaded, {kSliceTexts, 1}, (system / "dictd").string(),
                                              name, &bytes, why))
            return false;
    }
    const importfixture::StarDictDictionary french =
        importfixture::french_dictionary(smoke() ? kSliceTexts : kFrenchEntries);
    if (error || !importfixture::write_stardict((system / "stardict/dic/littre").string(), "littre",
                                                french)) {
        *why = "cannot write the system's dictionaries into " + system.string();
        return false;
    }
    return true;
}

// A window the observer asks about may be gone by then (BadWindow): that is no fault of the
// run, which Xlib's own handler would end.
int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}

// The server, an observer connection that sees top-level windows mapped, and the installation:
// the program and the converter in root/prefix/<libexec>/tavlincd, the benchmarks' dictionary
// as the installation's, and the two system folders.
struct Stage {
    vkotest::Xvfb server;
    Display* observer = nullptr;
    int damageEvent = 0;
    std::string root;
    fs::path program, none, four;
    std::string why;     // empty when the stage is ready
    std::string missing; // a package not installed: skipped

    Stage()
    {
        for (const char* name : kDictd)
            if (!fs::exists(std::string("/usr/share/dictd/") + name + ".index")) {
                missing = std::string("dict-") + name +
                          " is not installed (scripts/install-deps installs it)";
                return;
            }
        why = vkotest::start_xvfb(server);
        if (!why.empty())
            return;
        XSetErrorHandler(ignore_x_error);
        observer = XOpenDisplay(server.display().c_str());
        int errorBase = 0;
        if (observer == nullptr || !XDamageQueryExtension(observer, &damageEvent, &errorBase)) {
            why = "cannot watch the private X server's windows being drawn";
            return;
        }
        XSelectInput(observer, DefaultRootWindow(observer), SubstructureNotifyMask);
        root = test_support::make_scratch_dir("vko_first_start_bench_");
        if (root.empty()) {
            why = "cannot make the benchmark's folder";
            return;
        }
        const fs::path prefix = fs::path(root) / "prefix";
        const fs::path folder = prefix / TAVLIN_LIBEXECDIR / "tavlincd";
        program = folder / "TavlinCD";
        none = fs::path(root) / "none";
        four = fs::path(root) / "four";
        std::error_code error;
        fs::create_directories(folder, error);
        fs::create_directories(none, error);
        for (const auto& [from, to] :
             {std::pair{TAVLINCD_PATH, program}, std::pair{DICTIMPORT_PATH, folder / "dictimport"}})
            fs::copy_file(from, to, error);
        if (error)
            why = "cannot install the program into " + folder.string();
        else if (!benchdictionary::write(
                     (prefix / TAVLIN_DATADIR / "tavlincd/dictionaries/bench").string()))
            why = "cannot write the installation's dictionary";
        else
            write_system(four, &why);
    }
    ~Stage()
    {
        if (observer != nullptr)
            XCloseDisplay(observer);
        test_support::remove_scratch_dir(root);
    }
};

std::unique_ptr<Stage> theStage;
Stage& stage()
{
    if (!theStage)
        theStage = std::make_unique<Stage>();
    return *theStage;
}

bool has_title(Display* display, Window window, const char* title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr)
        return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

// The processor seconds the process has taken in its own threads, from /proc: each thread's
// time on a processor in nanoseconds (schedstat), as the ticks of /proc/PID/stat are too
// coarse for a start of some tens of milliseconds.
double own_cpu(pid_t pid)
{
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    double nanoseconds = 0;
    std::error_code error;
    for (fs::directory_iterator it(tasks, error), end; !error && it != end; it.increment(error)) {
        std::ifstream file(it->path() / "schedstat");
        double ran = 0;
        if (file >> ran)
            nanoseconds += ran;
    }
    return nanoseconds * 1e-9;
}

// A process's state and parent, from /proc; false when it is gone.
bool state_of(pid_t pid, char* state, int* parent)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close != std::string::npos &&
           std::sscanf(text.c_str() + close + 1, " %c %d", state, parent) == 2;
}

// The processes whose parent is pid.
std::vector<pid_t> children_of(pid_t pid)
{
    std::vector<pid_t> children;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    for (dirent* entry; proc && (entry = readdir(proc.get())) != nullptr;) {
        const pid_t candidate = static_cast<pid_t>(std::atoi(entry->d_name));
        char state = 0;
        int parent = 0;
        if (candidate > 0 && state_of(candidate, &state, &parent) && parent == pid)
            children.push_back(candidate);
    }
    return children;
}

// Whether the process runs yet: neither gone nor ended and waiting to be reaped.
bool runs(pid_t pid)
{
    char state = 0;
    int parent = 0;
    return state_of(pid, &state, &parent) && state != 'Z' && state != 'X';
}

// The dictionaries in place in the converted folder (a source.txt), and in *whole those of
// them converted whole (one that does not say it is unfinished).
std::size_t in_place(const fs::path& converted, std::size_t* whole)
{
    std::size_t placed = 0;
    *whole = 0;
    std::error_code error;
    for (fs::directory_iterator it(converted, error), end; !error && it != end;
         it.increment(error)) {
        std::ifstream record(it->path() / "source.txt");
        const std::string text((std::istreambuf_iterator<char>(record)),
                               std::istreambuf_iterator<char>());
        placed += text.empty() ? 0 : 1;
        *whole += !text.empty() && text.find(kConversionUnfinished) == std::string::npos ? 1 : 0;
    }
    return placed;
}

// Nothing drawn into the main window for this long: it is drawn.
constexpr auto kQuiet = std::chrono::milliseconds(500);

// One start: to its main window mapped and drawn, on the clock, the program's processor time
// then, and the dictionaries converted whole then.
struct Start {
    double mapped = 0, drawn = 0, cpu = 0;
    std::size_t whole = 0;
    bool ended = false; // the program ended by itself on TERM, with status 0
};

// Starts the installed program with a new home folder and system as the system's data folder,
// and measures until its main window is drawn; then ends it and its converter. False when the
// window never came.
bool first_start(Stage& s, const fs::path& system, Start* start)
{
    // The working folder the launcher names, in the new home folder.
    const fs::path home = fs::path(s.root) / "home";
    const fs::path work = home / ".local/share/tavlincd";
    const fs::path converted = work / "converted";
    std::error_code made;
    fs::create_directories(home, made);
    XSync(s.observer, True); // forget what earlier runs left
    const auto began = Clock::now();
    const pid_t pid = vkotest::fork_child();
    if (pid == 0) {
        setenv("DISPLAY", s.server.display().c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        setenv("XDG_DATA_DIRS", system.c_str(), 1);
        setenv("TAVLINCD_WORKING_FOLDER", work.c_str(), 1);
        if (chdir(home.c_str()) != 0)
            _exit(126);
        execl(s.program.c_str(), s.program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return false;
    const vkotest::Deadline give_up(60);
    Damage damage = 0;
    Clock::time_point mapped{}, drawn{};
    bool came = false;
    while (!give_up.passed()) {
        while (XPending(s.observer) > 0) {
            XEvent event;
            XNextEvent(s.observer, &event);
            const bool drawing = damage != 0 && event.type == s.damageEvent + XDamageNotify;
            const bool maps =
                damage == 0 && event.type == MapNotify &&
                has_title(s.observer, event.xmap.window, benchdictionary::kReferenceName);
            if (maps)
                damage = XDamageCreate(s.observer, event.xmap.window, XDamageReportRawRectangles);
            if (!maps && !drawing)
                continue;
            // Once a dictionary has joined the program, the window's drawing is the
            // dictionary's, no longer the start's.
            std::size_t whole = 0;
            if (in_place(converted, &whole) != 0 && !maps)
                continue;
            drawn = Clock::now();
            if (maps)
                mapped = drawn;
            start->cpu = own_cpu(pid);
            start->whole = whole;
        }
        if (damage != 0 && Clock::now() - drawn >= kQuiet) {
            came = true;
            break;
        }
        pollfd fd{ConnectionNumber(s.observer), POLLIN, 0};
        poll(&fd, 1, 10);
    }
    // The damage object goes with the window.
    // The converter runs in a group of its own, with espeak-ng under it: it is ended with the
    // program, before its home folder goes.
    const std::vector<pid_t> converters = children_of(pid);
    // Both together, as a logout ends them: the program ends, whatever it hears of the
    // converter meanwhile (a program that has to be killed fails the benchmark).
    kill(pid, SIGTERM);
    for (const pid_t converter : converters)
        kill(-converter, SIGTERM);
    start->ended = vkotest::wait_for(pid, 60) == 0;
    vkotest::wait_until([&] { return std::none_of(converters.begin(), converters.end(), runs); });
    std::error_code error;
    fs::remove_all(home, error);
    start->mapped = std::chrono::duration<double>(mapped - began).count();
    start->drawn = std::chrono::duration<double>(drawn - began).count();
    return came;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A run that misses its goal is reported as an error, whose line shows no counters: they
// are printed on the error stream, so that the figures that missed are seen.
void print_counters(const benchmark::State& state)
{
    for (const auto& [name, counter] : state.counters)
        std::fprintf(stderr, "%s=%g\n", name.c_str(), static_cast<double>(counter));
}

// Each iteration starts the program with nothing to convert, then with the four, so that both
// meet the same load. The counters are medians over the iterations.
void BM_FirstStartWithDictionariesToConvert(benchmark::State& state)
{
    Stage& s = stage();
    if (!s.missing.empty()) {
        state.SetLabel("skipped: " + s.missing);
        for (auto _ : state) {
        }
        return;
    }
    if (!s.why.empty()) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    // A first start unmeasured: the program's files are read from the disk once.
    Start warm;
    first_start(s, s.none, &warm);
    std::vector<double> cpu, drawn, mapped, noneCpu, noneDrawn, noneMapped;
    std::size_t mostWhole = 0;
    for (auto _ : state) {
        Start none, four;
        if (!first_start(s, s.none, &none) || !first_start(s, s.four, &four)) {
            state.SkipWithError("a main window was not shown and drawn within 60 seconds");
            return;
        }
        if (!none.ended || !four.ended) {
            state.SkipWithError("the program did not end on TERM with status 0");
            return;
        }
        state.SetIterationTime(four.drawn);
        noneCpu.push_back(none.cpu);
        noneDrawn.push_back(none.drawn);
        noneMapped.push_back(none.mapped);
        cpu.push_back(four.cpu);
        drawn.push_back(four.drawn);
        mapped.push_back(four.mapped);
        mostWhole = std::max(mostWhole, four.whole);
    }
    const double ratio = Median(noneCpu) > 0 ? Median(cpu) / Median(noneCpu) : 0;
    state.counters["cpu_ms"] = Median(cpu) * 1e3;
    state.counters["none_cpu_ms"] = Median(noneCpu) * 1e3;
    state.counters["cpu_ratio"] = ratio;
    state.counters["ms"] = Median(drawn) * 1e3;
    state.counters["none_ms"] = Median(noneDrawn) * 1e3;
    state.counters["ratio"] = Median(drawn) / Median(noneDrawn);
    state.counters["mapped_ms"] = Median(mapped) * 1e3;
    state.counters["none_mapped_ms"] = Median(noneMapped) * 1e3;
    state.counters["whole_at_window"] = static_cast<double>(mostWhole);
    char why[200] = "";
    // One start of each, among the test command's other tests, cannot tell a fifth apart on
    // some tens of milliseconds: the ratio is checked in full runs, on the medians.
    if (!smoke() && (ratio > kMaxCpuRatio || Median(noneCpu) <= 0))
        std::snprintf(why, sizeof why,
                      "the start with dictionaries to convert took %.2f times the processor "
                      "time of one without (at most %.1f)",
                      ratio, kMaxCpuRatio);
    else if (mostWhole >= kDictionaries)
        std::snprintf(why, sizeof why, "the main window came only once the conversion had ended");
    if (why[0] != '\0') {
        print_counters(state);
        state.SkipWithError(why);
    }
}

int iterations()
{
    return smoke() ? 1 : 5;
}

BENCHMARK(BM_FirstStartWithDictionariesToConvert)
    ->UseManualTime()
    ->Iterations(iterations())
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theStage.reset();
    return 0;
}
