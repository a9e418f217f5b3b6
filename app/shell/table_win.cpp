// table_win.cpp: the table window.
#include "app/shell/table_win.h"

#include <algorithm>

#include "app/display/entry_key_table.h"
#include "app/display/entry_painter.h"
#include "app/display/image_win.h"
#include "app/display/not_handled.h"
#include "app/display/print_view.h"
#include "app/shell/kq_app.h"
#include "app/shell/kq_factory.h"
#include "resources/menu_tags.h"
#include "app/shell/ref_doc.h"
#include "frm/core/ccmdnums.h"
#include "frm/runtime/cdocumnt.h"
#include "frm/views/cimage.h"
#include "frm/views/cmenubar.h"
#include "frm/views/cpicture.h"
#include "frm/views/cscrollr.h"
#include "frm/views/viewsvc.h"
#include "ruk/static/vkoruk.h"

#include "app/settings/shown_word.h"

namespace {
// The menu tag that DoMenuCommand answers by closing the window.
constexpr short kMenuClose = 32003;
// The id under which the factory's layout puts the scroller in itsIDData, where GetScroller looks
// it up.
constexpr std::int32_t kScrollerId = 1406;
} // namespace

TableWin::TableWin(FRM_CDocument* document, const FRM_CRect& frame, const FRM_CStringRW& title,
                   long attributes, e_win_type type, int menuBarId, WINDOW parent)
    : FRM_CWindow(document, frame, title, attributes, type, menuBarId, parent)
{
    // Builds the table window's views from the factory layout and records them in itsIDData;
    // ShowTable and FitWidth do nothing until this has made a scroller.
    KQedAppFactory::Instance().DoCreateViews(this, KQedAppFactory::kTableWindow, 0, &itsIDData);
}

TableWin::~TableWin() = default;

// Null when the layout made no view of that id, and every caller checks for that.
FRM_CScroller* TableWin::GetScroller() const { return itsIDData.Get<FRM_CScroller>(kScrollerId); }

void TableWin::ShowTable()
{
    auto* document = dynamic_cast<RefDoc*>(GetDocument());
    FRM_CScroller* scroller = GetScroller();
    if (document == nullptr || scroller == nullptr)
        return;
    // A new painter each time, kept in itsTable because printing later paints from it; the
    // previous one is dropped here.
    itsTable = std::make_unique<EntryPainter>(nullptr, nullptr);
    // Named after the entry whose table it shows, as the printed file is.
    SetTitle(FRM_CStringRW(ShownWord(document->GetKeyTable().currentEntryWord(),
                                            document->GetKeyTable().wordRule()).c_str()));
    // With no image, the scroller stays empty, but the window is still shown and its menus are
    // updated.
    if (std::unique_ptr<FRM_CImage> image = document->GetKeyTable().ShowReference(itsTable.get())) {
        std::int32_t width = 0, height = 0;
        image->GetDimensions(&width, &height);
        // The window is widened before the picture goes in, so the scroller already has its final
        // width.
        FitWidth(width);
        itsPicture = new FRM_CPicture(scroller, FRM_CPoint(0, 0), *image);
        // Added again now that it has its size, so that the scroller's extent covers it (it
        // joined the scroller while still a point) and its bars can reach the whole table.
        scroller->AddSubview(itsPicture);
        scroller->DoDraw(frm_views::MaxRect());
    }
    Show();
    UpdateMenus(GetMenuBar());
}

void TableWin::FitWidth(int tableWidth)
{
    WINDOW window = GetVKOWindow();
    FRM_CScroller* scroller = GetScroller();
    s_rct client{}, outer{};
    if (window == nullptr || scroller == nullptr ||
        vko_vobj_get_client_rect(window, &client) == nullptr ||
        vko_vobj_get_outer_rect(window, &outer) == nullptr)
        return;
    // The client area on the screen, and the room right of it that the frame leaves.
    WINDOW screen = reinterpret_cast<WINDOW>(vko_vobj_get_attr(NULL_WIN, VKO_ATTR_SCREEN_WINDOW));
    // The client area's top-left and bottom-right, as {v, h}, turned into screen coordinates
    // below.
    s_pnt corners[2] = {{0, 0}, {client.bottom, client.right}};
    vko_vobj_translate_points(window, screen, corners, 2);
    const int width = client.right - client.left;
    // The frame's width right of the client area, never below 0.
    const int border = std::max(0, outer.right - corners[1].h);
    // The widest client area that keeps the frame on the screen: on a 1024-wide screen, with the
    // client at h 100 and a border of 4, the room is 920.
    const int room = static_cast<int>(vko_vobj_get_attr(NULL_WIN, VKO_ATTR_SCREEN_WIDTH)) -
                     corners[0].h - border;
    // What lies beside the scroller's inner frame (its bar, the margins) stays, and its clip
    // keeps a pixel inside that frame.
    const int beside = width - static_cast<int>(scroller->GetInnerFrame().Width()) + 1;
    // A table 600 wide then wants 620, which is under the room of 920.
    const int wanted = std::min(tableWidth + beside, room);
    // The window only ever grows: one that is already wide enough, or one the screen leaves no
    // room to widen, keeps its size.
    if (wanted <= width)
        return;
    // The client area's screen rectangle {top, left, bottom, right}, with its height kept and its
    // right edge at left + wanted.
    const s_rct placed{corners[0].v, corners[0].h, corners[1].v,
                       static_cast<std::int16_t>(corners[0].h + wanted)};
    vko_vobj_move(window, &placed);
}

void TableWin::DoCommand(long command, void* data)
{
    switch (command) {
    case CmdShowTable::kNumber:
        ShowTable();
        return;
    case kCmdPrint:
        if (itsTable != nullptr) {
            // Prints the painter that drew the table, under the window's title; nothing is printed
            // before ShowTable has run.
            PrintView job(GetDocument() != nullptr ? GetDocument()->GetPrintRecord() : nullptr,
                          *itsTable, GetTitle().data());
            if (const auto* document = dynamic_cast<RefDoc*>(GetDocument()))
                job.SetNotice(document->PrintNotice());
            // Only a print that started, and a document to tell, make the printed file known to
            // the document.
            if (job.StartPrint(PrintView::kIllustration) && GetDocument() != nullptr) {
                std::string file = job.printedFile();
                PrintedFile::Send(*GetDocument(), file);
            }
        }
        return;
    default:
        // Commands that IsFrameworkEcho accepts stop here; the others go to the base window.
        if (!IsFrameworkEcho(command))
            FRM_CWindow::DoCommand(command, data);
    }
}

void TableWin::DoMenuCommand(short tag, short shift, short control)
{
    switch (tag) {
    case menutag::kPrintTable:
        // The menu item prints through the same path as the kCmdPrint command.
        DoCommand(kCmdPrint, nullptr);
        return;
    case kNoCommand:
        return;
    case kMenuClose:
        Close();
        return;
    case menutag::kNextWindow:
        if (KQedApp* application = KQedApp::Instance())
            KQedApp::CmdNextWindow::Send(*application, *this);
        return;
    default:
        FRM_CWindow::DoMenuCommand(tag, shift, control);
    }
}

void TableWin::UpdateMenus(FRM_CMenuBar* menuBar)
{
    // The window's own bar is updated, not the one passed; without a bar, the base class handles
    // menuBar.
    FRM_CMenuBar* bar = GetMenuBar();
    if (bar == nullptr) {
        FRM_CWindow::UpdateMenus(menuBar);
        return;
    }
    // Tags without an item in this menu bar change nothing.
    for (const short tag :
         {menutag::kPrintEntry, menutag::kPrintResults, menutag::kEdit, menutag::kView})
        bar->SetEnabled(tag, 0);
    // Printing the table is the only print this window enables.
    bar->SetEnabled(menutag::kPrintTable, 1);
    bar->DoUpdate();
}

void TableWin::DoUpdateModel(long, long command, const FRM_CModel*)
{
    // Every model update is posted back as not handled.
    PostNotHandled(command, *this);
}

void TableWin::Draw(const FRM_CRect& clip)
{
    FRM_CWindow::Draw(clip);
    // A rule across the top, the width of the local frame, drawn after the framework's drawing so
    // that it lies over it.
    DrawTopRule(GetVKOWindow(), static_cast<std::int16_t>(GetLocalFrame().Right()));
}
