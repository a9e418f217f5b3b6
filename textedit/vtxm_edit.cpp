// vtxm_edit.cpp: editing by keys and by the edit menu: typing and overtype, Backspace, Delete and
// Return, the navigation keys, word and character moves, and Cut, Copy, Paste and Clear through
// the clipboard (paragraphs separated by "\r\n"). Reports as part of the text model ("vtxm").
#include "tx_internal.h"

#include <algorithm>
#include <string>

#include "vkobase/cb.h"
#include "vkobase/str.h"

namespace vkotx {
namespace {

// Module name that tx_report receives together with the level and error code.
constexpr char kModule[] = "vtxm";

// The Delete key is turned into this code but stays a virtual key, so tx_key can tell it apart
// from a typed character 127.
constexpr std::uint16_t kCharDelete = 127;
// A paste of more than this many clipboard bytes runs between tx_suspend and tx_resume.
constexpr std::uint32_t kPasteSuspendBytes = 1000;

bool is_navigation(std::uint16_t key) {
    // Relies on VKO_KEY_UP through VKO_KEY_TEXT_END being one contiguous range of codes; the two
    // word moves lie outside it and are tested on their own.
    return (key >= VKO_KEY_UP && key <= VKO_KEY_TEXT_END) || key == VKO_KEY_WORD_LEFT ||
           key == VKO_KEY_WORD_RIGHT;
}

std::uint16_t lines_of(const tx_record *rec, std::uint16_t par) {
    // Callers subtract 1 from this count, so every paragraph is expected to have at least one line
    // start.
    return static_cast<std::uint16_t>(rec->pars[par].line_starts.size());
}

// Returns false and leaves pos alone at the very start of the text. A wrapped line's end is the
// same spot as the next line's start, so moving back from a line start lands one character before
// the previous line's end (n - 1), while a paragraph start moves to the previous paragraph's true
// end.
bool step_left(tx_record *rec, tx_position &pos) {
    if (pos.chr > 0) {
        --pos.chr;
    } else if (pos.line > 0) {
        --pos.line;
        const std::uint16_t n = tx_line_chars(rec, pos.par, pos.line);
        pos.chr = static_cast<std::uint16_t>(n > 0 ? n - 1 : 0);
    } else if (pos.par > 0) {
        --pos.par;
        pos.line = static_cast<std::uint16_t>(lines_of(rec, pos.par) - 1);
        pos.chr = tx_line_chars(rec, pos.par, pos.line);
    } else {
        return false;
    }
    tx_set_px(rec, pos);
    return true;
}

bool step_right(tx_record *rec, tx_position &pos) {
    const std::uint16_t n = tx_line_chars(rec, pos.par, pos.line);
    const bool last_line = pos.line + 1 >= lines_of(rec, pos.par);
    // Example: on a wrapped line of 5 characters, chr 4 moves to the next line at 0 (the same spot
    // as chr 5), and chr 5 moves to the next line at 1 if that line has a character.
    if (!last_line && pos.chr + 1 >= n) { // the end of a wrapped line is the next one's start
        const bool from_end = pos.chr >= n;
        ++pos.line;
        pos.chr = from_end && tx_line_chars(rec, pos.par, pos.line) > 0 ? 1 : 0;
    } else if (pos.chr < n) {
        ++pos.chr;
    } else if (pos.par + 1 < rec->par_count()) {
        ++pos.par;
        pos.line = 0;
        pos.chr = 0;
    } else {
        return false;
    }
    tx_set_px(rec, pos);
    return true;
}

// A position at or beyond its line's end counts as a space.
bool is_space_at(const tx_record *rec, const tx_position &pos) {
    std::uint32_t len = 0;
    const char *line = tx_line_text(rec, pos.par, pos.line, &len);
    // tx_line_text gives no line, so the position counts as a space and word moves stop there.
    if (line == nullptr)
        return true;
    const tx_paragraph &p = rec->pars[pos.par];
    const std::string &text = p.text;
    // The byte start is taken from the pointer difference, so the line pointer must point into
    // p.text.
    const auto start = static_cast<std::uint32_t>(line - text.c_str());
    // Character count to byte offset goes through tx_skip_chars, so double-byte characters and
    // marked runs are stepped over whole.
    const std::uint32_t offset = tx_skip_chars(p, start, pos.chr);
    if (offset >= start + len)
        return true;
    return text[offset] == ' ' || text[offset] == '\t';
}

void step_lines(tx_record *rec, tx_position &pos, std::int32_t lines) {
    const std::int32_t dir = lines < 0 ? -1 : 1;
    // A count of 0 (Page Up or Down with one visible line) steps nothing, but tx_nearest_char
    // still fits pos to its line.
    for (std::int32_t i = 0; i != lines; i += dir) {
        std::uint16_t par = pos.par;
        std::uint16_t line = pos.line;
        if (!tx_line_step(rec, par, line, dir))
            break;
        pos.par = par;
        pos.line = line;
    }
    tx_nearest_char(rec, pos);
}

// Moves the end one character (Backspace: left, Delete: right) and deletes what lies between.
bool delete_one(tx_record *rec, bool backwards) {
    // The flag being set already means a delete is under way; that is reported at level 3 and the
    // delete still goes ahead.
    if ((rec->state & kStateSelHidden) != 0)
        tx_report(3, kErrHiddenDelete, kModule, __LINE__);
    rec->state |= kStateSelHidden;
    tx_position pos = rec->end;
    // Only the end moves; the anchor stays, so anchor..end covers exactly the character to remove
    // and tx_delete_selection deletes it.
    const bool moved = backwards ? step_left(rec, pos) : step_right(rec, pos);
    bool deleted = false;
    if (moved) {
        rec->end = pos;
        deleted = !tx_sel_empty(rec) && tx_delete_selection(rec);
    }
    rec->state &= static_cast<std::uint16_t>(~kStateSelHidden);
    return deleted;
}

// Overtype: the typed character replaces the one after the caret; at the paragraph's end it is
// inserted (and then the limit counts).
bool overtype(tx_record *rec, const char *mb, std::uint32_t len, tx_position &pos) {
    tx_position next = pos;
    const std::uint16_t n = tx_line_chars(rec, pos.par, pos.line);
    const bool at_par_end = pos.line + 1 >= lines_of(rec, pos.par) && pos.chr >= n;
    // At the paragraph's end, or when the next step would leave the paragraph, nothing is replaced
    // and the character is inserted.
    if (at_par_end || !step_right(rec, next) || next.par != pos.par)
        return tx_insert(rec, mb, len, pos);
    const std::uint16_t limit = rec->limit;
    rec->limit = 0; // a replacement is never stopped by the limit
    tx_position saved_anchor = rec->anchor;
    const bool replaced =
        tx_delete_in_paragraph(rec, pos.par, pos.line, pos.chr, next.line, next.chr) &&
        tx_insert(rec, mb, len, pos);
    // The limit and anchor are restored whether the delete or the insert failed or not.
    rec->limit = limit;
    rec->anchor = saved_anchor;
    return replaced;
}

bool type_char(tx_record *rec, std::uint16_t code, bool had_selection) {
    tx_hide_caret(rec);
    char mb[4] = {};
    // A code the code page cannot convert gives a length of 0 or less, and nothing is typed.
    const std::int32_t len = vkok_str_convert_wc_to_mb(mb, code);
    if (len <= 0)
        return false;
    tx_position pos = rec->anchor;
    const bool done = (rec->attrs & kAttrOvertype) != 0 && !had_selection
                          ? overtype(rec, mb, static_cast<std::uint32_t>(len), pos)
                          : tx_insert(rec, mb, static_cast<std::uint32_t>(len), pos);
    if (!done)
        return false;
    rec->anchor = pos;
    rec->end = pos;
    // At a line start the pixel position and scrolling are left to tx_set_px and tx_make_visible
    // being skipped here.
    if (pos.chr != 0) {
        tx_set_px(rec, rec->anchor);
        tx_make_visible(rec, rec->anchor);
    }
    return true;
}

// The ordered selection as clipboard text: "\r\n" between paragraphs, none after the last.
std::string selected_text(const tx_record *rec) {
    tx_position start = rec->anchor;
    tx_position stop = rec->end;
    tx_order(start, stop);
    std::string out;
    for (std::uint16_t par = start.par; par <= stop.par && par < rec->par_count(); ++par) {
        const tx_paragraph &p = rec->pars[par];
        std::uint32_t from = 0;
        std::uint32_t to = static_cast<std::uint32_t>(p.text.size());
        // Turns a position into a byte offset in p: the line is clamped to the last one, and chr
        // kEnd means the line's end, which is the next line's start or the text's size.
        auto offset = [&p](const tx_position &pos) {
            const std::uint16_t line = std::min<std::uint16_t>(
                pos.line, static_cast<std::uint16_t>(p.line_starts.size() - 1));
            const std::uint32_t s = p.line_starts[line];
            if (pos.chr == kEnd)
                return line + 1u < p.line_starts.size() ? p.line_starts[line + 1]
                                                        : static_cast<std::uint32_t>(p.text.size());
            return tx_skip_chars(p, s, pos.chr);
        };
        if (par == start.par)
            from = offset(start);
        if (par == stop.par)
            to = offset(stop);
        if (to > from)
            out += tx_piece(p, from, to); // a part of a marked run keeps its marks
        // Every paragraph but the last ends with "\r\n", so a multi-paragraph paste splits it back
        // into the same paragraphs.
        if (par != stop.par)
            out += "\r\n";
    }
    return out;
}

} // namespace

void tx_navigate(tx_record *rec, std::uint16_t key, bool shift) {
    if (rec->pars.empty())
        return;
    // Without Shift a selection collapses to its end, and the move starts from there.
    if (!shift && !tx_sel_empty(rec)) {
        tx_set_highlight(rec, false);
        rec->anchor = rec->end;
    }
    tx_position pos = rec->end;
    tx_clamp_position(rec, pos);
    const tx_position before = pos;
    switch (key) {
    case VKO_KEY_UP:
        step_lines(rec, pos, -1);
        break;
    case VKO_KEY_DOWN:
        step_lines(rec, pos, 1);
        break;
    case VKO_KEY_PAGE_UP:
        // A page is one line less than the visible lines, so one line of context stays on screen.
        step_lines(rec, pos, -(tx_visible_lines(rec) - 1));
        break;
    case VKO_KEY_PAGE_DOWN:
        step_lines(rec, pos, tx_visible_lines(rec) - 1);
        break;
    case VKO_KEY_LEFT:
        step_left(rec, pos);
        break;
    case VKO_KEY_RIGHT:
        step_right(rec, pos);
        break;
    case VKO_KEY_LINE_START:
        pos.chr = 0;
        pos.px = 0;
        break;
    case VKO_KEY_LINE_END:
        pos.chr = tx_line_chars(rec, pos.par, pos.line);
        tx_set_px(rec, pos);
        break;
    case VKO_KEY_TEXT_START:
        pos = tx_position{};
        break;
    case VKO_KEY_TEXT_END:
        pos.par = static_cast<std::uint16_t>(rec->par_count() - 1);
        pos.line = static_cast<std::uint16_t>(lines_of(rec, pos.par) - 1);
        pos.chr = tx_line_chars(rec, pos.par, pos.line);
        tx_set_px(rec, pos);
        break;
    case VKO_KEY_WORD_LEFT:
        // Example with the caret after "ab cd": the first step lands before 'd', no spaces are
        // skipped, the word loop stops on the space before 'c', and the last step right puts the
        // caret before "cd".
        if (step_left(rec, pos)) {
            while (is_space_at(rec, pos) && step_left(rec, pos)) {
            }
            while (!is_space_at(rec, pos) && step_left(rec, pos)) {
            }
            if (is_space_at(rec, pos))
                step_right(rec, pos);
        }
        break;
    case VKO_KEY_WORD_RIGHT:
        // Skips the rest of the word, then the spaces after it; a line end counts as a space, so
        // the move goes on into the next line.
        while (!is_space_at(rec, pos) && step_right(rec, pos)) {
        }
        while (is_space_at(rec, pos) && step_right(rec, pos)) {
        }
        break;
    default:
        return;
    }
    // A change in px alone (Home on a line start whose px was kept) also counts as a move.
    if (tx_compare(pos, before) != 0 || pos.px != before.px) {
        tx_make_visible(rec, pos);
        if (shift) {
            tx_hide_caret(rec);
            tx_extend_selection(rec, pos, false);
        } else {
            rec->anchor = pos;
            rec->end = pos;
        }
    }
    // The caret is shown after every handled navigation key, moved or not.
    tx_show_caret(rec, false);
}

bool tx_key(tx_record *rec, std::uint16_t code, bool shift, bool virt) {
    if (virt) {
        if (is_navigation(code)) {
            tx_navigate(rec, code, shift);
            return true;
        }
        // Pad arrows move like the plain arrows but never extend a selection; kPadMoves relies on
        // the codes running left, right, up, down.
        if (code >= VKO_KEY_PAD_LEFT && code <= VKO_KEY_PAD_DOWN) {
            static constexpr std::uint16_t kPadMoves[] = {VKO_KEY_LEFT, VKO_KEY_RIGHT, VKO_KEY_UP,
                                                          VKO_KEY_DOWN};
            tx_navigate(rec, kPadMoves[code - VKO_KEY_PAD_LEFT], false);
            return true;
        }
        if (code == VKO_KEY_DELETE) {
            code = kCharDelete;
        } else if (code >= VKO_KEY_PAD_0 && code <= VKO_KEY_PAD_9) {
            code = static_cast<std::uint16_t>('0' + (code - VKO_KEY_PAD_0));
            virt = false;
        } else if (code >= VKO_KEY_PAD_MULTIPLY && code <= VKO_KEY_PAD_DECIMAL) {
            // kPadChars relies on the pad keys running multiply, subtract, add, divide, decimal.
            static constexpr char kPadChars[] = "*-+/.";
            code = static_cast<std::uint16_t>(kPadChars[code - VKO_KEY_PAD_MULTIPLY]);
            virt = false;
        } else {
            // Any other virtual key is not handled here, and false tells the caller so.
            return false;
        }
    }
    const bool is_return = !virt && (code == 13 || code == 10);
    // A one-paragraph record refuses Return before anything is deleted.
    if (is_return && (rec->attrs & kAttrOnePar) != 0)
        return false;
    if ((rec->attrs & kAttrReadOnly) != 0)
        return false;
    const bool had_selection = !tx_sel_empty(rec);
    // A selection is deleted before the key acts, so typing replaces it and Backspace or Delete do
    // nothing more.
    if (had_selection && !tx_delete_selection(rec))
        return false;
    const std::uint16_t par = rec->anchor.par;
    if (par > rec->par_count()) {
        tx_report(2, kErrIndexRange, kModule, __LINE__);
        return false;
    }
    // An anchor just past the last paragraph (as in an empty record) gets a new empty paragraph to
    // type into.
    if (par == rec->par_count()) {
        if (!tx_add_paragraph(rec, par, ""))
            return false;
        rec->anchor = tx_position{par, 0, 0, 0};
        rec->end = rec->anchor;
    }
    bool changed = had_selection;
    if (!virt) {
        if (code == 8) {
            if (!had_selection)
                changed = delete_one(rec, true) || changed;
        } else if (is_return) {
            changed = tx_split_paragraph(rec, rec->anchor) || changed;
        } else {
            changed = type_char(rec, code, had_selection) || changed;
        }
    } else if (code == kCharDelete && !had_selection) {
        changed = delete_one(rec, false) || changed;
    }
    // Every edit ends with an empty selection at the anchor.
    rec->end = rec->anchor;
    if (changed && !tx_object_mode())
        tx_notify_parent(rec, 0, 0);
    // True means the key was handled, even when nothing changed.
    return true;
}

void tx_copy(tx_record *rec) {
    if ((rec->attrs & kAttrNoCopy) != 0 || tx_sel_empty(rec) || !vkok_cb_open(TRUE))
        return;
    const std::string text = selected_text(rec);
    auto *data =
        static_cast<char *>(vkok_cb_alloc_data(static_cast<std::uint32_t>(text.size() + 1)));
    if (data != nullptr) {
        text.copy(data, text.size());
        vkok_cb_put_data(CB_TEXT, nullptr, static_cast<std::uint32_t>(text.size()), nullptr);
        vkok_cb_free_data();
    }
    vkok_cb_close();
    // The edit menu is updated after the clipboard is closed, so its Paste entry can reflect the
    // new clipboard.
    tx_update_edit_menu(rec->owner, rec, true);
}

void tx_cut(tx_record *rec) {
    if ((rec->attrs & (kAttrReadOnly | kAttrNoCut)) != 0 || tx_sel_empty(rec))
        return;
    tx_copy(rec);
    tx_delete_selection(rec);
    tx_show_caret(rec, true);
    if (!tx_object_mode())
        tx_notify_parent(rec, 0, 0);
}

void tx_paste(tx_record *rec) {
    if ((rec->attrs & (kAttrReadOnly | kAttrNoPaste)) != 0 || !vkok_cb_open(FALSE))
        return;
    std::uint32_t size = 0;
    const char *data = static_cast<const char *>(vkok_cb_get_data(CB_TEXT, nullptr, &size));
    if (data == nullptr || (rec->pars.empty() && !tx_add_paragraph(rec, 0, ""))) {
        vkok_cb_close();
        return;
    }
    const std::string text(data, size); // the clipboard's copy goes with the next call
    bool suspended_here = false;
    // Only a suspension started here is ended here, so an outer tx_suspend stays in force.
    if (size > kPasteSuspendBytes && (rec->state & kStateSuspended) == 0) {
        tx_suspend(rec);
        suspended_here = true;
    }
    if (!tx_delete_selection(rec)) { // the pasted text replaces the selection or nothing
        if (suspended_here)
            tx_resume(rec);
        vkok_cb_close();
        return;
    }
    std::int32_t len = 0;
    std::int32_t kind = VKO_EOL_NONE;
    // vkov_str_find_eol is called with the text once and with nullptr after that, going on through
    // the same text; kind is VKO_EOL_NONE for a last line with no line break.
    for (const char *line = vkov_str_find_eol(text.c_str(), &len, &kind); line != nullptr;
         line = vkov_str_find_eol(nullptr, &len, &kind)) {
        // A line the paragraph cannot take (its character limit is reached, or its block would
        // grow too large) is left out; the lines after it still go into their own paragraphs.
        if (len > 0)
            tx_insert(rec, line, static_cast<std::uint32_t>(len), rec->anchor);
        rec->end = rec->anchor;
        // In a one-paragraph record line breaks are dropped and the lines run together in one
        // paragraph.
        if (kind != VKO_EOL_NONE && (rec->attrs & kAttrOnePar) == 0) {
            // A failed split stops the paste; the lines inserted so far stay.
            if (!tx_split_paragraph(rec, rec->anchor))
                break;
            rec->end = rec->anchor;
        }
    }
    if (suspended_here)
        tx_resume(rec);
    vkok_cb_close();
    tx_show_caret(rec, true);
    if (!tx_object_mode())
        tx_notify_parent(rec, 0, 0);
}

void tx_clear_command(tx_record *rec) {
    // The slot is saved first because the Delete can notify the parent, which may destroy rec;
    // tx_record_alive checks the slot still holds rec before rec is used again.
    const std::uint32_t slot = rec->slot;
    tx_key(rec, VKO_KEY_DELETE, false, true);
    if (tx_record_alive(slot, rec)) // the parent may destroy it when told
        tx_show_caret(rec, true);
}

} // namespace vkotx
