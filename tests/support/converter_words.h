// converter_words.h: the words the converter cuts a text into for the engine's indexes, in
// order; what the tests hold the painter and the converted files to.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/dictimport/body_text.h"

namespace test_support {

// text is UTF-8 when utf8, else Windows-1252, as the dictionary's word rule says.
inline std::vector<std::string> ConverterWords(std::string_view text, bool utf8)
{
    std::vector<std::string> words;
    const auto take = [&](std::string_view word) { words.emplace_back(word); };
    if (utf8)
        dictimport::for_each_unicode_text_word(text, take);
    else
        dictimport::for_each_text_word(text, take);
    return words;
}

} // namespace test_support
