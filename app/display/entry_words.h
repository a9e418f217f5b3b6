// entry_words.h: the entry display's words and where its lines may break. A word is a run of
// letters and the marks on them (vkochar/letters.h, the rule every part of the program
// shares): under kUnicode the text's UTF-8 characters, under kWestern the code page's bytes in
// the text faces (the other faces map bytes past ASCII to symbols of their own), and under
// kAscii, as in every face, the ASCII letters, as the dictionary's own words count them.
// Digits stand alone, as punctuation does: a number at the end of a line hangs into the margin.
// Lines break after blanks, and in UTF-8 text also wherever ICU's line iterator allows (UAX #14
// with its dictionaries): between ideographs, between the words of Thai, Lao, Khmer and
// Burmese, which leave no blank between them.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/word_rule.h"

namespace entry_words {

// Whether the character at text[at] of a dictionary written under rule belongs to a word, in
// the font fontIndex; *length is set to its bytes (a UTF-8 character whole under kUnicode,
// else one byte; a malformed byte alone).
bool IsWordCharacterAt(std::string_view text, std::size_t at, int fontIndex, WordRule rule,
                       std::size_t* length);
// Whether the character that ends where text[at] begins belongs to a word (false at 0).
bool IsWordCharacterBefore(std::string_view text, std::size_t at, int fontIndex, WordRule rule);

// The places in a UTF-8 text where a line may break, by ICU's line iterator. The display
// text's style bytes count as marks of the character before them, so that a style byte goes
// with its word.
class LineBreaks {
public:
    explicit LineBreaks(std::string_view utf8);
    // Whether a line may break before text[offset] (false at 0 and past the end).
    bool At(std::size_t offset) const
    {
        return offset < itsBreaks.size() && itsBreaks[offset] != 0;
    }

private:
    std::vector<char> itsBreaks; // one a byte of the text
};

} // namespace entry_words
