// Tests of mouse handlers and managers (every handler is called, results combined, points
// handed in each handler's coordinates) and of drag sources and sinks (enter, drag, leave
// and drop in order; sinks deleted with the last source that holds them).
#include "frm/interaction/cmouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/frm_app_fixture.h"
#include "frm/interaction/cdrag.h"

namespace {

// Shared log that every Handler and Sink appends to, one string per call. As a function-local
// static it lasts for the whole test program, so each fixture must clear it (MouseTest::SetUp
// does).
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// Records each call in the journal as "name what h", with H cut to an int, and answers every call
// with the fixed value given to its constructor.
class Handler : public FRM_CMouseHandler {
public:
    // uses is the answer of every Do call; global makes UsesGlobalCoords answer 1, so the manager
    // hands this handler points in global coordinates.
    Handler(const char* name, short uses, bool global = false)
        : itsName(name), itsUses(uses), itsGlobal(global)
    {
    }
    short DoDown(FRM_CPoint& where, short&, short&, short&) override { return Note("down", where); }
    // The note is taken before unregistering, so the journal shows the call even when the handler
    // leaves the manager in the middle of the walk.
    short DoUp(FRM_CPoint& where, short&, short&, short&) override
    {
        const short used = Note("up", where);
        if (itsLeaveOnUp != nullptr)
            itsLeaveOnUp->UnRegisterMouseHandler(this);
        return used;
    }
    short DoDouble(FRM_CPoint& where, short&, short&, short&) override
    {
        return Note("double", where);
    }
    // The point is noted before it is shifted, so the journal holds what this handler received
    // while handlers later in the walk see the shifted point.
    short DoMove(FRM_CPoint& where, short&, short&, short&) override
    {
        const short used = Note("move", where);
        where.H(where.H() + itsShift); // a handler may move the point for those after it
        return used;
    }
    short UsesGlobalCoords() const override { return itsGlobal ? 1 : 0; }

    // When set, DoUp unregisters the handler from this manager while that manager is still walking
    // its handlers.
    FRM_CMouseManager* itsLeaveOnUp = nullptr;
    // Added to H after each move; the default 0 leaves the point as it came.
    float itsShift = 0;

private:
    // Returns itsUses, which is why every Do method answers the constructor's value.
    short Note(const char* what, const FRM_CPoint& where)
    {
        Journal().push_back(itsName + " " + what + " " +
                            std::to_string(static_cast<int>(where.H())));
        return itsUses;
    }
    std::string itsName;
    short itsUses;
    bool itsGlobal;
};

// Fixture that gives each test an empty journal after the base set-up and a fresh window to
// dispatch in.
class MouseTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Journal().clear();
        itsWindow = NewWindow();
    }
    // Sends a press at (h, 0) with button 1 and no modifiers, and returns the manager's combined
    // answer.
    short Down(FRM_CMouseManager& manager, float h)
    {
        FRM_CPoint where(h, 0);
        short button = 1, shift = 0, control = 0;
        return manager.DoDown(itsWindow, where, button, shift, control);
    }
    FRM_CWindow* itsWindow = nullptr;
};

TEST_F(MouseTest, Dispatch_CallsEveryHandlerAndCombinesTheirAnswers)
{
    struct Case {
        const char* why;
        short first, second;
        short used;
    };
    const Case cases[] = {
        {"nobody uses it", 0, 0, 0},
        {"the first uses it, the second is still called", 1, 0, 1},
        {"the second uses it", 0, 1, 1},
    };
    // Each case builds its own manager and handlers and clears the journal, so no registration or
    // entry carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Journal().clear();
        Handler a("a", c.first), b("b", c.second);
        FRM_CMouseManager manager;
        manager.RegisterMouseHandler(&a, 0);
        manager.RegisterMouseHandler(&b, 0);
        EXPECT_EQ(Down(manager, 5), c.used);
        // Both handlers are called in registration order in every case: a handler answering 1 does
        // not stop the walk, and the answer is 1 if either answers 1 (case 1, 0 gives 1 and still
        // logs "b down 5").
        EXPECT_EQ(Journal(), (std::vector<std::string>{"a down 5", "b down 5"}));
    }
    // A manager without handlers answers 0.
    FRM_CMouseManager empty;
    EXPECT_EQ(Down(empty, 5), 0);
}

TEST_F(MouseTest, Registration_MovesDuplicatesAndCopiesGoFirst)
{
    Handler a("a", 0), b("b", 0);
    FRM_CMouseManager manager;
    manager.RegisterMouseHandler(&a, 0);
    manager.RegisterMouseHandler(&b, 0);
    // Registering b again does not add a second entry; with 1 as the second argument the existing
    // entry moves to the front.
    manager.RegisterMouseHandler(&b, 1);
    EXPECT_EQ(manager.GetHandlers(), (std::vector<FRM_CMouseHandler*>{&b, &a}));
    {
        // A copied handler joins the managers of its source at the front, so the list grows to
        // three with the copy first.
        Handler copy(a);
        EXPECT_EQ(manager.GetHandlers().front(), &copy);
        EXPECT_EQ(manager.GetHandlers().size(), 3u);
    }
    EXPECT_EQ(manager.GetHandlers().size(), 2u) << "a destroyed handler leaves its managers";
    {
        // Registering a in a second manager gives a two managers; the second is destroyed at the
        // end of the block.
        FRM_CMouseManager other;
        other.RegisterMouseHandler(&a, 0);
        EXPECT_EQ(a.GetManagers().size(), 2u);
    }
    EXPECT_EQ(a.GetManagers().size(), 1u) << "a destroyed manager leaves its handlers";
}

TEST_F(MouseTest, Parent_ThatUsesTheEventStopsItBeforeTheChild)
{
    // The parent's handler answers 1, so the event stops there: the child manager's own handler is
    // never called.
    Handler parentHandler("parent", 1), child("child", 0);
    FRM_CMouseManager parent;
    parent.RegisterMouseHandler(&parentHandler, 0);
    FRM_CMouseManager manager(&parent);
    manager.RegisterMouseHandler(&child, 0);
    EXPECT_EQ(Down(manager, 3), 1);
    EXPECT_EQ(Journal(), std::vector<std::string>{"parent down 3"});
}

// A copied or assigned manager takes the source's parent and handlers (in order, known both
// ways); an assigned one first lets go of its own handlers.
TEST_F(MouseTest, ManagerCopyAndAssignment_TakeTheParentAndTheHandlers)
{
    // own is registered only on target, to check that assignment lets it go.
    Handler parentHandler("parent", 0), a("a", 0), b("b", 0), own("own", 0);
    FRM_CMouseManager parent;
    parent.RegisterMouseHandler(&parentHandler, 0);
    FRM_CMouseManager source(&parent);
    source.RegisterMouseHandler(&a, 0);
    source.RegisterMouseHandler(&b, 0);

    FRM_CMouseManager copy(source);
    EXPECT_EQ(copy.GetParent(), &parent);
    EXPECT_EQ(copy.GetHandlers(), (std::vector<FRM_CMouseHandler*>{&a, &b}));
    EXPECT_EQ(a.GetManagers().size(), 2u) << "the handler knows the copy too";
    Down(copy, 4);
    // The copy dispatches through the shared parent first, then through its own handlers in the
    // source's order.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"parent down 4", "a down 4", "b down 4"}));

    FRM_CMouseManager target;
    target.RegisterMouseHandler(&own, 0);
    target = source;
    EXPECT_EQ(target.GetParent(), &parent);
    EXPECT_EQ(target.GetHandlers(), (std::vector<FRM_CMouseHandler*>{&a, &b}));
    EXPECT_TRUE(own.GetManagers().empty()) << "the handler it had no longer lists it";
    const FRM_CMouseManager& same = target;
    // Assigning the manager to itself through a const reference must leave its handler list
    // unchanged.
    target = same;
    EXPECT_EQ(target.GetHandlers(), (std::vector<FRM_CMouseHandler*>{&a, &b})) << "self";

    target.SetParent(nullptr);
    EXPECT_EQ(target.GetParent(), nullptr);
    Journal().clear();
    Down(target, 6);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a down 6", "b down 6"}))
        << "without a parent only its own handlers see the event";
}

TEST_F(MouseTest, Coordinates_GlobalHandlersChangesReachLocalOnes)
{
    // The window sits inside the task window, so its points differ from the task window's.
    Handler a("a", 0), b("b", 0, true), c("c", 0);
    // b moves the point 10 to the right in the global coordinates it receives.
    b.itsShift = 10;
    FRM_CMouseManager manager;
    for (Handler* h : {&a, &b, &c})
        manager.RegisterMouseHandler(h, 0);
    // The point is in the window's local coordinates; a, the first handler, logs 5.
    FRM_CPoint where(5, 5);
    short button = 0, shift = 0, control = 0;
    manager.DoMove(itsWindow, where, button, shift, control);
    // The expected global point: the same local point translated from the window to the task
    // window.
    const FRM_CPoint global = FRM_CPoint(5, 5).GetTranslated(itsWindow, FRM_CObjectRWC::GetG()->GetTaskWin());
    ASSERT_EQ(Journal().size(), 3u);
    // b, as a global handler, logs the translated H rather than the local 5.
    EXPECT_EQ(Journal()[1], "b move " + std::to_string(static_cast<int>(global.H())));
    // c is local and sees 5 + 10 = 15: b's shift, made in global coordinates, arrives translated
    // back to the window.
    EXPECT_EQ(Journal()[2], "c move 15") << "b's move of the global point reaches c locally";
}

TEST_F(MouseTest, Up_HandlersLeavingDuringTheWalkDoNotOverrunIt)
{
    FRM_CMouseManager manager;
    Handler a("a", 0), b("b", 0), c("c", 0);
    // a and b both unregister during their own DoUp, so the list shrinks twice while the manager
    // walks it.
    a.itsLeaveOnUp = &manager;
    b.itsLeaveOnUp = &manager;
    for (Handler* h : {&a, &b, &c})
        manager.RegisterMouseHandler(h, 0);
    FRM_CPoint where(1, 1);
    short button = 0, shift = 0, control = 0;
    manager.DoUp(itsWindow, where, button, shift, control);
    // Each handler is called exactly once despite the removals: none is skipped and none repeated.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a up 1", "b up 1", "c up 1"}));
    EXPECT_EQ(manager.GetHandlers(), std::vector<FRM_CMouseHandler*>{&c});
}

// ---- Dragging ----------------------------------------------------------------------------

class Sink : public FRM_CDragSink {
public:
    // The sink covers left <= H < right; with A at 0 to 10 and B at 10 to 20, H = 10 belongs to B
    // only.
    Sink(const char* name, float left, float right, FRM_CView* owner = nullptr)
        : itsName(name), itsLeft(left), itsRight(right), itsOwner(owner)
    {
    }
    // Logging the deletion lets tests see which sinks a source deleted and in what order.
    ~Sink() override { Journal().push_back(itsName + " deleted"); }
    short IsInSink(FRM_CPoint where) override
    {
        return where.H() >= itsLeft && where.H() < itsRight ? 1 : 0;
    }
    void DoDrop(FRM_CPoint, short, short, short, long, void*) override { Note("drop"); }
    void DoEnter(FRM_CPoint, short, short, short, long, void*) override { Note("enter"); }
    void DoLeave(FRM_CPoint, short, short, short, long, void*) override { Note("leave"); }
    void DoDrag(FRM_CPoint, short, short, short, long, void*) override { Note("drag"); }
    // The owner view, which decides the window sink order; nullptr when none is given.
    FRM_CView* GetOwner() override { return itsOwner; }

private:
    void Note(const char* what) { Journal().push_back(itsName + " " + what); }
    std::string itsName;
    float itsLeft, itsRight;
    FRM_CView* itsOwner;
};

// Move and Up feed a point (h, 0) without buttons or modifiers to a drag source and return its
// answer.
class DragTest : public MouseTest {
protected:
    short Move(FRM_CDragSource& source, float h)
    {
        FRM_CPoint where(h, 0);
        short b = 0, s = 0, c = 0;
        return source.DoMove(where, b, s, c);
    }
    short Up(FRM_CDragSource& source, float h)
    {
        FRM_CPoint where(h, 0);
        short b = 0, s = 0, c = 0;
        return source.DoUp(where, b, s, c);
    }
};

TEST_F(DragTest, Drag_NotifiesSinksInOrderAndDropsOnTheLast)
{
    FRM_CDragSource source;
    auto* a = new Sink("A", 0, 10);
    auto* b = new Sink("B", 10, 20);
    source.RegisterSink(a, 0);
    source.RegisterSink(b, 0);
    // Before DoDrag starts a drag, a release is not used and answers 0.
    EXPECT_EQ(Up(source, 5), 0) << "a mouse-up without a drag is not used";
    source.DoDrag(7, nullptr, itsWindow, 0);
    EXPECT_EQ(Move(source, 5), 1) << "the first move only records the position";
    EXPECT_TRUE(Journal().empty());
    // H = 6 lies in A, so A gets enter and then drag.
    Move(source, 6);
    Move(source, 6); // the same point again: nothing
    // 15 leaves A and lies in B: A leave, then B enter and B drag.
    Move(source, 15);
    // Released in B: B gets leave before drop, so every entered sink is left before the drop.
    Up(source, 15);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A enter", "A drag", "A leave", "B enter",
                                                   "B drag", "B leave", "B drop"}));
    Journal().clear();
    // The release ended the drag.
    EXPECT_EQ(source.IsDragging(), 0);
}

// The release point decides the drop, however few moves came before it (a quick drag may
// bring one merged move, or none).
TEST_F(DragTest, Drop_GoesToTheSinkUnderTheRelease)
{
    struct Case {
        const char* why;
        std::vector<float> moves;
        float release;
        std::vector<std::string> journal;
    };
    // Whatever the moves, the sink under the release is entered and dragged over before the drop;
    // a release outside every sink drops nowhere, and only A, entered by the moves, is left.
    const Case cases[] = {
        {"no move at all", {}, 15, {"B enter", "B drag", "B leave", "B drop"}},
        {"one move elsewhere, only recorded", {5}, 15, {"B enter", "B drag", "B leave", "B drop"}},
        {"one move to the release point, only recorded", {15}, 15,
         {"B enter", "B drag", "B leave", "B drop"}},
        {"released where the last move was", {5, 15}, 15,
         {"B enter", "B drag", "B leave", "B drop"}},
        {"moved over A, released over B", {5, 6}, 15,
         {"A enter", "A drag", "A leave", "B enter", "B drag", "B leave", "B drop"}},
        {"moved over A, released outside every sink", {5, 6}, 30, {"A enter", "A drag", "A leave"}},
    };
    for (const Case& c : cases) {
        Journal().clear();  // the sinks of the case before are deleted with its source
        FRM_CDragSource source;
        // The sinks are handed to the source, which deletes them when it is destroyed, so the
        // cases leak no sinks.
        source.RegisterSink(new Sink("A", 0, 10), 0);
        source.RegisterSink(new Sink("B", 10, 20), 0);
        source.DoDrag(7, nullptr, itsWindow, 0);
        for (float h : c.moves)
            Move(source, h);
        // During a drag the release answers 1 even when no sink is under it.
        EXPECT_EQ(Up(source, c.release), 1) << c.why;
        EXPECT_EQ(Journal(), c.journal) << c.why;
        EXPECT_EQ(source.IsDragging(), 0);
    }
}

TEST_F(DragTest, Destroy_DeletesOnlySinksNoOtherSourceHolds)
{
    // shared is registered with two sources, own only with the inner one.
    auto* shared = new Sink("shared", 0, 10);
    auto* own = new Sink("own", 10, 20);
    // Held in a unique_ptr so the test can destroy it at a chosen point with reset.
    auto keeper = std::make_unique<FRM_CDragSource>();
    keeper->RegisterSink(shared, 0);
    {
        FRM_CDragSource source;
        source.RegisterSink(shared, 0);
        source.RegisterSink(own, 0);
    }
    // The inner source deleted only the sink no other source holds.
    EXPECT_EQ(Journal(), std::vector<std::string>{"own deleted"});
    keeper.reset();
    // shared goes with the last source holding it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"own deleted", "shared deleted"}));
}

TEST_F(DragTest, SinkOrder_WindowOrderPutsTheLaterWindowsSinksFirst)
{
    FRM_CWindow* second = NewWindow("second");
    // Both sinks cover 0 to 100, so each point is in both and only the order decides which is
    // asked first.
    auto* first = new Sink("first", 0, 100, itsWindow);
    auto* later = new Sink("later", 0, 100, second);
    FRM_CDragSource source;
    source.RegisterSink(first, 0);
    source.RegisterSink(later, 0);
    EXPECT_EQ(source.GetSinkOrder(), FRM_CDragSource::kRegistrationOrder) << "at first";
    source.SetSinkOrder(FRM_CDragSource::kWindowOrder);
    EXPECT_EQ(source.GetSinkOrder(), FRM_CDragSource::kWindowOrder);
    // A temporary copy is made and destroyed in the same statement.
    EXPECT_EQ(FRM_CDragSource(source).GetSinkOrder(), FRM_CDragSource::kWindowOrder)
        << "a copy keeps the order";
    source.DoDrag(1, nullptr, itsWindow, 0);
    // The first move only records; the second produces the enter.
    Move(source, 1);
    Move(source, 2);
    // The later window's sink comes first although it was registered second.
    EXPECT_EQ(Journal().front(), "later enter");
    // The release ends the drag before the source and its sinks are destroyed.
    Up(source, 2);
}

} // namespace
