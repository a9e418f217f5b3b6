// Tests of the basic page's text rules: line matching for type-ahead, the best line, and
// the splitting of comma-separated word lists.
#include "app/pages/basic_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/word_rule.h"

namespace {

TEST(BasicMatch, MatchTyped_SkipsPunctuationAndComparesCaseOneWay)
{
    struct Case {
        const char* why;
        const char* line;
        const char* typed;
        int matched;
        bool equal;
    };
    const Case cases[] = {
        {"same word", "cat", "cat", 3, true},
        {"typed is a prefix", "catalog", "cat", 3, false},
        {"line is a prefix", "cat", "cats", 3, false},
        {"an apostrophe typed matches the line's", "o'clock", "o'clock", 6, true},
        {"an apostrophe left out still matches", "o'clock", "oclock", 6, true},
        {"an apostrophe typed that the line lacks", "oclock", "o'clock", 6, true},
        {"a skipped character in the line", "o.clock", "oclock", 6, true},
        {"typed lower case matches an upper-case line", "Cat", "cat", 3, true},
        {"typed upper case must match exactly", "cat", "Cat", 0, false},
        {"a pattern character matches nothing", "cat", "ca*", 0, false},
        {"differs in the middle", "cart", "cat", 2, false},
        {"empty typed text", "cat", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        bool equal = !c.equal;
        EXPECT_EQ(MatchTyped(c.line, c.typed, &equal, WordRule::kAscii), c.matched);
        EXPECT_EQ(equal, c.equal);
    }
}

TEST(BasicMatch, BestLine_PrefersExactThenNearThenLongestPartial)
{
    struct Case {
        const char* why;
        std::vector<std::string> lines;
        const char* typed;
        int best;
    };
    const Case cases[] = {
        {"the equal line", {"ca", "cat", "catalog"}, "cat", 1},
        {"the first line covering all typed text", {"catalog", "caterpillar"}, "cat", 0},
        {"a later equal line wins over a covering one", {"catalog", "cat"}, "cat", 1},
        {"a line one short of the typed text", {"ca", "cb"}, "cat", 0},
        {"of two lines one short of the typed text, the last", {"Cat", "cat"}, "catx", 1},
        // Lines equal once skipped characters are left out: the typed text itself wins.
        {"the word typed before a later word with an apostrophe", {"se't", "set", "set'"}, "set", 1},
        {"the word typed after an earlier word without it", {"se't", "set", "set'"}, "set'", 2},
        {"the word typed first", {"se't", "set", "set'"}, "se't", 0},
        {"no such word: the line equal without its apostrophe", {"o'clock"}, "oclock", 0},
        {"the same bytes before a case difference", {"cat", "Cat"}, "cat", 0},
        {"a case difference before a skipped character", {"Cat", "ca't"}, "cat", 0},
        {"two lines equal but for skipped characters: the last", {"ca't", "c'at"}, "cat", 1},
        {"the longest partial match", {"dog", "cart", "cab"}, "cat", 1},
        {"nothing matches", {"dog", "emu"}, "cat", -1},
        {"a pattern selects nothing", {"cat"}, "c?t", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(BestLine(c.lines, c.typed, WordRule::kAscii), c.best);
    }
    // Only the first 200 lines are looked at.
    std::vector<std::string> many(250, "dog");
    many[220] = "cat";
    EXPECT_EQ(BestLine(many, "cat", WordRule::kAscii), -1);
    many[199] = "cat";
    EXPECT_EQ(BestLine(many, "cat", WordRule::kAscii), 199);
}

TEST(BasicMatch, SplitWordList_KeepsBlanksAndDropsEmptyPieces)
{
    EXPECT_EQ(SplitWordList("dog,cat"), (std::vector<std::string>{"dog", "cat"}));
    EXPECT_EQ(SplitWordList("dog, cat"), (std::vector<std::string>{"dog", " cat"}));
    EXPECT_EQ(SplitWordList(",dog,,cat,"), (std::vector<std::string>{"dog", "cat"}));
    EXPECT_EQ(SplitWordList(","), std::vector<std::string>{});
    EXPECT_EQ(LowerCase("DoG's", WordRule::kAscii), "dog's");
}

// A UTF-8 dictionary's words are lower-cased by character, in every script: the highlighted
// words of a text search match the entry's text whatever capitals were typed.
TEST(BasicMatch, UnicodeDictionary_LowersAndMatchesCapitalsOfEveryScript)
{
    EXPECT_EQ(LowerCase("ДОМ", WordRule::kUnicode), "дом");
    EXPECT_EQ(LowerCase("ΣΠΊΤΙ Ok", WordRule::kUnicode), "σπίτι ok");
    // The type-ahead selects the word typed in capitals.
    EXPECT_EQ(BestLine({"дно", "дом", "домик"}, "ДОМ", WordRule::kUnicode), 1);
    EXPECT_EQ(BestLine({"дно", "дом", "домик"}, "ДОМИ", WordRule::kUnicode), 2);
}

// The type-ahead is as tolerant of accents as the look-up a Return makes: the word typed
// without its accents is selected, not a longer one whose unaccented letters match more bytes.
TEST(BasicMatch, UnicodeDictionary_TypedWithoutAccentsSelectsTheAccentedWord)
{
    const std::vector<std::string> greek = {"σπιρτόκουτο", "σπίτι", "σπιτόγατος"};
    EXPECT_EQ(BestLine(greek, "σπιτι", WordRule::kUnicode), 1);
    EXPECT_EQ(BestLine(greek, "ΣΠΙΤΙ", WordRule::kUnicode), 1);
    EXPECT_EQ(BestLine(greek, "σπιτο", WordRule::kUnicode), 2) << "the first letters typed in full";
    EXPECT_EQ(BestLine({"rada", "řeka", "řekl"}, "reka", WordRule::kUnicode), 1);
    // Typed with its accent, the accented word is preferred to an unaccented twin.
    EXPECT_EQ(BestLine({"ano", "año"}, "año", WordRule::kUnicode), 1);
    EXPECT_EQ(BestLine({"ano", "año"}, "ano", WordRule::kUnicode), 0);
    // A word one letter shorter than the typed text is the nearest.
    EXPECT_EQ(BestLine({"домик", "дом"}, "дома", WordRule::kUnicode), 1);
    bool equal = false;
    EXPECT_EQ(MatchTyped("σπίτι", "σπιτ", &equal, WordRule::kUnicode), 4) << "characters, not bytes";
    EXPECT_FALSE(equal);
}

// Letters a plain keyboard lacks are typed as the letters they are made of or written on: the
// ligature for its two letters, a language's own letters (Polish l with stroke, Turkish u with
// diaeresis) for the plain ones. The word a reader means is selected, not the nearest bytes.
TEST(BasicMatch, FoldedLettersSelectTheWordMeant)
{
    struct Case {
        const char* why;
        WordRule rule;
        std::vector<std::string> lines;
        const char* typed;
        int best;
    };
    const Case cases[] = {
        {"a French ligature typed as its letters", WordRule::kWestern,
         {"cobaye", "c\x9Cur", "cote"}, "coeur", 1},
        {"the ligature typed against the letters", WordRule::kWestern,
         {"coda", "coeur"}, "c\x9Cur", 1},
        {"a Western accent left out", WordRule::kWestern, {"etable", "\xE9t\xE9"}, "ete", 1},
        {"a typed capital still matches only itself", WordRule::kWestern,
         {"cobaye", "c\x9Cur"}, "cOeur", 0},
        {"a ligature in a UTF-8 dictionary", WordRule::kUnicode, {"cobaye", "cœur"}, "coeur", 1},
        {"Polish letters of their own", WordRule::kUnicode, {"zoo", "złoto", "żółw"}, "zolw", 2},
        {"Polish in capitals", WordRule::kUnicode, {"zoo", "złoto", "żółw"}, "ZOLW", 2},
        {"a Turkish letter of its own", WordRule::kUnicode, {"guru", "güzel"}, "guzel", 1},
        {"the sharp s typed as two", WordRule::kUnicode, {"strasse", "straße"}, "strasse", 0},
        {"two typed s against the sharp s", WordRule::kUnicode, {"stras", "straße"}, "strasse", 1},
        {"an umlaut typed means its own words", WordRule::kWestern, {"arg", "\xC4rger"}, "\xE4r", 1},
        {"an accent typed in a UTF-8 dictionary", WordRule::kUnicode, {"zapas", "ząb"}, "zą", 1},
        {"no accent typed: the plain word first", WordRule::kUnicode, {"ząb", "zapas"}, "za", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(BestLine(c.lines, c.typed, c.rule), c.best);
    }
    bool equal = false;
    EXPECT_EQ(MatchTyped("c\x9Cur", "coe", &equal, WordRule::kWestern), 3)
        << "the ligature counts the typed letters it stands for";
}

} // namespace
