// cswtchbr.cpp: the switchboard's dispatch of the base library's events to framework
// windows, and the event hooks.
#include "frm/runtime/cswtchbr.h"

#include "frm/controls/nscrlltx.h"
#include "frm/core/cunits.h"
#include "frm/core/frmerror.h"
#include "frm/drawing/cfont.h"
#include "frm/interaction/cmouse.h"
#include "frm/runtime/capplctn.h"
#include "frm/runtime/cdesktop.h"
#include "frm/runtime/cglblcls.h"
#include "frm/runtime/cnav.h"
#include "frm/views/cwindow.h"
#include "frm/views/viewsvc.h"

namespace {

// Module name and numbers reported through FrmError for a second switchboard and for a copied one.
constexpr char kModule[] = "cswtchbr";
constexpr long kErrSecondSwitchBoard = 2300;
constexpr long kErrCopied = 2301;
constexpr int kLineSecondSwitchBoard = 44;
constexpr int kLineCopied = 56;

// Shared by all switchboard calls: the instance flag, the nesting depth of update drawing, the
// window-deletion flag, and the window the mouse was last seen in with its point.
struct SwitchBoardState {
    short instantiated = 0;
    int updateDepth = 0;
    short windowDelete = 0;
    FRM_CWindow* enterLeaveWindow = nullptr; // not owned; checked against the desktop
    FRM_CPoint lastMousePoint;               // in enterLeaveWindow's coordinates
};
// A function-local static made on first use, so the state exists before any switchboard is built.
SwitchBoardState& State()
{
    static SwitchBoardState state;
    return state;
}

// What one event is dispatched with: the toolkit window, its framework window (may be null)
// and whether it is the task window.
struct Target {
    WINDOW handle;
    FRM_CWindow* window;
    bool isTaskWindow;
};

FRM_CGlobalClassLib* G() { return FRM_CObjectRWC::GetG(); }

// A null window leaves the global units as they were.
void MakeUnitsCurrent(const FRM_CWindow* window)
{
    if (window != nullptr)
        FRM_CUnits::SetGlobalUnits(window->GetUnits());
}

} // namespace

// ---- One handler per event type ----------------------------------------------------------

struct FRM_CSwitchBoard::Events {
    using Handler = void (*)(const Target&, const EVENT&);

    // The window made and gone, and the application started, closed and ended.
    static void OnCreate(const Target& t, const EVENT&);
    static void OnDestroy(const Target& t, const EVENT&);
    static void OnClose(const Target& t, const EVENT&);
    static void OnQuit(const Target&, const EVENT& e);

    // The window activated, sized, drawn and given a font.
    static void OnFocus(const Target& t, const EVENT& e);
    static void OnSize(const Target& t, const EVENT& e);
    static void OnUpdate(const Target& t, const EVENT& e);
    static void OnFont(const Target& t, const EVENT& e);

    // The user's input: the mouse, keys, scroll bars, menus and controls.
    static void OnMouse(const Target& t, const EVENT& e);
    static void OnChar(const Target& t, const EVENT& e);
    static void OnVScroll(const Target& t, const EVENT& e);
    static void OnHScroll(const Target& t, const EVENT& e);
    static void OnMenuCommand(const Target& t, const EVENT& e);
    static void OnControl(const Target& t, const EVENT& e);

    // The timers' and the application's own events.
    static void OnTimer(const Target& t, const EVENT& e);
    static void OnUser(const Target& t, const EVENT& e);

    static void Ignore(const Target&, const EVENT&) {}

    // One line per event type 0..19.
    static constexpr Handler kHandlers[] = {
        OnCreate,      // 0 create
        OnDestroy,     // 1 destroy
        OnFocus,       // 2 focus
        OnSize,        // 3 size
        OnUpdate,      // 4 update
        OnClose,       // 5 close
        OnMouse,       // 6 mouse down
        OnMouse,       // 7 mouse up
        OnMouse,       // 8 mouse move
        OnMouse,       // 9 mouse double click
        OnChar,        // 10 character
        OnVScroll,     // 11 vertical scroll
        OnHScroll,     // 12 horizontal scroll
        OnMenuCommand, // 13 menu command
        OnFont,        // 14 font
        OnControl,     // 15 control
        OnTimer,       // 16 timer
        OnQuit,        // 17 quit
        Ignore,        // 18 not used
        OnUser,        // 19 user
    };
    // Ties the table to the event numbering. EventHandler indexes the table directly by event
    // type, so the table must hold exactly one entry for each type 0..E_USER, or this fails to
    // compile.
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == E_USER + 1,
                  "one handler per event type");
};

// Creating the task window starts the application. Any other framework window learns its toolkit
// handle here, which EventHandler needs before it passes that window's later events on, and then
// sets up its menus.
void FRM_CSwitchBoard::Events::OnCreate(const Target& t, const EVENT&)
{
    if (t.isTaskWindow) {
        G()->GetApplication()->StartUp();
        return;
    }
    if (t.window != nullptr) {
        t.window->itsVKOWindow = t.handle;
        t.window->UpdateMenus(t.window->GetMenuBar());
    }
}

// For the task window, the library is marked as terminating before ShutDown runs, and nothing is
// deleted here.
void FRM_CSwitchBoard::Events::OnDestroy(const Target& t, const EVENT&)
{
    FRM_CGlobalClassLib* g = G();
    if (t.isTaskWindow) {
        g->SetTerminate(1);
        g->GetApplication()->ShutDown();
        return;
    }
    if (t.window == nullptr)
        return;
    // The handle is cleared before the deletion, and the deletion flag is raised only around the
    // delete, so the window's destructor and code it calls can ask IsCWindowDelete.
    t.window->itsVKOWindow = nullptr;
    FRM_CSwitchBoard::SetCWindowDelete(1);
    delete t.window;
    FRM_CSwitchBoard::SetCWindowDelete(0);
    // Only the pointer value is compared. The enter/leave window is forgotten when it is the one
    // just deleted, so MouseEvent later sends it no leave command.
    if (State().enterLeaveWindow == t.window)
        State().enterLeaveWindow = nullptr;
    const FRM_CDesktop* desktop = g->GetDesktop();
    // When exactly one window remains on the desktop and the library is not terminating, the
    // application receives the last-window-closed command as its own command.
    if (desktop != nullptr && desktop->GetNumWindows() == 1 && !g->IsTerminating())
        g->GetApplication()->DoCommand(FRM_CSwitchBoard::kCommandLastWindowClosed,
                                       g->GetApplication());
}

void FRM_CSwitchBoard::Events::OnClose(const Target& t, const EVENT&)
{
    // Closing the task window asks the application first, and only a non-zero DoClose destroys it
    // through the base library's hook. Other windows close only when they are closable.
    if (t.isTaskWindow) {
        if (G()->GetApplication()->DoClose())
            vko_app_destroy_hook();
        return;
    }
    if (t.window != nullptr && t.window->IsClosable())
        t.window->Close();
}

void FRM_CSwitchBoard::Events::OnQuit(const Target&, const EVENT& e)
{
    // A quit that is not a query ends at once. A query lets the application refuse by answering 0
    // from DoClose.
    if (e.v.quit.query == 0) {
        vko_app_destroy_hook();
        return;
    }
    if (G()->GetApplication()->DoClose())
        vko_app_allow_quit();
}

void FRM_CSwitchBoard::Events::OnFocus(const Target& t, const EVENT& e)
{
    if (t.window == nullptr)
        return;
    // On activation the desktop records the window as active before the window's own activation
    // runs.
    if (e.v.focus.active == 0) {
        t.window->DoDeactivateWindow();
        return;
    }
    if (FRM_CDesktop* desktop = G()->GetDesktop())
        desktop->SetActiveWindow(t.window);
    t.window->DoActivateWindow();
}

void FRM_CSwitchBoard::Events::OnSize(const Target& t, const EVENT& e)
{
    if (t.window != nullptr)
        t.window->SizeWindow(e.v.size.width, e.v.size.height);
}

void FRM_CSwitchBoard::Events::OnUpdate(const Target& t, const EVENT& e)
{
    if (t.window == nullptr)
        return;
    // The depth is raised around the drawing, so IsUpdateEvent answers 1 for any code run while
    // drawing; nested update events count up and back down.
    FRM_CSwitchBoard::UpdateEvent(1);
    // A window that queues its updates only collects the area. Otherwise the library's update
    // view, when one is set, draws instead of the window, and the clipping is cleared after the
    // drawing.
    if (!t.window->IsQueuedUpdate()) {
        FRM_CView* updateView = G()->GetUpdateView();
        FRM_CView* target = updateView != nullptr ? updateView : t.window;
        target->DoDraw(FRM_CRect(e.v.update.rct));
        vko_dwin_set_clip(t.handle, nullptr);
    } else {
        t.window->UnionQueuedUpdates(e.v.update.rct);
    }
    FRM_CSwitchBoard::UpdateEvent(0);
}

void FRM_CSwitchBoard::Events::OnFont(const Target& t, const EVENT& e)
{
    if (t.window == nullptr)
        return;
    // The font is built from the event's font id and lives only until this handler returns.
    FRM_CFont font(e.v.font.font_id);
    t.window->ChangeFont(&font);
}

void FRM_CSwitchBoard::Events::OnMouse(const Target& t, const EVENT& e)
{
    if (t.window == nullptr)
        return;
    // The window's units are made current again, then the switchboard routes the press, release,
    // move or double click.
    MakeUnitsCurrent(t.window);
    FRM_CSwitchBoard::RouteMouse(t.window, e.type, FRM_CPoint(e.v.mouse.where),
                                 e.v.mouse.button, e.v.mouse.shift, e.v.mouse.control);
}

void FRM_CSwitchBoard::Events::OnChar(const Target& t, const EVENT& e)
{
    // The navigator manager sees every key first. The window's own DoKey runs only when no
    // navigator used the key.
    const FRM_CKey key(e.v.chr);
    if (t.window != nullptr)
        t.window->GetNavigator();
    if (FRM_CNavigator::Manager()->DoKey(key))
        return;
    if (t.window != nullptr)
        t.window->DoKey(key);
}

void FRM_CSwitchBoard::Events::OnVScroll(const Target& t, const EVENT& e)
{
    if (t.window != nullptr)
        t.window->DoVScroll(e.v.scroll.what, e.v.scroll.pos);
}

void FRM_CSwitchBoard::Events::OnHScroll(const Target& t, const EVENT& e)
{
    if (t.window != nullptr)
        t.window->DoHScroll(e.v.scroll.what, e.v.scroll.pos);
}

void FRM_CSwitchBoard::Events::OnMenuCommand(const Target& t, const EVENT& e)
{
    if (t.window != nullptr)
        t.window->DoMenuCommand(e.v.cmd.tag, e.v.cmd.shift, e.v.cmd.control);
}

void FRM_CSwitchBoard::Events::OnControl(const Target& t, const EVENT& e)
{
    if (t.window == nullptr)
        return;
    const s_ctlinfo& info = e.v.ctl.ci;
    // A control that is gone (or none), or one without a framework object, has nobody to
    // answer for it: the window finds the object in the control's application data.
    if (info.win == nullptr || !vko_vobj_is_valid(info.win) || vko_vobj_get_data(info.win) == 0)
        return;
    // A text edit's notification carries two 16-bit values (what changed, focus flag);
    // the window gets them as the two data words.
    if (info.type == WC_TEXTEDIT)
        t.window->DoControl(e.v.ctl.id, info.type, info.win, info.v.edit.focus_change,
                            info.v.edit.active);
    else
        t.window->DoControl(e.v.ctl.id, info.type, info.win, info.v.words.data1,
                            info.v.words.data2);
}

void FRM_CSwitchBoard::Events::OnTimer(const Target& t, const EVENT& e)
{
    if (t.window != nullptr)
        t.window->DoTimer(e.v.timer.id);
}

void FRM_CSwitchBoard::Events::OnUser(const Target& t, const EVENT& e)
{
    if (t.window != nullptr)
        t.window->DoUser(e.v.user.id, e.v.user.data);
}

// Only one switchboard may exist at a time. A second one reports the error and leaves the flag as
// the first set it.
FRM_CSwitchBoard::FRM_CSwitchBoard(FRM_CApplication*)
{
    if (State().instantiated) {
        FrmError(kErrSecondSwitchBoard, kModule, kLineSecondSwitchBoard);
        return;
    }
    State().instantiated = 1;
}

FRM_CSwitchBoard::FRM_CSwitchBoard(const FRM_CSwitchBoard& other) : FRM_CNotifier(other)
{
    FrmError(kErrCopied, kModule, kLineCopied);
}

// Clearing the flag lets a new switchboard be built, and the enter/leave window is forgotten with
// it.
FRM_CSwitchBoard::~FRM_CSwitchBoard()
{
    State().instantiated = 0;
    State().enterLeaveWindow = nullptr;
}

int FRM_CSwitchBoard::EventHandler(WINDOW handle, EVENT* event)
{
    // No application running (before the start or after the shut-down): nothing to call.
    FRM_CGlobalClassLib* g = G();
    if (event == nullptr || g == nullptr || g->GetApplication() == nullptr)
        return 0;
    // Areas that views marked while drawing were kept; any other event comes after the update.
    if (event->type != E_UPDATE)
        frm_views::FlushDeferredInvalidations();
    // The framework window is kept in the toolkit window's application data. A null pointer still
    // reaches the handlers, which check it themselves; the task window's events need this path.
    auto* window = reinterpret_cast<FRM_CWindow*>(vko_vobj_get_data(handle));
    const auto taskWindow =
        reinterpret_cast<WINDOW>(vko_vobj_get_attr(nullptr, VKO_ATTR_TASK_WINDOW));
    const bool isTaskWindow = handle != nullptr && handle == taskWindow;
    if (window != nullptr) {
        MakeUnitsCurrent(window);
        // A framework window without its toolkit handle (not yet created, or already destroyed)
        // gets only its create and destroy events; the task window is exempt. Its units were made
        // current even so.
        if (window->GetVKOWindow() == nullptr && !isTaskWindow && event->type != E_CREATE &&
            event->type != E_DESTROY)
            return 0;
    }
    // Event types outside 0..E_USER would index past the table, so they are dropped. The handler
    // answers 0 whatever happened.
    if (event->type < 0 || event->type > E_USER)
        return 0;
    Events::kHandlers[event->type](Target{handle, window, isTaskWindow}, *event);
    return 0;
}

void FRM_CSwitchBoard::MouseEvent(FRM_CWindow* window, const FRM_CPoint& point)
{
    // The point is recorded on every call, but enter and leave are sent only when the window
    // changes. For example, moving from window A into B sends A kLeaveCommand and B kEnterCommand,
    // both with the new point.
    SwitchBoardState& state = State();
    state.lastMousePoint = point;
    if (window == state.enterLeaveWindow)
        return;
    FRM_CGlobalClassLib* g = G();
    const FRM_CDesktop* desktop = g != nullptr ? g->GetDesktop() : nullptr;
    FRM_CWindow* previous = state.enterLeaveWindow;
    // The new window is recorded even without a desktop, so the same change is not reported again
    // later.
    state.enterLeaveWindow = window;
    if (desktop == nullptr)
        return;
    // Each window is looked up on the desktop before use, so a window that is no longer there is
    // sent no command.
    if (previous != nullptr && desktop->FindWindow(previous)) {
        EnterLeaveEvent left{previous, point};
        previous->DoCommand(kLeaveCommand, &left);
    }
    if (window != nullptr && desktop->FindWindow(window)) {
        EnterLeaveEvent entered{window, point};
        window->DoCommand(kEnterCommand, &entered);
    }
}

short FRM_CSwitchBoard::RouteMouse(FRM_CWindow* window, e_event type, FRM_CPoint where,
                                   short button, short shift, short control)
{
    // window must be non-null, because its mouse manager is asked for at once. Enter and leave are
    // settled first. The manager then gets the event, and the window's own handler runs only when
    // there is no manager or the manager declined.
    MouseEvent(window, where);
    FRM_CMouseManager* manager = window->GetMouseManager();
    short handled = 0;
    switch (type) {
    case E_MOUSE_DOWN:
        handled = manager != nullptr && manager->DoDown(window, where, button, shift, control);
        if (!handled)
            window->DoMouseDown(where, button, shift, control);
        break;
    case E_MOUSE_UP:
        handled = manager != nullptr && manager->DoUp(window, where, button, shift, control);
        if (!handled)
            window->DoMouseUp(where, button, shift, control);
        break;
    case E_MOUSE_MOVE:
        handled = manager != nullptr && manager->DoMove(window, where, button, shift, control);
        if (!handled)
            window->DoMouseMove(where, button, shift, control);
        break;
    // Every other type, the double click among them, goes the double-click way.
    default:
        handled = manager != nullptr && manager->DoDouble(window, where, button, shift, control);
        if (!handled)
            window->DoMouseDouble(where, button, shift, control);
        break;
    }
    return handled;
}

short FRM_CSwitchBoard::IsUpdateEvent() { return State().updateDepth > 0 ? 1 : 0; }

// Entering counts up and leaving counts down. A leave at depth 0 does nothing, so the depth never
// goes negative.
void FRM_CSwitchBoard::UpdateEvent(short entering)
{
    if (entering)
        ++State().updateDepth;
    else if (State().updateDepth > 0)
        --State().updateDepth;
}

short FRM_CSwitchBoard::IsCWindowDelete() { return State().windowDelete; }
void FRM_CSwitchBoard::SetCWindowDelete(short deleting) { State().windowDelete = deleting; }
short FRM_CSwitchBoard::IsInstantiated() { return State().instantiated; }
void FRM_CSwitchBoard::SetInstantiated(short instantiated) { State().instantiated = instantiated; }

// Answers only for the window the mouse was last seen in. point may be null when the caller only
// asks.
short FRM_CSwitchBoard::GetLastMousePoint(const FRM_CWindow* window, FRM_CPoint* point)
{
    if (window == nullptr || window != State().enterLeaveWindow)
        return 0;
    if (point != nullptr)
        *point = State().lastMousePoint;
    return 1;
}

// Everything but the instance flag is cleared, so a live switchboard stays counted.
void FRM_CSwitchBoard::ResetForTests()
{
    SwitchBoardState& state = State();
    state.updateDepth = 0;
    state.windowDelete = 0;
    state.enterLeaveWindow = nullptr;
}

// Entry points with C linkage for the base library. They are noexcept, so an exception escaping
// the handlers ends the program.
extern "C" int32_t hookWinEventHandler(WINDOW window, EVENT* event) noexcept
{
    return FRM_CSwitchBoard::EventHandler(window, event);
}

// Passes the text edit's top line, line count and column to the scrolling text class.
extern "C" void hookTextEditCallback(TXEDIT textEdit, uint16_t topLine, uint16_t lineCount,
                                     uint16_t column) noexcept
{
    FRM_NScrollText::ScrollTextCallback(textEdit, topLine, lineCount, column);
}
