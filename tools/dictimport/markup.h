// markup.h: the markup of StarDict texts (Pango 'g', HTML 'h', XDXF 'x', KingSoft 'k') read
// into plain text that carries the styles the entry display can draw. A style is a character
// of the Private Use Area standing where the style changes; body_text turns each into the
// display's style byte. The display has plain, bold, italic, small capitals, superscript,
// subscript and one colour of its own (red); underline, sizes and other colours show plain.
#pragma once
#include <string>

namespace dictimport {

// Style marks in the text markup_text gives (as UTF-8 of these code points).
inline constexpr char32_t kMarkPlain = 0xE010;
inline constexpr char32_t kMarkBold = 0xE011;
inline constexpr char32_t kMarkItalic = 0xE012;
inline constexpr char32_t kMarkSmallCaps = 0xE013;
inline constexpr char32_t kMarkSuperscript = 0xE014;
inline constexpr char32_t kMarkSubscript = 0xE015;
inline constexpr char32_t kMarkRedToggle = 0xE016; // red on, or back to the text colour

inline bool is_style_mark(char32_t c)
{
    return c >= kMarkPlain && c <= kMarkRedToggle;
}

// The text of markup of type 'g', 'h', 'x' or 'k' with its styles as marks: line breaks for
// <br>, paragraphs, divisions and list items (for HTML every other line end is a blank),
// entities decoded, links to other entries (HTML's "bword://", XDXF's <kref>) as cross
// references {word}.
std::string markup_text(const std::string& markup, char type);

// Markup without its tags and styles: the text of markup_text without the marks.
std::string strip_markup(const std::string& markup);

} // namespace dictimport
