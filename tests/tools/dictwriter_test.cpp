// Tests of the dictionary writer's index side: the text source, the layout of word
// blocks and long entries, and the scale fixture, each read back through the engine.
#include "tools/dictwriter/dictwriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/entrytext.h"
#include "engine/keytable.h"
#include "engine/resultlist.h"
#include "engine/scramble.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "engine/wordkeys.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/index_writer.h"
#include "tools/dictwriter/key_table_writer.h"
#include "tools/dictwriter/scale_fixture.h"
#include "tools/dictwriter/text_source.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace {

// Gives the shared temporary directory this suite's name prefix. file() joins a name to the
// directory path with a slash, so file("") is the directory itself written with a trailing slash;
// the unreadable-source test relies on that.
class TempDir : public test_support::TempDir {
public:
    TempDir() : test_support::TempDir("vko_dictwriter_") {}
    std::string file(const std::string& name) const { return path() + "/" + name; }
};

// A dictionary of one entry, its text its head word.
dictwriter::DictionarySource one_entry(const std::string& head)
{
    dictwriter::DictionarySource source;
    source.entries.resize(1);
    source.entries[0].head_word = head;
    // encode_field_stream turns the one (code, text) pair into the entry's field bytes, so the
    // written entry has some text to read back.
    source.entries[0].fields = dictwriter::encode_field_stream({{0xA3, head}});
    return source;
}

// Looks the word up in the index named by code, in whatever dictionary the shared asked state has
// open. It then returns the postings in the order the cursor walks them. The files must have been
// opened with DataFilesPresent first. The tests expect an empty vector for a word that index does
// not hold.
std::vector<std::uint32_t> postings(const char* word, const char* code)
{
    ResultList list;
    find_word(test_support::asked_state(), &list, word, code, kBlockSize);
    std::vector<std::uint32_t> out;
    ResultCursor cursor(test_support::asked_state(), &list);
    for (cursor.start(); !cursor.at_end(); cursor.advance())
        out.push_back(cursor.value());
    return out;
}

// The raw string keeps \t and \x21 as backslash escapes for the parser to read. The test below
// expects them back as a tab and '!'. Nova on dog is what the parse test says keeps dog out of va.
const char kSource[] = R"(# a small dictionary
header The preset\ttext
header second line
keytables tr
marker df cat
entry cat
field D8 cat
field B0 a small animal\x21
term df animal
pron !kat
entry dog
nova
field D8 dog
term df animal
term df loyal
)";

TEST(TextSource, ReadsEveryDirective)
{
    // parse_text_source fills the source from any istream and reports failure by its result and
    // the error text.
    std::istringstream in(kSource);
    dictwriter::DictionarySource source;
    std::string error;
    ASSERT_TRUE(dictwriter::parse_text_source(in, &source, &error)) << error;
    EXPECT_EQ(source.header, "The preset\ttext\nsecond line");
    EXPECT_EQ(source.key_tables, std::vector<std::string>{"tr"});
    ASSERT_EQ(source.markers.size(), 1u);
    EXPECT_EQ(source.markers[0].word, "cat");
    ASSERT_EQ(source.entries.size(), 2u);
    const dictwriter::SourceEntry& cat = source.entries[0];
    EXPECT_EQ(cat.head_word, "cat");
    // Each field is its code byte, a length byte and its text. "cat" has length 3; "a small
    // animal!" has length 0x0F = 15 once \x21 is read as '!'. That makes 2+3+2+15 = 22 bytes. The
    // closing zero byte is appended separately because a NUL inside the literal would end it.
    EXPECT_EQ(cat.fields, std::string("\xD8\x03" "cat" "\xB0\x0F" "a small animal!", 22) +
                              std::string(1, '\0'));
    ASSERT_EQ(cat.terms.size(), 2u);
    // Only one term line is written for cat, yet it has two terms with va first. The parser files
    // the head word in va ahead of the listed terms. Dog says nova, so its first term is the df
    // one.
    EXPECT_EQ(cat.terms[0].index_code, "va");
    EXPECT_EQ(cat.pronunciations, std::vector<std::string>{"!kat"});
    ASSERT_EQ(source.entries[1].terms.size(), 2u) << "nova keeps dog out of va";
    EXPECT_EQ(source.entries[1].terms[0].index_code, "df");
}

TEST(TextSource, RefusesWhatItCannotRead)
{
    struct Case {
        const char* why;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"unknown directive", "entry a\nbogus x\n", "line 2: unknown directive 'bogus'"},
        {"unknown directive before any entry", "# c\nentri a\n",
         "line 2: unknown directive 'entri'"},
        {"field outside an entry", "field D8 x\n", "line 1: 'field' outside an entry"},
        {"field code not hex", "entry a\nfield G1 x\n",
         "line 2: field needs a code byte in two hex digits"},
        {"field code 0 would end the entry", "entry a\nfield 00 x\n",
         "line 2: field needs a code byte in two hex digits"},
        {"bad escape", "entry a\nfield D8 x\\q\n", "line 2: bad escape in field text"},
        {"term without word", "entry a\nterm df\n", "line 2: term needs an index code and a word"},
        {"entry without head word", "entry\n", "line 1: entry needs a head word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::istringstream in(c.text);
        dictwriter::DictionarySource source;
        std::string error;
        // The exact error text is checked, not only the refusal.
        EXPECT_FALSE(dictwriter::parse_text_source(in, &source, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(TextSource, RefusesWhatCannotBeRead)
{
    TempDir dir;
    struct Case {
        const char* why;
        std::string path;
    };
    // A directory path may open as a stream and read as nothing. Both cases must be refused with
    // "cannot read", not taken as an empty dictionary.
    const Case cases[] = {
        {"no such file", dir.file("missing.txt")},
        {"a directory, which opens but reads as empty", dir.file("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dictwriter::DictionarySource source;
        std::string error;
        EXPECT_FALSE(dictwriter::read_text_source(c.path, &source, &error));
        EXPECT_EQ(error, "cannot read " + c.path);
    }
}

// A stream that fails after its first line: the source read so far is not taken as all.
TEST(TextSource, RefusesAStreamThatBreaksOff)
{
    class BreakingBuffer : public std::streambuf {
    protected:
        int_type underflow() override
        {
            if (itsServed)
                throw std::runtime_error("device error");
            itsServed = true;
            // The get area ends one byte short of the array, leaving out the string's terminating
            // NUL.
            setg(itsLine, itsLine, itsLine + sizeof itsLine - 1);
            return traits_type::to_int_type(itsLine[0]);
        }

    private:
        char itsLine[9] = "entry a\n";
        bool itsServed = false;
    };
    BreakingBuffer buffer;
    std::istream in(&buffer);
    dictwriter::DictionarySource source;
    std::string error;
    EXPECT_FALSE(dictwriter::parse_text_source(in, &source, &error));
    // The read error is numbered by the last line read whole.
    EXPECT_EQ(error, "line 1: read error");
}

TEST(WriteDictionary, TextSourceReadsBackThroughTheEngine)
{
    TempDir dir;
    std::istringstream in(kSource);
    dictwriter::DictionarySource source;
    std::string error;
    ASSERT_TRUE(dictwriter::parse_text_source(in, &source, &error)) << error;
    // WrittenDictionary receives the offsets the writer gave each entry, indexed in source order:
    // cat is 0 and dog is 1.
    dictwriter::WrittenDictionary written;
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir.file("pets"), &written, &error)) << error;
    // A result of 0 is taken as both files opening. They stay open in the shared state until
    // close_data_files, which each test that opens files calls at its end.
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", dir.file("pets").c_str()), 0);

    const std::uint32_t cat = written.hw_offsets[0];
    const std::uint32_t dog = written.hw_offsets[1];
    EXPECT_EQ(postings("cat", "va"), std::vector<std::uint32_t>{cat});
    EXPECT_TRUE(postings("dog", "va").empty());
    // Both entries carry "animal" in df, and its postings come back in offset order, cat before
    // dog.
    EXPECT_EQ(postings("animal", "df"), (std::vector<std::uint32_t>{cat, dog}));
    EXPECT_EQ(postings("cat", "df"), std::vector<std::uint32_t>{127}) << "marker only";
    EXPECT_EQ(entry_offset(test_support::asked_state(), "dog", kBlockSize), dog);
    // Six bytes are read at dog's entry: D8, length 3, "dog" and the closing zero. That is the
    // field stream the source gave, unchanged.
    EXPECT_EQ(std::string(entry_text(test_support::asked_state(), dog, kBlockSize), 6),
              std::string("\xD8\x03"
                          "dog",
                          5) +
                  std::string(1, '\0'));
    // The header is compared as a C string, so the two header lines must come back joined by one
    // newline and ended by a zero byte.
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(dictionary_header(test_support::asked_state()))),
        "The preset\ttext\nsecond line");
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    ASSERT_TRUE(find_descriptor(test_support::asked_state(), "tr", &start, &end));
    // Only cat is in va, dog having said nova, so the tr table holds a single three-byte record.
    EXPECT_EQ(end - start, 3u) << "one va word, one three-byte record";
    close_data_files(test_support::asked_state());
}

// A head word's pronunciation goes to its word-list words however the list files the word:
// as spelt, or lower-cased as the program looks words up (the demo files "Paris" so).
TEST(WriteDictionary, PronunciationsReachTheWordListWordsOfACapitalisedHeadWord)
{
    TempDir dir;
    struct Case {
        const char* why;
        const char* head;
        std::vector<std::string> va;
        const char* typed;
        std::vector<std::string> rhymes; // the words found, in the word list's order
    };
    // Harris sits in va with a pronunciation that rhymes with the head word's. Each case expects
    // harris plus whichever va spellings of the head word there are. In the last case city carries
    // no pronunciation, so nothing rhymes with it and the list is empty.
    const Case cases[] = {
        {"filed lower-cased", "Paris", {"paris"}, "paris", {"harris", "paris"}},
        {"filed as spelt", "Paris", {"Paris"}, "Paris", {"harris", "Paris"}},
        {"filed both ways", "Paris", {"Paris", "paris"}, "paris", {"harris", "Paris", "paris"}},
        {"a homograph number is no part of the word",
         "Paris[2]",
         {"paris"},
         "paris",
         {"harris", "paris"}},
        {"a word the head word is not", "Paris", {"city"}, "city", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dictwriter::DictionarySource source;
        // Naming "rh" among the friends makes the writer build the rhyme matrix that
        // friends_search below reads.
        source.friends = {"rh"};
        dictwriter::SourceEntry harris;
        harris.head_word = "harris";
        harris.terms.push_back({"va", "harris"});
        harris.pronunciations.push_back("!ha-ris");
        dictwriter::SourceEntry entry;
        entry.head_word = c.head;
        for (const std::string& word : c.va)
            entry.terms.push_back({"va", word});
        entry.pronunciations.push_back("!pa-ris");
        source.entries = {harris, entry};
        std::string error;
        // Every case writes over the same base path. No WrittenDictionary is wanted, so nullptr is
        // passed.
        ASSERT_TRUE(dictwriter::write_dictionary(source, dir.file("rhymes"), nullptr, &error))
            << error;
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", dir.file("rhymes").c_str()), 0);
        ResultList list;
        friends_search(test_support::asked_state(), &list, c.typed, "rh", kBlockSize);
        std::vector<std::string> words;
        ResultCursor cursor(test_support::asked_state(), &list);
        for (cursor.start(); !cursor.at_end(); cursor.advance()) {
            char word[kWordBufferSize];
            get_word(test_support::asked_state(), word, sizeof word, cursor.value(), kBlockSize);
            words.push_back(word);
        }
        EXPECT_EQ(words, c.rhymes);
        close_data_files(test_support::asked_state());
    }
}

TEST(WriteDictionary, TellsItsProgressStepByStepUpToTheWhole)
{
    TempDir dir;
    dictwriter::DictionarySource source;
    // Four key tables and three friends matrices, with the data file and indexes, give the
    // callback at least ten steps to report.
    source.key_tables = {"tr", "is", "lb", "sc"};
    source.friends = {"pr", "rh", "pt"};
    for (const char* word : {"cat", "dog", "bird"}) {
        dictwriter::SourceEntry entry;
        entry.head_word = word;
        entry.fields = dictwriter::encode_field_stream({{0xA3, word}});
        entry.terms.push_back({"va", word});
        entry.terms.push_back({"df", "animal"});
        entry.pronunciations.push_back(std::string("!") + word);
        source.entries.push_back(entry);
    }
    // Each share the writer reports is kept. The test requires the first below 0.1, no share below
    // the one before, and the last exactly 1.0.
    std::vector<double> told;
    std::string error;
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir.file("steps"), nullptr, &error,
                                             [&told](double share) { told.push_back(share); }))
        << error;
    // Each step moves the bar: the data file, the indexes, each table and matrix.
    ASSERT_GE(told.size(), 10u);
    EXPECT_LT(told.front(), 0.1);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_DOUBLE_EQ(told.back(), 1.0);
}

TEST(WriteDictionary, RefusesWhatTheEngineCannotRead)
{
    TempDir dir;
    struct Case {
        const char* why;
        dictwriter::DictionarySource source;
        const char* error;
    };
    dictwriter::SourceEntry long_word;
    long_word.head_word = std::string(80, 'x');
    dictwriter::SourceEntry bad_code;
    bad_code.head_word = "ok";
    bad_code.terms.push_back({"abc", "ok"});
    dictwriter::SourceEntry in_hw;
    in_hw.head_word = "ok";
    in_hw.terms.push_back({"hw", "ok"});
    // The too long entry sorts first, so its sorted position differs from its place.
    dictwriter::SourceEntry short_text;
    short_text.head_word = "zz";
    short_text.fields = std::string(10, 'x');
    dictwriter::SourceEntry long_text;
    long_text.head_word = "aa";
    // 65536 bytes is one past the 65535 the error message allows.
    long_text.fields = std::string(65536, 'x');
    std::vector<Case> cases;
    // 79 bytes is the longest word accepted, so 80 x's must be refused.
    cases.push_back({"head word of 80 bytes", {}, "word empty or longer than 79 bytes in hw"});
    cases.back().source.entries.push_back(long_word);
    cases.push_back({"entry text past the entry buffer, named by its head word", {},
                     "entry aa is longer than 65535 bytes"});
    cases.back().source.entries = {short_text, long_text};
    cases.push_back({"index code of three letters", {}, "index code must be two characters: abc"});
    cases.back().source.entries.push_back(bad_code);
    cases.push_back({"terms in the head-word index", {}, "the hw index holds head words only"});
    cases.back().source.entries.push_back(in_hw);
    // A dictionary written there before keeps both its files whole.
    std::string error;
    // A good dictionary is written at the same base first. Its bytes are kept to show that each
    // refused write leaves both files as they were.
    ASSERT_TRUE(dictwriter::write_dictionary(one_entry("good"), dir.file("bad"), nullptr, &error))
        << error;
    const std::string data = dir.read("bad.cmp");
    const std::string index = dir.read("bad.ndx");
    for (Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(dictwriter::write_dictionary(c.source, dir.file("bad"), nullptr, &error));
        // rfind at 0 checks that the error begins with the case's text; the rest of the message is
        // free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(dir.read("bad.cmp"), data);
        EXPECT_EQ(dir.read("bad.ndx"), index);
        // No temporary or partial file may be left beside the two.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"bad.cmp", "bad.ndx"}));
    }
}

TEST(WriteDictionary, WritesADataFileThatIsALinkThroughIt)
{
    TempDir dir;
    const dictwriter::DictionarySource source = one_entry("kept");
    std::string error;
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir.file("first"), nullptr, &error)) << error;
    dir.write("elsewhere.cmp", "old");
    // linked.cmp is a symbolic link to elsewhere.cmp, which holds "old" before the write.
    ASSERT_EQ(symlink("elsewhere.cmp", dir.file("linked.cmp").c_str()), 0);
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir.file("linked"), nullptr, &error)) << error;
    // readlink does not add a terminating zero. Reading at most 63 bytes into a zeroed 64-byte
    // buffer keeps one for EXPECT_STREQ.
    char target[64] = {};
    ASSERT_GT(readlink(dir.file("linked.cmp").c_str(), target, sizeof target - 1), 0)
        << "the link is still a link";
    EXPECT_STREQ(target, "elsewhere.cmp");
    // The new data lands in the link's target. It matches first.cmp because both writes use the
    // same source.
    EXPECT_EQ(dir.read("elsewhere.cmp"), dir.read("first.cmp"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"elsewhere.cmp", "first.cmp", "first.ndx",
                                                      "linked.cmp", "linked.ndx"}));
}

TEST(WriteDictionary, WritesThroughALinkToNothingYetAndRefusesAFolderOrAFifo)
{
    TempDir dir;
    const dictwriter::DictionarySource source = one_entry("kept");
    std::string error;
    // The link points at made.cmp, which does not exist yet.
    ASSERT_EQ(symlink("made.cmp", dir.file("dangling.cmp").c_str()), 0);
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir.file("dangling"), nullptr, &error))
        << error;
    // lstat reports on the link itself, not the file it points to.
    struct stat link {};
    ASSERT_EQ(lstat(dir.file("dangling.cmp").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link is still a link";
    EXPECT_FALSE(dir.read("made.cmp").empty()) << "the data file made where it points";

    // The fifo takes the data file's name and the folder the index file's. Each base therefore has
    // one name that is not a regular file, and each write must be refused.
    ASSERT_EQ(mkfifo(dir.file("fifo.cmp").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.ndx").c_str(), 0700), 0);
    for (const char* base : {"fifo", "folder"}) {
        SCOPED_TRACE(base);
        EXPECT_FALSE(dictwriter::write_dictionary(source, dir.file(base), nullptr, &error));
        EXPECT_NE(error.find("it is not a file"), std::string::npos) << error;
    }
    // No file was made beside the fifo or the folder: neither fifo.ndx nor folder.cmp appears.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"dangling.cmp", "dangling.ndx", "fifo.cmp",
                                                     "folder.ndx", "made.cmp"}));
}

TEST(IndexWriter, LongEntriesStartMidBlockAndSpillIntoContinuationBlocks)
{
    struct Case {
        const char* why;
        // These fields are the count of short entries, the long entry's number of postings, the
        // difference between its postings, and the blocks the long entry's part of the index is
        // expected to take.
        std::size_t short_words;      // short entries before the long one
        std::size_t postings;         // of the long entry
        std::uint32_t gap;            // between postings (1- or 2-byte differences)
        std::uint32_t blocks;         // blocks of the index
    };
    const Case cases[] = {
        {"long entry first in its block, one continuation block", 0, 600, 100, 2},
        {"long entry after short ones, three continuation blocks", 5, 1800, 100, 4},
        {"two-byte differences", 1, 1000, 200, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<dictwriter::WordRecord> words;
        for (std::size_t i = 0; i < c.short_words; ++i)
            words.push_back({"a" + std::to_string(i), {}, {1000 + static_cast<std::uint32_t>(i)}});
        dictwriter::WordRecord big{"big", {}, {}};
        for (std::uint32_t i = 0; i < c.postings; ++i)
            big.postings.push_back(600 + i * c.gap);
        words.push_back(big);
        // "zed" sorts after "big", so it comes right after the long entry's last block.
        words.push_back({"zed", {}, {700}});
        dictwriter::IndexWriter writer{WordRules()};
        std::vector<std::uint32_t> offsets;
        std::string error;
        ASSERT_TRUE(writer.add_word_index("df", words, &offsets, &error)) << error;
        // In the first case the long entry fills block 1 and one continuation block, and zed opens
        // block 3. That makes three df blocks, which is c.blocks + 1.
        EXPECT_EQ(writer.block_count("df"), c.blocks + 1) << "zed starts a block of its own";
        EXPECT_EQ(offsets.back() % kBlockSize, 0u);
        // Offsets count from the start of the file, whose block 0 is not part of the df index.
        // Zed's block number therefore equals the df block count.
        EXPECT_EQ(offsets.back() / kBlockSize, c.blocks + 1);
        if (c.short_words > 0) {
            EXPECT_NE(offsets[c.short_words] % kBlockSize, 0u) << "the long entry starts mid-block";
        }

        TempDir dir;
        // finish is called on an rvalue, so the writer is given up once its bytes are taken.
        const std::vector<std::uint8_t> file = std::move(writer).finish();
        std::FILE* ndx = std::fopen(dir.file("x.ndx").c_str(), "wb");
        std::fwrite(file.data(), 1, file.size(), ndx);
        std::fclose(ndx);
        std::FILE* cmp = std::fopen(dir.file("x.cmp").c_str(), "wb");
        // The data file is two zero bytes. Only the index is searched here, but DataFilesPresent
        // opens the pair.
        std::fwrite("\0\0", 1, 2, cmp);
        std::fclose(cmp);
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", dir.file("x").c_str()), 0);
        EXPECT_EQ(postings("big", "df"), big.postings);
        EXPECT_EQ(postings("zed", "df"), std::vector<std::uint32_t>{700});
        close_data_files(test_support::asked_state());
    }
}

// 600 head words, all of them in "va" and all found by the one "df" word "zebra", whose
// posting list spills into continuation blocks and ends the "df" index.
dictwriter::DictionarySource zebra_source()
{
    dictwriter::DictionarySource source;
    for (int i = 0; i < 600; ++i) {
        dictwriter::SourceEntry entry;
        entry.head_word = "w" + std::to_string(1000 + i);
        // Each head word from w1000 to w1599 is five bytes, hence length byte 5 before it and the
        // closing zero after.
        entry.fields = std::string("\xD8\x05", 2) + entry.head_word + std::string(1, '\0');
        entry.terms = {{"va", entry.head_word}, {"df", "zebra"}};
        source.entries.push_back(entry);
    }
    return source;
}

struct Range {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

// EXPECT rather than ASSERT lets a missing descriptor fail the test yet still return a zeroed
// range to compare.
Range descriptor(const char* code)
{
    Range range;
    EXPECT_TRUE(find_descriptor(test_support::asked_state(), code, &range.start, &range.end))
        << code;
    return range;
}

// The word list comes straight after the head words, before the bigger search indexes,
// and the block after an index that ends inside a long entry's chain reads as a block
// beginning with 0, whatever is written after the index.
// Words laid out one at a time: an empty block follows the index only when its last word is
// long, to end that word's chain, and never after a long word that short ones follow.
TEST(IndexWriter, WordByWordPadsOnlyAfterALongLastWord)
{
    dictwriter::WordRecord big{"big", {}, {}};
    for (std::uint32_t i = 0; i < 1000; ++i)
        big.postings.push_back(600 + i * 100);
    const dictwriter::WordRecord small{"zed", {}, {700}};
    struct Case {
        const char* why;
        std::vector<dictwriter::WordRecord> words;
        std::uint32_t pad_blocks;
    };
    const Case cases[] = {
        {"a long word last", {small, big}, 1},
        {"a short word after the long one", {big, small}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dictwriter::IndexWriter writer{WordRules()};
        std::string error;
        // A word index laid out one word at a time is begun, fed with add_word in sorted order,
        // and then ended.
        ASSERT_TRUE(writer.begin_word_index("df", &error)) << error;
        for (const dictwriter::WordRecord& word : c.words) {
            std::uint32_t offset = 0;
            ASSERT_TRUE(writer.add_word(word, &offset, &error)) << error;
        }
        writer.end_word_index();
        const std::uint32_t blocks = writer.block_count("df");
        const std::vector<std::uint8_t> file = std::move(writer).finish();
        // The file is one block ahead of the index, then the index's blocks, then any padding
        // block. With the long word last that is 1 + blocks + 1 blocks.
        EXPECT_EQ(file.size(), (1 + blocks + c.pad_blocks) * std::size_t{kBlockSize});
    }
}

// An index written to its file as it is laid out holds the bytes of one made whole in memory:
// word blocks written out in the middle of an index, after a long word's empty block and
// after a raw table are scrambled as the whole file's are.
TEST(IndexWriter, WrittenAsLaidOutGivesTheBytesOfTheWholeFile)
{
    // Each of the 200000 words has two postings, enough blocks to pass a megabyte so the file is
    // written out mid-index.
    std::vector<dictwriter::WordRecord> many; // megabytes of blocks: written out mid-index
    for (std::uint32_t i = 0; i < 200000; ++i)
        many.push_back({"w" + std::to_string(1000000 + i), {}, {i * 3 + 1, i * 3 + 2}});
    dictwriter::WordRecord big{"zz", {}, {}};
    for (std::uint32_t i = 0; i < 1000; ++i)
        big.postings.push_back(600 + i * 100);
    many.push_back(big); // the index ends long: an empty block follows it
    const std::vector<dictwriter::WordRecord> few = {{"ant", {}, {5}}, {"bee", {}, {9}}};
    const std::vector<std::uint8_t> table(3000, 0x5A);
    // The same steps run on both writers, so any difference in bytes comes from writing as the
    // index is laid out.
    const auto lay_out = [&](dictwriter::IndexWriter& writer) {
        std::vector<std::uint32_t> offsets;
        std::string error;
        EXPECT_TRUE(writer.add_word_index("va", many, &offsets, &error)) << error;
        EXPECT_TRUE(writer.add_table("tr", table, &error)) << error;
        EXPECT_TRUE(writer.add_word_index("df", few, &offsets, &error)) << error;
        EXPECT_TRUE(writer.add_setting("wr", 2, &error)) << error;
    };
    dictwriter::IndexWriter whole{WordRules()};
    lay_out(whole);
    const std::vector<std::uint8_t> expected = std::move(whole).finish();
    // 3 << 19 is 1572864 bytes, a megabyte and a half.
    ASSERT_GT(expected.size(), std::size_t{3} << 19) << "more than a megabyte a write";

    TempDir dir;
    dictwriter::IndexWriter written{WordRules()};
    std::string error;
    // write_to is called before anything is laid out, so blocks can go to the file as they are
    // made.
    ASSERT_TRUE(written.write_to(dir.file("x.ndx"), &error)) << error;
    lay_out(written);
    EXPECT_EQ(written.size(), expected.size());
    ASSERT_TRUE(written.finish_file(&error)) << error;
    std::FILE* ndx = std::fopen(dir.file("x.ndx").c_str(), "rb");
    ASSERT_NE(ndx, nullptr);
    // One byte more than expected is asked for, so a file that runs long shows as a size mismatch.
    std::vector<std::uint8_t> got(expected.size() + 1);
    got.resize(std::fread(got.data(), 1, got.size(), ndx));
    std::fclose(ndx);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "the bytes differ";
}

TEST(WriteDictionary, WordListFirstAndChainsEndBeforeWhatFollows)
{
    struct Case {
        const char* why;
        std::vector<std::string> key_tables;
    };
    const Case cases[] = {
        {"a raw key table follows the index", {"tr"}},
        {"the index is the last thing in the file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dictwriter::DictionarySource source = zebra_source();
        source.key_tables = c.key_tables;
        dictwriter::WrittenDictionary written;
        std::string error;
        ASSERT_TRUE(dictwriter::write_dictionary(source, dir.file("z"), &written, &error))
            << error;
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", dir.file("z").c_str()), 0);
        const Range hw = descriptor("hw");
        const Range va = descriptor("va");
        const Range df = descriptor("df");
        // The word list starts at the very offset where the head words end.
        EXPECT_EQ(va.start, hw.end);
        EXPECT_GE(df.start, va.end);
        ResultList list;
        ASSERT_EQ(find_word(test_support::asked_state(), &list, "zebra", "df", kBlockSize), 1);
        // A non-zero next block after the search means zebra's 600 postings did not fit one block.
        EXPECT_NE(list.next_block, 0u) << "zebra's list spans continuation blocks";
        EXPECT_EQ(postings("zebra", "df").size(), 600u);
        if (!c.key_tables.empty()) {
            EXPECT_GT(descriptor("tr").start, df.end);
        }
        close_data_files(test_support::asked_state());

        // Read as any reader of the format does: the block after the last block of "df",
        // descrambled with its offset, begins with 0 and so ends zebra's chain.
        std::FILE* ndx = std::fopen(dir.file("z.ndx").c_str(), "rb");
        ASSERT_NE(ndx, nullptr);
        unsigned char block[kBlockSize] = {};
        // df.end is taken as the offset of the block right after the last df block.
        ASSERT_EQ(std::fseek(ndx, static_cast<long>(df.end), SEEK_SET), 0);
        const std::size_t got = std::fread(block, 1, kBlockSize, ndx);
        std::fclose(ndx);
        ASSERT_EQ(got, kBlockSize) << "a block follows the index";
        // ScrambleBlock is applied with the block's own file offset, as the format's readers do.
        ScrambleBlock(block, static_cast<std::int32_t>(kBlockSize), df.end);
        EXPECT_EQ(block[0], 0);
    }
}

// A friends matrix over more words than one keying job takes, checked record by record
// against the layout worked out here the plain way: one record per distinct (offset, key),
// in that order, each naming the next record of its key and the last naming the first.
TEST(KeyTables, FriendsMatrixRingsEveryKeyInRecordOrder)
{
    // The last pronunciation repeats the first, so two entries of the table share their key.
    const char* const prons[] = {"!kat", "!hat", "!dog", "!fog", "!bi", "!kat"};
    // Offsets repeat out of order; some words have two pronunciations, some the same one
    // twice, and one is not phonetic and gives no key.
    std::vector<dictwriter::FriendsWord> words = {{16, "xyz"}};
    for (std::uint32_t i = 0; i < 9000; ++i) {
        // 7919 and 3001 are both prime, so the 9000 words walk the 3001 offsets, multiples of 8,
        // about three times each, out of order. For example, i = 1 gives 7919 % 3001 = 1917, times
        // 8 = 15336.
        const std::uint32_t va_offset = (i * 7919u) % 3001u * 8u;
        words.push_back({va_offset, prons[i % 6]});
        if (i % 5 == 0)
            words.push_back({va_offset, prons[(i / 5) % 7 % 6]});
    }
    for (const char* code : {"pr", "rh", "pt"}) {
        SCOPED_TRACE(code);
        const WordRoutine routine = std::string(code) == "pr"   ? pron_key
                                    : std::string(code) == "rh" ? rhyme_key
                                                                : pron_anagram_key;
        // The set drops repeated (offset, key) pairs and orders the rest by offset, then key. That
        // is the record order the matrix must have.
        std::set<std::pair<std::uint32_t, std::string>> distinct;
        for (const dictwriter::FriendsWord& w : words) {
            std::string key = w.pronunciation;
            // The buffer is kKeyGrowth times the pronunciation plus one for the zero; the key
            // routine writes a zero-ended key into it.
            key.resize(kKeyGrowth * key.size() + 1, '\0');
            routine(key.data(), key.size(), WordRules());
            key.resize(std::strlen(key.c_str()));
            // A pronunciation that gives an empty key, such as "xyz", makes no record.
            if (!key.empty())
                distinct.insert({w.va_offset, key});
        }
        const std::vector<std::pair<std::uint32_t, std::string>> records(distinct.begin(),
                                                                         distinct.end());
        std::map<std::string, std::vector<std::uint32_t>> rings;
        for (std::uint32_t r = 0; r < records.size(); ++r)
            rings[records[r].second].push_back(r);
        std::vector<std::uint32_t> next(records.size());
        for (const auto& [key, ring] : rings) {
            // Each record points to the next record of its key, and the last wraps to the first. A
            // key with one record points to itself.
            for (std::size_t k = 0; k < ring.size(); ++k)
                next[ring[k]] = ring[(k + 1) % ring.size()];
        }
        ASSERT_GT(rings.size(), 1u);
        std::vector<std::uint8_t> expected;
        for (std::uint32_t r = 0; r < records.size(); ++r) {
            // A record is six bytes: its offset, then the next record's number, each as three
            // big-endian bytes. Offset 15336 is 00 3B E8.
            for (const std::uint32_t value : {records[r].first, next[r]}) {
                expected.push_back(static_cast<std::uint8_t>(value >> 16));
                expected.push_back(static_cast<std::uint8_t>(value >> 8));
                expected.push_back(static_cast<std::uint8_t>(value));
            }
        }
        std::vector<std::uint8_t> matrix;
        std::string error;
        ASSERT_TRUE(dictwriter::build_friends_matrix(code, words, WordRules(), &matrix, &error))
            << error;
        EXPECT_EQ(matrix, expected);
    }
}

TEST(KeyTables, RefuseOffsetsThatThreeBytesCannotHold)
{
    struct Case {
        const char* why;
        std::uint32_t va_offset;
        bool fits;
    };
    const Case cases[] = {
        {"the last offset three bytes hold", dictwriter::kThreeByteLimit - 1, true},
        {"the first offset past them", dictwriter::kThreeByteLimit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::uint8_t> table;
        std::vector<std::uint8_t> matrix;
        std::string table_error;
        std::string matrix_error;
        EXPECT_EQ(dictwriter::build_key_table("tr", {{"cat", c.va_offset}}, WordRules(), &table,
                                              &table_error),
                  c.fits);
        EXPECT_EQ(dictwriter::build_friends_matrix("pr", {{c.va_offset, "!kat"}}, WordRules(),
                                                   &matrix, &matrix_error),
                  c.fits);
        if (c.fits) {
            // 16777215 fills three bytes: FF FF FF. In the matrix the lone record is followed by
            // record number 0, itself, its ring's only member.
            EXPECT_EQ(table, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF}));
            EXPECT_EQ(matrix, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0, 0, 0}));
        } else {
            // The error gives the head word, the offset and the limit in bytes.
            EXPECT_EQ(table_error, "dictionary too large for tr: the va entry of cat at index "
                                   "offset 16777216 passes the 16 MiB (16777216) that "
                                   "three-byte offsets hold");
        }
    }
}

// A big word list's keys are made in jobs on several threads: every word with a key is filed
// once, in its key's order, under either rule, also where a job begins or ends with a word
// that has none.
TEST(KeyTables, EveryWordOfABigListIsFiledUnderItsKey)
{
    struct Rule {
        WordRule rule;
        std::vector<std::string> extra; // words of the rule's letters
    };
    const Rule kinds[] = {{WordRule::kAscii, {"zebra", "Abc"}},
                          {WordRule::kUnicode, {"straße", "Ærø", "ЖУК", "λόγος", "İstanbul"}}};
    const std::pair<const char*, WordRoutine> tables[] = {
        {"tr", anagram_key}, {"is", pattern_key}, {"lb", letter_bank_key}, {"sc", sound_key}};
    for (const Rule& r : kinds) {
        SCOPED_TRACE(static_cast<int>(r.rule));
        const WordRules rules(r.rule);
        std::vector<dictwriter::KeyTableWord> words;
        // scale_words gives the real words. Every fifth one with letters gets one of the rule's
        // extra words appended.
        const std::vector<std::string> scale = dictwriter::scale_words(10000);
        for (std::size_t i = 0; i < scale.size(); ++i) {
            // No letters, no key: at the end of the first job of 4096 words and the start of
            // the third, and among others.
            const bool keyless = i == 4095 || i == 8192 || i % 97 == 0;
            // "--" and digits carry no letters, so these words make no key.
            std::string word = keyless ? "--" + std::to_string(i) : scale[i];
            if (!keyless && i % 5 == 0)
                word += r.extra[i % r.extra.size()];
            // The offset is three times the word's place, so a record's offset divided by 3 names
            // its word.
            words.push_back({word, static_cast<std::uint32_t>(3 * i)});
        }
        for (const auto& [code, routine] : tables) {
            SCOPED_TRACE(code);
            std::vector<std::uint8_t> table;
            std::string error;
            ASSERT_TRUE(dictwriter::build_key_table(code, words, rules, &table, &error)) << error;
            std::vector<std::string> keys(words.size());
            std::size_t keyed = 0;
            for (std::size_t i = 0; i < words.size(); ++i) {
                std::string buffer = words[i].word;
                buffer.resize(kKeyGrowth * buffer.size() + 1, '\0');
                routine(buffer.data(), buffer.size(), rules);
                // Taking c_str cuts the buffer at the routine's terminating zero.
                keys[i] = buffer.c_str();
                keyed += keys[i].empty() ? 0 : 1;
            }
            ASSERT_GT(keyed, 9000u);
            // 3 * keyed records, with none repeated or keyless as checked below, means every keyed
            // word is filed exactly once.
            ASSERT_EQ(table.size(), 3 * keyed) << "one record a word with a key";
            std::vector<bool> filed(words.size(), false);
            std::string last;
            for (std::size_t at = 0; at < table.size(); at += 3) {
                // The record's three bytes are read big-endian and divided by 3 to give back the
                // word's place.
                const std::size_t i = (std::size_t{table[at]} << 16 |
                                       std::size_t{table[at + 1]} << 8 | table[at + 2]) /
                                      3;
                ASSERT_LT(i, words.size());
                EXPECT_FALSE(filed[i] || keys[i].empty()) << words[i].word;
                filed[i] = true;
                // Keys must never fall, under the rule's loose comparison. last starts empty so
                // the first key passes.
                EXPECT_LE(loose_compare(last.c_str(), keys[i].c_str(), rules), 0)
                    << words[i].word << " is out of its key's order";
                last = keys[i];
            }
        }
    }
}

TEST(ScaleFixture, IsDeterministicWithLongCommonPostingLists)
{
    const std::vector<std::string> words = dictwriter::scale_words(3000);
    // A short list means the fixture's word list file could not be read whole; the message names
    // it.
    ASSERT_EQ(words.size(), 3000u) << "the word list " << dictwriter::kScaleWordList;
    dictwriter::ScaleFixture one;
    dictwriter::ScaleFixture two;
    // The same seed must give the same entries. Fields are sampled at every 211th entry.
    const dictwriter::DictionarySource a = dictwriter::make_scale_source(words, 7, &one);
    const dictwriter::DictionarySource b = dictwriter::make_scale_source(words, 7, &two);
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (std::size_t i = 0; i < a.entries.size(); i += 211)
        EXPECT_EQ(a.entries[i].fields, b.entries[i].fields);
    EXPECT_EQ(one.common_a_count, two.common_a_count);
    // The common word must be in 1200 to 1800 of the 3000 entries, enough to span continuation
    // blocks.
    EXPECT_GT(one.common_a_count, 1200u);
    EXPECT_LT(one.common_a_count, 1800u);

    TempDir dir;
    dictwriter::WrittenDictionary written;
    std::string error;
    ASSERT_TRUE(dictwriter::write_dictionary(a, dir.file("scale"), &written, &error)) << error;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", dir.file("scale").c_str()), 0);
    ResultList the;
    // find_word returns 1 when the word is found; total is then the length of its posting list.
    ASSERT_EQ(find_word(test_support::asked_state(), &the, one.common_a.c_str(), "df", kBlockSize),
              1);
    EXPECT_EQ(the.total, one.common_a_count);
    EXPECT_NE(the.next_block, 0u) << "a common word's list spans continuation blocks";
    // The test expects entry 1234's head word to be words[1234], filed in va at that entry's
    // offset.
    EXPECT_EQ(postings(words[1234].c_str(), "va"),
              std::vector<std::uint32_t>{written.hw_offsets[1234]});
    close_data_files(test_support::asked_state());
}

} // namespace
