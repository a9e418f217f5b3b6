// vtxv.cpp: the view's drawing side: borrowing the drawing window's state and giving it back,
// the record's colours and font, and drawing lines with tabs and the highlighted selection.
// The window's state is saved once per exported operation and restored at its end, so callers
// never see the engine's tools, font or clip. Lines are drawn from their paragraph's text
// directly, never through the open paragraph of vkov_tx_get_line, which belongs to the caller.
#include "vtxv_internal.h"

#include <algorithm>

#include "vkobase/app.h"
#include "vkobase/dwin.h"
#include "vkobase/font.h"
#include "vkobase/mem.h"
#include "vkobase/str.h"
#include "vkobase/vobj.h"
#include "vkobase/win.h"

namespace vkotx {
namespace {

constexpr char kModule[] = "vtxc";
constexpr std::int32_t kFontMetricParts = 31;
constexpr std::int32_t kAttrDefaultCtlColors = 715;
constexpr std::int32_t kCoordLimit = 9999; // baselines beyond this are not drawn
// tx_set_font measures these 52 letters once and divides their width by 52, with rounding, to get
// avg_char_width.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The colour of the last pair of that type in a list ended by type 0, or false.
bool last_color_of(const s_color_pair *list, e_color_component type, COLOR &color) {
    // A later pair of the same type overrides an earlier one, so the loop runs to the end. A null
    // list, or one without that type, leaves color untouched and answers false.
    bool found = false;
    for (const s_color_pair *pair = list; pair != nullptr && pair->component != 0; ++pair)
        if (pair->component == type) {
            color = pair->color;
            found = true;
        }
    return found;
}

// The window's own control colour of that type, when it has one.
bool window_color(WINDOW win, e_color_component type, COLOR &color) {
    // A null or invalid window answers false and leaves color as the caller set it.
    if (win == nullptr || !vkov_vobj_is_valid(win))
        return false;
    s_color_pair *list = vkok_win_get_ctl_colors(win);
    const bool found = last_color_of(list, type, color);
    // The list is freed only after its colour has been copied out.
    vkov_mem_free(list);
    return found;
}

// Sets the window's tools for normal or inverted text of the record.
void set_tools(const tx_record *rec, bool inverted) {
    s_drawct tools{};
    // Fields not set below keep the application's defaults.
    vkov_app_get_default_ctools(&tools);
    // Inverted text swaps the record's text and background colours, which is how the highlight is
    // shown.
    const COLOR fore = inverted ? rec->back_color : rec->text_color;
    const COLOR back = inverted ? rec->text_color : rec->back_color;
    tools.pen.color = fore;
    tools.pen.pat = PAT_HOLLOW; // bands and tab areas are painted without a frame line
    tools.brush.pat = PAT_SOLID;
    tools.brush.color = back;
    tools.fore_color = fore;
    tools.back_color = back;
    tools.opaque_text = TRUE;
    vkok_dwin_set_draw_ctools(rec->win, &tools);
}

// Puts the record's colours, font and view clip into its window, and records the slot in
// applied_slot so tx_prepare_drawing can skip this while the same record stays applied.
void apply_record_state(tx_record *rec) {
    s_drawct tools{};
    vkov_app_get_default_ctools(&tools);
    tools.pen.color = rec->border_color;
    tools.brush.color = rec->back_color;
    tools.fore_color = rec->text_color;
    tools.back_color = rec->back_color;
    tools.opaque_text = TRUE;
    vkok_dwin_set_draw_ctools(rec->win, &tools);
    vkov_dwin_set_font(rec->win, rec->font);
    vkok_dwin_set_clip(rec->win, &rec->view);
    tx_state().applied_slot = rec->slot;
}

// The drawing code changed the window's tools or clip: the next prepare applies them again.
void forget_applied() {
    // Zero means no record's state is known to be in the window.
    tx_state().applied_slot = 0;
}

// Fills the rectangle with the current brush. Empty or reversed rectangles are skipped;
// coordinates are narrowed to 16 bits in s_rct's top, left, bottom, right order.
void paint(WINDOW win, std::int32_t top, std::int32_t left, std::int32_t bottom,
           std::int32_t right) {
    if (left >= right || top >= bottom)
        return;
    const s_rct area{static_cast<std::int16_t>(top), static_cast<std::int16_t>(left),
                     static_cast<std::int16_t>(bottom), static_cast<std::int16_t>(right)};
    vkok_dwin_draw_rect(win, &area);
}

// Draws one line whose baseline is at y; x is the pixel of the line's offset 0.
void draw_line(tx_record *rec, std::uint16_t par, std::uint16_t line, std::int32_t x,
               std::int32_t baseline) {
    std::uint32_t len = 0;
    const char *line_text = tx_line_text(rec, par, line, &len);
    if (line_text == nullptr)
        return;
    const tx_paragraph &p = rec->pars[par];
    const std::string &text = p.text;
    // line_text points into the paragraph's text, so start is the line's byte offset in it.
    const auto start = static_cast<std::uint32_t>(line_text - text.c_str());
    // Example: baseline 50, ascent 10, descent 3, line_height 14 gives top 39, bottom 53 and
    // leading 1, a one-pixel band above the letters.
    const std::int32_t top = baseline + rec->descent - rec->line_height;
    const std::int32_t bottom = baseline + rec->descent;
    const std::int32_t leading = rec->line_height - rec->ascent - rec->descent;
    const std::int32_t right_edge = rec->view.right;
    const std::int32_t left_edge = rec->view.left;
    const std::uint16_t chars = tx_line_chars(rec, par, line);

    // Character indices where the highlight turns on and off within this line.
    std::int32_t on_at = -1;
    std::int32_t off_at = -1;
    // Equal highlight ends mean nothing is highlighted, and both indices stay -1.
    if (tx_compare(rec->hl_start, rec->hl_end) != 0) {
        const tx_position line_start{par, line, 0, 0};
        const tx_position line_end{par, line, chars, 0};
        // The line overlaps the highlight when it starts before the line's end and ends after its
        // start. on_at is 0 when the highlight began on an earlier line; off_at stays -1 when the
        // highlight goes on past this line.
        if (tx_compare(rec->hl_start, line_end) < 0 && tx_compare(rec->hl_end, line_start) > 0) {
            on_at = tx_compare(rec->hl_start, line_start) <= 0 ? 0 : rec->hl_start.chr;
            off_at = rec->hl_end.par == par && rec->hl_end.line == line ? rec->hl_end.chr : -1;
        }
    }
    // A line that ends at the right edge: the room before it shows as the text before it does.
    const std::int32_t indent = tx_line_indent(rec, par, line);
    if (indent > 0) {
        const tx_position line_start{par, line, 0, 0};
        // The indent is inverted only when the highlight covers the line's start.
        set_tools(rec, tx_compare(rec->hl_start, line_start) < 0 &&
                           tx_compare(rec->hl_end, line_start) > 0);
        // The painted area is clamped to the view's left and right edges.
        paint(rec->win, top, std::max(x, left_edge), bottom, std::min(x + indent, right_edge));
        x += indent;
    }
    bool inverted = on_at == 0;
    set_tools(rec, inverted);

    std::int32_t px = 0; // offset from the line's start
    std::uint32_t at = start;
    std::int32_t chr = 0;
    // The line is cut into runs that are all tabs or all other characters, and each run also ends
    // where the highlight turns on or off, so every run has one colour.
    while (at < start + len) {
        // Returning here also skips the paint to the right edge, since nothing there is visible.
        if (x + px >= right_edge)
            return; // nothing more is visible
        const bool tabs = text[at] == '\t';
        const std::uint32_t run_start = at;
        const std::int32_t run_chr = chr;
        while (at < start + len && (text[at] == '\t') == tabs) {
            // A run always takes at least one character before it may break, so the loop always
            // advances.
            if (chr != run_chr && (chr == on_at || chr == off_at))
                break;
            // One character may be more than one byte; the step is clamped so it never passes the
            // line's end.
            at = std::min(tx_skip_chars(p, at, 1), start + len);
            ++chr;
        }
        // The width is measured for the run's characters with px passed as the run's offset from
        // the line's start.
        const std::int32_t width = tx_text_width(rec, p, run_start, chr - run_chr, px);
        const std::int32_t run_left = x + px;
        const std::int32_t run_right = run_left + width;
        // Runs wholly left of the view are not drawn, but their width still advances px.
        if (run_right > left_edge) {
            // The leading band above the letters is painted in the run's background colour.
            if (leading != 0)
                paint(rec->win, top, run_left, top + leading, run_right);
            // A run of tabs shows only as a filled area of its width.
            if (tabs)
                paint(rec->win, top, run_left, bottom, run_right);
            else // a part of a marked run is drawn with its marks
                vkok_dwin_draw_text(rec->win, run_left, baseline,
                                    tx_piece(p, run_start, at).c_str(), -1);
        }
        px += width;
        // Runs end at on_at and off_at, so the colour changes exactly at those characters.
        if (chr == on_at && !inverted) {
            inverted = true;
            set_tools(rec, true);
        }
        if (chr == off_at && inverted) {
            inverted = false;
            set_tools(rec, false);
        }
    }
    // The rest of the line up to the right edge is painted in the current colour; when off_at is
    // -1 and the highlight continues, it shows inverted.
    if (x + px < right_edge)
        paint(rec->win, top, std::max(x + px, left_edge), bottom, right_edge);
}

} // namespace

std::int32_t tx_line_indent(tx_record *rec, std::uint16_t par, std::uint16_t line) {
    // Paragraphs out of range or not read backward get no indent.
    if (par >= rec->pars.size() || !tx_reads_backward(rec->pars[par]))
        return 0;
    const std::int32_t view_width = rec->view.right - rec->view.left;
    const std::int32_t width =
        (rec->attrs & kAttrWrap) != 0 && rec->margin != 0 ? rec->margin : view_width - 2;
    const tx_paragraph &p = rec->pars[par];
    // A line past the paragraph's last is measured as its last line.
    line = std::min<std::uint16_t>(line, static_cast<std::uint16_t>(p.line_starts.size() - 1));
    const std::int32_t drawn =
        tx_text_width(rec, p, p.line_starts[line], tx_line_chars(rec, par, line), 0);
    return std::max(0, width - drawn);
}

// ---- Drawing state ----------------------------------------------------------------------------

void tx_prepare_drawing(tx_record *rec) {
    tx_module_state &state = tx_state();
    // Only one window is prepared at a time: another window's saved state is given back first.
    if (state.prepared_win != nullptr && state.prepared_win != rec->win)
        tx_restore_drawing();
    // For an invalid window nothing is saved or applied.
    if (!vkov_vobj_is_valid(rec->win))
        return;
    // State is saved only by the first prepare of an operation, so later calls never overwrite the
    // window's own tools, font and clip with the record's.
    if (state.prepared_win == nullptr) {
        vkok_dwin_get_draw_ctools(rec->win, &state.saved_tools);
        // The saved font is destroyed by tx_restore_drawing once it has been put back.
        state.saved_font = vkok_dwin_get_font(rec->win, TRUE);
        state.saved_clip = rec->win->draw.clip;
        state.saved_has_clip = rec->win->draw.has_clip;
        state.prepared_win = rec->win;
        state.applied_slot = 0;
    }
    // A record still being created has no slot yet: its state is always applied afresh.
    if (state.applied_slot != rec->slot || rec->slot == 0)
        apply_record_state(rec);
}

void tx_restore_drawing() {
    tx_module_state &state = tx_state();
    WINDOW win = state.prepared_win;
    // With nothing prepared, restore does nothing, so calling it twice is harmless.
    if (win == nullptr)
        return;
    if (vkov_vobj_is_valid(win)) {
        vkok_dwin_set_draw_ctools(win, &state.saved_tools);
        if (state.saved_font != nullptr)
            vkov_dwin_set_font(win, state.saved_font);
        // A window that had no clip gets none again.
        vkok_dwin_set_clip(win, state.saved_has_clip ? &state.saved_clip : nullptr);
    }
    // The saved font is destroyed even when the window has become invalid; clearing the state lets
    // the next prepare save afresh.
    if (state.saved_font != nullptr)
        vkov_font_destroy(state.saved_font);
    state.saved_font = nullptr;
    state.prepared_win = nullptr;
    state.applied_slot = 0;
}

void tx_flush_updates(tx_record *rec) {
    // While suspended, pending updates are left in the window.
    if ((rec->state & kStateSuspended) != 0)
        return;
    // The window updates with its own state, and the record's state is then taken up again.
    tx_restore_drawing();
    vkok_dwin_update(rec->win);
    tx_prepare_drawing(rec);
}

// ---- Colours and font -------------------------------------------------------------------------

void tx_set_default_colors(tx_record *rec) {
    rec->text_color = VKO_COLOR_BLACK;
    rec->back_color = VKO_COLOR_WHITE;
    rec->border_color = VKO_COLOR_BLACK;
}

bool tx_reset_colors(tx_record *rec) {
    // Fixed colours are not changed, and false is answered.
    if (rec->colors_fixed != 0)
        return false;
    const auto *app_list =
        reinterpret_cast<const s_color_pair *>(vkok_vobj_get_attr(nullptr, kAttrDefaultCtlColors));
    struct Target {
        e_color_component type;
        COLOR *color;
        COLOR fallback;
    };
    const Target targets[] = {{VKO_CC_FORE, &rec->text_color, VKO_COLOR_BLACK},
                              {VKO_CC_BACK, &rec->back_color, VKO_COLOR_WHITE},
                              {VKO_CC_BORDER, &rec->border_color, VKO_COLOR_BLACK}};
    // Each colour comes first from the record's window, then from its owner, then from the
    // application's default list, else the fallback.
    for (const Target &t : targets) {
        COLOR color = t.fallback;
        if (!window_color(rec->win, t.type, color) && !window_color(rec->owner, t.type, color) &&
            !last_color_of(app_list, t.type, color))
            color = t.fallback;
        *t.color = color;
    }
    // When these colours are in the window, the next prepare puts the new ones in.
    if (tx_state().applied_slot == rec->slot)
        forget_applied();
    return true;
}

bool tx_set_font(tx_record *rec, FONT_OBJ font) {
    // Without a font, the window's current font is copied.
    if (font == nullptr)
        font = vkok_dwin_get_font(rec->win, FALSE);
    if (vkov_font_is_valid(font) == FALSE)
        tx_report(3, kErrInternal, kModule, __LINE__); // used all the same
    // The highlight is cleared and the window's state given back before the font is replaced; the
    // prepare that follows applies the new font, so the metrics and alphabet width below are
    // measured with it.
    tx_set_highlight(rec, false);
    tx_restore_drawing();
    vkov_font_copy(rec->font, font, kFontMetricParts);
    vkov_font_set_win(rec->font, rec->win);
    tx_prepare_drawing(rec);
    std::int32_t leading = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    vkok_font_get_metrics(rec->font, &leading, &ascent, &descent);
    rec->ascent = static_cast<std::uint16_t>(std::max(0, ascent));
    rec->descent = static_cast<std::uint16_t>(std::max(0, descent));
    // Negative metrics are taken as 0 and the line height is at least 1: ascent 10, descent 3,
    // leading 1 give 14.
    rec->line_height = static_cast<std::uint16_t>(std::max(1, ascent + descent + leading));
    const std::int32_t width = vkok_dwin_get_text_width(
        rec->win, kAlphabet, static_cast<std::int32_t>(sizeof kAlphabet - 1));
    // Rounded to the nearest pixel: 312 pixels for 52 letters give (312 + 25) / 52 = 6; never
    // below 1.
    rec->avg_char_width = static_cast<std::uint16_t>(std::max(1, (width + 25) / 52));
    return true;
}

// ---- Lines ------------------------------------------------------------------------------------

std::uint16_t tx_visible_lines(const tx_record *rec) {
    if (rec->line_height == 0)
        return 1;
    const std::int32_t height = rec->view.bottom - rec->view.top;
    // The last line needs no leading below it: height 100, line_height 14, ascent 10, descent 3
    // give (100 + 1) / 14 = 7 lines. The count is kept between 1 and 65535.
    const std::int32_t lines =
        (height + rec->line_height - rec->ascent - rec->descent) / rec->line_height;
    return static_cast<std::uint16_t>(std::clamp(lines, 1, 65535));
}

// Draws lines first..last of a paragraph; true once a line below the view's bottom was drawn.
static bool draw_paragraph_lines(tx_record *rec, std::uint16_t par, std::uint16_t first,
                                 std::uint16_t last, bool only_update) {
    // The pixel of each line's offset 0, shifted by the horizontal origin.
    const std::int32_t x = rec->view.left - rec->hor_origin;
    std::int32_t y = tx_baseline(rec, par, first);
    // A paragraph whose first baseline is that far off is not drawn, and false lets the caller go
    // on to the next paragraph.
    if (y < -kCoordLimit || y > kCoordLimit)
        return false;
    for (std::int32_t line = first; line <= last; ++line, y += rec->line_height) {
        // Lines above the view are skipped, but y still advances.
        if (y < rec->view.top)
            continue;
        bool wanted = true;
        if (only_update) {
            // The line is drawn when anything from the view's top down to its bottom edge needs
            // updating.
            const s_rct band{rec->view.top, rec->view.left,
                             static_cast<std::int16_t>(std::min(y + rec->descent, 32767)),
                             rec->view.right};
            wanted = vkok_dwin_is_update_needed(rec->win, &band) != FALSE;
        }
        if (wanted)
            draw_line(rec, par, static_cast<std::uint16_t>(line), x, y);
        // The first line whose baseline is below the view's bottom is still drawn, since its top
        // may show, and then drawing stops.
        if (y > rec->view.bottom)
            return true;
    }
    return false;
}

void tx_draw_range(tx_record *rec, std::uint16_t par1, std::uint16_t line1, std::uint16_t par2,
                   std::uint16_t line2, bool only_update) {
    if (rec->pars.empty() || (rec->state & kStateSuspended) != 0)
        return;
    // Lines before the origin are above the view, so drawing starts no earlier than the origin.
    if (tx_lines_between(rec, rec->origin_par, rec->origin_line, par1, line1) < 0) {
        par1 = rec->origin_par;
        line1 = rec->origin_line;
    }
    // A par2 of kEnd, or any past the text, is clamped to the last paragraph.
    par2 = std::min<std::uint16_t>(par2, static_cast<std::uint16_t>(rec->par_count() - 1));
    tx_prepare_drawing(rec);
    // A 32-bit counter cannot wrap when par2 is the largest 16-bit value.
    for (std::uint32_t par = par1; par <= par2; ++par) {
        const std::uint16_t count = tx_paragraph_lines(rec, static_cast<std::uint16_t>(par));
        if (count == 0)
            continue;
        const std::uint16_t first = par == par1 ? line1 : 0;
        const std::uint16_t last =
            par == par2 ? std::min<std::uint16_t>(line2, count - 1) : count - 1;
        if (first > last)
            continue;
        if (draw_paragraph_lines(rec, static_cast<std::uint16_t>(par), first, last, only_update))
            break;
    }
    // The lines' tools were set by draw_line, so the record's state must be applied again.
    forget_applied();
}

void tx_redraw_lines(tx_record *rec, std::uint16_t par, std::uint16_t first, std::uint16_t last) {
    tx_draw_range(rec, par, first, par, last, false);
}

void tx_draw(tx_record *rec, bool only_update) {
    if ((rec->state & kStateSuspended) != 0)
        return;
    s_rct clip = rec->outer;
    const bool border = (rec->attrs & kAttrBorder) != 0;
    // With a border, the clip is grown by one pixel on every side.
    if (border)
        clip = s_rct{
            static_cast<std::int16_t>(clip.top - 1), static_cast<std::int16_t>(clip.left - 1),
            static_cast<std::int16_t>(clip.bottom + 1), static_cast<std::int16_t>(clip.right + 1)};
    std::uint16_t par = rec->origin_par;
    std::uint16_t line = rec->origin_line;
    bool has_lines = !rec->pars.empty();
    if (only_update) {
        // The base library does not clip drawing to the pending update: painting the background
        // over lines that are not drawn again would blank them. The paint therefore starts at
        // the first line whose band, or anything above it, needs updating; every line from
        // there on is drawn.
        const std::int32_t lh = std::max<std::int32_t>(1, rec->line_height);
        const std::int32_t rows = tx_visible_lines(rec);
        std::int32_t row = 0;
        for (; row < rows; ++row) {
            // Each test covers everything from the clip's top to a row's bottom; the last row
            // reaches the clip's bottom, so the space below the lines counts too.
            const std::int32_t bottom =
                row + 1 == rows ? clip.bottom : rec->view.top + (row + 1) * lh;
            const s_rct above{clip.top, clip.left, static_cast<std::int16_t>(bottom), clip.right};
            if (vkok_dwin_is_update_needed(rec->win, &above) != FALSE)
                break;
        }
        // Nothing needs updating: nothing is painted.
        if (row == rows)
            return;
        if (row > 0) {
            const std::int32_t leading = rec->line_height - rec->ascent - rec->descent;
            // The clip's top becomes the top of that row's leading: row 3, line_height 14, leading
            // 1 give view.top + 41, never above the view's top.
            clip.top = static_cast<std::int16_t>(
                std::max<std::int32_t>(rec->view.top, rec->view.top + row * lh - leading));
            // par and line move row lines down from the origin; when the step fails, no lines are
            // drawn.
            has_lines = has_lines && tx_line_step(rec, par, line, row);
        }
    }
    tx_prepare_drawing(rec);
    s_drawct tools{};
    vkok_dwin_get_draw_ctools(rec->win, &tools);
    tools.brush.pat = PAT_SOLID;
    tools.brush.color = rec->back_color;
    tools.pen.color = rec->border_color;
    if (!border)
        tools.pen.pat = PAT_HOLLOW; // no frame line without the border attribute
    vkok_dwin_set_draw_ctools(rec->win, &tools);
    vkok_dwin_set_clip(rec->win, &clip);
    vkok_dwin_draw_rect(rec->win, &rec->outer);
    // The outer rectangle is painted under the wide clip; the lines are then drawn clipped to the
    // view.
    vkok_dwin_set_clip(rec->win, &rec->view);
    forget_applied();
    if (has_lines)
        tx_draw_range(rec, par, line, kEnd, kEnd, false);
}

// ---- Highlight --------------------------------------------------------------------------------

void tx_set_highlight(tx_record *rec, bool on) {
    if (rec->pars.empty())
        return;
    const tx_position old_start = rec->hl_start;
    const tx_position old_end = rec->hl_end;
    tx_position new_start{};
    tx_position new_end{};
    // The highlight is on only when asked and the selection is not empty; otherwise both ends are
    // the zero position and compare equal.
    if (on && !tx_sel_empty(rec)) {
        new_start = rec->anchor;
        new_end = rec->end;
        tx_order(new_start, new_end);
    }
    rec->hl_start = new_start;
    rec->hl_end = new_end;

    const bool old_empty = tx_compare(old_start, old_end) == 0;
    const bool new_empty = tx_compare(new_start, new_end) == 0;
    // Redraws every line between two positions, in whichever order they come.
    auto redraw = [rec](tx_position a, tx_position b) {
        tx_order(a, b);
        tx_draw_range(rec, a.par, a.line, b.par, b.line, false);
    };
    if (old_empty && new_empty) {
        // nothing was or is highlighted
    } else if (old_empty) {
        redraw(new_start, new_end);
    } else if (new_empty) {
        redraw(old_start, old_end);
    } else if (tx_compare(old_start, new_end) < 0 && tx_compare(new_start, old_end) < 0) {
        if (tx_compare(old_start, new_start) != 0)
            redraw(old_start, new_start);
        if (tx_compare(old_end, new_end) != 0)
            redraw(old_end, new_end);
    } else {
        // Separate highlights redraw both ranges in full.
        redraw(old_start, old_end);
        redraw(new_start, new_end);
    }
    tx_update_edit_menu(rec->owner, rec, false);
}

} // namespace vkotx
