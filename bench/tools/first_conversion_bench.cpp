// first_conversion_bench.cpp: the converter over the dictionaries a user's first start
// converts: jargon, a French StarDict dictionary in the shape of Littré (written here), gcide
// and freedict's German-English, each run as the program runs it (with a status pipe, and
// espeak-ng for the pronunciations), smallest first as the program takes them.
//
// Checked, as processor time and memory, never as the time on the clock, which measures the
// machine's other load as much as the converter:
// - gcide searchable by its entry words (the converter's first "done") within 10 s of
//   processor time: the converter's and its children's, read from /proc at that line;
// - all four with every search within 60 s on 8 cores. A run converts the four side by side,
//   each dictionary's own work one step after another while espeak-ng's processes share the
//   cores. A schedule that leaves no core idle while work is ready ends within the work of all
//   divided by the cores, plus the longest chain: the dictionary whose own processor time and
//   its espeak-ng's divided by the cores is the longest. That bound is what is checked;
// - the converter's peak resident memory at most 6 times the dictionary's expanded text.
// Times on the clock are given as counters. Without dict-gcide, dict-jargon or
// dict-freedict-deu-eng the benchmark says which is missing and measures nothing.
//
// BM_JapanesePeak checks the same peak on a dictionary of many short texts, each shown under
// several head words, in the shape of freedict's Japanese-English, written here.
//
// VKO_BENCH_SMOKE=1 converts slices instead (the first texts of each, a small French one):
// neither times nor peaks are checked on them, being mostly the converter's start. The
// memory is checked in every run as the growth of the peak from a French dictionary of 2,000
// entries to one of 8,000 against the growth of the text, which the converter's own code
// does not blur (not in a build with AddressSanitizer, which keeps freed memory aside).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/tools/dictd_source.h"
#include "tests/support/scratch_dir.h"
#include "tools/dictimport/sources.h"
#include "tools/importfixture/fixture_writer.h"
#include "tools/importfixture/japanese_dictionary.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSearchableSeconds = 10;  // gcide, processor time
constexpr double kEverySearchSeconds = 60; // all four, on kCores
constexpr double kCores = 8;
constexpr double kMaxPeakPerText = 6;
// Below this much text the converter's own code and libraries outweigh the dictionary in its
// peak: the ratio is reported but not checked.
constexpr std::uint64_t kCheckedTextBytes = 8u << 20;
constexpr std::size_t kFrenchEntries = 78000;
constexpr std::size_t kSliceTexts = 300;
constexpr std::size_t kSmallSlice = 2000, kLargeSlice = 8000; // the smoke run's memory check
// freedict's Japanese-English has 173,753 texts under 375,795 words of its index.
constexpr std::size_t kJapaneseTexts = 173753;
// The smoke run's: the growth of the peak between two sizes, whose tables' doublings blur it
// below some thousands of texts. A build with AddressSanitizer converts the small one alone.
constexpr std::size_t kSmallJapanese = 10000, kLargeJapanese = 40000;

// A build with AddressSanitizer, whose converter keeps freed memory aside and its shadow.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool smoke()
{
    return std::getenv("VKO_BENCH_SMOKE") != nullptr;
}

// A dictionary to convert: where its index is and the size of its expanded text.
struct Source {
    std::string name;
    std::string index;
    std::uint64_t text_bytes = 0;
};

// What one run of the converter over one dictionary took.
struct Run {
    // Processor seconds of the converter and its children up to its first "done".
    double searchable_cpu = 0;
    double own_cpu = 0;                   // in the converter's own threads, in all
    double children_cpu = 0;              // in its children (espeak-ng), in all
    double searchable_wall = 0, wall = 0; // seconds on the clock
    double peak_mb = 0;
};

bool load(const std::string& index, dictimport::LoadedDictionary* loaded, std::string* error)
{
    const dictimport::Located located = dictimport::locate_sources(index);
    if (located.found.size() != 1) {
        *error = "not one dictionary at " + index;
        return false;
    }
    return dictimport::load_dictionary(located.found[0], loaded, error);
}

// The dictd database installed at /usr/share/dictd/NAME.index, whole or (smoke) a slice of
// texts of its first texts written into folder.
bool dictd_source(const std::string& name, const std::string& folder, std::size_t texts,
                  Source* source, std::string* error)
{
    dictimport::LoadedDictionary loaded;
    source->name = name;
    source->index = "/usr/share/dictd/" + name + ".index";
    if (!load(source->index, &loaded, error))
        return false;
    source->text_bytes = loaded.data.size();
    if (texts == 0)
        return true;
    source->index = folder + "/" + name + ".index";
    return bench_support::write_dictd_slice(&loaded, {texts, 1}, folder, name, &source->text_bytes,
                                            error);
}

// The French dictionary of entries entries, written into folder/littre.
bool french_source(const std::string& folder, std::size_t entries, Source* source,
                   std::string* error)
{
    const importfixture::StarDictDictionary dictionary = importfixture::french_dictionary(entries);
    source->name = "littre";
    source->index = folder + "/littre/littre.ifo";
    source->text_bytes = 0;
    for (const importfixture::StarDictRecord& record : dictionary.records)
        source->text_bytes += record.parts[0].second.size();
    if (importfixture::write_stardict(folder + "/littre", "littre", dictionary))
        return true;
    *error = "cannot write the French dictionary into " + folder;
    return false;
}

// The Japanese-English database of texts texts, written into folder/jpn-eng.
bool japanese_source(const std::string& folder, std::size_t texts, Source* source,
                     std::string* error)
{
    const importfixture::DictdDatabase db = importfixture::japanese_dictionary(texts);
    source->name = "jpn-eng";
    source->index = folder + "/jpn-eng.index";
    source->text_bytes = 0;
    for (const std::string& body : db.bodies)
        source->text_bytes += body.size();
    // dictzip's own chunk length: its table holds no more than 32,767 chunks.
    if (importfixture::write_dictd(folder, "jpn-eng", db, 58315))
        return true;
    *error = "cannot write the Japanese dictionary into " + folder;
    return false;
}

// The processor seconds a process has taken in its own threads and in its children waited
// for, from /proc/PID/stat; false when it cannot be read.
bool process_cpu(pid_t pid, double* own, double* children)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which is in brackets and may hold blanks: the
    // state is the third field, utime the fourteenth.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> field((std::istream_iterator<std::string>(fields)),
                                   std::istream_iterator<std::string>());
    if (field.size() < 15)
        return false;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    *own = (std::stod(field[11]) + std::stod(field[12])) / tick;
    *children = (std::stod(field[13]) + std::stod(field[14])) / tick;
    return true;
}

// Runs the converter on source into into, as the program runs it; false with *error when it
// did not convert it.
bool convert(const std::vector<Source>& sources, const std::string& into, Run* run,
             std::string* error)
{
    int status_pipe[2];
    if (pipe2(status_pipe, O_CLOEXEC) != 0) {
        *error = "no pipe";
        return false;
    }
    std::vector<std::string> args = {DICTIMPORT_PROGRAM, "--quiet", "--into", into,
                                     "--status-fd",      "3"};
    for (const Source& source : sources)
        args.push_back(source.index);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, status_pipe[1], 3);
    const auto start = Clock::now();
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(status_pipe[1]);
    if (spawned != 0) {
        close(status_pipe[0]);
        *error = "the converter cannot be started";
        return false;
    }
    // Its first "done" says the dictionary is in place, searchable by its entry words.
    std::string pending;
    bool searchable = false;
    char buffer[4096];
    for (ssize_t got; (got = read(status_pipe[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;
             pending.erase(0, end + 1)) {
            if (searchable || pending.compare(0, 5, "done\t") != 0)
                continue;
            searchable = true;
            run->searchable_wall = std::chrono::duration<double>(Clock::now() - start).count();
            double own = 0, children = 0;
            process_cpu(child, &own, &children);
            run->searchable_cpu = own + children;
        }
    }
    close(status_pipe[0]);
    // Its times are read once it has ended and before it is reaped.
    siginfo_t ended{};
    waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT);
    run->wall = std::chrono::duration<double>(Clock::now() - start).count();
    const bool timed = process_cpu(child, &run->own_cpu, &run->children_cpu);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run->peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !searchable || !timed) {
        *error = "the converter did not convert " + sources.front().name;
        return false;
    }
    return true;
}

// Runs work, which writes the sources and says what they are, in a child process: a converter
// started later inherits this process's peak resident memory as the start of its own
// (ru_maxrss), which the dictionaries loaded here would otherwise swell.
bool prepare(const std::function<bool(std::vector<Source>*, std::string*)>& work,
             std::vector<Source>* sources, std::string* error)
{
    int told[2];
    if (pipe2(told, O_CLOEXEC) != 0) {
        *error = "no pipe";
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(told[0]);
        std::vector<Source> made;
        std::string why;
        std::string text;
        if (work(&made, &why))
            for (const Source& source : made)
                text += source.name + "\t" + source.index + "\t" +
                        std::to_string(source.text_bytes) + "\n";
        else
            text = "!" + why;
        const bool written =
            write(told[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(written ? 0 : 1);
    }
    close(told[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(told[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(told[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        *error = "the sources could not be prepared";
        return false;
    }
    if (!text.empty() && text[0] == '!') {
        *error = text.substr(1);
        return false;
    }
    std::istringstream lines(text);
    for (std::string name, index, bytes; std::getline(lines, name, '\t') &&
                                         std::getline(lines, index, '\t') &&
                                         std::getline(lines, bytes);)
        sources->push_back({name, index, std::stoull(bytes)});
    return true;
}

double megabytes(std::uint64_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The four dictionaries, smallest first as the program converts them; false with *error, and
// *missing when a package is not installed.
bool four_sources(const std::string& folder, std::vector<Source>* sources, bool* missing,
                  std::string* error)
{
    for (const char* package : {"jargon", "gcide", "freedict-deu-eng"}) {
        struct stat info {};
        if (stat(("/usr/share/dictd/" + std::string(package) + ".index").c_str(), &info) != 0) {
            *missing = true;
            *error = std::string("dict-") + package +
                     " is not installed (scripts/install-deps installs it)";
            return false;
        }
    }
    const std::size_t texts = smoke() ? kSliceTexts : 0;
    const auto write = [&folder, texts](std::vector<Source>* made, std::string* why) {
        Source source;
        for (const char* name : {"jargon", "gcide", "freedict-deu-eng"}) {
            if (!dictd_source(name, folder + "/" + name, texts, &source, why))
                return false;
            made->push_back(source);
        }
        if (!french_source(folder, smoke() ? kSliceTexts : kFrenchEntries, &source, why))
            return false;
        made->push_back(source);
        return true;
    };
    if (!prepare(write, sources, error))
        return false;
    std::stable_sort(sources->begin(), sources->end(),
                     [](const Source& a, const Source& b) { return a.text_bytes < b.text_bytes; });
    return true;
}

// A run that misses its goal is reported as an error, whose line shows no counters: they
// are printed on the error stream, so that the figures that missed are seen.
void print_counters(const benchmark::State& state)
{
    for (const auto& [name, counter] : state.counters)
        std::fprintf(stderr, "%s=%g\n", name.c_str(), static_cast<double>(counter));
}

void BM_FirstConversion(benchmark::State& state)
{
    test_support::ScratchDir dir("first_conversion_bench");
    std::vector<Source> sources;
    bool missing = false;
    std::string error;
    if (!four_sources(dir.path(), &sources, &missing, &error)) {
        if (missing) {
            state.SetLabel("skipped: " + error);
            for (auto _ : state) {
            }
        } else {
            state.SkipWithError(error.c_str());
        }
        return;
    }
    std::vector<Run> runs(sources.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (!convert({sources[i]}, dir.path() + "/converted", &runs[i], &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
    }
    // The four in one run, as the program converts them: the time on the clock is shown, not
    // checked.
    Run together;
    if (!convert(sources, dir.path() + "/together", &together, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["together_s"] = together.wall;
    state.counters["together_cpu_s"] = together.own_cpu + together.children_cpu;
    std::string faults;
    // Littré's pronunciations are made by espeak-ng's French voice, the work timed here.
    std::ifstream summary(dir.path() + "/converted/littre/summary.txt");
    const std::string said((std::istreambuf_iterator<char>(summary)),
                           std::istreambuf_iterator<char>());
    if (said.find("from espeak-ng (French)") == std::string::npos)
        faults += "the French dictionary got no French pronunciations; ";
    double own = 0, children = 0, wall = 0, longest_chain = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Run& run = runs[i];
        const std::string& name = sources[i].name;
        const double text_mb = megabytes(sources[i].text_bytes);
        longest_chain = std::max(longest_chain, run.own_cpu + run.children_cpu / kCores);
        state.counters[name + "_own_cpu_s"] = run.own_cpu;
        state.counters[name + "_searchable_cpu_s"] = run.searchable_cpu;
        state.counters[name + "_searchable_s"] = run.searchable_wall;
        state.counters[name + "_cpu_s"] = run.own_cpu + run.children_cpu;
        state.counters[name + "_s"] = run.wall;
        state.counters[name + "_text_mb"] = text_mb;
        state.counters[name + "_peak_mb"] = run.peak_mb;
        state.counters[name + "_peak_per_text"] = run.peak_mb / text_mb;
        own += run.own_cpu;
        children += run.children_cpu;
        wall += run.wall;
        char why[200];
        if (!smoke() && name == "gcide" && run.searchable_cpu > kSearchableSeconds) {
            std::snprintf(why, sizeof why,
                          "gcide is searchable after %.1f s of processor time (at most %.0f); ",
                          run.searchable_cpu, kSearchableSeconds);
            faults += why;
        }
        if (!smoke() && !kSanitized && sources[i].text_bytes >= kCheckedTextBytes &&
            run.peak_mb > kMaxPeakPerText * text_mb) {
            std::snprintf(why, sizeof why, "%s's peak is %.2f times its text (at most %.0f); ",
                          name.c_str(), run.peak_mb / text_mb, kMaxPeakPerText);
            faults += why;
        }
    }
    const double on_cores = (own + children) / kCores + longest_chain;
    state.counters["longest_chain_s"] = longest_chain;
    state.counters["all_own_cpu_s"] = own;
    state.counters["all_speech_cpu_s"] = children;
    state.counters["all_on_8_cores_s"] = on_cores;
    state.counters["all_one_after_another_s"] = wall;
    if (!smoke() && on_cores > kEverySearchSeconds) {
        char why[200];
        std::snprintf(why, sizeof why, "all four take %.1f s on %.0f cores (at most %.0f)",
                      on_cores, kCores, kEverySearchSeconds);
        faults += why;
    }
    if (!faults.empty()) {
        print_counters(state);
        state.SkipWithError(faults.c_str());
    }
}

BENCHMARK(BM_FirstConversion)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The converter's peak for a French dictionary and for one four times as large: its growth
// per byte of the texts added, which stays within kMaxPeakPerText however small they are.
void BM_ConversionPeakGrowth(benchmark::State& state)
{
    test_support::ScratchDir dir("conversion_peak_bench");
    const std::string folder = dir.path();
    std::vector<Source> slices;
    Run small_run, large_run;
    std::string error;
    const auto write = [&folder](std::vector<Source>* made, std::string* why) {
        Source source;
        for (const std::size_t entries : {kSmallSlice, kLargeSlice}) {
            if (!french_source(folder + "/" + std::to_string(entries), entries, &source, why))
                return false;
            made->push_back(source);
        }
        return true;
    };
    for (auto _ : state) {
        if (!prepare(write, &slices, &error) ||
            !convert({slices[0]}, folder + "/converted", &small_run, &error) ||
            !convert({slices[1]}, folder + "/converted", &large_run, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const Source& small = slices[0];
    const Source& large = slices[1];
    const double growth =
        (large_run.peak_mb - small_run.peak_mb) / megabytes(large.text_bytes - small.text_bytes);
    state.counters["small_text_mb"] = megabytes(small.text_bytes);
    state.counters["large_text_mb"] = megabytes(large.text_bytes);
    state.counters["small_peak_mb"] = small_run.peak_mb;
    state.counters["large_peak_mb"] = large_run.peak_mb;
    state.counters["peak_growth_per_text"] = growth;
    if (kSanitized) {
        state.SetLabel("peak not checked: AddressSanitizer holds freed memory");
    } else if (growth > kMaxPeakPerText) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "the converter's peak grows %.2f times as fast as its text (at most %.0f)",
                      growth, kMaxPeakPerText);
        print_counters(state);
        state.SkipWithError(why);
    }
}

BENCHMARK(BM_ConversionPeakGrowth)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The converter's peak over a dictionary of many short texts each shown under several head
// words, in the shape of freedict's Japanese-English: its entries hold three times its text.
// The whole of it (kJapaneseTexts) peaks at most kMaxPeakPerText times its text; the smoke
// run checks the peak's growth from a small one to one four times as large instead.
void BM_JapanesePeak(benchmark::State& state)
{
    test_support::ScratchDir dir("japanese_peak_bench");
    const std::string folder = dir.path();
    std::vector<Source> made;
    std::vector<Run> runs;
    std::string error;
    const std::vector<std::size_t> sizes =
        !smoke()     ? std::vector<std::size_t>{kJapaneseTexts}
        : kSanitized ? std::vector<std::size_t>{kSmallJapanese}
                     : std::vector<std::size_t>{kSmallJapanese, kLargeJapanese};
    const auto write = [&folder, &sizes](std::vector<Source>* sources, std::string* why) {
        Source source;
        for (const std::size_t texts : sizes) {
            if (!japanese_source(folder + "/" + std::to_string(texts), texts, &source, why))
                return false;
            sources->push_back(source);
        }
        return true;
    };
    for (auto _ : state) {
        if (!prepare(write, &made, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        runs.assign(made.size(), Run{});
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (!convert({made[i]}, folder + "/converted", &runs[i], &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
    }
    const Source& large = made.back();
    const Run& large_run = runs.back();
    state.counters["text_mb"] = megabytes(large.text_bytes);
    state.counters["peak_mb"] = large_run.peak_mb;
    state.counters["peak_per_text"] = large_run.peak_mb / megabytes(large.text_bytes);
    state.counters["cpu_s"] = large_run.own_cpu + large_run.children_cpu;
    double checked = state.counters["peak_per_text"];
    if (smoke() && !kSanitized) {
        checked = (large_run.peak_mb - runs[0].peak_mb) /
                  megabytes(large.text_bytes - made[0].text_bytes);
        state.counters["peak_growth_per_text"] = checked;
    }
    if (kSanitized) {
        state.SetLabel("peak not checked: AddressSanitizer holds freed memory");
    } else if (checked > kMaxPeakPerText) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "the converter's peak is %.2f times the text%s (at most %.0f)", checked,
                      smoke() ? " it grows by" : "", kMaxPeakPerText);
        print_counters(state);
        state.SkipWithError(why);
    }
}

BENCHMARK(BM_JapanesePeak)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
