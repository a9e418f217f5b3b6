// entry_painter_layout.cpp: the layout pass. An entry's parts, in the display order, are cut
// into runs (words, blanks, punctuation, control bytes) placed on lines at the pen; a label
// hangs its text at an indent, a word that passes the right edge wraps with what stands
// before it, layout tokens add blank lines and tabs, search words are marked, word groups and
// the rectangles the user can click are collected. Layout only measures; drawing follows.
#include "app/display/entry_painter.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/display/display_text.h"
#include "app/display/entry_painter_internal.h"
#include "app/display/entry_words.h"
#include "engine/word_rule.h"
#include "engine/worditem.h"
#include "ruk/static/vkoruk.h"
#include "vkobase/probe.h"
#include "vkochar/direction.h"
#include "vkochar/utf8.h"

using namespace entry_paint;

namespace {

// The sample whose first characters give a label column its width.
constexpr char kIndentSample[] = "jaHedM jgo4n aYEsjf ie;aKlkfgJLkjaq lajdfur";
constexpr std::size_t kWidthCacheLimit = 50000;

// Whether the character at text[at] belongs to a word under rules; *length is set to its
// bytes.
bool WordCharacterAt(const std::string& text, std::size_t at, int fontIndex, const WordRules& rules,
                     std::size_t* length)
{
    return entry_words::IsWordCharacterAt(text, at, fontIndex, rules.rule(), length);
}

// The text in lower case for finding the search words in it, each character in its place:
// under kUnicode by ICU's mapping of each character, but one whose lower case takes other bytes
// (rare) stays as it is, so that a place in the lower case is the same place in the text.
std::string LowerInPlace(const std::string& text, const WordRules& rules)
{
    std::string lower = text;
    if (!rules.unicode()) {
        for (char& c : lower)
            c = static_cast<char>(rule_lower(static_cast<unsigned char>(c), rules));
        return lower;
    }
    for (std::size_t at = 0; at < text.size(); at += vkochar::utf8::step(text, at)) {
        const vkochar::utf8::Char c = vkochar::utf8::decode(text, at);
        if (c.length == 0)
            continue;
        char bytes[vkochar::utf8::kMaxLength];
        const std::size_t length = vkochar::utf8::encode(
            static_cast<char32_t>(u_tolower(static_cast<UChar32>(c.code))), bytes);
        if (length == c.length)
            lower.replace(at, length, bytes, length);
    }
    return lower;
}

// The search words' occurrences in text as (start, end) pairs in ascending order; end is one
// past the blank behind the word. Whole words only: a search word inside a longer word is
// no occurrence.
std::vector<std::pair<std::size_t, std::size_t>>
Occurrences(const std::string& text, const std::vector<std::string>& words, const WordRules& rules)
{
    std::vector<std::pair<std::size_t, std::size_t>> occurrences;
    if (words.empty())
        return occurrences;
    const std::string lower = LowerInPlace(text, rules);
    std::size_t from = 0;
    for (const std::string& word : words) {
        for (std::size_t at = lower.find(word, from); at != std::string::npos;
             at = lower.find(word, std::max(at + 1, from))) {
            const std::size_t end = at + word.size();
            std::size_t length = 0;
            const bool whole =
                !entry_words::IsWordCharacterBefore(lower, at, 0, rules.rule()) &&
                (end == lower.size() || !WordCharacterAt(lower, end, 0, rules, &length));
            if (!whole)
                continue;
            occurrences.emplace_back(at, end + 1);
            from = end + 1;
        }
    }
    return occurrences;
}

// Follows the search words' occurrences along a text, run by run: whether the run at a place
// is part of one. An occurrence that began inside a run (a search word inside a longer word)
// is passed over, so later ones still count.
class Highlight {
public:
    explicit Highlight(std::vector<std::pair<std::size_t, std::size_t>> occurrences)
        : itsOccurrences(std::move(occurrences))
    {
    }

    // Switches highlighting at a run boundary.
    void update(std::size_t at)
    {
        if (itsOn && itsOccurrences[itsNext].second <= at) {
            itsOn = false;
            ++itsNext;
        }
        if (!itsOn) {
            while (itsNext < itsOccurrences.size() && itsOccurrences[itsNext].first < at)
                ++itsNext;
            itsOn = itsNext < itsOccurrences.size() && itsOccurrences[itsNext].first == at;
        }
    }

    bool on() const { return itsOn; }

private:
    std::vector<std::pair<std::size_t, std::size_t>> itsOccurrences;
    std::size_t itsNext = 0; // first pair not yet done
    bool itsOn = false;
};

// The end of the run that begins at text[at]: a character that is no letter is a run alone;
// a word's run is cut where a line may break inside it (between ideographs, between the words
// of a Thai phrase), so that each piece can begin a line. *letter tells which it is.
std::size_t RunEnd(const std::string& text, std::size_t at, int font,
                   const entry_words::LineBreaks* breaks, const WordRules& rules, bool* letter)
{
    std::size_t length = 1;
    *letter = WordCharacterAt(text, at, font, rules, &length);
    if (!*letter)
        return at + length;
    std::size_t end = at;
    do {
        end += length;
    } while (end < text.size() && !(breaks != nullptr && breaks->At(end)) &&
             WordCharacterAt(text, end, font, rules, &length));
    return end;
}

// A word in capitals, for a small-capitals run: its letters in any script under kUnicode.
std::string UpperCase(std::string text, const WordRules& rules)
{
    if (rules.unicode()) {
        std::string upper;
        icu::UnicodeString::fromUTF8(text).toUpper().toUTF8String(upper);
        return upper;
    }
    for (char& ch : text)
        ch = static_cast<char>(rule_upper(static_cast<unsigned char>(ch), rules));
    return text;
}

} // namespace

void EntryPainter::EmptyLayout()
{
    itsHitItems.clear();
    itsRuns.clear();
    itsLines.clear();
    // Widths outlive the entry (the next one shares most words) until the fonts, the size
    // or the target change; a cache grown very large starts afresh.
    if (itsWidthCache.size() > kWidthCacheLimit)
        itsWidthCache.clear();
    itsSelection.clear();
    itsKeyAnchor = itsKeyEnd = -1;
    itsGroups.clear();
    itsCurrentGroup = -1;
    itsLinks.clear();
    itsPageFirstRun = 0;
}

void EntryPainter::Reset()
{
    WINDOW window = Target();
    if (window != nullptr && !itIsPrinting) {
        // The pane's scroll bar lies in the same window and is drawn again only when its
        // values change: the clear leaves it alone.
        s_rct before{};
        const bool clipped = vko_dwin_get_clip(window, &before) != nullptr;
        s_rct area = itsView != nullptr ? itsView->TextArea() : before;
        const bool any = !clipped || vko_rect_intersect(&area, &area, &before);
        if (itsView != nullptr && any)
            vko_dwin_set_clip(window, &area);
        if (any)
            vko_dwin_clear(window, itsSettings.prefs.back_color);
        vko_dwin_set_clip(window, clipped ? &before : nullptr);
        // A cleared pane is back at its top with nothing to scroll: its bar shows no thumb.
        if (itsView != nullptr) {
            itsView->SetScrollOriginY(0);
            itsView->SetScrollRange(0, 0);
        }
    }
    itHasText = false;
    EmptyLayout();
}

void EntryPainter::AddLine()
{
    EndLine(itsRuns.size());
}

void EntryPainter::EndLine(std::size_t end)
{
    const std::size_t first = itsLines.empty() ? 0 : itsLines.back().end;
    if (itsWordRule == WordRule::kUnicode && first < end)
        OrderLineByDirection(first, end);
    itsLines.push_back(Line{itsPageLines, end});
}

namespace {

// The direction of a run's first letter that has one: 1 right to left (Hebrew, Arabic ...),
// 0 left to right, -1 none (blanks, punctuation, digits, control runs).
int RunDirection(const std::string& text)
{
    // A style byte's run and a line break's hold the next letter only to style it: they have
    // no direction of their own.
    if (text.empty() || IsControl(static_cast<unsigned char>(text[0])))
        return -1;
    // Most runs are ASCII, whose letters read left to right and the rest not at all.
    if (std::none_of(text.begin(), text.end(), [](char c) { return c & 0x80; }))
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; })
                   ? 0
                   : -1;
    for (std::size_t at = 0; at < text.size(); at += vkochar::utf8::step(text, at)) {
        const vkochar::utf8::Char c = vkochar::utf8::decode(text, at);
        if (c.length == 0 || c.code < 0x20)
            continue;
        switch (vkochar::strong_direction(c.code)) {
        case vkochar::Direction::kLeftToRight:
            return 0;
        case vkochar::Direction::kRightToLeft:
            return 1;
        case vkochar::Direction::kNeutral:
            break;
        }
    }
    return -1;
}

} // namespace

// The runs of a line are laid out in the text's order from the left. Where the line holds a
// right-to-left letter, each run gets the embedding level the bidirectional algorithm gives
// a word of its direction (a run without one takes the level of the letters on both sides,
// or the paragraph's), and ICU's reordering of those levels places them: an Arabic paragraph
// reads from the right edge, a Latin word or a number inside it from the left. The font
// layer draws each run's own letters in their direction.
void EntryPainter::OrderLineByDirection(std::size_t first, std::size_t end)
{
    std::vector<int> direction(end - first, -1);
    bool rightToLeft = false;
    for (std::size_t i = first; i < end; ++i) {
        const std::string& text = itsRuns[i].text;
        direction[i - first] = RunDirection(text);
        rightToLeft = rightToLeft || direction[i - first] == 1;
    }
    if (!rightToLeft)
        return;
    // The paragraph's direction: that of its first letter with one, from the run after the
    // last line break before this line.
    std::size_t start = first;
    while (start > 0 && itsRuns[start - 1].text[0] != '\n')
        --start;
    int paragraph = -1;
    for (std::size_t i = start; i < end && paragraph < 0; ++i)
        paragraph = i < first ? RunDirection(itsRuns[i].text) : direction[i - first];
    const UBiDiLevel base = paragraph == 1 ? 1 : 0;
    // The line's pieces in the text's order: before each run the gap the layout left in front
    // of it (a label's indent, a tab), which is reordered with the runs as a blank would be.
    const std::size_t n = end - first;
    float left = static_cast<float>(itsRight);
    for (std::size_t k = 0; k < n; ++k)
        left = std::min(left, itsRuns[first + k].x);
    std::vector<float> widths(2 * n, 0);
    std::vector<int> pieceDirection(2 * n, -1);
    float penX = left;
    for (std::size_t k = 0; k < n; ++k) {
        const Run& run = itsRuns[first + k];
        widths[2 * k] = std::max(0.0f, run.x - penX);
        widths[2 * k + 1] = std::floor(run.width);
        pieceDirection[2 * k + 1] = direction[k];
        penX = std::max(penX, run.x) + std::floor(run.width);
    }
    const std::size_t pieces = 2 * n;
    std::vector<UBiDiLevel> levels(pieces, base);
    for (std::size_t k = 0; k < pieces; ++k) {
        int d = pieceDirection[k];
        if (d < 0) {
            // A neutral piece between two of one direction goes with them.
            int before = -1, after = -1;
            for (std::size_t b = k; b > 0 && before < 0; --b)
                before = pieceDirection[b - 1];
            for (std::size_t a = k + 1; a < pieces && after < 0; ++a)
                after = pieceDirection[a];
            d = before >= 0 && before == after ? before : -1;
        }
        if (d == 1)
            levels[k] = 1;
        else if (d == 0)
            levels[k] = base == 1 ? 2 : 0;
    }
    std::vector<std::int32_t> visual(pieces);
    ubidi_reorderVisual(levels.data(), static_cast<std::int32_t>(pieces), visual.data());
    float width = 0;
    for (const float w : widths)
        width += w;
    // A right-to-left paragraph's lines end at the right edge, by the indent the others
    // begin at.
    float x = base == 1
                  ? static_cast<float>(itsRight) - (left - static_cast<float>(itsLeft)) - width
                  : left;
    for (const std::int32_t logical : visual) {
        const auto piece = static_cast<std::size_t>(logical);
        if (piece % 2 == 1) {
            Run& run = itsRuns[first + piece / 2];
            run.x = x;
            MoveHitItem(run);
        }
        x += widths[piece];
    }
}

void EntryPainter::AddHitItem(Run* run, const std::string& plainText)
{
    HitItem item;
    item.text = run->text.size() == 2 && IsControl(static_cast<unsigned char>(run->text[0]))
                    ? run->text.substr(1)
                    : run->text;
    item.plainText = plainText;
    item.rect = RunRect(*run);
    run->hitItem = static_cast<std::int32_t>(itsHitItems.size());
    itsHitItems.push_back(std::move(item));
}

void EntryPainter::MoveHitItem(const Run& run)
{
    if (run.hitItem >= 0)
        itsHitItems[static_cast<std::size_t>(run.hitItem)].rect = RunRect(run);
}

s_rct EntryPainter::RunRect(const Run& run) const
{
    s_rct rect{};
    rect.left = Clamp16(run.x);
    rect.right = Clamp16(run.x + std::floor(run.width));
    rect.top = Clamp16(run.y - static_cast<float>(itsAscentOffset));
    rect.bottom = Clamp16(run.y - static_cast<float>(itsAscentOffset) + itsLineHeight);
    return rect;
}

std::int32_t EntryPainter::MeasureIndent(const WordItem& item)
{
    if (item.length() == 0 || item.labelWidth() == 0)
        return -1;
    WordItem label(item.label().c_str());
    itsPenX = static_cast<float>(itsLeft);
    std::size_t position = 0;
    LayOutText(label, &position, false);
    const std::size_t count = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(0, item.labelWidth())), sizeof kIndentSample - 2);
    const auto indent = static_cast<std::int32_t>(Measure(std::string(kIndentSample + 1, count)));
    itsPenX = static_cast<float>(itsLeft + indent);
    return indent;
}

void EntryPainter::Wrap(Run* run, std::int32_t indent, bool* stop)
{
    const bool blank = run->text == " ";
    const bool letter = run->word;
    const float lineStart = static_cast<float>(itsLeft + std::max(0, indent));
    if (blank || (letter && run->breakable)) {
        // A blank that reaches past the edge ends the line and takes no room on the next: the
        // line begins with the word after it.
        if (blank)
            run->width = 0;
        itsPenX = lineStart;
        itsPenY += itsLineHeight;
        ++itsPageLines;
        AddLine();
        if (!FitsOnPage() && !NextPage(itsRuns.size()))
            *stop = true;
        return;
    }
    // Punctuation, digits and high characters hang into the margin; a run of them that
    // would reach past the text area (a date, a number) moves with its word instead.
    if (!letter && itsPenX + run->width <= static_cast<float>(itsOverflowLimit))
        return;
    // The word hangs on to what stands before it: move everything from the line's last place
    // a line may break (behind a blank, or where ICU allows) to a new line; with none on the
    // line the word overflows.
    const std::size_t lineFirst = itsLines.empty() ? 0 : itsLines.back().end;
    std::size_t j = itsRuns.size();
    if (!run->breakable) {
        while (j > lineFirst && !itsRuns[j - 1].breakable)
            --j;
        j = j > lineFirst ? j - 1 : lineFirst;
    }
    if (j == lineFirst)
        return;
    itsPenX = lineStart;
    itsPenY += itsLineHeight;
    ++itsPageLines;
    EndLine(j);
    if (!FitsOnPage() && !NextPage(j)) {
        *stop = true;
        return;
    }
    for (std::size_t k = j; k < itsRuns.size(); ++k) {
        Run& moved = itsRuns[k];
        moved.x = itsPenX;
        moved.y = itsPenY;
        MoveHitItem(moved);
        itsPenX += std::floor(moved.width);
    }
}

void EntryPainter::KeepSoundKey(const std::string& text, std::size_t* position)
{
    // "~key~" shows nothing. Without a closing '~' the key runs to the end; without a group
    // it is dropped.
    const std::size_t close = text.find('~', *position + 1);
    const std::size_t end = close == std::string::npos ? text.size() : close;
    if (itsCurrentGroup >= 0)
        itsGroups[static_cast<std::size_t>(itsCurrentGroup)].push_back(
            text.substr(*position + 1, end - *position - 1));
    *position = close == std::string::npos ? text.size() : close + 1;
}

void EntryPainter::LayOutText(const WordItem& item, std::size_t* position, bool noHitItems)
{
    // Letters, words and case are those of the entry's dictionary.
    const WordRules rules(itsWordRule);
    const std::string text = TextOf(item);
    if (text.empty())
        return;
    const std::int32_t indent = MeasureIndent(item);
    // Where a line may break: in UTF-8 text where ICU's line breaking allows (which holds
    // every blank), else behind a blank.
    const bool utf8 = rules.unicode();
    const std::unique_ptr<entry_words::LineBreaks> breaks =
        utf8 ? std::make_unique<entry_words::LineBreaks>(text) : nullptr;
    const auto breakableAt = [&](std::size_t at) {
        return breaks ? breaks->At(at) : !itsRuns.empty() && itsRuns.back().text == " ";
    };

    Highlight highlight(Occurrences(text, itsSearchWords, rules));
    highlight.update(*position);

    const auto inGroup = [this] {
        return itsSettings.color_lock != 0 && itsSettings.lock_byte == 0x0E ? itsCurrentGroup : -1;
    };
    // A run of a link adds its characters to the word the link leads to.
    const auto addToLink = [this](Run* run, const std::string& characters) {
        if (!itsSettings.link || itsLinks.empty())
            return;
        run->link = static_cast<std::int32_t>(itsLinks.size()) - 1;
        itsLinks.back() += characters;
    };
    // The blanks at the start of a line the layout broke take no room there: the line begins
    // with its word. Blanks after a line break of the text's own indent their line.
    bool atWrap = false;
    // A line the text indents with blanks (an example, a quotation) goes on under its first
    // word when the layout breaks it: lineIndent is that word's place from the margin, taken
    // when the first run after the text's own line break that is no blank is laid out.
    std::int32_t lineIndent = 0;
    bool lineOpen = false;
    // An indent that would leave the line less than half the pane is not kept.
    const auto takeIndent = [&] {
        const auto at = static_cast<std::int32_t>(itsPenX) - itsLeft;
        lineIndent = lineOpen && at <= (itsRight - itsLeft) / 2 ? at : lineIndent;
        lineOpen = false;
    };

    while (*position < text.size()) {
        const auto c = static_cast<unsigned char>(text[*position]);
        Run run;
        run.x = itsPenX;
        run.y = itsPenY;
        run.utf8 = itsWordRule == WordRule::kUnicode;
        run.breakable = breakableAt(*position);
        if (IsControl(c)) {
            run.text = text.substr(*position, 2);
            if (c == '\n') {
                itsPenX = static_cast<float>(itsLeft);
                itsPenY += itsLineHeight;
                ++itsPageLines;
                *position += 1;
                lineIndent = 0;
                lineOpen = true;
            } else if (c < 0x10) {
                // A written style is one run, so that its letters are never read as text.
                WrittenStyle written;
                const std::size_t length = WrittenStyleAt(text, *position, &written);
                if (length != 0)
                    run.text = text.substr(*position, length);
                ApplyControlRun(run.text, &itsSettings, true);
                *position += std::max<std::size_t>(1, length);
            } else {
                *position += run.text.size();
                if (run.text.size() == 2) {
                    // One character in the style of the escape byte, then back.
                    const DisplaySettings saved = itsSettings;
                    ApplyStyleByte(c, &itsSettings, false);
                    run.width = CachedWidth(run.text.substr(1));
                    takeIndent();
                    addToLink(&run, run.text.substr(1));
                    if (!noHitItems) {
                        const auto ch = static_cast<unsigned char>(run.text[1]);
                        AddHitItem(&run, ch < 0x80 ? run.text.substr(1) : std::string("*"));
                    }
                    itsSettings = saved;
                    itsPenX += std::floor(run.width);
                }
            }
            highlight.update(*position);
            run.highlight = highlight.on() ? -1 : 0;
            run.group = inGroup();
            atWrap = atWrap && c != '\n' && run.width == 0;
            itsRuns.push_back(std::move(run));
            if (c == '\n') {
                AddLine();
                if (!FitsOnPage() && !NextPage(itsRuns.size()))
                    return;
            }
            continue;
        }
        if (c == '~') {
            KeepSoundKey(text, position);
            continue;
        }
        bool letter = false;
        const std::size_t end =
            RunEnd(text, *position, itsSettings.font_index, breaks.get(), rules, &letter);
        run.word = letter;
        run.text = text.substr(*position, end - *position);
        // A word is marked from where it begins (at the text's end, past it), another run
        // from where it ends.
        const std::size_t updateAt = !letter ? end : end == text.size() ? end + 1 : *position;
        *position = end;
        if (itsSettings.size_reduction != 0 &&
            (static_cast<unsigned char>(run.text[0]) < 0x80 || letter))
            run.text = UpperCase(std::move(run.text), rules);
        run.width = CachedWidth(run.text);
        if (run.text != " ")
            takeIndent();
        // A preformatted line is never broken: its columns would part. What passes the
        // right edge is cut off with the pane.
        if (itsPenX + run.width > static_cast<float>(itsRight) &&
            itsSettings.font_index != kMonospaceFontIndex) {
            bool stop = false;
            const float lineBefore = itsPenY;
            Wrap(&run, std::max(indent, lineIndent), &stop);
            if (stop)
                return;
            atWrap = atWrap || itsPenY != lineBefore;
        }
        atWrap = atWrap && run.text == " ";
        if (atWrap)
            run.width = 0;
        run.x = itsPenX;
        run.y = itsPenY;
        if (!noHitItems)
            AddHitItem(&run, run.text);
        run.highlight = highlight.on() ? -1 : 0;
        run.group = inGroup();
        run.phonetic = itsSettings.font_index == kPhoneticFontIndex;
        addToLink(&run, run.text);
        itsPenX += std::floor(run.width);
        itsRuns.push_back(std::move(run));
        highlight.update(updateAt);
    }
}

std::unique_ptr<WordItem> EntryPainter::NextDelimitedPiece(std::size_t* position,
                                                           const std::string& text)
{
    const std::size_t from = std::min(*position, text.size());
    const std::size_t at = text.find_first_of(" ,\n", from);
    if (at == std::string::npos) {
        *position = std::string::npos;
        return std::make_unique<WordItem>(text.substr(from).c_str());
    }
    *position = at + 1;
    return std::make_unique<WordItem>(text.substr(from, at + 1 - from).c_str());
}

void EntryPainter::ApplyLayoutTokens(const std::string& tokens)
{
    std::size_t at = 0;
    while (at <= tokens.size()) {
        std::size_t end = tokens.find('\\', at);
        if (end == std::string::npos)
            end = tokens.size();
        if (end > at) {
            const char c = tokens[at];
            if (c == 'N' || c == 'n') {
                // A blank line: counted, so that scrolling and page breaks see it.
                itsPenY += itsLineHeight;
                ++itsPageLines;
            } else if (c == 'T' || c == 't') {
                itsPenX = static_cast<float>(itsLeft) + Measure("aaaaa");
            }
        }
        at = end + 1;
    }
}

void EntryPainter::LayOutPart(const WordItem& part, bool noHitItems)
{
    if (part.kind() == 1 || part.kind() == 2) {
        Run run;
        run.text = part.kind() == 1 ? kArtRun : kTableRun;
        run.x = itsPenX;
        run.y = itsPenY;
        std::int32_t width = 0, height = 0;
        if (!itIsPrinting && itsWindow != nullptr) {
            if (IMAGE icon = vko_res_get_image(part.kind() == 1 ? 39009 : 39010)) {
                vko_image_get_dimensions(icon, &width, &height);
                vko_image_destroy(icon);
            } else {
                // Without the icon the marker is its name in brackets, one line high.
                width = static_cast<std::int32_t>(Measure(MarkerLabel(run.text)));
            }
        }
        run.width = static_cast<float>(width);
        run.height = static_cast<float>(height);
        if (!noHitItems)
            AddHitItem(&run, run.text);
        itsRuns.push_back(std::move(run));
        const std::int32_t lines = 1 + height / itsLineHeight;
        itsPenX = static_cast<float>(itsLeft);
        itsPenY += static_cast<float>(lines * itsLineHeight);
        itsPageLines += lines;
        AddLine();
        return;
    }
    std::size_t position = 0;
    LayOutText(part, &position, noHitItems);
}

void EntryPainter::StartLayout()
{
    EmptyLayout();
    itsPageLines = 0;
    itsWindowFont = WindowFont{};
    // Every entry starts in the plain regular font, whatever the last one ended in.
    itsSettings.current_size = static_cast<std::int16_t>(itsSettings.prefs.font_size);
    itsSettings.color_lock = 0;
    itsSettings.lock_byte = 0;
    itsSettings.font_index = 1;
    itsSettings.size_reduction = 0;
    itsSettings.font_style = 0;
    itsSettings.style_code = 0;
    itsSettings.baseline_shift = 0;
    itsSettings.written_color_set = false;
    itsSettings.underline = false;
    itsSettings.size_step = 0;
    itsSettings.link = false;
    SyncFont(itsSettings, false);
    UpdateMetrics();
    itsPenX = static_cast<float>(itsLeft);
    itsPenY = static_cast<float>(itsTop);
    Reset();
    itsEntryStart = itsSettings;
    itsPrintState = itsSettings;
}

void EntryPainter::LayOutParts(const WordItem* const* parts)
{
    for (int k = 1; k <= kPartCount; ++k) {
        itHasText = true;
        const int p = static_cast<std::size_t>(k) < itsDisplayParts.size()
                          ? itsDisplayParts[static_cast<std::size_t>(k)]
                          : 0;
        if (p < 1 || p > kPartCount || parts[p] == nullptr)
            continue;
        const WordItem& stored = *parts[p];
        if (stored.length() == 0 && stored.kind() == 0)
            continue;
        if (stored.length() > 0 && stored.data()[stored.length() - 1] != '\n') {
            WordItem part(stored);
            part.append("\n");
            LayOutPart(part, itIsPrinting);
        } else {
            LayOutPart(stored, itIsPrinting);
        }
        if (itIsPrinting && itsJob != nullptr && itsJob->failed)
            return;
        const auto slot = static_cast<std::size_t>(p);
        if (slot < itsLayoutTokens.size())
            ApplyLayoutTokens(itsLayoutTokens[slot]);
    }
}

void EntryPainter::FinishLayout()
{
    if (itIsPrinting) {
        if (itsJob != nullptr && !itsJob->failed && itsJob->window != nullptr) {
            DrawRunRange(itsPageFirstRun, itsRuns.size(), 0, &itsPrintState, -1e9f, 1e9f);
            itsPageFirstRun = itsRuns.size();
            DrawFooter();
        }
        return;
    }
    Redraw(0);
    ScrollToTop();
}

void EntryPainter::ShowEntry(WordItem* const* parts)
{
    if (itIsStacking) {
        KeepStacked(parts);
        return;
    }
    if (parts != itsParts) {
        std::copy(parts, parts + 11, itsParts);
        itsStack.clear();
    }
    itsCaption.reset();
    itsImageRecord.clear();
    itIsImageShown = false;
    VkoProbeScope layout(VKO_PROBE_LAYOUT);
    StartLayout();
    LayOutParts(itsParts);
    layout.End();
    if (itIsPrinting && itsJob != nullptr && itsJob->failed)
        return;
    FinishLayout();
}

void EntryPainter::ShowCaption(const WordItem& caption)
{
    // The caption alone, without the part's label.
    itsStack.clear();
    itsCaption = std::make_unique<WordItem>(TextOf(caption).c_str());
    StartLayout();
    itIsImageShown = true;
    std::size_t position = 0;
    LayOutText(*itsCaption, &position, itIsPrinting);
    if (!itIsPrinting) {
        Redraw(0);
        ScrollToTop();
    }
}

void EntryPainter::DrawEntry()
{
    if (itsWindow == nullptr || itsView == nullptr || (!itHasText && !itIsImageShown)) {
        Reset();
        return;
    }
    if (itIsImageShown && itsCaption != nullptr) {
        const std::unique_ptr<WordItem> caption(itsCaption->Copy());
        ShowCaption(*caption);
        return;
    }
    if (!itsStack.empty())
        LayOutStack();
    else
        ShowEntry(itsParts);
}

void EntryPainter::ScrollToTop()
{
    if (itsView == nullptr)
        return;
    itsView->SetScrollOriginY(0);
    // The lines' tops (a line is drawn from its baseline less the ascent), and the lines
    // from there down to the last drawn run's bottom: a marker's picture taller than a line
    // reaches into the lines below, and the last of them is scrolled to as well.
    const std::int32_t step = std::max<std::int32_t>(1, itsLineHeight);
    const std::int32_t phase = ((itsTop - itsAscentOffset) % step + step) % step;
    float bottom = 0;
    float right = 0;
    for (const Run& run : itsRuns) {
        if (run.width <= 0)
            continue;
        const s_rct rect = RunRect(run);
        bottom = std::max(
            {bottom, static_cast<float>(rect.bottom), static_cast<float>(rect.top) + run.height});
        right = std::max(right, static_cast<float>(rect.right));
    }
    itsView->SetTextRight(static_cast<std::int32_t>(std::ceil(right)));
    itsView->SetLinePhase(static_cast<std::int16_t>(phase));
    itsView->SetScrollRange(
        0, static_cast<std::int32_t>(
               std::ceil((bottom - static_cast<float>(phase)) / static_cast<float>(step))));
}
