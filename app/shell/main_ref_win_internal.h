// main_ref_win_internal.h: what the main window's files (main_ref_win*.cpp) share and nothing
// else includes: the ids of the window's own controls, which the window factory gives them.
#pragma once
#include <cstdint>

namespace main_ref_win {

constexpr std::int32_t kStatusBarId = 1054;
constexpr std::int32_t kCountTextId = 1374;
constexpr std::int32_t kHelpTextId = 1376;
constexpr std::int32_t kBackButtonId = 1056;
constexpr std::int32_t kForwardButtonId = 1057;
constexpr std::int32_t kSelectorId = 1060;
// The control after the selector in the top row: the window is at least wide enough for it.
constexpr std::int32_t kSelectorNextId = 1356;

} // namespace main_ref_win
