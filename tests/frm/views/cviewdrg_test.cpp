// Tests of view drag sources and sinks in real windows: when a press and move start a drag,
// and which commands a sink sends its view with what record.
#include "frm/views/cviewdrg.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/runtime/cglblcls.h"
#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"

namespace {

// A view that notes the commands it gets with the record of each.
class Target : public FRM_CView {
public:
    using FRM_CView::FRM_CView;
    // Records one entry in each list per command, with the fields read back from the record. It
    // treats data as a CViewSinkData, so every command that reaches this view must carry such a
    // record.
    void DoCommand(long command, void* data) override
    {
        const auto* record = static_cast<const CViewSinkData*>(data);
        itsCommands.push_back(command);
        itsDragCommands.push_back(record->GetDragCommand());
        itsDragData.push_back(record->GetDragData());
        itsSinks.push_back(record->GetSink());
        itsButtons.push_back(record->GetMouseButton());
        itsShifts.push_back(record->IsShift());
        itsControls.push_back(record->IsControl());
    }
    // The lists run in parallel: entry i of each belongs to the i-th command received, so a test
    // can check a command together with the record that came with it.
    std::vector<long> itsCommands;
    std::vector<FRM_CViewSink*> itsSinks;
    std::vector<short> itsButtons;
    std::vector<short> itsShifts;
    std::vector<short> itsControls;
    std::vector<long> itsDragCommands;
    std::vector<void*> itsDragData;
};

class ViewDragTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = NewWindow("drag", 300, 200);
        // The task window is the frame of reference for drag points, so the fixture keeps it
        // beside the test's own window.
        itsTask = FRM_CObjectRWC::GetG()->GetTaskWin();
    }
    // A window point in the task window's coordinates, as drag handlers get them.
    FRM_CPoint InTask(float h, float v) const
    {
        // Tests give points in the window's coordinates, which match the view frames they build.
        // This moves them into the task window's coordinates, where the source and sink test them
        // against those frames.
        return FRM_CPoint(h, v).GetTranslated(itsWindow, itsTask);
    }

    FRM_CWindow* itsWindow = nullptr;
    FRM_CWindow* itsTask = nullptr;
};

TEST_F(ViewDragTest, DragStartsOnlyPastTheSensitivityAfterAPressInside)
{
    // The view spans 10..110 across and 10..60 down, so the press at (50, 30) falls inside it and
    // the press at (200, 150) falls outside.
    FRM_CView view(itsWindow, FRM_CRect(10, 10, 110, 60), FRM_CStringRW("source"));
    struct Case {
        const char* why;
        FRM_CPoint sensitivity;
        FRM_CPoint press;    // window coordinates
        FRM_CPoint move;     // from the press
        bool drags;
    };
    // Sensitivity is per axis, and a drag starts only once the movement on one axis exceeds that
    // axis's value. With (5, 2), a move of (0, 3) exceeds the 2 and drags, while (4, 0) stays
    // within the 5. A move of (-6, 0) drags, so the distance counts and not the sign. With zero
    // sensitivity, one unit is enough but no movement is not.
    const Case cases[] = {
        {"no sensitivity: one unit starts", {0, 0}, {50, 30}, {1, 0}, true},
        {"no sensitivity: no movement does not", {0, 0}, {50, 30}, {0, 0}, false},
        {"vertical past its 2", {5, 2}, {50, 30}, {0, 3}, true},
        {"horizontal within its 5", {5, 2}, {50, 30}, {4, 0}, false},
        {"leftwards past its 5", {5, 2}, {50, 30}, {-6, 0}, true},
        {"a press outside never arms", {0, 0}, {200, 150}, {40, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets a new source so that an arm or drag left from the previous case cannot
        // carry over. The arguments are the view, drag command 4711, no data and cursor 2.
        FRM_CViewSource source(&view, 4711, nullptr, 2);
        source.SetDragSensitivity(c.sensitivity);
        short button = 1;
        short shift = 0;
        short control = 0;
        FRM_CPoint press = InTask(c.press.H(), c.press.V());
        source.DoDown(press, button, shift, control);
        // The move is added after the press is translated, so it acts as an offset in task
        // coordinates.
        FRM_CPoint moved = press + c.move;
        source.DoMove(moved, button, shift, control);
        EXPECT_EQ(source.IsDragging() != 0, c.drags);
        // The release must end the case in the idle state whether a drag started or not: disarmed
        // and not dragging.
        source.DoUp(moved, button, shift, control);
        EXPECT_EQ(source.IsArmed(), 0);
        EXPECT_EQ(source.IsDragging(), 0);
    }
}

TEST_F(ViewDragTest, SinkSendsItsCommandsWithTheDragsCommandAndData)
{
    // The target covers 100..200 across and 50..150 down, so (150, 100) is inside the sink and
    // (50, 100) is outside.
    Target target(itsWindow, FRM_CRect(100, 50, 200, 150), FRM_CStringRW("target"));
    int payload = 7;
    // The command arguments are drop, enter, leave and drag, in that order. This sink has no drop
    // command, enters with 601, leaves with 602 and drags with 603.
    FRM_CViewSink sink(&target, kNoCommand, 601, 602, 603);
    EXPECT_EQ(sink.IsInSink(InTask(150, 100)), 1);
    EXPECT_EQ(sink.IsInSink(InTask(50, 100)), 0);
    sink.DoEnter(InTask(150, 100), 1, 0, 0, 4711, &payload);
    sink.DoDrag(InTask(151, 100), 1, 0, 0, 4711, &payload);
    sink.DoLeave(InTask(151, 100), 1, 0, 0, 4711, &payload);
    sink.DoDrop(InTask(151, 100), 1, 0, 0, 4711, &payload);    // no drop command: nothing
    // Enter, drag and leave sent 601, 603 and 602. The drop sent nothing because its command is
    // kNoCommand, so only three commands arrived.
    EXPECT_EQ(target.itsCommands, (std::vector<long>{601, 603, 602}));
    EXPECT_EQ(target.itsDragCommands, (std::vector<long>{4711, 4711, 4711}));
    EXPECT_EQ(target.itsDragData[0], &payload);
    // With only a drop command set, the next drop sends 604. The record carries the drop's own
    // drag command 99 rather than the 4711 seen before.
    sink.SetSinkCommands(604, kNoCommand, kNoCommand, kNoCommand);
    sink.DoDrop(InTask(151, 100), 1, 0, 0, 99, nullptr);
    EXPECT_EQ(target.itsCommands.back(), 604);
    EXPECT_EQ(target.itsDragCommands.back(), 99);
}

TEST_F(ViewDragTest, ADragCarriesTheSettingsGivenAfterConstruction)
{
    // The source and its sink are both built on the view first, and then moved with SetView. The
    // press at (50, 30) lies in from and not in first, so the drag below can arm only if SetView
    // took effect.
    FRM_CView first(itsWindow, FRM_CRect(200, 150, 250, 190), FRM_CStringRW("first"));
    FRM_CView from(itsWindow, FRM_CRect(10, 10, 110, 60), FRM_CStringRW("from"));
    Target target(itsWindow, FRM_CRect(150, 20, 250, 120), FRM_CStringRW("target"));
    int payload = 7;

    FRM_CViewSource source(&first, 1, nullptr, 0);
    source.SetView(&from);
    source.SetData(4711, &payload);
    source.SetDragCursor(3);
    // With a sensitivity of 4, the move to 53 (3 across) stays put and the move to 60 (10 across)
    // starts the drag.
    source.SetDragSensitivity(FRM_CPoint(4, 4));
    EXPECT_EQ(source.GetView(), &from);
    EXPECT_EQ(source.GetDragCommand(), 4711);
    EXPECT_EQ(source.GetDragData(), &payload);
    EXPECT_EQ(source.GetDragCursor(), 3);
    EXPECT_EQ(source.GetDragSensitivity(), FRM_CPoint(4, 4));

    // The source owns the sink once it is registered.
    auto* sink = new FRM_CViewSink(&first, kNoCommand, kNoCommand, kNoCommand, kNoCommand);
    sink->SetView(&target);
    sink->SetSinkCommands(701, 702, 703, 704);
    EXPECT_EQ(sink->GetView(), &target);
    EXPECT_EQ(sink->GetDropCommand(), 701);
    EXPECT_EQ(sink->GetEnterCommand(), 702);
    EXPECT_EQ(sink->GetLeaveCommand(), 703);
    EXPECT_EQ(sink->GetDragCommand(), 704);
    // Once registered, the sink is owned by the source, so the test never deletes it.
    source.RegisterSink(sink, 0);

    // A press in the view the source was moved to, with Shift held, dragged onto the target.
    short button = 1;
    short shift = 1;
    short control = 0;
    FRM_CPoint at = InTask(50, 30);
    source.DoDown(at, button, shift, control);
    at = InTask(53, 30);    // within the sensitivity
    source.DoMove(at, button, shift, control);
    EXPECT_EQ(source.IsDragging(), 0);
    at = InTask(60, 30);
    source.DoMove(at, button, shift, control);
    // This is an ASSERT because every check after it assumes a drag is under way.
    ASSERT_EQ(source.IsDragging(), 1);
    // Both moves land inside the target's 150..250 by 20..120. The first move enters it, and the
    // second only drags over it.
    for (float h : {200.0F, 201.0F}) {
        at = InTask(h, 70);
        source.DoMove(at, button, shift, control);
    }
    // The release over the target sends the leave command before the drop command, which closes
    // the expected list.
    source.DoUp(at, button, shift, control);

    // Entered and dragged over on the first move there, dragged over on the second.
    EXPECT_EQ(target.itsCommands, (std::vector<long>{702, 704, 704, 703, 701}));
    // Every command's record must carry the source's drag command and data, the sink that sent it,
    // and the button and modifier state of the press, including Shift.
    for (std::size_t i = 0; i < target.itsCommands.size(); ++i) {
        SCOPED_TRACE(target.itsCommands[i]);
        EXPECT_EQ(target.itsDragCommands[i], 4711);
        EXPECT_EQ(target.itsDragData[i], &payload);
        EXPECT_EQ(target.itsSinks[i], sink);
        EXPECT_EQ(target.itsButtons[i], 1);
        EXPECT_EQ(target.itsShifts[i], 1);
        EXPECT_EQ(target.itsControls[i], 0);
    }
}

TEST_F(ViewDragTest, ACopyStartsDisarmedAndAssignmentKeepsTheTargetArmed)
{
    FRM_CView view(itsWindow, FRM_CRect(10, 10, 110, 60), FRM_CStringRW("view"));
    FRM_CView other(itsWindow, FRM_CRect(150, 20, 250, 120), FRM_CStringRW("other"));
    int payload = 7;
    FRM_CViewSource armed(&view, 4711, &payload, 3);
    armed.SetDragSensitivity(FRM_CPoint(5, 2));
    short button = 1;
    short shift = 0;
    short control = 0;
    FRM_CPoint press = InTask(50, 30);
    // A press inside the view arms the source. The later check that the copy is disarmed would
    // prove nothing if this one had not armed.
    armed.DoDown(press, button, shift, control);
    ASSERT_EQ(armed.IsArmed(), 1);

    // The copy takes the view, command, data, cursor and sensitivity of the armed source, but not
    // its armed state or press.
    FRM_CViewSource copy(armed);
    EXPECT_EQ(copy.IsArmed(), 0);
    EXPECT_EQ(copy.GetView(), &view);
    EXPECT_EQ(copy.GetDragCommand(), 4711);
    EXPECT_EQ(copy.GetDragData(), &payload);
    EXPECT_EQ(copy.GetDragCursor(), 3);
    EXPECT_EQ(copy.GetDragSensitivity(), FRM_CPoint(5, 2));

    FRM_CViewSource assigned(&other, 1, nullptr, 0);
    // Assignment copies the same settings. The target here was disarmed before, and it stays
    // disarmed.
    assigned = copy;
    EXPECT_EQ(assigned.IsArmed(), 0);
    EXPECT_EQ(assigned.GetView(), &view);
    EXPECT_EQ(assigned.GetDragCommand(), 4711);
    EXPECT_EQ(assigned.GetDragData(), &payload);
    EXPECT_EQ(assigned.GetDragCursor(), 3);
    EXPECT_EQ(assigned.GetDragSensitivity(), FRM_CPoint(5, 2));

    // The armed source keeps its press: a move from it past the sensitivity starts a drag.
    armed = FRM_CViewSource(&other, 1, nullptr, 0);
    EXPECT_EQ(armed.IsArmed(), 1);
    FRM_CPoint moved = press + FRM_CPoint(0, 3);
    armed.DoMove(moved, button, shift, control);
    EXPECT_EQ(armed.IsDragging(), 1);
    // The release ends this drag too, since no sink was registered to receive it.
    armed.DoUp(moved, button, shift, control);
}

} // namespace
