// word_sort.h: sorting many words into the order the writer files them in, the loose order
// in force (word_order.h). Under a collation, comparing two words through ICU costs far more
// than comparing bytes, and a sort compares each word some twenty times: each word's
// collation key is made once instead, and the keys are compared.
#pragma once
#include <algorithm>
#include <cstdint>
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
    // Each position sorts beside its key's first eight bytes, which decide most comparisons
    // without reaching the key itself. A key holds no 0 byte, so the zeros that pad a short
    // one order it as the whole key would.
    struct Sorted {
        std::uint64_t head;
        Position position;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(positions->size());
    for (const Position p : *positions) {
        std::uint64_t head = 0;
        const std::string& key = keys[p];
        for (std::size_t k = 0; k < 8; ++k)
            head = head << 8 | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
        sorted.push_back({head, p});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Sorted& a, const Sorted& b) {
        if (a.head != b.head)
            return a.head < b.head;
        const int c = keys[a.position].compare(keys[b.position]);
        return c != 0 ? c < 0 : tie(a.position, b.position);
    });
    for (std::size_t i = 0; i < sorted.size(); ++i)
        (*positions)[i] = sorted[i].position;
}

} // namespace dictwriter
