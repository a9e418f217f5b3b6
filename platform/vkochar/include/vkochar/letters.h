// letters.h: what a letter is and what belongs to a word, for every part of the program: the
// search field's word moves, the engine's words and the entry painter's runs ask the same
// question here, of a code point or (cp1252.h) of a byte of the code page. The answers are
// ICU's character properties, so that every script is read alike.
#pragma once

namespace vkochar {

// A letter of any script: general category L (Škoda's Š, œ, ª, the kana's ー; not × or ÷).
bool is_letter(char32_t code) noexcept;

// A mark that goes with the character before it (general category M): an accent written as
// its own character, a Thai vowel or tone mark, a Devanagari vowel sign.
bool is_mark(char32_t code) noexcept;

// A character that belongs to a word: a letter, a decimal digit or a mark.
bool is_word_character(char32_t code) noexcept;

} // namespace vkochar
