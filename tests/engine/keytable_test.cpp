// Tests of the key-table and friends searches on a written dictionary, and of damaged
// friends matrices: a record number outside the matrix is a read fault, a ring that never comes
// back is left after one lap.
#include "engine/keytable.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/datafiles.h"
#include "search_fixture.h"
#include "tests/support/asked_dictionary.h"

namespace {

using search_fixture::RecordingSink;
using search_fixture::SearchTest;

// Takes its argument by value and sorts that copy, so each expected list can be written in
// alphabetical order whatever order the search returned its words in.
std::vector<std::string> sorted(std::vector<std::string> words)
{
    std::sort(words.begin(), words.end());
    return words;
}

using KeyTableTest = SearchTest;

// One table search: why labels the trace, code names the key table, word is the typed text, and
// words holds the expected named words in sorted order, empty when nothing should match.
struct KeyCase {
    const char* why;
    const char* code;
    const char* word;
    std::vector<std::string> words;
};

TEST_F(KeyTableTest, FindsTheRunOfEqualKeys)
{
    const KeyCase cases[] = {
        {"anagrams of a typed word, case and punctuation ignored", "tr", "Listen!",
         {"enlist", "inlets", "listen", "silent", "tinsel"}},
        {"a word whose only anagram is itself", "tr", "mouse", {"mouse"}},
        {"letter pattern abccbd", "is", "setter", {"letter"}},
        {"letter bank elrt", "lb", "retell", {"letter"}},
        {"sound-alike reberd", "sc", "Robert", {"robert", "rupert"}},
        {"no word has the key", "tr", "qqqxj", {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.why);
        ResultList list;
        const std::int16_t found =
            key_table_search(test_support::asked_state(), &list, c.word, c.code, kBlockSize);
        // Words are read back from the list's offsets, so the comparison is by text, not by record
        // position.
        std::vector<std::string> words = words_of(list);
        // Generated words may share a pattern or bank key; keep the named ones.
        words.erase(std::remove_if(words.begin(), words.end(),
                                   search_fixture::is_generated),
                    words.end());
        EXPECT_EQ(sorted(words), c.words);
        // A nonzero return must come exactly when the list gained values, and the total must equal
        // the count, since key tables hold no postings.
        EXPECT_EQ(found != 0, !list.values.empty());
        EXPECT_EQ(list.get_total(), list.values.count());
        EXPECT_FALSE(list.holds_postings());
    }
}

// The run of the smallest key starts at record 0 and must be collected from there.
TEST_F(KeyTableTest, RunStartingAtTheFirstRecordIsCollectedWhole)
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    ASSERT_TRUE(find_descriptor(test_support::asked_state(), "tr", &start, &end));
    // Record 0 holds the smallest key, so the word it names is chosen here to make the search's
    // run begin at the very first record.
    char first_word[kWordBufferSize];
    get_word(test_support::asked_state(), first_word, sizeof first_word,
             read_three(test_support::asked_state(), start), kBlockSize);
    ResultList list;
    ASSERT_NE(key_table_search(test_support::asked_state(), &list, first_word, "tr", kBlockSize),
              0);
    // The list's first value must be record 0's word; a run collected only from record 1 on would
    // fail here.
    EXPECT_EQ(list.first_value(), read_three(test_support::asked_state(), start));
}

TEST_F(KeyTableTest, ReportsEvery128WordsAndStopsOnCancel)
{
    RecordingSink sink;
    set_status_sink(&sink);
    ResultList all;
    key_table_search(test_support::asked_state(), &all, "hgfedcb", "tr", kBlockSize);
    // Reports come at 128 and 256 words only, so the anagram family of "hgfedcb" holds at least
    // 256 and fewer than 384 words.
    EXPECT_EQ(all.values.count(), search_fixture::anagram_family().size());
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"128 words found so far", "256 words found so far"}));

    RecordingSink cancelling;
    // With 1, the sink cancels at the first report, so the search stops holding exactly 128 words,
    // still returns nonzero, and sets its total to the words it kept.
    cancelling.cancel_at_message = 1;
    set_status_sink(&cancelling);
    ResultList cut;
    EXPECT_NE(key_table_search(test_support::asked_state(), &cut, "hgfedcb", "tr", kBlockSize), 0);
    EXPECT_EQ(cut.values.count(), 128u);
    EXPECT_EQ(cut.get_total(), 128u);
}

TEST_F(KeyTableTest, MissingDescriptorWarnsAndFindsNothing)
{
    ResultList list;
    // The value put in first shows that a failed search empties the list rather than leaving it as
    // it was.
    list.append(5);
    // Standard error is captured so the warning, trailing newline included, can be compared
    // exactly.
    testing::internal::CaptureStderr();
    EXPECT_EQ(friends_search(test_support::asked_state(), &list, "read", "zq", kBlockSize), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "unable to find descriptor table entry for: zq\n");
    EXPECT_TRUE(list.values.empty());
}

using FriendsTest = SearchTest;

TEST_F(FriendsTest, ListsTheWordAndEveryRingThroughIt)
{
    const KeyCase cases[] = {
        {"a word on two rings: itself and both rings, each once", "pr", "read",
         {"read", "red", "reed"}},
        {"a word on one ring", "pr", "reed", {"read", "reed"}},
        {"rhymes share the part from the stressed vowel", "rh", "red", {"read", "red"}},
        {"a word without pronunciation has no record: nothing", "pr", "cat", {}},
        {"a word not in va finds nothing", "pr", "nowhere", {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.why);
        ResultList list;
        const std::int16_t found =
            friends_search(test_support::asked_state(), &list, c.word, c.code, kBlockSize);
        EXPECT_EQ(sorted(words_of(list)), c.words);
        EXPECT_EQ(found != 0, !c.words.empty());
        const std::vector<std::uint32_t> values = values_of(list);
        // Values sorted with no two adjacent equal means a word reached by two rings, as "read"
        // is, is listed once.
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());
        EXPECT_FALSE(list.holds_postings());
    }
}

// Damaged matrices: the bytes of the "pr" matrix are patched in a copy of the fixture.
class DamagedFriendsTest : public SearchTest {
protected:
    // Copies the fixture pair, then writes three bytes at offset of the copy's index.
    static std::string patched_copy(std::uint32_t offset, std::uint32_t value)
    {
        const std::string copy = base_path() + "-damaged";
        // Both files of the pair are copied, since the pair is opened together under the copy's
        // base path.
        for (const char* ext : {".cmp", ".ndx"}) {
            std::ifstream in(base_path() + ext, std::ios::binary);
            std::ofstream out(copy + ext, std::ios::binary);
            out << in.rdbuf();
        }
        // Opened for input and output so the write overwrites three bytes in place instead of
        // truncating the file.
        std::fstream index(copy + ".ndx", std::ios::binary | std::ios::in | std::ios::out);
        index.seekp(offset);
        // The value is stored big-endian in three bytes: 261 is written as 00 01 05, and any bits
        // above the low 24 are dropped.
        const char bytes[3] = {static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                               static_cast<char>(value)};
        index.write(bytes, 3);
        return copy;
    }

    // The record of word in the "pr" matrix, and the matrix's start and size.
    static std::uint32_t record_of(const char* word, std::uint32_t* start, std::uint32_t* count)
    {
        std::uint32_t end = 0;
        // Each matrix record takes 6 bytes: the first three are the word's index offset, the next
        // three the number of the following record on its ring. A 60-byte matrix therefore holds
        // 10 records.
        EXPECT_TRUE(find_descriptor(test_support::asked_state(), "pr", start, &end));
        *count = (end - *start) / 6;
        std::uint32_t block = 0;
        // The compare routine is set before the lookup so that find_entry searches "va" with entry
        // comparison.
        set_compare_routine(test_support::asked_state(), compare_entry);
        const std::int32_t pos =
            find_entry(test_support::asked_state(), word, "va", &block, kBlockSize);
        // The word's byte offset in the index is its block times kBlockSize plus its position,
        // which is the form the matrix's first three bytes store.
        const std::uint32_t target = block * kBlockSize + static_cast<std::uint32_t>(pos);
        for (std::uint32_t r = 0; r < *count; ++r) {
            if (read_three(test_support::asked_state(), *start + 6 * r) == target)
                return r;
        }
        ADD_FAILURE() << "no record for " << word;
        // After the failure is recorded, record 0 is returned so the caller can still finish.
        return 0;
    }
};

TEST_F(DamagedFriendsTest, RecordNumberOutsideTheMatrixIsFatal)
{
    std::uint32_t start = 0;
    std::uint32_t count = 0;
    const std::uint32_t record = record_of("reed", &start, &count);
    // Records run from 0 to count minus 1, so reed's next field set to count + 5 names a record
    // the matrix does not hold.
    const std::string copy = patched_copy(start + 6 * record + 3, count + 5);
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", copy.c_str()), 0);
    // fault_of runs the search and returns the fault text it raised, which must name the bad
    // record.
    EXPECT_THAT(test_support::fault_of([] {
                    ResultList list;
                    friends_search(test_support::asked_state(), &list, "reed", "pr", kBlockSize);
                }),
                testing::ContainsRegex("the friends matrix names record [0-9]+, which it does "
                                       "not hold"));
}

TEST_F(DamagedFriendsTest, RingThatNeverReturnsStopsAfterOneLap)
{
    // reed's record points at a record that points at itself: the walk from reed never
    // comes back to reed.
    std::uint32_t start = 0;
    std::uint32_t count = 0;
    const std::uint32_t record = record_of("reed", &start, &count);
    // Any record other than reed's works: record 1 when reed is record 0, otherwise record 0.
    const std::uint32_t other = record == 0 ? 1 : 0;
    // The other record's next field now names itself, making a one-record loop.
    const std::string first = patched_copy(start + 6 * other + 3, other);
    const std::string copy = base_path() + "-damaged";
    // The second patch writes to the path patched_copy returned, so it must be the same file.
    ASSERT_EQ(first, copy);
    std::fstream index(copy + ".ndx", std::ios::binary | std::ios::in | std::ios::out);
    // Reed's next field now names the looping record, giving the walk reed, other, other and so
    // on, which never returns to reed.
    index.seekp(start + 6 * record + 3);
    const char bytes[3] = {static_cast<char>(other >> 16), static_cast<char>(other >> 8),
                           static_cast<char>(other)};
    index.write(bytes, 3);
    // Closing flushes the patch before the pair is opened again.
    index.close();

    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", copy.c_str()), 0);
    ResultList list;
    EXPECT_NE(friends_search(test_support::asked_state(), &list, "reed", "pr", kBlockSize), 0);
    EXPECT_EQ(list.values.count(), 2u);   // reed and the record it points at, once
}

} // namespace
