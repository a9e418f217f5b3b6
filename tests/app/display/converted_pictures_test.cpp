// Tests of the pictures of StarDict dictionaries: an HTML text's <img> whose file the
// dictionary's res/ folder holds becomes the entry's illustration, shown as the program shows
// every illustration; one whose file is missing, unreadable or outside the folder is its alt
// text. The dictionary and its pictures are written at test time, the pictures with cairo.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "../../support/temp_dir.h"
#include "app/display/entry_key_table.h"
#include "app/settings/config_dict.h"
#include "app/settings/settings_files.h"
#include "engine/engine.h"
#include "entry_painter_support.h"
#include "frm/views/cimage.h"
#include "tools/dictimport/import_run.h"
#include "tools/importfixture/fixture_writer.h"

namespace {

namespace fs = std::filesystem;

// Writes a PNG of width x height pixels in one colour (0xRRGGBB).
bool WritePng(const std::string& path, int width, int height, std::uint32_t rgb)
{
    // RGB24 surfaces keep no alpha, so the painted colour is the whole pixel. Each channel is
    // scaled to cairo's 0..1 range: 0xFF0000 gives (1, 0, 0).
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The status is taken before the surface is destroyed, so the surface is released whether or
    // not the write succeeded.
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

// Accepts any pixel whose red channel is strong and whose green and blue are weak, not only
// 0xFF0000, so a pixel the drawing shifted slightly still counts. The top byte is ignored.
bool IsRed(std::uint32_t argb)
{
    return ((argb >> 16) & 0xFF) > 0xB0 && ((argb >> 8) & 0xFF) < 0x60 && (argb & 0xFF) < 0x60;
}

TEST(ConvertedPictures, AnImgShowsItsPictureWhenTheDictionaryHasIt)
{
    test_support::TempDir dir;
    const std::string source = dir.path() + "/source";
    fs::create_directories(source + "/res/img");
    // There are four files. One picture sits in a subfolder of res/ and a very wide one directly
    // in res/. A third lies beside res/, where only a "../" path reaches it. The last is a .png
    // file whose bytes are text.
    ASSERT_TRUE(WritePng(source + "/res/img/stripes.png", 60, 40, 0xFF0000));
    ASSERT_TRUE(WritePng(source + "/res/wide.png", 5000, 8, 0xFF0000));
    ASSERT_TRUE(WritePng(source + "/outside.png", 60, 40, 0xFF0000));
    dir.write("source/res/text.png", "no picture at all");

    struct Case {
        const char* head;
        const char* html;
        const char* shown; // a text the entry draws
        int width, height; // of its picture; 0: it has none
    };
    // Only the first <img> of an entry becomes its picture: in "pair" the second one shows its alt
    // text "more". The banner's 5000 x 8 file comes back as 3333 x 5, both sides times about two
    // thirds with the fraction dropped. An alt holding "&amp;" is drawn decoded. An image with no
    // alt leaves only the text around it.
    const Case cases[] = {
        {"zebra", "<img src=\"img/stripes.png\" alt=\"stripes\"> a striped horse",
         "a striped horse", 60, 40},
        {"unicorn", "<img src=\"gone.png\" alt=\"a horn\"/> a horned horse", "a horn", 0, 0},
        {"escape", "<img src=\"../outside.png\" alt=\"out &amp; about\">", "out & about", 0, 0},
        {"blank", "<img src=\"text.png\">nothing drawn", "nothing drawn", 0, 0},
        {"pair", "<img src=\"img/stripes.png\" alt=\"stripes\"><img src=\"wide.png\" alt=\"more\">",
         "more", 60, 40},
        {"banner", "<img src=\"wide.png\"> a long picture", "a long picture", 3333, 5},
    };
    importfixture::StarDictDictionary sd;
    sd.bookname = "Pictures";
    // Every record holds one field of StarDict's 'h' type, an HTML text.
    sd.type_sequence = "h";
    for (const Case& c : cases)
        sd.records.push_back({c.head, {{'h', c.html}}});
    ASSERT_TRUE(importfixture::write_stardict(source, "pics", sd));
    dictimport::ImportOptions options;
    options.into = dir.path() + "/converted";
    options.summary = false;
    options.speech = false;
    std::ostringstream summary;
    // The import writes into converted/pics, which the settings read below. A nonzero result stops
    // the test before anything is looked up.
    ASSERT_EQ(dictimport::run_import({source + "/pics.ifo"}, options, summary), 0);

    vkov_test_reset_all();
    RWOrdered descriptions;
    // ReadDescriptions returns how many descriptions it read, and exactly one dictionary was
    // converted.
    ASSERT_EQ(SettingsFiles().ReadDescriptions(&descriptions, options.into + "/pics"), 1);
    ASSERT_EQ(descriptions.entries(), 1U);
    auto* description = dynamic_cast<configDict*>(descriptions.at(0));
    ASSERT_NE(description, nullptr);
    description->SetFoldersRelativeTo(options.into + "/pics"); // as the program finds it
    {
        EntryKeyTable table;
        ASSERT_TRUE(table.Matches(description));
        // As for whole below, the third value is the height and the fourth the width.
        const s_rct rect{0, 0, 600, 800};
        WINDOW window = vkok_win_create(W_DOC, &rect, "entry", 0, NULL_WIN, 0, VKO_EVENT_MASK_ALL,
                                        entrytest::NoEvents, 0);
        ASSERT_NE(window, nullptr);
        entrytest::FakePane pane;
        pane.frame = rect;
        EntryPainter painter(&pane, window);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.head);
            WordItem word(c.head);
            // With an offset of -1 the formatter looks the head word up; with 0 it treats the word
            // as plain and shows nothing.
            word.set_entry_offset(-1);
            table.FormatEntryText(&word, &painter, nullptr);
            std::string drawn;
            bool marker = false;
            for (const EntryPainter::Run& run : painter.runs()) {
                // Runs starting with a byte below 0x20 carry control codes rather than text, so
                // only text runs are joined for the checks below.
                if (!run.text.empty() && static_cast<unsigned char>(run.text[0]) >= 0x20)
                    drawn += run.text;
                // An entry with a picture puts a run of exactly ";ART" into the painter.
                marker = marker || run.text == ";ART";
            }
            EXPECT_NE(drawn.find(c.shown), std::string::npos) << drawn;
            EXPECT_EQ(drawn.find('<'), std::string::npos) << drawn;
            // "stripes" is the alt text of the picture in zebra and pair, and it must not be drawn
            // when the picture is shown instead.
            EXPECT_EQ(drawn.find("stripes"), std::string::npos) << drawn;
            EXPECT_EQ(marker, c.width != 0) << drawn;
            // A missing, escaping or unreadable picture is not a problem to report, because the
            // entry falls back to its alt text.
            EXPECT_EQ(table.ReferenceProblem(), "");
            const std::unique_ptr<FRM_CImage> image = table.ShowReference(&painter);
            ASSERT_EQ(image != nullptr, c.width != 0);
            if (image == nullptr)
                continue;
            std::int32_t width = 0, height = 0;
            image->GetDimensions(&width, &height);
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
            // The picture as the illustration window draws it: red where the file is.
            vko_dwin_clear(window, 0x0BFFFFFF);
            const s_rct whole{0, 0, static_cast<std::int16_t>(height),
                              static_cast<std::int16_t>(width)};
            vko_dwin_draw_image(window, static_cast<IMAGE>(*image), &whole, &whole);
            // For the banner, height / 2 is 5 / 2 = 2, which is still inside the 5-pixel-high
            // picture.
            EXPECT_TRUE(IsRed(vkov_debug_surface_pixel(window, 2, height / 2)));
        }
        vkok_vobj_destroy(window);
    }
    // The list owns the descriptions it read and deletes them here, after the table that matched
    // one of them is gone.
    descriptions.clearAndDestroy();
}

} // namespace
