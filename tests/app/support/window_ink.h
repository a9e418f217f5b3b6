// window_ink.h: the dark pixels of a rectangle of a window (darker than half white), cut to
// their bounds: the same text in the same face has the same ink wherever it is drawn, so a
// test compares what a line shows with its pieces drawn alone.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "vkobase/surface_debug.h"

namespace tavlintest {

struct Ink {
    int width = 0, height = 0;
    std::vector<bool> dark;
    bool operator==(const Ink&) const = default;
};

inline Ink InkOf(WINDOW window, int left, int top, int right, int bottom)
{
    const auto dark = [window](int x, int y) {
        const std::uint32_t argb = vkov_debug_surface_pixel(window, x, y);
        return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF) < 3 * 0x80;
    };
    int x0 = right, y0 = bottom, x1 = -1, y1 = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (dark(x, y)) {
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
            ink.dark.push_back(dark(x, y));
    return ink;
}

} // namespace tavlintest
