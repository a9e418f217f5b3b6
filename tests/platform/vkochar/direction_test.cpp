// Tests of a character's strong direction, which the edit field, the text edit and the entry
// painter ask to know where a paragraph or a word starts.
#include "vkochar/direction.h"

#include <gtest/gtest.h>

namespace {

using vkochar::Direction;

TEST(Direction, LettersHaveOneTheRestNone)
{
    struct Case {
        const char* why;
        char32_t code;
        Direction direction;
    };
    const Case cases[] = {
        {"a Latin letter", U'a', Direction::kLeftToRight},
        {"a kanji", U'日', Direction::kLeftToRight},
        {"a Hebrew letter", U'א', Direction::kRightToLeft},
        {"an Arabic letter", U'ك', Direction::kRightToLeft},
        {"a Syriac letter", U'\u0710', Direction::kRightToLeft},
        {"a digit", U'7', Direction::kNeutral},
        {"an Arabic-Indic digit", U'\u0663', Direction::kNeutral},
        {"a blank", U' ', Direction::kNeutral},
        {"a comma", U',', Direction::kNeutral},
        {"a combining accent", U'\u0301', Direction::kNeutral},
        {"the euro sign", U'€', Direction::kNeutral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(vkochar::strong_direction(c.code), c.direction);
    }
}

} // namespace
