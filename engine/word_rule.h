// word_rule.h: the rule by which the words of a dictionary compare, sort and key: which
// bytes are letters and digits, and how letters fold to lower case. kAscii counts the
// ASCII letters and digits only, as every dictionary written before the rule was recorded
// did; kWestern also counts the letters of Windows-1252 (a umlaut, sharp s, e acute ...);
// under kUnicode the dictionary's text is UTF-8 and its letters are those of every script.
// A dictionary keeps its rule with its collation (WordRules, below), read when its pair
// opened; a writer keeps the one it writes by; everything that compares or keys words is
// given them.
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

class Collation;

// The rule and the collation (word_order.h; null: loose order) by which one
// dictionary's words compare, sort and key: the dictionary's own, read when its pair opened,
// or a writer's for the dictionary it writes, or the rule of the text a display shows. Every
// routine that compares, lower-cases or keys words is given it; the collation must outlive
// it. A small value, copied freely.
class WordRules {
public:
    WordRules() = default;
    // A collation of language 0 counts as none. Under Turkish ("tr", "tur") the loose forms
    // of UTF-8 words fold I and i the Turkish way.
    explicit WordRules(WordRule rule, const Collation* collation = nullptr);

    WordRule rule() const { return itsRule; }
    bool unicode() const { return itsRule == WordRule::kUnicode; }
    // Null for loose order.
    const Collation* collation() const { return itsCollation; }
    // The collation's language, 0 for loose order.
    std::uint32_t language() const { return itsLanguage; }
    bool turkish() const { return itsTurkish; }
    // The loose form of every byte under the rule: a letter lower-cased, a digit as it is,
    // 0 for a byte the loose order skips (the terminator among them). 256 entries.
    const unsigned char* loose() const { return itsLoose; }

private:
    WordRule itsRule = WordRule::kAscii;
    bool itsTurkish = false;
    std::uint32_t itsLanguage = 0;
    const Collation* itsCollation = nullptr;
    const unsigned char* itsLoose = ascii_loose();

    static const unsigned char* ascii_loose();
};

// The smallest byte after c that is its own loose form (the next letter or digit in loose
// order), or 0 when none follows c.
unsigned char next_loose_char(unsigned char c, const WordRules& rules);

// Under the rules given, byte by byte. Under kUnicode these see ASCII letters only, but
// for is_rule_letter, which counts every byte of a UTF-8 character (>= 0x80) as part of a
// letter; is_rule_letter_at and the utf8_ functions below see whole characters.
// a letter (not a digit)
bool is_rule_letter(unsigned char c, const WordRules& rules);
// an upper-case letter
bool is_rule_upper(unsigned char c, const WordRules& rules);
// lower case; every other byte as it is
unsigned char rule_lower(unsigned char c, const WordRules& rules);
// upper case where there is one; else as it is
unsigned char rule_upper(unsigned char c, const WordRules& rules);

// The letters of Windows-1252 and their lower case as kWestern counts them, whatever rule is
// given: for text that is always in that code page, such as a dictionary being converted,
// whose words must be keyed as the engine will compare them.
bool is_western_letter(unsigned char c);
unsigned char western_lower(unsigned char c);

// The lower-case ASCII letter whose sound class a letter takes: the letter itself
// lower-cased, or for a Windows-1252 letter the letter it is written on (e for e acute,
// s for sharp s, a for ae); 0 for a byte that is no letter under the rules given, and
// under kUnicode for every byte of a UTF-8 character.
unsigned char sound_letter(unsigned char c, const WordRules& rules);

// Under kUnicode a dictionary's text is UTF-8, and its words compare and key by character.
// These functions work on UTF-8 whatever the rule given; the display and the converter
// call them for the text of a kUnicode dictionary. None reads past a word's terminator,
// and a byte that begins no well-formed character counts as one character of its own.

// Bytes of the UTF-8 character at text: 1 to 4; 1 for a malformed byte; 0 at the terminator.
std::size_t utf8_char_length(const char* text);
// Characters of a word, as utf8_char_length steps through it.
std::size_t utf8_char_count(const char* text);

// The loose form of the character at text, as UTF-8: case-folded (the Turkish way under a
// Turkish collation: I to dotless i, I with dot to i), decomposed and its
// accents and other combining marks dropped ("\u0158" -> "r"); empty for a character the
// loose order skips (not a letter or digit) and for a malformed byte. Kana and kanji are
// their own loose form. *length receives the character's length in bytes. Each form is
// computed by ICU once and kept; the view stays valid while the program runs.
std::string_view utf8_loose_form(const char* text, std::size_t* length, const WordRules& rules);
// UTF-8 words compared by the loose forms of their characters: negative, 0 or positive.
int utf8_loose_compare(const char* a, const char* b, const WordRules& rules);
bool utf8_loose_equal(const char* a, const char* b, const WordRules& rules);
// utf8_loose_compare(a, text), for the comparisons of a look-up, which hold word after word
// of an index to one text: the text's loose form is made when it differs from the text this
// thread compared with last, and kept, not read out of it again for every word.
int utf8_loose_compare_to_text(const char* a, const char* text, const WordRules& rules);
// Whether the UTF-8 character at text is a letter (a digit not): a character whose loose
// form holds something other than digits.
bool utf8_is_letter(const char* text, const WordRules& rules);

// Whether the character at text (a byte, or under kUnicode the UTF-8 character) is a
// letter under the rules given; *length receives its length in bytes.
bool is_rule_letter_at(const char* text, std::size_t* length, const WordRules& rules);
// A word lower-cased under the rules given (under kUnicode by ICU, every character).
std::string rule_lower_word(std::string_view word, const WordRules& rules);
