// Tests of the word order: a dictionary that records its language's collation sorts its words
// in that language's order, over many word blocks, and every search of it compares by the same
// order: each word looked up finds its own entry, and a prefix scan finds every word it should.
#include "engine/word_order.h"

#include <gtest/gtest.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/engine.h"
#include "engine/resultlist.h"
#include "engine/scan.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "listed_words.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"
#include "vkochar/cp1252.h"

#include "../support/temp_dir.h"
#include "tests/support/asked_dictionary.h"

namespace {

using test_support::words_of;

// French words of Windows-1252: each start with 150 endings, so that each start's words fill
// word blocks of their own.
std::vector<std::string> french_words()
{
    const std::vector<std::string> starts = {"a",    "\xE0", "b", "c",     "c\x9C", "cy",
                                             "\xE9", "e",    "z", "z\xE8", "\xE8"};
    std::vector<std::string> words;
    for (const std::string& start : starts) {
        for (int i = 0; i < 150; ++i) {
            std::string word = start;
            for (int n = i + 26 * 26; n > 0; n /= 26)
                word.push_back(static_cast<char>('a' + n % 26));
            words.push_back(word);
        }
    }
    return words;
}

// The word with its accents and ligatures written out plainly, as a reader orders it.
std::string plain(const std::string& word)
{
    std::string out;
    for (const char c : word) {
        switch (static_cast<unsigned char>(c)) {
        case 0xE0:
            out += 'a';
            break;
        case 0xE8:
        case 0xE9:
            out += 'e';
            break;
        case 0x9C:
            out += "oe";
            break;
        default:
            out += c;
        }
    }
    return out;
}

class WordOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dictwriter::DictionarySource source;
        source.word_rule = dictwriter::WordRule::kWestern;
        source.word_order = language_number("fr");
        for (const std::string& word : french_words()) {
            dictwriter::SourceEntry entry;
            entry.head_word = word;
            entry.fields = dictwriter::encode_field_stream({{0xA3, word}, {0x82, "a word"}});
            entry.terms.push_back({"va", word});
            source.entries.push_back(entry);
        }
        std::string error;
        ASSERT_TRUE(dictwriter::write_dictionary(source, itsDir.path() + "/fr", nullptr, &error))
            << error;
        ASSERT_EQ(
            DataFilesPresent(test_support::asked_state(), "", (itsDir.path() + "/fr").c_str()), 0);
    }
    void TearDown() override
    {
        close_data_files(test_support::asked_state());
        test_support::set_word_order(0);
        test_support::set_word_rule(WordRule::kAscii);
    }

    test_support::TempDir itsDir;
    // The open pair's rules.
    const WordRules& rules = test_support::asked_state().rules;
};

TEST_F(WordOrderTest, TheIndexListsTheWordsInTheLanguagesOrder)
{
    EXPECT_EQ(language_code(rules.language()), "fr") << "the open pair's order is its own";
    ResultList list;
    ASSERT_NE(regex_scan(test_support::asked_state(), &list, "*", "va", kBlockSize), 0);
    const std::vector<std::string> listed = words_of(list);
    ASSERT_EQ(listed.size(), french_words().size());
    std::uint32_t first = 0, last = 0;
    ASSERT_TRUE(index_block_range(test_support::asked_state(), "va", kBlockSize, &first, &last));
    EXPECT_GT(last - first, 10u) << "the words fill many blocks";
    // Read plainly, the words stand in alphabetical order: "cœ..." among the c's, "à..." among
    // the a's, "é..." and "è..." among the e's, before the z's.
    for (std::size_t i = 1; i < listed.size(); ++i)
        EXPECT_LE(plain(listed[i - 1]), plain(listed[i])) << listed[i - 1] << " " << listed[i];
}

TEST_F(WordOrderTest, EveryWordIsFoundAndEveryPrefixScanFindsAllItsWords)
{
    const std::vector<std::string> words = french_words();
    for (const std::string& word : words) {
        const std::uint32_t position =
            entry_offset(test_support::asked_state(), word.c_str(), kBlockSize);
        ASSERT_NE(position, 0u) << word;
        char found[kWordBufferSize];
        get_word(test_support::asked_state(), found, sizeof found, position, kBlockSize);
        EXPECT_EQ(found, word);
    }
    for (const std::string prefix : {"z", "z\xE8", "c", "c\x9C", "\xE0", "e", "\xE8"}) {
        SCOPED_TRACE(prefix);
        ResultList list;
        regex_scan(test_support::asked_state(), &list, (prefix + "*").c_str(), "va", kBlockSize);
        std::vector<std::string> expected;
        for (const std::string& word : words)
            if (word.rfind(prefix, 0) == 0)
                expected.push_back(word);
        std::vector<std::string> scanned = words_of(list);
        std::sort(scanned.begin(), scanned.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(scanned, expected);
    }
}

// The words of the "va" index as a dictionary of words, written under rule and language,
// lists them.
std::vector<std::string> listed_order(dictwriter::WordRule rule, const char* language,
                                      const std::vector<std::string>& words)
{
    test_support::TempDir dir;
    dictwriter::DictionarySource source;
    source.word_rule = rule;
    source.word_order = language_number(language);
    for (const std::string& word : words) {
        dictwriter::SourceEntry entry;
        entry.head_word = word;
        entry.fields = dictwriter::encode_field_stream({{0xA3, word}, {0x82, "a word"}});
        entry.terms.push_back({"va", word});
        source.entries.push_back(entry);
    }
    std::string error;
    EXPECT_TRUE(dictwriter::write_dictionary(source, dir.path() + "/d", nullptr, &error)) << error;
    std::vector<std::string> listed;
    if (DataFilesPresent(test_support::asked_state(), "", (dir.path() + "/d").c_str()) == 0) {
        ResultList list;
        regex_scan(test_support::asked_state(), &list, "*", "va", kBlockSize);
        char word[kWordBufferSize];
        for (const IdNode* node = list.values.head(); node != nullptr; node = node->next) {
            get_word(test_support::asked_state(), word, sizeof word, node->value, kBlockSize);
            listed.push_back(word);
        }
    }
    close_data_files(test_support::asked_state());
    test_support::set_word_order(0);
    test_support::set_word_rule(WordRule::kAscii);
    return listed;
}

TEST(WordOrder, TheLanguagesOwnAlphabetOrdersItsLettersAndPassesOverSigns)
{
    // Swedish files "\xF6" after "z"; blanks, dashes and currency signs decide nothing.
    const std::vector<std::string> ordered = {"abc", "a-bd", "a$be",  "a bf",
                                              "abg", "orm",  "zebra", std::string("\xF6") + "dla"};
    EXPECT_EQ(
        listed_order(dictwriter::WordRule::kWestern, "sv", {ordered.rbegin(), ordered.rend()}),
        ordered);
}

// Words the comparisons of a search hold equal (case, hiragana and katakana) are filed as the
// collation orders them at full strength, and words equal even so (one composed, the other
// not) by their bytes: the same source always writes the same files, whatever order it gives
// them in.
TEST(WordOrder, WordsTheSearchHoldsEqualAreFiledInTheCollationsFullOrder)
{
    const std::vector<std::string> ordered = {"abc", "Abc", "ABC", "e\xCC\x81", "\xC3\xA9",
                                              "\xE3\x81\x8B", "\xE3\x82\xAB", "\xE6\x97\xA5"};
    for (const auto& given : {ordered, std::vector<std::string>(ordered.rbegin(), ordered.rend())})
        EXPECT_EQ(listed_order(dictwriter::WordRule::kUnicode, "ja", given), ordered);
}

// A Japanese dictionary lists its words in ICU's order, also where the search's comparison
// leaves them equal: around the long-vowel mark, small kana, and kana of either kind.
TEST(WordOrder, JapaneseWordsAreListedInIcusOrder)
{
    std::vector<std::string> words = {"かあ", "かー", "カー", "カア", "やく", "ゃく", "ャク",
                                      "きゃく", "きやく", "キャク", "ねこ", "ねこー", "ぬの", "ね",
                                      "ネコ", "ばあ", "バー", "はあ", "つき", "っき"};
    UErrorCode status = U_ZERO_ERROR;
    UCollator* icu = ucol_open("ja", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    std::vector<std::string> expected = words;
    std::stable_sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
        UErrorCode s = U_ZERO_ERROR;
        return ucol_strcollUTF8(icu, a.c_str(), -1, b.c_str(), -1, &s) == UCOL_LESS;
    });
    ucol_close(icu);
    EXPECT_EQ(listed_order(dictwriter::WordRule::kUnicode, "ja", words), expected);
    std::reverse(words.begin(), words.end());
    EXPECT_EQ(listed_order(dictwriter::WordRule::kUnicode, "ja", words), expected);
}

// The writer sorts by collation keys, the engine searches by comparing words: the two must
// agree on every pair, equal ones included, under each rule, for long words too.
TEST(WordOrder, CollationKeysCompareAsTheCollatorDoes)
{
    const std::string long_word(70, 'x');
    const std::string long_kana = [] {
        std::string kana;
        for (int i = 0; i < 40; ++i)
            kana += "\xE3\x81\x8B"; // ka
        return kana;
    }();
    struct Case {
        WordRule rule;
        const char* language;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {WordRule::kWestern,
         "fr",
         {"cote", "C\xF4te", "c\xF4t\xE9", "coeur", "c\x9Cur", "cypr\xE8s", "a-b", "a b", "ab",
          "$ab", "\xC0 la", long_word + "a", long_word + "b", long_word + "A"}},
        {WordRule::kUnicode,
         "ja",
         {"\xE3\x81\x8B", "\xE3\x82\xAB", "\xE3\x81\x8C", "\xE6\x97\xA5\xE6\x9C\xAC",
          "\xE6\x97\xA5", "abc", "ABC", long_kana + "\xE3\x81\x8B", long_kana + "\xE3\x81\x8C",
          "a\xFF",
          "a\xFF"
          "b"}},
        {WordRule::kUnicode,
         "ru",
         {"\xD0\xB4\xD0\xBE\xD0\xBC", "\xD0\x94\xD0\x9E\xD0\x9C", "\xD1\x91\xD0\xB6",
          "\xD0\xB5\xD0\xB6", "\xD0\xB6", "zz"}},
        {WordRule::kUnicode, "tr", {"I", "\xC4\xB1", "i", "\xC4\xB0", "ir", "\xC4\xB1r"}},
    };
    const auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const std::unique_ptr<Collation> collation = open_collation(language_number(c.language));
        const WordRules rules(c.rule, collation.get());
        for (const std::string& a : c.words) {
            for (const std::string& b : c.words) {
                const int keys = collation_key(a.c_str(), rules).compare(collation_key(b.c_str(), rules));
                EXPECT_EQ(sign(keys), collated_compare(a.c_str(), b.c_str(), rules)) << a << " " << b;
            }
        }
    }
}

// A byte the code page leaves unassigned reads as no character (U+FFFD, after every letter),
// as everywhere else in the program, not as a control the collation passes over.
TEST(WordOrder, AnUnassignedByteOfTheCodePageIsNoCharacter)
{
    const std::unique_ptr<Collation> collation = open_collation(language_number("fr"));
    const WordRules rules(WordRule::kWestern, collation.get());
    for (const char* unassigned : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"}) {
        const std::string word = std::string("a") + unassigned + "b";
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(word[1])));
        EXPECT_GT(collated_compare(word.c_str(), "az", rules), 0);
        EXPECT_GT(collation_key(word.c_str(), rules).compare(collation_key("az", rules)), 0);
    }
}

// Windows-1252 words, compared where they lie, order as their characters do under each of
// the collation's collators, keys included: accents, the characters of the bytes 0x80 to
// 0x9F, ligatures, unassigned bytes, the empty word, and words longer than 256 bytes that
// differ only past it. Plain comparisons agree with the root collation's letters.
TEST(WordOrder, WesternWordsCompareAsTheirCharactersDo)
{
    const std::string x255(255, 'x');
    const std::string x256(256, 'x');
    const std::string x300(300, 'x');
    const std::vector<std::string> words = {
        "",           "a",           "A",           "\xE0",      "\xC0",        "ab",
        "a b",        "a-b",         "$ab",         "cote",      "c\xF4te",     "cot\xE9",
        "c\xF4t\xE9", "C\xF4t\xE9",  "coeur",       "c\x9Cur",   "C\x8Cur",     "aeon",
        "\xE6on",     "\xC6on",      "gross",       "gro\xDF",   "Gro\xDF",     "sroub",
        "\x8Aroub",   "\x9Aroub",    "zluty",       "\x9Ezluty", "\x8Ezluty",   "\x80x",
        "5\x80",      "\x85",        "a\x96z",      "a\x97z",    "\x91o\x92",   "\x93o\x94",
        "\x99",       "\x89",        "\x83",        "\x88o",     "\x98o",       "chata",
        "hrad",       "cukr",        "\xE5l",       "\xE4r",     "\xF6l",       "ol",
        "\xF8l",      "\x9F",        "\xFF",        "y",         "a\x81z",      "a\x9D",
        "az",         x255 + "\xE9", x255 + "e",    x256 + "e",  x256 + "\x9C", x256 + "oe",
        x300 + "a",   x300 + "b",    x300 + "\x8A", x300,        "\x9C" + x300};
    // A word's characters as UTF-16, as the code page reads its bytes.
    const auto utf16 = [](const std::string& word) {
        std::u16string text;
        for (const char c : word)
            text +=
                static_cast<char16_t>(vkochar::cp1252::to_unicode(static_cast<unsigned char>(c)));
        return text;
    };
    const auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
    const auto by = [](const UCollator* collator, const std::u16string& a,
                       const std::u16string& b) {
        return static_cast<int>(ucol_strcoll(
            collator, reinterpret_cast<const UChar*>(a.data()), static_cast<std::int32_t>(a.size()),
            reinterpret_cast<const UChar*>(b.data()), static_cast<std::int32_t>(b.size())));
    };
    UErrorCode status = U_ZERO_ERROR;
    UCollator* root = ucol_open("", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    ucol_setStrength(root, UCOL_PRIMARY);
    for (const char* language : {"fr", "cs", "sv", "da", "de"}) {
        SCOPED_TRACE(language);
        const std::unique_ptr<Collation> collation = open_collation(language_number(language));
        const WordRules rules(WordRule::kWestern, collation.get());
        std::vector<std::string> keys, primary_keys;
        for (const std::string& word : words) {
            keys.push_back(collation_key(word.c_str(), rules));
            primary_keys.push_back(primary_key(word.c_str(), rules));
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string& a = words[i];
            for (std::size_t j = 0; j < words.size(); ++j) {
                const std::string& b = words[j];
                const std::u16string ua = utf16(a);
                const std::u16string ub = utf16(b);
                const int at_secondary = by(collation->collator(), ua, ub);
                const int at_primary = by(collation->folding(), ua, ub);
                EXPECT_EQ(collated_compare(a.c_str(), b.c_str(), rules), at_secondary)
                    << a << " " << b;
                EXPECT_EQ(folded_collated_compare(a.c_str(), b.c_str(), rules), at_primary)
                    << a << " " << b;
                EXPECT_EQ(fully_collated_compare(a.c_str(), b.c_str(), rules),
                          by(collation->full(), ua, ub))
                    << a << " " << b;
                EXPECT_EQ(sign(keys[i].compare(keys[j])), at_secondary) << a << " " << b;
                EXPECT_EQ(sign(primary_keys[i].compare(primary_keys[j])), at_primary)
                    << a << " " << b;
                EXPECT_EQ(plainly_equal(a, b, rules), by(root, ua, ub) == 0) << a << " " << b;
                if (plainly_equal(a, b, rules)) {
                    EXPECT_EQ(plain_key(a.c_str(), rules), plain_key(b.c_str(), rules))
                        << a << " " << b;
                }
            }
        }
    }
    ucol_close(root);
}

// Every word that begins with a prefix, byte for byte, has a primary key that begins with the
// prefix's key: whatever follows the prefix, a letter a contraction takes in (Czech "ch"), a
// mark that makes a letter of its own (Swedish "a" and a ring) or one that normalization
// moves before the prefix's own marks (Vietnamese "\u00F3" and a horn is "\u1EDB", a letter
// after "o"). The prefix keeps what nothing after it can change.
TEST(WordOrder, EveryWordBeginningWithAPrefixHasAPrimaryKeyBeginningWithThePrefixKey)
{
    struct Case {
        const char* why;
        WordRule rule;
        const char* language;
        std::string prefix;
        std::vector<std::string> words; // each begins with prefix
        bool keyed;                     // false: nothing of the prefix is certain
    };
    const std::vector<Case> cases = {
        {"kana, marks and signs after a Japanese prefix", WordRule::kUnicode, "ja", "にほん",
         {"にほん", "にほんご", "にほんー", "にほん\u3099", "にほんa", "にほん-1"}, true},
        {"a voiced kana stands as its plain one", WordRule::kUnicode, "ja", "ば",
         {"ばな", "ば\u0334", "ば\u3099", "ばー", "ば\u0323"}, true},
        {"a long-vowel mark last", WordRule::kUnicode, "ja", "かー",
         {"かーど", "かー\u3099", "かーー"}, true},
        {"an umlaut stands as its vowel", WordRule::kUnicode, "de", "ä",
         {"ä\u0323", "äpfel", "ä\u0308", "ä-"}, true},
        {"sharp s", WordRule::kUnicode, "de", "straß", {"straße", "straß\u0323"}, true},
        {"a ring after a makes Swedish å", WordRule::kUnicode, "sv", "a",
         {"a\u030Aka", "a\u0308", "ab"}, false},
        {"a mark after Swedish å", WordRule::kUnicode, "sv", "å", {"å\u0323", "åka", "å\u0301"},
         false},
        {"a letter after Swedish å", WordRule::kUnicode, "sv", "ål", {"ål\u030A", "åla"}, true},
        {"an h after c makes Czech ch", WordRule::kUnicode, "cs", "c",
         {"ch", "chata", "c\u030Caj"}, false},
        {"Czech ch", WordRule::kUnicode, "cs", "ch", {"chata", "ch\u030C"}, true},
        {"Hungarian dzs", WordRule::kUnicode, "hu", "dz", {"dzs", "dzsungel"}, false},
        {"a horn moves before the acute", WordRule::kUnicode, "vi", "\u00F3",
         {"\u00F3\u031B", "\u00F3\u031Bi", "\u00F3"}, false},
        {"a mark alone", WordRule::kUnicode, "de", "a\u0308", {"a\u0308\u0323", "a\u0308b"}, true},
        {"a cut character", WordRule::kUnicode, "ja", "に\xE3\x81", {"にほ", "に\xE3\x81\xBB"},
         true},
        {"Windows-1252: the oe ligature", WordRule::kWestern, "fr", "c\x9C",
         {"c\x9C" "ur", "c\x9C\xE9"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::unique_ptr<Collation> collation = open_collation(language_number(c.language));
        const WordRules rules(c.rule, collation.get());
        const std::string key = prefix_primary_key(c.prefix, rules);
        EXPECT_EQ(!key.empty(), c.keyed);
        for (const std::string& word : c.words) {
            ASSERT_EQ(word.rfind(c.prefix, 0), 0u) << word;
            EXPECT_EQ(primary_key(word.c_str(), rules).rfind(key, 0), 0u) << word;
        }
    }
}

// Where a character after the prefix may join its end, the prefix's keys weigh each way that
// end may sort: every word that begins with the prefix has a primary key that begins with one
// of them, however the letters and marks after it join or reorder (a mark between "c" and a
// caron, an "h" after a capital "C"), and words of other letters stand outside them all.
TEST(WordOrder, EveryWordBeginningWithAPrefixHasAPrimaryKeyBeginningWithOneOfItsKeys)
{
    struct Case {
        const char* why;
        const char* language;
        std::string prefix;
        std::vector<std::string> words;   // each begins with prefix
        std::vector<std::string> outside; // none sorts among its keys
    };
    const std::vector<Case> cases = {
        {"Czech c: alone, as ch after h, as c caron",
         "cs",
         "c",
         {"c", "ch", "chata", "cH", "c-h", "c\u030Caj", "c\u0323\u030Caj", "c\u0301", "cibule"},
         {"hrad", "d", "b", "hz"}},
        {"Czech capital C", "cs", "C", {"Ch", "CH", "Chrudim", "C\u030C", "Cesta"}, {"hrad"}},
        {"Czech c twice", "cs", "cc", {"cch", "cc\u030C", "cc"}, {"hrad", "d"}},
        {"Czech r caron and the marks after it", "cs", "\u0159",
         {"\u0159eka", "\u0159\u0323", "\u0159\u0301"}, {"s", "q"}},
        {"Swedish a: alone, as a with a ring or an umlaut", "sv", "a",
         {"a", "a-", "ab", "a\u030Aka", "a\u0308", "a\u0323\u030A", "a\u0308\u0301"},
         {"b", "z\u00E5", "o"}},
        {"Swedish a with a ring and a mark after it", "sv", "\u00E5",
         {"\u00E5\u0323", "\u00E5ka", "\u00E5\u0301"}, {"b", "z", "\u00F6"}},
        {"Swedish capital A with a ring", "sv", "\u00C5", {"\u00C5sa"}, {"bsa", "z"}},
        {"Hungarian dzs", "hu", "dz", {"dz", "dzs", "dzsungel"}, {"e"}},
        {"a horn moves before the acute", "vi", "\u00F3",
         {"\u00F3\u031B", "\u00F3\u031Bi", "\u00F3"}, {"p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::unique_ptr<Collation> collation = open_collation(language_number(c.language));
        const WordRules rules(WordRule::kUnicode, collation.get());
        const std::vector<std::string> keys = prefix_primary_keys(c.prefix, rules);
        ASSERT_FALSE(keys.empty());
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        const auto placed = [&keys, &rules](const std::string& word) {
            const std::string key = primary_key(word.c_str(), rules);
            return std::any_of(keys.begin(), keys.end(), [&key](const std::string& k) {
                return key.compare(0, k.size(), k) == 0;
            });
        };
        for (const std::string& word : c.words) {
            ASSERT_EQ(word.rfind(c.prefix, 0), 0u) << word;
            EXPECT_TRUE(placed(word)) << word;
        }
        for (const std::string& word : c.outside)
            EXPECT_FALSE(placed(word)) << word;
    }
}

TEST(WordOrder, LanguageCodesRoundTripAndOthersAreLooseOrder)
{
    for (const char* code : {"fr", "de", "eng"})
        EXPECT_EQ(language_code(language_number(code)), code);
    for (const char* code : {"", "f", "fren", "FR", "f-", "f~"})
        EXPECT_EQ(language_number(code), 0u) << code;
}

} // namespace
