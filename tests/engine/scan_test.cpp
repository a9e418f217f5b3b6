// Tests of the wildcard and regular-expression scans: the pattern translation, scans
// against a brute-force match over every word, prefix narrowing, progress and cancel,
// and the entry display's word scans.
#include "engine/scan.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/decoded_words.h"
#include "engine/idlist.h"
#include "engine/word_order.h"
#include "search_fixture.h"
#include "vkocoll/regexp.h"
#include "tests/support/asked_dictionary.h"
#include "tests/support/scratch_dir.h"
#include "vkochar/utf8.h"

namespace {

using test_support::words_of;

using search_fixture::RecordingSink;
using search_fixture::SearchTest;

// Tests the wildcard and regular-expression scans against a brute-force answer.
// wildcard_to_regex's translation is checked on its own, then regex_scan results on "va" are
// compared with RWCRegexp run over every word. Other checks cover prefix narrowing, measured in
// blocks read or entries walked, progress and cancel through a recording sink, refused patterns
// and unknown codes, and ScanWords and ScanWordsPair. SearchTest supplies the shared dictionary.
// CollatedScanTest writes one dictionary per language, sorted by that language's collation, and
// reopens the one a case needs before scanning. Every call goes through the one shared asked
// state, so an open dictionary, sink or cancel flag left by one step is what the next step sees.
struct PatternCase {
    const char* why;
    const char* word;
    const char* regex;
};

// The cases show the rule: a word with ^ at its start or $ at its end stays as written. Otherwise
// each * becomes .*, each ? a dot, dots and brackets stay, and ^ and $ are added around it.
const PatternCase kPatternCases[] = {
    {"a trailing star becomes .* between anchors", "comp*", "^comp.*$"},
    {"a question mark becomes one any-character", "a?c", "^a.c$"},
    {"a leading star walks everything", "*tion", "^.*tion$"},
    {"a dot is one letter of a whole-word pattern", "c.t", "^c.t$"},
    {"a dot and a star", "co.*", "^co..*$"},
    {"a leading caret keeps the word as it stands", "^qu.*k", "^qu.*k"},
    {"a dollar keeps the word as it stands", "ion$", "ion$"},
    {"brackets alone stay a wildcard pattern", "[ab]*", "^[ab].*$"},
};

TEST(WildcardToRegex, TranslatesWildcardsAndKeepsRegularExpressions)
{
    for (const PatternCase& c : kPatternCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(wildcard_to_regex(c.word), c.regex);
    }
}

TEST(WildcardToRegex, RefusesAPatternLongerThanTheLongestRegularExpression)
{
    // Each star becomes the two characters .*, so kLongestRegex / 2 stars plus the two anchors
    // exceed the limit, and an empty string is returned.
    const std::string stars(kLongestRegex / 2, '*');   // each star doubles
    EXPECT_EQ(wildcard_to_regex(stars.c_str()), "");
    const std::string fits(kLongestRegex / 2 - 8, '*');
    // With n stars the result has 2n + 2 characters; for example, 3 stars give ^.*.*.*$, eight
    // characters.
    EXPECT_EQ(wildcard_to_regex(fits.c_str()).size(), fits.size() * 2 + 2);
}

class ScanTest : public SearchTest {
protected:
    // The words of "va" that the pattern matches, found by matching every word.
    static std::vector<std::string> brute_force(const char* word)
    {
        // The reference uses the same translation as the scan, so a failure points at the scan's
        // walk, not at the translation.
        const RWCRegexp regex(wildcard_to_regex(word).c_str());
        std::vector<std::string> matches;
        for (const std::string& w : va_words()) {
            // index returns RW_NPOS when the pattern matches nowhere in the word; the anchors
            // added by the translation make most patterns match whole words.
            if (regex.index(RWCString(w.c_str())) != RW_NPOS)
                matches.push_back(w);
        }
        std::sort(matches.begin(), matches.end());
        return matches;
    }

    // The words are taken by value, so the caller's list keeps its index order.
    static std::vector<std::string> sorted(std::vector<std::string> words)
    {
        std::sort(words.begin(), words.end());
        return words;
    }
};

struct ScanCase {
    const char* why;
    const char* word;
};

// Each case is compared with brute_force, so a prefix bound set too tight loses words and fails.
// The cases probe the bound's edges: a last letter Z, z or 9, punctuation, and optional or
// repeated last letters.
const ScanCase kScanCases[] = {
    {"prefix wildcard", "comp*"},
    {"suffix wildcard walks every block", "*tion"},
    {"one-character wildcard", "a?c"},
    {"led by one-character wildcards: its end and length decide the walk", "?????r"},
    {"one-character wildcards around a letter", "??a???ly"},
    {"a dot is one letter", "co.*"},
    {"regular expression, unanchored at its end", "^co"},
    {"anchored regular expression", "^qu.*k"},
    {"prefix ending in upper-case Z has no upper bound", "^Z"},
    {"prefix ending in z has no upper bound", "zz*"},
    {"prefix ending in punctuation narrows on its letters", "^a-"},
    {"prefix ending in 9 narrows up to the letter a", "^ab9"},
    {"an optional last prefix letter is not required", "^colou?r"},
    {"a repeated last prefix letter is not required", "^compos+"},
    {"case matters where the pattern's letters do", "^Comp"},
    {"generated words ending in ness", "g*ness"},
    {"nothing matches", "^nothing-here"},
};

TEST_F(ScanTest, FindsExactlyTheWordsThatMatch)
{
    for (const ScanCase& c : kScanCases) {
        SCOPED_TRACE(c.why);
        ResultList list;
        const std::int16_t found =
            regex_scan(test_support::asked_state(), &list, c.word, "va", kBlockSize);
        const std::vector<std::string> expected = brute_force(c.word);
        EXPECT_EQ(sorted(words_of(list)), expected);
        // A nonzero return must go with at least one match, and zero with none.
        EXPECT_EQ(found != 0, !expected.empty());
        // Total equals the loaded count, so the scan leaves nothing behind continuation blocks; it
        // lists word offsets, not postings, in sorted order.
        EXPECT_EQ(list.get_total(), list.values.count());
        EXPECT_FALSE(list.holds_postings());
        const std::vector<std::uint32_t> values = values_of(list);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }
}

// "df" holds three words whose posting lists run over continuation blocks: the walk
// steps over them to the word blocks that follow.
TEST_F(ScanTest, StepsOverLongEntries)
{
    ResultList list;
    // "*" matches every word, so the walk must reach the word blocks after each long posting list.
    EXPECT_NE(regex_scan(test_support::asked_state(), &list, "*", "df", kBlockSize), 0);
    EXPECT_EQ(sorted(words_of(list)),
              (std::vector<std::string>{"abjure", "absent", "abyss", "bass", "even", "every",
                                        "hear", "mouse", "triple"}));
}

TEST_F(ScanTest, AnchoredPrefixReadsOnlyTheBlocksThatCanHoldIt)
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    // The first and last block of "va"'s index, which bound the cost of a walk over all of it.
    ASSERT_TRUE(index_block_range(test_support::asked_state(), "va", kBlockSize, &first, &last));
    ResultList list;

    const std::uint64_t before_all = block_read_count(test_support::asked_state());
    regex_scan(test_support::asked_state(), &list, "*tion", "va", kBlockSize);
    const std::uint64_t whole_index = block_read_count(test_support::asked_state()) - before_all;
    // A suffix pattern cannot narrow, so every block of the index is read at least once.
    EXPECT_GE(whole_index, last - first + 1);

    const std::uint64_t before_prefix = block_read_count(test_support::asked_state());
    regex_scan(test_support::asked_state(), &list, "gab*", "va", kBlockSize);
    const std::uint64_t narrowed = block_read_count(test_support::asked_state()) - before_prefix;
    // Two binary searches and the one or two blocks that hold "gab".
    std::uint32_t probes = 0;
    // probes is the rounded-up log2 of the block count; for example, 40 blocks give 6, since 32 <
    // 40 <= 64, and a bound of 2 * 7 + 3 = 17 reads.
    while ((1u << probes) < last - first + 1)
        ++probes;
    EXPECT_LE(narrowed, 2u * (probes + 1) + 3u);
    EXPECT_LT(narrowed, whole_index);
    EXPECT_EQ(sorted(words_of(list)), brute_force("gab*"));
}

TEST_F(ScanTest, ReportsProgressOncePerPercentUpToFifty)
{
    RecordingSink sink;
    set_status_sink(&sink);
    ResultList list;
    regex_scan(test_support::asked_state(), &list, "*tion", "va", kBlockSize);
    ASSERT_FALSE(sink.percentages.empty());
    // The scan's progress ends at 50, and no two messages in a row are alike, so a report is made
    // only when its text changes.
    EXPECT_EQ(sink.percentages.back(), 50);
    EXPECT_TRUE(std::is_sorted(sink.percentages.begin(), sink.percentages.end()));
    EXPECT_EQ(std::adjacent_find(sink.messages.begin(), sink.messages.end()),
              sink.messages.end());
    // rfind from position 0 checks that the last message starts with the finished text.
    EXPECT_EQ(sink.messages.back().rfind("100% finished; ", 0), 0u) << sink.messages.back();
    // Each report names the last word found so far: of the words found, in the index's
    // order, the one its count reaches.
    const std::vector<std::string> found = words_of(list);
    for (const std::string& message : sink.messages) {
        SCOPED_TRACE(message);
        if (message.ends_with("no words found yet"))
            continue;
        // Messages read "<percent>% finished; N word(s) found; last word found: W". The number
        // after the first "; " is N, and W must be the N-th word of the list in index order.
        const std::size_t count = std::stoul(message.substr(message.find("; ") + 2));
        ASSERT_GE(count, 1u);
        ASSERT_LE(count, found.size());
        EXPECT_TRUE(message.ends_with(" word(s) found; last word found: " + found[count - 1]));
    }
}

// Without a status window nothing is reported, and nothing can ask the scan to stop while
// it runs; a stop asked before it still holds.
TEST_F(ScanTest, WithoutAStatusWindowAStopAskedBeforeTheScanHolds)
{
    // The flag is set first and then cleared, so the loop ends with the flag at 0 for the tests
    // that follow.
    for (const std::int16_t cancel : {1, 0}) {
        SCOPED_TRACE(cancel);
        set_cancel_flag(cancel);
        ResultList list;
        regex_scan(test_support::asked_state(), &list, "*tion", "va", kBlockSize);
        // With the flag already set, the scan lists nothing; with it clear, it lists every match.
        EXPECT_EQ(sorted(words_of(list)),
                  cancel != 0 ? std::vector<std::string>{} : brute_force("*tion"));
        EXPECT_EQ(list.get_total(), list.values.count());
    }
}

TEST_F(ScanTest, CancelKeepsWhatWasFoundSortedAndMarked)
{
    RecordingSink full;
    set_status_sink(&full);
    ResultList complete;
    regex_scan(test_support::asked_state(), &complete, "*a*", "va", kBlockSize);
    // The number of reports of an uncancelled scan, used to place the cancels below.
    const std::size_t reports = full.messages.size();
    ASSERT_GT(reports, 4u);

    struct CancelCase {
        const char* why;
        std::size_t cancel_at;
    };
    const CancelCase cases[] = {
        {"cancel at the first report: no block walked yet", 1},
        {"cancel halfway keeps the matches of the walked blocks", reports / 2},
    };
    const std::vector<std::string> all = brute_force("*a*");
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingSink sink;
        sink.cancel_at_message = c.cancel_at;
        set_status_sink(&sink);
        // A flag left set by the previous case would stop this scan before its first block, so it
        // is cleared.
        set_cancel_flag(0);
        ResultList list;
        const std::int16_t found =
            regex_scan(test_support::asked_state(), &list, "*a*", "va", kBlockSize);
        const std::vector<std::string> words = sorted(words_of(list));
        EXPECT_LT(words.size(), all.size());
        EXPECT_TRUE(std::includes(all.begin(), all.end(), words.begin(), words.end()));
        EXPECT_EQ(found != 0, !words.empty());
        EXPECT_FALSE(list.holds_postings());
        EXPECT_EQ(list.get_total(), list.values.count());
        // Exactly cancel_at messages come out, so the scan makes no report after the one at which
        // it was cancelled.
        EXPECT_EQ(sink.messages.size(), c.cancel_at);
        if (c.cancel_at == 1) {
            EXPECT_TRUE(words.empty());
            EXPECT_NE(sink.messages.front().find("no words found yet"), std::string::npos);
        } else {
            EXPECT_FALSE(words.empty());
        }
    }
}

TEST_F(ScanTest, RefusedPatternsAndUnknownIndexesFindNothing)
{
    struct RefusedCase {
        const char* why;
        const char* word;
        const char* code;
    };
    const RefusedCase cases[] = {
        {"unclosed bracket is refused by the regular-expression class", "^ab[c", "va"},
        {"unknown index code warns and scans nothing", "comp*", "zz"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.why);
        ResultList list;
        // The list holds a value before the call, so the test can check that a refused scan
        // empties it rather than leaving old values.
        list.append(99);
        // The warning is captured so it does not print; its text is not checked.
        testing::internal::CaptureStderr();
        EXPECT_EQ(regex_scan(test_support::asked_state(), &list, c.word, c.code, kBlockSize), 0);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(list.values.empty());
        EXPECT_EQ(list.get_total(), 0u);
    }
}

TEST_F(ScanTest, ScanWordsRunsTheIndexSearchRoutine)
{
    ResultList list;
    // The "sc" index finds words that sound alike, here two of them for a misspelled name.
    EXPECT_NE(ScanWords(test_support::asked_state(), &list, "Rupurt", "sc", kBlockSize), 0);
    EXPECT_EQ(sorted(words_of(list)), (std::vector<std::string>{"robert", "rupert"}));

    EXPECT_NE(ScanWords(test_support::asked_state(), &list, "qu*", "va", kBlockSize), 0);
    EXPECT_EQ(sorted(words_of(list)), brute_force("qu*"));

    // A value is added before the unknown code, so the test can check that such a call empties the
    // list.
    list.append(5);
    EXPECT_EQ(ScanWords(test_support::asked_state(), &list, "cat", "zz", kBlockSize), 0);
    EXPECT_TRUE(list.values.empty());
    EXPECT_EQ(ScanWords(test_support::asked_state(), &list, "cat", "hw", kBlockSize), 0);
}

TEST_F(ScanTest, ScanWordsPairFindsWhatTheKeyTableFinds)
{
    struct PairCase {
        const char* why;
        const char* word;
        const char* code;
    };
    const PairCase cases[] = {
        {"anagrams", "Silent", "tr"},
        {"letter pattern", "butter", "is"},
        {"letter bank", "retell", "lb"},
        {"sound-alike", "rabirt", "sc"},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.why);
        ResultList walked;
        ResultList table;
        // The pair routine walks the index and must list the same words that the key-table search
        // of ScanWords lists for the same code.
        const std::int16_t found =
            ScanWordsPair(test_support::asked_state(), &walked, c.word, c.code, kBlockSize);
        ScanWords(test_support::asked_state(), &table, c.word, c.code, kBlockSize);
        EXPECT_EQ(sorted(words_of(walked)), sorted(words_of(table)));
        EXPECT_NE(found, 0);
        EXPECT_FALSE(walked.holds_postings());
    }
    ResultList none;
    EXPECT_EQ(ScanWordsPair(test_support::asked_state(), &none, "cat", "va", kBlockSize),
              0); // no key routine
}

// Dictionaries sorted by a language's collation, where the words that begin with a prefix
// need not stand together: a scan of a literal prefix walks only the run of words that sort
// as the prefix does at the collation's primary strength, and finds what the whole walk
// finds. Each holds the hard cases and enough made-up words for several dozen blocks.
class CollatedScanTest : public ::testing::Test {
protected:
    // One language's dictionary input: its collation code, hard cases written as literals and
    // escapes, and the letters the filler words are made of.
    struct Language {
        const char* code;
        std::vector<std::string> words;   // the hard cases
        std::vector<char32_t> letters;    // the made-up words' letters
    };

    static const std::vector<Language>& languages()
    {
        // The hard cases mix precomposed letters with the same letters written as a base and
        // combining marks through escapes, and capitals with small letters, so either spelling
        // must fall in the prefix's run.
        static const std::vector<Language> all = {
            {"ja",
             {"にほん", "にほんご", "にほんじん", "ニホン", "ニホンゴ", "にぼん", "にぽん",
              "にほんー", "にほ", "にほい", "にほう", "にほーむ", "にほ\u3099ん", "にほん\u3099",
              "はな", "ばな", "ぱな", "はなび", "ばなな", "ぱなま", "はん", "ばん", "ぱん", "ハン",
              "バン", "パン", "はんー", "かー", "かあ", "かーど", "カード", "かあさん", "きー",
              "キー", "きい", "こーひー", "コーヒー", "こおり", "ぱーてぃー", "ぱあ"},
             {U'か', U'き', U'こ', U'に', U'ほ', U'ぼ', U'ぽ', U'は', U'ば', U'ぱ', U'ん', U'ー',
              U'ホ', U'ハ', U'あ', U'い', U'う', U'な'}},
            {"de",
             {"Ärger", "ärgern", "arg", "Arzt", "Straße", "Strasse", "strassen", "Strauß",
              "Strauss", "müde", "Müller", "Mueller", "muell", "öl", "Ofen", "o\u0308l"},
             {U'a', U'ä', U'e', U'g', U'l', U'm', U'o', U'ö', U'r', U's', U'ß', U't', U'u',
              U'ü'}},
            {"sv",
             {"åka", "ål", "ända", "ärta", "öga", "zebra", "zon", "ayu", "akt", "a\u030Aka",
              "Åsa", "äpple", "aal", "ärende", "Ärende", "a\u0308rende", "a-", "A-lag", "-a",
              "a\u0323\u030A", "\u030Aa"},
             {U'a', U'å', U'ä', U'e', U'k', U'l', U'o', U'ö', U's', U't', U'z'}},
            {"cs",
             {"chata", "chléb", "Chrudim", "cibule", "cesta", "čaj", "čas", "hrad", "hudba",
              "řeka", "ruka", "c\u030Caj", "sůl", "šaty", "s\u030Caty", "chrochtat", "c-h", "C",
              "CH", "cH", "c\u0323\u030Caj", "Čas", "c"},
             {U'a', U'c', U'č', U'e', U'h', U'i', U'r', U'ř', U's', U'š', U'u'}},
        };
        return all;
    }

    static void SetUpTestSuite()
    {
        // base("") is the folder's path plus a slash; a bare slash would mean the scratch folder
        // has no path.
        ASSERT_NE(base(""), "/");
        for (const Language& language : languages()) {
            dictwriter::DictionarySource source;
            source.header = "collated";
            source.word_rule = dictwriter::WordRule::kUnicode;
            // The index is sorted by this language's collation, which places the words of a prefix
            // apart from each other.
            source.word_order = language_number(language.code);
            for (const std::string& word : all_words(language)) {
                dictwriter::SourceEntry entry;
                entry.head_word = word;
                entry.fields = dictwriter::encode_field_stream({{0x81, word}});
                // Every word is indexed under "va" as itself, so a whole walk of "va" lists each
                // word once.
                entry.terms.push_back({"va", word});
                source.entries.push_back(std::move(entry));
            }
            std::string error;
            ASSERT_TRUE(dictwriter::write_dictionary(source, base(language.code), nullptr, &error))
                << error;
        }
    }
    static void TearDownTestSuite() { close_data_files(test_support::asked_state()); }

    // The pair of a language, in a folder removed when the process ends.
    static std::string base(const std::string& code)
    {
        // The folder is made on the first call and shared by every language and test.
        static const test_support::ScratchDir folder("collatedscan");
        return folder.path() + "/" + code;
    }

    // The hard cases and made-up words of two to five of the language's letters.
    static std::vector<std::string> all_words(const Language& language)
    {
        std::set<std::string> words(language.words.begin(), language.words.end());
        // A fixed seed gives the same filler words on every run, so a failure can be repeated.
        std::uint32_t seed = 2024;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7FFF;
        };
        // The set drops repeats, so the loop runs until 800 distinct words besides the hard cases
        // exist. Each filler word has 2 + next() % 4 letters, from two to five.
        while (words.size() < language.words.size() + 800) {
            std::string word;
            for (std::uint32_t n = 2 + next() % 4; n > 0; --n)
                vkochar::utf8::append(word, language.letters[next() % language.letters.size()]);
            words.insert(word);
        }
        return {words.begin(), words.end()};
    }

    // The words of a whole walk that the pattern matches, and the entries walked.
    static std::vector<std::string> whole_walk(const char* pattern, std::uint64_t* walked)
    {
        ResultList list;
        const std::uint64_t before = scan_entries_walked();
        // A "*" scan walks every entry, and the counter difference records how many it walked.
        regex_scan(test_support::asked_state(), &list, "*", "va", kBlockSize);
        *walked = scan_entries_walked() - before;
        // The matches are filtered here from the whole walk, so the expected list does not depend
        // on any narrowing.
        const RWCRegexp regex(wildcard_to_regex(pattern).c_str());
        std::vector<std::string> matches;
        for (const std::string& word : words_of(list)) {
            if (regex.index(RWCString(word.c_str())) != RW_NPOS)
                matches.push_back(word);
        }
        std::sort(matches.begin(), matches.end());
        return matches;
    }
};

TEST_F(CollatedScanTest, PrefixScanWalksOnlyTheRunThatSortsAsItsPrefix)
{
    struct Case {
        const char* why;
        const char* code;
        const char* pattern;
        bool narrows; // false: nothing bounds what the mark the prefix begins with joins
    };
    const Case cases[] = {
        {"kana of either kind and any voicing sort alike", "ja", "にほん*", true},
        {"katakana among hiragana of the same sound", "ja", "ニホン*", true},
        {"a decomposed voiced mark after the prefix", "ja", "にほ*", true},
        {"a prefix ending with a combining voiced mark", "ja", "^にほ\u3099", true},
        {"は, ば and ぱ words interleave", "ja", "は*", true},
        {"ば among は and ぱ: a voiced kana sorts by its plain one", "ja", "ば*", true},
        {"ぱ among は and ば", "ja", "ぱ*", true},
        {"a voiced kana last, after others", "ja", "にぼ*", true},
        {"a long-vowel mark after a", "ja", "かー*", true},
        {"a long-vowel mark after a, in katakana", "ja", "カー*", true},
        {"a long-vowel mark after i", "ja", "きー*", true},
        {"a long-vowel mark after the prefix", "ja", "にほん*ー", true},
        {"German umlauts sort with their vowels", "de", "är*", true},
        {"capital umlaut", "de", "Är*", true},
        {"the vowels without umlaut", "de", "ar*", true},
        {"sharp s sorts as ss", "de", "Straß*", true},
        {"ss words among sharp s words", "de", "Stras*", true},
        {"a decomposed umlaut", "de", "^o\u0308", true},
        {"o words and decomposed umlauts", "de", "o*", true},
        {"a German umlaut alone sorts by its vowel", "de", "ä*", true},
        {"Swedish å after z: a with a ring is a letter of its own", "sv", "å*", true},
        {"Swedish capital Å", "sv", "Å*", true},
        {"Swedish ö", "sv", "ö*", true},
        {"Swedish å after a letter", "sv", "ål*", true},
        {"a: a combining ring after it makes å", "sv", "a*", true},
        {"a ring on a", "sv", "^a\u030A", true},
        {"a letter no mark joins", "sv", "ak*", true},
        {"z before å", "sv", "z*", true},
        {"c: an h after it makes ch", "cs", "c*", true},
        {"Czech ch after h", "cs", "ch*", true},
        {"capital Ch", "cs", "Ch*", true},
        {"ch after the c words", "cs", "ci*", true},
        {"h words, ch words after them", "cs", "h*", true},
        {"r caron after r", "cs", "ř*", true},
        {"r caron after a letter", "cs", "řek*", true},
        {"letters a caron joins", "cs", "hr*", true},
        {"a mark first", "sv", "^\u030A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": " + c.code + " " + c.pattern);
        // Each case reopens its language's dictionary, since consecutive cases switch languages on
        // the one shared state.
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", base(c.code).c_str()), 0);
        // The rules loaded with the dictionary must be those of the case's language, or the
        // collation checked would be another's.
        ASSERT_EQ(test_support::asked_state().rules.language(), language_number(c.code));
        std::uint64_t whole = 0;
        const std::vector<std::string> expected = whole_walk(c.pattern, &whole);
        EXPECT_FALSE(expected.empty());
        ResultList list;
        const std::uint64_t before = scan_entries_walked();
        regex_scan(test_support::asked_state(), &list, c.pattern, "va", kBlockSize);
        const std::uint64_t walked = scan_entries_walked() - before;
        std::vector<std::string> found = words_of(list);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        // A narrowing prefix must walk under half of the entries; a prefix that begins with a mark
        // must walk them all.
        if (c.narrows)
            EXPECT_LT(walked * 2, whole) << walked << " of " << whole;
        else
            EXPECT_EQ(walked, whole);
    }
}

// The runs a prefix's keys place hold every word the whole walk finds for it, wherever the
// prefix's letter may sort: alone, in a contraction ("ch" after "h"), with a mark that makes
// a letter of its own ("\u00E5", "\u00E4" after "z"), with a mark between it and the mark it
// joins; in capitals, before punctuation, at either end of the index, and for a prefix of no
// word. The narrowed scan lists exactly what the whole walk lists, and walks less.
TEST_F(CollatedScanTest, NarrowedPrefixScanListsWhatTheWholeWalkLists)
{
    struct Case {
        const char* why;
        const char* code;
        std::string pattern;
    };
    std::vector<Case> cases = {
        {"c alone, ch after h, c caron after c", "cs", "c*"},
        {"capital C, Ch and CH", "cs", "C*"},
        {"ch words", "cs", "ch*"},
        {"a capital C and a small h", "cs", "cH*"},
        {"c before punctuation", "cs", "c-*"},
        {"c caron as one character", "cs", "č*"},
        {"c and a combining caron", "cs", "^c\u030C"},
        {"r caron", "cs", "ř*"},
        {"h words, before the ch ones", "cs", "h*"},
        {"a prefix of no word", "cs", "qx*"},
        {"a alone, a ring and an umlaut after it", "sv", "a*"},
        {"capital A", "sv", "A*"},
        {"a before punctuation", "sv", "a-*"},
        {"a ring as one character", "sv", "å*"},
        {"capital A ring", "sv", "Å*"},
        {"a umlaut as one character", "sv", "ä*"},
        {"a whole word with an umlaut", "sv", "ärende*"},
        {"a and a combining umlaut", "sv", "^a\u0308"},
        {"o umlaut", "sv", "ö*"},
        {"z before the letters after it", "sv", "z*"},
        {"a prefix of no word", "sv", "qx*"},
    };
    // The first and the last word of each index, as prefixes.
    for (const char* code : {"cs", "sv"}) {
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", base(code).c_str()), 0);
        ResultList every;
        regex_scan(test_support::asked_state(), &every, "*", "va", kBlockSize);
        const std::vector<std::string> words = words_of(every);
        ASSERT_FALSE(words.empty());
        cases.push_back({"the index's first word", code, "^" + words.front()});
        cases.push_back({"the index's last word", code, "^" + words.back()});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": " + c.code + " " + c.pattern);
        ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", base(c.code).c_str()), 0);
        std::uint64_t whole = 0;
        const std::vector<std::string> expected = whole_walk(c.pattern.c_str(), &whole);
        ResultList list;
        const std::uint64_t before = scan_entries_walked();
        regex_scan(test_support::asked_state(), &list, c.pattern.c_str(), "va", kBlockSize);
        const std::uint64_t walked = scan_entries_walked() - before;
        std::vector<std::string> found = words_of(list);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        // Every case, even a prefix of no word, must walk fewer entries than the whole walk.
        EXPECT_LT(walked, whole);
    }
}

// A prefix whose keys place several runs reports its progress over the blocks of them all,
// rising to the end of the last run; a cancel in one run stops the walk of the runs after it.
TEST_F(CollatedScanTest, ProgressSpansEveryRunAndACancelEndsTheWalk)
{
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", base("cs").c_str()), 0);
    // The sinks go before the test ends, whichever way it ends.
    struct Forget {
        // The destructor runs when the test ends, even when an assertion returns early, so no sink
        // is left pointing at this test's locals.
        ~Forget() { progress_reset(); }
    } forget;
    const auto sorted_words = [](const ResultList& list) {
        std::vector<std::string> words = words_of(list);
        std::sort(words.begin(), words.end());
        return words;
    };
    RecordingSink full;
    set_status_sink(&full);
    ResultList complete;
    regex_scan(test_support::asked_state(), &complete, "c*", "va", kBlockSize);
    const std::vector<std::string> all = sorted_words(complete);
    const std::size_t reports = full.messages.size();
    ASSERT_GT(reports, 4u);
    EXPECT_TRUE(std::is_sorted(full.percentages.begin(), full.percentages.end()));
    EXPECT_EQ(full.percentages.back(), 50);
    EXPECT_EQ(std::adjacent_find(full.messages.begin(), full.messages.end()),
              full.messages.end());
    EXPECT_EQ(full.messages.back().rfind("100% finished; ", 0), 0u) << full.messages.back();

    // One cancel falls halfway through the reports and one at the report before the last, so a
    // cancel within a later run is tested too.
    for (const std::size_t cancel_at : {reports / 2, reports - 1}) {
        SCOPED_TRACE(cancel_at);
        RecordingSink sink;
        sink.cancel_at_message = cancel_at;
        set_status_sink(&sink);
        set_cancel_flag(0);
        ResultList list;
        regex_scan(test_support::asked_state(), &list, "c*", "va", kBlockSize);
        const std::vector<std::string> words = sorted_words(list);
        EXPECT_LT(words.size(), all.size());
        EXPECT_TRUE(std::includes(all.begin(), all.end(), words.begin(), words.end()));
        // Exactly cancel_at messages come out, so no later run is walked or reported after the
        // cancel.
        EXPECT_EQ(sink.messages.size(), cancel_at);
    }
}

} // namespace
