// vtxm.cpp: the text model: paragraphs, their line tables, line breaking, measuring, and the
// insertions and deletions everything else is built on. A paragraph's blocks stay below 32767
// bytes and the whole text below 65535 lines; a change that would pass either is refused before
// the text is touched, so a refused change leaves the old text as it was.
#include "tx_internal.h"

#include <algorithm>
#include <cstring>

#include "vkobase/dwin.h"
#include "vkobase/name_text.h"
#include "vkobase/str.h"

namespace vkotx {
namespace {

constexpr char kModule[] = "vtxm";
// make_paragraph refuses text of this many bytes or more.
constexpr std::uint32_t kNewParagraphLimit = 65535; // bytes a new paragraph may not reach
// tx_add_paragraph refuses once the paragraph count reaches this; par_capacity growth is capped
// here as well.
constexpr std::uint32_t kMaxParagraphs = 65534;
constexpr std::uint32_t kArrayGrowth = 10;
constexpr std::uint32_t kNoSync = 0xFFFFFFFF; // break to the end: the wrap width may have changed

// Returns null for an index past the last paragraph.
tx_paragraph *paragraph(tx_record *rec, std::uint16_t par) {
    return par < rec->pars.size() ? &rec->pars[par] : nullptr;
}

// A line past the table maps to the text's end.
std::uint32_t line_start(const tx_paragraph &p, std::uint16_t line) {
    return line < p.line_starts.size() ? p.line_starts[line]
                                       : static_cast<std::uint32_t>(p.text.size());
}

// A line's end is the next line's start; the last line runs to the text's end.
std::uint32_t line_end(const tx_paragraph &p, std::uint16_t line) {
    return static_cast<std::uint32_t>(line) + 1 < p.line_starts.size()
               ? p.line_starts[line + 1]
               : static_cast<std::uint32_t>(p.text.size());
}

// Assumes the paragraph holds at least one line start.
std::uint16_t last_line(const tx_paragraph &p) {
    return static_cast<std::uint16_t>(p.line_starts.size() - 1);
}

// Characters of a text of its own, and the bytes of its first chars characters.
std::int32_t chars_in(const tx_text &text) {
    return tx_count_chars(text, 0, static_cast<std::uint32_t>(text.bytes.size()));
}

std::uint32_t bytes_of(const tx_text &text, std::int32_t chars) {
    return tx_skip_chars(text, 0, chars);
}

// The text room a block of that capacity may have: header, text and its NUL stay below 32767.
bool capacity_fits(std::uint32_t capacity) {
    return capacity + 1 < kBlockLimit - kParHeaderBytes;
}

// Room needed for len_bytes of text; grows the capacity as the block would grow.
bool reserve_text(tx_paragraph &p, std::uint32_t len_bytes) {
    // The capacity must exceed the length strictly. When it does not, it grows straight to
    // len_bytes + kParRoom, or the reservation fails with a report if that would pass the block
    // limit. The capacity never shrinks here.
    if (p.capacity_bytes > len_bytes)
        return true;
    const std::uint32_t wanted = len_bytes + kParRoom;
    if (!capacity_fits(wanted)) {
        tx_report(2, kErrBlockLimit, kModule, __LINE__);
        return false;
    }
    p.capacity_bytes = wanted;
    return true;
}

// Byte offset of a position inside its paragraph; kEnd characters means the line's end.
std::uint32_t offset_of(const tx_paragraph &p, std::uint16_t line, std::uint16_t chr) {
    const std::uint32_t start = line_start(p, line);
    // kEnd gives the line's end, which for a wrapped line is the next line's start.
    if (chr == kEnd)
        return line_end(p, line);
    return tx_skip_chars(p, start, chr);
}

bool is_space(char c) {
    return c == ' ' || c == '\t';
}

// Breaks the text from offset s into lines of at most width_px; appends the starts of the lines
// after the first to starts. Stops early once a line starts beyond stable_from (the end of the
// changed text) at a start the old table also has: the text from there on is unchanged, so the
// rest of the lines are the old table's. Starts at stable_from itself may have been clamped
// there by a deletion and are never trusted.
bool compute_breaks(tx_record *rec, const tx_paragraph &p, std::uint32_t s, std::int32_t width_px,
                    std::uint32_t stable_from, const std::vector<std::uint32_t> &old_starts,
                    std::vector<std::uint32_t> &starts) {
    const std::string &text = p.text;
    const std::uint32_t len = static_cast<std::uint32_t>(text.size());
    std::size_t old_index = 0;
    // Breaks greedily: whole words, each with the spaces after it, are added while the text from s
    // to the word's end fits. Trailing spaces are never measured, so "hello world again" at a
    // width that holds only "hello world" breaks after the space, and the next line starts at
    // "again".
    while (s < len) {
        std::uint32_t pos = s; // start of the next word to try
        std::uint32_t brk = s; // end of what fits so far (after trailing spaces)
        while (pos < len) {
            std::uint32_t q = pos;
            while (q < len && !is_space(text[q]))
                ++q;
            const std::int32_t chars = tx_count_chars(p, s, q);
            if (tx_text_width(rec, p, s, chars, 0) > width_px)
                break;
            while (q < len && is_space(text[q]))
                ++q;
            brk = q;
            pos = q;
        }
        // brk equals s only when the first word alone is too wide; leading spaces always move brk.
        // Taking at least one character keeps the loop moving even when a single character is
        // wider than width_px.
        if (brk == s) { // not even the first word fits: split inside it, one character at least
            std::uint32_t q = s;
            while (q < len && !is_space(text[q]))
                ++q;
            const std::int32_t word_chars = tx_count_chars(p, s, q);
            std::int32_t k = tx_char_at_x(rec, p, s, word_chars, width_px);
            k = std::max(k, 1);
            brk = tx_skip_chars(p, s, k);
        }
        // A break at or past the text's end adds no start: the last line runs to the end.
        if (brk >= len)
            break;
        starts.push_back(brk);
        s = brk;
        // tx_insert has already shifted the old starts after the change, so they refer to the
        // current text. For example, with old starts {0, 40, 80} and a change ending at 30, a new
        // break at 40 matches an old start, so 80 is copied and breaking stops.
        if (s > stable_from) {
            while (old_index < old_starts.size() && old_starts[old_index] < s)
                ++old_index;
            if (old_index < old_starts.size() && old_starts[old_index] == s) {
                starts.insert(starts.end(),
                              old_starts.begin() + static_cast<std::ptrdiff_t>(old_index) + 1,
                              old_starts.end());
                break;
            }
        }
        // Reaching kMaxLines starts in one paragraph refuses the break before any table is
        // changed.
        if (starts.size() >= kMaxLines)
            return false;
    }
    return true;
}

// First and last changed line of a paragraph whose line table changed from old to new.
void compare_line_tables(const std::vector<std::uint32_t> &old_t,
                         const std::vector<std::uint32_t> &new_t, std::uint16_t from_line,
                         std::int32_t &first, std::int32_t &last) {
    // first is the line before the first differing start, because a changed start alters the line
    // above it; last comes from matching the tables from their ends. For example, old {0, 40, 80},
    // new {0, 40, 70, 100} and from_line 1 give first 1 and last 3.
    const std::int32_t old_n = static_cast<std::int32_t>(old_t.size());
    const std::int32_t new_n = static_cast<std::int32_t>(new_t.size());
    const std::int32_t n = std::min(old_n, new_n);
    // A start line the paragraph never had is a caller's fault. One that only lies beyond the
    // new table is normal: the head of a paragraph split at the start of a wrapped line, for
    // one, re-breaks into fewer lines than the split asked to keep.
    if (from_line >= new_n && from_line >= old_n)
        tx_report(3, kErrCompareStart, kModule, __LINE__);
    first = n - 1;
    for (std::int32_t i = 1; i < n; ++i)
        if (old_t[static_cast<std::size_t>(i)] != new_t[static_cast<std::size_t>(i)]) {
            first = i - 1;
            break;
        }
    first = std::min<std::int32_t>(first, from_line);
    last = first;
    for (std::int32_t k = 0; k < n; ++k)
        if (old_t[static_cast<std::size_t>(old_n - 1 - k)] !=
            new_t[static_cast<std::size_t>(new_n - 1 - k)]) {
            last = std::max<std::int32_t>(new_n - 1 - k, from_line);
            break;
        }
}

// Only positions inside par are clamped; the others are left alone.
void clamp_end_into(tx_record *rec, tx_position &pos, std::uint16_t par) {
    if (pos.par != par)
        return;
    tx_clamp_position(rec, pos);
}

// Re-breaks par from from_line. Both ways to refuse (too many lines in the paragraph or the whole
// text, or a table block past the limit) return before the paragraph's table or the line count
// change.
bool break_lines(tx_record *rec, std::uint16_t par, std::uint16_t from_line,
                 std::uint32_t stable_from) {
    tx_paragraph &p = rec->pars[par];
    const std::int32_t old_count = static_cast<std::int32_t>(p.line_starts.size());
    // Without wrapping, each paragraph is a single line starting at offset 0.
    if ((rec->attrs & kAttrWrap) == 0) {
        if (!tx_change_line_count(rec, 1 - old_count))
            return false;
        p.line_starts.assign(1, 0);
        p.flags |= 0x1000;
        clamp_end_into(rec, rec->anchor, par);
        clamp_end_into(rec, rec->end, par);
        tx_redraw_lines(rec, par, from_line, kEnd);
        return true;
    }
    // old_t is module-wide scratch, reused by the next break_lines call; the copy is read by
    // compare_line_tables before this call returns.
    std::vector<std::uint32_t> &old_t = tx_state().scratch_lines;
    old_t = p.line_starts;
    const std::int32_t view_width = rec->view.right - rec->view.left;
    // For example, a view from 10 to 210 with no margin gives a wrap width of 198 pixels.
    const std::int32_t width_px = rec->margin != 0 ? rec->margin : view_width - 2;

    from_line = static_cast<std::uint16_t>(std::min<std::int32_t>(from_line, old_count));
    std::vector<std::uint32_t> new_t;
    new_t.reserve(old_t.size() + kLineTableStep);
    std::uint32_t s = 0;
    if (from_line == 0) {
        new_t.push_back(0);
    } else {
        new_t.assign(old_t.begin(), old_t.begin() + from_line);
        s = new_t.back();
    }
    if (!compute_breaks(rec, p, s, width_px, stable_from, old_t, new_t))
        return false;
    const std::int32_t new_count = static_cast<std::int32_t>(new_t.size());
    // The line table is a block of 32-bit starts that grows by 16 entries and stays below 32767.
    std::uint32_t capacity = p.line_capacity;
    if (static_cast<std::uint32_t>(new_count) > capacity)
        capacity = capacity + (static_cast<std::uint32_t>(new_count) - capacity) + kLineTableStep;
    if (capacity * sizeof(std::uint32_t) >= kBlockLimit) {
        tx_report(2, kErrBlockLimit, kModule, __LINE__);
        return false;
    }
    // The line count changes first, so a refusal here also leaves the table untouched.
    if (!tx_change_line_count(rec, new_count - old_count))
        return false;
    p.line_capacity = capacity;
    p.line_starts = std::move(new_t);
    p.flags |= 0x1000;
    clamp_end_into(rec, rec->anchor, par);
    clamp_end_into(rec, rec->end, par);

    std::int32_t first = 0;
    std::int32_t last = 0;
    compare_line_tables(old_t, p.line_starts, from_line, first, last);
    const std::int32_t delta = new_count - old_count;
    if (delta != 0) {
        // The lines below the change sit where the old table left them: move them by delta.
        const std::int32_t below = std::max(0, last - delta + 1);
        tx_shift_lines(rec, par, static_cast<std::uint16_t>(below), delta, false);
    }
    tx_redraw_lines(rec, par, static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last));
    return true;
}

// Returns null after a report when the text reaches kNewParagraphLimit bytes or its capacity would
// pass the block limit. The marked flag is set from whether the text holds a run.
std::unique_ptr<tx_paragraph> make_paragraph(const char *text) {
    const std::size_t len = std::strlen(text);
    if (len >= kNewParagraphLimit) {
        tx_report(2, kErrIndexRange, kModule, __LINE__);
        return nullptr;
    }
    auto p = std::make_unique<tx_paragraph>();
    p->capacity_bytes = static_cast<std::uint32_t>(len) + kParRoom;
    if (!capacity_fits(p->capacity_bytes)) {
        tx_report(2, kErrBlockLimit, kModule, __LINE__);
        return nullptr;
    }
    p->text.assign(text, len);
    p->marked = tx_has_run(p->text);
    return p;
}

} // namespace

// The position of a byte offset: the line holding it (a line start belongs to its own line).
tx_position tx_position_at(tx_record *rec, std::uint16_t par, std::uint32_t offset) {
    tx_position pos;
    pos.par = par;
    const tx_paragraph &p = rec->pars[par];
    const auto it = std::upper_bound(p.line_starts.begin(), p.line_starts.end(), offset);
    pos.line =
        static_cast<std::uint16_t>(std::max<std::ptrdiff_t>(0, it - p.line_starts.begin() - 1));
    const std::uint32_t start = p.line_starts[pos.line];
    pos.chr = static_cast<std::uint16_t>(tx_count_chars(p, start, offset));
    pos.px = tx_text_width(rec, p, start, pos.chr, 0);
    return pos;
}

// ---- Queries -----------------------------------------------------------------------------------

const char *tx_line_text(const tx_record *rec, std::uint16_t par, std::uint16_t line,
                         std::uint32_t *len_bytes) {
    // Returns a pointer into the paragraph's own string and a byte length that includes any mark
    // bytes; out of range, it returns null with a length of 0.
    if (par >= rec->pars.size() || line >= rec->pars[par].line_starts.size()) {
        *len_bytes = 0;
        return nullptr;
    }
    const tx_paragraph &p = rec->pars[par];
    *len_bytes = line_end(p, line) - p.line_starts[line];
    return p.text.c_str() + p.line_starts[line];
}

std::uint16_t tx_line_chars(const tx_record *rec, std::uint16_t par, std::uint16_t line) {
    if (par >= rec->pars.size())
        return 0;
    const tx_paragraph &p = rec->pars[par];
    // A line past the table is read as the last line; a bad paragraph index gives 0.
    line = std::min(line, last_line(p));
    return static_cast<std::uint16_t>(
        tx_count_chars(p, p.line_starts[line], line_end(p, line)));
}

std::uint16_t tx_paragraph_lines(const tx_record *rec, std::uint16_t par) {
    if (par >= rec->pars.size()) {
        tx_report(2, kErrIndexRange, kModule, __LINE__);
        return 0;
    }
    return static_cast<std::uint16_t>(rec->pars[par].line_starts.size());
}

char *tx_line_access(tx_record *rec, std::uint16_t par, std::int32_t mode, std::uint16_t line,
                     std::uint16_t *len) {
    tx_module_state &state = tx_state();
    auto set_len = [len](std::uint16_t value) {
        if (len != nullptr)
            *len = value;
    };
    // Mode 0 records the record's slot and the paragraph in module state. Mode 1 returns a
    // writable pointer to a line of that recorded paragraph and its byte length. Mode 2 clears the
    // record, and tx_clear clears it as well for its own record.
    switch (mode) {
    case 0: // open: a paragraph still open is closed first
        if (par >= rec->pars.size()) {
            tx_report(2, kErrIndexRange, kModule, __LINE__);
            set_len(0);
            return nullptr;
        }
        state.open_slot = rec->slot;
        state.open_par = par;
        return nullptr;
    case 1: {
        // Mode 1 refuses when no paragraph of this record is open or the open index is past the
        // text.
        if (state.open_slot != rec->slot || state.open_par >= rec->pars.size()) {
            tx_report(3, kErrInternal, kModule, __LINE__);
            set_len(0);
            return nullptr;
        }
        tx_paragraph &p = rec->pars[state.open_par];
        if (line >= p.line_starts.size()) {
            tx_report(2, kErrIndexRange, kModule, __LINE__);
            set_len(0);
            return nullptr;
        }
        set_len(static_cast<std::uint16_t>(line_end(p, line) - p.line_starts[line]));
        return p.text.data() + p.line_starts[line];
    }
    case 2:
        state.open_slot = 0;
        return nullptr;
    default:
        tx_report(3, kErrInternal, kModule, __LINE__);
        set_len(0);
        return nullptr;
    }
}

// Measures chars characters from byte from, starting at column start_x. Tabs advance to the next
// multiple of tab_px counted from start_x's column, so the same text can measure differently at
// different starting columns. The result is the width added, clamped to 0..65535.
std::uint16_t tx_text_width(tx_record *rec, const tx_text &par_text, std::uint32_t from,
                            std::int32_t chars, std::int32_t start_x) {
    const std::uint32_t to = tx_skip_chars(par_text, from, chars);
    if (to <= from)
        return 0;
    // A part of a marked run is measured with its marks, as it is drawn.
    std::string piece;
    std::string_view measured = par_text.bytes.substr(from, to - from);
    // When a marked run is open at either end, tx_piece builds the piece together with its marks,
    // so the width matches what is drawn.
    if (tx_run_open(par_text, from) || tx_run_open(par_text, to)) {
        piece = tx_piece(par_text, from, to);
        measured = piece;
    }
    const char *text = measured.data();
    const auto len = static_cast<std::uint32_t>(measured.size());
    tx_prepare_drawing(rec);
    // The tab stop is the average character width times tabstop, never below 1, so the modulo
    // below cannot divide by zero.
    const std::int32_t tab_px = std::max<std::int32_t>(1, rec->avg_char_width * rec->tabstop);
    std::int32_t x = start_x;
    std::uint32_t i = 0;
    while (i < len) {
        std::uint32_t j = i;
        if (text[i] == '\t') {
            while (j < len && text[j] == '\t')
                ++j;
            const std::int32_t n = static_cast<std::int32_t>(j - i);
            // The first tab of a run goes to the next stop and each further tab adds a full stop.
            // With tab_px 32, x 40 and two tabs, x becomes 40 + 24 + 32 = 96. A tab sitting
            // exactly on a stop moves a full stop on.
            x += (tab_px - x % tab_px) + (n - 1) * tab_px;
        } else {
            while (j < len && text[j] != '\t')
                ++j;
            x += std::max(
                0, vkok_dwin_get_text_width(rec->win, text + i, static_cast<std::int32_t>(j - i)));
        }
        i = j;
    }
    return static_cast<std::uint16_t>(std::clamp(x - start_x, 0, 65535));
}

std::uint16_t tx_char_at_x(tx_record *rec, const tx_text &text, std::uint32_t from,
                           std::int32_t chars, std::int32_t x) {
    // Widths grow with the character count, so the count that fits is found by halving.
    std::int32_t lo = 0;
    std::int32_t hi = chars;
    while (lo < hi) {
        // mid rounds up, so setting lo = mid always makes progress. For example, with 10
        // characters of 7 pixels each and x 30, the search ends at 4; if even one character is
        // wider than x, it returns 0.
        const std::int32_t mid = lo + (hi - lo + 1) / 2;
        if (tx_text_width(rec, text, from, mid, 0) <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    return static_cast<std::uint16_t>(lo);
}

// Empty text resets the position. A paragraph past the end moves it to the end of the last
// paragraph, and a line past its table moves it to the end of the last line. A chr above the
// line's character count is cut to that count and its px is measured again.
void tx_clamp_position(const tx_record *rec, tx_position &pos) {
    if (rec->pars.empty()) {
        pos = tx_position{};
        return;
    }
    if (pos.par >= rec->pars.size()) {
        pos.par = static_cast<std::uint16_t>(rec->pars.size() - 1);
        pos.line = kEnd;
        pos.chr = kEnd;
    }
    const tx_paragraph &p = rec->pars[pos.par];
    if (pos.line >= p.line_starts.size()) {
        pos.line = last_line(p);
        pos.chr = kEnd;
    }
    const std::uint16_t n = tx_line_chars(rec, pos.par, pos.line);
    if (pos.chr > n) {
        pos.chr = n;
        tx_set_px(const_cast<tx_record *>(rec), pos); // measuring applies the record's font
    }
}

void tx_set_px(tx_record *rec, tx_position &pos) {
    // px is the width of the first chr characters of the line; no characters, or a bad paragraph,
    // gives 0.
    if (pos.par >= rec->pars.size() || pos.chr == 0) {
        pos.px = 0;
        return;
    }
    const tx_paragraph &p = rec->pars[pos.par];
    const std::uint16_t line = std::min(pos.line, last_line(p));
    pos.px = tx_text_width(rec, p, p.line_starts[line], pos.chr, 0);
}

void tx_nearest_char(tx_record *rec, tx_position &pos) {
    if (rec->pars.empty()) {
        pos = tx_position{};
        return;
    }
    pos.par = std::min<std::uint16_t>(pos.par, rec->par_count() - 1);
    const tx_paragraph &p = rec->pars[pos.par];
    pos.line = std::min(pos.line, last_line(p));
    const std::uint32_t start = p.line_starts[pos.line];
    const std::int32_t n = tx_line_chars(rec, pos.par, pos.line);
    const std::int32_t x = pos.px;
    const std::uint16_t k = tx_char_at_x(rec, p, start, n, x);
    const std::int32_t w0 = tx_text_width(rec, p, start, k, 0);
    // Takes the next boundary only when it is strictly closer; ties stay on the left. For example,
    // with boundaries at 14 and 21, x 18 picks 21 and x 17 picks 14.
    if (k < n) {
        const std::int32_t w1 = tx_text_width(rec, p, start, k + 1, 0);
        if (x - w0 > w1 - x) {
            pos.chr = static_cast<std::uint16_t>(k + 1);
            pos.px = static_cast<std::uint16_t>(w1);
            return;
        }
    }
    pos.chr = k;
    pos.px = static_cast<std::uint16_t>(w0);
}

// Sums the full line counts of the paragraphs from par1 up to par2, then adds line2 - line1. For
// example, from (0, 2) to (1, 1) with 5 lines in paragraph 0 gives 5 + 1 - 2 = 4. The sign flips
// when par1 comes after par2; within one paragraph, the plain difference can itself be negative.
std::int32_t tx_lines_between(const tx_record *rec, std::uint16_t par1, std::uint16_t line1,
                              std::uint16_t par2, std::uint16_t line2) {
    std::int32_t sign = 1;
    if (par1 > par2) {
        std::swap(par1, par2);
        std::swap(line1, line2);
        sign = -1;
    }
    std::int32_t lines = 0;
    for (std::uint16_t p = par1; p < par2 && p < rec->pars.size(); ++p)
        lines += static_cast<std::int32_t>(rec->pars[p].line_starts.size());
    lines += static_cast<std::int32_t>(line2) - static_cast<std::int32_t>(line1);
    return sign * lines;
}

// Steps n lines across paragraph boundaries. For example, with paragraphs of 3 and 4 lines,
// stepping 2 from (0, 2) gives (1, 1). Stepping out of the text returns false and leaves par and
// line unchanged.
bool tx_line_step(const tx_record *rec, std::uint16_t &par, std::uint16_t &line, std::int32_t n) {
    std::int32_t p = par;
    std::int32_t l = line;
    const std::int32_t count = rec->par_count();
    if (p >= count)
        return false;
    l += n;
    while (l < 0) {
        if (--p < 0)
            return false;
        l += static_cast<std::int32_t>(rec->pars[static_cast<std::size_t>(p)].line_starts.size());
    }
    while (l >=
           static_cast<std::int32_t>(rec->pars[static_cast<std::size_t>(p)].line_starts.size())) {
        l -= static_cast<std::int32_t>(rec->pars[static_cast<std::size_t>(p)].line_starts.size());
        if (++p >= count)
            return false;
    }
    par = static_cast<std::uint16_t>(p);
    line = static_cast<std::uint16_t>(l);
    return true;
}

// A zero change does nothing, not even a scroll notice. A total above kMaxLines is refused with a
// report, and the count never drops below 0.
bool tx_change_line_count(tx_record *rec, std::int32_t delta) {
    if (delta == 0)
        return true;
    const std::int32_t total = rec->line_count + delta;
    if (total > kMaxLines) {
        tx_report(2, kErrIndexRange, kModule, __LINE__);
        return false;
    }
    rec->line_count = static_cast<std::uint16_t>(std::max(0, total));
    tx_notify_scroll(rec, false, true, false);
    return true;
}

bool tx_break_lines(tx_record *rec, std::uint16_t par, std::uint16_t from_line) {
    if (par >= rec->pars.size())
        return false;
    // kNoSync turns off reuse of old starts, so everything from from_line on is broken again.
    return break_lines(rec, par, from_line, kNoSync);
}

// ---- Paragraphs --------------------------------------------------------------------------------

bool tx_add_paragraph(tx_record *rec, std::uint16_t index, const char *text) {
    // A one-paragraph record refuses a second paragraph without a report.
    if ((rec->attrs & kAttrOnePar) != 0 && !rec->pars.empty())
        return false;
    if (rec->pars.size() >= kMaxParagraphs || rec->line_count >= kMaxLines) {
        tx_report(2, kErrIndexRange, kModule, __LINE__);
        return false;
    }
    std::unique_ptr<tx_paragraph> p = make_paragraph(text);
    if (p == nullptr)
        return false;
    const std::uint16_t count = rec->par_count();
    if (index > count)
        index = count;
    // par_capacity first becomes count + 1, then grows by kArrayGrowth, capped at kMaxParagraphs.
    if (rec->par_capacity < static_cast<std::uint32_t>(count) + 1)
        rec->par_capacity = rec->par_capacity == 0
                                ? count + 1u
                                : std::min(rec->par_capacity + kArrayGrowth, kMaxParagraphs);
    if (index < count)
        tx_shift_lines(rec, index, 0, 1, true);
    rec->pars.insert(rec->pars.begin() + index, std::move(*p));
    // The text shown at the top stays there unless the new paragraph opens right at the top.
    if (index < count &&
        (rec->origin_par > index || (rec->origin_par == index && rec->origin_line > 0)))
        ++rec->origin_par;
    // The selection and the highlight stay with their text, which now lies one paragraph lower.
    const tx_position kept[] = {rec->anchor, rec->end, rec->hl_start, rec->hl_end};
    if (index < count) {
        const bool highlighted = tx_compare(rec->hl_start, rec->hl_end) != 0;
        // Selection ends at or after the insertion point follow their text down by one paragraph;
        // the highlight's ends move only when the highlight is not empty.
        for (tx_position *pos : {&rec->anchor, &rec->end})
            pos->par = static_cast<std::uint16_t>(pos->par + (pos->par >= index ? 1 : 0));
        for (tx_position *pos : {&rec->hl_start, &rec->hl_end})
            pos->par = static_cast<std::uint16_t>(pos->par + (highlighted && pos->par >= index));
    }
    tx_change_line_count(rec, 1);
    // If breaking is refused, the four saved positions, the paragraph list and the line count are
    // put back, and the text is redrawn.
    if (!break_lines(rec, index, 0, kNoSync)) { // more lines than the text may hold: take it back
        rec->anchor = kept[0];
        rec->end = kept[1];
        rec->hl_start = kept[2];
        rec->hl_end = kept[3];
        rec->pars.erase(rec->pars.begin() + index);
        tx_change_line_count(rec, -1);
        tx_draw(rec, false);
        return false;
    }
    return true;
}

// An empty record first gets an empty paragraph. A par past the end means the last paragraph, and
// the whole NUL-terminated text goes at its very end.
bool tx_append(tx_record *rec, std::uint16_t par, const char *text) {
    if (rec->pars.empty() && !tx_add_paragraph(rec, 0, ""))
        return false;
    tx_position pos;
    pos.par = std::min<std::uint16_t>(par, rec->par_count() - 1);
    pos.line = kEnd;
    pos.chr = kEnd;
    return tx_insert(rec, text, kEnd, pos);
}

bool tx_set_paragraph(tx_record *rec, std::uint16_t par, const char *text) {
    if (par >= rec->pars.size())
        return false;
    // Refuse before deleting: the new text must fit the block (after the limit's cut).
    std::uint32_t len = static_cast<std::uint32_t>(std::strlen(text));
    // The limit counts characters: a longer text is cut to its first limit characters, measured in
    // bytes.
    if (rec->limit != 0) {
        const tx_text given(std::string_view(text, len));
        if (chars_in(given) > rec->limit)
            len = bytes_of(given, rec->limit);
    }
    // The check applies only when the current capacity does not already exceed len, matching what
    // reserve_text would do.
    if (rec->pars[par].capacity_bytes <= len && !capacity_fits(len + kParRoom)) {
        tx_report(2, kErrBlockLimit, kModule, __LINE__);
        return false;
    }
    if (!tx_sel_empty(rec))
        tx_set_highlight(rec, false);
    // A copy of the whole paragraph is kept, so a refused insertion can restore the old text and
    // line table.
    const tx_paragraph saved = rec->pars[par];
    tx_paragraph &p = rec->pars[par];
    if (!p.text.empty() && !tx_delete_in_paragraph(rec, par, 0, 0, last_line(p), kEnd))
        return false;
    tx_position pos{par, 0, 0, 0};
    if (len != 0 && !tx_insert(rec, text, len, pos)) {
        // The insertion was refused after all (too many lines): the old text comes back.
        const std::int32_t lines_now = static_cast<std::int32_t>(rec->pars[par].line_starts.size());
        rec->pars[par] = saved;
        tx_change_line_count(rec, static_cast<std::int32_t>(saved.line_starts.size()) - lines_now);
        tx_draw(rec, false);
        return false;
    }
    // Both selection ends are then collapsed at the paragraph's end: kEnd is clamped to the last
    // line and its character count, and px is measured.
    pos = tx_position{par, kEnd, kEnd, 0};
    tx_clamp_position(rec, pos);
    tx_set_px(rec, pos);
    rec->anchor = pos;
    rec->end = pos;
    return true;
}

bool tx_remove_paragraph(tx_record *rec, std::uint16_t par) {
    if (!tx_sel_empty(rec))
        tx_set_highlight(rec, false);
    if (par >= rec->pars.size()) {
        tx_report(2, kErrIndexRange, kModule, __LINE__);
        return false;
    }
    const std::int32_t lines = static_cast<std::int32_t>(rec->pars[par].line_starts.size());
    tx_change_line_count(rec, -lines);
    rec->pars.erase(rec->pars.begin() + par);
    if (rec->origin_par > par) {
        --rec->origin_par;
    } else if (rec->origin_par == par) {
        rec->origin_line = 0;
        if (rec->origin_par >= rec->pars.size())
            rec->origin_par = rec->pars.empty() ? 0 : rec->par_count() - 1;
    }
    tx_shift_lines(rec, par, 0, -lines, true);
    // The ends are kept, only brought back into the text so that no later step reads past it.
    tx_clamp_position(rec, rec->anchor);
    tx_clamp_position(rec, rec->end);
    return true;
}

// Drops every paragraph, closes a line access left open on this record, resets the view and sets
// the line count to zero.
bool tx_clear(tx_record *rec) {
    tx_set_highlight(rec, false);
    rec->pars.clear();
    rec->par_capacity = 0;
    tx_module_state &state = tx_state();
    if (state.open_slot == rec->slot)
        state.open_slot = 0;
    tx_reset_view(rec, false);
    rec->line_count = 0;
    return true;
}

// ---- Insertion and deletion -------------------------------------------------------------------

bool tx_insert(tx_record *rec, const char *text, std::uint32_t len, tx_position &pos) {
    tx_paragraph *p = paragraph(rec, pos.par);
    if (p == nullptr || text == nullptr) {
        tx_report(3, kErrInternal, kModule, __LINE__);
        return false;
    }
    // A len of kEnd or more means the text is NUL-terminated and is measured with strlen.
    if (len >= kEnd)
        len = static_cast<std::uint32_t>(std::strlen(text));
    std::string_view given(text, len);
    // room is the limit minus the characters the paragraph already holds. A full paragraph refuses
    // the insertion; a longer text is cut. For example, with limit 10 and 8 characters held,
    // "hello" inserts "he".
    if (rec->limit != 0) {
        const std::int32_t held = chars_in(*p);
        const std::int32_t room = std::max(0, rec->limit - held);
        if (room == 0)
            return false;
        if (chars_in(tx_text(given)) > room)
            given = given.substr(0, bytes_of(tx_text(given), room));
    }
    pos.line = std::min(pos.line, last_line(*p));
    const std::uint32_t start = p->line_starts[pos.line];
    // A chr of kEnd means the paragraph's end, whatever line is given.
    const std::uint32_t offset = pos.chr == kEnd ? static_cast<std::uint32_t>(p->text.size())
                                                 : tx_skip_chars(*p, start, pos.chr);
    if (offset > p->text.size()) {
        tx_report(3, kErrInternal, kModule, __LINE__);
        return false;
    }
    // tx_fit_marks adjusts the given text to the marks around offset; len from here on is the
    // fitted length, which may differ from the given one.
    const std::string fitted = tx_fit_marks(*p, offset, given);
    len = static_cast<std::uint32_t>(fitted.size());
    if (!reserve_text(*p, static_cast<std::uint32_t>(p->text.size()) + len))
        return false;
    p->text.insert(offset, fitted);
    const bool was_marked = p->marked;
    p->marked = p->marked || tx_has_run(fitted);
    // Starts after the insertion line move by the inserted length, so the old table refers to the
    // new text when break_lines compares against it from offset + len.
    for (std::size_t i = pos.line + 1u; i < p->line_starts.size(); ++i)
        p->line_starts[i] += len;
    if (!break_lines(rec, pos.par, pos.line, offset + len)) {
        // A refused break leaves the line table as it was before breaking: shift it back.
        p = &rec->pars[pos.par];
        p->text.erase(offset, len);
        p->marked = was_marked;
        for (std::size_t i = pos.line + 1u; i < p->line_starts.size(); ++i)
            p->line_starts[i] -= len;
        return false;
    }
    // After the inserted characters: before a run's begin mark that opens the text after them.
    const bool reopens = !fitted.empty() && fitted.back() == vkobase::name_text::kBegin;
    pos = tx_position_at(rec, pos.par, offset + len - (reopens ? 1 : 0));
    return true;
}

// Deletes from (line1, char1) to (line2, char2), both clamped into the paragraph. When the range
// is empty, nothing is deleted, but the lines are still re-broken and the selection collapses at
// from.
bool tx_delete_in_paragraph(tx_record *rec, std::uint16_t par, std::uint16_t line1,
                            std::uint16_t char1, std::uint16_t line2, std::uint16_t char2) {
    tx_paragraph *p = paragraph(rec, par);
    if (p == nullptr) {
        tx_report(2, kErrIndexRange, kModule, __LINE__);
        return false;
    }
    line1 = std::min(line1, last_line(*p));
    line2 = std::min(line2, last_line(*p));
    const std::uint32_t from = std::min<std::uint32_t>(offset_of(*p, line1, char1),
                                                       static_cast<std::uint32_t>(p->text.size()));
    const std::uint32_t to = std::min<std::uint32_t>(offset_of(*p, line2, char2),
                                                     static_cast<std::uint32_t>(p->text.size()));
    char mark = '\0';
    if (to > from) {
        // The text after the deleted characters keeps its marks' meaning: a run they opened
        // or closed is opened or closed where they were.
        mark = tx_mark_between(tx_run_open(*p, from), tx_run_open(*p, to));
        p->text.erase(from, to - from);
        if (mark != '\0')
            p->text.insert(p->text.begin() + from, mark);
        const std::uint32_t removed = to - from - (mark != '\0' ? 1 : 0);
        // Starts past the deleted range move back by the bytes removed; starts inside it collapse
        // onto from. For example, deleting 10..20 moves 25 to 15 and 15 to 10. Starts collapsed
        // onto from are the ones compute_breaks never trusts.
        for (std::size_t i = line1 + 1u; i < p->line_starts.size(); ++i) {
            std::uint32_t &s = p->line_starts[i];
            s = s > to ? s - removed : std::min(s, from);
        }
    }
    p->flags &= ~0x1000u;
    // Starting one line up recomputes line1's start as well as later ones, so text after the
    // deletion can pull back onto the line above.
    break_lines(rec, par, line1 == 0 ? 0 : static_cast<std::uint16_t>(line1 - 1), from);
    const bool closed = mark == vkobase::name_text::kEnd; // goes with the character before
    const tx_position at = tx_position_at(rec, par, from + (closed ? 1 : 0));
    rec->anchor = at;
    rec->end = at;
    return true;
}

// Joins the part of par1 before the first position with the part of par2 after the second,
// removing everything between. The joined text is checked against the block limit before any
// paragraph is removed.
bool tx_delete_across(tx_record *rec, std::uint16_t par1, std::uint16_t line1, std::uint16_t char1,
                      std::uint16_t par2, std::uint16_t line2, std::uint16_t char2) {
    if (par1 >= rec->pars.size() || par2 >= rec->pars.size() || par2 <= par1) {
        tx_report(3, kErrInternal, kModule, __LINE__);
        return false;
    }
    tx_paragraph &first = rec->pars[par1];
    const tx_paragraph &last = rec->pars[par2];
    line1 = std::min(line1, last_line(first));
    line2 = std::min(line2, last_line(last));
    const std::uint32_t head = std::min<std::uint32_t>(
        offset_of(first, line1, char1), static_cast<std::uint32_t>(first.text.size()));
    const std::uint32_t tail = std::min<std::uint32_t>(
        offset_of(last, line2, char2), static_cast<std::uint32_t>(last.text.size()));
    std::string joined = first.text.substr(0, head);
    if (const char mark =
            tx_mark_between(tx_run_open(first, head), tx_run_open(last, tail)))
        joined += mark;
    joined += last.text.substr(tail);
    if (!reserve_text(first, static_cast<std::uint32_t>(joined.size())))
        return false;
    // Removing from the highest index down keeps the indexes of the paragraphs still to be removed
    // unchanged; each removal also adjusts the line count and the top line.
    for (std::uint16_t p = par2; p > par1; --p)
        tx_remove_paragraph(rec, p);
    tx_paragraph &kept = rec->pars[par1];
    kept.text = joined;
    kept.marked = tx_has_run(kept.text);
    // Every old start past line1 is pulled to head, so none lies beyond stable_from and the joined
    // tail is broken in full.
    for (std::size_t i = line1 + 1u; i < kept.line_starts.size(); ++i)
        kept.line_starts[i] = std::min<std::uint32_t>(kept.line_starts[i], head);
    kept.flags &= ~0x1000u;
    break_lines(rec, par1, line1, head);
    const tx_position at = tx_position_at(rec, par1, head);
    rec->anchor = at;
    rec->end = at;
    return true;
}

// A split at the very start inserts an empty paragraph before pos.par. Otherwise the tail becomes
// a new paragraph after it, and the head keeps its starts up to pos.line. In both cases the anchor
// ends up at the start of paragraph pos.par + 1.
bool tx_split_paragraph(tx_record *rec, tx_position pos) {
    tx_paragraph *p = paragraph(rec, pos.par);
    if (p == nullptr) {
        tx_report(3, kErrInternal, kModule, __LINE__);
        return false;
    }
    pos.line = std::min(pos.line, last_line(*p));
    const std::uint32_t offset = std::min<std::uint32_t>(
        offset_of(*p, pos.line, pos.chr), static_cast<std::uint32_t>(p->text.size()));
    if (offset == 0 && pos.line == 0) {
        if (!tx_add_paragraph(rec, pos.par, ""))
            return false;
    } else {
        // Split inside a marked run, each part keeps its part of the run marked.
        const bool in_run = tx_run_open(*p, offset);
        std::string tail;
        if (in_run)
            tail += vkobase::name_text::kBegin;
        tail.append(p->text, offset, std::string::npos);
        if (!tx_add_paragraph(rec, static_cast<std::uint16_t>(pos.par + 1), tail.c_str()))
            return false;
        p = &rec->pars[pos.par];
        p->text.erase(offset);
        if (in_run)
            p->text += vkobase::name_text::kEnd;
        const std::int32_t old_count = static_cast<std::int32_t>(p->line_starts.size());
        p->line_starts.resize(pos.line + 1u);
        tx_change_line_count(rec, static_cast<std::int32_t>(p->line_starts.size()) - old_count);
        tx_shift_lines(rec, static_cast<std::uint16_t>(pos.par + 1), 0,
                       static_cast<std::int32_t>(p->line_starts.size()) - old_count, true);
        p->flags &= ~0x1000u;
        if (pos.line != 0)
            break_lines(rec, pos.par, pos.line, offset);
        else
            tx_redraw_lines(rec, pos.par, 0, 0);
    }
    rec->anchor = tx_position{static_cast<std::uint16_t>(pos.par + 1), 0, 0, 0};
    return true;
}

// An empty selection returns true without doing anything. Otherwise the ends are ordered, the
// selection collapses onto its start, and one of the two deletions runs.
bool tx_delete_selection(tx_record *rec) {
    if (tx_sel_empty(rec))
        return true;
    tx_set_highlight(rec, false);
    const tx_position kept_anchor = rec->anchor;
    const tx_position kept_end = rec->end;
    tx_position start = rec->anchor;
    tx_position stop = rec->end;
    tx_order(start, stop);
    bool suspended_here = false;
    // Drawing is suspended only for a selection spanning more than five lines, and only if it is
    // not already suspended; tx_resume runs only when the suspension started here.
    if ((rec->state & kStateSuspended) == 0 &&
        tx_lines_between(rec, start.par, start.line, stop.par, stop.line) > 5) {
        tx_suspend(rec);
        suspended_here = true;
    }
    rec->anchor = start;
    rec->end = start;
    const bool done =
        start.par == stop.par
            ? tx_delete_in_paragraph(rec, start.par, start.line, start.chr, stop.line, stop.chr)
            : tx_delete_across(rec, start.par, start.line, start.chr, stop.par, stop.line,
                               stop.chr);
    if (done) {
        rec->end = rec->anchor;
    } else { // refused before the text was touched: the selection stays as it was
        rec->anchor = kept_anchor;
        rec->end = kept_end;
        tx_set_highlight(rec, true);
    }
    // The anchor is scrolled into view whether or not the deletion succeeded.
    tx_make_visible(rec, rec->anchor);
    if (suspended_here)
        tx_resume(rec);
    return done;
}

} // namespace vkotx
