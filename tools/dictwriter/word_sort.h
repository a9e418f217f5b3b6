// word_sort.h: sorting many words into the order the writer files them in, the loose order
// in force (word_order.h). Under a collation, comparing two words through ICU costs far more
// than comparing bytes, and a sort compares each word some twenty times: each word's
// collation key is made once instead, and the keys are compared.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/word_order.h"
#include "engine/wordindex.h"

namespace dictwriter {

// Sorts positions (the numbers 0 to size - 1, each an index into the words) by their words in
// loose order, positions whose words compare equal by tie(a, b), then as they stand. word(i)
// gives the i-th word as a std::string.
template <typename Position, typename Word, typename Tie>
void sort_loose(std::vector<Position>* positions, Word word, Tie tie)
{
    if (word_order() == 0) {
        std::stable_sort(positions->begin(), positions->end(), [&](Position a, Position b) {
            const int c = ::loose_compare(word(a).c_str(), word(b).c_str());
            return c != 0 ? c < 0 : tie(a, b);
        });
        return;
    }
    std::vector<std::string> keys(positions->size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = collation_key(word(i).c_str());
    std::stable_sort(positions->begin(), positions->end(), [&](Position a, Position b) {
        const int c = keys[a].compare(keys[b]);
        return c != 0 ? c < 0 : tie(a, b);
    });
}

} // namespace dictwriter
