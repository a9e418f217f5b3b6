// vobj.cpp: what every visible object has (visibility, enabling, titles, rectangles, point
// translation, raising) and the attributes by number, on the null object (application-wide)
// and per window. An attribute nobody set answers its default, 0 for unknown numbers; a set
// value is kept whatever the number. Attribute 707 is the memory-function table.
#include "vkobase/vobj.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "core_internal.h"
#include "ctl_internal.h"
#include "edit_text.h"
#include "live_registry.h"
#include "surface_internal.h"
#include "vkobase/mem.h"
#include "vkobase/name_text.h"
#include "vkobase/rect.h"
#include "window_internal.h"

namespace {

// Attribute values set on the null object (app_attrs) and per window (win_attrs, keyed by the
// record pointer). A number missing from a map has never been set; vobj_window_gone drops a
// window's entry and vkobase_reset_vobj empties both maps.
struct VobjState {
    std::map<std::int32_t, intptr_t> app_attrs;
    std::map<WINDOW, std::map<std::int32_t, intptr_t>> win_attrs;
};

// A function-local static, built on first use and shared by every function below.
VobjState &state() noexcept {
    static VobjState s;
    return s;
}

// The application's default control colours (attribute 715).
const s_color_pair kDefaultCtlColors[] = {
    {VKO_CC_FORE, VKO_COLOR_BLACK},
    {VKO_CC_BACK, VKO_COLOR_WHITE},
    {VKO_CC_BORDER, VKO_COLOR_BLACK},
    {0, VKO_COLOR_UNSET},
};

// What an application attribute answers while nobody has set it. Screen width and height are read
// from the screen window's client rectangle at each call, so they follow that record. Any number
// not listed answers 0.
intptr_t app_default(std::int32_t attr) noexcept {
    switch (attr) {
    case VKO_ATTR_DEFAULT_BACK_COLOR:
        return static_cast<intptr_t>(VKO_COLOR_WHITE);
    case VKO_ATTR_LISTBUTTON_HEIGHT:
        return 24;
    case VKO_ATTR_HSCROLL_HEIGHT:
    case VKO_ATTR_VSCROLL_WIDTH:
        return 16;
    case VKO_ATTR_RADIO_SIZE:
        return 13;
    case VKO_ATTR_TEXT_HEIGHT:
        return 20;
    case VKO_ATTR_SCREEN_WINDOW:
        return reinterpret_cast<intptr_t>(vkobase::win_screen());
    case VKO_ATTR_PRINTER_HRES:
    case VKO_ATTR_PRINTER_VRES:
        return 300;
    case VKO_ATTR_SCREEN_HRES:
    case VKO_ATTR_SCREEN_VRES:
        return 96;
    case VKO_ATTR_SCREEN_WIDTH:
        return vkobase::win_client_rect(vkobase::win_screen()).right;
    case VKO_ATTR_SCREEN_HEIGHT:
        return vkobase::win_client_rect(vkobase::win_screen()).bottom;
    case VKO_ATTR_SCREEN_COLORS:
    case VKO_ATTR_PRINTER_COLORS:
        return 1 << 24;
    case VKO_ATTR_FRAME_WIDTH:
    case VKO_ATTR_FRAME_HEIGHT:
    case VKO_ATTR_DOCFRAME_WIDTH:
    case VKO_ATTR_DOCFRAME_HEIGHT:
    case VKO_ATTR_DBLFRAME_WIDTH:
    case VKO_ATTR_DBLFRAME_HEIGHT:
        return 4;
    case VKO_ATTR_MENU_HEIGHT:
    case VKO_ATTR_TITLE_HEIGHT:
        return 20;
    case VKO_ATTR_DEFAULT_CTL_COLORS:
        return reinterpret_cast<intptr_t>(kDefaultCtlColors);
    default:
        return 0;
    }
}

// Old outer rectangle and old size are read before placement is replaced, since win_outer_rect
// answers the new one afterwards. The repaired copy is both stored and measured.
void move_record(WINDOW win, const s_rct &rct) noexcept {
    vko_win_internal *in = win->internal;
    s_rct wanted = rct;
    vkov_rect_repair(&wanted);
    const s_rct old_outer = vkobase::win_outer_rect(win);
    const std::int16_t old_h = vkov_rect_get_height(&in->placement);
    const std::int16_t old_w = vkov_rect_get_width(&in->placement);
    in->placement = wanted;
    vkobase::surface_layout_changed();
    vkobase::ctl::place_window_bars(win);
    // While the window shows and its parent is live, the parent repaints both the area uncovered
    // at the old place and the area covered at the new one.
    if (in->visible && vkobase::win_is_live(win->parent)) {
        vkobase::win_invalidate(win->parent, &old_outer);
        const s_rct new_outer = vkobase::win_outer_rect(win);
        vkobase::win_invalidate(win->parent, &new_outer);
    }
    vkobase::win_invalidate(win, nullptr);
    // Moved into view: what waited out of sight is drawn now.
    if (!vkobase::win_unseen(win))
        vkobase::app_note_pending_updates(win);
    const std::int16_t new_h = vkov_rect_get_height(&wanted);
    const std::int16_t new_w = vkov_rect_get_width(&wanted);
    // E_SIZE goes out only when a side length changed. Moving (0,0,100,100) to (10,10,110,110)
    // keeps 100 by 100, so no event is sent.
    if (new_h != old_h || new_w != old_w) {
        EVENT ev{};
        ev.type = E_SIZE;
        ev.v.size.height = new_h;
        ev.v.size.width = new_w;
        vkobase::win_deliver_event(win, &ev);
    }
}

// Walks the window and all its descendants depth first. Only native controls are invalidated;
// other windows are passed through to reach their children.
void redraw_controls(WINDOW win) noexcept {
    if (vkobase::ctl::is_native(win))
        vkobase::win_invalidate(win, nullptr);
    for (WINDOW kid : win->internal->children)
        redraw_controls(kid);
}

} // namespace

// Attribute 707 is never kept in these maps (set_attr hands it to vkov_mem_set_functions), so
// clearing them leaves the memory-function table as it is.
void vkobase_reset_vobj() noexcept {
    state().app_attrs.clear();
    state().win_attrs.clear();
}

namespace vkobase {

// Zeroes only the task and screen application attributes that named this window, so later reads
// cannot answer a freed pointer. Other application attributes holding the same value keep it.
void vobj_window_gone(WINDOW win) noexcept {
    state().win_attrs.erase(win);
    for (auto &entry : state().app_attrs)
        if (entry.second == reinterpret_cast<intptr_t>(win) &&
            (entry.first == VKO_ATTR_TASK_WINDOW || entry.first == VKO_ATTR_SCREEN_WINDOW))
            entry.second = 0;
}

// Null when the attribute was never set and also when the stored record is no longer live.
WINDOW win_task() noexcept {
    const auto it = state().app_attrs.find(VKO_ATTR_TASK_WINDOW);
    if (it == state().app_attrs.end())
        return nullptr;
    WINDOW win = reinterpret_cast<WINDOW>(it->second);
    return win_is_live(win) ? win : nullptr;
}

} // namespace vkobase

extern "C" {

void vkok_vobj_destroy(WINDOW win) noexcept {
    vkobase::win_destroy_record(win);
}

// A null rectangle, a dead window or one flagged VKO_WF_FIXED leaves the placement unchanged.
void vkok_vobj_move(WINDOW win, const s_rct *rct) noexcept {
    if (!vkobase::win_is_live(win) || rct == nullptr || (win->flags & VKO_WF_FIXED) != 0)
        return;
    move_record(win, *rct);
}

// Moves the window to the end of its parent's children, which is the front of the z-order. For
// example, [a,b,c] with a raised becomes [b,c,a]. A window already last, or missing from the list,
// keeps its order and gets no new front_order number.
void vkok_vobj_raise(WINDOW win) noexcept {
    if (!vkobase::win_is_live(win) || !vkobase::win_is_live(win->parent))
        return;
    auto &kids = win->parent->internal->children;
    const auto it = std::find(kids.begin(), kids.end(), win);
    if (it == kids.end() || it + 1 == kids.end())
        return;
    kids.erase(it);
    kids.push_back(win);
    win->internal->front_order = vkobase::win_take_order();
    vkobase::surface_layout_changed();
    vkobase::win_invalidate(win, nullptr);
}

// Setting the state it already has does nothing. On hiding, the parent is invalidated over the
// outer rectangle before the flag changes, and the pending update region is dropped. On showing,
// the whole window is invalidated again anyway.
void vkok_vobj_set_visible(WINDOW win, BOOLEAN visible) noexcept {
    vko_win_internal *in = vkobase::win_internal(win);
    if (in == nullptr || in->visible == (visible != 0))
        return;
    if (visible == 0 && vkobase::win_is_live(win->parent)) {
        const s_rct outer = vkobase::win_outer_rect(win);
        vkobase::win_invalidate(win->parent, &outer);
    }
    in->visible = visible != 0;
    vkobase::surface_layout_changed();
    if (in->visible) {
        vkobase::win_invalidate(win, nullptr);
        // What waited inside it while it was hidden is drawn now.
        if (!vkobase::win_unseen(win))
            vkobase::app_note_pending_updates(win);
    } else {
        in->update_region.clear();
    }
}

// Setting the state it already has does nothing. redraw_controls covers the window itself as well
// as all its descendants.
void vkok_vobj_set_enabled(WINDOW win, BOOLEAN enabled) noexcept {
    vko_win_internal *in = vkobase::win_internal(win);
    if (in == nullptr || in->enabled == (enabled != 0))
        return;
    in->enabled = enabled != 0;
    // Controls show the change (greyed or not), also those of a window enabled as a whole.
    redraw_controls(win);
}

// A null title is ignored. If copying the text throws, the function returns without invalidating
// anything.
void vkov_vobj_set_title(WINDOW win, const char *title) noexcept {
    vko_win_internal *in = vkobase::win_internal(win);
    if (in == nullptr || title == nullptr)
        return;
    // The same text again changes nothing to draw (status lines and fields get theirs set
    // on every look-up).
    if (in->title == title)
        return;
    try {
        in->title = title;
    } catch (...) {
        return;
    }
    vkobase::win_invalidate(win, nullptr);
}

// Null for a dead window or a null rct; otherwise fills rct and answers it.
s_rct *vkok_vobj_get_client_rect(WINDOW win, s_rct *rct) noexcept {
    if (!vkobase::win_is_live(win) || rct == nullptr)
        return nullptr;
    *rct = vkobase::win_client_rect(win);
    return rct;
}

// Same contract as get_client_rect, with the outer rectangle in the parent's client coordinates.
s_rct *vkok_vobj_get_outer_rect(WINDOW win, s_rct *rct) noexcept {
    if (!vkobase::win_is_live(win) || rct == nullptr)
        return nullptr;
    *rct = vkobase::win_outer_rect(win);
    return rct;
}

// room keeps one byte for the terminator, so buf_size 1 always gives an empty string. Plain titles
// are cut at a byte count. The character-aware path runs only when a cut is needed and the title
// holds name_text::kBegin.
char *vkok_vobj_get_title(WINDOW win, char *buf, int32_t buf_size) noexcept {
    const vko_win_internal *in = vkobase::win_internal(win);
    if (in == nullptr || buf == nullptr || buf_size < 1)
        return nullptr;
    const std::size_t room = static_cast<std::size_t>(buf_size) - 1;
    std::size_t n = std::min(in->title.size(), room);
    // A title cut short never cuts a character marked as UTF-8 or leaves its run open: it ends
    // at the last whole character that fits with the run's end mark.
    if (n < in->title.size() && in->title.find(vkobase::name_text::kBegin) != std::string::npos) {
        try {
            const vkobase::edit_text::Text text(in->title);
            // The longer the part, the more bytes it takes: the longest that fits is found
            // by halving.
            std::size_t fits = 0, too_long = text.count() + 1;
            while (too_long - fits > 1) {
                const std::size_t mid = fits + (too_long - fits) / 2;
                (text.piece(0, mid).size() <= room ? fits : too_long) = mid;
            }
            const std::string cut = text.piece(0, fits);
            n = cut.size();
            std::memcpy(buf, cut.data(), n);
            buf[n] = '\0';
            return buf;
        } catch (...) {
            // If building the text or a piece throws, the title is answered as an empty string.
            n = 0;
        }
    }
    std::memcpy(buf, in->title.data(), n);
    buf[n] = '\0';
    return buf;
}

// The hidden and disabled bits come from the internal state, never from the stored flags. Every
// other bit is passed through as stored.
uint32_t vkok_vobj_get_flags(WINDOW win) noexcept {
    const vko_win_internal *in = vkobase::win_internal(win);
    if (in == nullptr)
        return 0;
    uint32_t flags = win->flags & ~(VKO_OF_HIDDEN | VKO_OF_DISABLED);
    if (!in->visible)
        flags |= VKO_OF_HIDDEN;
    if (!in->enabled)
        flags |= VKO_OF_DISABLED;
    return flags;
}

// Null for a window that is not live.
PALETTE vkov_vobj_get_palet(WINDOW win) noexcept {
    return vkobase::win_is_live(win) ? win->draw.palet : nullptr;
}

BOOLEAN vkok_vobj_is_focusable(WINDOW win) noexcept {
    const vko_win_internal *in = vkobase::win_internal(win);
    // A window's own scroll bars are worked by the mouse only.
    if (in == nullptr || !in->visible || !in->enabled || in->window_bar)
        return FALSE;
    // Goes by the effective type, so a record flagged as a text edit counts as type 23.
    switch (vkobase::win_effective_type(win)) {
    case W_PRINT:
    case W_SCREEN:
    case W_PIXMAP:
    case WC_TEXT:
    case WC_GROUPBOX:
    case WC_ICON:
        return FALSE;
    default:
        return TRUE;
    }
}

BOOLEAN vkov_vobj_is_valid(WINDOW win) noexcept {
    return vkobase::win_is_live(win) ? TRUE : FALSE;
}

// Only direct children of the screen window count, and pixmaps and print windows are excluded.
BOOLEAN vkov_vobj_is_topwin(WINDOW win) noexcept {
    if (!vkobase::win_is_live(win) || win->parent != vkobase::win_screen())
        return FALSE;
    return win->type == W_PIXMAP || win->type == W_PRINT ? FALSE : TRUE;
}

BOOLEAN vkok_vobj_is_list(WINDOW win) noexcept {
    if (!vkobase::win_is_live(win))
        return FALSE;
    const e_win_type type = vkobase::win_effective_type(win);
    return type == WC_LBOX || type == WC_LISTBUTTON || type == WC_LISTEDIT ? TRUE : FALSE;
}

// A null from or to stands for the screen window. Offsets are computed in 32 bits and each result
// is clamped to the int16 range. For example, v 10 in a window whose client origin is at screen v
// 50, translated to the screen, becomes 60; 32000 plus an offset of 1000 gives 32767.
void vkok_vobj_translate_points(WINDOW from, WINDOW to, s_pnt *pnts, int32_t count) noexcept {
    if (pnts == nullptr || count <= 0)
        return;
    WINDOW src = from != nullptr ? from : vkobase::win_screen();
    WINDOW dst = to != nullptr ? to : vkobase::win_screen();
    if (!vkobase::win_is_live(src) || !vkobase::win_is_live(dst))
        return;
    const s_pnt a = vkobase::win_client_origin_on_screen(src);
    const s_pnt b = vkobase::win_client_origin_on_screen(dst);
    const std::int32_t dv = std::int32_t{a.v} - b.v;
    const std::int32_t dh = std::int32_t{a.h} - b.h;
    for (int32_t i = 0; i < count; ++i) {
        pnts[i].v = static_cast<std::int16_t>(
            std::clamp<std::int32_t>(pnts[i].v + dv, INT16_MIN, INT16_MAX));
        pnts[i].h = static_cast<std::int16_t>(
            std::clamp<std::int32_t>(pnts[i].h + dh, INT16_MIN, INT16_MAX));
    }
}

// 707 answers the memory table whatever window is given. Per-window attributes have no defaults:
// unset, or a dead window, answers 0. On the null object the task window goes through win_task, so
// a dead task window answers null.
intptr_t vkok_vobj_get_attr(WINDOW win, int32_t attr) noexcept {
    if (attr == VKO_ATTR_MEM_FUNCTIONS)
        return reinterpret_cast<intptr_t>(vkov_mem_get_functions());
    if (win != nullptr) {
        if (!vkobase::win_is_live(win))
            return 0;
        const auto w = state().win_attrs.find(win);
        if (w == state().win_attrs.end())
            return 0;
        const auto it = w->second.find(attr);
        return it == w->second.end() ? 0 : it->second;
    }
    if (attr == VKO_ATTR_TASK_WINDOW)
        return reinterpret_cast<intptr_t>(vkobase::win_task());
    const auto it = state().app_attrs.find(attr);
    return it == state().app_attrs.end() ? app_default(attr) : it->second;
}

// A set on a dead window is dropped. Setting the screen window on the null object is ignored. If
// the map cannot grow, bad_alloc is caught and the attribute keeps its earlier value.
void vkov_vobj_set_attr(WINDOW win, int32_t attr, intptr_t value) noexcept {
    if (attr == VKO_ATTR_MEM_FUNCTIONS) {
        vkov_mem_set_functions(reinterpret_cast<const s_mem_functions *>(value));
        return;
    }
    try {
        if (win != nullptr) {
            if (vkobase::win_is_live(win))
                state().win_attrs[win][attr] = value;
            return;
        }
        // The screen window is the library's own; it cannot be replaced.
        if (attr == VKO_ATTR_SCREEN_WINDOW)
            return;
        state().app_attrs[attr] = value;
    } catch (const std::bad_alloc&) {
        // Out of memory: the attribute keeps its value.
    }
}

} // extern "C"
