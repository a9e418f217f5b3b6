// conversion_builder.h: Builder, a conversion in its steps, each reading what the steps
// before it left: the meta entries and records read, the texts read and formatted into the
// arena, the entries gathered by head word, their pronunciations, then the names, the word rule
// and the field streams written into the writer's source. Its steps are in
// conversion_builder_read.cpp (up to the pronunciations) and conversion_builder_write.cpp
// (from the names on); build_conversion (converter.cpp) runs them. Only those three files
// include this header.
#pragma once
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/word_rule.h"
#include "tools/dictimport/block_list.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/language.h"
#include "tools/dictimport/pictures.h"
#include "tools/dictimport/string_list.h"
#include "tools/dictimport/text_arena.h"
#include "tools/dictimport/word_table.h"
#include "tools/dictwriter/data_writer.h"

namespace dictimport::builder {

// The fields of an illustration: the key of its record in the picture set, and its caption.
inline constexpr std::uint8_t kPictureKeyCode = 0xEE;
inline constexpr std::uint8_t kPictureCaptionCode = 0x81;

// The key of picture number n (from 1) in the picture set: the keys sort as their numbers.
inline std::string picture_key(std::size_t n)
{
    char key[32];
    std::snprintf(key, sizeof key, "pic%08zu", n);
    return key;
}

// The folder of the file at path ("." when it names none).
inline std::string parent_folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Index codes and the searches they serve.
inline constexpr char kWordList[] = "va";
inline constexpr char kDefiningText[] = "df";
inline constexpr char kCrossReference[] = "sy"; // its words take the head word's form, as "sy"'s do
inline constexpr char kHeaderSample[] = "The ";
inline constexpr std::size_t kIpaSample = 400;       // texts looked at for IPA between slashes
inline constexpr std::size_t kLanguageSample = 8192; // bytes of them read for their language
inline constexpr std::size_t kHeaderBytes = 8192;

// A text of the dictionary, where the data file has it. Its display text and references
// are the arena's text of the same number, its IPA the Builder's body_ipa.
struct Body {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
    std::uint32_t picture = 0; // its first picture's number in Conversion::pictures, 0 none
};

struct Entry {
    std::string head;                // as the text writes it (Windows-1252 or UTF-8)
    std::vector<std::size_t> bodies; // in the order of the index
    std::vector<std::string> words;  // word-list words (lower case) besides the head's
    std::string ipa;                 // UTF-8, of its first text or espeak-ng
    bool spoken = false;
};

struct Progress {
    const ConvertOptions& options;
    void operator()(std::uint32_t done) const
    {
        if (options.progress)
            options.progress(done, 1000);
    }
};

// Terms are shared: each (index, word) is stored once and named by its number. The table
// holds the numbers; the candidate stands last in the list while it is looked up.
inline constexpr std::uint8_t kWordListTerm = 0, kDefiningTextTerm = 1, kCrossReferenceTerm = 2;

class TermTable {
public:
    dictwriter::SharedTerms* shared = nullptr;

    std::uint32_t term(std::uint8_t code, const std::string& word)
    {
        const std::size_t at = slot_of(code, word);
        if (slots[at] != kNoTerm)
            return slots[at];
        const auto number = static_cast<std::uint32_t>(shared->size());
        shared->add(code, word);
        slots[at] = number;
        if (2 * shared->size() > slots.size()) {
            slots.assign(slots.size() * 2, kNoTerm);
            for (std::uint32_t t = 0; t < shared->size(); ++t)
                slots[slot_of(shared->code[t], shared->word(t))] = t;
        }
        return number;
    }

private:
    // An open-addressing table of term numbers (kNoTerm where empty), at most half full.
    static constexpr std::uint32_t kNoTerm = 0xFFFFFFFFu;
    std::vector<std::uint32_t> slots = std::vector<std::uint32_t>(1 << 16, kNoTerm);

    std::size_t slot_of(std::uint8_t code, std::string_view word) const
    {
        std::size_t at = (std::hash<std::string_view>()(word) * 3 + code) & (slots.size() - 1);
        while (slots[at] != kNoTerm &&
               (shared->code[slots[at]] != code || shared->word(slots[at]) != word))
            at = (at + 1) & (slots.size() - 1);
        return at;
    }
};

// A conversion in its steps, each reading what the steps before it left.
class Builder {
public:
    Builder(const SourceDictionary& dictionary, LoadedDictionary* loaded,
            const ConvertOptions& options, Conversion* conversion, std::string* error, bool utf8)
        : dictionary(dictionary), loaded(loaded), options(options), conversion(conversion),
          error(error), progress{options}, summary(conversion->summary),
          dictd(dictionary.format == SourceFormat::kDictd), utf8(utf8),
          picture_folder(dictd ? std::string() : parent_folder(dictionary.index_path) + "/res")
    {
        summary.utf8 = utf8;
        summary.charset_read = loaded->charset;
    }

    // Whether the Windows-1252 conversion met a character the code page cannot hold: the
    // dictionary is to be converted again in UTF-8.
    bool met_other_script() const { return foreign; }

    bool read_meta_entries();
    void place_bodies();
    bool find_ipa_writing();
    bool format_bodies();
    void gather_entries();
    void free_source();
    bool check_showable();
    bool add_pronunciations();
    void name_entries();
    ::WordRule choose_word_rule();
    void file_first_heads(const WordRules& rules);
    void write_entries();
    void finish();

private:
    std::size_t body_of(const SourceRecord& record) const;
    std::vector<std::string> head_word_sample() const;
    bool read_text(const Body& body, std::u32string* text, std::string* phonetic);
    void add_word(Entry& entry, const std::string& word);
    std::string unique_name(const std::string& wanted, std::size_t number);
    // Entry e's own name; the view holds until the next name is made.
    std::string_view entry_name(std::size_t e) const
    {
        return names.word(static_cast<std::uint32_t>(e));
    }
    std::vector<std::string> list_words(const Entry& entry) const;
    std::string filed(const std::string& word) const;
    std::string filed_lowered(const std::string& lowered) const;
    // The defining-text term of a word of the texts as written (hash its
    // WordTable::hash_of), or kWordLeftOut.
    std::uint32_t text_term(std::string_view word, std::uint64_t hash);
    std::size_t picture_number(const std::string& src);
    std::u32string decode(std::string_view bytes) const;
    std::string lower(const std::string& word) const;
    bool word_of(const std::u32string& word, std::string* out, const char** script);
    void leave_out_long(const std::string& word);

    // An entry's field stream while it is written: its first part, then its continuations
    // (WORD[2], WORD[3], ...).
    struct Stream {
        std::size_t e = 0; // the entry
        std::string main_word;
        std::vector<std::string> listed; // its words in the word list
        std::vector<dictwriter::EntryField> fields;
        std::size_t used = 1; // bytes of the part's fields
        std::size_t number = 1;
        std::vector<std::uint32_t> found; // the terms of the part, each once
    };
    void write_entry(std::size_t e);
    void add_references(Stream& stream, std::size_t b);
    void add_text_words(Stream& stream, std::string_view text);
    void add_text(Stream& stream, std::string text);
    void add_found(Stream& stream, std::uint32_t term);
    void finish_part(Stream& stream);

    const SourceDictionary& dictionary;
    LoadedDictionary* loaded;
    const ConvertOptions& options;
    Conversion* conversion;
    std::string* error;
    const Progress progress;
    ImportSummary& summary;
    const bool dictd;
    const bool utf8;                  // the text is written as UTF-8, else as Windows-1252
    bool foreign = false;             // Windows-1252 met a character it cannot hold
    std::string source_lang;          // the head words' language, "" when nothing tells
    std::string language;             // the same in UTF-8 only (their lower case and order)
    std::set<std::string> long_words; // words left out of the searches for their length

    std::vector<const SourceRecord*> records;
    std::vector<Body> bodies;
    bool writes_ipa = false;
    bool lines_meant = false; // the text last read is markup, whose line ends are meant
    std::vector<std::string> pictures_named; // the pictures the text last read shows
    PictureFolder picture_folder;
    std::map<std::string, std::size_t> picture_numbers; // src -> number (from 1)
    std::size_t kept = 0;
    TextArena arena;
    StringList body_ipa; // UTF-8, each text's own
    // dictd: each text's first line (UTF-8), for the head word
    StringList first_lines;
    // Each block given back once its entries are written.
    BlockList<Entry> entries;
    // The names of the head-word index, each once: entry e's own is name number e, the
    // continuations' come after them.
    WordTable names;
    WordTable first_head; // word -> entry number
    TermTable terms;
    // A word of the texts as written -> its defining-text term: a dictionary's words come
    // again and again, and filing one lowers it (in the language's way, through ICU) and
    // looks it up twice.
    WordTable text_terms;
    // The words of the text being looked up, end to end, where each ends, and their hashes.
    std::string text_words;
    std::vector<std::size_t> word_ends;
    std::vector<std::uint64_t> word_hashes;
    // Each term, the number (from 1) of the entry that found it last, 0 none.
    std::vector<std::uint32_t> found_in;
    // A cross reference as written -> its term, for the same reason: a dictionary refers to
    // the same words again and again. Only references that make a term are kept.
    WordTable reference_terms;
    static constexpr std::uint32_t kWordLeftOut = std::numeric_limits<std::uint32_t>::max();
    bool has_references = false;
    bool has_pronunciations = false;
    std::string header;
    LanguageClues language_clues;
};

} // namespace dictimport::builder
