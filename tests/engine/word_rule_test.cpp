// Tests of the word rule: the character classes of both rules, the loose order and the word
// keys under each, the rule a dictionary records and opens with, the searches of a
// dictionary of German words, and that ASCII words answer alike under both rules.
#include "engine/word_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/keytable.h"
#include "engine/resultlist.h"
#include "engine/scan.h"
#include "engine/scramble.h"
#include "engine/wordindex.h"
#include "engine/wordkeys.h"
#include "search_fixture.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace {

using test_support::words_of;

constexpr WordRule kAscii = WordRule::kAscii;
constexpr WordRule kWestern = WordRule::kWestern;

// Resets the rule in force after each test: a test that fails half-way leaves none behind.
class RuleTest : public ::testing::Test {
protected:
    // Google Test runs TearDown even after an ASSERT has ended the test body, so the ASCII rule is
    // put back in every case.
    void TearDown() override { test_support::set_word_rule(kAscii); }
    // The asked dictionary's rules, as set_word_rule and the pairs opened leave them.
    const WordRules& rules = test_support::asked_state().rules;
};

// Each case checks one byte under one rule against the class, case and folds that rule gives it.
// The loop builds its own WordRules, so the asked dictionary's rules are neither read nor changed.
TEST_F(RuleTest, EachRuleClassifiesAndFoldsTheBytes)
{
    struct Case {
        const char* why;
        WordRule rule;
        unsigned char byte;
        bool letter;
        bool upper;
        // For a byte without case this is the byte itself, as every case that is not upper in the
        // table shows, for example '7' stays '7' and 0xDF stays 0xDF.
        unsigned char lower;
        unsigned char loose; // 0: skipped
        unsigned char sound; // 0: no letter
    };
    // A worked case: under the Western rule 0x8A is a capital whose lower case is 0x9A, 0x10 above
    // it. The loose order counts it as 0x9A, and it sounds as 's'.
    const Case cases[] = {
        {"an ASCII capital", kAscii, 'A', true, true, 'a', 'a', 'a'},
        {"an ASCII capital under the Western rule", kWestern, 'Q', true, true, 'q', 'q', 'q'},
        {"a digit is no letter but counts", kWestern, '7', false, false, '7', '7', 0},
        {"a hyphen is skipped", kWestern, '-', false, false, '-', 0, 0},
        {"a umlaut is no letter under ASCII", kAscii, 0xE4, false, false, 0xE4, 0, 0},
        {"a umlaut", kWestern, 0xE4, true, false, 0xE4, 0xE4, 'a'},
        {"A umlaut folds to a umlaut", kWestern, 0xC4, true, true, 0xE4, 0xE4, 'a'},
        {"sharp s has no capital", kWestern, 0xDF, true, false, 0xDF, 0xDF, 's'},
        {"E acute", kWestern, 0xC9, true, true, 0xE9, 0xE9, 'e'},
        {"thorn", kWestern, 0xDE, true, true, 0xFE, 0xFE, 'd'},
        {"S caron folds 0x10 up", kWestern, 0x8A, true, true, 0x9A, 0x9A, 's'},
        {"OE folds 0x10 up", kWestern, 0x8C, true, true, 0x9C, 0x9C, 'o'},
        {"Y diaeresis folds to 0xFF", kWestern, 0x9F, true, true, 0xFF, 0xFF, 'y'},
        {"y diaeresis", kWestern, 0xFF, true, false, 0xFF, 0xFF, 'y'},
        {"the modifier circumflex is a letter without case", kWestern, 0x88, true, false, 0x88,
         0x88, 0},
        {"the multiplication sign is no letter", kWestern, 0xD7, false, false, 0xD7, 0, 0},
        {"the division sign is no letter", kWestern, 0xF7, false, false, 0xF7, 0, 0},
        {"the euro sign is no letter", kWestern, 0x80, false, false, 0x80, 0, 0},
        {"a no-break space is no letter", kWestern, 0xA0, false, false, 0xA0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // This local value shadows the fixture's member, so every check in this loop runs under
        // c.rule alone.
        const WordRules rules(c.rule);
        EXPECT_EQ(is_rule_letter(c.byte, rules), c.letter);
        EXPECT_EQ(is_rule_upper(c.byte, rules), c.upper);
        EXPECT_EQ(rule_lower(c.byte, rules), c.lower);
        // Upper case undoes lower case for every capital, and leaves what is no letter.
        if (c.upper) {
            // Lower case followed by upper case must give back the byte, for example 0xC4 to 0xE4
            // and back to 0xC4, or 0x9F to 0xFF and back to 0x9F.
            EXPECT_EQ(rule_upper(c.lower, rules), c.byte);
        }
        if (!c.letter) {
            // For a byte that is no letter, such as 0xD7, upper case changes nothing.
            EXPECT_EQ(rule_upper(c.byte, rules), c.byte);
        }
        // The loose table is looked up by the byte itself; a zero there means the loose order
        // passes the byte over.
        EXPECT_EQ(rules.loose()[c.byte], c.loose);
        EXPECT_EQ(sound_letter(c.byte, rules), c.sound);
        if (c.rule == kWestern) {
            // The converter's view of the Western rule holds whatever rule is in force.
            const WordRules rules(kAscii);
            // These take no rules argument, so they must give the Western class and fold even
            // though an ASCII WordRules has just been built.
            EXPECT_EQ(is_western_letter(c.byte), c.letter);
            EXPECT_EQ(western_lower(c.byte), c.lower);
        }
    }
}

// Rules are values: one made for another rule leaves the dictionary's as they were, and each
// classifies by its own.
TEST_F(RuleTest, RulesOfTwoRulesHoldAtOnce)
{
    // The dictionary's rules are set to Western first, so the ASCII value below shows that each
    // WordRules answers by its own rule: 0xC4 is skipped under ASCII and folds to 0xE4 under
    // Western.
    test_support::set_word_rule(kWestern);
    const WordRules ascii(kAscii);
    EXPECT_EQ(ascii.rule(), kAscii);
    EXPECT_EQ(ascii.loose()[0xC4], 0);
    EXPECT_FALSE(is_rule_letter(0xC4, ascii));
    EXPECT_EQ(rules.rule(), kWestern);
    EXPECT_EQ(rules.loose()[0xC4], 0xE4);
    EXPECT_TRUE(is_rule_letter(0xC4, rules));
}

// Gives the byte that follows in the loose order, passing over what that order skips or folds
// away, and 0 when nothing follows. For example, 'z' gives 0 under ASCII but 0x83 under the
// Western rule.
TEST_F(RuleTest, NextLooseCharacterIsTheNextLetterOrDigit)
{
    struct Case {
        const char* why;
        WordRule rule;
        unsigned char from;
        unsigned char next;
    };
    const Case cases[] = {
        {"a letter", kAscii, 'a', 'b'},
        {"the digits go on with the letters", kAscii, '9', 'a'},
        {"nothing follows z in ASCII", kAscii, 'z', 0},
        {"the Western letters follow z", kWestern, 'z', 0x83},
        {"capitals are passed over", kWestern, 0x9F, 0xAA},
        {"nothing follows y diaeresis", kWestern, 0xFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const WordRules rules(c.rule);
        EXPECT_EQ(next_loose_char(c.from, rules), c.next);
    }
}

TEST_F(RuleTest, LooseOrderFollowsTheRule)
{
    struct Case {
        const char* why;
        WordRule rule;
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"punctuation and case are skipped under both", kAscii, "apple pie", "Apple-Pie", 0},
        {"punctuation and case are skipped under both", kWestern, "apple pie", "Apple-Pie", 0},
        {"ASCII skips the umlaut", kAscii, "\xC4rger", "rger", 0},
        {"Western folds A umlaut to a umlaut", kWestern, "\xC4rger", "\xE4rger", 0},
        {"Western keeps the umlaut", kWestern, "\xC4rger", "rger", 1},
        {"a umlaut is not a", kWestern, "\xE4rger", "arger", 1},
        {"a umlaut sorts after z", kWestern, "zug", "\xE4pfel", -1},
        {"E acute folds", kWestern,
         "\xC9"
         "COLE",
         "\xE9"
         "cole",
         0},
        {"sharp s is not s", kWestern,
         "stra\xDF"
         "e",
         "strasse", 1},
    };
    // Under ASCII, "\xC4rger" reads as "rger" because the umlaut is skipped. Under Western it
    // folds to 0xE4, which counts and sorts after 'r', so the result is positive.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const WordRules rules(c.rule);
        const int result = loose_compare(c.a, c.b, rules);
        // loose_compare may return any magnitude, so only its sign is compared.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        // Reversing the operands must keep equality as it was. Only equality is checked this way,
        // not the reversed sign.
        EXPECT_EQ(loose_compare(c.b, c.a, rules) == 0, c.sign == 0);
    }
}

// Each routine rewrites the word in place as its key under the given rule; the cases show where
// ASCII drops a Western letter and where Western keeps or folds it.
TEST_F(RuleTest, WordKeysCountTheLettersOfTheRule)
{
    struct Case {
        const char* why;
        WordRule rule;
        WordRoutine routine;
        const char* word;
        const char* key;
    };
    // A worked case: under Western, "Straße" has six distinct letters S, t, r, a, ß, e, so its
    // pattern key is "abcdef". Under ASCII, ß is dropped and five remain, giving "abcde".
    const Case cases[] = {
        {"anagram: ASCII drops the umlaut", kAscii, anagram_key, "\xC4rger", "egrr"},
        {"anagram: the umlaut folded and kept", kWestern, anagram_key, "\xC4rger",
         "\xE4"
         "egrr"},
        {"anagram: ASCII words as under ASCII", kWestern, anagram_key, "Listen!", "eilnst"},
        {"pattern: ASCII drops sharp s", kAscii, pattern_key,
         "Stra\xDF"
         "e",
         "abcde"},
        {"pattern: sharp s is a letter", kWestern, pattern_key,
         "Stra\xDF"
         "e",
         "abcdef"},
        {"pattern: case folded", kWestern, pattern_key, "\xC4\xE4", "aa"},
        {"letter bank: u umlaut kept once", kWestern, letter_bank_key, "M\xFCller\xDC",
         "\xFC"
         "elmr"},
        {"sound: ASCII skips the umlaut", kAscii, sound_key, "M\xFCller", "mler"},
        {"sound: u umlaut is a vowel", kWestern, sound_key, "M\xFCller", "meler"},
        {"sound: a leading A umlaut is a vowel", kWestern, sound_key, "\xC4rger", "ercer"},
        {"sound: a leading umlaut is skipped under ASCII", kAscii, sound_key, "\xC4rger", "rcer"},
        {"sound: sharp s is an s", kWestern, sound_key,
         "\xDF"
         "a",
         "ce"},
        {"sound: OE is a vowel", kWestern, sound_key, "\x8Cuvre", "ebre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const WordRules rules(c.rule);
        // The buffer is a writable copy of the word with its terminating NUL.
        std::vector<char> buffer(c.word, c.word + std::strlen(c.word) + 1);
        // The routine gets exactly the word's length plus one as its room; no key in the table is
        // longer than its word.
        c.routine(buffer.data(), buffer.size(), rules);
        EXPECT_STREQ(buffer.data(), c.key);
    }
}

// The descriptor codes of an index file, in order.
std::vector<std::string> descriptor_codes(const std::string& index_path)
{
    // Only the descriptor table at the file's start is read, kDescriptorSize bytes.
    std::vector<std::uint8_t> table(kDescriptorSize);
    std::FILE* file = std::fopen(index_path.c_str(), "rb");
    // A file that will not open records a failure and yields an empty list, so the caller's
    // comparison fails rather than the test crashing.
    EXPECT_NE(file, nullptr);
    if (file == nullptr)
        return {};
    EXPECT_EQ(std::fread(table.data(), 1, table.size(), file), table.size());
    std::fclose(file);
    // This call turns the stored bytes into plain ones; the rule-entry test below applies the same
    // call again before writing the table back.
    ScrambleBlock(table.data(), static_cast<std::int32_t>(table.size()), 0);
    std::vector<std::string> codes;
    // Entries are kDescriptorEntrySize apart, and each one's first two bytes are its code; the
    // walk ends at the first entry whose first byte is zero, or at the table's end.
    for (std::uint32_t at = 0; at < kDescriptorSize && table[at] != 0; at += kDescriptorEntrySize)
        codes.emplace_back(reinterpret_cast<const char*>(&table[at]), 2);
    return codes;
}

// German head words, each filed in "va" lower-cased, with every key table.
dictwriter::DictionarySource german_source()
{
    dictwriter::DictionarySource source;
    source.word_rule = dictwriter::WordRule::kWestern;
    // These four extra indexes follow "hw" and "va" in the descriptor tables the tests below
    // expect.
    source.key_tables = {"tr", "is", "lb", "sc"};
    // Each pair holds a head word and its "va" term, the same word in lower case, for example
    // "\xC4rger" filed as "\xE4rger".
    const std::vector<std::pair<std::string, std::string>> words = {
        {"\xC4rger", "\xE4rger"},
        {"\xE4rgern", "\xE4rgern"},
        {"\xC4pfel", "\xE4pfel"},
        {"Apfel", "apfel"},
        {"arg", "arg"},
        {"Zug", "zug"},
        {"Stra\xDF"
         "e",
         "stra\xDF"
         "e"},
        {"M\xFCller", "m\xFCller"},
        {"\xE9"
         "cole",
         "\xE9"
         "cole"},
        {"\xD6konom", "\xF6konom"},
    };
    for (const auto& [head, va] : words) {
        dictwriter::SourceEntry entry;
        entry.head_word = head;
        entry.fields = dictwriter::encode_field_stream({{0x81, "text of " + head}});
        entry.terms.push_back({"va", va});
        source.entries.push_back(entry);
    }
    // Words enough for many blocks, which sort between "pfel" and "rger" when the umlaut
    // is skipped and before every umlaut when it counts.
    for (int i = 0; i < 600; ++i) {
        dictwriter::SourceEntry entry;
        // The numbers run from 1000 to 1599, always four digits, so "qu1000" to "qu1599" sort as
        // their numbers do.
        entry.head_word = "qu" + std::to_string(1000 + i);
        entry.fields = dictwriter::encode_field_stream({{0x81, "text"}});
        entry.terms.push_back({"va", entry.head_word});
        source.entries.push_back(entry);
    }
    return source;
}

class RuleDictionaryTest : public RuleTest {
protected:
    // Writes source under name and opens it.
    void Open(const dictwriter::DictionarySource& source, const std::string& name)
    {
        std::string error;
        // An ASSERT here ends only Open, not the test that called it.
        ASSERT_TRUE(dictwriter::write_dictionary(source, Base(name), nullptr, &error)) << error;
        // The dictionary opened here replaces whatever the asked state held, rules included, as
        // the tests that open one dictionary after another rely on.
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", Base(name).c_str()), 0);
    }
    std::string Base(const std::string& name) const { return itsDir.path() + "/" + name; }

    void TearDown() override
    {
        // The data files are closed before the rule is reset, so the next test starts with nothing
        // open and under ASCII.
        close_data_files(test_support::asked_state());
        RuleTest::TearDown();
    }

    test_support::TempDir itsDir;
};

// A dictionary records its rule only when it is not ASCII, so that one written under ASCII
// holds the descriptor table of every dictionary written before; each opens with its rule.
TEST_F(RuleDictionaryTest, DictionaryOpensWithTheRuleItWasWrittenBy)
{
    dictwriter::DictionarySource ascii = german_source();
    ascii.word_rule = dictwriter::WordRule::kAscii;
    Open(ascii, "ascii");
    EXPECT_EQ(test_support::asked_state().rules.rule(), kAscii);
    // The codes follow "hw" and "va" with the key tables in the order of german_source, and there
    // is no "wr" entry.
    EXPECT_EQ(descriptor_codes(Base("ascii") + ".ndx"),
              (std::vector<std::string>{"hw", "va", "tr", "is", "lb", "sc"}));

    Open(german_source(), "western");
    EXPECT_EQ(test_support::asked_state().rules.rule(), kWestern);
    // The Western dictionary holds the same codes with "wr" added last.
    EXPECT_EQ(descriptor_codes(Base("western") + ".ndx"),
              (std::vector<std::string>{"hw", "va", "tr", "is", "lb", "sc", "wr"}));

    // Opening the ASCII one again puts its rule back: under it the umlaut is skipped.
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", Base("ascii").c_str()), 0);
    EXPECT_EQ(test_support::asked_state().rules.rule(), kAscii);
    ResultList list;
    // Under ASCII the umlaut is skipped, so "rger" equals "\xE4rger" in the loose order. Under
    // Western the umlaut counts and "\xE4rger" sorts after "rger".
    collect_equal(test_support::asked_state(), &list, "rger", "va", kBlockSize);
    EXPECT_EQ(words_of(list), std::vector<std::string>{"\xE4rger"});
}

// The rule entry as the descriptor table holds it: a rule this engine does not know, or a
// damaged number, opens as ASCII and does not end the program.
TEST_F(RuleDictionaryTest, RuleEntryIsReadWithoutTrustingIt)
{
    struct Case {
        const char* why;
        std::vector<std::uint8_t> slot; // the third number's five bytes
        WordRule rule;
    };
    const Case cases[] = {
        {"the Western rule", {0x01, 0, 0, 0, 0}, kWestern},
        {"a rule this engine does not know", {0x07, 0, 0, 0, 0}, kAscii},
        {"the Western rule in two bytes", {0x80, 0x01, 0, 0, 0}, kWestern},
        {"a number that runs past its slot", {0x80, 0x80, 0x80, 0x80, 0x81}, kAscii},
    };
    // The dictionary is written once and closed; each case then edits its index file on disk and
    // reopens it.
    Open(german_source(), "western");
    close_data_files(test_support::asked_state());
    const std::string index = Base("western") + ".ndx";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::uint8_t> table(kDescriptorSize);
        std::FILE* file = std::fopen(index.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fread(table.data(), 1, table.size(), file), table.size());
        ScrambleBlock(table.data(), static_cast<std::int32_t>(table.size()), 0);
        std::uint8_t* entry = table.data();
        // Walks the entries to the one coded "wr", or to the zero that ends the table.
        while (entry[0] != 0 && std::string(reinterpret_cast<char*>(entry), 2) != "wr")
            entry += kDescriptorEntrySize;
        ASSERT_EQ(std::string(reinterpret_cast<char*>(entry), 2), "wr");
        // All five bytes of the slot are overwritten, so nothing one case writes carries over to
        // the next.
        std::copy(c.slot.begin(), c.slot.end(), entry + 13);
        // Applies the scramble again, turning the edited table back into stored form before it is
        // written.
        ScrambleBlock(table.data(), static_cast<std::int32_t>(table.size()), 0);
        std::rewind(file);
        ASSERT_EQ(std::fwrite(table.data(), 1, table.size(), file), table.size());
        std::fclose(file);
        // The rule in force starts opposite to the one expected, so the check passes only if
        // opening sets the rule from the file: when ASCII is expected, the state starts out
        // Western.
        test_support::set_word_rule(kAscii == c.rule ? kWestern : kAscii);
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", Base("western").c_str()), 0);
        EXPECT_EQ(test_support::asked_state().rules.rule(), c.rule);
        close_data_files(test_support::asked_state());
    }
}

// Each case runs the search routine that the table of routines gives for its index code, on the
// Western German dictionary.
TEST_F(RuleDictionaryTest, WesternDictionarySearchesItsLetters)
{
    Open(german_source(), "western");
    struct Case {
        const char* why;
        const char* code;
        const char* word;
        std::vector<std::string> words; // the entries' head words, or the words found
    };
    // Worked cases: "abcdef" is the pattern key of "Straße", and "m\xFClerrr" keeps each letter
    // once as ü, e, l, m, r, the same bank as "müller".
    const Case cases[] = {
        {"a word with an umlaut", "va", "\xE4rger", {"\xC4rger"}},
        {"anagram", "tr", "reg\xC4r", {"\xE4rger"}},
        {"letter pattern of six distinct letters",
         "is",
         "abcdef",
         {"stra\xDF"
          "e"}},
        {"letter bank", "lb", "m\xFClerrr", {"m\xFCller"}},
        {"sound-alike", "sc", "M\xDCler", {"m\xFCller"}},
        {"a wildcard after an umlaut", "va", "\xE4r*", {"\xE4rger", "\xE4rgern"}},
        {"an anchored umlaut", "va", "^\xE4", {"\xE4pfel", "\xE4rger", "\xE4rgern"}},
        {"a wildcard before sharp s",
         "va",
         "*\xDF"
         "e",
         {"stra\xDF"
          "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ResultList list;
        const RoutineRow* row = lookup_routine(c.code);
        // A code whose row has no search would make the call below fail, so that is checked first.
        ASSERT_NE(row->search, nullptr);
        row->search(test_support::asked_state(), &list, c.word, c.code, kBlockSize);
        EXPECT_EQ(words_of(list), c.words);
    }
}

// The words around a typed text are those the loose order puts there: under the Western
// rule the words that begin with a umlaut, which sort after every z.
TEST_F(RuleDictionaryTest, WordsAroundTypedTextFollowTheRule)
{
    Open(german_source(), "western");
    ResultList list;
    // The words around "\xE4r" are listed, and the call is expected to return 1.
    ASSERT_EQ(list_neighbours(test_support::asked_state(), &list, "\xE4r", "va", kBlockSize), 1);
    const std::vector<std::string> words = words_of(list);
    const std::vector<std::string> run = {"zug",
                                          "\xE4pfel",
                                          "\xE4rger",
                                          "\xE4rgern",
                                          "\xE9"
                                          "cole",
                                          "\xF6konom"};
    // std::search asks for the run as consecutive words. Under Western, 0xE4 sorts after every z
    // and before 0xE9 and 0xF6, so no "qu" word may come between "zug" and "\xE4pfel".
    EXPECT_NE(std::search(words.begin(), words.end(), run.begin(), run.end()), words.end())
        << ::testing::PrintToString(words);
}

// Every search of every ASCII word answers alike whether the dictionary was written under
// the ASCII rule or the Western one.
TEST_F(RuleDictionaryTest, AsciiWordsAnswerAlikeUnderBothRules)
{
    const dictwriter::DictionarySource source = search_fixture::fixture_source();
    // Every distinct index term of the fixture, in sorted order, since it is a std::set.
    std::set<std::string> terms;
    for (const dictwriter::SourceEntry& entry : source.entries)
        for (const dictwriter::IndexTerm& term : entry.terms)
            terms.insert(term.word);
    // Every other word (the generated ones are alike), typed forms the words are not
    // stored in, and prefixes for the words around them.
    std::vector<std::string> words;
    std::size_t counted = 0;
    // counted goes up for every term, so alternate terms are kept; any term that is not generated
    // is kept whatever its place.
    for (const std::string& term : terms)
        if (counted++ % 2 == 0 || !search_fixture::is_generated(term))
            words.push_back(term);
    const std::size_t stored = words.size();
    // Every seventh kept word also gets a form with a capital first letter and a two-letter
    // prefix, for words stored only in other forms and for the words around a prefix.
    for (std::size_t i = 0; i < stored; i += 7) {
        std::string capital = words[i];
        capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
        words.push_back(capital);
        words.push_back(words[i].substr(0, 2));
    }
    const auto answers = [&words](WordRule rule) {
        std::vector<std::vector<std::string>> all;
        // The same sequence of searches runs under each rule, so the answers line up by position
        // and can be compared one by one.
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string& word = words[i];
            // One list serves every search of a word; since both runs make the same calls in the
            // same order, whatever each search leaves in it is the same on both sides.
            ResultList list;
            for (const char* code : {"va", "df", "tr", "is", "lb", "sc", "pr", "rh", "pt"}) {
                const RoutineRow* row = lookup_routine(code);
                row->search(test_support::asked_state(), &list, word.c_str(), code, kBlockSize);
                all.push_back(words_of(list));
            }
            list_neighbours(test_support::asked_state(), &list, word.c_str(), "va", kBlockSize);
            all.push_back(words_of(list));
            std::vector<char> form(word.begin(), word.end());
            // The form is padded with NULs to kWordBufferSize, so headword_form has room to write
            // in place. It is read back up to its first NUL.
            form.resize(kWordBufferSize, '\0');
            headword_form(test_support::asked_state(), form.data(), form.size());
            all.push_back({form.data()});
            if (i % 13 == 0) {
                for (const std::string& pattern :
                     {"^" + word.substr(0, 2), word.substr(0, 1) + "*" + word.back()}) {
                    regex_scan(test_support::asked_state(), &list, pattern.c_str(), "va",
                               kBlockSize);
                    all.push_back(words_of(list));
                }
            }
        }
        // This confirms that the answers came under the rule of the dictionary that was just
        // opened.
        EXPECT_EQ(test_support::asked_state().rules.rule(), rule);
        return all;
    };
    Open(source, "ascii");
    const std::vector<std::vector<std::string>> ascii = answers(kAscii);
    dictwriter::DictionarySource western = source;
    western.word_rule = dictwriter::WordRule::kWestern;
    // Opening the Western copy replaces the ASCII one in the asked state; its rule follows from
    // what the dictionary records.
    Open(western, "western");
    const std::vector<std::vector<std::string>> under_western = answers(kWestern);
    ASSERT_EQ(ascii.size(), under_western.size());
    for (std::size_t i = 0; i < ascii.size(); ++i)
        ASSERT_EQ(ascii[i], under_western[i]) << "answer " << i;
}

} // namespace
