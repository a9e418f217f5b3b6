// shown_word_test.cpp: a dictionary's words to the toolkit and back. Under kUnicode a word in
// another script is marked and comes back as its UTF-8; a Windows-1252 byte typed into the
// field becomes its character; under the other rules nothing changes.
#include <gtest/gtest.h>

#include <string>

#include "app/settings/shown_word.h"
#include "vkobase/name_text.h"

namespace {

namespace nt = vkobase::name_text;

TEST(ShownWord, MarksOnlyUtf8BeyondAsciiOfAUnicodeDictionary)
{
    struct Case {
        const char* why;
        WordRule rule;
        std::string word, shown;
    };
    const Case cases[] = {
        {"ASCII stays as it is, blanks and all", WordRule::kUnicode, "ice cream", "ice cream"},
        {"Cyrillic is marked", WordRule::kUnicode, "дом", nt::marked("дом")},
        {"a word of a Western dictionary kept in a history is not UTF-8", WordRule::kUnicode,
         "caf\xE9", "caf\xE9"},
        {"nor is one whose first bytes happen to read as UTF-8", WordRule::kUnicode,
         "\xC3\xA9t\xE9", "\xC3\xA9t\xE9"},
        {"copied lines keep their ends and tabs outside the marks", WordRule::kUnicode,
         "дом\n\tσπίτι", nt::marked("дом") + "\n\t" + nt::marked("σπίτι")},
        {"a Western dictionary's word is its code page", WordRule::kWestern, "caf\xE9",
         "caf\xE9"},
        // The font layer orders each marked stretch on its own: a direction control of the
        // word reaches its number no more.
        {"a homograph number follows the marks", WordRule::kUnicode, "дом[12]",
         nt::marked("дом") + "[12]"},
        {"a bracket that holds no number is the word's", WordRule::kUnicode, "дом[a]",
         nt::marked("дом[a]")},
        {"a word that is a number in brackets is a word", WordRule::kUnicode, "[2]дом",
         nt::marked("[2]дом")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ShownWord(c.word, c.rule), c.shown);
    }
    EXPECT_EQ(DictionaryWord(nt::marked("дом") + "[12]", WordRule::kUnicode), "дом[12]")
        << "the number is read back with its word";
}

TEST(DictionaryWord, TakesTheFieldsTextAsTheDictionarysCharacters)
{
    struct Case {
        const char* why;
        WordRule rule;
        std::string field, word;
    };
    const Case cases[] = {
        {"a marked word", WordRule::kUnicode, nt::marked("日本"), "日本"},
        {"Windows-1252 letters typed", WordRule::kUnicode, "caf\xE9 \x80", "café €"},
        {"typed and marked together", WordRule::kUnicode, "\xC9t" + nt::marked("ü"), "Étü"},
        {"a Western dictionary takes the code page", WordRule::kWestern, "caf\xE9", "caf\xE9"},
        {"an empty field", WordRule::kUnicode, "", ""},
        {"marks around nothing are no word", WordRule::kUnicode,
         std::string{nt::kBegin, nt::kEnd, nt::kBegin, nt::kEnd}, ""},
        {"a Western dictionary takes the marks as they are", WordRule::kWestern,
         std::string{nt::kBegin, nt::kEnd}, std::string{nt::kBegin, nt::kEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(DictionaryWord(c.field, c.rule), c.word);
        EXPECT_EQ(DictionaryWordEmpty(c.field, c.rule), c.word.empty());
    }
}

TEST(FirstCharacters, CutsAfterAWholeCharacter)
{
    EXPECT_EQ(FirstCharacters("σπίτι", 3), "σπί");
    EXPECT_EQ(FirstCharacters("дом", 5), "дом");
    EXPECT_EQ(FirstCharacters("caf\xE9s", 4), "caf\xE9") << "a byte of the code page is one";
    EXPECT_EQ(CharacterCount("日本語 x"), 5U);
}

} // namespace
