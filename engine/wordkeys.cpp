// wordkeys.cpp: key routines of the key tables and friends matrices, and the normalise
// routine of the defining-text indexes. Letters, and how they fold to lower case, follow
// the word rules given (word_rule.h); the pronunciation keys read the dictionary's
// pronunciation alphabet, which is ASCII under every rule. Under kUnicode the letter keys
// are made of the loose forms of the word's characters (word_rule.h) and count characters.
#include "engine/wordkeys.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/datafiles.h"
#include "engine/dictionary_state.h"
#include "engine/report.h"
#include "engine/resultlist.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "vkochar/utf8.h"

namespace {

// The dictionary's pronunciation alphabet, and its vowels for rhymes.
constexpr char kPhoneticAlphabet[] = "!-aAeEiIoOuUWY0123456bcCdDfghHjkKlmnNprsStTvwyzZ";
constexpr char kPhoneticVowels[] = "aAeEiIoOuUWY01234";

bool is_letter(char c, const WordRules& rules)
{
    return is_rule_letter(static_cast<unsigned char>(c), rules);
}
bool is_letter_or_digit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
char to_lower(char c, const WordRules& rules)
{
    return static_cast<char>(rule_lower(static_cast<unsigned char>(c), rules));
}

// Keeps the characters for which keep() holds, in order, and ends the word after them.
template <typename Keep> void filter_in_place(char* word, Keep keep)
{
    char* out = word;
    for (const char* in = word; *in != '\0'; ++in) {
        if (keep(*in))
            *out++ = *in;
    }
    *out = '\0';
}

// Sorts the characters as signed bytes, as the key tables were sorted when written.
void sort_chars(char* word)
{
    std::sort(word, word + std::strlen(word), [](char a, char b) {
        return static_cast<signed char>(a) < static_cast<signed char>(b);
    });
}

// The sound class of a lower-case letter, or 0 for a letter without one (h).
char sound_class(char letter)
{
    switch (letter) {
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'w': case 'y':
        return 'e';
    case 'b': case 'f': case 'p': case 'v':
        return 'b';
    case 'c': case 'g': case 'j': case 'k': case 'q': case 's': case 'x': case 'z':
        return 'c';
    case 'd': case 't':
        return 'd';
    case 'l':
        return 'l';
    case 'm': case 'n':
        return 'm';
    case 'r':
        return 'r';
    default:
        return 0;
    }
}

// The code points of the loose forms of a UTF-8 word's letters, in order (digits and the
// characters the loose order skips left out).
std::u32string loose_letters(const char* word, const WordRules& rules)
{
    std::u32string letters;
    for (const char* p = word; *p != '\0';) {
        std::size_t length = 0;
        const std::string_view form = utf8_loose_form(p, &length, rules);
        p += length;
        for (std::size_t i = 0; i < form.size(); i += vkochar::utf8::step(form, i)) {
            const vkochar::utf8::Char c = vkochar::utf8::decode(form, i);
            if (c.length != 0 && !u_isdigit(static_cast<UChar32>(c.code)))
                letters.push_back(c.code);
        }
    }
    return letters;
}

void append_utf8(std::string* out, char32_t c)
{
    vkochar::utf8::append(*out, c);
}

// Puts key in place of word, cut to the whole characters that fit in capacity.
void replace_word(char* word, std::size_t capacity, const std::string& key)
{
    std::size_t length = 0;
    while (length < key.size()) {
        const std::size_t next = length + utf8_char_length(key.c_str() + length);
        if (next >= capacity)
            break;
        length = next;
    }
    std::memcpy(word, key.data(), length);
    word[length] = '\0';
}

// The letter keys under kUnicode: the loose letters sorted by code point, each once when
// unique is set.
void sorted_letters_key(char* word, std::size_t capacity, bool unique, const WordRules& rules)
{
    std::u32string letters = loose_letters(word, rules);
    std::sort(letters.begin(), letters.end());
    if (unique)
        letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    std::string key;
    for (const char32_t c : letters)
        append_utf8(&key, c);
    replace_word(word, capacity, key);
}

void unicode_pattern_key(char* word, std::size_t capacity, const WordRules& rules)
{
    std::u32string seen;
    std::string key;
    for (const char32_t c : loose_letters(word, rules)) {
        std::size_t code = seen.find(c);
        if (code == std::u32string::npos) {
            code = seen.size();
            seen.push_back(c);
        }
        key.push_back(static_cast<char>('a' + code));
    }
    replace_word(word, capacity, key);
}

// Under kUnicode a letter keeps the sound class of the ASCII letter its loose form begins
// with; any other letter has none.
void unicode_sound_key(char* word, std::size_t capacity, const WordRules& rules)
{
    std::string key;
    char previous = 0;
    for (const char* p = word; *p != '\0';) {
        std::size_t length = 0;
        const bool letter = is_rule_letter_at(p, &length, rules);
        const bool first = p == word;
        const char* const at = p;
        p += length;
        if (!letter)
            continue;
        std::size_t unused = 0;
        const std::string_view form = utf8_loose_form(at, &unused, rules);
        const unsigned char base = form.empty() ? 0 : static_cast<unsigned char>(form[0]);
        const char k = base < 0x80 ? sound_class(static_cast<char>(base)) : 0;
        if (k != 0 && k != previous)
            key.push_back(k);
        else if (first)
            key.append(at, length);
        previous = k;
    }
    replace_word(word, capacity, key);
}

} // namespace

void headword_form(DictionaryState& dictionary, char* word, std::size_t capacity)
{
    if (capacity == 0 || std::strpbrk(word, kPatternChars) != nullptr)
        return;
    // Lower case may take more bytes under kUnicode: it is kept when the buffer holds it.
    const std::string lowered = rule_lower_word(word, dictionary.rules);
    if (lowered.size() < capacity)
        std::memcpy(word, lowered.c_str(), lowered.size() + 1);
    ResultList hits;
    if (search_word(dictionary, &hits, word, "va", kBlockSize) == 0 || hits.get_total() == 0 ||
        hits.first_value() == kMarkerValue)
        return;
    char head_word[kWordBufferSize];
    get_word(dictionary, head_word, sizeof head_word, hits.first_value(), kBlockSize);
    head_word[std::strcspn(head_word, "[")] = '\0';
    const std::size_t length = std::min(std::strlen(head_word), capacity - 1);
    std::memcpy(word, head_word, length);
    word[length] = '\0';
}

void anagram_key(char* word, std::size_t capacity, const WordRules& rules)
{
    if (rules.unicode()) {
        sorted_letters_key(word, capacity, false, rules);
        return;
    }
    filter_in_place(word, [&rules](char c) { return is_letter(c, rules); });
    lower_word(word, rules);
    sort_chars(word);
}

void pattern_key(char* word, std::size_t capacity, const WordRules& rules)
{
    if (rules.unicode()) {
        unicode_pattern_key(word, capacity, rules);
        return;
    }
    char code_of[256] = {};   // lower-case letter -> its pattern letter, 0 while unseen
    char next_code = 'a';
    char* out = word;
    for (const char* in = word; *in != '\0'; ++in) {
        if (!is_letter(*in, rules))
            continue;
        const unsigned char letter = static_cast<unsigned char>(to_lower(*in, rules));
        if (code_of[letter] == 0)
            code_of[letter] = next_code++;
        *out++ = code_of[letter];
    }
    *out = '\0';
}

void letter_bank_key(char* word, std::size_t capacity, const WordRules& rules)
{
    if (rules.unicode()) {
        sorted_letters_key(word, capacity, true, rules);
        return;
    }
    anagram_key(word, capacity, rules);
    char* const end = std::unique(word, word + std::strlen(word));
    *end = '\0';
}

void sound_key(char* word, std::size_t capacity, const WordRules& rules)
{
    if (rules.unicode()) {
        unicode_sound_key(word, capacity, rules);
        return;
    }
    // The key is never longer than the word: at most one character per letter read.
    char* out = word;
    char previous = 0;
    for (std::size_t i = 0; word[i] != '\0'; ++i) {
        const char c = word[i];
        if (!is_letter(c, rules))
            continue;
        const char k =
            sound_class(static_cast<char>(sound_letter(static_cast<unsigned char>(c), rules)));
        if (k != 0 && k != previous)
            *out++ = k;
        else if (i == 0)
            *out++ = c;
        previous = k;
    }
    *out = '\0';
}

void pron_key(char* word, std::size_t /*capacity*/, const WordRules& /*rules*/)
{
    if (check_phonetic(word) == 0)
        return;
    filter_in_place(word, is_letter_or_digit);
}

void rhyme_key(char* word, std::size_t /*capacity*/, const WordRules& /*rules*/)
{
    if (check_phonetic(word) == 0)
        return;
    const char* const stress = std::strchr(word, '!');
    const char* vowel = stress != nullptr ? stress + 1 : word;
    while (*vowel != '\0' && std::strchr(kPhoneticVowels, *vowel) == nullptr)
        ++vowel;
    if (*vowel == '\0') {
        engine_warning(std::string("cannot find vowel: ") + word);
        word[0] = '\0';
        return;
    }
    std::memmove(word, vowel, std::strlen(vowel) + 1);
    filter_in_place(word, is_letter_or_digit);
}

void pron_anagram_key(char* word, std::size_t /*capacity*/, const WordRules& /*rules*/)
{
    if (check_phonetic(word) == 0)
        return;
    filter_in_place(word, is_letter_or_digit);
    sort_chars(word);
}

std::int16_t check_phonetic(char* word)
{
    for (const char* p = word; *p != '\0'; ++p) {
        if (std::strchr(kPhoneticAlphabet, *p) == nullptr) {
            engine_warning(std::string("not a phonetic word: ") + word);
            word[0] = '\0';
            return 0;
        }
    }
    return 1;
}

void lower_word(char* word, const WordRules& rules)
{
    if (rules.unicode()) {
        // A character whose lower case takes more bytes (rare) leaves the word as it is:
        // the routine has no room to grow it.
        const std::string lowered = rule_lower_word(word, rules);
        if (lowered.size() <= std::strlen(word))
            std::memcpy(word, lowered.c_str(), lowered.size() + 1);
        return;
    }
    for (char* p = word; *p != '\0'; ++p)
        *p = to_lower(*p, rules);
}

void strip_wildcards(char* word)
{
    filter_in_place(word, [](char c) { return c != '*' && c != '.'; });
}
