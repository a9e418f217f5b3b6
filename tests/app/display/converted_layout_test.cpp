// Tests of entries of dictionaries the converter made, drawn by the entry painter in the
// program's own fonts, as a user reads them: tables in columns, examples and verse line by
// line, the head line apart, and the markup of StarDict texts as styles and colours rather
// than tags. Each dictionary is written at test time; dict-jargon's "ASCII" is drawn when the
// package is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../support/temp_dir.h"
#include "app/display/entry_key_table.h"
#include "app/display/entry_painter.h"
#include "engine/word_rule.h"
#include "entry_painter_support.h"
#include "tools/dictimport/charset.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/sources.h"
#include "tools/dictwriter/dictwriter.h"
#include "tools/importfixture/fixture_writer.h"

namespace {

constexpr char kJargon[] = "/usr/share/dictd/jargon.index";
constexpr std::int32_t kWidth = 1400;
constexpr std::int32_t kHeight = 6000;

// A pixel with ink: darker than the white page in some channel.
bool IsInk(std::uint32_t argb)
{
    return ((argb >> 16) & 0xFF) < 0xA0 || ((argb >> 8) & 0xFF) < 0xA0 || (argb & 0xFF) < 0xA0;
}

bool IsRed(std::uint32_t argb)
{
    const std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 0xB0 && g < 0x60 && b < 0x60;
}

// The colour of a pixel: 'r', 'g' or 'b' for clear red, green or blue ink, 0 for any other.
char Hue(std::uint32_t argb)
{
    const std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if (r > 0x90 && g < 0x60 && b < 0x60)
        return 'r';
    if (g > 0x50 && r < 0x40 && b < 0x40)
        return 'g';
    if (b > 0x90 && r < 0x60 && g < 0x60)
        return 'b';
    return 0;
}

class ConvertedLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vkov_test_reset_all();
        pane.frame = s_rct{0, 0, kHeight, kWidth};
        const s_rct rect{0, 0, kHeight, kWidth};
        window = vkok_win_create(W_DOC, &rect, "entry", 0, NULL_WIN, 0, VKO_EVENT_MASK_ALL,
                                 entrytest::NoEvents, 0);
        ASSERT_NE(window, nullptr);
        painter = std::make_unique<EntryPainter>(&pane, window);
    }
    void TearDown() override
    {
        painter.reset();
        vkov_test_reset_all();
    }

    // Converts the dictionary at path and draws the entry of head word head.
    void Show(const std::string& path, const std::string& head)
    {
        const dictimport::Located located = dictimport::locate_sources(path);
        ASSERT_EQ(located.found.size(), 1u) << path;
        dictimport::LoadedDictionary loaded;
        dictimport::Conversion conversion;
        dictimport::ConvertOptions options;
        options.speech = false;
        options.work_dir = dir.path();
        std::string error;
        ASSERT_TRUE(dictimport::load_dictionary(located.found[0], &loaded, &error)) << error;
        ASSERT_TRUE(
            dictimport::build_conversion(located.found[0], &loaded, options, &conversion, &error))
            << error;
        // The entry is laid out under the dictionary's rule, as the program opens it with.
        const bool utf8 = conversion.source.word_rule == dictwriter::WordRule::kUnicode;
        const dictwriter::WordRule written = conversion.source.word_rule;
        rule = utf8                                          ? WordRule::kUnicode
               : written == dictwriter::WordRule::kWestern ? WordRule::kWestern
                                                             : WordRule::kAscii;
        std::string listed; // the head word as the program holds it
        if (utf8)
            listed = head;
        else
            for (const char32_t c : dictimport::decode_text(head))
                listed.push_back(static_cast<char>(dictimport::to_cp1252(c)));
        const auto entry =
            std::find_if(conversion.source.entries.begin(), conversion.source.entries.end(),
                         [&](const dictwriter::SourceEntry& e) { return e.head_word == listed; });
        ASSERT_NE(entry, conversion.source.entries.end()) << head;
        // The words "Defining text contains..." finds the entry by.
        definingWords.clear();
        const dictwriter::SharedTerms& shared = conversion.source.shared_terms;
        for (const std::uint32_t term : entry->shared_terms)
            if (shared.codes[shared.code[term]] == "df")
                definingWords.emplace_back(shared.word(term));
        // A large dictionary keeps its entries' fields in its field store until written.
        std::string fields;
        ASSERT_TRUE(dictwriter::append_fields(conversion.source, *entry, &fields, &error))
            << error;
        EntryKeyTable table;
        table.UseTextRule(rule);
        table.FormatFieldStream(fields, nullptr, nullptr);
        WordItem* parts[11] = {};
        for (int k = 1; k <= 10; ++k)
            parts[k] = table.part(k);
        entrytest::HandDisplayOrder(*painter);
        painter->SetWordRule(rule);
        painter->ShowEntry(parts);
        // A picture of it for a person to look at, when asked for.
        if (const char* png = std::getenv("VKO_LAYOUT_PNG"))
            vkov_debug_surface_write_png(window, (png + listed + ".png").c_str());
    }

    // Writes a dictd database of one text for head and shows it.
    void ShowDictd(const std::string& name, const std::string& head, const std::string& body)
    {
        importfixture::DictdDatabase db;
        db.bodies = {body};
        db.lines = {{head, 0}};
        ASSERT_TRUE(importfixture::write_dictd(dir.path(), name, db));
        Show(dir.path() + "/" + name + ".index", head);
    }

    // Writes a StarDict dictionary of one record of markup type for "word" and shows it.
    void ShowStarDict(char type, const std::string& markup)
    {
        importfixture::StarDictDictionary sd;
        sd.bookname = "Marked";
        sd.type_sequence = std::string(1, type);
        sd.records = {{"word", {{type, markup}}}};
        const std::string folder = dir.path() + "/sd" + std::to_string(++stardicts) + "/marked";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(importfixture::write_stardict(folder, "marked", sd));
        Show(folder + "/marked.ifo", "word");
    }

    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const
    {
        return vkov_debug_surface_pixel(window, x, y);
    }

    // The pixel rows of each line laid out that holds ink between the middle of its letters'
    // height and its baseline (an accent reaching into the line above is not that line's
    // ink), top and bottom (exclusive).
    std::vector<std::pair<std::int32_t, std::int32_t>> InkedLines() const
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> lines;
        const std::int32_t height = painter->lineHeight();
        const std::int32_t first = painter->top() - painter->ascentOffset();
        const std::int32_t end = std::min(kHeight, first + (painter->pageLineCount() + 2) * height);
        for (std::int32_t top = first; top + height <= end; top += height) {
            bool ink = false;
            const std::int32_t baseline = top + painter->ascentOffset();
            for (std::int32_t y = baseline - painter->ascentOffset() / 2; y <= baseline && !ink;
                 ++y)
                for (std::int32_t x = 0; x < kWidth && !ink; ++x)
                    ink = IsInk(Pixel(x, y));
            if (ink)
                lines.emplace_back(top, top + height);
        }
        return lines;
    }

    // The leftmost column with ink in rows top to bottom; -1 for none.
    std::int32_t LeftInk(std::pair<std::int32_t, std::int32_t> rows) const
    {
        for (std::int32_t x = 0; x < kWidth; ++x)
            for (std::int32_t y = rows.first; y < rows.second; ++y)
                if (IsInk(Pixel(x, y)))
                    return x;
        return -1;
    }

    // The rightmost column with ink in rows top to bottom; -1 for none.
    std::int32_t RightInk(std::pair<std::int32_t, std::int32_t> rows) const
    {
        for (std::int32_t x = kWidth - 1; x >= 0; --x)
            for (std::int32_t y = rows.first; y < rows.second; ++y)
                if (IsInk(Pixel(x, y)))
                    return x;
        return -1;
    }

    // The columns of a line in which ink runs from the middle of the letters' height down
    // below the baseline: the vertical bars of a table ('|' reaches below the baseline, no
    // letter of the text does both).
    std::vector<std::int32_t> Bars(std::pair<std::int32_t, std::int32_t> rows) const
    {
        const std::int32_t baseline = rows.first + painter->ascentOffset();
        const std::int32_t descent = painter->lineHeight() - painter->ascentOffset();
        std::vector<std::int32_t> bars;
        bool previous = false;
        for (std::int32_t x = 0; x < kWidth; ++x) {
            bool bar = true;
            for (std::int32_t y = baseline - painter->ascentOffset() / 2;
                 y <= baseline + descent / 3 && bar; ++y)
                bar = IsInk(Pixel(x, y));
            // A bar more than one pixel wide counts once, at its first column.
            if (bar && !previous)
                bars.push_back(x);
            previous = bar;
        }
        return bars;
    }

    // The first two bar columns of each line that has two or more.
    std::vector<std::vector<std::int32_t>> TableBars(std::size_t count) const
    {
        std::vector<std::vector<std::int32_t>> rows;
        for (const auto& line : InkedLines()) {
            std::vector<std::int32_t> bars = Bars(line);
            if (bars.size() >= count) {
                bars.resize(count);
                rows.push_back(bars);
            }
        }
        return rows;
    }

    std::size_t RedPixels() const
    {
        std::size_t red = 0;
        for (std::int32_t y = 0; y < 600; ++y)
            for (std::int32_t x = 0; x < kWidth; ++x)
                red += IsRed(Pixel(x, y)) ? 1 : 0;
        return red;
    }

    // The nth run (from 0) that draws text.
    const EntryPainter::Run* RunOf(const std::string& text, int nth = 0) const
    {
        for (const EntryPainter::Run& run : painter->runs())
            if (run.text == text && nth-- == 0)
                return &run;
        return nullptr;
    }

    // The colours of the ink inside a run's box: the count of each hue's pixels.
    std::map<char, std::size_t> Hues(const EntryPainter::Run& run) const
    {
        std::map<char, std::size_t> hues;
        const auto x = static_cast<std::int32_t>(run.x), y = static_cast<std::int32_t>(run.y);
        for (std::int32_t row = y - painter->ascentOffset();
             row < y - painter->ascentOffset() + painter->lineHeight(); ++row)
            for (std::int32_t column = x; column < x + static_cast<std::int32_t>(run.width);
                 ++column)
                if (const char hue = Hue(Pixel(column, row)))
                    ++hues[hue];
        return hues;
    }

    // Whether a row below a run's baseline is inked across the run's whole width.
    bool Underlined(const EntryPainter::Run& run) const
    {
        const auto x = static_cast<std::int32_t>(run.x), y = static_cast<std::int32_t>(run.y);
        const auto width = static_cast<std::int32_t>(run.width);
        for (std::int32_t row = y + 1; row < y - painter->ascentOffset() + painter->lineHeight();
             ++row) {
            std::int32_t inked = 0;
            for (std::int32_t column = x; column < x + width; ++column)
                inked += IsInk(Pixel(column, row)) ? 1 : 0;
            if (width > 0 && inked >= width - 1)
                return true;
        }
        return false;
    }

    // How far a run's ink reaches above its baseline, in pixels; the line above must be
    // blank.
    std::int32_t InkHeight(const EntryPainter::Run& run) const
    {
        const auto x = static_cast<std::int32_t>(run.x), y = static_cast<std::int32_t>(run.y);
        const std::int32_t above = painter->lineHeight() - painter->ascentOffset();
        for (std::int32_t row = y - 2 * painter->lineHeight() + above + 1; row <= y; ++row)
            for (std::int32_t column = x; column < x + static_cast<std::int32_t>(run.width);
                 ++column)
                if (IsInk(Pixel(column, row)))
                    return y - row;
        return 0;
    }

    // The ink of a run's columns, in the rows of the lines around baseline y: what a reader
    // sees of it, its height above or below the baseline included.
    std::vector<bool> InkOf(const EntryPainter::Run& run, std::int32_t y) const
    {
        std::vector<bool> ink;
        const auto x = static_cast<std::int32_t>(run.x);
        for (std::int32_t row = std::max(0, y - 2 * painter->lineHeight());
             row < y + painter->lineHeight(); ++row)
            for (std::int32_t column = x; column < x + static_cast<std::int32_t>(run.width);
                 ++column)
                ink.push_back(IsInk(Pixel(column, row)));
        return ink;
    }

    // The text of the runs drawn, style bytes left out.
    std::string DrawnText() const
    {
        std::string text;
        for (const EntryPainter::Run& run : painter->runs())
            if (!run.text.empty() && static_cast<unsigned char>(run.text[0]) >= 0x20)
                text += run.text;
        return text;
    }

    test_support::TempDir dir{"vko_layout_"};
    WordRule rule = WordRule::kAscii; // the rule of the dictionary converted last
    std::vector<std::string> definingWords;
    int stardicts = 0;
    entrytest::FakePane pane;
    WINDOW window = nullptr;
    std::unique_ptr<EntryPainter> painter;
};

TEST_F(ConvertedLayoutTest, ATableKeepsItsColumns)
{
    // Cells of letters of very different widths: in a proportional face the bars part. A
    // soft hyphen fills its column, as in jargon's tables. A '~' is drawn by itself, and the rest of its line must go on at its columns. In a
    // pane narrower than the table its lines are not broken (what passes the edge is cut).
    for (const std::int32_t right : {kWidth, 160}) {
        SCOPED_TRACE("a pane " + std::to_string(right) + " pixels wide");
        pane.frame.right = static_cast<std::int16_t>(right);
        painter->SetView(&pane);
        painter->Reset();
        ShowDictd("grid", "grid",
                  "grid\n"
                  "    A table of letters wide and narrow, which its writer drew with boxes\n"
                  "    around them.\n"
                  "\n"
                  "    ┌───┬──────────┐\n"
                  "    │W  │mmmmmmmmmm│\n"
                  "    │il │iiiii\u00ADiiii│\n"
                  "    │{x}│lll ~ l   │\n"
                  "    └───┴──────────┘\n");
        const auto rows = TableBars(3);
        ASSERT_EQ(rows.size(), 3u) << "three lines of the table, each with its bars";
        EXPECT_EQ(rows[1], rows[0]);
        EXPECT_EQ(rows[2], rows[0]);
    }
}

TEST_F(ConvertedLayoutTest, LinesThatCarryMeaningStayLines)
{
    struct Case {
        const char* why;
        const char* name;
        const char* head;
        std::string body;
        std::size_t lines; // inked lines: head word, pronunciation, the text from its head line
    };
    const std::string example = "\"Übung macht den Meister, sagt man immer wieder gern\" - "
                                "practice makes perfect";
    const Case cases[] = {
        {"freedict's examples, one to a line", "freedict-deu-eng", "Übung",
         "Übung /ˈyːbʊŋ/ <n, f>\n"
         "practice\n"
         "   " +
             example + " 1\n   " + example + " 2\n   " + example + " 3\n",
         1 + 1 + 1 + 1 + 3},
        {"freedict's short examples, two blanks before their dash, one to a line",
         "freedict-deu-eng", "Übung",
         "Übung /ˈyːbʊŋ/ <fem, n, sg>\n"
         "practice <n>\n"
         "      \"aus der Übung sein\"  - be out of practice\n"
         "      \"außer Übung sein\"  - be out of practice\n"
         "      \"Übung macht den Meister.\"  - Practice makes perfect.\n",
         1 + 1 + 1 + 1 + 3},
        {"the head line alone, the translation below it", "freedict-deu-eng",
         "Aufbereitungsanlage für abgebrannte Kernbrennstoffe",
         "Aufbereitungsanlage für abgebrannte Kernbrennstoffe /ˈaʊfbəʁaɪtʊŋsʔanlaːɡə/ <n, f>\n"
         "reprocessing plant\n",
         1 + 1 + 1 + 1},
        {"prose still joins", "prose", "prose",
         "prose\n"
         "    A paragraph that its writer wrapped at the usual width of a terminal so\n"
         "    that it reads well there, and which the display joins into one line.\n",
         1 + 1 + 1},
        {"prose with two blanks after each sentence still joins", "prose", "prose",
         "prose\n"
         "    A paragraph wrapped at the usual width of a terminal.  Its sentences\n"
         "    part by two blanks, as typists did.  The display joins it all the same.\n",
         1 + 1 + 1},
        {"prose with one gap of three blanks still joins", "prose", "prose",
         "prose\n\n"
         "    A paragraph whose first line holds one wide gap:   here, and that its\n"
         "    writer wrapped at the width of a terminal; it joins into one line.\n",
         1 + 1 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        painter->Reset();
        ShowDictd(c.name, c.head, c.body);
        EXPECT_EQ(InkedLines().size(), c.lines);
    }
}

TEST_F(ConvertedLayoutTest, VerseKeepsItsIndents)
{
    ShowDictd("devil", "ABSTAINER",
              "ABSTAINER, n.  A weak person who yields to the temptation of denying\n"
              "himself a pleasure.\n"
              "\n"
              "    Said a man to a crapulent youth:  \"I thought\n"
              "        You a total abstainer, my son.\"\n"
              "    \"So I am, so I am,\" said the scapegrace --\n"
              "        \"But not, sir, a bigoted one.\"\n");
    const auto lines = InkedLines();
    ASSERT_EQ(lines.size(), 1u + 1u + 4u) << "head word, prose in one line, four lines of verse";
    const std::int32_t prose = LeftInk(lines[1]);
    const std::int32_t outer = LeftInk(lines[2]);
    const std::int32_t inner = LeftInk(lines[3]);
    EXPECT_GT(outer, prose + 10) << "the verse stands in from the prose";
    EXPECT_GT(inner, outer + 10) << "its second line further in";
    EXPECT_NEAR(LeftInk(lines[4]), outer, 3);
    EXPECT_NEAR(LeftInk(lines[5]), inner, 3);
}

// A line its text indents (freedict's example, its synonyms) that is too long for the pane
// goes on under its own first word, not back at the margin; the translation above it still
// begins at the margin.
TEST_F(ConvertedLayoutTest, AWrappedIndentedLineGoesOnUnderItsIndent)
{
    pane.frame.right = 420;
    painter->SetView(&pane);
    painter->Reset();
    ShowDictd("freedict-deu-eng", "Änderung",
              "Änderung /ˈɛndərˌʊŋ/ <fem, n, sg>\n"
              " [teilweise] modification <n>\n"
              "      \"Ich habe am ursprünglichen Entwurf ein paar Änderungen vorgenommen.\"  - "
              "I've made one or two modifications to the original design.\n"
              "   Synonyms: {Abänderung}, {Modifikation}, {Modifizierung}\n");
    const auto lines = InkedLines();
    // The inked line that holds the first run of text.
    const auto lineOf = [&](const std::string& text) {
        const EntryPainter::Run* run = RunOf(text);
        for (std::size_t k = 0; run != nullptr && k < lines.size(); ++k)
            if (run->y >= static_cast<float>(lines[k].first) &&
                run->y < static_cast<float>(lines[k].second))
                return k;
        return lines.size();
    };
    const std::size_t example = lineOf("\""), synonyms = lineOf("Synonyms");
    ASSERT_LT(synonyms, lines.size());
    ASSERT_GE(example, 1u);
    ASSERT_GE(synonyms, example + 2) << "the example wraps";
    ASSERT_GE(lines.size(), synonyms + 2) << "the synonyms wrap";
    const std::int32_t margin = LeftInk(lines[example - 1]);
    const std::int32_t indent = LeftInk(lines[example]);
    EXPECT_GT(indent, margin + 10) << "the example stands in from the translation";
    for (std::size_t k = example + 1; k < synonyms; ++k)
        EXPECT_NEAR(LeftInk(lines[k]), indent, 3)
            << "line " << k - example + 1 << " of the example";
    EXPECT_GT(LeftInk(lines[synonyms]), margin + 5) << "the synonyms stand in too";
    for (std::size_t k = synonyms + 1; k < lines.size(); ++k)
        EXPECT_NEAR(LeftInk(lines[k]), LeftInk(lines[synonyms]), 3)
            << "line " << k - synonyms + 1 << " of the synonyms";
}

TEST_F(ConvertedLayoutTest, MarkupIsDrawnAsStylesNeverAsTags)
{
    struct Case {
        const char* why;
        char type;
        std::string markup;
        bool red;          // red ink where the markup colours text red
        std::size_t lines; // inked lines: the head word's, then the text's
        const char* shown; // a text the runs draw
    };
    const Case cases[] = {
        {"Pango: bold sense numbers, an author in red", 'g',
         "<b>1.</b> <i>Quotation</i> <span foreground=\"#ff0000\">Author</span>\n"
         "<b>2.</b> <big>&lt;second&gt;</big>",
         true, 1 + 2, "<second>"},
        {"Pango without colour draws no red", 'g', "<b>1.</b> plain text", false, 1 + 1,
         "1. plain text"},
        {"HTML: a font colour, line breaks, a link to a word", 'h',
         "<p><font color=red>rouge</font> &amp; <a href=\"bword://Haus\">Haus</a></p>\n"
         "<div>second <u>line</u></div>",
         true, 1 + 2, "rouge & "},
        {"HTML: a colour in CSS, first of its properties", 'h',
         "<span style=\"color:#c00; font-weight:bold\">rot</span> text", true, 1 + 1, "rot text"},
        {"HTML: entities by name and by number, hexadecimal and decimal", 'h',
         "dash&#x2014;more&#8212;text &lt;here&gt;", false, 1 + 1, "dash\x97more\x97text <here>"},
        {"HTML: a closing div ends its line; a '<' that opens no tag is text", 'h',
         "<b>one</b></div>two 2 < 3", false, 1 + 2, "two 2 < 3"},
        {"HTML: a line break after the text's longest line is kept", 'h',
         "a first line of words that runs on and on, the longest line of this text<br>short", false,
         1 + 2, "short"},
        {"HTML: a link to a web page is its words alone", 'h',
         "<a href=\"http://example.org/\">web</a> page", false, 1 + 1, "web page"},
        {"XDXF: a keyword, a transcription, an example, a coloured word", 'x',
         "<k>word</k> <tr>w3:d</tr>\n<ex>an example</ex> <c c=\"crimson\">red</c>", true, 1 + 2,
         "[w3:d]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        painter->Reset();
        ShowStarDict(c.type, c.markup);
        EXPECT_EQ(RedPixels() > 0, c.red);
        EXPECT_EQ(InkedLines().size(), c.lines);
        std::string drawn = DrawnText();
        EXPECT_NE(drawn.find(c.shown), std::string::npos) << drawn;
        for (const char* tag : {"<b>", "</", "<span", "<font", "<a ", "&amp;", "<k>", "<c "})
            EXPECT_EQ(drawn.find(tag), std::string::npos) << tag << " in " << drawn;
    }
}

TEST_F(ConvertedLayoutTest, WrittenColoursUnderlineAndSizesAreDrawn)
{
    // Littre's way: quotations in blue, authors in red, sources in green (in HTML a link);
    // then an underlined word, and a word drawn bigger than the same word beside it (a blank
    // line above them).
    struct Case {
        const char* why;
        char type;
        std::string markup;
    };
    const Case cases[] = {
        {"Pango", 'g',
         "<b>1.</b> <span foreground=\"blue\">citation</span> "
         "<span foreground=\"#c00\">Auteur</span> <span foreground=\"darkgreen\">Source</span>"
         " <u>souligne</u> plain\n\n<span size=\"x-large\">grand</span> grand"},
        {"HTML", 'h',
         "<b>1.</b> <font color=\"#0000ff\">citation</font> <font color=red>Auteur</font> "
         "<a href=\"bword://Source\"><span style=\"color: green\">Source</span></a> "
         "<u>souligne</u> plain<br><br>"
         "<font size=\"5\">grand</font> grand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        painter->Reset();
        ShowStarDict(c.type, c.markup);
        for (const auto& [word, hue] : std::map<std::string, char>{
                 {"citation", 'b'}, {"Auteur", 'r'}, {"Source", 'g'}, {"plain", 0}}) {
            const EntryPainter::Run* run = RunOf(word);
            ASSERT_NE(run, nullptr) << word << " in " << DrawnText();
            const std::map<char, std::size_t> hues = Hues(*run);
            for (const char other : {'r', 'g', 'b'})
                EXPECT_EQ(hues.count(other) != 0, other == hue) << word << " has hue " << other;
        }
        const EntryPainter::Run* underlined = RunOf("souligne");
        const EntryPainter::Run* plain = RunOf("plain");
        ASSERT_NE(underlined, nullptr);
        EXPECT_TRUE(Underlined(*underlined));
        EXPECT_FALSE(Underlined(*plain));
        const EntryPainter::Run* big = RunOf("grand", 0);
        const EntryPainter::Run* normal = RunOf("grand", 1);
        ASSERT_NE(normal, nullptr);
        EXPECT_GT(InkHeight(*big), InkHeight(*normal) + 2);

        // A copy gives the text alone; the words the entry is found by are the text's.
        painter->SelectAll();
        const std::string copied = painter->SelectedText();
        EXPECT_NE(copied.find("citation Auteur Source souligne plain"), std::string::npos)
            << copied;
        for (const char byte : copied)
            EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 || byte == '\n' || byte == '\t')
                << "byte " << static_cast<int>(byte) << " in " << copied;
        std::vector<std::string> found = definingWords;
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, (std::vector<std::string>{"1", "auteur", "citation", "grand", "plain",
                                                   "souligne", "source"}));
    }
}

TEST_F(ConvertedLayoutTest, EachWayOfWritingAStyleIsDrawnAlike)
{
    // Two ways of writing a word's style on one line: a reader sees the same word twice
    // (same), or two different ones.
    struct Case {
        char type;
        const char* first;  // markup around the first "grand"
        const char* second; // around the second
        bool same;
    };
    const Case cases[] = {
        {'h', "<strong>", "<b>", true},
        {'g', "<span weight=\"700\">", "<b>", true},
        {'g', "<span style=\"oblique\">", "<i>", true},
        {'x', "<abr>", "<i>", true},
        {'h', "<ins>", "<u>", true},
        {'g', "<span underline=\"none\">", "", true},
        {'g', "<span variant=\"smallcaps\">", "<span style=\"font-variant: small-caps\">", true},
        {'g', "<sup>", "<sub>", false},
        {'g', "<b>", "", false},
        {'g', "<i>", "<b>", false},
        {'h', "<a href=\"http://example.org/\">", "", true},
        {'h', "", "<i/>", true},
        // One size step bigger, in each unit and name.
        {'g', "<big>", "", false},
        {'g', "<span size=\"large\">", "<big>", true},
        {'g', "<span size=\"14.4pt\">", "<big>", true},
        {'g', "<span size=\"14746\">", "<big>", true},
        {'h', "<font size=\"4\">", "<big>", true},
        {'h', "<font size=\"+1\">", "<big>", true},
        {'h', "<span style=\"font-size: 19.2px\">", "<big>", true},
        {'h', "<span style=\"font-size:120%\">", "<big>", true},
        {'g', "<span size=\"x-large\">", "<big>", false},
        // One size step smaller.
        {'g', "<small>", "", false},
        {'g', "<small>", "<big>", false},
        {'g', "<span size=\"small\">", "<small>", true},
        {'g', "<span size=\"smaller\">", "<small>", true},
        {'g', "<span size=\"10pt\">", "<small>", true},
        {'h', "<font size=\"2\">", "<small>", true},
        {'h', "<font size=\"-1\">", "<small>", true},
    };
    // The markup's closing tag for an opening one.
    const auto closing = [](const std::string& open) {
        if (open.empty() || open.find("/>") != std::string::npos)
            return std::string();
        return "</" + open.substr(1, open.find_first_of(" >") - 1) + ">";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " against " + c.second);
        painter->Reset();
        ShowStarDict(c.type, std::string("x ") + c.first + "grand" + closing(c.first) + " " +
                                 c.second + "grand" + closing(c.second) + " x");
        // The two words' runs (small capitals draw "GRAND").
        std::vector<const EntryPainter::Run*> words;
        for (const EntryPainter::Run& run : painter->runs())
            if (run.text == "grand" || run.text == "GRAND")
                words.push_back(&run);
        ASSERT_EQ(words.size(), 2u) << DrawnText();
        const EntryPainter::Run* first = words[0];
        const EntryPainter::Run* second = words[1];
        const std::int32_t baseline = static_cast<std::int32_t>(RunOf("x", 0)->y);
        EXPECT_EQ(InkOf(*first, baseline) == InkOf(*second, baseline), c.same);
    }
}

// A style ends where its tag closes, and only there: the words after a closing tag are drawn
// in the style around the tag (the rest of the entry is not left bold), a closing tag whose
// tag is not open changes nothing, and one closes the tags opened inside it too. Superscript
// is drawn smaller and raised, subscript smaller and lowered. Each word as the painter draws
// it: its font's style and size, and its baseline, against the plain "x" that starts the line.
TEST_F(ConvertedLayoutTest, AStyleEndsWhereItsTagCloses)
{
    struct Case {
        char type;
        const char* markup;
        const char* styles; // of each "zz" in turn: plain, bold, italic, raised ^, lowered _
    };
    const Case cases[] = {
        {'h', "<b>zz</b> zz", "pbp"},
        {'h', "<B>zz</B> zz <b>zz</b>", "pbpb"},
        {'h', "<b>zz <i>zz</i> zz</b> zz", "pbibp"},
        {'h', "<b>zz</i> zz</b> zz", "pbbp"},
        {'h', "<i>zz</i> <b>zz</i> zz</b> zz", "pibbp"},
        {'h', "<b><i>zz</b> zz", "pip"},
        {'h', "<strong>zz</strong> <em>zz</em> zz", "pbip"},
        {'g', "<span weight=\"bold\">zz</span> zz", "pbp"},
        {'x', "<k>zz</k> zz <ex>zz</ex> zz", "pbpip"},
        {'g', "zz<sup>zz</sup> zz<sub>zz</sub> zz", "pp^p_p"},
        {'h', "H<sub>zz</sub>O x<sup>zz</sup> zz", "p_^p"},
    };
    struct Drawn {
        int style = -1, size = -1;
        std::int32_t y = 0;
    };
    // The font and the baseline of each word drawn, in the order drawn (the painter draws the
    // words of a style together); those of the text that starts with start.
    const auto drawn = [this](const std::string& word, const std::string& start = "") {
        std::vector<Drawn> out;
        for (int i = 0; i < vkov_debug_draw_log_size(window); ++i) {
            vkov_draw_log_entry entry{};
            vkov_debug_draw_log_get(window, i, &entry);
            const std::string args = entry.args;
            const std::size_t quote = args.find(",\"");
            if (std::string(entry.op) != "draw_text" || quote == std::string::npos)
                continue;
            const std::string text = args.substr(quote + 2, args.size() - quote - 3);
            if (text.rfind(start, 0) != 0)
                continue;
            Drawn d;
            d.y = std::stoi(args.substr(args.find(',') + 1));
            const std::string font = entry.font;
            const std::size_t last = font.rfind(' ');
            const std::size_t style = font.rfind(' ', last - 1);
            if (last != std::string::npos && style != std::string::npos) {
                d.style = std::stoi(font.substr(style + 1));
                d.size = std::stoi(font.substr(last + 1));
            }
            for (std::size_t at = text.find(word); at != std::string::npos;
                 at = text.find(word, at + word.size()))
                out.push_back(d);
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        painter->Reset();
        vkov_debug_draw_log_clear(window);
        ShowStarDict(c.type, std::string("x zz ") + c.markup);
        const std::vector<Drawn> plain = drawn("x", "x ");
        ASSERT_FALSE(plain.empty()) << DrawnText();
        const std::vector<Drawn> words = drawn("zz");
        const std::string styles = c.styles;
        ASSERT_EQ(words.size(), styles.size()) << DrawnText();
        const Drawn& x = plain.front();
        for (std::size_t w = 0; w < words.size(); ++w) {
            SCOPED_TRACE("word " + std::to_string(w + 1));
            const Drawn& word = words[w];
            switch (styles[w]) {
            case '^':
            case '_':
                EXPECT_LT(word.size, x.size) << "drawn at the text's size";
                if (styles[w] == '^')
                    EXPECT_LT(word.y, x.y) << "not raised";
                else
                    EXPECT_GT(word.y, x.y) << "not lowered";
                break;
            default:
                EXPECT_EQ(word.y, x.y);
                EXPECT_EQ(word.size, x.size);
                EXPECT_EQ(word.style & (VKO_FS_BOLD | VKO_FS_ITALIC),
                          styles[w] == 'b'   ? VKO_FS_BOLD
                          : styles[w] == 'i' ? VKO_FS_ITALIC
                                             : (x.style & (VKO_FS_BOLD | VKO_FS_ITALIC)))
                    << "style " << styles[w];
                break;
            }
        }
    }
}

TEST_F(ConvertedLayoutTest, EachWayOfWritingAColourIsDrawn)
{
    struct Case {
        char type;
        const char* markup;
        char hue; // of "colour"'s ink; 0: the text colour
    };
    const Case cases[] = {
        {'g', "<span foreground=\"#00f\">colour</span>", 'b'},
        {'g', "<span color=\"#0000FFFF0000\">colour</span>", 'g'},
        {'g', "<span fgcolor=\"Blue\">colour</span>", 'b'},
        {'h', "<font color=\"rgb(200, 0, 0)\">colour</font>", 'r'},
        {'h', "<span style=\"font-weight: bold; color: #008000\">colour</span>", 'g'},
        {'h', "<span style=\"font-weight:bold;color:#008000\">colour</span>", 'g'},
        {'h', "<font color='#00f'>colour</font>", 'b'},
        {'g', "<span foreground=\"red \">colour</span>", 'r'},
        {'x', "<c c=\"navy\">nope</c> <c>colour</c>", 'r'},
        {'h', "<font color=\"nosuchcolour\">colour</font>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        painter->Reset();
        ShowStarDict(c.type, c.markup);
        const EntryPainter::Run* run = RunOf("colour");
        ASSERT_NE(run, nullptr) << DrawnText();
        const std::map<char, std::size_t> hues = Hues(*run);
        for (const char other : {'r', 'g', 'b'})
            EXPECT_EQ(hues.count(other) != 0, other == c.hue) << "hue " << other;
    }
}

TEST_F(ConvertedLayoutTest, TextAfterAColourIsInTheUsersTextColour)
{
    Prefs prefs;
    prefs.font_size = kDefaultFontSize;
    prefs.back_color = kDefaultBackColor;
    prefs.text_color = kDefaultAudioColor; // blue
    prefs.highlight_color = kDefaultHighlightColor;
    prefs.audio_color = kDefaultAudioColor;
    painter->SetColors(prefs);
    ShowStarDict('g', "<span foreground=\"red\">rouge</span> after");
    for (const auto& [word, hue] : std::map<std::string, char>{{"rouge", 'r'}, {"after", 'b'}}) {
        const EntryPainter::Run* run = RunOf(word);
        ASSERT_NE(run, nullptr) << DrawnText();
        const std::map<char, std::size_t> hues = Hues(*run);
        for (const char other : {'r', 'g', 'b'})
            EXPECT_EQ(hues.count(other) != 0, other == hue) << word << " has hue " << other;
    }
}

TEST_F(ConvertedLayoutTest, JargonsAsciiTableIsDrawnInColumns)
{
    if (!std::filesystem::exists(kJargon))
        GTEST_SKIP() << "dict-jargon is not installed (scripts/install-deps installs it)";
    Show(kJargon, "ASCII");


    // Every line of the character table starts with a bar, its character and a bar, and
    // ends with a bar.
    std::vector<std::vector<std::int32_t>> rows;
    for (const auto& line : InkedLines()) {
        const std::vector<std::int32_t> bars = Bars(line);
        if (bars.size() >= 3 && bars.front() == LeftInk(line) && bars.back() + 4 > RightInk(line))
            rows.push_back({bars.front(), bars.back()});
    }
    ASSERT_GT(rows.size(), 50u);
    std::map<std::vector<std::int32_t>, std::size_t> columns;
    for (const auto& row : rows)
        ++columns[row];
    const auto most =
        std::max_element(columns.begin(), columns.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    std::string seen;
    for (const auto& [bars, count] : columns)
        seen += std::to_string(bars[0]) + ".." + std::to_string(bars[1]) + ": " +
                std::to_string(count) + "\n";
    EXPECT_EQ(most->second, rows.size()) << "every line's bars at the same columns:\n" << seen;
}

} // namespace
