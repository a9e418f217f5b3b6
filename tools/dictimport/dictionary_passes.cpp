// dictionary_passes.cpp: a dictionary's passes, each read, built, written and put in place.
#include "tools/dictimport/dictionary_passes.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tools/dictimport/built_conversion.h"
#include "tools/dictimport/import_folder.h"
#include "tools/dictimport/machine_room.h"
#include "tools/dictimport/own_forms.h"
#include "vkobase/unique_fd.h"

namespace fs = std::filesystem;

namespace dictimport {
namespace {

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

// espeak-ng's failure is the converter's own: no file of the source is at fault.
bool is_speech_failure(const std::string& error)
{
    return error.rfind("espeak-ng", 0) == 0;
}

} // namespace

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

namespace {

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
    vkobase::UniqueFd fd(
        ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd)
        return;
    // Without its record the file would pass for an older converter's: it goes.
    if (write(fd.get(), record.data(), record.size()) != static_cast<ssize_t>(record.size()) ||
        !fd.close())
        std::remove(kept.c_str());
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
    // The pages an earlier pass freed go back before this one loads its dictionary: held
    // among the blocks the run still uses, they would add to this pass's peak.
    malloc_trim(0);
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
    // The forms of the dictionary's own words, which a look-up asks in place of the language's
    // whole Hunspell dictionary. Without them (the language's could not be read) it asks the
    // language's, as it does a dictionary converted before: the conversion goes on.
    std::size_t own_forms = 0;
    std::string no_own_forms;
    write_own_forms(conversion->source, conversion->summary.utf8, conversion->summary.language,
                    partial, &own_forms, &no_own_forms);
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

} // namespace

TwoPasses::TwoPasses(const SourceDictionary& dictionary, const ImportOptions& options,
                     bool whole_before)
    : itsDictionary(dictionary), itsOptions(options), itsWholeBefore(whole_before),
      itsKept(options.into + "/." + dictionary.name + ".pronunciations")
{
    itsConvert.speech = options.speech;
    itsConvert.speech_kept = itsKept;
    itsConvert.speech_later = options.speech;
}

Outcome TwoPasses::first(Reporter& reporter, Conversion* conversion, std::string* into,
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

Outcome TwoPasses::second(Reporter& reporter, Conversion* conversion, std::string* into,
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

void TwoPasses::end(Outcome outcome, Reporter& reporter)
{
    // Kept for the next run only when it will take them up.
    if (outcome != Outcome::kCutShort)
        std::remove(itsKept.c_str());
    if (outcome == Outcome::kConverted)
        reporter.progress(itsDictionary.name, 1000, 1000);
}

} // namespace dictimport
