// hunspell_dictionary.h: one installed Hunspell dictionary (an .aff and a .dic file), found by
// its language and asked for the stems of a word and for words spelt like it. Hunspell takes
// and gives words in the encoding its .aff names (SET: UTF-8, ISO8859-2, KOI8-R...); here
// words are UTF-8 on both sides, converted through ICU at the edge.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Hunspell;
struct UConverter;

// The folders a system keeps its Hunspell dictionaries in, searched in this order.
std::vector<std::string> installed_hunspell_folders();

// The two files of one Hunspell dictionary.
struct HunspellFiles {
    std::string name; // the files' name without its ending ("de_DE", "fr")
    std::string aff;
    std::string dic;
};

// The dictionary of language (an ICU or BCP 47 code: "de", "de-AT", "pt_BR") in folders: the
// one of the language's region, given or else most likely ("de_DE" for "de"), else the one
// named by the language alone ("fr"), else the first other region's. Each needs both files.
std::optional<HunspellFiles> find_hunspell_files(const std::string& language,
                                                 const std::vector<std::string>& folders);

// The Debian package that installs language's Hunspell dictionary ("hunspell-ru",
// "hunspell-de-de"): what to tell a user who has none.
std::string hunspell_package(const std::string& language);

// A Hunspell dictionary of some of the words of files, written to aff_out and dic_out: the
// .aff as it is, and the lines of the .dic whose word, or whose stem (its "st:" field), keep
// accepts, given as UTF-8, in their order, after their count. Words are read in the encoding
// the .aff names. *kept receives the number of lines written. False with *error when a file
// cannot be read or written, or ICU knows no converter for the encoding.
bool write_hunspell_part(const HunspellFiles& files,
                         const std::function<bool(const std::string& word)>& keep,
                         const std::string& aff_out, const std::string& dic_out, std::size_t* kept,
                         std::string* error);

class HunspellDictionary {
public:
    // Reads files, which may take a second for a large dictionary. Null, with *error naming the
    // file, when a file cannot be read or ICU knows no converter for the encoding its .aff
    // names.
    static std::unique_ptr<HunspellDictionary> load(const HunspellFiles& files, std::string* error);
    ~HunspellDictionary();
    HunspellDictionary(const HunspellDictionary&) = delete;
    HunspellDictionary& operator=(const HunspellDictionary&) = delete;

    // The stems Hunspell finds for a UTF-8 word ("Häusern": "haus", "Haus"), in its order,
    // word itself among them when it is a stem. Empty for a word the dictionary's encoding
    // cannot hold.
    std::vector<std::string> stems(const std::string& word);
    // Hunspell's words spelt like a UTF-8 word, best first.
    std::vector<std::string> suggestions(const std::string& word);
    const std::string& name() const { return itsName; }

private:
    HunspellDictionary() = default;
    // word in the dictionary's encoding, empty when it cannot hold a character of it.
    std::string to_dictionary(const std::string& word);
    // Words in the dictionary's encoding as UTF-8, each once, in their order.
    std::vector<std::string> from_dictionary(const std::vector<std::string>& words);

    std::string itsName;
    // Hunspell's calls and the converter change their state: one thread at a time.
    std::unique_ptr<Hunspell> itsHunspell;
    UConverter* itsConverter = nullptr; // owned; null for a UTF-8 dictionary
};
