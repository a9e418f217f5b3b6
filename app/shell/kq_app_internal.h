// kq_app_internal.h: what the application's files share and nothing outside the shell's
// application family (kq_app*.cpp, dictionary_list.cpp) includes: the toolkit's task window,
// on which the application's timers run, the delay of its deferred work, and the engine's
// report of a damaged dictionary that start-up hands to the engine.
#pragma once
#include <cstdint>
#include <string_view>

#include "ruk/static/vkoruk.h"

namespace kq_app {
// The delay of a deferred quit, delete, later start or scripted look-up, and of the next try
// of one that waits.
constexpr std::int32_t kQuitDelayMs = 100;

// The toolkit's task window, which gets the application's timers and user events.
inline WINDOW TaskWindow()
{
    return reinterpret_cast<WINDOW>(vko_vobj_get_attr(nullptr, VKO_ATTR_TASK_WINDOW));
}

} // namespace kq_app
