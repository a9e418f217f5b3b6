// typed_word.h: the word of an index that a typed text names. A reader types a word as it
// comes: in capitals, without the accents or the letters of a language whose keyboard they
// lack ("zolw", "guzel", "coeur"). The look-ups of the entry words and of the query's terms
// take the index's own word for it, the nearest in form first.
#pragma once
#include <string>

struct DictionaryState;

// The word of index_code (a word-block index of dictionary) that text names, in
// this order: text lower-cased by the word rule (as the indexes file words), text as typed,
// the first word that differs from it only in case; then, under the word rule kUnicode or a
// collation, the first word equal to it once accents are left aside (by the loose forms, or
// the collation at primary strength); then, in the entry words ("va") under any rule but
// kAscii, the first word plainly equal to it (word_order.h, plainly_equal: the letters a
// language counts of its own folded too), read through the whole index. A text with a
// pattern character (wordkeys.h, kPatternChars) names only a word spelt as it is. Empty when
// none is, when text is no word an index can hold, or when the index is unknown or empty.
std::string typed_word(DictionaryState& dictionary, const char* text, const char* index_code);
