// word_forms.cpp: the forms of a converted dictionary's words and texts.
#include "tools/dictimport/word_forms.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "engine/datafiles.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "tools/dictimport/charset.h"
#include "vkochar/cp1252.h"
#include "vkochar/letters.h"

namespace dictimport {
namespace {

std::string without_hyphens(std::string word)
{
    word.erase(std::remove(word.begin(), word.end(), '-'), word.end());
    return word;
}

// Lower case of c by the Western rule: Windows-1252's letters past Latin-1 (Š Œ Ž Ÿ) too;
// another script's letters by their case folding.
char32_t fold(char32_t c)
{
    const int byte = to_cp1252(c);
    return byte >= 0
               ? from_cp1252(vkochar::cp1252::to_lower(static_cast<unsigned char>(byte)))
               : static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

} // namespace

bool is_meta_word(const std::string& word)
{
    return word.rfind("00-", 0) == 0 || word.rfind("00database", 0) == 0;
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

std::string cut_to(const std::string& word, std::size_t max, bool utf8)
{
    if (word.size() <= max)
        return word;
    if (!utf8)
        return word.substr(0, max - 1) + '\x85';
    constexpr char kEllipsis[] = "\u2026";
    return std::string(utf8_start(word, max, max - (sizeof kEllipsis - 1))) + kEllipsis;
}

std::string without_brackets(std::string word)
{
    // '[' starts a homograph number in the head-word index ("cat[2]"); a bracket the word
    // itself holds is shown as a parenthesis there, so that looking it up stays exact.
    std::replace(word.begin(), word.end(), '[', '(');
    std::replace(word.begin(), word.end(), ']', ')');
    return word;
}

std::string cut_at_bracket(std::string_view word)
{
    return std::string(word.substr(0, word.find('[')));
}

bool before(const std::string& a, const std::string& b, const WordRules& rules)
{
    const int c = dictwriter::loose_compare(a, b, rules);
    return c != 0 ? c < 0 : a < b;
}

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
        } else if (j > 0 && !vkochar::is_word_character(first[i]) && first[i] != U' ') {
            ++i;
        } else {
            break;
        }
    }
    if (j == index_word.size() && j > 0 &&
        (i == first.size() || !vkochar::is_word_character(first[i]) ||
         !vkochar::is_word_character(index_word.back())))
        return first.substr(0, i);
    const std::size_t pronunciation = first.find(U" \\");
    if (pronunciation != std::u32string::npos && pronunciation > 0 && pronunciation <= 80)
        return first.substr(0, pronunciation);
    return index_word;
}

} // namespace dictimport
