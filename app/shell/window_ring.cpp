// window_ring.cpp: the registered main windows, their Window menus and Next Window.
#include "app/shell/window_ring.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/display/image_win.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/table_win.h"
#include "frm/core/cobjrwc.h"
#include "frm/core/cstringrw.h"
#include "frm/runtime/cdesktop.h"
#include "frm/runtime/cdocumnt.h"
#include "frm/runtime/cglblcls.h"
#include "frm/views/cmenubar.h"
#include "frm/views/csubmenu.h"
#include "frm/views/cwindow.h"
#include "resources/menu_tags.h"

FRM_CWindow* WindowRing::CurrentWindow() const
{
    return itsCurrent >= 0 ? itsWindows[static_cast<std::size_t>(itsCurrent)] : nullptr;
}

std::vector<MainRefWin*> WindowRing::MainWindows() const
{
    std::vector<MainRefWin*> mains;
    for (FRM_CWindow* window : itsWindows)
        if (auto* main = dynamic_cast<MainRefWin*>(window))
            mains.push_back(main);
    return mains;
}

bool WindowRing::Holds(const FRM_CWindow* window) const
{
    return std::find(itsWindows.begin(), itsWindows.end(), window) != itsWindows.end();
}

void WindowRing::Register(FRM_CWindow* window)
{
    if (window == nullptr)
        return;
    itsWindows.push_back(window);
    itsItemTexts.emplace_back();
    itsCurrent = static_cast<int>(itsWindows.size()) - 1;
    RebuildMenus();
}

void WindowRing::Unregister(FRM_CWindow* window)
{
    const auto found = std::find(itsWindows.begin(), itsWindows.end(), window);
    if (found == itsWindows.end())
        return;
    // Erases the text before the window: both erasures take their place from found, which erasing
    // itsWindows would invalidate. The two vectors stay parallel, place n in each belonging to one
    // window.
    itsItemTexts.erase(itsItemTexts.begin() + (found - itsWindows.begin()));
    itsWindows.erase(found);
    // The first remaining window becomes the current one, whichever window left; an empty ring has
    // -1.
    itsCurrent = itsWindows.empty() ? -1 : 0;
    RebuildMenus();
}

void WindowRing::Retitle(const FRM_CWindow* window, const char* text)
{
    const auto found = std::find(itsWindows.begin(), itsWindows.end(), window);
    if (window == nullptr || found == itsWindows.end())
        return;
    std::string& shown = itsItemTexts[static_cast<std::size_t>(found - itsWindows.begin())];
    // A null text counts as empty, so the item shows the title alone.
    const std::string wanted = text != nullptr ? text : "";
    // The same text again rebuilds no menu.
    if (shown == wanted)
        return;
    shown = wanted;
    RebuildMenus();
}

void WindowRing::Clear()
{
    // No menu is rebuilt here: each menu still lists the forgotten windows.
    itsWindows.clear();
    itsItemTexts.clear();
    itsCurrent = -1;
}

void WindowRing::BringToFront(int index)
{
    if (index < 0 || index >= static_cast<int>(itsWindows.size()))
        return;
    itsCurrent = index;
    // Without a desktop, only the current place changes.
    if (FRM_CDesktop* desktop = FRM_CObjectRWC::GetG()->GetDesktop())
        desktop->SetFrontWindow(itsWindows[static_cast<std::size_t>(index)]);
}

void WindowRing::BringNextAfter(const FRM_CWindow* window)
{
    // The ring is built afresh on each call, so it follows which table and illustration windows
    // show at that moment.
    const std::vector<FRM_CWindow*> ring = NextWindowRing();
    const auto found = std::find(ring.begin(), ring.end(), window);
    if (window != nullptr && found != ring.end())
        BringForward(ring[static_cast<std::size_t>(found - ring.begin() + 1) % ring.size()]);
}

std::vector<FRM_CWindow*> WindowRing::NextWindowRing() const
{
    std::vector<FRM_CWindow*> ring;
    for (FRM_CWindow* window : itsWindows) {
        ring.push_back(window);
        const RWOrdered& others = window->GetDocument()->GetWindows();
        for (std::size_t i = 0; i < others.entries(); ++i) {
            auto* other = static_cast<FRM_CWindow*>(others[i]);
            if (other->IsVisible() && (dynamic_cast<TableWin*>(other) != nullptr ||
                                       dynamic_cast<ImageWin*>(other) != nullptr))
                ring.push_back(other);
        }
    }
    return ring;
}

void WindowRing::BringForward(FRM_CWindow* window)
{
    // For a window that is not registered, the loop runs to the end. Each registered window that
    // shares its document becomes the current one in turn, so the last such window stays current,
    // and then the desktop brings the window forward.
    for (std::size_t n = 0; n < itsWindows.size(); ++n) {
        if (itsWindows[n] == window) {
            BringToFront(static_cast<int>(n));
            return;
        }
        // A table or an illustration: the window of its document stays the current one.
        if (itsWindows[n]->GetDocument() == window->GetDocument())
            itsCurrent = static_cast<int>(n);
    }
    if (FRM_CDesktop* desktop = FRM_CObjectRWC::GetG()->GetDesktop())
        desktop->SetFrontWindow(window);
}

void WindowRing::RebuildMenus()
{
    // Each window's menu checks that window's own item: the one the user is in. Two windows
    // on one dictionary showing no entry, or the same one, would read alike: the second and
    // later of them take their number among those alike, " (2)" and on.
    std::vector<std::string> titles;
    for (std::size_t n = 0; n < itsWindows.size(); ++n) {
        // An item reads as the title, then " - " and the item text when that text is not empty.
        std::string title = itsWindows[n]->GetTitle().data();
        if (!itsItemTexts[n].empty())
            title += " - " + itsItemTexts[n];
        titles.push_back(title);
    }
    // The count compares unsuffixed titles, since titles gains suffixes as the loop goes. For
    // three titles "A", the first stays "A", then come "A (2)" and "A (3)".
    const std::vector<std::string> plain = titles;
    for (std::size_t n = 0; n < titles.size(); ++n) {
        const auto alike =
            std::count(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(n), plain[n]);
        if (alike > 0)
            titles[n] += " (" + std::to_string(alike + 1) + ")";
    }
    for (std::size_t shown = 0; shown < itsWindows.size(); ++shown) {
        FRM_CMenuBar* bar = itsWindows[shown]->GetMenuBar();
        // A window with no menu bar gets no Window menu.
        if (bar == nullptr)
            continue;
        FRM_CSubmenu windowMenu(FRM_CStringRW("&Window"), menutag::kWindow, 'W',
                                FRM_CMenu::ENABLED);
        windowMenu.Append(FRM_CMenuItem(FRM_CStringRW("&Next Window"), menutag::kNextWindow, 'N',
                                        FRM_CMenu::ENABLED));
        for (std::size_t n = 0; n < itsWindows.size(); ++n) {
            const std::string& title = titles[n];
            const long flags =
                FRM_CMenu::ENABLED | FRM_CMenu::CHECKABLE | (n == shown ? FRM_CMenu::CHECKED : 0);
            // The command is kItemBase plus the place from 1: the first window's item is 11501.
            windowMenu.Append(FRM_CMenuItem(FRM_CStringRW(menutag::Literal(title).c_str()),
                                            static_cast<short>(kItemBase + n + 1), 0, flags));
        }
        // The old Window submenu is replaced whole, then the bar is updated so that the change
        // shows.
        bar->ReplaceSubmenu(menutag::kWindow, windowMenu);
        bar->DoUpdate();
    }
}
