// selection_words.cpp: a selection's words, by ICU's character properties.
#include "app/settings/selection_words.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <vector>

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
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t from = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        characters.push_back(
            {static_cast<std::size_t>(from), static_cast<std::size_t>(at), c});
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
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t units = 0;
    u_strFromUTF8(nullptr, 0, &units, utf8.data(), static_cast<std::int32_t>(utf8.size()),
                  &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::string();
    status = U_ZERO_ERROR;
    std::u16string text(static_cast<std::size_t>(units), u'\0');
    u_strFromUTF8(text.data(), units, nullptr, utf8.data(), static_cast<std::int32_t>(utf8.size()),
                  &status);
    UConverter* converter = ucnv_open("windows-1252", &status);
    // A character the code page lacks stops the conversion: no word of the dictionary holds it.
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    std::string out(text.size() + 1, '\0');
    const std::int32_t written =
        ucnv_fromUChars(converter, out.data(), static_cast<std::int32_t>(out.size()), text.data(),
                        static_cast<std::int32_t>(text.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status))
        return std::string();
    out.resize(static_cast<std::size_t>(written));
    return out;
}
