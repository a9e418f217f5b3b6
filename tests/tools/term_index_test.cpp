// Tests of the writer's gathering of search-index postings: terms given per entry and
// terms shared by number find the same entries, a word given both ways is one word of its
// index, and a marker stays first.
#include "tools/dictwriter/term_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/datafiles.h"
#include "engine/resultlist.h"
#include "engine/wordindex.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace {

std::vector<std::string> postings_words(const char* word, const char* code)
{
    ResultList list;
    std::vector<std::string> out;
    if (find_word(test_support::asked_state(), &list, word, code, kBlockSize) == 0)
        return out;
    ResultCursor cursor(test_support::asked_state(), &list);
    for (cursor.start(); !cursor.at_end(); cursor.advance()) {
        if (cursor.value() == kMarkerValue) {
            out.push_back("(marker)");
            continue;
        }
        char buffer[kWordBufferSize];
        get_word(test_support::asked_state(), buffer, sizeof buffer, cursor.value(), kBlockSize);
        out.push_back(buffer);
    }
    return out;
}

TEST(TermIndex, SharedAndEntryTermsMakeOneIndex)
{
    test_support::TempDir dir("vko_term_index_");
    dictwriter::DictionarySource source;
    source.shared_terms.codes = {"df", "va"};
    source.shared_terms.add(0, "bark");
    source.shared_terms.add(0, "tree");
    source.shared_terms.add(1, "dog");
    const auto entry = [](const char* head, std::vector<dictwriter::IndexTerm> terms,
                          std::vector<std::uint32_t> shared) {
        dictwriter::SourceEntry e;
        e.head_word = head;
        e.fields = dictwriter::encode_field_stream({{0xA3, head}});
        e.terms = std::move(terms);
        e.shared_terms = std::move(shared);
        return e;
    };
    // "zebra" comes first in the source, last in the head-word order.
    source.entries = {entry("zebra", {{"df", "bark"}}, {}),
                      entry("dog", {{"va", "dog"}}, {0, 2, 0}), entry("oak", {}, {0, 1})};
    source.markers = {{"df", "bark"}};
    std::string error;
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir.path() + "/t", nullptr, &error)) << error;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", (dir.path() + "/t").c_str()), 0);
    EXPECT_EQ(postings_words("bark", "df"),
              (std::vector<std::string>{"(marker)", "dog", "oak", "zebra"}))
        << "one word, its postings sorted and distinct, the marker first";
    EXPECT_EQ(postings_words("tree", "df"), (std::vector<std::string>{"oak"}));
    EXPECT_EQ(postings_words("dog", "va"), (std::vector<std::string>{"dog"}));
    close_data_files(test_support::asked_state());

    source.entries[1].shared_terms = {7};
    EXPECT_FALSE(dictwriter::write_dictionary(source, dir.path() + "/u", nullptr, &error));
    EXPECT_NE(error.find("names shared term 7 of 3"), std::string::npos) << error;
}

// The records come one at a time in the sorted order, a word given under several numbers as
// one record of its merged postings, and stop where the visit says so.
TEST(TermIndex, GivesEachWordOnceInOrderAndStopsWhenTold)
{
    struct Case {
        const char* why;
        std::size_t stop_after; // the visit says stop at this record (0: never)
        std::vector<std::string> words;
        std::vector<std::vector<std::uint32_t>> postings;
        bool whole;
    };
    const Case cases[] = {
        {"every word", 0, {"ant", "bee", "cat"}, {{2, 5, 9}, {4}, {1, 7}}, true},
        {"stopped at the second", 2, {"ant", "bee"}, {{2, 5, 9}, {4}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dictwriter::TermIndex terms;
        const std::uint32_t df = terms.code_number("df");
        // "ant" is given three times: by lookup, and twice as a new word of its own.
        const std::uint32_t cat = terms.word_number(df, "cat");
        const std::uint32_t ant = terms.word_number(df, "ant");
        const std::uint32_t ant2 = terms.new_word(df, "ant");
        const std::uint32_t bee = terms.word_number(df, "bee");
        const std::uint32_t ant3 = terms.new_word(df, "ant");
        const std::vector<std::pair<std::uint32_t, std::uint32_t>> placed = {
            {cat, 1}, {ant, 2}, {ant2, 2}, {bee, 4}, {ant3, 5}, {cat, 7}, {ant, 9}, {ant2, 9}};
        for (const auto& [word, value] : placed)
            terms.count(df, word);
        terms.finish_counting();
        for (const auto& [word, value] : placed)
            terms.place(df, word, value);
        std::vector<std::string> words;
        std::vector<std::vector<std::uint32_t>> postings;
        const bool whole = terms.each_record(
            "df",
            [](std::vector<std::uint32_t>* order, const std::vector<std::string_view>& by_number) {
                std::stable_sort(
                    order->begin(), order->end(),
                    [&](std::uint32_t a, std::uint32_t b) { return by_number[a] < by_number[b]; });
            },
            [&](const dictwriter::WordRecord& record) {
                words.push_back(record.word);
                postings.push_back(record.postings);
                return words.size() != c.stop_after;
            });
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(postings, c.postings);
    }
}

} // namespace
