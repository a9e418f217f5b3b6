// system_dictionaries.h: the system's dictd databases (NAME.index with NAME.dict or
// NAME.dict.dz) and StarDict dictionaries (NAME.ifo with its .idx, .dict and .syn files), made
// the program's own at every start that sees one new or changed: the converter writes each into
// the working folder's converted/NAME/, whose source.txt names the files it was made from
// ("file=<path>:<size>:<mtime in ns>"). The system's files are only read.
//
// A conversion that failed for a defect of the source's files is remembered, with the same
// stamps of its files, in converted/.failed: it is neither tried nor told again until those
// files change. One the user skipped, or one cut short by no fault of its files (the converter
// killed, a full disk), is tried again at the next start. So is one the converter put in place
// before espeak-ng's pronunciations were made (its source.txt says it is unfinished): it is
// listed meanwhile, and the converter takes up what espeak-ng had done.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct DictionaryPlaces;

struct SystemDictionary {
    std::string name;               // its folder under converted/
    std::string source;             // its .index or .ifo, by its real path
    std::vector<std::string> files; // the source and the files of its data that are there
};

// The converted folder's name of a dictionary whose source file is named base (without its
// extension), as the converter names it (dictfiles::converted_folder_name).
std::string ConvertedName(const std::string& base);

// A file's stamp as source.txt writes it, "<path>:<size>:<mtime in ns>", or "" when the path
// names no file.
std::string FileStamp(const std::string& path);

// The system's dictionaries in the places' folders, the first found of a name only.
std::vector<SystemDictionary> FindSystemDictionaries(const DictionaryPlaces& places);

// The failed conversions remembered in a file.
class FailedConversions {
public:
    explicit FailedConversions(std::string file) : itsFile(std::move(file)) {}
    // Reads the file; a missing or unreadable one remembers nothing.
    void Load();
    // Writes the file when something changed; false, with *why, when it could not be.
    bool Save(std::string* why);
    // Whether the dictionary failed before with the very files it has now.
    bool FailedAsItIs(const SystemDictionary& dictionary) const;
    void Remember(const SystemDictionary& dictionary, const std::string& reason);
    void Forget(const SystemDictionary& dictionary);

private:
    struct Failure {
        std::vector<std::string> stamps;
        std::string reason;
    };
    std::string itsFile;
    std::map<std::string, Failure> itsFailures; // by source
    bool itIsChanged = false;
};

enum class ConversionNeed {
    kNone,         // converted from these very files
    kFirst,        // never converted
    kAgain,        // its files changed since it was converted
    kFailedBefore, // its conversion failed with these very files
    kNameTaken,    // converted/NAME holds another dictionary (one the user imported)
};
ConversionNeed NeedOf(const SystemDictionary& dictionary, const std::string& convertedFolder,
                      const FailedConversions& failed);
// Whether the dictionary convertedFolder/name is in place, searchable by its words, with
// the pronunciations espeak-ng is still to make (its source.txt says it is unfinished).
bool AwaitsPronunciations(const std::string& convertedFolder, const std::string& name);

// At start-up, once the main window shows, and when the system's folders change while the
// program runs: converts the system's dictionaries that are new or changed behind it (but
// those cut short or skipped earlier in this run of the program, with the files they had
// then, which wait for the next start), in a window that shows how far it has got and leaves
// the program's others to the user. Each one converted is handed to converted (by its
// folder's name under the converted folder) as soon as it is done. The one whose last
// conversion is the reference named preferred goes first, then the smaller before the bigger.
// Once the run is over, one box tells those that could not be converted and those cut short.
// False when there is nothing to convert, or the places have no converter.
bool ConvertNewSystemDictionaries(const DictionaryPlaces& places, const std::string& preferred,
                                  const std::function<void(const std::string& name)>& converted);
// A start of the program: the dictionaries an earlier run cut short or skipped are converted
// again.
void ForgetConversionsLeftForNextStart();
// As ConvertNewSystemDictionaries, for a start that has no dictionary to show meanwhile: the
// program waits in the window until one of them is searchable (or the run is over, when none
// could be converted), and the run goes on behind the main window once ConvertWin::GoOnBehind
// is called. converted hears those converted from then on.
bool ConvertNewSystemDictionariesFirst(
    const DictionaryPlaces& places, const std::function<void(const std::string& name)>& converted);
