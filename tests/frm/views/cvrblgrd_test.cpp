// Tests of the variable grid: defaults from the region, sizing single columns under both
// policies, the row boundaries, inserting columns, column geometry against a plain list,
// fitting rows and cells to their views, forgetting sizes, new counts, raised minimums, stored
// sizes that never go below zero, and the misuse reports.
#include "frm/views/cvrblgrd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "tests/frm/support/frm_error_capture.h"

namespace {

class VariableGridTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The window is 400 by 300, large enough that every grid the tests build fits inside it.
        itsWindow = NewWindow("grid", 400, 300);
    }
    FRM_CWindow* itsWindow = nullptr;
};

TEST_F(VariableGridTest, DefaultsComeFromTheRegion)
{
    // The grid is built from a 101 by 61 region with 3 rows and 4 columns. One pixel is kept for
    // the closing line, so the defaults are (101 - 1) / 4 = 25 wide and (61 - 1) / 3 = 20 high.
    auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
    EXPECT_EQ(grid->GetDefaultWidth(), 25);
    EXPECT_EQ(grid->GetDefaultHeight(), 20);
    // With row 1 at 30, the rows span 0..20, 20..50 and 50..70.
    grid->SizeRow(1, 30);
    struct Case {
        const char* why;
        float v;
        int row;
    };
    // A boundary belongs to the row below it, so 50 is row 2 while 49.9 is still row 1. The value
    // 70, the end of the last row, and anything above 0 both give -1.
    const Case cases[] = {{"inside the first row", 19.9F, 0},
                          {"on the boundary of rows 1 and 2", 50, 2},
                          {"in the tall row", 49.9F, 1},
                          {"past the last row", 70, -1},
                          {"above the grid", -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(grid->GetRow(c.v), c.row);
    }
    // GetCellSize takes the row first and then the column. Cell (2, 1) starts at column 1's left
    // of 25 and row 2's top of 50. A row past the last one gives an empty rectangle.
    EXPECT_EQ(grid->GetCellSize(2, 1), FRM_CRect(25, 50, 50, 70));
    EXPECT_EQ(grid->GetCellSize(3, 0), FRM_CRect(0, 0, 0, 0));
}

TEST_F(VariableGridTest, AGridFromAPointAndItsInitialiser)
{
    // The arguments after the point are the cell height 20, the cell width 30, 0 rows and 4
    // columns. The zero row count is raised to one.
    auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CPoint(5, 5), 20, 30, 0, 4);
    EXPECT_EQ(grid->GetNumRows(), 1) << "at least one row";
    EXPECT_EQ(grid->GetNumCols(), 4);
    EXPECT_EQ(grid->GetDefaultWidth(), 30);
    EXPECT_EQ(grid->GetDefaultHeight(), 20);
    EXPECT_EQ(grid->GetFrame(), FRM_CRect(5, 5, 126, 26)) << "the cells and one pixel more";
    // The cell rectangles are relative to the grid itself, not to its frame at (5, 5): column 3
    // starts at 3 * 30 = 90.
    EXPECT_EQ(grid->GetCellSize(0, 3), FRM_CRect(90, 0, 120, 20));

    // The arguments set, in order, clipping, placement, grid lines shown, sizing policy,
    // visibility and glue. The getters below read each one back.
    EXPECT_EQ(grid->IVariableGrid(1, FRM_CGrid::TOPRIGHT, 1, FRM_CGrid::ADJUSTCellNumber, 0,
                                  0x0F),
              1);
    EXPECT_EQ(grid->IsClipping(), 1);
    EXPECT_EQ(grid->GetPlacement(), FRM_CGrid::TOPRIGHT);
    EXPECT_EQ(grid->IsGridVisible(), 1);
    EXPECT_EQ(grid->GetSizingPolicy(), FRM_CGrid::ADJUSTCellNumber);
    EXPECT_EQ(grid->IsVisible(), 0);
    EXPECT_EQ(grid->GetGlue(), 0x0FUL);
}

TEST_F(VariableGridTest, SizingAColumnUnderEachPolicy)
{
    auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
    // A width below the 2-pixel minimum is stored as the minimum.
    grid->SizeCol(2, 1);    // below the minimum of 2 pixels
    EXPECT_EQ(grid->GetWidth(2), 2);

    // This grid uses the policy it starts with, under which sizing a column grows the frame. The
    // frame becomes 25 + 45 + 25 + 25 + 1 = 121, and the view in column 3 moves to 25 + 45 + 25 =
    // 95.
    auto* growing = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
    auto* view = new FRM_CView(growing, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("v"));
    growing->Insert(view, 0, 3);
    growing->SizeCol(1, 45);
    EXPECT_EQ(growing->GetFrame().Width(), 121);    // the frame follows the cells
    EXPECT_EQ(view->GetFrame().Left(), 95);         // and the views are placed again

    auto* keeping = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
    // Under ADJUSTDefaultCellSize the frame keeps its width, and the unsized columns share
    // whatever is left after the sized ones.
    keeping->SetCellSizingPolicy(FRM_CVariableGrid::ADJUSTDefaultCellSize);
    keeping->SizeCol(1, 40);
    EXPECT_EQ(keeping->GetFrame().Width(), 101);
    EXPECT_EQ(keeping->GetDefaultWidth(), 20);      // (101 - 1 - 40) / 3
    keeping->SizeCol(0, 95);                        // leaves no room for the unsized columns
    EXPECT_EQ(keeping->GetDefaultWidth(), 2);
    // Overflow (2 * 2 + 40 + 95 + 1) - 101 = 39 is taken from the two sized columns alike.
    EXPECT_EQ(keeping->GetWidth(0), 75.5F);
    // Each sized column gives up 19.5, so the widths again add up to the frame: 2 * 2 + 75.5 +
    // 20.5 + 1 = 101.
    EXPECT_EQ(keeping->GetWidth(1), 20.5F);
}

TEST_F(VariableGridTest, StoredSizesNeverGoBelowZero)
{
    auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 1, 2);
    grid->SetCellSizingPolicy(FRM_CVariableGrid::ADJUSTDefaultCellSize);
    grid->SizeCol(0, 10);
    grid->SizeCol(1, 10);
    // The qualified call runs the base view's Size directly, skipping the grid's own version. The
    // grid's sizes are then brought in line only by the ResetWidth that follows.
    grid->FRM_CView::Size(FRM_CRect(0, 0, 0, 61));    // no room even for the closing line
    // Taking the overflow from both columns alike would leave each at 10 - 10.5 = -0.5. The stored
    // sizes stop at 0 instead.
    grid->ResetWidth();
    EXPECT_EQ(grid->GetWidth(0), 0);
    EXPECT_EQ(grid->GetWidth(1), 0);
}

TEST_F(VariableGridTest, ShiftingColumnsMovesSizesAndViews)
{
    auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
    auto* view = new FRM_CView(grid, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("v"));
    grid->Insert(view, 0, 1);
    grid->SizeCol(1, 50);
    // Two default columns are inserted before column 1, so the count goes from 4 to 6. The sized
    // column moves to index 3 and its view moves with it, now placed at 25 + 25 + 25 = 75.
    grid->ShiftColumns(1, 2);
    EXPECT_EQ(grid->GetNumCols(), 6);
    EXPECT_EQ(grid->GetWidth(3), 50);
    EXPECT_EQ(grid->GetWidth(1), 25);
    EXPECT_EQ(grid->GetWidth(2), 25);
    EXPECT_EQ(grid->GetContents(0, 3), view);
    EXPECT_EQ(grid->GetContents(0, 1), nullptr);
    EXPECT_EQ(view->GetFrame().Left(), 75);
}

// Column geometry against a plain list of widths over random sizing and column insertion, with
// the frame following the cells.
TEST_F(VariableGridTest, ColumnsAgreeWithAPlainListOfWidths)
{
    for (unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // This returns an index from 0 to n - 1, drawn from the seeded engine so that a failure
        // can be repeated.
        auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
        // The plain list models the grid. The policy is left at its default, so new and unsized
        // columns stay 25 wide and the frame grows around them.
        std::vector<float> widths(4, 25);
        for (int step = 0; step < 60; ++step) {
            const int column = pick(static_cast<int>(widths.size()));
            // About one step in three inserts between 0 and 2 columns; a count of 0 leaves the
            // grid as it is. The other steps size one column.
            if (pick(3) == 0) {
                const int count = pick(3);
                grid->ShiftColumns(column, count);
                widths.insert(widths.begin() + column, static_cast<std::size_t>(count), 25.0F);
            } else {
                const float width = static_cast<float>(pick(40));    // below 2 takes the minimum
                grid->SizeCol(column, width);
                // The model stores the minimum of 2 just as the grid does, so widths 0 and 1
                // become 2.
                widths[static_cast<std::size_t>(column)] = std::max(width, 2.0F);
            }
            ASSERT_EQ(grid->GetNumCols(), static_cast<int>(widths.size()));
            float left = 0;
            for (std::size_t c = 0; c < widths.size(); ++c) {
                const int index = static_cast<int>(c);
                ASSERT_EQ(grid->GetCellSize(0, index), FRM_CRect(left, 0, left + widths[c], 20));
                if (widths[c] > 0) {
                    // Both the left edge and half a pixel before the right edge must map to this
                    // column, which tests both ends of the column's span.
                    ASSERT_EQ(grid->GetCol(left), index);
                    ASSERT_EQ(grid->GetCol(left + widths[c] - 0.5F), index);
                }
                left += widths[c];
            }
            ASSERT_EQ(grid->GetCol(left), -1);
            // The frame is always the sum of the columns plus the one-pixel closing line.
            ASSERT_EQ(grid->GetFrame().Width(), left + 1);
        }
    }
}

TEST_F(VariableGridTest, RowsFitTheirViews)
{
    auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
    auto* small = new FRM_CView(grid, FRM_CRect(0, 0, 5, 8), FRM_CStringRW("s"));
    auto* tall = new FRM_CView(grid, FRM_CRect(0, 0, 5, 14), FRM_CStringRW("t"));
    // Both views sit in row 1, in columns 0 and 2, with heights 8 and 14.
    grid->Insert(small, 1, 0);
    grid->Insert(tall, 1, 2);
    // MAXIMIZE fits the row to its tallest view and MINIMIZE to its shortest one.
    grid->AdjustRow(1, FRM_CGrid::MAXIMIZE);
    EXPECT_EQ(grid->GetHeight(1), 14);
    grid->AdjustRow(1, FRM_CGrid::MINIMIZE);
    EXPECT_EQ(grid->GetHeight(1), 8);
    grid->AdjustRow(2, FRM_CGrid::MAXIMIZE);    // an empty row keeps its size
    EXPECT_EQ(grid->GetHeight(2), 20);
}

TEST_F(VariableGridTest, ForgettingSizesGivesTheRestBackToTheDefaults)
{
    auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
    auto* view = new FRM_CView(grid, FRM_CRect(0, 0, 5, 5), FRM_CStringRW("v"));
    grid->Insert(view, 2, 3);
    grid->SizeCol(1, 45);    // the frame grows to 121 wide
    grid->SizeRow(0, 30);    // and to 71 high
    // The frame height is 30 + 20 + 20 + 1 = 71.
    ASSERT_EQ(grid->GetFrame(), FRM_CRect(0, 0, 121, 71));

    grid->ResetColumns();    // every column unsized: they share the frame's width
    // Every column is unsized now, so they share the frame: (121 - 1) / 4 = 30. The view in column
    // 3 moves to 3 * 30 = 90.
    EXPECT_EQ(grid->GetWidth(1), 30);
    EXPECT_EQ(grid->GetDefaultWidth(), 30);
    EXPECT_EQ(grid->GetHeight(0), 30);    // rows untouched
    EXPECT_EQ(view->GetFrame().Left(), 90);

    grid->ResetRows();
    // The frame is kept, so the three rows share its height: (71 - 1) / 3.
    EXPECT_FLOAT_EQ(grid->GetHeight(0), 70.0F / 3);
    EXPECT_EQ(grid->GetFrame(), FRM_CRect(0, 0, 121, 71));

    // Fitting the cells to the views forgets every size first.
    grid->SizeCol(0, 60);
    auto* tall = new FRM_CView(grid, FRM_CRect(0, 0, 8, 6), FRM_CStringRW("t"));
    grid->Insert(tall, 0, 0);
    grid->AdjustCells(FRM_CGrid::MAXIMIZE);
    // The 60 given to column 0 is forgotten, and the column takes the width 8 of its view.
    EXPECT_EQ(grid->GetWidth(0), 8);
    EXPECT_EQ(grid->GetHeight(1), 6);
    EXPECT_EQ(grid->GetFrame(), FRM_CRect(0, 0, 33, 19));
}

TEST_F(VariableGridTest, NewCountsResizeTheFrameOrTheDefaults)
{
    struct Case {
        const char* why;
        short willResize;
        float frameWidth, defaultWidth;
    };
    const Case cases[] = {{"the frame grows to five default columns", 1, 126, 25},
                          {"the frame stays and five columns share it", 0, 101, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
        // The arguments are the new column count, the new row count, and whether the frame may
        // resize. If it may, the columns keep 25 and the frame becomes 5 * 25 + 1 = 126. If not,
        // five columns share the old frame: (101 - 1) / 5 = 20.
        grid->SetNumCells(5, 3, c.willResize);
        EXPECT_EQ(grid->GetNumCols(), 5);
        EXPECT_EQ(grid->GetFrame().Width(), c.frameWidth);
        EXPECT_EQ(grid->GetDefaultWidth(), c.defaultWidth);
    }
}

TEST_F(VariableGridTest, ARaisedMinimumShrinksTheSizedColumns)
{
    auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
    grid->SetCellSizingPolicy(FRM_CVariableGrid::ADJUSTDefaultCellSize);
    grid->SizeCol(0, 40);
    ASSERT_EQ(grid->GetDefaultWidth(), 20);    // (101 - 1 - 40) / 3
    grid->SetMinimumDefaultCellSize(22, 2);
    float width = 0;
    float height = 0;
    grid->GetMinimumDefaultCellSize(&width, &height);
    EXPECT_EQ(width, 22);
    EXPECT_EQ(height, 2);
    // The unsized columns take the minimum; the overflow (3 * 22 + 40 + 1) - 101 = 6 comes off
    // the sized column, and the frame keeps its width.
    EXPECT_EQ(grid->GetDefaultWidth(), 22);
    // The sized column loses the overflow of 6: 40 - 6 = 34, and 3 * 22 + 34 + 1 = 101.
    EXPECT_EQ(grid->GetWidth(0), 34);
    EXPECT_EQ(grid->GetFrame().Width(), 101);
    EXPECT_EQ(grid->GetDefaultHeight(), 20);    // above its new minimum: unchanged
}

// An assigned grid takes the other's cells, stored sizes, policy and minimum, forgets its own
// sizes, and changes apart from the other afterwards.
TEST_F(VariableGridTest, AnAssignedGridTakesTheSizesAndThePolicy)
{
    // After this setup the source's unsized columns are 20 and its unsized rows are (61 - 1 - 30)
    // / 2 = 15.
    auto* source = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
    source->SetCellSizingPolicy(FRM_CVariableGrid::ADJUSTDefaultCellSize);
    source->SizeCol(0, 40);
    source->SizeRow(2, 30);
    source->SetMinimumDefaultCellSize(4, 3);
    auto* target = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 200, 100), 2, 2);
    target->SizeRow(0, 50);

    *target = *source;
    EXPECT_EQ(target->GetFrame(), FRM_CRect(0, 0, 101, 61));
    EXPECT_EQ(target->GetNumCols(), 4);
    EXPECT_EQ(target->GetCellSizingPolicy(), FRM_CVariableGrid::ADJUSTDefaultCellSize);
    float width = 0;
    float height = 0;
    target->GetMinimumDefaultCellSize(&width, &height);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    struct Case {
        const char* why;
        float got, expected;
    };
    // The array is filled once, after the assignment, so each value is read from the grid as it
    // stood then.
    const Case cases[] = {{"the sized column", target->GetWidth(0), 40},
                          {"an unsized column", target->GetWidth(1), 20},
                          {"the sized row", target->GetHeight(2), 30},
                          {"its own sized row is forgotten", target->GetHeight(0), 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.got, c.expected);
    }

    // Under the copied policy a new column size keeps the frame and shrinks the defaults.
    target->SizeCol(1, 30);
    EXPECT_EQ(target->GetFrame().Width(), 101);
    // The frame stays 101, so the two unsized columns share (101 - 1 - 40 - 30) / 2 = 15.
    EXPECT_EQ(target->GetDefaultWidth(), 15);
    EXPECT_EQ(source->GetWidth(1), 20) << "the source keeps its sizes";
}

TEST_F(VariableGridTest, NegativeShiftsAndMinimumsAreReported)
{
    // The capture collects the framework's misuse reports, so they can be checked in order with
    // their codes and the file that raised them.
    FrmErrorCapture capture;
    auto* grid = new FRM_CVariableGrid(itsWindow, FRM_CRect(0, 0, 101, 61), 3, 4);
    grid->ShiftColumns(0, -1);
    grid->SetMinimumDefaultCellSize(-1, 2);
    const std::vector<FrmReport> reports = capture.Take();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].code, 725);
    EXPECT_EQ(reports[1].code, 726);
    EXPECT_EQ(reports[0].file, "cvrblgrd");
    // The negative shift is reported and changes nothing, so the grid keeps its 4 columns.
    EXPECT_EQ(grid->GetNumCols(), 4);
}

} // namespace
