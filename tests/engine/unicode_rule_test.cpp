// Tests of the UTF-8 word rule: the loose order of words in every script (case folded,
// accents dropped, Turkish i in a Turkish dictionary, kana as written), malformed UTF-8, the
// word limit in characters, and the collation of UTF-8 words.
#include <gtest/gtest.h>

#include <string>

#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"

namespace {

class UnicodeRuleTest : public ::testing::Test {
protected:
    void SetUp() override { set_word_rule(WordRule::kUnicode); }
    void TearDown() override
    {
        set_word_order(0);
        set_word_rule(WordRule::kAscii);
    }
};

int sign(int n)
{
    return (n > 0) - (n < 0);
}

TEST_F(UnicodeRuleTest, LooseOrderFoldsEveryScript)
{
    struct Case {
        const char* why;
        const char* language; // the word order in force, "" for loose order
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"Cyrillic capitals fold", "", "ДОМ", "дом", 0},
        {"Cyrillic letters differ", "", "дом", "дым", -1},
        {"the Greek accent is dropped", "", "σπιτι", "σπίτι", 0},
        {"final sigma folds to sigma", "", "ΛΟΓΟΣ", "λόγος", 0},
        {"the Czech caron is dropped", "", "reka", "řeka", 0},
        {"a decomposed accent is dropped too", "",
         "re\xCC\x8C"
         "ka",
         "reka", 0},
        {"Polish letters fold and drop their marks", "", "ŁÓDŹ", "łodz", 0},
        {"punctuation and blanks are skipped", "", "дом-2 а", "ДОМ2А", 0},
        {"sharp s folds to ss", "", "Straße", "STRASSE", 0},
        {"dotless i is its own letter", "", "ıi", "ii", 1},
        {"I with dot folds to i", "", "İI", "ii", 0},
        {"Turkish: I folds to dotless i", "tr", "ISIK", "ışık", 0},
        {"Turkish: I with dot folds to i", "tr", "İi", "ii", 0},
        {"Turkish: dotless i is not i", "tr", "ıi", "ii", 1},
        {"hiragana compares as written", "", "がくせい", "がくせい", 0},
        {"a voiced kana is not its unvoiced one", "", "が", "か", 1},
        {"hiragana is not katakana", "", "かな", "カナ", -1},
        {"kanji as written", "", "日本", "日本語", -1},
        {"Arabic vowel points are dropped", "", "كَتَبَ", "كتب", 0},
        {"Devanagari vowel signs are letters", "", "कमल", "कामल", -1},
        {"Devanagari equal", "", "हिन्दी", "हिन्दी", 0},
        {"malformed bytes are skipped", "", "do\xFF\xC3m", "dom", 0},
        {"a cut character at the end is skipped", "", "dom\xD0", "dom", 0},
        {"ASCII words as under the other rules", "", "Apple-Pie", "applepie", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A Turkish dictionary sorts by its collation; the loose forms fold its way.
        set_word_order(language_number(c.language));
        EXPECT_EQ(sign(utf8_loose_compare(c.a, c.b)), c.sign);
        EXPECT_EQ(sign(utf8_loose_compare(c.b, c.a)), -c.sign);
        EXPECT_EQ(utf8_loose_equal(c.a, c.b), c.sign == 0);
        if (*c.language == 0) {
            EXPECT_EQ(sign(loose_compare(c.a, c.b)), c.sign);
        }
    }
}

TEST_F(UnicodeRuleTest, CharactersAreCountedWhole)
{
    struct Case {
        const char* why;
        const char* text;
        std::size_t first_length;
        std::size_t count;
        bool letter;
    };
    const Case cases[] = {
        {"ASCII", "ab", 1, 2, true},
        {"Cyrillic", "дом", 2, 3, true},
        {"kana", "かな", 3, 2, true},
        {"a four-byte letter", "\xF0\x9D\x90\x80x", 4, 2, true},
        {"a digit is no letter", "٣", 2, 1, false},
        {"a mark alone is no letter", "\xCC\x81", 2, 1, false},
        {"a lone continuation byte is one character", "\x80\x80", 1, 2, false},
        {"a cut sequence before the terminator", "\xE3\x81", 2, 1, false},
        {"a lead byte before ASCII", "\xD0z", 1, 2, false},
        {"the terminator", "", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(utf8_char_length(c.text), c.first_length);
        EXPECT_EQ(utf8_char_count(c.text), c.count);
        std::size_t length = 0;
        EXPECT_EQ(is_rule_letter_at(c.text, &length), c.letter);
        EXPECT_EQ(length, c.first_length);
    }
}

TEST_F(UnicodeRuleTest, WordsHoldSeventyNineCharacters)
{
    std::string greek;
    for (int i = 0; i < 79; ++i)
        greek += "λ";
    EXPECT_TRUE(word_fits(greek));
    EXPECT_FALSE(word_fits(greek + "α"));
    std::string kana;
    for (int i = 0; i < 79; ++i)
        kana += "か";
    EXPECT_TRUE(word_fits(kana));
    // The other rules count bytes as before.
    const ScopedWordRule western(WordRule::kWestern);
    EXPECT_FALSE(word_fits(greek));
    EXPECT_TRUE(word_fits(std::string(79, 'a')));
    EXPECT_FALSE(word_fits(std::string(80, 'a')));
}

TEST_F(UnicodeRuleTest, CollationTakesUtf8)
{
    set_word_order(language_number("cs"));
    // Czech sorts r caron after r, h before ch, and ignores case.
    EXPECT_LT(loose_compare("ruka", "řeka"), 0);
    EXPECT_LT(loose_compare("hrad", "chata"), 0);
    EXPECT_EQ(loose_compare("ŘEKA", "řeka"), 0);
    set_word_order(language_number("ru"));
    EXPECT_LT(loose_compare("дом", "ель"), 0);
    EXPECT_EQ(loose_compare("Дом", "дом"), 0);
    EXPECT_NE(loose_compare("do\xFF", "do"), 0);
}

TEST_F(UnicodeRuleTest, WordsLowerCaseByCharacter)
{
    EXPECT_EQ(rule_lower_word("ДОМ Σπίτι"), "дом σπίτι");
    set_word_order(language_number("tr"));
    EXPECT_EQ(rule_lower_word("ISIK İz"), "ısık iz");
    const ScopedWordRule western(WordRule::kWestern);
    EXPECT_EQ(rule_lower_word("\xC4rger"), "\xE4rger");
}

} // namespace
