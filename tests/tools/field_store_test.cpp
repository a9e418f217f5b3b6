// Tests of the field store: entries whose field streams the converter kept in it are written
// and read back through the engine as those held in memory are, and one whose stream cannot
// be read back fails the writing, naming it.
#include "tools/dictwriter/field_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/entrytext.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace {

// Entries of texts of every length up to a few KiB: together they pass the store's buffer
// several times over, so that some lie in its file, some across its end and some still in
// the buffer when the writer reads them. Every other entry is stored.
dictwriter::DictionarySource stored_source(const std::string& folder)
{
    dictwriter::DictionarySource source;
    source.field_store = std::make_shared<dictwriter::FieldStore>();
    EXPECT_TRUE(source.field_store->open(folder));
    for (int i = 0; i < 2000; ++i) {
        dictwriter::SourceEntry entry;
        entry.head_word = "word" + std::to_string(100000 + i);
        const std::string text(static_cast<std::size_t>(i * 37 % 4000),
                               static_cast<char>('a' + i % 26));
        entry.fields = dictwriter::encode_field_stream({{0xA3, entry.head_word}, {0x82, text}});
        if (i % 2 == 0) {
            EXPECT_TRUE(source.field_store->add(entry.fields, &entry.stored_at));
            entry.stored_size = static_cast<std::uint32_t>(entry.fields.size());
            entry.fields.clear();
        }
        source.entries.push_back(std::move(entry));
    }
    return source;
}

TEST(FieldStore, StoredEntriesReadBackAsThoseHeldInMemory)
{
    test_support::TempDir dir("vko_field_store_");
    const dictwriter::DictionarySource source = stored_source(dir.path());
    dictwriter::WrittenDictionary written;
    std::string error;
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir.path() + "/words", &written, &error))
        << error;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", (dir.path() + "/words").c_str()),
              0);
    for (std::size_t i = 0; i < source.entries.size(); ++i) {
        const dictwriter::SourceEntry& entry = source.entries[i];
        std::string expected;
        ASSERT_TRUE(dictwriter::append_fields(source, entry, &expected, &error)) << error;
        ASSERT_EQ(expected.size(), dictwriter::field_bytes(entry));
        const char* text =
            entry_text(test_support::asked_state(), written.hw_offsets[i], kBlockSize);
        ASSERT_NE(text, nullptr) << entry.head_word;
        EXPECT_EQ(std::string(text, expected.size()), expected) << entry.head_word;
    }
    close_data_files(test_support::asked_state());
    // The store's file has no name: the folder holds the dictionary alone.
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(dir.path()))
        names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"words.cmp", "words.ndx"}));
}

TEST(FieldStore, AnEntryThatCannotBeReadBackFailsTheWritingNamingIt)
{
    test_support::TempDir dir("vko_field_store_");
    dictwriter::DictionarySource source = stored_source(dir.path());
    // Its stream said to lie past all that was stored.
    source.entries[10].stored_at = 1u << 30;
    dictwriter::WrittenDictionary written;
    std::string error;
    EXPECT_FALSE(dictwriter::write_dictionary(source, dir.path() + "/words", &written, &error));
    EXPECT_NE(error.find(source.entries[10].head_word), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/words.cmp"));
}

// The store reads its file a buffer at a time while the reads go forward; reads in any other
// order still get their own bytes. The pieces fill several of its buffers and of its reads.
TEST(FieldStore, PiecesReadBackInAnyOrder)
{
    test_support::TempDir dir("vko_field_store_");
    dictwriter::FieldStore store;
    ASSERT_TRUE(store.open(dir.path()));
    std::vector<std::string> pieces;
    std::vector<std::uint64_t> offsets;
    for (std::size_t i = 0; i < 6000; ++i) {
        std::string piece(i * 53 % 800, static_cast<char>('a' + i % 26));
        if (!piece.empty())
            piece[0] = static_cast<char>('0' + i % 10);
        std::uint64_t offset = 0;
        ASSERT_TRUE(store.add(piece, &offset));
        pieces.push_back(std::move(piece));
        offsets.push_back(offset);
    }
    std::vector<std::size_t> forward(pieces.size());
    std::iota(forward.begin(), forward.end(), std::size_t{0});
    const std::vector<std::size_t> backward(forward.rbegin(), forward.rend());
    std::vector<std::size_t> twice = forward;
    twice.insert(twice.end(), forward.begin(), forward.end());
    std::vector<std::size_t> strided; // every 900th, then every 5th, then the rest
    for (const std::size_t stride : {900, 5, 1})
        for (std::size_t i = 0; i < pieces.size(); i += stride)
            strided.push_back(i);
    std::vector<std::size_t> shuffled = forward;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    const struct {
        const char* name;
        const std::vector<std::size_t>& order;
    } orders[] = {{"forward", forward},
                  {"backward", backward},
                  {"forward twice", twice},
                  {"strided", strided},
                  {"shuffled", shuffled}};
    for (const auto& [name, order] : orders) {
        for (const std::size_t i : order) {
            std::string read = "x";
            ASSERT_TRUE(
                store.append(offsets[i], static_cast<std::uint32_t>(pieces[i].size()), &read))
                << name << ", piece " << i;
            ASSERT_EQ(read, "x" + pieces[i]) << name << ", piece " << i;
        }
    }
}

} // namespace
