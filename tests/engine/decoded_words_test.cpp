// Tests of the decoded words kept per index: lookups, scans and offset-to-word requests
// answer for the pair open now (never from the words of one opened before), a scan keeps
// its words while its progress report opens another pair, and damage met while decoding
// is reported at each use instead of leaving a partial word list behind.
#include "engine/decoded_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/datafiles.h"
#include "engine/idlist.h"
#include "engine/progress.h"
#include "engine/report.h"
#include "engine/resultlist.h"
#include "engine/scan.h"
#include "engine/word_order.h"
#include "engine/wordindex.h"
#include "vkocoll/regexp.h"
#include "index_fixture.h"
#include "search_fixture.h"
#include "tests/support/asked_dictionary.h"

namespace {

using index_fixture::entry;
using index_fixture::TempDir;

std::vector<std::string> words_of(ResultList* list)
{
    std::vector<std::string> words;
    ResultCursor cursor(test_support::asked_state(), list);
    for (cursor.start(); !cursor.at_end(); cursor.advance()) {
        char word[kWordBufferSize];
        get_word(test_support::asked_state(), word, sizeof word, cursor.value(), kBlockSize);
        words.push_back(word);
    }
    return words;
}

std::string head_word_of(const char* word)
{
    ResultList list;
    if (find_word(test_support::asked_state(), &list, word, "va", kBlockSize) == 0)
        return "(not found)";
    char head[kWordBufferSize];
    get_word(test_support::asked_state(), head, sizeof head, list.first_value(), kBlockSize);
    return head;
}

// Writes name with the given head words (each its own "va" word) over what was there.
void write_pair(const TempDir& dir, const std::string& name, const std::vector<std::string>& heads)
{
    dictwriter::DictionarySource source;
    source.header = "header";
    for (const std::string& head : heads)
        source.entries.push_back(entry(head));
    index_fixture::write(source, dir, name);
}

TEST(DecodedWords, AnswerForThePairOpenNow)
{
    TempDir dir;
    write_pair(dir, "first", {"apple", "station", "walnut"});
    write_pair(dir, "second", {"nation", "pear", "zest"});
    const std::string base = dir.path() + "/";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), base.c_str(), "first"), 0);
        EXPECT_EQ(head_word_of("apple"), "apple");
        EXPECT_EQ(head_word_of("pear"), "(not found)");
        ResultList list;
        regex_scan(test_support::asked_state(), &list, "*tion", "va", kBlockSize);
        EXPECT_EQ(words_of(&list), std::vector<std::string>{"station"});

        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), base.c_str(), "second"), 0);
        EXPECT_EQ(head_word_of("apple"), "(not found)");
        EXPECT_EQ(head_word_of("pear"), "pear");
        regex_scan(test_support::asked_state(), &list, "*tion", "va", kBlockSize);
        EXPECT_EQ(words_of(&list), std::vector<std::string>{"nation"});
    }
    // The same file name written again with other words, and opened again.
    write_pair(dir, "first", {"quince", "ration"});
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), base.c_str(), "first"), 0);
    EXPECT_EQ(head_word_of("apple"), "(not found)");
    EXPECT_EQ(head_word_of("quince"), "quince");
    close_data_files(test_support::asked_state());
    EXPECT_EQ(decoded_words(test_support::asked_state(), "va", kBlockSize), nullptr);
}

// The words are kept front-coded in groups: every word, the first of a group, one within
// it, one at a block's start, reads back whole by lookup, by scan and by offset.
TEST(DecodedWords, EveryWordReadsBackWholeAcrossGroupsAndBlocks)
{
    std::vector<std::string> heads;
    std::vector<std::string> ending_ation;
    for (int i = 0; i < 300; ++i) {
        heads.push_back("inter" + std::to_string(1000 + i) + (i % 3 == 0 ? "ation" : ""));
        if (i % 3 == 0)
            ending_ation.push_back(heads.back());
    }
    TempDir dir;
    write_pair(dir, "many", heads);
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), (dir.path() + "/").c_str(), "many"), 0);
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    ASSERT_TRUE(index_block_range(test_support::asked_state(), "va", kBlockSize, &first, &last));
    ASSERT_GT(last, first + 2);   // several blocks

    for (const std::string& head : heads)
        ASSERT_EQ(head_word_of(head.c_str()), head);
    EXPECT_EQ(head_word_of("inter1016x"), "(not found)");
    EXPECT_EQ(head_word_of("inter"), "(not found)");
    EXPECT_EQ(head_word_of("inter9"), "(not found)");

    ResultList list;
    regex_scan(test_support::asked_state(), &list, "*", "va", kBlockSize);
    EXPECT_EQ(words_of(&list), heads);
    regex_scan(test_support::asked_state(), &list, "*ation", "va", kBlockSize);
    EXPECT_EQ(words_of(&list), ending_ation);
    regex_scan(test_support::asked_state(), &list, "inter12*", "va",
               kBlockSize); // from the middle of the index
    const std::vector<std::string> from_1200(heads.begin() + 200, heads.begin() + 300);
    EXPECT_EQ(words_of(&list), from_1200);
    close_data_files(test_support::asked_state());
}

// A key of its own for the words of keyed_heads: "a…" words share one, "b…" words another
// whose high and low halves are swapped (the same bits, elsewhere), every other word a key
// of its own.
std::uint64_t test_key(const char* word, const WordRules& /*rules*/)
{
    if (word[0] == 'a')
        return 0x00000001'00000002u;
    if (word[0] == 'b')
        return 0x00000002'00000001u;
    return 0x1000 + static_cast<std::uint64_t>(std::strtoul(word + 1, nullptr, 10));
}

// The keyed words come back, each key's in the index's order, whatever group they start or
// end; a key may bring words of another with them (the caller tells them apart), never miss
// one. The keys are held at eight bytes an entry: an index of hundreds of thousands of words
// keeps them beside its words for as long as it is open.
TEST(DecodedWords, WordsKeyedComeBackInOrderAtEightBytesAnEntry)
{
    std::vector<std::string> heads;
    for (int i = 0; i < 200; ++i)
        heads.push_back((i % 7 == 0 ? "a" : i % 11 == 0 ? "b" : "c") + std::to_string(1000 + i));
    TempDir dir;
    write_pair(dir, "keyed", heads);
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), (dir.path() + "/").c_str(), "keyed"),
              0);
    const std::shared_ptr<const DecodedWords> words =
        decoded_words(test_support::asked_state(), "va", kBlockSize);
    ASSERT_TRUE(words);
    const std::size_t before = words->bytes();
    const struct {
        const char* word; // a word of the key asked
    } cases[] = {{"a1000"}, {"b1011"}, {"c1001"}, {"c1199"}};
    for (const auto& asked : cases) {
        SCOPED_TRACE(asked.word);
        const std::uint64_t key = test_key(asked.word, WordRules());
        std::vector<std::string> expected;
        for (const std::string& head : heads)
            if (test_key(head.c_str(), WordRules()) == key)
                expected.push_back(head);
        std::vector<std::string> found = words->words_keyed(key, test_key, WordRules());
        std::vector<std::string> of_key;
        std::copy_if(found.begin(), found.end(), std::back_inserter(of_key),
                     [&](const std::string& word) { return test_key(word.c_str(), WordRules()) == key; });
        EXPECT_EQ(of_key, expected);
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << "not in the index's order";
    }
    EXPECT_EQ(words->words_keyed(0x0FFF, test_key, WordRules()), std::vector<std::string>{});
    EXPECT_LE(words->bytes() - before, 8 * heads.size());
    close_data_files(test_support::asked_state());
}

// Under a collation a look-up finds its word's group by collation keys and searches the
// group before byte for byte: it still finds the first entry that is the word itself, where
// a walk of every entry finds it. Words the collation holds equal (case, punctuation, the
// sizes of kana) stand in a run over several groups, and words equal but for their accents
// in a longer one, each of their words asked; words that are not there are asked too: equal
// to a run, between others, before and after every word, and malformed UTF-8, which the
// collator reads as U+FFFD.
TEST(DecodedWords, ExactFindsUnderACollationWhatAWalkOfEveryEntryFinds)
{
    std::vector<std::string> heads;
    for (int i = 0; i < 150; ++i)
        heads.push_back("k" + std::to_string(1000 + 3 * i));
    for (const char* a : {"a", "A"})
        for (const char* b : {"b", "B"})
            for (const char* between : {"", "-", " ", ".", "'", "- ", "--", ","})
                for (const char* after : {"", "!"})
                    heads.push_back(std::string(a) + between + b + after);
    // Equal but for their accents: one run by their letters alone, in five by the collation.
    for (const char* e : {"e", "\u00E9", "\u00E8", "\u00EA", "\u00EB"})
        for (const char* x : {"x", "X"})
            for (const char* between : {"", "-", " ", "."})
                heads.push_back(std::string(x) + between + e + "y");
    for (const char* kana : {"\u3084", "\u3083", "\u30E4", "\u30E3", "\uFF94", "\u304B", "\u30AB",
                             "\u304C", "\u304B\u30FC", "\u304B\u3042"})
        heads.push_back(kana);
    for (const char* malformed : {"a\xFF", "a\377b", "c\xE3\x81", "\xC3"})
        heads.push_back(malformed);
    dictwriter::DictionarySource source;
    source.header = "header";
    source.word_rule = dictwriter::WordRule::kUnicode;
    source.word_order = language_number("ja");
    for (const std::string& head : heads)
        source.entries.push_back(entry(head));
    TempDir dir;
    index_fixture::write(source, dir, "collated");
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), (dir.path() + "/").c_str(), "collated"),
              0);
    const WordRules& rules = test_support::asked_state().rules;
    ASSERT_NE(rules.collation(), nullptr);
    const std::shared_ptr<const DecodedWords> words =
        decoded_words(test_support::asked_state(), "va", kBlockSize);
    ASSERT_TRUE(words);
    std::vector<std::pair<std::string, std::uint32_t>> every;
    for (auto entry = words->at_or_after(0); !entry.at_end(); entry.next())
        every.emplace_back(entry.word(), entry.offset());
    ASSERT_GT(every.size(), 200u);

    std::vector<std::string> asked;
    for (const auto& [word, offset] : every)
        asked.push_back(word);
    for (const char* absent :
         {"A-B-", "ab?", "a b c", "x\u00E9-y", "x\u00E9\u0301y", "k1001", "k0", "k9", "", "\xFF",
          "a\xFE", "c\xE3", "\u304B\u30FC\u30FC", "\u30E3\u30FC"})
        asked.push_back(absent);
    for (const std::string& word : asked) {
        SCOPED_TRACE(::testing::PrintToString(word));
        const auto first = std::find_if(every.begin(), every.end(),
                                        [&](const auto& entry) { return entry.first == word; });
        const DecodedWords::Cursor found = words->exact(word.c_str(), rules);
        if (first == every.end()) {
            EXPECT_TRUE(found.at_end());
            continue;
        }
        ASSERT_FALSE(found.at_end());
        EXPECT_EQ(found.offset(), first->second);
        EXPECT_STREQ(found.word(), word.c_str());
    }
    close_data_files(test_support::asked_state());
}

// Records what the walk of a scan tells, asking for every block.
class RecordingVisitor final : public DecodedWords::ScanVisitor {
public:
    std::uint64_t at_block(std::uint32_t block) override
    {
        blocks.push_back(block);
        return std::uint64_t{block} + 1;
    }
    bool visit(const char* word, std::uint32_t length, std::uint32_t, std::uint32_t offset) override
    {
        if (word != nullptr) {   // null: a walk told that the ending decides
            EXPECT_EQ(std::strlen(word), length);
            words.emplace_back(word, length);
        }
        offsets.push_back(offset);
        return true;
    }

    std::vector<std::uint32_t> blocks;
    std::vector<std::string> words;
    std::vector<std::uint32_t> offsets;
};

// The walk refuses most words on their last four bytes, without rebuilding them. What it
// visits, and the scan's hits, on words that share much, little or all of an ending with
// the word before (also a group's first word, stored whole), on words that hold all of an
// ending's last bytes but one, one-letter words, words equal to the ending, endings longer
// than four bytes and words over several groups and blocks, are what a plain test finds
// over every word.
TEST(DecodedWords, ScanFindsWhatAPlainMatcherFindsOverEveryWord)
{
    std::vector<std::string> heads = {
        "a", "n", "x", "on", "tion", "tion-", "ation", "nation", "national", "nations",
        "nationalisation", "denationalisation", "internationalisation", "xti", "xtion",
        "motio", "motion", "motions", "potio", "potion", "station", "stationary", "stationtion",
        "lion", "onion", "scion",   // the ending's last bytes but one
        "countertion", "counterrevolutionaries", "counterrevolution", "abcdefghijklmnopqrstuvwxyztion",
        "abcdefghijklmnopqrstuvwxyzz"};
    // Fillers over many groups and blocks: neighbours that share all but their last
    // bytes, some of them ending the way the patterns do.
    for (int i = 0; i < 400; ++i) {
        const std::string stem = "w" + std::to_string(1000 + i);
        heads.push_back(stem + (i % 3 == 0 ? "tion" : i % 3 == 1 ? "tio" : "n"));
        if (i % 7 == 0)
            heads.push_back(stem + "tionn");
    }
    TempDir dir;
    write_pair(dir, "endings", heads);
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), (dir.path() + "/").c_str(), "endings"),
              0);
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    ASSERT_TRUE(index_block_range(test_support::asked_state(), "va", kBlockSize, &first, &last));
    ASSERT_GT(last, first + 3);   // several blocks

    // The walk itself, over every block and from a block within the index.
    const std::shared_ptr<const DecodedWords> words =
        decoded_words(test_support::asked_state(), "va", kBlockSize);
    ASSERT_TRUE(words);
    for (const std::string ending : {"tion", "n", "on", "ation", "tionn", "zz", "lisation", ""}) {
        for (const std::uint32_t from : {first, first + 2}) {
            SCOPED_TRACE("ending \"" + ending + "\" from block " + std::to_string(from));
            RecordingVisitor all;
            words->scan_blocks(from, last, "", 0, all);
            RecordingVisitor ending_with;
            words->scan_blocks(from, last, ending.c_str(), ending.size(), ending_with);
            std::vector<std::string> expected;
            for (const std::string& word : all.words) {
                if (word.ends_with(ending))
                    expected.push_back(word);
            }
            EXPECT_EQ(ending_with.words, expected);
            EXPECT_EQ(ending_with.blocks, all.blocks);
            // Told that the ending decides, it visits the same entries without their words.
            RecordingVisitor decided;
            words->scan_blocks(from, last, ending.c_str(), ending.size(), decided, true);
            EXPECT_EQ(decided.offsets, ending_with.offsets);
            EXPECT_EQ(decided.blocks, all.blocks);
            EXPECT_TRUE(std::is_sorted(all.offsets.begin(), all.offsets.end()));
            EXPECT_EQ(all.words.size() == heads.size(), from == first);
        }
    }

    const char* const patterns[] = {
        "*tion",                   // an ending the bytes added mostly hold
        "*n",                      // a one-byte ending
        "*on",
        "*ation",
        "tion",                    // the whole word, anchored at both ends
        "?",                       // one-letter words: no literal ending
        "*",
        "*nationalisation",        // an ending longer than the walk tests
        "*uvwxyztion",
        "*at*ion",                 // an ending that does not decide alone
        "tion$",                   // a regular expression with a literal end
        "[ns]tion$",               // one without: every word is matched
        "^w11.*tion$",             // narrowed to blocks within the index
        "*tionn",
        "*zz",
    };
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        const RWCRegexp plain(wildcard_to_regex(pattern).c_str());
        std::vector<std::string> expected;
        for (const std::string& head : heads) {
            if (plain.index(RWCString(head.c_str())) != RW_NPOS)
                expected.push_back(head);
        }
        ResultList list;
        regex_scan(test_support::asked_state(), &list, pattern, "va", kBlockSize);
        EXPECT_EQ(list.values.count(), expected.size());
        std::vector<std::string> found = words_of(&list);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
    close_data_files(test_support::asked_state());
}

// Opens the other pair from inside the scan's progress report, once.
std::string* other_pair = nullptr;
void open_other_pair()
{
    if (other_pair == nullptr)
        return;
    const std::string base = *other_pair;
    other_pair = nullptr;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", base.c_str()), 0);
    ResultList list;
    find_word(test_support::asked_state(), &list, "nation", "va",
              kBlockSize); // the new pair's words decoded
}

class DecodedWordsScan : public search_fixture::SearchTest {};

TEST_F(DecodedWordsScan, KeepsItsWordsWhenItsProgressReportOpensAnotherPair)
{
    ResultList expected;
    regex_scan(test_support::asked_state(), &expected, "*tion", "va", kBlockSize);
    const std::uint32_t count = expected.values.count();
    ASSERT_GT(count, 10u);

    TempDir dir;
    write_pair(dir, "other", {"nation", "pear"});
    std::string other = dir.path() + "/other";
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", base_path().c_str()),
              0); // no words decoded yet
    search_fixture::RecordingSink sink;
    set_status_sink(&sink);
    other_pair = &other;
    set_pending_events_pump(open_other_pair);
    ResultList list;
    regex_scan(test_support::asked_state(), &list, "*tion", "va", kBlockSize);
    EXPECT_EQ(other_pair, nullptr);
    EXPECT_EQ(list.values.count(), count);
    EXPECT_EQ(data_file_path(test_support::asked_state()), other + ".cmp");
}

// An index of two blocks whose second is damaged: the first use decodes it whole, meets
// the damage and reports it; so does every later use, and nothing half decoded stays.
TEST(DecodedWords, DamageMetWhileDecodingIsReportedAtEachUse)
{
    using index_fixture::block;
    std::vector<std::uint8_t> unterminated(512, 'x');
    unterminated[0] = 0;
    TempDir dir;
    index_fixture::open_raw(dir, "bad", {{"va", 512, 1536}},
                            {block({0, 'a', 0, 1, 5, 1, 'b', 0, 1, 6, 0, 0}), unterminated});
    for (int use = 0; use < 3; ++use) {
        SCOPED_TRACE(use);
        const std::string reported = test_support::fault_of([&] {
            ResultList list;
            if (use == 1)
                regex_scan(test_support::asked_state(), &list, "*b", "va", kBlockSize);
            else
                find_word(test_support::asked_state(), &list, "a", "va", kBlockSize);
        });
        EXPECT_EQ(reported, dir.file("bad.ndx") + ", byte 1024: a word entry runs past its block");
        EXPECT_EQ(kept_words_holding(test_support::asked_state(), 512, kBlockSize), nullptr);
    }
    // The undamaged block still reads as it did.
    char word[kWordBufferSize];
    get_word(test_support::asked_state(), word, sizeof word, 517, kBlockSize);
    EXPECT_STREQ(word, "ab");
    close_data_files(test_support::asked_state());
}

} // namespace
