// dict_files.h: what the program and the converter dictimport agree on about the dictd
// databases and StarDict dictionaries of a system: the endings of the files a conversion
// reads, the name of the folder a conversion is written into, the folders in which
// dictionaries are looked for, and the settings by which a description says it is UTF-8 and
// names its language.
#pragma once
#include <string>
#include <vector>

namespace dictfiles {

// The file that names a dictionary: a dictd database's index, a StarDict description.
inline constexpr char kDictdIndex[] = ".index";
inline constexpr char kStarDictDescription[] = ".ifo";

// The setting of a dictionary description ("*.dct") whose texts (its name, its comments)
// are UTF-8, which the converter writes for a dictionary whose name or about text
// Windows-1252 cannot hold; a description without it is Windows-1252.
inline constexpr char kDescriptionTextKey[] = "text_encoding";
inline constexpr char kDescriptionUtf8[] = "UTF-8";

// The setting of a description that names the language of its dictionary's head words, as
// ICU codes it ("de", "ru"): the language whose inflected forms a look-up tries.
inline constexpr char kDescriptionLanguageKey[] = "language";

// The Hunspell dictionary a conversion writes beside the data when its language has one
// installed: the language's affixes as they are, and of its words only those that name the
// dictionary's own words, or whose stem does. A look-up of the dictionary asks it for the
// words a form is of, in place of the language's whole dictionary, whose other words it
// could never find; it holds a fraction of the memory.
inline constexpr char kOwnFormsAff[] = "forms.aff";
inline constexpr char kOwnFormsDic[] = "forms.dic";

// The endings each file of a dictionary may have beside its naming file, the one taken
// first where both are there.
const std::vector<std::string>& text_endings();    // the text: .dict.dz, .dict
const std::vector<std::string>& idx_endings();     // StarDict's index: .idx, .idx.gz
const std::vector<std::string>& synonym_endings(); // StarDict's synonyms: .syn

// Every ending a conversion of a dictionary reads beside its naming file (dictd's or
// StarDict's).
std::vector<std::string> data_endings(bool stardict);

// The converted folder's name of a dictionary whose naming file is base_name and an ending:
// bytes other than letters, digits and "._+-" become '_', and so do a leading '.', which
// would hide the folder and could pass for a half-made one, and an empty name.
std::string converted_folder_name(const std::string& base_name);

// The folders directly in folder, by name: a link to a folder is followed, each folder is
// taken once however many links lead to it (folder itself never), and a folder whose name
// begins with '.' is passed over.
std::vector<std::string> subfolders(const std::string& folder);

// Where dictionaries are looked for in a folder: the folder, then its subfolders, as a
// StarDict archive unpacks (NAME/NAME.ifo); no deeper.
std::vector<std::string> dictionary_folders(const std::string& folder);

// The folder of converted dictionaries is read as the user's own: a folder that other users
// could write into (its mode gives its group or others the right to) would let them put a
// dictionary there. Such a folder is made its owner's alone; what became of it is told.
struct FolderPrivacy {
    bool opened = false;        // the group or others could write into it
    bool made_private = false;  // and now only its owner can
    unsigned mode_before = 0;   // its permission bits as found
    unsigned mode_after = 0;    // and as they are now
    std::string why;            // why it could not be made private ("" when it was)
};
FolderPrivacy keep_folder_private(const std::string& folder);

} // namespace dictfiles
