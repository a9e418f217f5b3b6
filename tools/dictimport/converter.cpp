// converter.cpp: entries, index terms, pronunciations and the description of an imported
// dictionary.
#include "tools/dictimport/converter.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <set>

#include "engine/datafiles.h"
#include "engine/dict_files.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "tools/demodict/ipa.h"
#include "tools/demodict/speech.h"
#include "tools/dictimport/body_text.h"
#include "tools/dictimport/charset.h"
#include "tools/dictimport/language.h"
#include "tools/dictimport/pictures.h"
#include "tools/dictimport/record_text.h"
#include "tools/dictimport/text_arena.h"
#include "tools/dictimport/word_table.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/key_table_writer.h"

namespace dictimport {
namespace {

// The fields of an illustration: the key of its record in the picture set, and its caption.
constexpr std::uint8_t kPictureKeyCode = 0xEE;
constexpr std::uint8_t kPictureCaptionCode = 0x81;
constexpr char kPictureSetName[] = "pictures";

// The key of picture number n (from 1) in the picture set: the keys sort as their numbers.
std::string picture_key(std::size_t n)
{
    char key[32];
    std::snprintf(key, sizeof key, "pic%08zu", n);
    return key;
}

std::string parent_folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Said in the summary and the description while espeak-ng's pass is still to come.
constexpr char kPronunciationsToCome[] =
    "espeak-ng's pronunciations are not ready yet: the searches Anagram of..., Letter pattern "
    "of..., Letter bank of..., Sounds like..., Pronounced as..., Rhymes with... and "
    "Pronunciation anagram of... come with them";

// Index codes and the searches they serve.
constexpr char kWordList[] = "va";
constexpr char kDefiningText[] = "df";
constexpr char kCrossReference[] = "sy"; // its words take the head word's form, as "sy"'s do
constexpr char kHeaderSample[] = "The ";
constexpr std::size_t kIpaSample = 400; // texts looked at for IPA between slashes
constexpr std::size_t kHeaderBytes = 8192;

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

// Frees what value holds. Assigning an empty value is not enough: a string moved into
// keeps its own buffer when the one moved from is short.
template <typename T> void release(T& value)
{
    const T released = std::move(value);
}

bool is_meta_word(const std::string& word)
{
    return word.rfind("00-", 0) == 0 || word.rfind("00database", 0) == 0;
}

std::string without_hyphens(std::string word)
{
    word.erase(std::remove(word.begin(), word.end(), '-'), word.end());
    return word;
}

// The text of a dictd meta entry without the word that dictfmt writes first, each line
// trimmed. An index of the older key "00databaseshort" may still lead to a text that
// starts "00-database-short": either spelling is the word.
std::string meta_text(const std::string& raw, const std::string& word)
{
    std::string text = raw;
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (!word.empty() && start != std::string::npos) {
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
        if (without_hyphens(text.substr(start, end - start)) == without_hyphens(word))
            text.erase(0, end);
    }
    std::string out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        const std::size_t first = line.find_first_not_of(" \t\r");
        line = first == std::string::npos
                   ? std::string()
                   : line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (!out.empty() || !line.empty())
            out += line + "\n";
        at = end + 1;
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Windows-1252 of UTF-8 text; characters it cannot hold become '?', controls blanks.
// Text as UTF-8, every character as it is written, control characters (but for line ends
// when kept) as blanks: the texts of a description in UTF-8.
std::string to_utf8_text(const std::string& bytes, bool keep_newlines)
{
    std::u32string text = composed(decode_text(bytes));
    std::replace_if(
        text.begin(), text.end(),
        [&](char32_t c) {
            return (c < 0x20 && !(c == U'\n' && keep_newlines)) || (c >= 0x7F && c < 0xA0);
        },
        U' ');
    return encode_utf8(text);
}

// Whether Windows-1252 holds every character of the text.
bool fits_cp1252(const std::string& bytes)
{
    const std::u32string text = decode_text(bytes);
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return to_cp1252(c) >= 0; });
}

std::string to_cp1252_text(const std::string& utf8, bool keep_newlines)
{
    std::string out;
    for (const char32_t c : decode_text(utf8)) {
        if (c == U'\n' && keep_newlines) {
            out.push_back('\n');
            continue;
        }
        const int byte = to_cp1252(c);
        out.push_back(byte < 0 ? '?' : byte < 0x20 ? ' ' : static_cast<char>(byte));
    }
    return out;
}

// Windows-1252 of a word, or false with the script of its first character it cannot hold.
bool word_in_cp1252(const std::u32string& word, std::string* out, const char** script)
{
    out->clear();
    for (const char32_t c : word) {
        const int byte = to_cp1252(c);
        if (byte < 0x20 || byte == 0x7F) {
            *script = byte < 0 ? script_name(c) : "control characters";
            return false;
        }
        out->push_back(static_cast<char>(byte));
    }
    return !out->empty();
}

// Lower case of c by the Western rule: Windows-1252's letters past Latin-1 (Š Œ Ž Ÿ) too;
// another script's letters by their case folding.
char32_t fold(char32_t c)
{
    const int byte = to_cp1252(c);
    return byte >= 0
               ? from_cp1252(western_lower(static_cast<unsigned char>(byte)))
               : static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

bool is_word_character(char32_t c)
{
    const int byte = to_cp1252(c);
    return byte >= 0 ? is_cp1252_alnum(static_cast<unsigned char>(byte)) : c > 0xFF;
}

// The most bytes a UTF-8 word takes in an index (it holds at most kMaxWordBytes characters).
constexpr std::size_t kMaxUtf8WordBytes = kWordBufferSize - 1;
static_assert(kMaxWordBytes == kLongestWordChars, "the engine's longest word");

// Whether a word fits an index: at most kMaxWordBytes bytes, or written in UTF-8 that many
// characters.
bool fits(const std::string& word, bool utf8)
{
    return utf8 ? word.size() <= kMaxUtf8WordBytes && utf8_characters(word) <= kMaxWordBytes
                : word.size() <= kMaxWordBytes;
}

// Cuts a word to at most max bytes (UTF-8: characters, leaving room for max bytes less
// kMaxWordBytes after it), marking the cut with an ellipsis.
std::string shortened(const std::string& word, std::size_t max, bool utf8)
{
    if (!utf8)
        return word.size() <= max ? word : word.substr(0, max - 1) + '\x85';
    constexpr char kEllipsis[] = "\u2026";
    const std::size_t bytes = kMaxUtf8WordBytes - (kMaxWordBytes - max);
    if (word.size() <= bytes && utf8_characters(word) <= max)
        return word;
    return std::string(utf8_start(word, max - 1, bytes - (sizeof kEllipsis - 1))) + kEllipsis;
}

std::string without_brackets(std::string word)
{
    // '[' starts a homograph number in the head-word index ("cat[2]"); a bracket the word
    // itself holds is shown as a parenthesis there, so that looking it up stays exact.
    std::replace(word.begin(), word.end(), '[', '(');
    std::replace(word.begin(), word.end(), ']', ')');
    return word;
}

std::string cut_at_bracket(const std::string& word)
{
    return word.substr(0, word.find('['));
}

bool before(const std::string& a, const std::string& b)
{
    const int c = dictwriter::loose_compare(a, b);
    return c != 0 ? c < 0 : a < b;
}

// The pronunciation in the phonetic font: in its own code page, or written in UTF-8 as the
// UTF-8 it is.
std::string pronunciation_field(const std::string& ipa_utf8, bool utf8)
{
    std::string ipa;
    for (const char c : utf8 ? ipa_utf8 : demodict::encode_ipa(ipa_utf8)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '~')
            ipa.push_back(kLiteral);
        ipa.push_back(c);
    }
    return std::string{kPlainStyle, '\\', kPhoneticFont} + ipa +
           std::string{kTextFont, kPlainStyle, '\\'};
}

// Bytes a field takes in the stream: its code, its packed length and its text.
std::size_t field_cost(std::size_t text_bytes)
{
    return 1 + packed_size(static_cast<std::uint32_t>(text_bytes)) + text_bytes;
}

// Splits display text at a paragraph, else at a blank, so that the first piece holds at
// most room bytes; never between an escape byte and its character, nor inside a UTF-8
// character.
std::size_t split_point(std::string_view text, std::size_t room, bool utf8)
{
    if (text.size() <= room)
        return text.size();
    std::size_t at = text.rfind('\n', room);
    if (at == std::string::npos || at < room / 2)
        at = text.rfind(' ', room);
    if (at == std::string::npos || at == 0)
        at = room;
    while (utf8 && at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    while (at > 0 && text[at - 1] == kLiteral)
        --at;
    // Nor inside a written style (its letters would show as text): before it.
    std::size_t open = std::string::npos;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == kLiteral)
            ++i;
        else if (text[i] == kWrittenStyle)
            open = open == std::string::npos ? i : std::string::npos;
    }
    if (open != std::string::npos)
        at = open;
    return at == 0 ? room : at;
}

// Whether the pronunciation searches can key a pronunciation (the dictionary's alphabet):
// a vowel after its stress mark, or anywhere when it has none, as the rhyme key needs.
bool rhymes(const std::string& sounds)
{
    constexpr char kVowels[] = "aAeEiIoOuUWY01234";
    const std::size_t stress = sounds.find('!');
    return sounds.find_first_of(kVowels, stress == std::string::npos ? 0 : stress) !=
           std::string::npos;
}

bool voice_exists(const std::string& voice)
{
    const std::string command = "espeak-ng -q --ipa -v '" + voice + "' x >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool espeak_runs()
{
    return std::system("espeak-ng --version >/dev/null 2>&1") == 0;
}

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
constexpr std::uint8_t kWordListTerm = 0, kDefiningTextTerm = 1, kCrossReferenceTerm = 2;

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

} // namespace

std::u32string head_word_of(const std::u32string& text, const std::u32string& index_word)
{
    std::u32string first = text.substr(0, text.find(U'\n'));
    const std::size_t start = first.find_first_not_of(U" \t");
    first = start == std::u32string::npos ? std::u32string() : first.substr(start);
    // The index word spelt by the text: case aside, and with the marks inside a word that an
    // index may strip ("akutzeichen" for "Akut-Zeichen") passed over.
    std::size_t i = 0;
    std::size_t j = 0;
    while (j < index_word.size() && i < first.size()) {
        if (fold(first[i]) == fold(index_word[j])) {
            ++i, ++j;
        } else if (j > 0 && !is_word_character(first[i]) && first[i] != U' ') {
            ++i;
        } else {
            break;
        }
    }
    if (j == index_word.size() && j > 0 &&
        (i == first.size() || !is_word_character(first[i]) ||
         !is_word_character(index_word.back())))
        return first.substr(0, i);
    const std::size_t pronunciation = first.find(U" \\");
    if (pronunciation != std::u32string::npos && pronunciation > 0 && pronunciation <= 80)
        return first.substr(0, pronunciation);
    return index_word;
}

namespace {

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
    void file_first_heads();
    void write_entries();
    void finish();

private:
    std::size_t body_of(const SourceRecord& record) const;
    std::vector<std::string> head_word_sample() const;
    bool read_text(const Body& body, std::u32string* text, std::string* phonetic);
    void add_word(Entry& entry, const std::string& word);
    std::string unique_name(const std::string& wanted, std::size_t number);
    std::vector<std::string> list_words(const Entry& entry) const;
    std::string filed(const std::string& word) const;
    std::string filed_lowered(const std::string& lowered) const;
    // The defining-text term of a word of the texts as written, or kWordLeftOut.
    std::uint32_t text_term(std::string_view word);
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
        std::vector<std::uint32_t> found; // the terms of the part
    };
    void write_entry(std::size_t e);
    void add_references(Stream& stream, std::size_t b);
    void add_text_words(Stream& stream, std::string_view text);
    void add_text(Stream& stream, std::string text);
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
    std::string language;             // the head words' (UTF-8 only: their lower case and order)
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
    std::vector<std::string> body_ipa; // UTF-8, each text's own
    // dictd: each text's first line (UTF-8), for the head word
    std::vector<std::string> first_lines;
    std::vector<Entry> entries;
    std::set<std::string> names;
    std::vector<std::string> entry_names;
    WordTable first_head; // word -> entry number
    TermTable terms;
    // A word of the texts as written -> its defining-text term: a dictionary's words come
    // again and again, and filing one lowers it (in the language's way, through ICU) and
    // looks it up twice.
    WordTable text_terms;
    static constexpr std::uint32_t kWordLeftOut = std::numeric_limits<std::uint32_t>::max();
    bool has_references = false;
    bool has_pronunciations = false;
    std::string header;
    LanguageClues language_clues;
};

// The number of the picture src names, given it on first sight.
std::size_t Builder::picture_number(const std::string& src)
{
    const auto [found, added] = picture_numbers.emplace(src, conversion->pictures.size() + 1);
    if (added)
        conversion->pictures.push_back(picture_folder.path_of(src));
    return found->second;
}

// The meta entries, and the records of the entries.
bool Builder::read_meta_entries()
{
    std::string short_name = loaded->info.bookname;
    std::string info = strip_markup(loaded->info.description);
    std::string url;
    for (const SourceRecord& record : loaded->records) {
        // An index line without a word can never be looked up (freedict has a few).
        if (record.word.empty()) {
            ++summary.index_lines_without_word;
            continue;
        }
        if (!dictd || !is_meta_word(record.word)) {
            records.push_back(&record);
            continue;
        }
        std::string raw;
        if (!loaded->data.read(record.offset, record.size, &raw, error))
            return false;
        if (record.word == "00-database-short" || record.word == "00databaseshort")
            short_name = meta_text(raw, record.word);
        else if (record.word == "00-database-info" || record.word == "00databaseinfo")
            info = meta_text(raw, record.word);
        else if (record.word == "00-database-url" || record.word == "00databaseurl")
            url = meta_text(raw, record.word);
    }
    summary.index_words = records.size();
    language_clues = {loaded->info.lang, dictionary.name, meta_text(short_name, std::string()),
                      info, head_word_sample()};
    conversion->about = to_utf8_text(info + (url.empty() ? "" : "\n" + url), true);
    std::string name = to_cp1252_text(meta_text(short_name, std::string()), false);
    std::replace(name.begin(), name.end(), '\n', ' ');
    summary.reference_name = name.empty() ? dictionary.name : name;
    std::u32string shown = decode_text(meta_text(short_name, std::string()));
    std::replace_if(
        shown.begin(), shown.end(), [](char32_t c) { return c < 0x20; }, U' ');
    summary.shown_name = shown.empty() ? dictionary.name : encode_utf8(shown);
    if (utf8)
        language = source_language(language_clues);
    return true;
}

std::u32string Builder::decode(std::string_view bytes) const
{
    return utf8 ? composed(decode_text(bytes)) : decode_text(bytes);
}

std::string Builder::lower(const std::string& word) const
{
    return utf8 ? unicode_lower(word, language) : cp1252_lower(word);
}

// A word as the dictionary writes it, or false with the script of its first character that
// cannot be written. Windows-1252 meeting another script's character marks the dictionary
// to be converted again in UTF-8.
bool Builder::word_of(const std::u32string& word, std::string* out, const char** script)
{
    *script = "";
    if (!utf8) {
        const bool written = word_in_cp1252(word, out, script);
        const std::string_view kept_out_by(*script);
        foreign = foreign || (!kept_out_by.empty() && kept_out_by != "control characters");
        return written;
    }
    const auto control = [](char32_t c) { return c < 0x20 || c == 0x7F; };
    *out = encode_utf8(word);
    if (std::any_of(word.begin(), word.end(), control))
        *script = "control characters";
    return !out->empty() && std::none_of(word.begin(), word.end(), control);
}

// A word too long for an index: counted, and listed with the head words left out.
void Builder::leave_out_long(const std::string& word)
{
    ++summary.long_index_words;
    long_words.insert(utf8 ? word : cp1252_to_utf8(word));
}

// Head words spread over the index, for the script they are written in.
std::vector<std::string> Builder::head_word_sample() const
{
    constexpr std::size_t kSample = 1000;
    std::vector<std::string> words;
    const std::size_t step = std::max<std::size_t>(1, records.size() / kSample);
    for (std::size_t i = 0; i < records.size(); i += step)
        words.push_back(records[i]->written.empty() ? records[i]->word : records[i]->written);
    return words;
}

// The distinct texts, read in the order of the data file.
void Builder::place_bodies()
{
    std::vector<std::pair<std::uint64_t, std::uint32_t>> places;
    places.reserve(records.size());
    for (const SourceRecord* record : records)
        places.emplace_back(record->offset, record->size);
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    bodies.resize(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        bodies[i].offset = places[i].first;
        bodies[i].size = places[i].second;
    }
}

std::size_t Builder::body_of(const SourceRecord& record) const
{
    const auto found =
        std::lower_bound(bodies.begin(), bodies.end(), std::make_pair(record.offset, record.size),
                         [](const Body& b, const std::pair<std::uint64_t, std::uint32_t>& p) {
                             return std::make_pair(b.offset, b.size) < p;
                         });
    return static_cast<std::size_t>(found - bodies.begin());
}

bool Builder::read_text(const Body& body, std::u32string* text, std::string* phonetic)
{
    std::string raw;
    if (!loaded->data.read(body.offset, body.size, &raw, error))
        return false;
    if (dictd) {
        *text = decode(raw);
        return true;
    }
    RecordText record;
    const auto there = [this](const std::string& src) { return picture_folder.has(src); };
    if (!stardict_record_text(raw, loaded->info.type_sequence, &record, there)) {
        *error = dictionary.data_path + ": the record at offset " + std::to_string(body.offset) +
                 " runs past its end";
        return false;
    }
    summary.parts_left_out += record.parts_left_out;
    *text = utf8 ? composed(std::move(record.text)) : std::move(record.text);
    *phonetic = record.phonetic;
    lines_meant = record.markup;
    pictures_named = std::move(record.pictures);
    return true;
}

// Whether the dictionary writes IPA between slashes: most of the slashed spellings
// of a sample of its texts hold IPA letters (freedict's do, jargon's respellings not).
bool Builder::find_ipa_writing()
{
    std::size_t candidates = 0;
    std::size_t ipa = 0;
    const std::size_t step = std::max<std::size_t>(1, bodies.size() / kIpaSample);
    for (std::size_t i = 0; i < bodies.size(); i += step) {
        std::u32string text;
        std::string phonetic;
        const std::size_t parts = summary.parts_left_out;
        if (!read_text(bodies[i], &text, &phonetic))
            return false;
        summary.parts_left_out = parts;
        const std::u32string candidate = ipa_candidate(text);
        if (candidate.empty())
            continue;
        ++candidates;
        if (looks_like_ipa(candidate))
            ++ipa;
    }
    writes_ipa = ipa != 0 && 2 * ipa >= candidates;
    return true;
}

// Each text's display text and references, into the arena.
bool Builder::format_bodies()
{
    if (dictd)
        first_lines.reserve(bodies.size());
    body_ipa.resize(bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Body& body = bodies[i];
        std::u32string text;
        std::string phonetic;
        if (!read_text(body, &text, &phonetic))
            return false;
        BodyText formatted = format_body(text, writes_ipa, lines_meant, utf8);
        if (formatted.replaced != 0 && !utf8) {
            foreign = true;
            return true;
        }
        arena.add(formatted.display, formatted.references);
        body_ipa[i] = phonetic.empty() ? std::move(formatted.ipa) : phonetic;
        if (!pictures_named.empty())
            body.picture = static_cast<std::uint32_t>(picture_number(pictures_named.front()));
        if (dictd)
            first_lines.push_back(
                encode_utf8(text.substr(0, std::min<std::size_t>(text.find(U'\n'), 120))));
        summary.characters_replaced += formatted.replaced;
        for (const auto& [script, count] : formatted.scripts)
            summary.replaced_scripts[script] += count;
        kept += formatted.kept;
        if (i % 256 == 0)
            progress(static_cast<std::uint32_t>(500 * i / bodies.size()));
    }
    return true;
}

void Builder::add_word(Entry& entry, const std::string& word)
{
    if (!fits(word, utf8)) {
        leave_out_long(word);
        return;
    }
    if (std::find(entry.words.begin(), entry.words.end(), word) == entry.words.end())
        entry.words.push_back(word);
}

// One entry per head word, its texts in the order of the index.
void Builder::gather_entries()
{
    WordTable entry_of_head;
    std::map<std::string, const char*> left_out; // head word -> its script
    std::vector<std::size_t> entry_of_record(loaded->records.size(), SIZE_MAX);
    for (const SourceRecord* record : records) {
        const std::size_t b = body_of(*record);
        const std::u32string index_word =
            decode(record->written.empty() ? record->word : record->written);
        const std::u32string head =
            dictd ? head_word_of(decode(first_lines[b]), index_word) : index_word;
        std::string head_cp;
        const char* script = "";
        if (!word_of(head, &head_cp, &script)) {
            if (foreign)
                return;
            if (left_out.emplace(encode_utf8(head), script).second) {
                ++summary.head_words_left_out;
                ++summary.left_out_scripts[script];
            }
            continue;
        }
        const auto next = static_cast<std::uint32_t>(entries.size());
        const std::uint32_t e = entry_of_head.find_or_add(head_cp, next);
        if (e == next) {
            entries.emplace_back();
            entries.back().head = head_cp;
        }
        Entry& entry = entries[e];
        if (std::find(entry.bodies.begin(), entry.bodies.end(), b) == entry.bodies.end())
            entry.bodies.push_back(b);
        entry_of_record[static_cast<std::size_t>(record - loaded->records.data())] = e;
        std::string word_cp;
        if (word_of(decode(record->word), &word_cp, &script))
            add_word(entry, lower(word_cp));
    }
    for (const auto& [word, record] : loaded->synonyms) {
        const std::size_t e = entry_of_record[record];
        std::string word_cp;
        const char* script = "";
        if (e != SIZE_MAX && word_of(decode(word), &word_cp, &script))
            add_word(entries[e], lower(word_cp));
    }
    if (foreign)
        return;
    for (const auto& [word, script] : left_out)
        summary.left_out_words.push_back(word + " (" + script + ")");
}

// What is left of the source is the synonyms' (read) and the texts (read): freed.
void Builder::free_source()
{
    release(first_lines);
    release(*loaded);
}

// False with the reason when the entries' words or most of the text cannot be shown.
bool Builder::check_showable()
{
    if (entries.empty()) {
        std::string script = "a script";
        std::size_t most = 0;
        for (const auto& [name_of, count] : summary.left_out_scripts)
            if (count > most)
                most = count, script = name_of;
        *error = records.empty()
                     ? "it holds no entries"
                     : "its words are written in " + script + ", which TavlinCD cannot show yet";
        return false;
    }
    if (summary.characters_replaced > kept) {
        std::string script = "a script";
        std::size_t most = 0;
        for (const auto& [name_of, count] : summary.replaced_scripts)
            if (count > most)
                most = count, script = name_of;
        *error = "most of its text is written in " + script + ", which TavlinCD cannot show yet";
        return false;
    }
    return true;
}

// Pronunciations: the text's own IPA, else espeak-ng's in the dictionary's language. Left
// for a later pass, espeak-ng's are made now all the same where at most one entry in
// kSpokenNowAtMost wants one (a dictionary that writes its own IPA): so few words take
// espeak-ng less time than making the whole dictionary again would.
constexpr std::size_t kSpokenNowAtMost = 10;

bool Builder::add_pronunciations()
{
    std::vector<std::size_t> to_speak;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        for (const std::size_t b : entries[e].bodies) {
            if (!body_ipa[b].empty()) {
                entries[e].ipa = body_ipa[b];
                break;
            }
        }
        if (entries[e].ipa.empty())
            to_speak.push_back(e);
        else
            ++summary.pronunciations_written;
    }
    release(body_ipa); // the entries hold their copies
    const std::string language =
        to_speak.empty() || !options.speech ? std::string() : source_language(language_clues);
    const std::string voice = speech_voice(language);
    if (to_speak.empty()) {
        // Every entry has its own.
    } else if (!options.speech) {
        summary.speech_note = "espeak-ng was not run (DICTIMPORT_NO_SPEECH is set)";
    } else if (language.empty()) {
        summary.speech_note = "the dictionary does not say its language, so espeak-ng made none";
    } else if (voice.empty() && espeak_runs()) {
        summary.speech_note = "espeak-ng has no voice for " + language_name(language) +
                              ", the dictionary's language, so it made none";
    } else if (voice.empty() || !voice_exists(voice)) {
        summary.speech_note = "espeak-ng" +
                              (voice.empty() ? "" : " (with its voice " + voice + ")") +
                              " could not be run";
    } else if (options.speech_later && to_speak.size() * kSpokenNowAtMost > entries.size()) {
        summary.pronunciations_to_come = to_speak.size();
        summary.speech_language = language_name(language);
    } else {
        std::vector<std::string> words;
        words.reserve(to_speak.size());
        for (const std::size_t e : to_speak)
            words.push_back(utf8 ? entries[e].head : cp1252_to_utf8(entries[e].head));
        progress(550);
        std::vector<std::string> ipa;
        // espeak-ng takes most of a conversion's time: its chunks move the bar on.
        const auto spoken = [&](std::size_t done, std::size_t total) {
            progress(static_cast<std::uint32_t>(550 + 300 * done / total));
        };
        if (!demodict::ipa_for_words(words, options.work_dir, &ipa, error, voice, spoken,
                                     options.speech_kept))
            return false;
        summary.speech_language = language_name(language);
        for (std::size_t k = 0; k < to_speak.size(); ++k) {
            if (ipa[k].empty())
                continue;
            entries[to_speak[k]].ipa = ipa[k];
            entries[to_speak[k]].spoken = true;
            ++summary.pronunciations_spoken;
        }
    }
    progress(850);
    return true;
}

std::string Builder::unique_name(const std::string& wanted, std::size_t number)
{
    for (;; ++number) {
        std::string suffix;
        if (number >= 2) {
            suffix = std::to_string(number);
            suffix.insert(suffix.begin(), '[');
            suffix.push_back(']');
        }
        const std::string name_of =
            shortened(without_brackets(wanted), kMaxWordBytes - suffix.size(), utf8) + suffix;
        if (names.insert(name_of).second)
            return name_of;
    }
}

// The names in the head-word index: unique, without brackets, at most 79 bytes. Each
// entry's own name first, so that a continuation's never takes one.
void Builder::name_entries()
{
    entry_names.reserve(entries.size());
    for (const Entry& entry : entries)
        entry_names.push_back(unique_name(entry.head, 1));
}

// The word list: each entry's head word and index words, lower case, and the head word
// as the head-word index lists it when that differs ("cancelmoose(tm)" for
// "Cancelmoose[tm]"), so that a word read in the list can be typed.
std::vector<std::string> Builder::list_words(const Entry& entry) const
{
    // Lowered, then shortened: a word may lengthen as it is lowered ("İ" is "i" and a dot).
    std::vector<std::string> words = {shortened(lower(entry.head), kMaxWordBytes, utf8)};
    const std::string listed = shortened(lower(without_brackets(entry.head)), kMaxWordBytes, utf8);
    for (const std::string& word : entry.words)
        if (word != words[0] && word != listed)
            words.push_back(word);
    if (listed != words[0])
        words.push_back(listed);
    return words;
}

// A word list with letters past ASCII compares by the Western rule, one in UTF-8 by the
// Unicode rule; the entries' order must be the one the writer and the engine use, so the
// rule holds from here on.
::WordRule Builder::choose_word_rule()
{
    dictwriter::DictionarySource& source = conversion->source;
    if (utf8) {
        // Its words sort by their language's collation ("č" after "c" in Czech).
        source.word_rule = dictwriter::WordRule::kUnicode;
        source.word_order = language_number(language.substr(0, language.find('-')));
        return ::WordRule::kUnicode;
    }
    bool western = false;
    for (std::size_t e = 0; e < entries.size() && !western; ++e) {
        for (const std::string& word : list_words(entries[e]))
            for (const char c : word)
                western = western || static_cast<unsigned char>(c) > 0x7F;
    }
    source.word_rule = western ? dictwriter::WordRule::kWestern : dictwriter::WordRule::kAscii;
    // Words with letters past ASCII sort by their language's collation ("cœur" before
    // "cyprès"), which the index records; ASCII words keep the loose order.
    const std::string language = western ? source_language(language_clues) : std::string();
    source.word_order = language_number(language.substr(0, language.find('-')));
    return western ? ::WordRule::kWestern : ::WordRule::kAscii;
}

// The first entry (in the head-word index's order) that each word of the word list finds.
void Builder::file_first_heads()
{
    for (std::size_t e = 0; e < entries.size(); ++e) {
        for (const std::string& word : list_words(entries[e])) {
            std::uint32_t& first = first_head.find_or_add(word, static_cast<std::uint32_t>(e));
            if (before(entry_names[e], entry_names[first]))
                first = static_cast<std::uint32_t>(e);
        }
    }
}

// A word of the text and a cross reference are filed as the engine makes a typed word
// before it searches "df" or "sy": lower case, and, when that is a word of the word
// list, the head word (cut at '[') of its first entry.
std::string Builder::filed(const std::string& word) const
{
    return filed_lowered(lower(word));
}

// The same of a word lowered already.
std::string Builder::filed_lowered(const std::string& lowered) const
{
    const std::uint32_t found = first_head.find(lowered);
    return found != WordTable::kNone ? cut_at_bracket(entry_names[found]) : lowered;
}

// The entries' field streams, a long one continued as WORD[2], WORD[3], ...
void Builder::write_entries()
{
    dictwriter::DictionarySource& source = conversion->source;
    source.shared_terms.codes = {kWordList, kDefiningText, kCrossReference};
    terms.shared = &source.shared_terms;
    source.entries.reserve(entries.size() + entries.size() / 64);
    for (const Entry& entry : entries)
        for (const std::size_t b : entry.bodies)
            arena.add_reader(b);
    arena.drop_unread();
    for (std::size_t e = 0; e < entries.size(); ++e) {
        write_entry(e);
        for (const std::size_t b : entries[e].bodies)
            arena.read(b);
        release(entries[e]);
        if (e % 1024 == 0)
            progress(static_cast<std::uint32_t>(850 + 50 * e / entries.size()));
    }
}

void Builder::write_entry(std::size_t e)
{
    const Entry& entry = entries[e];
    // The entry starts with its name in the head-word index, as the program checks
    // when it opens a dictionary; a head word shortened there shows whole below it.
    const bool long_head = !fits(entry.head, utf8);
    Stream stream;
    stream.e = e;
    stream.main_word = literal_word(long_head ? cut_at_bracket(entry_names[e]) : entry.head);
    if (long_head)
        ++summary.long_head_words;
    stream.listed = list_words(entry);
    stream.fields = {{kMainWordCode, stream.main_word}};
    if (!entry.ipa.empty())
        stream.fields.push_back({kPronunciationCode, pronunciation_field(entry.ipa, utf8)});
    if (long_head)
        stream.fields.push_back({kTextCode, literal_word(entry.head)});
    // The entry's first picture is its illustration, captioned with its head word.
    for (const std::size_t b : entry.bodies) {
        if (bodies[b].picture != 0) {
            stream.fields.push_back({kPictureKeyCode, picture_key(bodies[b].picture) + ".png"});
            stream.fields.push_back({kPictureCaptionCode, stream.main_word});
            break;
        }
    }
    for (const auto& field : stream.fields)
        stream.used += field_cost(field.text.size());
    for (std::size_t k = 0; k < entry.bodies.size(); ++k) {
        add_references(stream, entry.bodies[k]);
        std::string text = k == 0 ? std::string() : "\n\n";
        text += arena.display(entry.bodies[k]);
        add_text(stream, std::move(text));
    }
    finish_part(stream);
}

void Builder::add_references(Stream& stream, std::size_t b)
{
    const std::string_view references = arena.references(b);
    for (std::size_t at = 0, end = 0; at < references.size(); at = end + 1) {
        end = references.find('\n', at);
        const std::string target(references.substr(at, end - at));
        const std::string key = filed(target);
        if (!fits(key, utf8)) {
            leave_out_long(target);
            continue;
        }
        if (!key.empty()) {
            stream.found.push_back(terms.term(kCrossReferenceTerm, key));
            has_references = true;
        }
    }
}

void Builder::add_text_words(Stream& stream, std::string_view text)
{
    const auto take = [&](std::string_view word) {
        const std::uint32_t term = text_term(word);
        if (term != kWordLeftOut)
            stream.found.push_back(term);
    };
    if (utf8)
        for_each_unicode_text_word(text, take);
    else
        for_each_text_word(text, take);
}

std::uint32_t Builder::text_term(std::string_view word)
{
    const std::uint32_t found = text_terms.find(word);
    if (found != WordTable::kNone)
        return found;
    const std::string lowered = lower(std::string(word));
    // A word too long for the index is rare: it is told each time it comes.
    if (!fits(lowered, utf8)) {
        leave_out_long(lowered);
        return kWordLeftOut;
    }
    const std::uint32_t term = terms.term(kDefiningTextTerm, filed_lowered(lowered));
    text_terms.find_or_add(word, term);
    return term;
}

// A text into the stream, the part continued where it would pass the entry's size. The parts
// are cut from a view that moves on, so that a long text is copied once.
void Builder::add_text(Stream& stream, std::string text)
{
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t cost = field_cost(rest.size());
        if (stream.used + cost <= kMaxEntryBytes) {
            stream.used += cost;
            add_text_words(stream, rest);
            const bool whole = rest.size() == text.size();
            stream.fields.push_back({kTextCode, whole ? std::move(text) : std::string(rest)});
            break;
        }
        const std::size_t room = kMaxEntryBytes - stream.used - 8;
        const std::size_t cut = room > 1024 ? split_point(rest, room, utf8) : 0;
        if (cut > 0) {
            add_text_words(stream, rest.substr(0, cut));
            stream.fields.push_back({kTextCode, std::string(rest.substr(0, cut))});
            rest.remove_prefix(cut);
            rest.remove_prefix(std::min(rest.find_first_not_of("\n "), rest.size()));
        }
        finish_part(stream);
        ++summary.continued;
    }
}

// The part built so far as an entry of its own; the next part starts with the main word.
void Builder::finish_part(Stream& stream)
{
    const Entry& entry = entries[stream.e];
    const std::size_t header_stride = std::max<std::size_t>(1, entries.size() / 16);
    dictwriter::SourceEntry current;
    current.head_word =
        stream.number == 1 ? entry_names[stream.e] : unique_name(entry.head, stream.number);
    for (const std::string& word : stream.listed)
        stream.found.push_back(terms.term(kWordListTerm, word));
    if (!entry.ipa.empty() && stream.number == 1) {
        const std::string sounds = demodict::ipa_to_alphabet(entry.ipa);
        if (rhymes(sounds)) {
            current.pronunciations.push_back(sounds);
            has_pronunciations = true;
        } else {
            ++summary.pronunciations_unsearchable;
        }
    }
    current.fields = dictwriter::encode_field_stream(stream.fields);
    std::vector<std::uint32_t>& found = stream.found;
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    current.shared_terms.assign(found.begin(), found.end());
    if (stream.e % header_stride == 0 && header.size() < kHeaderBytes)
        header += current.fields.substr(0, std::min<std::size_t>(current.fields.size(), 512));
    conversion->source.entries.push_back(std::move(current));
    found.clear();
    stream.fields = {{kMainWordCode, stream.main_word}};
    stream.used = 1 + field_cost(stream.main_word.size());
    ++stream.number;
}

// The summary's count, the header sample, the key tables and the search types.
void Builder::finish()
{
    dictwriter::DictionarySource& source = conversion->source;
    summary.entries = source.entries.size();
    source.header = header.empty() ? kHeaderSample : header.substr(0, kHeaderBytes);
    // zlib's level 6 packs a dictionary's text about 0.5% bigger than level 9 in 60% of its
    // time: the user waits for the conversion, and the data file is written in every pass.
    source.level = 6;
    // While espeak-ng's part is still to come, the dictionary is put in place for its entry
    // words and texts alone, as soon as can be: the key tables are a tenth of that pass's
    // work, and come with the pronunciation searches in the second.
    if (summary.pronunciations_to_come == 0) {
        source.key_tables = {"tr", "is", "lb", "sc"};
        if (has_pronunciations)
            source.friends = {"pr", "rh", "pt"};
    }

    conversion->search_types = {{"Entry word is...", kWordList},
                                {"Defining text contains...", kDefiningText}};
    if (has_references)
        conversion->search_types.push_back({"Cross reference is...", kCrossReference});
    for (const std::string& word : long_words)
        summary.left_out_words.push_back(word + " (longer than " + std::to_string(kMaxWordBytes) +
                                         (utf8 ? " characters)" : " bytes)"));
    progress(900);
}

} // namespace

bool build_conversion(const SourceDictionary& dictionary, LoadedDictionary* loaded,
                      const ConvertOptions& options, Conversion* conversion, std::string* error)
{
    // Windows-1252 first, as every dictionary of Western Europe's letters is written; at the
    // first character the code page cannot hold, the whole dictionary again in UTF-8.
    for (const bool utf8 : {false, true}) {
        *conversion = Conversion{};
        Builder build(dictionary, loaded, options, conversion, error, utf8);
        if (!build.read_meta_entries())
            return false;
        build.place_bodies();
        if (!build.find_ipa_writing() || !build.format_bodies())
            return false;
        if (!build.met_other_script())
            build.gather_entries();
        if (build.met_other_script())
            continue;
        build.free_source();
        if (!build.check_showable() || !build.add_pronunciations())
            return false;
        build.name_entries();
        const ScopedWordRule rule(build.choose_word_rule());
        const ScopedWordOrder collation(conversion->source.word_order);
        build.file_first_heads();
        build.write_entries();
        build.finish();
        return true;
    }
    return false;
}

namespace {

// The picture set beside the dictionary: a record of each picture's PNG image, under its key.
bool write_pictures(const Conversion& conversion, const std::string& base_path, std::string* error)
{
    if (conversion.pictures.empty())
        return true;
    dictwriter::DictionarySource pictures;
    pictures.block_text_bytes = 1; // each record in a block of its own
    pictures.header = kHeaderSample;
    for (std::size_t n = 1; n <= conversion.pictures.size(); ++n) {
        dictwriter::SourceEntry entry;
        entry.head_word = picture_key(n);
        entry.fields = picture_png(conversion.pictures[n - 1]);
        pictures.entries.push_back(std::move(entry));
    }
    dictwriter::WrittenDictionary written;
    return dictwriter::write_dictionary(pictures, parent_folder(base_path) + "/" + kPictureSetName,
                                        &written, error);
}

} // namespace

bool write_conversion(Conversion* conversion, const std::string& base_path, std::string* error,
                      const dictwriter::WriteProgress& progress)
{
    dictwriter::DictionarySource& source = conversion->source;
    static const std::vector<std::pair<std::string, std::string>> kTableSearches = {
        {"Anagram of...", "tr"},
        {"Letter pattern of...", "is"},
        {"Letter bank of...", "lb"},
        {"Sounds like...", "sc"},
        {"Pronounced as...", "pr"},
        {"Rhymes with...", "rh"},
        {"Pronunciation anagram of...", "pt"}};
    const auto with_tables = [&] {
        for (const auto& [label, code] : kTableSearches) {
            const bool written = std::find(source.key_tables.begin(), source.key_tables.end(),
                                           code) != source.key_tables.end() ||
                                 std::find(source.friends.begin(), source.friends.end(), code) !=
                                     source.friends.end();
            if (written)
                conversion->search_types.emplace_back(label, code);
        }
    };
    dictwriter::WrittenDictionary written;
    if (dictwriter::write_dictionary(source, base_path, &written, error, progress)) {
        with_tables();
        return write_pictures(*conversion, base_path, error);
    }
    if (source.key_tables.empty() && source.friends.empty())
        return false;
    if (!write_pictures(*conversion, base_path, error))
        return false;
    // Only the tables differ: the word list passes what their three-byte offsets reach.
    const std::string first_error = *error;
    std::vector<std::string> codes = source.key_tables;
    codes.insert(codes.end(), source.friends.begin(), source.friends.end());
    source.key_tables.clear();
    source.friends.clear();
    if (!dictwriter::write_dictionary(source, base_path, &written, error))
        return false;
    for (const auto& [label, code] : kTableSearches) {
        if (std::find(codes.begin(), codes.end(), code) != codes.end())
            conversion->summary.missing.push_back(
                label + std::string(" (the word list passes the 16 MiB that the search "
                                    "tables address)"));
    }
    return true;
}

std::string description_text(const Conversion& conversion, const SourceDictionary& dictionary,
                             const std::string& base_dir)
{
    // A name or about text that Windows-1252 cannot hold is written as the dictionary has
    // it, in UTF-8, which the description's first setting says; any other description is
    // Windows-1252 as before.
    const bool utf8 = !fits_cp1252(conversion.summary.shown_name) || !fits_cp1252(conversion.about);
    const auto text_of = [utf8](const std::string& bytes, bool keep_newlines) {
        return utf8 ? to_utf8_text(bytes, keep_newlines) : to_cp1252_text(bytes, keep_newlines);
    };
    const std::string name = utf8 ? to_utf8_text(conversion.summary.shown_name, false)
                                  : conversion.summary.reference_name;
    std::string text = "; " + name + ", converted by dictimport from " +
                       text_of(dictionary.index_path, false) + ".\n";
    if (conversion.summary.pronunciations_to_come != 0)
        text += std::string("; ") + kPronunciationsToCome + ".\n";
    std::size_t at = 0;
    const std::string about = text_of(conversion.about, true);
    while (at < about.size()) {
        std::size_t end = about.find('\n', at);
        if (end == std::string::npos)
            end = about.size();
        text += "; " + about.substr(at, end - at) + "\n";
        at = end + 1;
    }
    if (utf8)
        text +=
            std::string(dictfiles::kDescriptionTextKey) + "=" + dictfiles::kDescriptionUtf8 + "\n";
    // ',' and '=' separate a description's values: a name holding them is quoted whole.
    const bool quoted = name.find_first_of(",=") != std::string::npos || name.rfind('"', 0) == 0;
    text += "ref_name=" + (quoted ? '"' + name + '"' : name) + "\n";
    text += "base_dir=" + base_dir + "\n";
    text += "base_name=" + dictionary.name + "\n";
    const bool pictures = !conversion.pictures.empty();
    text += "sound_exist=0\nart_exist=" + std::string(pictures ? "1" : "0") + "\n";
    if (pictures)
        text += "art_dir=" + base_dir + "\nart_name=" + kPictureSetName + "\n";
    for (const auto& [label, code] : conversion.search_types)
        text += "search_text=" + label + "," + code + "\n";
    text += "main_entry=Entry:,N\n";
    if (!conversion.source.friends.empty() || conversion.summary.pronunciations_written != 0 ||
        conversion.summary.pronunciations_spoken != 0)
        text += "pron_entry=Pronunciation:,N\n";
    text += "text_entry=Definition:,N\n";
    if (pictures)
        text += "art_entry=Picture:,N\n";
    return text;
}

std::string summary_text(const Conversion& conversion, const SourceDictionary& dictionary)
{
    const ImportSummary& s = conversion.summary;
    const auto scripts = [](const std::map<std::string, std::size_t>& counts) {
        std::string out;
        for (const auto& [script, count] : counts)
            out += (out.empty() ? " (" : ", ") + script + ": " + std::to_string(count);
        return out.empty() ? out : out + ")";
    };
    std::string text =
        s.shown_name + " (" + dictionary.name + "), from " + dictionary.index_path + "\n";
    text += "Entries: " + std::to_string(s.entries) + ", from " + std::to_string(s.index_words) +
            " words of the index.\n";
    if (s.continued != 0)
        text += "Longer than 64 KiB: " + std::to_string(s.continued) +
                " entries continue as WORD[2], WORD[3], ...\n";
    if (s.utf8)
        text += "Text: UTF-8, every character as the dictionary writes it.\n";
    if (s.head_words_left_out != 0)
        text += "Left out: " + std::to_string(s.head_words_left_out) + " head words that " +
                (s.utf8 ? "no index can hold" : "Windows-1252 cannot hold") +
                scripts(s.left_out_scripts) + ", listed in \"" + kLeftOutFileName +
                "\" in the dictionary's folder.\n";
    if (s.characters_replaced != 0)
        text += "Replaced: " + std::to_string(s.characters_replaced) +
                " characters of the texts that Windows-1252 cannot hold, shown as a close "
                "letter or '?'" +
                scripts(s.replaced_scripts) + ".\n";
    const std::string longer =
        "Longer than " + std::to_string(kMaxWordBytes) + (s.utf8 ? " characters: " : " bytes: ");
    if (s.long_head_words != 0)
        text += longer + std::to_string(s.long_head_words) +
                " head words, shortened in the word list (their entries show them whole).\n";
    if (s.long_index_words != 0)
        text += longer + std::to_string(s.long_index_words) +
                " words of the index or the texts, left out of the searches and listed in \"" +
                kLeftOutFileName + "\".\n";
    if (s.index_lines_without_word != 0)
        text += "Left out: " + std::to_string(s.index_lines_without_word) +
                " lines of the index without a word, which no search could find.\n";
    if (s.parts_left_out != 0)
        text += "Left out: " + std::to_string(s.parts_left_out) +
                " parts of records that are no text (sounds, pictures, resources).\n";
    if (s.pronunciations_to_come != 0)
        text += "Pronunciations: " + std::to_string(s.pronunciations_written) +
                " from the dictionary's IPA; " + kPronunciationsToCome + " (" +
                std::to_string(s.pronunciations_to_come) + " words, " + s.speech_language + ").\n";
    else
        text += "Pronunciations: " + std::to_string(s.pronunciations_written) +
                " from the dictionary's IPA, " + std::to_string(s.pronunciations_spoken) +
                " from espeak-ng" +
                (s.pronunciations_spoken != 0 ? " (" + s.speech_language + ")" : std::string()) +
                (s.speech_note.empty() ? "" : "; " + s.speech_note) + ".\n";
    if (s.pronunciations_unsearchable != 0)
        text += "Left out of the pronunciation searches: " +
                std::to_string(s.pronunciations_unsearchable) +
                " pronunciations with no vowel they can key (shown in their entries).\n";
    text += "Searches:";
    for (std::size_t i = 0; i < conversion.search_types.size(); ++i)
        text += (i == 0 ? " " : ", ") + conversion.search_types[i].first;
    text += "\n";
    for (const std::string& missing : s.missing)
        text += "Missing search: " + missing + "\n";
    return text;
}

std::string left_out_text(const ImportSummary& summary)
{
    std::string text;
    for (const std::string& word : summary.left_out_words)
        text += word + "\n";
    return text;
}

} // namespace dictimport
