// task_window.cpp: the task window's document and the screen's window.
#include "app/shell/task_window.h"

#include "frm/core/cobjrwc.h"
#include "frm/runtime/cglblcls.h"
#include "frm/views/cwindow.h"
#include "ruk/static/vkoruk.h"

FRM_CDocument* TaskDocument()
{
    const FRM_CGlobalClassLib* library = FRM_CObjectRWC::GetG();
    FRM_CWindow* task = library != nullptr ? library->GetTaskWin() : nullptr;
    return task != nullptr ? task->GetDocument() : nullptr;
}

WINDOW ScreenWindow()
{
    return reinterpret_cast<WINDOW>(vko_vobj_get_attr(nullptr, VKO_ATTR_SCREEN_WINDOW));
}
