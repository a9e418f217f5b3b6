// word_stems.h: WordStems, what a look-up asks when a word as it stands in a text is not the
// one its dictionary lists: the words it may be a form of, in the dictionary's language
// ("Häusern": "haus"; "домами": "дом"; "went": "go"), and the words spelt like it. A language's
// sources are its Hunspell dictionary and, for English, WordNet's exception lists too; each
// language's are read once, on first use or behind the caller (prepare), and kept. What is read
// from the same files is shared by every WordStems that uses them (the program's windows, codes
// that name one dictionary) and goes when the last of them does. Words are UTF-8 on both
// sides; stems_in_dictionary gives them in a dictionary's own encoding.
//
// A converted dictionary may carry a Hunspell dictionary of its own in its folder (dict_files.h,
// kOwnFormsAff and kOwnFormsDic): the language's affixes with only the words that name its own.
// Asked with that folder, the stems and suggestions come from it in place of the language's
// installed one; a folder without it (a dictionary converted before) asks the installed one.
#pragma once
#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/word_rule.h"

class WordStems {
public:
    // Where the sources are read from.
    struct Places {
        std::vector<std::string> hunspell_folders;
        std::string wordnet_folder; // its exception lists serve English
    };
    // The system's: installed_hunspell_folders() and kInstalledWordNetFolder.
    static Places installed();

    explicit WordStems(Places places = installed());
    ~WordStems(); // waits for the readings under way
    WordStems(const WordStems&) = delete;
    WordStems& operator=(const WordStems&) = delete;

    // The sources of language (an ICU code, "de", "pt-BR") among the places; nothing is read.
    struct Known {
        std::string hunspell; // its Hunspell dictionary's name ("de_DE"); "": none
        bool wordnet = false; // WordNet's exception lists serve it
    };
    Known known(const std::string& language) const;
    // Whether language has a source among the places, or folder (a dictionary's, "" for none)
    // holds a Hunspell dictionary of its own.
    bool knows(const std::string& language, const std::string& folder = {}) const;
    // Starts reading language's sources (with folder's own Hunspell dictionary, when it holds
    // one) on a thread of its own and returns at once; does nothing when they are read or being
    // read already, or language has none.
    void prepare(const std::string& language, const std::string& folder = {});
    // The words word may be a form of in language, best first (WordNet's bases before
    // Hunspell's stems), each once, neither word itself nor it in another case among them (a
    // look-up folds case: "frauen" finds what "Frauen" finds); empty when language has no
    // source. Reads the sources first, or waits for the reading prepare started. folder as
    // prepare's.
    std::vector<std::string> stems(const std::string& language, const std::string& word,
                                   const std::string& folder = {});
    // Words spelt like word in language (Hunspell's suggestions), best first.
    std::vector<std::string> suggestions(const std::string& language, const std::string& word,
                                         const std::string& folder = {});
    // The languages whose sources are read, or being read, each once in the order of their
    // codes; a language asked that has none is not among them.
    std::vector<std::string> languages_read() const;
    // Why language's sources could not be read ("" when they could, or are not read yet).
    std::string problem(const std::string& language, const std::string& folder = {}) const;

private:
    struct Sources;
    struct Slot {
        Slot();
        Slot(Slot&&) noexcept;
        ~Slot();
        std::future<std::unique_ptr<Sources>> reading; // valid while prepare's thread reads
        std::unique_ptr<Sources> sources;
    };
    Sources* ready(const std::string& language, const std::string& folder);

    Places itsPlaces;
    // By language and folder; asked on one thread, the caller's.
    std::map<std::pair<std::string, std::string>, Slot> itsLanguages;
};

// The same asked of a word of a dictionary written under rule and answered in that
// dictionary's encoding (UTF-8 under WordRule::kUnicode, else Windows-1252): what a look-up
// of that dictionary searches for. A word Windows-1252 cannot hold is left out. folder is the
// dictionary's, as WordStems::prepare's.
std::vector<std::string> stems_in_dictionary(WordStems& stems, const std::string& language,
                                             WordRule rule, const std::string& word,
                                             const std::string& folder = {});
std::vector<std::string> suggestions_in_dictionary(WordStems& stems, const std::string& language,
                                                   WordRule rule, const std::string& word,
                                                   const std::string& folder = {});
