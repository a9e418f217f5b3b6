// The converter's word table: every word found with its value after the table has grown
// many times, no word found that was not added.
#include "tools/dictimport/word_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dictimport::WordTable;

TEST(DictimportWordTable, FindsEveryWordAddedAndNoOther)
{
    WordTable table;
    // Words that are starts of each other, the empty word, and enough of them for the table
    // to grow past its first size many times.
    std::vector<std::string> words = {"", "a", "ab", "abc", "b", "ba", std::string(79, 'x')};
    for (int n = 0; n < 50000; ++n)
        words.push_back("w" + std::to_string(n));
    for (std::size_t w = 0; w < words.size(); ++w)
        EXPECT_EQ(table.find_or_add(words[w], static_cast<std::uint32_t>(w)), w);
    EXPECT_EQ(table.size(), words.size());

    for (std::size_t w = 0; w < words.size(); ++w)
        ASSERT_EQ(table.find(words[w]), w) << words[w];
    for (const char* absent : {"abcd", "w50000", "w", "x", "A"})
        EXPECT_EQ(table.find(absent), WordTable::kNone) << absent;

    // A word added again keeps its value, and the reference given changes it in place.
    std::uint32_t& value = table.find_or_add("ab", 999);
    EXPECT_EQ(value, 2u);
    value = 7;
    EXPECT_EQ(table.find("ab"), 7u);
    EXPECT_EQ(table.size(), words.size());
}

// The words are numbered in the order they were added; a table given room for a count that is
// no power of two beforehand finds them all the same, words added past that room too.
TEST(DictimportWordTable, NumbersWordsInOrderAndReservesRoom)
{
    for (const bool reserved : {false, true}) {
        WordTable table;
        table.find_or_add("first", 10);
        if (reserved)
            table.reserve(3000, 3000 * 6);
        std::vector<std::string> words = {"first"};
        for (int n = 0; n < 5000; ++n) {
            words.push_back("n" + std::to_string(n));
            table.find_or_add(words.back(), static_cast<std::uint32_t>(n));
        }
        table.find_or_add("n17", 99); // already there: no new number
        ASSERT_EQ(table.size(), words.size());
        for (std::size_t w = 0; w < words.size(); ++w) {
            ASSERT_EQ(table.word(static_cast<std::uint32_t>(w)), words[w]) << reserved;
            ASSERT_EQ(table.find(words[w]), w == 0 ? 10u : w - 1) << words[w] << reserved;
        }
        EXPECT_EQ(table.find("n5000"), WordTable::kNone);
    }
}

} // namespace
