// word_rule.h: the rule by which the words of a dictionary compare, sort and key: which
// bytes are letters and digits, and how letters fold to lower case. kAscii counts the
// ASCII letters and digits only, as every dictionary written before the rule was recorded
// did; kWestern also counts the letters of Windows-1252 (a umlaut, sharp s, e acute ...);
// under kUnicode the dictionary's text is UTF-8 and its letters are those of every script.
// The rule in force is the asked dictionary's (read when its pair opened), or the one the
// writer puts in force while it writes; everything that compares or keys words asks it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class WordRule : std::uint8_t {
    kAscii = 0,
    kWestern = 1,
    kUnicode = 2,
};

// The descriptor entry that records a rule other than kAscii in an index file. It names no
// bytes of the file (start and end 0); its third number is the rule. A file without it was
// written under kAscii.
inline constexpr char kWordRuleCode[] = "wr";

namespace word_rule_detail {
// The rule in force, read by every comparison of a search without a call.
extern WordRule rule_in_force;
} // namespace word_rule_detail

// The rule in force: the asked dictionary's (Dictionary::Asking puts it in force for its
// call), or the one a writer or a display of a dictionary's text puts in force for its scope.
inline WordRule word_rule()
{
    return word_rule_detail::rule_in_force;
}
void set_word_rule(WordRule rule);

// Puts rule in force for its own life, then the rule that was in force before.
class ScopedWordRule {
public:
    explicit ScopedWordRule(WordRule rule) : itsBefore(word_rule()) { set_word_rule(rule); }
    ~ScopedWordRule() { set_word_rule(itsBefore); }
    ScopedWordRule(const ScopedWordRule&) = delete;
    ScopedWordRule& operator=(const ScopedWordRule&) = delete;

private:
    WordRule itsBefore;
};

namespace word_rule_detail {
// The loose forms of the rule in force, kept apart from the rule's state so that the
// comparisons of every search read them without a call; set_word_rule sets it.
extern const unsigned char* loose_table;
// Whether the Turkish folding of I and i is in force; set_word_order sets it.
void set_turkish_folding(bool turkish);
} // namespace word_rule_detail

// The loose form of every byte under the rule in force: a letter lower-cased, a digit as
// it is, 0 for a byte the loose order skips (the terminator among them). 256 entries.
inline const unsigned char* loose_chars()
{
    return word_rule_detail::loose_table;
}

// The smallest byte after c that is its own loose form (the next letter or digit in loose
// order), or 0 when none follows c.
unsigned char next_loose_char(unsigned char c);

// Under the rule in force, byte by byte. Under kUnicode these see ASCII letters only, but
// for is_rule_letter, which counts every byte of a UTF-8 character (>= 0x80) as part of a
// letter; is_rule_letter_at and the utf8_ functions below see whole characters.
bool is_rule_letter(unsigned char c);      // a letter (not a digit)
bool is_rule_upper(unsigned char c);       // an upper-case letter
unsigned char rule_lower(unsigned char c); // lower case; every other byte as it is
unsigned char rule_upper(unsigned char c); // upper case where there is one; else as it is

// The letters of Windows-1252 and their lower case as kWestern counts them, whatever rule is
// in force: for text that is always in that code page, such as a dictionary being converted,
// whose words must be keyed as the engine will compare them.
bool is_western_letter(unsigned char c);
unsigned char western_lower(unsigned char c);

// The lower-case ASCII letter whose sound class a letter takes: the letter itself
// lower-cased, or for a Windows-1252 letter the letter it is written on (e for e acute,
// s for sharp s, a for ae); 0 for a byte that is no letter under the rule in force, and
// under kUnicode for every byte of a UTF-8 character.
unsigned char sound_letter(unsigned char c);

// Under kUnicode a dictionary's text is UTF-8, and its words compare and key by character.
// These functions work on UTF-8 whatever rule is in force; the display and the converter
// call them for the text of a kUnicode dictionary. None reads past a word's terminator,
// and a byte that begins no well-formed character counts as one character of its own.

// Bytes of the UTF-8 character at text: 1 to 4; 1 for a malformed byte; 0 at the terminator.
std::size_t utf8_char_length(const char* text);
// Characters of a word, as utf8_char_length steps through it.
std::size_t utf8_char_count(const char* text);

// The loose form of the character at text, as UTF-8: case-folded (the Turkish way while a
// Turkish collation is in force: I to dotless i, I with dot to i), decomposed and its
// accents and other combining marks dropped ("\u0158" -> "r"); empty for a character the
// loose order skips (not a letter or digit) and for a malformed byte. Kana and kanji are
// their own loose form. *length receives the character's length in bytes. Each form is
// computed by ICU once and kept; the view stays valid while the program runs.
std::string_view utf8_loose_form(const char* text, std::size_t* length);
// UTF-8 words compared by the loose forms of their characters: negative, 0 or positive.
int utf8_loose_compare(const char* a, const char* b);
bool utf8_loose_equal(const char* a, const char* b);
// utf8_loose_compare(a, text), for the comparisons of a look-up, which hold word after word
// of an index to one text: the text's loose form is made when it differs from the text this
// thread compared with last, and kept, not read out of it again for every word.
int utf8_loose_compare_to_text(const char* a, const char* text);
// Whether the UTF-8 character at text is a letter (a digit not): a character whose loose
// form holds something other than digits.
bool utf8_is_letter(const char* text);

// Whether the character at text (a byte, or under kUnicode the UTF-8 character) is a
// letter under the rule in force; *length receives its length in bytes.
bool is_rule_letter_at(const char* text, std::size_t* length);
// A word lower-cased under the rule in force (under kUnicode by ICU, every character).
std::string rule_lower_word(std::string_view word);
