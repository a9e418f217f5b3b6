// main_ref_win_menus.cpp: the main window's menus: what their items do (the clipboard, the
// print jobs, the windows they open) and when they are enabled.
#include "app/shell/main_ref_win.h"

#include <cstring>

#include "app/display/entry_painter.h"
#include "app/display/kq_list_box.h"
#include "app/display/print_view.h"
#include "app/pages/search_notebook.h"
#include "app/pages/search_page_win.h"
#include "app/settings/shown_word.h"
#include "app/shell/bookmark_menus.h"
#include "app/shell/clipboard_text.h"
#include "app/shell/kq_app.h"
#include "app/shell/kq_factory.h"
#include "app/shell/ref_doc.h"
#include "app/shell/user_info_doc.h"
#include "engine/word_rule.h"
#include "frm/controls/nctrls.h"
#include "frm/core/ccmdnums.h"
#include "frm/views/cmenubar.h"
#include "resources/menu_tags.h"
#include "ruk/static/vkoruk.h"

namespace {

// The lines of the page's hit list, for printing.
class HitLines : public PrintListSource {
public:
    explicit HitLines(const KQListBox* list) : itsList(list) {}
    std::int32_t LineCount() const override { return itsList != nullptr ? itsList->GetCount() : 0; }
    // As the list shows it: a word in another script marked.
    std::string LineText(std::int32_t index) const override
    {
        return itsList->GetParagraph(static_cast<std::uint16_t>(index)).data();
    }

private:
    const KQListBox* itsList;
};

} // namespace

void MainRefWin::DoMenuCommand(short tag, short shift, short control)
{
    // The history pop-ups' items: an entry so many on or back.
    if (tag >= menutag::kForwardFirst && tag < menutag::kForwardFirst + 10) {
        const std::int32_t offset = tag - menutag::kForwardFirst;
        SearchNotebook::CmdMoveEntries::Send(*itsNotebook, offset);
        return;
    }
    if (tag >= menutag::kBackwardFirst && tag < menutag::kBackwardFirst + 10) {
        const std::int32_t offset = -(tag - menutag::kBackwardFirst);
        SearchNotebook::CmdMoveEntries::Send(*itsNotebook, offset);
        return;
    }
    // The menu items of the window, each with what it does; the bookmarks' items and any
    // other go on.
    using Handler = void (*)(MainRefWin&);
    static const std::pair<short, Handler> kHandlers[] = {
        {menutag::kOpenInNewWindow, [](MainRefWin& w) { w.OpenPopUpWordInNewWindow(); }},
        {menutag::kPreferences, [](MainRefWin& w) { w.OpenPreferences(); }},
        {menutag::kOrganizeBookmarks, [](MainRefWin& w) { w.OrganizeBookmarks(); }},
        {menutag::kPrintEntry, [](MainRefWin& w) { w.PrintEntry(); }},
        {menutag::kPrintResults, [](MainRefWin& w) { w.PrintResults(); }},
        {menutag::kCopy, [](MainRefWin& w) { w.CopySelection(); }},
        {menutag::kCopyAlternative, [](MainRefWin& w) { w.CopySelection(); }},
        {menutag::kCopyWord, [](MainRefWin& w) { w.CopyCurrentWord(); }},
        {menutag::kPaste, [](MainRefWin& w) { w.PasteText(); }},
        {menutag::kSelectAll, [](MainRefWin& w) { w.SelectAllOfEntry(); }},
        {menutag::kClose, [](MainRefWin& w) { w.Close(); }},
        {menutag::kExit, [](MainRefWin& w) { w.Exit(); }},
        {static_cast<short>(kNoCommand), [](MainRefWin&) {}},
        {menutag::kClear, [](MainRefWin& w) { w.ClearAll(); }},
        {menutag::kPreviousEntry, [](MainRefWin& w) {
             w.itsNotebook->DoCommand(SearchNotebook::kCmdPreviousEntry, nullptr);
         }},
        {menutag::kNextEntry, [](MainRefWin& w) {
             w.itsNotebook->DoCommand(SearchNotebook::kCmdNextEntry, nullptr);
         }},
        {menutag::kHistory, [](MainRefWin& w) {
             w.itsNotebook->DoCommand(SearchNotebook::kCmdHistoryWindow, nullptr);
         }},
        {menutag::kPreviousList, [](MainRefWin& w) {
             w.itsNotebook->DoCommand(SearchNotebook::kCmdPreviousList, nullptr);
         }},
        {menutag::kNextList, [](MainRefWin& w) {
             w.itsNotebook->DoCommand(SearchNotebook::kCmdNextList, nullptr);
         }},
        {menutag::kBasicSearches, [](MainRefWin& w) { w.ShowPage(0); }},
        {menutag::kAdvancedSearches, [](MainRefWin& w) { w.ShowPage(1); }},
        {menutag::kBrowseSearches, [](MainRefWin& w) { w.ShowPage(2); }},
        {menutag::kNextWindow, [](MainRefWin& w) {
             if (w.itsDocument != nullptr)
                 KQedApp::CmdNextWindow::Send(*w.itsDocument->GetApplication(), w);
         }},
    };
    for (const auto& [item, handle] : kHandlers) {
        if (item == tag) {
            handle(*this);
            return;
        }
    }
    if (KQedApp* application = KQedApp::Instance();
        application != nullptr && DoBookmarkMenuCommand(this, application->GetBookmarks(), tag))
        return;
    FRM_CWindow::DoMenuCommand(tag, shift, control);
}

void MainRefWin::UpdateMenus(FRM_CMenuBar* menuBar)
{
    FRM_CWindow::UpdateMenus(menuBar);
    if (menuBar == nullptr)
        return;
    menuBar->SetEnabled(menutag::kPaste, vko_cb_has_format(CB_TEXT, nullptr) ? 1 : 0);
    const KQedApp* application = KQedApp::Instance();
    const short online = application != nullptr && application->GetBrowserFound() ? 1 : 0;
    for (const short tag : {menutag::kGoOnlineItems[0], menutag::kGoOnlineItems[1],
                            menutag::kGoOnlineItems[3]})
        menuBar->SetEnabled(tag, online);
    UpdatePrintItems();
}

void MainRefWin::UpdatePrintItems()
{
    FRM_CMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    const SearchPageWin* front = GetFrontPage();
    const KQListBox* hits = front != nullptr ? front->GetHitList() : nullptr;
    bar->SetEnabled(menutag::kPrintEntry, itsPainter->hasText() ? 1 : 0);
    bar->SetEnabled(menutag::kPrintResults, hits != nullptr && hits->GetCount() > 0 ? 1 : 0);
    UpdateClearItem();
}

void MainRefWin::UpdateClearItem()
{
    FRM_CMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    bool clearable = itsPainter->hasText();
    for (int i = 0; i < kPageCount && !clearable; ++i)
        clearable = GetPage(i) != nullptr && GetPage(i)->HasSomethingToClear();
    bar->SetEnabled(menutag::kClear, clearable ? 1 : 0);
}

void MainRefWin::EnableEntryMenus(const std::int32_t* on)
{
    FRM_CMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    if (on != nullptr) {
        const short tags[4] = {menutag::kClear, menutag::kCopyWord, menutag::kPrintIllustration,
                               menutag::kPrintTable};
        for (int i = 0; i < 4; ++i)
            bar->SetEnabled(tags[i], on[i] != 0 ? 1 : 0);
    }
    bar->DoUpdate();
}

void MainRefWin::NameNoEntryInWindowMenu()
{
    // No entry is shown: the Window menu names the window alone.
    if (KQedApp* application = KQedApp::Instance()) {
        KQedApp::CmdRetitleWindow::Send(*application, KQedApp::WindowTitle{this, nullptr});
    }
}

void MainRefWin::OpenPopUpWordInNewWindow()
{
    // The word of the entry pop-up, looked up in a new window that goes on from this one.
    if (KQedApp* application = KQedApp::Instance()) {
        std::string word;
        SearchPageWin::CmdPopUpWord::Send(*GetFrontPage(), word);
        const WindowRequest request{this, GetReferenceName(), word};
        application->OpenNewWindow(&request);
    }
}

void MainRefWin::OpenPreferences()
{
    // The preferences window tells the front page (and so this window) when a change is
    // applied; what OK applied is taken once it is closed.
    if (KQedApp* application = KQedApp::Instance())
        KQedApp::CmdPreferences::Send(*application, GetFrontPage());
    ApplyPreferencesEverywhere();
}

void MainRefWin::OrganizeBookmarks()
{
    // A bookmark opened in the organiser is shown in this window.
    if (KQedApp* application = KQedApp::Instance())
        if (auto* user = application->GetIDData().Get<UserInfoDoc>(KQedAppFactory::kUserDocument))
            UserInfoDoc::CmdOrganizeBookmarks::Send(*user, *this);
}

void MainRefWin::Exit()
{
    // Bookmarks that cannot be written: the user may keep the program open.
    if (KQedApp* application = KQedApp::Instance();
        application != nullptr && !application->SaveBookmarksBeforeTheEnd())
        return;
    vko_app_destroy_hook();
}

void MainRefWin::CopyText(const std::string& text)
{
    if (text.empty() || !vko_cb_open(TRUE))
        return;
    auto* buffer = static_cast<char*>(vko_cb_alloc(static_cast<std::uint32_t>(text.size() + 1)));
    if (buffer != nullptr) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        vko_cb_put_data(CB_TEXT, nullptr, static_cast<std::uint32_t>(text.size()), nullptr);
        vko_cb_free_data();
    }
    vko_cb_close();
    if (FRM_CMenuBar* bar = GetMenuBar())
        bar->SetEnabled(menutag::kPaste, 1);
}

void MainRefWin::CopySelection()
{
    // A kUnicode dictionary's text goes on the clipboard marked: other programs get its
    // UTF-8, and Paste here the characters it holds.
    const WordRule rule = itsDocument->GetKeyTable().wordRule();
    if (rule == WordRule::kUnicode) {
        CopyText(ShownWord(itsPainter->SelectedTextUtf8(), rule));
        return;
    }
    // Pronunciations are in the phonetic font's code page: other programs get the IPA
    // letters as UTF-8, not those bytes read as Windows-1252.
    const std::string text = itsPainter->SelectedTextUtf8();
    if (text.empty() || !vko_cb_open(TRUE))
        return;
    vko_cb_put_text_utf8(text.c_str(), static_cast<std::uint32_t>(text.size()));
    vko_cb_close();
    if (FRM_CMenuBar* bar = GetMenuBar())
        bar->SetEnabled(menutag::kPaste, 1);
}

void MainRefWin::CopyCurrentWord()
{
    std::string word;
    SearchNotebook::CmdCurrentWord::Send(*itsNotebook, word);
    if (!word.empty())
        CopyText(ShownWord(word.substr(0, word.find('[')), itsDocument->GetKeyTable().wordRule()));
}

void MainRefWin::PasteText()
{
    const std::string pasted = DictionaryWord(ReadClipboardText(ClipboardTrim::kLineEnds),
                                               itsDocument->GetFieldRule());
    if (pasted.empty())
        return;
    // Pasted text is typed text: the page answers it as it answers keys (the basic page's
    // list looks ahead to it).
    SearchPageWin* page = GetFrontPage();
    page->SetTypedText(pasted);
    page->DoCommand(page->GetField()->GetTextCommand(), nullptr);
}

void MainRefWin::SelectAllOfEntry()
{
    itsPainter->SelectAll();
    if (FRM_CMenuBar* bar = GetMenuBar())
        bar->SetEnabled(menutag::kCopy, itsPainter->SelectedText().empty() ? 0 : 1);
}

// The page's printer buttons stay enabled: with nothing shown they print nothing (no empty
// PDF file).
void MainRefWin::PrintEntry()
{
    if (itsDocument == nullptr || !itsPainter->hasText())
        return;
    PrintView job(itsDocument->GetPrintRecord(), *itsPainter, GetTitle().data());
    job.SetNotice(itsDocument->PrintNotice());
    if (job.StartPrint(PrintView::kEntry))
        ShowPrinted(job.printedFile());
}

void MainRefWin::PrintResults()
{
    const HitLines lines(GetFrontPage() != nullptr ? GetFrontPage()->GetHitList() : nullptr);
    if (itsDocument == nullptr || lines.LineCount() == 0)
        return;
    PrintView job(itsDocument->GetPrintRecord(), &lines, GetTitle().data());
    job.SetNotice(itsDocument->PrintNotice());
    if (job.StartPrint(PrintView::kList))
        ShowPrinted(job.printedFile());
}
