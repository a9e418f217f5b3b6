// bench_pane.h: the entry pane a display benchmark lays an entry out in: 640 x 900 pixels,
// scrolled to its top, with nothing to draw into but the window the benchmark makes.
#pragma once
#include <cstdint>

#include "app/display/entry_painter.h"
#include "vkobase/vkobase.h"

namespace benchpane {

inline constexpr std::int16_t kWidth = 640, kHeight = 900;

class Pane : public EntryPane {
public:
    s_rct PaneFrame() const override { return s_rct{0, 0, kHeight, kWidth}; }
    void SetLineStep(std::int16_t) override {}
    float ScrollOriginY() const override { return 0; }
    void SetScrollOriginY(float) override {}
    void SetScrollRange(std::int32_t, std::int32_t) override {}
    void SetPaneColors(std::uint32_t, std::uint32_t) override {}
};

inline std::int32_t NoEvents(WINDOW, EVENT*)
{
    return 0;
}

} // namespace benchpane
