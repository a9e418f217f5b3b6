// system_dictionaries.cpp: finding the system's dictionaries and converting the new ones.
#include "app/shell/system_dictionaries.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

#include "app/settings/file_replace.h"
#include "app/settings/settings_files.h"
#include "app/settings/shown_text.h"
#include "app/shell/convert_win.h"
#include "app/shell/dictionary_places.h"
#include "engine/converted_version.h"
#include "engine/dict_files.h"
#include "ruk/static/vkoruk.h"
#include "vkocoll/readfile.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSourceRecord[] = "source.txt";
constexpr char kFailedRecord[] = ".failed";
constexpr char kCouldNotConvert[] =
    "These dictionaries could not be converted and are not under \"Select a reference:\". "
    "TavlinCD tries them again once their files change:";
constexpr char kCutShort[] =
    "The conversion of these dictionaries was cut short, not for a fault of their files, and "
    "they are not under \"Select a reference:\" yet. TavlinCD converts them again at the "
    "next start:";

constexpr char kUnfinished[] =
    "The pronunciations of these dictionaries were cut short, not for a fault of their files. "
    "They are under \"Select a reference:\" and can be searched by their words; TavlinCD "
    "makes their pronunciations at the next start:";

bool IsFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The files named *extension directly in folder, by name (extension itself names one with
// an empty base name).
std::vector<fs::path> FilesEndingIn(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0 &&
            IsFile(it->path()))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

void AddDictionary(const fs::path& source, const std::string& extension,
                   std::set<std::string>* names, std::vector<SystemDictionary>* found)
{
    const std::string file = source.filename().string();
    const std::string base = file.substr(0, file.size() - extension.size());
    SystemDictionary dictionary;
    dictionary.name = ConvertedName(base);
    if (!names->insert(dictionary.name).second)
        return;
    std::error_code error;
    const fs::path real = fs::canonical(source, error);
    dictionary.source = (error ? source : real).string();
    dictionary.files.push_back(dictionary.source);
    const fs::path folder = fs::path(dictionary.source).parent_path();
    for (const std::string& data :
         dictfiles::data_endings(extension == dictfiles::kStarDictDescription))
        if (IsFile(folder / (base + data)))
            dictionary.files.push_back((folder / (base + data)).string());
    found->push_back(dictionary);
}

std::string LineValue(const std::string& line, const std::string& key)
{
    return line.compare(0, key.size(), key) == 0 ? line.substr(key.size()) : std::string();
}

// The lines of a record file, without their line ends; false when it cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>* lines)
{
    std::FILE* file = OpenFileToRead(path);
    if (file == nullptr)
        return false;
    std::string line;
    LineRead read;
    while ((read = ReadTextLine(file, &line, kLongestSettingsLine)) == LineRead::kLine) {
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines->push_back(line);
    }
    std::fclose(file);
    return read == LineRead::kEnd;
}

std::vector<std::string> StampsOf(const SystemDictionary& dictionary)
{
    std::vector<std::string> stamps;
    for (const std::string& file : dictionary.files)
        stamps.push_back(FileStamp(file));
    return stamps;
}

} // namespace

std::string ConvertedName(const std::string& base)
{
    return dictfiles::converted_folder_name(base);
}

std::string FileStamp(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::string();
    const long long ns = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                         static_cast<long long>(info.st_mtim.tv_nsec);
    return path + ":" + std::to_string(info.st_size) + ":" + std::to_string(ns);
}

std::vector<SystemDictionary> FindSystemDictionaries(const DictionaryPlaces& places)
{
    std::vector<SystemDictionary> found;
    std::set<std::string> names;
    // The user's StarDict folder comes first among the places (ForThisProgram); dictd's
    // folders and StarDict's of one data folder are taken in the places' order.
    for (const std::string& folder : places.stardictFolders)
        for (const std::string& below : dictfiles::dictionary_folders(folder))
            for (const fs::path& ifo : FilesEndingIn(below, dictfiles::kStarDictDescription))
                AddDictionary(ifo, dictfiles::kStarDictDescription, &names, &found);
    for (const std::string& folder : places.dictdFolders)
        for (const fs::path& index : FilesEndingIn(folder, dictfiles::kDictdIndex))
            AddDictionary(index, dictfiles::kDictdIndex, &names, &found);
    return found;
}

void FailedConversions::Load()
{
    itsFailures.clear();
    itIsChanged = false;
    std::vector<std::string> lines;
    ReadLines(itsFile, &lines);
    Failure* current = nullptr;
    for (const std::string& line : lines) {
        if (const std::string source = LineValue(line, "source="); !source.empty())
            current = &itsFailures[source];
        else if (current != nullptr && line.rfind("file=", 0) == 0)
            current->stamps.push_back(LineValue(line, "file="));
        else if (current != nullptr && line.rfind("reason=", 0) == 0)
            current->reason = LineValue(line, "reason=");
    }
}

bool FailedConversions::Save(std::string* why)
{
    if (!itIsChanged)
        return true;
    std::string text = "; The conversions that failed: each is tried again once its files "
                       "change.\n";
    for (const auto& [source, failure] : itsFailures) {
        text += "source=" + source + "\n";
        for (const std::string& stamp : failure.stamps)
            text += "file=" + stamp + "\n";
        text += "reason=" + failure.reason + "\n";
    }
    std::error_code error;
    fs::create_directories(fs::path(itsFile).parent_path(), error);
    if (ReplaceFileContents(itsFile, text, why) == 0)
        return false;
    itIsChanged = false;
    return true;
}

bool FailedConversions::FailedAsItIs(const SystemDictionary& dictionary) const
{
    const auto found = itsFailures.find(dictionary.source);
    return found != itsFailures.end() && found->second.stamps == StampsOf(dictionary);
}

void FailedConversions::Remember(const SystemDictionary& dictionary, const std::string& reason)
{
    Failure& failure = itsFailures[dictionary.source];
    failure.stamps = StampsOf(dictionary);
    // One line each: the record keeps one value a line.
    failure.reason = reason;
    std::replace(failure.reason.begin(), failure.reason.end(), '\n', ' ');
    itIsChanged = true;
}

void FailedConversions::Forget(const SystemDictionary& dictionary)
{
    itIsChanged = itsFailures.erase(dictionary.source) != 0 || itIsChanged;
}

bool AwaitsPronunciations(const std::string& convertedFolder, const std::string& name)
{
    std::vector<std::string> lines;
    ReadLines((fs::path(convertedFolder) / name / kSourceRecord).string(), &lines);
    return std::find(lines.begin(), lines.end(), kConversionUnfinished) != lines.end();
}

ConversionNeed NeedOf(const SystemDictionary& dictionary, const std::string& convertedFolder,
                      const FailedConversions& failed)
{
    const fs::path folder = fs::path(convertedFolder) / dictionary.name;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error)))
        return failed.FailedAsItIs(dictionary) ? ConversionNeed::kFailedBefore
                                               : ConversionNeed::kFirst;
    std::vector<std::string> lines;
    if (!ReadLines((folder / kSourceRecord).string(), &lines))
        return ConversionNeed::kNameTaken;
    std::string source;
    std::string version;
    std::vector<std::string> stamps;
    bool unfinished = false;
    for (const std::string& line : lines) {
        if (line == kConversionUnfinished)
            unfinished = true;
        else if (line.rfind("source=", 0) == 0)
            source = LineValue(line, "source=");
        else if (line.rfind("converter=", 0) == 0)
            version = LineValue(line, "converter=");
        else if (line.rfind("file=", 0) == 0)
            stamps.push_back(LineValue(line, "file="));
    }
    std::error_code real;
    const fs::path recorded = fs::canonical(source, real);
    if (source != dictionary.source && (real || recorded.string() != dictionary.source))
        return ConversionNeed::kNameTaken;
    // Written by another version of the converter, it is converted again as if its files had
    // changed; one put in place before espeak-ng's pronunciations were made (listed, and
    // searchable by its words) is converted again to finish it. The stamp's path runs up to
    // its last two ':'.
    bool same =
        !stamps.empty() && !unfinished && version == std::to_string(kConvertedDictionaryVersion);
    for (const std::string& stamp : stamps) {
        const std::size_t mtime = stamp.rfind(':');
        const std::size_t size = mtime == std::string::npos ? mtime : stamp.rfind(':', mtime - 1);
        same = same && size != std::string::npos && FileStamp(stamp.substr(0, size)) == stamp;
    }
    if (same)
        return ConversionNeed::kNone;
    return failed.FailedAsItIs(dictionary) ? ConversionNeed::kFailedBefore : ConversionNeed::kAgain;
}

namespace {

// The dictionaries whose conversion was cut short or skipped in this run of the program, with
// their files as they were then: a later look at the system's folders while the program runs
// passes them over until their files change; the next start converts them.
FailedConversions& LeftForNextStart()
{
    static FailedConversions left{std::string()};
    return left;
}

// The reference name the dictionary's last conversion gave it, or "" when it has none.
std::string ConvertedReferenceName(const SystemDictionary& dictionary,
                                   const std::string& convertedFolder)
{
    std::vector<std::string> lines;
    ReadLines((fs::path(convertedFolder) / dictionary.name / (dictionary.name + ".dct")).string(),
              &lines);
    for (const std::string& line : lines)
        if (const std::string name = LineValue(line, "ref_name="); !name.empty())
            return name;
    return std::string();
}

std::uintmax_t SizeOf(const SystemDictionary& dictionary)
{
    std::uintmax_t size = 0;
    for (const std::string& file : dictionary.files) {
        std::error_code error;
        const std::uintmax_t bytes = fs::file_size(file, error);
        size += error ? 0 : bytes;
    }
    return size;
}

// The system's dictionaries to convert, in the order they are converted: the one whose last
// conversion is the reference the user last used first, then the smaller before the bigger,
// so that the user has the most dictionaries soonest.
std::vector<SystemDictionary> WantedInOrder(const DictionaryPlaces& places,
                                            const FailedConversions& failed,
                                            const std::string& preferred)
{
    struct Wanted {
        SystemDictionary dictionary;
        bool preferred;
        std::uintmax_t size;
    };
    std::vector<Wanted> wanted;
    for (const SystemDictionary& dictionary : FindSystemDictionaries(places)) {
        if (LeftForNextStart().FailedAsItIs(dictionary))
            continue;
        const ConversionNeed need = NeedOf(dictionary, places.converted, failed);
        if (need == ConversionNeed::kFirst || need == ConversionNeed::kAgain)
            wanted.push_back({dictionary,
                              !preferred.empty() &&
                                  ConvertedReferenceName(dictionary, places.converted) == preferred,
                              SizeOf(dictionary)});
    }
    std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) {
        return a.preferred != b.preferred ? a.preferred : a.size < b.size;
    });
    std::vector<SystemDictionary> ordered;
    for (Wanted& one : wanted)
        ordered.push_back(std::move(one.dictionary));
    return ordered;
}

std::vector<ConversionSource> SourcesOf(const std::vector<SystemDictionary>& wanted)
{
    std::vector<ConversionSource> sources;
    for (const SystemDictionary& dictionary : wanted)
        sources.push_back({dictionary.name, dictionary.source, SizeOf(dictionary)});
    return sources;
}

// The converter's words for a failure as a box shows them. They are UTF-8 (a word of the
// dictionary among them): one that is not plain ASCII is marked, so that it is drawn in its
// script, not read as the program's code page.
std::string ShownReason(const std::string& reason)
{
    const bool plain = std::all_of(reason.begin(), reason.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    return plain ? reason : ShownName(reason);
}

// Octal permission bits, as ls and chmod give them.
std::string ModeText(unsigned mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03o", mode & 0777);
    return text;
}

// The converted folder made its owner's alone when other users could write into it (and put a
// dictionary there for this program to show), and the user told once; false when it cannot
// be, and nothing is converted into it.
bool KeptPrivate(const std::string& converted)
{
    const dictfiles::FolderPrivacy privacy = dictfiles::keep_folder_private(converted);
    if (!privacy.opened)
        return true;
    const std::string path = fs::absolute(converted).string();
    const std::string before = ModeText(privacy.mode_before);
    if (privacy.made_private) {
        vko_dm_post_warning("%s", ("The folder of the converted dictionaries, " + ShownName(path) +
                                   ", could be written by other users (mode " + before +
                                   "). TavlinCD made it its owner's alone (mode " +
                                   ModeText(privacy.mode_after) + ").")
                                      .c_str());
        return true;
    }
    vko_dm_post_warning("%s", ("The folder of the converted dictionaries, " + ShownName(path) +
                               ", can be written by other users (mode " + before +
                               ") and cannot be made its owner's alone (" + privacy.why +
                               "). TavlinCD converts no dictionary into it.")
                                  .c_str());
    return false;
}

// Once a run is over: a failure of a dictionary's own files is remembered, and those that
// failed or were cut short are told in one box.
void TellOutcome(const DictionaryPlaces& places, const std::vector<SystemDictionary>& wanted,
                 const ConversionOutcome& outcome)
{
    FailedConversions failed((fs::path(places.converted) / kFailedRecord).string());
    failed.Load();
    const auto dictionaryNamed = [&wanted](const std::string& name) -> const SystemDictionary* {
        for (const SystemDictionary& dictionary : wanted)
            if (dictionary.name == name)
                return &dictionary;
        return nullptr;
    };
    for (const std::string& name : outcome.converted)
        if (const SystemDictionary* dictionary = dictionaryNamed(name))
            failed.Forget(*dictionary);
    // Only a defect of a dictionary's own files is remembered: one cut short is not, and
    // is converted again at the next start.
    const auto listed = [](const std::vector<ConversionOutcome::Failure>& failures) {
        std::string lines;
        for (const ConversionOutcome::Failure& failure : failures) {
            // Piece by piece: a chain of + starting at a literal makes GCC 12's release build
            // warn of an overlapping copy that cannot happen (-Wrestrict).
            lines += '\n';
            lines += ShownName(failure.source);
            lines += ": ";
            lines += ShownReason(failure.reason);
        }
        return lines;
    };
    for (const ConversionOutcome::Failure& failure : outcome.failed)
        if (const SystemDictionary* dictionary = dictionaryNamed(failure.name))
            failed.Remember(*dictionary, failure.reason);
    for (const ConversionOutcome::Failure& cut : outcome.cutShort)
        if (const SystemDictionary* dictionary = dictionaryNamed(cut.name))
            LeftForNextStart().Remember(*dictionary, cut.reason);
    // Those a skip left wait for the next start too.
    const auto settled = [&outcome](const std::string& name) {
        const auto named = [&name](const ConversionOutcome::Failure& f) { return f.name == name; };
        return std::count(outcome.converted.begin(), outcome.converted.end(), name) != 0 ||
               std::any_of(outcome.failed.begin(), outcome.failed.end(), named) ||
               std::any_of(outcome.cutShort.begin(), outcome.cutShort.end(), named);
    };
    for (const SystemDictionary& dictionary : wanted)
        if (outcome.skipped && !settled(dictionary.name))
            LeftForNextStart().Remember(dictionary, "skipped");
    // Piece by piece, as above.
    std::string told;
    if (!outcome.failed.empty()) {
        told = kCouldNotConvert;
        told += listed(outcome.failed);
    }
    std::string why;
    if (!failed.Save(&why) && !outcome.failed.empty())
        told += "\nThey are tried again at the next start: what failed cannot be kept in " +
                ShownName(fs::absolute(fs::path(places.converted) / kFailedRecord).string()) +
                " (" + why + ").";
    // One told done before it was cut short, or searchable from an earlier start, is listed
    // already: what it lacks is made later.
    std::vector<ConversionOutcome::Failure> unlisted;
    std::vector<ConversionOutcome::Failure> unfinished;
    for (const ConversionOutcome::Failure& failure : outcome.cutShort) {
        (failure.listed ? unfinished : unlisted).push_back(failure);
    }
    for (const auto& [failures, heading] :
         {std::pair{&unlisted, kCutShort}, std::pair{&unfinished, kUnfinished}}) {
        if (failures->empty())
            continue;
        if (!told.empty())
            told += '\n';
        told += heading;
        told += listed(*failures);
    }
    if (!told.empty())
        vko_dm_post_warning("%s", told.c_str());
}

// The dictionaries to convert, in order, with the converted folder made; none when the places
// have no converter, or the converted folder could be written by others and cannot be made
// private.
std::vector<SystemDictionary> PrepareConversion(const DictionaryPlaces& places,
                                                const std::string& preferred)
{
    if (places.converter.empty())
        return {};
    FailedConversions failed((fs::path(places.converted) / kFailedRecord).string());
    failed.Load();
    std::vector<SystemDictionary> wanted = WantedInOrder(places, failed, preferred);
    if (!wanted.empty()) {
        std::error_code error;
        fs::create_directories(places.converted, error);
    }
    if (!KeptPrivate(places.converted))
        return {};
    return wanted;
}

} // namespace

void ForgetConversionsLeftForNextStart()
{
    LeftForNextStart() = FailedConversions(std::string());
}

bool ConvertNewSystemDictionaries(const DictionaryPlaces& places, const std::string& preferred,
                                  const std::function<void(const std::string& name)>& converted)
{
    const std::vector<SystemDictionary> wanted = PrepareConversion(places, preferred);
    if (wanted.empty())
        return false;
    ConvertWin::Handlers handlers;
    handlers.converted = converted;
    handlers.ended = [places, wanted](const ConversionOutcome& outcome) {
        TellOutcome(places, wanted, outcome);
    };
    ConvertWin::Start(places.converter, places.converted, SourcesOf(wanted), handlers);
    return true;
}

bool ConvertNewSystemDictionariesFirst(
    const DictionaryPlaces& places, const std::function<void(const std::string& name)>& converted)
{
    const std::vector<SystemDictionary> wanted = PrepareConversion(places, std::string());
    if (wanted.empty())
        return false;
    ConvertWin::Handlers handlers;
    handlers.converted = converted;
    handlers.ended = [places, wanted](const ConversionOutcome& outcome) {
        TellOutcome(places, wanted, outcome);
    };
    ConvertWin::RunUntilOneIsSearchable(places.converter, places.converted, SourcesOf(wanted),
                                        handlers);
    return true;
}
