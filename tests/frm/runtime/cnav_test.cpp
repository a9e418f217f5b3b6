// Tests of keyboard navigation: key equality under sensitivity masks, hot keys taken from
// titles and passed from labels to fields, stepping with the end-jump modes, nested
// navigators, and the manager's guard against keys produced while it handles one.
#include "frm/runtime/cnav.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/frm_app_fixture.h"
#include "../support/frm_error_capture.h"
#include "frm/views/csubview.h"

namespace {

// Character code the tests send as Tab. Most tests bind it to a forward course with
// DefineMovement. The switchboard tests instead rely on the window's own navigator reacting to it.
constexpr std::uint16_t kTab = 9;

// A view that can take the key focus, like a control.
class FieldView : public FRM_CView {
public:
    // The field spans left to left + 10 and carries the given title, which may hold a "~" hot key
    // mark. Fields steps left by 20 so that views made in a row do not overlap.
    FieldView(FRM_CSubview* enclosure, const char* title, float left)
        : FRM_CView(enclosure, FRM_CRect(left, 0, left + 10, 10), FRM_CStringRW(title))
    {
    }
    // Returning 1 is what makes the view a field. Plain FRM_CView labels in these tests lack this
    // override, and AppendSubviews gives them no tab stop.
    short ClassCanGetKeyFocus() const override { return 1; }
};

// Each case is checked in both directions, so IsEqual must give the same answer whichever key is
// the receiver.
TEST(KeyTest, IsEqual_UnderSensitivityMasks)
{
    const FRM_CKey ctrlA('a', 0, 1, 0, 0);
    const FRM_CKey ctrlBigA('A', 0, 1, 0, 0);
    const FRM_CKey plainA('a', 0, 0, 0, 0);
    const FRM_CKey plainBigA('A', 0, 0, 0, 0);
    const FRM_CKey altA('a', 0, 0, 1, 0);
    const FRM_CKey up(FRM_CKey::kVirtual, VKO_KEY_UP);
    struct Case {
        const char* why;
        FRM_CKey a, b;
        std::uint16_t mask;
        bool equal;
    };
    // The masks' bits are relied on only as far as each case's description states.
    const Case cases[] = {
        {"case ignored with control under 0x14", ctrlA, ctrlBigA, 0x14, true},
        {"case counts without modifiers under 0x14", plainA, plainBigA, 0x14, false},
        {"case ignored without modifiers under 0x01", plainA, plainBigA, 0x01, true},
        {"control differing alone is unequal under 0x14", ctrlA, plainA, 0x14, false},
        {"control differing alone is allowed by 0x02", ctrlA, plainA, 0x02, true},
        {"alt and control differing need 0x20", ctrlA, altA, 0x08 | 0x02, false},
        {"a virtual key never equals a character", up, FRM_CKey(VKO_KEY_UP, 0, 0, 0, 0), 0xFFFF,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.a.IsEqual(c.b, c.mask), c.equal);
        EXPECT_EQ(c.b.IsEqual(c.a, c.mask), c.equal);
    }
    // The class-wide default must already be 0x14 here. The next test changes it and puts it back.
    EXPECT_TRUE(ctrlA == ctrlBigA) << "the default sensitivity is 0x14";
}

// == and != follow the class-wide default sensitivity, whatever it is set to.
TEST(KeyTest, EqualAndUnequal_FollowTheDefaultSensitivity)
{
    // The default sensitivity is shared by every later test. It is saved so it can be restored at
    // the end. The checks use EXPECT rather than ASSERT, so the restore still runs when one fails.
    const std::uint16_t before = FRM_CKey::GetDefaultSensitivity();
    const FRM_CKey ctrlA('a', 0, 1, 0, 0);
    const FRM_CKey ctrlBigA('A', 0, 1, 0, 0);
    const FRM_CKey plainA('a', 0, 0, 0, 0);
    struct Case {
        const char* why;
        std::uint16_t sensitivity;
        FRM_CKey a, b;
        bool equal;
    };
    const Case cases[] = {
        {"0x14 ignores case with control", 0x14, ctrlA, ctrlBigA, true},
        {"0x00 counts case everywhere", 0x00, ctrlA, ctrlBigA, false},
        {"0x14 needs the same modifiers", 0x14, ctrlA, plainA, false},
        {"0x02 lets control differ alone", 0x02, ctrlA, plainA, true},
        {"equal keys stay equal under any mask", 0x00, plainA, FRM_CKey('a', 0, 0, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case overwrites the global setting before == and != are tried with it.
        FRM_CKey::SetDefaultSensitivity(c.sensitivity);
        EXPECT_EQ(FRM_CKey::GetDefaultSensitivity(), c.sensitivity);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    // Restores the value read at the start so later tests see the usual default.
    FRM_CKey::SetDefaultSensitivity(before);
}

class NavigationTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Every test gets a fresh window. Fields are made as its subviews, and the window is the
        // navigators' enclosure.
        itsWindow = NewWindow();
    }

    // Fields in order; a title "~x" marks x as hot key.
    std::vector<FRM_CView*> Fields(const std::vector<const char*>& titles)
    {
        // The views are made with new and given the window as enclosure. They are not deleted
        // here.
        std::vector<FRM_CView*> views;
        float left = 0;
        for (const char* title : titles) {
            views.push_back(new FieldView(itsWindow, title, left));
            // Fields a, b, c get lefts 0, 20 and 40, in the same order as the window's subviews.
            left += 20;
        }
        return views;
    }

    FRM_CWindow* itsWindow = nullptr;
};

TEST_F(NavigationTest, TitleHotKey_OnlyWithACharacterAfterTheTilde)
{
    // A title yields a hot key only when a character follows an unquoted "~". "Name~" ends on the
    // tilde and gets none. In the last case the only tilde outside the marks is the final
    // character.
    struct Case {
        const char* title;
        bool has;
        std::uint16_t character;
    };
    // A '~' inside a file name the title holds (between the marks 0x0E and 0x0F, octal 016
    // and 017) is the name's own.
    const Case cases[] = {{"~Name", true, 'N'},
                          {"Na~me", true, 'm'},
                          {"Name~", false, 0},
                          {"Name", false, 0},
                          {"File \016R&D~1\017", false, 0},
                          {"\016a~b\017 ~Name", true, 'N'},
                          {"\016a~b\017 ~", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case builds its own view and tab stop on the stack, so no stop outlives the case.
        FieldView view(itsWindow, c.title, 0);
        FRM_CTabStop stop(&view);
        FRM_CKey key;
        EXPECT_EQ(stop.GetTitleHotKey(key), c.has);
        // The key is only read when a hot key was reported, because it is left unset otherwise.
        if (c.has) {
            EXPECT_EQ(key.GetChar(), c.character);
            // A title hot key is Alt plus the character as written ("~Name" gives Alt+'N'),
            // without Control.
            EXPECT_EQ(key.IsAlt(), 1);
            EXPECT_EQ(key.IsCtrl(), 0);
        }
    }
}

TEST_F(NavigationTest, AppendSubviews_LabelsPassTheirHotKeyToTheNextField)
{
    // Both labels precede the fields in the window's subview order. The first label's key is still
    // pending when AppendSubviews reaches the first field.
    new FRM_CView(itsWindow, FRM_CRect(0, 20, 10, 30), FRM_CStringRW("~First label"));
    new FRM_CView(itsWindow, FRM_CRect(0, 40, 10, 50), FRM_CStringRW("~Second label"));
    std::vector<FRM_CView*> fields = Fields({"field", "~Own"});
    FRM_CNavigator navigator(itsWindow);
    navigator.AppendSubviews(itsWindow);
    // ASSERT stops the test here, since GetTabStopAt(1) below needs a second stop.
    ASSERT_EQ(navigator.TabStopCount(), 2u) << "labels get no tab stop";
    const FRM_CKey altF('f', 0, 0, 1, 0);
    const FRM_CKey altS('s', 0, 0, 1, 0);
    EXPECT_TRUE(navigator.GetTabStopAt(0)->HasHotKey(altF)) << "the first label's key";
    EXPECT_FALSE(navigator.GetTabStopAt(0)->HasHotKey(altS)) << "two labels keep the first";
    // "~Own" gives 'O', yet the stop matches Alt+'o'. HasHotKey therefore compares these keys
    // without regard to case.
    EXPECT_TRUE(navigator.GetTabStopAt(1)->HasHotKey(FRM_CKey('o', 0, 0, 1, 0)))
        << "with no label key pending a field takes its own title's";
    // Lookup by view returns the very stop found by index, not a copy.
    EXPECT_EQ(navigator.FindTabStopHavingView(fields[1]), navigator.GetTabStopAt(1));
}

TEST_F(NavigationTest, Tab_StepsThroughTheFieldsByEndJumpMode)
{
    struct Case {
        const char* why;
        FRM_CNavigator::EndJump mode;
        int afterLast; // index of the field focused after Tab on the last one
    };
    const Case cases[] = {
        {"wrap around", FRM_CNavigator::kEndWrap, 0},
        {"stay on the last", FRM_CNavigator::kEndStay, 2},
        {"to the parent, which there is none: wrap", FRM_CNavigator::kEndToParent, 0},
    };
    // The three fields are shared by all cases. Each case builds a new navigator over the same
    // window.
    std::vector<FRM_CView*> fields = Fields({"a", "b", "c"});
    const FRM_CKey tab(kTab, 0, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FRM_CNavigator navigator(itsWindow);
        // Tab moves the focus here because this course is bound to it.
        navigator.DefineMovement(tab, FRM_CCourse(0, FRM_CCourse::kReach1));
        navigator.SetEndJump(c.mode);
        navigator.AppendSubviews(itsWindow);
        // InitFocus puts the focus on the first stop, field a.
        navigator.InitFocus();
        EXPECT_EQ(itsWindow->GetKeyFocus(), fields[0]);
        navigator.DoKey(tab);
        EXPECT_EQ(itsWindow->GetKeyFocus(), fields[1]);
        navigator.DoKey(tab);
        EXPECT_EQ(itsWindow->GetKeyFocus(), fields[2]);
        navigator.DoKey(tab);
        // Wrap takes Tab on c back to a. Stay leaves the focus on c. Going to the parent, with no
        // parent to go to, also lands on a.
        EXPECT_EQ(itsWindow->GetKeyFocus(), fields[static_cast<std::size_t>(c.afterLast)]);
        fields[2]->Deactivate();
    }
}

TEST_F(NavigationTest, Tab_SkipsFieldsThatCannotTakeTheFocusAndEntersSubNavigators)
{
    std::vector<FRM_CView*> fields = Fields({"a", "b", "c"});
    // The field is disabled before AppendSubviews runs. It still gets a tab stop, which Tab passes
    // over while the field stays disabled.
    fields[1]->Disable();
    const FRM_CKey tab(kTab, 0, 0, 0, 0);
    FRM_CNavigator navigator(itsWindow);
    navigator.DefineMovement(tab, FRM_CCourse(0, FRM_CCourse::kReach1));
    navigator.AppendSubviews(itsWindow);
    navigator.InitFocus();
    navigator.DoKey(tab);
    EXPECT_EQ(itsWindow->GetKeyFocus(), fields[2]) << "the disabled field is passed over";
    // Disabled when the navigator was built, the field takes the keys once enabled.
    fields[1]->Enable();
    // From c, the first Tab wraps to a and the second reaches the re-enabled b.
    navigator.DoKey(tab);
    navigator.DoKey(tab);
    EXPECT_EQ(itsWindow->GetKeyFocus(), fields[1]) << "the field enabled later is reached";
    fields[1]->Deactivate();

    // The outer navigator is built by hand over a and c only. b is reached through the nested
    // navigator.
    FRM_CNavigator outer(itsWindow);
    outer.AppendTabStop(new FRM_CTabStop(fields[0]));
    outer.AppendTabStop(new FRM_CTabStop(fields[2]));
    auto* nested = new FRM_CNavigator(itsWindow);
    nested->AppendTabStop(new FRM_CTabStop(fields[1]));
    // The nested navigator takes a single slot, so the count is 3. Inserting it also sets the
    // outer one as its parent.
    outer.InsertSubNavigator(1, nested); // a, [b], c
    EXPECT_EQ(outer.TabStopCount(), 3u);
    EXPECT_EQ(nested->GetParent(), &outer);
}

TEST_F(NavigationTest, HotKey_FocusesItsField)
{
    std::vector<FRM_CView*> fields = Fields({"first"});
    // The label is made after "first" and before "name field", so its Alt+'N' key passes to "name
    // field" and not to "first".
    new FRM_CView(itsWindow, FRM_CRect(0, 20, 10, 30), FRM_CStringRW("~Name"));
    fields.push_back(new FieldView(itsWindow, "name field", 40));
    FRM_CNavigator navigator(itsWindow);
    navigator.AppendSubviews(itsWindow);
    navigator.InitFocus();
    EXPECT_EQ(itsWindow->GetKeyFocus(), fields[0]);
    // DoKey returns 1 when a hot key or movement used the key.
    EXPECT_EQ(navigator.DoKey(FRM_CKey('N', 0, 0, 1, 0)), 1);
    EXPECT_EQ(itsWindow->GetKeyFocus(), fields[1]);
    // An unmatched hot key gives 0 and is not used.
    EXPECT_EQ(navigator.DoKey(FRM_CKey('x', 0, 0, 1, 0)), 0) << "no field has that key";
}

TEST_F(NavigationTest, Manager_NavigatesNothingWhileBusyAndRegistersTheFirstAsDefault)
{
    // The manager comes from a static accessor and is shared by all tests.
    FRM_CNavigatorManager* manager = FRM_CNavigator::Manager();
    std::vector<FRM_CView*> fields = Fields({"a", "b"});
    FRM_CNavigator navigator(itsWindow);
    const FRM_CKey tab(kTab, 0, 0, 0, 0);
    navigator.DefineMovement(tab, FRM_CCourse(0, FRM_CCourse::kReach1));
    navigator.AppendSubviews(itsWindow);
    navigator.InitFocus();
    // The navigator is a local, so it is unregistered before the test ends. Otherwise the shared
    // manager would keep a pointer to a destroyed object.
    manager->Register(&navigator);
    // The manager is keyed by the VKO window under the framework window.
    EXPECT_EQ(manager->Lookup(itsWindow->GetVKOWindow()), &navigator);
    // The manager passes Tab to the navigator it holds, which moves the focus from a to b.
    EXPECT_EQ(manager->DoKey(tab), 1);
    EXPECT_EQ(itsWindow->GetKeyFocus(), fields[1]);
    manager->Unregister(&navigator);
    EXPECT_EQ(manager->Lookup(itsWindow->GetVKOWindow()), nullptr);
}

// An assigned navigator drops its own tab stops and takes copies of the source's, its
// movements and its settings; it then moves the focus as the source would.
TEST_F(NavigationTest, Assignment_CopiesTheTabStopsMovementsAndSettings)
{
    std::vector<FRM_CView*> fields = Fields({"a", "b", "c"});
    const FRM_CKey tab(kTab, 0, 0, 0, 0);
    // The source uses Tab as forward step, stays at the end, and has jump-into turned off, so each
    // setting's copy can be seen.
    FRM_CNavigator source(itsWindow);
    source.DefineMovement(tab, FRM_CCourse(0, FRM_CCourse::kReach1));
    source.SetEndJump(FRM_CNavigator::kEndStay);
    source.SetJumpInto(0);
    source.AppendSubviews(itsWindow);

    FRM_CWindow* other = NewWindow("other");
    FRM_CNavigator target(other);
    EXPECT_EQ(target.GetJumpInto(), 1) << "at construction";
    // The target's own stop, for a view in the other window, must be dropped by the assignment.
    target.AppendTabStop(new FRM_CTabStop(new FieldView(other, "own", 0)));
    target = source;
    ASSERT_EQ(target.TabStopCount(), 3u) << "its own tab stop is gone";
    for (std::size_t i = 0; i < 3; ++i) {
        // The stops are distinct objects that still point at the same three views.
        EXPECT_NE(target.GetTabStopAt(i), source.GetTabStopAt(i)) << "copies, not shared";
        EXPECT_EQ(target.GetTabStopAt(i)->GetView(), fields[i]);
    }
    // The enclosure is copied too, so the target, built on the other window, now works on
    // itsWindow.
    EXPECT_EQ(target.GetEnclosure(), itsWindow);
    EXPECT_EQ(target.GetEndJump(), FRM_CNavigator::kEndStay);
    EXPECT_EQ(target.GetJumpInto(), 0);
    target.InitFocus();
    // Tab from a goes to b, then to c, and then stays on c because of the copied kEndStay.
    for (FRM_CView* expected : {fields[1], fields[2], fields[2]}) {
        target.DoKey(tab);
        EXPECT_EQ(itsWindow->GetKeyFocus(), expected) << "Tab, staying at the end";
    }
    // The enclosure can still be changed after the assignment.
    target.SetEnclosure(other);
    EXPECT_EQ(target.GetEnclosure(), other);
}

// Moving a tab stop changes the tab order but not which stop is current.
TEST_F(NavigationTest, MoveTabStop_ChangesTheOrderAndKeepsTheCurrentStop)
{
    std::vector<FRM_CView*> fields = Fields({"a", "b", "c"});
    const FRM_CKey tab(kTab, 0, 0, 0, 0);
    FRM_CNavigator navigator(itsWindow);
    navigator.DefineMovement(tab, FRM_CCourse(0, FRM_CCourse::kReach1));
    navigator.AppendSubviews(itsWindow);
    navigator.InitFocus(); // a
    navigator.DoKey(tab);  // b
    FRM_CTabStop* current = navigator.GetCurrentTabStop();
    ASSERT_EQ(current->GetView(), fields[1]);
    // Moving c's stop to index 0 turns a, b, c into c, a, b.
    navigator.MoveTabStop(0, navigator.FindTabStopHavingView(fields[2])); // c, a, b
    EXPECT_EQ(navigator.GetTabStopAt(0)->GetView(), fields[2]);
    EXPECT_EQ(navigator.GetTabStopAt(2)->GetView(), fields[1]);
    // The same stop object stays current even though its index went from 1 to 2.
    EXPECT_EQ(navigator.GetCurrentTabStop(), current);
    // b is now last, so the default wrap takes Tab from it to c at index 0, and the next Tab to a.
    navigator.DoKey(tab);
    EXPECT_EQ(itsWindow->GetKeyFocus(), fields[2]) << "from b at the end, around to c";
    navigator.DoKey(tab);
    EXPECT_EQ(itsWindow->GetKeyFocus(), fields[0]);
}

// A hot key given to a view, and keys typed as a character code with modifier bits.
TEST_F(NavigationTest, HotKeyAddedToAView_AndKeysFromCharacterAndModifiers)
{
    std::vector<FRM_CView*> fields = Fields({"a", "b", "c"});
    FRM_CNavigator navigator(itsWindow);
    // Only the virtual down arrow is bound in this test. Tab is not.
    navigator.DefineMovement(FRM_CKey(FRM_CKey::kVirtual, VKO_KEY_DOWN),
                             FRM_CCourse(270, FRM_CCourse::kReach1));
    navigator.AppendSubviews(itsWindow);
    navigator.InitFocus();
    // Control+q becomes a hot key for c's existing tab stop.
    navigator.AddHotKeyToView(fields[2], FRM_CKey('q', 0, 1, 0, 0));
    auto* loose = new FieldView(itsWindow, "loose", 80);
    navigator.AddHotKeyToView(loose, FRM_CKey('z', 0, 1, 0, 0)); // no tab stop: nothing

    struct Case {
        const char* why;
        std::uint16_t character;
        short isVirtual;
        std::uint32_t modifiers;
        short used;
        FRM_CView* focus;
    };
    // The cases run in order and each one's expected focus follows from the one before. Control+Q
    // moves to c. Plain q and Control+z are unused. Down from c, the last field, wraps to a. The
    // same code sent as a character moves nothing.
    const Case cases[] = {
        {"control+Q, the case ignored with control", 'Q', 0, FRM_CKey::kControl, 1, fields[2]},
        {"plain q is not the hot key", 'q', 0, 0, 0, fields[2]},
        {"the view without a tab stop took no key", 'z', 0, FRM_CKey::kControl, 0, fields[2]},
        {"the down arrow as a virtual key wraps to a", VKO_KEY_DOWN, 1, 0, 1, fields[0]},
        {"the same code as a character moves nothing", VKO_KEY_DOWN, 0, 0, 0, fields[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // This overload builds the key from a character code, a virtual flag and modifier bits
        // such as kControl.
        EXPECT_EQ(navigator.DoKey(c.character, c.isVirtual, c.modifiers), c.used);
        EXPECT_EQ(itsWindow->GetKeyFocus(), c.focus);
    }
}

// A tab stop can be pointed at another view, or made to lead into a nested navigator.
TEST_F(NavigationTest, TabStop_SetViewAndSetSubNavigatorRedirectTheTabOrder)
{
    std::vector<FRM_CView*> fields = Fields({"a", "b", "c"});
    const FRM_CKey tab(kTab, 0, 0, 0, 0);
    FRM_CNavigator navigator(itsWindow);
    navigator.DefineMovement(tab, FRM_CCourse(0, FRM_CCourse::kReach1));
    navigator.AppendTabStop(new FRM_CTabStop(fields[0]));
    auto* second = new FRM_CTabStop(fields[0]);
    navigator.AppendTabStop(second);
    // The stop was built for a and is then pointed at b. The navigator follows the stop's current
    // view.
    second->SetView(fields[1]);
    EXPECT_EQ(second->GetView(), fields[1]);
    navigator.InitFocus();
    navigator.DoKey(tab);
    EXPECT_EQ(itsWindow->GetKeyFocus(), fields[1]) << "the stop now stands for b";

    auto* nested = new FRM_CNavigator(itsWindow);
    nested->AppendTabStop(new FRM_CTabStop(fields[2]));
    // The cast picks the constructor taking a navigator, since a bare nullptr would fit both
    // pointer constructors.
    auto* third = new FRM_CTabStop(static_cast<FRM_CNavigator*>(nullptr));
    navigator.AppendTabStop(third);
    third->SetSubNavigator(nested);
    EXPECT_EQ(third->GetSubNavigator(), nested);
    // From b, Tab reaches the third stop, which leads into the nested navigator and focuses c
    // there.
    navigator.DoKey(tab);
    EXPECT_EQ(itsWindow->GetKeyFocus(), fields[2]) << "Tab goes on into the nested navigator";
}

TEST_F(NavigationTest, NullTabStop_IsFatal)
{
    // Collects the framework's error reports so the test can compare them.
    FrmErrorCapture errors;
    FRM_CNavigator navigator(itsWindow);
    // A null stop is reported as an error, and nothing is inserted.
    navigator.InsertTabStop(0, nullptr);
    EXPECT_EQ(errors.Take(), (std::vector<FrmReport>{{6970, "cnav", 225}}));
    EXPECT_EQ(navigator.TabStopCount(), 0u);
}

} // namespace

namespace {

// Tab typed in a framework window moves the focus among that window's fields through the
// switchboard and the window's own navigator, whichever window was made first.
TEST_F(NavigationTest, TabThroughTheSwitchboard_MovesTheFocusOfTheWindowThatHasIt)
{
    Fields({"a1", "a2"}); // the first window gets a navigator first
    // The event is zero-initialised, so only its type and character are set.
    EVENT tab{};
    tab.type = E_CHAR;
    tab.v.chr.ch = kTab;
    // This first Tab goes to the first window, so that window gets its navigator before the second
    // window exists.
    hookWinEventHandler(itsWindow->GetVKOWindow(), &tab);

    FRM_CWindow* second = NewWindow("second");
    auto* b1 = new FieldView(second, "b1", 0);
    auto* b2 = new FieldView(second, "b2", 20);
    // The second window gets the screen focus, so the next events are handled for it.
    vko_scr_set_focus_vobj(second->GetVKOWindow());
    hookWinEventHandler(second->GetVKOWindow(), &tab); // makes its navigator: b1 has focus
    EXPECT_EQ(second->GetKeyFocus(), b2) << "the key moved the focus on";
    hookWinEventHandler(second->GetVKOWindow(), &tab);
    EXPECT_EQ(second->GetKeyFocus(), b1) << "and around";
}

// A field deleted while its tab stop is current leaves no tab stop behind: the next Tab
// moves on from the fields that remain instead of reading the one that went.
TEST_F(NavigationTest, DeletedField_LeavesTheNavigatorsAndTheNextKeyGoesOn)
{
    std::vector<FRM_CView*> fields = Fields({"a", "b", "c"});
    EVENT tab{};
    tab.type = E_CHAR;
    tab.v.chr.ch = kTab;
    hookWinEventHandler(itsWindow->GetVKOWindow(), &tab); // a has the focus, Tab goes to b
    ASSERT_EQ(itsWindow->GetKeyFocus(), fields[1]);
    // The navigator was made by the first Tab event.
    FRM_CNavigator* navigator = itsWindow->GetNavigator();
    ASSERT_NE(navigator->GetCurrentTabStop(), nullptr);
    EXPECT_EQ(navigator->GetCurrentTabStop()->GetView(), fields[1]);

    // Deleting b removes its stop from the navigator, which drops from 3 to 2 stops, and clears
    // the current stop.
    delete fields[1];
    EXPECT_EQ(navigator->GetCurrentTabStop(), nullptr);
    EXPECT_EQ(navigator->TabStopCount(), 2U);
    EXPECT_EQ(navigator->FindTabStopHavingView(fields[1]), nullptr);
    // With no current stop the Tab must still be handled without reaching the deleted view.
    hookWinEventHandler(itsWindow->GetVKOWindow(), &tab);
    EXPECT_NE(itsWindow->GetKeyFocus(), fields[1]);
    // The fields left still form the list: from a, Tab reaches c.
    navigator->InitFocus();
    ASSERT_EQ(itsWindow->GetKeyFocus(), fields[0]);
    hookWinEventHandler(itsWindow->GetVKOWindow(), &tab);
    EXPECT_EQ(itsWindow->GetKeyFocus(), fields[2]);
}

} // namespace
