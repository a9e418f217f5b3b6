// Tests of the engine's facade: the dictionary open, the word lookup, hit collection for
// typed text and the buffer release.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

} // namespace
