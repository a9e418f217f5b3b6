// Tests of the tool bar in a real window: rows and groups against the bar's width, the bar
// pinned to each edge, separator bits that move with their views, the menu-button registry
// (a button that changes its tag or goes leaves no entry behind), and a window of a tool bar,
// a splitter with two scrolling lists, a status bar and shapes as a PNG.
#include "frm/views/ctoolbar.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/runtime/cglblcls.h"
#include "frm/views/clistbox.h"
#include "frm/views/cmenubar.h"
#include "frm/views/cmenubtn.h"
#include "frm/views/cpolygon.h"
#include "frm/views/crectshp.h"
#include "frm/views/csplitter.h"
#include "frm/views/cstatbar.h"
#include "frm/views/csubmenu.h"
#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "vkobase/surface_debug.h"
#include "tests/support/screenshot_file.h"

namespace {

// A tool bar whose MoveView tests can call.
class MovableBar : public FRM_CToolBar {
public:
    using FRM_CToolBar::FRM_CToolBar;
    using FRM_CToolBar::MoveView;
};

// A fixture that gives each test a fresh 400 x 300 window for its tool bars.
class ToolBarTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = NewWindow("tools", 400, 300);
    }

    // Each box is made inside its enclosure, so it joins the bar as a subview. The default size is
    // 20 high.
    FRM_CView* Box(FRM_CSubview* enclosure, float width, float height = 20)
    {
        return new FRM_CView(enclosure, FRM_CRect(0, 0, width, height), FRM_CStringRW("b"));
    }

    FRM_CWindow* itsWindow = nullptr;
};

TEST_F(ToolBarTest, GroupsWrapWholeAndTooWideViewsTakeALineOfTheirOwn)
{
    // Border 2: views start at 3, 3; separators are 5 wide and 5 high.
    auto* bar = new FRM_CToolBar(itsWindow, FRM_CRect(0, 0, 100, 80));
    FRM_CView* a = Box(bar, 30);
    FRM_CView* b = Box(bar, 30);
    // The separator after b ends the first group, so c and d form a second one.
    bar->AppendSeparator();
    FRM_CView* c = Box(bar, 30);
    FRM_CView* d = Box(bar, 30);
    bar->ArrangeSubviews();
    EXPECT_EQ(a->GetFrame(), FRM_CRect(3, 3, 33, 23));
    EXPECT_EQ(b->GetFrame(), FRM_CRect(33, 3, 63, 23));
    // At x 63 + 5 = 68, c would end at 98, but d would end at 128. Only c could fit, so the whole
    // group moves down to y 3 + 20 + 5 = 28.
    EXPECT_EQ(c->GetFrame(), FRM_CRect(3, 28, 33, 48)) << "the group wraps as a whole";
    EXPECT_EQ(d->GetFrame(), FRM_CRect(33, 28, 63, 48));

    auto* narrow = new FRM_CToolBar(itsWindow, FRM_CRect(0, 100, 50, 200));
    // An 80-wide view in a 50-wide bar cannot fit in any row.
    FRM_CView* wide = Box(narrow, 80);
    FRM_CView* next = Box(narrow, 20);
    narrow->ArrangeSubviews();
    EXPECT_EQ(wide->GetFrame().Left(), 3);
    // The next view goes to y 3 + 20 = 23, with no separator gap, because there is no separator.
    EXPECT_EQ(next->GetFrame(), FRM_CRect(3, 23, 23, 43)) << "on a line of its own";
}

TEST_F(ToolBarTest, AssignmentTakesTheSpacingAndLaysOutItsOwnViews)
{
    auto* source = new FRM_CToolBar(itsWindow, FRM_CRect(0, 100, 300, 140));
    // Border 6 and separator 9 come first, then three colours.
    source->IToolBar(6, 9, 0x0A101010, 0x0A202020, 0x0A303030);
    Box(source, 10);
    auto* bar = new FRM_CToolBar(itsWindow, FRM_CRect(0, 0, 300, 40));
    FRM_CView* a = Box(bar, 30);
    FRM_CView* b = Box(bar, 30);
    bar->ArrangeSubviews();
    // With the default border of 2, the views start at 2 + 1 = 3.
    ASSERT_EQ(a->GetFrame(), FRM_CRect(3, 3, 33, 23));

    *bar = *source;
    int border = 0;
    int separator = 0;
    bar->GetSpacingValues(&border, &separator);
    EXPECT_EQ(border, 6);
    EXPECT_EQ(separator, 9);
    // Only the spacing is copied: the source's one box does not come along.
    EXPECT_EQ(bar->GetNumViews(), 2) << "its own views stay";
    // The new border of 6 places the first view at 6 + 1 = 7.
    EXPECT_EQ(a->GetFrame(), FRM_CRect(7, 7, 37, 27)) << "laid out inside the new border";
    EXPECT_EQ(b->GetFrame(), FRM_CRect(37, 7, 67, 27));
}

TEST_F(ToolBarTest, APinnedBarSticksToItsEdge)
{
    struct Case {
        FRM_CToolBar::AutosizeLocation where;
        FRM_CRect frame;
    };
    // The thickness is the largest view (30 x 20) plus 2 x 2 + 2.
    const Case cases[] = {
        {FRM_CToolBar::AL_TOP, {0, 0, 400, 26}},
        {FRM_CToolBar::AL_BOTTOM, {0, 274, 400, 300}},
        {FRM_CToolBar::AL_LEFT, {0, 0, 36, 300}},
        {FRM_CToolBar::AL_RIGHT, {364, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        // The 50 x 50 frame is replaced as soon as the bar is pinned to an edge.
        auto* bar = new FRM_CToolBar(itsWindow, FRM_CRect(0, 0, 50, 50));
        for (int i = 0; i < 20; ++i)
            Box(bar, 30);
        bar->SetAutoSized(1, c.where);
        EXPECT_EQ(bar->GetFrame(), c.frame) << c.where;
        // A pinned bar cannot be resized.
        EXPECT_EQ(bar->IsSizable(), 0);
        if (c.where == FRM_CToolBar::AL_TOP) {
            bar->ArrangeSubviews();
            // The 20 boxes need 600 pixels, far more than 400, yet the last one stays in the first
            // row.
            const auto* last = static_cast<const FRM_CView*>((*bar->GetSubviews())[19]);
            EXPECT_EQ(last->GetFrame().Top(), 3) << "a bar along the top never wraps";
        }
        // Each case deletes its bar so the next case starts from an empty window.
        delete bar;
    }
}

TEST_F(ToolBarTest, SeparatorBitsMoveWithTheirViews)
{
    auto* bar = new MovableBar(itsWindow, FRM_CRect(0, 0, 300, 40));
    for (int i = 0; i < 5; ++i)
        Box(bar, 10);
    // After these two inserts the bits are {false, true, false, true, false}.
    bar->InsertSeparator(1);
    bar->InsertSeparator(3);
    // Moving view 4 to index 1 turns bits 1 to 4, which were true, false, true, false, into false,
    // true, false, true.
    bar->MoveView(4, 1);   // towards the front: bits 1..4 rotate right
    EXPECT_EQ(bar->GetSeparators(), (std::vector<bool>{false, false, true, false, true}));
    bar->MoveView(1, 4);   // and back
    EXPECT_EQ(bar->GetSeparators(), (std::vector<bool>{false, true, false, true, false}));
    // Removing at index 40 does not make the vector grow, as the size of 8 below shows.
    bar->RemoveSeparator(40);
    // Inserting at 7, past the five bits, extends the vector to cover indices 0 to 7.
    bar->InsertSeparator(7);
    EXPECT_EQ(bar->GetSeparators().size(), 8U);
}

TEST_F(ToolBarTest, MenuButtonsAreRegisteredOnceAndLeaveNoEntryBehind)
{
    auto* menuBar = new FRM_CMenuBar(itsWindow);
    FRM_CSubmenu file("&File", 100, 0, FRM_CMenu::ENABLED);
    file.Append(FRM_CMenuItem("Open", 101, 0, FRM_CMenu::ENABLED));
    file.Append(FRM_CMenuItem("Save", 102, 0, FRM_CMenu::ENABLED));
    menuBar->AppendSubmenu(file);
    // The menu bar is attached to the window, so items 101 and 102 can be looked up for the
    // buttons.
    itsWindow->SetMenuBar(menuBar, 1);

    auto* bar = new FRM_CToolBar(itsWindow, FRM_CRect(0, 0, 300, 40));
    auto* first = new FRM_CMenuButton(bar, 101, FRM_CStringRW("x"));
    // The second button asks for tag 101 as well, but only the first button is registered under
    // it.
    auto* second = new FRM_CMenuButton(bar, 101, FRM_CStringRW("y"));
    EXPECT_EQ(bar->GetMenuButton(101), first) << "the first keeps the tag";
    // Deleting the unregistered button leaves the first button's entry in place.
    delete second;
    EXPECT_EQ(bar->GetMenuButton(101), first);

    // A new tag moves the entry: 101 is cleared and 102 now points to the button.
    first->SetMenuTag(102);
    EXPECT_EQ(bar->GetMenuButton(101), nullptr) << "the old tag's entry is gone";
    EXPECT_EQ(bar->GetMenuButton(102), first);
    menuBar->SetEnabled(102, 0);
    // The button reads the menu item's state, so disabling 102 disables the button too.
    bar->UpdateMenuButtons();
    EXPECT_EQ(first->IsEnabled(), 0);
    delete first;
    EXPECT_EQ(bar->GetMenuButton(102), nullptr);
    // The tag-102 entry went when the button was deleted, so this call finds no button.
    bar->UpdateMenuButtons();   // no button left to reach
}

TEST_F(ToolBarTest, AWindowWithAToolBarListsAStatusBarAndShapes)
{
    auto* tools = new FRM_CToolBar(itsWindow, FRM_CToolBar::AL_TOP);
    for (const char* title : {"Open", "Find", "Print"})
        new FRM_CButton(tools, FRM_CPoint(0, 0), FRM_CStringRW(title), 0);
    tools->AppendSeparator();
    new FRM_CButton(tools, FRM_CPoint(0, 0), FRM_CStringRW("Help"), 0);
    // Giving DoSize the bar's own frame stretches it across the whole 400-pixel top.
    tools->DoSize(tools->GetFrame());   // as the window's sizing does: across the top
    EXPECT_EQ(tools->GetFrame().Width(), 400);
    // The content starts 4 pixels below the tool bar.
    const float top = tools->GetFrame().Bottom() + 4;

    std::string words;
    for (int i = 0; i < 300; ++i)
        words += "headword " + std::to_string(i) + ",";
    // The collection holds one string, made of 300 comma-ended words.
    const FRM_CStringCollection items{FRM_CStringRW(words.c_str())};
    // Two scrolling lists in the panes of a splitter.
    auto* split = new FRM_CHorizontalFixedSplitter(itsWindow, FRM_CRect(4, top, 300, 200), 2, 0, 0);
    split->IFixedSplitter();
    for (int i = 0; i < 2; ++i) {
        // Each list gets the size its pane will have, before the pane is set up.
        auto* list = new FRM_CListBox(split, split->GetPaneCreationSize(i));
        list->IListBox(&items, 0, 1, 0, kNoCommand, kNoCommand, 1, 0);
        list->SelectLine(40 * (1 - i), 1);
        // The panes are numbered from 1, while the loop counts from 0.
        split->IFixedPane(i + 1, list, FRM_CRect(), FRM_CRect());
    }

    auto* rectangle = new FRM_CRectangle(itsWindow, FRM_CRect(310, top, 390, top + 40));
    rectangle->IRectangle(1, 6, 6, 1, 0);
    auto* pentagon = new FRM_CRegularPoly(itsWindow, FRM_CPoint(350, top + 90), 30, 5, -90);
    pentagon->IRegularPoly(5, 0, 1, 0);

    auto* status = new FRM_CStatusBar(itsWindow);
    status->AppendField(1, FRM_CStringRW("Ready"), -1);
    status->AppendField(2, FRM_CStringRW("300 headwords"), 0);
    vkok_app_process_pending_events();
    itsWindow->DoDraw(FRM_CObjectRWC::GetG()->GetMAXRect());
    WINDOW handle = itsWindow->GetVKOWindow();
    // The pixel at (200, 0) on the tool bar's top edge is white.
    EXPECT_EQ(vkov_debug_surface_pixel(handle, 200, 0) & 0xFFFFFF, 0xFFFFFFU) << "raised top edge";
    // The point at x 395, halfway down to the content, is on the tool bar's grey face.
    EXPECT_EQ(vkov_debug_surface_pixel(handle, 395, static_cast<int>(top) / 2) & 0xFFFFFF,
              0xC0C0C0U) << "the panel's face";

    const test_support::ScreenshotFile png("frm_views_toolbar_window.png");
    EXPECT_TRUE(vkov_debug_surface_write_png(handle, png.path().c_str()));
}

} // namespace
