// data_writer_test.cpp: the data file writer's field streams, block grouping and refusals.
#include "tools/dictwriter/data_writer.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/inflate.h"

#include "../support/temp_dir.h"

namespace {

using dictwriter::EntryPlace;

// Each int is narrowed to one char, so values from 128 to 255 such as 0xD8 land as that single
// byte; the expected field streams below are spelled this way.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// The data file of entries in blocks of at most block_text_bytes of text, and their places.
testing::AssertionResult built(const std::string& header, const std::vector<std::string>& entries,
                               std::size_t block_text_bytes, std::string* file,
                               std::vector<EntryPlace>* places)
{
    dictwriter::DataFileOptions options;
    options.block_text_bytes = block_text_bytes;
    std::string error;
    // A refusal becomes a failed assertion carrying the writer's own error text, so
    // ASSERT_TRUE(built(...)) shows why the file was not made.
    if (!dictwriter::build_data_file(header, entries, options, file, places, &error))
        return testing::AssertionFailure() << error;
    return testing::AssertionSuccess();
}

// The text of the entry at place, its block expanded with the header as preset.
std::string read_entry(const std::string& file, const std::string& header, EntryPlace place,
                       std::size_t size)
{
    const std::uint32_t b = place.block_offset;
    // The two bytes at the block offset hold the block's compressed length; a place that leaves no
    // room for them gives a marker text that matches no entry, so the caller's comparison fails
    // instead of reading out of range.
    if (b + 2 > file.size())
        return "(a block offset past the file)";
    // The length is big-endian: bytes 0x01 0x2C give 256 + 44 = 300 compressed bytes after them.
    const std::size_t n =
        static_cast<std::uint8_t>(file[b]) << 8 | static_cast<std::uint8_t>(file[b + 1]);
    // Room for 65535 bytes of expanded text, the largest block limit the writer accepts, since
    // RefusesWhatTheEngineCannotRead shows 65536 refused.
    std::vector<std::uint8_t> out(65535);
    // The compressed length is clamped to the bytes left in the file so a damaged length cannot
    // read past the string; the header goes to inflate_raw as the preset dictionary.
    const InflateResult r = inflate_raw(reinterpret_cast<const std::uint8_t*>(file.data()) + b + 2,
                                        std::min(n, file.size() - b - 2),
                                        reinterpret_cast<const std::uint8_t*>(header.data()),
                                        header.size(), out.data(), out.size());
    if (r.status != InflateStatus::kDone)
        return "(a block that does not expand)";
    // An entry must lie wholly inside its block's expanded text; text_position counts from the
    // block's first expanded byte.
    if (place.text_position + size > r.produced)
        return "(a text past its block)";
    return std::string(out.begin() + place.text_position, out.begin() + place.text_position + size);
}

// A field stream is a code byte, the text's length packed into one or two bytes, then the text,
// repeated for each field and closed by a 0 byte.
TEST(DataWriterTest, FieldStreamsCarryCodePackedLengthAndText)
{
    struct Case {
        const char* why;
        std::vector<dictwriter::EntryField> fields;
        std::string expected;
    };
    // The last two cases mark the edge of the packing: 127 fits one byte as 0x7F, while 128
    // becomes 0x81 0x00, which reads as 1 * 128 + 0 once the first byte's top bit is taken as the
    // two-byte marker; an empty text still writes its length byte 0 before the closing 0.
    const Case cases[] = {
        {"no field: only the end code", {}, bytes({0})},
        {"two short fields", {{0xD8, "ab"}, {0x9F, ""}}, bytes({0xD8, 2, 'a', 'b', 0x9F, 0, 0})},
        {"127 bytes take a one-byte length", {{0x82, std::string(127, 'x')}},
         bytes({0x82, 0x7F}) + std::string(127, 'x') + bytes({0})},
        {"128 bytes take two", {{0x82, std::string(128, 'y')}},
         bytes({0x82, 0x81, 0x00}) + std::string(128, 'y') + bytes({0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(dictwriter::encode_field_stream(c.fields), c.expected);
    }
}

TEST(DataWriterTest, EntriesShareBlocksUpToTheTextLimit)
{
    const std::string header = "preset";
    const std::vector<std::string> entries = {std::string(300, 'a'), std::string(300, 'b'),
                                              std::string(300, 'c'), std::string(1200, 'd'),
                                              std::string(10, 'e'),  std::string(995, 'f')};
    std::string file;
    std::vector<EntryPlace> places;
    ASSERT_TRUE(built(header, entries, 1000, &file, &places));
    // Blocks: {a, b, c} (900 bytes), {d} (alone: larger than the limit), {e} (e + f would
    // pass the limit), {f}.
    const std::size_t expected_block[] = {0, 0, 0, 1, 2, 3};
    // Positions are running sums of the earlier entries in the same block with nothing between
    // them: a, b and c of 300 bytes start at 0, 300 and 600, and an entry that opens a block
    // starts at 0.
    const std::uint32_t expected_position[] = {0, 300, 600, 0, 0, 0};
    std::vector<std::uint32_t> block_offsets;
    // The first block follows two leading bytes and the header's text; for "preset" that is offset
    // 8.
    std::uint32_t at = 2 + static_cast<std::uint32_t>(header.size());
    // Walks the blocks by their length prefixes: each takes 2 bytes plus the compressed length
    // they state.
    while (at < file.size()) {
        block_offsets.push_back(at);
        at += 2 + (static_cast<std::uint8_t>(file[at]) << 8 | static_cast<std::uint8_t>(file[at + 1]));
    }
    // An exact end shows that no block runs past the file and no bytes trail the last block.
    ASSERT_EQ(at, file.size()) << "the blocks fill the file exactly";
    ASSERT_EQ(block_offsets.size(), 4u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(places[i].block_offset, block_offsets[expected_block[i]]);
        EXPECT_EQ(places[i].text_position, expected_position[i]);
        EXPECT_EQ(read_entry(file, header, places[i], entries[i].size()), entries[i]);
    }
}

// Many blocks, compressed a batch at a time on several threads: each entry is read back
// whole from the place the writer gave it, and the blocks lie in the entries' order.
TEST(DataWriterTest, EveryEntryOfManyBlocksIsFoundAtItsPlace)
{
    const std::string header = "entries of a large dictionary";
    // A fixed seed keeps the entry lengths and letters the same on each run.
    std::mt19937 rng(11);
    std::vector<std::string> entries;
    for (int i = 0; i < 3000; ++i) {
        // The "entry i:" prefix makes each text distinct, so a text read from another entry's
        // place would not match.
        std::string text = "entry " + std::to_string(i) + ":";
        // Lengths run from 20 to 719 bytes; the longest prefix, "entry 2999:", is 11 bytes, so
        // letters follow in each entry.
        const std::size_t length = 20 + rng() % 700;
        while (text.size() < length)
            text.push_back(static_cast<char>('a' + rng() % 26));
        entries.push_back(text);
    }
    std::string file;
    std::vector<EntryPlace> places;
    ASSERT_TRUE(built(header, entries, 1000, &file, &places));
    ASSERT_EQ(places.size(), entries.size());
    std::size_t blocks = 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        if (i > 0) {
            // Block offsets must not decrease along the entries, and each change of offset opens a
            // new block, which the counter adds up.
            ASSERT_GE(places[i].block_offset, places[i - 1].block_offset);
            blocks += places[i].block_offset != places[i - 1].block_offset ? 1 : 0;
        }
        ASSERT_EQ(read_entry(file, header, places[i], entries[i].size()), entries[i]);
    }
    // At a mean length near 370 bytes, two or three entries share a 1000-byte block, so 3000
    // entries make over 1000 blocks.
    EXPECT_GT(blocks, 1000u) << "the entries fill several batches of blocks";
}

TEST(DataWriterTest, RefusesWhatTheEngineCannotRead)
{
    std::mt19937 rng(5);
    // 65535 random bytes from a fixed seed: text that hardly shrinks when compressed.
    std::string noise(65535, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    struct Case {
        const char* why;
        std::string header;
        std::vector<std::string> entries;
        std::size_t block_text_bytes;
        int level;
    };
    // Each case breaks one limit with the rest kept in range; the last fills a single block with
    // the 65535 noise bytes at level 0, whose compressed form comes out longer than the 65535 a
    // 2-byte length can state.
    const Case cases[] = {
        {"a header that does not fit the window", std::string(16384, 'h'), {"x"}, 8192, 9},
        {"an entry longer than the entry buffer", "", {std::string(65536, 'x')}, 8192, 9},
        {"a block limit of 0", "", {"x"}, 0, 9},
        {"a block limit past the entry buffer", "", {"x"}, 65536, 9},
        {"a compressed block past its 2-byte length", "", {noise}, 65535, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dictwriter::DataFileOptions options;
        options.block_text_bytes = c.block_text_bytes;
        options.level = c.level;
        std::string file;
        std::vector<EntryPlace> places;
        std::string error;
        EXPECT_FALSE(dictwriter::build_data_file(c.header, c.entries, options, &file, &places,
                                                 &error));
        // A refusal is expected to say why, not only to return false.
        EXPECT_FALSE(error.empty());
    }
    std::vector<EntryPlace> places;
    std::string error;
    const test_support::TempDir dir;
    // A file inside a folder that does not exist; the write cannot succeed without making that
    // folder, which the last check rules out.
    const std::string path = dir.path() + "/nonexistent-dir/x.cmp";
    EXPECT_FALSE(dictwriter::write_data_file(path, "", {"x"}, {}, &places, &error));
    // The error message names the path it could not write.
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_EQ(dir.names(), std::vector<std::string>{}) << "no folder made for it";
}

} // namespace
