// Tests of the grid and the fixed grid: the fixed grid's cell arithmetic, the cell map
// against a reference model over random operations, placement corners, snapping, fitting the
// cells to the views, clearing, shrinking and growing the grid, suspension, the lines drawn,
// the hit search by cell with and without clipping, the grid's misuse reports, and an
// assigned grid taking the other's settings but keeping its own views.
#include "frm/views/cfxdgrid.h"

#include <map>
#include <random>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "tests/frm/support/frm_error_capture.h"

namespace {

// Every test builds its grids in a fresh 400 x 300 window.
class GridTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = NewWindow("grid", 400, 300);
    }
    FRM_CWindow* itsWindow = nullptr;
};

TEST_F(GridTest, FixedGridArithmetic)
{
    // The frame is one pixel wider and taller than its cells: (101 - 1) / 10 columns gives cells
    // 10 wide, and (51 - 1) / 5 rows gives cells 10 tall.
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 101, 51), 5, 10);
    EXPECT_EQ(grid->GetWidth(3), 10);
    EXPECT_EQ(grid->GetHeight(0), 10);
    struct RowCase {
        const char* why;
        float v;
        int row;
    };
    // GetRow gives v / 10 within the 5 rows and -1 outside [0, 50). This holds at 50 itself, for
    // negative values, and for a value far past the range of int.
    const RowCase rows[] = {{"inside the first row", 0, 0},
                            {"one unit before the end", 49, 4},
                            {"exactly rows x height", 50, -1},
                            {"negative", -0.5F, -1},
                            {"far past any int", 1e30F, -1}};
    for (const RowCase& c : rows) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(grid->GetRow(c.v), c.row);
    }
    EXPECT_EQ(grid->GetCol(99.9F), 9);
    EXPECT_EQ(grid->GetCol(100), -1);
    // GetCellSize takes (row, column). For row 1 and column 2 that is left 20, top 10, right 30,
    // bottom 20.
    EXPECT_EQ(grid->GetCellSize(1, 2), FRM_CRect(20, 10, 30, 20));
    // Row 5, just past the last row, still gets its arithmetic cell. Rows 6 and -1 get an empty
    // rectangle.
    EXPECT_EQ(grid->GetCellSize(5, 0), FRM_CRect(0, 50, 10, 60));    // just past the grid
    EXPECT_EQ(grid->GetCellSize(6, 0), FRM_CRect(0, 0, 0, 0));
    EXPECT_EQ(grid->GetCellSize(-1, 0), FRM_CRect(0, 0, 0, 0));

    // A row count of 0 and a column count of -3 are both raised to 1.
    auto* tiny = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 11, 11), 0, -3);
    EXPECT_EQ(tiny->GetNumRows(), 1);
    EXPECT_EQ(tiny->GetNumCols(), 1);
    auto* fromPoint = new FRM_CFixedGrid(itsWindow, FRM_CPoint(5, 5), 20, 30, -1, 4);
    // The frame works out as 4 columns of 30 and one row of 20, with the -1 taken as 1 and one
    // pixel added each way: 4 * 30 + 1 = 121 wide and 20 + 1 = 21 tall, starting at (5, 5).
    EXPECT_EQ(fromPoint->GetFrame(), FRM_CRect(5, 5, 126, 26));
}

TEST_F(GridTest, ASuspendedGridPlacesNothingUntilResumedAndACopyStartsUnsuspended)
{
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 101, 51), 5, 10);
    // Sets BOTTOMRIGHT placement and ADJUSTCellNumber sizing. The copy's checks below show that
    // clipping and grid visibility both end up as 1.
    grid->IFixedGrid(1, FRM_CGrid::BOTTOMRIGHT, 1, FRM_CGrid::ADJUSTCellNumber, 1, 0);
    EXPECT_EQ(grid->IsSuspended(), 0);
    grid->Suspend();
    EXPECT_EQ(grid->IsSuspended(), 1);
    auto* view = new FRM_CView(grid, FRM_CRect(0, 0, 4, 4), FRM_CStringRW("v"));
    // While the grid is suspended, Insert files the view in its cell but leaves its frame as it
    // was.
    grid->Insert(view, 1, 2);
    EXPECT_EQ(view->GetFrame(), FRM_CRect(0, 0, 4, 4)) << "not placed while suspended";

    // The copy takes the rows, columns, policies and cell size, but not the suspension.
    auto* copy = new FRM_CFixedGrid(*grid);
    EXPECT_EQ(copy->IsSuspended(), 0);
    EXPECT_EQ(copy->GetNumRows(), 5);
    EXPECT_EQ(copy->GetNumCols(), 10);
    EXPECT_EQ(copy->GetPlacement(), FRM_CGrid::BOTTOMRIGHT);
    EXPECT_EQ(copy->GetSizingPolicy(), FRM_CGrid::ADJUSTCellNumber);
    EXPECT_EQ(copy->IsClipping(), 1);
    EXPECT_EQ(copy->IsGridVisible(), 1);
    EXPECT_EQ(copy->GetCellSize(1, 2), FRM_CRect(20, 10, 30, 20));

    grid->Resume();
    EXPECT_EQ(grid->IsSuspended(), 0);
    // Cell (1, 2) spans 20 to 30 across and 10 to 20 down, so the 4 x 4 view set at its bottom
    // right lands at (26, 16, 30, 20).
    EXPECT_EQ(view->GetFrame(), FRM_CRect(26, 16, 30, 20)) << "in the bottom-right of its cell";
}

TEST_F(GridTest, SetNumCellsKeepsTheFrameOrTheCellSize)
{
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 101, 51), 5, 10);
    // With 0 the frame is kept, so the cells change to fit it: 100 / 5 gives cells 20 wide and 50
    // / 10 gives cells 5 tall.
    grid->SetNumCells(5, 10, 0);    // columns first, then rows
    EXPECT_EQ(grid->GetFrame(), FRM_CRect(0, 0, 101, 51));
    EXPECT_EQ(grid->GetWidth(0), 20);
    EXPECT_EQ(grid->GetHeight(0), 5);
    // With 1 the cell size of 20 x 5 is kept, so the frame changes: 2 * 20 + 1 = 41 wide and 3 * 5
    // + 1 = 16 tall.
    grid->SetNumCells(2, 3, 1);
    EXPECT_EQ(grid->GetWidth(0), 20);
    EXPECT_EQ(grid->GetFrame(), FRM_CRect(0, 0, 41, 16));
    grid->SetNumCells(0, 0, 1);
    EXPECT_EQ(grid->GetNumRows(), 1);
    EXPECT_EQ(grid->GetNumCols(), 1);
}

TEST_F(GridTest, CellMapMatchesAReferenceModel)
{
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 81, 81), 8, 8);
    std::map<std::pair<int, int>, FRM_CView*> model;
    // A fixed seed makes the 300 random steps the same on every run.
    std::mt19937 random(7);
    for (int step = 0; step < 300; ++step) {
        const int row = static_cast<int>(random() % 8);
        const int column = static_cast<int>(random() % 8);
        const auto key = std::make_pair(row, column);
        switch (random() % 3) {
        case 0: {
            auto* view = new FRM_CView(grid, FRM_CRect(0, 0, 4, 4), FRM_CStringRW("v"));
            // Replace must hand back the cell's previous view, or null if the cell was empty. The
            // test deletes that old view.
            FRM_CView* old = grid->Replace(view, row, column);
            EXPECT_EQ(old, model.count(key) ? model[key] : nullptr);
            delete old;
            model[key] = view;
            break;
        }
        case 1: {
            // Remove must return the cell's view, or null if there was none, and take it out of
            // the grid.
            FRM_CView* removed = grid->Remove(row, column);
            EXPECT_EQ(removed, model.count(key) ? model[key] : nullptr);
            delete removed;
            model.erase(key);
            break;
        }
        default:
            if (model.count(key)) {
                delete model[key];    // leaving the grid takes it out of the map too
                model.erase(key);
            }
            break;
        }
    }
    // Views that were replaced, removed or deleted no longer count among the grid's views.
    EXPECT_EQ(grid->GetNumViews(), static_cast<long>(model.size()));
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const auto key = std::make_pair(row, column);
            FRM_CView* expected = model.count(key) ? model[key] : nullptr;
            ASSERT_EQ(grid->GetContents(row, column), expected);
            if (expected == nullptr)
                continue;
            int r = -1;
            int c = -1;
            // GetPosition reports which cell a view is filed under.
            grid->GetPosition(expected, &r, &c);
            EXPECT_EQ(std::make_pair(r, c), key);
            // Placed against the top-left corner of its cell, and hit there by arithmetic.
            EXPECT_EQ(expected->GetFrame(), FRM_CRect(column * 10.0F, row * 10.0F,
                                                      column * 10.0F + 4, row * 10.0F + 4));
            // The centre of the 4 x 4 view, found from the cell's origin plus 2 on each axis, must
            // hit that same view.
            EXPECT_EQ(itsWindow->FindDeepSubview(FRM_CPoint(column * 10.0F + 2, row * 10.0F + 2)),
                      expected);
        }
}

TEST_F(GridTest, PlacementCornersTakeTheOffsetInwards)
{
    struct Case {
        const char* why;
        FRM_CGrid::PLACEMENT placement;
        FRM_CRect expected;
    };
    // Cell (1, 1) spans (20, 10)-(40, 20); the view is 6 x 4; the offset (3, 2).
    const Case cases[] = {
        {"top left", FRM_CGrid::TOPLEFT, {23, 12, 29, 16}},
        {"top right", FRM_CGrid::TOPRIGHT, {31, 12, 37, 16}},
        {"bottom left", FRM_CGrid::BOTTOMLEFT, {23, 14, 29, 18}},
        {"bottom right", FRM_CGrid::BOTTOMRIGHT, {31, 14, 37, 18}},
    };
    // (61 - 1) / 3 and (31 - 1) / 3 give cells 20 wide and 10 tall.
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 61, 31), 3, 3);
    // The offset is taken from whichever corner is chosen, inwards. For TOPRIGHT that means right
    // = 40 - 3 = 37, so left = 31.
    grid->SetPlacementOffset(FRM_CPoint(3, 2));
    auto* view = new FRM_CView(grid, FRM_CRect(0, 0, 6, 4), FRM_CStringRW("v"));
    grid->Insert(view, 1, 1);
    auto* glued = new FRM_CView(grid, FRM_CRect(1, 1, 3, 3), FRM_CStringRW("g"));
    // A view with this glue value is left where it is, as the check in the loop shows.
    glued->SetGlue(0x000000FF);
    grid->Insert(glued, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Changing the placement moves the views already in the grid straight away.
        grid->SetPlacement(c.placement);
        EXPECT_EQ(view->GetFrame(), c.expected);
        EXPECT_EQ(glued->GetFrame(), FRM_CRect(1, 1, 3, 3));    // glued views are never placed
    }
}

TEST_F(GridTest, ShrinkingHidesViewsAndGrowingPlacesThemAgain)
{
    // A single row of 4 columns, each 10 wide, so column 3 starts at 30.
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 41, 11), 1, 4);
    auto* inThird = new FRM_CView(grid, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("c"));
    grid->Insert(inThird, 0, 3);
    EXPECT_EQ(inThird->GetFrame(), FRM_CRect(30, 0, 35, 5));
    // Shrinking to 2 columns removes column 3. Its view keeps its 5 x 5 size but moves to (-6, -6,
    // -1, -1), just off the top-left corner.
    grid->SetNumCells(2, 1, 1);
    EXPECT_EQ(inThird->GetFrame(), FRM_CRect(-6, -6, -1, -1));
    // Growing back to 4 columns puts the view in column 3 again.
    grid->SetNumCells(4, 1, 1);
    EXPECT_EQ(inThird->GetFrame(), FRM_CRect(30, 0, 35, 5));

    grid->Suspend();
    auto* late = new FRM_CView(grid, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("l"));
    grid->Insert(late, 0, 1);
    EXPECT_EQ(late->GetFrame(), FRM_CRect(0, 0, 5, 5));
    grid->Resume();
    // The insert made during suspension is placed on Resume, in column 1 starting at x = 10.
    EXPECT_EQ(late->GetFrame(), FRM_CRect(10, 0, 15, 5));
}

// A view that counts the presses that reach it.
class PressCounter : public FRM_CView {
public:
    // An 8 x 8 view at the enclosure's origin, until the grid places it.
    PressCounter(FRM_CSubview* enclosure) : FRM_CView(enclosure, FRM_CRect(0, 0, 8, 8), FRM_CStringRW("p")) {}
    void MouseDown(FRM_CPoint point, short, short, short) override
    {
        ++itsPresses;
        itsLastPoint = point;
    }
    int itsPresses = 0;
    FRM_CPoint itsLastPoint;
};

TEST_F(GridTest, PressesReachTheViewInTheCellUnderThePointer)
{
    // The grid starts at (20, 10), so cell (1, 2) covers (40, 20) to (50, 30) in window
    // coordinates, and the 8 x 8 view placed there covers (40, 20) to (48, 28).
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(20, 10, 121, 61), 5, 10);
    auto* counter = new PressCounter(grid);
    grid->Insert(counter, 1, 2);    // the cell (20, 10)-(30, 20) of the grid
    struct Case {
        const char* why;
        FRM_CPoint window;
        int presses;
    };
    // (49, 29) lies outside the view but inside its cell and still reaches it. (33, 23) lies in
    // column 1 and does not.
    const Case cases[] = {
        {"inside the view", {43, 23}, 1},
        {"anywhere in its cell", {49, 29}, 1},
        {"in another cell", {33, 23}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        counter->itsPresses = 0;
        itsWindow->DoMouseDown(c.window, 1, 0, 0);
        EXPECT_EQ(counter->itsPresses, c.presses);
    }
    itsWindow->DoMouseDown(FRM_CPoint(43, 23), 1, 0, 0);
    // The press point is local to the view: (43 - 40, 23 - 20).
    EXPECT_EQ(counter->itsLastPoint, FRM_CPoint(3, 3));    // local to the view
}

TEST_F(GridTest, AnAssignedGridTakesTheSettingsAndKeepsItsOwnViews)
{
    // Everything a caller can read of a grid's settings.
    auto settings = [](FRM_CFixedGrid* g) {
        return std::make_tuple(g->GetFrame(), g->GetNumRows(), g->GetNumCols(), g->GetWidth(0),
                               g->GetHeight(0), g->GetSizingPolicy(), g->GetPlacement(),
                               g->GetPlacementOffset(), g->IsClipping(), g->IsGridVisible(),
                               g->DrawsVertical(), g->DrawsHorizontal(), g->IsSnapping());
    };
    // Every setting differs from the target's.
    auto* source = new FRM_CFixedGrid(itsWindow, FRM_CRect(100, 100, 161, 131), 3, 3);
    source->IFixedGrid(0, FRM_CGrid::BOTTOMRIGHT, 0, FRM_CGrid::ADJUSTCellNumber, 1, 0);
    source->SetPlacementOffset(FRM_CPoint(3, 2));
    source->SetVerticalDrawing(0);
    source->SetHorizontalDrawing(0);
    source->SetSnapping(0);
    auto* theirs = new FRM_CView(source, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("t"));
    source->Insert(theirs, 1, 1);
    const auto wanted = settings(source);

    auto* target = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 41, 41), 2, 2);
    auto* mine = new FRM_CView(target, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("m"));
    target->Insert(mine, 0, 0);
    *target = *source;
    EXPECT_EQ(settings(target), wanted);
    EXPECT_EQ(settings(source), wanted);
    EXPECT_EQ(target->GetContents(0, 0), mine);
    EXPECT_EQ(target->GetContents(1, 1), nullptr) << "the other's views stay the other's";
    EXPECT_EQ(source->GetContents(1, 1), theirs);

    *target = *target;
    EXPECT_EQ(settings(target), wanted);
    delete source;    // the assigned grid must not name the views that went with it
    target->SetSnapping(1);
    // Snapping was turned off by the assignment, so it has to be turned back on before DoPlaceView
    // places the view.
    target->DoPlaceView();
    EXPECT_EQ(target->GetContents(0, 0), mine);
    // The copied frame gives cells of 60 / 3 = 20 by 30 / 3 = 10. The 5 x 5 view goes to the
    // bottom right less the offset (3, 2): right 17, bottom 8.
    EXPECT_EQ(mine->GetFrame(), FRM_CRect(12, 3, 17, 8)) << "bottom right of the 20 x 10 cell";
}

TEST_F(GridTest, SnappingOffLeavesViewsWhereTheyArePut)
{
    // 2 rows and 4 columns of 10 x 10 cells.
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 41, 21), 2, 4);
    grid->SetSnapping(0);
    auto* view = new FRM_CView(grid, FRM_CRect(3, 4, 8, 9), FRM_CStringRW("v"));
    grid->Insert(view, 1, 2);
    // With snapping off, a new placement does not move the view.
    grid->SetPlacement(FRM_CGrid::BOTTOMRIGHT);
    EXPECT_EQ(view->GetFrame(), FRM_CRect(3, 4, 8, 9));
    EXPECT_EQ(grid->GetContents(1, 2), view);    // still filed under its cell

    // The window's selected view is the grid while snapping, the grid's own choice otherwise.
    grid->SetSelectedView(view);
    grid->SetSnapping(1);
    EXPECT_EQ(itsWindow->GetSelectedView(), grid);
    grid->SetSnapping(0);
    EXPECT_EQ(itsWindow->GetSelectedView(), view);

    grid->SetSnapping(1);
    grid->DoPlaceView();
    // The view in cell (1, 2), which spans 20 to 30 across and 10 to 20 down, goes to the bottom
    // right: (25, 15, 30, 20).
    EXPECT_EQ(view->GetFrame(), FRM_CRect(25, 15, 30, 20));
}

TEST_F(GridTest, AdjustCellsFitsTheCellsToTheViews)
{
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 41, 21), 2, 4);
    // With no views in the grid, the cells keep their width of 10.
    grid->AdjustCells(FRM_CGrid::MAXIMIZE);    // no views: nothing to fit
    EXPECT_EQ(grid->GetWidth(0), 10);
    auto* wide = new FRM_CView(grid, FRM_CRect(0, 0, 14, 4), FRM_CStringRW("w"));
    auto* tall = new FRM_CView(grid, FRM_CRect(0, 0, 8, 6), FRM_CStringRW("t"));
    grid->Insert(wide, 0, 0);
    grid->Insert(tall, 1, 3);
    struct Case {
        const char* why;
        FRM_CGrid::ADJUST mode;
        float width, height;
        FRM_CRect tallFrame;
    };
    // MAXIMIZE takes the widest width (14) and the tallest height (6). The tall view's cell (1, 3)
    // then starts at (42, 6). MINIMIZE takes 8 and 4, so the same cell starts at (24, 4).
    const Case cases[] = {{"largest view", FRM_CGrid::MAXIMIZE, 14, 6, FRM_CRect(42, 6, 50, 12)},
                          {"smallest view", FRM_CGrid::MINIMIZE, 8, 4, FRM_CRect(24, 4, 32, 10)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        grid->AdjustCells(c.mode);
        EXPECT_EQ(grid->GetWidth(0), c.width);
        EXPECT_EQ(grid->GetHeight(0), c.height);
        // The frame follows the cells, one pixel wider than 4 of them.
        EXPECT_EQ(grid->GetFrame().Width(), 4 * c.width + 1);
        EXPECT_EQ(tall->GetFrame(), c.tallFrame);    // placed again in its cell
    }
}

TEST_F(GridTest, ClearDestroysEveryViewAndEmptiesTheCells)
{
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 41, 21), 2, 4);
    grid->Insert(new FRM_CView(grid, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("a")), 0, 0);
    grid->Insert(new FRM_CView(grid, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("b")), 1, 3);
    // This view sits in no cell, yet the count of 0 below shows that DoClear removes it too.
    new FRM_CView(grid, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("loose"));    // in no cell
    grid->DoClear();
    EXPECT_EQ(grid->GetNumViews(), 0);
    EXPECT_EQ(grid->GetContents(0, 0), nullptr);
    EXPECT_EQ(grid->GetContents(1, 3), nullptr);
    auto* again = new FRM_CView(grid, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("c"));
    grid->Insert(again, 0, 0);    // the cell takes a new view
    EXPECT_EQ(grid->GetContents(0, 0), again);
}

TEST_F(GridTest, LinesFollowTheGridsDrawingSettings)
{
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 41, 21), 2, 4);
    WINDOW handle = itsWindow->GetVKOWindow();
    struct Case {
        const char* why;
        short visible, vertical, horizontal;
        std::size_t lines;
    };
    // 4 columns give 3 inner vertical lines and 2 rows give 1 inner horizontal line. The frame's
    // rectangle is drawn every time, even when the grid is hidden.
    const Case cases[] = {{"frame and every line", 1, 1, 1, 3 + 1},
                          {"rows only", 1, 0, 1, 1},
                          {"columns only", 1, 1, 0, 3},
                          {"grid hidden: the frame alone", 0, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.visible ? grid->ShowGrid() : grid->HideGrid();
        grid->SetVerticalDrawing(c.vertical);
        grid->SetHorizontalDrawing(c.horizontal);
        vkov_debug_draw_log_clear(handle);
        // Draws the grid over its whole frame in global coordinates.
        grid->Draw(grid->GetGlobalFrame());
        EXPECT_EQ(LogArgs(handle, "draw_line").size(), c.lines);
        EXPECT_EQ(LogArgs(handle, "draw_rect").size(), 1u);
    }
}

TEST_F(GridTest, WithoutClippingAViewIsHitBeyondItsCell)
{
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 41, 21), 2, 4);
    auto* counter = new PressCounter(grid);
    // At 15 wide the view reaches past its 10-wide cell into column 1.
    counter->DoSize(FRM_CRect(0, 0, 15, 5));    // overhangs into column 1
    grid->Insert(counter, 0, 0);
    struct Case {
        const char* why;
        short clipping;
        int presses;
    };
    const Case cases[] = {{"clipped to its cell", 1, 0}, {"not clipped", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        grid->SetClipping(c.clipping);
        counter->itsPresses = 0;
        // (12, 2) lies in column 1, over the part of the view that overhangs its cell.
        itsWindow->DoMouseDown(FRM_CPoint(12, 2), 1, 0, 0);
        EXPECT_EQ(counter->itsPresses, c.presses);
    }
}

TEST_F(GridTest, MisuseIsReportedByTheGrid)
{
    // Collects the reports raised while it is alive; Take hands them over.
    FrmErrorCapture capture;
    auto* grid = new FRM_CFixedGrid(itsWindow, FRM_CRect(0, 0, 21, 21), 2, 2);
    auto* outsider = new FRM_CView(itsWindow, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("o"));
    auto* member = new FRM_CView(grid, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("m"));
    int row = 0;
    // Nine misuse calls follow, and nine codes are expected, each coming from the grid's cgrid
    // reports.
    grid->Insert(nullptr, 0, 0);
    grid->Insert(outsider, 0, 0);
    grid->Insert(nullptr);
    grid->PlaceView(nullptr, 0, 0);
    grid->GetPosition(member, &row, nullptr);
    grid->GetPosition(FRM_CRect(), nullptr, &row);
    grid->Insert(member, 2, 0);
    grid->Replace(member, 0, 2);
    grid->Remove(-1, 0);
    std::vector<long> codes;
    for (const FrmReport& report : capture.Take()) {
        EXPECT_EQ(report.file, "cgrid");
        codes.push_back(report.code);
    }
    EXPECT_EQ(codes, (std::vector<long>{700, 701, 702, 703, 705, 706, 707, 708, 709}));
    // An out-of-range cell reads as empty.
    EXPECT_EQ(grid->GetContents(-1, 0), nullptr);
}

} // namespace
