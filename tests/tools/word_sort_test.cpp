// word_sort_test.cpp: the writer's sort of words by a collation, against a plain sort of
// their collation keys, and in the loose order, against a sort by the loose comparison.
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

// sort_loose over the words' positions, shuffled by rng, with the later position first among
// words it holds equal, against a stable sort by compare(a, b) (0 for equal words) with the same
// tie. Each word is named with its position, so that a failure shows the first out of place.
template <typename Compare>
void expect_sorted_as(const std::vector<std::string>& words, const WordRules& rules,
                      std::mt19937& rng, Compare compare)
{
    std::vector<std::uint32_t> positions(words.size());
    std::iota(positions.begin(), positions.end(), 0u);
    std::shuffle(positions.begin(), positions.end(), rng);
    std::vector<std::uint32_t> expected = positions;
    const auto later_first = [](std::uint32_t a, std::uint32_t b) { return a > b; };
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int compared = compare(a, b);
        return compared != 0 ? compared < 0 : later_first(a, b);
    });
    dictwriter::sort_loose(
        &positions, rules, [&](std::uint32_t w) -> const std::string& { return words[w]; },
        later_first);
    std::vector<std::string> got, wanted;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        got.push_back(words[positions[i]] + " #" + std::to_string(positions[i]));
        wanted.push_back(words[expected[i]] + " #" + std::to_string(expected[i]));
    }
    EXPECT_TRUE(got == wanted)
        << "the first difference: "
        << std::mismatch(got.begin(), got.end(), wanted.begin()).first->c_str();
}

// Words whose keys share their first eight bytes and part only later, short words, and
// words whose keys are equal (case and punctuation aside), ordered by the collation at full
// strength and, equal even so, left to the tie, which puts the later position first. The keys are
// made in jobs of 4,096 words on several threads, so the list is longer than two; its Windows-1252
// words go through each thread's own converter.
TEST(WordSortTest, CollatedOrderMatchesTheKeysCompared)
{
    struct Case {
        WordRule rule;
        std::vector<std::string> letters; // as the rule writes them
    };
    const Case cases[] = {
        {WordRule::kUnicode, {"a", "ä", "b", "e", "é", "o", "ö", "s", "ß", "u", "ü"}},
        {WordRule::kWestern,
         {"a", "\xE4", "b", "e", "\xE9", "o", "\xF6", "s", "\xDF", "u", "\xFC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        const std::unique_ptr<Collation> collation = open_collation(language_number("de"));
        const WordRules rules(c.rule, collation.get());
        std::vector<std::string> words = {"Verantwortungsbewusstsein",
                                          "Verantwortungsbereich",
                                          "verantwortung",
                                          "Verantwortung",
                                          "ver",
                                          "Ver",
                                          "ve",
                                          "v",
                                          "strasse",
                                          "Strasse",
                                          "Staat",
                                          "stab",
                                          "ab",
                                          "a-b",
                                          "A.B.",
                                          "abc",
                                          "abcdefgh",
                                          "abcdefghi",
                                          "abcdefgh-i",
                                          "abcdefgz",
                                          "zz",
                                          "Zz",
                                          "zzzzzzzzzzzz",
                                          "zzzzzzzz",
                                          "ol"};
        std::mt19937 rng(7);
        for (int i = 0; i < 10000; ++i) {
            std::string word = i % 2 == 0 ? "verantwort" : "Verantwort";
            for (std::size_t k = rng() % 4; k > 0; --k)
                word += c.letters[rng() % c.letters.size()];
            word += i % 3 == 0 ? c.letters[rng() % c.letters.size()] + "l" : "";
            words.push_back(word);
        }
        std::vector<std::string> keys;
        for (const std::string& word : words)
            keys.push_back(collation_key(word.c_str(), rules));
        expect_sorted_as(words, rules, rng, [&](std::uint32_t a, std::uint32_t b) {
            const int compared = keys[a].compare(keys[b]);
            return compared != 0
                       ? compared
                       : fully_collated_compare(words[a].c_str(), words[b].c_str(), rules);
        });
    }
}

// Without a collation the words sort by their loose forms: case and the bytes the order skips
// aside, a word before the longer ones it begins, forms that part past their first eight
// bytes, and equal forms left to the tie (the later position first).
TEST(WordSortTest, LooseOrderMatchesTheLooseComparison)
{
    for (const WordRule rule : {WordRule::kAscii, WordRule::kWestern}) {
        SCOPED_TRACE(static_cast<int>(rule));
        const WordRules rules(rule, nullptr);
        const std::vector<std::string> pieces = {"a",    "B",    "-",    "'",    ".",
                                                 " ",    "z",    "0",    "9",    "\xE4",
                                                 "\xC4", "\xDF", "\xE9", "\x7F", "\xFF"};
        std::vector<std::string> words = {
            "a",         "A",          "a-",        "ab",       "a.b", "A B", "abcdefgh",
            "abcdefghi", "abcdefgh-i", "ABCDEFGHI", "abcdefgz", "-",   ""};
        std::mt19937 rng(11);
        for (int i = 0; i < 5000; ++i) {
            std::string word = i % 2 == 0 ? "abcdefg" : "ABC-DEFG";
            for (std::size_t k = rng() % 5; k > 0; --k)
                word += pieces[rng() % pieces.size()];
            words.push_back(word);
        }
        expect_sorted_as(words, rules, rng, [&](std::uint32_t a, std::uint32_t b) {
            return loose_compare(words[a].c_str(), words[b].c_str(), rules);
        });
    }
}

} // namespace
