// Tests of the application factory and the generated-glue helpers: layers chosen for one
// outermost request, skipped and forced elements, warnings for bad requests, the instance
// cache of a pass, depth-first view creation, sibling order, and rectangle fixing.
#include "frm/runtime/cpafactr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/frm_app_fixture.h"
#include "../support/frm_error_capture.h"
#include "frm/views/csubview.h"

namespace {

// A function-local static shared by all callbacks. SetUp clears it, so each test reads only its
// own calls.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// The layer callbacks only record their layer and return nullptr. These tests read the journal,
// not the result.
FRM_CObjectRWC* CreateLayer0(const FRM_PAFactory&, FRM_CObjectRWC*)
{
    Journal().push_back("layer 0");
    return nullptr;
}
FRM_CObjectRWC* CreateLayer2(const FRM_PAFactory&, FRM_CObjectRWC*)
{
    Journal().push_back("layer 2");
    return nullptr;
}

// Views: a subview inside its parent, named in the journal when created and initialised.
template <int Id> FRM_CObjectRWC* CreateView(const FRM_PAFactory&, FRM_CObjectRWC* parent)
{
    Journal().push_back("create " + std::to_string(Id));
    auto* view = new FRM_CSubview(FrmCast<FRM_CSubview>(parent), FRM_CRect(0, 0, 10, 10));
    view->SetId(Id);
    return view;
}
// The child count is recorded when the view is initialised. "init 1260 with 2" shows that the
// children were built before their parent's init.
void InitView(const FRM_PAFactory&, FRM_CObjectRWC* object, FRM_CDataMembers*)
{
    const auto* view = FrmCast<FRM_CView>(object);
    const RWOrdered* children = view->GetSubviews();
    // A view with no subviews list counts as 0.
    Journal().push_back("init " + std::to_string(view->GetId()) + " with " +
                        std::to_string(children != nullptr ? children->entries() : 0));
}

class Members : public FRM_CDataMembers {
public:
    // Called during the pass, so it can read 1261 from the pass's instance cache.
    void BindMembers(const FRM_PAFactory& factory) override
    {
        itsBound = factory.GetInstance(1261);
    }
    FRM_CObjectRWC* itsBound = nullptr;
};

class PAFactoryTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Journal().clear();
        // Registers the warning text the factory uses. Its positional arguments take the object id
        // and a kind number. ASSERT fails SetUp if registration fails.
        ASSERT_TRUE(vkov_res_register_text(
            "factory test", "string 32119 \"Factory object %1$ld is not of type %2$ld\"\n"));
    }
    FRM_PAFactory itsFactory;
};

TEST_F(PAFactoryTest, Layers_OneRequestUsesTheChosenLayerThenTheDefaultAgain)
{
    // The two entries share id 1017 and differ only in the layer argument, 0 or 2, and the
    // callback.
    itsFactory.Insert(1017, 20024, FRM_PAFactory::kWindow, CreateLayer0, nullptr, 1009, 0, 0, 2, 1);
    itsFactory.Insert(1017, 20024, FRM_PAFactory::kWindow, CreateLayer2, nullptr, 1009, 2, 0, 2, 1);
    itsFactory.CreateWindow(itsDocument, 1017);
    // Indexing the factory picks layer 2 for this one outermost request only.
    itsFactory[2].CreateWindow(itsDocument, 1017);
    itsFactory.CreateWindow(itsDocument, 1017);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"layer 0", "layer 2", "layer 0"}));
    // No layer scope is left open once the requests have ended.
    EXPECT_EQ(FRM_PAFactory::GetLayerScopeCount(), 0);
}

// A request runs in the current layer; when it ends the current layer becomes the default.
TEST_F(PAFactoryTest, DefaultLayer_IsTheLayerAfterEachRequest)
{
    itsFactory.Insert(1017, 20024, FRM_PAFactory::kWindow, CreateLayer0, nullptr, 1009, 0, 0, 2, 1);
    itsFactory.Insert(1017, 20024, FRM_PAFactory::kWindow, CreateLayer2, nullptr, 1009, 2, 0, 2, 1);
    EXPECT_EQ(itsFactory.GetDefaultLayer(), 0);
    // Setting the default does not change the layer of the next request, which runs in the current
    // layer.
    itsFactory.SetDefaultLayer(2);
    EXPECT_EQ(itsFactory.GetDefaultLayer(), 2);
    itsFactory.CreateWindow(itsDocument, 1017);
    itsFactory.CreateWindow(itsDocument, 1017);
    itsFactory[0].CreateWindow(itsDocument, 1017);
    itsFactory.CreateWindow(itsDocument, 1017);
    // Trace: the current layer starts at 0, so the first request runs in 0 and then takes the
    // default 2. The second runs in 2. [0] picks layer 0 for the third. The fourth is back in the
    // default 2.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"layer 0", "layer 2", "layer 0", "layer 2"}))
        << "the first in the layer it started with, each later one in the default";
}

TEST_F(PAFactoryTest, InitiallyCreated_SkipsUnlessForced)
{
    itsFactory.Insert(1017, 20024, FRM_PAFactory::kWindow, CreateLayer0, nullptr, 1009, 0, 0, 1, 0);
    // With its third argument 0, DoCreateWindows skips this element.
    itsFactory.DoCreateWindows(itsDocument, 1009, 0, nullptr);
    EXPECT_TRUE(Journal().empty());
    // The third argument 1 forces the element to be created.
    itsFactory.DoCreateWindows(itsDocument, 1009, 1, nullptr);
    EXPECT_EQ(Journal(), std::vector<std::string>{"layer 0"});
}

TEST_F(PAFactoryTest, WrongKind_WarnsAndGivesNothing)
{
    // The element is registered as a view but requested as a window.
    itsFactory.Insert(1260, 20074, FRM_PAFactory::kView, CreateLayer0, nullptr, 1017, 0, 1, 1, 0);
    // The message count is taken first so only the new warning is checked.
    const int before = vkov_dm_test_count();
    EXPECT_EQ(itsFactory.CreateWindow(itsDocument, 1260), nullptr);
    ASSERT_EQ(vkov_dm_test_count(), before + 1);
    EXPECT_STREQ(vkov_dm_test_text(before), "Factory object 1260 is not of type 2");
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PAFactoryTest, Views_AreBuiltDepthFirstAndBoundWithinTheirPass)
{
    FRM_CWindow* window = NewWindow();
    // Window 1017 holds view 1260, which holds 1261 and 1262 (registered out of order).
    itsFactory.Insert(1262, 20074, FRM_PAFactory::kView, CreateView<1262>, InitView, 1260, 0, 1, 2, 1);
    itsFactory.Insert(1260, 20074, FRM_PAFactory::kView, CreateView<1260>, InitView, 1017, 0, 1, 1, 0);
    itsFactory.Insert(1261, 20074, FRM_PAFactory::kView, CreateView<1261>, InitView, 1260, 0, 1, 2, 0);
    itsFactory.Insert(1263, 20074, FRM_PAFactory::kView, CreateView<1263>, InitView, 1260, 0, 1, 2, 7);
    // The members' binding runs during this pass and captures 1261 from its cache.
    Members members;
    itsFactory.DoCreateViews(window, 1017, 0, &members);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"create 1260", "create 1261", "init 1261 with 0",
                                        "create 1262", "init 1262 with 0", "init 1260 with 2"}))
        << "siblings in index order, an index past the count ignored";
    ASSERT_NE(members.itsBound, nullptr);
    EXPECT_EQ(FrmCast<FRM_CView>(members.itsBound)->GetId(), 1261);
    // After the pass the cache is empty, so the same lookup gives nullptr.
    EXPECT_EQ(itsFactory.GetInstance(1261), nullptr) << "the cache ends with its pass";
}

// An element registered through a factory element is built by CreateView inside the given
// subview, even when it is not one that its parent creates at first.
TEST_F(PAFactoryTest, FactoryElement_RegistersWhatCreateViewThenBuilds)
{
    FRM_CWindow* window = NewWindow();
    // The element registers itself on construction. Its creation flag is 0, so DoCreateViews
    // leaves it out.
    const CFactoryElement element(itsFactory, 1260, 20074, FRM_PAFactory::kView, CreateView<1260>,
                                  InitView, 1017, 0, 0, 1, 0);
    itsFactory.DoCreateViews(window, 1017, 0, nullptr);
    EXPECT_TRUE(Journal().empty()) << "not initially created";
    // CreateView builds the element inside the given window and runs its init callback.
    FRM_CView* view = itsFactory.CreateView(window, 1260);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetId(), 1260);
    EXPECT_EQ(view->GetEnclosure(), window);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create 1260", "init 1260 with 0"}));
}

TEST_F(PAFactoryTest, Copy_IsFatal)
{
    FrmErrorCapture errors;
    // Copying a factory is reported as an error.
    FRM_PAFactory copy(itsFactory);
    EXPECT_EQ(errors.Take(), (std::vector<FrmReport>{{0, "cfactory", 204}}));
}

// A view that writes each property call of the glue helper into the journal.
class RecordingView : public FRM_CView {
public:
    // The view has no enclosure, and each overridden setter only records its call.
    RecordingView() : FRM_CView(nullptr, FRM_CRect(0, 0, 10, 10), "") {}
    void SetTitle(const FRM_CStringRW& title) override { Note("title " + std::string(title.data())); }
    void SetCommand(long command) override { Note("command " + std::to_string(command)); }
    void SetDoubleCommand(long command) override { Note("double " + std::to_string(command)); }
    void SetGlue(unsigned long glue) override { Note("glue " + std::to_string(glue)); }
    void Hide() override { Note("hide"); }
    void Disable() override { Note("disable"); }
    void Activate() override { Note("activate"); }
    void SetSizing(short on) override { Note("sizing " + std::to_string(on)); }
    void SetDragging(short on) override { Note("dragging " + std::to_string(on)); }

private:
    static void Note(const std::string& call) { Journal().push_back(call); }
};

TEST_F(PAFactoryTest, ViewProperties_SetInOrderAndOnlyWhatDiffersFromADefaultView)
{
    struct Case {
        const char* why;
        short visible, enabled, active, sizable, draggable;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> setters = {"title Word", "command 77", "double 78", "glue 5"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> calls = setters;
        calls.insert(calls.end(), more.begin(), more.end());
        return calls;
    };
    const Case cases[] = {
        {"a shown, enabled, still view gets the four setters only", 1, 1, 0, 0, 0, setters},
        {"every flag away from the default", 0, 0, 1, 1, 1,
         with({"hide", "disable", "activate", "sizing 1", "dragging 1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Journal().clear();
        RecordingView view;
        // The four setters are always called in this order. A flag adds a call only when it
        // differs from the defaults of shown, enabled, inactive and fixed.
        IPAFactoryView(&view, "Word", 77, 78, c.visible, c.enabled, c.active, 5, c.sizable,
                       c.draggable);
        EXPECT_EQ(Journal(), c.calls);
    }
    // A null view gets no calls.
    IPAFactoryView(nullptr, "Word", 77, 78, 0, 0, 1, 5, 1, 1); // nothing to set, no crash
}

TEST(FixRectTest, CorrectsSizesAndHidesDegenerateRectangles)
{
    struct Case {
        const char* why;
        e_win_type type;
        short flags;
        s_rct in, out;
    };
    // Flag 2 corrects a degenerate rectangle in place, and flag 1 moves it to the off-screen
    // rectangle shown. The per-type results in the first two cases are taken as the cases state
    // them.
    const Case cases[] = {
        {"a flat vertical scroll bar is moved off screen", 16, 3, {10, 5, 10, 5}, {-50, -50, -5, -5}},
        {"a button of negative height is only flattened", 12, 3, {10, 0, 8, 40}, {10, 0, 10, 40}},
        {"a sound rectangle is left alone", 0, 3, {0, 0, 20, 20}, {0, 0, 20, 20}},
        {"flag 2 alone corrects in place", 0, 2, {10, 10, 10, 10}, {10, 10, 11, 11}},
        {"flag 1 alone hides without correcting", 0, 1, {10, 10, 10, 10}, {-50, -50, -5, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        s_rct r = c.in;
        // FrmFixRect returns the rectangle it was given.
        EXPECT_EQ(FrmFixRect(&r, c.flags, c.type), &r);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.bottom, c.out.bottom);
        EXPECT_EQ(r.right, c.out.right);
    }
    // A null rectangle gives nullptr.
    EXPECT_EQ(FrmFixRect(nullptr, 3, 0), nullptr);
}

} // namespace
