// selection_words_test.cpp: a selection made in another program, as its look-up takes it: the
// blanks and punctuation around it go, in any script; its first word; its length in
// characters; and the word in a Western dictionary's code page, or none when that code page
// lacks one of its characters.
#include <gtest/gtest.h>

#include <string>

#include "app/settings/selection_words.h"

namespace {

TEST(SelectionWords, TrimsBlanksAndPunctuationAroundInAnyScript)
{
    struct Case {
        const char* why;
        std::string selected, phrase, firstWord;
        std::size_t characters;
    };
    const Case cases[] = {
        {"a word selected with its comma and the line's end", "cat,\n", "cat", "cat", 3},
        {"quotes and a full stop around it", "  \"cat.\"  ", "cat", "cat", 3},
        {"curly quotes and a no-break space", "\u00A0\u201Ccat\u201D", "cat", "cat", 3},
        {"a phrase keeps its inner blanks; its first word drops its comma",
         "(ice, cream)", "ice, cream", "ice", 10},
        {"an apostrophe inside a word stays", "'don't'", "don't", "don't", 5},
        {"Greek with its question mark (U+037E)", "σπίτι\u037E", "σπίτι", "σπίτι", 5},
        {"Japanese with its full stop", "「猫」。", "猫", "猫", 1},
        {"Arabic with its comma", "، قطة", "قطة", "قطة", 3},
        {"nothing but blanks and punctuation", " \t...\n", "", "", 0},
        {"empty", "", "", "", 0},
        {"a byte that starts no character is kept as one", "caf\xE9", "caf\xE9", "caf\xE9", 4},
        {"the NUL some programs end their selection with", std::string("cat\0", 4), "cat", "cat",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const SelectedWords words = ReadSelectedWords(c.selected);
        EXPECT_EQ(words.phrase, c.phrase);
        EXPECT_EQ(words.firstWord, c.firstWord);
        EXPECT_EQ(words.characters, c.characters);
    }
}

TEST(SelectionWords, BecomesTheDictionarysWord)
{
    struct Case {
        const char* why;
        WordRule rule;
        std::string utf8, word;
    };
    const Case cases[] = {
        {"a Unicode dictionary takes the UTF-8 as it is", WordRule::kUnicode, "σπίτι", "σπίτι"},
        {"a Western dictionary its Windows-1252", WordRule::kWestern, "café", "caf\xE9"},
        {"the euro sign is a Windows-1252 byte", WordRule::kWestern, "\u20AC", "\x80"},
        {"a character Windows-1252 lacks: no word", WordRule::kWestern, "σπίτι", ""},
        // The five bytes the code page leaves unassigned stand for no character: the C1
        // controls of their numbers do not become them.
        {"a C1 control: no word", WordRule::kWestern, "a\u0081b", ""},
        {"a byte that is no UTF-8: no word", WordRule::kWestern, "caf\xE9", ""},
        {"ASCII is ASCII", WordRule::kAscii, "cat", "cat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SelectedDictionaryWord(c.utf8, c.rule), c.word);
    }
}

} // namespace
