// entry_words.cpp: the entry display's word characters and ICU's line breaks.
#include "app/display/entry_words.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <string>

#include "vkochar/cp1252.h"
#include "vkochar/letters.h"
#include "vkochar/utf8.h"

namespace entry_words {
namespace {

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsWordCode(char32_t code)
{
    return vkochar::is_letter(code) || vkochar::is_mark(code);
}

bool IsWordByte(unsigned char c, int fontIndex, WordRule rule)
{
    return IsAsciiLetter(c) || (c >= 0x80 && fontIndex <= 1 && rule == WordRule::kWestern &&
                                vkochar::cp1252::is_letter(c));
}

struct BreakIteratorClose {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

// ICU's line iterator, opened once a thread (opening loads its rules and dictionaries).
UBreakIterator* LineIterator()
{
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorClose> iterator;
    if (!iterator) {
        UErrorCode status = U_ZERO_ERROR;
        iterator.reset(ubrk_open(UBRK_LINE, "", nullptr, 0, &status));
        if (U_FAILURE(status))
            iterator.reset();
    }
    return iterator.get();
}

} // namespace

bool IsWordCharacterAt(std::string_view text, std::size_t at, int fontIndex, WordRule rule,
                       std::size_t* length)
{
    const auto c = static_cast<unsigned char>(text[at]);
    *length = 1;
    if (c < 0x80 || rule != WordRule::kUnicode)
        return IsWordByte(c, fontIndex, rule);
    const vkochar::utf8::Char decoded = vkochar::utf8::decode(text, at);
    if (decoded.length == 0)
        return false;
    *length = decoded.length;
    return IsWordCode(decoded.code);
}

bool IsWordCharacterBefore(std::string_view text, std::size_t at, int fontIndex, WordRule rule)
{
    if (at == 0 || at > text.size())
        return false;
    if (rule != WordRule::kUnicode || static_cast<unsigned char>(text[at - 1]) < 0x80)
        return IsWordByte(static_cast<unsigned char>(text[at - 1]), fontIndex, rule);
    // The character's first byte: back over at most three continuation bytes.
    std::size_t start = at - 1;
    while (start > 0 && at - start < vkochar::utf8::kMaxLength &&
           vkochar::utf8::is_continuation(text[start]))
        --start;
    const vkochar::utf8::Char decoded = vkochar::utf8::decode(text, start);
    return decoded.length == at - start && IsWordCode(decoded.code);
}

LineBreaks::LineBreaks(std::string_view utf8) : itsBreaks(utf8.size() + 1, 0)
{
    UBreakIterator* iterator = LineIterator();
    if (iterator == nullptr || utf8.empty())
        return;
    // The display text's control bytes are its styles, not text: each is read as 0x01, which
    // UAX #14 takes as a mark of the character before it (a font byte as 0x0B or 0x0C would
    // otherwise end the line). The line breaks of the text stay.
    std::string plain;
    const auto isStyle = [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\0';
    };
    if (std::any_of(utf8.begin(), utf8.end(), isStyle)) {
        plain.assign(utf8);
        std::replace_if(plain.begin(), plain.end(), isStyle, '\x01');
        utf8 = plain;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    ubrk_setUText(iterator, text, &status);
    if (U_SUCCESS(status)) {
        // Over UTF-8 the iterator's places are byte offsets.
        for (std::int32_t at = ubrk_following(iterator, 0); at != UBRK_DONE;
             at = ubrk_next(iterator))
            itsBreaks[static_cast<std::size_t>(at)] = 1;
    }
    itsBreaks.back() = 0;
    utext_close(text);
}

} // namespace entry_words
