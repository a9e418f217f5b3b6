// charset.cpp: UTF-8 and Windows-1252.
#include "tools/dictimport/charset.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucsdet.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "engine/word_rule.h"

namespace dictimport {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves unused.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Length of the well-formed UTF-8 sequence at text[i], 0 when it is not one.
std::size_t utf8_length(std::string_view text, std::size_t i, char32_t* code)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(extra) >= text.size() - i)
        return 0;
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *code = c;
    return static_cast<std::size_t>(extra) + 1;
}

} // namespace

char32_t read_character(std::string_view bytes, std::size_t* i, bool* as_written)
{
    char32_t c = 0;
    const std::size_t n = utf8_length(bytes, *i, &c);
    if (n == 0) {
        *as_written = false;
        return from_cp1252(static_cast<unsigned char>(bytes[(*i)++]));
    }
    *i += n;
    // A C1 control in a text stands for the Windows-1252 character of its byte: the
    // dash or quote of a text once mis-read as Latin-1 ("I\u0096V curve" for "I–V").
    const char32_t meant = c >= 0x80 && c <= 0x9F ? from_cp1252(static_cast<unsigned char>(c)) : c;
    *as_written = meant == U'\uFFFD' || meant == c;
    return *as_written ? c : meant;
}

std::u32string decode_text(std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    bool as_written = true;
    for (std::size_t i = 0; i < bytes.size();)
        out.push_back(read_character(bytes, &i, &as_written));
    return out;
}

std::string encode_utf8(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

int to_cp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] != 0 && kHigh[i] == c)
            return 0x80 + i;
    }
    return -1;
}

char stand_in(char32_t c)
{
    // U+0100 to U+017F, Latin Extended-A, each by its base letter ('?' for the ligatures).
    static constexpr char kLatinA[] = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLl"
                                      "LlLlLlLlNnNnNnnNnOoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWw"
                                      "YyYZzZzZzs";
    static_assert(sizeof kLatinA == 0x80 + 1, "one letter per code point");
    if (c >= 0x100 && c < 0x180)
        return kLatinA[c - 0x100];
    if (c == 0x2500 || c == 0x2501 || c == 0x2550 || c == 0x2212)
        return '-';
    if (c == 0x2502 || c == 0x2503 || c == 0x2551)
        return '|';
    if (c >= 0x2500 && c <= 0x257F)
        return '+';
    return '?';
}

std::string cp1252_to_utf8(std::string_view text)
{
    std::u32string code_points;
    for (const char c : text)
        code_points.push_back(from_cp1252(static_cast<unsigned char>(c)));
    return encode_utf8(code_points);
}

char32_t from_cp1252(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    const char16_t c = kHigh[byte - 0x80];
    return c != 0 ? c : U'\uFFFD';
}

bool is_cp1252_alnum(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || is_western_letter(byte);
}

std::string cp1252_lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(western_lower(static_cast<unsigned char>(c)));
    return out;
}

std::u32string composed(std::u32string text)
{
    // Below U+0300 there are no combining marks: such a text is composed already.
    if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x300; }))
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text;
    // A mark of the converter's own (past U+10FFFF) stays where it is: the characters between
    // two are composed each on their own, as a mark stands where a style changes.
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] > 0x10FFFF) {
            out.push_back(text[at++]);
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] <= 0x10FFFF)
            ++end;
        const icu::UnicodeString source = icu::UnicodeString::fromUTF32(
            reinterpret_cast<const UChar32*>(text.data() + at), static_cast<int32_t>(end - at));
        const icu::UnicodeString normal = nfc->normalize(source, status);
        if (U_FAILURE(status))
            return text;
        const std::size_t from = out.size();
        out.resize(from + static_cast<std::size_t>(normal.countChar32()));
        normal.toUTF32(reinterpret_cast<UChar32*>(out.data() + from),
                       static_cast<int32_t>(out.size() - from), status);
        if (U_FAILURE(status))
            return text;
        at = end;
    }
    return out;
}

std::string unicode_lower(std::string_view utf8, const std::string& language)
{
    // ASCII without a capital I lowers alike in every language, and most words are.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != 'I'; })) {
        std::string out(utf8);
        for (char& c : out)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return out;
    }
    // Nor does a word of a script without case (kana, kanji, Arabic, Devanagari).
    bool cased = false;
    for (int32_t at = 0, length = static_cast<int32_t>(utf8.size()); at < length && !cased;) {
        UChar32 c = 0;
        U8_NEXT(utf8.data(), at, length, c);
        cased = c < 0 || u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_LOWERCASED);
    }
    if (!cased)
        return std::string(utf8);
    // The converter lowers a dictionary's words in one language: its locale is made once.
    thread_local std::string locale_language;
    thread_local icu::Locale locale;
    if (locale_language != language || locale.isBogus()) {
        locale = icu::Locale(language.c_str());
        locale_language = language;
    }
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())))
        .toLower(locale)
        .toUTF8String(out);
    return out;
}

std::size_t utf8_characters(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string_view utf8_start(std::string_view utf8, std::size_t max_characters,
                            std::size_t max_bytes)
{
    std::size_t end = 0;
    for (std::size_t characters = 0; end < utf8.size() && characters < max_characters;
         ++characters) {
        std::size_t next = end + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80)
            ++next;
        if (next > max_bytes)
            break;
        end = next;
    }
    return utf8.substr(0, end);
}

std::string detected_charset(std::string_view sample)
{
    // ICU's detector is told by letter pairs; below this it guesses. The names it may give
    // that decode_text already reads as they are.
    constexpr int32_t kLeastConfidence = 30;
    static constexpr std::string_view kReadAsWritten[] = {
        "UTF-8",       "UTF-16BE",     "UTF-16LE",   "UTF-32BE",     "UTF-32LE",
        "ISO-8859-1",  "windows-1252", "ISO-8859-2", "windows-1250", "ISO-8859-9",
        "windows-1254"};
    if (std::all_of(sample.begin(), sample.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return {};
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* detector = ucsdet_open(&status);
    if (U_FAILURE(status))
        return {};
    ucsdet_setText(detector, sample.data(),
                   static_cast<int32_t>(std::min<std::size_t>(sample.size(), INT32_MAX)), &status);
    const UCharsetMatch* match = ucsdet_detect(detector, &status);
    std::string name;
    if (U_SUCCESS(status) && match != nullptr) {
        const char* found = ucsdet_getName(match, &status);
        const int32_t confidence = ucsdet_getConfidence(match, &status);
        if (U_SUCCESS(status) && found != nullptr && confidence >= kLeastConfidence &&
            std::find(std::begin(kReadAsWritten), std::end(kReadAsWritten), found) ==
                std::end(kReadAsWritten))
            name = found;
    }
    ucsdet_close(detector);
    return name;
}

std::string charset_to_utf8(const std::string& charset, std::string_view bytes)
{
    std::string out;
    icu::UnicodeString(bytes.data(), static_cast<int32_t>(bytes.size()), charset.c_str())
        .toUTF8String(out);
    return out;
}

bool is_unicode_word_character(char32_t c)
{
    const auto symbol = static_cast<UChar32>(c);
    return u_isalnum(symbol) || (U_GET_GC_MASK(symbol) & U_GC_M_MASK) != 0;
}

const char* script_name(char32_t c)
{
    struct Range {
        char32_t first, last;
        const char* name;
    };
    static constexpr Range kScripts[] = {
        {0x0100, 0x024F, "Latin (letters outside Western Europe's)"},
        {0x0250, 0x02AF, "IPA"},
        {0x0370, 0x03FF, "Greek"},
        {0x1F00, 0x1FFF, "Greek"},
        {0x0400, 0x052F, "Cyrillic"},
        {0x0530, 0x058F, "Armenian"},
        {0x0590, 0x05FF, "Hebrew"},
        {0x0600, 0x06FF, "Arabic"},
        {0x0750, 0x077F, "Arabic"},
        {0x0900, 0x0DFF, "Indic"},
        {0x0E00, 0x0E7F, "Thai"},
        {0x10A0, 0x10FF, "Georgian"},
        {0x1100, 0x11FF, "CJK"},
        {0x2E80, 0x9FFF, "CJK"},
        {0xAC00, 0xD7AF, "CJK"},
        {0xF900, 0xFAFF, "CJK"},
        {0x20000, 0x2FFFF, "CJK"},
        {0x2000, 0x2BFF, "symbols"},
    };
    for (const Range& range : kScripts) {
        if (c >= range.first && c <= range.last)
            return range.name;
    }
    return "other";
}

} // namespace dictimport
