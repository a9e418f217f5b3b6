// converter.h: an imported dictionary made into the writer's source. One entry per head
// word, as its text writes it, holding every text of that word (as dictd shows them); the
// index's words find it in the word list; the words of its text, its cross references and,
// with pronunciations, its sounds find it in the other searches. The dictionary's meta
// entries (00-database-short, -info, -url) give its name and about text, never entries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/dictimport/sources.h"
#include "tools/dictwriter/dictwriter.h"

namespace dictimport {

// Field codes the converter writes, by what the entry display makes of them.
inline constexpr std::uint8_t kMainWordCode = 0xA3;      // the head word, bold
inline constexpr std::uint8_t kPronunciationCode = 0xAD; // the pronunciation part
inline constexpr std::uint8_t kTextCode = 0x82;          // a text on a line of its own

// The longest field stream an entry is given: the entry buffer less a margin.
inline constexpr std::size_t kMaxEntryBytes = 65000;
// The longest head word an entry shows whole, in bytes; one longer is shown cut.
inline constexpr std::size_t kMaxShownHeadBytes = 4096;
// Words of the indexes hold at most this many bytes, or in a dictionary written in UTF-8
// this many characters.
inline constexpr std::size_t kMaxWordBytes = 79;

// The name of the picture set written beside a dictionary whose entries show pictures.
inline constexpr char kPictureSetName[] = "pictures";

struct ImportSummary {
    std::string reference_name; // Windows-1252, as the program lists it
    std::string shown_name;     // the same in UTF-8, every character as the dictionary has it
    std::size_t index_words = 0;         // words of the index, meta entries left aside
    bool utf8 = false;                   // the text is UTF-8 (it holds every script)
    std::string charset_read;            // the character set its bytes told, "" for none
    std::size_t entries = 0;             // entries written, continuations included
    std::size_t continued = 0;           // continuations: WORD[2], WORD[3], ...
    std::size_t head_words_left_out = 0; // head words that cannot be written
    std::map<std::string, std::size_t> left_out_scripts;
    // Those head words (UTF-8), each once, sorted, then the words too long for an index.
    std::vector<std::string> left_out_words;
    std::size_t characters_replaced = 0; // characters of the texts shown as '?'
    std::map<std::string, std::size_t> replaced_scripts;
    std::size_t long_head_words = 0;             // shortened in the word list
    std::vector<std::string> cut_head_words;     // past kMaxShownHeadBytes: their starts
    std::size_t long_index_words = 0;            // left out of the searches
    std::size_t parts_left_out = 0;              // StarDict parts that are no text
    std::vector<std::string> pictures_left_out;  // of res/, each with what was wrong
    std::size_t index_lines_without_word = 0;    // dictd index lines with an empty word
    std::size_t pronunciations_written = 0;      // taken from the dictionary's IPA
    std::size_t pronunciations_spoken = 0;       // made by espeak-ng
    std::size_t pronunciations_unsearchable = 0; // with no vowel the rhyme key can use
    std::string language;                        // of the head words, ICU's code; "": unsaid
    std::string speech_language;                 // of espeak-ng's voice, in English
    std::string speech_note;                     // why espeak-ng made none ("" when it ran)
    std::size_t pronunciations_to_come = 0;      // left to espeak-ng's later pass
    std::vector<std::string> missing;            // searches not written, each with its reason
};

struct ConvertOptions {
    bool speech = true;   // run espeak-ng for entries without IPA
    std::string work_dir; // where espeak-ng's files go
    // espeak-ng's results kept as they come, so that a run cut short is taken up where it
    // stopped (demodict::ipa_for_words); "" keeps none.
    std::string speech_kept;
    // espeak-ng is left for a later pass: the entries it would give a pronunciation are
    // written without one and the pronunciation searches are left out, so that the
    // dictionary can be searched by its words at once. The summary counts them as to come.
    bool speech_later = false;
    // Called now and then with the part done, in thousandths.
    std::function<void(std::uint32_t done, std::uint32_t total)> progress;
};

struct Conversion {
    dictwriter::DictionarySource source;
    std::vector<std::pair<std::string, std::string>> search_types; // label, index code
    std::string about;                 // the dictionary's own words about itself (UTF-8)
    std::vector<std::string> pictures; // the files of the entries' pictures, by their number
    ImportSummary summary;
};

// Builds the source of the loaded dictionary. False with *error when nothing of it can be
// shown (naming the script it is written in) or espeak-ng fails.
bool build_conversion(const SourceDictionary& dictionary, LoadedDictionary* loaded,
                      const ConvertOptions& options, Conversion* conversion, std::string* error);

// Writes the pair base_path.cmp / .ndx, and the entries' pictures beside it. When the word
// list passes the 16 MiB that the search tables address, writes it again without them and
// records what is missing. progress hears the share of the writing done (0 to 1).
bool write_conversion(Conversion* conversion, const std::string& base_path, std::string* error,
                      const dictwriter::WriteProgress& progress = {});

// The description file of the converted dictionary; base_dir ends with '/'.
std::string description_text(const Conversion& conversion, const SourceDictionary& dictionary,
                             const std::string& base_dir);

// What the user is told of the conversion, UTF-8.
std::string summary_text(const Conversion& conversion, const SourceDictionary& dictionary);

// The file beside the summary that lists the head words left out and the words too long for
// the searches, and its text: one word a line, with what kept it out; "" when none was.
inline constexpr char kLeftOutFileName[] = "left out.txt";
std::string left_out_text(const ImportSummary& summary);

// The head word of a dictd text: its first line's spelling of the index word (its case,
// and marks the index stripped: "Akut-Zeichen" for "akutzeichen"), else the word before a
// gcide pronunciation ("Dog \Dog\"), else the index word itself.
std::u32string head_word_of(const std::u32string& text, const std::u32string& index_word);

} // namespace dictimport
