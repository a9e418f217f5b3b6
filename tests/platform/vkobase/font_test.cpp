// Font objects: native descriptions and serialised text, copies by part mask, mapping to a
// window and to the installed faces, metrics and widths of the test font computed by hand,
// widths that agree with the pixels drawn, and the font map.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../../platform/vkobase/src/font_internal.h"
#include "vkobase/fmap.h"
#include "vkobase/font.h"
#include "vkobase/name_text.h"
#include "vkobase/print.h"
#include "vkobase/testing.h"
#include "vkobase/vobj.h"
#include "vkobase/win.h"

namespace {

// Every test starts and ends with vkov_test_reset_all, so fonts, family mappings and windows left
// by one test never reach the next. SetUp also creates the document window its_win, which tests
// bind or map fonts to. A test that destroys that window must set its_win to null or create a new
// one.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        vkov_test_reset_all();
        const s_rct rct{0, 0, 200, 300};
        its_win =
            vkok_win_create(W_DOC, &rct, "doc", 0, nullptr, 0, VKO_EVENT_MASK_ALL, nullptr, 0);
        ASSERT_NE(its_win, nullptr);
    }
    void TearDown() override { vkov_test_reset_all(); }

    // The font is created and then given its family, style and size in that order. The caller
    // destroys it. Fonts a test leaves alive are freed by the reset in TearDown, as the live count
    // checked after a reset shows.
    FONT_OBJ make(const char *family, uint32_t style, int32_t size_pt) {
        FONT_OBJ font = vkov_font_create();
        vkov_font_set_family(font, family);
        vkov_font_set_style(font, style);
        vkov_font_set_size(font, size_pt);
        return font;
    }

    // Both getters are called with a null buffer of size zero, and the result is read from the
    // pointer they return.
    static std::string family_of(FONT_OBJ font) { return vkov_font_get_family(font, nullptr, 0); }
    static std::string desc_of(FONT_OBJ font) {
        return vkov_font_get_native_desc(font, nullptr, 0);
    }

    WINDOW its_win = nullptr;
};

// ---- Descriptions and serialised text ----------------------------------------------------

TEST_F(FontTest, NativeDesc_SetsAttributesOnlyWhenItParses) {
    // One description to set, whether it must parse, and the attributes the font must have
    // afterwards.
    struct Case {
        const char *why;
        const char *desc;
        bool valid;
        const char *family; // expected afterwards; the font starts as "courier" 0 14
        uint32_t style;
        int32_t size_pt;
    };
    // A description is "01\family\style\size\". The cases accept style values 0 to 7 and sizes of
    // one to four digits above zero. Anything else, such as version "02", a missing or extra
    // trailing part, style 8, size 0, a sign or five digits, leaves the attributes as they were.
    const Case cases[] = {
        {"the dialog font", "01\\helvetica\\0\\10\\", true, "helvetica", 0, 10},
        {"the bold status font", "01\\helvetica\\1\\10\\", true, "helvetica", 1, 10},
        {"the system font", "01\\system\\0\\12\\", true, "system", 0, 12},
        {"a family with a space", "01\\Dorvane KestleSpecial\\7\\48\\", true,
         "Dorvane KestleSpecial", 7, 48},
        {"an unknown version", "02\\helvetica\\0\\10\\", false, "courier", 0, 14},
        {"the last backslash missing", "01\\helvetica\\0\\10", false, "courier", 0, 14},
        {"bytes after the last field", "01\\helvetica\\0\\10\\x", false, "courier", 0, 14},
        {"an empty family", "01\\\\0\\10\\", false, "courier", 0, 14},
        {"a style bit that means nothing", "01\\helvetica\\8\\10\\", false, "courier", 0, 14},
        {"a size of zero", "01\\helvetica\\0\\0\\", false, "courier", 0, 14},
        {"a signed size", "01\\helvetica\\0\\-5\\", false, "courier", 0, 14},
        {"a five-digit size", "01\\helvetica\\0\\10000\\", false, "courier", 0, 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from a new courier 0 14 font, so a rejected description shows up as
        // attributes that did not change.
        FONT_OBJ font = make("courier", 0, 14);
        vkov_font_set_native_desc(font, c.desc);
        EXPECT_EQ(vkov_font_has_valid_native_desc(font), c.valid ? TRUE : FALSE);
        EXPECT_EQ(family_of(font), c.family);
        EXPECT_EQ(vkov_font_get_style(font), c.style);
        EXPECT_EQ(vkov_font_get_size(font), c.size_pt);
        // Even a rejected description is kept and read back exactly as it was set, while
        // has_valid_native_desc reports it as invalid.
        EXPECT_EQ(desc_of(font), c.desc) << "the description reads back as set";
        vkov_font_destroy(font);
    }

    // The empty text is a font without a description; the attributes stay.
    FONT_OBJ font = make("times", 2, 9);
    // The empty description clears the description but keeps the attributes of times 2 9.
    vkov_font_set_native_desc(font, "");
    EXPECT_FALSE(vkov_font_has_valid_native_desc(font));
    EXPECT_EQ(desc_of(font), "");
    EXPECT_EQ(family_of(font), "times");
    // Setting an attribute describes the font again.
    vkov_font_set_size(font, 11);
    // Setting the size rebuilds the description from the attributes: family times, style 2, the
    // new size 11.
    EXPECT_EQ(desc_of(font), "01\\times\\2\\11\\");
    EXPECT_TRUE(vkov_font_has_valid_native_desc(font));
}

// Serialising returns the number of bytes needed, counting the terminator. A buffer one byte short
// gets an empty string and a return of 0. Deserialising sets family, style and size.
TEST_F(FontTest, Serialize_RoundTripsAndNeverOverrunsTheBuffer) {
    struct Case {
        const char *why;
        const char *family;
        uint32_t style;
        int32_t size_pt;
        const char *text;
    };
    const Case cases[] = {
        {"plain", "helvetica", 0, 10, "01\\helvetica\\0\\10\\"},
        {"every style bit", "times", 7, 1000, "01\\times\\7\\1000\\"},
        {"a dictionary family", "DorvaneIPA", 2, 12, "01\\DorvaneIPA\\2\\12\\"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        FONT_OBJ font = make(c.family, c.style, c.size_pt);
        // For example, "01\helvetica\0\10\" has 18 characters, so 19 bytes are needed, and 19 is
        // also what a null buffer of size 0 returns.
        const auto needed = static_cast<int32_t>(std::strlen(c.text) + 1);
        EXPECT_EQ(vkov_font_serialize(font, nullptr, 0), needed);

        // The buffer is filled with 'x' so that a terminator written at position 0 can be seen.
        std::vector<char> small(static_cast<size_t>(needed - 1), 'x');
        EXPECT_EQ(vkov_font_serialize(font, small.data(), needed - 1), 0);
        EXPECT_EQ(small[0], '\0') << "a buffer too small is left empty";

        std::vector<char> buf(static_cast<size_t>(needed), 'x');
        EXPECT_EQ(vkov_font_serialize(font, buf.data(), needed), needed);
        EXPECT_STREQ(buf.data(), c.text);

        // Every attribute of back starts different from the source, so deserialising must
        // overwrite all three.
        FONT_OBJ back = make("courier", 0, 20);
        ASSERT_TRUE(vkov_font_deserialize(back, buf.data()));
        EXPECT_EQ(family_of(back), c.family);
        EXPECT_EQ(vkov_font_get_style(back), c.style);
        EXPECT_EQ(vkov_font_get_size(back), c.size_pt);
        EXPECT_EQ(desc_of(back), desc_of(font)) << "equal fonts compare equal by description";
        vkov_font_destroy(font);
        vkov_font_destroy(back);
    }

    FONT_OBJ font = make("courier", 1, 20);
    // The text lacks its size part, so it is rejected and the bold courier 20 font keeps its own
    // description.
    EXPECT_FALSE(vkov_font_deserialize(font, "01\\courier\\0\\"));
    EXPECT_EQ(desc_of(font), "01\\courier\\1\\20\\") << "a bad text changes nothing";
}

// A mask selects which parts of src are copied. The description part brings family, style and size
// but not the app data. Mapping is copied by mask 63 but not by mask 31.
TEST_F(FontTest, Copy_TakesTheMaskedPartsOnly) {
    FONT_OBJ src = make("times", VKO_FS_BOLD, 18);
    vkov_font_set_app_data(src, 77);
    // src is mapped, so the "mapped" expectation shows whether the mask carried the mapping
    // across.
    vkov_font_map(src, its_win);
    struct Case {
        const char *why;
        int32_t mask;
        const char *family;
        uint32_t style;
        int32_t size_pt;
        intptr_t app_data;
        bool mapped;
    };
    // The destination starts as "courier" 0 10, app data 5, not mapped.
    const Case cases[] = {
        {"everything", VKO_FONT_PART_ALL, "times", VKO_FS_BOLD, 18, 77, true},
        {"what a text edit copies (31)", 31, "times", VKO_FS_BOLD, 18, 77, false},
        {"a window's own font (63)", 63, "times", VKO_FS_BOLD, 18, 77, true},
        {"the size alone", VKO_FONT_PART_SIZE, "courier", 0, 18, 5, false},
        {"the description carries its attributes", VKO_FONT_PART_NATIVE_DESC, "times", VKO_FS_BOLD,
         18, 5, false},
        {"nothing", 0, "courier", 0, 10, 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        FONT_OBJ dst = make("courier", 0, 10);
        vkov_font_set_app_data(dst, 5);
        // Each destination starts as courier 0 10 with app data 5 and is not mapped. Whatever the
        // mask leaves out must keep these starting values.
        vkov_font_copy(dst, src, c.mask);
        EXPECT_EQ(family_of(dst), c.family);
        EXPECT_EQ(vkov_font_get_style(dst), c.style);
        EXPECT_EQ(vkov_font_get_size(dst), c.size_pt);
        EXPECT_EQ(vkov_font_get_app_data(dst), c.app_data);
        EXPECT_EQ(vkov_font_is_mapped(dst), c.mapped ? TRUE : FALSE);
        vkov_font_destroy(dst);
    }
}

// ---- Mapping -----------------------------------------------------------------------------

TEST_F(FontTest, Map_FollowsTheWindowAndNeverOutlivesIt) {
    // Binding a font to a window does not map it. Mapping sets the mapped size, unmapping sets it
    // back to 0, and destroying the window unbinds and unmaps any font mapped to it.
    FONT_OBJ font = make("helvetica", 0, 10);
    EXPECT_FALSE(vkov_font_is_mapped(font));
    EXPECT_EQ(vkok_font_get_family_mapped(font, nullptr, 0), nullptr) << "unmapped: no face";

    vkov_font_set_win(font, its_win);
    EXPECT_EQ(vkov_font_get_win(font), its_win);
    EXPECT_FALSE(vkov_font_is_mapped(font)) << "binding is not mapping";
    // Mapping with the default makes the font scalable and not a print font, with a mapped size
    // equal to the 10 points asked for.
    vkov_font_map_using_default(font);
    EXPECT_TRUE(vkov_font_is_mapped(font));
    EXPECT_TRUE(vkok_font_is_scalable(font));
    EXPECT_FALSE(vkok_font_is_print(font));
    EXPECT_EQ(vkok_font_get_size_mapped(font), 10);

    vkov_font_unmap(font);
    EXPECT_FALSE(vkov_font_is_mapped(font));
    EXPECT_EQ(vkok_font_get_size_mapped(font), 0);

    vkov_font_map(font, its_win);
    EXPECT_TRUE(vkov_font_is_mapped(font));
    // The font was mapped to its_win just before, so destroying the window must clear both the
    // binding and the mapping.
    vkok_vobj_destroy(its_win);
    EXPECT_EQ(vkov_font_get_win(font), nullptr) << "a destroyed window is never handed out";
    EXPECT_FALSE(vkov_font_is_mapped(font));
    // The window is gone, and this keeps the fixture from holding its handle.
    its_win = nullptr;
}

TEST_F(FontTest, Map_ToAPrintWindowMeasuresAtThePrinterResolution) {
    const std::string dir = ::testing::TempDir() + "font_test_print";
    std::filesystem::create_directories(dir);
    vkov_print_set_output_dir(dir.c_str());
    // The printer resolution is set on NULL_WIN before the print record is created, so the print
    // window measures at 144 dots per inch.
    vkov_vobj_set_attr(NULL_WIN, VKO_ATTR_PRINTER_HRES, 144);
    vkov_vobj_set_attr(NULL_WIN, VKO_ATTR_PRINTER_VRES, 144);
    int32_t size_bytes = 0;
    s_printrcd *rcd = vkok_print_create(&size_bytes);
    ASSERT_NE(rcd, nullptr);
    WINDOW print_win = vkok_print_create_win(rcd, "fonts");
    ASSERT_NE(print_win, nullptr);

    // The test font at 12 points and 144 dots per inch is 24 dots. Ascent is three quarters of
    // that (18) and descent one quarter (6). Each character is half as wide (12), so "AB" is 24.
    FONT_OBJ font = make(VKO_FONT_TEST_FAMILY, 0, 12);
    vkov_font_map(font, print_win);
    EXPECT_TRUE(vkok_font_is_print(font));
    int32_t leading = -1, ascent = -1, descent = -1;
    vkok_font_get_metrics(font, &leading, &ascent, &descent);
    EXPECT_EQ(ascent, 18) << "12 points at 144 dots per inch are 24 dots";
    EXPECT_EQ(descent, 6);
    EXPECT_EQ(vkobase::font::text_width(font, vkobase::font::window_dpi(print_win), "AB", -1), 24);

    // Mapping the same font to the screen window replaces the print mapping.
    vkov_font_map(font, its_win);
    EXPECT_FALSE(vkok_font_is_print(font)) << "mapped back to the screen";
    // The print window is destroyed before the print record it was created from, and the output
    // directory is removed last.
    vkok_vobj_destroy(print_win);
    vkok_print_destroy(rcd);
    std::filesystem::remove_all(dir);
}

// Each family is mapped at 12 points and the face and style it lands on are checked. Family names
// match in any case, and the underline bit stays in the mapped style on every face. Mappings a
// program adds apply to fonts already mapped, and the reset restores the built-in table.
TEST_F(FontTest, FamiliesMapToTheirInstalledFacesAndTheTableExtends) {
    struct Case {
        const char *why;
        const char *family;
        uint32_t style;
        const char *face;
        uint32_t face_style;
    };
    const Case cases[] = {
        {"helvetica is the narrow sans face", "helvetica", 0, "Liberation Sans", 0},
        {"case does not matter", "HELVETICA", VKO_FS_BOLD, "Liberation Sans", VKO_FS_BOLD},
        {"times is the serif face", "times", VKO_FS_ITALIC, "DejaVu Serif", VKO_FS_ITALIC},
        {"courier is the mono face", "courier", 3, "DejaVu Sans Mono", 3},
        {"underline is drawn on any face", "system", VKO_FS_UNDERLINE, "Liberation Sans",
         VKO_FS_UNDERLINE},
        {"an unknown family falls on the sans face", "Nonesuch", 0, "DejaVu Sans", 0},
        {"the phonetic family", "DorvaneIPA", 0, "DejaVu Sans", 0},
        {"the test font", VKO_FONT_TEST_FAMILY, VKO_FS_BOLD, VKO_FONT_TEST_FAMILY, VKO_FS_BOLD},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Every case uses 12 points, so only the family and style choose the face.
        FONT_OBJ font = make(c.family, c.style, 12);
        vkov_font_map(font, its_win);
        const char *face = vkok_font_get_family_mapped(font, nullptr, 0);
        ASSERT_NE(face, nullptr);
        EXPECT_STREQ(face, c.face);
        EXPECT_EQ(vkok_font_get_style_mapped(font), c.face_style);
        vkov_font_destroy(font);
    }

    // The program maps its own family; fonts made before take the new face.
    FONT_OBJ font = make("DorvaneExt", 0, 12);
    // The font is mapped before its family has any mapping, so the later mappings must reach a
    // font that is already mapped.
    vkov_font_map(font, its_win);
    // A null family or an empty face name is refused.
    EXPECT_FALSE(vkov_font_add_family_mapping(nullptr, "DejaVu Sans"));
    EXPECT_FALSE(vkov_font_add_family_mapping("DorvaneExt", ""));
    // "dorvaneext" in lower case still matches the font's "DorvaneExt", and the mapped face
    // changes without calling map again.
    EXPECT_TRUE(vkov_font_add_family_mapping("dorvaneext", "DejaVu Sans Mono"));
    EXPECT_STREQ(vkok_font_get_family_mapped(font, nullptr, 0), "DejaVu Sans Mono");
    const int32_t mono_width = vkobase::font::text_width(font, 96, "AB C", -1);
    EXPECT_TRUE(vkov_font_add_family_mapping("DorvaneExt", VKO_FONT_TEST_FAMILY));
    int32_t leading = -1, ascent = -1, descent = -1;
    vkok_font_get_metrics(font, &leading, &ascent, &descent);
    // At 12 points and 96 dpi the test font is 16 pixels, so ascent is 12. "AB C" is 4 characters
    // of 8 pixels, 32 in all, and this must not be the width measured before with the mono face.
    EXPECT_EQ(ascent, 12) << "now measured as the test font";
    EXPECT_EQ(vkobase::font::text_width(font, 96, "AB C", -1), 32)
        << "the same text measured again takes the new face, not the width kept for the old ("
        << mono_width << ")";

    // The reset destroys its_win and every font, and restores the built-in family table.
    vkov_test_reset_all();
    FONT_OBJ again = vkov_font_create();
    vkov_font_set_family(again, "DorvaneExt");
    vkov_font_map_using_default(again);
    EXPECT_EQ(vkov_test_live_count(VKO_LIVE_FONT), 1) << "the reset freed the old fonts";
    // A new font describes itself as family, style and size, with style 0 and size 10 when only
    // the family was set.
    EXPECT_STREQ(vkobase::font::describe(again).c_str(), "DorvaneExt 0 10");
    const s_rct rct{0, 0, 50, 50};
    // A new window is needed because the reset destroyed the old one. It is stored in its_win so
    // the fixture holds a live window again.
    its_win = vkok_win_create(W_DOC, &rct, "doc", 0, nullptr, 0, VKO_EVENT_MASK_ALL, nullptr, 0);
    vkov_font_map(again, its_win);
    EXPECT_STREQ(vkok_font_get_family_mapped(again, nullptr, 0), "DejaVu Serif")
        << "the reset restored the built-in table";
}

// ---- Metrics and widths ------------------------------------------------------------------

TEST_F(FontTest, TestFont_MetricsAndWidthsComputeByHand) {
    // The test font is measured with no window. Its size in pixels is points × dpi / 72, every
    // character is half that wide, ascent is three quarters, descent one quarter and leading 0.
    struct Case {
        const char *why;
        int32_t size_pt;
        int32_t dpi;
        const char *text;
        int32_t len;
        int32_t width;
        int32_t ascent;
        int32_t descent;
    };
    // At 12 points and 96 dpi the size is 16 pixels: 8 per character, ascent 12, descent 4. At 24
    // points it is 32 pixels, so "xy" is 32 wide. A length of 3 counts 3 bytes (24), and the two
    // high bytes are one character each (16). At 12 points and 300 dpi the size is 50: "A" is 25
    // wide, and the expected 38 and 13 round 37.5 and 12.5 up.
    const Case cases[] = {
        {"12 points on screen is 16 pixels", 12, 96, "AB C", -1, 32, 12, 4},
        {"24 points on screen is 32 pixels", 24, 96, "xy", -1, 32, 24, 8},
        {"a length counts bytes", 12, 96, "ABCDEF", 3, 24, 12, 4},
        {"a length past the terminator stops there", 12, 96, "AB", 10, 16, 12, 4},
        {"a high byte is one character", 12, 96, "\xE9\x80", -1, 16, 12, 4},
        {"on a 300-dot printer", 12, 300, "A", -1, 25, 38, 13},
        {"nothing is 0 wide", 12, 96, "", -1, 0, 12, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        FONT_OBJ font = make(VKO_FONT_TEST_FAMILY, 0, c.size_pt);
        EXPECT_EQ(vkobase::font::text_width(font, c.dpi, c.text, c.len), c.width);
        const vkobase::font::Metrics m = vkobase::font::metrics(font, c.dpi);
        EXPECT_EQ(m.leading, 0);
        EXPECT_EQ(m.ascent, c.ascent);
        EXPECT_EQ(m.descent, c.descent);
        vkov_font_destroy(font);
    }

    // Through the window it is bound to; null out-parameters are skipped.
    FONT_OBJ font = make(VKO_FONT_TEST_FAMILY, 0, 12);
    // The font is only bound, not mapped, and the metrics are read through the window, so the
    // descent of 4 is the 96 dpi value. The null ascent pointer is skipped.
    vkov_font_set_win(font, its_win);
    int32_t leading = -1, descent = -1;
    vkok_font_get_metrics(font, &leading, nullptr, &descent);
    EXPECT_EQ(leading, 0);
    EXPECT_EQ(descent, 4);
}

TEST_F(FontTest, NullFont_IsTheDefaultFont) {
    // A new font is system 0 10. A null font and a destroyed font are both measured as this
    // default.
    FONT_OBJ def = vkov_font_create();
    EXPECT_EQ(desc_of(def), "01\\system\\0\\10\\");
    EXPECT_EQ(vkobase::font::text_width(nullptr, 96, "Wort", -1),
              vkobase::font::text_width(def, 96, "Wort", -1));
    FONT_OBJ gone = vkov_font_create();
    vkov_font_destroy(gone);
    // A destroyed handle is no longer valid, yet measuring it still gives the default font's
    // ascent.
    EXPECT_FALSE(vkov_font_is_valid(gone));
    EXPECT_EQ(vkobase::font::metrics(gone, 96).ascent, vkobase::font::metrics(def, 96).ascent);
}

// The family chooses how bytes become UTF-8. The phonetic family, in any case, uses its own code
// page, where bytes outside it become '?'. Every other family reads Windows-1252.
TEST_F(FontTest, TextToUtf8_ThePhoneticFamilyReadsItsOwnCodePage) {
    struct Case {
        const char *why;
        const char *family;
        const char *text;
        const char *utf8;
    };
    const Case cases[] = {
        {"IPA letters and stress", "DorvaneIPA", "d\xC0\x80\xC2\x9F", "d\u02C8\u0251\u02D0\u0261"},
        {"family names ignore case", "dorvaneipa", "\x85", "\u0259"},
        {"display bytes are no IPA letters", "DorvaneIPA", "\x96\x97\xA3\xFF", "????"},
        {"other families read Windows-1252", "DorvaneRegular", "\x80\x96", "\u20AC\u2013"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        FONT_OBJ font = make(c.family, 0, 12);
        // Every case uses a 12-point font, and the text is read up to its terminator.
        EXPECT_EQ(vkobase::font::text_to_utf8(font, c.text, -1), c.utf8);
        vkov_font_destroy(font);
    }
}

// to_utf8 reads Windows-1252 whatever the font. A length of 2 keeps two bytes, and a null text
// gives the empty string.
TEST_F(FontTest, ToUtf8_ReadsWindows1252) {
    EXPECT_EQ(vkobase::font::to_utf8("W\xF6rter \x80\x93\x96", -1),
              "W\xC3\xB6rter \xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x93");
    EXPECT_EQ(vkobase::font::to_utf8("abc", 2), "ab");
    EXPECT_EQ(vkobase::font::to_utf8(nullptr, -1), "");
}

// ---- Pixels ------------------------------------------------------------------------------

class Canvas {
public:
    // The canvas is a white ARGB32 surface of the given size, with black set as the source that
    // text is drawn in.
    Canvas(int width, int height)
        : its_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          its_cr(cairo_create(its_surface)) {
        cairo_set_source_rgb(its_cr, 1, 1, 1);
        cairo_paint(its_cr);
        cairo_set_source_rgb(its_cr, 0, 0, 0);
    }
    ~Canvas() {
        cairo_destroy(its_cr);
        cairo_surface_destroy(its_surface);
    }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    cairo_t *cr() { return its_cr; }
    // The pixel is read as a native-endian 32-bit word and masked to its low 24 bits, which drops
    // the alpha byte. White reads 0xFFFFFF and black reads 0.
    uint32_t pixel(int x, int y) {
        cairo_surface_flush(its_surface);
        const unsigned char *row = cairo_image_surface_get_data(its_surface) +
                                   y * cairo_image_surface_get_stride(its_surface);
        uint32_t value;
        std::memcpy(&value, row + 4 * x, sizeof value);
        return value & 0xFFFFFFu;
    }
    // Both surfaces are flushed and their bytes compared, height × stride of this surface. Each
    // test compares canvases created with the same width and height.
    bool same_pixels(Canvas &other) {
        cairo_surface_flush(its_surface);
        cairo_surface_flush(other.its_surface);
        const int h = cairo_image_surface_get_height(its_surface);
        const int stride = cairo_image_surface_get_stride(its_surface);
        return std::memcmp(cairo_image_surface_get_data(its_surface),
                           cairo_image_surface_get_data(other.its_surface),
                           static_cast<size_t>(h * stride)) == 0;
    }

    // The first and the last column with ink (not white); (width, -1) when there is none.
    std::pair<int, int> ink_columns()
    {
        // left starts at the width and right at -1, so a canvas with no ink returns (width, -1).
        int left = cairo_image_surface_get_width(its_surface), right = -1;
        for_ink([&](int x, int) {
            left = std::min(left, x);
            right = std::max(right, x);
        });
        return {left, right};
    }
    // The number of pixels with ink.
    int ink_count()
    {
        int count = 0;
        for_ink([&](int, int) { ++count; });
        return count;
    }

private:
    // f is called with (x, y) for each pixel that is not pure white, row by row. This includes
    // antialiased grey pixels.
    template <typename F> void for_ink(F f)
    {
        const int w = cairo_image_surface_get_width(its_surface);
        const int h = cairo_image_surface_get_height(its_surface);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixel(x, y) != 0xFFFFFFu)
                    f(x, y);
    }

    cairo_surface_t *its_surface;
    cairo_t *its_cr;
};

TEST_F(FontTest, TestFont_DrawsBoxesWhereTheMetricsSay) {
    Canvas canvas(60, 30);
    FONT_OBJ font = make(VKO_FONT_TEST_FAMILY, VKO_FS_UNDERLINE, 12);
    // 12 points at 96 dpi is 16 pixels, with an advance of 8 per character. "A" is a box from x 10
    // to 15, 6 columns, from row 8 (baseline 20 minus ascent 12) to row 19. The space covers 18 to
    // 25, and "B" starts at 10 + 2 × 8 = 26. The underline is on row 22 from x 10 up to 34, three
    // advances.
    vkobase::font::show_text(canvas.cr(), font, 96, 10, 20, "A B", -1);
    struct Case {
        const char *why;
        int x, y;
        uint32_t rgb;
    };
    const Case cases[] = {
        {"first box, top left", 10, 8, 0x000000},
        {"first box, bottom right", 15, 19, 0x000000},
        {"above the ascent", 10, 7, 0xFFFFFF},
        {"the gap after the box", 16, 12, 0xFFFFFF},
        {"the space draws nothing", 20, 12, 0xFFFFFF},
        {"second box starts after two advances", 26, 8, 0x000000},
        {"second box ends 6 pixels on", 32, 12, 0xFFFFFF},
        {"between baseline and underline", 20, 20, 0xFFFFFF},
        {"the underline spans the whole advance", 20, 22, 0x000000},
        {"and ends with it", 34, 22, 0xFFFFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(canvas.pixel(c.x, c.y), c.rgb);
    }
}

// Drawing the whole text must give the same pixels as drawing its head and then its tail at the
// head's measured width. The whole width must also equal the sum of the two parts. This is checked
// for every mapped face and for the test font.
TEST_F(FontTest, Width_AgreesWithWhatIsDrawn) {
    struct Case {
        const char *why;
        const char *family;
        uint32_t style;
        int32_t size_pt;
    };
    const Case cases[] = {
        {"sans", "helvetica", 0, 10},
        {"serif bold", "times", VKO_FS_BOLD, 12},
        {"mono italic", "courier", VKO_FS_ITALIC, 11},
        {"underlined", "system", VKO_FS_UNDERLINE, 9},
        {"test font", VKO_FONT_TEST_FAMILY, 0, 12},
    };
    // The text is split after a space. The tail keeps "fi", "AV" and the quote bytes together, so
    // any joining or kerning inside it is drawn the same both ways.
    const char *head = "W\xF6rterbuch, ";
    const char *tail = "fi AV \x93quoted\x94";
    const std::string whole = std::string(head) + tail;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        FONT_OBJ font = make(c.family, c.style, c.size_pt);
        Canvas one(400, 40);
        Canvas two(400, 40);
        vkobase::font::show_text(one.cr(), font, 96, 5, 25, whole.c_str(), -1);
        vkobase::font::show_text(two.cr(), font, 96, 5, 25, head, -1);
        // The tail starts where the head's measured width ends. A whole-pixel width that differs
        // from the drawn advance would move the tail and change the pixels.
        const int32_t x = 5 + vkobase::font::text_width(font, 96, head, -1);
        vkobase::font::show_text(two.cr(), font, 96, x, 25, tail, -1);
        EXPECT_TRUE(one.same_pixels(two)) << "the rest drawn at the measured width";
        EXPECT_EQ(vkobase::font::text_width(font, 96, whole.c_str(), -1),
                  x - 5 + vkobase::font::text_width(font, 96, tail, -1));
        vkov_font_destroy(font);
    }
}

// A text too long for the kept shapes is kept apart until the next one that long: a field
// that holds a long text measures and draws it several times for one key. What is kept is the
// text in its font, never another text or the same text in another font.
TEST_F(FontTest, Width_ALongTextKeptApartAnswersOnlyForItselfInItsFont)
{
    const std::string text(4000, 'A');
    const std::string longer = text + "A";
    // The text uses more than kLongestShapeKept, counting one byte plus one cairo_glyph_t per
    // character, so its shapes are kept apart rather than among the others.
    ASSERT_GT(text.size() * (1 + sizeof(cairo_glyph_t)), vkobase::font::kLongestShapeKept);
    FONT_OBJ small = make(VKO_FONT_TEST_FAMILY, 0, 12); // 8 pixels a character
    FONT_OBJ large = make(VKO_FONT_TEST_FAMILY, 0, 24); // 16
    struct Case {
        FONT_OBJ font;
        const std::string* text;
        int32_t width;
    };
    // The cases, in order: the same text twice in the small font (the second may use what was
    // kept), the same text in the large font (must not take the small font's width), a longer
    // text, and the first text again (must not take the longer one's width).
    const Case cases[] = {
        {small, &text, 8 * 4000},   {small, &text, 8 * 4000}, {large, &text, 16 * 4000},
        {small, &longer, 8 * 4001}, {small, &text, 8 * 4000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vkobase::font::text_width(c.font, 96, c.text->c_str(), -1), c.width);
    vkov_font_destroy(small);
    vkov_font_destroy(large);
}

// A name in a script the font lacks is drawn in an installed face that has it, and the
// program's text on either side of it stays in the font asked for: the line has the pixels
// and the width of its three parts drawn one after the other at their measured widths. The
// other face is taken at each size, as the font asked for is. Shaped text (joined Arabic, a
// Devanagari conjunct) is measured as it is drawn.
TEST_F(FontTest, Width_TextAroundANameInAnotherFaceStaysInTheFontAskedFor)
{
    // Each name is in a script that the helvetica mapping is not expected to cover, so it is drawn
    // from another face.
    const char* const names[] = {
        "\xD9\x83\xD8\xAA\xD8\xA8",                                          // Arabic, joined
        "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF",                  // Devanagari
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x81\x8B\xE3\x81\xAA",     // Japanese
        "\xD0\x94\xD0\xBE\xD0\xBC \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", // Cyrillic, Greek
    };
    FONT_OBJ font = make("helvetica", 0, 10);
    for (const char* utf8 : names) {
        SCOPED_TRACE(utf8);
        // The name goes through name_text::marked before it is placed between plain program text.
        const std::string name = vkobase::name_text::marked(utf8);
        const std::vector<std::string> parts = {"Cannot read ", name, " mmmm wwww."};
        const std::string whole = parts[0] + parts[1] + parts[2];
        Canvas one(400, 40);
        Canvas two(400, 40);
        vkobase::font::show_text(one.cr(), font, 96, 5, 25, whole.c_str(), -1);
        // Each part is drawn at the pen and the pen moves on by that part's measured width, so the
        // two canvases agree only if each width matches what is drawn.
        int32_t x = 5;
        for (const std::string& part : parts) {
            vkobase::font::show_text(two.cr(), font, 96, x, 25, part.c_str(), -1);
            x += vkobase::font::text_width(font, 96, part.c_str(), -1);
        }
        EXPECT_TRUE(one.same_pixels(two)) << "the parts are not drawn as they are alone";
        EXPECT_EQ(vkobase::font::text_width(font, 96, whole.c_str(), -1), x - 5);
        const int32_t small = vkobase::font::text_width(font, 96, name.c_str(), -1);
        EXPECT_GT(small, 0);
        // 192 dpi doubles the pixel size. More than 1.5 × the 96 dpi width shows the other face
        // was scaled as well, not kept at the smaller size.
        EXPECT_GT(vkobase::font::text_width(font, 192, name.c_str(), -1), small * 3 / 2)
            << "the other face was not taken at the larger size";
    }
    vkov_font_destroy(font);
}

// ---- Text in other scripts ---------------------------------------------------------------

std::string marked(const std::string& utf8)
{
    // A short local name for vkobase::name_text::marked, used by the script tests below.
    return vkobase::name_text::marked(utf8);
}

// Letters that a script joins are drawn joined: an Arabic word in the forms that join its
// letters, a Devanagari conjunct as one cluster. Each is narrower than its letters drawn one
// by one, each alone; and it is drawn as wide as it is measured.
TEST_F(FontTest, Shaping_ArabicLettersJoinAndDevanagariFormsItsConjunct)
{
    // Each word must measure narrower than the sum of its letters measured one by one, and its ink
    // must fall within its measured width, give or take 2 pixels.
    struct Case {
        const char* why;
        std::vector<std::string> letters;
    };
    const Case cases[] = {
        {"Arabic salam", {"\xD8\xB3", "\xD9\x84", "\xD8\xA7", "\xD9\x85"}},
        {"Arabic beh beh beh", {"\xD8\xA8", "\xD8\xA8", "\xD8\xA8"}},
        {"Devanagari ka virama ssa", {"\xE0\xA4\x95", "\xE0\xA5\x8D", "\xE0\xA4\xB7"}},
    };
    FONT_OBJ font = make("helvetica", 0, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string word;
        int32_t apart = 0;
        // apart adds the width of each letter measured alone, and word collects the same letters
        // joined.
        for (const std::string& letter : c.letters) {
            word += letter;
            apart += vkobase::font::text_width(font, 96, marked(letter).c_str(), -1);
        }
        const int32_t joined = vkobase::font::text_width(font, 96, marked(word).c_str(), -1);
        EXPECT_GT(joined, 0);
        EXPECT_LT(joined, apart) << "drawn letter by letter";
        Canvas canvas(200, 40);
        vkobase::font::show_text(canvas.cr(), font, 96, 10, 25, marked(word).c_str(), -1);
        // The text is drawn from x 10, so the ink may start at column 8 at the earliest and end at
        // 10 + joined + 2 at the latest.
        const auto [left, right] = canvas.ink_columns();
        EXPECT_GE(left, 10 - 2);
        EXPECT_LE(right, 10 + joined + 2) << "the drawing is wider than measured";
    }
    vkov_font_destroy(font);
}

// A right-to-left stretch reads from the right: of two words, the first is drawn at the right
// end and the second at the left (each as it is drawn alone); a left-to-right one the other
// way round. Inside a line of the program's text, the stretch keeps its place between the
// characters around it.
TEST_F(FontTest, Direction_ARightToLeftStretchReadsFromTheRight)
{
    // For each pair, "first second" drawn as one text must match the two words drawn alone. In a
    // right-to-left case the first word ends at the right edge and the second starts at pen 10.
    // Otherwise the first starts at 10 and the second ends at the right edge.
    struct Case {
        const char* why;
        std::string first, second;
        bool right_to_left;
    };
    const Case cases[] = {
        {"Arabic", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85",
         true},
        {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", true},
        {"Arabic with Arabic digits", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xD9\xA1\xD9\xA2", true},
        {"a right-to-left mark before a Latin word",
         "\xE2\x80\x8F"
         "Dom",
         "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", true},
        {"a Latin word after Arabic", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "Dom", true},
        {"Cyrillic", "\xD0\x94\xD0\xBE\xD0\xBC", "\xD0\xBC\xD0\xB8\xD1\x80", false},
        {"Latin before Arabic", "Dom", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", false},
    };
    FONT_OBJ font = make("helvetica", 0, 10);
    const auto width = [font](const std::string& text) {
        return vkobase::font::text_width(font, 96, text.c_str(), -1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string text = marked(c.first + " " + c.second);
        const std::string first = marked(c.first);
        const std::string second = marked(c.second);
        Canvas whole(200, 40);
        vkobase::font::show_text(whole.cr(), font, 96, 10, 25, text.c_str(), -1);
        Canvas words(200, 40);
        // end is the right edge of the whole text, found by adding its measured width to the pen
        // at 10.
        const int32_t end = 10 + width(text);
        vkobase::font::show_text(words.cr(), font, 96, c.right_to_left ? end - width(first) : 10,
                                 25, first.c_str(), -1);
        vkobase::font::show_text(words.cr(), font, 96, c.right_to_left ? 10 : end - width(second),
                                 25, second.c_str(), -1);
        EXPECT_TRUE(whole.same_pixels(words));
    }
    // The marks that set a direction are drawn as nothing, even where no face has a glyph for
    // them (the isolates).
    EXPECT_EQ(width(marked("\xE2\x80\x8F"
                           "Dom")),
              width(marked("Dom")));
    // A word between the pair of marks must measure as wide as the word alone.
    EXPECT_EQ(width(marked("\xE2\x81\xA7"
                           "Dom"
                           "\xE2\x81\xA9")),
              width(marked("Dom")));
    // "[" + a right-to-left stretch + "]": the brackets stay outside it, where they are.
    const std::string stretch = marked("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 12");
    // The brackets are plain program text around a marked stretch that ends in digits.
    const std::string line = "[" + stretch + "]";
    Canvas whole(200, 40);
    vkobase::font::show_text(whole.cr(), font, 96, 10, 25, line.c_str(), -1);
    Canvas parts(200, 40);
    int32_t x = 10;
    // The three parts are drawn one after another at their measured widths. Equal pixels mean each
    // bracket stayed on its own side of the stretch.
    for (const std::string& part : {std::string("["), stretch, std::string("]")}) {
        vkobase::font::show_text(parts.cr(), font, 96, x, 25, part.c_str(), -1);
        x += width(part);
    }
    EXPECT_TRUE(whole.same_pixels(parts));
    vkov_font_destroy(font);
}

// A character the font asked for lacks is drawn from an installed face that has it: every
// letter of these scripts is a glyph of its own, none the replacement drawn for a character
// no face has, and no two the same (missing glyphs would all be the same box).
TEST_F(FontTest, Fallback_EveryScriptDrawsItsOwnGlyphsNotBoxes)
{
    struct Case {
        const char* why;
        std::vector<std::string> letters;
    };
    const Case cases[] = {
        {"Japanese kanji and kana",
         {"\xE6\x97\xA5", "\xE6\x9C\xAC", "\xE8\xAA\x9E", "\xE3\x81\x8B", "\xE3\x82\xAB"}},
        {"Cyrillic", {"\xD0\x94", "\xD0\xB6", "\xD1\x8F"}},
        {"Greek", {"\xCE\xBB", "\xCF\x8E", "\xCE\xBE"}},
        {"Devanagari", {"\xE0\xA4\x95", "\xE0\xA4\x97", "\xE0\xA4\xAE"}},
        {"Arabic", {"\xD8\xB3", "\xD9\x84", "\xD9\x85"}},
    };
    FONT_OBJ font = make("helvetica", 0, 10);
    // Each letter is drawn alone at pen 5 on a 40 by 40 canvas. The canvas is returned in a
    // unique_ptr because Canvas can be neither copied nor moved.
    const auto drawn = [font](const std::string& utf8) {
        auto canvas = std::make_unique<Canvas>(40, 40);
        vkobase::font::show_text(canvas->cr(), font, 96, 5, 25, marked(utf8).c_str(), -1);
        return canvas;
    };
    // Characters no installed face has (a private-use one; one not yet assigned).
    const auto nowhere = drawn("\xF3\xB0\x80\x80");
    // Two characters that no face has must draw the same pixels, and that drawing is the
    // replacement each letter is compared against.
    EXPECT_TRUE(nowhere->same_pixels(*drawn("\xF0\xB2\x8E\xB0")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::unique_ptr<Canvas>> letters;
        for (const std::string& letter : c.letters) {
            letters.push_back(drawn(letter));
            EXPECT_GT(letters.back()->ink_count(), 0) << letter;
            EXPECT_FALSE(letters.back()->same_pixels(*nowhere)) << letter << " is a replacement";
        }
        // Only letters next to each other in the list are compared, each pair expected to differ.
        for (std::size_t i = 1; i < letters.size(); ++i)
            EXPECT_FALSE(letters[i]->same_pixels(*letters[i - 1])) << c.letters[i];
    }
    vkov_font_destroy(font);
}

// ---- Font maps ---------------------------------------------------------------------------

TEST_F(FontTest, FontMap_OffersTheTableFamiliesInFourFacesAtAnySize) {
    // The window's font map lists the table families, including program-added ones, but never the
    // test family. Each listed family has four styles and 14 sizes starting at 8, and every count
    // is capped by max.
    const char *families[32] = {};
    // The count returned is the number of names written, here up to 32.
    const int32_t n = vkov_fmap_get_families(its_win, families, 32);
    std::vector<std::string> names(families, families + n);
    for (const char *want : {"courier", "helvetica", "system", "times", "DorvaneIPA"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
    EXPECT_EQ(std::find(names.begin(), names.end(), VKO_FONT_TEST_FAMILY), names.end());
    EXPECT_EQ(vkov_fmap_get_families(its_win, families, 2), 2) << "max caps the count";

    // A family added by the program is listed too, one more than before.
    vkov_font_add_family_mapping("Caption", "DejaVu Serif");
    EXPECT_EQ(vkov_fmap_get_families(its_win, families, 32), n + 1);

    struct Case {
        const char *why;
        const char *family;
        uint32_t style;
        int32_t max;
        int32_t styles;
        int32_t sizes;
    };
    const Case cases[] = {
        {"an offered family", "times", VKO_FS_BOLD, 32, 4, 14},
        {"case does not matter", "TIMES", 0, 32, 4, 14},
        {"max caps the count", "courier", 0, 2, 2, 2},
        {"underline goes with any face", "courier", VKO_FS_ITALIC | VKO_FS_UNDERLINE, 32, 4, 14},
        {"an unknown style bit offers no size", "courier", 8, 32, 4, 0},
        {"an unknown family", "Nonesuch", 0, 32, 0, 0},
        {"the test font is not offered", VKO_FONT_TEST_FAMILY, 0, 32, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        uint32_t styles[32] = {};
        int32_t sizes[32] = {};
        BOOLEAN scalable = FALSE;
        // Styles are counted per family, with or without a size, and the underline bit does not
        // add a style of its own.
        EXPECT_EQ(vkov_fmap_get_family_styles(its_win, c.family, styles, c.max), c.styles);
        EXPECT_EQ(vkov_fmap_get_familysize_styles(its_win, c.family, 12, styles, c.max), c.styles);
        EXPECT_EQ(
            vkov_fmap_get_familystyle_sizes(its_win, c.family, c.style, &scalable, sizes, c.max),
            c.sizes);
        // This call takes no style, so a family with styles offers all 14 sizes even when the
        // case's style bit is unknown. An unknown family offers none, and max caps the count at 2.
        EXPECT_EQ(vkov_fmap_get_family_sizes(its_win, c.family, &scalable, sizes, c.max),
                  c.styles == 0  ? 0
                  : c.sizes == 0 ? 14
                                 : c.sizes);
        if (c.sizes > 0) {
            EXPECT_EQ(scalable, TRUE);
            // The first size offered is 8, and every offered family is scalable.
            EXPECT_EQ(sizes[0], 8);
        }
    }
}

} // namespace
