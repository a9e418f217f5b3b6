// charset.cpp: UTF-8 and Windows-1252.
#include "tools/dictimport/charset.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucsdet.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "vkochar/cp1252.h"
#include "vkochar/letters.h"
#include "vkochar/utf8.h"

namespace dictimport {

char32_t read_character(std::string_view bytes, std::size_t* i, bool* as_written)
{
    const vkochar::utf8::Char decoded = vkochar::utf8::decode(bytes, *i);
    if (decoded.length == 0) {
        *as_written = false;
        return from_cp1252(static_cast<unsigned char>(bytes[(*i)++]));
    }
    const char32_t c = decoded.code;
    *i += decoded.length;
    // A C1 control in a text stands for the Windows-1252 character of its byte: the
    // dash or quote of a text once mis-read as Latin-1 ("I\u0096V curve" for "I–V").
    const char32_t meant = c >= 0x80 && c <= 0x9F ? from_cp1252(static_cast<unsigned char>(c)) : c;
    *as_written = meant == U'\uFFFD' || meant == c;
    return *as_written ? c : meant;
}

std::u32string decode_text(std::string_view bytes)
{
    // No character takes fewer bytes than one: the text is written in place and cut to what
    // it took. ASCII, most of a dictionary's bytes, is its own character.
    std::u32string out(bytes.size(), U'\0');
    char32_t* put = out.data();
    bool as_written = true;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            *put++ = byte;
            ++i;
        } else {
            *put++ = read_character(bytes, &i, &as_written);
        }
    }
    out.resize(static_cast<std::size_t>(put - out.data()));
    return out;
}

std::string encode_utf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text)
        vkochar::utf8::append(out, c);
    return out;
}

int to_cp1252(char32_t c)
{
    return vkochar::cp1252::from_unicode(c);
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
    return vkochar::cp1252::to_utf8(text);
}

char32_t from_cp1252(unsigned char byte)
{
    return vkochar::cp1252::to_unicode(byte);
}

bool is_cp1252_alnum(unsigned char byte)
{
    return vkochar::cp1252::is_word_character(byte);
}

std::string cp1252_lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(vkochar::cp1252::to_lower(static_cast<unsigned char>(c)));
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
    for (std::size_t at = 0; at < utf8.size() && !cased; at += vkochar::utf8::step(utf8, at)) {
        const vkochar::utf8::Char c = vkochar::utf8::decode(utf8, at);
        cased = c.length == 0 ||
                u_hasBinaryProperty(static_cast<UChar32>(c.code), UCHAR_CHANGES_WHEN_LOWERCASED);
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
    return vkochar::utf8::count(utf8);
}

std::string_view utf8_start(std::string_view utf8, std::size_t max_characters,
                            std::size_t max_bytes)
{
    std::size_t end = 0;
    for (std::size_t characters = 0; end < utf8.size() && characters < max_characters;
         ++characters) {
        const std::size_t next = end + vkochar::utf8::step(utf8, end);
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
        "UTF-8",        "UTF-16BE",   "UTF-16LE",     "UTF-32BE",   "UTF-32LE",    "ISO-8859-1",
        "windows-1252", "ISO-8859-2", "windows-1250", "ISO-8859-9", "windows-1254"};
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
    // ASCII, most of a text's characters, without ICU's tables: its letters and digits, and
    // no marks.
    if (c < 0x80)
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    return vkochar::is_word_character(c);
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
