// main_ref_win.cpp: the main reference window: its making, its pages, its commands and its
// own events. Its menus are in main_ref_win_menus.cpp, its reference selector and the
// dictionaries it opens in main_ref_win_references.cpp, its status bar in
// main_ref_win_status.cpp.
#include "app/shell/main_ref_win.h"

#include <algorithm>

#include "app/display/entry_painter.h"
#include "app/display/not_handled.h"
#include "app/pages/search_notebook.h"
#include "app/pages/search_page_win.h"
#include "app/settings/config_dict.h"
#include "app/shell/kq_app.h"
#include "app/shell/kq_factory.h"
#include "app/shell/main_ref_win_internal.h"
#include "resources/menu_tags.h"
#include "app/shell/ref_doc.h"
#include "frm/core/ccmdnums.h"
#include "frm/views/cbutton.h"
#include "frm/controls/nnotebk.h"
#include "frm/runtime/cnav.h"
#include "frm/controls/nctrls.h"
#include "frm/drawing/cdrawctx.h"
#include "frm/drawing/cenviron.h"
#include "frm/views/cimage.h"
#include "frm/views/cmenubar.h"
#include "frm/views/csubmenu.h"
#include "frm/views/cstatbar.h"
#include "ruk/static/vkoruk.h"

using namespace main_ref_win;

namespace {

// The help topic of spelling help (its window's, in the topic file).
constexpr std::int32_t kSpellingHelpTopic = 1130;
constexpr unsigned long kDarkGrey = 0x08404040ul;
constexpr unsigned long kWhite = 0x0BFFFFFFul;
constexpr unsigned long kBlack = 0x07000000ul;

} // namespace

MainRefWin::MainRefWin(FRM_CDocument* document, const FRM_CRect& frame, const FRM_CStringRW& title,
                       long attributes, e_win_type type, int menuBarId, WINDOW parent)
    : FRM_CWindow(document, frame, title, attributes, type, menuBarId, parent),
      itsDocument(dynamic_cast<RefDoc*>(document)),
      itsPainter(std::make_unique<EntryPainter>(nullptr, nullptr))
{
    KQedAppFactory::Instance().DoCreateViews(this, KQedAppFactory::kMainWindow, 0, &itsIDData);
    const FRM_CRect client = GetFrame();
    float bottom = client.Height();
    // The status bar settles at the bottom only once the window is laid out: the page ends
    // a bar's height above the bottom.
    if (auto* bar = itsIDData.Get<FRM_CStatusBar>(kStatusBarId))
        bottom -= bar->GetFrame().Height();
    // The search notebook: one tab per page, each page on its face.
    itsNotebook = new SearchNotebook(this, FRM_CRect(0, kPageTop, client.Width(), bottom));
    itsNotebook->SetGlue(0xFFFFFFFFul);
    static const char* const kTabTitles[kPageCount] = {"Basic Searches", "Advanced Searches",
                                                       "Browse"};
    for (int i = 0; i < kPageCount; ++i) {
        const auto tab = static_cast<short>(i);
        itsNotebook->AddTab(tab, FRM_CStringRW(kTabTitles[i]), FRM_CImage());
        itsNotebook->AddPage(tab, 0, FRM_CStringRW(kTabTitles[i]));
        static const std::int32_t kPageTypes[kPageCount] = {
            KQedAppFactory::kBasicPage, KQedAppFactory::kAdvancedPage, KQedAppFactory::kBrowsePage};
        SearchPageWin* page = KQedAppFactory::MakePage(kPageTypes[i], itsNotebook, tab, itsDocument,
                                                       itsPainter.get());
        itsNotebook->SetPage(i, page);
        // Each page has its own help: the topic file lists the faces under the string ids of
        // the pages' short names.
        static const std::int32_t kPageHelpIds[kPageCount] = {1194, 1195, 1196};
        if (KQedApp* application = KQedApp::Instance()) {
            application->GetHelp().AssociateWindow(page->GetVKOWindow(), kPageHelpIds[i]);
            // Object-click help on the Spelling Help button tells of spelling help, not of
            // the page it sits on.
            if (const FRM_NButton* spelling = page->GetSpellingButton())
                application->GetHelp().SetAssoc(spelling->GetVKOWindow(), 0, kSpellingHelpTopic,
                                                HelpKeeper::kWindow);
        }
    }
    // Tab in the window: the front page's controls, then the dictionary selector and the
    // tabs, and round again.
    FRM_CNavigator* navigator = GetNavigator();
    navigator->ClearTabStops();
    navigator->AppendSubNavigator(itsNotebook->GetNavigator());
    if (auto* selector = itsIDData.Get<FRM_CView>(kSelectorId))
        navigator->AppendTabStop(navigator->ConstructViewTabStop(selector));
    navigator->AppendTabStop(new CNotebkTabStop(itsNotebook, nullptr));
    ShowPage(0);
    FillReferenceSelector();
    // Nothing viewed yet: no history to move through, no word to copy.
    ShowEntryMovesOf(nullptr);
    itsNotebook->ShowMoves();
    if (FRM_CMenuBar* bar = GetMenuBar())
        bar->SetEnabled(menutag::kCopyWord, 0);
    // The menus as things stand: Paste offers text that another program left on the
    // clipboard before this window opened.
    UpdateMenus(GetMenuBar());
    vko_dwin_invalidate_rect(GetVKOWindow(), nullptr);
}

MainRefWin::~MainRefWin() = default;

SearchPageWin* MainRefWin::GetPage(int index) const { return itsNotebook->GetPage(index); }

SearchPageWin* MainRefWin::GetBasicPage() const { return itsNotebook->GetPage(0); }

SearchPageWin* MainRefWin::GetFrontPage() const { return itsNotebook->GetPage(itsFrontPage); }

SearchPageWin* MainRefWin::ShowPage(int index)
{
    if (index < 0 || index >= kPageCount)
        return GetFrontPage();
    if (itsNotebook != nullptr)
        itsNotebook->SetFrontPage(static_cast<short>(index), 0);
    itsFrontPage = index;
    FrontPageChanged();
    return GetFrontPage();
}

void MainRefWin::FrontPageChanged()
{
    if (itsNotebook != nullptr) {
        short tab = 0;
        short page = 0;
        if (itsNotebook->GetFrontPage(&tab, &page) != nullptr && tab >= 0 && tab < kPageCount)
            itsFrontPage = tab;
    }
    SearchPageWin* front = GetFrontPage();
    if (front == nullptr)
        return;
    itsNotebook->FrontPageChanged();
    // The entry shown moves to the front page's pane.
    front->DoCommand(SearchPageWin::kCmdAttachPainter, nullptr);
    front->DoCommand(SearchPageWin::kCmdFocusField, nullptr);
    front->Invalidate(front->GetLocalFrame());
    if (FRM_CMenuBar* bar = GetMenuBar()) {
        const short tags[kPageCount] = {menutag::kBasicSearches, menutag::kAdvancedSearches,
                                        menutag::kBrowseSearches};
        for (int i = 0; i < kPageCount; ++i) {
            bar->SetEnabled(tags[i], i == itsFrontPage ? 0 : 1);
            bar->SetChecked(tags[i], i == itsFrontPage ? 1 : 0);
        }
    }
    UpdatePrintItems();
}

void MainRefWin::ShowEntryMoves(bool previous, bool next)
{
    for (const auto& [id, on] : {std::pair<std::int32_t, bool>{kBackButtonId, previous},
                                 {kForwardButtonId, next}}) {
        // A button that changes is drawn again in full: its face shows the new state at once,
        // not only in the part that something uncovers later.
        auto* button = itsIDData.Get<FRM_CButton>(id);
        if (button != nullptr && (button->IsEnabled() != 0) != on)
            button->SetEnabled(on ? 1 : 0, 1);
    }
}

void MainRefWin::ShowEntryMovesOf(const EntryMoves* moves)
{
    const bool previous = moves != nullptr && moves->previous;
    const bool next = moves != nullptr && moves->next;
    ShowEntryMoves(previous, next);
    if (FRM_CMenuBar* bar = GetMenuBar()) {
        bar->SetEnabled(menutag::kPreviousEntry, previous ? 1 : 0);
        bar->SetEnabled(menutag::kNextEntry, next ? 1 : 0);
        if (moves != nullptr)
            bar->SetEnabled(menutag::kHistory, moves->any ? 1 : 0);
    }
}

void MainRefWin::ClearAll()
{
    itsNotebook->ToAllPages(SearchPageWin::kCmdClearPage, nullptr);
    ClearEntry();
}

void MainRefWin::ClearEntry()
{
    itsPainter->Reset();
    NameNoEntryInWindowMenu();
    if (FRM_CMenuBar* bar = GetMenuBar())
        for (const short item : {menutag::kCopyWord, menutag::kCopy})
            bar->SetEnabled(item, 0);
    UpdateClearItem();
    UpdatePrintItems();
    DoCommand(kCmdEntryMenus, nullptr);
}

void MainRefWin::MinimumSize(int* width, int* height) const
{
    *width = 0;
    *height = kMinimumHeight;
    const auto* selector = itsIDData.Get<FRM_CView>(kSelectorId);
    const auto* next = itsIDData.Get<FRM_CView>(kSelectorNextId);
    if (selector != nullptr && next != nullptr)
        *width = static_cast<int>(selector->GetFrame().Right() + next->GetFrame().Width());
}

void MainRefWin::ApplyPreferences()
{
    KQedApp* application = KQedApp::Instance();
    if (application == nullptr)
        return;
    const Prefs& prefs = application->GetPrefs();
    // Preferences closed with nothing changed (cancelled) leave the entry where the reader
    // scrolled it: laid out again it would start from its top.
    const Prefs& shown = itsPainter->settings().prefs;
    if (shown.font_size == prefs.font_size && shown.back_color == prefs.back_color &&
        shown.text_color == prefs.text_color && shown.highlight_color == prefs.highlight_color &&
        shown.audio_color == prefs.audio_color && shown.use_in_results == prefs.use_in_results)
        return;
    itsNotebook->DoCommand(SearchNotebook::kCmdApplyPreferences, nullptr);
    itsPainter->SetColors(prefs);
    itsPainter->DrawEntry();
}

void MainRefWin::ApplyPreferencesEverywhere()
{
    // The preferences are the application's: every window shows them, not only the one
    // whose menu opened the preferences window.
    bool applied = false;
    if (KQedApp* application = KQedApp::Instance()) {
        for (FRM_CWindow* window : application->GetWindowList()) {
            if (auto* main = dynamic_cast<MainRefWin*>(window)) {
                main->ApplyPreferences();
                applied = applied || main == this;
            }
        }
    }
    if (!applied)
        ApplyPreferences();
}

void MainRefWin::RunRequest(const WindowRequest& request)
{
    // Only a window with entries viewed has anything to go on from.
    std::int16_t viewed = 0;
    if (request.from != nullptr && request.from != this)
        SearchNotebook::CmdHasEntries::Send(*request.from->GetNotebook(), viewed);
    if (viewed != 0)
        SearchNotebook::CmdTakeOver::Send(*itsNotebook, *request.from->GetNotebook());
    if (KQedApp* application = KQedApp::Instance()) {
        const RWOrdered& descriptions = application->GetDescriptions();
        for (std::size_t i = 0; i < descriptions.entries(); ++i)
            if (static_cast<const configDict*>(descriptions[i])->ref_name() ==
                request.reference.c_str())
                SwitchReference(static_cast<int>(i));
    }
    if (!request.text.empty())
        SearchNotebook::CmdLookUp::Send(*itsNotebook, request.text);
}

void MainRefWin::DoCommand(long command, void* data)
{
    // The window's commands, each with what it does; any other but the framework's echoes
    // goes to the base window.
    using Handler = void (*)(MainRefWin&, long, void*);
    static const std::pair<long, Handler> kHandlers[] = {
        {kCmdClose, [](MainRefWin& w, long, void*) { w.Close(); }},
        {kCmdDrawEntry, [](MainRefWin& w, long, void*) { w.itsPainter->DrawEntry(); }},
        {kCmdRedrawEntry, [](MainRefWin& w, long, void*) { w.itsPainter->DrawEntry(); }},
        {kCmdRefreshAll, [](MainRefWin& w, long, void*) {
             w.FillReferenceSelector();
             w.itsPainter->DrawEntry();
         }},
        {CmdEntryMoves::kNumber, [](MainRefWin& w, long, void* data) {
             w.ShowEntryMovesOf(CmdEntryMoves::Read(data));
         }},
        {CmdLookUp::kNumber, [](MainRefWin& w, long, void* data) {
             if (const std::string* text = CmdLookUp::Read(data))
                 SearchNotebook::CmdLookUp::Send(*w.itsNotebook, *text);
         }},
        {CmdStatusHelp::kNumber, [](MainRefWin& w, long, void* data) {
             if (const FRM_CPoint* point = CmdStatusHelp::Read(data))
                 w.ShowStatusHelp(*point);
         }},
        {kCmdPrefsApplied, [](MainRefWin& w, long, void*) { w.ApplyPreferencesEverywhere(); }},
        // Chosen by the user: the pages and the entry pane start afresh (the entry shown was
        // the other dictionary's). A move through the histories to another dictionary
        // (command 101) keeps what they list.
        {kCmdReferenceChosen, [](MainRefWin& w, long, void*) {
             if (w.ChooseReference())
                 w.ClearAll();
         }},
        {CmdSelectReference::kNumber, [](MainRefWin& w, long, void* data) {
             const long* position = CmdSelectReference::Read(data);
             w.SelectReference(position != nullptr ? *position : -1);
         }},
        {kCmdShowCurrentReference, [](MainRefWin& w, long, void*) { w.ShowPreferredSearch(); }},
        {kCmdEntryMenus, [](MainRefWin& w, long, void* data) {
             const auto* on = CmdEntryMenusOn::Read(data);
             w.EnableEntryMenus(on != nullptr ? *on : nullptr);
         }},
        {CmdRunRequest::kNumber, [](MainRefWin& w, long, void* data) {
             if (const WindowRequest* request = CmdRunRequest::Read(data))
                 w.RunRequest(*request);
         }},
        // The histories' commands, the notebook's of the same numbers.
        {SearchNotebook::CmdAppendEntries::kNumber, &MainRefWin::ToNotebook},
        {SearchNotebook::CmdAppendResults::kNumber, &MainRefWin::ToNotebook},
        {SearchNotebook::CmdEntryPosition::kNumber, &MainRefWin::ToNotebook},
        {SearchNotebook::CmdResultsPosition::kNumber, &MainRefWin::ToNotebook},
        {SearchNotebook::CmdFrontPageNumber::kNumber, &MainRefWin::ToNotebook},
        {kCmdPreviousEntry, &MainRefWin::ToNotebook},
        {kCmdNextEntry, &MainRefWin::ToNotebook},
    };
    for (const auto& [number, handle] : kHandlers) {
        if (number == command) {
            handle(*this, command, data);
            return;
        }
    }
    if (!IsFrameworkEcho(command))
        FRM_CWindow::DoCommand(command, data);
}

void MainRefWin::ToNotebook(MainRefWin& window, long command, void* data)
{
    window.itsNotebook->DoCommand(command, data);
}

void MainRefWin::PopUpHistory(bool forward, const FRM_CPoint& point)
{
    // The pop-ups of resource 37, filled with the entry history from the current entry on.
    FRM_CMenuBar popUps(this, menutag::kHistoryMenus);
    const short submenuTag = forward ? menutag::kForward : menutag::kBackward;
    FRM_CSubmenu submenu(FRM_CStringRW(forward ? "Forward" : "Backward"), submenuTag, 0,
                         FRM_CMenu::ENABLED);
    const SearchNotebook::HistoryMenus menus{forward ? nullptr : &submenu,
                                             forward ? &submenu : nullptr};
    SearchNotebook::CmdHistoryMenus::Send(*itsNotebook, menus);
    if (submenu.GetMenus()->entries() == 0)
        return;
    popUps.ReplaceSubmenu(submenuTag, submenu);
    popUps.DoPopup(point, submenuTag, VKO_POPUP_LEFT_ALIGN);
}

void MainRefWin::DoMouseDown(FRM_CPoint point, short button, short isShift, short isControl)
{
    for (const std::int32_t id : {kBackButtonId, kForwardButtonId}) {
        auto* historyButton = itsIDData.Get<FRM_CButton>(id);
        if (historyButton != nullptr && historyButton->IsEnabled() &&
            historyButton->GetFrame().IsPointInRect(point)) {
            PopUpHistory(id == kForwardButtonId, point);
            return;
        }
    }
    FRM_CWindow::DoMouseDown(point, button, isShift, isControl);
}

void MainRefWin::DoMouseMove(FRM_CPoint point, short button, short isShift, short isControl)
{
    ShowStatusHelp(point);
    FRM_CWindow::DoMouseMove(point, button, isShift, isControl);
}

void MainRefWin::DoKey(const FRM_CKey& key)
{
    if (!key.IsVirtualKey() && key.GetChar() == 0x1B) {
        GetFrontPage()->DoCommand(SearchPageWin::kCmdClear, nullptr);
        return;
    }
    FRM_CWindow::DoKey(key);
}

void MainRefWin::Draw(const FRM_CRect& area)
{
    FRM_CWindow::Draw(area);
    // An etched line across the top, under the menu bar.
    FRM_CDrawingContext context(this);
    const float right = GetFrame().Width();
    context.GetEnv().SetPen(kDarkGrey, 1, PAT_SOLID, P_SOLID);
    context.DrawLine(FRM_CPoint(0, 0), FRM_CPoint(right, 0));
    context.GetEnv().SetPen(kWhite, 1, PAT_SOLID, P_SOLID);
    context.DrawLine(FRM_CPoint(0, 1), FRM_CPoint(right, 1));
    context.GetEnv().SetPen(kBlack, 1, PAT_SOLID, P_SOLID);
}

void MainRefWin::SizeWindow(int width, int height)
{
    int minimumWidth = 0;
    int minimumHeight = 0;
    MinimumSize(&minimumWidth, &minimumHeight);
    FRM_CWindow::SizeWindow(std::max(width, minimumWidth), std::max(height, minimumHeight));
}

void MainRefWin::DoUpdateModel(long, long command, const FRM_CModel*)
{
    if (command != kNoCommand)
        PostNotHandled(command, *this);
}

short MainRefWin::Close()
{
    vko_app_process_pending_events();
    // The last main window ends the program: bookmarks that cannot be written are asked
    // about while it is still up, and the user may keep it open.
    if (KQedApp* application = KQedApp::Instance()) {
        const std::vector<FRM_CWindow*>& windows = application->GetWindowList();
        if (windows.size() == 1 && windows.front() == this &&
            !application->SaveBookmarksBeforeTheEnd())
            return 0;
    }
    // The document's other windows go first, each once: a window that refuses keeps this
    // one open too.
    if (itsDocument != nullptr) {
        std::vector<FRM_CWindow*> others;
        const RWOrdered& windows = itsDocument->GetWindows();
        for (std::size_t i = 0; i < windows.entries(); ++i)
            if (windows[i] != this)
                others.push_back(static_cast<FRM_CWindow*>(windows[i]));
        bool refused = false;
        for (FRM_CWindow* window : others) {
            // Closing one window may have closed another already.
            const RWOrdered& now = itsDocument->GetWindows();
            bool open = false;
            for (std::size_t i = 0; i < now.entries() && !open; ++i)
                open = now[i] == window;
            if (!open)
                continue;
            if (itsDocument->CloseWindow(window) == 0 || window->Close() == 0)
                refused = true;
        }
        if (refused)
            return 0;
    }
    if (itsDocument != nullptr)
        KQedApp::CmdUnregisterWindow::Send(*itsDocument->GetApplication(), *this);
    return FRM_CWindow::Close();
}
