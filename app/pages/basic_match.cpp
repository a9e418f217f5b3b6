// basic_match.cpp: type-ahead matching and word lists of the basic search page.
#include "app/pages/basic_match.h"

#include <algorithm>
#include <string_view>

#include "engine/word_order.h"
#include "engine/word_rule.h"

namespace {

constexpr std::size_t kBestLineScan = 200;

// Apostrophes do not count: "oclock" typed finds the line "o'clock", as "o'clock" does.
// Letters and digits are those of the word rules.
bool Counts(char c, const WordRules& rules)
{
    const auto u = static_cast<unsigned char>(c);
    return rules.loose()[u] != 0 || c == '-' || c == ' ';
}

// The line's character matches the typed one: exactly when an upper-case letter was typed,
// else once lower-cased.
bool SameAsTyped(unsigned char lineChar, unsigned char typedChar, const WordRules& rules)
{
    return is_rule_upper(typedChar, rules) ? lineChar == typedChar
                                           : rule_lower(lineChar, rules) == typedChar;
}

// How nearly a line equal to the typed text is the typed text itself: 2 byte for byte, 1
// the same but for the case of letters typed in lower case, 0 equal only once skipped
// characters are left out ("set'" and "se't" for "set").
int Likeness(const std::string& line, const std::string& typed, const WordRules& rules)
{
    if (line == typed)
        return 2;
    if (line.size() != typed.size())
        return 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!SameAsTyped(static_cast<unsigned char>(line[i]), static_cast<unsigned char>(typed[i]),
                         rules))
            return 0;
    }
    return 1;
}

// Bytes of the character at at: a UTF-8 character's, else one.
std::size_t CharLength(const std::string& text, std::size_t at, bool utf8)
{
    return utf8 ? std::max<std::size_t>(utf8_char_length(text.c_str() + at), 1) : 1;
}

// How many characters (1 to 3) from at of text the one character one stands for, plainly
// (engine/word_order.h: a ligature for its letters, a letter a language counts of its own for
// the one a reader types for it); 0 when it stands for none. *bytes receives their length.
// With typedCase, text is byte-coded typed text, in which an upper-case letter matches only
// itself: a run stops before one.
int PlainRun(std::string_view one, const std::string& text, std::size_t at, bool typedCase,
             const WordRules& rules, std::size_t* bytes)
{
    const bool utf8 = rules.unicode();
    std::size_t end = at;
    for (int count = 1; count <= 3 && end < text.size(); ++count) {
        if (typedCase && is_rule_upper(static_cast<unsigned char>(text[end]), rules))
            return 0;
        end += CharLength(text, end, utf8);
        if (plainly_equal(one, std::string_view(text).substr(at, end - at), rules)) {
            *bytes = end - at;
            return count;
        }
    }
    return 0;
}

// Whether the line's characters at l and the typed ones at t are alike once folded plainly
// where they differ: the line's one character for typed ones ("\u0153" for "oe", "\u0142"
// for "l"), or typed one for the line's. On success the bytes each side takes and the typed
// characters it counts.
bool PlainlyAlike(const std::string& line, std::size_t l, const std::string& typed, std::size_t t,
                  const WordRules& rules, std::size_t* lineBytes, std::size_t* typedBytes,
                  int* typedCount)
{
    const bool utf8 = rules.unicode();
    const bool typedCase = !utf8;
    if (typedCase && is_rule_upper(static_cast<unsigned char>(typed[t]), rules))
        return false;
    const std::string_view lineChar = std::string_view(line).substr(l, CharLength(line, l, utf8));
    if (const int count = PlainRun(lineChar, typed, t, typedCase, rules, typedBytes)) {
        *lineBytes = lineChar.size();
        *typedCount = count;
        return true;
    }
    const std::string_view typedChar =
        std::string_view(typed).substr(t, CharLength(typed, t, utf8));
    if (PlainRun(typedChar, line, l, false, rules, lineBytes) == 0)
        return false;
    *typedBytes = typedChar.size();
    *typedCount = 1;
    return true;
}

} // namespace

bool HasPatternCharacter(const std::string& text)
{
    return text.find_first_of(kPatternCharacters) != std::string::npos;
}

std::string LowerCase(std::string text, WordRule rule)
{
    return rule_lower_word(text, WordRules(rule));
}

namespace {

// A character of a UTF-8 dictionary's word: its bytes, whether the type-ahead counts it (a
// letter or digit of any script, a hyphen or a blank) and its loose form (accents dropped).
struct WordChar {
    std::size_t length = 1;
    bool counts = false;
    std::string_view loose;
};

WordChar Utf8CharAt(const std::string& text, std::size_t at, const WordRules& rules)
{
    WordChar c;
    if (text[at] == '-' || text[at] == ' ') {
        c.counts = true;
        c.loose = std::string_view(text).substr(at, 1);
        return c;
    }
    c.loose = utf8_loose_form(text.c_str() + at, &c.length, rules);
    c.counts = !c.loose.empty();
    c.length = std::max<std::size_t>(c.length, 1);
    return c;
}

// How the type-ahead compares a line's characters with the typed ones: as typed (case aside),
// or folded too, accents and a language's own letters aside as a reader without them types.
enum class Folding { kAsTyped, kFolded };

// MatchTyped for a UTF-8 dictionary, counted as characters. Folded, characters compare by
// their loose forms, so that the type-ahead is as tolerant of accents as the look-up, and
// plainly (PlainlyAlike) where those differ.
int MatchTypedCharacters(const std::string& line, const std::string& typed, bool* equal,
                         const WordRules& rules, Folding folding)
{
    std::size_t l = 0, t = 0;
    int matched = 0;
    for (;;) {
        WordChar lc, tc;
        while (l < line.size() && !(lc = Utf8CharAt(line, l, rules)).counts)
            l += lc.length;
        while (t < typed.size() && !(tc = Utf8CharAt(typed, t, rules)).counts)
            t += tc.length;
        if (l == line.size() || t == typed.size())
            break;
        std::size_t lineBytes = lc.length, typedBytes = tc.length;
        int typedCount = 1;
        const bool alike =
            folding == Folding::kAsTyped
                ? line.compare(l, lc.length, typed, t, tc.length) == 0
                : lc.loose == tc.loose ||
                      PlainlyAlike(line, l, typed, t, rules, &lineBytes, &typedBytes, &typedCount);
        if (!alike)
            break;
        matched += typedCount;
        l += lineBytes;
        t += typedBytes;
    }
    *equal = l == line.size() && t == typed.size();
    return matched;
}

// MatchTyped by one way of comparing; pattern says whether typed has a pattern character
// (asked once for all the lines a scan compares).
int MatchTypedBy(const std::string& line, const std::string& typed, bool pattern, bool* equal,
                 const WordRules& rules, Folding folding)
{
    *equal = false;
    if (pattern)
        return 0;
    if (rules.unicode())
        return MatchTypedCharacters(line, typed, equal, rules, folding);
    std::size_t l = 0, t = 0;
    int matched = 0;
    for (;;) {
        while (l < line.size() && !Counts(line[l], rules))
            ++l;
        while (t < typed.size() && !Counts(typed[t], rules))
            ++t;
        if (l == line.size() || t == typed.size())
            break;
        std::size_t lineBytes = 1, typedBytes = 1;
        int typedCount = 1;
        if (!SameAsTyped(static_cast<unsigned char>(line[l]), static_cast<unsigned char>(typed[t]),
                         rules) &&
            (folding == Folding::kAsTyped ||
             !PlainlyAlike(line, l, typed, t, rules, &lineBytes, &typedBytes, &typedCount)))
            break;
        matched += typedCount;
        l += lineBytes;
        t += typedBytes;
    }
    *equal = l == line.size() && t == typed.size();
    return matched;
}

// The lines of one way of comparing that BestLine chooses among: the exact line, the near
// one and the longest partial match (longest, its typed characters); -1 for none.
struct Candidates {
    int exact = -1;
    int near = -1;
    int partial = -1;
    int longest = 0;
};

// The typed text and the lines as the scans compare them: the comparison folds ASCII
// capitals byte by byte; the words of a UTF-8 dictionary are lowered by character first, so
// that capitals of any script match. Made once for both scans.
struct Compared {
    const std::vector<std::string>& lines; // as listed
    const std::string& typedText;          // as typed
    std::vector<std::string> lowered;      // a UTF-8 dictionary's lines lowered
    std::string typed;                     // as compared
    int typedLength = 0;                   // in characters
    bool pattern = false;                  // typed holds a pattern character

    Compared(const std::vector<std::string>& listed, const std::string& text, WordRule rule)
        : lines(listed), typedText(text)
    {
        const bool utf8 = rule == WordRule::kUnicode;
        typed = utf8 ? LowerCase(typedText, rule) : typedText;
        typedLength = static_cast<int>(utf8 ? utf8_char_count(typed.c_str()) : typed.size());
        pattern = HasPatternCharacter(typed);
        if (utf8)
            for (std::size_t i = 0; i < lines.size() && i < kBestLineScan; ++i)
                lowered.push_back(LowerCase(lines[i], rule));
    }
    const std::string& line(std::size_t i) const { return lowered.empty() ? lines[i] : lowered[i]; }
};

Candidates ScanLines(const Compared& compared, const WordRules& rules, Folding folding)
{
    const bool utf8 = rules.unicode();
    const std::vector<std::string>& lines = compared.lines;
    const std::string& typedText = compared.typedText;
    const std::string& typed = compared.typed;
    Candidates found;
    int exactLikeness = -1;  // -1: the exact line covers the typed text but is longer
    const int typedLength = compared.typedLength;
    for (std::size_t i = 0; i < lines.size() && i < kBestLineScan; ++i) {
        bool equal = false;
        const std::string& line = compared.line(i);
        const int matched = MatchTypedBy(line, typed, compared.pattern, &equal, rules, folding);
        const int index = static_cast<int>(i);
        if (equal || (matched == typedLength && typedLength > 0)) {
            // A later equal line replaces the exact line, unless that one is nearer the
            // typed text itself: the word typed in full is selected, not another word
            // that differs from it only in characters the comparison skips.
            const int likeness = equal ? Likeness(lines[i], typedText, rules) : -1;
            if (found.exact < 0 || (equal && likeness >= exactLikeness)) {
                found.exact = index;
                exactLikeness = likeness;
            }
            continue;
        }
        const auto lineLength =
            static_cast<int>(utf8 ? utf8_char_count(line.c_str()) : line.size());
        if (matched == typedLength - 1 && matched == lineLength)
            found.near = index;
        if (matched > found.longest) {
            found.longest = matched;
            found.partial = index;
        }
    }
    return found;
}

} // namespace

int MatchTyped(const std::string& line, const std::string& typed, bool* equal, WordRule rule)
{
    return MatchTypedBy(line, typed, HasPatternCharacter(typed), equal, WordRules(rule),
                        Folding::kFolded);
}

int BestLine(const std::vector<std::string>& lines, const std::string& typedText, WordRule rule)
{
    const WordRules rules(rule);
    // A letter typed with its accent means that letter's words ("\u00E4r" the words of
    // "\u00C4rger", not "arg" before them): lines compared as typed come first, and the
    // folded comparison, which finds "c\u0153ur" for "coeur", only where they fall short.
    const Compared compared(lines, typedText, rule);
    const Candidates asTyped = ScanLines(compared, rules, Folding::kAsTyped);
    if (asTyped.exact >= 0)
        return asTyped.exact;
    const Candidates folded = ScanLines(compared, rules, Folding::kFolded);
    if (folded.exact >= 0)
        return folded.exact;
    if (asTyped.near >= 0)
        return asTyped.near;
    if (folded.near >= 0)
        return folded.near;
    return folded.longest > asTyped.longest ? folded.partial : asTyped.partial;
}

std::vector<std::string> SplitWordList(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return pieces;
}
