// Tests of the word key routines: each routine by a table of words and keys, the
// warnings of the pronunciation keys, and that no routine writes past its word.
#include "engine/wordkeys.h"
#include "engine/word_rule.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search_fixture.h"
#include "tests/support/asked_dictionary.h"

namespace {

// The rules of a dictionary of ASCII words (every one written before the rule was recorded).
const WordRules rules;

// One row of the key table: the routine under test, the word it is given and the key it must leave
// in the same buffer, with the why text used as the trace label when the row fails.
struct KeyCase {
    const char* why;
    WordRoutine routine;
    const char* word;
    const char* key;
};

// Each routine rewrites its word in place, so every expected key is never longer than its word;
// the sound rows show runs of one class written once, as "hello" giving "hele".
const KeyCase kKeyCases[] = {
    {"anagram: letters only, lower-cased, sorted", anagram_key, "Listen!", "eilnst"},
    {"anagram: digits and blanks are dropped", anagram_key, "a 2b C", "abc"},
    {"anagram: empty word stays empty", anagram_key, "", ""},
    {"pattern: distinct letters coded in order of appearance", pattern_key, "letter", "abccbd"},
    {"pattern: case is ignored, other characters dropped", pattern_key, "Ab-bA", "abba"},
    {"pattern: 26 distinct letters reach z", pattern_key, "abcdefghijklmnopqrstuvwxyz",
     "abcdefghijklmnopqrstuvwxyz"},
    {"letter bank: each distinct letter once, sorted", letter_bank_key, "letter", "elrt"},
    {"letter bank: case folded before the repeats are dropped", letter_bank_key, "AaBb", "ab"},
    {"sound: first letter as its class, vowels as e", sound_key, "robert", "reberd"},
    {"sound: t and g take their classes", sound_key, "tiger", "decer"},
    {"sound: leading h kept as a letter, double l once", sound_key, "hello", "hele"},
    {"sound: a vowel after h starts a new run", sound_key, "aha", "ee"},
    {"sound: upper case takes the lower-case class", sound_key, "Hello", "Hele"},
    {"sound: non-letters skipped without breaking a run", sound_key, "bb-b", "b"},
    {"sound: a class repeated across h is written again", sound_key, "ahe", "ee"},
    {"pronunciation: marks removed, letters and digits kept", pron_key, "!ri-d0", "rid0"},
    {"rhyme: from the first vowel after the stress mark", rhyme_key, "kan-!tin-y0", "iny0"},
    {"rhyme: without a stress mark from the first vowel", rhyme_key, "str0N", "0N"},
    {"rhyme: hyphens after the vowel are dropped", rhyme_key, "!ba-d0", "ad0"},
    {"pronunciation anagram: letters and digits sorted", pron_anagram_key, "!tab-0", "0abt"},
};

TEST(WordKeys, EachRoutineComputesItsKey)
{
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.why);
        // The buffer holds exactly the word and its terminating NUL, so the key must fit in the
        // word's own bytes and any write beyond them leaves the vector.
        std::vector<char> buffer(c.word, c.word + std::strlen(c.word) + 1);
        // The capacity passed counts the NUL: "Listen!" gives a capacity of 8.
        c.routine(buffer.data(), buffer.size(), rules);
        EXPECT_STREQ(buffer.data(), c.key);
    }
}

// Like a key row, but the routine must reject the word and the warning is the exact text expected
// on standard error, newline included.
struct WarningCase {
    const char* why;
    WordRoutine routine;
    const char* word;
    const char* warning;
};

const WarningCase kWarningCases[] = {
    {"pron_key refuses a character outside the alphabet", pron_key, "ax",
     "not a phonetic word: ax\n"},
    {"rhyme_key refuses a character outside the alphabet", rhyme_key, "q!a",
     "not a phonetic word: q!a\n"},
    {"rhyme_key needs a vowel after the stress mark", rhyme_key, "a!bcd",
     "cannot find vowel: a!bcd\n"},
    {"pron_anagram_key refuses upper-case letters the alphabet lacks", pron_anagram_key, "aB",
     "not a phonetic word: aB\n"},
};

TEST(WordKeys, PronunciationKeysWarnAndEmptyTheWord)
{
    for (const WarningCase& c : kWarningCases) {
        SCOPED_TRACE(c.why);
        std::string word = c.word;
        // Capture starts before the call so that only this routine's output is compared;
        // GetCapturedStderr below ends the capture for the next row.
        testing::internal::CaptureStderr();
        // Writing through data() of a std::string is allowed from C++17; the capacity again counts
        // the terminator.
        c.routine(word.data(), word.size() + 1, rules);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
        // A refused word is left empty rather than half converted.
        EXPECT_STREQ(word.c_str(), "");
    }
}

TEST(WordKeys, CheckPhoneticAcceptsTheWholeAlphabet)
{
    // Every character the phonetic check accepts, marks, vowels, digits and consonants in both
    // cases where they occur.
    std::string word = "!-aAeEiIoOuUWY0123456bcCdDfghHjkKlmnNprsStTvwyzZ";
    EXPECT_EQ(check_phonetic(word.data()), 1);
    // The check must only inspect the word, leaving every character as it was.
    EXPECT_EQ(word, "!-aAeEiIoOuUWY0123456bcCdDfghHjkKlmnNprsStTvwyzZ");
}

TEST(WordKeys, LowerWordAndStripWildcards)
{
    std::string lower = "MiXeD-Case 9";
    // Only letters change case; the hyphen, blank and digit stay as they are.
    lower_word(lower.data(), rules);
    EXPECT_EQ(lower, "mixed-case 9");

    char stripped[] = "*co.mp*?";
    // In this case '*' and '.' are removed wherever they stand while '?' is kept, so "*co.mp*?"
    // becomes "comp?".
    strip_wildcards(stripped);
    EXPECT_STREQ(stripped, "comp?");
}

// Bytes above 127 are not letters: the keys drop them and never read past the word.
TEST(WordKeys, HighBytesAreNotLetters)
{
    // Two high bytes around one letter: the anagram key keeps only "t".
    char word[] = "\xe9t\xe9";
    anagram_key(word, sizeof word, rules);
    EXPECT_STREQ(word, "t");
    char sound[] = "\xe9t";
    // The leading high byte is skipped, so the first letter is t, which takes its class d as in
    // the "tiger" row.
    sound_key(sound, sizeof sound, rules);
    EXPECT_STREQ(sound, "d");
}

using HeadwordFormTest = search_fixture::SearchTest;

TEST_F(HeadwordFormTest, ReplacesAWordByTheHeadWordOfItsFirstHit)
{
    struct FormCase {
        const char* why;
        const char* word;
        std::size_t capacity;
        const char* form;
    };
    const FormCase cases[] = {
        {"an inflected form becomes its longer head word", "Mice", 80, "mouse"},
        {"the head word is cut at its first bracket", "BASSES", 80, "bass"},
        {"a word that is its own head word is lower-cased", "Listen", 80, "listen"},
        {"a word not in va stays lower-cased", "NoSuchWord", 80, "nosuchword"},
        {"a pattern is left as it is", "Mi*", 80, "Mi*"},
        {"a bracket marks a pattern too", "Mice[1]", 80, "Mice[1]"},
        {"a head word longer than the buffer is cut to fit", "mice", 4, "mou"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.why);
        // The buffer is at least the word plus its NUL so the strcpy fits even when the capacity
        // given is smaller: "mice" with capacity 4 gets 5 bytes.
        std::vector<char> buffer(std::max(c.capacity, std::strlen(c.word) + 1), '\0');
        std::strcpy(buffer.data(), c.word);
        // The routine sees only c.capacity, so with capacity 4 the head word "mouse" is cut to
        // three letters and a NUL, "mou".
        headword_form(test_support::asked_state(), buffer.data(), c.capacity);
        EXPECT_STREQ(buffer.data(), c.form);
    }
}

// The marker 127 heads the posting list of "letter": no head word is taken from it.
TEST_F(HeadwordFormTest, MarkerFirstValueKeepsTheLowerCasedWord)
{
    // "Letter" is written into a buffer of the fixture's word size; the expected result is only
    // its lower-cased form.
    char word[kWordBufferSize] = "Letter";
    headword_form(test_support::asked_state(), word, sizeof word);
    EXPECT_STREQ(word, "letter");
}

} // namespace
