// Tests of wire frames driven by mouse events through a real window: selecting, moving and
// resizing views with exclusive-or outlines that leave the surface as a fresh repaint would
// draw it, axis-locked forms, group moves and deselection, the pointer trap, and the vertex
// wire frames of lines and polygons.
#include "frm/views/cwirefrm.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/views/cfxdgrid.h"
#include "frm/views/cline.h"
#include "frm/views/cpolygon.h"
#include "frm/views/crectshp.h"
#include "frm/views/cscrollr.h"
#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "tests/frm/support/frm_error_capture.h"
#include "vkobase/surface_debug.h"
#include "vkobase/win.h"
#include "tests/support/screenshot_file.h"

namespace {

// A rectangle that records the commands it is sent.
class Box : public FRM_CRectangle {
public:
    using FRM_CRectangle::FRM_CRectangle;
    // Only commands 20004 to 20006 are recorded, and every command still goes on to the rectangle,
    // so the box behaves as a plain rectangle would. The tests below see 20004 when the box is
    // selected, 20006 when a drop changes its frame and 20005 when it is deselected.
    void DoCommand(long command, void* data) override
    {
        if (command >= 20004 && command <= 20006)    // selection and size
            itsCommands.push_back(command);
        FRM_CRectangle::DoCommand(command, data);
    }
    // Commands in the order received; the box never clears it, so a test that wants only later
    // commands clears it itself.
    std::vector<long> itsCommands;
};

// Each test gets a fresh 300 by 200 window, and the state that all wire frames share is cleared
// before and after it, so a press, a selection or a pointer trap left by one test cannot reach the
// next.
class WireFrameTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Clears the shared press state that ThePressStateSharedByAllWireFrames reads through
        // MDLast, MDDeselectView and MMAutoSpeed.
        FRM_CWireFrame::ResetForTests();
        FRM_CView::ResetClickedView();
        itsWindow = NewWindow("wire", 300, 200);
        itsHandle = itsWindow->GetVKOWindow();
    }
    void TearDown() override
    {
        // Cleared again on the way out, since a test may end with a drag still open or shared
        // values set by hand.
        FRM_CWireFrame::ResetForTests();
        AppFixture::TearDown();
    }

    // One row of 40-pixel cells from (10, 10); a and b, movable, in the first two.
    FRM_CFixedGrid* NewGridOfTwo(int columns, Box** a, Box** b)
    {
        // The grid is 40 pixels per column plus one wide and 31 pixels high; with 3 columns it
        // spans h 10 to 131, so cell 0 covers h 10 to 50, cell 1 h 50 to 90 and cell 2 h 90 to
        // 130.
        auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(10, 10, 11 + 40 * columns, 41), 1, columns);
        for (int column = 0; column < 2; ++column) {
            auto* box = new Box(grid, FRM_CRect(0, 0, 30, 20));
            grid->Insert(box, 0, column);
            // Turning on dragging and sizing gives each box the wire frame that the mouse events
            // drive.
            box->SetDragging(1);
            box->SetSizing(1);
            *(column == 0 ? a : b) = box;
        }
        return grid;
    }
    Box* NewBox(const FRM_CRect& frame)
    {
        auto* box = new Box(itsWindow, frame);
        box->SetDragging(1);
        box->SetSizing(1);
        return box;
    }

    void Mouse(e_event type, int h, int v, short button = 1, bool shift = false)
    {
        EVENT event{};
        event.type = type;
        // s_pnt takes the vertical coordinate first, so v goes before h here.
        event.v.mouse.where = s_pnt{static_cast<std::int16_t>(v), static_cast<std::int16_t>(h)};
        event.v.mouse.button = button;
        event.v.mouse.shift = shift ? TRUE : FALSE;
        vkov_test_post_event(itsHandle, &event);
        // Pending events are handled before this returns, so every check after a Mouse call sees
        // the handler's full effect.
        vkok_app_process_pending_events();
    }
    // A press, moves in steps of at most 5 pixels, and a release.
    void Gesture(int fromH, int fromV, int toH, int toV, bool shift = false)
    {
        Mouse(E_MOUSE_DOWN, fromH, fromV, 1, shift);
        Steps(fromH, fromV, toH, toV);
        Mouse(E_MOUSE_UP, toH, toV, 1, shift);
    }
    void Steps(int fromH, int fromV, int toH, int toV)
    {
        // For example, a move from (100, 75) to (130, 95) spans max(30, 20) = 30 pixels, so it
        // takes 30 / 5 + 1 = 7 moves of about 4 pixels. The last move (i == count) lands exactly
        // on the target despite integer division.
        const int count = std::max(std::abs(toH - fromH), std::abs(toV - fromV)) / 5 + 1;
        for (int i = 1; i <= count; ++i)
            Mouse(E_MOUSE_MOVE, fromH + (toH - fromH) * i / count, fromV + (toV - fromV) * i / count);
    }

    // Reads the whole 300 by 200 surface row by row, 60000 values, so two reads can be compared
    // pixel for pixel.
    std::vector<unsigned> Pixels() const
    {
        std::vector<unsigned> pixels;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                pixels.push_back(vkov_debug_surface_pixel(itsHandle, x, y));
        return pixels;
    }
    // What the window shows when all of it is painted afresh.
    std::vector<unsigned> Repainted() const
    {
        // A null rectangle invalidates the whole window, and the update paints it at once, so the
        // result is the surface with no exclusive-or figures on it.
        vko_dwin_invalidate_rect(itsHandle, nullptr);
        vko_dwin_update(itsHandle);
        return Pixels();
    }
    // One entry per draw_polyline call, in the form "count;h,v;...", for example
    // "5;79,69;180,69;180,120;79,120;79,69" for a closed rectangle.
    std::vector<std::string> Outlines() const { return LogArgs(itsHandle, "draw_polyline"); }

    FRM_CWindow* itsWindow = nullptr;
    WINDOW itsHandle = nullptr;
};

TEST_F(WireFrameTest, ADragMovesTheOwnerAndLeavesTheSurfaceAsARepaintDrawsIt)
{
    Box* box = NewBox(FRM_CRect(50, 50, 150, 100));
    ASSERT_NE(box->GetWireFrame(), nullptr);
    // A press inside the box hits its wire frame, not the box, so mouse events go to the wire
    // frame.
    EXPECT_EQ(box->FindHitView(FRM_CPoint(60, 60)), box->GetWireFrame());
    // The result is discarded; the call only starts the surface from a full repaint, so the final
    // comparison shows whether each exclusive-or figure was drawn an even number of times.
    Repainted();

    // A press on an unselected view selects it and starts the drag in the same step, as the checks
    // below show.
    Mouse(E_MOUSE_DOWN, 100, 75);
    FRM_CWireFrame* frame = box->GetWireFrame();
    EXPECT_EQ(frame->GetState(), FRM_CWireFrame::DRAGGING);
    EXPECT_EQ(box->itsCommands, std::vector<long>{20004});
    EXPECT_EQ(itsWindow->GetSelectedView(), box);
    EXPECT_EQ(vkov_win_get_pointer_trap(), itsHandle);
    const auto log = Log(itsHandle);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().mode, M_XOR) << "the figures are drawn in exclusive-or";

    // Clearing the log leaves only the outlines drawn by the moves.
    vkov_debug_draw_log_clear(itsHandle);
    // The offset is (30, 20), so the frame (50, 50, 150, 100) becomes (80, 70, 180, 120); the
    // outline's left and top are drawn at 79 and 69.
    Steps(100, 75, 130, 95);
    ASSERT_FALSE(Outlines().empty());
    EXPECT_EQ(Outlines().back(), "5;79,69;180,69;180,120;79,120;79,69")
        << "the outline follows the mouse, one pixel outside the moved frame";
    const test_support::ScreenshotFile png("frm_views_wire_drag.png");
    EXPECT_TRUE(vkov_debug_surface_write_png(itsHandle, png.path().c_str()));
    EXPECT_EQ(box->GetFrame(), FRM_CRect(50, 50, 150, 100)) << "the owner waits for mouse-up";

    // The drop applies the offset, sends 20006, returns to SELECTED and releases the trap.
    Mouse(E_MOUSE_UP, 130, 95);
    EXPECT_EQ(box->GetFrame(), FRM_CRect(80, 70, 180, 120));
    EXPECT_EQ(box->itsCommands, (std::vector<long>{20004, 20006}));
    EXPECT_EQ(frame->GetState(), FRM_CWireFrame::SELECTED);
    EXPECT_EQ(vkov_win_get_pointer_trap(), nullptr);

    frame->Deselect();
    EXPECT_EQ(box->itsCommands.back(), 20005);
    // Taken before Repainted, which would overwrite the surface, so any exclusive-or figure left
    // over shows as a difference.
    const std::vector<unsigned> after = Pixels();
    EXPECT_EQ(after, Repainted()) << "every outline and handle was erased once";
}

TEST_F(WireFrameTest, ADragPastAScrollersEdgeScrollsItOneLineEverySecondMove)
{
    auto* scroller = new FRM_CScroller(itsWindow, FRM_CRect(10, 10, 210, 110), 1000, 1000);
    // With these settings each scroll moves the origin by 5 pixels, as the checks below show.
    scroller->IScroller(0, 1, 0, 5, 50, 1, 0);
    auto* box = new Box(scroller, FRM_CRect(20, 20, 80, 50));
    box->SetDragging(1);
    box->SetSizing(1);

    Mouse(E_MOUSE_DOWN, 60, 45);
    ASSERT_EQ(box->GetWireFrame()->GetState(), FRM_CWireFrame::DRAGGING);
    // v 80 is still above the scroller's bottom edge at 110.
    Mouse(E_MOUSE_MOVE, 60, 80);
    EXPECT_EQ(scroller->GetScrollingOrigin(), FRM_CPoint(0, 0)) << "inside the scroller nothing scrolls";
    // v 130 is 20 pixels below that edge; it is sent six times at the same spot, and only every
    // second move scrolls.
    for (int move = 0; move < 6; ++move)
        Mouse(E_MOUSE_MOVE, 60, 130);
    EXPECT_EQ(scroller->GetScrollingOrigin(), FRM_CPoint(0, -15)) << "three of six moves scroll a line";

    // The outline stopped where the pointer left the scroller (35 px down); the content
    // scrolled on under it, so the box lands 15 px further into the content.
    Mouse(E_MOUSE_UP, 60, 130);
    // The top goes from 20 to 20 + 35 + 15 = 70, and the bottom from 50 to 100.
    EXPECT_EQ(box->GetFrame(), FRM_CRect(20, 70, 80, 100));
    EXPECT_EQ(vkov_win_get_pointer_trap(), nullptr);
}

TEST_F(WireFrameTest, ThePressStateSharedByAllWireFrames)
{
    auto* scroller = new FRM_CScroller(itsWindow, FRM_CRect(10, 10, 210, 110), 1000, 1000);
    scroller->IScroller(0, 1, 0, 5, 50, 1, 0);
    auto* box = new Box(scroller, FRM_CRect(20, 20, 80, 50));
    box->SetDragging(1);
    box->SetSizing(1);
    // Both shared values are empty before any press.
    EXPECT_EQ(FRM_CWireFrame::MDLast(), nullptr);
    EXPECT_EQ(FRM_CWireFrame::MDDeselectView(), nullptr);

    Mouse(E_MOUSE_DOWN, 60, 45);
    FRM_CWireFrame* wire = box->GetWireFrame();
    ASSERT_EQ(wire->GetState(), FRM_CWireFrame::DRAGGING);
    EXPECT_EQ(FRM_CWireFrame::MDLast(), nullptr) << "no press runs once it has returned";
    EXPECT_EQ(FRM_CWireFrame::MDDeselectView(), nullptr);

    // The scroll step counts moves: on an odd count a move past the edge does not scroll.
    FRM_CWireFrame::MMAutoSpeed() = 1;
    // The counter starts odd at 1, so this move past the edge does not scroll; it only advances
    // the counter to 2.
    Mouse(E_MOUSE_MOVE, 60, 130);
    EXPECT_EQ(scroller->GetScrollingOrigin(), FRM_CPoint(0, 0));
    EXPECT_EQ(FRM_CWireFrame::MMAutoSpeed(), 2U);
    // On the even count the move scrolls by one 5-pixel line, and the counter goes on to 3.
    Mouse(E_MOUSE_MOVE, 60, 130);
    EXPECT_EQ(scroller->GetScrollingOrigin(), FRM_CPoint(0, -5));
    EXPECT_EQ(FRM_CWireFrame::MMAutoSpeed(), 3U);
    Mouse(E_MOUSE_UP, 60, 130);
    EXPECT_EQ(FRM_CWireFrame::MDLast(), nullptr);
    EXPECT_EQ(FRM_CWireFrame::MDDeselectView(), nullptr);

    // A press handed back to the wire frame whose press still runs is ignored.
    const FRM_CWireFrame::STATE before = wire->GetState();
    // Marks this wire frame as the one whose press is still running.
    FRM_CWireFrame::MDLast() = wire;
    wire->MouseDown(FRM_CPoint(5, 5), 1, 0, 0);
    EXPECT_EQ(wire->GetState(), before);
    EXPECT_EQ(FRM_CWireFrame::MDDeselectView(), nullptr);
    // Cleared by hand so the shared state no longer points at the wire frame.
    FRM_CWireFrame::MDLast() = nullptr;
}

TEST_F(WireFrameTest, TheRingResizesSidesAndAnUnchangedFrameSendsNothing)
{
    struct Case {
        const char* why;
        int fromH, fromV, toH, toV;
        FRM_CRect expected;
    };
    // Presses land a few pixels outside the frame, on the ring: 153 is three past the right side
    // at 150, and (46, 104) is four outside the bottom-left corner. The right side moves with the
    // mouse's 20 pixels, 150 + 20 = 170; the corner moves by (-10, +10), giving left 40 and bottom
    // 110. A side turned over lands on the mouse: the bottom dragged to 30 makes the top 30 and
    // the old top the bottom.
    const Case cases[] = {
        {"right edge", 153, 75, 173, 80, FRM_CRect(50, 50, 170, 100)},
        {"bottom-left corner", 46, 104, 36, 114, FRM_CRect(40, 50, 150, 110)},
        // Past the opposite side the moving side turns over and follows the mouse itself.
        {"bottom edge dragged above the top", 100, 103, 100, 30, FRM_CRect(50, 30, 150, 50)},
        {"left edge dragged past the right", 46, 75, 176, 75, FRM_CRect(150, 50, 176, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Box* box = NewBox(FRM_CRect(50, 50, 150, 100));
        Repainted();
        // A press and release without motion selects the box.
        Gesture(100, 75, 100, 75);    // selects; the ring works on a selected view
        Gesture(c.fromH, c.fromV, c.toH, c.toV);
        EXPECT_EQ(box->GetWireFrame()->GetState(), FRM_CWireFrame::SELECTED);
        EXPECT_EQ(box->GetFrame(), c.expected);
        // 20004 comes from the selecting click; the click without motion adds no 20006.
        EXPECT_EQ(box->itsCommands, (std::vector<long>{20004, 20006}));
        box->GetWireFrame()->Deselect();
        EXPECT_EQ(Pixels(), Repainted());
        // Each case deletes its box, so the next case's presses reach only the new one.
        delete box;
    }

    Box* still = NewBox(FRM_CRect(50, 50, 150, 100));
    Gesture(100, 75, 100, 75);
    // A click without motion changes no frame, so only the selection command arrives.
    EXPECT_EQ(still->itsCommands, std::vector<long>{20004}) << "no move, no size command";
}

TEST_F(WireFrameTest, AxisLockedFormsKeepTheOtherCoordinate)
{
    Box* vertical = NewBox(FRM_CRect(20, 20, 60, 60));
    // The vertical form replaces the wire frame that dragging and sizing created.
    vertical->SetWireFrame(new FRM_CVerticalWireFrame(vertical, nullptr));
    vertical->GetWireFrame()->IWireFrame(0, 1, 0, 0);
    // The drag is (30, 25); only the 25 applies: 20 + 25 = 45 and 60 + 25 = 85.
    Gesture(40, 40, 70, 65);
    EXPECT_EQ(vertical->GetFrame(), FRM_CRect(20, 45, 60, 85));
    vertical->GetWireFrame()->Deselect();

    Box* horizontal = NewBox(FRM_CRect(200, 20, 240, 60));
    horizontal->SetWireFrame(new FRM_CHorizontalWireFrame(horizontal, nullptr));
    horizontal->GetWireFrame()->IWireFrame(0, 1, 0, 0);
    // Only the 30 applies: 200 + 30 = 230 and 240 + 30 = 270.
    Gesture(220, 40, 250, 65);
    EXPECT_EQ(horizontal->GetFrame(), FRM_CRect(230, 20, 270, 60));
}

TEST_F(WireFrameTest, AGroupMovesTogetherAndAPlainClickDeselectsEveryMember)
{
    Box* a = NewBox(FRM_CRect(10, 10, 50, 40));
    Box* b = NewBox(FRM_CRect(70, 10, 110, 40));
    Box* c = NewBox(FRM_CRect(130, 10, 170, 40));
    Repainted();
    // A plain click selects a; the shift-clicks add b and c to the selection.
    Gesture(30, 25, 30, 25);
    Gesture(90, 25, 90, 25, true);
    Gesture(150, 25, 150, 25, true);
    for (Box* box : {a, b, c})
        EXPECT_TRUE(box->GetWireFrame()->IsSelected());
    EXPECT_EQ(itsWindow->GetSelectedViews()->entries(), 3U);

    for (Box* box : {a, b, c})
        box->itsCommands.clear();
    // Dragging a by (10, 20) moves every selected box by the same offset.
    Gesture(30, 25, 40, 45);
    EXPECT_EQ(a->GetFrame(), FRM_CRect(20, 30, 60, 60));
    EXPECT_EQ(b->GetFrame(), FRM_CRect(80, 30, 120, 60));
    EXPECT_EQ(c->GetFrame(), FRM_CRect(140, 30, 180, 60));
    EXPECT_EQ(a->itsCommands, std::vector<long>{20006});
    EXPECT_TRUE(b->itsCommands.empty()) << "the others move through their own wire frames";
    EXPECT_TRUE(c->itsCommands.empty());

    // (250, 150) is on no box, so a plain click there ends the selection.
    Gesture(250, 150, 250, 150);
    for (Box* box : {a, b, c}) {
        EXPECT_FALSE(box->GetWireFrame()->IsSelected()) << "not every second one";
        EXPECT_EQ(box->itsCommands.back(), 20005);
    }
    EXPECT_EQ(itsWindow->GetSelectedViews()->entries(), 0U);
    EXPECT_EQ(itsWindow->GetSelectedView(), nullptr);
    EXPECT_EQ(Pixels(), Repainted());
}

TEST_F(WireFrameTest, ShiftOnASelectedViewDeselectsItAndAViewWithoutModesGoesQuietly)
{
    // Captures error reports made during the test, so the last check can assert that none were
    // made.
    FrmErrorCapture errors;
    Box* a = NewBox(FRM_CRect(10, 10, 50, 40));
    Box* b = NewBox(FRM_CRect(70, 10, 110, 40));
    Gesture(30, 25, 30, 25);
    Gesture(90, 25, 90, 25, true);
    // A second shift-click on b takes it out again.
    Gesture(90, 25, 90, 25, true);
    EXPECT_FALSE(b->GetWireFrame()->IsSelected());
    EXPECT_TRUE(a->GetWireFrame()->IsSelected());
    EXPECT_EQ(itsWindow->GetSelectedView(), a) << "the first remaining view";

    // b is added back, so two views are selected when a's modes are switched off.
    Gesture(90, 25, 90, 25, true);
    a->SetDragging(0);
    a->SetSizing(0);
    ASSERT_NE(a->GetWireFrame(), nullptr) << "switching the modes off keeps the wire frame";
    // A plain click on empty space deselects both views, including a with neither mode on, without
    // an error report.
    Gesture(250, 150, 250, 150);
    EXPECT_FALSE(a->GetWireFrame()->IsSelected());
    EXPECT_FALSE(b->GetWireFrame()->IsSelected());
    EXPECT_TRUE(errors.Reports().empty());
}

TEST_F(WireFrameTest, TheTrapGoesWithAnOwnerDestroyedMidDrag)
{
    Box* box = NewBox(FRM_CRect(50, 50, 150, 100));
    Mouse(E_MOUSE_DOWN, 100, 75);
    // The move starts the drag, which holds the pointer trap.
    Mouse(E_MOUSE_MOVE, 110, 80);
    ASSERT_EQ(vkov_win_get_pointer_trap(), itsHandle);
    // The owner is destroyed with the drag still open.
    delete box;
    EXPECT_EQ(vkov_win_get_pointer_trap(), nullptr);
    EXPECT_EQ(itsWindow->GetSelectedView(), nullptr);
    // The move and release still reach the window after the box is gone; the test only needs them
    // to run through.
    Mouse(E_MOUSE_MOVE, 120, 85);
    Mouse(E_MOUSE_UP, 120, 85);
}

TEST_F(WireFrameTest, AGroupDraggedInAGridMovesByWholeCellsWithoutReplacingItsMembers)
{
    Box* a = nullptr;
    Box* b = nullptr;
    FRM_CFixedGrid* grid = NewGridOfTwo(3, &a, &b);
    Mouse(E_MOUSE_DOWN, 25, 20);
    ASSERT_EQ(a->GetWireFrame()->GetState(), FRM_CWireFrame::DRAGGING);
    // b joins the selection while a's press is still running, so the drop moves both.
    grid->AddSelectedView(b);
    // 40 pixels right, one cell width.
    Steps(25, 20, 65, 20);
    Mouse(E_MOUSE_UP, 65, 20);
    EXPECT_EQ(grid->GetContents(0, 1), a);
    EXPECT_EQ(grid->GetContents(0, 2), b) << "the member ahead moved on rather than being replaced";
    EXPECT_EQ(grid->GetContents(0, 0), nullptr);
    // 40 is one cell width.
    EXPECT_EQ(b->GetFrame().Left() - a->GetFrame().Left(), 40) << "both moved by the same amount";
}

// A view dragged in a grid moves by the cells crossed; dropped on a cell another view holds,
// it takes the cell and the other view is destroyed.
TEST_F(WireFrameTest, AViewDraggedInAGridMovesByCellsAndReplacesTheViewWhereItLands)
{
    Box* a = nullptr;
    Box* b = nullptr;
    FRM_CFixedGrid* grid = NewGridOfTwo(3, &a, &b);
    // 80 pixels is two 40-pixel cells.
    Gesture(25, 20, 105, 20);    // from cell 0 across two cells
    EXPECT_EQ(grid->GetContents(0, 2), a);
    EXPECT_EQ(grid->GetContents(0, 0), nullptr);
    // 2 × 40 = 80.
    EXPECT_EQ(a->GetFrame().Left(), 80);    // the left of cell 2, in the grid
    EXPECT_EQ(grid->GetContents(0, 1), b) << "the view passed over stays";

    // 40 pixels left, one cell.
    Gesture(105, 20, 65, 20);    // back one cell, onto b
    EXPECT_EQ(grid->GetContents(0, 1), a);
    EXPECT_EQ(grid->GetContents(0, 2), nullptr);
    // b was destroyed, so only a remains.
    EXPECT_EQ(grid->GetNumViews(), 1);
    Gesture(65, 20, 65, 20);    // the grid still works on what is left
    EXPECT_EQ(grid->GetContents(0, 1), a);
}

// The grid's selected view takes every press; a shift-click on another cell's view must still
// reach that view, to add it to the selection or take it out again.
TEST_F(WireFrameTest, ShiftClicksInAGridAddAndRemoveViewsAndTheGroupMovesTogether)
{
    Box* a = nullptr;
    Box* b = nullptr;
    // Four columns leave free cells for the group to move into.
    FRM_CFixedGrid* grid = NewGridOfTwo(4, &a, &b);
    Gesture(25, 20, 25, 20);
    Gesture(65, 20, 65, 20, true);
    EXPECT_TRUE(a->GetWireFrame()->IsSelected());
    EXPECT_TRUE(b->GetWireFrame()->IsSelected()) << "shift adds the second view";
    EXPECT_EQ(grid->GetSelectedViews()->entries(), 2U);

    Gesture(65, 20, 65, 20, true);
    EXPECT_FALSE(b->GetWireFrame()->IsSelected()) << "shift again takes it out";
    EXPECT_TRUE(a->GetWireFrame()->IsSelected());
    Gesture(65, 20, 65, 20, true);
    ASSERT_TRUE(b->GetWireFrame()->IsSelected());

    // A press on a, which is selected, starts a drag of the whole selection.
    Mouse(E_MOUSE_DOWN, 25, 20);
    Steps(25, 20, 65, 20);
    Mouse(E_MOUSE_UP, 65, 20);
    EXPECT_EQ(grid->GetContents(0, 1), a);
    EXPECT_EQ(grid->GetContents(0, 2), b) << "the whole selection moved one cell";

    Gesture(25, 20, 25, 20);    // beside every view: the selection goes
    EXPECT_FALSE(a->GetWireFrame()->IsSelected());
    EXPECT_FALSE(b->GetWireFrame()->IsSelected());
}

TEST_F(WireFrameTest, ALineMovesOneVertexByItsHandleAndBothElsewhere)
{
    // The line's ends are (10, 10) and (50, 30).
    auto* line = new FRM_CLine(itsWindow, FRM_CPoint(10, 10), FRM_CPoint(50, 30));
    line->SetDragging(1);
    line->SetSizing(1);
    ASSERT_NE(FrmCast<CLineWF>(line->GetWireFrame()), nullptr);
    Repainted();

    // The press is on the end point, so only that vertex follows the mouse.
    Gesture(50, 30, 70, 40);
    EXPECT_EQ(line->GetStartPoint(), FRM_CPoint(10, 10));
    EXPECT_EQ(line->GetEndPoint(), FRM_CPoint(70, 40));
    // (40, 25) is the midpoint of (10, 10) to (70, 40), on the line's body, so both ends move by
    // (5, 10).
    Gesture(40, 25, 45, 35);
    EXPECT_EQ(line->GetStartPoint(), FRM_CPoint(15, 20));
    EXPECT_EQ(line->GetEndPoint(), FRM_CPoint(75, 50));
    line->GetWireFrame()->Deselect();
    EXPECT_EQ(Pixels(), Repainted());
}

TEST_F(WireFrameTest, ALinesWireFrameCopiedServesTheSameLineAndAssignedStaysItsOwn)
{
    auto* line = new FRM_CLine(itsWindow, FRM_CPoint(10, 10), FRM_CPoint(50, 30));
    line->SetDragging(1);
    line->SetSizing(1);
    auto* wire = FrmCast<CLineWF>(line->GetWireFrame());
    ASSERT_NE(wire, nullptr);
    // The copy takes the wire frame's owner and both modes.
    const CLineWF copy(*wire);
    EXPECT_EQ(copy.GetOwner(), line);
    EXPECT_EQ(copy.IsDraggable(), 1);
    EXPECT_EQ(copy.IsSizable(), 1);

    auto* other = new FRM_CLine(itsWindow, FRM_CPoint(100, 100), FRM_CPoint(150, 130));
    // Only dragging is on, so otherWire is not sizable.
    other->SetDragging(1);
    auto* otherWire = FrmCast<CLineWF>(other->GetWireFrame());
    ASSERT_NE(otherWire, nullptr);
    *otherWire = *wire;
    EXPECT_EQ(otherWire->GetOwner(), other) << "a vertex wire frame belongs to its line";
    EXPECT_EQ(otherWire->IsSizable(), 0);
    // (125, 115) is the midpoint of (100, 100) to (150, 130); the drag of (10, 10) moves the whole
    // line.
    Gesture(125, 115, 135, 125);
    EXPECT_EQ(other->GetStartPoint(), FRM_CPoint(110, 110)) << "it still drags its own line";
    EXPECT_EQ(line->GetStartPoint(), FRM_CPoint(10, 10));
}

TEST_F(WireFrameTest, APolygonVertexDragDrawsOnlyItsEdgesAndMovesThePointOnce)
{
    const FRM_CPoint points[] = {{20, 20}, {80, 20}, {50, 70}};
    auto* polygon = new FRM_CPolygon(itsWindow, points, 3);
    polygon->IPolygon(0, 1, 0);
    polygon->SetDragging(1);
    polygon->SetSizing(1);
    Repainted();

    // A press on the vertex (50, 70) goes straight to SIZING.
    Mouse(E_MOUSE_DOWN, 50, 70);
    auto* frame = FrmCast<CLineWF>(polygon->GetWireFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetState(), FRM_CWireFrame::SIZING);
    vkov_debug_draw_log_clear(itsHandle);
    // The vertex moves by (10, 10) to (60, 80).
    Mouse(E_MOUSE_MOVE, 60, 80);
    ASSERT_FALSE(Outlines().empty());
    EXPECT_EQ(Outlines().back(), "2;60,80;80,20") << "the open end: one edge to its neighbour";
    Mouse(E_MOUSE_UP, 60, 80);
    const std::vector<s_pnt>& moved = polygon->GetPixelPoints();
    EXPECT_EQ(moved[2].h, 60);
    EXPECT_EQ(moved[2].v, 80);

    // (50, 20) lies on the edge between (20, 20) and (80, 20); a drag of 10 gives 20 + 10 = 30, 80
    // + 10 = 90 and 60 + 10 = 70, so each point moved by 10 once.
    Gesture(50, 20, 60, 20);    // on the first edge: every point moves, once
    EXPECT_EQ(polygon->GetPixelPoints()[0].h, 30);
    EXPECT_EQ(polygon->GetPixelPoints()[1].h, 90);
    EXPECT_EQ(polygon->GetPixelPoints()[2].h, 70);
    polygon->GetWireFrame()->Deselect();
    EXPECT_EQ(Pixels(), Repainted());
}

} // namespace
