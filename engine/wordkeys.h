// wordkeys.h: the routines that rewrite a search word before it is searched. Key
// routines compute the key by which a key table is sorted; the normalise routine turns
// a typed word into the head word that files it. Every routine rewrites a 0-terminated
// byte string in place and never writes past the capacity it is given. Letters and their
// lower case are those of the word rules given (word_rule.h): under kWestern the
// letters of Windows-1252 count, and a sound key gives each the class of the letter it
// is written on. Under kUnicode the keys count UTF-8 characters: the anagram, letter bank
// and letter pattern keys are made of the loose forms of the letters (sorted by code
// point, accents dropped: "Řeka" -> "aekr"), a sound key gives a letter the class of the
// ASCII letter its loose form begins with and no class to any other, and keys are UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>

struct DictionaryState;
class WordRules;

// A key routine: the word is rewritten in place; capacity is the size of the buffer that
// holds it (terminator included). Key routines never make a word longer, but under kUnicode, where
// a key may take up to twice the word's bytes (Turkish I is one byte, its dotless i two): a caller
// gives room for kKeyGrowth times the word, and a key is cut to the whole characters that fit.
using WordRoutine = void (*)(char* word, std::size_t capacity, const WordRules& rules);
inline constexpr std::size_t kKeyGrowth = 2;

// The characters that make a search word a pattern rather than a word.
inline constexpr char kPatternChars[] = "^$.*?[]";

// Normalise routine of "df", "vi", "sy" and "us". A word holding any of kPatternChars
// stays as it is. Otherwise it is lower-cased and looked up in "va"; when found, it is
// replaced by the head word of its first hit, cut at the first '['. A word that is not
// found stays lower-cased. It may make a word longer, and truncates at capacity - 1.
void headword_form(DictionaryState& dictionary, char* word, std::size_t capacity);

// Key of "tr": the letters, lower-cased, sorted ascending ("Listen!" -> "eilnst").
void anagram_key(char* word, std::size_t capacity, const WordRules& rules);

// Key of "is": each letter replaced by 'a', 'b', ... in the order in which distinct
// letters first appear, case ignored; other characters dropped ("letter" -> "abccbd").
void pattern_key(char* word, std::size_t capacity, const WordRules& rules);

// Key of "lb": each distinct letter once, lower-cased, sorted ("letter" -> "elrt").
void letter_bank_key(char* word, std::size_t capacity, const WordRules& rules);

// Key of "sc": the sound classes of the letters with repeats collapsed; the first
// character of the word, when it is a letter without a class (h), is kept as it is
// ("robert" -> "reberd", "hello" -> "hele", "aha" -> "ee").
void sound_key(char* word, std::size_t capacity, const WordRules& rules);

// Key of "pr": a checked pronunciation with everything but letters and digits removed.
void pron_key(char* word, std::size_t capacity, const WordRules& rules);

// Key of "rh": from the first vowel after the stress mark '!' (or from the first vowel
// when there is none), letters and digits only. Without a vowel the word becomes empty
// after the warning "cannot find vowel: " and the word.
void rhyme_key(char* word, std::size_t capacity, const WordRules& rules);

// Key of "pt": the letters and digits of a checked pronunciation, sorted ascending.
void pron_anagram_key(char* word, std::size_t capacity, const WordRules& rules);

// 1 when every character of the word is in the pronunciation alphabet; otherwise writes
// the warning "not a phonetic word: " and the word, makes the word empty and answers 0.
std::int16_t check_phonetic(char* word);

// Upper-case letters lower-cased, in place (under kUnicode every character, by ICU; a word
// whose lower case would take more bytes stays as it is).
void lower_word(char* word, const WordRules& rules);

// '*' and '.' removed, in place.
void strip_wildcards(char* word);
