// word_rule.cpp: the rule in force and its character tables. Windows-1252 letters: the
// ASCII ones, f hook (0x83), S, OE and Z caron and their small forms (0x8A 0x8C 0x8E,
// 0x9A 0x9C 0x9E), Y diaeresis (0x9F), the ordinals and micro sign (0xAA 0xBA 0xB5), and
// 0xC0-0xFF but for the multiplication and division signs (0xD7 0xF7). A capital folds to
// its small letter 0x20 above it (0x10 for the carons and OE, 0x60 for Y diaeresis).
#include "engine/word_rule.h"

#include <array>

namespace {

using ByteTable = std::array<unsigned char, 256>;

constexpr bool is_ascii_upper(unsigned c)
{
    return c >= 'A' && c <= 'Z';
}
constexpr bool is_ascii_lower(unsigned c)
{
    return c >= 'a' && c <= 'z';
}
constexpr bool is_digit(unsigned c)
{
    return c >= '0' && c <= '9';
}

constexpr bool is_western_upper(unsigned c)
{
    return is_ascii_upper(c) || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F ||
           (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

constexpr bool is_western_lower(unsigned c)
{
    return is_ascii_lower(c) || c == 0x83 || c == 0x9A || c == 0x9C || c == 0x9E || c == 0xAA ||
           c == 0xB5 || c == 0xBA || (c >= 0xDF && c != 0xF7);
}

constexpr unsigned western_fold(unsigned c)
{
    if (c == 0x9F)
        return 0xFF;
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return c + 0x10;
    return c + 0x20;
}

// Loose form under each rule: lower-case letters and digits; 0 for the bytes skipped.
constexpr ByteTable make_loose(bool western)
{
    ByteTable table{};
    for (unsigned c = 0; c < 256; ++c) {
        if (is_digit(c) || is_ascii_lower(c))
            table[c] = static_cast<unsigned char>(c);
        else if (is_ascii_upper(c))
            table[c] = static_cast<unsigned char>(c + 0x20);
        else if (western && is_western_lower(c))
            table[c] = static_cast<unsigned char>(c);
        else if (western && is_western_upper(c))
            table[c] = static_cast<unsigned char>(western_fold(c));
    }
    return table;
}

constexpr ByteTable kAsciiLoose = make_loose(false);
constexpr ByteTable kWesternLoose = make_loose(true);

// Under kUnicode every byte of a UTF-8 character is kept as it is, so that the bytes of
// one character compare as a whole; ASCII letters fold as under the other rules.
constexpr ByteTable make_unicode_loose()
{
    ByteTable table = make_loose(false);
    for (unsigned c = 0x80; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    return table;
}
constexpr ByteTable kUnicodeLoose = make_unicode_loose();

// The ASCII letter under each lower-case Windows-1252 letter, for the sound classes.
constexpr unsigned char western_base(unsigned c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    switch (c) {
    case 0x83:
        return 'f'; // f hook
    case 0x9A:
        return 's'; // s caron
    case 0x9C:
        return 'o'; // oe
    case 0x9E:
        return 'z'; // z caron
    case 0xAA:
        return 'a'; // feminine ordinal
    case 0xB5:
        return 'm'; // micro sign
    case 0xBA:
        return 'o'; // masculine ordinal
    case 0xDF:
        return 's'; // sharp s
    case 0xE6:
        return 'a'; // ae
    case 0xE7:
        return 'c'; // c cedilla
    case 0xF0:
        return 'd'; // eth
    case 0xF1:
        return 'n'; // n tilde
    case 0xF8:
        return 'o'; // o stroke
    case 0xFE:
        return 'd'; // thorn
    default:
        break;
    }
    if (c >= 0xE0 && c <= 0xE5)
        return 'a';
    if (c >= 0xE8 && c <= 0xEB)
        return 'e';
    if (c >= 0xEC && c <= 0xEF)
        return 'i';
    if (c >= 0xF2 && c <= 0xF6)
        return 'o';
    if (c >= 0xF9 && c <= 0xFC)
        return 'u';
    return 'y'; // y acute, y diaeresis
}

struct WordRuleState {
    WordRule rule = WordRule::kAscii;
    const ByteTable* loose = &kAsciiLoose;
};

WordRuleState state;

} // namespace

const unsigned char* word_rule_detail::loose_table = kAsciiLoose.data();

WordRule word_rule()
{
    return state.rule;
}

void set_word_rule(WordRule rule)
{
    state.rule = rule;
    state.loose = rule == WordRule::kWestern   ? &kWesternLoose
                  : rule == WordRule::kUnicode ? &kUnicodeLoose
                                               : &kAsciiLoose;
    word_rule_detail::loose_table = state.loose->data();
}

unsigned char next_loose_char(unsigned char c)
{
    for (unsigned next = c + 1u; next < 256; ++next) {
        if ((*state.loose)[next] == next)
            return static_cast<unsigned char>(next);
    }
    return 0;
}

bool is_rule_letter(unsigned char c)
{
    return (*state.loose)[c] != 0 && !is_digit(c);
}

bool is_rule_upper(unsigned char c)
{
    return state.rule == WordRule::kWestern ? is_western_upper(c) : is_ascii_upper(c);
}

unsigned char rule_lower(unsigned char c)
{
    return is_rule_upper(c) ? (*state.loose)[c] : c;
}

unsigned char rule_upper(unsigned char c)
{
    // The inverse of western_fold; sharp s and the other letters without a capital stay.
    if (is_ascii_lower(c))
        return static_cast<unsigned char>(c - 0x20);
    if (state.rule != WordRule::kWestern)
        return c;
    if (c >= 0xE0 && c != 0xF7 && c != 0xFF)
        return static_cast<unsigned char>(c - 0x20);
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return static_cast<unsigned char>(c - 0x10);
    return c == 0xFF ? 0x9F : c;
}

unsigned char sound_letter(unsigned char c)
{
    if (!is_rule_letter(c))
        return 0;
    return western_base((*state.loose)[c]);
}

bool is_western_letter(unsigned char c)
{
    return kWesternLoose[c] != 0 && !is_digit(c);
}

unsigned char western_lower(unsigned char c)
{
    return is_western_upper(c) ? kWesternLoose[c] : c;
}
