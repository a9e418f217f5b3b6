// selection_words.h: what the user selected in another program, as the selection's look-up
// takes it: the text with the blanks and punctuation around it left out (a word selected with
// its comma, its quotes or the line's end), its first word, and its length in characters, all
// by ICU's character properties, so that text in any script is read alike.
#pragma once

#include <cstddef>
#include <string>

#include "engine/word_rule.h"

struct SelectedWords {
    std::string phrase;     // UTF-8, trimmed; empty when nothing but blanks and punctuation
    std::string firstWord;  // its first word, equal to phrase when it holds one word
    std::size_t characters = 0; // code points of phrase
};

// The words of a selection given as UTF-8 (a byte that starts no valid character counts as a
// character of its own and is kept).
SelectedWords ReadSelectedWords(const std::string& utf8);

// A UTF-8 text as a word of a dictionary written by rule: under kUnicode as it is, else in
// Windows-1252; empty when that code page lacks one of its characters (no word of such a
// dictionary holds it).
std::string SelectedDictionaryWord(const std::string& utf8, WordRule rule);
