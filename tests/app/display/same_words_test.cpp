// The words of a text are the same in every part of the program that cuts text into words:
// the search field's word moves (Control with the arrows) stop at the words' starts, the
// engine's indexes hold the words (as the converter files an entry's text under them) and its
// Western rule's loose order counts their letters, and the entry painter's word runs are the
// words, in UTF-8 text (kUnicode) and, where the code page holds the text, in Windows-1252
// (kWestern). One table of cases holds them all to the same words: the code page's letters
// past Latin-1, the multiplication and division signs, Thai with its vowel and tone marks,
// combining accents.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/word_rule.h"
#include "entry_painter_support.h"
#include "vkobase/ctl.h"
#include "vkobase/name_text.h"
#include "vkobase/scr.h"
#include "vkochar/cp1252.h"
#include "vkochar/utf8.h"

#include "../../support/converter_words.h"

namespace {

using entrytest::PainterFixture;

struct Case {
    const char* why;
    std::string text; // UTF-8
    std::vector<std::string> words;
};

const Case kCases[] = {
    {"S caron begins a word", "Škoda cars", {"Škoda", "cars"}},
    {"o e and Z caron inside words", "œuvre Žižek", {"œuvre", "Žižek"}},
    {"the ordinals, Y diaeresis and the micro sign are letters", "ªb Ÿes µm", {"ªb", "Ÿes", "µm"}},
    {"the multiplication and division signs part words", "a×b÷c", {"a", "b", "c"}},
    {"the modifier circumflex is a letter", "aˆb ˆc", {"aˆb", "ˆc"}},
    {"a right quote parts words", "d’art", {"d", "art"}},
    {"Thai with its vowel and tone marks is one word", "น้ำใจดี", {"น้ำใจดี"}},
    {"Thai words between blanks", "ภาษา ไทย", {"ภาษา", "ไทย"}},
    {"combining accents stay in their word", "e\u0301te\u0301 cafe\u0300", {"e\u0301te\u0301", "cafe\u0300"}},
    {"Devanagari vowel signs and virama", "हिन्दी भाषा", {"हिन्दी", "भाषा"}},
};

// The text as the field holds it when typed: each character Windows-1252 has as its byte, the
// others as marked UTF-8 (vkobase/name_text.h).
std::string FieldText(const std::string& utf8)
{
    std::string out;
    bool open = false;
    for (std::size_t at = 0; at < utf8.size();) {
        const vkochar::utf8::Char c = vkochar::utf8::decode(utf8, at);
        const int byte = vkochar::cp1252::from_unicode(c.code);
        if ((byte > 0) == open) {
            out += open ? vkobase::name_text::kEnd : vkobase::name_text::kBegin;
            open = !open;
        }
        if (byte > 0)
            out += static_cast<char>(byte);
        else
            out.append(utf8, at, c.length);
        at += c.length;
    }
    if (open)
        out += vkobase::name_text::kEnd;
    return out;
}

// The characters of a field text before a position (the marks are none).
std::size_t FieldCharacters(const std::string& field, std::size_t position)
{
    std::size_t n = 0;
    bool open = false;
    for (std::size_t at = 0; at < position && at < field.size();) {
        if (field[at] == vkobase::name_text::kBegin || field[at] == vkobase::name_text::kEnd) {
            open = field[at] == vkobase::name_text::kBegin;
            ++at;
            continue;
        }
        at += open ? vkochar::utf8::step(field, at) : 1;
        ++n;
    }
    return n;
}

// Where each word begins, in characters, and the text's end.
std::vector<std::size_t> WordStarts(const std::string& utf8, const std::vector<std::string>& words)
{
    std::vector<std::size_t> starts;
    std::size_t from = 0;
    for (const std::string& word : words) {
        const std::size_t at = utf8.find(word, from);
        starts.push_back(vkochar::utf8::count(utf8.substr(0, at)));
        from = at + word.size();
    }
    starts.push_back(vkochar::utf8::count(utf8));
    return starts;
}

// The words the engine's indexes file a text under, as the converter cuts them.
using test_support::ConverterWords;

class SameWordsTest : public PainterFixture {
protected:
    // The places the field's caret stops at, in characters, as Control and an arrow move it
    // from one end of the text to the other (Control and Left: listed from the start).
    std::vector<std::size_t> FieldStops(const std::string& utf8, std::uint16_t key)
    {
        const std::string field = FieldText(utf8);
        const s_rct rect{10, 10, 30, 390};
        WINDOW edit = vkok_ctl_create(WC_EDIT, &rect, field.c_str(), window, 0, 0, 7);
        EXPECT_NE(edit, nullptr);
        vkok_scr_set_focus_vobj(edit);
        const auto end = static_cast<std::int32_t>(field.size());
        const std::int32_t from = key == VKO_KEY_WORD_RIGHT ? 0 : end;
        vkok_ctl_set_text_sel(edit, from, from);
        std::vector<std::size_t> stops;
        if (key == VKO_KEY_WORD_RIGHT && FieldCharacters(field, field.size()) > 0)
            stops.push_back(0); // the first word begins the text
        for (std::int32_t caret = from, before = -1; caret != before;) {
            EVENT event{};
            event.type = E_CHAR;
            event.v.chr.ch = key;
            event.v.chr.virt = 1;
            vkov_test_post_event(edit, &event);
            vkok_app_process_pending_events();
            before = caret;
            std::int32_t last = 0;
            vkok_ctl_get_text_sel(edit, &caret, &last);
            if (caret != before)
                stops.push_back(FieldCharacters(field, static_cast<std::size_t>(caret)));
        }
        vkok_vobj_destroy(edit);
        if (key == VKO_KEY_WORD_LEFT) {
            std::reverse(stops.begin(), stops.end());
            stops.push_back(FieldCharacters(field, field.size()));
        }
        return stops;
    }

    // The painter's words, as it lays out the text of a dictionary of rule: its word runs,
    // those that meet joined (a Thai phrase is cut where a line may break).
    std::vector<std::string> PainterWords(const std::string& text, WordRule rule)
    {
        painter->Reset();
        painter->SetWordRule(rule);
        LayOut(text);
        std::vector<std::string> words;
        bool inWord = false;
        for (const auto& run : painter->runs()) {
            if (run.word && inWord)
                words.back() += run.text;
            else if (run.word)
                words.push_back(run.text);
            inWord = run.word;
        }
        return words;
    }
};

TEST_F(SameWordsTest, FieldEngineAndPainterCutTheSameWords)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        const std::vector<std::size_t> starts = WordStarts(c.text, c.words);
        EXPECT_EQ(FieldStops(c.text, VKO_KEY_WORD_RIGHT), starts) << "the field's Control+Right";
        EXPECT_EQ(FieldStops(c.text, VKO_KEY_WORD_LEFT), starts) << "the field's Control+Left";
        EXPECT_EQ(PainterWords(c.text, WordRule::kUnicode), c.words) << "the painter, UTF-8";
        EXPECT_EQ(ConverterWords(c.text, true), c.words) << "the engine's index, UTF-8";
        // Where the code page holds the text, a Western dictionary's words are the same.
        const std::string cp1252 = FieldText(c.text);
        if (cp1252.find(vkobase::name_text::kBegin) == std::string::npos) {
            std::vector<std::string> words, lowered;
            for (const std::string& word : c.words) {
                words.push_back(FieldText(word));
                lowered.push_back(words.back());
                for (char& b : lowered.back())
                    b = static_cast<char>(vkochar::cp1252::to_lower(static_cast<unsigned char>(b)));
            }
            EXPECT_EQ(PainterWords(cp1252, WordRule::kWestern), words)
                << "the painter, Windows-1252";
            EXPECT_EQ(ConverterWords(cp1252, false), lowered) << "the engine's index, Windows-1252";
            // The engine's loose order counts a word's letters, lower-cased, and passes over
            // what parts words.
            std::string letters;
            for (const char b : cp1252)
                if (const unsigned char loose =
                        WordRules(WordRule::kWestern).loose()[static_cast<unsigned char>(b)])
                    letters += static_cast<char>(loose);
            std::string joined;
            for (const std::string& word : lowered)
                joined += word;
            EXPECT_EQ(letters, joined) << "the engine's Western letters";
        }
    }
}

} // namespace
