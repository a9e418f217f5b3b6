// entrytext_test.cpp: entry text and length from dictionaries written at test time, the
// entry cache, and offsets that name no entry.
#include "engine/entrytext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include "../support/scratch_dir.h"
#include "engine/datafiles.h"
#include "engine/wordindex.h"
#include "tests/support/asked_dictionary.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"
#include "tools/dictwriter/scale_fixture.h"

namespace {

constexpr std::size_t kEntries = 200;
constexpr std::size_t kEntryBytes = 100;     // every entry's stored size, terminator included
constexpr std::size_t kEntriesPerBlock = 10; // so block_text_bytes = 1000

std::string head_word(std::size_t i)
{
    char word[8];
    std::snprintf(word, sizeof word, "w%03zu", i);
    return word;
}

// An entry of exactly kEntryBytes: the head word field and a text field whose bytes
// depend on the entry and on salt (so that two dictionaries can differ in text only).
std::string entry_stream(std::size_t i, char salt)
{
    std::string text(91, '\0');
    for (std::size_t k = 0; k < text.size(); ++k)
        text[k] = static_cast<char>('a' + (i * 7 + k * 3 + static_cast<std::size_t>(salt)) % 26);
    const std::string stream =
        dictwriter::encode_field_stream({{0xD8, head_word(i)}, {0x82, text}});
    EXPECT_EQ(stream.size(), kEntryBytes);
    return stream;
}

class EntryTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = test_support::make_scratch_dir("entrytext_test");
        ASSERT_FALSE(dir_.empty());
        dir_ += '/';
    }
    void TearDown() override
    {
        close_data_files(test_support::asked_state());
        test_support::remove_scratch_dir(dir_);
    }

    // Writes base (in the test's directory) with kEntries entries, and opens it.
    void write_and_open(const std::string& base, char salt, const std::string& header)
    {
        dictwriter::DictionarySource source;
        source.header = header;
        source.block_text_bytes = kEntriesPerBlock * kEntryBytes;
        for (std::size_t i = 0; i < kEntries; ++i) {
            dictwriter::SourceEntry entry;
            entry.head_word = head_word(i);
            entry.fields = entry_stream(i, salt);
            entry.terms.push_back({"va", head_word(i)});
            source.entries.push_back(entry);
        }
        std::string error;
        ASSERT_TRUE(dictwriter::write_dictionary(source, dir_ + base, &written_, &error)) << error;
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), dir_.c_str(), base.c_str()), 0);
    }

    std::uint32_t hw(std::size_t i) const { return written_.hw_offsets[i]; }

    std::string dir_;
    dictwriter::WrittenDictionary written_;
};

TEST_F(EntryTextTest, EveryEntryHasItsTextAndLength)
{
    write_and_open("dict", 0, "header text of the dictionary, the decoder's preset");
    const std::uint64_t hw_blocks =
        written_.hw_offsets.back() / kBlockSize - written_.hw_offsets.front() / kBlockSize + 1;
    ASSERT_GT(hw_blocks, 2u) << "the fixture must spread \"hw\" over several blocks";
    for (std::size_t i = 0; i < kEntries; ++i) {
        SCOPED_TRACE(head_word(i));
        const std::string expected = entry_stream(i, 0);
        ASSERT_EQ(entry_length(test_support::asked_state(), hw(i), kBlockSize), kEntryBytes);
        const char* text = entry_text(test_support::asked_state(), hw(i), kBlockSize);
        ASSERT_EQ(std::string(text, kEntryBytes), expected);
        EXPECT_EQ(ExpandEntry(test_support::asked_state(), hw(i), kBlockSize), text);
        EXPECT_EQ(LoadRecord(test_support::asked_state(), hw(i), kBlockSize), text);
    }
}

// The compressed blocks each read costs. The entry display's reads expand a block whole and
// keep it; a look-up's expands it only up to the entry's end, then whole for a later entry of
// the same block.
TEST_F(EntryTextTest, BlocksAreReadOnceAndALookUpExpandsOnlyToItsEntrysEnd)
{
    write_and_open("dict", 0, "preset");
    struct Step {
        const char* why;
        std::size_t entry;
        bool look_up;        // read as a look-up reads it, else as the entry display does
        std::uint64_t reads; // compressed blocks read by this step
    };
    const auto run = [&](const std::vector<Step>& steps) {
        release_entry_buffers(test_support::asked_state());
        for (const Step& s : steps) {
            SCOPED_TRACE(s.why);
            const std::uint64_t before = entry_block_reads(test_support::asked_state());
            std::uint32_t length = 0;
            const char* text =
                s.look_up ? entry_text_bounded(test_support::asked_state(), hw(s.entry), kBlockSize,
                                               &length)
                          : entry_text(test_support::asked_state(), hw(s.entry), kBlockSize);
            if (!s.look_up)
                length = entry_length(test_support::asked_state(), hw(s.entry), kBlockSize);
            EXPECT_EQ(std::string(text, length), entry_stream(s.entry, 0));
            EXPECT_EQ(entry_block_reads(test_support::asked_state()) - before, s.reads);
        }
    };
    run({
        {"first entry of block 0", 0, false, 1},
        {"another entry of block 0", 7, false, 0},
        {"the last entry of block 0", 9, false, 0},
        {"block 1", 10, false, 1},
        {"block 0 again", 3, false, 1},
    });
    run({
        {"first entry of block 0: expanded to entry 1", 0, true, 1},
        {"entry 7 lies past what was expanded: the rest is taken", 7, true, 1},
        {"entry 3 lies inside it", 3, true, 0},
        {"the last entry, which runs to the block's end", 9, true, 0},
        {"block 2's last entry: expanded whole", 29, true, 1},
        {"and block 2's first", 20, true, 0},
        {"block 1", 12, true, 1},
        {"block 1 whole, for the entry display", 15, false, 1},
    });
    // Backwards through the index, and the offsets that name no entry.
    for (std::size_t i = kEntries; i-- > 0;) {
        std::uint32_t length = 0;
        const char* text =
            entry_text_bounded(test_support::asked_state(), hw(i), kBlockSize, &length);
        ASSERT_EQ(std::string(text, length), entry_stream(i, 0)) << head_word(i);
    }
    std::uint32_t length = 1;
    EXPECT_STREQ(entry_text_bounded(test_support::asked_state(), hw(3) + 1, kBlockSize, &length),
                 "");
    EXPECT_EQ(length, 0u);
}

// Damage near the end of a block: the entries before it decode whole and are shown as they
// are; the last one, which the damage cuts, is told as damaged.
TEST_F(EntryTextTest, DamageAfterAnEntryLeavesItWhole)
{
    write_and_open("dict", 0, "preset");
    std::ifstream in(dir_ + "dict.cmp", std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto byte = [&](std::size_t at) {
        return std::size_t{static_cast<unsigned char>(file[at])};
    };
    const std::size_t block = 2 + (byte(0) << 8 | byte(1));
    const std::size_t length = byte(block) << 8 | byte(block + 1);
    ASSERT_GT(length, 40u);
    // The compressed block's last bytes: its last symbols and its end.
    file.replace(block + 2 + length - 8, 8, std::string(8, '\xFF'));
    std::ofstream(dir_ + "dict.cmp", std::ios::binary | std::ios::trunc) << file;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), dir_.c_str(), "dict"), 0);

    std::uint32_t shown = 0;
    const char* text = entry_text_bounded(test_support::asked_state(), hw(0), kBlockSize, &shown);
    EXPECT_EQ(std::string(text, shown), entry_stream(0, 0));
    EXPECT_FALSE(entry_block_damaged(test_support::asked_state()))
        << "the first entry decoded whole";
    entry_text_bounded(test_support::asked_state(), hw(kEntriesPerBlock - 1), kBlockSize, &shown);
    EXPECT_TRUE(entry_block_damaged(test_support::asked_state()))
        << "the last entry is cut by the damage";
}

// The offsets of the data file's compressed blocks and their compressed lengths, in order.
std::vector<std::pair<std::size_t, std::size_t>> data_blocks(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto byte = [&](std::size_t at) {
        return std::size_t{static_cast<unsigned char>(file[at])};
    };
    std::vector<std::pair<std::size_t, std::size_t>> blocks;
    for (std::size_t at = 2 + (byte(0) << 8 | byte(1)); at + 2 <= file.size();) {
        const std::size_t length = byte(at) << 8 | byte(at + 1);
        blocks.emplace_back(at, length);
        at += 2 + length;
    }
    return blocks;
}

// A block is read with its length word in one read of the first bytes at its offset; one
// that runs past them is read again whole, between two small ones that do not.
TEST_F(EntryTextTest, ABlockLongerThanTheFirstReadIsReadWhole)
{
    std::string noise(12000, '\0');
    std::uint32_t seed = 12345;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(33 + (seed >> 16) % 94); // printable, hardly compressible
    }
    const std::vector<std::string> streams = {
        dictwriter::encode_field_stream({{0xD8, "w000"}, {0x82, "a small entry"}}),
        dictwriter::encode_field_stream({{0xD8, "w001"}, {0x82, noise}}),
        dictwriter::encode_field_stream({{0xD8, "w002"}, {0x82, "another small one"}}),
    };
    dictwriter::DictionarySource source;
    source.header = "preset";
    source.block_text_bytes = 1000; // the long entry takes a block of its own
    for (std::size_t i = 0; i < streams.size(); ++i) {
        dictwriter::SourceEntry entry;
        entry.head_word = head_word(i);
        entry.fields = streams[i];
        entry.terms.push_back({"va", head_word(i)});
        source.entries.push_back(entry);
    }
    std::string error;
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir_ + "long", &written_, &error)) << error;
    const auto blocks = data_blocks(dir_ + "long.cmp");
    ASSERT_EQ(blocks.size(), 3u);
    ASSERT_GT(blocks[1].second, 8000u) << "the long entry's block must pass the first read";
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), dir_.c_str(), "long"), 0);
    for (std::size_t i : {1, 0, 1, 2}) {
        SCOPED_TRACE(head_word(i));
        std::uint32_t length = 0;
        const char* text =
            entry_text_bounded(test_support::asked_state(), hw(i), kBlockSize, &length);
        EXPECT_EQ(length, streams[i].size());
        EXPECT_TRUE(std::string(text, length) == streams[i]) << "the text differs";
        EXPECT_FALSE(entry_block_damaged(test_support::asked_state()));
    }
}

// A block the data file ends in, after it opened, is a read fault at the bytes that cannot
// be read, never a text decoded from what was left.
TEST_F(EntryTextTest, ABlockTheFileEndsInIsAFault)
{
    struct Cut {
        const char* why;
        std::size_t keep;  // bytes of the last block kept
        std::size_t fault; // where the fault is told, from the block's offset
    };
    const Cut cuts[] = {
        {"inside its compressed bytes", 2 + 20, 2},
        {"inside its length word", 1, 0},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.why);
        write_and_open("dict", 0, "preset");
        const auto blocks = data_blocks(dir_ + "dict.cmp");
        ASSERT_GT(blocks.back().second, 40u);
        const std::size_t last = blocks.back().first;
        std::filesystem::resize_file(dir_ + "dict.cmp", last + cut.keep);
        std::uint32_t length = 0;
        EXPECT_THAT(test_support::fault_of([&] {
                        entry_text_bounded(test_support::asked_state(), hw(kEntries - 1),
                                           kBlockSize, &length);
                    }),
                    ::testing::HasSubstr("dict.cmp, byte " + std::to_string(last + cut.fault) +
                                         ": cannot read"));
        close_data_files(test_support::asked_state());
    }
}

TEST_F(EntryTextTest, LengthOfALastEntryKeepsTheEntryBuffer)
{
    write_and_open("dict", 0, "preset");
    // The buffer holds block 2; the length of the last entry of block 0 needs the
    // expanded size of block 0, which is expanded elsewhere.
    const std::string held = entry_text(test_support::asked_state(), hw(25), kBlockSize);
    ASSERT_EQ(held, std::string(entry_stream(25, 0).c_str()));
    EXPECT_EQ(entry_length(test_support::asked_state(), hw(kEntriesPerBlock - 1), kBlockSize),
              kEntryBytes);
    EXPECT_EQ(entry_length(test_support::asked_state(), hw(kEntries - 1), kBlockSize), kEntryBytes)
        << "the last entry of the whole index";
    const std::uint64_t before = entry_block_reads(test_support::asked_state());
    EXPECT_EQ(std::string(entry_text(test_support::asked_state(), hw(25), kBlockSize)), held);
    EXPECT_EQ(entry_block_reads(test_support::asked_state()), before)
        << "the entry buffer still holds block 2";
}

TEST_F(EntryTextTest, OffsetsThatNameNoEntryGiveEmptyText)
{
    write_and_open("dict", 0, "preset");
    std::uint32_t va_block = 0;
    const std::int32_t va_pos =
        find_entry(test_support::asked_state(), head_word(5).c_str(), "va", &va_block, kBlockSize);
    ASSERT_GE(va_pos, 0);
    struct Case {
        const char* why;
        std::uint32_t offset;
    };
    const Case cases[] = {
        {"inside an entry's word", hw(3) + 1},
        {"inside an entry's data", hw(3) + 6},
        {"the descriptor table", 0},
        {"an entry of another index", va_block * kBlockSize + static_cast<std::uint32_t>(va_pos)},
        {"past the end of the index file", 0x7FFFFFF0u},
        {"past the last entry of the index", hw(kEntries - 1) + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_STREQ(entry_text(test_support::asked_state(), c.offset, kBlockSize), "");
        EXPECT_EQ(entry_length(test_support::asked_state(), c.offset, kBlockSize), 0u);
        EXPECT_STREQ(ExpandEntry(test_support::asked_state(), c.offset, kBlockSize), "");
    }
}

TEST_F(EntryTextTest, PositionPastTheExpandedTextGivesEmptyText)
{
    write_and_open("dict", 0, "preset");
    // Replace the data file by one whose first block (at the same offset) is short.
    std::vector<dictwriter::EntryPlace> places;
    std::string error;
    ASSERT_TRUE(
        dictwriter::write_data_file(dir_ + "dict.cmp", "preset", {"tiny"}, {}, &places, &error))
        << error;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), dir_.c_str(), "dict"), 0);
    EXPECT_STREQ(entry_text(test_support::asked_state(), hw(0), kBlockSize), "tiny");
    for (std::size_t i : {std::size_t{1}, std::size_t{5}, kEntriesPerBlock - 1}) {
        SCOPED_TRACE(head_word(i));
        EXPECT_STREQ(entry_text(test_support::asked_state(), hw(i), kBlockSize), "");
        EXPECT_EQ(entry_length(test_support::asked_state(), hw(i), kBlockSize), 0u);
    }
    // A block offset past the end of the data file is damaged data.
    EXPECT_THAT(test_support::fault_of([&] {
                    entry_text(test_support::asked_state(), hw(kEntriesPerBlock), kBlockSize);
                }),
                ::testing::HasSubstr("dict.cmp, byte "));
}

TEST_F(EntryTextTest, AnotherPairIsDecodedWithItsOwnHeaderAndBlocks)
{
    // Same layout (same offsets), other header and other text.
    const std::string header_a(600, 'a');
    const std::string header_b(600, 'b');
    write_and_open("one", 0, header_a);
    const std::uint32_t offset = hw(12);
    EXPECT_EQ(std::string(entry_text(test_support::asked_state(), offset, kBlockSize)),
              entry_stream(12, 0).c_str());
    write_and_open("two", 5, header_b);
    ASSERT_EQ(hw(12), offset);
    EXPECT_EQ(std::string(entry_text(test_support::asked_state(), offset, kBlockSize)),
              entry_stream(12, 5).c_str())
        << "the block cached from the first pair must not be served";
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), dir_.c_str(), "one"), 0);
    EXPECT_EQ(std::string(entry_text(test_support::asked_state(), offset, kBlockSize)),
              entry_stream(12, 0).c_str());
}

// zlib's raw inflate of one compressed block with the header as preset.
std::string zlib_inflate(const std::uint8_t* in, std::size_t in_len, const std::string& header)
{
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -14), Z_OK);
    EXPECT_EQ(inflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(header.data()),
                                   static_cast<uInt>(header.size())),
              Z_OK);
    std::string out(65535, '\0');
    stream.next_in = const_cast<Bytef*>(in); // zlib's API takes a non-const pointer
    stream.avail_in = static_cast<uInt>(in_len);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// The differential test: every block of the scale fixture, expanded by zlib, against the
// engine's texts of every entry. The data file holds the entries in "hw" order, so the
// blocks' texts one after another equal the entries' texts one after another.
TEST_F(EntryTextTest, EveryEntryOfTheScaleFixtureMatchesZlib)
{
    dictwriter::ScaleFixture fixture;
    std::string error;
    ASSERT_TRUE(dictwriter::write_scale_fixture(dir_ + "scale", &fixture, &error)) << error;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), dir_.c_str(), "scale"), 0);
    std::ifstream in(dir_ + "scale.cmp", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    const std::size_t header_len = std::size_t{bytes[0]} << 8 | bytes[1];
    const std::string header = file.substr(2, header_len);

    std::string from_zlib;
    std::size_t blocks = 0;
    for (std::size_t at = 2 + header_len; at < file.size(); ++blocks) {
        const std::size_t n = std::size_t{bytes[at]} << 8 | bytes[at + 1];
        ASSERT_LE(at + 2 + n, file.size());
        const std::string expected = zlib_inflate(bytes + at + 2, n, header);
        const char* engine =
            AllocEntryBuf(test_support::asked_state(), static_cast<std::uint32_t>(at));
        ASSERT_EQ(std::string(engine, expected.size()), expected) << "block at " << at;
        ASSERT_EQ(engine[expected.size()], '\0');
        from_zlib += expected;
        at += 2 + n;
    }
    std::vector<std::uint32_t> offsets = fixture.hw_offsets;
    std::sort(offsets.begin(), offsets.end());
    std::string from_engine;
    for (std::uint32_t offset : offsets)
        from_engine.append(entry_text(test_support::asked_state(), offset, kBlockSize),
                           entry_length(test_support::asked_state(), offset, kBlockSize));
    EXPECT_GT(blocks, 10u);
    EXPECT_EQ(offsets.size(), fixture.head_words.size());
    EXPECT_TRUE(from_engine == from_zlib) << "the entries' texts differ from zlib's blocks";
}

TEST(EntryTextClosedTest, NoOpenPairGivesEmptyText)
{
    close_data_files(test_support::asked_state());
    EXPECT_STREQ(entry_text(test_support::asked_state(), 600, kBlockSize), "");
    EXPECT_EQ(entry_length(test_support::asked_state(), 600, kBlockSize), 0u);
    release_entry_buffers(test_support::asked_state());
    EXPECT_STREQ(LoadRecord(test_support::asked_state(), 600, kBlockSize), "");
}

} // namespace
