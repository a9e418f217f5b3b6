// glance_view.h: what the selection's glance shows, as a test reads it: the text of the entry
// it draws and the lines of its hit list.
#pragma once
#include <string>
#include <vector>

#include "app/display/entry_painter.h"
#include "app/display/kq_list_box.h"
#include "app/shell/glance_win.h"

namespace tavlintest {

// The text of the entry the glance draws, its runs joined.
inline std::string GlanceEntry(const GlanceWin& glance)
{
    std::string text;
    for (const EntryPainter::Run& run : glance.GetPainter().runs())
        text += run.text;
    return text;
}

// The lines of the glance's hit list, in order.
inline std::vector<std::string> GlanceLines(const GlanceWin& glance)
{
    std::vector<std::string> listed;
    for (int i = 0; i < glance.GetHitList()->GetCount(); ++i)
        listed.push_back(glance.GetHitList()->GetItem(i));
    return listed;
}

} // namespace tavlintest
