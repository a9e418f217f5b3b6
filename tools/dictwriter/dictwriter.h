// dictwriter.h: the source model of a dictionary (entries as field streams, head words,
// index terms) and write_dictionary, which writes the ".cmp"/".ndx" pair exactly as the
// engine reads it. Used by the command-line writer, the tests and the benchmarks.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dictwriter/field_store.h"

class WordRules;

namespace dictwriter {

// One word of one index that points at an entry.
struct IndexTerm {
    std::string index_code;   // "va", "df", "vi", ... (a word-block search index)
    std::string word;         // stored as given, at most 79 characters (word_fits)
};

// Term t is word(t) of the index codes[code[t]]. The words lie end to end in one text,
// term t's ending at ends[t]: millions of short words take little more than their letters.
// An index addresses its words in 32 bits, so their text never passes what ends can hold.
struct SharedTerms {
    std::vector<std::string> codes;
    std::vector<std::uint8_t> code;
    std::string text;
    std::vector<std::uint32_t> ends;

    std::size_t size() const { return ends.size(); }
    std::string_view word(std::size_t t) const
    {
        const std::uint32_t start = t == 0 ? 0 : ends[t - 1];
        return std::string_view(text).substr(start, ends[t] - start);
    }
    void add(std::uint8_t code_number, std::string_view word)
    {
        text += word;
        ends.push_back(static_cast<std::uint32_t>(text.size()));
        code.push_back(code_number);
    }
};

struct SourceEntry {
    std::string head_word;            // the word of its "hw" entry, at most 79 characters
    std::string fields;               // the field stream: code byte, packed length, text
    std::vector<IndexTerm> terms;     // the words that find the entry
    // Pronunciations of the head word, given to its "va" words for the friends matrices:
    // the head word as spelt (without its "[n]") and lower-cased, each that "va" holds.
    std::vector<std::string> pronunciations;
    std::vector<std::uint32_t> shared_terms = {}; // numbers of DictionarySource::shared_terms
    // Or, while fields is empty, where the source's field store holds it (stored_size bytes).
    std::uint64_t stored_at = 0;
    std::uint32_t stored_size = 0;
};

enum class WordRule { kAscii, kWestern, kUnicode };

struct DictionarySource {
    std::string header;                   // preset text of the data file, < 16,384 bytes
    std::vector<SourceEntry> entries;     // any order; written sorted by head word
    std::vector<IndexTerm> markers;       // words whose posting list also holds 127
    std::vector<std::string> key_tables;  // which of "tr", "is", "lb", "sc" to build
    std::vector<std::string> friends;     // which of "pr", "rh", "pt" to build
    // Terms that many entries share, each stored once and named by its number in the
    // entries' shared_terms: a large dictionary's terms then take a few bytes each.
    SharedTerms shared_terms;
    // Where the entries with stored fields keep them.
    std::shared_ptr<FieldStore> field_store;
    std::size_t block_text_bytes = 8192;  // expanded text per compressed data block
    int level = 9;                        // zlib level of the data file
    // How the dictionary's words compare, sort and key: kAscii as every dictionary written
    // before; kWestern counts the letters of Windows-1252 (ä ö ü ß é ...) as letters;
    // under kUnicode all the text is UTF-8 and the letters of every script count.
    WordRule word_rule = WordRule::kAscii;
    // The order the words sort in: 0 the loose order, as every dictionary written before;
    // else the language (language_number, engine/word_order.h) whose collation it is.
    std::uint32_t word_order = 0;
};

// The size of an entry's field stream, held or stored.
inline std::size_t field_bytes(const SourceEntry& entry)
{
    return entry.fields.empty() ? entry.stored_size : entry.fields.size();
}

// Appends an entry's field stream to *to, from the source's field store when it is kept
// there; false with *error when it cannot be read back.
bool append_fields(const DictionarySource& source, const SourceEntry& entry, std::string* to,
                   std::string* error);

// Loose order of the engine under rules: letters and digits only, case-blind, or the
// collation of rules (loose_compare).
int loose_compare(const std::string& a, const std::string& b, const WordRules& rules);

// What write_dictionary wrote, for tests and benchmarks.
struct WrittenDictionary {
    std::vector<std::uint32_t> hw_offsets;  // index offset of each entry's "hw" entry, in
                                            // the order of source.entries
    std::uint32_t index_bytes = 0;
    std::uint32_t data_bytes = 0;
};

// Writes base_path + ".cmp" and base_path + ".ndx". Returns false with a message in
// *error when the source cannot be written (a word too long, a header too large, more
// than 20 indexes, a "va" index reaching past the 16 MiB that the three-byte offsets of
// key tables and friends matrices hold, an unwritable path). The indexes are written
// "hw", "va", then the other search indexes, then the tables. Words are sorted and keyed
// by source.word_rule and sorted by source.word_order (under kUnicode by UTF-8 character,
// as the engine compares them); a kWestern or kUnicode dictionary records its rule, and a
// collated one its language, in one more descriptor entry each (so it holds 18
// indexes at most), a kAscii one in loose order records none. progress, when given, hears
// the share of the work done (0 to 1) after each step: a big dictionary's writing takes
// seconds.
using WriteProgress = std::function<void(double share)>;
bool write_dictionary(const DictionarySource& source, const std::string& base_path,
                      WrittenDictionary* written, std::string* error,
                      const WriteProgress& progress = {});

} // namespace dictwriter
