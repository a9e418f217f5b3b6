// Tests of the engine's facade: the dictionary open, the word lookup, hit collection for
// typed text and the buffer release.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/resultlist.h"
#include "engine/wordindex.h"
#include "index_fixture.h"

namespace {

using index_fixture::entry;
using index_fixture::TempDir;

TEST(EngineFacade, OpensLooksUpCollectsAndReleases)
{
    TempDir dir;
    dictwriter::DictionarySource source;
    source.header = "hdr";
    source.entries.push_back(entry("cat", {{"df", "animal"}}));
    source.entries.push_back(entry("dog", {{"df", "animal"}}));
    source.entries.push_back(entry("table[2]"));
    source.key_tables = {"tr"};
    const dictwriter::WrittenDictionary written = index_fixture::write(source, dir, "facade");
    const std::string folder = dir.path() + "/";

    EXPECT_EQ(OpenDictionary(folder.c_str(), "missing"), 0);
    ASSERT_NE(OpenDictionary(folder.c_str(), "facade"), 0);
    EXPECT_EQ(LookUpWord("dog", kBlockSize), written.hw_offsets[1]);
    EXPECT_EQ(LookUpWord("table[2]", kBlockSize), written.hw_offsets[2]);
    EXPECT_EQ(LookUpWord("table", kBlockSize), 0u);
    EXPECT_EQ(LookUpWord("cow", kBlockSize), 0u);

    // The words of an index around the typed text, plain words of no entry, in the
    // index's order; an index with no words of its own gives none.
    struct Case {
        const char* why;
        const char* text;
        const char* code;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"half a word of va", "ca", "va", {"cat", "dog", "table[2]"}},
        {"a word of va that is there", "dog", "va", {"cat", "dog", "table[2]"}},
        {"case and marks do not place the text", "D-O", "va", {"cat", "dog", "table[2]"}},
        {"a word of df, filed once for two entries", "anim", "df", {"animal"}},
        {"past every word", "zzz", "df", {"animal"}},
        {"nothing typed", "", "va", {}},
        {"a key table", "cat", "tr", {}},
        {"the head words", "cat", "hw", {}},
        {"a code of no index", "cat", "zz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RWOrdered* hits = CollectTypedHits(c.text, c.code);
        ASSERT_NE(hits, nullptr);
        std::vector<std::string> words;
        for (std::size_t i = 0; i < hits->entries(); ++i) {
            const auto* item = static_cast<const WordItem*>((*hits)[i]);
            words.emplace_back(item->data());
            EXPECT_EQ(item->entry_offset(), 0) << item->data();
        }
        EXPECT_EQ(words, c.words);
        hits->clearAndDestroy();
        delete hits;
    }

    ReleaseEngineBuffers();
    EXPECT_FALSE(data_files_open());
    ReleaseEngineBuffers();   // nothing open: nothing to do
    ASSERT_NE(OpenDictionary(folder.c_str(), "facade"), 0) << "the engine opens again";
    EXPECT_EQ(LookUpWord("cat", kBlockSize), written.hw_offsets[0]);
    ReleaseEngineBuffers();
}

// Typed text that is the last word of an index block: the list goes on past the next block
// until it holds more than twenty words, however few the blocks after it hold.
TEST(EngineFacade, TypedWordEndingABlockListsMoreThanTwentyWordsAfterIt)
{
    TempDir dir;
    dictwriter::DictionarySource source;
    // Long words with little in common, a few to a block, around "l" and "m", which so many
    // entries share that their postings fill a block: "m" ends it.
    const auto word = [](char first, int i) {
        return std::string(1, first) + static_cast<char>('a' + i / 676) + static_cast<char>('a' + i / 26 % 26) +
               static_cast<char>('a' + i % 26) + std::string(60, static_cast<char>('a' + (i * 7) % 26));
    };
    for (int i = 0; i < 760; ++i)
        source.entries.push_back(entry(word(i < 20 ? 'f' : 'p', i), {{"va", i % 20 < 8 ? "l" : "m"}}));
    index_fixture::write(source, dir, "blocks");
    ASSERT_NE(OpenDictionary((dir.path() + "/").c_str(), "blocks"), 0);

    // Where the words lie: "m" ends its block, and the block after it holds few words.
    ResultList around;
    ASSERT_EQ(list_neighbours(&around, "m", "va", kBlockSize), 1);
    std::vector<std::uint32_t> offsets;
    ResultCursor cursor(&around);
    for (cursor.start(); !cursor.at_end(); cursor.advance())
        offsets.push_back(cursor.value());
    std::size_t at = offsets.size();
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        char listed[kWordBufferSize];
        get_word(listed, sizeof listed, offsets[i], kBlockSize);
        if (std::string(listed) == "m")
            at = i;
    }
    ASSERT_LT(at + 1, offsets.size());
    const std::uint32_t block = offsets[at] / kBlockSize;
    ASSERT_GT(offsets[at + 1] / kBlockSize, block) << "m is the last word of its block";
    const auto inNextBlock = std::count_if(offsets.begin(), offsets.end(), [&](std::uint32_t offset) {
        return offset / kBlockSize == offsets[at + 1] / kBlockSize;
    });
    ASSERT_LE(inNextBlock, 20) << "the block after m holds fewer than 21 words";

    RWOrdered* hits = CollectTypedHits("m", "va");
    ASSERT_NE(hits, nullptr);
    std::vector<std::string> words;
    for (std::size_t i = 0; i < hits->entries(); ++i)
        words.emplace_back(static_cast<const WordItem*>((*hits)[i])->data());
    hits->clearAndDestroy();
    delete hits;
    const auto typed = std::find(words.begin(), words.end(), "m");
    ASSERT_NE(typed, words.end());
    EXPECT_GT(words.size(), 20u);
    EXPECT_GT(words.end() - typed - 1, 20) << words.size() << " words listed";
    ReleaseEngineBuffers();
}

} // namespace
