// Tests of word blocks: rebuilding words, exact lookup across blocks and long entries,
// the browse scan, and damaged blocks.
#include "engine/wordindex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/datafiles.h"
#include "engine/resultlist.h"
#include "engine/scramble.h"
#include "index_fixture.h"
#include "tests/support/asked_dictionary.h"

namespace {

using index_fixture::entry;
using index_fixture::TempDir;

// Walks the list from its first value to its end with a ResultCursor and returns the values in
// that order; for a long entry the cursor's advance reads the next continuation block when it
// reaches the loaded end, so the result holds every posting.
std::vector<std::uint32_t> all_values(ResultList* list)
{
    std::vector<std::uint32_t> out;
    ResultCursor cursor(test_support::asked_state(), list);
    for (cursor.start(); !cursor.at_end(); cursor.advance())
        out.push_back(cursor.value());
    return out;
}

// Rebuilds the word of the entry at a byte offset of the index and copies it up to its terminator;
// an offset that names no entry faults inside get_word, as the damage tests show.
std::string word_at(std::uint32_t offset)
{
    char word[kWordBufferSize];
    get_word(test_support::asked_state(), word, sizeof word, offset, kBlockSize);
    return word;
}

// 1,800 entries w0000 ... w1799 plus special words, so that every index spans blocks:
// "va" holds every head word; "df" holds alpha, common (every entry: three
// continuation blocks) and zeta; "sy" holds Dog (long) right before dog; "vi" ends with
// a long entry, so its chain runs to the end of the file.
class WordIndexTest : public ::testing::Test {
protected:
    static constexpr int kCount = 1800;

    // Builds one dictionary for the whole suite: entries 0 to 1799 are w0000 to w1799, 1800 to
    // 2099 the 300 "set" entries, and 2100 to 2105 the six special words in the order pushed
    // below, which is how the tests' hw_of(kCount + n) find them.
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        dictwriter::DictionarySource source;
        source.header = "header";
        for (int i = 0; i < kCount; ++i) {
            // "%04d" pads the number to four digits, so the names sort in the order of their
            // numbers: w0009 before w0010, where w9 would sort after w10.
            char name[16];
            std::snprintf(name, sizeof name, "w%04d", i);
            // Every entry carries these three terms, so common, Dog and zebra each end up with
            // kCount postings and become the long entries the fixture comment describes.
            std::vector<dictwriter::IndexTerm> terms = {{"df", "common"}, {"sy", "Dog"},
                                                        {"vi", "zebra"}};
            if (i == 5)
                terms.push_back({"df", "alpha"});
            if (i == 7)
                terms.push_back({"df", "zeta"});
            if (i == 9) {
                // Entry 9 alone adds the short "dog" and "apple"; DumpIndexListsWordsAndPostings
                // expects apple's one posting to be hw_of(9).
                terms.push_back({"sy", "dog"});
                terms.push_back({"vi", "apple"});
            }
            source.entries.push_back(entry(name, terms));
        }
        for (int i = 0; i < 300; ++i)
            source.entries.push_back(entry("set"));
        // Apple-pie, apple pie and applepie compare equal under loose_compare, which skips
        // punctuation and case; lead[1] and lead[2] differ only inside their brackets.
        for (const char* w : {"Apple-pie", "apple pie", "applepie", "lead[1]", "lead[2]",
                              "leader"})
            source.entries.push_back(entry(w));
        // written keeps the head word offset each entry got, which hw_of reads by entry number.
        written = new dictwriter::WrittenDictionary(index_fixture::open(source, *dir, "words"));
    }
    static void TearDownTestSuite()
    {
        // The data files opened on the shared state are closed before the directory holding them
        // is deleted.
        close_data_files(test_support::asked_state());
        delete written;
        delete dir;
    }
    void SetUp() override
    {
        // Each test starts by asserting that DataFilesPresent returns 0 for the pair named "words"
        // in the suite's directory, with a trailing slash added to the path.
        ASSERT_EQ(
            DataFilesPresent(test_support::asked_state(), (dir->path() + "/").c_str(), "words"), 0);
    }

    // entry_number is the entry's place in source.entries, as counted in SetUpTestSuite.
    static std::uint32_t hw_of(int entry_number) { return written->hw_offsets[entry_number]; }

    static TempDir* dir;
    static dictwriter::WrittenDictionary* written;
};

TempDir* WordIndexTest::dir = nullptr;
dictwriter::WrittenDictionary* WordIndexTest::written = nullptr;

TEST_F(WordIndexTest, GetWordRebuildsEveryEntryOfEveryBlock)
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    // index_block_range gives the first and last block numbers of the "va" index; more than ten
    // blocks means the walk below crosses many block edges.
    ASSERT_TRUE(index_block_range(test_support::asked_state(), "va", kBlockSize, &first, &last));
    ASSERT_GT(last - first, 10u);
    std::vector<std::string> walked;
    std::vector<std::uint32_t> offsets;
    WordWalker walker(test_support::asked_state(), first, last, kBlockSize);
    while (walker.next()) {
        const std::string word = walker.word();
        SCOPED_TRACE(word);
        // An entry stores only the bytes after those it shares with the word before, so shared()
        // must not exceed either word, and those first shared() bytes must match the previous
        // word's.
        EXPECT_EQ(walker.length(), word.size());
        // The bytes said to be shared with the word before are that word's.
        ASSERT_LE(walker.shared(), word.size());
        if (!walked.empty()) {
            ASSERT_LE(walker.shared(), walked.back().size());
            EXPECT_EQ(word.substr(0, walker.shared()), walked.back().substr(0, walker.shared()));
        }
        walked.push_back(word);
        offsets.push_back(walker.offset());
    }
    // "va" holds one entry for each distinct head word: 1800 w words, one "set" for all 300 equal
    // head words, and the six specials, 1807 in all.
    ASSERT_EQ(walked.size(), static_cast<std::size_t>(kCount + 1 + 6));
    for (std::size_t i = 0; i < walked.size(); ++i) {
        SCOPED_TRACE(walked[i]);
        EXPECT_EQ(word_at(offsets[i]), walked[i]);
        if (i > 0) {
            // Consecutive words never go down under loose_compare, the order the block search
            // relies on.
            EXPECT_LE(loose_compare(walked[i - 1].c_str(), walked[i].c_str(), test_support::asked_state().rules), 0);
        }
    }
    EXPECT_EQ(offsets.front(), first * kBlockSize) << "an entry offset names its P byte";
    // Every word is found, with an entry whose head word it is; a longer word is not.
    for (const std::string& w : walked) {
        SCOPED_TRACE(w);
        ResultList list;
        ASSERT_EQ(find_word(test_support::asked_state(), &list, w.c_str(), "va", kBlockSize), 1);
        EXPECT_EQ(word_at(list.first_value()), w);
        ResultList missing;
        EXPECT_EQ(
            find_word(test_support::asked_state(), &missing, (w + "qx").c_str(), "va", kBlockSize),
            0);
    }
    // Every 97th number, 0, 97 and so on up to 1746, 19 words in all; each w word has exactly one
    // posting, its entry's head word offset.
    for (int i = 0; i < kCount; i += 97) {
        ResultList list;
        char name[16];
        std::snprintf(name, sizeof name, "w%04d", i);
        SCOPED_TRACE(name);
        ASSERT_EQ(find_word(test_support::asked_state(), &list, name, "va", kBlockSize), 1);
        EXPECT_EQ(all_values(&list), std::vector<std::uint32_t>{hw_of(i)});
    }
}

TEST_F(WordIndexTest, FindsTheEarliestOfEqualWordsAndOnlyTheExactOne)
{
    // The head word offsets of the 300 "set" entries, in entry order, which is also ascending
    // offset order.
    std::vector<std::uint32_t> sets;
    for (int i = kCount; i < kCount + 300; ++i)
        sets.push_back(hw_of(i));
    ASSERT_GT(sets.back() / kBlockSize - sets.front() / kBlockSize, 2u)
        << "the equal words are spread over several blocks";
    std::uint32_t block = 0;
    // find_entry on "hw" uses the state's compare routine, so compare_entry is set first; it
    // returns the byte position inside the block and writes the block number, and block *
    // kBlockSize + pos rebuilds the first "set" offset.
    set_compare_routine(test_support::asked_state(), compare_entry);
    const std::int32_t pos =
        find_entry(test_support::asked_state(), "set", "hw", &block, kBlockSize);
    ASSERT_GE(pos, 0);
    EXPECT_EQ(block * kBlockSize + static_cast<std::uint32_t>(pos), sets.front());
    EXPECT_EQ(entry_offset(test_support::asked_state(), "set", kBlockSize), sets.front());

    ResultList list;
    ASSERT_EQ(find_word(test_support::asked_state(), &list, "set", "va", kBlockSize), 1);
    // In "va" the one "set" word carries all 300 postings, in the same order as the hw index holds
    // them.
    EXPECT_EQ(all_values(&list), sets);

    struct Case {
        const char* why;
        const char* word;
        int entry;   // -1: not found
    };
    // The three loosely equal forms each find only their own entry; "APPLEPIE" finds applepie
    // because the word is lower-cased, and "w0500a" sorts between w0500 and w0501.
    const Case cases[] = {
        {"hyphenated form", "Apple-pie", kCount + 300},
        {"spaced form", "apple pie", kCount + 301},
        {"closed form", "applepie", kCount + 302},
        {"typed in capitals: the word lower-cased", "APPLEPIE", kCount + 302},
        {"before every word", "0000", -1},
        {"after every word", "zzzz", -1},
        {"between two words", "w0500a", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ResultList found;
        EXPECT_EQ(find_word(test_support::asked_state(), &found, c.word, "va", kBlockSize),
                  c.entry >= 0 ? 1 : 0);
        if (c.entry >= 0) {
            EXPECT_EQ(all_values(&found), std::vector<std::uint32_t>{hw_of(c.entry)});
        } else {
            EXPECT_TRUE(found.values.empty());
        }
    }

    ResultList equal;
    // Unlike find_word, collect_equal gathers every loosely equal word, here the three apple-pie
    // forms.
    collect_equal(test_support::asked_state(), &equal, "applepie", "va", kBlockSize);
    EXPECT_EQ(equal.total, 3u) << "collect_equal lists every loosely equal word";
}

TEST_F(WordIndexTest, EntryOffsetIgnoresBracketsWhileSearchingOnly)
{
    // Asked for "lead", entry_offset returns 0, no entry being spelt exactly so, although brackets
    // are skipped while the search narrows down to lead[1] and lead[2].
    EXPECT_EQ(entry_offset(test_support::asked_state(), "lead[2]", kBlockSize),
              hw_of(kCount + 304));
    EXPECT_EQ(entry_offset(test_support::asked_state(), "lead[1]", kBlockSize),
              hw_of(kCount + 303));
    EXPECT_EQ(entry_offset(test_support::asked_state(), "leader", kBlockSize), hw_of(kCount + 305));
    EXPECT_EQ(entry_offset(test_support::asked_state(), "lead", kBlockSize), 0u);
    // After these lookups the state's compare routine is compare_entry.
    EXPECT_EQ(compare_routine(test_support::asked_state()), &compare_entry);
}

TEST_F(WordIndexTest, LongEntryLoadsItsContinuationBlocksOneByOne)
{
    ResultList list;
    // "common" has 1800 postings, more than its first block holds, so only part is in values and
    // next_block points at the next continuation block to read.
    ASSERT_EQ(find_word(test_support::asked_state(), &list, "common", "df", kBlockSize), 1);
    EXPECT_EQ(list.total, static_cast<std::uint32_t>(kCount));
    EXPECT_LT(list.values.count(), list.total) << "only the first block is loaded";
    EXPECT_NE(list.next_block, 0u);

    std::vector<std::uint32_t> expected;
    for (int i = 0; i < kCount; ++i)
        expected.push_back(hw_of(i));
    // Postings come back in ascending offset order, so the expected list is sorted.
    std::sort(expected.begin(), expected.end());

    // Each time the walk reaches the end of what is loaded, one block is read.
    std::vector<std::uint32_t> got;
    int chunks = 0;
    ResultCursor cursor(test_support::asked_state(), &list);
    for (cursor.start(); !cursor.at_end();) {
        got.push_back(cursor.value());
        // This is judged before advance moves the cursor: only a step off the loaded tail while
        // blocks remain may read, and then exactly one block; every other step reads none.
        const bool at_loaded_end = cursor.node() == list.values.tail() && list.next_block != 0;
        const std::uint64_t reads = block_read_count(test_support::asked_state());
        cursor.advance();
        if (at_loaded_end) {
            ++chunks;
            EXPECT_EQ(block_read_count(test_support::asked_state()), reads + 1);
        } else {
            EXPECT_EQ(block_read_count(test_support::asked_state()), reads);
        }
    }
    // Three loads match common's three continuation blocks; next_block falls to 0 once the last
    // one is read.
    EXPECT_EQ(chunks, 3);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(list.next_block, 0u);
}

TEST_F(WordIndexTest, LookupsAroundLongEntriesEnd)
{
    struct Case {
        const char* why;
        const char* code;
        const char* word;
        std::uint32_t postings;   // 0: not found
    };
    // "sy" holds the long Dog right before the short dog; "DOG" equals neither exactly, so it is
    // lower-cased and finds dog's single posting.
    const Case cases[] = {
        {"short entry before the chain", "df", "alpha", 1},
        {"the long entry", "df", "common", kCount},
        {"short entry after the chain", "df", "zeta", 1},
        {"missing word before the chain", "df", "aardvark", 0},
        {"missing word inside the chain's range", "df", "delta", 0},
        {"missing word after every word", "df", "zzz", 0},
        {"loosely equal word behind a chain, exact", "sy", "dog", 1},
        {"loosely equal long word before it", "sy", "Dog", kCount},
        {"neither case: the word lower-cased", "sy", "DOG", 1},
        {"index ending with a long entry: before it", "vi", "apple", 1},
        {"index ending with a long entry: the entry", "vi", "zebra", kCount},
        {"index ending with a long entry: after it", "vi", "zzzz", 0},
        {"index ending with a long entry: just before it", "vi", "zebr", 0},
        {"unknown index code", "zz", "cat", 0},
    };
    // The unknown code "zz" makes a complaint on stderr, captured here and checked after the loop.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ResultList list;
        EXPECT_EQ(find_word(test_support::asked_state(), &list, c.word, c.code, kBlockSize),
                  c.postings != 0 ? 1 : 0);
        EXPECT_EQ(list.total, c.postings);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unable to find descriptor table entry for: zz"), std::string::npos);
}

// Stepping entry by entry: a short entry is followed by the next one in its block; a long
// entry by the first entry of the word block after its continuation blocks, each of which
// resumes there when sought.
TEST_F(WordIndexTest, StepsToTheNextEntryOverLongEntriesAndTheirChains)
{
    struct Case {
        const char* why;
        const char* code;
        const char* word;
        const char* next;
        bool long_entry;
    };
    const Case cases[] = {
        {"a short entry before a long one", "df", "alpha", "common", false},
        {"a long entry: its chain is stepped over", "df", "common", "zeta", true},
        {"a long entry before a loosely equal word", "sy", "Dog", "dog", true},
        {"a short head word", "va", "w0100", "w0101", false},
    };
    set_compare_routine(test_support::asked_state(), compare_entry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::uint32_t start = 0;
        // find_entry gives the block and the byte position of the word's entry; next_entry takes
        // that position and the block, moves the block on when it must, and returns the position
        // of the following entry.
        const std::int32_t pos =
            find_entry(test_support::asked_state(), c.word, c.code, &start, kBlockSize);
        ASSERT_GE(pos, 0);
        std::uint32_t block = start;
        const std::uint32_t next = next_entry(test_support::asked_state(),
                                              static_cast<std::uint32_t>(pos), &block, kBlockSize);
        EXPECT_EQ(word_at(block * kBlockSize + next), c.next);
        EXPECT_EQ(seek_word_block(test_support::asked_state(), start, kBlockSize), start)
            << "a word block is itself";
        // A short entry's successor lies later in the same block.
        if (!c.long_entry) {
            EXPECT_EQ(block, start);
            EXPECT_GT(next, static_cast<std::uint32_t>(pos));
            continue;
        }
        // After a long entry the walk skips its continuation blocks, so the next word block's
        // first entry, at position 0, lies at least two blocks on.
        EXPECT_EQ(next, 0u) << "the entry after a long one starts its block";
        ASSERT_GE(block, start + 2) << "at least one continuation block lies between";
        for (std::uint32_t k = start + 1; k < block; ++k) {
            SCOPED_TRACE(k);
            // Reading the start block first makes the buffer hold some other block, so
            // seek_word_block must load the word block itself rather than find it already there.
            read_block(test_support::asked_state(), start,
                       kBlockSize); // another block fills the buffer first
            EXPECT_EQ(seek_word_block(test_support::asked_state(), k, kBlockSize), block);
            // The whole word block is in the buffer, as a read of it leaves it.
            ASSERT_EQ(cached_block_number(test_support::asked_state()), block);
            const std::vector<std::uint8_t> sought(block_buffer(test_support::asked_state()),
                                                   block_buffer(test_support::asked_state()) +
                                                       kBlockSize);
            const std::uint8_t* read = read_block(test_support::asked_state(), block, kBlockSize);
            EXPECT_EQ(sought, std::vector<std::uint8_t>(read, read + kBlockSize));
        }
    }
}

TEST_F(WordIndexTest, BrowseListsWholeBlocksAroundTheWord)
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    ASSERT_TRUE(index_block_range(test_support::asked_state(), "va", kBlockSize, &first, &last));

    ResultList before;
    // "0" sorts before every word, so the listing starts at the first entry of the first block and
    // stops at that block's end, still with more than 20 entries.
    ASSERT_EQ(list_neighbours(test_support::asked_state(), &before, "0", "va", kBlockSize), 1);
    EXPECT_EQ(before.first_value(), first * kBlockSize);
    EXPECT_GT(before.total, 20u);
    EXPECT_EQ(before.last_value() / kBlockSize, first) << "stops after the first block";

    ResultList middle;
    ASSERT_EQ(list_neighbours(test_support::asked_state(), &middle, "w0900", "va", kBlockSize), 1);
    const std::vector<std::uint32_t> offsets = all_values(&middle);
    // The listing starts at a block's first byte, not at the word, and holds the word among whole
    // blocks of sorted offsets.
    EXPECT_EQ(offsets.front() % kBlockSize, 0u) << "begins with the first entry of a block";
    std::vector<std::string> words;
    for (const std::uint32_t offset : offsets)
        words.push_back(word_at(offset));
    EXPECT_NE(std::find(words.begin(), words.end(), "w0900"), words.end());
    EXPECT_GT(offsets.size(), 20u);
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));

    ResultList after;
    EXPECT_EQ(list_neighbours(test_support::asked_state(), &after, "zzzz", "va", kBlockSize), 1);
    // "zzzz" sorts after every word; the listing stops at the index's last block rather than
    // running past it.
    EXPECT_EQ(after.last_value() / kBlockSize, last) << "the index's end stops the scan";

    ResultList neighbours;
    // list_block_entries lists the entries of the one block starting at that offset.
    list_block_entries(test_support::asked_state(), &neighbours, offsets.front(), kBlockSize);
    EXPECT_GT(neighbours.values.count(), offsets.size() / 2);
}

TEST_F(WordIndexTest, CollectEqualWalksOnOverBlocksAndLongEntries)
{
    struct Case {
        const char* why;
        const char* word;
        const char* index;
        std::size_t count;
    };
    // For "dog", the long Dog's continuation blocks lie between the two equal words, so
    // collect_equal must step over the chain to reach dog in a later block.
    const Case cases[] = {
        {"a run of equal head words over several blocks", "set", "hw", 300},
        {"a long entry's chain stepped over to the equal word after it", "dog", "sy", 2},
        {"a word after every other", "zzzz", "va", 0},
        {"an unknown index", "set", "zz", 0},
    };
    // The unknown index "zz" writes a complaint to stderr; it is captured only to keep the output
    // quiet.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ResultList equal;
        collect_equal(test_support::asked_state(), &equal, c.word, c.index, kBlockSize);
        const std::vector<std::uint32_t> offsets = all_values(&equal);
        EXPECT_EQ(offsets.size(), c.count);
        EXPECT_EQ(equal.total, c.count);
        EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
        for (const std::uint32_t offset : offsets)
            EXPECT_EQ(loose_compare(word_at(offset).c_str(), c.word, test_support::asked_state().rules), 0) << word_at(offset);
        if (c.count > 1) {
            EXPECT_GT(offsets.back() / kBlockSize, offsets.front() / kBlockSize)
                << "the run spans blocks";
        }
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(WordIndexTest, DumpIndexListsWordsAndPostings)
{
    testing::internal::CaptureStdout();
    dump_index(test_support::asked_state(), "vi", kBlockSize);
    const std::string out = testing::internal::GetCapturedStdout();
    char apple[32];
    // dump_index prints each word, a tab and its postings in hex; apple is the index's first word,
    // with the one posting hw_of(9).
    std::snprintf(apple, sizeof apple, "apple\t%x\n", hw_of(9));
    EXPECT_EQ(out.rfind(apple, 0), 0u);
    EXPECT_NE(out.find("zebra\t"), std::string::npos);
    // 1799 commas: one between each pair of zebra's 1800 postings, apple's single posting adding
    // none.
    EXPECT_EQ(std::count(out.begin(), out.end(), ','), kCount - 1);
}

// Damaged blocks, each in an index "va" of one block (block 1); the first column is
// the lookup that meets the damage.
TEST(WordIndexDamage, DamagedBlocksEndInTheFatalReport)
{
    using index_fixture::block;
    // A zero first byte, then 'a' to the end of the 512 bytes: the word has no terminator inside
    // its block.
    std::vector<std::uint8_t> unterminated(512, 'a');
    unterminated[0] = 0;
    std::vector<std::uint8_t> too_long = block({0});
    // Bytes 1 to 100 are 'b', a 100-byte word ending at byte 101, followed by 1 at byte 102.
    std::fill(too_long.begin() + 1, too_long.begin() + 101, 'b');
    too_long[102] = 1;   // L = 1 after the terminator at 101
    std::vector<std::uint8_t> open_number(512, 'c');
    open_number[0] = 0;
    // The 'c' word ends at byte 509, leaving only bytes 510 and 511 for the number that follows.
    open_number[509] = 0;
    open_number[510] = 0x81;
    open_number[511] = 0x81;
    struct Case {
        const char* why;
        std::vector<std::uint8_t> block;
        const char* word;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"long entry whose count is not above the postings of its first block",
         block({0, 'a', 'b', 0, 0x84, 0x03, 1, 0x85, 0x00, 0, 0}), "ab",
         "a long entry counts fewer postings than it holds"},
        {"long entry whose length leaves a part block",
         block({0, 'a', 'b', 0, 0x84, 0x5B, 9, 0x85, 0x00, 0, 0}), "ab",
         "a long entry's length does not end at a block's end"},
        {"word without its terminator", unterminated, "a",
         "a word entry runs past its block"},
        {"word longer than the word buffer", too_long, "b",
         "a word of the index is too long"},
        {"data length running past the block", open_number, "c",
         "a packed number runs past its block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        // The index "va" runs from byte 512 to byte 1024, one block, so each fault names byte 512,
        // where that block starts.
        index_fixture::open_raw(dir, "bad", {{"va", 512, 1024}}, {c.block});
        EXPECT_THAT(test_support::fault_of([&] {
                        ResultList list;
                        find_word(test_support::asked_state(), &list, c.word, "va", kBlockSize);
                    }),
                    ::testing::HasSubstr(std::string("bad.ndx, byte 512: ") + c.message));
        // Each case opens its own pair, so the previous one is closed before the next opens.
        close_data_files(test_support::asked_state());
    }
}

TEST(WordIndexDamage, OffsetThatIsNoEntryIsFatalInGetWord)
{
    TempDir dir;
    // The block holds "a" at 512 (five bytes: prefix, letter, terminator, two more) and "ab" at
    // 517, sharing one byte with "a"; 514 lies inside the first entry and 522 is the end mark, so
    // neither names an entry.
    index_fixture::open_raw(dir, "entries", {{"va", 512, 1024}},
                            {index_fixture::block({0, 'a', 0, 1, 5, 1, 'b', 0, 1, 6, 0, 0})});
    EXPECT_EQ(word_at(512), "a");
    EXPECT_EQ(word_at(517), "ab");
    char word[kWordBufferSize];
    for (const std::uint32_t offset : {514u, 522u})
        EXPECT_THAT(test_support::fault_of([&] {
                        get_word(test_support::asked_state(), word, sizeof word, offset,
                                 kBlockSize);
                    }),
                    ::testing::HasSubstr(", byte " + std::to_string(offset) +
                                         ": a word offset names no entry of the index"));
    close_data_files(test_support::asked_state());
}

// get_word goes on from the entry it rebuilt last when the next one lies after it in the
// same block; each sequence runs on a freshly opened pair, in order. Block 1 holds car, cat
// and cats; block 2 dog and duck; block 3, the index's last, elk and elm.
TEST(GetWordSequence, GoesOnInItsBlockOnlyAndFaultsAsAWalkFromTheStart)
{
    using index_fixture::block;
    // Entries are five bytes plus their new letters: car at 512, cat at 519, cats at 524 and the
    // end mark at 529; dog at 1024 and duck at 1031; elk at 1536 and elm at 1543.
    const std::vector<std::vector<std::uint8_t>> blocks = {
        block({0, 'c', 'a', 'r', 0, 1, 5, 2, 't', 0, 1, 6, 3, 's', 0, 1, 7, 0, 0}),
        block({0, 'd', 'o', 'g', 0, 1, 8, 1, 'u', 'c', 'k', 0, 1, 9, 0, 0}),
        block({0, 'e', 'l', 'k', 0, 1, 5, 2, 'm', 0, 1, 6, 0, 0})};
    struct Step {
        std::uint32_t offset;
        const char* word; // null: the offset names no entry
    };
    struct Case {
        const char* why;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"forward in a block", {{512, "car"}, {519, "cat"}, {524, "cats"}}},
        {"backward in a block", {{524, "cats"}, {519, "cat"}, {512, "car"}, {524, "cats"}}},
        {"the same entry again", {{519, "cat"}, {519, "cat"}}},
        {"on past the first block's end to a later place in the next",
         {{512, "car"}, {1031, "duck"}, {1024, "dog"}}},
        {"back to the first block", {{1031, "duck"}, {519, "cat"}}},
        {"on in the last block", {{524, "cats"}, {1536, "elk"}, {1543, "elm"}, {1536, "elk"}}},
        {"into an entry, past the block's end mark, then on",
         {{519, "cat"},
          {521, nullptr},
          {519, "cat"},
          {524, "cats"},
          {529, nullptr},
          {524, "cats"}}},
        {"from a fault to an earlier entry", {{524, "cats"}, {526, nullptr}, {519, "cat"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        // The index runs from 512 to 2048, the three blocks above; each case opens a fresh pair,
        // so get_word starts with no entry rebuilt before.
        index_fixture::open_raw(dir, "steps", {{"va", 512, 2048}}, blocks);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.offset);
            // Pre-filled so a step that leaves the buffer untouched shows up as "unset" rather
            // than a stale word.
            char word[kWordBufferSize] = "unset";
            const std::string fault = test_support::fault_of([&] {
                get_word(test_support::asked_state(), word, sizeof word, step.offset, kBlockSize);
            });
            if (step.word == nullptr) {
                EXPECT_THAT(fault,
                            ::testing::HasSubstr(", byte " + std::to_string(step.offset) +
                                                 ": a word offset names no entry of the index"));
            } else {
                EXPECT_EQ(fault, "");
                EXPECT_STREQ(word, step.word);
            }
        }
        close_data_files(test_support::asked_state());
    }
}

// A pair opened in place of another has its own words at the offsets get_word read last.
TEST(GetWordSequence, ForgetsThePairItReadOnceClosed)
{
    using index_fixture::block;
    TempDir dir;
    // Reading "a" at 512 leaves get_word holding that entry of the first pair.
    index_fixture::open_raw(dir, "first", {{"va", 512, 1024}},
                            {block({0, 'a', 0, 1, 5, 1, 'b', 0, 1, 6, 0, 0})});
    EXPECT_EQ(word_at(512), "a");
    close_data_files(test_support::asked_state());
    index_fixture::open_raw(dir, "second", {{"va", 512, 1024}},
                            {block({0, 'm', 0, 1, 5, 1, 'n', 0, 1, 6, 0, 0})});
    // The entry at 517 shares one byte with the one before; getting "mn" rather than "an" shows
    // nothing of the closed pair's "a" is reused.
    EXPECT_EQ(word_at(517), "mn");
    EXPECT_EQ(word_at(512), "m");
    close_data_files(test_support::asked_state());
}

// An index of 64-byte blocks, a few words each, as both "va" and "hw": the block search
// narrows to a block on the first words it keeps of every block (block_heads.h). Every
// search that starts from that block must find what a walk of every entry finds.
class TinyBlocksTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kTiny = 64;
    static constexpr std::uint32_t kStart = 512; // past the descriptor table
    // 512 / 64, so the index's blocks are numbered from 8: apple and bat in 8, gnu in 11, its
    // continuation block 12 resuming at 13, kit and lamp in 15.
    static constexpr std::uint32_t kFirst = kStart / kTiny;

    // A word block holding words (prefix 0, one posting each), or a long entry's
    // continuation block (words empty) that resumes at block resume.
    struct Block {
        std::vector<std::string> words;
        std::uint32_t resume = 0;
        bool long_first = false; // its first word is a long entry, its chain after it
    };
    // Blocks kFirst.. in order; "gnu" is a long entry with one continuation block.
    static std::vector<Block> layout()
    {
        return {
            {{"apple", "bat"}},  {{"cat", "dog", "Egg"}},
            {{"egg", "fig"}}, // Egg/egg across a block's edge
            {{"gnu"}, 0, true},  {{}, kFirst + 5},
            {{"hat", "ink[1]"}}, {{"ink[2]", "jam"}}, // ink[...] across a block's edge
            {{"kit", "lamp"}},
        };
    }

    void SetUp() override
    {
        const std::vector<Block> blocks = layout();
        // Zero-filled, so every block's two-byte end mark after its last entry is already there;
        // the ASSERT below keeps room for it.
        std::vector<std::uint8_t> file(kStart + kTiny * blocks.size(), 0);
        const std::uint32_t end = kStart + kTiny * static_cast<std::uint32_t>(blocks.size());
        int n = 0;
        for (const char* code : {"va", "hw"}) {
            // Each descriptor row is 18 bytes: the two code letters, the start packed at byte 3
            // and the end at byte 8, both codes naming the same blocks from 512 to 1024.
            std::uint8_t* d = file.data() + 18 * n++;
            d[0] = static_cast<std::uint8_t>(code[0]);
            d[1] = static_cast<std::uint8_t>(code[1]);
            pack_number(d + 3, kStart);
            pack_number(d + 8, end);
        }
        ScrambleBlock(file.data(), 360, 0);
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const std::uint32_t offset = kStart + kTiny * static_cast<std::uint32_t>(b);
            std::uint8_t* p = file.data() + offset;
            std::uint8_t* at = p;
            if (blocks[b].words.empty()) {
                at = pack_number(at, blocks[b].resume * kTiny);
                *at++ = 1; // two more postings
                *at++ = 1;
            }
            for (std::size_t w = 0; w < blocks[b].words.size(); ++w) {
                const std::string& word = blocks[b].words[w];
                *at++ = 0;
                std::memcpy(at, word.c_str(), word.size() + 1);
                at += word.size() + 1;
                if (w == 0 && blocks[b].long_first) {
                    // Two bytes (count, posting) to the end mark, then one block more.
                    *at++ = 2 + kTiny;
                    *at++ = 3;
                    *at++ = 1;
                } else {
                    *at++ = 1;
                    *at++ = 1;
                }
            }
            // The entries plus the two-byte end mark must fit in the 64-byte block.
            ASSERT_LE(at + 2, p + kTiny);
            ScrambleBlock(p, static_cast<std::int32_t>(kTiny), offset);
        }
        std::FILE* ndx = std::fopen(dir.file("tiny.ndx").c_str(), "wb");
        ASSERT_NE(ndx, nullptr);
        std::fwrite(file.data(), 1, file.size(), ndx);
        std::fclose(ndx);
        std::FILE* cmp = std::fopen(dir.file("tiny.cmp").c_str(), "wb");
        ASSERT_NE(cmp, nullptr);
        // The pair's .cmp file gets only this two-byte header, since the tests read nothing from
        // it.
        const std::uint8_t empty_header[2] = {0, 0};
        std::fwrite(empty_header, 1, 2, cmp);
        std::fclose(cmp);
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), (dir.path() + "/").c_str(), "tiny"),
                  0);
    }
    void TearDown() override { close_data_files(test_support::asked_state()); }

    // Every entry's offset and word, from the layout.
    static std::vector<std::pair<std::uint32_t, std::string>> every_entry()
    {
        std::vector<std::pair<std::uint32_t, std::string>> entries;
        const std::vector<Block> blocks = layout();
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            std::uint32_t pos = 0;
            for (const std::string& word : blocks[b].words) {
                entries.emplace_back((kFirst + static_cast<std::uint32_t>(b)) * kTiny + pos, word);
                // Each entry takes its word plus four bytes: the prefix byte, the terminator and
                // the two bytes after it; the continuation block has no words and so no entries.
                pos += static_cast<std::uint32_t>(word.size()) + 4;
            }
        }
        return entries;
    }

    index_fixture::TempDir dir;
};

TEST_F(TinyBlocksTest, SearchesFromTheKeptFirstWordsFindWhatAWalkOfEveryEntryFinds)
{
    DictionaryState& d = test_support::asked_state();
    const auto entries = every_entry();
    std::vector<std::string> words = {"a",   "zzz", "box",  "cow", "Egg",
                                      "EGG", "ink", "gnu!", "h",   "kite"};
    for (const auto& [offset, word] : entries)
        words.push_back(word);
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        // The walk: the entries loosely equal to the word, the first spelt as it is, and the
        // block a search of it starts from: the last word block whose first word sorts
        // before it (the first block when none does).
        std::vector<std::uint32_t> equal;
        std::uint32_t spelt = 0;
        std::uint32_t start = kFirst;
        for (const auto& [offset, entry_word] : entries) {
            if (loose_compare(entry_word.c_str(), word.c_str(), d.rules) == 0)
                equal.push_back(offset);
            if (spelt == 0 && entry_word == word)
                spelt = offset;
            // Worked for "egg": block 9's first word cat sorts before it, block 10's first word
            // egg is equal rather than before, so the start is block 9, where "Egg" lies.
            if (offset % kTiny == 0 &&
                loose_compare(entry_word.c_str(), word.c_str(), d.rules) < 0)
                start = offset / kTiny;
        }
        ResultList found;
        // The searches use 64-byte blocks, matching the file written in SetUp.
        collect_equal(d, &found, word.c_str(), "va", kTiny);
        EXPECT_EQ(all_values(&found), equal);
        // entry_offset gives the first entry spelt exactly as the word, or 0 when none is, as for
        // "EGG" or "zzz".
        EXPECT_EQ(entry_offset(d, word.c_str(), kTiny), spelt);
        ResultList around;
        ASSERT_EQ(list_neighbours(d, &around, word.c_str(), "va", kTiny), 1);
        EXPECT_EQ(around.first_value(), start * kTiny);
    }
}

TEST(RoutineTable, KnownCodesAndUnknownOnes)
{
    struct Case {
        const char* code;
        bool searchable;
        bool normalised;
        bool keyed;
    };
    const Case cases[] = {
        {"hw", false, false, false}, {"va", true, false, false}, {"df", true, true, false},
        {"aq", true, false, false},  {"vx", false, false, false}, {"tr", true, false, true},
        {"sc", true, false, true},   {"rh", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each code is looked up in the routine table; search, normalise and key are null where
        // the row has none, and an unknown code gives no row at all.
        const RoutineRow* row = lookup_routine(c.code);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->code, c.code);
        EXPECT_EQ(row->search != nullptr, c.searchable);
        EXPECT_EQ(row->normalise != nullptr, c.normalised);
        EXPECT_EQ(row->key != nullptr, c.keyed);
    }
    EXPECT_EQ(lookup_routine("aq")->search, &find_word);
    EXPECT_EQ(lookup_routine("zz"), nullptr);
}

TEST(LooseCompare, SkipsPunctuationAndCase)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"Apple-pie", "applepie", 0}, {"apple pie", "APPLEPIE", 0}, {"abc", "abd", -1},
        {"ab", "abc", -1},            {"b", "A", 1},                 {"--", "", 0},
        {"a9", "a10", 1},             {"O'Neil", "oneil", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int r = loose_compare(c.a, c.b, test_support::asked_state().rules);
        // Only the sign is compared, since loose_compare's result may be any positive or negative
        // number.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

} // namespace
