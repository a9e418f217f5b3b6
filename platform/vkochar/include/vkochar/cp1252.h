// cp1252.h: Windows-1252, the code page of the program's texts and of a dictionary written
// under the engine's ASCII or Western rule. Each byte is one character. The five bytes the
// code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for no character: they read
// as U+FFFD, and no character is written as them, so that what a dictionary or a file of the
// program holds in this code page is always text (the converter writes none of them).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vkochar/utf8.h"

namespace vkochar::cp1252 {

// What an unassigned byte reads as.
inline constexpr char32_t kNoCharacter = U'\uFFFD';

namespace detail {
// The characters of the bytes 0x80 to 0x9F; 0 for the unassigned ones.
inline constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 0x98
};

// What each byte is, from ICU's character properties (letters.cpp): made once.
enum ByteClass : std::uint8_t {
    kLetter = 1u << 0,
    kWordCharacter = 1u << 1, // a letter, a digit or a mark
    kUpper = 1u << 2,
    kLower = 1u << 3,
};
struct ByteTables {
    std::uint8_t classes[256];
    unsigned char lower[256]; // the byte's lower case where the code page holds it, else itself
    unsigned char upper[256];
};
// The tables once made (null before), and what makes them at the first call (letters.cpp).
extern std::atomic<const ByteTables*> made_byte_tables;
const ByteTables& make_byte_tables() noexcept;
// The tables, read for every byte of a text: inline, so that a caller's loop pays one load,
// not a call into the library.
inline const ByteTables& byte_tables() noexcept
{
    const ByteTables* made = made_byte_tables.load(std::memory_order_acquire);
    return made != nullptr ? *made : make_byte_tables();
}
} // namespace detail

// The character of a byte (kNoCharacter for an unassigned one).
constexpr char32_t to_unicode(unsigned char byte) noexcept
{
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    const char16_t code = detail::kHigh[byte - 0x80];
    return code != 0 ? code : kNoCharacter;
}

// The byte of a character, or -1 when the code page has none.
constexpr int from_unicode(char32_t code) noexcept
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<int>(code);
    if (code < 0x152 || code > 0x2122)
        return -1;
    for (int i = 0; i < 32; ++i) {
        if (detail::kHigh[i] != 0 && detail::kHigh[i] == code)
            return 0x80 + i;
    }
    return -1;
}

// What a byte's character is, by the same rules as letters.h gives for code points.
inline bool is_letter(unsigned char byte) noexcept
{
    return (detail::byte_tables().classes[byte] & detail::kLetter) != 0;
}
inline bool is_word_character(unsigned char byte) noexcept
{
    return (detail::byte_tables().classes[byte] & detail::kWordCharacter) != 0;
}
inline bool is_upper(unsigned char byte) noexcept
{
    return (detail::byte_tables().classes[byte] & detail::kUpper) != 0;
}
inline bool is_lower(unsigned char byte) noexcept
{
    return (detail::byte_tables().classes[byte] & detail::kLower) != 0;
}
// Case: the byte of the character's simple lower (upper) case when the code page holds it,
// else the byte itself (sharp s has no capital here, the micro sign's is Greek).
inline unsigned char to_lower(unsigned char byte) noexcept
{
    return detail::byte_tables().lower[byte];
}
inline unsigned char to_upper(unsigned char byte) noexcept
{
    return detail::byte_tables().upper[byte];
}

// Text of the code page as UTF-8 (an unassigned byte as U+FFFD).
inline std::string to_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        utf8::append(out, to_unicode(static_cast<unsigned char>(c)));
    return out;
}

// UTF-8 text in the code page; none when a byte is no UTF-8 or a character has no byte here
// (such a text is no word of a dictionary written in the code page).
inline std::optional<std::string> from_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Char c = utf8::decode(text, at);
        const int byte = c.length != 0 ? from_unicode(c.code) : -1;
        if (byte < 0)
            return std::nullopt;
        out += static_cast<char>(byte);
        at += c.length;
    }
    return out;
}

} // namespace vkochar::cp1252
