// dictionary_places.h: where TavlinCD finds its dictionaries, at every start, and the reading
// of their descriptions ("*.dct") from all those places, in this order:
//   1. the working folder: the user's own descriptions, which the program never changes;
//   2. the installation's dictionaries, <prefix>/share/tavlincd/dictionaries/*/*.dct, the
//      installation found from the program's own place (<prefix>/libexec/tavlincd/TavlinCD);
//   3. the converted dictionaries, converted/*/*.dct in the working folder, which the
//      converter writes from the system's dictd and StarDict dictionaries (a folder whose
//      name begins with '.' is one the converter has not finished, and is never read).
// A description outside the working folder names its data relative to its own folder, so
// that the installation works wherever it is put. Of the descriptions with one ref_name the
// first place's is listed, and the others are left out without a word: the user's own wins,
// unless its data files are not there at all while another place's are (a description that
// an older launcher copied into the working folder, naming where the installation was).
// The names the hidden list (Hidden.kq in the working folder) holds, one a line, are not
// listed either, unless the user's own description has that name.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class RWOrdered;
class configDict;

// The hidden list's name, in the working folder.
inline constexpr char kHiddenFileName[] = "Hidden.kq";
// The record of the user's own descriptions the user was told are not used, in the working
// folder.
inline constexpr char kToldReplacedFileName[] = "Replaced.kq";

struct DictionaryPlaces {
    // The installation's folder of dictionaries, "" when the program is not installed (it
    // runs from the build tree, whose run command works in the demo's folder).
    std::string installed;
    // The folder of the converted dictionaries, in the working folder.
    std::string converted = "converted";
    // The converter program, "" when there is none beside the installed program (or the
    // program is not installed): the system's dictionaries are then not looked for.
    std::string converter;
    // Where the system's dictd databases (NAME.index) and StarDict dictionaries (NAME.ifo, also
    // in the subfolders directly below, hidden ones aside) lie, the first folders first.
    std::vector<std::string> dictdFolders;
    std::vector<std::string> stardictFolders;

    // The places of the running program: its installation and converter found from its own
    // file (/proc/self/exe), the system's folders from $HOME/.stardict/dic and then
    // $XDG_DATA_DIRS (by default /usr/local/share:/usr/share), each under dictd/ and
    // stardict/dic/. Tests may put others in their place (SetForTests).
    static DictionaryPlaces ForThisProgram();
    // The places ForThisProgram answers from now on; null: the running program's again.
    static void SetForTests(const DictionaryPlaces* places);
};

// What reading the descriptions met besides the descriptions.
struct DescriptionsFound {
    std::vector<std::string> unusable;    // files left out, and why (SettingsFiles' lines)
    std::vector<std::string> unknownKeys; // lines of keys no description has
    std::vector<std::string> replaced;    // the user's own descriptions whose data are not
                                          // there, each with the one used in its place
    std::string hiddenProblem;            // why the hidden list could not be read, or ""
};

// Appends the descriptions of every place to descriptions (which owns them), in the order of
// their names as they are shown (the collation of the user's language), the same at every
// start. Of two of one name, the working folder's is listed, else the installation's.
DescriptionsFound ReadEveryDescription(const DictionaryPlaces& places, RWOrdered* descriptions);

// Appends the descriptions of one folder (a dictionary converted while the program runs) to
// the end of descriptions (the windows' histories hold the places of those listed), as
// ReadEveryDescription would read them: those whose name is listed already
// or hidden are left out. One listed from the very same file (its dictionary remade with more
// searches) takes the searches it names now, and is added to *renewed when given. Answers how
// many were added or renewed.
std::size_t AppendDescriptionsOf(const std::string& folder, RWOrdered* descriptions,
                                 std::vector<const configDict*>* renewed = nullptr);

// What tells a description's data files apart from those made again in their place: their
// identities, sizes and times ("" when they cannot be read).
std::string DataFilesStamp(const configDict& description);

// What the box that ends the program for want of a dictionary adds: where the installed
// dictionaries are and how they come back (out of the hidden list, or by installing again).
std::string HowToGetInstalledDictionariesBack(const DictionaryPlaces& places);

// The working folder's full path, as messages name it.
std::string ShownWorkingFolder();

// The names the hidden list holds: each line's text without its leading blanks and line end;
// blank lines and lines that begin with ';' are none. *problem says why the list could not be
// read (no list at all is no problem).
std::vector<std::string> ReadHiddenList(std::string* problem);

// Of the user's own descriptions not used (DescriptionsFound::replaced, in the working
// folder), those the user was not told of at an earlier start: each is told once. The record
// of those told (kToldReplacedFileName) is made to hold this start's; when it cannot be
// written they are told again at the next start.
std::vector<std::string> NotToldBefore(const std::vector<std::string>& replaced);
