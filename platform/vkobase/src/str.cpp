// str.cpp: the string family's comparison, copying, searching, counting, mnemonics and
// number parsing over multibyte text. Every walk goes character by character (see
// str_internal.h), so no result ever starts or ends inside a double-byte character.
#include "vkobase/str.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "str_internal.h"
#include "vkochar/cp1252.h"
#include "vkobase/mem.h"

namespace {

using vkobase::str::char_len;

// Holds where vkov_str_find_eol resumes between calls. Being one global, it lets only one line
// walk be in progress at a time, and vkobase_reset_str_eol puts it back to the empty state.
struct StrEolState {
    const char *next = nullptr; // where the next vkov_str_find_eol call goes on; null: done
};
StrEolState g_eol;

// Reduces a difference to -1, 0 or 1, so every compare answers only those three values; for
// example sign(-7) is 0 - 1 = -1.
int sign(int v) noexcept {
    return (v > 0) - (v < 0);
}

// Compares the characters at a and b (lengths la, lb) byte by byte, after mapping single
// bytes through fold (null: as they are).
int compare_char(const char *a, int la, const char *b, int lb,
                 unsigned char (*fold)(unsigned char)) noexcept {
    // The fold applies only when both characters are single bytes; double-byte characters are
    // always compared as raw bytes.
    if (la == 1 && lb == 1 && fold != nullptr)
        return sign(fold(static_cast<unsigned char>(*a)) - fold(static_cast<unsigned char>(*b)));
    // The common bytes decide first; if they tie, the shorter character sorts first. So a single
    // byte equal to a lead byte sorts before the double-byte character that starts with it: sign(1
    // - 2) = -1.
    const int n = la < lb ? la : lb;
    for (int i = 0; i < n; ++i) {
        const int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        if (d != 0)
            return sign(d);
    }
    return sign(la - lb);
}

// Compares up to max_chars characters (a negative count: all of them).
int compare_chars(const char *a, const char *b, std::int32_t max_chars,
                  unsigned char (*fold)(unsigned char)) noexcept {
    // A negative max_chars keeps going until one string ends.
    for (std::int32_t i = 0; max_chars < 0 || i < max_chars; ++i) {
        const int la = char_len(a);
        const int lb = char_len(b);
        // The string that ends first sorts first, and both ending together gives 0; "ab" against
        // "abc" reaches la 0, lb 1 and answers -1.
        if (la == 0 || lb == 0)
            return sign(la - lb);
        const int d = compare_char(a, la, b, lb, fold);
        if (d != 0)
            return d;
        // A tie in compare_char means equal lengths, so both pointers stay on character starts
        // together.
        a += la;
        b += lb;
    }
    return 0;
}

// Second collation level: only case is folded, so bytes that tied once reduced to base letters
// differ here when their upper cases differ, which is where accents show.
unsigned char fold_accent_only(unsigned char b) noexcept {
    return vkochar::cp1252::to_upper(b);
}

// Third collation level: per character, lower case before upper case, then the bytes.
int compare_case_level(const char *a, const char *b) noexcept {
    for (;;) {
        const int la = char_len(a);
        const int lb = char_len(b);
        if (la == 0 || lb == 0)
            return sign(la - lb);
        // For a single-byte pair the lower-case form decides first. Then the upper flag (0 or 1)
        // puts lower case first: 'c' against 'C' gives both lower 'c', then 0 - 1 = -1.
        // Double-byte characters fall back to plain byte order.
        if (la == 1 && lb == 1) {
            const auto ca = static_cast<unsigned char>(*a);
            const auto cb = static_cast<unsigned char>(*b);
            const int lower_a = vkochar::cp1252::to_lower(ca);
            const int lower_b = vkochar::cp1252::to_lower(cb);
            if (lower_a != lower_b)
                return sign(lower_a - lower_b);
            const int upper_a = ca != lower_a;
            const int upper_b = cb != lower_b;
            if (upper_a != upper_b)
                return sign(upper_a - upper_b);
        } else if (const int d = compare_char(a, la, b, lb, nullptr); d != 0) {
            return d;
        }
        a += la;
        b += lb;
    }
}

// Collation: base letters first, then accents, then (unless case is ignored) lower case
// before upper case: "cote" < "Cote" < "côte" < "Côte" < "coter" (ô as one byte).
int collate(const char *a, const char *b, bool ignore_case) noexcept {
    // Each later level runs only when every earlier level tied. The base level uses byte_base,
    // which drops accents and case from single bytes.
    int d = compare_chars(a, b, -1, vkobase::str::byte_base);
    if (d == 0)
        d = compare_chars(a, b, -1, fold_accent_only);
    if (d == 0 && !ignore_case)
        d = compare_case_level(a, b);
    return d;
}

// True when the character at p equals the character at q (lengths lp, lq).
bool same_char(const char *p, int lp, const char *q, int lq) noexcept {
    // A single byte never equals a double-byte character, even when it matches the lead byte.
    return lp == lq && std::memcmp(p, q, static_cast<std::size_t>(lp)) == 0;
}

// The set is walked as characters too, so a double-byte member matches only a whole double-byte
// character, never a lone lead or trail byte. An empty set matches nothing.
bool char_in_set(const char *p, int len, const char *set) noexcept {
    for (const char *q = set; *q != '\0';) {
        const int lq = char_len(q);
        if (same_char(p, len, q, lq))
            return true;
        q += lq;
    }
    return false;
}

// Copies at most max_chars characters of src to dst and terminates; answers the bytes copied.
std::int32_t copy_chars(char *dst, const char *src, std::int32_t max_chars) noexcept {
    // Measures the bytes of up to max_chars whole characters before moving anything. With "aXYb",
    // where XY is one double-byte character, and max_chars 2, out is 3. A max_chars of zero or
    // less writes only the terminator.
    std::int32_t out = 0;
    for (std::int32_t i = 0; i < max_chars; ++i) {
        const int len = char_len(src + out);
        if (len == 0)
            break;
        out += len;
    }
    // memmove lets dst and src overlap. dst needs out + 1 bytes.
    std::memmove(dst, src, static_cast<std::size_t>(out));
    dst[out] = '\0';
    return out;
}

// Wildcard match of pattern against text, character by character, with one remembered
// '*' to back up to (enough for '*' and '?', and linear in practice).
bool match(const char *pattern, const char *text) noexcept {
    const char *star = nullptr;
    const char *star_text = nullptr;
    while (*text != '\0') {
        const int lt = char_len(text);
        const int lp = char_len(pattern);
        // A '*' consumes no text; it records the pattern after it and the text where it started,
        // as the point to retry from.
        if (lp == 1 && *pattern == '*') {
            star = ++pattern;
            star_text = text;
            continue;
        }
        // lp != 0 means the pattern still has a character. A '?' takes one whole character of
        // text, double-byte included.
        if (lp != 0 && ((lp == 1 && *pattern == '?') || same_char(pattern, lp, text, lt))) {
            pattern += lp;
            text += lt;
            continue;
        }
        if (star == nullptr)
            return false;
        // Backtracks: the star absorbs one more character and the pattern after it is tried again.
        // Pattern "*b" against "ab": 'b' fails on 'a', so the star takes 'a', then 'b' matches 'b'
        // and the pattern is used up.
        pattern = star;
        star_text += char_len(star_text);
        text = star_text;
    }
    // Trailing stars match the empty rest of the text.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

} // namespace

// Called from vkobase_reset_str so a reset also drops any line walk in progress.
void vkobase_reset_str_eol() noexcept {
    g_eol = StrEolState{};
}

extern "C" {

std::int32_t vkov_str_collate(const char *a, const char *b) noexcept {
    // A null on either side answers -1.
    if (a == nullptr || b == nullptr)
        return -1;
    return collate(a, b, false);
}

// Stops after the accent level, so "cote" and "Cote" collate equal.
std::int32_t vkov_str_collate_ignoring_case(const char *a, const char *b) noexcept {
    if (a == nullptr || b == nullptr)
        return -1;
    return collate(a, b, true);
}

std::int32_t vkov_str_compare_ignoring_case(const char *a, const char *b) noexcept {
    if (a == nullptr || b == nullptr)
        return -1;
    // Folds case with to_upper only, with no base level, so accented and plain letters still
    // differ.
    return compare_chars(a, b, -1, vkochar::cp1252::to_upper);
}

std::int32_t vkov_str_compare_n_char(const char *a, const char *b, std::int32_t n_chars) noexcept {
    if (a == nullptr || b == nullptr)
        return -1;
    // n_chars counts characters; zero or a negative count compares nothing and answers 0. The null
    // check comes first, so a null still answers -1.
    if (n_chars <= 0)
        return 0;
    return compare_chars(a, b, n_chars, nullptr);
}

std::int32_t vkov_str_compare_n_size_ignoring_case(const char *a, const char *b,
                                                   std::int32_t n_bytes) noexcept {
    if (a == nullptr || b == nullptr)
        return -1;
    // Counts and folds single bytes, including each byte of a double-byte character. Because ca
    // equals cb at the terminator test, checking ca alone finds a common end.
    for (std::int32_t i = 0; i < n_bytes; ++i) {
        const auto ca = vkochar::cp1252::to_upper(static_cast<unsigned char>(a[i]));
        const auto cb = vkochar::cp1252::to_upper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return sign(ca - cb);
        if (ca == '\0')
            break;
    }
    return 0;
}

std::int32_t vkov_str_compare_wchar(const char *s, VKO_WCHAR wc) noexcept {
    if (s == nullptr)
        return -1;
    // Only the first character of s is compared. An empty s counts as code 0, so "" against 0
    // answers 0.
    const int len = char_len(s);
    const int code = len == 0 ? 0 : vkobase::str::decode(s, len);
    return sign(code - static_cast<int>(wc));
}

BOOLEAN vkov_str_is_equal(const char *a, const char *b) noexcept {
    // Exact byte equality; a null on either side is unequal, even when both are null.
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0 ? TRUE : FALSE;
}

BOOLEAN vkov_str_match(const char *pattern, const char *text) noexcept {
    return pattern != nullptr && text != nullptr && match(pattern, text) ? TRUE : FALSE;
}

char *vkov_str_concat(char *dst, const char *src) noexcept {
    if (dst == nullptr || src == nullptr)
        return dst;
    return std::strcat(dst, src);
}

char *vkov_str_concat_n_char(char *dst, const char *src, std::int32_t n_chars) noexcept {
    if (dst == nullptr || src == nullptr)
        return dst;
    // Appends at most n_chars whole characters after dst's current text and terminates it.
    copy_chars(dst + std::strlen(dst), src, n_chars);
    return dst;
}

char *vkov_str_copy(char *dst, const char *src) noexcept {
    if (dst == nullptr || src == nullptr)
        return dst;
    // memmove copies the terminator too and allows src to lie inside dst.
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

char *vkov_str_copy_n_char(char *dst, const char *src, std::int32_t n_chars) noexcept {
    if (dst == nullptr || src == nullptr)
        return dst;
    copy_chars(dst, src, n_chars);
    return dst;
}

// dst_size counts bytes including the terminator. Characters are copied whole while they fit in
// dst_size - 1: with size 4 and "abXY", a and b fit, XY needs 2 bytes with 1 left, so dst is "ab".
char *vkov_str_copy_n_size(char *dst, const char *src, std::int32_t dst_size) noexcept {
    if (dst == nullptr || src == nullptr || dst_size <= 0)
        return dst;
    std::int32_t out = 0;
    for (;;) {
        const int len = char_len(src + out);
        if (len == 0 || len > dst_size - 1 - out)
            break;
        out += len;
    }
    std::memmove(dst, src, static_cast<std::size_t>(out));
    dst[out] = '\0';
    return dst;
}

// Answers null for a null s or when vkov_mem_alloc answers null.
char *vkov_str_duplicate(const char *s) noexcept {
    if (s == nullptr)
        return nullptr;
    const std::size_t size = std::strlen(s) + 1;
    auto *copy = static_cast<char *>(vkov_mem_alloc(size));
    if (copy != nullptr)
        std::memcpy(copy, s, size);
    return copy;
}

// Answers the first character found in set. It answers null when none is found, which includes an
// empty set.
char *vkov_str_find_char_set(const char *s, const char *set) noexcept {
    if (s == nullptr || set == nullptr)
        return nullptr;
    for (const char *p = s; *p != '\0';) {
        const int len = char_len(p);
        if (char_in_set(p, len, set))
            return const_cast<char *>(p); // the C interface answers into the caller's text
        p += len;
    }
    return nullptr;
}

// Answers null when every character is in set or s is empty.
char *vkov_str_find_not_char_set(const char *s, const char *set) noexcept {
    if (s == nullptr || set == nullptr)
        return nullptr;
    for (const char *p = s; *p != '\0';) {
        const int len = char_len(p);
        if (!char_in_set(p, len, set))
            return const_cast<char *>(p); // the C interface answers into the caller's text
        p += len;
    }
    return nullptr;
}

char *vkov_str_find_first_char(const char *s, const char *ch) noexcept {
    if (s == nullptr || ch == nullptr)
        return nullptr;
    // Only the first character of ch is sought. An empty ch answers the terminator.
    const int lc = char_len(ch);
    if (lc == 0)
        return const_cast<char *>(s + std::strlen(s)); // the terminator, as for wide char 0
    for (const char *p = s; *p != '\0';) {
        const int len = char_len(p);
        if (same_char(p, len, ch, lc))
            return const_cast<char *>(p);
        p += len;
    }
    return nullptr;
}

char *vkov_str_find_last_char(const char *s, const char *ch) noexcept {
    if (s == nullptr || ch == nullptr)
        return nullptr;
    const int lc = char_len(ch);
    if (lc == 0)
        return const_cast<char *>(s + std::strlen(s));
    // The walk goes forward and keeps the last hit, since double-byte text cannot be walked
    // backwards.
    const char *found = nullptr;
    for (const char *p = s; *p != '\0';) {
        const int len = char_len(p);
        if (same_char(p, len, ch, lc))
            found = p;
        p += len;
    }
    return const_cast<char *>(found);
}

char *vkov_str_find_first_wchar(const char *s, VKO_WCHAR wc) noexcept {
    if (s == nullptr)
        return nullptr;
    // Compares decoded codes. A wc of 0 finds the terminator.
    for (const char *p = s;;) {
        const int len = char_len(p);
        if (len == 0)
            return wc == 0 ? const_cast<char *>(p) : nullptr;
        if (vkobase::str::decode(p, len) == wc)
            return const_cast<char *>(p);
        p += len;
    }
}

char *vkov_str_find_last_wchar(const char *s, VKO_WCHAR wc) noexcept {
    if (s == nullptr)
        return nullptr;
    const char *found = nullptr;
    for (const char *p = s;;) {
        const int len = char_len(p);
        if (len == 0)
            return const_cast<char *>(wc == 0 ? p : found);
        if (vkobase::str::decode(p, len) == wc)
            found = p;
        p += len;
    }
}

// Tries every character start, the terminator's included, so an empty sub matches at s. A match
// never starts on a trail byte.
char *vkov_str_find_substring(const char *s, const char *sub) noexcept {
    if (s == nullptr || sub == nullptr)
        return nullptr;
    const std::size_t sub_len = std::strlen(sub);
    for (const char *p = s;;) {
        if (std::strncmp(p, sub, sub_len) == 0)
            return const_cast<char *>(p);
        const int len = char_len(p);
        if (len == 0)
            return nullptr;
        p += len;
    }
}

// *len_bytes is zeroed first, so it reads 0 whenever null is answered. s is not changed; to go on,
// the caller starts again after the token. For "  ab,c" with separators " ,", the answer points at
// "ab,c" with length 2.
char *vkov_str_find_token(const char *s, const char *separators, std::int32_t *len_bytes) noexcept {
    if (len_bytes != nullptr)
        *len_bytes = 0;
    if (s == nullptr || separators == nullptr)
        return nullptr;
    const char *p = s;
    while (*p != '\0' && char_in_set(p, char_len(p), separators))
        p += char_len(p);
    if (*p == '\0')
        return nullptr;
    const char *end = p;
    while (*end != '\0' && !char_in_set(end, char_len(end), separators))
        end += char_len(end);
    if (len_bytes != nullptr)
        *len_bytes = static_cast<std::int32_t>(end - p);
    return const_cast<char *>(p);
}

// A non-null text starts a new walk and null goes on from the last line. Each call answers a line
// start and its length without the line end. For "a\r\nb" it answers "a" with 1 and CRLF, then "b"
// with 1 and NONE, then null.
char *vkov_str_find_eol(const char *text, std::int32_t *len_bytes,
                        std::int32_t *eol_kind) noexcept {
    if (text != nullptr)
        g_eol.next = text;
    const char *line = g_eol.next;
    if (len_bytes != nullptr)
        *len_bytes = 0;
    if (eol_kind != nullptr)
        *eol_kind = VKO_EOL_NONE;
    // Clears the state, so later null calls keep answering null.
    if (line == nullptr || *line == '\0') {
        g_eol.next = nullptr;
        return nullptr;
    }
    const char *end = line;
    // Goes character by character, so a trail byte equal to '\n' or '\r' never ends a line.
    while (*end != '\0' && *end != '\n' && *end != '\r')
        end += char_len(end);
    std::int32_t kind = VKO_EOL_NONE;
    const char *next = nullptr;
    // CRLF is tested before a lone CR so "\r\n" is one line end. After a last line with no line
    // end, next is null and the walk is over.
    if (end[0] == '\r' && end[1] == '\n') {
        kind = VKO_EOL_CRLF;
        next = end + 2;
    } else if (end[0] == '\n') {
        kind = VKO_EOL_LF;
        next = end + 1;
    } else if (end[0] == '\r') {
        kind = VKO_EOL_CR;
        next = end + 1;
    }
    g_eol.next = next;
    if (len_bytes != nullptr)
        *len_bytes = static_cast<std::int32_t>(end - line);
    if (eol_kind != nullptr)
        *eol_kind = kind;
    return const_cast<char *>(line);
}

std::int32_t vkov_str_get_byte_count(const char *s) noexcept {
    return s == nullptr ? 0 : static_cast<std::int32_t>(std::strlen(s));
}

// A lead byte right before the terminator counts as one character, because char_len answers 1
// there.
std::int32_t vkov_str_get_char_count(const char *s) noexcept {
    if (s == nullptr)
        return 0;
    std::int32_t n = 0;
    for (int len = char_len(s); len != 0; len = char_len(s)) {
        s += len;
        ++n;
    }
    return n;
}

// Counts the whole characters that fit in n_bytes; a character that would cross the limit is left
// out. For "aXY" with n_bytes 2, used is 1 and the count is 1. A negative n_bytes counts nothing.
std::int32_t vkov_str_get_n_char_count(const char *s, std::int32_t n_bytes,
                                       std::int32_t *bytes_used) noexcept {
    std::int32_t n = 0;
    std::int32_t used = 0;
    if (s != nullptr) {
        for (;;) {
            const int len = char_len(s + used);
            if (len == 0 || len > n_bytes - used)
                break;
            used += len;
            ++n;
        }
    }
    if (bytes_used != nullptr)
        *bytes_used = used;
    return n;
}

// The number of bytes in the first n_chars characters.
std::int32_t vkov_str_get_n_char_size(const char *s, std::int32_t n_chars) noexcept {
    if (s == nullptr)
        return 0;
    std::int32_t used = 0;
    for (std::int32_t i = 0; i < n_chars; ++i) {
        const int len = char_len(s + used);
        if (len == 0)
            break;
        used += len;
    }
    return used;
}

std::int32_t vkok_str_get_char_size(const char *s) noexcept {
    if (s == nullptr)
        return 0;
    const int len = char_len(s);
    // The terminator counts as size 1.
    return len == 0 ? 1 : len;
}

char *vkov_str_next_char(const char *s) noexcept {
    if (s == nullptr)
        return nullptr;
    // At the terminator char_len is 0, so s itself is answered and the walk never passes the end.
    return const_cast<char *>(s + char_len(s));
}

char *vkov_str_prev_char(const char *start, const char *pos) noexcept {
    if (start == nullptr || pos == nullptr)
        return nullptr;
    if (pos <= start)
        return const_cast<char *>(start);
    // Double-byte text can only be stepped back from its start.
    const char *prev = start;
    // If pos falls inside a double-byte character, the answer is that character's start.
    for (const char *p = start; p < pos && *p != '\0';) {
        prev = p;
        p += char_len(p);
    }
    return const_cast<char *>(prev);
}

BOOLEAN vkov_str_get_mnemonic(const char *title, VKO_WCHAR *mnemonic, char *dst,
                              std::int32_t dst_size) noexcept {
    // *mnemonic is zeroed first, so it reads 0 whenever FALSE is answered.
    if (mnemonic != nullptr)
        *mnemonic = 0;
    if (title == nullptr || dst == nullptr || dst_size <= 0)
        return FALSE;
    BOOLEAN found = FALSE;
    std::int32_t out = 0;
    for (const char *p = title; *p != '\0';) {
        // "&&" copies as one '&'. "&x" drops the '&' and takes x as the mnemonic, though only the
        // first such x; a lone '&' at the end stops the copy. "Save &As" gives "Save As", 'A' and
        // TRUE.
        if (*p == '&') {
            ++p;
            if (*p == '\0')
                break;
            if (*p != '&' && !found) {
                const int len = char_len(p);
                if (mnemonic != nullptr)
                    *mnemonic = vkobase::str::decode(p, len);
                found = TRUE;
            }
        }
        const int len = char_len(p);
        // Output stops before a character that does not fit in dst_size - 1 bytes.
        if (len > dst_size - 1 - out)
            break;
        std::memcpy(dst + out, p, static_cast<std::size_t>(len));
        out += len;
        p += len;
    }
    dst[out] = '\0';
    return found;
}

BOOLEAN vkov_str_set_mnemonic(const char *title, VKO_WCHAR mnemonic, char *dst,
                              std::int32_t dst_size) noexcept {
    if (title == nullptr || dst == nullptr || dst_size <= 0)
        return FALSE;
    // Upper case on both sides makes the match ignore case. A mnemonic of 0 marks nothing.
    const VKO_WCHAR wanted = vkov_str_convert_wchar_to_upper(mnemonic);
    BOOLEAN marked = FALSE;
    std::int32_t out = 0;
    for (const char *p = title; *p != '\0';) {
        const int len = char_len(p);
        const bool mark = !marked && mnemonic != 0 &&
                          vkov_str_convert_wchar_to_upper(vkobase::str::decode(p, len)) == wanted;
        // Every '&' already in the title is doubled so that vkov_str_get_mnemonic reads it back as
        // a plain '&'.
        const bool escape = len == 1 && *p == '&';
        // The marker and its character are sized together, so a marker is never written without
        // the character after it. Title "Save" with 'a' gives "S&ave" and TRUE.
        const std::int32_t need = len + (mark || escape ? 1 : 0);
        if (need > dst_size - 1 - out)
            break;
        if (mark || escape)
            dst[out++] = '&';
        std::memcpy(dst + out, p, static_cast<std::size_t>(len));
        out += len;
        p += len;
        if (mark)
            marked = TRUE;
    }
    dst[out] = '\0';
    return marked;
}

std::int32_t vkov_str_parse_long(const char *s, char **end, std::int32_t base) noexcept {
    if (s == nullptr)
        return 0;
    // errno is cleared so the caller can read strtoll's ERANGE afterwards. For a null s, *end is
    // left untouched.
    errno = 0;
    const long long v = std::strtoll(s, end, static_cast<int>(base));
    // Values outside 32 bits are clamped; "3000000000" answers INT32_MAX.
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

std::uint32_t vkov_str_parse_ulong(const char *s, char **end, std::int32_t base) noexcept {
    if (s == nullptr)
        return 0;
    errno = 0;
    // strtoull accepts a leading minus and negates the value, so "-1" becomes ULLONG_MAX and
    // clamps to UINT32_MAX.
    const unsigned long long v = std::strtoull(s, end, static_cast<int>(base));
    return v > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(v);
}

double vkov_str_parse_double(const char *s, char **end) noexcept {
    if (s == nullptr)
        return 0.0;
    return std::strtod(s, end);
}

std::int32_t vkov_str_vsprintf(char *dst, const char *format, va_list args) noexcept {
    if (dst == nullptr || format == nullptr)
        return 0;
    // Answers vsprintf's character count. No bound is applied, so dst must hold the whole result.
    return std::vsprintf(dst, format, args);
}

} // extern "C"
