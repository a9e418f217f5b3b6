// utf8.h: UTF-8, the text of every script between the program's parts. A character is
// decoded only when it is well formed (its shortest form, no surrogate, at most U+10FFFF);
// anything else is not a character, and each caller says what such a byte stands for (one
// byte of its own, '?', an escape). Inline: the field, the painter and the engine step
// through text with it a character at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vkochar::utf8 {

inline constexpr std::size_t kMaxLength = 4;

// A character decoded: its code point and its length in bytes, 0 when the bytes are none.
struct Char {
    char32_t code = 0;
    std::size_t length = 0;
};

// The well-formed character that starts at text[at]; length 0 when the bytes there begin
// none (a stray continuation byte, an overlong form, a surrogate, a code above U+10FFFF, a
// character cut short by the text's end) or at is at the end. A NUL is a character.
constexpr Char decode(std::string_view text, std::size_t at) noexcept
{
    if (at >= text.size())
        return {};
    const auto b0 = static_cast<unsigned char>(text[at]);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t length = 0;
    char32_t code = 0;
    unsigned low = 0x80, high = 0xBF; // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0Fu;
        low = b0 == 0xE0 ? 0xA0 : 0x80;  // below: an overlong form
        high = b0 == 0xED ? 0x9F : 0xBF; // above: a surrogate
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07u;
        low = b0 == 0xF0 ? 0x90 : 0x80;  // below: an overlong form
        high = b0 == 0xF4 ? 0x8F : 0xBF; // above: past U+10FFFF
    } else {
        return {};
    }
    if (length > text.size() - at)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if (b < (i == 1 ? low : 0x80u) || b > (i == 1 ? high : 0xBFu))
            return {};
        code = (code << 6) | (b & 0x3Fu);
    }
    return {code, length};
}

// Whether a byte continues a character begun before it (10xxxxxx): a walk backwards steps
// over such bytes to find where a character starts.
constexpr bool is_continuation(char byte) noexcept
{
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// The bytes the character at text[at] takes: a well-formed one whole, any other byte alone
// (so that a walk always advances); 0 at the end.
constexpr std::size_t step(std::string_view text, std::size_t at) noexcept
{
    if (at >= text.size())
        return 0;
    const std::size_t length = decode(text, at).length;
    return length != 0 ? length : 1;
}

// Whether code is a character UTF-8 can write: at most U+10FFFF and no surrogate.
constexpr bool is_scalar(char32_t code) noexcept
{
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// Writes the UTF-8 of code into out (room for kMaxLength bytes) and answers its length; 0,
// writing nothing, for a code that is no character (is_scalar).
constexpr std::size_t encode(char32_t code, char* out) noexcept
{
    if (!is_scalar(code))
        return 0;
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// Appends the UTF-8 of code to out; nothing for a code that is no character.
inline void append(std::string& out, char32_t code)
{
    char bytes[kMaxLength] = {};
    out.append(bytes, encode(code, bytes));
}

// Whether the whole text is well-formed UTF-8.
constexpr bool is_valid(std::string_view text) noexcept
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = decode(text, at).length;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// The characters of a text, as step walks it (a byte that begins none counts as one).
constexpr std::size_t count(std::string_view text) noexcept
{
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); at += step(text, at))
        ++n;
    return n;
}

} // namespace vkochar::utf8
