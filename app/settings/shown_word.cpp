// shown_word.cpp: the open dictionary's words to and from the toolkit's marked text.
#include "app/settings/shown_word.h"

#include <algorithm>
#include <cstdint>

#include <unicode/utf8.h>

#include "ruk/static/vkoruk.h"
#include "vkobase/name_text.h"

namespace {

namespace nt = vkobase::name_text;

void AppendUtf8(std::string* out, char32_t code)
{
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out += static_cast<char>(0xE0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The bytes a character takes from text[at]: a valid UTF-8 character whole, else one byte.
std::size_t CharacterAt(const std::string& text, std::size_t at)
{
    return std::max<std::size_t>(1, nt::utf8_length(text, at));
}

} // namespace

std::string ShownWord(const std::string& word, WordRule rule)
{
    if (rule != WordRule::kUnicode)
        return word;
    // A word that is not UTF-8 throughout is one of a dictionary under another rule (a
    // history's or a bookmark's), in the code page itself.
    bool ascii = true;
    for (std::size_t at = 0; at < word.size();) {
        const std::size_t length = nt::utf8_length(word, at);
        if (length == 0)
            return word;
        ascii = ascii && length == 1;
        at += length;
    }
    if (ascii)
        return word;
    // Line ends and tabs (of copied text) stay themselves between the marked pieces.
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = 0; at <= word.size(); ++at) {
        if (at < word.size() && static_cast<unsigned char>(word[at]) >= 0x20)
            continue;
        out += nt::marked(word.substr(from, at - from)) + word.substr(at, 1);
        from = at + 1;
    }
    return out;
}

std::string DictionaryWord(const std::string& shown, WordRule rule)
{
    if (rule != WordRule::kUnicode)
        return shown;
    std::string out;
    out.reserve(shown.size());
    bool marked = false;
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == nt::kBegin || c == nt::kEnd) {
            marked = c == nt::kBegin;
        } else if (marked || byte < 0x80) {
            out += c;
        } else {
            VKO_WCHAR wide = 0;
            const char single[2] = {c, '\0'};
            AppendUtf8(&out, vko_str_convert_mb_to_wc(&wide, single) > 0 ? wide : U'?');
        }
    }
    return out;
}

bool WordInRule(const std::string& utf8, WordRule rule, std::string* out)
{
    out->clear();
    if (rule == WordRule::kUnicode) {
        *out = utf8;
        return true;
    }
    // Each character as the code page writes it (the toolkit's own conversion).
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t at = 0; at < length;) {
        UChar32 code = 0;
        U8_NEXT(bytes, at, length, code);
        char written[4] = {};
        if (code < 0 || code > 0xFFFF ||
            vko_str_convert_wc_to_mb(written, static_cast<VKO_WCHAR>(code)) != 1) {
            out->clear();
            return false;
        }
        *out += written[0];
    }
    return true;
}

std::string FirstCharacters(const std::string& utf8, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < utf8.size(); ++n)
        at += CharacterAt(utf8, at);
    return utf8.substr(0, at);
}

std::size_t CharacterCount(const std::string& utf8)
{
    std::size_t n = 0;
    for (std::size_t at = 0; at < utf8.size(); ++n)
        at += CharacterAt(utf8, at);
    return n;
}
