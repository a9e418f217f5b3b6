// window_ring.h: WindowRing, the program's registered main windows in the order of the Window
// menu, the text each one's menu item shows after its title, and the current one (the window the
// user is in, by that menu). It builds every window's Window menu, and brings a window, or the
// one after it (Next Window), to the front. The windows are the framework's: the ring owns none,
// and a window leaves it (Unregister) before it is deleted.
#pragma once
#include <string>
#include <vector>

class FRM_CWindow;
class MainRefWin;

class WindowRing {
public:
    // The first Window-menu item of a registered window: kItemBase + its place, from 1.
    static constexpr short kItemBase = 11500;

    const std::vector<FRM_CWindow*>& Windows() const { return itsWindows; }
    // The current window's place in Windows(), or -1 when there is none.
    int Current() const { return itsCurrent; }
    // The current window, or null.
    FRM_CWindow* CurrentWindow() const;
    // The registered windows that are main windows, in Window-menu order.
    std::vector<MainRefWin*> MainWindows() const;
    bool Holds(const FRM_CWindow* window) const;

    // window joins the ring last and becomes the current one; every Window menu is built again.
    void Register(FRM_CWindow* window);
    // window leaves the ring; the first one left becomes the current one.
    void Unregister(FRM_CWindow* window);
    // What window's item shows after its title (nothing when text is null).
    void Retitle(const FRM_CWindow* window, const char* text);
    // Forgets every window, as at the program's end.
    void Clear();

    // The window at index (from 0) comes to the front and becomes the current one; an index
    // outside the ring changes nothing.
    void BringToFront(int index);
    // Next Window: the window after window in the ring of the registered windows and their
    // documents' tables and illustrations that show comes to the front.
    void BringNextAfter(const FRM_CWindow* window);
    // Builds every registered window's Window menu again: "Next Window", then one item per
    // registered window, checked in that window's own menu.
    void RebuildMenus();

private:
    // The windows Next Window goes through: each registered window, then the table and
    // illustration windows of its document that show.
    std::vector<FRM_CWindow*> NextWindowRing() const;
    void BringForward(FRM_CWindow* window);

    std::vector<FRM_CWindow*> itsWindows;  // not owned
    std::vector<std::string> itsItemTexts; // what each window's menu item shows after its title
    int itsCurrent = -1;
};
