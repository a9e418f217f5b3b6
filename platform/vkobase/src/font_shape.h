// font_shape.h: the glyphs of a text as the font layer draws and measures them. The program's
// own text takes cairo's glyphs character by character; the characters of a marked stretch
// (vkobase/name_text.h) are shaped with HarfBuzz (Arabic letters joined, Devanagari conjuncts,
// marks on their bases), in the order the bidirectional algorithm gives them, each in the font
// asked for or, for a character it lacks, in an installed face that has it. Internal to the
// font family.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vkobase/types.h"

namespace vkobase::font {

// Glyphs [first, first + count) of a shaped text, drawn with one call in font. utf8 holds the
// characters they draw (in reading order) and clusters which bytes go with which glyphs, so
// that a PDF keeps the text; utf8 is empty for glyphs that cairo looked up one character at a
// time, whose text it finds itself.
struct GlyphPiece {
    std::size_t first = 0;
    std::size_t count = 0;
    cairo_scaled_font_t* font = nullptr;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
    cairo_text_cluster_flags_t flags = static_cast<cairo_text_cluster_flags_t>(0);
};

// A text's glyphs, placed from the origin, and their advance.
struct Shaped {
    std::vector<cairo_glyph_t> glyphs;
    std::vector<GlyphPiece> pieces; // empty: every glyph in the font asked for
    double advance = 0;
};

// The font a text is asked in, and where a face is looked for the characters it lacks.
struct TextFont {
    cairo_scaled_font_t* scaled = nullptr;
    std::string family;
    std::uint32_t style = 0;
    std::int32_t px = 0;
};

// Appends the glyphs of size bytes of UTF-8 in scaled, character by character, placed from
// shape->advance on, which grows by their advance.
void add_glyphs(Shaped* shape, cairo_scaled_font_t* scaled, const char* utf8, std::size_t size);

// Appends a marked stretch, valid UTF-8, shaped and in its reading direction (that of its first
// letter with a strong direction, left to right without one) as one piece of a left-to-right
// line, from shape->advance on. A character no installed face has is drawn as a replacement
// the font has (U+FFFD, a white square, else '?').
void add_shaped(Shaped* shape, const TextFont& font, std::string_view utf8);

// A run of one direction of a marked stretch: bytes [from, to) of its UTF-8, whether it reads
// right to left, and after each of its characters (in reading order) the byte offset there and
// the advance of the run's characters up to there, as they are drawn: shaped together (an
// Arabic letter joined to its neighbours), a ligature's advance shared by its characters.
struct DirectionRun {
    std::size_t from = 0;
    std::size_t to = 0;
    bool backward = false;
    std::vector<std::pair<std::size_t, int>> stops;
};

// The runs of one direction of a marked stretch (valid UTF-8), in the order add_shaped draws
// them from left to right; without stops when none reads right to left.
std::vector<DirectionRun> direction_runs(const TextFont& font, std::string_view utf8);
// The same in a font object (null: the default font) at dpi, as show_text draws the stretch.
std::vector<DirectionRun> direction_runs(FONT_OBJ font, std::int32_t dpi, std::string_view utf8);

// Forgets the HarfBuzz fonts kept for cairo fonts (before those are destroyed).
void reset_shaping() noexcept;

} // namespace vkobase::font
