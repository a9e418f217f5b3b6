// ctl_ui.cpp: what every native control does the same way: the dispatch of its events to its
// family, its interaction state, the control events to its parent, repainting after its parent,
// and the drawing helpers of the classic look.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "ctl_internal.h"
#include "dwin_internal.h"
#include "font_internal.h"
#include "surface_internal.h"
#include "vkobase/rect.h"
#include "vkobase/scr.h"
#include "vkobase/timer.h"
#include "vkobase/vobj.h"
#include "window_internal.h"

namespace vkobase::ctl {

namespace {

// Registered by ui() as the destructor of the window's UI state, so it runs when the window
// releases that state. It stops any repeat timer, then destroys an open popup list before the
// state itself is freed.
void free_ui(void *data) {
    auto *state = static_cast<Ui *>(data);
    if (state->timer >= 0)
        vkov_timer_destroy(state->timer);
    if (win_is_live(state->popup)) {
        // The control is going: its open list, a window of its own, must not read it.
        state->popup->app_data = 0;
        win_destroy_record(state->popup);
    }
    delete state;
}

// This relies on the mouse events having consecutive values from E_MOUSE_DOWN to E_MOUSE_DBL.
bool is_mouse(e_event type) noexcept {
    return type >= E_MOUSE_DOWN && type <= E_MOUSE_DBL;
}

// The colour a window sets for a component, looking up through its ancestors; unset when none.
COLOR inherited_color(WINDOW win, e_color_component component) noexcept {
    // A component is a single bit, and its slot is that bit's index: component 8 (1 << 3) reads
    // slot 3. Component 1, values that are not a power of two and bits at or beyond
    // VKO_COLOR_SET_SLOTS all leave the slot at 0, which means unset.
    int slot = 0;
    for (int bit = 1; bit < VKO_COLOR_SET_SLOTS; ++bit)
        if (component == (1 << bit))
            slot = bit;
    if (slot == 0)
        return VKO_COLOR_UNSET;
    // The first ancestor, starting with the window itself, that sets the slot decides the colour.
    for (WINDOW w = win; win_is_live(w); w = w->parent)
        if (w->color_set.colors[slot] != VKO_COLOR_UNSET)
            return w->color_set.colors[slot];
    return VKO_COLOR_UNSET;
}

// Keeps the pixels of windows lying in front of the control (a drop-down list, an overlapping
// control) out of its drawing: they are siblings later in z-order of the control or of one of
// its ancestors below the surface owner.
void clip_out_front(cairo_t *cr, WINDOW win) noexcept {
    const s_rct client = win_client_rect(win);
    const s_pnt origin = win_client_origin_on_screen(win);
    WINDOW owner = surface_owner(win);
    bool any = false;
    // The client area is the first subpath. Each front window adds one more subpath.
    cairo_new_path(cr);
    cairo_rectangle(cr, client.left, client.top, client.right, client.bottom);
    // Climbs from the control towards the surface owner. At each level it looks at the parent's
    // children that come after the current window.
    for (WINDOW w = win; w != owner && win_is_live(w) && win_is_live(w->parent); w = w->parent) {
        const auto &kids = w->parent->internal->children;
        const s_pnt base = win_client_origin_on_screen(w->parent);
        // The search starts at w itself, which is why the loop skips w.
        for (auto it = std::find(kids.begin(), kids.end(), w); it != kids.end(); ++it) {
            if (*it == w || !(*it)->internal->visible)
                continue;
            s_rct r = win_outer_rect(*it);
            // Moves the rectangle from the parent's client coordinates to the control's. With the
            // parent's origin at h=100 and the control's at h=110, it shifts by -10.
            vkov_rect_offset(&r, static_cast<std::int16_t>(base.h - origin.h),
                             static_cast<std::int16_t>(base.v - origin.v));
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            any = true;
        }
    }
    // Under even-odd, the parts of the client area that a front rectangle covers are left out of
    // the clip. The default winding rule comes back afterwards for later fills.
    if (any) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    // Clears the rectangles so the next drawing does not include them in its path.
    cairo_new_path(cr);
}

} // namespace

bool is_native(WINDOW win) noexcept {
    if (!win_is_live(win))
        return false;
    const e_win_type type = win_effective_type(win);
    // The native types form one range of values, and the text edit is excluded from it.
    return type >= WC_PUSHBUTTON && type <= WC_NOTEBK && type != WC_TEXTEDIT;
}

// Returns the window's UI state, creating it on first use. It returns null for a dead window or
// when allocation fails, so callers must check the result.
Ui *ui(WINDOW win) noexcept {
    if (!win_is_live(win))
        return nullptr;
    auto *state = static_cast<Ui *>(win_get_ext(win, vko_win_internal::kExtUi));
    if (state == nullptr) {
        state = new (std::nothrow) Ui{};
        if (state != nullptr)
            win_set_ext(win, vko_win_internal::kExtUi, state, free_ui);
    }
    return state;
}

// -1 marks "no timer"; st must not be null.
void stop_repeat(Ui *st) noexcept {
    if (st->timer >= 0)
        vkov_timer_destroy(st->timer);
    st->timer = -1;
}

// True only when the window and every ancestor are enabled. A dead window never enters the loop
// and gets false from the final check.
bool input_enabled(WINDOW win) noexcept {
    for (WINDOW w = win; win_is_live(w); w = w->parent)
        if (!w->internal->enabled)
            return false;
    return win_is_live(win);
}

bool has_focus(WINDOW win) noexcept {
    return win != nullptr && vkok_scr_get_focus_vobj() == win;
}

void focus_on_click(WINDOW win) noexcept {
    if (vkok_vobj_is_focusable(win) && !has_focus(win))
        vkok_scr_set_focus_vobj(win);
}

// Sends an E_CONTROL event to the parent. The result is true only if ctl still has a record with
// the same creation order afterwards. A handler that destroys the control, or whose record is
// reused, therefore yields false, and the caller must not touch ctl after that.
bool notify(WINDOW ctl, std::int32_t data1, std::int32_t data2) noexcept {
    if (!win_is_live(ctl))
        return false;
    // Read before delivery, because ctl->internal may be gone by the time it returns.
    const std::uint64_t order = ctl->internal->created_order;
    WINDOW parent = ctl->parent;
    if (win_is_live(parent)) {
        EVENT ev{};
        ev.type = E_CONTROL;
        ev.v.ctl.id = ctl->internal->ctl_id;
        ev.v.ctl.ci.type = win_effective_type(ctl);
        ev.v.ctl.ci.win = ctl;
        ev.v.ctl.ci.v.words.data1 = data1;
        ev.v.ctl.ci.v.words.data2 = data2;
        win_deliver_event(parent, &ev);
    }
    const vko_win_internal *still = win_internal(ctl);
    return still != nullptr && still->created_order == order;
}

std::int32_t handle_event(WINDOW win, EVENT *event) noexcept {
    if (!is_native(win) || event == nullptr)
        return 0;
    const e_event type = event->type;
    // Only mouse and character input is blocked. Focus, destroy and other events still reach the
    // family handler.
    if ((is_mouse(type) || type == E_CHAR) && !input_enabled(win)) {
        // A disabled control ignores the user; a press must not leave it captured either.
        if (Ui *state = ui(win))
            state->pressed = false;
        return 0;
    }
    // The event continues on to the family handler.
    if (type == E_FOCUS)
        win_invalidate(win, nullptr); // the focus rectangle comes or goes
    if (type == E_DESTROY) {
        // Only the popup is closed here. The rest of the state is freed by free_ui when the window
        // releases it.
        close_popup(win);
        return 0;
    }
    std::int32_t used = 0;
    switch (win_effective_type(win)) {
    case WC_HSCROLL:
    case WC_VSCROLL:
        used = sbar_event(win, event);
        break;
    case WC_EDIT:
        used = edit_event(win, event);
        break;
    case WC_LBOX:
    case WC_LISTBUTTON:
    case WC_LISTEDIT:
        used = list_event(win, event);
        break;
    case WC_NOTEBK:
        used = notebk_event(win, event);
        break;
    // Every other native type is handled as a button.
    default:
        used = button_event(win, event);
        break;
    }
    // A key the control did not use is passed on, unless the handler destroyed the control.
    if (type == E_CHAR && used == 0 && win_is_live(win))
        pass_key(win, event);
    return used;
}

// Only windows with dialog_face do anything here. The area is filled with the inherited background
// colour, or kFace when none is set.
void before_update(WINDOW win, const s_rct &area) noexcept {
    const vko_win_internal *in = win_internal(win);
    if (in == nullptr || !in->dialog_face)
        return;
    cairo_t *cr = surface_begin(win);
    if (cr == nullptr)
        return;
    const COLOR back = inherited_color(win, VKO_CC_BACK);
    dwin::set_color(cr, back != VKO_COLOR_UNSET ? back : kFace, kFace);
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_fill(cr);
    surface_end(win, cr);
}

void after_update(WINDOW win, const s_rct &area) noexcept {
    const vko_win_internal *in = win_internal(win);
    if (in == nullptr)
        return;
    // The parent's drawing may have covered its child windows (controls, text edits, the
    // windows inside them): they draw again on top. A child with a surface of its own (a
    // top-level window over the screen) was not drawn over and keeps its pixels.
    for (WINDOW kid : in->children) {
        // An invisible child has nothing to redraw.
        if (!kid->internal->visible || surface_owner(kid) == kid)
            continue;
        const s_rct outer = win_outer_rect(kid);
        s_rct meet{};
        if (!vkov_rect_intersect(&meet, &outer, &area))
            continue;
        // Makes the overlap relative to the child. A placement at (20,10) turns an overlap
        // starting at (25,12) into one starting at (5,2).
        vkov_rect_offset(&meet, static_cast<std::int16_t>(-kid->internal->placement.left),
                         static_cast<std::int16_t>(-kid->internal->placement.top));
        win_invalidate(kid, &meet);
    }
}

// ---- drawing -----------------------------------------------------------------------------

FONT_OBJ control_font(WINDOW win) noexcept {
    // The nearest window, itself or an ancestor, that sets a control font gives it.
    for (WINDOW w = win; win_is_live(w); w = w->parent)
        if (w->ctl_font != nullptr)
            return w->ctl_font;
    return nullptr; // the default font
}

int measure(WINDOW win, const char *text, int len) noexcept {
    return font::text_width(control_font(win), font::kScreenDpi, text, len);
}

int line_height(WINDOW win) noexcept {
    const font::Metrics m = font::metrics(control_font(win), font::kScreenDpi);
    return m.ascent + m.descent;
}

// Begins drawing on the window's surface; the destructor ends it. cr_ stays null for a dead window
// or when surface_begin fails. The clip against front windows is set before any drawing.
Paint::Paint(WINDOW win, const char *what) noexcept : win_(win) {
    if (!win_is_live(win))
        return;
    try {
        surface_log(win, "ctl_draw", what);
    } catch (const std::bad_alloc&) {
        // Out of memory: the drawing log misses this line; the drawing goes on.
    }
    cr_ = surface_begin(win);
    const s_rct client = win_client_rect(win);
    width_ = client.right;
    height_ = client.bottom;
    enabled_ = input_enabled(win);
    font_ = control_font(win);
    if (cr_ != nullptr) {
        cairo_set_line_width(cr_, 1.0);
        clip_out_front(cr_, win);
    }
}

Paint::~Paint() {
    if (cr_ != nullptr)
        surface_end(win_, cr_);
}

COLOR Paint::color(e_color_component component, COLOR fallback) const noexcept {
    const COLOR c = inherited_color(win_, component);
    return c != VKO_COLOR_UNSET ? c : fallback;
}

void Paint::set_color(COLOR color) const noexcept {
    dwin::set_color(cr_, color, VKO_COLOR_BLACK);
}

// Empty or negative sizes draw nothing.
void Paint::fill(double x, double y, double w, double h, COLOR color) const noexcept {
    if (w <= 0 || h <= 0)
        return;
    set_color(color);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
}

void Paint::frame(double x, double y, double w, double h, COLOR color) const noexcept {
    if (w <= 0 || h <= 0)
        return;
    set_color(color);
    // The half-pixel offset centres the 1-pixel line on pixels. With x=0 and w=10, the stroke runs
    // from 0.5 to 9.5 and covers pixels 0 to 9.
    cairo_rectangle(cr_, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr_);
}

void Paint::bevel(double x, double y, double w, double h, bool raised) const noexcept {
    // The two rings need at least 4 pixels in each direction.
    if (w < 4 || h < 4)
        return;
    // Outer ring, then inner ring: light and shadow swap between raised and sunken.
    const COLOR outer_tl = raised ? kLight : kShadow;
    const COLOR outer_br = raised ? kDarkShadow : kLight;
    const COLOR inner_tl = raised ? kFace : kDarkShadow;
    const COLOR inner_br = raised ? kShadow : kFace;
    // Each ring strokes its top-left edges from the bottom-left corner, then its bottom-right
    // edges from the top-right corner. Inset 1 draws the inner ring inside the outer one.
    auto ring = [&](double inset, COLOR tl, COLOR br) {
        const double l = x + inset + 0.5, t = y + inset + 0.5;
        const double r = x + w - inset - 0.5, b = y + h - inset - 0.5;
        set_color(tl);
        cairo_move_to(cr_, l, b);
        cairo_line_to(cr_, l, t);
        cairo_line_to(cr_, r, t);
        cairo_stroke(cr_);
        set_color(br);
        cairo_move_to(cr_, r, t);
        cairo_line_to(cr_, r, b);
        cairo_line_to(cr_, l, b);
        cairo_stroke(cr_);
    };
    ring(0, outer_tl, outer_br);
    ring(1, inner_tl, inner_br);
}

void Paint::focus_rect(double x, double y, double w, double h) const noexcept {
    if (w < 2 || h < 2)
        return;
    // A dotted line, one pixel on and one off. The save and restore keep the dash from affecting
    // later strokes.
    const double dash[] = {1.0, 1.0};
    cairo_save(cr_);
    cairo_set_dash(cr_, dash, 2, 0);
    set_color(VKO_COLOR_BLACK);
    cairo_rectangle(cr_, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Paint::text(double x, double y, const char *text, int len, COLOR color) const noexcept {
    // Null text draws nothing; len is passed on to the font as it is.
    if (text == nullptr)
        return;
    set_color(color);
    font::show_text(cr_, font_, font::kScreenDpi, x, y, text, len);
}

void Paint::greyed_text(double x, double y, const char *text, int len) const noexcept {
    // The period's disabled look: the text engraved, a light copy one pixel down and right.
    this->text(x + 1, y + 1, text, len, kLight);
    // The disabled colour comes from the window or its ancestors, else kShadow. It is drawn last
    // so it sits over the light copy.
    this->text(x, y, text, len, color(VKO_CC_DISABLED, kShadow));
}

int Paint::text_width(const char *text, int len) const noexcept {
    return font::text_width(font_, font::kScreenDpi, text, len);
}

int Paint::ascent() const noexcept {
    return font::metrics(font_, font::kScreenDpi).ascent;
}

int Paint::line_height() const noexcept {
    const font::Metrics m = font::metrics(font_, font::kScreenDpi);
    return m.ascent + m.descent;
}

void Paint::arrow(double x, double y, double w, double h, int direction,
                  COLOR color) const noexcept {
    // Half the arrow's width is a quarter of the smaller side, at least 2. A 16x12 box gives 3, so
    // the arrow is 6 wide and 3 tall.
    const double size = std::max(2.0, std::min(w, h) / 4.0);
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    set_color(color);
    // Direction 0 points up, 1 down and 2 left; any other value points right.
    switch (direction) {
    case 0:
        cairo_move_to(cr_, cx - size, cy + size / 2);
        cairo_line_to(cr_, cx + size, cy + size / 2);
        cairo_line_to(cr_, cx, cy - size / 2);
        break;
    case 1:
        cairo_move_to(cr_, cx - size, cy - size / 2);
        cairo_line_to(cr_, cx + size, cy - size / 2);
        cairo_line_to(cr_, cx, cy + size / 2);
        break;
    case 2:
        cairo_move_to(cr_, cx + size / 2, cy - size);
        cairo_line_to(cr_, cx + size / 2, cy + size);
        cairo_line_to(cr_, cx - size / 2, cy);
        break;
    default:
        cairo_move_to(cr_, cx - size / 2, cy - size);
        cairo_line_to(cr_, cx - size / 2, cy + size);
        cairo_line_to(cr_, cx + size / 2, cy);
        break;
    }
    cairo_close_path(cr_);
    cairo_fill(cr_);
}

} // namespace vkobase::ctl
