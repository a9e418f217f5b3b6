// name_text.h: file names inside the program's texts. The program's texts are single-byte
// (Windows-1252), but a file name is the system's bytes, almost always UTF-8: a name put into
// a text as it is would be drawn as the code page's characters ("BÃ¼cher" for "Bücher"). A
// name that is not plain ASCII is therefore put in between two marks, shift out (0x0E) and
// shift in (0x0F), which no text of the program holds: the font layer draws the bytes between
// them as UTF-8 and the rest of the text through the code page as before. The marked bytes are
// always valid UTF-8 (vkochar/utf8.h) without control characters: a byte that is not part of
// a valid UTF-8 character (an overlong form, a surrogate, a byte of another code page), or is a
// control character (C0, DEL, C1), is written as the four ASCII characters "\xNN".
//
// A plain ASCII name is marked too when it holds a blank, a '~' or a '&': the marks tell a
// box where the name ends (a path with blanks is one name), and a '~' or '&' between them is
// drawn as itself, never taken as the hot-key mark of the program's own labels.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vkochar/utf8.h"

namespace vkobase::name_text {

inline constexpr char kBegin = '\x0E'; // the UTF-8 bytes of a file name follow
inline constexpr char kEnd = '\x0F';   // back to the code page

// The name as it goes into a text: as it is when every byte is printable ASCII other than a
// blank, '~' and '&', else marked, with its bad bytes escaped.
inline std::string marked(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    bool plain = true;
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        plain = plain && b > 0x20 && b < 0x7F && c != '~' && c != '&';
    }
    if (plain)
        return std::string(name);
    std::string out(1, kBegin);
    out.reserve(name.size() + 2);
    for (std::size_t at = 0; at < name.size();) {
        const auto b = static_cast<unsigned char>(name[at]);
        const std::size_t len = vkochar::utf8::decode(name, at).length;
        // C1 controls (U+0080..U+009F) are controls too.
        const bool control =
            b < 0x20 || b == 0x7F ||
            (len == 2 && b == 0xC2 && static_cast<unsigned char>(name[at + 1]) < 0xA0);
        if (len == 0 || control) {
            const std::size_t bad = len == 0 ? 1 : len;
            for (std::size_t i = 0; i < bad; ++i) {
                const auto e = static_cast<unsigned char>(name[at + i]);
                out += "\\x";
                out += kHex[e >> 4];
                out += kHex[e & 0xF];
            }
            at += bad;
            continue;
        }
        out.append(name.substr(at, len));
        at += len;
    }
    out += kEnd;
    return out;
}

// Whether a name is open at text[at]: its begin mark comes before at, its end mark not.
inline bool is_open(std::string_view text, std::size_t at) noexcept
{
    static constexpr char kMarks[] = {kBegin, kEnd, '\0'};
    const std::size_t mark = text.substr(0, at).find_last_of(kMarks);
    return mark != std::string_view::npos && text[mark] == kBegin;
}

// The part [from, to) of a text as a text of its own, which draws as it did in the whole:
// a name the part begins or ends inside keeps its marks (a line broken at a blank of a name).
inline std::string piece(std::string_view text, std::size_t from, std::size_t to)
{
    std::string out;
    if (is_open(text, from))
        out += kBegin;
    out.append(text.substr(from, to - from));
    if (is_open(text, to))
        out += kEnd;
    return out;
}

// The text without its marks: what a UTF-8 terminal shows of it.
inline std::string unmarked(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != kBegin && c != kEnd)
            out += c;
    return out;
}

} // namespace vkobase::name_text
