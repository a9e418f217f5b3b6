// dictionary_places.cpp: the places of the dictionaries and the reading of every description.
#include "app/shell/dictionary_places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/sortkey.h>
#include <unicode/unistr.h>

#include "app/settings/config_dict.h"
#include "app/settings/file_replace.h"
#include "app/settings/settings_files.h"
#include "app/settings/shown_text.h"
#include "app/settings/shown_word.h"
#include "engine/dict_files.h"
#include "vkobase/name_text.h"
#include "vkocoll/ordered.h"
#include "vkocoll/readfile.h"

#ifndef TAVLIN_PROGRAM_TO_DICTIONARIES
#define TAVLIN_PROGRAM_TO_DICTIONARIES "../../share/tavlincd/dictionaries"
#endif

namespace {

// Whether the hidden list names the description: a name of a UTF-8 description by its UTF-8,
// as the user writes it, without the marks the program keeps it with.
bool IsHidden(const std::set<std::string>& hidden, const configDict& description)
{
    const std::string name = description.ref_name().data();
    return hidden.count(name) != 0 || hidden.count(vkobase::name_text::unmarked(name)) != 0;
}

namespace fs = std::filesystem;

// The installed program's folder is named after it: <prefix>/libexec/tavlincd.
constexpr char kInstalledProgramFolder[] = "tavlincd";
constexpr char kConverterName[] = "dictimport";
constexpr char kDefaultDataDirs[] = "/usr/local/share:/usr/share";

std::optional<DictionaryPlaces> thePlacesForTests;

bool IsProgram(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// The folders a colon-separated list names, absolute ones only (a relative one would depend
// on the working folder).
std::vector<std::string> AbsoluteFolders(const std::string& list)
{
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string folder = list.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

// Whether the main data files of a description are there, in either place the engine looks.
bool DataFilesThere(const configDict& description)
{
    const std::string name = description.base_name().data();
    const std::string folder = description.base_dir().data();
    std::error_code error;
    for (const std::string& stem : {name, folder + name})
        if (fs::is_regular_file(stem + ".cmp", error) && fs::is_regular_file(stem + ".ndx", error))
            return true;
    return false;
}

// The place in list of the description named name, or -1.
int PlaceOf(const RWOrdered& list, const RWCString& name)
{
    for (std::size_t i = 0; i < list.entries(); ++i)
        if (static_cast<const configDict*>(list[i])->ref_name() == name)
            return static_cast<int>(i);
    return -1;
}

// Puts the descriptions in the order of their names as "Select a reference:" shows them, by
// the collation of the user's language (ICU), so that the list is the same at every start
// whatever the names of the files and folders they come from. Names that collate equal keep
// the order they were read in.
void SortByShownName(RWOrdered* descriptions)
{
    // Without a language (the C or POSIX locale, which ICU takes for one that sorts as ASCII
    // does, capitals first) the root collation, every language's base.
    icu::Locale locale = icu::Locale::getDefault();
    if (std::string(locale.getVariant()) == "POSIX")
        locale = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator)
        return;
    std::vector<std::pair<std::string, RWCollectable*>> keyed;
    for (std::size_t i = 0; i < descriptions->entries(); ++i) {
        const auto* description = static_cast<const configDict*>((*descriptions)[i]);
        // The name's characters: a UTF-8 description's marked, another's in the code page.
        const std::string name =
            DictionaryWord(description->ref_name().data(), WordRule::kUnicode);
        std::string key;
        icu::CollationKey collationKey;
        collator->getCollationKey(icu::UnicodeString::fromUTF8(name), collationKey, status);
        int32_t length = 0;
        const uint8_t* bytes = collationKey.getByteArray(length);
        if (U_SUCCESS(status) && bytes != nullptr)
            key.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
        keyed.emplace_back(std::move(key), (*descriptions)[i]);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        (*descriptions)[i] = keyed[i].second;
}

std::string DataOf(const configDict& description)
{
    return "base_dir=" + ShownName(description.base_dir().data()) +
           ", base_name=" + ShownName(description.base_name().data());
}

} // namespace

DictionaryPlaces DictionaryPlaces::ForThisProgram()
{
    if (thePlacesForTests)
        return *thePlacesForTests;
    DictionaryPlaces places;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path folder = program.parent_path();
        const bool installed = folder.filename() == kInstalledProgramFolder;
        if (installed)
            places.installed =
                (folder / TAVLIN_PROGRAM_TO_DICTIONARIES).lexically_normal().string();
        // The installed program converts the system's dictionaries with the converter beside
        // it. The build tree's program (the run command's, the tests') leaves them alone: its
        // starts must not spend minutes converting whatever the machine has installed.
        const fs::path converter = folder / kConverterName;
        if (installed && IsProgram(converter))
            places.converter = converter.string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        places.stardictFolders.push_back(std::string(home) + "/.stardict/dic");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    for (const std::string& folder :
         AbsoluteFolders(dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : kDefaultDataDirs)) {
        places.dictdFolders.push_back(folder + "/dictd");
        places.stardictFolders.push_back(folder + "/stardict/dic");
    }
    return places;
}

void DictionaryPlaces::SetForTests(const DictionaryPlaces* places)
{
    if (places != nullptr)
        thePlacesForTests = *places;
    else
        thePlacesForTests.reset();
}

std::string ShownWorkingFolder()
{
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return ShownName(error ? std::string(".") : folder.string());
}

std::size_t AppendDescriptionsOf(const std::string& folder, RWOrdered* descriptions,
                                 std::vector<const configDict*>* renewed)
{
    SettingsFiles files;
    RWOrdered read;
    std::vector<std::string> unusable;
    std::vector<std::string> unknownKeys;
    files.ReadDescriptions(&read, folder, &unusable, &unknownKeys, true);
    std::string problem;
    const std::vector<std::string> hiddenNames = ReadHiddenList(&problem);
    const std::set<std::string> hidden(hiddenNames.begin(), hiddenNames.end());
    std::size_t added = 0;
    while (read.entries() > 0) {
        std::unique_ptr<configDict> description(static_cast<configDict*>(read.removeAt(0)));
        description->SetFoldersRelativeTo(folder);
        const int place = PlaceOf(*descriptions, description->ref_name());
        if (place >= 0) {
            // Kept, not replaced: the windows that show the dictionary point to it.
            auto* listed =
                static_cast<configDict*>((*descriptions)[static_cast<std::size_t>(place)]);
            if (listed->description_file() == description->description_file()) {
                listed->TakeSearchesOf(*description);
                if (renewed != nullptr)
                    renewed->push_back(listed);
                ++added;
            }
            continue;
        }
        if (IsHidden(hidden, *description))
            continue;
        descriptions->insert(description.release());
        ++added;
    }
    return added;
}

std::string HowToGetInstalledDictionariesBack(const DictionaryPlaces& places)
{
    if (places.installed.empty())
        return "No dictionaries are installed with this TavlinCD: put a description file (*.dct) "
               "of a dictionary in the working folder.";
    bool installed = false;
    for (const std::string& folder : dictfiles::subfolders(places.installed)) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            installed = installed || it->path().extension() == ".dct";
    }
    const std::string where = ShownName(places.installed);
    if (!installed)
        return "The folder of the dictionaries installed with TavlinCD, " + where +
               ", holds none: installing TavlinCD again brings them back.";
    return "The dictionaries installed with TavlinCD, in " + where +
           ", are offered at every start, except those whose names the list " + kHiddenFileName +
           " in the working folder holds: take a name out of it to get its dictionary back.";
}

// The lines of a list file of the working folder, blanks before them and lines beginning with
// ';' left out; none when there is no such file, with *problem saying why it could not be read.
std::vector<std::string> ReadListFile(const char* name, std::string* problem)
{
    std::vector<std::string> names;
    if (NothingNamed(name))
        return names;
    ReadRefusal refusal = ReadRefusal::kNone;
    std::FILE* file = OpenFileToRead(name, &refusal);
    if (file == nullptr) {
        const int error = errno;
        *problem = refusal == ReadRefusal::kCannotOpen ? DescribeUnreadable(name, error)
                                                       : DescribeReadRefusal(refusal, error);
        return names;
    }
    std::string line;
    LineRead read;
    while ((read = ReadTextLine(file, &line, kLongestSettingsLine)) == LineRead::kLine) {
        line.erase(0, line.find_first_not_of(" \t\f\v\r"));
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != ';')
            names.push_back(line);
    }
    if (read == LineRead::kTooLong)
        *problem = "a line is longer than " + std::to_string(kLongestSettingsLine) + " bytes";
    else if (read == LineRead::kFailed)
        *problem = "it cannot be read";
    std::fclose(file);
    return names;
}

std::vector<std::string> ReadHiddenList(std::string* problem)
{
    return ReadListFile(kHiddenFileName, problem);
}

std::vector<std::string> NotToldBefore(const std::vector<std::string>& replaced)
{
    std::string unread;
    const std::vector<std::string> told = ReadListFile(kToldReplacedFileName, &unread);
    std::vector<std::string> news;
    for (const std::string& line : replaced)
        if (std::find(told.begin(), told.end(), line) == told.end())
            news.push_back(line);
    if (told == replaced && unread.empty())
        return news;
    // The record holds this start's lines alone: one the user has since acted on is dropped,
    // and told again should it come back.
    if (replaced.empty()) {
        std::remove(kToldReplacedFileName);
        return news;
    }
    std::string record =
        "; The description files of the working folder that TavlinCD told you it does not use,\n"
        "; as it told them: each is told once. Delete this file to be told again.\n";
    for (const std::string& line : replaced)
        record += line + "\n";
    ReplaceFileContents(kToldReplacedFileName, record);
    return news;
}

DescriptionsFound ReadEveryDescription(const DictionaryPlaces& places, RWOrdered* descriptions)
{
    DescriptionsFound found;
    SettingsFiles files;
    files.ReadDescriptions(descriptions, "", &found.unusable, &found.unknownKeys);
    const std::size_t ownCount = descriptions->entries();
    const std::vector<std::string> hiddenNames = ReadHiddenList(&found.hiddenProblem);
    const std::set<std::string> hidden(hiddenNames.begin(), hiddenNames.end());
    std::vector<std::string> folders = dictfiles::subfolders(places.installed);
    const std::vector<std::string> converted = dictfiles::subfolders(places.converted);
    folders.insert(folders.end(), converted.begin(), converted.end());
    for (const std::string& folder : folders) {
        RWOrdered read;
        files.ReadDescriptions(&read, folder, &found.unusable, &found.unknownKeys, true);
        while (read.entries() > 0) {
            std::unique_ptr<configDict> description(static_cast<configDict*>(read.removeAt(0)));
            description->SetFoldersRelativeTo(folder);
            const int place = PlaceOf(*descriptions, description->ref_name());
            if (place < 0) {
                if (!IsHidden(hidden, *description))
                    descriptions->insert(description.release());
                continue;
            }
            // The user's own description of the name wins, unless it names data that are not
            // there and this one's are: the user hears which file is used in its place.
            auto* own = static_cast<configDict*>((*descriptions)[static_cast<std::size_t>(place)]);
            if (static_cast<std::size_t>(place) >= ownCount || DataFilesThere(*own) ||
                !DataFilesThere(*description))
                continue;
            found.replaced.push_back(ShownName(own->description_file()) + " (" + DataOf(*own) +
                                     "): its data files are not there; " +
                                     ShownName(description->description_file()) +
                                     " is used in its place");
            (*descriptions)[static_cast<std::size_t>(place)] = description.release();
            delete own;
        }
    }
    SortByShownName(descriptions);
    return found;
}

std::string DataFilesStamp(const configDict& description)
{
    std::string stamp;
    for (const char* ending : {".cmp", ".ndx"}) {
        const std::string path = std::string(description.base_dir().data()) +
                                 description.base_name().data() + ending;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0)
            return std::string();
        stamp += std::to_string(info.st_dev) + ':' + std::to_string(info.st_ino) + ':' +
                 std::to_string(info.st_size) + ':' + std::to_string(info.st_mtim.tv_sec) + '.' +
                 std::to_string(info.st_mtim.tv_nsec) + ' ';
    }
    return stamp;
}
