// Tests of what a letter and a word character are, in every script: ICU's properties.
#include "vkochar/letters.h"

#include <gtest/gtest.h>

namespace {

TEST(Letters, LettersAndWordCharactersOfEveryScript)
{
    struct Case {
        const char* why;
        char32_t code;
        // The default initializer lets two-value cases leave digit false, so only the Arabic-Indic
        // digit sets it.
        bool letter, word, digit = false;
    };
    // The prolonged sound mark counts as a letter, while Thai vowel signs and tone marks count
    // only as word characters.
    const Case cases[] = {
        {"Cyrillic Zhe", U'Ж', true, true},
        {"a Thai consonant", U'\u0E20', true, true},
        {"a Thai vowel sign above", U'\u0E31', false, true},
        {"a Thai tone mark", U'\u0E48', false, true},
        {"a combining acute accent", U'\u0301', false, true},
        {"a Devanagari vowel sign", U'\u093F', false, true},
        {"a kanji", U'日', true, true},
        {"the prolonged sound mark", U'ー', true, true},
        {"an Arabic-Indic digit", U'\u0663', false, true, true},
        {"a letter above U+FFFF", U'\U00010400', true, true},
        {"the multiplication sign", U'×', false, false},
        {"the division sign", U'÷', false, false},
        {"a right single quote", U'\u2019', false, false},
        {"an ideographic full stop", U'。', false, false},
        {"a blank", U' ', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(vkochar::is_letter(c.code), c.letter);
        EXPECT_EQ(vkochar::is_word_character(c.code), c.word);
        // The mark expectation comes from the other three flags. U+0E31 is a word character, not a
        // letter and not a digit, so it should be a mark. U+0663 is a digit and so should not be.
        EXPECT_EQ(vkochar::is_mark(c.code), c.word && !c.letter && !c.digit);
    }
}

} // namespace
