// Tests of the image family: records, colour tables, pixels, fills and transfers, BMP writing
// and reading through streams, and reading image files of each format by their first bytes.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "vkobase/image.h"
#include "vkobase/testing.h"

namespace {

using vkotest::ForwardBytes;
using vkotest::SinkBytes;

// Resetting before and after each test lets the live-image counts checked below start from zero.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { vkov_test_reset_all(); }
    void TearDown() override { vkov_test_reset_all(); }
};

// Writes the low 16 bits little-endian, low byte first.
void put16(std::vector<unsigned char> &v, std::uint32_t x) {
    v.push_back(static_cast<unsigned char>(x));
    v.push_back(static_cast<unsigned char>(x >> 8));
}
// Writes the low half and then the high half, so 0x00112233 becomes the bytes 33 22 11 00.
void put32(std::vector<unsigned char> &v, std::uint32_t x) {
    put16(v, x);
    put16(v, x >> 16);
}

// A BMP file: headers as the format has them, an info header longer than the 40 bytes by
// info_extra, gap bytes between the colour table and the pixels, rows already padded and in
// file order.
struct BmpSpec {
    // Depth written to the header; the reader cases use 1, 4, 8, 24 and 32, and the malformed
    // cases use 16.
    std::uint16_t bits;
    std::int32_t width;
    std::int32_t height; // negative: top-down
    // Colour-table entries as 0x00RRGGBB words; their count is also written as the number of
    // colours used.
    std::vector<std::uint32_t> table;
    // Raw bytes of each row, written unchanged, so callers supply any padding themselves.
    std::vector<std::vector<unsigned char>> rows;
    std::uint32_t info_extra = 0;
    std::uint32_t gap = 0;
    // 0 means no compression; the malformed cases set 1.
    std::uint32_t compression = 0;
};
// The pixel offset is 14 + info header + 4 per table entry + gap; for the 4-bit reader case that
// is 14 + 52 + 3*4 + 6 = 84.
std::vector<unsigned char> build_bmp(const BmpSpec &s) {
    const std::uint32_t info = 40 + s.info_extra;
    const std::uint32_t offset = 14 + info + static_cast<std::uint32_t>(s.table.size()) * 4 + s.gap;
    std::vector<unsigned char> v = {'B', 'M'};
    // File size and reserved fields are left zero.
    put32(v, 0);
    put32(v, 0);
    put32(v, offset);
    put32(v, info);
    // The cast keeps the two's-complement bits, so a height of -1 is written as a top-down row
    // count.
    put32(v, static_cast<std::uint32_t>(s.width));
    put32(v, static_cast<std::uint32_t>(s.height));
    put16(v, 1);
    put16(v, s.bits);
    put32(v, s.compression);
    // Pixel data size is zero, followed by equal horizontal and vertical resolution fields.
    put32(v, 0);
    put32(v, 3780);
    put32(v, 3780);
    // Colours used equals the table size; colours important stays zero.
    put32(v, static_cast<std::uint32_t>(s.table.size()));
    put32(v, 0);
    // Filler after the standard 40 bytes, which a reader can only pass over by using the header
    // size it was given.
    v.resize(v.size() + s.info_extra, 0xEE);
    for (std::uint32_t c : s.table)
        put32(v, c); // blue, green, red, 0 in the little-endian bytes of 0x00RRGGBB
    // Filler between the table and the pixels, which is passed over only by honouring the pixel
    // offset.
    v.resize(v.size() + s.gap, 0xEE);
    for (const auto &row : s.rows)
        v.insert(v.end(), row.begin(), row.end());
    return v;
}

// Reads a BMP through a forward-only stream over the bytes; the stream is destroyed before
// returning, while the image, if any, stays with the caller.
IMAGE read_bmp_bytes(const std::vector<unsigned char> &bytes) {
    ForwardBytes source{bytes};
    VKO_IOSTREAM stream = source.stream();
    IMAGE image = vkov_image_read_bmp(stream);
    vkov_iostr_destroy(stream);
    return image;
}

// Only the indexed and RGB formats with positive sides are accepted, and a side of 16385 is too
// large; a refused create gives null, which is not a valid image.
TEST_F(ImageTest, Create_RefusesUnknownFormatsAndSizes) {
    struct Case {
        const char *why;
        std::int32_t format, width, height;
        bool made;
    };
    // clang-format off
    const Case cases[] = {
        {"indexed image", VKO_IMAGE_INDEXED, 4, 3, true},
        {"colour image", VKO_IMAGE_RGB, 1, 1, true},
        {"unknown format", 3, 4, 3, false},
        {"format zero", 0, 4, 3, false},
        {"zero width", VKO_IMAGE_RGB, 0, 3, false},
        {"negative height", VKO_IMAGE_RGB, 3, -1, false},
        {"side beyond the limit", VKO_IMAGE_RGB, 16385, 1, false},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        IMAGE image = vkov_image_create(c.format, c.width, c.height, 0);
        EXPECT_EQ(image != nullptr, c.made);
        EXPECT_EQ(vkov_image_is_valid(image), c.made ? TRUE : FALSE);
        if (image == nullptr)
            continue;
        std::int32_t w = 0, h = 0;
        vkov_image_get_dimensions(image, &w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(vkov_image_get_format(image), c.format);
        vkov_image_destroy(image);
        // After destroy, the handle is no longer reported as valid.
        EXPECT_EQ(vkov_image_is_valid(image), FALSE);
    }
    // Each image made in the cases was destroyed, so none remain alive.
    EXPECT_EQ(vkov_test_live_count(VKO_LIVE_IMAGE), 0);
}

TEST_F(ImageTest, IndexedPixels_AreTableIndicesAndReadBackAsTableColours) {
    IMAGE image = vkov_image_create(VKO_IMAGE_INDEXED, 3, 2, 0);
    ASSERT_NE(image, nullptr);
    // The table is sized to three entries first, so index 3 lies past it.
    vkov_image_set_ncolors(image, 3);
    ASSERT_EQ(vkov_image_get_ncolors(image), 3);
    vkov_image_set_clut(image, 0, VKO_COLOR_BLACK);
    vkov_image_set_clut(image, 1, VKO_COLOR_WHITE);
    vkov_image_set_clut(image, 2, 0x00FF0000u);
    EXPECT_EQ(vkov_image_get_clut(image, 2), 0x00FF0000u);
    EXPECT_EQ(vkov_image_get_clut(image, 3), VKO_COLOR_UNSET) << "past the table";

    // Setting a colour on an indexed image stores the nearest table index: 0x00F01010 is 0x0F,
    // 0x10 and 0x10 away per channel from red but far from black and white, so index 2 is stored.
    vkov_image_set_pixel(image, 0, 0, 0x00F01010u); // nearest is the red entry
    vkov_image_set_pixel(image, 2, 1, 0x00EEEEEEu); // nearest is white
    EXPECT_EQ(vkov_image_get_pixel(image, 0, 0), 0x00FF0000u);
    EXPECT_EQ(vkov_image_get_pixel(image, 2, 1), VKO_COLOR_WHITE) << "the table's own value";
    EXPECT_EQ(vkov_image_get_pixel(image, 3, 0), VKO_COLOR_UNSET) << "outside the image";
    EXPECT_EQ(vkov_image_is_valid_pos(image, 2, 1), TRUE);
    EXPECT_EQ(vkov_image_is_valid_pos(image, 2, 2), FALSE);

    // Scan lines hold the stored indices, one byte per pixel: red is 2 at (0,0) and white is 1 at
    // (2,1); row 2 lies past the height.
    const std::uint8_t *row0 = vkov_image_get_scanline(image, 0);
    const std::uint8_t *row1 = vkov_image_get_scanline(image, 1);
    ASSERT_NE(row0, nullptr);
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row0[0], 2);
    EXPECT_EQ(row1[2], 1);
    EXPECT_EQ(vkov_image_get_scanline(image, 2), nullptr);

    // The copy gets its own table, so shrinking the original to one entry leaves index 2
    // unreadable there but intact in the copy.
    IMAGE copy = vkov_image_duplicate(image);
    ASSERT_NE(copy, nullptr);
    vkov_image_set_ncolors(image, 1);
    EXPECT_EQ(vkov_image_get_pixel(image, 0, 0), VKO_COLOR_UNSET)
        << "an index the shortened table no longer has";
    EXPECT_EQ(vkov_image_get_ncolors(copy), 3) << "the copy has a table of its own";
    EXPECT_EQ(vkov_image_get_pixel(copy, 0, 0), 0x00FF0000u);
    EXPECT_EQ(vkov_image_get_scanline(copy, 1)[2], 1);
}

// RGB images have no table and store each pixel as a 32-bit word, so x = 1 starts at byte 4 of its
// scan line; the default horizontal resolution is 96.
TEST_F(ImageTest, ColourPixels_AreRgbWordsInTheScanLine) {
    IMAGE image = vkov_image_create(VKO_IMAGE_RGB, 2, 2, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(vkov_image_get_ncolors(image), 0);
    vkov_image_set_pixel(image, 1, 1, 0x0A123456u);
    EXPECT_EQ(vkov_image_get_pixel(image, 1, 1), 0x00123456u) << "standard-colour byte dropped";
    std::uint32_t word = 0;
    std::memcpy(&word, vkov_image_get_scanline(image, 1) + 4, 4);
    EXPECT_EQ(word, 0x00123456u);
    std::int32_t h = 0, v = 0;
    vkov_image_get_resolution(image, &h, &v);
    EXPECT_EQ(h, 96);
    vkov_image_set_resolution(image, 300, 150);
    vkov_image_get_resolution(image, &h, &v);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(v, 150);
}

TEST_F(ImageTest, FillAndTransfer_ClipScaleAndConvert) {
    IMAGE rgb = vkov_image_create(VKO_IMAGE_RGB, 2, 2, 0);
    ASSERT_NE(rgb, nullptr);
    const s_rct everything{-5, -5, 50, 50};
    vkov_image_fill_rect(rgb, 0x00FFFFFFu, &everything); // clipped to the image
    // Rectangles here read as top, left, bottom, right: rows 0 to 2 and column 0 only, so x = 0
    // turns blue and x = 1 stays white.
    const s_rct left_column{0, 0, 2, 1};
    vkov_image_fill_rect(rgb, 0x000000FFu, &left_column);

    IMAGE big = vkov_image_create(VKO_IMAGE_INDEXED, 4, 4, 0);
    ASSERT_NE(big, nullptr);
    vkov_image_set_ncolors(big, 3);
    vkov_image_set_clut(big, 0, 0x00000000u);
    vkov_image_set_clut(big, 1, 0x00FFFFFFu);
    vkov_image_set_clut(big, 2, 0x000000FFu);
    const s_rct dst{0, 0, 4, 4};
    const s_rct src{0, 0, 2, 2};
    // The 2x2 source is stretched over 4x4, so each source pixel covers a 2x2 block, and each
    // colour is mapped to big's nearest table entry.
    vkov_image_transfer(big, rgb, &dst, &src); // doubled, and mapped to the table
    struct Case {
        const char *why;
        std::int32_t x, y;
        std::uint32_t color;
    };
    // clang-format off
    const Case cases[] = {
        {"left half doubled from the blue column", 1, 3, 0x000000FFu},
        {"right half doubled from the white column", 2, 0, 0x00FFFFFFu},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(vkov_image_get_pixel(big, c.x, c.y), c.color);
    }

    // Within one image, overlapping areas read the pixels as they were before the copy.
    const s_rct from{0, 0, 4, 3};
    // The destination is the source moved one column to the right, so the copy overlaps itself.
    const s_rct to{0, 1, 4, 4};
    vkov_image_transfer(big, big, &to, &from);
    EXPECT_EQ(vkov_image_get_pixel(big, 1, 0), 0x000000FFu);
    EXPECT_EQ(vkov_image_get_pixel(big, 2, 0), 0x000000FFu) << "shifted, not smeared";
    // A left-to-right copy in place would have carried blue on into x = 3; reading the old pixels
    // gives the old (2,0), which is white.
    EXPECT_EQ(vkov_image_get_pixel(big, 3, 0), 0x00FFFFFFu);
}

// A round trip through the writer and the reader, checking size, resolution, format, table size
// and every pixel.
TEST_F(ImageTest, Bmp_WriteThenReadGivesTheSameImage) {
    struct Case {
        const char *why;
        std::int32_t format, width, height;
    };
    // clang-format off
    const Case cases[] = {
        {"indexed, rows padded from 5 bytes to 8", VKO_IMAGE_INDEXED, 5, 3},
        {"colour, rows padded from 9 bytes to 12", VKO_IMAGE_RGB, 3, 4},
        {"one pixel", VKO_IMAGE_RGB, 1, 1},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        IMAGE image = vkov_image_create(c.format, c.width, c.height, 0);
        ASSERT_NE(image, nullptr);
        if (c.format == VKO_IMAGE_INDEXED) {
            vkov_image_set_ncolors(image, 7);
            for (int i = 0; i < 7; ++i)
                vkov_image_set_clut(image, i, static_cast<COLOR>(0x00102030u * (i + 1)));
        }
        // Indexed pixels use exact table colours so the nearest index is unambiguous; RGB pixels
        // get a different colour at each position.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                vkov_image_set_pixel(image, x, y,
                                     c.format == VKO_IMAGE_INDEXED
                                         ? static_cast<COLOR>(0x00102030u * ((x + y) % 7 + 1))
                                         : static_cast<COLOR>(x * 0x10000 + y * 0x100 + x + y));
        // Unequal, non-default resolutions show that each direction survives the round trip.
        vkov_image_set_resolution(image, 200, 72);
        SinkBytes sink;
        VKO_IOSTREAM out = sink.stream();
        EXPECT_EQ(vkov_image_write_winbmp(image, out), TRUE);
        vkov_iostr_destroy(out);

        IMAGE back = read_bmp_bytes(sink.bytes);
        ASSERT_NE(back, nullptr);
        std::int32_t w = 0, h = 0, hr = 0, vr = 0;
        vkov_image_get_dimensions(back, &w, &h);
        vkov_image_get_resolution(back, &hr, &vr);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(hr, 200);
        EXPECT_EQ(vr, 72);
        EXPECT_EQ(vkov_image_get_format(back), c.format);
        EXPECT_EQ(vkov_image_get_ncolors(back), vkov_image_get_ncolors(image));
        // Only the low 24 bits are compared, leaving the top byte aside.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(vkov_image_get_pixel(back, x, y) & 0xFFFFFFu,
                          vkov_image_get_pixel(image, x, y) & 0xFFFFFFu)
                    << "at " << x << "," << y;
    }
}

// The stream cannot seek back, so the reader has to take headers, table, gap and pixels in file
// order.
TEST_F(ImageTest, Bmp_ReadsEachDepthInOrderThroughAForwardOnlyStream) {
    struct Case {
        const char *why;
        BmpSpec spec;
        std::int32_t x, y;
        std::uint32_t color;
    };
    // clang-format off
    const Case cases[] = {
        {"1 bit, bottom-up: the first row in the file is the last one",
         {1, 3, 2, {0x000000u, 0xFFFFFFu}, {{0x40, 0, 0, 0}, {0xA0, 0, 0, 0}}},
         1, 1, 0xFFFFFFu},
        {"4 bits, top-down, with a longer info header and a gap before the pixels",
         {4, 2, -1, {0x000000u, 0x00FF00u, 0x0000FFu}, {{0x21, 0, 0, 0}}, 12, 6},
         0, 0, 0x0000FFu},
        {"8 bits, index past the table shows its first colour",
         {8, 1, 1, {0x123456u}, {{9, 0, 0, 0}}}, 0, 0, 0x123456u},
        {"24 bits are blue, green, red",
         {24, 1, 1, {}, {{0x33, 0x22, 0x11, 0}}}, 0, 0, 0x112233u},
        {"24 bits after a colour table: the table is passed over",
         {24, 1, 1, {0x445566u}, {{0x33, 0x22, 0x11, 0}}}, 0, 0, 0x112233u},
        {"32 bits are blue, green, red, unused",
         {32, 1, 1, {}, {{0x33, 0x22, 0x11, 0x99}}}, 0, 0, 0x112233u},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // In the 1-bit case the file's first row, 0x40, is image row 1; its second bit from the
        // top is set, so (1,1) takes entry 1, white; in the 4-bit case the high nibble of 0x21 is
        // x = 0, entry 2.
        IMAGE image = read_bmp_bytes(build_bmp(c.spec));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(vkov_image_get_pixel(image, c.x, c.y) & 0xFFFFFFu, c.color);
        // The colour count is the table's size for depths up to 8 and zero above, even when a
        // table is present.
        EXPECT_EQ(vkov_image_get_ncolors(image),
                  c.spec.bits <= 8 ? c.spec.table.size() : std::size_t{0});
    }
}

TEST_F(ImageTest, Bmp_MalformedFilesGiveNoImage) {
    // A valid 8-bit 2x2 file with rows padded to 4 bytes; each case below spoils one thing in it.
    const BmpSpec good{8, 2, 2, {0, 0xFFFFFF}, {{0, 1, 0, 0}, {1, 0, 0, 0}}};
    // This image is never destroyed, and it is the one the live count expects at the end.
    ASSERT_NE(read_bmp_bytes(build_bmp(good)), nullptr);
    struct Case {
        const char *why;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    auto bytes = build_bmp(good);
    // Replaces the M of the signature.
    bytes[1] = 'X';
    cases.push_back({"not a BMP", bytes});
    BmpSpec rle = good;
    rle.compression = 1;
    cases.push_back({"compressed", build_bmp(rle)});
    BmpSpec sixteen = good;
    sixteen.bits = 16;
    cases.push_back({"16 bits per pixel", build_bmp(sixteen)});
    BmpSpec big_table = good;
    big_table.bits = 1;
    // One bit holds two colours, but the table has three.
    big_table.table.push_back(0x808080);
    cases.push_back({"more colours than the depth holds", build_bmp(big_table)});
    bytes = build_bmp(good);
    // Drops the last byte of the last padded row.
    bytes.resize(bytes.size() - 1);
    cases.push_back({"pixels cut short", bytes});
    bytes = build_bmp(good);
    // Byte 10 is the low byte of the pixel offset; 20 points inside the 54 bytes of headers.
    bytes[10] = 20; // pixel offset inside the headers
    cases.push_back({"pixels said to start inside the headers", bytes});
    bytes = build_bmp(good);
    // 30 bytes stop inside the info header, which ends at byte 54.
    bytes.resize(30);
    cases.push_back({"headers cut short", bytes});
    BmpSpec huge = good;
    // 70000 exceeds the side limit that made create refuse 16385.
    huge.width = 70000;
    cases.push_back({"width beyond the limit", build_bmp(huge)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(read_bmp_bytes(c.bytes), nullptr);
    }
    EXPECT_EQ(vkov_test_live_count(VKO_LIVE_IMAGE), 1) << "failed reads leave no image behind";
}

TEST_F(ImageTest, ReadFile_KnowsTheFormatByItsFirstBytes) {
    const vkotest::ScratchDir dir;
    {
        // A 2x1 24-bit row: the bytes 00 00 FF are blue, green, red for a red pixel at x = 0, then
        // a blue pixel, then two padding bytes.
        const auto bmp = build_bmp({24, 2, 1, {}, {{0, 0, 0xFF, 0xFF, 0, 0, 0, 0}}});
        std::ofstream(dir.path() / "a.bmp", std::ios::binary)
            .write(reinterpret_cast<const char *>(bmp.data()),
                   static_cast<std::streamsize>(bmp.size()));
        // Half-intensity green, expected back as 0x008000, with the pixel at (2,1) cleared to
        // transparent.
        cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
        cairo_t *cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0, 0.5, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, 2, 1, 1, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, (dir.path() / "b.png").c_str());
        cairo_surface_destroy(s);
        // 3x2 with two colours keyed by one character each, where x is None; (1,1), the first dot
        // of the second row, is blue.
        std::ofstream(dir.path() / "c.xpm")
            << "/* XPM */\nstatic char *c[] = {\n\"3 2 2 1\",\n\". c #0000FF\",\n"
               "\"x c None\",\n\"..x\",\n\"x..\"};\n";
        // Nine pixels need two bytes per row and bits run from low to high, so 0x01 in byte 1 sets
        // x = 8; the second row is clear.
        std::ofstream(dir.path() / "d.xbm")
            << "#define d_width 9\n#define d_height 2\nstatic unsigned char d_bits[] = {\n"
               "0x01, 0x01, 0x00, 0x00 };\n";
        // Text with none of the formats' first bytes.
        std::ofstream(dir.path() / "e.txt") << "just text";
    }
    struct Case {
        const char *why;
        const char *name;
        std::int32_t width, height, x, y;
        std::uint32_t color;
    };
    // clang-format off
    const Case cases[] = {
        {"BMP", "a.bmp", 2, 1, 0, 0, 0xFF0000u},
        {"PNG, a transparent pixel laid on white", "b.png", 3, 2, 2, 1, 0xFFFFFFu},
        {"PNG, an opaque pixel", "b.png", 3, 2, 0, 0, 0x008000u},
        {"XPM", "c.xpm", 3, 2, 1, 1, 0x0000FFu},
        {"XBM, bit 0 of the second byte is x = 8", "d.xbm", 9, 2, 8, 0, 0x000000u},
        {"XBM, clear bits are white", "d.xbm", 9, 2, 1, 0, 0xFFFFFFu},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const FILE_SPEC spec = dir.spec(c.name);
        IMAGE image = vkov_image_read(&spec);
        ASSERT_NE(image, nullptr);
        std::int32_t w = 0, h = 0;
        vkov_image_get_dimensions(image, &w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(vkov_image_get_pixel(image, c.x, c.y) & 0xFFFFFFu, c.color);
    }
    // The same texts through streams, as image resources are read.
    const std::string xpm = "/* XPM */ \"1 1 1 1\", \"x c #ABCDEF\", \"x\"";
    // Bit 0 of the single byte is set, so the one pixel is black.
    const std::string xbm = "#define b_width 1\n#define b_height 1\nstatic char b_bits[] = {1};";
    ForwardBytes xpm_bytes{std::vector<unsigned char>(xpm.begin(), xpm.end())};
    ForwardBytes xbm_bytes{std::vector<unsigned char>(xbm.begin(), xbm.end())};
    VKO_IOSTREAM xpm_stream = xpm_bytes.stream();
    VKO_IOSTREAM xbm_stream = xbm_bytes.stream();
    IMAGE from_xpm = vkov_image_read_xpm(xpm_stream);
    IMAGE from_xbm = vkov_image_read_xbm(xbm_stream);
    vkov_iostr_destroy(xpm_stream);
    vkov_iostr_destroy(xbm_stream);
    ASSERT_NE(from_xpm, nullptr);
    ASSERT_NE(from_xbm, nullptr);
    EXPECT_EQ(vkov_image_get_pixel(from_xpm, 0, 0) & 0xFFFFFFu, 0xABCDEFu);
    EXPECT_EQ(vkov_image_get_pixel(from_xbm, 0, 0) & 0xFFFFFFu, 0x000000u);
    // PNG from a stream, as illustrations held in memory are read; other bytes give nothing.
    std::ifstream png_file(dir.path() / "b.png", std::ios::binary);
    // Reads the whole PNG file into memory.
    ForwardBytes png_bytes{std::vector<unsigned char>(std::istreambuf_iterator<char>(png_file), {})};
    ForwardBytes not_png{std::vector<unsigned char>(xpm.begin(), xpm.end())};
    VKO_IOSTREAM png_stream = png_bytes.stream();
    VKO_IOSTREAM not_png_stream = not_png.stream();
    IMAGE from_png = vkov_image_read_png(png_stream);
    // XPM bytes lack the PNG signature and give no image.
    EXPECT_EQ(vkov_image_read_png(not_png_stream), nullptr);
    vkov_iostr_destroy(png_stream);
    vkov_iostr_destroy(not_png_stream);
    ASSERT_NE(from_png, nullptr);
    EXPECT_EQ(vkov_image_get_pixel(from_png, 0, 0) & 0xFFFFFFu, 0x008000u);
    EXPECT_EQ(vkov_image_get_pixel(from_png, 2, 1) & 0xFFFFFFu, 0xFFFFFFu);

    // Keys of several characters: keys that share their first characters stay apart, a key
    // given twice takes its later colour, and a pixel with a key of no colour spoils the image.
    struct Keys {
        const char *why;
        std::string body; // colours and the one row of 3 pixels
        std::uint32_t pixels[3];
    };
    // With two-character keys the row ab.aa. splits into ab, .a and a., which are green, blue and
    // red.
    const Keys keys[] = {
        {"two characters", "\"3 1 3 2\", \"a. c #FF0000\", \"ab c #00FF00\", \".a c #0000FF\", "
                           "\"ab.aa.\"",
         {0x00FF00u, 0x0000FFu, 0xFF0000u}},
        {"four characters", "\"3 1 2 4\", \"abcd c #102030\", \"abce c #405060\", "
                            "\"abceabcdabce\"",
         {0x405060u, 0x102030u, 0x405060u}},
        {"a key given twice", "\"3 1 3 1\", \"x c #111111\", \"y c #222222\", \"x c #333333\", "
                              "\"xyx\"",
         {0x333333u, 0x222222u, 0x333333u}},
        {"a key of no colour", "\"3 1 1 1\", \"x c #111111\", \"xzx\"", {}},
    };
    for (const Keys &k : keys) {
        SCOPED_TRACE(k.why);
        const std::string text = "/* XPM */ " + k.body;
        ForwardBytes bytes{std::vector<unsigned char>(text.begin(), text.end())};
        VKO_IOSTREAM stream = bytes.stream();
        IMAGE image = vkov_image_read_xpm(stream);
        vkov_iostr_destroy(stream);
        // A zeroed pixels array marks the case expected to give no image.
        if (k.pixels[0] == 0) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(vkov_image_get_pixel(image, x, 0) & 0xFFFFFFu, k.pixels[x]) << "pixel " << x;
        vkov_image_destroy(image);
    }

    const FILE_SPEC text = dir.spec("e.txt");
    const FILE_SPEC missing = dir.spec("none.bmp");
    // Neither unrecognised content nor a missing file gives an image.
    EXPECT_EQ(vkov_image_read(&text), nullptr);
    EXPECT_EQ(vkov_image_read(&missing), nullptr);
    const FILE_SPEC bmp = dir.spec("a.bmp");
    // The BMP reader for named files takes a.bmp but not the text file.
    EXPECT_NE(vkov_image_read_bmp_from_fn(&bmp), nullptr);
    EXPECT_EQ(vkov_image_read_bmp_from_fn(&text), nullptr);
}

} // namespace
