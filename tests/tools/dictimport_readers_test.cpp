// Tests of the converter's readers: dictzip read by chunks, dictd and StarDict indexes,
// and one row per damaged dictionary, each refused naming its file and line or record.
#include "tools/dictimport/sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/dictimport/data_file.h"
#include "tools/dictimport/record_text.h"
#include "tools/importfixture/fixture_writer.h"

#include "../support/temp_dir.h"

namespace {

using dictimport::DataFile;
using dictimport::LoadedDictionary;

// Each test gets a folder of its own, named with the prefix "vko_dictimport_"; file() joins a name
// onto that folder's path, and write() is inherited from test_support::TempDir.
class TempDir : public test_support::TempDir {
public:
    TempDir() : test_support::TempDir("vko_dictimport_") {}
    std::string file(const std::string& name) const { return path() + "/" + name; }
};

TEST(DictimportDataFile, DictzipReadsAcrossChunksAsThePlainFileDoes)
{
    TempDir dir;
    std::string text;
    // Three thousand numbered lines make tens of thousands of bytes, so with 100-byte chunks most
    // reads below cross many chunks of the packed copy.
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + " of the text\n";
    // The same text is written twice, plain and as dictzip, so every read from the packed file can
    // be checked against the plain one as well as against the text.
    dir.write("plain.dict", text);
    dir.write("packed.dict.dz", importfixture::dictzip(text, 100));
    DataFile plain;
    DataFile packed;
    std::string error;
    ASSERT_TRUE(plain.open(dir.file("plain.dict"), &error)) << error;
    ASSERT_TRUE(packed.open(dir.file("packed.dict.dz"), &error)) << error;
    // size() of the packed file is its expanded length, not its length on disk.
    ASSERT_EQ(packed.size(), text.size());
    struct Case {
        std::uint64_t offset;
        std::uint32_t size;
    };
    // The cases: 10 bytes inside the first chunk; 95+10 crossing the boundary at 100; exactly the
    // second chunk; 1000 bytes over about eleven chunks; the last 7 bytes; and two reads of 0
    // bytes, one at the very end and one in the middle, which must succeed and give an empty
    // string.
    const Case cases[] = {{0, 10},          {95, 10}, {100, 100}, {150, 1000}, {text.size() - 7, 7},
                          {text.size(), 0}, {40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.size));
        std::string from_plain;
        std::string from_packed;
        ASSERT_TRUE(plain.read(c.offset, c.size, &from_plain, &error)) << error;
        ASSERT_TRUE(packed.read(c.offset, c.size, &from_packed, &error)) << error;
        EXPECT_EQ(from_packed, text.substr(c.offset, c.size));
        EXPECT_EQ(from_plain, from_packed);
    }
    // A header that carries its own CRC (FHCRC): two bytes after the extra field.
    std::string crc_header = importfixture::dictzip(text, 100);
    // Byte 3 of a gzip header holds its flags, and 0x02 there is FHCRC.
    crc_header[3] = static_cast<char>(crc_header[3] | 0x02);
    // Bytes 10 and 11 hold the little-endian length of the extra field, which starts at byte 12,
    // so this sum is the offset where the extra field ends; e.g. an extra length of 20 gives 32.
    const std::size_t extra = 12 + (static_cast<unsigned char>(crc_header[10]) |
                                    static_cast<unsigned char>(crc_header[11]) << 8);
    // The two inserted bytes are not the header's real CRC, yet opening and reading are still
    // expected to succeed.
    crc_header.insert(extra, "\x12\x34", 2);
    dir.write("crc.dict.dz", crc_header);
    DataFile with_crc;
    ASSERT_TRUE(with_crc.open(dir.file("crc.dict.dz"), &error)) << error;
    std::string whole;
    ASSERT_TRUE(with_crc.read(150, 1000, &whole, &error)) << error;
    EXPECT_EQ(whole, text.substr(150, 1000));
    std::string past;
    // Four bytes from three before the end run one byte past it, and the refusal must name the
    // file.
    EXPECT_FALSE(packed.read(text.size() - 3, 4, &past, &error));
    EXPECT_NE(error.find("packed.dict.dz"), std::string::npos) << error;
}

TEST(DictimportDataFile, AGzipWhoseDataWasChangedIsRefused)
{
    TempDir dir;
    const std::string text(5000, 'x');
    std::string packed = importfixture::dictzip(text + "tail", 512);
    // One stored byte of the expanded text's CRC changed: the data inflates but is not
    // what was written.
    packed[packed.size() - 6] = static_cast<char>(packed[packed.size() - 6] ^ 1);
    dir.write("bad.dict.dz", packed);
    DataFile file;
    std::string error;
    EXPECT_FALSE(file.open(dir.file("bad.dict.dz"), &error));
    EXPECT_NE(error.find("bad.dict.dz: gzip CRC does not match"), std::string::npos) << error;
    // The stored length of the expanded text changed.
    std::string length = importfixture::dictzip(text + "tail", 512);
    // The last byte is the top byte of the stored length, so flipping its low bit moves that
    // length by 16,777,216.
    length[length.size() - 1] = static_cast<char>(length[length.size() - 1] ^ 1);
    dir.write("length.dict.dz", length);
    DataFile wrong_length;
    EXPECT_FALSE(wrong_length.open(dir.file("length.dict.dz"), &error));
    EXPECT_NE(error.find("length.dict.dz: gzip length does not match"), std::string::npos) << error;
}

// Every chunk of a dictzip file but the last holds the chunk length, and the last no more:
// the chunk a read needs is found by the offset alone.
TEST(DictimportDataFile, ChunksOfAnotherLengthThanTheHeaderSaysAreRefused)
{
    TempDir dir;
    struct Case {
        const char* why;
        std::vector<std::string> chunks; // of a file whose header says 8
        const char* refused;             // the fault told, or null when the file reads whole
    };
    // With a header length of 8, a last chunk of 4 or of exactly 8 bytes is accepted; a last chunk
    // of 18 bytes is refused as chunk 2, and a first chunk of 3 bytes as chunk 1, so chunks are
    // counted from 1.
    const Case cases[] = {
        {"the last chunk shorter", {"abcdefgh", "ijkl"}, nullptr},
        {"the last chunk of the chunk length", {"abcdefgh", "ijklmnop"}, nullptr},
        {"the last chunk longer", {"abcdefgh", "ijklmnopqrstuvwxyz"}, "dictzip chunk 2 is not"},
        {"a chunk before the last shorter", {"abc", "defghijk"}, "dictzip chunk 1 is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case overwrites the same file with chunks written at a chunk length of 8.
        dir.write("chunks.dict.dz", importfixture::dictzip_chunks(c.chunks, 8));
        std::string text;
        for (const std::string& chunk : c.chunks)
            text += chunk;
        DataFile file;
        std::string error;
        const bool opened = file.open(dir.file("chunks.dict.dz"), &error);
        if (c.refused != nullptr) {
            EXPECT_FALSE(opened);
            EXPECT_NE(error.find("chunks.dict.dz: " + std::string(c.refused)), std::string::npos)
                << error;
            // A refused file has nothing to read, so the read below is only for files that open.
            continue;
        }
        ASSERT_TRUE(opened) << error;
        std::string read;
        ASSERT_TRUE(file.read(0, static_cast<std::uint32_t>(text.size()), &read, &error)) << error;
        EXPECT_EQ(read, text);
    }
}

// dictzip's chunks end with a full flush; a file written otherwise (each chunk a stream of
// its own, or stored) is read all the same, and texts that hold the flush's own bytes too.
TEST(DictimportDataFile, ChunksEndedInEveryWayAWriterEndsThemReadAsWritten)
{
    using importfixture::ChunkEnds;
    TempDir dir;
    constexpr std::uint32_t kChunk = 64;
    std::vector<std::string> chunks;
    std::string text;
    // Chunks 0, 3 and 6 carry the bytes 00 00 FF FF right after their label, and chunks 1, 4 and 7
    // at their end; those are the bytes a full flush leaves, so a reader that looked for them in
    // the data to find chunk ends would go wrong.
    for (int k = 0; k < 9; ++k) {
        std::string chunk = "chunk " + std::to_string(k) + ": ";
        chunk += k % 3 == 0 ? std::string("\0\0\xFF\xFF", 4) : std::string("words words ");
        // Each chunk is padded to 64 bytes with its own letter, 'a' for chunk 0 up to 'i' for
        // chunk 8.
        chunk.resize(kChunk, static_cast<char>('a' + k));
        if (k % 3 == 1)
            chunk.replace(kChunk - 4, 4, std::string("\0\0\xFF\xFF", 4));
        chunks.push_back(chunk);
    }
    // The last chunk is cut to 32 bytes, so the text is 8 × 64 + 32 = 544 bytes.
    chunks.back().resize(kChunk / 2);
    for (const std::string& chunk : chunks)
        text += chunk;
    const struct {
        const char* why;
        ChunkEnds ends;
    } cases[] = {{"a full flush", ChunkEnds::kFullFlush},
                 {"streams of their own", ChunkEnds::kOwnStreams},
                 {"stored", ChunkEnds::kStored}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        dir.write("ends.dict.dz", importfixture::dictzip_chunks(chunks, kChunk, c.ends));
        DataFile file;
        std::string error;
        ASSERT_TRUE(file.open(dir.file("ends.dict.dz"), &error)) << error;
        std::string read;
        ASSERT_TRUE(file.read(0, static_cast<std::uint32_t>(text.size()), &read, &error)) << error;
        EXPECT_EQ(read, text);
        // Offset 254 with 4 bytes takes the last two bytes of chunk 3, which holds the flush bytes
        // after its label, and the first two of chunk 4, so the read straddles a chunk boundary in
        // each kind of ending.
        ASSERT_TRUE(file.read(kChunk * 4 - 2, 4, &read, &error)) << error;
        EXPECT_EQ(read, text.substr(kChunk * 4 - 2, 4));
    }
}

TEST(DictimportIndex, Base64NumbersAsDictdWritesThem)
{
    struct Case {
        const char* digits;
        bool ok;
        std::uint64_t value;
    };
    // Digits run A–Z, a–z, 0–9, +, / for 0 to 63, most significant first: "BA" is 1 × 64 + 0 = 64,
    // and "CDxmQ" is 2·64⁴ + 3·64³ + 49·64² + 38·64 + 16 = 34544016. Empty text, a foreign
    // character, a blank and nine digits are refused, the nine even though their value is 0.
    const Case cases[] = {{"A", true, 0},
                          {"B", true, 1},
                          {"/", true, 63},
                          {"BA", true, 64},
                          {"CDxmQ", true, 34544016},
                          {"", false, 0},
                          {"A*", false, 0},
                          {"AAAAAAAAA", false, 0},
                          {"A A", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        // The value starts at 99, so a success that wrote nothing would not pass as 0.
        std::uint64_t value = 99;
        EXPECT_EQ(dictimport::decode_base64_number(c.digits, &value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(DictimportIndex, DamagedDictionariesAreRefusedNamingTheFileAndLine)
{
    TempDir dir;
    // write_damaged gives one folder per damaged dictionary; the assertion below holds the rows to
    // the same count, though not to the same names.
    const std::vector<std::string> cases = importfixture::write_damaged(dir.path());
    struct Case {
        const char* name;  // the folder of write_damaged
        const char* given; // what the command line names in it
        std::vector<std::string> told;
    };
    const std::vector<Case> expected = {
        {"missing-index", "fixture.dict.dz", {"fixture.index is missing"}},
        {"missing-dict", "fixture.index", {"fixture.dict.dz (or fixture.dict) is missing"}},
        {"bad-line", "fixture.index", {"fixture.index line 2:", "not a word, a TAB"}},
        {"bad-digit", "fixture.index", {"fixture.index line 2:", "base-64"}},
        {"past-end",
         "fixture.index",
         {"fixture.index line 2:", "passes the end of", "fixture.dict.dz (24 bytes)"}},
        {"bad-crc", "fixture.index", {"fixture.dict.dz: gzip CRC does not match"}},
        {"missing-ifo", "fixture.idx", {"fixture.ifo is missing"}},
        {"missing-idx", "fixture.ifo", {"fixture.idx is missing"}},
        {"wordcount",
         "fixture.ifo",
         {"fixture.idx: holds 2 words", "fixture.ifo line 4 says wordcount=3"}},
        {"idxfilesize", "fixture.ifo", {"fixture.idx: holds 27 bytes", "idxfilesize=127"}},
        {"syn-no-entry", "fixture.ifo", {"fixture.syn record 2: names entry 7", "holds 2"}},
        {"idx-no-word", "fixture.ifo", {"fixture.idx record 2: no word"}},
    };
    ASSERT_EQ(cases.size(), expected.size()) << "a row for every damaged case";
    for (const Case& c : expected) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.file(c.name);
        // Named by its file, and found in its folder: refused the same way.
        for (const std::string& given : {folder + "/" + c.given, folder}) {
            const dictimport::Located located = dictimport::locate_sources(given);
            std::string told;
            // Messages from locating and from loading are joined into one text, so a row passes
            // whichever step refuses, as long as every expected part appears.
            for (const auto& failed : located.failed)
                told += failed.second;
            for (const auto& source : located.found) {
                LoadedDictionary loaded;
                std::string error;
                EXPECT_FALSE(dictimport::load_dictionary(source, &loaded, &error));
                told += error;
            }
            // Each given path yields exactly one source, found or failed, never both or none.
            EXPECT_EQ(located.found.size() + located.failed.size(), 1u) << given;
            for (const std::string& part : c.told)
                EXPECT_NE(told.find(part), std::string::npos) << given << ": " << told;
        }
    }
}

TEST(DictimportIndex, SourcesAreFoundByAnyOfTheirFiles)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    const std::string dictd = dir.file("dictd/fixture");
    const std::string stardict = dir.file("stardict/fixture-sd/fixture-sd");
    struct Case {
        std::string given;
        dictimport::SourceFormat format;
        std::string index;
    };
    // Any file of a dictionary, the bare stem or a folder above it leads to the same index: the
    // .index for dictd and the .ifo for StarDict.
    const std::vector<Case> cases = {
        {dictd + ".index", dictimport::SourceFormat::kDictd, dictd + ".index"},
        {dictd + ".dict.dz", dictimport::SourceFormat::kDictd, dictd + ".index"},
        {dictd, dictimport::SourceFormat::kDictd, dictd + ".index"},
        {stardict + ".ifo", dictimport::SourceFormat::kStarDict, stardict + ".ifo"},
        {stardict + ".dict.dz", dictimport::SourceFormat::kStarDict, stardict + ".ifo"},
        {stardict + ".syn", dictimport::SourceFormat::kStarDict, stardict + ".ifo"},
        {dir.file("stardict"), dictimport::SourceFormat::kStarDict, stardict + ".ifo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const dictimport::Located located = dictimport::locate_sources(c.given);
        ASSERT_EQ(located.found.size(), 1u);
        EXPECT_TRUE(located.failed.empty());
        EXPECT_EQ(located.found[0].format, c.format);
        EXPECT_EQ(located.found[0].index_path, c.index);
    }
    // A folder: its dictd databases directly in it, its StarDict dictionaries below too.
    importfixture::DictdDatabase db;
    db.bodies = {"Word\n   A word.\n"};
    db.lines = {{"word", 0}};
    ASSERT_TRUE(importfixture::write_dictd(dir.file("top"), "flat", db));
    ASSERT_TRUE(importfixture::write_dictd(dir.file("top/sub"), "nested", db));
    ASSERT_TRUE(importfixture::write_stardict(dir.file("top/sub"), "below",
                                              importfixture::standard_stardict()));
    // In "top", the dictd database "flat" directly in it and the StarDict "below" in its subfolder
    // are found, but the dictd "nested" in the subfolder is not, and the order is expected to be
    // "flat" before "below".
    const dictimport::Located folder = dictimport::locate_sources(dir.file("top"));
    std::vector<std::string> names;
    for (const auto& found : folder.found)
        names.push_back(found.name);
    EXPECT_EQ(names, (std::vector<std::string>{"flat", "below"}));
    EXPECT_TRUE(folder.failed.empty());
    // A path that does not exist gives one failure and no source.
    const dictimport::Located none = dictimport::locate_sources(dir.file("nothing"));
    ASSERT_EQ(none.failed.size(), 1u);
    EXPECT_NE(none.failed[0].second.find("no dictd database or StarDict dictionary"),
              std::string::npos);
}

TEST(DictimportIndex, NamesKeepOnlyTheSafeBytes)
{
    EXPECT_EQ(dictimport::folder_name("freedict-deu-eng"), "freedict-deu-eng");
    // The blank, the slash and each of the two UTF-8 bytes of "ä" become "_", which gives "__";
    // "+", "." and "_" stay.
    EXPECT_EQ(dictimport::folder_name("a b/c\xC3\xA4+x.y_z"), "a_b_c__+x.y_z");
    EXPECT_EQ(dictimport::folder_name(".hidden"), "_hidden") << "not taken for a half-made one";
}

TEST(DictimportStarDict, RecordsSplitIntoTheirParts)
{
    struct Case {
        const char* why;
        std::string record;
        std::string types;
        bool ok;
        std::u32string text;
        std::string phonetic;
        std::size_t left_out;
    };
    // A sized part: a four-byte big-endian size, here 3, then that many bytes.
    const std::string wav = std::string("\0\0\0\3abc", 7);
    const std::u32string bold(1, dictimport::kMarkBold);
    const std::u32string plain(1, dictimport::kMarkPlain);
    // With types given, parts follow in that order and the last runs to the end of the record;
    // with types empty, each part opens with its own letter and ends with a NUL. Typed text parts
    // are joined by a blank line, and sound parts are counted in parts_left_out.
    const std::vector<Case> cases = {
        {"one text part runs to the end", "house", "m", true, U"house", "", 0},
        {"phonetic then meaning", std::string("haus\0house", 10), "tm", true, U"house", "haus", 0},
        {"a sound first: its size, then the text", wav + "cat", "Wm", true, U"cat", "", 1},
        {"typed parts with their letters, markup's bold as its marks",
         std::string("mone\0gtwo <b>x</b>\0", 19), "", true, U"one\n\ntwo " + bold + U"x" + plain,
         "", 0},
        {"a sized part past the end",
         std::string("\0\0\0\x09"
                     "ab",
                     6) +
             "x",
         "Wm", false, U"", "", 0},
        {"an HTML link to a word is a cross reference",
         "see <a href=\"bword://Haus\">Haus</a>&amp;co<br>next", "h", true, U"see {Haus}&co\nnext",
         "", 0},
        {"a CR of Pango markup is a blank, its line end stays", "one\r\ntwo", "g", true,
         U"one \ntwo", "", 0},
        {"a line end of HTML is a blank, as a browser shows it", "one\r\ntwo", "h", true,
         U"one  two", "", 0},
        {"entities of every length, named and numbered",
         "a&nbsp;b&#x2014;c&#8212;d&#x1F600;e&bogus;f", "h", true,
         U"a b\u2014c\u2014d\U0001F600e&bogus;f", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dictimport::RecordText out;
        // The text, phonetic and count are compared only for records that are accepted, since a
        // refused record promises nothing about them.
        EXPECT_EQ(dictimport::stardict_record_text(c.record, c.types, &out), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.phonetic, c.phonetic);
        EXPECT_EQ(out.parts_left_out, c.left_out);
    }
}

} // namespace
