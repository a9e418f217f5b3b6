// Tests of MergedWords, the word list a window that searches several dictionaries types ahead
// in: each word once in ICU's root order, whatever encoding each dictionary wrote it in, and
// the place a typed text lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/merged_words.h"

namespace {

std::vector<std::string> All(const MergedWords& list)
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < list.size(); ++i)
        words.push_back(list.at(i));
    return words;
}

// A code page's words read as UTF-8, a UTF-8 dictionary's kept byte for byte.
TEST(MergedWords, ACodePagesWordsAreReadAsUtf8)
{
    const struct {
        std::string word;
        bool utf8;
        std::string expected;
    } cases[] = {
        {"caf\xE9", false, "caf\u00e9"},
        {"c\x9Cur", false, "c\u0153ur"},        // the ligature past Latin-1
        {"\x80uro", false, "\u20acuro"},       // the euro sign, 0x80
        {"caf\u00e9", true, "caf\u00e9"},
        {"\U0001D538x", true, "\U0001D538x"},  // past the 16-bit plane
        {"plain", false, "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordAsUtf8(c.word, c.utf8), c.expected) << c.word;
}

// Words added a dictionary at a time stand once each, in the root collation's order: a word
// composed and decomposed is one word, a word in capitals another; repeats, empty words and
// words holding a 0 byte are left out.
TEST(MergedWords, EachWordStandsOnceInTheRootOrder)
{
    MergedWords list;
    list.Add({"dog", "cat", "caf\u00e9", "cat", ""});
    list.Add({"Cat", "cafe\u0301", "b\u00e9ton", std::string("bad\0word", 8), "zebra"});
    list.Add({"\u00e9cole", "ecole", "\U0001D538"});
    EXPECT_EQ(All(list),
              (std::vector<std::string>{"\U0001D538", "b\u00e9ton", "caf\u00e9", "cat", "Cat",
                                        "dog", "ecole", "\u00e9cole", "zebra"}));
    EXPECT_EQ(list.at(list.size()), "") << "past the end";

    std::vector<std::string> words = {"zebra", "Zebra", "zebra", "\u00c5ngstr\u00f6m", "apple"};
    MergedWords::SortOnce(&words);
    EXPECT_EQ(words, (std::vector<std::string>{"\u00c5ngstr\u00f6m", "apple", "zebra", "Zebra"}));
}

// A typed text lands on the first word equal to it or after it by letters alone (case and
// accents aside); before words are given ahead of it, count in all, never past the ends.
TEST(MergedWords, ATypedTextLandsOnItsWordsByLettersAlone)
{
    MergedWords list;
    list.Add({"apple", "b\u00e9ton", "beta", "cat", "Cat", "catalog", "dog"});
    const struct {
        const char* typed;
        std::size_t before, count;
        std::vector<std::string> expected;
    } cases[] = {
        {"cat", 0, 2, {"cat", "Cat"}},
        {"CAT", 0, 1, {"cat"}},
        {"cata", 1, 2, {"Cat", "catalog"}},
        {"beton", 0, 1, {"b\u00e9ton"}},  // the accent aside
        {"bet", 0, 2, {"beta", "b\u00e9ton"}},
        {"a", 5, 2, {"apple", "beta"}},  // nothing before the first word
        {"zzz", 2, 5, {"catalog", "dog"}},  // past the last: the words before it
        {"dog", 0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.Around(c.typed, c.before, c.count), c.expected) << c.typed;
}

} // namespace
