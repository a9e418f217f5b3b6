// Tests of the dictionary object: its open, the word lookup, hit collection for typed text,
// two dictionaries asked in turn, and a read fault told to the caller.
#include "engine/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/resultlist.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "index_fixture.h"
#include "tests/support/asked_dictionary.h"

namespace {

using index_fixture::entry;
using index_fixture::TempDir;

// The words a dictionary lists around text in index code, as CollectTypedHits gives them.
std::vector<std::string> TypedHits(Dictionary& dictionary, const char* text, const char* code)
{
    std::unique_ptr<RWOrdered> hits(dictionary.CollectTypedHits(text, code));
    std::vector<std::string> words;
    for (std::size_t i = 0; hits && i < hits->entries(); ++i)
        words.emplace_back(static_cast<const WordItem*>((*hits)[i])->data());
    if (hits)
        hits->clearAndDestroy();
    return words;
}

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

    std::string problem;
    EXPECT_EQ(Dictionary::Open(folder.c_str(), "missing", &problem), nullptr);
    EXPECT_NE(problem.find("missing.cmp"), std::string::npos) << problem;
    std::unique_ptr<Dictionary> dictionary = Dictionary::Open(folder.c_str(), "facade", &problem);
    ASSERT_NE(dictionary, nullptr) << problem;
    EXPECT_EQ(dictionary->LookUpWord("dog"), written.hw_offsets[1]);
    EXPECT_EQ(dictionary->LookUpWord("table[2]"), written.hw_offsets[2]);
    EXPECT_EQ(dictionary->LookUpWord("table"), 0u);
    EXPECT_EQ(dictionary->LookUpWord("cow"), 0u);
    EXPECT_EQ(dictionary->LookUpWord(nullptr), 0u);
    EXPECT_EQ(dictionary->TypedEntryWord(nullptr), "");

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
        {"no text", nullptr, "va", {}},
        {"no code: the entry words", "ca", nullptr, {"cat", "dog", "table[2]"}},
        {"a key table", "cat", "tr", {}},
        {"the head words", "cat", "hw", {}},
        {"a code of no index", "cat", "zz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::unique_ptr<RWOrdered> hits(dictionary->CollectTypedHits(c.text, c.code));
        ASSERT_NE(hits, nullptr);
        std::vector<std::string> words;
        for (std::size_t i = 0; i < hits->entries(); ++i) {
            const auto* item = static_cast<const WordItem*>((*hits)[i]);
            words.emplace_back(item->data());
            EXPECT_EQ(item->entry_offset(), 0) << item->data();
        }
        EXPECT_EQ(words, c.words);
        hits->clearAndDestroy();
    }
    // A query nested past the parser's stack finds nothing, and leaves the caller's list
    // its own.
    ResultList mine;
    const std::string deep = std::string(200, '(') + "cat" + std::string(200, ')');
    EXPECT_EQ(dictionary->RunQuery(deep.c_str(), &mine), nullptr);
    EXPECT_EQ(dictionary->Fault(), nullptr);

    dictionary.reset();
    dictionary = Dictionary::Open(folder.c_str(), "facade", &problem);
    ASSERT_NE(dictionary, nullptr) << "the pair opens again";
    EXPECT_EQ(dictionary->LookUpWord("cat"), written.hw_offsets[0]);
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
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), (dir.path() + "/").c_str(), "blocks"),
              0);

    // Where the words lie: "m" ends its block, and the block after it holds few words.
    ResultList around;
    ASSERT_EQ(list_neighbours(test_support::asked_state(), &around, "m", "va", kBlockSize), 1);
    std::vector<std::uint32_t> offsets;
    ResultCursor cursor(test_support::asked_state(), &around);
    for (cursor.start(); !cursor.at_end(); cursor.advance())
        offsets.push_back(cursor.value());
    std::size_t at = offsets.size();
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        char listed[kWordBufferSize];
        get_word(test_support::asked_state(), listed, sizeof listed, offsets[i], kBlockSize);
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

    const std::unique_ptr<Dictionary> blocks =
        Dictionary::Open((dir.path() + "/").c_str(), "blocks", nullptr);
    ASSERT_NE(blocks, nullptr);
    const std::vector<std::string> words = TypedHits(*blocks, "m", "va");
    const auto typed = std::find(words.begin(), words.end(), "m");
    ASSERT_NE(typed, words.end());
    EXPECT_GT(words.size(), 20u);
    EXPECT_GT(words.end() - typed - 1, 20) << words.size() << " words listed";
}

// An entry of head and a second field holding text.
dictwriter::SourceEntry entry_with_text(const std::string& head, const std::string& text)
{
    dictwriter::SourceEntry e = entry(head);
    e.fields = dictwriter::encode_field_stream({{0xD8, head}, {0x82, text}});
    return e;
}

// Two dictionaries open at once and asked in turn: each answers from its own files, words,
// rule and buffers, whichever was asked before.
TEST(EngineFacade, TwoDictionariesAnswerInterleavedLookUpsEachItsOwn)
{
    TempDir dir;
    dictwriter::DictionarySource western;
    western.header = "western";
    western.word_rule = dictwriter::WordRule::kWestern;
    for (const char* word : {"cat", "chat", "dog", "\xE9t\xE9"})
        western.entries.push_back(entry_with_text(word, std::string("west:") + word));
    dictwriter::DictionarySource unicode;
    unicode.header = "unicode";
    unicode.word_rule = dictwriter::WordRule::kUnicode;
    for (const char* word : {"cat", "bird", "\xD0\xBA\xD0\xBE\xD1\x82", "\xD0\xBF\xD1\x91\xD1\x81"})
        unicode.entries.push_back(entry_with_text(word, std::string("uni:") + word));
    const dictwriter::WrittenDictionary west_written = index_fixture::write(western, dir, "west");
    const dictwriter::WrittenDictionary uni_written = index_fixture::write(unicode, dir, "uni");
    const std::string folder = dir.path() + "/";
    std::string problem;
    const std::unique_ptr<Dictionary> west = Dictionary::Open(folder.c_str(), "west", &problem);
    ASSERT_NE(west, nullptr) << problem;
    const std::unique_ptr<Dictionary> uni = Dictionary::Open(folder.c_str(), "uni", &problem);
    ASSERT_NE(uni, nullptr) << problem;
    EXPECT_EQ(west->Rule(), WordRule::kWestern);
    EXPECT_EQ(uni->Rule(), WordRule::kUnicode);

    // Twice, the second time in the other order: nothing one leaves behind answers for the
    // other.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Dictionary& first = round == 0 ? *west : *uni;
        Dictionary& second = round == 0 ? *uni : *west;
        const auto& first_offsets = round == 0 ? west_written.hw_offsets : uni_written.hw_offsets;
        const auto& second_offsets = round == 0 ? uni_written.hw_offsets : west_written.hw_offsets;
        const std::string first_mark = round == 0 ? "west:cat" : "uni:cat";
        const std::string second_mark = round == 0 ? "uni:cat" : "west:cat";
        // "cat" is in both, at its own place in each; the entries hold their own texts.
        const std::uint32_t first_cat = first.LookUpWord("cat");
        const std::uint32_t second_cat = second.LookUpWord("cat");
        EXPECT_NE(std::find(first_offsets.begin(), first_offsets.end(), first_cat),
                  first_offsets.end());
        EXPECT_NE(std::find(second_offsets.begin(), second_offsets.end(), second_cat),
                  second_offsets.end());
        const std::string first_text = first.EntryText(first_cat);
        const std::string second_text = second.EntryText(second_cat);
        EXPECT_NE(first_text.find(first_mark), std::string::npos);
        EXPECT_NE(second_text.find(second_mark), std::string::npos);
        EXPECT_EQ(first_text.find(second_mark), std::string::npos);
        // Typed words are cased by each dictionary's own rule: a capital of Windows-1252 in
        // the one, a Cyrillic capital in the UTF-8 other.
        EXPECT_EQ(west->TypedEntryWord("\xC9T\xC9"), "\xE9t\xE9");
        EXPECT_EQ(uni->TypedEntryWord("\xD0\x9A\xD0\x9E\xD0\xA2"), "\xD0\xBA\xD0\xBE\xD1\x82");
        EXPECT_EQ(TypedHits(*west, "c", "va"),
                  (std::vector<std::string>{"cat", "chat", "dog", "\xE9t\xE9"}));
        EXPECT_EQ(TypedHits(*uni, "c", "va"),
                  (std::vector<std::string>{"bird", "cat", "\xD0\xBA\xD0\xBE\xD1\x82",
                                            "\xD0\xBF\xD1\x91\xD1\x81"}));
        // A query's hits are its own dictionary's words.
        const std::unique_ptr<ResultList> found(uni->RunQuery("va=\xD0\xBF\xD1\x91\xD1\x81"));
        ASSERT_NE(found, nullptr);
        const std::unique_ptr<RWOrdered> hits(uni->CollectHits(found.get(), 0));
        ASSERT_EQ(hits->entries(), 1u);
        EXPECT_STREQ(static_cast<const WordItem*>((*hits)[0])->data(),
                     "\xD0\xBF\xD1\x91\xD1\x81");
        hits->clearAndDestroy();
        EXPECT_EQ(west->LookUpWord("\xD0\xBA\xD0\xBE\xD1\x82"), 0u);
    }
    EXPECT_EQ(west->Fault(), nullptr);
    EXPECT_EQ(uni->Fault(), nullptr);
}

// Appends word and the numbered words that follow it in every order, word + "00" to
// word + "39": enough of them for several index blocks and look-up groups.
void append_numbered(std::vector<std::string>* words, const std::string& word)
{
    words->push_back(word);
    for (int i = 0; i < 40; ++i)
        words->push_back(word + static_cast<char>('0' + i / 10) + static_cast<char>('0' + i % 10));
}

// A Czech dictionary sorted by its collation and a Western one in loose order, asked nested
// and interleaved: look-ups and listings of the one inside the word walk of the other. The
// two orders disagree: Czech sorts "ch" after "h", and "\u010D" after "c"; the loose order
// puts "ch" among the c's, and a UTF-8 "\u010D" or "\u00E1" (whose bytes it reads as
// Windows-1252 letters) after "z"; "r\u00E1da" and "R\u00E1da" differ in Czech, in case and
// accent, and are one word loosely. Each dictionary spans several index blocks, so that its
// searches compare words, and they must compare them by its own order, whichever is asked
// around it.
TEST(EngineFacade, DictionariesAskedInsideEachOthersWalksKeepTheirOwnOrder)
{
    TempDir dir;
    std::vector<std::string> west_order = {"apfel"};
    for (const char* word : {"ceder", "chalet", "cidre", "hotel", "ideal"})
        append_numbered(&west_order, word);
    west_order.insert(west_order.end(), {"zebra", "\xE4rger"});
    std::vector<std::string> czech_order;
    for (const char* word : {"cena", "\u010Daj", "hrad", "chata", "ihned"})
        append_numbered(&czech_order, word);
    czech_order.insert(czech_order.end(), {"rada", "r\u00E1da", "R\u00E1da", "radar"});
    dictwriter::DictionarySource western;
    western.word_rule = dictwriter::WordRule::kWestern;
    for (const std::string& word : west_order)
        western.entries.push_back(entry(word));
    dictwriter::DictionarySource czech;
    czech.word_rule = dictwriter::WordRule::kUnicode;
    czech.word_order = language_number("cs");
    for (const std::string& word : czech_order)
        czech.entries.push_back(entry(word));
    const dictwriter::WrittenDictionary west_written = index_fixture::write(western, dir, "west");
    const dictwriter::WrittenDictionary czech_written = index_fixture::write(czech, dir, "czech");
    const std::string folder = dir.path() + "/";
    const std::unique_ptr<Dictionary> west = Dictionary::Open(folder.c_str(), "west", nullptr);
    const std::unique_ptr<Dictionary> cs = Dictionary::Open(folder.c_str(), "czech", nullptr);
    ASSERT_NE(west, nullptr);
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(west->Rules().collation(), nullptr);
    EXPECT_EQ(cs->Rules().language(), language_number("cs"));

    // What each dictionary must answer. typed: words typed in capitals and the word each
    // names, the one it lower-cases to by the dictionary's own rule (the Western "\xC4" is
    // a capital only in the Western one). listed: typed text and the word its listing must
    // hold, the first of the dictionary's order that does not sort before it.
    struct Answers {
        Dictionary& dictionary;
        const std::vector<std::string>& order;
        const dictwriter::WrittenDictionary& written;
        std::vector<std::pair<const char*, const char*>> typed;
        std::vector<std::pair<const char*, const char*>> listed;
    };
    const Answers west_answers = {
        *west,
        west_order,
        west_written,
        {{"\xC4RGER", "\xE4rger"}},
        {{"a", "apfel"},
         {"ch", "chalet"},
         {"chalet20", "chalet20"},
         {"h", "hotel"},
         {"\xE4", "\xE4rger"},
         {"zz", "\xE4rger"}},
    };
    const Answers czech_answers = {
        *cs,
        czech_order,
        czech_written,
        {{"\u010CAJ", "\u010Daj"}, {"CHATA", "chata"}, {"R\u00C1DA", "r\u00E1da"}},
        {{"c", "cena"},
         {"\u010D", "\u010Daj"},
         {"h", "hrad"},
         {"ch", "chata"},
         {"chata20", "chata20"},
         {"ihned39", "ihned39"},
         {"r\u00E1", "r\u00E1da"}},
    };
    // Every word of a dictionary is looked up and found whole, and each text's listing is
    // a run of its own order.
    const auto check = [](const Answers& a) {
        for (std::size_t i = 0; i < a.order.size(); ++i) {
            const char* word = a.order[i].c_str();
            EXPECT_EQ(a.dictionary.LookUpWord(word), a.written.hw_offsets[i]) << word;
            const std::unique_ptr<ResultList> found(a.dictionary.EvalWord("va", word));
            EXPECT_EQ(found->get_total(), 1u) << word;
        }
        for (const auto& [text, word] : a.typed)
            EXPECT_EQ(a.dictionary.TypedEntryWord(text), word);
        for (const auto& [text, word] : a.listed) {
            std::vector<std::string> words;
            EXPECT_TRUE(a.dictionary.ForEachTypedWord(
                text, "va", [&](std::string_view listed) { words.emplace_back(listed); }));
            EXPECT_THAT(words, ::testing::Contains(word)) << text;
            EXPECT_NE(std::search(a.order.begin(), a.order.end(), words.begin(), words.end()),
                      a.order.end())
                << text << ": " << ::testing::PrintToString(words);
        }
    };
    for (const bool west_outside : {true, false}) {
        SCOPED_TRACE(west_outside ? "Czech inside the west's walk" : "west inside Czech's walk");
        const Answers& outer = west_outside ? west_answers : czech_answers;
        const Answers& inner = west_outside ? czech_answers : west_answers;
        // Only the other dictionary is asked inside a walk: the walk rebuilds its words in
        // its own dictionary's buffer, which a call on that dictionary would write over.
        std::vector<std::string> outer_words;
        EXPECT_TRUE(outer.dictionary.ForEachTypedWord("a", "va", [&](std::string_view word) {
            outer_words.emplace_back(word);
            check(inner);
            EXPECT_EQ(inner.dictionary.LookUpWord(std::string(word).c_str()), 0u) << word;
        }));
        // The outer walk goes on in its own order after each call on the other: it lists
        // the first words of its order.
        ASSERT_FALSE(outer_words.empty());
        ASSERT_LE(outer_words.size(), outer.order.size());
        EXPECT_TRUE(std::equal(outer_words.begin(), outer_words.end(), outer.order.begin()))
            << ::testing::PrintToString(outer_words);
    }
    check(west_answers);
    check(czech_answers);
    EXPECT_EQ(west->Fault(), nullptr);
    EXPECT_EQ(cs->Fault(), nullptr);
}

// Writes count pseudo-random bytes over file from offset on (the same bytes every run).
void write_random_bytes(const std::string& file, std::uint64_t offset, std::size_t count)
{
    std::vector<unsigned char> bytes(count);
    std::uint32_t state = 2463534242u;
    for (unsigned char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<unsigned char>(state >> 24);
    }
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0) << file;
    ASSERT_EQ(pwrite(fd, bytes.data(), count, static_cast<off_t>(offset)),
              static_cast<ssize_t>(count));
    ::close(fd);
}

// Random bytes written over the middle of an index after it opened: the search that meets
// them answers nothing, and the dictionary tells its caller which file, where and what;
// asked again it reads nothing, and another dictionary goes on answering.
TEST(EngineFacade, ReadFaultIsReturnedNamingTheFileAndThePlace)
{
    TempDir dir;
    dictwriter::DictionarySource source;
    source.header = "damaged";
    for (int i = 0; i < 3000; ++i)
        source.entries.push_back(entry("word" + std::to_string(100000 + i)));
    index_fixture::write(source, dir, "damaged");
    dictwriter::DictionarySource other;
    other.header = "other";
    other.entries.push_back(entry("cat"));
    index_fixture::write(other, dir, "sound");
    const std::string folder = dir.path() + "/";
    std::string problem;
    const std::unique_ptr<Dictionary> damaged = Dictionary::Open(folder.c_str(), "damaged", &problem);
    ASSERT_NE(damaged, nullptr) << problem;
    const std::unique_ptr<Dictionary> sound = Dictionary::Open(folder.c_str(), "sound", &problem);
    ASSERT_NE(sound, nullptr) << problem;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    ASSERT_TRUE(damaged->IndexBlockRange("va", &first, &last));
    ASSERT_GT(last, first + 8);
    int told = 0;
    DictionaryFault heard;
    damaged->SetFaultListener([&](const DictionaryFault& fault) {
        ++told;
        heard = fault;
    });

    const std::uint32_t middle = (first + last) / 2;
    write_random_bytes(dir.file("damaged.ndx"), std::uint64_t{middle} * kBlockSize,
                       4 * kBlockSize);
    EXPECT_EQ(damaged->TypedEntryWord("word101234"), "");
    const DictionaryFault* fault = damaged->Fault();
    ASSERT_NE(fault, nullptr) << "random bytes in the index are not told";
    EXPECT_EQ(fault->file, dir.file("damaged.ndx"));
    EXPECT_GE(fault->offset, std::uint64_t{middle - 1} * kBlockSize) << fault->Describe();
    EXPECT_LT(fault->offset, std::uint64_t{middle + 5} * kBlockSize) << fault->Describe();
    EXPECT_FALSE(fault->what.empty());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(heard.Describe(), fault->Describe());

    // Damaged, it answers nothing more, and tells no more; the other goes on.
    EXPECT_EQ(damaged->LookUpWord("word100000"), 0u);
    EXPECT_TRUE(TypedHits(*damaged, "word1", "va").empty());
    // Every other call gives its empty answer too: a query or a word an empty list, a scan
    // the caller's list emptied, a collection no hits and a count of 0, an index no blocks.
    const std::unique_ptr<ResultList> queried(damaged->RunQuery("va=word1*"));
    ASSERT_NE(queried, nullptr);
    EXPECT_EQ(queried->get_total(), 0u);
    const std::unique_ptr<ResultList> word(damaged->EvalWord("va", "word100000"));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->get_total(), 0u);
    ResultList scanned;
    ASSERT_NE(sound->ScanWords(&scanned, "c*", "va"), 0);
    EXPECT_EQ(damaged->ScanWords(&scanned, "word1*", "va"), 0);
    EXPECT_EQ(scanned.first_value(), 0u) << "the list is emptied";
    ASSERT_NE(sound->ScanWords(&scanned, "c*", "va"), 0);
    EXPECT_EQ(damaged->ScanWordsPair(&scanned, "word1", "va"), 0);
    EXPECT_EQ(scanned.first_value(), 0u) << "the list is emptied";
    RWOrdered none;
    long all = 5;
    EXPECT_EQ(damaged->CollectHits(word.get(), 0, &none, &all), 0);
    EXPECT_EQ(none.entries(), 0u);
    EXPECT_EQ(all, 0);
    first = 0;
    last = 7;
    EXPECT_FALSE(damaged->IndexBlockRange("va", &first, &last));
    EXPECT_GT(first, last) << "an empty range";
    EXPECT_FALSE(damaged->EntryBlockDamaged());
    EXPECT_EQ(told, 1);
    EXPECT_NE(sound->LookUpWord("cat"), 0u);
    EXPECT_EQ(TypedHits(*sound, "c", "va"), std::vector<std::string>{"cat"});
    EXPECT_EQ(sound->Fault(), nullptr);
}

// A file cut short under an open dictionary: the read past its new end is a fault of that
// file, never the end of the process.
TEST(EngineFacade, FileCutShortAfterOpeningIsAFaultNotTheEnd)
{
    TempDir dir;
    dictwriter::DictionarySource source;
    source.header = "cut";
    for (int i = 0; i < 2000; ++i)
        source.entries.push_back(entry("word" + std::to_string(100000 + i)));
    const dictwriter::WrittenDictionary written = index_fixture::write(source, dir, "cut");
    const std::unique_ptr<Dictionary> cut =
        Dictionary::Open((dir.path() + "/").c_str(), "cut", nullptr);
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(truncate(dir.file("cut.cmp").c_str(), 64), 0);
    EXPECT_EQ(cut->EntryText(written.hw_offsets.back()), "");
    ASSERT_NE(cut->Fault(), nullptr);
    EXPECT_EQ(cut->Fault()->file, dir.file("cut.cmp"));
    EXPECT_GT(cut->Fault()->offset, 64u) << cut->Fault()->Describe();
}

} // namespace
