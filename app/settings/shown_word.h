// shown_word.h: a dictionary's words where they meet the toolkit. The toolkit's texts
// are Windows-1252; a dictionary written under WordRule::kUnicode holds UTF-8, which goes to a
// list, a title or a menu as marked text (vkobase/name_text.h), drawn by the font layer in its
// own script. What comes back from the toolkit (the search field, a list's line, a pasted
// word) is Windows-1252 with marked runs, and becomes the dictionary's UTF-8 again before it
// is searched. Under the other rules the words are Windows-1252 themselves and pass as they are.
#pragma once

#include <cstddef>
#include <string>

#include "engine/word_rule.h"

// A word of a dictionary written by rule as the toolkit shows it: under kUnicode marked when
// it is UTF-8 holding a character past ASCII, else as it is.
std::string ShownWord(const std::string& word, WordRule rule);

// A text from the toolkit as a word of a dictionary written by rule: under kUnicode each
// Windows-1252 byte becomes its character in UTF-8 and a marked run its own UTF-8, the marks
// left out; else as it is.
std::string DictionaryWord(const std::string& shown, WordRule rule);

// Whether DictionaryWord(shown, rule) is empty, asked without making it: the pages ask it of
// their fields on every key typed.
bool DictionaryWordEmpty(const std::string& shown, WordRule rule);

// A UTF-8 text as the words of a dictionary written by rule: itself under kUnicode, else in
// the code page. False (and *out empty) when the code page cannot hold one of its characters.
bool WordInRule(const std::string& utf8, WordRule rule, std::string* out);

// The first count characters of a UTF-8 word (all of it when it holds fewer): a cut that
// never parts a character.
std::string FirstCharacters(const std::string& utf8, std::size_t count);

// The characters a UTF-8 word holds (a byte that starts no valid character counts as one).
std::size_t CharacterCount(const std::string& utf8);
