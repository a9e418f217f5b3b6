// dwin.cpp: lines and shapes of the drawable-window family, the standard pens and brushes,
// clearing and scrolling, and the drawing modes. Shapes are drawn without antialiasing, so an
// outline of a one-pixel pen covers whole pixels (a rectangle's outline lies inside it, on
// its edge pixels) and an exclusive-or outline drawn twice restores every pixel.
#include "vkobase/dwin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "dwin_internal.h"
#include "vkobase/rect.h"
#include "window_internal.h"

namespace vkobase::dwin {

namespace {

// Hatch patterns repeat every 8 pixels: set_pattern builds one 8 by 8 tile from hatch_at and
// repeats it across the shape.
constexpr int kHatchCell = 8;

// Tells whether pixel (x, y) of the tile is inked: horizontal hatches use row 0, vertical ones
// column 0, and the diagonals use x == y or x + y == 7. For example, PAT_BDIAG inks (3, 4) because
// 3 + 4 = 7. A pattern not listed inks the whole tile.
bool hatch_at(e_pat pat, int x, int y) noexcept {
    const bool horz = y == 0;
    const bool vert = x == 0;
    const bool fdiag = x == y;                  // top-left to bottom-right
    const bool bdiag = x + y == kHatchCell - 1; // bottom-left to top-right
    switch (pat) {
    case PAT_HORZ:
        return horz;
    case PAT_VERT:
        return vert;
    case PAT_FDIAG:
        return fdiag;
    case PAT_BDIAG:
        return bdiag;
    case PAT_CROSS:
        return horz || vert;
    case PAT_DIAGCROSS:
        return fdiag || bdiag;
    default:
        return true;
    }
}

// An unset colour takes the fallback. The top byte is masked off so only the RGB bits remain, for
// example 0x12345678 becomes 0x345678.
std::uint32_t rgb_of(COLOR color, COLOR fallback) noexcept {
    return (color == VKO_COLOR_UNSET ? fallback : color) & 0xFFFFFFu;
}

// Combines one pixel (0xAARRGGBB, opaque) with a colour in a raster mode.
std::uint32_t combine(std::uint32_t dst, e_mode mode, std::uint32_t rgb,
                      std::uint32_t back_rgb) noexcept {
    // Every result is forced opaque. In M_XOR the pixel is flipped by rgb ^ back, so a background
    // pixel becomes the drawing colour: a white background 0xFFFFFF and red 0xFF0000 give flip
    // 0x00FFFF, which turns white into 0xFF0000. Flipping a pixel twice restores it.
    switch (mode) {
    case M_OR:
        return dst | rgb | 0xFF000000u;
    case M_XOR: {
        std::uint32_t flip = rgb ^ back_rgb;
        if (flip == 0)
            flip = 0xFFFFFFu; // same colour as the background: invert, so it shows
        return (dst ^ flip) | 0xFF000000u;
    }
    case M_CLEAR:
        return back_rgb | 0xFF000000u;
    case M_NOT_COPY:
        return (~rgb & 0xFFFFFFu) | 0xFF000000u;
    default:
        return rgb | 0xFF000000u;
    }
}

// Draws the step into an alpha mask with the context's clip and transform, then combines the
// covered pixels of the image surface behind cr.
void raster(WINDOW win, cairo_t *cr, e_mode mode, COLOR color, Step step, const void *data) {
    cairo_surface_t *target = cairo_get_target(cr);
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    // The mask is the size of the whole target and holds one coverage byte per pixel.
    cairo_surface_t *mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t *mcr = cairo_create(mask);
    cairo_matrix_t matrix;
    // The mask gets the same transform as cr, so the step's coordinates land on the same pixels.
    cairo_get_matrix(cr, &matrix);
    cairo_set_matrix(mcr, &matrix);
    // The clip is copied as rectangles. When cairo cannot express the clip as a rectangle list,
    // the status is not success and the mask stays unclipped.
    if (cairo_rectangle_list_t *clips = cairo_copy_clip_rectangle_list(cr)) {
        if (clips->status == CAIRO_STATUS_SUCCESS) {
            for (int i = 0; i < clips->num_rectangles; ++i) {
                const cairo_rectangle_t &r = clips->rectangles[i];
                cairo_rectangle(mcr, r.x, r.y, r.width, r.height);
            }
            cairo_clip(mcr);
        }
        cairo_rectangle_list_destroy(clips);
    }
    // With antialiasing off, the mask bytes are 0 or 255, and the 128 threshold below splits them
    // cleanly.
    cairo_set_antialias(mcr, CAIRO_ANTIALIAS_NONE);
    step(mcr, data);
    cairo_destroy(mcr);
    cairo_surface_flush(mask);
    cairo_surface_flush(target);
    const std::uint32_t rgb = rgb_of(color, VKO_COLOR_BLACK);
    const std::uint32_t back = rgb_of(win->draw.ctools.back_color, VKO_COLOR_WHITE);
    const unsigned char *mdata = cairo_image_surface_get_data(mask);
    unsigned char *tdata = cairo_image_surface_get_data(target);
    const int mstride = cairo_image_surface_get_stride(mask);
    const int tstride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < height; ++y) {
        // Rows are reached through the stride, because image rows may be padded past width * 4
        // bytes.
        const unsigned char *mrow = mdata + static_cast<std::ptrdiff_t>(y) * mstride;
        unsigned char *trow = tdata + static_cast<std::ptrdiff_t>(y) * tstride;
        for (int x = 0; x < width; ++x) {
            if (mrow[x] < 128)
                continue;
            std::uint32_t px = 0;
            // An ARGB32 pixel is one native-endian 32-bit word, so copying it into a uint32_t
            // gives 0xAARRGGBB. memcpy avoids alignment and aliasing issues.
            std::memcpy(&px, trow + static_cast<std::ptrdiff_t>(x) * 4, sizeof px);
            px = combine(px, mode, rgb, back);
            std::memcpy(trow + static_cast<std::ptrdiff_t>(x) * 4, &px, sizeof px);
        }
    }
    cairo_surface_mark_dirty(target);
    cairo_surface_destroy(mask);
}

} // namespace

// In M_COPY mode with a kept context, the step draws straight into it. When keeps_state is false,
// save and restore undo the step's source, width and dash settings. Other modes need pixel access.
// When the target is not an ARGB32 image, the step draws plainly and the raster mode is ignored.
void run(WINDOW win, COLOR color, Step step, const void *data, bool keeps_state) noexcept {
    const e_mode mode = win->draw.ctools.mode;
    if (mode == M_COPY) {
        if (cairo_t *kept = surface_kept_context(win)) {
            if (!keeps_state)
                cairo_save(kept);
            cairo_set_antialias(kept, CAIRO_ANTIALIAS_NONE);
            step(kept, data);
            if (!keeps_state)
                cairo_restore(kept);
            cairo_new_path(kept); // the path is not part of the saved state
            surface_mark_drawn(win, nullptr);
            return;
        }
    }
    // When no drawing context can be had, the drawing is dropped.
    cairo_t *cr = surface_begin(win);
    if (cr == nullptr)
        return;
    cairo_surface_t *target = cairo_get_target(cr);
    const bool pixels = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                        cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32;
    if (mode == M_COPY || !pixels) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        step(cr, data);
    } else {
        try {
            raster(win, cr, mode, color, step, data);
        } catch (...) {
            // Out of memory: this raster drawing is left out; the next update draws it.
        }
    }
    surface_end(win, cr);
}

// When the colour cannot be converted, the fallback colour is used instead.
void set_color(cairo_t *cr, COLOR color, COLOR fallback) noexcept {
    double r = 0, g = 0, b = 0;
    if (!surface_color_rgb(color, &r, &g, &b))
        surface_color_rgb(fallback, &r, &g, &b);
    cairo_set_source_rgb(cr, r, g, b);
}

// Returns false for PAT_NONE and PAT_HOLLOW, and callers then paint nothing. Patterns outside the
// hatch range paint solid. Hatch tiles leave their blank pixels transparent, so what lies behind
// shows through the gaps. REPEAT tiles the cell, and NEAREST keeps its pixels hard-edged.
bool set_pattern(cairo_t *cr, e_pat pat, COLOR color) noexcept {
    if (pat == PAT_NONE || pat == PAT_HOLLOW)
        return false;
    if (pat < PAT_HORZ || pat > PAT_DIAGCROSS) {
        set_color(cr, color, VKO_COLOR_BLACK);
        return true;
    }
    cairo_surface_t *cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kHatchCell, kHatchCell);
    cairo_surface_flush(cell);
    unsigned char *data = cairo_image_surface_get_data(cell);
    const int stride = cairo_image_surface_get_stride(cell);
    const std::uint32_t px = rgb_of(color, VKO_COLOR_BLACK) | 0xFF000000u;
    for (int y = 0; y < kHatchCell; ++y)
        for (int x = 0; x < kHatchCell; ++x) {
            const std::uint32_t v = hatch_at(pat, x, y) ? px : 0u;
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, &v, sizeof v);
        }
    cairo_surface_mark_dirty(cell);
    cairo_pattern_t *p = cairo_pattern_create_for_surface(cell);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, p);
    // The source keeps its own reference, so the pattern and the cell can be released here.
    cairo_pattern_destroy(p);
    cairo_surface_destroy(cell);
    return true;
}

// Gives the rectangle as top, left, bottom, right for the drawing log.
std::string fmt_rect(const s_rct *rct) {
    if (rct == nullptr)
        return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", rct->top, rct->left, rct->bottom, rct->right);
    return buf;
}

std::string fmt_pnt(s_pnt pnt) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d,%d", pnt.h, pnt.v);
    return buf;
}

} // namespace vkobase::dwin

namespace {

using vkobase::dwin::run;

// A shape as the steps see it: a path builder for the outline (closed or open) and for the
// interior, and the tools in force.
struct Shape {
    // The tools are copied from the window when the shape is made, so the steps see a snapshot of
    // them.
    WINDOW win;
    s_drawct tools;
    // Builds the path; inset: half the pen width, by which a closed outline lies inside.
    void (*path)(cairo_t *cr, const Shape &shape, double inset);
    s_rct rct{};
    // The points are borrowed: they must stay valid until the last run call on this shape returns.
    const s_pnt *points = nullptr;
    int count = 0;
    double a1 = 0, a2 = 0; // arcs: start and stop angles (radians, unit-circle space)
    // A pie closes through the centre and is filled. A plain arc stays open.
    bool pie = false;
};

// A negative width hides the pen. Width 0 is still drawn, one pixel wide.
bool pen_visible(const s_cpen &pen) noexcept {
    return pen.pat != PAT_NONE && pen.pat != PAT_HOLLOW && pen.width >= 0;
}

double pen_width(const s_cpen &pen) noexcept {
    return std::max<double>(pen.width, 1.0);
}

// A rubber pen draws solid but dotted. Dotted pens use w on and w off, and dashed pens use 4w on
// and 2w off, so a one-pixel dash is 4 on and 2 off. Butt caps keep the dash lengths exact. Square
// caps on solid lines extend past each end by half the width, so the end pixel is covered.
void stroke_step(cairo_t *cr, const void *data) {
    const Shape &s = *static_cast<const Shape *>(data);
    const s_cpen &pen = s.tools.pen;
    const double w = pen_width(pen);
    const e_pat pat = pen.pat == PAT_RUBBER ? PAT_SOLID : pen.pat;
    if (!vkobase::dwin::set_pattern(cr, pat, pen.color))
        return;
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    const bool dotted = pen.style == P_DOT || pen.pat == PAT_RUBBER;
    if (dotted || pen.style == P_DASH) {
        const double dashes[2] = {dotted ? w : 4 * w, dotted ? w : 2 * w};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    } else {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    }
    // Insetting by w/2 keeps a closed outline inside its rectangle: for left 0, right 10 and w 2,
    // the path runs at 1 and 9, and the stroke covers 0 to 10.
    s.path(cr, s, w / 2);
    cairo_stroke(cr);
}

// Even-odd filling leaves the doubly covered parts of a self-crossing polygon empty. An inset of 0
// lets the fill reach the rectangle's edges.
void fill_step(cairo_t *cr, const void *data) {
    const Shape &s = *static_cast<const Shape *>(data);
    if (!vkobase::dwin::set_pattern(cr, s.tools.brush.pat, s.tools.brush.color))
        return;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    s.path(cr, s, 0);
    cairo_fill(cr);
}

// Fills with the brush, then outlines with the pen.
void draw_shape(const Shape &shape, bool fill) noexcept {
    // The fill goes first so the outline lies over it. A hollow brush still goes through run, but
    // set_pattern makes the fill step paint nothing.
    if (fill)
        run(shape.win, shape.tools.brush.color, fill_step, &shape);
    if (pen_visible(shape.tools.pen))
        run(shape.win, shape.tools.pen.color, stroke_step, &shape);
}

// Every other field starts zeroed. The callers fill rct or points and count, plus the angles or
// corner sizes as needed.
Shape make_shape(WINDOW win, void (*path)(cairo_t *, const Shape &, double)) noexcept {
    Shape s{};
    s.win = win;
    s.tools = win->draw.ctools;
    s.path = path;
    return s;
}

// Sizes are clamped at zero, so a pen wider than the rectangle gives no negative size. For left 10
// and right 20 with a one-pixel pen, the path runs from 10.5 to 19.5 and the outline covers
// columns 10 to 19, so right and bottom are exclusive.
void rect_path(cairo_t *cr, const Shape &s, double inset) {
    const s_rct &r = s.rct;
    cairo_rectangle(cr, r.left + inset, r.top + inset, std::max(0.0, r.right - r.left - 2 * inset),
                    std::max(0.0, r.bottom - r.top - 2 * inset));
}

// An ellipse arc in the rectangle; angles in the unit circle's space, y downwards.
void ellipse_arc(cairo_t *cr, const s_rct &r, double inset, double a1, double a2, bool full) {
    // The arc is built on a unit circle, scaled to the two radii. Because the path is already
    // fixed in device space, restoring the matrix afterwards keeps the ellipse. A radius at or
    // below zero adds no path at all.
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    const double rx = std::max(0.0, (r.right - r.left) / 2.0 - inset);
    const double ry = std::max(0.0, (r.bottom - r.top) / 2.0 - inset);
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    if (full)
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    else
        cairo_arc_negative(cr, 0, 0, 1, a1, a2); // counter-clockwise on the screen
    cairo_restore(cr);
}

void oval_path(cairo_t *cr, const Shape &s, double inset) {
    ellipse_arc(cr, s.rct, inset, 0, 0, true);
    cairo_close_path(cr);
}

// A pie starts at the centre, so the arc is joined to it by a line, and closing the path gives a
// wedge. A plain arc starts a new sub-path, so no line joins it to an earlier current point.
void arc_path(cairo_t *cr, const Shape &s, double inset) {
    if (s.pie) {
        cairo_move_to(cr, (s.rct.left + s.rct.right) / 2.0, (s.rct.top + s.rct.bottom) / 2.0);
        ellipse_arc(cr, s.rct, inset, s.a1, s.a2, false);
        cairo_close_path(cr);
        return;
    }
    cairo_new_sub_path(cr);
    ellipse_arc(cr, s.rct, inset, s.a1, s.a2, false);
}

// Each corner radius is half the given corner size, capped at half the side. For example, w 20, h
// 10 and corner 30 by 8 give rx = min(10, 15) = 10 and ry = min(5, 4) = 4. When either radius is
// 0, the shape is a plain rectangle.
void roundrect_path(cairo_t *cr, const Shape &s, double inset) {
    const double x = s.rct.left + inset;
    const double y = s.rct.top + inset;
    const double w = std::max(0.0, s.rct.right - s.rct.left - 2 * inset);
    const double h = std::max(0.0, s.rct.bottom - s.rct.top - 2 * inset);
    // The corner numbers are the corner ellipse's width and height.
    const double rx = std::min(w / 2, std::max(0.0, s.a1 / 2));
    const double ry = std::min(h / 2, std::max(0.0, s.a2 / 2));
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    const double pi = std::numbers::pi;
    auto corner = [&](double cx, double cy, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + pi / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    // The corners go clockwise on the screen from the top right, and each cairo_arc joins the
    // previous corner with a straight side.
    corner(x + w - rx, y + ry, -pi / 2);
    corner(x + w - rx, y + h - ry, 0);
    corner(x + rx, y + h - ry, pi / 2);
    corner(x + rx, y + ry, pi);
    cairo_close_path(cr);
}

// The half-pixel offset puts the line's centre on the pixel centres, so a one-pixel line covers
// exactly one row or column of pixels. The first line_to, made with no current point, acts as a
// move.
void poly_path(cairo_t *cr, const Shape &s, bool close) {
    for (int i = 0; i < s.count; ++i)
        cairo_line_to(cr, s.points[i].h + 0.5, s.points[i].v + 0.5);
    if (close)
        cairo_close_path(cr);
}

void polygon_path(cairo_t *cr, const Shape &s, double) {
    poly_path(cr, s, true);
}

void polyline_path(cairo_t *cr, const Shape &s, double) {
    poly_path(cr, s, false);
}

// Arrow heads: filled triangles in the pen's colour whose tip is the line's end.
struct Arrow {
    // The tip is the line end that gets the head. The back point is the other end and only gives
    // the direction.
    s_cpen pen;
    double tip_x, tip_y, back_x, back_y;
};

// The head is 6 + 2w long and 3 + w to each side, so a one-pixel pen gives a head 8 long and 8
// wide. The base corners sit perpendicular to the line at the head's length back from the tip. A
// zero-length line gets no head.
void arrow_step(cairo_t *cr, const void *data) {
    const Arrow &a = *static_cast<const Arrow *>(data);
    vkobase::dwin::set_color(cr, a.pen.color, VKO_COLOR_BLACK);
    const double dx = a.tip_x - a.back_x;
    const double dy = a.tip_y - a.back_y;
    const double len = std::hypot(dx, dy);
    if (len <= 0)
        return;
    const double w = pen_width(a.pen);
    const double head = 6 + 2 * w;
    const double half = 3 + w;
    const double ux = dx / len, uy = dy / len;
    const double bx = a.tip_x - ux * head, by = a.tip_y - uy * head;
    cairo_move_to(cr, a.tip_x, a.tip_y);
    cairo_line_to(cr, bx - uy * half, by + ux * half);
    cairo_line_to(cr, bx + uy * half, by - ux * half);
    cairo_close_path(cr);
    cairo_fill(cr);
}

bool drawable(WINDOW win) noexcept {
    return vkobase::win_is_live(win);
}

// Starts at the current pen position, and the pen moves to the end point even when the pen is
// hidden. Arrow heads are drawn only with a visible pen, each after the line. The start head
// points away from the end point.
void line_to(WINDOW win, s_pnt to, bool start_arrow, bool end_arrow) noexcept {
    const s_pnt from = win->draw.pen_pos;
    s_pnt pts[2] = {from, to};
    Shape s = make_shape(win, polyline_path);
    s.points = pts;
    s.count = 2;
    if (pen_visible(s.tools.pen)) {
        run(win, s.tools.pen.color, stroke_step, &s);
        const double fx = from.h + 0.5, fy = from.v + 0.5, tx = to.h + 0.5, ty = to.v + 0.5;
        if (start_arrow) {
            const Arrow a{s.tools.pen, fx, fy, tx, ty};
            run(win, s.tools.pen.color, arrow_step, &a);
        }
        if (end_arrow) {
            const Arrow a{s.tools.pen, tx, ty, fx, fy};
            run(win, s.tools.pen.color, arrow_step, &a);
        }
    }
    win->draw.pen_pos = to;
}

// Angle of a point seen from the rectangle's centre, in the unit circle's space.
double angle_of(const s_rct &r, std::int32_t h, std::int32_t v) noexcept {
    // Dividing by the radii gives the angle on the ellipse's own parameter. The 0.5 floor avoids
    // dividing by zero for a flat rectangle. For example, left 0, right 200, top 0, bottom 100 and
    // the point (200, 0) give atan2(-1, 1), which is -pi/4.
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    const double rx = std::max(0.5, (r.right - r.left) / 2.0);
    const double ry = std::max(0.5, (r.bottom - r.top) / 2.0);
    return std::atan2((v - cy) / ry, (h - cx) / rx);
}

void draw_arc_or_pie(WINDOW win, const s_rct *rct, std::int32_t start_h, std::int32_t start_v,
                     std::int32_t stop_h, std::int32_t stop_v, bool pie) noexcept {
    Shape s = make_shape(win, arc_path);
    s.rct = *rct;
    vkov_rect_repair(&s.rct);
    s.a1 = angle_of(s.rct, start_h, start_v);
    s.a2 = angle_of(s.rct, stop_h, stop_v);
    // The stop angle is moved below the start, so arc_negative runs from start to stop
    // counter-clockwise on the screen. Equal start and stop directions give a whole turn: 0 and 0
    // become 0 and -2pi.
    if (s.a2 >= s.a1)
        s.a2 -= 2 * std::numbers::pi;
    s.pie = pie;
    // Only a pie is filled. A plain arc is only stroked.
    draw_shape(s, pie);
}

struct ClearData {
    COLOR color;
};

// Paints the whole clip area, and an unset colour clears to white.
void clear_step(cairo_t *cr, const void *data) {
    vkobase::dwin::set_color(cr, static_cast<const ClearData *>(data)->color, VKO_COLOR_WHITE);
    cairo_paint(cr);
}

} // namespace

extern "C" {

void vkov_dwin_set_std_cpen(WINDOW win, int32_t std_pen) noexcept {
    if (!drawable(win))
        return;
    // 1 black, 2 grey dotted (outlines of layout frames), 3 white, 4 none; others take 1.
    s_cpen pen{1, PAT_SOLID, P_SOLID, VKO_COLOR_BLACK};
    if (std_pen == 2)
        pen = s_cpen{1, PAT_SOLID, P_DOT, 0x09808080u};
    else if (std_pen == 3)
        pen.color = VKO_COLOR_WHITE;
    else if (std_pen == 4)
        pen.pat = PAT_HOLLOW;
    // Each call replaces the whole pen, including any width, pattern or style set before.
    win->draw.ctools.pen = pen;
}

void vkov_dwin_set_std_cbrush(WINDOW win, int32_t std_brush) noexcept {
    if (!drawable(win))
        return;
    // 0 hollow (shapes are not filled); anything else white.
    win->draw.ctools.brush = std_brush == 0 ? s_cbrush{PAT_HOLLOW, VKO_COLOR_WHITE}
                                            : s_cbrush{PAT_SOLID, VKO_COLOR_WHITE};
}

void vkov_dwin_clear(WINDOW win, COLOR color) noexcept {
    if (!drawable(win))
        return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", color);
    vkobase::surface_log(win, "clear", buf);
    const ClearData d{color};
    // Clearing replaces the pixels whatever the mode.
    const e_mode mode = win->draw.ctools.mode;
    win->draw.ctools.mode = M_COPY;
    run(win, color, clear_step, &d);
    // The caller's mode is restored, so drawing that follows keeps the mode it set.
    win->draw.ctools.mode = mode;
}

void vkok_dwin_draw_line(WINDOW win, s_pnt to) noexcept {
    if (!drawable(win))
        return;
    vkobase::surface_log(win, "draw_line",
                         vkobase::dwin::fmt_pnt(win->draw.pen_pos) + "," +
                             vkobase::dwin::fmt_pnt(to));
    line_to(win, to, false, false);
}

void vkok_dwin_draw_aline(WINDOW win, s_pnt to, BOOLEAN start_arrow, BOOLEAN end_arrow) noexcept {
    if (!drawable(win))
        return;
    vkobase::surface_log(win, "draw_aline",
                         vkobase::dwin::fmt_pnt(win->draw.pen_pos) + "," +
                             vkobase::dwin::fmt_pnt(to) + "," + (start_arrow ? "1" : "0") + "," +
                             (end_arrow ? "1" : "0"));
    // Any nonzero BOOLEAN counts as true.
    line_to(win, to, start_arrow != FALSE, end_arrow != FALSE);
}

void vkok_dwin_draw_polyline(WINDOW win, const s_pnt *points, int32_t count) noexcept {
    if (!drawable(win) || points == nullptr || count < 1)
        return;
    std::string args = std::to_string(count);
    // The log names every count but lists at most 16 points.
    for (int32_t i = 0; i < count && i < 16; ++i)
        args += ';' + vkobase::dwin::fmt_pnt(points[i]);
    vkobase::surface_log(win, "draw_polyline", args);
    Shape s = make_shape(win, polyline_path);
    s.points = points;
    s.count = count;
    // A single point draws nothing but still moves the pen to it. In every case the pen ends on
    // the last point.
    if (count >= 2 && pen_visible(s.tools.pen))
        run(win, s.tools.pen.color, stroke_step, &s);
    win->draw.pen_pos = points[count - 1];
}

void vkok_dwin_draw_polygon(WINDOW win, const s_pnt *points, int32_t count) noexcept {
    if (!drawable(win) || points == nullptr || count < 1)
        return;
    std::string args = std::to_string(count);
    for (int32_t i = 0; i < count && i < 16; ++i)
        args += ';' + vkobase::dwin::fmt_pnt(points[i]);
    vkobase::surface_log(win, "draw_polygon", args);
    // One point is logged but draws nothing, and unlike a polyline it leaves the pen where it was.
    if (count < 2)
        return;
    Shape s = make_shape(win, polygon_path);
    s.points = points;
    s.count = count;
    draw_shape(s, true);
}

void vkok_dwin_draw_rect(WINDOW win, const s_rct *rct) noexcept {
    if (!drawable(win) || rct == nullptr)
        return;
    vkobase::surface_log(win, "draw_rect", vkobase::dwin::fmt_rect(rct));
    Shape s = make_shape(win, rect_path);
    s.rct = *rct;
    vkov_rect_repair(&s.rct);
    draw_shape(s, true);
}

void vkok_dwin_draw_oval(WINDOW win, const s_rct *rct) noexcept {
    if (!drawable(win) || rct == nullptr)
        return;
    vkobase::surface_log(win, "draw_oval", vkobase::dwin::fmt_rect(rct));
    Shape s = make_shape(win, oval_path);
    s.rct = *rct;
    vkov_rect_repair(&s.rct);
    draw_shape(s, true);
}

void vkok_dwin_draw_roundrect(WINDOW win, const s_rct *rct, int32_t corner_w,
                              int32_t corner_h) noexcept {
    if (!drawable(win) || rct == nullptr)
        return;
    vkobase::surface_log(win, "draw_roundrect",
                         vkobase::dwin::fmt_rect(rct) + "," + std::to_string(corner_w) + "," +
                             std::to_string(corner_h));
    Shape s = make_shape(win, roundrect_path);
    s.rct = *rct;
    vkov_rect_repair(&s.rct);
    // The corner sizes travel in the angle fields, which roundrect_path reads as the corner
    // ellipse's width and height.
    s.a1 = corner_w;
    s.a2 = corner_h;
    draw_shape(s, true);
}

void vkok_dwin_draw_arc(WINDOW win, const s_rct *rct, int32_t start_h, int32_t start_v,
                        int32_t stop_h, int32_t stop_v) noexcept {
    if (!drawable(win) || rct == nullptr)
        return;
    char buf[64];
    std::snprintf(buf, sizeof buf, ",%d,%d,%d,%d", start_h, start_v, stop_h, stop_v);
    vkobase::surface_log(win, "draw_arc", vkobase::dwin::fmt_rect(rct) + buf);
    // The start and stop points set only the angles, by their direction from the rectangle's
    // centre. They need not lie on the ellipse.
    draw_arc_or_pie(win, rct, start_h, start_v, stop_h, stop_v, false);
}

void vkok_dwin_draw_pie(WINDOW win, const s_rct *rct, int32_t start_h, int32_t start_v,
                        int32_t stop_h, int32_t stop_v) noexcept {
    if (!drawable(win) || rct == nullptr)
        return;
    char buf[64];
    std::snprintf(buf, sizeof buf, ",%d,%d,%d,%d", start_h, start_v, stop_h, stop_v);
    vkobase::surface_log(win, "draw_pie", vkobase::dwin::fmt_rect(rct) + buf);
    draw_arc_or_pie(win, rct, start_h, start_v, stop_h, stop_v, true);
}

} // extern "C"
