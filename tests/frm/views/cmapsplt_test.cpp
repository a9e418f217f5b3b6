// Tests of the mapped splitter in a real window: rows and columns made from the split boxes
// and removed by their bars, again and again, with the scroll bars the panes share, the
// middle of a split measured from the splitter's own edge, splits refused at the edges, and a
// picture of two rows with their bars and split boxes.
#include "frm/views/cmapsplt.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/views/nscrllbr.h"
#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "vkobase/surface_debug.h"
#include "vkobase/win.h"
#include "tests/support/screenshot_file.h"

namespace {

// Drives one mapped splitter at a time through its public tracking and splitting calls, then
// checks the row, column, bar and pane counts against each other. OwnedSplitter is the glue: the
// base splitter reports each pane it makes or drops through DoCommand, and the subclass gives
// every new pane a view and counts both events. ExpectConsistent is then called after each change
// to check the invariants that tie panes, bars and scroll bars together. Each test builds its
// splitter inside the 400 by 300 window the fixture's SetUp opens, and calls IMappedSplitter
// before anything else.
const std::int16_t kCursors[6] = {11, 12, 13, 14, 15, 16};
// Dark, light, face and shadow: the order in which the boxes come out raised.
const unsigned long kBoxColours[4] = {0x07000000UL, 0x0BFFFFFFUL, 0x0BC0C0C0UL, 0x09808080UL};

// A splitter whose owner side answers every new pane with a plain view.
class OwnedSplitter : public FRM_CMappedSplitter {
public:
    // The same behaviour goes to both directions and the same scroll-bar switch to rows and
    // columns, so one argument sets up a symmetric splitter.
    OwnedSplitter(FRM_CSubview* theEnclosure, const FRM_CRect& theRegion, SplitBehavior theBehavior,
                  short hasScrollBars)
        : FRM_CMappedSplitter(theEnclosure, theRegion, theBehavior, theBehavior, kCursors,
                              hasScrollBars, hasScrollBars, 16, kBoxColours)
    {
    }
    // The data pointer is the pane concerned. A new pane is numbered by the count after
    // incrementing, so the first pane gets 1, and its view is given the pane's own frame. A pane
    // being destroyed is only counted. Any other command goes on to the base splitter.
    void DoCommand(long command, void* data) override
    {
        auto* pane = static_cast<CMappedPane*>(data);
        if (command == kPaneCreated) {
            ++itsCreated;
            IMappedPane(pane, itsCreated, new FRM_CView(this, pane->GetFrame(), FRM_CStringRW("pane")));
            return;
        }
        if (command == kPaneDestroying) {
            ++itsDestroyed;
            return;
        }
        FRM_CMappedSplitter::DoCommand(command, data);
    }
    // Each pane's view fills it and is an owner of its row's and column's scroll bars, which
    // are listed.
    void ExpectConsistent() const
    {
        // In an R by C grid there are R times C panes, R minus 1 horizontal bars and C minus 1
        // vertical bars. With two rows and two columns that is 4 panes and one bar of each kind.
        EXPECT_EQ(static_cast<unsigned long>(GetNumberOfPanes()), GetRows() * GetColumns());
        EXPECT_EQ(GetHorSplitBars().size() + 1, GetRows());
        EXPECT_EQ(GetVerSplitBars().size() + 1, GetColumns());
        // Each row has one vertical scroll bar and each column one horizontal, which the panes of
        // that row or column share; two rows and one column give 2 and 1.
        EXPECT_EQ(GetVerScrollBars().size(), GetRows());
        EXPECT_EQ(GetHorScrollBars().size(), GetColumns());
        for (long i = 0; i < GetNumberOfPanes(); ++i) {
            const CMappedPane* pane = GetPane(static_cast<std::size_t>(i));
            ASSERT_NE(pane->GetView(), nullptr);
            EXPECT_EQ(pane->GetView()->GetFrame(), pane->GetFrame()) << "the view fills its pane";
            // Both bars must exist here, so this check only suits splitters made with scroll bars;
            // the test without them does not call it.
            for (FRM_NScrollBar* bar : {pane->GetHorScrollBar(), pane->GetVerScrollBar()}) {
                ASSERT_NE(bar, nullptr);
                const auto& owners = bar->GetOwners();
                EXPECT_NE(std::find(owners.begin(), owners.end(), pane->GetView()), owners.end());
            }
        }
        // Two rows and two columns give 4 pane views plus 2 plus 2 scroll bars, so 8 views. A view
        // not freed with its pane would raise the count.
        EXPECT_EQ(GetNumViews(), GetNumberOfPanes() + static_cast<long>(GetRows() + GetColumns()))
            << "one view per pane and one scroll bar per row and column, nothing left behind";
    }
    // Created minus destroyed is the number of live panes, which the first test expects to come
    // back to 1 each round.
    long itsCreated = 0;
    long itsDestroyed = 0;
};

class MappedSplitterTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The window is opened after the fixture's own setup, which it depends on.
        itsWindow = NewWindow("mapped", 400, 300);
    }
    // The centre of a rectangle, used to click in the middle of a split box; for (20, 30, 380,
    // 290) it gives (200, 160).
    static FRM_CPoint Middle(const FRM_CRect& theRect)
    {
        return FRM_CPoint((theRect.Left() + theRect.Right()) / 2, (theRect.Top() + theRect.Bottom()) / 2);
    }
    FRM_CWindow* itsWindow = nullptr;
};

TEST_F(MappedSplitterTest, SplittingAndUnsplittingAgainAndAgainLeavesOnePaneAndNoBar)
{
    // The splitter covers 360 by 260 with its top at 30. kOneSplit allows one bar per direction
    // and scroll bars are on. The splitter is never deleted by the test.
    auto* splitter = new OwnedSplitter(itsWindow, FRM_CRect(20, 30, 380, 290), FRM_CMappedSplitter::kOneSplit, 1);
    // Initialisation makes the first pane, which reaches DoCommand, hence one creation counted
    // before any split.
    splitter->IMappedSplitter();
    EXPECT_EQ(splitter->itsCreated, 1);
    splitter->ExpectConsistent();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(splitter->IsHorSplitBoxShown());
        // A click on the row box splits at the middle of the splitter's own height, measured from
        // its top: 30 plus 260 divided by 2 gives an axis of 160.
        splitter->TrackAutoSplit(Middle(splitter->GetHorSplitBox()));
        EXPECT_EQ(splitter->GetRows(), 2U);
        EXPECT_FALSE(splitter->IsHorSplitBoxShown()) << "one split only";
        EXPECT_FLOAT_EQ(splitter->GetHorSplitBars()[0]->GetAxis(), 30 + 130);
        splitter->TrackAutoSplit(Middle(splitter->GetVerSplitBox()));
        EXPECT_EQ(splitter->GetColumns(), 2U);
        splitter->ExpectConsistent();

        // A point 40 across and 2 down lies inside the bar, and an auto-split there removes the
        // bar and joins the rows again.
        const FRM_CRect hBar = splitter->GetHorSplitBars()[0]->GetSplitBarFrame(-1);
        splitter->TrackAutoSplit(FRM_CPoint(hBar.Left() + 40, hBar.Top() + 2));
        EXPECT_EQ(splitter->GetRows(), 1U);
        splitter->ExpectConsistent();
        const FRM_CRect vBar = splitter->GetVerSplitBars()[0]->GetSplitBarFrame(-1);
        splitter->TrackAutoSplit(FRM_CPoint(vBar.Left() + 2, vBar.Top() + 40));
        EXPECT_EQ(splitter->GetColumns(), 1U);
        splitter->ExpectConsistent();
        // Four rounds of two splits and two joins must leave exactly one live pane, so each join
        // drops the panes its split made.
        EXPECT_EQ(splitter->itsCreated - splitter->itsDestroyed, 1);
        EXPECT_TRUE(splitter->IsHorSplitBoxShown()) << "the box is back with the bar gone";
    }
    // The one pane left fills the splitter but for the scroll-bar strips.
    const auto* pane = splitter->GetPane(0);
    const float width = static_cast<float>(FRM_NScrollBar::NativeWidth());
    const float height = static_cast<float>(FRM_NScrollBar::NativeHeight());
    // The frame is in the splitter's own coordinates, from 0, 0. If the native width were 16, the
    // pane would be 360 minus 16, so 344, wide.
    EXPECT_EQ(pane->GetView()->GetFrame(), FRM_CRect(0, 0, 360 - width, 260 - height));
}

TEST_F(MappedSplitterTest, ADoubleClickSplitsTheTopRowInTheMiddleOfItsOwnHeight)
{
    // A 360 by 240 splitter with its top at 40, allowing any number of splits.
    auto* splitter =
        new OwnedSplitter(itsWindow, FRM_CRect(20, 40, 380, 280), FRM_CMappedSplitter::kAnySplits, 1);
    splitter->IMappedSplitter();
    // The first split halves the whole height: 240 divided by 2 is 120, so the axis is 160.
    splitter->SplitHorizontal();
    ASSERT_EQ(splitter->GetHorSplitBars().size(), 1U);
    EXPECT_FLOAT_EQ(splitter->GetHorSplitBars()[0]->GetAxis(), 40 + 120);
    // The second split halves the top row, which now runs from 40 to 160, giving 100. The bars are
    // listed top to bottom, so the new one is at index 0.
    splitter->SplitHorizontal();
    ASSERT_EQ(splitter->GetHorSplitBars().size(), 2U);
    EXPECT_FLOAT_EQ(splitter->GetHorSplitBars()[0]->GetAxis(), 40 + 60) << "above the first bar";
    EXPECT_FLOAT_EQ(splitter->GetHorSplitBars()[1]->GetAxis(), 40 + 120) << "which stays";
    EXPECT_EQ(splitter->GetRows(), 3U);
    splitter->ExpectConsistent();
    // With kAnySplits the box stays shown after splits.
    EXPECT_TRUE(splitter->IsHorSplitBoxShown());
}

TEST_F(MappedSplitterTest, ABoxDraggedAndDroppedNearAnEdgeMakesNothing)
{
    // Placed at 0, 0 and filling the window, so the splitter's coordinates and the window's
    // coincide.
    auto* splitter = new OwnedSplitter(itsWindow, FRM_CRect(0, 0, 400, 300), FRM_CMappedSplitter::kOneSplit, 1);
    splitter->IMappedSplitter();
    const FRM_CPoint box = Middle(splitter->GetHorSplitBox());
    // Beginning a box drag traps the pointer to the window, and ending it releases the trap even
    // when no split results.
    ASSERT_TRUE(splitter->TrackBoxBegin(box));
    EXPECT_EQ(vkov_win_get_pointer_trap(), itsWindow->GetVKOWindow());
    splitter->TrackBoxMove(FRM_CPoint(box.H(), 5));
    // Dropped 5 from the top the drag ends without a split, yet TrackBoxEnd still reports true.
    EXPECT_TRUE(splitter->TrackBoxEnd(FRM_CPoint(box.H(), 5)));
    EXPECT_EQ(vkov_win_get_pointer_trap(), nullptr);
    EXPECT_EQ(splitter->GetRows(), 1U) << "within a scroll bar's height of the top";

    splitter->TrackBoxBegin(box);
    splitter->TrackBoxMove(FRM_CPoint(box.H(), 100));
    splitter->TrackBoxEnd(FRM_CPoint(box.H(), 100));
    EXPECT_EQ(splitter->GetRows(), 2U);
    splitter->ExpectConsistent();
    // The window's centre holds no box, so no drag begins.
    EXPECT_FALSE(splitter->TrackBoxBegin(FRM_CPoint(200, 150))) << "no box there";
}

TEST_F(MappedSplitterTest, WithoutScrollBarsPanesStillSplitAndHaveNone)
{
    // The last argument 0 makes a splitter with no scroll bars, so ExpectConsistent cannot be
    // used.
    auto* splitter = new OwnedSplitter(itsWindow, FRM_CRect(0, 0, 400, 300), FRM_CMappedSplitter::kAnySplits, 0);
    splitter->IMappedSplitter();
    splitter->SplitVertical();
    splitter->SplitHorizontal();
    EXPECT_EQ(splitter->GetNumberOfPanes(), 4);
    // With no scroll bars the column list stays empty and every pane's bar is null, even with four
    // panes.
    EXPECT_TRUE(splitter->GetHorScrollBars().empty());
    for (long i = 0; i < splitter->GetNumberOfPanes(); ++i)
        EXPECT_EQ(splitter->GetPane(static_cast<std::size_t>(i))->GetHorScrollBar(), nullptr);
}

// What a person sees: two rows, each with its own vertical scroll bar, the bar between them,
// and the vertical split box beside the shared horizontal scroll bar. VKO_SCREENSHOT_DIR, when
// set, names where the PNG goes.
TEST_F(MappedSplitterTest, APictureOfTwoRowsShowsTheirBarsAndTheSplitBoxes)
{
    auto* splitter = new OwnedSplitter(itsWindow, FRM_CRect(0, 0, 400, 300), FRM_CMappedSplitter::kAnySplits, 1);
    splitter->IMappedSplitter();
    splitter->SplitHorizontal();
    WINDOW handle = itsWindow->GetVKOWindow();
    // The window is invalidated, redrawn and its pending events handled before the surface is
    // read, so the pixels show the split state.
    vko_dwin_invalidate_rect(handle, nullptr);
    vko_dwin_update(handle);
    vkok_app_process_pending_events();
    const test_support::ScreenshotFile png("frm_mapped_splitter.png");
    EXPECT_TRUE(vkov_debug_surface_write_png(handle, png.path().c_str()));
    struct Probe {
        const char* why;
        int x, y;
        unsigned rgb;
    };
    const FRM_CRect bar = splitter->GetHorSplitBars()[0]->GetSplitBarFrame(-1);
    // The bar's middle row in window coordinates, valid here because the splitter sits at 0, 0.
    const int barMiddle = static_cast<int>((bar.Top() + bar.Bottom()) / 2);
    // The probe points are in window pixels: the row box at the top right edge near x 392, the
    // column box at the bottom left near y 292 to 298.
    const Probe probes[] = {
        {"the upper pane", 200, 80, 0xFFFFFF},
        {"the lower pane", 200, 220, 0xFFFFFF},
        {"the bar between them", 200, barMiddle, 0xC0C0C0},
        {"the row box's face", 392, 8, 0xC0C0C0},
        {"its light inner edge", 392, 1, 0xFFFFFF},
        {"its dark outer edge", 392, 15, 0x000000},
        {"the column box's face", 8, 292, 0xC0C0C0},
        {"its shadow", 8, 298, 0x808080},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(vkov_debug_surface_pixel(handle, p.x, p.y) & 0xFFFFFF, p.rgb) << p.why;
}

} // namespace
