// word_forms.h: the forms a converted dictionary's words and texts take: Windows-1252 or
// UTF-8 text, a word that fits an index or is shortened to fit, the head-word index's names
// without brackets, and a dictd text's head word. Each of these is a rule the builder and the
// writer of the description must agree on.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/wordindex.h"
#include "tools/dictimport/converter.h"

namespace dictimport {

// Frees what value holds. Assigning an empty value is not enough: a string moved into
// keeps its own buffer when the one moved from is short.
template <typename T> void release(T& value)
{
    const T released = std::move(value);
}

// Whether an index word is a dictd meta entry's (00-database-short and the like).
bool is_meta_word(const std::string& word);
// The text of a dictd meta entry without the word that dictfmt writes first, each line
// trimmed.
std::string meta_text(const std::string& raw, const std::string& word);

// Text as UTF-8, every character as it is written, control characters (but for line ends
// when kept) as blanks: the texts of a description in UTF-8.
std::string to_utf8_text(const std::string& bytes, bool keep_newlines);
// Whether Windows-1252 holds every character of the text.
bool fits_cp1252(const std::string& bytes);
// Windows-1252 of UTF-8 text; characters it cannot hold become '?', controls blanks.
std::string to_cp1252_text(const std::string& utf8, bool keep_newlines);
// Windows-1252 of a word, or false with the script of its first character it cannot hold.
bool word_in_cp1252(const std::u32string& word, std::string* out, const char** script);

// The most bytes a UTF-8 word takes in an index (it holds at most kMaxWordBytes characters).
inline constexpr std::size_t kMaxUtf8WordBytes = kWordBufferSize - 1;
// Whether a word fits an index: at most kMaxWordBytes bytes, or written in UTF-8 that many
// characters.
bool fits(const std::string& word, bool utf8);
// Cuts a word to at most max bytes (UTF-8: characters, leaving room for max bytes less
// kMaxWordBytes after it), marking the cut with an ellipsis.
std::string shortened(const std::string& word, std::size_t max, bool utf8);
// Cuts a word to at most max bytes, after a whole character, marking the cut with an ellipsis.
std::string cut_to(const std::string& word, std::size_t max, bool utf8);
// The word as the head-word index names it: its brackets shown as parentheses, since '['
// starts a homograph number there ("cat[2]").
std::string without_brackets(std::string word);
// The word before its homograph number.
std::string cut_at_bracket(std::string_view word);
// The order of the head-word index under rules: loose, then by bytes.
bool before(const std::string& a, const std::string& b, const WordRules& rules);

} // namespace dictimport
