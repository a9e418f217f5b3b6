// script_words.h: made-up words in another script for the engine's benchmarks, so that one
// dictionary in Latin letters and its twin in Cyrillic or kana hold the same words.
#pragma once
#include <string>

#include "vkochar/utf8.h"

namespace bench {

// The word with each Latin letter a..z as the character as many places after first (first
// 0: the word as it is).
inline std::string in_script(const std::string& latin, char32_t first)
{
    if (first == 0)
        return latin;
    std::string word;
    for (const char c : latin)
        vkochar::utf8::append(word, first + static_cast<char32_t>(c - 'a'));
    return word;
}

} // namespace bench
