// body_text.cpp: paragraphs, cross references, IPA and literal characters.
#include "tools/dictimport/body_text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <utility>

#include "tools/demodict/ipa.h"
#include "tools/dictimport/charset.h"
#include "tools/dictimport/markup.h"
#include "vkochar/cp1252.h"

namespace dictimport {
namespace {

// Stands in a paragraph for the IPA taken from the first line.
constexpr char32_t kIpaMark = kMarkBase;
// The shortest wrap width assumed: lines this long or longer were wrapped by a tool.
constexpr std::size_t kLeastWrapWidth = 60;

bool is_blank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\r';
}

std::size_t indent_of(std::u32string_view line)
{
    std::size_t column = 0;
    for (const char32_t c : line) {
        if (c == U' ')
            ++column;
        else if (c == U'\t')
            column = (column / 8 + 1) * 8;
        else
            break;
    }
    return column;
}

bool is_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool is_ascii_lower(char32_t c)
{
    return c >= U'a' && c <= U'z';
}

// "1.", "12)", "3:", "(a)", "(iv)" followed by a blank or the end; also one behind a part of
// speech, as WordNet opens each part's first sense ("n 1:", "adj 1:").
bool is_sense_number(std::u32string_view line)
{
    std::size_t i = 0;
    std::size_t label = 0;
    while (label < line.size() && label <= 4 && is_ascii_lower(line[label]))
        ++label;
    if (label > 0 && label <= 4 && label + 1 < line.size() && line[label] == U' ' &&
        is_digit(line[label + 1])) {
        std::size_t end = label + 1;
        while (end < line.size() && is_digit(line[end]))
            ++end;
        return end < line.size() && line[end] == U':' &&
               (end + 1 == line.size() || is_blank(line[end + 1]));
    }
    if (!line.empty() && line[0] == U'(') {
        i = 1;
        while (i < line.size() && i <= 5 && line[i] != U')' && !is_blank(line[i]))
            ++i;
        if (i == 1 || i >= line.size() || line[i] != U')')
            return false;
        ++i;
    } else {
        while (i < line.size() && is_digit(line[i]))
            ++i;
        if (i == 0 || i > 3 || i >= line.size() ||
            (line[i] != U'.' && line[i] != U')' && line[i] != U':'))
            return false;
        ++i;
    }
    return i == line.size() || is_blank(line[i]);
}

bool is_note(std::u32string_view line)
{
    for (const std::u32string_view prefix : {U"Note:", U"Note.", U"Syn.", U"Syn:", U"Usage:"})
        if (line.starts_with(prefix))
            return true;
    return false;
}

bool is_quote_mark(char32_t c)
{
    return c == U'"' || c == U'\u201C' || c == U'\u201E' || c == U'\u00AB' || c == U'\u2018';
}

bool ends_sentence(std::u32string_view line)
{
    if (line.empty())
        return true;
    const char32_t last = line.back();
    return last == U'.' || last == U':' || last == U'!' || last == U'?' || last == U';';
}

std::size_t first_word_length(std::u32string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && !is_blank(text[n]))
        ++n;
    return n;
}

void put_literal(unsigned char byte, std::string* out)
{
    // Bytes below 0x20 are the display's style, font and colour codes, and '~' the entry
    // word or a hidden sound key: escaped, each is just its character.
    if (byte < 0x20 || byte == '~' || byte == 0x7F)
        out->push_back(kLiteral);
    out->push_back(static_cast<char>(byte));
}

// Windows-1252 of c, '?' (counted) when it has none; or its UTF-8. ASCII, most of a text, is
// the same byte in both and is written without the code page's look-up.
inline void put_character(char32_t c, BodyText* body, bool utf8)
{
    if (c < 0x80) {
        if (c == U'\t')
            c = U' ';
        if (c != U' ')
            ++body->kept;
        put_literal(static_cast<unsigned char>(c), &body->display);
        return;
    }
    if (utf8) {
        ++body->kept;
        vkochar::utf8::append(body->display, c);
        return;
    }
    const int byte = vkochar::cp1252::from_unicode(c);
    if (byte < 0) {
        ++body->replaced;
        ++body->scripts[script_name(c)];
        body->display.push_back(stand_in(c));
        return;
    }
    ++body->kept;
    put_literal(static_cast<unsigned char>(byte), &body->display);
}

// Whether c is an ASCII character the display shows as its own byte, and no '{' that may
// open a cross reference.
bool is_plain_ascii(char32_t c)
{
    return c >= 0x20 && c < 0x7F && c != U'~' && c != U'{';
}

// Characters that are all plain ASCII, written as their bytes at once.
void put_plain_ascii(std::u32string_view run, BodyText* body)
{
    const std::size_t at = body->display.size();
    body->display.resize(at + run.size());
    char* out = body->display.data() + at;
    std::size_t blanks = 0;
    for (const char32_t c : run) {
        *out++ = static_cast<char>(c);
        blanks += c == U' ' ? 1 : 0;
    }
    body->kept += run.size() - blanks;
}

// A cross reference's target as the cross-reference search keeps it: without styles, each
// run of blanks and line ends one blank, none at either end.
std::string collapse_blanks(std::u32string_view text, bool utf8)
{
    std::string out;
    out.reserve(text.size());
    // A blank is written only before the next character, so that none ends the target.
    bool blank = false;
    for (const char32_t c : text) {
        if (is_style_mark(c))
            continue;
        if (is_blank(c) || c == U'\n') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out.push_back(' ');
        blank = false;
        if (utf8) {
            vkochar::utf8::append(out, c);
        } else {
            const int byte = vkochar::cp1252::from_unicode(c);
            out.push_back(byte < 0 ? stand_in(c) : static_cast<char>(byte));
        }
    }
    return out;
}

// A paragraph as the joining found it: where its text lies in the joined text, the indent
// of its first line, how many lines it joins, whether it is a preformatted line, and the
// blanks that verse sets before its text.
struct Paragraph {
    std::size_t at = 0;
    std::size_t size = 0;
    std::size_t indent = 0;
    std::size_t lines = 0;
    bool preformatted = false;
    std::size_t blanks = 0;
};

// The paragraphs of a text, their texts one after another in one string, so that joining
// copies each character once and allocates little.
struct Joined {
    std::u32string text;
    std::vector<Paragraph> paragraphs;

    std::u32string_view text_of(const Paragraph& paragraph) const
    {
        return std::u32string_view(text).substr(paragraph.at, paragraph.size);
    }
};

bool is_box_drawing(char32_t c)
{
    return c >= 0x2500 && c <= 0x257F;
}

// Whether a gap of two blanks after line[0, end) ends a sentence, as typists set two blanks
// after a full stop: the text before it ends in '.', '!', '?' or ':', maybe behind a closing
// quotation mark or parenthesis.
bool sentence_gap(std::u32string_view line, std::size_t end)
{
    while (end > 0 &&
           (line[end - 1] == U')' || line[end - 1] == U'"' || line[end - 1] == U'\u201D' ||
            line[end - 1] == U'\u2019' || line[end - 1] == U'\'' || line[end - 1] == U']'))
        --end;
    if (end == 0)
        return false;
    const char32_t last = line[end - 1];
    return last == U'.' || last == U'!' || last == U'?' || last == U':';
}

// A line of a text as the joining reads it.
struct Line {
    std::u32string_view text; // without its trailing blanks; empty for a blank line
    std::size_t lead = 0;     // the blanks before its first character
    std::size_t indent = 0;   // the column its first character stands in
    // Laid out by columns: it draws with box-drawing characters, or sets text apart by a gap
    // after its start: three blanks or more (ASCII art, aligned columns), or two that end no
    // sentence (columns set two apart).
    bool column = false;
    bool box = false; // it draws with box-drawing characters
    // Its first and last brace ('{' or '}'), 0 for none: whether it closes a cross reference
    // that a line before it opened, and whether it leaves one open.
    char32_t first_brace = 0;
    char32_t last_brace = 0;
    // Drawn line for line: the least indent of its block; npos for a line that is not.
    std::size_t least = std::u32string::npos;

    bool blank() const { return text.empty(); }
    std::u32string_view content() const { return text.substr(lead); }
};

// The lines of a text, each read in one pass over its characters; width gets the longest
// line's length when it is past the least wrap width.
std::vector<Line> read_lines(std::u32string_view text, std::size_t* width)
{
    std::vector<Line> lines;
    lines.reserve(16);
    for (std::size_t at = 0; at <= text.size();) {
        Line line;
        bool started = false;
        std::size_t last = at; // past the last character that is no blank
        std::size_t gap = 0;   // blanks since the last character that is no blank
        std::size_t end = at;
        for (; end < text.size(); ++end) {
            const char32_t c = text[end];
            if (c == U'\n')
                break;
            if (is_blank(c)) {
                gap += started ? 1 : 0;
                continue;
            }
            if (!started) {
                started = true;
                line.lead = end - at;
            } else if (gap >= 2 && !line.column) {
                line.column = gap >= 3 || !sentence_gap(text.substr(at, end - at), end - at - gap);
            }
            gap = 0;
            // Letters, digits and most punctuation come before the braces.
            if (c >= U'{') {
                if (c == U'{' || c == U'}') {
                    line.first_brace = line.first_brace == 0 ? c : line.first_brace;
                    line.last_brace = c;
                }
                line.box = line.box || is_box_drawing(c);
            }
            // The rest of a word, most of a line, changes nothing of the above.
            while (end + 1 < text.size() && text[end + 1] > U' ' && text[end + 1] < U'{')
                ++end;
            last = end + 1;
        }
        line.text = text.substr(at, last - at);
        line.indent = indent_of(line.text);
        line.column = line.column || line.box;
        *width = std::max(*width, line.text.size());
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Marks the lines drawn line for line with the least indent of their block. Such lines are
// every line of a block (lines between blank lines) that draws a box, or in which most
// lines, two at least, are laid out by columns.
void mark_preformatted(std::vector<Line>* lines)
{
    for (std::size_t first = 0; first < lines->size();) {
        if ((*lines)[first].blank()) {
            ++first;
            continue;
        }
        std::size_t end = first;
        std::size_t columns = 0;
        std::size_t least = SIZE_MAX;
        bool box = false;
        for (; end < lines->size() && !(*lines)[end].blank(); ++end) {
            const Line& line = (*lines)[end];
            columns += line.column ? 1 : 0;
            box = box || line.box;
            least = std::min(least, line.indent);
        }
        if (box || (columns >= 2 && 2 * columns >= end - first))
            for (std::size_t n = first; n < end; ++n)
                (*lines)[n].least = least;
        first = end;
    }
}

// A preformatted line behind the preformatted mark, added to out: its indent beyond its
// block's least indent and its tabs as blanks, so that its columns stay where they stood.
void add_preformatted_line(std::u32string_view line, std::size_t least, std::u32string* out)
{
    out->push_back(kPreformattedMark);
    std::size_t column = 0;
    for (const char32_t c : line) {
        const std::size_t width = c == U'\t' ? 8 - column % 8 : 1;
        for (std::size_t k = 0; k < width; ++k, ++column)
            if (column >= least)
                out->push_back(c == U'\t' ? U' ' : c);
    }
}

// freedict's example: a quotation and its translation after a dash ("Übung macht den
// Meister."  - Practice makes perfect.), on a line of its own. freedict sets one or two
// blanks between the quotation and its dash.
bool is_example(std::u32string_view line)
{
    if (line.empty() || !is_quote_mark(line[0]))
        return false;
    for (std::size_t close = 1; close + 3 < line.size(); ++close) {
        const char32_t mark = line[close];
        const bool closes = is_quote_mark(mark) || mark == U'\u201D' || mark == U'\u00BB';
        if (!closes || line[close + 1] != U' ')
            continue;
        std::size_t dash = close + 1;
        while (dash < line.size() && line[dash] == U' ')
            ++dash;
        if (dash + 1 < line.size() && (line[dash] == U'-' || line[dash] == U'\u2013') &&
            line[dash + 1] == U' ')
            return true;
    }
    return false;
}

// Whether a line that ends in before closes a quotation: its last character is a closing
// quotation mark. Quotations one to a line (examples of use) stay lines.
bool ends_quotation(std::u32string_view before)
{
    if (before.empty())
        return false;
    const char32_t last = before.back();
    return last == U'"' || last == U'\u201D' || last == U'\u00BB';
}

// The last blank-free word of a line.
std::u32string_view last_word(std::u32string_view line)
{
    const std::size_t blank = line.find_last_of(U" \t");
    return line.substr(blank == std::u32string::npos ? 0 : blank + 1);
}

// Whether the line after before goes on with no blank between: a word broken at its hyphen
// ("cast-" and "iron"), an address broken at a slash ("http://www.wps.com/texts/codes/"
// and "index.html", "http://www.catb.org/~esr" and "/jargon/"), or a quotation or bracket
// opened at the end of the line (jargon's "installations. \u201C" and "He can't come").
bool joins_without_blank(std::u32string_view before, std::u32string_view next)
{
    if (before.size() < 2 || next.empty())
        return false;
    const auto category =
        static_cast<UCharCategory>(u_charType(static_cast<UChar32>(before.back())));
    if (category == U_START_PUNCTUATION || category == U_INITIAL_PUNCTUATION)
        return true;
    if (before.back() == U'-' && u_isalpha(static_cast<UChar32>(before[before.size() - 2])) &&
        u_isalpha(static_cast<UChar32>(next[0])))
        return true;
    const std::u32string_view word = last_word(before);
    const bool address = word.find(U"://") != std::u32string_view::npos ||
                         word.find(U"www.") != std::u32string_view::npos;
    return address && (word.back() == U'/' || next[0] == U'/');
}

// The end of a text's head block, each of whose lines stands apart (foldoc's head word and
// the name it stands for): the lines before the first blank line, when there are two or more
// and all of them start at the margin while every line after them is indented. 0 when the
// text has no such block, or when a line of it was wrapped at the width of a terminal (the
// Devil's Dictionary's first paragraph of prose).
std::size_t head_block_end(const std::vector<Line>& lines)
{
    std::size_t end = 0;
    while (end < lines.size() && !lines[end].blank()) {
        if (lines[end].indent != 0)
            return 0;
        const bool next = end + 1 < lines.size() && !lines[end + 1].blank();
        if (next && lines[end].text.size() + 1 + first_word_length(lines[end + 1].content()) >=
                        kLeastWrapWidth)
            return 0;
        ++end;
    }
    bool body = false;
    for (std::size_t n = end; n < lines.size(); ++n) {
        if (lines[n].blank())
            continue;
        if (lines[n].indent == 0)
            return 0;
        body = true;
    }
    return end >= 2 && body ? end : 0;
}

// Verse: two or more lines in a row kept apart keep their indent beyond the text's own
// (that of its joined paragraphs, else of its lines after the head line), as blanks.
void indent_verse(std::vector<Paragraph>* paragraphs)
{
    std::size_t base = SIZE_MAX;
    for (const Paragraph& p : *paragraphs)
        if (p.lines > 1)
            base = std::min(base, p.indent);
    for (std::size_t k = 1; base == SIZE_MAX && k < paragraphs->size(); ++k)
        if ((*paragraphs)[k].lines == 1 && !(*paragraphs)[k].preformatted)
            base = std::min(base, (*paragraphs)[k].indent);
    const auto single = [&](std::size_t k) {
        const Paragraph& p = (*paragraphs)[k];
        return k > 0 && p.lines == 1 && !p.preformatted;
    };
    for (std::size_t k = 1; k < paragraphs->size(); ++k) {
        const bool in_verse = single(k) && ((k + 1 < paragraphs->size() && single(k + 1)) ||
                                            single(k - 1));
        Paragraph& p = (*paragraphs)[k];
        if (in_verse && p.indent > base)
            p.blanks = p.indent - base;
    }
}

// The IPA between slashes on the first line of text, or "" when there is none.
std::u32string_view slashed_candidate(std::u32string_view text)
{
    const std::u32string_view first = text.substr(0, text.find(U'\n'));
    const std::size_t open = first.find(U'/');
    if (open == std::u32string_view::npos)
        return {};
    const std::size_t close = first.find(U'/', open + 1);
    if (close == std::u32string_view::npos || close == open + 1 || close - open > 80)
        return {};
    const std::u32string_view inside = first.substr(open + 1, close - open - 1);
    if (is_blank(inside.front()) || is_blank(inside.back()))
        return {};
    return inside;
}

Joined join(std::u32string_view text)
{
    std::size_t width = kLeastWrapWidth;
    std::vector<Line> lines = read_lines(text, &width);
    mark_preformatted(&lines);
    // The head line, when it gives the word's IPA (taken out by format_body), is the head
    // line alone: a long one would take the translation onto it.
    const bool head_line_apart = slashed_candidate(text) == std::u32string_view(&kIpaMark, 1);
    const std::size_t head_lines = head_block_end(lines);

    Joined joined;
    std::u32string& out = joined.text;
    std::vector<Paragraph>& paragraphs = joined.paragraphs;
    out.reserve(text.size());
    // The paragraph being joined: its text is out's from current.at on.
    Paragraph current;
    std::size_t next_indent = 0; // the indent of the paragraph's second line
    // Whether the paragraph so far leaves a cross reference open ("{branding"): its last
    // brace is a '{'.
    bool reference_open = false;
    const Line* previous = nullptr;
    const Line* first_line = nullptr;
    const auto flush = [&] {
        if (current.lines != 0) {
            current.size = out.size() - current.at;
            paragraphs.push_back(current);
        }
        current = Paragraph{};
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        if (line.blank()) {
            flush();
            if (!paragraphs.empty() && paragraphs.back().size != 0)
                paragraphs.push_back(Paragraph{out.size()});
            previous = nullptr;
            continue;
        }
        if (first_line == nullptr)
            first_line = &line;
        if (line.least != std::u32string::npos) {
            flush();
            const std::size_t at = out.size();
            add_preformatted_line(line.text, line.least, &out);
            paragraphs.push_back(Paragraph{at, out.size() - at, 0, 1, true});
            previous = nullptr;
            continue;
        }
        const std::u32string_view content = line.content();
        const std::size_t indent = line.indent;
        const bool goes_on = current.lines != 0 && previous != nullptr;
        bool fresh = !goes_on || n < head_lines || is_sense_number(content) || is_note(content) ||
                     is_example(content) || (head_line_apart && previous == first_line);
        if (!fresh) {
            const std::u32string_view before = previous->content();
            // A line that ended well before the wrap width ended where its writer meant.
            const bool full =
                10 * (previous->text.size() + 1 + first_word_length(content)) > 8 * width;
            fresh = !full || (is_quote_mark(content[0]) && ends_sentence(before)) ||
                    (is_quote_mark(content[0]) && ends_quotation(before)) ||
                    (current.lines == 1 ? indent < current.indent : indent != next_indent);
        }
        // A cross reference that a line opens goes on with the line that closes it before it
        // opens another ("iron}]").
        if (goes_on && reference_open && line.first_brace == U'}')
            fresh = false;
        if (fresh) {
            flush();
            current = Paragraph{out.size(), 0, indent, 1, false};
            reference_open = false;
        } else {
            if (current.lines == 1)
                next_indent = indent;
            if (!joins_without_blank(previous->content(), content))
                out.push_back(U' ');
            ++current.lines;
        }
        out.append(content);
        if (line.last_brace != 0)
            reference_open = line.last_brace == U'{';
        previous = &line;
    }
    flush();
    while (!paragraphs.empty() && paragraphs.back().size == 0)
        paragraphs.pop_back();
    indent_verse(&paragraphs);
    return joined;
}

} // namespace

std::vector<std::u32string> join_paragraphs(const std::u32string& text)
{
    const Joined joined = join(text);
    std::vector<std::u32string> texts;
    texts.reserve(joined.paragraphs.size());
    for (const Paragraph& paragraph : joined.paragraphs) {
        std::u32string& paragraph_text = texts.emplace_back(paragraph.blanks, U' ');
        paragraph_text.append(joined.text_of(paragraph));
    }
    return texts;
}

std::u32string ipa_candidate(const std::u32string& text)
{
    return std::u32string(slashed_candidate(text));
}

namespace {

bool holds_ipa_letter(std::u32string_view candidate)
{
    for (const char32_t c : candidate) {
        // A letter of Western Europe (é, ö, ·) is a respelling's; the code page's other
        // letters and marks are IPA's.
        if (c < 0x100)
            continue;
        for (const char32_t ipa : demodict::kIpaCodePage)
            if (ipa != 0 && ipa == c)
                return true;
    }
    return false;
}

} // namespace

bool looks_like_ipa(const std::u32string& candidate)
{
    return holds_ipa_letter(candidate);
}

namespace {

// The IPA spans between slashes of text, each (start, length) inside its slashes.
std::vector<std::pair<std::size_t, std::size_t>> ipa_spans(std::u32string_view text)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t open = text.find(U'/'); open != std::u32string_view::npos;) {
        const std::size_t close = text.find_first_of(U"/\n", open + 1);
        if (close == std::u32string_view::npos)
            break;
        if (text[close] == U'\n') {
            open = text.find(U'/', close);
            continue;
        }
        const std::u32string_view inside = text.substr(open + 1, close - open - 1);
        if (close - open > 1 && close - open <= 80 && !is_blank(inside.front()) &&
            !is_blank(inside.back()) && holds_ipa_letter(inside)) {
            spans.emplace_back(open + 1, close - open - 1);
            open = text.find(U'/', close + 1);
        } else {
            open = close;
        }
    }
    return spans;
}

// The display byte of a style mark.
char style_byte(char32_t mark)
{
    if (mark > kMarkWritten)
        return static_cast<char>(mark - kMarkWrittenText);
    switch (mark) {
    case kMarkBold: return '\x02';
    case kMarkItalic: return '\x03';
    case kMarkSmallCaps: return kSmallStyle;
    case kMarkSuperscript: return '\x05';
    case kMarkSubscript: return '\x06';
    case kMarkWritten: return kWrittenStyle;
    default: return kPlainStyle;
    }
}

// A cross reference "{target}" as a link to its entry: the link's marks around its text in
// the reference style, the text without the blanks a line break left inside the braces. In a
// preformatted line the braces' columns stay, as blanks.
void put_reference(std::u32string_view target, bool preformatted, bool utf8, BodyText* body)
{
    std::size_t first = 0;
    std::size_t last = target.size();
    while (first < last && (is_blank(target[first]) || target[first] == U'\n'))
        ++first;
    while (last > first && (is_blank(target[last - 1]) || target[last - 1] == U'\n'))
        --last;
    if (preformatted)
        body->display.push_back(' ');
    body->display += kLinkOpen;
    body->display.push_back(kReferenceStyle);
    // A link's own styles (a coloured link) stay styles.
    for (std::size_t k = first; k < last; ++k) {
        if (is_style_mark(target[k]))
            body->display.push_back(style_byte(target[k]));
        else
            put_character(target[k], body, utf8);
    }
    body->display.push_back(kPlainStyle);
    body->display += kLinkClose;
    if (preformatted)
        body->display.push_back(' ');
    body->references.push_back(collapse_blanks(target, utf8));
}

// The lines of a text whose line ends are meant, each a paragraph; blank lines in a row
// are one empty paragraph. A line keeps the blanks it is indented by (Littré sets its
// figurative senses four blanks in), a tab as the blanks to the next multiple of eight.
Joined meant_lines(std::u32string_view text)
{
    Joined joined;
    std::u32string& out = joined.text;
    std::vector<Paragraph>& paragraphs = joined.paragraphs;
    out.reserve(text.size());
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find(U'\n', at);
        if (end == std::u32string_view::npos)
            end = text.size();
        std::size_t first = at;
        while (first < end && is_blank(text[first]))
            ++first;
        std::size_t last = end;
        while (last > first && is_blank(text[last - 1]))
            --last;
        const std::size_t indent = first < last ? indent_of(text.substr(at, first - at)) : 0;
        at = end + 1;
        const std::size_t size = indent + (last - first);
        if (size == 0 && (paragraphs.empty() || paragraphs.back().size == 0))
            continue;
        paragraphs.push_back(Paragraph{out.size(), size, 0, 1, false});
        out.append(indent, U' ');
        out.append(text.substr(first, last - first));
    }
    while (!paragraphs.empty() && paragraphs.back().size == 0)
        paragraphs.pop_back();
    return joined;
}

} // namespace

BodyText format_body(const std::u32string& text, bool ipa, bool lines_meant, bool utf8)
{
    BodyText body;
    std::u32string with_ipa_marks;
    std::vector<std::u32string> ipa_texts; // each span's IPA, in order
    if (ipa) {
        // The first line's IPA is the entry's pronunciation; every span shows in the
        // phonetic font. A style inside the slashes is no part of the pronunciation. The
        // text is copied once, each span as one kIpaMark.
        body.ipa = encode_utf8(without_marks(slashed_candidate(text)));
        const std::size_t first_line_end = std::min(text.find(U'\n'), text.size());
        std::size_t copied = 0;
        for (const auto& [start, length] : ipa_spans(text)) {
            // IPA that names another language's letters stands for no reading (freedict's
            // espeak-made "(en)tʃˈaɪniːz(ja)lˈe̞tə" for a kanji): the first line's next span
            // of IPA, the reading the dictionary gives in kana, is the pronunciation.
            if (!reads_in_one_language(body.ipa) && start < first_line_end) {
                const std::string reading =
                    encode_utf8(without_marks(std::u32string_view(text).substr(start, length)));
                if (reads_in_one_language(reading))
                    body.ipa = reading;
            }
            with_ipa_marks.append(text, copied, start - copied);
            with_ipa_marks.push_back(kIpaMark);
            ipa_texts.push_back(without_marks(std::u32string_view(text).substr(start, length)));
            copied = start + length;
        }
        with_ipa_marks.append(text, copied);
        if (!reads_in_one_language(body.ipa))
            body.ipa.clear();
    }
    const std::u32string& source = ipa ? with_ipa_marks : text;
    std::size_t next_ipa = 0;
    const Joined joined = lines_meant ? meant_lines(source) : join(source);
    // About a byte a character, with room for a few links' codes.
    body.display.reserve(source.size() + source.size() / 8 + 16);
    for (std::size_t p = 0; p < joined.paragraphs.size(); ++p) {
        if (p > 0)
            body.display.push_back('\n');
        const std::size_t blanks = joined.paragraphs[p].blanks;
        const std::u32string_view paragraph = joined.text_of(joined.paragraphs[p]);
        // A preformatted line is set in the monospace font, every character in its column.
        const bool preformatted =
            blanks == 0 && !paragraph.empty() && paragraph[0] == kPreformattedMark;
        if (preformatted)
            body.display.push_back(kMonospaceFont);
        body.display.append(blanks, ' ');
        // The next '{' and '}' past a '{', each looked for again only once passed, so that a
        // paragraph of many braces is read in one pass.
        std::size_t next_open = 0;
        std::size_t next_close = 0;
        for (std::size_t i = preformatted ? 1 : 0; i < paragraph.size(); ++i) {
            const char32_t c = paragraph[i];
            if (is_plain_ascii(c)) {
                std::size_t end = i + 1;
                while (end < paragraph.size() && is_plain_ascii(paragraph[end]))
                    ++end;
                put_plain_ascii(paragraph.substr(i, end - i), &body);
                i = end - 1;
                continue;
            }
            if (is_style_mark(c)) {
                body.display.push_back(style_byte(c));
                continue;
            }
            if (c == kIpaMark && next_ipa < ipa_texts.size()) {
                const std::u32string& span = ipa_texts[next_ipa++];
                body.display.push_back(kPhoneticFont);
                body.display += ipa_text(encode_utf8(span), utf8);
                body.display.push_back(kTextFont);
                body.kept += span.size();
                continue;
            }
            if (c == U'{') {
                if (next_close != std::u32string_view::npos && next_close <= i)
                    next_close = paragraph.find(U'}', i + 1);
                if (next_open != std::u32string_view::npos && next_open <= i)
                    next_open = paragraph.find(U'{', i + 1);
                const std::size_t close = next_close;
                const std::size_t nested = next_open;
                if (close != std::u32string_view::npos && close > i + 1 && nested > close) {
                    put_reference(paragraph.substr(i + 1, close - i - 1), preformatted, utf8,
                                  &body);
                    i = close;
                    continue;
                }
            }
            // A soft hyphen fills a column of a preformatted line, as its writer counted it;
            // shaped as UTF-8 it would take no room and pull the rest of the line left.
            if (preformatted && utf8 && c == U'\u00AD') {
                body.display.push_back('-');
                continue;
            }
            put_character(c, &body, utf8);
        }
        if (preformatted)
            body.display.push_back(kTextFont);
    }
    return body;
}

bool reads_in_one_language(std::string_view ipa)
{
    // espeak-ng writes the language it switches to in parentheses, "(en)"; IPA has none.
    return ipa.find('(') == std::string_view::npos;
}

std::string ipa_text(const std::string& ipa_utf8, bool utf8)
{
    std::string out;
    for (const char byte : utf8 ? ipa_utf8 : demodict::encode_ipa(ipa_utf8))
        put_literal(static_cast<unsigned char>(byte), &out);
    return out;
}

std::string literal_word(const std::string& cp1252)
{
    std::string out;
    for (const char c : cp1252) {
        if (c == '.')
            out.push_back(kLiteral);
        put_literal(static_cast<unsigned char>(c), &out);
    }
    return out;
}

void for_each_text_word(std::string_view text, const std::function<void(std::string_view)>& take)
{
    std::string word;
    const auto alnum = [](char c) { return is_cp1252_alnum(static_cast<unsigned char>(c)); };
    for (std::size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : ' ';
        if (c == kWrittenStyle) {
            // A colour's, underline's or size's letters are no words.
            i = std::min(text.find(kWrittenStyle, i + 1), text.size());
            c = ' ';
        }
        if (alnum(c)) {
            word.push_back(
                static_cast<char>(vkochar::cp1252::to_lower(static_cast<unsigned char>(c))));
            continue;
        }
        // An apostrophe or a hyphen between two letters or digits belongs to the word.
        if ((c == '\'' || c == '-') && !word.empty() && i + 1 < text.size() && alnum(text[i + 1])) {
            word.push_back(c);
            continue;
        }
        if (!word.empty())
            take(word);
        word.clear();
    }
}

} // namespace dictimport

namespace dictimport {

void for_each_unicode_text_word(std::string_view utf8,
                                const std::function<void(std::string_view)>& take)
{
    // A word whose characters are all written as themselves is handed over in place; one
    // holding a byte that is no UTF-8, or a C1 control standing for a Windows-1252
    // character, is written out as the characters decode_text reads.
    // Most words are handed over in place: their characters are gathered only from the first
    // that is not written as itself, the ones before it read again then.
    std::size_t start = 0;
    std::size_t end = 0;
    bool in_place = true;
    std::u32string word;
    const auto finish = [&] {
        if (end > start)
            take(in_place ? utf8.substr(start, end - start) : std::string_view(encode_utf8(word)));
        start = end = 0;
        in_place = true;
        word.clear();
    };
    const auto add = [&](std::size_t from, std::size_t to, char32_t c, bool as_written) {
        if (end == start)
            start = from;
        if (in_place && !as_written) {
            word = decode_text(utf8.substr(start, from - start));
            in_place = false;
        }
        end = to;
        if (!in_place)
            word.push_back(c);
    };
    // ASCII, most of a text, is read here without the calls that decode the rest.
    const auto next_character = [&utf8](std::size_t* i, bool* as_written) -> char32_t {
        const auto byte = static_cast<unsigned char>(utf8[*i]);
        if (byte < 0x80) {
            ++*i;
            return byte;
        }
        return read_character(utf8, i, as_written);
    };
    const auto word_character = [](char32_t c) {
        if (c < 0x80)
            return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        return is_unicode_word_character(c);
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t from = i;
        bool as_written = true;
        char32_t c = next_character(&i, &as_written);
        // A colour's, underline's or size's letters are no words, nor the phonetic font's
        // bytes, which are its own code page's. The closing byte is ASCII, which no
        // character of more bytes holds.
        if (c == static_cast<char32_t>(kWrittenStyle) ||
            c == static_cast<char32_t>(kPhoneticFont)) {
            const char close =
                c == static_cast<char32_t>(kWrittenStyle) ? kWrittenStyle : kTextFont;
            i = std::min(utf8.find(close, i), utf8.size() - 1) + 1;
            c = U' ';
        }
        if (word_character(c)) {
            add(from, i, c, as_written);
            continue;
        }
        // An apostrophe or a hyphen between two letters or digits belongs to the word.
        if ((c == U'\'' || c == U'-') && end > start && i < utf8.size()) {
            std::size_t after = i;
            bool next_as_written = true;
            if (word_character(next_character(&after, &next_as_written))) {
                add(from, i, c, as_written);
                continue;
            }
        }
        finish();
    }
    finish();
}

} // namespace dictimport
