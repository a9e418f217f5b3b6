// Tests of the list box in a real window: lines and grid rows kept aligned through inserts,
// replacements and removals, selection by click, drag and first letter over 10,000 lines,
// half-line trimming, data commands, and the pointer trap released on every path.
#include "frm/views/clistbox.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/core/ctdivalue.h"
#include "frm/runtime/cnav.h"
#include "frm/views/cfxdgrid.h"
#include "frm/views/ctext.h"
#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "tests/frm/support/frm_error_capture.h"
#include "frm/runtime/cglblcls.h"
#include "vkobase/surface_debug.h"
#include "vkobase/win.h"
#include "tests/support/screenshot_file.h"

namespace {

// Each list test works in a fresh 400 x 300 window.
class ListBoxTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = NewWindow("list", 400, 300);
    }

    // The list sits at (10, 10) and is 200 wide. Commands 7001 and 7002 are the ones a click and a
    // double click send (see ClicksSendTheirCommandsOnlyOnALine). Lines are appended one at a time
    // by inserting at the current count.
    FRM_CListBox* NewList(const std::vector<std::string>& lines, float height = 120)
    {
        auto* list = new FRM_CListBox(itsWindow, FRM_CRect(10, 10, 210, 10 + height));
        list->IListBox(nullptr, 0, 1, 0, 7001, 7002, 1, 0);
        for (const std::string& line : lines)
            list->InsertLine(FRM_CStringRW(line.c_str()), list->GetNumberOfLines(), 0);
        return list;
    }

    // The lines as the item list has them; each must sit in the grid row of its index.
    static std::vector<std::string> Lines(FRM_CListBox* list)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < list->GetNumberOfLines(); ++i) {
            lines.push_back(list->GetLine(i).data());
            FRM_CView* inRow = list->GetGrid()->GetContents(i, 0);
            // Each grid row must hold a view titled with the line of the same index, so the list
            // and grid stay aligned.
            EXPECT_TRUE(inRow != nullptr && inRow->GetTitle() == list->GetLine(i)) << "row " << i;
        }
        // The grid always keeps at least one row, even when the list has no lines.
        EXPECT_EQ(list->GetGrid()->GetNumRows(), std::max(list->GetNumberOfLines(), 1));
        return lines;
    }

    // A point in the list box's local coordinates on line i (content coordinates).
    static FRM_CPoint OnLine(FRM_CListBox* list, int i)
    {
        const float row = list->GetGrid()->GetHeight(0);
        return FRM_CPoint(5, list->GetGrid()->GetFrame().Top() + row * static_cast<float>(i) + row / 2);
    }

    FRM_CWindow* itsWindow = nullptr;
};

TEST_F(ListBoxTest, AListFillingAWindowAndCopiesWithoutLines)
{
    FRM_CWindow* window = NewWindow("whole", 250, 180);
    auto* whole = new FRM_CListBox(window, 250, 2000);
    // This constructor makes the list fill the window's local frame with every glue bit set.
    EXPECT_EQ(whole->GetFrame(), window->GetLocalFrame());
    EXPECT_EQ(whole->GetGlue(), 0xFFFFFFFFUL);
    whole->InsertLine(FRM_CStringRW("one"), 0, 0);
    whole->InsertLine(FRM_CStringRW("two"), 1, 0);
    EXPECT_EQ(Lines(whole), (std::vector<std::string>{"one", "two"}));

    FRM_CListBox* list = NewList({"alpha", "beta"});
    list->SetCommand(8001);
    list->SetDoubleCommand(8002);
    list->SelfAdjustHeight(1);
    // The copy and the assigned list take the commands and the self-adjust setting, but the lines
    // are not copied.
    auto* copy = new FRM_CListBox(*list);
    auto* assigned = NewList({"x", "y", "z"});
    *assigned = *list;
    for (FRM_CListBox* other : {copy, assigned}) {
        SCOPED_TRACE(other == copy ? "copy" : "assigned");
        EXPECT_EQ(other->GetCommand(), 8001);
        EXPECT_EQ(other->GetDoubleCommand(), 8002);
        EXPECT_EQ(other->IsHeightSelfAdjusted(), 1);
    }
    // The copy starts with no lines yet still has its single grid row, which Lines checks.
    EXPECT_EQ(Lines(copy), std::vector<std::string>{}) << "no lines are copied";
    copy->InsertLine(FRM_CStringRW("gamma"), 0, 0);
    EXPECT_EQ(Lines(copy), std::vector<std::string>{"gamma"});
    EXPECT_EQ(Lines(assigned), (std::vector<std::string>{"x", "y", "z"})) << "its own lines stay";
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"alpha", "beta"}));
}

TEST_F(ListBoxTest, InsertReplaceAppendAndRemoveKeepLinesAndRowsAligned)
{
    struct Case {
        const char* why;
        int position;
        short replace;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"insert at the front", 0, 0, {"new", "a", "b", "c"}},
        {"insert in the middle", 2, 0, {"a", "b", "new", "c"}},
        {"replace", 1, 1, {"a", "new", "c"}},
        {"append at the count", 3, 0, {"a", "b", "c", "new"}},
        {"far past the end appends as the next line", 40, 0, {"a", "b", "c", "new"}},
        {"a negative position is ignored", -1, 0, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FRM_CListBox* list = NewList({"a", "b", "c"});
        list->InsertLine(FRM_CStringRW("new"), c.position, c.replace);
        EXPECT_EQ(Lines(list), c.expected);
        list->RemoveLine(0);
        EXPECT_EQ(Lines(list), std::vector<std::string>(c.expected.begin() + 1, c.expected.end()));
        delete list;
    }
}

TEST_F(ListBoxTest, RemovingTheSelectedLineClearsTheSelectionAndOutOfRangeIsIgnored)
{
    FRM_CListBox* list = NewList({"alpha", "beta", "gamma"});
    list->SelectLine(1, 1);
    EXPECT_EQ(list->GetSelectedLine(), 1);
    // Out-of-range removals and selections below must stay silent, which the empty report list
    // checks.
    FrmErrorCapture errors;
    list->RemoveLine(7);
    list->RemoveLine(-1);
    list->SelectLine(9, 1);
    EXPECT_EQ(list->GetSelectedLine(), -1) << "selecting no line still deselects";
    list->SelectLine(1, 1);
    // Removing the selected line leaves no selection rather than moving it to a neighbour.
    list->RemoveLine(1);
    EXPECT_EQ(list->GetSelectedLine(), -1);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"alpha", "gamma"}));
    EXPECT_TRUE(errors.Reports().empty());
    // An index out of range gives an empty string. The text overload returns the index of the
    // line, or -1 if none matches.
    EXPECT_EQ(list->GetLine(5), FRM_CStringRW());
    EXPECT_EQ(list->GetLine(FRM_CStringRW("gamma")), 1);
    EXPECT_EQ(list->GetLine(FRM_CStringRW("beta")), -1);
}

TEST_F(ListBoxTest, ATypedLetterSelectsTheFirstLineStartingWithItInEitherCase)
{
    FRM_CListBox* list = NewList({"apple", "Banana", "berry", "cherry", "Bean"});
    struct Case {
        std::uint16_t typed;
        int selected;
    };
    // The search is case-blind and starts from the top: 'b' and 'B' both find "Banana" at 1 before
    // "berry" and "Bean". 'z' matches nothing and leaves 3 selected.
    const Case cases[] = {
        {'b', 1}, {'B', 1}, {'c', 3}, {'C', 3}, {'z', 3}, {'A', 0},
    };
    for (const Case& c : cases) {
        list->Key(FRM_CKey(c.typed, 0, 0, 0, 0));
        EXPECT_EQ(list->GetSelectedLine(), c.selected) << static_cast<char>(c.typed);
    }
    list->Key(FRM_CKey(FRM_CKey::kVirtual, VKO_KEY_DOWN));
    EXPECT_EQ(list->GetSelectedLine(), 0) << "arrows do not move the selection";
}

TEST_F(ListBoxTest, TrimmingLeavesNoPartialLine)
{
    FRM_CListBox* list = NewList({"one", "two"});
    const int row = static_cast<int>(list->GetGrid()->GetHeight(0));
    ASSERT_GT(row, 0);
    list->SelfAdjustHeight(1);
    EXPECT_EQ(list->IsHeightSelfAdjusted(), 1);
    // The test expects height - (height % row + 1). With rows 16 high, 100 becomes 95, and an
    // exact 6 rows, 96, becomes 95.
    for (int height : {100, 6 * row, 6 * row + 1, 3 * row - 1}) {
        list->Size(FRM_CRect(10, 10, 210, 10 + static_cast<float>(height)));
        EXPECT_EQ(list->GetFrame().Height(), static_cast<float>(height - (height % row + 1)))
            << height;
    }
    list->SelfAdjustHeight(0);
    // With self-adjustment off, the requested 100 is kept as it is.
    list->Size(FRM_CRect(10, 10, 210, 110));
    EXPECT_EQ(list->GetFrame().Height(), 100);
}

TEST_F(ListBoxTest, DraggingOverTenThousandLinesSelectsAndScrollsLineByLine)
{
    std::string texts;
    for (int i = 0; i < 10000; ++i)
        texts += "line " + std::to_string(i) + ",";
    // One comma-separated string gives one line per item. The trailing comma adds no empty line,
    // so the count is exactly 10,000.
    const FRM_CStringCollection items{FRM_CStringRW(texts.c_str())};
    auto* list = new FRM_CListBox(itsWindow, FRM_CRect(10, 10, 210, 110));
    list->IListBox(&items, 0, 1, 0, 7001, 7002, 1, 0);
    ASSERT_EQ(list->GetNumberOfLines(), 10000);
    EXPECT_EQ(list->GetLine(9999), FRM_CStringRW("line 9999"));
    const float row = list->GetGrid()->GetHeight(0);

    // Pressing on a line selects it and traps the pointer, both in the view and at the toolkit
    // level in the window.
    list->MouseDown(OnLine(list, 2), 1, 0, 0);
    EXPECT_EQ(list->GetSelectedLine(), 2);
    EXPECT_EQ(itsWindow->GetTrappedView(), list);
    EXPECT_EQ(vkov_win_get_pointer_trap(), itsWindow->GetVKOWindow());

    // Below the inner frame: the line under the pointer's height, one line of scroll a move.
    const float below = list->GetInnerFrame().Height() + 30;
    for (int move = 1; move <= 3; ++move) {
        const FRM_CPoint origin = list->GetScrollingOrigin();
        // The origin's V grows more negative as the list scrolls, so subtracting it keeps the
        // point the same distance below the visible area on each move.
        list->MouseMove(FRM_CPoint(500, below - origin.V()), 1, 0, 0);
        EXPECT_FLOAT_EQ(list->GetScrollingOrigin().V(), origin.V() - row) << move;
    }
    EXPECT_GT(list->GetSelectedLine(), 2);
    // Releasing the button frees both traps.
    list->MouseUp(FRM_CPoint(0, 0), 1, 0, 0);
    EXPECT_EQ(itsWindow->GetTrappedView(), nullptr);
    EXPECT_EQ(vkov_win_get_pointer_trap(), nullptr);

    // Above the first line: the line before the selected one.
    list->SelectLine(5000, 1);
    EXPECT_EQ(list->GetSelectedLine(), 5000);
    list->MouseDown(OnLine(list, 5000), 1, 0, 0);
    // The point lies far above the grid, yet the selection moves back only one line, to 4999.
    list->MouseMove(FRM_CPoint(5, -list->GetGrid()->GetFrame().Top() - 500), 1, 0, 0);
    EXPECT_EQ(list->GetSelectedLine(), 4999);
    list->MouseUp(FRM_CPoint(0, 0), 1, 0, 0);

    list->Key(FRM_CKey('l', 0, 0, 0, 0));
    EXPECT_EQ(list->GetSelectedLine(), 0) << "the search starts at the first line";
    EXPECT_FLOAT_EQ(list->GetScrollingOrigin().V(), 0);
}

TEST_F(ListBoxTest, AListBoxDestroyedWhileDraggingReleasesThePointer)
{
    FRM_CListBox* list = NewList({"a", "b"});
    list->MouseDown(OnLine(list, 0), 1, 0, 0);
    ASSERT_EQ(vkov_win_get_pointer_trap(), itsWindow->GetVKOWindow());
    // Deleting the list while it holds the trap must release it, or the window would keep sending
    // pointer events to a deleted view.
    delete list;
    EXPECT_EQ(itsWindow->GetTrappedView(), nullptr);
    EXPECT_EQ(vkov_win_get_pointer_trap(), nullptr);
}

TEST_F(ListBoxTest, ClicksSendTheirCommandsOnlyOnALine)
{
    // The subclass records each command it receives, then passes it on so the list's own handling
    // still runs.
    class Recording : public FRM_CListBox {
    public:
        using FRM_CListBox::FRM_CListBox;
        void DoCommand(long theCommand, void* theData) override
        {
            itsCommands.push_back(theCommand);
            FRM_CListBox::DoCommand(theCommand, theData);
        }
        std::vector<long> itsCommands;
    };
    auto* list = new Recording(itsWindow, FRM_CRect(10, 10, 210, 210));
    list->IListBox(nullptr, 0, 1, 0, 7001, 7002, 1, 0);
    list->InsertLine(FRM_CStringRW("only"), 0, 0);
    list->MouseDouble(OnLine(list, 5), 1, 0, 0);
    list->MouseDown(OnLine(list, 5), 1, 0, 0);
    EXPECT_TRUE(list->itsCommands.empty()) << "empty space below the last line";
    EXPECT_EQ(list->GetSelectedLine(), -1);
    list->MouseDown(OnLine(list, 0), 1, 0, 0);
    list->MouseUp(OnLine(list, 0), 1, 0, 0);
    list->MouseDouble(OnLine(list, 0), 1, 0, 0);
    EXPECT_EQ(list->itsCommands, (std::vector<long>{7001, 7002}));
    EXPECT_EQ(list->GetSelectedLine(), 0);
}

TEST_F(ListBoxTest, DataCommandsFillClearAndMoveTheSelection)
{
    FRM_CListBox* list = NewList({"a", "b", "c", "d"});
    // Builds a list value of string values for the fill commands. The unique_ptr frees it after
    // the call that uses it.
    auto listOf = [list](const std::vector<std::string>& texts) {
        auto* value = new FRM_CTdiListValue(list, 20003);
        for (const std::string& text : texts)
            value->Append(new FRM_CTdiStringValue(FRM_CStringRW(text.c_str()), list, 20003));
        return std::unique_ptr<FRM_CTdiListValue>(value);
    };
    // Command 20007 replaces the contents, so two strings leave two of the four lines. Command
    // 20008 then appends.
    list->DoUpdateModel(0, 20007, listOf({"x", "y"}).get());
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"x", "y"})) << "a shorter fill truncates";
    list->DoUpdateModel(0, 20008, listOf({"z"}).get());
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"x", "y", "z"}));

    struct Step {
        long command;
        int selected;
    };
    const Step steps[] = {{20106, 0}, {20104, 1}, {20104, 2}, {20104, 2},
                          {20105, 1}, {20107, 2}, {20003, -1}};
    const FRM_CTdiIntegerValue none(0, list, 20003);
    for (const Step& step : steps) {
        list->DoUpdateModel(0, step.command, &none);
        EXPECT_EQ(list->GetSelectedLine(), step.selected) << step.command;
    }
    const FRM_CTdiStringValue byText(FRM_CStringRW("y"), list, 20003);
    // Command 20002 selects by the value's kind: a string finds the line with that text, an
    // integer selects that index.
    list->DoUpdateModel(0, 20002, &byText);
    EXPECT_EQ(list->GetSelectedLine(), 1);
    const FRM_CTdiIntegerValue byIndex(2, list, 20003);
    list->DoUpdateModel(0, 20002, &byIndex);
    EXPECT_EQ(list->GetSelectedLine(), 2);
    // Command 20006 removes every line.
    list->DoUpdateModel(0, 20006, &none);
    EXPECT_EQ(list->GetNumberOfLines(), 0);
}

} // namespace

namespace {

// A long list scrolled into its middle: the selected line is scrolled into view and drawn
// inverted, and nothing is drawn outside the box. Written as a PNG (to VKO_SCREENSHOT_DIR
// when set).
TEST_F(ListBoxTest, AScrolledLongListDrawsTheSelectedLineInvertedInsideItsBox)
{
    std::string texts;
    for (int i = 0; i < 2000; ++i)
        texts += "word " + std::to_string(i) + ",";
    const FRM_CStringCollection items{FRM_CStringRW(texts.c_str())};
    auto* list = new FRM_CListBox(itsWindow, FRM_CRect(20, 20, 220, 220));
    list->IListBox(&items, 0, 1, 0, 7001, 7002, 1, 0);
    list->SelectLine(1000, 1);
    // Pending events are handled before the full redraw, so the surface shows the state after
    // selecting.
    vkok_app_process_pending_events();
    itsWindow->DoDraw(FRM_CObjectRWC::GetG()->GetMAXRect());
    WINDOW handle = itsWindow->GetVKOWindow();

    // The row's global frame gives window coordinates to match the surface pixels.
    const FRM_CRect selected = list->GetGrid()->GetContents(1000, 0)->GetGlobalFrame();
    ASSERT_GT(selected.Top(), 20);
    ASSERT_LT(selected.Bottom(), 220);
    // (300, 100) lies right of the box, which ends at 220, so it samples the window's background.
    const unsigned background = vkov_debug_surface_pixel(handle, 300, 100) & 0xFFFFFF;
    const int middle = static_cast<int>((selected.Top() + selected.Bottom()) / 2);
    // Inverted: most of the line's start is dark (a single pixel may fall on a glyph's
    // stroke, which inverts to the background colour).
    const int left = static_cast<int>(selected.Left());
    int inverted = 0;
    // Of the 20 pixels from the line's left edge along its middle, more than 10 must differ from
    // the background.
    for (int x = left + 1; x <= left + 20; ++x)
        if ((vkov_debug_surface_pixel(handle, x, middle) & 0xFFFFFF) != background)
            ++inverted;
    EXPECT_GT(inverted, 10);
    // Twenty pixels up is inside the line above, which must show no inversion.
    EXPECT_EQ(vkov_debug_surface_pixel(handle, static_cast<int>(selected.Left()) + 150, middle - 20) &
                  0xFFFFFF,
              background) << "the line above is not selected";
    // Rows 221, 240 and 260 lie below the box's bottom at 220. Any drawing there would have leaked
    // outside the box.
    for (int y : {221, 240, 260})
        EXPECT_EQ(vkov_debug_surface_pixel(handle, 40, y) & 0xFFFFFF, background) << y;

    // The PNG goes to VKO_SCREENSHOT_DIR when that is set.
    const test_support::ScreenshotFile png("frm_views_listbox.png");
    EXPECT_TRUE(vkov_debug_surface_write_png(handle, png.path().c_str()));
}

} // namespace

namespace {

// The thumb snaps to whole lines; without a line step there is nothing to snap to and no
// division by zero.
TEST_F(ListBoxTest, TheThumbSnapsToWholeLinesAndALineStepOfZeroTakesItAsItIs)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i)
        lines.push_back("line " + std::to_string(i));
    FRM_CListBox* list = NewList(lines);
    const float row = list->GetGrid()->GetHeight(0);
    ASSERT_GT(row, 1);
    struct Case {
        const char* why;
        float line, position, expected;
    };
    // With a line step of one row, the thumb at two rows and a third snaps down to two whole rows.
    // With no line step, 37 is taken as it is.
    const Case cases[] = {
        {"two lines and a bit", row, 2 * row + row / 3, -2 * row},
        {"no line step", 0, 37, -37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        list->SetVIncrements(c.line, 50);
        // Thumb tracking alone does not scroll the list.
        list->VScroll(SC_THUMBTRACK, c.position);
        EXPECT_FLOAT_EQ(list->GetScrollingOrigin().V(), 0) << "no tracking: nothing happens";
        list->VScroll(SC_THUMB, c.position);
        // The result is compared after truncation, because the origin lands on whole pixels.
        EXPECT_FLOAT_EQ(list->GetScrollingOrigin().V(), std::trunc(c.expected));
        // The origin is reset so the next case starts from the top.
        list->SetScrollingOrigin(FRM_CPoint(0, 0));
    }
}

} // namespace
