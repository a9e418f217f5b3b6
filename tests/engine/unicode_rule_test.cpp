// Tests of the UTF-8 word rule: the loose order of words in every script (case folded,
// accents dropped, Turkish i in a Turkish dictionary, kana as written), malformed UTF-8, the
// word limit in characters, and the collation of UTF-8 words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/engine.h"
#include "engine/resultlist.h"
#include "engine/scan.h"
#include "engine/word_matcher.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "engine/wordkeys.h"
#include "listed_words.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace {

using test_support::words_of;

class UnicodeRuleTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::set_word_rule(WordRule::kUnicode); }
    void TearDown() override
    {
        test_support::set_word_order(0);
        test_support::set_word_rule(WordRule::kAscii);
    }
    // The asked dictionary's rules, as set_word_rule and set_word_order leave them.
    const WordRules& rules = test_support::asked_state().rules;
};

int sign(int n)
{
    return (n > 0) - (n < 0);
}

TEST_F(UnicodeRuleTest, LooseOrderFoldsEveryScript)
{
    struct Case {
        const char* why;
        const char* language; // the word order in force, "" for loose order
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"Cyrillic capitals fold", "", "ДОМ", "дом", 0},
        {"Cyrillic letters differ", "", "дом", "дым", -1},
        {"the Greek accent is dropped", "", "σπιτι", "σπίτι", 0},
        {"final sigma folds to sigma", "", "ΛΟΓΟΣ", "λόγος", 0},
        {"the Czech caron is dropped", "", "reka", "řeka", 0},
        {"a decomposed accent is dropped too", "",
         "re\xCC\x8C"
         "ka",
         "reka", 0},
        {"Polish letters fold and drop their marks", "", "ŁÓDŹ", "łodz", 0},
        {"punctuation and blanks are skipped", "", "дом-2 а", "ДОМ2А", 0},
        {"sharp s folds to ss", "", "Straße", "STRASSE", 0},
        {"dotless i is its own letter", "", "ıi", "ii", 1},
        {"I with dot folds to i", "", "İI", "ii", 0},
        {"Turkish: I folds to dotless i", "tr", "ISIK", "ışık", 0},
        {"Turkish: I with dot folds to i", "tr", "İi", "ii", 0},
        {"Turkish: dotless i is not i", "tr", "ıi", "ii", 1},
        {"hiragana compares as written", "", "がくせい", "がくせい", 0},
        {"a voiced kana is not its unvoiced one", "", "が", "か", 1},
        {"hiragana is not katakana", "", "かな", "カナ", -1},
        {"kanji as written", "", "日本", "日本語", -1},
        {"Arabic vowel points are dropped", "", "كَتَبَ", "كتب", 0},
        {"Devanagari vowel signs are letters", "", "कमल", "कामल", -1},
        {"Devanagari equal", "", "हिन्दी", "हिन्दी", 0},
        {"malformed bytes are skipped", "", "do\xFF\xC3m", "dom", 0},
        {"a cut character at the end is skipped", "", "dom\xD0", "dom", 0},
        {"ASCII words as under the other rules", "", "Apple-Pie", "applepie", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A Turkish dictionary sorts by its collation; the loose forms fold its way.
        test_support::set_word_order(language_number(c.language));
        EXPECT_EQ(sign(utf8_loose_compare(c.a, c.b, rules)), c.sign);
        EXPECT_EQ(sign(utf8_loose_compare(c.b, c.a, rules)), -c.sign);
        EXPECT_EQ(utf8_loose_equal(c.a, c.b, rules), c.sign == 0);
        // A look-up's comparison, which keeps the text's loose form, orders them alike.
        EXPECT_EQ(sign(utf8_loose_compare_to_text(c.a, c.b, rules)), c.sign);
        EXPECT_EQ(sign(utf8_loose_compare_to_text(c.b, c.a, rules)), -c.sign);
        if (*c.language == 0) {
            EXPECT_EQ(sign(loose_compare(c.a, c.b, rules)), c.sign);
        }
    }
}

// A look-up's text is compared by the loose form kept from the last text: another text in
// the same buffer, or the same text under the other folding of I, is read afresh.
TEST_F(UnicodeRuleTest, LookUpTextIsReadAgainWhenItChanges)
{
    char text[16] = "дом";
    EXPECT_EQ(utf8_loose_compare_to_text("ДОМ", text, rules), 0);
    std::strcpy(text, "дым");
    EXPECT_LT(utf8_loose_compare_to_text("ДОМ", text, rules), 0);
    std::strcpy(text, "ISIK");
    EXPECT_GT(utf8_loose_compare_to_text("ısık", text, rules), 0) << "I is i outside Turkish";
    test_support::set_word_order(language_number("tr"));
    EXPECT_EQ(utf8_loose_compare_to_text("ısık", text, rules), 0) << "I is dotless i in Turkish";
}

TEST_F(UnicodeRuleTest, CharactersAreCountedWhole)
{
    struct Case {
        const char* why;
        const char* text;
        std::size_t first_length;
        std::size_t count;
        bool letter;
    };
    const Case cases[] = {
        {"ASCII", "ab", 1, 2, true},
        {"Cyrillic", "дом", 2, 3, true},
        {"kana", "かな", 3, 2, true},
        {"a four-byte letter", "\xF0\x9D\x90\x80x", 4, 2, true},
        {"a digit is no letter", "٣", 2, 1, false},
        {"a mark alone is no letter", "\xCC\x81", 2, 1, false},
        {"a lone continuation byte is one character", "\x80\x80", 1, 2, false},
        // Each byte of a cut sequence is a character of its own, as the field and the painter
        // count it.
        {"a cut sequence before the terminator", "\xE3\x81", 1, 2, false},
        {"a lead byte before ASCII", "\xD0z", 1, 2, false},
        {"the terminator", "", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(utf8_char_length(c.text), c.first_length);
        EXPECT_EQ(utf8_char_count(c.text), c.count);
        std::size_t length = 0;
        EXPECT_EQ(is_rule_letter_at(c.text, &length, rules), c.letter);
        EXPECT_EQ(length, c.first_length);
    }
}

TEST_F(UnicodeRuleTest, WordsHoldSeventyNineCharacters)
{
    std::string greek;
    for (int i = 0; i < 79; ++i)
        greek += "λ";
    EXPECT_TRUE(word_fits(greek, rules));
    EXPECT_FALSE(word_fits(greek + "α", rules));
    std::string kana;
    for (int i = 0; i < 79; ++i)
        kana += "か";
    EXPECT_TRUE(word_fits(kana, rules));
    // The other rules count bytes as before.
    const WordRules rules(WordRule::kWestern);
    EXPECT_FALSE(word_fits(greek, rules));
    EXPECT_TRUE(word_fits(std::string(79, 'a'), rules));
    EXPECT_FALSE(word_fits(std::string(80, 'a'), rules));
}

TEST_F(UnicodeRuleTest, CollationTakesUtf8)
{
    test_support::set_word_order(language_number("cs"));
    // Czech sorts r caron after r, h before ch, and ignores case.
    EXPECT_LT(loose_compare("ruka", "řeka", rules), 0);
    EXPECT_LT(loose_compare("hrad", "chata", rules), 0);
    EXPECT_EQ(loose_compare("ŘEKA", "řeka", rules), 0);
    test_support::set_word_order(language_number("ru"));
    EXPECT_LT(loose_compare("дом", "ель", rules), 0);
    EXPECT_EQ(loose_compare("Дом", "дом", rules), 0);
    EXPECT_NE(loose_compare("do\xFF", "do", rules), 0);
}

TEST_F(UnicodeRuleTest, WordsLowerCaseByCharacter)
{
    EXPECT_EQ(rule_lower_word("ДОМ Σπίτι", rules), "дом σπίτι");
    test_support::set_word_order(language_number("tr"));
    EXPECT_EQ(rule_lower_word("ISIK İz", rules), "ısık iz");
    const WordRules rules(WordRule::kWestern);
    EXPECT_EQ(rule_lower_word("\xC4rger", rules), "\xE4rger");
}

TEST_F(UnicodeRuleTest, KeysCountCharacters)
{
    struct Case {
        const char* why;
        WordRoutine routine;
        const char* word;
        const char* key;
    };
    const Case cases[] = {
        {"anagram of Cyrillic letters", anagram_key, "Дом!", "дмо"},
        {"anagram drops accents", anagram_key, "Řeka", "aekr"},
        {"letter bank keeps each letter once", letter_bank_key, "σπίτια", "αιπστ"},
        {"letter pattern by character", pattern_key, "ложь", "abcd"},
        {"letter pattern of a repeated Greek letter", pattern_key, "Άλλα", "abba"},
        {"kana keys as written", anagram_key, "かがく", "かがく"},
        {"sound: a caron letter keeps its base's class", sound_key, "řeka", "rece"},
        {"sound: Cyrillic letters have no class", sound_key, "дом", "д"},
        {"sound: a leading letter without a class is kept", sound_key, "жара", "ж"},
        {"malformed bytes are no letters", anagram_key,
         "b\xFF"
         "a",
         "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<char> buffer(c.word, c.word + std::strlen(c.word) + 1);
        c.routine(buffer.data(), buffer.size(), rules);
        EXPECT_STREQ(buffer.data(), c.key);
    }
}

TEST_F(UnicodeRuleTest, WildcardsMatchCharacters)
{
    struct Case {
        const char* pattern;
        const char* word;
        bool matches;
    };
    const Case cases[] = {
        {"д?м", "дом", true},      {"д?м", "ддом", false},   {"??", "дом", false},
        {"???", "дом", true},      {"[дж]ом", "дом", true},  {"[дж]ом", "ном", false},
        {"[а-я]ом", "дом", true},  {"[^д]ом", "дом", false}, {"*ka", "řeka", true},
        {"ř?ka", "řeka", true},    {"?eka", "řeka", true},   {"が?", "がく", true},
        {"^дo+м$", "доом", false}, {"^до+м$", "доом", true}, {"^д.м", "дымка", true},
        {"[я-а]", "дом", false},   {"d?m", "d\xFFm", true},
        // A pattern led by '?' is refused by its literal end before the rest is read.
        {"?本", "日本", true},      {"?本", "本日", false},   {"?本", "日本語", false},
        {"?a?e", "cake", true},    {"?a?e", "cakes", false}, {"?a?e", "coke", false},
        // A malformed byte reads as U+FFFD: a literal U+FFFD at the end still takes it.
        {"a?\uFFFD", "ab\xFF", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.word);
        const std::string regex = wildcard_to_regex(c.pattern);
        ASSERT_FALSE(regex.empty());
        WordMatcher matcher(regex.c_str(), rules);
        EXPECT_EQ(matcher.matches(c.word, std::strlen(c.word)), c.matches);
    }
}

std::string seventy_nine(const std::string& character)
{
    std::string word;
    for (int i = 0; i < 79; ++i)
        word += character;
    return word;
}

// Words of many scripts, each filed in "va" as the head word, lower-cased, with every key
// table; enough Cyrillic words for many blocks, among them the longest word there may be.
dictwriter::DictionarySource unicode_source()
{
    dictwriter::DictionarySource source;
    source.word_rule = dictwriter::WordRule::kUnicode;
    source.key_tables = {"tr", "is", "lb", "sc"};
    const std::string longest = seventy_nine("λ");
    const std::string longest_kana = seventy_nine("か");
    std::vector<std::string> heads = {"Дом",   "дым",         "σπίτι",    "řeka",      "ruka",
                                      "Łódź",  "ışık",        "がくせい", "学生",      "كتاب",
                                      "हिन्दी", "ż\xFF\xC3ok", longest,    longest_kana};
    for (int i = 0; i < 600; ++i)
        heads.push_back("жук" + std::to_string(1000 + i));
    for (const std::string& head : heads) {
        dictwriter::SourceEntry entry;
        entry.head_word = head;
        entry.fields = dictwriter::encode_field_stream({{0x81, "text of " + head}});
        entry.terms.push_back({"va", rule_lower_word(head, WordRules(WordRule::kUnicode))});
        if (head == "Дом")
            entry.terms.push_back({"df", "крыша"});
        source.entries.push_back(entry);
    }
    return source;
}

class UnicodeDictionaryTest : public UnicodeRuleTest {
protected:
    void SetUp() override
    {
        UnicodeRuleTest::SetUp();
        std::string error;
        const dictwriter::DictionarySource source = unicode_source();
        // The writer puts the rule in force while it writes, and the dictionary records it.
        test_support::set_word_rule(WordRule::kAscii);
        ASSERT_TRUE(dictwriter::write_dictionary(source, Base(), nullptr, &error)) << error;
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", Base().c_str()), 0);
        ASSERT_EQ(test_support::asked_state().rules.rule(), WordRule::kUnicode);
    }
    void TearDown() override
    {
        close_data_files(test_support::asked_state());
        UnicodeRuleTest::TearDown();
    }
    std::string Base() const { return itsDir.path() + "/unicode"; }

    test_support::TempDir itsDir;
};

TEST_F(UnicodeDictionaryTest, EverySearchFindsTheWordsOfEveryScript)
{

    const std::string longest = seventy_nine("λ");
    const std::string longest_kana = seventy_nine("か");
    struct Case {
        const char* why;
        const char* code;
        std::string word;
        std::vector<std::string> words; // the entries' head words, or the words found
    };
    const std::vector<Case> cases = {
        {"a Cyrillic word", "va", "дом", {"Дом"}},
        {"a defining word typed in capitals", "df", "КРЫША", {"Дом"}},
        {"kana", "va", "がくせい", {"がくせい"}},
        {"kanji", "va", "学生", {"学生"}},
        {"Arabic", "va", "كتاب", {"كتاب"}},
        {"Devanagari", "va", "हिन्दी", {"हिन्दी"}},
        {"the longest word", "va", longest, {longest}},
        {"the longest word of kana", "va", longest_kana, {longest_kana}},
        {"a word of 80 characters", "va", longest_kana + "x", {}},
        {"a word with malformed bytes", "va", "ż\xFF\xC3ok", {"ż\xFF\xC3ok"}},
        {"a wildcard of one character", "va", "д?м", {"дом", "дым"}},
        {"a wildcard after a caron", "va", "ř*", {"řeka"}},
        {"a set of characters", "va", "[rř]?ka", {"řeka", "ruka"}},
        // A pattern led by '?' is scanned by its end and its length: a '?' stands for a
        // character of one to four bytes, a malformed byte for U+FFFD.
        {"a wildcard before a kanji", "va", "?生", {"学生"}},
        {"wildcards over letters of one and of two bytes", "va", "??ka", {"řeka", "ruka"}},
        {"U+FFFD for a malformed byte", "va", "ż\uFFFD?ok", {"ż\xFF\xC3ok"}},
        {"an anchored Cyrillic prefix",
         "va",
         "^жук100",
         {"жук1000", "жук1001", "жук1002", "жук1003", "жук1004", "жук1005", "жук1006", "жук1007",
          "жук1008", "жук1009"}},
        {"anagram", "tr", "МОД", {"дом"}},
        {"anagram without the accent", "tr", "kear", {"řeka"}},
        {"letter bank", "lb", "ΣΣΠΙΤΙΙΙ", {"σπίτι"}},
        {"letter pattern", "is", "abcdc", {"σπίτι"}},
        {"sound-alike", "sc", "reka", {"řeka", "ruka"}},
        {"a cut character as the search word", "va", "\xE3\x81", {}},
        {"a cut character in a wildcard", "va", "ż?\xC3*", {"ż\xFF\xC3ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // As the entry display searches: the word normalised as its index does, then found.
        ResultList list;
        ScanWords(test_support::asked_state(), &list, c.word.c_str(), c.code, kBlockSize);
        EXPECT_EQ(words_of(list), c.words);
    }
}

TEST_F(UnicodeDictionaryTest, TypedTextNamesItsWord)
{
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "ДОМ"), "дом");
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "σπιτι"), "σπίτι");
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "reka"), "řeka");
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "ŁODZ"), "łódź");
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "ISIK"),
              ""); // dotless i is not i outside Turkish
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "Дума"), "");
}

// The words around a typed text are in loose order: the accented word beside its base
// letters, each script together.
TEST_F(UnicodeDictionaryTest, WordsAroundTypedTextAreInLooseOrder)
{
    ResultList list;
    ASSERT_EQ(list_neighbours(test_support::asked_state(), &list, "REK", "va", kBlockSize), 1);
    std::vector<std::string> words = words_of(list);
    const std::vector<std::string> run = {"řeka", "ruka", "ż\xFF\xC3ok"};
    EXPECT_NE(std::search(words.begin(), words.end(), run.begin(), run.end()), words.end())
        << ::testing::PrintToString(words);
    ASSERT_EQ(list_neighbours(test_support::asked_state(), &list, "ДЫ", "va", kBlockSize), 1);
    words = words_of(list);
    const std::vector<std::string> cyrillic = {"дом", "дым", "жук1000"};
    EXPECT_NE(std::search(words.begin(), words.end(), cyrillic.begin(), cyrillic.end()),
              words.end())
        << ::testing::PrintToString(words);
}

// A Turkish dictionary sorts by its collation, and its words fold the Turkish way: I is
// the capital of dotless i, and I with a dot that of i.
TEST_F(UnicodeRuleTest, TurkishDictionaryFoldsItsWay)
{
    test_support::TempDir dir;
    dictwriter::DictionarySource source;
    source.word_rule = dictwriter::WordRule::kUnicode;
    source.word_order = language_number("tr");
    source.key_tables = {"tr"};
    for (const char* head : {"ışık", "işik", "ılık", "iz", "Istanbul"}) {
        dictwriter::SourceEntry entry;
        entry.head_word = head;
        entry.fields = dictwriter::encode_field_stream({{0x81, head}});
        entry.terms.push_back({"va", head});
        source.entries.push_back(entry);
    }
    std::string error;
    test_support::set_word_rule(WordRule::kAscii);
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir.path() + "/tr", nullptr, &error)) << error;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", (dir.path() + "/tr").c_str()), 0);
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "IŞIK"), "ışık");
    // S cedilla is a letter of its own in Turkish, typed plainly where a keyboard lacks it.
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "ISIK"), "ışık");
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "İŞİK"), "işik");
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "İZ"), "iz");
    ResultList list;
    lookup_routine("tr")->search(test_support::asked_state(), &list, "KILI", "tr", kBlockSize);
    EXPECT_EQ(words_of(list), std::vector<std::string>{"ılık"});
    // Dotless i sorts before i in Turkish.
    ASSERT_EQ(list_neighbours(test_support::asked_state(), &list, "ı", "va", kBlockSize), 1);
    EXPECT_EQ(words_of(list), (std::vector<std::string>{"ılık", "Istanbul", "ışık", "işik", "iz"}));
    close_data_files(test_support::asked_state());
}

// A dictionary sorted by its language's collation finds its UTF-8 words: the writer's order
// and the search's are one (Czech: ch after h, r caron after r).
TEST_F(UnicodeRuleTest, CollatedDictionaryFindsItsWords)
{
    test_support::TempDir dir;
    dictwriter::DictionarySource source;
    source.word_rule = dictwriter::WordRule::kUnicode;
    source.word_order = language_number("cs");
    const std::vector<std::string> heads = {"chata", "hrad", "řeka", "ruka", "sůl", "Žába"};
    for (const std::string& head : heads) {
        dictwriter::SourceEntry entry;
        entry.head_word = head;
        entry.fields = dictwriter::encode_field_stream({{0x81, head}});
        entry.terms.push_back({"va", rule_lower_word(head, rules)});
        source.entries.push_back(entry);
    }
    std::string error;
    test_support::set_word_rule(WordRule::kAscii);
    ASSERT_TRUE(dictwriter::write_dictionary(source, dir.path() + "/cs", nullptr, &error)) << error;
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", (dir.path() + "/cs").c_str()), 0);
    for (const std::string& head : heads) {
        SCOPED_TRACE(head);
        ResultList list;
        ASSERT_EQ(find_word(test_support::asked_state(), &list, rule_lower_word(head, rules).c_str(), "va",
                            kBlockSize),
                  1);
    }
    EXPECT_EQ(typed_entry_word(test_support::asked_state(), "ŘEKA"), "řeka");
    ResultList list;
    ASSERT_EQ(list_neighbours(test_support::asked_state(), &list, "h", "va", kBlockSize), 1);
    EXPECT_EQ(words_of(list),
              (std::vector<std::string>{"hrad", "chata", "ruka", "řeka", "sůl", "žába"}));
    close_data_files(test_support::asked_state());
}

// The writer counts a word's characters: 79 Greek letters fit in an index, 80 do not.
TEST_F(UnicodeRuleTest, WriterRefusesWordsOfMoreThanSeventyNineCharacters)
{
    test_support::TempDir dir;
    std::string word;
    for (int i = 0; i < 79; ++i)
        word += "λ";
    for (const bool fits : {true, false}) {
        SCOPED_TRACE(fits ? "79 characters" : "80 characters");
        const std::string head = fits ? word : word + "α";
        dictwriter::DictionarySource source;
        source.word_rule = dictwriter::WordRule::kUnicode;
        dictwriter::SourceEntry entry;
        entry.head_word = head;
        entry.fields = dictwriter::encode_field_stream({{0x81, "text"}});
        entry.terms.push_back({"va", head});
        source.entries.push_back(entry);
        std::string error;
        EXPECT_EQ(dictwriter::write_dictionary(source, dir.path() + "/long", nullptr, &error),
                  fits);
        EXPECT_EQ(error.find("longer than 79 characters") != std::string::npos, !fits) << error;
    }
}

} // namespace
