// selection_words.cpp: a selection's words, by ICU's character properties.
#include "app/settings/selection_words.h"

#include <unicode/uchar.h>

#include <vector>

#include "vkochar/cp1252.h"
#include "vkochar/utf8.h"

namespace {

// A character that is no part of a word at a selection's edge: a blank, a line's end, a
// control, punctuation (quotes, brackets, the sentence's full stop) or a symbol.
bool TrimmedAround(UChar32 c)
{
    if (c < 0)
        return false; // a malformed byte stays, as the user selected it
    return u_isUWhiteSpace(c) || u_iscntrl(c) || u_ispunct(c) ||
           (U_GET_GC_MASK(c) & (U_GC_S_MASK | U_GC_CF_MASK)) != 0;
}

struct Character {
    std::size_t from;
    std::size_t to;
    UChar32 code;
};

std::vector<Character> CharactersOf(const std::string& utf8)
{
    std::vector<Character> characters;
    for (std::size_t at = 0; at < utf8.size();) {
        const vkochar::utf8::Char c = vkochar::utf8::decode(utf8, at);
        const std::size_t to = at + vkochar::utf8::step(utf8, at);
        characters.push_back({at, to, c.length != 0 ? static_cast<UChar32>(c.code) : -1});
        at = to;
    }
    return characters;
}

} // namespace

SelectedWords ReadSelectedWords(const std::string& utf8)
{
    SelectedWords words;
    const std::vector<Character> characters = CharactersOf(utf8);
    std::size_t first = 0;
    std::size_t last = characters.size();
    while (first < last && TrimmedAround(characters[first].code))
        ++first;
    while (last > first && TrimmedAround(characters[last - 1].code))
        --last;
    if (first == last)
        return words;
    words.phrase =
        utf8.substr(characters[first].from, characters[last - 1].to - characters[first].from);
    words.characters = last - first;
    // The first word ends at the first blank; its own trailing punctuation goes too ("cat,").
    std::size_t end = first;
    while (end < last && !u_isUWhiteSpace(characters[end].code))
        ++end;
    while (end > first + 1 && TrimmedAround(characters[end - 1].code))
        --end;
    words.firstWord =
        utf8.substr(characters[first].from, characters[end - 1].to - characters[first].from);
    return words;
}

std::string SelectedDictionaryWord(const std::string& utf8, WordRule rule)
{
    if (rule == WordRule::kUnicode || utf8.empty())
        return utf8;
    // A character the code page lacks, or a byte that is no UTF-8: no word of the
    // dictionary holds it.
    return vkochar::cp1252::from_utf8(utf8).value_or(std::string());
}
