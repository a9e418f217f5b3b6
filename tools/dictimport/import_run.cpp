// import_run.cpp: the run over the command line's sources.
#include "tools/dictimport/import_run.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "engine/dict_files.h"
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
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t n = write(itsOptions.status_fd, text.data() + at, text.size() - at);
            if (n <= 0)
                return;
            at += static_cast<std::size_t>(n);
        }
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
        if (itsOptions.progress_bar) {
            const int filled = static_cast<int>(kBarWidth * static_cast<double>(done) / total);
            std::fprintf(stderr, "\r%s [%s%s] %3u%%", name.c_str(),
                         std::string(filled, '#').c_str(),
                         std::string(kBarWidth - filled, ' ').c_str(), 100 * done / total);
            std::fflush(stderr);
        }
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
// which says nothing of the source: it is to be converted again.
enum class Outcome { kConverted, kSourceDefect, kCutShort };

// espeak-ng's failure is the converter's own: no file of the source is at fault.
bool is_speech_failure(const std::string& error)
{
    return error.rfind("espeak-ng", 0) == 0;
}

// One pass of a conversion into a new folder of the folder DIR (*into gets its real path), put
// in place when whole. A first pass with espeak-ng left for later records in source.txt that
// it is unfinished. share maps the pass's progress into the dictionary's. The folder's lock is
// taken once the source is read and let go once the dictionary is in place: another converter
// working into it waits for one pass at most, and gets its turn while this one tells what it
// did and reads on.
Outcome convert_pass(const SourceDictionary& dictionary, const ImportOptions& options,
                     const ConvertOptions& base,
                     const std::function<std::uint32_t(std::uint32_t)>& share, Reporter& reporter,
                     Conversion* conversion, std::string* into, std::string* error)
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
    if (!folder.open(options.into, error, waiting))
        return Outcome::kCutShort;
    *into = folder.path();
    std::string partial;
    if (!folder.make_partial(dictionary.name, &partial, error))
        return Outcome::kCutShort;
    const auto fail = [&](Outcome outcome) {
        ImportFolder::discard(partial);
        return outcome;
    };
    ConvertOptions convert = base;
    convert.work_dir = partial;
    convert.progress = [&](std::uint32_t done, std::uint32_t total) {
        reporter.progress(dictionary.name, share(done * 1000 / total), 1000);
    };
    if (!build_conversion(dictionary, &loaded, convert, conversion, error))
        return fail(is_speech_failure(*error) ? Outcome::kCutShort : Outcome::kSourceDefect);
    loaded = LoadedDictionary{};
    // The texts read and formatted are freed: their pages go back before the writer's
    // work, which holds the most at once.
    malloc_trim(0);
    const std::string base_path = partial + "/" + dictionary.name;
    if (!write_conversion(conversion, base_path, error))
        return fail(Outcome::kCutShort);
    conversion->source = dictwriter::DictionarySource{};
    reporter.progress(dictionary.name, share(990), 1000);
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
    return Outcome::kConverted;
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

// A dictionary's conversion in two passes. espeak-ng takes most of a conversion's time:
// with it, the first pass puts the dictionary in place without its pronunciations, and it is
// searchable; the second makes it again whole. A run makes every dictionary searchable before
// it gives any its pronunciations. espeak-ng's results are kept beside the folder as they
// come, so that a run cut short during them takes them up at the next run, which goes
// straight to the second pass when the first one's dictionary is in place.
class TwoPasses {
public:
    TwoPasses(const SourceDictionary& dictionary, const ImportOptions& options)
        : itsDictionary(dictionary), itsOptions(options),
          itsKept(options.into + "/." + dictionary.name + ".pronunciations")
    {
        itsConvert.speech = options.speech;
        itsConvert.speech_kept = itsKept;
        itsConvert.speech_later = options.speech;
    }

    // The first pass, or nothing when its dictionary is in place from an earlier run.
    // *into gets the folder's real path. When the dictionary is not converted, *error names
    // the file at fault.
    Outcome first(Reporter& reporter, Conversion* conversion, std::string* into,
                  std::string* error)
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
        const auto share = [speech](std::uint32_t done) { return speech ? done / 5 : done; };
        const Outcome outcome = convert_pass(itsDictionary, itsOptions, itsConvert, share,
                                             reporter, conversion, into, error);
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
        const auto share = [](std::uint32_t done) { return 200 + done * 4 / 5; };
        const Outcome outcome = convert_pass(itsDictionary, itsOptions, itsConvert, share,
                                             reporter, conversion, into, error);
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
    const std::string itsKept;
    ConvertOptions itsConvert;
    bool itsSecondToCome = false;
    bool itsResumed = false;
};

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

} // namespace

int run_import(const std::vector<std::string>& sources, const ImportOptions& options,
               std::ostream& summary)
{
    Reporter reporter(options);
    int status = kAllConverted;
    std::string error;
    // A fault of the converter's own ends the run: the folder it cannot write now will not take
    // the next dictionary either. What it did not convert is to be converted again.
    const auto stop = [&](const std::string& name, const std::string& source) {
        reporter.line({"stopped", name, source, error});
        reporter.line({"end"});
        if (options.summary)
            summary << "Stopped: " << name << " (" << source << "): " << error
                    << "\nNothing more is converted in this run; the fault is not the "
                       "dictionary's. Run it again once it is mended (room on the disk, a "
                       "folder that can be written).\n";
        summary.flush();
        return kStopped;
    };
    std::vector<Located> all;
    for (const std::string& given : sources)
        all.push_back(locate_sources(given));
    // Those whole in place when the run begins are converted again, as asked; one that
    // another run (an import beside the program's) converts meanwhile is not made twice.
    std::set<std::string> whole_before;
    for (const Located& located : all)
        for (const SourceDictionary& dictionary : located.found)
            if (made_in_place(dictionary, options, false))
                whole_before.insert(dictionary.index_path);
    // What a pass ended with, told; false when the run is to stop.
    const auto told = [&](const SourceDictionary& dictionary, Outcome outcome,
                          const Conversion& conversion, const std::string& into) {
        reporter.clear_bar();
        if (outcome == Outcome::kCutShort)
            return false;
        if (outcome == Outcome::kConverted) {
            reporter.line({"done", dictionary.name, into + "/" + dictionary.name});
            if (options.summary)
                summary << "Converted: " << summary_text(conversion, dictionary) << "\n";
        } else {
            reporter.line({"failed", dictionary.name, dictionary.index_path, error});
            if (options.summary)
                summary << "Failed: " << dictionary.name << " (" << dictionary.index_path
                        << "): " << error << "\n\n";
            status = kSomeFailed;
        }
        return true;
    };
    std::vector<std::pair<const SourceDictionary*, TwoPasses>> waiting;
    for (const Located& located : all) {
        for (const auto& [path, reason] : located.failed) {
            reporter.line({"failed", name_of_path(path), path, reason});
            if (options.summary)
                summary << "Failed: " << name_of_path(path) << " (" << path << "): " << reason
                        << "\n\n";
            status = kSomeFailed;
        }
        for (const SourceDictionary& dictionary : located.found) {
            reporter.line({"begin", dictionary.name, dictionary.index_path});
            if (whole_before.count(dictionary.index_path) == 0 &&
                made_in_place(dictionary, options, false)) {
                std::error_code code;
                const fs::path real = fs::weakly_canonical(options.into, code);
                reporter.line({"done", dictionary.name, (real / dictionary.name).string()});
                if (options.summary)
                    summary << "Converted meanwhile by another run: " << dictionary.name << " ("
                            << dictionary.index_path << ")\n\n";
                continue;
            }
            TwoPasses passes(dictionary, options);
            Conversion conversion;
            std::string into;
            const Outcome outcome = passes.first(reporter, &conversion, &into, &error);
            if (passes.second_to_come()) {
                // Searchable now; its pronunciations come once every dictionary is.
                reporter.clear_bar();
                if (!passes.resumed())
                    reporter.line({"done", dictionary.name, into + "/" + dictionary.name});
                waiting.emplace_back(&dictionary, std::move(passes));
            } else if (!told(dictionary, outcome, conversion, into)) {
                return stop(dictionary.name, dictionary.index_path);
            }
        }
    }
    for (auto& [dictionary, passes] : waiting) {
        reporter.line({"begin", dictionary->name, dictionary->index_path});
        Conversion conversion;
        std::string into;
        const Outcome outcome = passes.second(reporter, &conversion, &into, &error);
        if (!told(*dictionary, outcome, conversion, into))
            return stop(dictionary->name, dictionary->index_path);
    }
    reporter.line({"end"});
    summary.flush();
    return status;
}

} // namespace dictimport
