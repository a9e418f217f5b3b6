// adv_query.cpp: checking, composing and highlighting advanced queries.
#include "app/pages/adv_query.h"

#include <algorithm>
#include <cctype>

#include "app/pages/basic_match.h"
#include "engine/query.h"

namespace {

using namespace querymask;

// Strips only spaces, not tabs, from both ends: "  ab c " gives first 2 and last 5, so substr(2,
// 4) yields "ab c"; text with no other character gives an empty string.
std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// Splits text at "=&|!()" into tokens, checking each against mask, the bits of what may come next.
// A label set with "=" stays for later words until another "=": with currentLabel "L", "a=x&(y)"
// gives "a=x", "&", "(", "a=y", ")".
QueryCheck CheckQueryText(const std::string& text, const std::string& currentLabel)
{
    QueryCheck check;
    int mask = kAfterAndOr;
    // Counts "=" labels not yet followed by a word; a second "=" before a word fails.
    int pending = 0;
    int depth = 0;
    std::string label = currentLabel;
    std::size_t cursor = 0;
    // Returns a copy of check with the error, the beep flag and the depth reached so far; ok stays
    // false.
    const auto fail = [&check, &depth](const std::string& error, bool beep) {
        check.error = error;
        check.beep = beep;
        check.depth = depth;
        return check;
    };
    while (cursor < text.size()) {
        const std::string rest = text.substr(cursor);
        std::size_t p = rest.find_first_of("=&|!()");
        if (p == std::string::npos)
            p = rest.size();
        if (p < rest.size() && rest[p] == '=') {
            if ((mask & kWord) == 0 || pending > 0)
                return fail("Error in search text with multiple adds", true);
            // The label is taken untrimmed, and "=" at the cursor gives an empty label.
            label = rest.substr(0, p);
            cursor += p + 1;
            ++pending;
            continue;
        }
        if (p == 0) {
            const char op = rest[0];
            const int bit = op == '!'   ? kNot
                            : op == '&' ? kAnd
                            : op == '|' ? kOr
                            : op == '(' ? kOpen
                                        : kClose;
            if ((mask & bit) == 0)
                return fail(std::string("Error in search text with ") + op, false);
            check.tokens.emplace_back(1, op);
            if (op == '!')
                mask = kStart;
            else if (op == '&' || op == '|')
                mask = kAfterAndOr;
            else if (op == '(') {
                if (++depth > kDeepestParentheses)
                    return fail(
                        "Unable to do Search: the parentheses are nested too deeply (at most " +
                            std::to_string(kDeepestParentheses) + ").",
                        true);
                mask = kStart;
            } else {
                // A ")" with nothing open leaves depth at 0 instead of going negative.
                depth = std::max(0, depth - 1);
                mask = AfterTerm(depth);
            }
            ++cursor;
            continue;
        }
        // Runs of spaces between operators give no token and leave the mask as it was; cursor
        // still moves past them, so the loop always advances.
        const std::string word = Trim(rest.substr(0, p));
        if (!word.empty()) {
            if ((mask & kWord) == 0)
                return fail("Error in search text with =", true);
            check.tokens.push_back(label + "=" + word);
            mask = AfterTerm(depth);
            pending = 0;
        }
        cursor += p;
    }
    check.mask = mask;
    check.depth = depth;
    // Text that ends where a search can't yet run, such as after "&" or "(", or empty text, fails
    // here after mask and depth are stored.
    if ((mask & kSearch) == 0)
        return fail("Unable to do Search", true);
    check.ok = true;
    return check;
}

// Rebuilds the state CheckQueryText would reach after these tokens, so checking can go on from
// them; depth is written even for an empty list, and unmatched ")" are clamped at 0 as there.
int MaskAfterTokens(const std::vector<std::string>& tokens, int* depth)
{
    int open = 0;
    for (const std::string& token : tokens)
        open = token == "(" ? open + 1 : token == ")" ? std::max(0, open - 1) : open;
    *depth = open;
    if (tokens.empty())
        return kAfterAndOr;
    const std::string& last = tokens.back();
    if (last == "&" || last == "|")
        return kAfterAndOr;
    if (last == "!" || last == "(")
        return kStart;
    return AfterTerm(open);
}

// Turns each "label=word" token back into the engine's name by index in labels and names, and
// joins all tokens with no separator: "Title=Cat" with labels {"Title"} and names {"ti"} becomes
// "ti=Cat".
std::string ComposeQuery(const std::vector<std::string>& tokens,
                         const std::vector<std::string>& labels,
                         const std::vector<std::string>& names, WordRule rule)
{
    std::string query;
    for (std::string line : tokens) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            const std::string before = LowerCase(line.substr(0, equals), rule);
            // Only the first label found in the text before "=" is replaced; empty labels are
            // skipped, and entries past the shorter list are ignored.
            for (std::size_t i = 0; i < labels.size() && i < names.size(); ++i) {
                const std::size_t at = before.find(LowerCase(labels[i], rule));
                if (labels[i].empty() || at == std::string::npos)
                    continue;
                line.replace(at, labels[i].size(), names[i]);
                // For the name "va" the whole token, word included, goes through LowerCase.
                if (names[i] == "va")
                    line = LowerCase(line, rule);
                break;
            }
        }
        query += line;
    }
    return query;
}

// Collects the words after "=" whose code is one of the six in kCodes: "df=Cat&(zz=x)|aq=b" gives
// the words of "Cat" and "b", each through LowerCase.
std::vector<std::string> CollectHighlightWords(const std::string& query, WordRule rule)
{
    static const std::vector<std::string> kCodes = {"df", "vi", "aq", "sy", "sl", "us"};
    std::vector<std::string> words;
    std::size_t start = 0;
    // The "<=" lets an empty query run once and reach the break.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find_first_of("&|!()", start), query.size());
        const std::string piece = query.substr(start, end - start);
        start = end + 1;
        if (Trim(piece).empty()) {
            if (end == query.size())
                break;
            continue;
        }
        const std::size_t equals = piece.find('=');
        // The first non-blank piece without "=" ends the collection, and pieces after it are not
        // read.
        if (equals == std::string::npos)
            break;
        const std::string code = Trim(piece.substr(0, equals));
        if (std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end())
            words.push_back(LowerCase(Trim(piece.substr(equals + 1)), rule));
        if (end == query.size())
            break;
    }
    return words;
}

// Splits a composed query back into tokens, mapping each name to the label at its index: with
// names {"ti","va"} and labels {"Title","Body"}, "ti=Cat&zz=x" gives "Title=Cat", "&", "Title=x".
std::vector<std::string> QueryTokens(const std::string& query,
                                     const std::vector<std::string>& labels,
                                     const std::vector<std::string>& names)
{
    // Gives an empty label where labels has no entry at that index.
    const auto labelAt = [&labels](std::size_t position) {
        return position < labels.size() ? labels[position] : std::string();
    };
    std::vector<std::string> tokens;
    std::size_t cursor = 0;
    while (cursor < query.size()) {
        const std::size_t end = std::min(query.find_first_of("&|!()", cursor), query.size());
        if (end == cursor) {
            tokens.emplace_back(1, query[cursor]);
            ++cursor;
            continue;
        }
        // Every term moves the cursor on to the next operator, also one without "=" (such
        // as a basic page's word shown here): it stands under the first search type.
        const std::string term = query.substr(cursor, end - cursor);
        cursor = end;
        if (Trim(term).empty())
            continue;
        const std::size_t equals = term.find('=');
        if (equals == std::string::npos) {
            tokens.push_back(labelAt(0) + "=" + term);
            continue;
        }
        const std::string name = term.substr(0, equals);
        const auto found = std::find(names.begin(), names.end(), name);
        // A name not in names, compared untrimmed, falls back to the first label.
        const std::size_t position =
            found == names.end() ? 0 : static_cast<std::size_t>(found - names.begin());
        tokens.push_back(labelAt(position) + "=" + term.substr(equals + 1));
    }
    return tokens;
}
