// word_sort.h: sorting many words into the order the writer files them in, the loose order
// of the rules it writes by (word_order.h). Under a collation, comparing two words through ICU
// costs far more than comparing bytes, and a sort compares each word some twenty times: each word's
// collation key is made once instead, and the keys are compared.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/word_order.h"
#include "engine/wordindex.h"
#include "tools/dictwriter/parallel.h"

namespace dictwriter {

// The keys of a big word list take seconds on one core: the writer makes them in jobs of this
// many words on a few threads.
inline constexpr std::size_t kKeysPerJob = 4096;
inline constexpr std::size_t kKeyingThreads = 4;
// Room made for each collation key: about what a word of a dozen letters needs.
inline constexpr std::size_t kKeyBytes = 40;

// Sorts positions by the byte string each stands for (bytes(p), which holds no 0 byte),
// those with equal strings by tied(a, b), as a stable sort would. Each position sorts beside
// its string's first eight bytes as one number, which decide most comparisons without reaching
// the string itself: the zeros that pad a short one order it as the whole string would.
template <typename Position, typename Bytes, typename Tied>
void sort_by_bytes(std::vector<Position>* positions, Bytes bytes, Tied tied)
{
    struct Sorted {
        std::uint64_t head;
        Position position;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(positions->size());
    for (const Position p : *positions) {
        const std::string_view b = bytes(p);
        std::uint64_t head = 0;
        for (std::size_t k = 0; k < 8; ++k)
            head = head << 8 | (k < b.size() ? static_cast<unsigned char>(b[k]) : 0u);
        sorted.push_back({head, p});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Sorted& x, const Sorted& y) {
        if (x.head != y.head)
            return x.head < y.head;
        const int c = bytes(x.position).compare(bytes(y.position));
        return c != 0 ? c < 0 : tied(x.position, y.position);
    });
    for (std::size_t i = 0; i < sorted.size(); ++i)
        (*positions)[i] = sorted[i].position;
}

// sort_loose by bytes: the loose order compares the words' loose forms (each byte's, those
// of the bytes it skips left out) as bytes, so each word's form is made once, instead of
// twice in each of some twenty comparisons. A form holds no 0 byte.
template <typename Position, typename Word, typename Tie>
void sort_by_loose_forms(std::vector<Position>* positions, const WordRules& rules, Word word,
                         Tie tie)
{
    const unsigned char* const loose = rules.loose();
    const std::size_t count = positions->size();
    std::string forms;
    std::vector<std::uint32_t> ends(count);
    for (std::size_t i = 0; i < count; ++i) {
        // As the comparison reads a word: up to its terminator.
        const std::string& written = word(i);
        for (const char* c = written.c_str(); *c != 0; ++c) {
            const unsigned char form = loose[static_cast<unsigned char>(*c)];
            if (form != 0)
                forms.push_back(static_cast<char>(form));
        }
        ends[i] = static_cast<std::uint32_t>(forms.size());
    }
    const auto form = [&](Position p) {
        const std::uint32_t start = p == 0 ? 0 : ends[p - 1];
        return std::string_view(forms).substr(start, ends[p] - start);
    };
    sort_by_bytes(positions, form, tie);
}

// Sorts positions (the numbers 0 to size - 1, each an index into the words) by their words in
// the loose order of rules, positions whose words compare equal by tie(a, b), then as they stand.
// Under a collation, words it holds equal are ordered by it at full strength before tie decides, so
// that a list in the index's order is in ICU's order. word(i)
// gives the i-th word as a std::string.
template <typename Position, typename Word, typename Tie>
void sort_loose(std::vector<Position>* positions, const WordRules& rules, Word word, Tie tie)
{
    if (rules.collation() == nullptr && !rules.unicode()) {
        sort_by_loose_forms(positions, rules, word, tie);
        return;
    }
    if (rules.collation() == nullptr) {
        std::stable_sort(positions->begin(), positions->end(), [&](Position a, Position b) {
            const int c = ::loose_compare(word(a).c_str(), word(b).c_str(), rules);
            return c != 0 ? c < 0 : tie(a, b);
        });
        return;
    }
    // The keys, made on a few threads, lie end to end in one text a job, each ended by a 0 (a
    // key holds none). The texts are made here, on this thread: what another thread makes
    // stays in its own heap once freed, and the writer's peak would grow by the keys.
    const std::size_t count = positions->size();
    std::vector<std::string> texts((count + kKeysPerJob - 1) / kKeysPerJob);
    for (std::string& text : texts)
        text.reserve(kKeysPerJob * kKeyBytes);
    struct Keying {
        std::vector<std::string>* texts;
        const Word* word;
        std::size_t count;
        const WordRules* rules;
    };
    Keying keying{&texts, &word, count, &rules};
    const auto job = [](std::size_t number, void* given) {
        const Keying& k = *static_cast<Keying*>(given);
        std::string& text = (*k.texts)[number];
        const std::size_t end = std::min(k.count, (number + 1) * kKeysPerJob);
        for (std::size_t i = number * kKeysPerJob; i < end; ++i) {
            text += collation_key((*k.word)(i).c_str(), *k.rules);
            text += '\0';
        }
    };
    run_parallel(texts.size(), job, &keying, kKeyingThreads);
    std::vector<std::string_view> keys;
    keys.reserve(count);
    for (const std::string& text : texts)
        for (std::size_t at = 0; at < text.size(); at = text.find('\0', at) + 1)
            keys.push_back(std::string_view(text).substr(at, text.find('\0', at) - at));
    sort_by_bytes(
        positions, [&keys](Position p) { return keys[p]; },
        [&](Position a, Position b) {
            const int full = fully_collated_compare(word(a).c_str(), word(b).c_str(), rules);
            return full != 0 ? full < 0 : tie(a, b);
        });
}

} // namespace dictwriter
