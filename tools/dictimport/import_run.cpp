// import_run.cpp: the run over the command line's sources.
#include "tools/dictimport/import_run.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "engine/dict_files.h"
#include "tools/dictimport/built_conversion.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/import_folder.h"
#include "tools/dictimport/sources.h"

namespace fs = std::filesystem;

namespace dictimport {
namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

std::string field(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

class Reporter {
public:
    explicit Reporter(const ImportOptions& options) : itsOptions(options) {}

    void line(const std::vector<std::string>& fields)
    {
        if (itsOptions.status_fd < 0)
            return;
        std::string text;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += '\t';
            text += field(fields[i]);
        }
        text += '\n';
        raw(text);
    }

    void progress(const std::string& name, std::uint32_t done, std::uint32_t total)
    {
        // At most ten lines a second, but never one held back that moves on by a twentieth
        // or more: a step that comes just after another (the bodies read in a moment, then
        // the long pronunciation stage) must still show before the long stage runs.
        const auto now = std::chrono::steady_clock::now();
        const bool stepped = name != itsLastName || done < itsLastDone ||
                             static_cast<std::uint64_t>(done - itsLastDone) * 20 >= total;
        if (done < total && !stepped && now - itsLast < kProgressInterval)
            return;
        itsLast = now;
        itsLastDone = done;
        itsLastName = name;
        line({"progress", name, std::to_string(done), std::to_string(total)});
        bar(name, done, total);
    }

    // A status line written as it is, line end and all.
    void raw(const std::string& text)
    {
        if (itsOptions.status_fd < 0)
            return;
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t n = write(itsOptions.status_fd, text.data() + at, text.size() - at);
            if (n <= 0)
                return;
            at += static_cast<std::size_t>(n);
        }
    }

    void bar(const std::string& name, std::uint32_t done, std::uint32_t total)
    {
        if (!itsOptions.progress_bar || total == 0)
            return;
        const int filled = static_cast<int>(kBarWidth * static_cast<double>(done) / total);
        std::fprintf(stderr, "\r%s [%s%s] %3u%%", name.c_str(), std::string(filled, '#').c_str(),
                     std::string(kBarWidth - filled, ' ').c_str(), 100 * done / total);
        std::fflush(stderr);
    }

    void clear_bar()
    {
        if (itsOptions.progress_bar) {
            std::fprintf(stderr, "\r%*s\r", kBarWidth + 60, "");
            std::fflush(stderr);
        }
    }

private:
    const ImportOptions& itsOptions;
    std::chrono::steady_clock::time_point itsLast{};
    std::uint32_t itsLastDone = 0;
    std::string itsLastName;
};

bool write_text(const std::string& path, const std::string& text, std::string* error)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        *error = path + ": cannot be written (is the disk full?)";
        return false;
    }
    return true;
}

// What became of one dictionary: converted, refused for a defect of its own files, or cut
// short by a fault of the converter's (a folder it cannot write, espeak-ng that cannot run),
// which says nothing of the source: it is to be converted again. kMeanwhile: another converter
// put it in place whole while this one waited for its turn.
enum class Outcome { kConverted, kSourceDefect, kCutShort, kMeanwhile };

// espeak-ng's failure is the converter's own: no file of the source is at fault.
bool is_speech_failure(const std::string& error)
{
    return error.rfind("espeak-ng", 0) == 0;
}

// Whether the dictionary in place was made from these very files by this converter, whole
// (or, with unfinished, only its first pass): its source.txt is the one such a conversion
// writes.
bool made_in_place(const SourceDictionary& dictionary, const ImportOptions& options,
                   bool unfinished)
{
    std::string record;
    std::string error;
    if (!source_record(kConverterVersion, dictionary.index_path, source_files(dictionary), &record,
                       &error))
        return false;
    std::ifstream in(options.into + "/" + dictionary.name + "/source.txt");
    if (!in)
        return false;
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return kept == (unfinished ? record + kConversionUnfinished + "\n" : record);
}

// Whether the dictionary in place is the first pass's of these very files (a run cut short,
// skipped or quit during espeak-ng's pass): it is searchable as it is, and only the second
// pass is left to do.
bool first_pass_in_place(const SourceDictionary& dictionary, const ImportOptions& options)
{
    return made_in_place(dictionary, options, true);
}

// espeak-ng's results kept for the next run (DIR/.NAME.pronunciations) start with a record of
// the dictionary's source, lines that the results' reader passes over: a later run removes
// them once the source is gone. A file there already keeps its start.
void name_source_of_kept(const std::string& kept, const SourceDictionary& dictionary)
{
    std::string record;
    std::string why_not;
    if (!source_record(kConverterVersion, dictionary.index_path, source_files(dictionary), &record,
                       &why_not))
        return;
    const int fd = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()))
        std::remove(kept.c_str());
    close(fd);
}

// Whether the disk of the file at path has as much room left as the file takes.
bool room_beside(const std::string& path)
{
    struct stat file {};
    struct statvfs disk {};
    return stat(path.c_str(), &file) == 0 && statvfs(path.c_str(), &disk) == 0 &&
           static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize >=
               static_cast<std::uint64_t>(file.st_size);
}

// Where the builder's count (it counts to 900: the texts laid out by 500, espeak-ng's words
// from 550 to 850, the entries encoded by 900) stands on the pass's bar of 1000, whose end,
// from where the count of 900 stands to 990, is the writer's. The bar gives each step its
// part of the time: in a pass that runs espeak-ng its words take most; in one without, the
// entries' encoding and the writing.
std::uint32_t pass_bar(std::uint32_t built, bool speaks)
{
    struct Point {
        std::uint32_t built, bar;
    };
    static constexpr Point kSpeaking[] = {{0, 0}, {500, 100}, {550, 150}, {850, 700}, {900, 800}};
    static constexpr Point kSilent[] = {{0, 0}, {500, 200}, {850, 330}, {900, 620}};
    const auto bar = [built](const auto& points) {
        for (std::size_t k = 1; k < std::size(points); ++k)
            if (built <= points[k].built)
                return points[k - 1].bar + (built - points[k - 1].built) *
                                               (points[k].bar - points[k - 1].bar) /
                                               (points[k].built - points[k - 1].built);
        return std::end(points)[-1].bar;
    };
    return speaks ? bar(kSpeaking) : bar(kSilent);
}

// One pass of a conversion into a new folder of the folder DIR (*into gets its real path), put
// in place when whole. A first pass with espeak-ng left for later records in source.txt that
// it is unfinished. share maps the pass's progress into the dictionary's, told whether the
// pass is known to be the dictionary's last (no pronunciations left for later). The dictionary's
// lock is taken once the source is read and let go once it is in place: another converter
// working on it waits for one pass at most. Unless redo_whole, a dictionary that another
// converter put in place whole meanwhile is left as it is.
Outcome convert_pass(const SourceDictionary& dictionary, const ImportOptions& options,
                     bool redo_whole, const ConvertOptions& base,
                     const std::function<std::uint32_t(std::uint32_t, bool)>& share,
                     Reporter& reporter, Conversion* conversion, std::string* into,
                     std::string* error)
{
    LoadedDictionary loaded;
    if (!load_dictionary(dictionary, &loaded, error))
        return Outcome::kSourceDefect;
    const auto waiting = [&options, &dictionary] {
        if (options.summary)
            std::fprintf(stderr,
                         "%s waits while another conversion into %s ends (TavlinCD converts "
                         "the system's dictionaries into it)\n",
                         dictionary.name.c_str(), options.into.c_str());
    };
    ImportFolder folder;
    if (!folder.open(options.into, dictionary.name, error, waiting))
        return Outcome::kCutShort;
    *into = folder.path();
    if (base.speech)
        name_source_of_kept(base.speech_kept, dictionary);
    // What this pass built is kept until it is written: a run cut short in the writer takes
    // it up at the next run. It goes once the pass ends otherwise.
    const std::string built = folder.path() + "/." + dictionary.name + ".built";
    if (!redo_whole && made_in_place(dictionary, options, false)) {
        forget_built_conversion(built);
        return Outcome::kMeanwhile;
    }
    std::string partial;
    if (!folder.make_partial(dictionary.name, &partial, error))
        return Outcome::kCutShort;
    const auto fail = [&](Outcome outcome) {
        ImportFolder::discard(partial);
        if (outcome != Outcome::kCutShort)
            forget_built_conversion(built);
        return outcome;
    };
    ConvertOptions convert = base;
    convert.work_dir = partial;
    // The pass's bar: the dictionary built, then written, whose steps take seconds for a big
    // dictionary.
    const bool speaks = convert.speech && !convert.speech_later;
    // Past its espeak-ng step (850) the builder has said whether pronunciations wait.
    const auto last = [conversion](std::uint32_t built) {
        return built >= 850 && conversion->summary.pronunciations_to_come == 0;
    };
    convert.progress = [&](std::uint32_t done, std::uint32_t total) {
        const std::uint32_t built = std::min<std::uint32_t>(done * 1000 / total, 900);
        reporter.progress(dictionary.name, share(pass_bar(built, speaks), last(built)), 1000);
    };
    const std::uint32_t written_from = pass_bar(900, speaks);
    const dictwriter::WriteProgress writing = [&](double part) {
        const double bar = written_from + part * (990 - written_from);
        reporter.progress(dictionary.name, share(static_cast<std::uint32_t>(bar), last(900)), 1000);
    };
    // The kept build's stamp names the source's files and the pass.
    std::string stamp;
    std::string why_not;
    const bool stamped = source_record(kConverterVersion, dictionary.index_path,
                                       source_files(dictionary), &stamp, &why_not);
    stamp += "speech=" + std::to_string(convert.speech) +
             " later=" + std::to_string(convert.speech_later) + "\n";
    // The pictures of a StarDict dictionary are read when it is written: a build whose
    // pictures are gone since is built again, and shows their texts instead.
    const auto pictures_there = [conversion] {
        std::error_code code;
        return std::all_of(
            conversion->pictures.begin(), conversion->pictures.end(),
            [&code](const std::string& picture) { return fs::is_regular_file(picture, code); });
    };
    if (stamped && take_built_conversion(built, stamp, conversion) && pictures_there()) {
        reporter.progress(dictionary.name, share(written_from, last(900)), 1000);
    } else {
        if (!build_conversion(dictionary, &loaded, convert, conversion, error))
            return fail(is_speech_failure(*error) ? Outcome::kCutShort : Outcome::kSourceDefect);
        // Kept only where it leaves the writer as much room again (the written files, their
        // data compressed, take less); without it the conversion goes on all the same.
        if (stamped &&
            (!keep_built_conversion(*conversion, stamp, built, partial + "/built", &why_not) ||
             !room_beside(built)))
            forget_built_conversion(built);
    }
    loaded = LoadedDictionary{};
    // The texts read and formatted are freed: their pages go back before the writer's
    // work, which holds the most at once.
    malloc_trim(0);
    const std::string base_path = partial + "/" + dictionary.name;
    if (!write_conversion(conversion, base_path, error, writing))
        return fail(Outcome::kCutShort);
    conversion->source = dictwriter::DictionarySource{};
    reporter.progress(dictionary.name, share(990, last(900)), 1000);
    // The source's files are looked at once more: one gone meanwhile is the source's fault.
    std::string record;
    if (!source_record(kConverterVersion, dictionary.index_path, source_files(dictionary), &record,
                       error))
        return fail(Outcome::kSourceDefect);
    if (conversion->summary.pronunciations_to_come != 0)
        record += std::string(kConversionUnfinished) + "\n";
    // The description names its data beside it, wherever the folder is moved to later (a
    // home folder on a new disk): the program reads its paths from the description's folder.
    if (!write_text(base_path + ".dct", description_text(*conversion, dictionary, "./"), error) ||
        !write_text(partial + "/summary.txt", summary_text(*conversion, dictionary), error) ||
        (!conversion->summary.left_out_words.empty() &&
         !write_text(partial + "/" + kLeftOutFileName, left_out_text(conversion->summary),
                     error)) ||
        !write_text(partial + "/source.txt", record, error) ||
        !folder.commit(partial, dictionary.name, error))
        return fail(Outcome::kCutShort);
    forget_built_conversion(built);
    return Outcome::kConverted;
}

// A dictionary's conversion in two passes. espeak-ng takes most of a conversion's time:
// with it, the first pass puts the dictionary in place without its pronunciations, and it is
// searchable; the second makes it again whole. A run makes every dictionary searchable before
// it gives any its pronunciations. espeak-ng's results are kept beside the folder as they
// come, so that a run cut short during them takes them up at the next run, which goes
// straight to the second pass when the first one's dictionary is in place.
class TwoPasses {
public:
    // whole_before: the dictionary was in place whole when the run began, and is converted
    // again as asked; otherwise one put in place whole by another converter is left so.
    TwoPasses(const SourceDictionary& dictionary, const ImportOptions& options, bool whole_before)
        : itsDictionary(dictionary), itsOptions(options), itsWholeBefore(whole_before),
          itsKept(options.into + "/." + dictionary.name + ".pronunciations")
    {
        itsConvert.speech = options.speech;
        itsConvert.speech_kept = itsKept;
        itsConvert.speech_later = options.speech;
    }

    // The first pass, or nothing when its dictionary is in place from an earlier run.
    // *into gets the folder's real path. When the dictionary is not converted, *error names
    // the file at fault.
    Outcome first(Reporter& reporter, Conversion* conversion, std::string* into, std::string* error)
    {
        if (itsOptions.speech && first_pass_in_place(itsDictionary, itsOptions)) {
            itsSecondToCome = true;
            itsResumed = true;
            std::error_code code;
            *into = fs::weakly_canonical(itsOptions.into, code).string();
            return Outcome::kConverted;
        }
        // The first pass is the short one: a fifth of the bar.
        const bool speech = itsOptions.speech;
        // Once the builder knows that no pronunciations wait for a second pass (past its
        // espeak-ng step), this one is the whole.
        const auto share = [speech](std::uint32_t done, bool last) {
            return speech && !last ? done / 5 : done;
        };
        const Outcome outcome = convert_pass(itsDictionary, itsOptions, itsWholeBefore, itsConvert,
                                             share, reporter, conversion, into, error);
        itsSecondToCome =
            outcome == Outcome::kConverted && conversion->summary.pronunciations_to_come != 0;
        if (!itsSecondToCome)
            end(outcome, reporter);
        return outcome;
    }

    // Whether the dictionary, in place and searchable, waits for its pronunciations.
    bool second_to_come() const { return itsSecondToCome; }
    // Whether an earlier run made it searchable (and the program lists it already).
    bool resumed() const { return itsResumed; }

    Outcome second(Reporter& reporter, Conversion* conversion, std::string* into,
                   std::string* error)
    {
        *conversion = Conversion{};
        itsConvert.speech_later = false;
        const auto share = [](std::uint32_t done, bool) { return 200 + done * 4 / 5; };
        const Outcome outcome = convert_pass(itsDictionary, itsOptions, itsWholeBefore, itsConvert,
                                             share, reporter, conversion, into, error);
        end(outcome, reporter);
        return outcome;
    }

private:
    void end(Outcome outcome, Reporter& reporter)
    {
        // Kept for the next run only when it will take them up.
        if (outcome != Outcome::kCutShort)
            std::remove(itsKept.c_str());
        if (outcome == Outcome::kConverted)
            reporter.progress(itsDictionary.name, 1000, 1000);
    }

    const SourceDictionary& itsDictionary;
    const ImportOptions& itsOptions;
    const bool itsWholeBefore;
    const std::string itsKept;
    ConvertOptions itsConvert;
    bool itsSecondToCome = false;
    bool itsResumed = false;
};

// How many passes run at once, each in a process of its own: half the cores, the others left
// to espeak-ng's processes and to the program; at least two, so that a small dictionary never
// waits behind a big one, and at most four, each holding a dictionary in memory.
std::size_t passes_at_once()
{
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<std::size_t>(std::clamp(cores / 2, 2L, 4L));
}

// The memory this run lets its passes take together: three quarters of what the system has
// free when it begins. A pass never waits for memory while no other runs.
std::uint64_t memory_for_passes()
{
    std::ifstream info("/proc/meminfo");
    std::string key;
    std::uint64_t kb = 0;
    std::string unit;
    while (info >> key >> kb >> unit)
        if (key == "MemAvailable:")
            return kb * 1024 / 4 * 3;
    return std::numeric_limits<std::uint64_t>::max();
}

// What a conversion of the dictionary may take at its peak: a few times its expanded text,
// which a gzip or dictzip file gives in its last four bytes (its size modulo 4 GiB: never less
// than the packed file is taken).
std::uint64_t expected_peak(const SourceDictionary& dictionary)
{
    constexpr std::uint64_t kPerTextByte = 7;
    constexpr std::uint64_t kBase = 48u << 20;
    struct stat info {};
    if (stat(dictionary.data_path.c_str(), &info) != 0)
        return kBase;
    std::uint64_t text = static_cast<std::uint64_t>(info.st_size);
    const std::string& path = dictionary.data_path;
    const bool packed = path.size() > 3 && (path.compare(path.size() - 3, 3, ".dz") == 0 ||
                                            path.compare(path.size() - 3, 3, ".gz") == 0);
    if (packed && info.st_size >= 4) {
        std::ifstream in(path, std::ios::binary);
        unsigned char tail[4] = {};
        in.seekg(-4, std::ios::end);
        if (in.read(reinterpret_cast<char*>(tail), 4))
            text = std::max<std::uint64_t>(text, tail[0] | tail[1] << 8 | tail[2] << 16 |
                                                     static_cast<std::uint64_t>(tail[3]) << 24);
    }
    return kBase + kPerTextByte * text;
}

// What a pass run in a process of its own tells the run once it ends, after its progress
// lines: a NUL, then its fields separated by NULs, the summary last.
struct PassEnd {
    Outcome outcome = Outcome::kCutShort;
    bool second_to_come = false;
    bool resumed = false;
    std::string into, error, summary;
};

std::string pass_end_text(const PassEnd& end)
{
    std::string error = end.error;
    std::replace(error.begin(), error.end(), '\0', ' ');
    std::string text(1, '\0');
    text += static_cast<char>('0' + static_cast<int>(end.outcome));
    text += end.second_to_come ? '1' : '0';
    text += end.resumed ? '1' : '0';
    text += '\0' + end.into + '\0' + error + '\0' + end.summary;
    return text;
}

// The fields after the NUL; false when the pass ended before it told them (it was killed).
bool read_pass_end(const std::string& text, PassEnd* end)
{
    const std::size_t into = text.find('\0');
    const std::size_t error = into == std::string::npos ? into : text.find('\0', into + 1);
    const std::size_t summary = error == std::string::npos ? error : text.find('\0', error + 1);
    if (summary == std::string::npos || into != 3 || text[0] < '0' ||
        text[0] > '0' + static_cast<int>(Outcome::kMeanwhile))
        return false;
    end->outcome = static_cast<Outcome>(text[0] - '0');
    end->second_to_come = text[1] == '1';
    end->resumed = text[2] == '1';
    end->into = text.substr(into + 1, error - into - 1);
    end->error = text.substr(error + 1, summary - error - 1);
    end->summary = text.substr(summary + 1);
    return true;
}

// A pass running in a process of its own.
struct RunningPass {
    std::size_t dictionary = 0; // in the run's list
    bool second = false;
    pid_t pid = -1;
    int from = -1;           // the read end of what it tells
    std::string got;         // read and not yet taken
    bool lines_over = false; // its NUL has come: the rest is its PassEnd
    std::uint64_t peak = 0;
};

// One pass of dictionary, its progress told to reporter.
PassEnd run_pass(TwoPasses& passes, const SourceDictionary& dictionary, bool second,
                 Reporter& reporter)
{
    Conversion conversion;
    PassEnd end;
    end.outcome = second ? passes.second(reporter, &conversion, &end.into, &end.error)
                         : passes.first(reporter, &conversion, &end.into, &end.error);
    end.second_to_come = !second && passes.second_to_come();
    end.resumed = passes.resumed();
    if (end.outcome == Outcome::kConverted && !end.second_to_come)
        end.summary = summary_text(conversion, dictionary);
    return end;
}

// The pass of dictionary in a new process, which writes its progress lines and then its
// PassEnd to the pipe it is given, and ends. It ends too when the run ends first (killed).
bool start_pass(TwoPasses& passes, const SourceDictionary& dictionary, bool second,
                const ImportOptions& options, RunningPass* running)
{
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return false;
    const pid_t parent = getpid();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        close(pipe_ends[0]);
        ImportOptions own = options;
        own.status_fd = pipe_ends[1];
        own.progress_bar = false;
        Reporter reporter(own);
        reporter.raw(pass_end_text(run_pass(passes, dictionary, second, reporter)));
        _exit(0);
    }
    close(pipe_ends[1]);
    running->pid = pid;
    running->from = pipe_ends[0];
    return true;
}

// The name of a source that could not be found: its base name without the endings.
std::string name_of_path(const std::string& path)
{
    std::string base = fs::path(path).filename().string();
    std::vector<std::string> endings = dictfiles::data_endings(true);
    endings.insert(endings.end(), {dictfiles::kDictdIndex, dictfiles::kStarDictDescription});
    for (const std::string& e : endings) {
        if (base.size() > e.size() && base.compare(base.size() - e.size(), e.size(), e) == 0) {
            base.erase(base.size() - e.size());
            break;
        }
    }
    return folder_name(base);
}

// The run's passes, side by side, in the order given, each in a process of its own but for
// one left alone. A first pass that leaves espeak-ng's work for later puts its second pass at
// the end of the queue: every dictionary has begun to be made searchable before any is given
// its pronunciations.
class SideBySide {
public:
    SideBySide(const std::vector<const SourceDictionary*>& dictionaries,
               const ImportOptions& options, Reporter& reporter, std::ostream& summary)
        : itsDictionaries(dictionaries), itsOptions(options), itsReporter(reporter),
          itsSummary(summary), itsAtOnce(passes_at_once()), itsMemory(memory_for_passes())
    {
        // Those whole in place when the run begins are converted again, as asked; one that
        // another run (an import beside the program's) converts meanwhile is not made twice.
        itsPasses.reserve(dictionaries.size());
        for (std::size_t d = 0; d < dictionaries.size(); ++d) {
            itsPasses.emplace_back(*dictionaries[d], options,
                                   made_in_place(*dictionaries[d], options, false));
            itsQueue.emplace_back(d, false);
        }
    }

    // Runs every pass; the run's status, from kAllConverted.
    int run()
    {
        while (!itsRunning.empty() || (!itsQueue.empty() && !itsStopping)) {
            start_what_may();
            if (!itsRunning.empty())
                take_what_came();
        }
        return itsStatus;
    }

private:
    // Begins the passes waiting, as many as may run at once and the memory allows.
    void start_what_may()
    {
        while (!itsStopping && !itsQueue.empty() && itsRunning.size() < itsAtOnce) {
            const auto [d, second] = itsQueue.front();
            const SourceDictionary& dictionary = *itsDictionaries[d];
            RunningPass pass;
            pass.dictionary = d;
            pass.second = second;
            pass.peak = expected_peak(dictionary);
            if (!itsRunning.empty() && itsMemoryTaken + pass.peak > itsMemory)
                return;
            itsQueue.pop_front();
            itsReporter.line({"begin", dictionary.name, dictionary.index_path});
            if (itsRunning.empty() && itsQueue.empty()) {
                // Alone, it runs here: no other pass may begin before it ends.
                told(pass, run_pass(itsPasses[d], dictionary, second, itsReporter));
            } else if (start_pass(itsPasses[d], dictionary, second, itsOptions, &pass)) {
                itsMemoryTaken += pass.peak;
                itsRunning.push_back(std::move(pass));
            } else {
                PassEnd end;
                end.error =
                    std::string("a process cannot be started (") + std::strerror(errno) + ")";
                told(pass, end);
            }
        }
    }

    // Waits for what the running passes tell, and takes it; a pass that ended is told.
    void take_what_came()
    {
        std::vector<pollfd> ready;
        for (const RunningPass& pass : itsRunning)
            ready.push_back({pass.from, POLLIN, 0});
        if (poll(ready.data(), ready.size(), -1) < 0)
            return; // a signal: looked at again
        for (std::size_t r = ready.size(); r-- > 0;) {
            if (ready[r].revents == 0)
                continue;
            RunningPass& pass = itsRunning[r];
            char buffer[8192];
            const ssize_t got = read(pass.from, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got > 0) {
                pass.got.append(buffer, static_cast<std::size_t>(got));
                take_lines(pass);
                continue;
            }
            close(pass.from);
            int how = 0;
            waitpid(pass.pid, &how, 0);
            PassEnd end;
            if (!pass.lines_over || !read_pass_end(pass.got, &end)) {
                end = PassEnd{};
                end.error = WIFSIGNALED(how) ? "killed by signal " + std::to_string(WTERMSIG(how))
                                             : "status " + std::to_string(WEXITSTATUS(how));
                end.error = "its conversion ended before it was done (" + end.error + ")";
            }
            itsMemoryTaken -= pass.peak;
            const RunningPass ended = std::move(pass);
            itsRunning.erase(itsRunning.begin() + static_cast<std::ptrdiff_t>(r));
            told(ended, end);
        }
    }

    // The lines a pass wrote: its progress, passed on, then the start of its end.
    void take_lines(RunningPass& pass)
    {
        std::size_t start = 0;
        for (std::size_t end; !pass.lines_over && start < pass.got.size(); start = end + 1) {
            const std::size_t nul = pass.got.find('\0', start);
            end = pass.got.find('\n', start);
            if (nul != std::string::npos && (end == std::string::npos || nul < end)) {
                pass.lines_over = true;
                start = nul + 1;
                break;
            }
            if (end == std::string::npos)
                break;
            const std::string line = pass.got.substr(start, end - start + 1);
            itsReporter.raw(line);
            // The terminal's bar follows the pass begun first among those running.
            const std::string& first = itsDictionaries[itsRunning.front().dictionary]->name;
            std::uint32_t done = 0, total = 0;
            if (line.rfind("progress\t" + first + "\t", 0) == 0 &&
                std::sscanf(line.c_str() + 10 + first.size(), "%u\t%u", &done, &total) == 2) {
                if (itsShown != first)
                    itsReporter.clear_bar();
                itsShown = first;
                itsReporter.bar(first, done, total);
            }
        }
        pass.got.erase(0, start);
    }

    // What a pass ended with, told.
    void told(const RunningPass& pass, const PassEnd& end)
    {
        const SourceDictionary& dictionary = *itsDictionaries[pass.dictionary];
        itsReporter.clear_bar();
        itsShown.clear();
        if (end.second_to_come) {
            // Searchable now; its pronunciations come once every dictionary has begun.
            if (!end.resumed)
                itsReporter.line({"done", dictionary.name, end.into + "/" + dictionary.name});
            itsQueue.emplace_back(pass.dictionary, true);
            return;
        }
        const std::string place = dictionary.name + " (" + dictionary.index_path + ")";
        switch (end.outcome) {
        case Outcome::kMeanwhile:
        case Outcome::kConverted:
            itsReporter.line({"done", dictionary.name, end.into + "/" + dictionary.name});
            if (itsOptions.summary && end.outcome == Outcome::kMeanwhile)
                itsSummary << "Converted meanwhile by another run: " << place << "\n\n";
            else if (itsOptions.summary)
                itsSummary << "Converted: " << end.summary << "\n";
            break;
        case Outcome::kSourceDefect:
            itsReporter.line({"failed", dictionary.name, dictionary.index_path, end.error});
            if (itsOptions.summary)
                itsSummary << "Failed: " << place << ": " << end.error << "\n\n";
            itsStatus = std::max(itsStatus, kSomeFailed);
            break;
        case Outcome::kCutShort:
            // A fault of the converter's own ends the run: the folder it cannot write now will
            // not take the next dictionary either. What it did not convert is to be converted
            // again.
            itsReporter.line({"stopped", dictionary.name, dictionary.index_path, end.error});
            if (itsOptions.summary)
                itsSummary << "Stopped: " << place << ": " << end.error
                           << "\nNothing more is converted in this run; the fault is not the "
                              "dictionary's. Run it again once it is mended (room on the disk, "
                              "a folder that can be written).\n";
            itsStopping = true;
            itsStatus = kStopped;
            break;
        }
        itsSummary.flush();
    }

    const std::vector<const SourceDictionary*>& itsDictionaries;
    const ImportOptions& itsOptions;
    Reporter& itsReporter;
    std::ostream& itsSummary;
    const std::size_t itsAtOnce;
    const std::uint64_t itsMemory;
    std::vector<TwoPasses> itsPasses;
    std::deque<std::pair<std::size_t, bool>> itsQueue; // (dictionary, second pass)
    std::vector<RunningPass> itsRunning;
    std::uint64_t itsMemoryTaken = 0;
    bool itsStopping = false;
    int itsStatus = kAllConverted;
    std::string itsShown; // the dictionary whose bar the terminal shows
};

} // namespace

namespace {

// The source a record of the source's files (a kept build's stamp, a converted folder's
// source.txt) names, or "" when it names none.
std::string source_of_record(const std::string& record)
{
    const std::size_t at = record.find("\nsource=");
    if (at == std::string::npos)
        return std::string();
    // The path runs to the record's next line (a line end may stand in a path).
    const std::size_t from = at + std::strlen("\nsource=");
    std::size_t end = record.find("\nfile=", from);
    if (end == std::string::npos)
        end = record.find("\nspeech=", from);
    return end == std::string::npos ? std::string() : record.substr(from, end - from);
}

// The start of the file at path, where a record of the source's files stands, "" when
// anything but a file stands there: a link is not followed, a FIFO not waited on.
std::string start_of_file(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    struct stat info {};
    std::string text(64 * 1024, '\0');
    ssize_t got = 0;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        got = read(fd, text.data(), text.size());
    close(fd);
    text.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    return text;
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether the source a record names is gone; false when it names none.
bool source_gone(const std::string& record)
{
    const std::string source = source_of_record(record);
    std::error_code code;
    return !source.empty() && !fs::exists(fs::symlink_status(source, code));
}

// Calls remove unless a converter holds the lock of dictionary name in the folder DIR.
template <typename Remove>
void unless_locked(const std::string& dir, const std::string& name, Remove remove)
{
    const std::string lock = dir + "/." + name + ".lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) == 0)
        remove();
    if (fd >= 0)
        close(fd);
}

// Removes what the folder DIR keeps that no run can take up: the half-made folders that passes
// cut short in their writers left (the next conversion of their dictionary would remove them,
// but one whose source is gone, or that nothing names, would stay for ever), and what is kept
// for the next run of a dictionary whose source is gone (a package removed after its
// conversion was cut short). A build's stamp names its source, and so does the start of
// espeak-ng's results; kept pronunciations that name no source of their own are judged by the
// dictionary's folder in place. A build takes hundreds of megabytes, and so may a half-made
// folder. What a converter is working on is left alone, and so is anything but a file or a
// folder.
void forget_what_no_run_takes_up(const std::string& dir)
{
    constexpr char kBuilt[] = ".built";
    constexpr char kPronunciations[] = ".pronunciations";
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(dir, code)) {
        const std::string file = entry.path().filename().string();
        const std::string path = entry.path().string();
        if (file[0] != '.')
            continue;
        if (const std::string of = partial_folder_of(file); !of.empty()) {
            // A half-made folder is never taken up: only a converter holding its lock uses it.
            if (fs::is_directory(fs::symlink_status(path, code)))
                unless_locked(dir, of, [&path] { ImportFolder::discard(path); });
            continue;
        }
        std::string name;
        std::string record;
        if (ends_with(file, kBuilt)) {
            name = file.substr(1, file.size() - 1 - std::strlen(kBuilt));
            record = built_conversion_stamp(path);
        } else if (ends_with(file, kPronunciations)) {
            name = file.substr(1, file.size() - 1 - std::strlen(kPronunciations));
            record = start_of_file(path);
            // One an older converter kept names no source; its dictionary's folder in place
            // does, when its first pass put one there.
            if (source_of_record(record).empty() && name != "." && name != "..")
                record = start_of_file(dir + "/" + name + "/source.txt");
        } else {
            continue;
        }
        if (name.empty() || !source_gone(record))
            continue;
        unless_locked(dir, name, [&path] {
            struct stat kept {};
            if (lstat(path.c_str(), &kept) == 0 && S_ISREG(kept.st_mode))
                std::remove(path.c_str());
        });
    }
}

} // namespace

int run_import(const std::vector<std::string>& sources, const ImportOptions& options,
               std::ostream& summary)
{
    forget_what_no_run_takes_up(options.into);
    Reporter reporter(options);
    int status = kAllConverted;
    std::vector<Located> all;
    for (const std::string& given : sources)
        all.push_back(locate_sources(given));
    std::vector<const SourceDictionary*> dictionaries;
    for (const Located& located : all) {
        for (const auto& [path, reason] : located.failed) {
            reporter.line({"failed", name_of_path(path), path, reason});
            if (options.summary)
                summary << "Failed: " << name_of_path(path) << " (" << path << "): " << reason
                        << "\n\n";
            status = kSomeFailed;
        }
        for (const SourceDictionary& dictionary : located.found)
            dictionaries.push_back(&dictionary);
    }
    summary.flush();
    status = std::max(status, SideBySide(dictionaries, options, reporter, summary).run());
    reporter.line({"end"});
    summary.flush();
    return status;
}

} // namespace dictimport
