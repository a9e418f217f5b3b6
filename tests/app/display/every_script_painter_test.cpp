// Tests of the entry painter with a dictionary whose text is UTF-8 (WordRule::kUnicode):
// words of every script are runs of whole characters, measured and drawn as the characters
// they are, wrapped between words (between the characters of Japanese, between the words of
// Thai, Lao, Khmer and Burmese, which no blank parts), and copied as UTF-8. The layout uses
// the test font (8 pixels a character); the glyphs are checked in installed faces.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/word_rule.h"
#include "entry_painter_support.h"
#include "vkobase/name_text.h"
#include "vkochar/utf8.h"

#include "../support/window_ink.h"

namespace {

using entrytest::PainterFixture;
using entrytest::Parts;

class EveryScriptPainterTest : public PainterFixture {
protected:
    void SetUp() override
    {
        PainterFixture::SetUp();
        painter->SetWordRule(WordRule::kUnicode);
    }
};

TEST_F(EveryScriptPainterTest, WordsAreRunsOfWholeCharactersMeasuredAsCharacters)
{
    struct Run {
        std::string text;
        float width; // 8 pixels a character
    };
    struct Case {
        const char* why;
        std::string text;
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {"Cyrillic and Greek words", "дом σπίτι", {{"дом", 24}, {" ", 8}, {"σπίτι", 40}}},
        {"Devanagari with its vowel signs and virama",
         "हिन्दी भाषा",
         {{"हिन्दी", 48}, {" ", 8}, {"भाषा", 32}}},
        {"Arabic words and the Arabic comma",
         "كتاب، قلم",
         {{"كتاب", 32}, {"،", 8}, {" ", 8}, {"قلم", 24}}},
        {"Japanese: each character a word of its own", "日本語", {{"日", 8}, {"本", 8}, {"語", 8}}},
        {"quotes around a word", "«дом»", {{"«", 8}, {"дом", 24}, {"»", 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        painter->Reset();
        LayOut(c.text);
        std::vector<std::string> texts;
        std::vector<float> widths;
        for (const auto& run : painter->runs()) {
            texts.push_back(run.text);
            widths.push_back(run.width);
        }
        std::vector<std::string> wantTexts;
        std::vector<float> wantWidths;
        for (const Run& run : c.runs) {
            wantTexts.push_back(run.text);
            wantWidths.push_back(run.width);
        }
        EXPECT_EQ(texts, wantTexts);
        EXPECT_EQ(widths, wantWidths) << "measured as bytes, not characters";
    }
}

// A right-to-left paragraph reads from the right edge, a Latin word inside it from the left;
// a right-to-left stretch inside a Latin line is read from its right end.
TEST_F(EveryScriptPainterTest, RightToLeftWordsAreReadFromTheRight)
{
    struct Case {
        const char* why;
        std::string text;
        std::vector<std::string> visual; // the line's runs from the left
        bool atRightEdge;                // the line ends at the right edge
    };
    const Case cases[] = {
        {"an Arabic paragraph", "كتاب قلم", {"قلم", " ", "كتاب"}, true},
        {"a Hebrew paragraph", "ספר טוב", {"טוב", " ", "ספר"}, true},
        {"a Latin word in an Arabic paragraph",
         "كتاب book قلم",
         {"قلم", " ", "book", " ", "كتاب"},
         true},
        {"Arabic words in a Latin line",
         "book: كتاب قلم",
         {"book", ":", " ", "قلم", " ", "كتاب"},
         false},
        {"a Cyrillic line as it is", "дом и сад", {"дом", " ", "и", " ", "сад"}, false},
        // A style byte's run and the line break's carry the next letter: they are no text.
        {"a bold Latin word between slashes, then another line",
         "كتاب /\x02kit\x01/\nCasebook",
         {"/", "kit", "/", " ", "كتاب"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        painter->Reset();
        LayOut(c.text + "\n"); // a line is ordered when it ends
        std::vector<EntryPainter::Run> runs; // those of the first line
        for (const auto& run : painter->runs())
            if (run.width > 0 && run.y == painter->runs().front().y)
                runs.push_back(run);
        std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        std::vector<std::string> visual;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            visual.push_back(runs[k].text);
            if (k > 0) {
                EXPECT_EQ(runs[k].x, runs[k - 1].x + runs[k - 1].width) << "runs side by side";
            }
        }
        EXPECT_EQ(visual, c.visual);
        ASSERT_FALSE(runs.empty());
        if (c.atRightEdge) {
            EXPECT_EQ(runs.back().x + runs.back().width, static_cast<float>(painter->rightLimit()));
        } else {
            EXPECT_EQ(runs.front().x, static_cast<float>(painter->leftMargin()));
        }
    }
}

// Right-to-left words after a label stand where the label's indent puts them: the
// reordering keeps the gap between the label and its text.
TEST_F(EveryScriptPainterTest, RightToLeftWordsKeepTheLabelsIndent)
{
    LayOut("كتاب قلم\n", -1, "Entry", 7);
    const auto x_of = [&](const std::string& text) {
        for (const auto& run : painter->runs())
            if (run.text == text)
                return run.x;
        ADD_FAILURE() << text << " was not laid out";
        return -1.0f;
    };
    const float left = static_cast<float>(painter->leftMargin());
    EXPECT_EQ(x_of("Entry"), left);
    EXPECT_EQ(x_of("قلم"), left + 7 * 8) << "the label's indent of seven characters";
    EXPECT_EQ(x_of("كتاب"), left + 7 * 8 + 4 * 8);
}

TEST_F(EveryScriptPainterTest, LinesBreakBetweenWordsOfEveryScript)
{
    // From x 20 to the limit 200 a line holds 22 characters of 8 pixels.
    struct Case {
        const char* why;
        std::string text;
        std::vector<std::string> lines; // the runs of each line, joined
        std::vector<float> lineStarts;  // where each line's first word stands
    };
    std::string japanese;
    for (int i = 0; i < 10; ++i)
        japanese += "日本語";
    const Case cases[] = {
        {"Japanese breaks after the 22nd character",
         japanese,
         {japanese.substr(0, 22 * 3), japanese.substr(22 * 3)},
         {20, 20}},
        {"Cyrillic breaks at the blank before the word that passes the edge",
         "слово слово слово слово",
         {"слово слово слово ", "слово"},
         {20, 20}},
        {"a blank past the edge leaves the next line beginning with its word",
         "слово слово слово слов дом",
         {"слово слово слово слов", " дом"},
         {20, 20}},
        // No blank parts Thai words: ภาษา|ไทย|เป็น|ภาษา|ที่ fill 18 of the 22 characters (a
        // mark counts as one), and สวยงาม would pass the edge.
        {"Thai breaks between its words, as its dictionary finds them",
         "ภาษาไทยเป็นภาษาที่สวยงามมาก",
         {"ภาษาไทยเป็นภาษาที่", "สวยงามมาก"},
         {20, 20}},
        // Lao as Thai: ພາສາ|ລາວ|ເປັນ|ພາສາ|ທີ່ fill 18, ສວຍງາມ would pass the edge.
        {"Lao breaks between its words",
         "ພາສາລາວເປັນພາສາທີ່ສວຍງາມຫຼາຍ",
         {"ພາສາລາວເປັນພາສາທີ່", "ສວຍງາມຫຼາຍ"},
         {20, 20}},
        // Khmer: ភាសាខ្មែរ|គឺជា|ភាសា|ដ៏ fill 19 (each subscript sign one), ស្រស់ would pass.
        {"Khmer breaks between its words",
         "ភាសាខ្មែរគឺជាភាសាដ៏ស្រស់ស្អាត",
         {"ភាសាខ្មែរគឺជាភាសាដ៏", "ស្រស់ស្អាត"},
         {20, 20}},
        // Burmese: မြန်မာဘာသာ|စကား|သည်|လှပ fill 20, the last သည် would pass.
        {"Burmese breaks between its words",
         "မြန်မာဘာသာစကားသည်လှပသည်",
         {"မြန်မာဘာသာစကားသည်လှပ", "သည်"},
         {20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        painter->Reset();
        LayOut(c.text);
        std::vector<std::string> lines;
        std::vector<float> starts;
        float y = -1;
        for (const auto& run : painter->runs()) {
            if (run.y != y) {
                lines.emplace_back();
                starts.push_back(run.x);
                y = run.y;
            }
            lines.back() += run.text;
            // A run is whole characters: valid UTF-8 from its first byte to its last.
            for (std::size_t at = 0; at < run.text.size();) {
                const std::size_t length = vkochar::utf8::decode(run.text, at).length;
                ASSERT_NE(length, 0U) << "a run parts a character: " << run.text;
                at += length;
            }
        }
        EXPECT_EQ(lines, c.lines);
        // Each line's first word stands at the margin, also after a blank that wrapped.
        std::vector<float> wordStarts;
        y = -1;
        for (const auto& run : painter->runs()) {
            if (run.text == " " || run.y == y)
                continue;
            wordStarts.push_back(run.x);
            y = run.y;
        }
        EXPECT_EQ(wordStarts, c.lineStarts);
    }
}

// The search words come lower-cased by character; the text's capitals in any script match.
TEST_F(EveryScriptPainterTest, SearchWordsAreFoundInCapitalsOfAnyScript)
{
    struct Case {
        const char* why;
        const char* word;
        std::string text;
        std::vector<std::string> highlighted;
    };
    const Case cases[] = {
        {"Cyrillic capitals", "дом", "Дом и ДОМ", {"Дом", " ", "ДОМ"}},
        {"Greek capitals with the accent", "σπίτι", "ΣΠΊΤΙ.", {"ΣΠΊΤΙ", "."}},
        {"a word inside a longer one is passed over", "дом", "домик", {}},
        {"a word right after an opening quote and before a closing one", "hack",
         "the \u2018hack\u2019 and \u2018hacker\u2019", {"hack", "\u2019"}},
        {"an ideograph beside it still makes a longer word", "日本", "日本語、日本", {"日", "本"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RWOrdered search;
        search.insert(new RWCollectableString(c.word));
        Order({}, &search);
        search.clearAndDestroy();
        painter->Reset();
        LayOut(c.text);
        std::vector<std::string> highlighted;
        for (const auto& run : painter->runs())
            if (run.highlight != 0)
                highlighted.push_back(run.text);
        EXPECT_EQ(highlighted, c.highlighted);
    }
}

TEST_F(EveryScriptPainterTest, SelectionCopiesTheCharactersAsUtf8)
{
    const std::string text = "дом σπίτι كتاب 日本 हिन्दी";
    Parts parts;
    parts.Set(9, text);
    Order({0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    painter->ShowEntry(parts.items);
    painter->SelectAll();
    EXPECT_EQ(painter->SelectedTextUtf8(), text + "\n"); // the part ends its line
    // A double-click on a word selects it whole.
    const auto& runs = painter->runs();
    const auto greek = std::find_if(
        runs.begin(), runs.end(), [](const EntryPainter::Run& run) { return run.text == "σπίτι"; });
    ASSERT_NE(greek, runs.end());
    painter->ClearSelection();
    ASSERT_TRUE(painter->SelectRange(greek->x + 1, greek->y - 2, greek->x + 1, greek->y - 2));
    EXPECT_EQ(painter->SelectedTextUtf8(), "σπίτι");
}

using tavlintest::Ink;
using tavlintest::InkOf;

// The entry's words are drawn as their glyphs, in an installed face that has them: each run's
// ink is that of its characters drawn alone in the entry's font, and that ink is no
// replacement (a '?', a white square or U+FFFD for each character).
TEST_F(EveryScriptPainterTest, WordsAreDrawnAsTheirGlyphs)
{
    for (const char* family : kEntryFontFamilies)
        vkov_font_add_family_mapping(family, "DejaVu Sans");
    painter = std::make_unique<EntryPainter>(&pane, window);
    painter->SetWordRule(WordRule::kUnicode);
    const std::vector<std::string> words = {"дом", "σπίτι", "كتاب", "本", "घर"};
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : "  ") + word;
    Parts parts;
    parts.Set(9, text);
    Order({0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    vko_dwin_clear(window, 0x0BFFFFFF);
    painter->ShowEntry(parts.items);

    const s_rct rect{0, 0, 100, 250};
    WINDOW alone = vkok_win_create(W_DOC, &rect, "alone", 0, NULL_WIN, 0, VKO_EVENT_MASK_ALL,
                                   entrytest::NoEvents, 0);
    ASSERT_NE(alone, nullptr);
    vko_dwin_set_font_family(alone, kEntryFontFamilies[1]);
    vko_dwin_set_font_size(alone, kDefaultFontSize);
    vko_dwin_set_fore_color(alone, kDefaultTextColor);
    const auto drawnAlone = [&](const std::string& marked) {
        vko_dwin_clear(alone, 0x0BFFFFFF);
        vko_dwin_draw_text(alone, 10, 40, marked.data(), static_cast<std::int32_t>(marked.size()));
        return InkOf(alone, 0, 0, 250, 100);
    };
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        const auto& runs = painter->runs();
        const auto run = std::find_if(runs.begin(), runs.end(),
                                      [&](const EntryPainter::Run& r) { return r.text == word; });
        ASSERT_NE(run, runs.end());
        const int top = static_cast<int>(run->y) - painter->ascentOffset();
        const Ink drawn = InkOf(window, static_cast<int>(run->x), top,
                                static_cast<int>(run->x + run->width), top + painter->lineHeight());
        EXPECT_GT(drawn.width, 0);
        EXPECT_TRUE(drawn == drawnAlone(vkobase::name_text::marked(word)))
            << "not the word's characters";
        std::size_t characters = 0;
        for (std::size_t at = 0; at < word.size(); at += vkochar::utf8::step(word, at))
            ++characters;
        for (const std::string replacement : {"?", "\xE2\x96\xA1", "\xEF\xBF\xBD"}) {
            std::string replaced;
            for (std::size_t i = 0; i < characters; ++i)
                replaced += replacement;
            EXPECT_FALSE(drawn == drawnAlone(vkobase::name_text::marked(replaced)))
                << "drawn as replacements";
        }
    }
    vkok_vobj_destroy(alone);
}

} // namespace
