// ctl_edit.cpp: edit fields: the text of edit controls (and of list edits' fields) edited for
// real. The text is the control's title and the selection its text selection, so the control
// calls read what the user typed; the caret is one end of the selection and the anchor the
// other. Every change of the text the user makes sends the parent a control event (focus-change
// word 0); gaining and losing the focus send one with the focus-change word 1 and the active
// word. A single line scrolls sideways to keep the caret in view; a field of several lines
// breaks at line breaks, wraps long lines at word boundaries and scrolls down. Read-only fields
// select and copy but take no text; password fields show stars and give nothing to the
// clipboard; a character limit refuses what would pass it. A field with a formatter (the window
// record's formatter callback) has what the user types or pastes formatted by it before the
// change is reported; deleting is left as it is, so that text the formatter puts in can be
// taken out again. Characters that Windows-1252 lacks are held as marked UTF-8 (edit_text.h):
// the caret, deleting, selecting, the limit and the clipboard take each as one character, and
// an input method's composition shows underlined at the caret until it is committed. In a run
// that reads right to left the caret, the selection and a click stand where its characters are
// drawn; in a paragraph that reads right to left Left and Right swap, so that they go the way
// it reads on the screen, as in other programs' fields.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cb_internal.h"
#include "ctl_internal.h"
#include "edit_text.h"
#include "font_internal.h"
#include "font_shape.h"
#include "vkobase/cb.h"
#include "vkobase/ctl.h"
#include "vkobase/name_text.h"
#include "vkobase/vobj.h"
#include "vkobase/win.h"
#include "window_internal.h"

namespace vkobase::ctl {

namespace {

constexpr int kPad = 2; // between the field's edge and its text

bool multiline(WINDOW win) noexcept {
    return win_effective_type(win) == WC_EDIT && (win->flags & VKO_CTL_MULTILINE) != 0;
}

bool read_only(WINDOW win) noexcept {
    return (win->flags & VKO_CTL_READONLY) != 0;
}

bool password(WINDOW win) noexcept {
    return (win->flags & VKO_CTL_PASSWORD) != 0;
}

const std::string &text_of(WINDOW win) noexcept {
    return win->internal->title;
}

using edit_text::Text;

// The field's text by characters. They are kept with the field and split again only when its
// text is no longer the one they were split from (the program set another): a change the user
// makes leaves them made for the new text, so that a key typed splits none. Valid until the
// field's text changes.
const Text& chars_of(WINDOW win, Ui* st)
{
    if (st->chars.text() != text_of(win))
        st->chars = Text(text_of(win));
    return st->chars;
}

// The drawn text by characters, split when first asked for; the field's own serve when it is
// drawn as it is.
class DrawnChars {
public:
    DrawnChars(WINDOW win, const std::string& drawn) : win_(win), drawn_(drawn) {}
    const Text& get()
    {
        if (own_)
            return *own_;
        if (Ui* st = ui(win_); st != nullptr && drawn_ == text_of(win_))
            return chars_of(win_, st);
        own_.emplace(drawn_);
        return *own_;
    }

private:
    WINDOW win_;
    const std::string& drawn_;
    std::optional<Text> own_;
};

// The text as drawn: stars in a password field (which takes Windows-1252 characters only).
std::string shown(WINDOW win) {
    return password(win) ? std::string(text_of(win).size(), '*') : text_of(win);
}

// Width of the part [from, to) of a drawn text, a run cut at either end keeping its marks.
int width_of(WINDOW win, const std::string& drawn, int32_t from, int32_t to)
{
    const std::string part =
        name_text::piece(drawn, static_cast<size_t>(from), static_cast<size_t>(to));
    return measure(win, part.c_str(), static_cast<int>(part.size()));
}

// The character boundary after and before a position.
int32_t next_stop(const Text& text, int32_t pos)
{
    const size_t at = text.index(static_cast<size_t>(pos));
    return static_cast<int32_t>(text.offset(std::min(text.count(), at + 1)));
}

int32_t prev_stop(const Text& text, int32_t pos)
{
    const size_t at = text.index(static_cast<size_t>(pos));
    return static_cast<int32_t>(text.offset(at > 0 ? at - 1 : 0));
}

// The character boundary a position stands at (one inside a character moves after it).
int32_t stop_at(const Text& text, int32_t pos)
{
    return static_cast<int32_t>(text.offset(text.index(static_cast<size_t>(std::max(0, pos)))));
}

// What an input method is composing, and the field it shows in.
struct Composing {
    WINDOW win = nullptr;
    std::string utf8;
    int caret = 0; // in characters
};

Composing& composing() noexcept
{
    static Composing c;
    return c;
}

// The composition win shows, as it goes into the field's text at the caret: marked, or as it
// is where the caret stands inside a run, which it then joins; *caret_bytes is where its own
// caret stands in it. Empty when win shows none.
std::string composition_of(WINDOW win, bool inside_run, int32_t* caret_bytes)
{
    const Composing& c = composing();
    *caret_bytes = 0;
    if (c.win != win || c.utf8.empty() || !has_focus(win))
        return {};
    std::string marked(1, name_text::kBegin);
    marked += c.utf8;
    marked += name_text::kEnd;
    const Text text(marked);
    const auto caret = static_cast<size_t>(std::max(0, c.caret));
    if (inside_run) {
        // The characters before the caret, less the begin mark.
        *caret_bytes = caret == 0              ? 0
                       : caret >= text.count() ? static_cast<int32_t>(c.utf8.size())
                                               : static_cast<int32_t>(text.offset(caret)) - 1;
        return c.utf8;
    }
    *caret_bytes = static_cast<int32_t>(text.offset(std::min(caret, text.count())));
    return marked;
}

// Brings the caret and anchor in line with the selection, which callers may have set.
void sync(WINDOW win, Ui *st) noexcept {
    int32_t first = 0, last = 0;
    vkok_ctl_get_text_sel(win, &first, &last);
    if (std::min(st->anchor, st->caret) != first || std::max(st->anchor, st->caret) != last) {
        st->anchor = first;
        st->caret = last;
    }
}

void set_sel(WINDOW win, Ui* st, int32_t anchor, int32_t caret)
{
    const Text& chars = chars_of(win, st);
    const auto len = static_cast<int32_t>(chars.text().size());
    st->anchor = stop_at(chars, std::clamp(anchor, 0, len));
    st->caret = stop_at(chars, std::clamp(caret, 0, len));
    vkok_ctl_set_text_sel(win, std::min(st->anchor, st->caret), std::max(st->anchor, st->caret));
    win_invalidate(win, nullptr);
}

// One line of the field as shown: the text from..to (a line break after it is no part of it).
struct Line {
    int32_t from;
    int32_t to;
};

// Breaks the paragraph from..to of the drawn text into lines no wider than width: after the
// last run of spaces that lets the line fit (the spaces stay at the end of the line), or, for a
// word longer than a whole line, after its last character that fits.
void wrap(WINDOW win, const std::string& drawn, DrawnChars& chars, int32_t from, int32_t to,
          int width, std::vector<Line>& lines)
{
    const char *t = drawn.c_str();
    while (width_of(win, drawn, from, to) > width) {
        int32_t cut = -1;
        for (int32_t b = from + 1; b < to; ++b) {
            if (t[b - 1] != ' ' || t[b] == ' ')
                continue;
            int32_t end = b;
            while (end > from && t[end - 1] == ' ')
                --end;
            if (width_of(win, drawn, from, end) > width)
                break;
            cut = b;
        }
        if (cut < 0) {
            // A word longer than the line breaks between characters, never inside one.
            const Text& text = chars.get();
            cut = std::min(to, next_stop(text, from));
            for (int32_t next = next_stop(text, cut);
                 next > cut && next <= to && width_of(win, drawn, from, next) <= width;
                 next = next_stop(text, cut))
                cut = next;
        }
        lines.push_back(Line{from, cut});
        from = cut;
    }
    lines.push_back(Line{from, to});
}

// The lines of the text as shown in area: one for a single-line field (which scrolls sideways
// instead); a field of several lines breaks at its line breaks and wraps at word boundaries.
std::vector<Line> lines_of(WINDOW win, const std::string &drawn, const s_rct &area) {
    const auto len = static_cast<int32_t>(drawn.size());
    if (!multiline(win))
        return {Line{0, len}};
    const int width = std::max(1, area.right - area.left - 2 * kPad);
    std::vector<Line> lines;
    DrawnChars chars(win, drawn);
    int32_t from = 0;
    for (;;) {
        const size_t nl = drawn.find('\n', static_cast<size_t>(from));
        const int32_t to = nl == std::string::npos ? len : static_cast<int32_t>(nl);
        wrap(win, drawn, chars, from, to, width, lines);
        if (nl == std::string::npos)
            return lines;
        from = to + 1;
    }
}

// The line a position lies on; a position where a line wraps belongs to the next line.
int line_of(const std::vector<Line> &lines, int32_t pos) {
    const auto after = std::upper_bound(lines.begin(), lines.end(), pos,
                                        [](int32_t p, const Line &l) { return p < l.from; });
    return std::max(0, static_cast<int>(after - lines.begin()) - 1);
}

// The last position of a line that the caret shows on: where a line wraps, the position after
// it is the next line's first, so a wrapped line ends one before.
int32_t line_end(const std::vector<Line> &lines, int line) {
    const Line &l = lines[static_cast<size_t>(line)];
    const bool wraps = line + 1 < static_cast<int>(lines.size()) &&
                       lines[static_cast<size_t>(line) + 1].from == l.to;
    return wraps ? l.to - 1 : l.to;
}

// A part of a line that reads in one direction: the bytes [from, to) of the drawn text (with the
// marks of a marked run that it begins or ends), its left edge from the line's start and its
// width. A marked run that holds right-to-left characters is drawn by its parts of one
// direction in the order the font layer draws them, so that a position inside it shows where
// its characters are, not where their widths in reading order would put it.
struct Part {
    int32_t from;
    int32_t to;
    int32_t run; // where its marked run (or itself, outside one) starts in the line
    bool backward = false;
    int left = 0;
    int width = 0;
    // In a marked run: the position after each character and the width of the part's
    // characters up to there in reading order, as the font layer shapes them together.
    std::vector<std::pair<int32_t, int>> stops;
};

// Width of a part's characters from where it starts being read up to pos, one of its
// positions.
int reading_width(WINDOW win, const std::string& drawn, const Part& part, int32_t pos)
{
    if (part.stops.empty())
        return width_of(win, drawn, part.from, pos);
    int width = 0;
    for (const auto& [after, reached] : part.stops) {
        if (after > pos)
            break;
        width = reached;
    }
    return width;
}

// The parts of the line [from, to), each once; empty when the whole line reads left to right,
// where a position's offset is the width of the text before it.
std::vector<Part> parts_of(WINDOW win, const std::string& drawn, int32_t from, int32_t to)
{
    std::vector<Part> parts;
    bool any_backward = false;
    bool open = name_text::is_open(drawn, static_cast<size_t>(from));
    for (int32_t at = from; at < to; open = !open) {
        if (!open) {
            const size_t mark = drawn.find(name_text::kBegin, static_cast<size_t>(at));
            const int32_t end = mark < static_cast<size_t>(to) ? static_cast<int32_t>(mark) : to;
            if (end > at)
                parts.push_back(Part{at, end, at, false, 0, 0, {}});
            at = end;
            continue;
        }
        const int32_t inner = drawn[static_cast<size_t>(at)] == name_text::kBegin ? at + 1 : at;
        const size_t mark = drawn.find(name_text::kEnd, static_cast<size_t>(inner));
        const int32_t inner_end = mark < static_cast<size_t>(to) ? static_cast<int32_t>(mark) : to;
        const int32_t end = inner_end < to ? inner_end + 1 : to;
        const std::string_view utf8(drawn.data() + inner, static_cast<size_t>(inner_end - inner));
        for (const font::DirectionRun& run :
             font::direction_runs(control_font(win), font::kScreenDpi, utf8)) {
            // The run's marks go with its first and last characters.
            const auto position = [&](size_t offset) {
                if (offset == 0)
                    return at;
                return offset == utf8.size() ? end : inner + static_cast<int32_t>(offset);
            };
            Part part{position(run.from), position(run.to), at, run.backward, 0, 0, {}};
            for (const auto& [after, reached] : run.stops)
                part.stops.emplace_back(position(after), reached);
            part.width = part.stops.empty() ? 0 : part.stops.back().second;
            parts.push_back(std::move(part));
            any_backward = any_backward || run.backward;
        }
        at = end;
    }
    if (!any_backward)
        return {};
    // A marked run's parts follow one another from its left edge, in drawing order.
    int32_t run = -1;
    int left = 0;
    for (Part& part : parts) {
        if (part.run != run)
            left = width_of(win, drawn, from, part.run);
        run = part.run;
        part.left = left;
        if (part.stops.empty())
            part.width = width_of(win, drawn, part.from, part.to);
        left += part.width;
    }
    return parts;
}

// Pixel offset of a position from its line's start (from) where the line has parts: after the
// character before it as that character reads (at its left edge when it reads right to left);
// at the line's start, before the first character.
int caret_x(WINDOW win, const std::string& drawn, const std::vector<Part>& parts, int32_t from,
            int32_t pos)
{
    for (const Part& part : parts) {
        if (pos > from ? part.from < pos && pos <= part.to : part.from == pos) {
            const int w = reading_width(win, drawn, part, pos);
            return part.backward ? part.left + part.width - w : part.left + w;
        }
    }
    return 0;
}

// Pixel offset of a position within its line.
int x_of(WINDOW win, const std::string &drawn, const std::vector<Line> &lines, int32_t pos) {
    const Line& line = lines[static_cast<size_t>(line_of(lines, pos))];
    const std::vector<Part> parts = parts_of(win, drawn, line.from, line.to);
    if (!parts.empty())
        return caret_x(win, drawn, parts, line.from, pos);
    return width_of(win, drawn, line.from, pos);
}

// A stretch [a, b) of a line as drawn: its bytes and its left and right pixel offsets; in a
// line with a part that reads right to left, its characters are those the whole line draws
// there (joined to their neighbours as they are), not a text of their own.
struct Span {
    int32_t a, b;
    int left, right;
    bool in_line = false;
};

// The stretches of the line [from, to) that show the bytes [a, b): one where the line reads
// left to right, one per part the bytes reach into otherwise.
std::vector<Span> spans_of(WINDOW win, const std::string& drawn, int32_t from, int32_t to,
                           int32_t a, int32_t b)
{
    a = std::max(a, from);
    b = std::min(b, to);
    if (a >= b)
        return {};
    const std::vector<Part> parts = parts_of(win, drawn, from, to);
    if (parts.empty())
        return {Span{a, b, width_of(win, drawn, from, a), width_of(win, drawn, from, b), false}};
    std::vector<Span> spans;
    for (const Part& part : parts) {
        const int32_t pa = std::max(a, part.from), pb = std::min(b, part.to);
        if (pa >= pb)
            continue;
        const int wa = reading_width(win, drawn, part, pa);
        const int wb = reading_width(win, drawn, part, pb);
        if (part.backward)
            spans.push_back(
                Span{pa, pb, part.left + part.width - wb, part.left + part.width - wa, true});
        else
            spans.push_back(Span{pa, pb, part.left + wa, part.left + wb, true});
    }
    return spans;
}

// The position nearest to a pixel offset within a line, at a character boundary up to to.
int32_t pos_at_x(WINDOW win, const std::string &drawn, const Line& line, int32_t to, int x) {
    const int32_t from = line.from;
    int32_t best = from;
    int best_gap = std::abs(x);
    const std::vector<Part> parts = parts_of(win, drawn, from, line.to);
    DrawnChars chars(win, drawn);
    if (!parts.empty()) {
        // Offsets do not grow with positions here: each position is looked at.
        best_gap = std::abs(caret_x(win, drawn, parts, from, from) - x);
        const Text& text = chars.get();
        for (size_t i = text.index(static_cast<size_t>(from)) + 1; i <= text.count(); ++i) {
            const auto p = static_cast<int32_t>(text.offset(i));
            if (p > to)
                break;
            const int gap = std::abs(caret_x(win, drawn, parts, from, p) - x);
            if (gap < best_gap) {
                best_gap = gap;
                best = p;
            }
        }
        return best;
    }
    // Widths grow with the prefix: once past x, the gap only grows.
    const Text& text = chars.get();
    for (size_t i = text.index(static_cast<size_t>(from)) + 1; i <= text.count(); ++i) {
        const auto p = static_cast<int32_t>(text.offset(i));
        if (p > to)
            break;
        const int width = width_of(win, drawn, from, p);
        const int gap = std::abs(width - x);
        if (gap < best_gap) {
            best_gap = gap;
            best = p;
        }
        if (width > x)
            break;
    }
    return best;
}

// The field as it shows now: its text as drawn with the composition at the caret; where the
// caret shows in it, and the composition's bytes (from == to when there is none).
struct Showing {
    std::string text;
    int32_t caret = 0;
    int32_t composed_from = 0;
    int32_t composed_to = 0;
};

Showing showing(WINDOW win, const Ui& st)
{
    Showing out;
    out.text = shown(win);
    out.caret = std::clamp(st.caret, 0, static_cast<int32_t>(out.text.size()));
    int32_t inner = 0;
    const bool inside_run = name_text::is_open(out.text, static_cast<size_t>(out.caret));
    const std::string composed = composition_of(win, inside_run, &inner);
    out.composed_from = out.composed_to = out.caret;
    if (composed.empty())
        return out;
    out.text.insert(static_cast<size_t>(out.caret), composed);
    out.composed_to = out.caret + static_cast<int32_t>(composed.size());
    out.caret += inner;
    return out;
}

// Scrolls so that the caret is in view, and puts the window's caret there when focused.
void place_caret(WINDOW win, Ui *st, const s_rct &area) {
    const Showing now = showing(win, *st);
    const std::string& drawn = now.text;
    const std::vector<Line> lines = lines_of(win, drawn, area);
    const int lh = std::max(1, line_height(win));
    const int width = area.right - area.left - 2 * kPad;
    const int height = area.bottom - area.top - 2 * kPad;
    const int x = x_of(win, drawn, lines, now.caret);
    if (x - st->scroll_x > width - 1)
        st->scroll_x = x - width + 1 + width / 4;
    if (x < st->scroll_x)
        st->scroll_x = std::max(0, x - width / 4);
    if (multiline(win))
        st->scroll_x = 0; // wrapped lines fit the width
    const int line = line_of(lines, now.caret);
    const int rows = std::max(1, height / lh);
    if (line < st->top)
        st->top = line;
    if (line >= st->top + rows)
        st->top = line - rows + 1;
    if (!multiline(win))
        st->top = 0;
    if (has_focus(win)) {
        int top = area.top + kPad + (line - st->top) * lh;
        if (!multiline(win))
            top = area.top + (area.bottom - area.top - lh) / 2;
        vkok_win_set_caret_pos(win,
                               s_pnt{static_cast<int16_t>(top),
                                     static_cast<int16_t>(area.left + kPad + x - st->scroll_x)});
        vkok_win_set_caret_size(win, 1, static_cast<int16_t>(lh));
        vkok_win_set_caret_visible(win, TRUE);
    }
}

// The formatter callbacks a field may have: an edit control's answers the formatted text (null
// to leave it), a list edit's answers it as a pointer-sized value, -1 for an empty text.
using EditFormatter = const char *(*)(const char *, int32_t *, int32_t *, void *);
using ListFormatter = intptr_t (*)(const char *, int32_t *, int32_t *, void *);

// Runs the field's formatter over text with the caret at caret; false when the field has none
// or did not survive it. A formatter that moves the selection places it; one that leaves it
// keeps the caret as far from the end as it was, so that put-in characters go before it.
bool format(WINDOW win, std::string &text, int32_t &anchor, int32_t &caret) {
    if (win->formatter == 0)
        return false;
    int32_t first = caret, last = caret;
    void *data = reinterpret_cast<void *>(win->formatter_data);
    const char *result = nullptr;
    if (win_effective_type(win) == WC_LISTEDIT) {
        const intptr_t answer =
            reinterpret_cast<ListFormatter>(win->formatter)(text.c_str(), &first, &last, data);
        result = answer == -1 ? "" : reinterpret_cast<const char *>(answer);
    } else {
        result = reinterpret_cast<EditFormatter>(win->formatter)(text.c_str(), &first, &last, data);
    }
    if (!win_is_live(win))
        return false;
    if (result == nullptr)
        return true;
    const auto old_len = static_cast<int32_t>(text.size());
    text = result;
    const auto len = static_cast<int32_t>(text.size());
    if (first == caret && last == caret)
        first = last = len - (old_len - caret);
    anchor = std::clamp(first, 0, len);
    caret = std::clamp(last, 0, len);
    return true;
}

// Replaces the selection by text (Windows-1252 with marked runs), within the limit, which
// counts characters; false (and a beep) when nothing can go in.
bool replace_selection(WINDOW win, Ui *st, const std::string &insert, const s_rct &area) {
    if (read_only(win))
        return false;
    std::string add;
    for (char c : insert)
        if (c != '\r' && (c != '\n' || multiline(win)))
            add += c;
    Text adding(add);
    // A password field shows a star for each byte: it takes Windows-1252 characters only.
    if (password(win)) {
        std::string plain;
        for (size_t i = 0; i < adding.count(); ++i)
            if (!adding.marked(i))
                plain += adding.bytes(i);
        adding = Text(plain);
    }
    const Text& before = chars_of(win, st);
    const size_t first = before.index(static_cast<size_t>(std::min(st->anchor, st->caret)));
    const size_t last = before.index(static_cast<size_t>(std::max(st->anchor, st->caret)));
    const int32_t limit = win->internal->ctl_value;
    size_t take = adding.count();
    if (limit > 0) {
        const int64_t room =
            limit - (static_cast<int64_t>(before.count()) - static_cast<int64_t>(last - first));
        take = static_cast<size_t>(std::clamp<int64_t>(room, 0, static_cast<int64_t>(take)));
    }
    if (take == 0 && first == last)
        return false;
    const Text taken(adding.piece(0, take));
    size_t after = 0;
    Text changed = before.replaced(first, last, taken, &after);
    int32_t anchor = static_cast<int32_t>(after);
    int32_t caret = anchor;
    // The formatter may set the field's text itself: before is not used past it. Only a text
    // it changed is split again.
    if (take > 0 && win->formatter != 0) {
        std::string text = changed.text();
        if (!format(win, text, anchor, caret) && !win_is_live(win))
            return true;
        if (text != changed.text())
            changed = Text(text);
    }
    if (limit > 0 && changed.count() > static_cast<size_t>(limit))
        changed = Text(changed.piece(0, static_cast<size_t>(limit)));
    st->chars = std::move(changed);
    vkov_vobj_set_title(win, st->chars.text().c_str());
    set_sel(win, st, anchor, caret);
    place_caret(win, st, area);
    notify(win, 0, 0);
    return true;
}

// Whether the paragraph a position lies in (between line breaks) reads right to left.
bool paragraph_reads_backward(const Text& text, int32_t pos)
{
    const std::string& t = text.text();
    const auto at = static_cast<size_t>(pos);
    const size_t before = at == 0 ? std::string::npos : t.rfind('\n', at - 1);
    const size_t start = before == std::string::npos ? 0 : before + 1;
    const size_t end = std::min(t.find('\n', at), t.size());
    return text.reads_backward(text.index(start), text.index(end));
}

int32_t word_left(const Text& text, int32_t pos)
{
    size_t at = text.index(static_cast<size_t>(pos));
    while (at > 0 && !text.is_word(at - 1))
        --at;
    while (at > 0 && text.is_word(at - 1))
        --at;
    return static_cast<int32_t>(text.offset(at));
}

int32_t word_right(const Text& text, int32_t pos)
{
    size_t at = text.index(static_cast<size_t>(pos));
    while (at < text.count() && text.is_word(at))
        ++at;
    while (at < text.count() && !text.is_word(at))
        ++at;
    return static_cast<int32_t>(text.offset(at));
}

// The selection goes to the clipboard as a text of its own (a run cut by the selection keeps
// its marks); the clipboard gives other programs its UTF-8.
void copy_selection(WINDOW win, const Ui &st) {
    const int32_t first = std::min(st.anchor, st.caret);
    const int32_t last = std::max(st.anchor, st.caret);
    if (first == last || password(win) || !vkok_cb_open(TRUE))
        return;
    const std::string part =
        name_text::piece(text_of(win), static_cast<size_t>(first), static_cast<size_t>(last));
    const auto size = static_cast<uint32_t>(part.size());
    if (auto *buf = static_cast<char *>(vkok_cb_alloc_data(size))) {
        std::memcpy(buf, part.data(), size);
        vkok_cb_put_data(CB_TEXT, nullptr, size, nullptr);
    }
    vkok_cb_close();
}

// A selection made in the field is the system's PRIMARY selection, as in every X program:
// another program pastes it with the middle button. A password's never is.
void offer_primary(WINDOW win, const Ui &st) {
    const int32_t first = std::min(st.anchor, st.caret);
    const int32_t last = std::max(st.anchor, st.caret);
    if (first == last || password(win))
        return;
    const std::string utf8 = cb::text_to_system(
        name_text::piece(text_of(win), static_cast<size_t>(first), static_cast<size_t>(last)));
    vkov_cb_put_primary_utf8(utf8.data(), static_cast<uint32_t>(utf8.size()));
}

// The PRIMARY selection's text, as the middle button pastes it (empty when nobody offers it,
// or it is longer than any field holds).
std::string primary_text() {
    constexpr uint32_t kMost = 64 * 1024;
    std::string utf8(kMost, '\0');
    const int32_t length = vkov_cb_get_selection_utf8(TRUE, utf8.data(), kMost);
    if (length <= 0 || static_cast<uint32_t>(length) > kMost)
        return std::string();
    utf8.resize(static_cast<size_t>(length));
    return cb::text_from_system(utf8);
}

std::string clipboard_text() {
    std::string text;
    if (!vkok_cb_open(FALSE))
        return text;
    uint32_t size = 0;
    if (vkok_cb_has_format(CB_TEXT, nullptr))
        if (const auto *data = static_cast<const char *>(vkok_cb_get_data(CB_TEXT, nullptr, &size)))
            text.assign(data, strnlen(data, size));
    vkok_cb_close();
    return text;
}

// The position under a point of the field.
int32_t pos_at(WINDOW win, const Ui &st, const s_rct &area, s_pnt where) {
    const std::string drawn = shown(win);
    const std::vector<Line> lines = lines_of(win, drawn, area);
    const int lh = std::max(1, line_height(win));
    int line = multiline(win) ? st.top + (where.v - area.top - kPad) / lh : 0;
    line = std::clamp(line, 0, static_cast<int>(lines.size()) - 1);
    return pos_at_x(win, drawn, lines[static_cast<size_t>(line)], line_end(lines, line),
                    where.h - area.left - kPad + st.scroll_x);
}

} // namespace

void field_draw(const Paint &p, WINDOW win, const s_rct &area) noexcept {
    Ui *st = ui(win);
    if (st == nullptr)
        return;
    try {
        sync(win, st);
        // Text the program put in may be shorter than the selection was: the selection stays
        // inside it, and the caret of a focused field moves to where it now is instead of
        // staying where the old text ended.
        const auto len = static_cast<int32_t>(text_of(win).size());
        if (st->anchor > len || st->caret > len) {
            st->anchor = std::min(st->anchor, len);
            st->caret = std::min(st->caret, len);
            vkok_ctl_set_text_sel(win, std::min(st->anchor, st->caret),
                                  std::max(st->anchor, st->caret));
        }
        if (has_focus(win))
            place_caret(win, st, area);
        const Showing now = showing(win, *st);
        const std::string& drawn = now.text;
        const std::vector<Line> lines = lines_of(win, drawn, area);
        const int lh = std::max(1, p.line_height());
        cairo_t *cr = p.cr();
        cairo_save(cr);
        cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
        cairo_clip(cr);
        const int32_t first = std::min(st->anchor, st->caret);
        const int32_t last = std::max(st->anchor, st->caret);
        // The selection shows only while the field has the focus, as in the period's fields,
        // and not while a composition stands at the caret.
        const bool composing = now.composed_from != now.composed_to;
        const bool show_sel = has_focus(win) && first != last && !composing;
        const COLOR fore = p.color(VKO_CC_FORE, VKO_COLOR_BLACK);
        for (size_t line = static_cast<size_t>(std::max(st->top, 0)); line < lines.size(); ++line) {
            const int row = static_cast<int>(line) - st->top;
            double top = area.top + kPad + row * lh;
            if (!multiline(win))
                top = area.top + (area.bottom - area.top - lh) / 2;
            if (top >= area.bottom)
                break;
            const int32_t from = lines[line].from;
            const int32_t to = lines[line].to;
            const double x0 = area.left + kPad - st->scroll_x;
            const double base = top + p.ascent();
            const std::string part =
                name_text::piece(drawn, static_cast<size_t>(from), static_cast<size_t>(to));
            const int part_len = static_cast<int>(part.size());
            if (!p.enabled()) {
                p.greyed_text(x0, base, part.c_str(), part_len);
                continue;
            }
            p.text(x0, base, part.c_str(), part_len, fore);
            for (const Span& span : show_sel ? spans_of(win, drawn, from, to, first, last)
                                             : std::vector<Span>{}) {
                const double w = span.right - span.left;
                p.fill(x0 + span.left, top, w, lh, kSelectBack);
                if (span.in_line) {
                    cairo_save(cr);
                    cairo_rectangle(cr, x0 + span.left, top, w, lh);
                    cairo_clip(cr);
                    p.text(x0, base, part.c_str(), part_len, kSelectFore);
                    cairo_restore(cr);
                    continue;
                }
                const std::string selected = name_text::piece(
                    drawn, static_cast<size_t>(span.a), static_cast<size_t>(span.b));
                p.text(x0 + span.left, base, selected.c_str(), static_cast<int>(selected.size()),
                       kSelectFore);
            }
            // The composition is underlined where it stands.
            for (const Span& span :
                 composing ? spans_of(win, drawn, from, to, now.composed_from, now.composed_to)
                           : std::vector<Span>{})
                p.fill(x0 + span.left, base + 1, span.right - span.left, 1, fore);
        }
        cairo_restore(cr);
    } catch (...) {
        // A drawing cut short (out of memory): the field's next update draws it whole.
    }
}

bool field_mouse(WINDOW win, const EVENT &event, const s_rct &area) noexcept {
    Ui *st = ui(win);
    if (st == nullptr)
        return false;
    try {
        sync(win, st);
        const s_pnt where = event.v.mouse.where;
        switch (event.type) {
        case E_MOUSE_DOWN: {
            // The middle button pastes the PRIMARY selection where it is pressed.
            if (event.v.mouse.button == 2 && !read_only(win)) {
                focus_on_click(win);
                if (!win_is_live(win))
                    return true;
                const int32_t at = pos_at(win, *st, area, where);
                set_sel(win, st, at, at);
                replace_selection(win, st, primary_text(), area);
                place_caret(win, st, area);
                return true;
            }
            if (event.v.mouse.button != 0)
                return false;
            const bool had_focus = has_focus(win);
            focus_on_click(win);
            if (!win_is_live(win))
                return true;
            const int32_t at = pos_at(win, *st, area, where);
            st->pressed = true;
            // A click that brings the focus places the caret; Shift extends the selection.
            set_sel(win, st, event.v.mouse.shift != FALSE && had_focus ? st->anchor : at, at);
            place_caret(win, st, area);
            return true;
        }
        case E_MOUSE_DBL: {
            // A double click selects the word under the pointer.
            const int32_t pos = pos_at(win, *st, area, where);
            const Text& t = chars_of(win, st);
            const size_t at = t.index(static_cast<size_t>(pos));
            size_t from = at, to = at;
            while (from > 0 && t.is_word(from - 1))
                --from;
            while (to < t.count() && t.is_word(to))
                ++to;
            st->pressed = true;
            set_sel(win, st, static_cast<int32_t>(t.offset(from)),
                    static_cast<int32_t>(t.offset(to)));
            place_caret(win, st, area);
            offer_primary(win, *st);
            return true;
        }
        case E_MOUSE_MOVE:
            if (st->pressed) {
                set_sel(win, st, st->anchor, pos_at(win, *st, area, where));
                place_caret(win, st, area);
            }
            return true;
        case E_MOUSE_UP:
            if (st->pressed)
                offer_primary(win, *st);
            st->pressed = false;
            return true;
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

bool field_key(WINDOW win, const s_char &key, const s_rct &area) noexcept {
    Ui *st = ui(win);
    if (st == nullptr)
        return false;
    try {
        sync(win, st);
        const auto len = static_cast<int32_t>(text_of(win).size());
        const bool shift = key.shift != 0;
        const int32_t first = std::min(st->anchor, st->caret);
        const int32_t last = std::max(st->anchor, st->caret);
        // Moves the caret, extending the selection with Shift.
        auto move = [&](int32_t to) {
            set_sel(win, st, shift ? st->anchor : to, to);
            place_caret(win, st, area);
            if (shift)
                offer_primary(win, *st);
            return true;
        };
        if (key.virt != 0) {
            const Text& t = chars_of(win, st);
            const std::string drawn = shown(win);
            const std::vector<Line> lines = lines_of(win, drawn, area);
            const int line = line_of(lines, st->caret);
            // In a paragraph read right to left the arrows go the way it reads on the screen,
            // Left to the next character and Right to the one before, as in other programs'
            // fields; Home and End stay at its start and end.
            uint16_t ch = key.ch;
            if (paragraph_reads_backward(t, st->caret)) {
                switch (ch) {
                case VKO_KEY_LEFT: ch = VKO_KEY_RIGHT; break;
                case VKO_KEY_RIGHT: ch = VKO_KEY_LEFT; break;
                case VKO_KEY_WORD_LEFT: ch = VKO_KEY_WORD_RIGHT; break;
                case VKO_KEY_WORD_RIGHT: ch = VKO_KEY_WORD_LEFT; break;
                default: break;
                }
            }
            switch (ch) {
            case VKO_KEY_LEFT:
                return move(!shift && first != last ? first : prev_stop(t, st->caret));
            case VKO_KEY_RIGHT:
                return move(!shift && first != last ? last : next_stop(t, st->caret));
            case VKO_KEY_WORD_LEFT:
                return move(word_left(t, st->caret));
            case VKO_KEY_WORD_RIGHT:
                return move(word_right(t, st->caret));
            case VKO_KEY_LINE_START:
                return move(lines[static_cast<size_t>(line)].from);
            case VKO_KEY_LINE_END:
                return move(line_end(lines, line));
            case VKO_KEY_TEXT_START:
                return move(0);
            case VKO_KEY_TEXT_END:
                return move(len);
            case VKO_KEY_UP:
            case VKO_KEY_DOWN: {
                if (!multiline(win))
                    return false;
                const int to_line = line + (key.ch == VKO_KEY_UP ? -1 : 1);
                if (to_line < 0 || to_line >= static_cast<int>(lines.size()))
                    return true;
                return move(pos_at_x(win, drawn, lines[static_cast<size_t>(to_line)],
                                     line_end(lines, to_line), x_of(win, drawn, lines, st->caret)));
            }
            case VKO_KEY_DELETE:
                if (first == last && st->caret < len)
                    set_sel(win, st, st->caret, next_stop(t, st->caret));
                replace_selection(win, st, std::string(), area);
                return true;
            case VKO_KEY_UNICODE: {
                // A character Windows-1252 lacks; with Control or Alt it is no typing.
                const std::string typed = edit_text::marked_character(key.unicode);
                if (typed.empty() || key.control != 0 || (key.modifiers & 8) != 0)
                    return false;
                replace_selection(win, st, typed, area);
                return true;
            }
            default:
                return false;
            }
        }
        const bool control = key.control != 0;
        const uint16_t ch = key.ch;
        auto is_ctrl = [&](char letter) {
            return ch == static_cast<uint16_t>(letter - 'a' + 1) ||
                   (control && std::tolower(ch) == letter);
        };
        if (is_ctrl('a')) {
            set_sel(win, st, 0, len);
            place_caret(win, st, area);
            return true;
        }
        if (is_ctrl('c')) {
            copy_selection(win, *st);
            return true;
        }
        if (is_ctrl('x')) {
            copy_selection(win, *st);
            if (!password(win))
                replace_selection(win, st, std::string(), area);
            return true;
        }
        if (is_ctrl('v')) {
            replace_selection(win, st, clipboard_text(), area);
            return true;
        }
        if (ch == 8) {
            if (first == last && st->caret > 0)
                set_sel(win, st, prev_stop(chars_of(win, st), st->caret), st->caret);
            replace_selection(win, st, std::string(), area);
            return true;
        }
        if (ch == 13 && multiline(win)) {
            replace_selection(win, st, "\n", area);
            return true;
        }
        // Alt with a character is a hot key for the window, never typed.
        const bool alt = (key.modifiers & 8) != 0;
        if (ch >= 32 && ch <= 255 && ch != 127 && !control && !alt) {
            replace_selection(win, st, std::string(1, static_cast<char>(ch)), area);
            return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

void field_focus(WINDOW win, bool active, const s_rct &area) noexcept {
    Ui *st = ui(win);
    if (st == nullptr)
        return;
    try {
        sync(win, st);
        if (active)
            place_caret(win, st, area);
        else
            vkok_win_set_caret_visible(win, FALSE);
    } catch (...) {
        // Out of memory: the caret stays where it was until the field's next change.
    }
    s_ctlinfo info{};
    info.v.edit.focus_change = 1;
    info.v.edit.active = active ? 1 : 0;
    notify(win, info.v.words.data1, info.v.words.data2);
}

void field_preedit(WINDOW win, const std::string& utf8, int caret) noexcept
{
    Composing& c = composing();
    // The field of a list edit shows it; any other window has no field to show it in.
    const e_win_type type = win_is_live(win) ? win_effective_type(win) : W_DOC;
    WINDOW field = type == WC_EDIT || type == WC_LISTEDIT ? win : nullptr;
    if (c.win != field && win_is_live(c.win))
        win_invalidate(c.win, nullptr);
    try {
        c.utf8 = field != nullptr ? utf8 : std::string();
    } catch (...) {
        c.utf8.clear();
    }
    c.win = c.utf8.empty() ? nullptr : field;
    c.caret = caret;
    // The field draws it, and puts its caret in it, at the next update.
    if (field != nullptr)
        win_invalidate(field, nullptr);
}

void field_replace(WINDOW win, const char *text, const s_rct &area) noexcept {
    Ui *st = ui(win);
    if (st == nullptr || text == nullptr)
        return;
    try {
        vkov_vobj_set_title(win, text);
        st->scroll_x = 0;
        set_sel(win, st, 0, static_cast<int32_t>(text_of(win).size()));
        place_caret(win, st, area);
    } catch (...) {
        // Out of memory: the field keeps the text it could take; this entry point returns nothing.
    }
    notify(win, 0, 0);
}

std::int32_t edit_event(WINDOW win, EVENT *event) noexcept {
    const s_rct client = win_client_rect(win);
    // The text lies inside the sunken frame.
    const s_rct area{2, 2, static_cast<int16_t>(client.bottom - 2),
                     static_cast<int16_t>(client.right - 2)};
    switch (event->type) {
    case E_UPDATE: {
        Paint p(win, multiline(win) ? "edit_multiline" : "edit");
        if (!p.ok())
            return 1;
        const bool plain = p.enabled() && !read_only(win);
        p.fill(0, 0, p.width(), p.height(), plain ? p.color(VKO_CC_BACK, VKO_COLOR_WHITE) : kFace);
        p.bevel(0, 0, p.width(), p.height(), false);
        field_draw(p, win, area);
        return 1;
    }
    case E_FOCUS:
        field_focus(win, event->v.focus.active != FALSE, area);
        return 1;
    case E_MOUSE_DOWN:
    case E_MOUSE_DBL:
    case E_MOUSE_MOVE:
    case E_MOUSE_UP:
        return field_mouse(win, *event, area) ? 1 : 0;
    case E_CHAR:
        return field_key(win, event->v.chr, area) ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace vkobase::ctl
