// word_rule.cpp: the word rules and their character tables. The letters of Windows-1252 and
// their case are vkochar's (ICU's properties of the bytes' characters): the ASCII ones, f hook,
// S, OE and Z caron, Y diaeresis, the modifier circumflex, the ordinals and micro sign, and
// 0xC0-0xFF but for the multiplication and division signs. A capital folds to the small
// letter the code page holds for it.
//
// Under kUnicode the loose form of a character comes from ICU (case folding, canonical
// decomposition, character classes and scripts) and is kept per code point on first use.
#include "engine/word_rule.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <cstring>
#include <memory>

#include "engine/word_order.h"
#include "vkochar/cp1252.h"
#include "vkochar/utf8.h"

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

// Loose form under the ASCII rule: lower-case letters and digits; 0 for the bytes skipped.
constexpr ByteTable make_ascii_loose()
{
    ByteTable table{};
    for (unsigned c = 0; c < 256; ++c) {
        if (is_digit(c) || is_ascii_lower(c))
            table[c] = static_cast<unsigned char>(c);
        else if (is_ascii_upper(c))
            table[c] = static_cast<unsigned char>(c + 0x20);
    }
    return table;
}

constexpr ByteTable kAsciiLoose = make_ascii_loose();

// Loose form under the Western rule: the code page's letters lower-cased, the digits; made on
// first use from vkochar's letters, as the field and the painter count them.
const ByteTable& western_loose()
{
    static const ByteTable table = [] {
        ByteTable made = kAsciiLoose;
        for (unsigned c = 0x80; c < 256; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            if (vkochar::cp1252::is_letter(byte))
                made[c] = vkochar::cp1252::to_lower(byte);
        }
        return made;
    }();
    return table;
}

// Under kUnicode every byte of a UTF-8 character is kept as it is, so that the bytes of
// one character compare as a whole; ASCII letters fold as under the other rules.
constexpr ByteTable make_unicode_loose()
{
    ByteTable table = kAsciiLoose;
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
    case 0x88:
        return 0; // the modifier circumflex: a letter with no sound of its own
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

// The loose form of one code point as UTF-8; kUnknown until computed.
struct LooseForm {
    static constexpr std::uint8_t kUnknown = 0xFF;
    std::uint8_t length = kUnknown;
    bool letter = false; // a character of it is no digit
    char bytes[14] = {};
};

// Whether a character of a decomposed, folded form stays in the loose form: letters and
// digits, and the marks that belong to one script (the vowel signs of Devanagari are part
// of how its words are spelt); the marks every script shares (accents, Arabic vowel
// points) are dropped.
bool kept_in_loose_form(UChar32 c)
{
    if (u_isalnum(c))
        return true;
    if ((U_GET_GC_MASK(c) & U_GC_M_MASK) == 0)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return U_SUCCESS(status) && script != USCRIPT_INHERITED && script != USCRIPT_COMMON;
}

// Kana and kanji compare as written: a voiced kana is not its unvoiced one with a mark.
bool is_japanese(UChar32 c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA || script == USCRIPT_HAN;
}

void append_utf8(LooseForm* form, UChar32 c)
{
    char bytes[vkochar::utf8::kMaxLength] = {};
    const std::size_t length = vkochar::utf8::encode(static_cast<char32_t>(c), bytes);
    if (length == 0 || form->length + length > sizeof form->bytes)
        return;
    std::memcpy(form->bytes + form->length, bytes, length);
    form->length = static_cast<std::uint8_t>(form->length + length);
    form->letter = form->letter || !u_isdigit(c);
}

LooseForm compute_loose_form(UChar32 c, bool turkish)
{
    LooseForm form;
    form.length = 0;
    if (is_japanese(c)) {
        if (u_isalnum(c))
            append_utf8(&form, c);
        return form;
    }
    UChar source[2];
    std::int32_t source_length = 0;
    UBool error = false;
    U16_APPEND(source, source_length, 2, c, error);
    if (error)
        return form;
    UErrorCode status = U_ZERO_ERROR;
    UChar folded[8];
    const std::int32_t folded_length =
        u_strFoldCase(folded, 8, source, source_length,
                      turkish ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT, &status);
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    UChar decomposed[32];
    const std::int32_t length =
        unorm2_normalize(nfd, folded, folded_length, decomposed, 32, &status);
    if (U_FAILURE(status))
        return form;
    for (std::int32_t i = 0; i < length;) {
        UChar32 d = 0;
        U16_NEXT(decomposed, i, length, d);
        if (kept_in_loose_form(d))
            append_utf8(&form, d);
    }
    return form;
}

// The loose forms computed so far, in pages of 256 code points, for each folding.
class LooseFormCache {
public:
    const LooseForm& get(UChar32 c, bool turkish)
    {
        auto& page = itsPages[turkish ? 1 : 0][static_cast<std::uint32_t>(c) >> 8];
        if (!page)
            page = std::make_unique<Page>();
        LooseForm& form = (*page)[static_cast<std::uint32_t>(c) & 0xFF];
        if (form.length == LooseForm::kUnknown)
            form = compute_loose_form(c, turkish);
        return form;
    }

private:
    using Page = std::array<LooseForm, 256>;
    std::array<std::array<std::unique_ptr<Page>, 0x1100>, 2> itsPages;
};

// One cache a thread: the writer makes a big dictionary's keys on several at once.
LooseFormCache& cache()
{
    thread_local std::unique_ptr<LooseFormCache> loose_forms;
    if (!loose_forms)
        loose_forms = std::make_unique<LooseFormCache>();
    return *loose_forms;
}

// The code point at text and its length in bytes (1 for a byte that begins no character,
// 0 at the terminator); a negative code point for such a byte.
UChar32 decode_utf8(const unsigned char* text, std::int32_t* length)
{
    const auto* chars = reinterpret_cast<const char*>(text);
    const std::string_view head(chars, strnlen(chars, vkochar::utf8::kMaxLength));
    const vkochar::utf8::Char c = vkochar::utf8::decode(head, 0);
    // The length as utf8::step gives it, from the one decoding.
    *length = head.empty() ? 0 : static_cast<std::int32_t>(c.length != 0 ? c.length : 1);
    return c.length != 0 ? static_cast<UChar32>(c.code) : -1;
}

// The loose bytes of a UTF-8 word, one at a time.
class LooseReader {
public:
    LooseReader(const unsigned char* text, bool turkish) : itsText(text), itsTurkish(turkish) {}

    // The next byte of the word's loose form; 0 at its end.
    unsigned char next()
    {
        while (itsLeft == 0) {
            const unsigned char c = *itsText;
            if (c == 0)
                return 0;
            if (c < 0x80 && !(c == 'I' && itsTurkish)) {
                ++itsText;
                if (kAsciiLoose[c] != 0)
                    return kAsciiLoose[c];
                continue;
            }
            std::int32_t length = 0;
            const UChar32 code = decode_utf8(itsText, &length);
            itsText += length;
            if (code < 0)
                continue;
            const LooseForm& form = cache().get(code, itsTurkish);
            itsForm = reinterpret_cast<const unsigned char*>(form.bytes);
            itsLeft = form.length;
        }
        --itsLeft;
        return *itsForm++;
    }

private:
    const unsigned char* itsText;
    bool itsTurkish;
    const unsigned char* itsForm = nullptr;
    std::uint32_t itsLeft = 0;
};

// The loose form of the character at text, which is not the terminator; null for a
// malformed sequence.
const LooseForm* form_at(const unsigned char* text, std::size_t* length, bool turkish)
{
    std::int32_t bytes = 0;
    const UChar32 code = decode_utf8(text, &bytes);
    *length = static_cast<std::size_t>(bytes);
    return code < 0 ? nullptr : &cache().get(code, turkish);
}

} // namespace

std::size_t utf8_char_length(const char* text)
{
    if (*text == 0)
        return 0;
    if (static_cast<unsigned char>(*text) < 0x80)
        return 1;
    std::int32_t length = 0;
    decode_utf8(reinterpret_cast<const unsigned char*>(text), &length);
    return static_cast<std::size_t>(length);
}

std::size_t utf8_char_count(const char* text)
{
    std::size_t count = 0;
    for (std::size_t length = utf8_char_length(text); length != 0;
         text += length, length = utf8_char_length(text))
        ++count;
    return count;
}

std::string_view utf8_loose_form(const char* text, std::size_t* length, const WordRules& rules)
{
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    if (*at == 0) {
        *length = 0;
        return {};
    }
    if (*at < 0x80 && !(*at == 'I' && rules.turkish())) {
        *length = 1;
        return kAsciiLoose[*at] != 0
                   ? std::string_view(reinterpret_cast<const char*>(&kAsciiLoose[*at]), 1)
                   : std::string_view();
    }
    const LooseForm* form = form_at(at, length, rules.turkish());
    return form != nullptr ? std::string_view(form->bytes, form->length) : std::string_view();
}

int utf8_loose_compare(const char* a, const char* b, const WordRules& rules)
{
    LooseReader ra(reinterpret_cast<const unsigned char*>(a), rules.turkish());
    LooseReader rb(reinterpret_cast<const unsigned char*>(b), rules.turkish());
    for (;;) {
        const int ca = ra.next();
        const int cb = rb.next();
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int utf8_loose_compare_to_text(const char* a, const char* text, const WordRules& rules)
{
    const bool turkish = rules.turkish();
    // The text's loose form, made when another text (or folding) comes; this thread's.
    struct Kept {
        std::string text;
        std::string form;
        bool turkish = false;
        bool made = false;
    };
    thread_local Kept kept;
    if (!kept.made || kept.turkish != turkish || kept.text != text) {
        kept.text = text;
        kept.form.clear();
        LooseReader reader(reinterpret_cast<const unsigned char*>(text), turkish);
        for (unsigned char c = reader.next(); c != 0; c = reader.next())
            kept.form += static_cast<char>(c);
        kept.turkish = turkish;
        kept.made = true;
    }
    const auto* form = reinterpret_cast<const unsigned char*>(kept.form.c_str());
    const auto* at = reinterpret_cast<const unsigned char*>(a);
    // Lower-case ASCII letters and digits are their own loose form: compared as they stand.
    while (*at == *form && ((*at >= 'a' && *at <= 'z') || is_digit(*at))) {
        ++at;
        ++form;
    }
    LooseReader reader(at, turkish);
    for (;;) {
        const int ca = reader.next();
        const int cb = *form;
        if (ca != cb || ca == 0)
            return ca - cb;
        ++form;
    }
}

bool utf8_loose_equal(const char* a, const char* b, const WordRules& rules)
{
    return utf8_loose_compare(a, b, rules) == 0;
}

bool utf8_is_letter(const char* text, const WordRules& rules)
{
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    if (*at < 0x80)
        return kAsciiLoose[*at] != 0 && !is_digit(*at);
    std::size_t length = 0;
    const LooseForm* form = form_at(at, &length, rules.turkish());
    return form != nullptr && form->letter;
}

bool is_rule_letter_at(const char* text, std::size_t* length, const WordRules& rules)
{
    if (rules.unicode()) {
        *length = utf8_char_length(text);
        return utf8_is_letter(text, rules);
    }
    *length = *text != 0 ? 1 : 0;
    return is_rule_letter(static_cast<unsigned char>(*text), rules);
}

std::string rule_lower_word(std::string_view word, const WordRules& rules)
{
    std::string lowered(word);
    if (!rules.unicode()) {
        for (char& c : lowered)
            c = static_cast<char>(rule_lower(static_cast<unsigned char>(c), rules));
        return lowered;
    }
    // The case maps are opened once a thread, for either folding: a type-ahead lowers the
    // typed text and every line it lists on each key.
    using CaseMap = std::unique_ptr<UCaseMap, void (*)(UCaseMap*)>;
    thread_local std::array<CaseMap, 2> maps{CaseMap(nullptr, ucasemap_close),
                                             CaseMap(nullptr, ucasemap_close)};
    UErrorCode status = U_ZERO_ERROR;
    CaseMap& map = maps[rules.turkish() ? 1 : 0];
    if (!map)
        map.reset(ucasemap_open(rules.turkish() ? "tr" : "", U_FOLD_CASE_DEFAULT, &status));
    const auto length = static_cast<std::int32_t>(word.size());
    lowered.resize(word.size() * 3 + 4);
    const std::int32_t written =
        ucasemap_utf8ToLower(map.get(), lowered.data(), static_cast<std::int32_t>(lowered.size()),
                             word.data(), length, &status);
    if (U_FAILURE(status))
        return std::string(word);
    lowered.resize(static_cast<std::size_t>(written));
    return lowered;
}

const unsigned char* WordRules::ascii_loose()
{
    return kAsciiLoose.data();
}

WordRules::WordRules(WordRule rule, const Collation* collation)
    : itsRule(rule), itsLanguage(collation != nullptr ? collation->language() : 0),
      itsCollation(itsLanguage != 0 ? collation : nullptr),
      itsLoose(rule == WordRule::kWestern   ? western_loose().data()
               : rule == WordRule::kUnicode ? kUnicodeLoose.data()
                                            : kAsciiLoose.data())
{
    itsTurkish = itsLanguage != 0 &&
                 (itsLanguage == language_number("tr") || itsLanguage == language_number("tur"));
}

unsigned char next_loose_char(unsigned char c, const WordRules& rules)
{
    for (unsigned next = c + 1u; next < 256; ++next) {
        if (rules.loose()[next] == next)
            return static_cast<unsigned char>(next);
    }
    return 0;
}

bool is_rule_letter(unsigned char c, const WordRules& rules)
{
    return rules.loose()[c] != 0 && !is_digit(c);
}

bool is_rule_upper(unsigned char c, const WordRules& rules)
{
    return rules.rule() == WordRule::kWestern ? vkochar::cp1252::is_upper(c) : is_ascii_upper(c);
}

unsigned char rule_lower(unsigned char c, const WordRules& rules)
{
    return is_rule_upper(c, rules) ? rules.loose()[c] : c;
}

unsigned char rule_upper(unsigned char c, const WordRules& rules)
{
    // Sharp s and the other letters whose capital the code page lacks stay.
    if (is_ascii_lower(c))
        return static_cast<unsigned char>(c - 0x20);
    return rules.rule() == WordRule::kWestern ? vkochar::cp1252::to_upper(c) : c;
}

unsigned char sound_letter(unsigned char c, const WordRules& rules)
{
    if (!is_rule_letter(c, rules) || (rules.unicode() && c >= 0x80))
        return 0;
    return western_base(rules.loose()[c]);
}

bool is_western_letter(unsigned char c)
{
    return vkochar::cp1252::is_letter(c);
}

unsigned char western_lower(unsigned char c)
{
    return vkochar::cp1252::to_lower(c);
}
