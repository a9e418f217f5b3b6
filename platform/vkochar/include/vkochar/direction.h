// direction.h: which way a character reads, for every part of the program that asks where a
// paragraph or a word starts (the edit field, the text edit, the entry painter): the
// strong direction of ICU's bidirectional class. How a line's runs are then ordered is the
// bidirectional algorithm's, in the font layer and the painter.
#pragma once

namespace vkochar {

enum class Direction {
    kNeutral,     // digits, blanks, punctuation, marks, symbols: they take their neighbours'
    kLeftToRight, // Latin, Greek, Cyrillic, CJK, Thai ...
    kRightToLeft, // Hebrew, Arabic, Syriac, Thaana ...
};

// The strong direction of a character (bidirectional class L, or R and AL), else kNeutral.
Direction strong_direction(char32_t code) noexcept;

} // namespace vkochar
