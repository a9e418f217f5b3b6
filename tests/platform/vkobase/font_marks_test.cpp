// Where a mark is drawn on its letter (an Arabic vowel point, a Hebrew point, a Devanagari
// vowel sign): where the font's anchors put it, as HarfBuzz places it from the same face, its
// sideways offset and its height above or below the line both kept. The mark's ink on the
// screen is what the letter with the mark draws beyond what the letter alone draws.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "../../../platform/vkobase/src/font_internal.h"
#include "vkobase/font.h"
#include "vkobase/name_text.h"
#include "vkobase/testing.h"

namespace {

constexpr std::int32_t kPoints = 36;
constexpr std::int32_t kDpi = 96;
constexpr int kPixels = kPoints * kDpi / 72;
// Where the text is drawn: its pen at the left, its baseline.
constexpr double kPenX = 100;
constexpr double kBaseline = 100;
// Hinting and antialiasing move an edge of a glyph's ink by a pixel or so.
constexpr double kSlack = 2.5;

// A box on the screen, y downwards; empty while left > right.
struct Box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    bool empty() const { return left > right; }
};

// A white picture that show_text draws into, in black.
class Canvas {
public:
    Canvas()
        : itsSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200)),
          itsCr(cairo_create(itsSurface))
    {
        cairo_set_source_rgb(itsCr, 1, 1, 1);
        cairo_paint(itsCr);
        cairo_set_source_rgb(itsCr, 0, 0, 0);
    }
    ~Canvas()
    {
        cairo_destroy(itsCr);
        cairo_surface_destroy(itsSurface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() { return itsCr; }
    std::uint32_t Pixel(int x, int y) const
    {
        cairo_surface_flush(itsSurface);
        std::uint32_t value = 0;
        std::memcpy(&value,
                    cairo_image_surface_get_data(itsSurface) +
                        y * cairo_image_surface_get_stride(itsSurface) + 4 * x,
                    sizeof value);
        return value & 0xFFFFFFu;
    }
    // The box of the pixels that differ from other's.
    Box Beyond(const Canvas& other) const
    {
        Box box;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                if (Pixel(x, y) != other.Pixel(x, y)) {
                    box.left = std::min<double>(box.left, x);
                    box.right = std::max<double>(box.right, x + 1);
                    box.top = std::min<double>(box.top, y);
                    box.bottom = std::max<double>(box.bottom, y + 1);
                }
        return box;
    }

private:
    cairo_surface_t* itsSurface;
    cairo_t* itsCr;
};

// The file of the installed face that fontconfig gives for family; "" when none has that name.
std::string FaceFile(const std::string& family)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* name = nullptr;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
        family == reinterpret_cast<const char*>(name) &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// Where HarfBuzz puts the ink of the mark glyph of letter + mark in the face of file at
// kPixels, drawn from kPenX on kBaseline: the glyph that letter alone does not draw. *offset
// gets its offset from the pen (x, and y downwards).
Box MarkAsShaped(const std::string& file, const std::string& letter, const std::string& mark,
                 Box* offset)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    Box box;
    if (FT_Init_FreeType(&library) != 0)
        return box;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, kPixels) == 0) {
        hb_font_t* font = hb_ft_font_create(face, nullptr);
        const auto shape = [font](const std::string& text) {
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font, buffer, nullptr, 0);
            return buffer;
        };
        hb_buffer_t* alone = shape(letter);
        hb_buffer_t* marked = shape(letter + mark);
        unsigned letters = 0, count = 0;
        const hb_glyph_info_t* letterGlyphs = hb_buffer_get_glyph_infos(alone, &letters);
        const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(marked, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(marked, nullptr);
        double pen = kPenX;
        for (unsigned g = 0; g < count; ++g) {
            const bool letters_own = std::any_of(
                letterGlyphs, letterGlyphs + letters,
                [&](const hb_glyph_info_t& l) { return l.codepoint == glyphs[g].codepoint; });
            hb_glyph_extents_t extents{};
            if (!letters_own && hb_font_get_glyph_extents(font, glyphs[g].codepoint, &extents)) {
                const double x = pen + positions[g].x_offset / 64.0;
                const double y = kBaseline - positions[g].y_offset / 64.0;
                box.left = x + extents.x_bearing / 64.0;
                box.right = box.left + extents.width / 64.0;
                box.top = y - extents.y_bearing / 64.0;
                box.bottom = box.top - extents.height / 64.0;
                offset->left = positions[g].x_offset / 64.0;
                offset->top = -positions[g].y_offset / 64.0;
            }
            pen += std::round(positions[g].x_advance / 64.0);
        }
        hb_buffer_destroy(alone);
        hb_buffer_destroy(marked);
        hb_font_destroy(font);
    }
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return box;
}

class FontMarksTest : public ::testing::Test {
protected:
    void SetUp() override { vkov_test_reset_all(); }
    void TearDown() override { vkov_test_reset_all(); }
};

TEST_F(FontMarksTest, AMarkIsDrawnWhereTheFontsAnchorsPutIt)
{
    struct Case {
        const char* why;
        const char* face;
        std::string letter, mark;
        bool sideways;   // the anchor moves the mark sideways by pixels a reader sees
        bool upDown;     // and up or down
    };
    const Case cases[] = {
        {"Arabic beh with fatha, above", "DejaVu Sans", "\xD8\xA8", "\xD9\x8E", true, true},
        {"Arabic beh with kasra, below", "DejaVu Sans", "\xD8\xA8", "\xD9\x90", true, true},
        {"Hebrew bet with dagesh, inside", "DejaVu Sans", "\xD7\x91", "\xD6\xBC", true, false},
        {"Hebrew bet with qamats, below", "DejaVu Sans", "\xD7\x91", "\xD6\xB8", false, false},
        {"Devanagari ka with the vowel sign u, below", "Lohit Devanagari", "\xE0\xA4\x95",
         "\xE0\xA5\x81", true, false},
        {"Devanagari ka with the vowel sign e, above", "Lohit Devanagari", "\xE0\xA4\x95",
         "\xE0\xA5\x87", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string file = FaceFile(c.face);
        if (file.empty())
            GTEST_SKIP() << c.face << " is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(vkov_font_add_family_mapping("MarksTest", c.face));
        FONT_OBJ font = vkov_font_create();
        vkov_font_set_family(font, "MarksTest");
        vkov_font_set_size(font, kPoints);
        Canvas letter;
        vkobase::font::show_text(letter.cr(), font, kDpi, kPenX, kBaseline,
                                 vkobase::name_text::marked(c.letter).c_str(), -1);
        Canvas both;
        vkobase::font::show_text(both.cr(), font, kDpi, kPenX, kBaseline,
                                 vkobase::name_text::marked(c.letter + c.mark).c_str(), -1);
        vkov_font_destroy(font);

        Box offset;
        const Box want = MarkAsShaped(file, c.letter, c.mark, &offset);
        ASSERT_FALSE(want.empty()) << "HarfBuzz gives the mark no glyph of its own";
        // What the case shows: an anchor that moves the mark as far as a reader sees.
        EXPECT_EQ(std::abs(offset.left) >= 3, c.sideways) << offset.left;
        EXPECT_EQ(std::abs(offset.top) >= 3, c.upDown) << offset.top;
        const Box drawn = both.Beyond(letter);
        ASSERT_FALSE(drawn.empty()) << "the mark was not drawn";
        EXPECT_NEAR(drawn.left, want.left, kSlack) << "moved sideways";
        EXPECT_NEAR(drawn.right, want.right, kSlack) << "moved sideways";
        EXPECT_NEAR(drawn.top, want.top, kSlack) << "moved up or down";
        EXPECT_NEAR(drawn.bottom, want.bottom, kSlack) << "moved up or down";
    }
}

} // namespace
