// task_window.cpp: the task window's document, the screen's window and the screen seen.
#include "app/shell/task_window.h"

#include <algorithm>

#include "frm/core/cobjrwc.h"
#include "frm/runtime/cglblcls.h"
#include "frm/views/cwindow.h"
#include "ruk/static/vkoruk.h"
#include "vkobase/win_places.h"

FRM_CDocument* TaskDocument()
{
    // Any link may be missing before the framework is up, and a null anywhere gives null.
    const FRM_CGlobalClassLib* library = FRM_CObjectRWC::GetG();
    FRM_CWindow* task = library != nullptr ? library->GetTaskWin() : nullptr;
    return task != nullptr ? task->GetDocument() : nullptr;
}

WINDOW ScreenWindow()
{
    return reinterpret_cast<WINDOW>(vko_vobj_get_attr(nullptr, VKO_ATTR_SCREEN_WINDOW));
}

s_rct SeenScreen()
{
    s_rct screen{};
    vko_vobj_get_client_rect(ScreenWindow(), &screen);
    // Only the right and bottom edges take the display's size; the origin stays the client rect's.
    // Each size is clamped into int16_t's range, so 40000 becomes 32767.
    if (int width = 0, height = 0; vkov_display_screen_size(&width, &height)) {
        screen.right = static_cast<std::int16_t>(std::clamp(width, 0, 0x7FFF));
        screen.bottom = static_cast<std::int16_t>(std::clamp(height, 0, 0x7FFF));
    }
    return screen;
}
