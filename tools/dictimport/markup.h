// markup.h: the markup of StarDict texts (Pango 'g', HTML 'h', XDXF 'x', KingSoft 'k') read
// into plain text that carries the styles the entry display can draw. A style is a character
// of the Private Use Area standing where the style changes; body_text turns each into the
// display's style bytes. The display has plain, bold, italic, small capitals, superscript and
// subscript of its own; colours, underline and sizes as the markup writes them are written
// styles: kMarkWritten, the style's letters (each as kMarkWrittenText plus its ASCII code),
// kMarkWritten, which become the display's 0x0D, the letters, 0x0D.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace dictimport {

// Style marks in the text markup_text gives (as UTF-8 of these code points).
inline constexpr char32_t kMarkPlain = 0xE010;
inline constexpr char32_t kMarkBold = 0xE011;
inline constexpr char32_t kMarkItalic = 0xE012;
inline constexpr char32_t kMarkSmallCaps = 0xE013;
inline constexpr char32_t kMarkSuperscript = 0xE014;
inline constexpr char32_t kMarkSubscript = 0xE015;
inline constexpr char32_t kMarkWritten = 0xE016;     // opens and closes a written style
inline constexpr char32_t kMarkWrittenText = 0xE000; // plus a printable ASCII code: 0xE020..
inline constexpr char32_t kMarkLast = 0xE07E;

// The sizes a written style gives: steps of a fifth, at most this many up or down.
inline constexpr int kMaxSizeStep = 2;

inline bool is_style_mark(char32_t c)
{
    return c >= kMarkPlain && c <= kMarkLast;
}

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
std::string markup_text(const std::string& markup, char type, MarkupPictures* pictures = nullptr);

// Markup without its tags and styles: the text of markup_text without the marks.
std::string strip_markup(const std::string& markup);

} // namespace dictimport
