// str_charset.cpp: the string family's character set: the optional double-byte lead-byte
// set, classification, case conversion, wide characters and code-set maps. Single bytes are
// Windows-1252, whose characters, letters and case are vkochar's; a double-byte character is
// a lead byte of the installed set followed by any non-NUL byte.
#include "vkobase/str.h"

#include <cstring>
#include <new>

#include "str_internal.h"
#include "vkochar/cp1252.h"

namespace {

// The lead-byte table read by char_len, decode, encode and the classifiers. any_lead lets
// single-byte text skip the table. vkobase_reset_str and vkov_str_test_set_lead_bytes both reset
// it to all false.
struct StrCharsetState {
    bool lead[256] = {};   // lead bytes of the double-byte set
    bool any_lead = false; // false: single-byte text
};
StrCharsetState g_charset;

// Base letters of 0xC0..0xFF for collation (accents dropped, upper case).
constexpr char kBaseHigh[] = "AAAAAAACEEEEIIIIDNOOOOO\xD7OUUUUYTS"
                             "AAAAAAACEEEEIIIIDNOOOOO\xF7OUUUUYTY";

// One bit per class; a byte can carry several of them.
enum CharClass : unsigned {
    kUpper = 1u << 0,
    kLower = 1u << 1,
    kAlphaOther = 1u << 2,
    kDigit = 1u << 3,
    kXdigit = 1u << 4,
    kSpace = 1u << 5,
    kCntrl = 1u << 6,
    kPrint = 1u << 7,
    kInvariant = 1u << 8,
};

// Every byte is either control or printable. '7' gives print, digit, xdigit and invariant. The b
// != 0 test is needed because strchr would find the terminator when asked for 0.
unsigned classify_byte(unsigned char b) noexcept {
    unsigned c = 0;
    if (b < 0x20 || b == 0x7F)
        c |= kCntrl;
    else
        c |= kPrint;
    if (b == ' ' || (b >= '\t' && b <= '\r'))
        c |= kSpace;
    if (b >= '0' && b <= '9')
        c |= kDigit | kXdigit;
    if ((b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F'))
        c |= kXdigit;
    if (vkochar::cp1252::is_upper(b))
        c |= kUpper;
    if (vkochar::cp1252::is_lower(b))
        c |= kLower;
    if (vkochar::cp1252::is_letter(b) && (c & (kUpper | kLower)) == 0)
        c |= kAlphaOther; // the ordinals and the modifier letters, without case
    // The characters that every code page keeps in place (ISO 646 invariant set).
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
        (b != 0 && std::strchr(" !\"%&'()*+,-./:;<=>?_", b) != nullptr))
        c |= kInvariant;
    return c;
}

// Class bits of the first character of s; a double-byte character is printable only.
unsigned classify(const char *s) noexcept {
    // At the terminator the answer is 0, so every predicate answers FALSE there. A double-byte
    // character is only printable: it is never a letter, digit or space.
    const int len = vkobase::str::char_len(s);
    if (len == 0)
        return 0;
    if (len == 2)
        return kPrint;
    return classify_byte(static_cast<unsigned char>(*s));
}

// TRUE when the character has any of the given bits.
BOOLEAN has(const char *s, unsigned bits) noexcept {
    return s != nullptr && (classify(s) & bits) != 0 ? TRUE : FALSE;
}

BOOLEAN is_graph_char(const char *s) noexcept {
    if (s == nullptr)
        return FALSE;
    const unsigned c = classify(s);
    const auto b = static_cast<unsigned char>(*s);
    return (c & kPrint) != 0 && b != ' ' && b != 0xA0 ? TRUE : FALSE;
}

// Converts src into dst character by character with map_byte, within dst_size bytes.
char *convert_case(char *dst, const char *src, std::int32_t dst_size,
                   unsigned char (*map_byte)(unsigned char)) noexcept {
    // dst_size counts bytes, and the terminator is written only when room remains. So a result of
    // exactly dst_size bytes, like "ABC" in 3 bytes, is left without one. A double-byte character
    // is copied unchanged and is left out whole if it does not fit.
    if (dst == nullptr || src == nullptr || dst_size <= 0)
        return dst;
    std::int32_t out = 0;
    const char *p = src;
    for (;;) {
        const int len = vkobase::str::char_len(p);
        if (len == 0 || len > dst_size - out)
            break;
        if (len == 1)
            dst[out] = static_cast<char>(map_byte(static_cast<unsigned char>(*p)));
        else
            std::memmove(dst + out, p, 2);
        out += len;
        p += len;
    }
    if (out < dst_size)
        dst[out] = '\0';
    return dst;
}

VKO_WCHAR convert_wchar(VKO_WCHAR wc, unsigned char (*map_byte)(unsigned char)) noexcept {
    // Double-byte codes pass unchanged. Other codes go to a Windows-1252 byte, through the case
    // map and back; a code with no such byte passes unchanged.
    if (wc >= 0x100 && vkobase::str::double_byte_active() && g_charset.lead[wc >> 8])
        return wc;
    const int b = vkochar::cp1252::from_unicode(wc);
    if (b < 0)
        return wc;
    return static_cast<VKO_WCHAR>(
        vkochar::cp1252::to_unicode(map_byte(static_cast<unsigned char>(b))));
}

// Code sets that a code-set map may name.
enum CodeSet { kCp1252, kLatin1, kAscii, kUnknown };

CodeSet codeset_of(const char *name) noexcept {
    // A null name means Windows-1252. Names match ignoring case, and an unknown name makes
    // vkov_str_create_codeset_map answer null.
    if (name == nullptr)
        return kCp1252;
    struct Name {
        const char *text;
        CodeSet set;
    };
    static constexpr Name kNames[] = {
        {"windows-1252", kCp1252}, {"cp1252", kCp1252}, {"iso-8859-1", kLatin1},
        {"iso8859-1", kLatin1},    {"latin1", kLatin1}, {"us-ascii", kAscii},
        {"ascii", kAscii},
    };
    for (const Name &n : kNames)
        if (vkov_str_compare_ignoring_case(name, n.text) == 0)
            return n.set;
    return kUnknown;
}

// Unicode of byte b in a code set; -1 when the byte is not a character of the set.
int to_unicode(CodeSet set, unsigned char b) noexcept {
    switch (set) {
    case kCp1252: {
        const char32_t u = vkochar::cp1252::to_unicode(b);
        return u != vkochar::cp1252::kNoCharacter ? static_cast<int>(u) : -1;
    }
    case kLatin1:
        // Latin-1 is the identity for all 256 bytes.
        return b;
    case kAscii:
        return b < 0x80 ? b : -1;
    case kUnknown:
        break;
    }
    return -1;
}

// Byte of Unicode u in a code set; -1 when the set cannot encode it.
int from_unicode(CodeSet set, int u) noexcept {
    // A negative u is to_unicode's failure and passes through as -1.
    if (u < 0)
        return -1;
    switch (set) {
    case kCp1252:
        return vkochar::cp1252::from_unicode(static_cast<char32_t>(u));
    case kLatin1:
        return u < 0x100 ? u : -1;
    case kAscii:
        return u < 0x80 ? u : -1;
    case kUnknown:
        break;
    }
    return -1;
}

} // namespace

// One output byte per input byte, filled in full when the map is created.
struct vko_codeset_map {
    unsigned char table[256];
};

namespace vkobase::str {

// A lead byte followed by the terminator counts as one byte, so no walk ever steps over the
// terminator.
int char_len(const char *p) noexcept {
    if (*p == '\0')
        return 0;
    if (g_charset.any_lead && g_charset.lead[static_cast<unsigned char>(*p)] && p[1] != '\0')
        return 2;
    return 1;
}

bool double_byte_active() noexcept {
    return g_charset.any_lead;
}

std::uint16_t decode(const char *p, int len) noexcept {
    const auto b0 = static_cast<unsigned char>(p[0]);
    // A double-byte code is lead << 8 | trail; bytes 0x81 0x40 give 0x8140.
    if (len == 2)
        return static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(p[1]));
    return static_cast<std::uint16_t>(vkochar::cp1252::to_unicode(b0));
}

int encode(std::uint16_t wc, char *out) noexcept {
    // The reverse of decode, for codes whose high byte is a lead byte and whose low byte is not 0.
    // Anything else goes through Windows-1252. Code 0, or a code that cannot be encoded, answers 0
    // bytes. out needs 2 bytes.
    if (wc >= 0x100 && g_charset.any_lead && g_charset.lead[wc >> 8] && (wc & 0xFF) != 0) {
        out[0] = static_cast<char>(wc >> 8);
        out[1] = static_cast<char>(wc & 0xFF);
        return 2;
    }
    const int b = vkochar::cp1252::from_unicode(wc);
    if (b <= 0)
        return 0;
    out[0] = static_cast<char>(b);
    return 1;
}

unsigned char byte_base(unsigned char b) noexcept {
    // Bytes from 0xC0 up index the 64-entry table at b - 0xC0. The listed bytes below it map to
    // base letters, and the rest are only upper-cased.
    if (b >= 0xC0)
        return static_cast<unsigned char>(kBaseHigh[b - 0xC0]);
    switch (b) {
    case 0x8A:
    case 0x9A:
        return 'S';
    case 0x8C:
    case 0x9C:
        return 'O';
    case 0x8E:
    case 0x9E:
        return 'Z';
    case 0x9F:
        return 'Y';
    case 0x83:
        return 'F';
    default:
        return vkochar::cp1252::to_upper(b);
    }
}

} // namespace vkobase::str

// Reset of the string family: back to single-byte text, no line cut in progress.
void vkobase_reset_str_eol() noexcept;
// Clears the lead bytes and any line walk in progress.
void vkobase_reset_str() noexcept {
    g_charset = StrCharsetState{};
    vkobase_reset_str_eol();
}

extern "C" {

void vkov_str_test_set_lead_bytes(const char *ranges) noexcept {
    // Cleared first, so a null or empty ranges leaves text single-byte.
    g_charset = StrCharsetState{};
    if (ranges == nullptr)
        return;
    // ranges holds pairs of first and last byte, inclusive; an odd last byte is ignored, and a
    // pair with first above last adds nothing. b is unsigned so a last of 0xFF still ends the loop
    // at 0x100.
    for (const char *p = ranges; p[0] != '\0' && p[1] != '\0'; p += 2) {
        const auto first = static_cast<unsigned char>(p[0]);
        const auto last = static_cast<unsigned char>(p[1]);
        for (unsigned b = first; b <= last; ++b) {
            g_charset.lead[b] = true;
            g_charset.any_lead = true;
        }
    }
}

BOOLEAN vkov_str_is_alnum(const char *s) noexcept {
    return has(s, kUpper | kLower | kAlphaOther | kDigit);
}
BOOLEAN vkov_str_is_alpha(const char *s) noexcept {
    return has(s, kUpper | kLower | kAlphaOther);
}
BOOLEAN vkov_str_is_cntrl(const char *s) noexcept {
    return has(s, kCntrl);
}
BOOLEAN vkov_str_is_digit(const char *s) noexcept {
    return has(s, kDigit);
}
BOOLEAN vkov_str_is_graph(const char *s) noexcept {
    return is_graph_char(s);
}
BOOLEAN vkov_str_is_invariant(const char *s) noexcept {
    return has(s, kInvariant);
}
BOOLEAN vkov_str_is_lower(const char *s) noexcept {
    return has(s, kLower);
}
BOOLEAN vkov_str_is_print(const char *s) noexcept {
    return has(s, kPrint);
}
BOOLEAN vkov_str_is_punct(const char *s) noexcept {
    // Punctuation means graphic, single-byte, and neither letter nor digit.
    return is_graph_char(s) && vkobase::str::char_len(s) == 1 &&
                   !has(s, kUpper | kLower | kAlphaOther | kDigit)
               ? TRUE
               : FALSE;
}
BOOLEAN vkov_str_is_space(const char *s) noexcept {
    return has(s, kSpace);
}
BOOLEAN vkov_str_is_upper(const char *s) noexcept {
    return has(s, kUpper);
}
BOOLEAN vkov_str_is_xdigit(const char *s) noexcept {
    return has(s, kXdigit);
}

char *vkok_str_convert_to_lower(char *dst, const char *src, std::int32_t dst_size) noexcept {
    return convert_case(dst, src, dst_size, vkochar::cp1252::to_lower);
}

char *vkok_str_convert_to_upper(char *dst, const char *src, std::int32_t dst_size) noexcept {
    return convert_case(dst, src, dst_size, vkochar::cp1252::to_upper);
}

VKO_WCHAR vkov_str_convert_wchar_to_lower(VKO_WCHAR wc) noexcept {
    return convert_wchar(wc, vkochar::cp1252::to_lower);
}

VKO_WCHAR vkov_str_convert_wchar_to_upper(VKO_WCHAR wc) noexcept {
    return convert_wchar(wc, vkochar::cp1252::to_upper);
}

// Answers the bytes used: 0 at the terminator, with *wc set to 0, and -1 for a lead byte right
// before the terminator.
std::int32_t vkok_str_convert_mb_to_wc(VKO_WCHAR *wc, const char *s) noexcept {
    if (s == nullptr)
        return 0;
    const int len = vkobase::str::char_len(s);
    if (len == 0) {
        if (wc != nullptr)
            *wc = 0;
        return 0;
    }
    // A lead byte right before the terminator starts a character that never ends.
    if (len == 1 && vkobase::str::double_byte_active() &&
        g_charset.lead[static_cast<unsigned char>(*s)])
        return -1;
    if (wc != nullptr)
        *wc = vkobase::str::decode(s, len);
    return len;
}

std::int32_t vkok_str_convert_wc_to_mb(char *dst, VKO_WCHAR wc) noexcept {
    if (dst == nullptr)
        return 0;
    // dst needs 3 bytes. A code that cannot be encoded also writes an empty string and answers 0.
    if (wc == 0) {
        dst[0] = '\0';
        return 0;
    }
    const int len = vkobase::str::encode(wc, dst);
    dst[len] = '\0';
    return len;
}

std::int32_t vkov_str_convert_mbs_to_wcs(VKO_WCHAR *dst, const char *src,
                                         std::int32_t dst_count) noexcept {
    // With a null dst, characters are only counted and dst_count is not checked.
    if (src == nullptr || dst_count < 0)
        return 0;
    std::int32_t n = 0;
    for (const char *p = src;;) {
        const int len = vkobase::str::char_len(p);
        if (len == 0)
            break;
        if (dst != nullptr) {
            // A full buffer answers the count so far with no terminator; one is added only when
            // room is left.
            if (n >= dst_count)
                return n;
            dst[n] = vkobase::str::decode(p, len);
        }
        ++n;
        p += len;
    }
    if (dst != nullptr && n < dst_count)
        dst[n] = 0;
    return n;
}

std::int32_t vkov_str_convert_wcs_to_mbs(char *dst, const VKO_WCHAR *src,
                                         std::int32_t dst_size) noexcept {
    if (dst == nullptr || src == nullptr || dst_size < 0)
        return 0;
    std::int32_t out = 0;
    for (const VKO_WCHAR *w = src; *w != 0; ++w) {
        char bytes[2];
        int len = vkobase::str::encode(*w, bytes);
        // Codes that cannot be encoded become '?'.
        if (len == 0) {
            bytes[0] = '?';
            len = 1;
        }
        // A character that does not fit ends the copy with no terminator, answering the bytes
        // already written.
        if (len > dst_size - out)
            return out;
        std::memcpy(dst + out, bytes, static_cast<std::size_t>(len));
        out += len;
    }
    if (out < dst_size)
        dst[out] = '\0';
    return out;
}

VKO_CSMAP vkov_str_create_codeset_map(const char *from, const char *to) noexcept {
    const CodeSet from_set = codeset_of(from);
    const CodeSet to_set = codeset_of(to);
    if (from_set == kUnknown || to_set == kUnknown)
        return nullptr;
    auto *map = new (std::nothrow) vko_codeset_map;
    if (map == nullptr)
        return nullptr;
    // Each byte goes through Unicode from one set to the other, and a byte with no match becomes
    // '?'. Latin-1 to ASCII turns every byte from 0x80 up into '?'.
    for (int b = 0; b < 256; ++b) {
        const int out = from_unicode(to_set, to_unicode(from_set, static_cast<unsigned char>(b)));
        map->table[b] = out < 0 ? static_cast<unsigned char>('?') : static_cast<unsigned char>(out);
    }
    return map;
}

void vkov_str_destroy_codeset_map(VKO_CSMAP map) noexcept {
    // Deleting a null map does nothing.
    delete map;
}

std::int32_t vkov_str_translate_codeset(VKO_CSMAP map, const char *src, char *dst,
                                        std::int32_t dst_size) noexcept {
    if (map == nullptr || src == nullptr || dst == nullptr || dst_size <= 0)
        return -1;
    std::int32_t out = 0;
    // Translation is byte by byte, with no character walk.
    for (const char *p = src; *p != '\0'; ++p) {
        // On running out of room, what fits is terminated and -1 is answered. With dst_size 3,
        // "abc" gives "ab" and -1.
        if (out >= dst_size - 1) {
            dst[out] = '\0';
            return -1;
        }
        dst[out++] = static_cast<char>(map->table[static_cast<unsigned char>(*p)]);
    }
    dst[out] = '\0';
    return out;
}

} // extern "C"
