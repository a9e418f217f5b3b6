// listed_words.h: the words a result list's offsets name, as the engine's tests compare them.
#pragma once
#include <string>
#include <vector>

#include "engine/resultlist.h"
#include "engine/wordindex.h"
#include "tests/support/asked_dictionary.h"

namespace test_support {

// The words at the list's offsets of the open pair's index, in list order; a marker (127)
// shown as "#".
inline std::vector<std::string> words_of(const ResultList& list)
{
    std::vector<std::string> words;
    char word[kWordBufferSize];
    for (const IdNode* node = list.values.head(); node != nullptr; node = node->next) {
        if (node->value == kMarkerValue) {
            words.push_back("#");
            continue;
        }
        get_word(test_support::asked_state(), word, sizeof word, node->value, kBlockSize);
        words.push_back(word);
    }
    return words;
}

} // namespace test_support
