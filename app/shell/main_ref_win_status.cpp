// main_ref_win_status.cpp: the main window's status bar: the result count, and the help line
// with the help of the part under the pointer or news told (where a print went).
#include "app/shell/main_ref_win.h"

#include <filesystem>

#include "app/pages/search_page_win.h"
#include "app/settings/shown_text.h"
#include "app/shell/main_ref_win_internal.h"
#include "frm/controls/nctrls.h"

using namespace main_ref_win;

namespace {

// What the status line says over each of the window's own controls.
int StatusHelpOf(std::int32_t id)
{
    switch (id) {
    case kBackButtonId: return 1016;
    case kForwardButtonId: return 1022;
    case kSelectorId: return 1026;
    default: return 0;
    }
}

} // namespace

void MainRefWin::ShowCount(const std::string& text)
{
    if (auto* count = itsIDData.Get<FRM_NText>(kCountTextId))
        count->SetTitle(FRM_CStringRW(text.c_str()));
    // What the help line told is old news once another list is counted: it gives the help
    // of the part under the pointer again.
    if (itIsTelling) {
        itIsTelling = false;
        ShowHelpLine(itsPointerHelp.empty() ? FRM_CStringRW(1141).data() : itsPointerHelp);
    }
}

std::string MainRefWin::GetCountText() const
{
    const auto* count = itsIDData.Get<FRM_NText>(kCountTextId);
    return count != nullptr ? count->GetTitle().data() : std::string();
}

void MainRefWin::ShowHelpLine(const std::string& text)
{
    auto* help = itsIDData.Get<FRM_NText>(kHelpTextId);
    if (help != nullptr && GetHelpLine() != text)
        help->SetTitle(FRM_CStringRW(text.c_str()));
}

std::string MainRefWin::GetHelpLine() const
{
    const auto* help = itsIDData.Get<FRM_NText>(kHelpTextId);
    return help != nullptr ? help->GetTitle().data() : "";
}

void MainRefWin::Tell(const std::string& text)
{
    ShowHelpLine(text);
    itIsTelling = true;
}

void MainRefWin::ShowPrinted(const std::string& file)
{
    if (file.empty())
        return;
    // A file of the working folder is named with the folder's name for it, which fits the
    // line where a full path would run past its end; one elsewhere by its path.
    const std::filesystem::path path(file);
    if (path.is_relative() && !path.has_parent_path())
        Tell("Printed to " + ShownName(file) + " in the working folder");
    else
        Tell("Printed to " + ShownName(file));
}

void MainRefWin::ShowStatusHelp(const FRM_CPoint& point)
{
    int text = 0;
    for (const std::int32_t id : {kBackButtonId, kForwardButtonId, kSelectorId}) {
        const auto* view = itsIDData.Get<FRM_CView>(id);
        if (view != nullptr && view->GetFrame().IsPointInRect(point))
            text = StatusHelpOf(id);
    }
    std::string line = text != 0 ? FRM_CStringRW(text).data() : "";
    // Over the search page, the page's own help for its controls, at the point in the
    // page's own window.
    SearchPageWin* page = GetFrontPage();
    if (line.empty() && page != nullptr) {
        const FRM_CPoint onPage = point.GetTranslated(this, page);
        if (page->GetLocalFrame().IsPointInRect(onPage))
            line = page->HelpAt(onPage);
    }
    if (line.empty())
        line = FRM_CStringRW(1141).data();
    // A line written since (where a print went) stays while the pointer moves within the
    // same part.
    if (line != itsPointerHelp) {
        itsPointerHelp = line;
        ShowHelpLine(line);
    }
}
