// markup.h: the markup of StarDict texts (Pango 'g', HTML 'h', XDXF 'x', KingSoft 'k') read
// into plain text that carries the styles the entry display can draw. A style is a mark
// standing where the style changes; body_text turns each into the display's style bytes. The
// marks lie past the last code point of Unicode, so that no character of a dictionary's text
// (a glyph of the Private Use Area among them) can stand for one. Reading is linear in the
// markup: an entity is looked for within its longest length, a tag's end once, and a closing
// tag matched only when a tag of its name is open. The display has plain, bold, italic, small
// capitals, superscript and subscript of its own; colours, underline and sizes as the markup
// writes them are written styles: kMarkWritten, the style's letters (each as kMarkWrittenText
// plus its ASCII code), kMarkWritten, which become the display's 0x0D, the letters, 0x0D.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dictimport {

// The first of the converter's own marks in a text, one past U+10FFFF: decoding never gives it.
inline constexpr char32_t kMarkBase = 0x110000;

// Style marks in the text markup_text gives.
inline constexpr char32_t kMarkPlain = kMarkBase + 0x10;
inline constexpr char32_t kMarkBold = kMarkBase + 0x11;
inline constexpr char32_t kMarkItalic = kMarkBase + 0x12;
inline constexpr char32_t kMarkSmallCaps = kMarkBase + 0x13;
inline constexpr char32_t kMarkSuperscript = kMarkBase + 0x14;
inline constexpr char32_t kMarkSubscript = kMarkBase + 0x15;
inline constexpr char32_t kMarkWritten = kMarkBase + 0x16;   // opens and closes a written style
inline constexpr char32_t kMarkWrittenText = kMarkBase;      // plus a printable ASCII code
inline constexpr char32_t kMarkLast = kMarkBase + 0x7E;

// The sizes a written style gives: steps of a fifth, at most this many up or down.
inline constexpr int kMaxSizeStep = 2;

inline bool is_style_mark(char32_t c)
{
    return c >= kMarkPlain && c <= kMarkLast;
}

// The text without the converter's marks (styles and the like).
std::u32string without_marks(std::u32string_view text);

// The picture HTML's <img> names: there tells whether the dictionary has the file its src
// attribute names; found gets the first it has.
struct MarkupPictures {
    std::function<bool(const std::string& src)> there;
    std::vector<std::string> found;
};

// The text of markup of type 'g', 'h', 'x' or 'k' with its styles as marks: line breaks for
// <br>, paragraphs, divisions and list items (for HTML every other line end is a blank),
// entities decoded, links to other entries (HTML's "bword://", XDXF's <kref>) as cross
// references {word}. The first <img> the dictionary has (pictures, when given) is left to
// the entry's illustration; any other is its alt text.
// Characters that are no UTF-8 are read as decode_text reads them.
std::u32string markup_text(std::string_view markup, char type,
                           MarkupPictures* pictures = nullptr);

// Markup without its tags and styles, as UTF-8: the text of markup_text without the marks.
std::string strip_markup(std::string_view markup);

} // namespace dictimport
