// ink_test_support.h: text as the user sees it, in pixels: the dark pixels of a control's
// surface, and of texts drawn straight by the font layer for comparison.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../../platform/vkobase/src/font_internal.h"
#include "vkobase/surface_debug.h"

namespace vkotest {

// The dark pixels of a picture (darker than half its top right pixel), cut to their bounds:
// text drawn the same way on the same background has the same ink wherever it lies.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> dark;
    bool operator==(const Ink&) const = default;
};

// pixel(x, y) answers the ARGB pixel at x, y.
template <typename Pixel> Ink ink_of(int width, int height, Pixel pixel)
{
    const auto brightness = [](std::uint32_t argb) {
        return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
    };
    const int back = brightness(pixel(width - 1, 0));
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (brightness(pixel(x, y)) * 2 < back) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Ink ink;
    if (x1 < 0)
        return ink;
    ink.width = x1 - x0 + 1;
    ink.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            ink.dark.push_back(brightness(pixel(x, y)) * 2 < back);
    return ink;
}

// The ink of a control as it is drawn on its surface.
inline Ink control_ink(WINDOW control)
{
    std::int32_t width = 0, height = 0;
    vkov_debug_surface_size(control, &width, &height);
    return ink_of(width, height,
                  [control](int x, int y) { return vkov_debug_surface_pixel(control, x, y); });
}

// The ink of texts (the program's texts, names marked) drawn by the font layer in the default
// font, one a line from the top left as a static text sets them, black on the colour back:
// every character as it is, with no hot key taken out.
inline Ink drawn_ink(const std::vector<std::string>& lines, std::uint32_t back, int width,
                     int height)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, ((back >> 16) & 0xFF) / 255.0, ((back >> 8) & 0xFF) / 255.0,
                         (back & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const vkobase::font::Metrics m = vkobase::font::metrics(nullptr, vkobase::font::kScreenDpi);
    for (std::size_t i = 0; i < lines.size(); ++i)
        vkobase::font::show_text(cr, nullptr, vkobase::font::kScreenDpi, 0,
                                 m.ascent + static_cast<double>(i) * (m.ascent + m.descent),
                                 lines[i].c_str(), static_cast<std::int32_t>(lines[i].size()));
    cairo_destroy(cr);
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const Ink ink = ink_of(width, height, [&](int x, int y) {
        std::uint32_t argb = 0;
        std::memcpy(&argb, data + y * stride + x * 4, 4);
        return argb;
    });
    cairo_surface_destroy(image);
    return ink;
}

} // namespace vkotest
