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

std::u32string_view trimmed(std::u32string_view line)
{
    std::size_t first = 0;
    while (first < line.size() && is_blank(line[first]))
        ++first;
    std::size_t last = line.size();
    while (last > first && is_blank(line[last - 1]))
        --last;
    return line.substr(first, last - first);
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

// Windows-1252 of c, '?' (counted) when it has none; or its UTF-8.
void put_character(char32_t c, BodyText* body, bool utf8)
{
    if (c == U'\t')
        c = U' ';
    if (utf8 && c >= 0x80) {
        ++body->kept;
        body->display += encode_utf8(std::u32string_view(&c, 1));
        return;
    }
    const int byte = to_cp1252(c);
    if (byte < 0) {
        ++body->replaced;
        ++body->scripts[script_name(c)];
        body->display.push_back(stand_in(c));
        return;
    }
    if (c != U' ')
        ++body->kept;
    put_literal(static_cast<unsigned char>(byte), &body->display);
}

std::string collapse_blanks(const std::u32string& text, bool utf8)
{
    std::u32string out;
    for (const char32_t c : text) {
        if (is_style_mark(c))
            continue;
        if (is_blank(c) || c == U'\n') {
            if (!out.empty() && out.back() != U' ')
                out.push_back(U' ');
            continue;
        }
        out.push_back(c);
    }
    while (!out.empty() && out.back() == U' ')
        out.pop_back();
    if (utf8)
        return encode_utf8(out);
    std::string cp;
    for (const char32_t c : out) {
        const int byte = to_cp1252(c);
        cp.push_back(byte < 0 ? stand_in(c) : static_cast<char>(byte));
    }
    return cp;
}

// A paragraph as the joining found it: its text, the indent of its first line, how many
// lines it joins, and whether it is a preformatted line.
struct Paragraph {
    std::u32string text;
    std::size_t indent = 0;
    std::size_t lines = 0;
    bool preformatted = false;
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

// Whether a line is laid out by columns: it draws with box-drawing characters, or sets text
// apart by a gap after its start: three blanks or more (ASCII art, aligned columns), or two
// that end no sentence (columns set two apart).
bool is_column_line(std::u32string_view line)
{
    std::size_t gap = 0;
    bool started = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (is_box_drawing(c))
            return true;
        if (!is_blank(c)) {
            if (started && (gap >= 3 || (gap == 2 && !sentence_gap(line, i - gap))))
                return true;
            started = true;
            gap = 0;
        } else if (started) {
            ++gap;
        }
    }
    return false;
}

// For each line drawn line for line, the least indent of its block; npos for the others.
// Such lines are every line of a block (lines between blank lines) that draws a box, or in
// which most lines, two at least, are laid out by columns.
std::vector<std::size_t> preformatted_lines(const std::vector<std::u32string_view>& lines)
{
    std::vector<std::size_t> out(lines.size(), std::u32string::npos);
    for (std::size_t first = 0; first < lines.size();) {
        if (trimmed(lines[first]).empty()) {
            ++first;
            continue;
        }
        std::size_t end = first;
        std::size_t columns = 0;
        std::size_t least = SIZE_MAX;
        bool box = false;
        while (end < lines.size() && !trimmed(lines[end]).empty()) {
            if (is_column_line(lines[end]))
                ++columns;
            box = box || std::any_of(lines[end].begin(), lines[end].end(), is_box_drawing);
            least = std::min(least, indent_of(lines[end]));
            ++end;
        }
        if (box || (columns >= 2 && 2 * columns >= end - first))
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(first),
                      out.begin() + static_cast<std::ptrdiff_t>(end), least);
        first = end;
    }
    return out;
}

// A preformatted line behind the preformatted mark: its indent beyond its block's least
// indent and its tabs as blanks, so that its columns stay where they stood.
std::u32string preformatted_line(std::u32string_view line, std::size_t least)
{
    std::u32string out(1, kPreformattedMark);
    std::size_t column = 0;
    for (const char32_t c : line) {
        const std::size_t width = c == U'\t' ? 8 - column % 8 : 1;
        for (std::size_t k = 0; k < width; ++k, ++column)
            if (column >= least)
                out.push_back(c == U'\t' ? U' ' : c);
    }
    return out;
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

// Whether a paragraph's text so far leaves a cross reference open ("{branding") that the
// next line closes before it opens another ("iron}]").
bool closes_open_reference(std::u32string_view text, std::u32string_view next)
{
    const std::size_t open = text.rfind(U'{');
    if (open == std::u32string::npos || text.find(U'}', open) != std::u32string::npos)
        return false;
    const std::size_t close = next.find(U'}');
    return close != std::u32string::npos && close < next.find(U'{');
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
std::size_t head_block_end(const std::vector<std::u32string_view>& lines)
{
    std::size_t end = 0;
    while (end < lines.size() && !trimmed(lines[end]).empty()) {
        if (indent_of(lines[end]) != 0)
            return 0;
        const bool next = end + 1 < lines.size() && !trimmed(lines[end + 1]).empty();
        if (next && lines[end].size() + 1 + first_word_length(trimmed(lines[end + 1])) >=
                        kLeastWrapWidth)
            return 0;
        ++end;
    }
    bool body = false;
    for (std::size_t n = end; n < lines.size(); ++n) {
        if (trimmed(lines[n]).empty())
            continue;
        if (indent_of(lines[n]) == 0)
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
            p.text.insert(0, p.indent - base, U' ');
    }
}

} // namespace

std::vector<std::u32string> join_paragraphs(const std::u32string& text)
{
    // Each line without its trailing blanks, seen where it lies in text.
    std::vector<std::u32string_view> lines;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find(U'\n', at);
        if (end == std::u32string::npos)
            end = text.size();
        std::u32string_view line = std::u32string_view(text).substr(at, end - at);
        while (!line.empty() && is_blank(line.back()))
            line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    std::size_t width = kLeastWrapWidth;
    for (const std::u32string_view line : lines)
        width = std::max(width, line.size());
    const std::vector<std::size_t> preformatted = preformatted_lines(lines);
    // The head line, when it gives the word's IPA (taken out by format_body), is the head
    // line alone: a long one would take the translation onto it.
    const bool head_line_apart = ipa_candidate(text) == std::u32string(1, kIpaMark);
    const std::size_t head_lines = head_block_end(lines);

    std::vector<Paragraph> paragraphs;
    Paragraph current;
    std::size_t next_indent = 0; // the indent of the paragraph's second line
    const std::u32string_view* previous = nullptr;
    const std::u32string_view* first_line = nullptr;
    const auto flush = [&] {
        if (current.lines != 0)
            paragraphs.push_back(current);
        current = Paragraph{};
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::u32string_view& line = lines[n];
        const std::u32string_view content = trimmed(line);
        if (content.empty()) {
            flush();
            if (!paragraphs.empty() && !paragraphs.back().text.empty())
                paragraphs.emplace_back();
            previous = nullptr;
            continue;
        }
        if (first_line == nullptr)
            first_line = &line;
        if (preformatted[n] != std::u32string::npos) {
            flush();
            paragraphs.push_back(Paragraph{preformatted_line(line, preformatted[n]), 0, 1, true});
            previous = nullptr;
            continue;
        }
        const std::size_t indent = indent_of(line);
        const bool goes_on = current.lines != 0 && previous != nullptr;
        bool fresh = !goes_on || n < head_lines || is_sense_number(content) || is_note(content) ||
                     is_example(content) || (head_line_apart && previous == first_line);
        if (!fresh) {
            const std::u32string_view before = trimmed(*previous);
            // A line that ended well before the wrap width ended where its writer meant.
            const bool full = 10 * (previous->size() + 1 + first_word_length(content)) > 8 * width;
            fresh = !full || (is_quote_mark(content[0]) && ends_sentence(before)) ||
                    (is_quote_mark(content[0]) && ends_quotation(before)) ||
                    (current.lines == 1 ? indent < current.indent : indent != next_indent);
        }
        // A cross reference that a line opens goes on with the line that closes it.
        if (goes_on && closes_open_reference(current.text, content))
            fresh = false;
        if (fresh) {
            flush();
            current = Paragraph{std::u32string(content), indent, 1, false};
        } else {
            if (current.lines == 1)
                next_indent = indent;
            if (!joins_without_blank(trimmed(*previous), content))
                current.text += U' ';
            current.text += content;
            ++current.lines;
        }
        previous = &line;
    }
    flush();
    while (!paragraphs.empty() && paragraphs.back().text.empty())
        paragraphs.pop_back();
    indent_verse(&paragraphs);
    std::vector<std::u32string> texts;
    texts.reserve(paragraphs.size());
    for (Paragraph& paragraph : paragraphs)
        texts.push_back(std::move(paragraph.text));
    return texts;
}

std::u32string ipa_candidate(const std::u32string& text)
{
    const std::u32string first = text.substr(0, text.find(U'\n'));
    const std::size_t open = first.find(U'/');
    if (open == std::u32string::npos)
        return {};
    const std::size_t close = first.find(U'/', open + 1);
    if (close == std::u32string::npos || close == open + 1 || close - open > 80)
        return {};
    const std::u32string inside = first.substr(open + 1, close - open - 1);
    if (is_blank(inside.front()) || is_blank(inside.back()))
        return {};
    return inside;
}

bool looks_like_ipa(const std::u32string& candidate)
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

// The IPA spans between slashes of text, each (start, length) inside its slashes.
std::vector<std::pair<std::size_t, std::size_t>> ipa_spans(const std::u32string& text)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t open = text.find(U'/'); open != std::u32string::npos;) {
        const std::size_t close = text.find_first_of(U"/\n", open + 1);
        if (close == std::u32string::npos)
            break;
        if (text[close] == U'\n') {
            open = text.find(U'/', close);
            continue;
        }
        const std::u32string inside = text.substr(open + 1, close - open - 1);
        if (close - open > 1 && close - open <= 80 && !is_blank(inside.front()) &&
            !is_blank(inside.back()) && looks_like_ipa(inside)) {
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
void put_reference(const std::u32string& target, bool preformatted, bool utf8, BodyText* body)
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
std::vector<std::u32string> meant_lines(const std::u32string& text)
{
    std::vector<std::u32string> paragraphs;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find(U'\n', at);
        if (end == std::u32string::npos)
            end = text.size();
        std::size_t first = at;
        while (first < end && is_blank(text[first]))
            ++first;
        std::size_t last = end;
        while (last > first && is_blank(text[last - 1]))
            --last;
        const std::size_t indent = first < last ? indent_of(text.substr(at, first - at)) : 0;
        std::u32string line(indent, U' ');
        line.append(text, first, last - first);
        at = end + 1;
        if (line.empty() && (paragraphs.empty() || paragraphs.back().empty()))
            continue;
        paragraphs.push_back(std::move(line));
    }
    while (!paragraphs.empty() && paragraphs.back().empty())
        paragraphs.pop_back();
    return paragraphs;
}

BodyText format_body(const std::u32string& text, bool ipa, bool lines_meant, bool utf8)
{
    BodyText body;
    std::u32string with_ipa_marks;
    std::vector<std::u32string> ipa_texts; // each span's IPA, in order
    if (ipa) {
        // The first line's IPA is the entry's pronunciation; every span shows in the
        // phonetic font. A style inside the slashes is no part of the pronunciation. The
        // text is copied once, each span as one kIpaMark.
        body.ipa = encode_utf8(without_marks(ipa_candidate(text)));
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
    const std::vector<std::u32string> paragraphs =
        lines_meant ? meant_lines(source) : join_paragraphs(source);
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            body.display.push_back('\n');
        const std::u32string& paragraph = paragraphs[p];
        // A preformatted line is set in the monospace font, every character in its column.
        const bool preformatted = !paragraph.empty() && paragraph[0] == kPreformattedMark;
        if (preformatted)
            body.display.push_back(kMonospaceFont);
        // The next '{' and '}' past a '{', each looked for again only once passed, so that a
        // paragraph of many braces is read in one pass.
        std::size_t next_open = 0;
        std::size_t next_close = 0;
        for (std::size_t i = preformatted ? 1 : 0; i < paragraph.size(); ++i) {
            const char32_t c = paragraph[i];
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
                if (next_close != std::u32string::npos && next_close <= i)
                    next_close = paragraph.find(U'}', i + 1);
                if (next_open != std::u32string::npos && next_open <= i)
                    next_open = paragraph.find(U'{', i + 1);
                const std::size_t close = next_close;
                const std::size_t nested = next_open;
                if (close != std::u32string::npos && close > i + 1 && nested > close) {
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
