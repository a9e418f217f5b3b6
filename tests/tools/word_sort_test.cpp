// word_sort_test.cpp: the writer's sort of words by a collation, against a plain sort of
// their collation keys.
#include "tools/dictwriter/word_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/word_order.h"
#include "engine/word_rule.h"

namespace {

// Words whose keys share their first eight bytes and part only later, short words, and
// words whose keys are equal (case and punctuation aside), left to the tie, which puts the
// later position first.
TEST(WordSortTest, CollatedOrderMatchesTheKeysCompared)
{
    const ScopedWordRule rule(WordRule::kUnicode);
    const ScopedWordOrder order(language_number("de"));
    std::vector<std::string> words = {"Verantwortungsbewusstsein",
                                      "Verantwortungsbereich",
                                      "verantwortung",
                                      "Verantwortung",
                                      "ver",
                                      "Ver",
                                      "vér",
                                      "ve",
                                      "v",
                                      "Straße",
                                      "strasse",
                                      "Strasse",
                                      "Staat",
                                      "stab",
                                      "ab",
                                      "a-b",
                                      "A.B.",
                                      "abc",
                                      "äbc",
                                      "abcdefgh",
                                      "abcdefghi",
                                      "abcdefgh-i",
                                      "abcdefgz",
                                      "zz",
                                      "Zz",
                                      "zzzzzzzzzzzz",
                                      "zzzzzzzz",
                                      "Öl",
                                      "ol",
                                      "öl"};
    std::mt19937 rng(7);
    const std::vector<std::string> letters = {"a", "ä", "b", "e", "é", "o",
                                              "ö", "s", "ß", "u", "ü"};
    for (int i = 0; i < 400; ++i) {
        std::string word = i % 2 == 0 ? "verantwort" : "Verantwort";
        for (std::size_t k = rng() % 4; k > 0; --k)
            word += letters[rng() % letters.size()];
        words.push_back(word);
    }
    std::vector<std::uint32_t> positions(words.size());
    std::iota(positions.begin(), positions.end(), 0u);
    std::shuffle(positions.begin(), positions.end(), rng);
    std::vector<std::uint32_t> expected = positions;
    const auto later_first = [](std::uint32_t a, std::uint32_t b) { return a > b; };
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = collation_key(words[a].c_str()).compare(collation_key(words[b].c_str()));
        return c != 0 ? c < 0 : later_first(a, b);
    });
    dictwriter::sort_loose(
        &positions, [&](std::uint32_t w) -> const std::string& { return words[w]; }, later_first);
    std::vector<std::string> got, wanted;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        got.push_back(words[positions[i]] + " #" + std::to_string(positions[i]));
        wanted.push_back(words[expected[i]] + " #" + std::to_string(expected[i]));
    }
    EXPECT_EQ(got, wanted);
}

} // namespace
