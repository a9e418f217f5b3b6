// modal_list.cpp: the list budget and the Return key of the modal list windows.
#include "app/shell/modal_list.h"

#include "frm/controls/nctrls.h"
#include "frm/runtime/cnav.h"

// Each line counts its length plus two, so two lines of 15998 characters total 16000 and then
// 32000, which reaches the budget and keeps only the first line.
std::vector<std::string> FitListBudget(std::vector<std::string> lines)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        total += lines[i].size() + 2;
        if (total >= kModalListBudget) {
            // Cutting at i also drops the line whose count reached the budget.
            lines.resize(i);
            break;
        }
    }
    return lines;
}

namespace {

// The button among view's subviews (at any depth) that has the toolkit's keys.
FRM_NButton* ButtonWithKeys(const FRM_CView* view, WINDOW focus)
{
    // Searches depth first in subview order and returns the first button whose native window holds
    // the focus.
    const RWOrdered* subviews = view->GetSubviews();
    for (std::size_t i = 0; subviews != nullptr && i < subviews->entries(); ++i) {
        auto* child = static_cast<FRM_CView*>((*subviews)[i]);
        auto* button = dynamic_cast<FRM_NButton*>(child);
        if (button != nullptr && button->GetVKOWindow() == focus)
            return button;
        if (FRM_NButton* inner = ButtonWithKeys(child, focus))
            return inner;
    }
    return nullptr;
}

} // namespace

bool HasKeys(const FRM_CView* view)
{
    // A view without a native window never has the keys.
    return view != nullptr && view->GetVKOWindow() != nullptr &&
           vko_scr_get_focus_vobj() == view->GetVKOWindow();
}

bool PressFocusedButton(FRM_CWindow* window)
{
    FRM_NButton* button = ButtonWithKeys(window, vko_scr_get_focus_vobj());
    // A disabled button with the keys gives false, as when no button has them.
    if (button == nullptr || button->IsEnabled() == 0)
        return false;
    button->DoCommand(button->GetCommand(), button);
    return true;
}
