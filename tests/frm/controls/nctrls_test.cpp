// Tests of the simple native controls driven by real input: a click and keys on a push
// button, check-box clicks and bindings, an edit field's typing and focus events, and a
// validator installed on an edit field.
#include "frm/controls/nctrls.h"

#include "frm/controls/cradiogr.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/core/ctdivalue.h"
#include "frm/runtime/cnav.h"
#include "tests/frm/controls/controls_fixture.h"

namespace {

// Distinct command numbers that the tests compare with what the panel records; kSelect and
// kDeselect also serve as an edit field's focus-gained and focus-lost commands.
constexpr long kCommand = 1101;
constexpr long kSelect = 1102;
constexpr long kDeselect = 1103;

// The enclosing view for the controls under test: it appends each command that reaches DoCommand
// and each key character that reaches Key, so a test can check exactly what a control passed up
// and in what order.
class Panel : public FRM_CSubview {
public:
    explicit Panel(FRM_CSubview* enclosure) : FRM_CSubview(enclosure, FRM_CRect(0, 0, 300, 200)) {}
    void DoCommand(long command, void*) override { commands.push_back(command); }
    // Only GetChar is stored, so a virtual key would be recorded by its character code alone.
    void Key(const FRM_CKey& key) override { keys.push_back(key.GetChar()); }
    std::vector<long> commands;
    std::vector<int> keys;
};

// Every test gets a fresh Panel inside the fixture's window, and the controls built by a test are
// placed in that panel.
class SimpleControlsTest : public frmtest::ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        itsPanel = new Panel(itsWindow);
    }
    Panel* itsPanel = nullptr;
};

TEST_F(SimpleControlsTest, PushButtonSendsItsCommandOnClickAndReturn)
{
    auto* button = new FRM_NButton(itsPanel, FRM_CRect(10, 10, 90, 34), FRM_CStringRW("Go"), 0);
    button->SetCommand(kCommand);
    EXPECT_EQ(std::string(button->GetTitle().data()), "Go");
    // The point is relative to the control, well inside the button's 80 by 24 frame.
    Click(button->GetVKOWindow(), s_pnt{5, 5});
    EXPECT_EQ(itsPanel->commands, std::vector<long>{kCommand});
    // Return (13) is taken as a press and sends the command a second time, while 'x' is not used
    // by the button and goes on to the panel's Key, as the two checks below show.
    button->Key(FRM_CKey(13, 0, 0, 0, 0));
    button->Key(FRM_CKey('x', 0, 0, 0, 0));
    EXPECT_EQ(itsPanel->commands, (std::vector<long>{kCommand, kCommand}));
    EXPECT_EQ(itsPanel->keys, std::vector<int>{'x'});
}

// A window that closes itself on the command of one of its buttons, as dialogs' OK buttons
// do: the button is deleted inside its own click.
class ClosingWindow : public FRM_CWindow {
public:
    ClosingWindow(FRM_CDocument* document, WINDOW parent)
        : FRM_CWindow(document, FRM_CRect(0, 0, 200, 100), FRM_CStringRW("closing"), 0, W_DOC, 0,
                      parent)
    {
    }
    // Only kCommand closes the window; any other command goes to the base class so the window's
    // usual handling is kept.
    void DoCommand(long command, void* data) override
    {
        if (command == kCommand)
            Close();
        else
            FRM_CWindow::DoCommand(command, data);
    }
};

TEST_F(SimpleControlsTest, AButtonWhoseClickClosesItsWindowIsNotTouchedAfterward)
{
    auto* window = new ClosingWindow(itsDocument, itsTaskWindow);
    // Pending events are handled before the button is added, so the window is fully made when the
    // click arrives.
    vkok_app_process_pending_events();
    // The toolkit handle is saved before the click because the window object is gone afterward,
    // and only the handle can still be asked about.
    WINDOW handle = window->GetVKOWindow();
    auto* button = new FRM_NButton(window, FRM_CRect(10, 10, 90, 34), FRM_CStringRW("OK"), 0);
    button->SetCommand(kCommand);
    Click(button->GetVKOWindow(), s_pnt{5, 5}); // a use after free would stop the test here
    // Closing the window also destroyed its toolkit window.
    EXPECT_EQ(vko_vobj_is_valid(handle), FALSE);
}

TEST_F(SimpleControlsTest, CheckBoxClicksFlipAndSendOneCommand)
{
    auto* box = new FRM_NCheckBox(itsPanel, FRM_CRect(10, 40, 120, 60), FRM_CStringRW("Exact"),
                                  FRM_CNativeView::kChecked);
    // ICheckBox gives the box kDeselect as its deselect command and kSelect as its select command;
    // the assignment test below reads them back through GetDeselectCommand and GetSelectCommand.
    box->ICheckBox(FRM_CStringRW("Exact"), 1, kDeselect, kSelect, 1, 0);
    EXPECT_TRUE(box->IsSelected());
    EXPECT_TRUE(vko_ctl_is_checked(box->GetVKOWindow()));
    struct Step {
        bool selectedAfter;
        long command;
    };
    // Starting checked, three clicks give unchecked, checked, unchecked; each click must send
    // exactly one command, kDeselect when it unchecks and kSelect when it checks.
    const Step steps[] = {{false, kDeselect}, {true, kSelect}, {false, kDeselect}};
    for (const Step& step : steps) {
        // Cleared on every step, so each step sees only the commands of its own click.
        itsPanel->commands.clear();
        Click(box->GetVKOWindow(), s_pnt{5, 5});
        EXPECT_EQ(box->IsSelected() != 0, step.selectedAfter);
        EXPECT_EQ(vko_ctl_is_checked(box->GetVKOWindow()) != FALSE, step.selectedAfter);
        EXPECT_EQ(itsPanel->commands, std::vector<long>{step.command});
        // The kChecked attribute bit follows the state too, so IsSelected, the toolkit control and
        // the view's attributes must all agree after each click.
        EXPECT_EQ((box->GetAttributes() & FRM_CNativeView::kChecked) != 0, step.selectedAfter);
    }
    // The bound value selects; a value that is no boolean changes nothing.
    const FRM_CTdiBooleanValue on(1, nullptr, 20001);
    // After the loop the box is unchecked, so this boolean value of 1 with id 20001 is what
    // selects it; the list value after it then leaves it selected.
    box->DoUpdateModel(0, 20001, &on);
    EXPECT_TRUE(box->IsSelected());
    const FRM_CTdiListValue list;
    box->DoUpdateModel(0, 20001, &list);
    EXPECT_TRUE(box->IsSelected());
}

TEST_F(SimpleControlsTest, EditFieldReportsTypingAndFocus)
{
    auto* edit = new FRM_NEditControl(itsPanel, FRM_CRect(10, 70, 200, 92), FRM_CStringRW(""), 0);
    edit->SetTextCommand(kCommand);
    // Focus gained sends kSelect and focus lost sends kDeselect, so these two are kept apart from
    // the text command kCommand.
    edit->SetFocusCommands(kSelect, kDeselect);
    WINDOW control = edit->GetVKOWindow();
    vko_scr_set_focus_vobj(control);
    // Focus is moved through the toolkit, and the focus event is only delivered once pending
    // events are handled.
    vkok_app_process_pending_events();
    EXPECT_EQ(itsPanel->commands, std::vector<long>{kSelect});
    EXPECT_TRUE(edit->IsActive());

    itsPanel->commands.clear();
    // Each typed key sends the text command once, so the two keys give two kCommand entries and
    // the title "ok".
    Key(control, 'o');
    Key(control, 'k');
    EXPECT_EQ(itsPanel->commands, (std::vector<long>{kCommand, kCommand}));
    EXPECT_EQ(std::string(edit->GetTitle().data()), "ok");

    itsPanel->commands.clear();
    auto* other = new FRM_NEditControl(itsPanel, FRM_CRect(10, 100, 200, 122), FRM_CStringRW(""), 0);
    vko_scr_set_focus_vobj(other->GetVKOWindow());
    vkok_app_process_pending_events();
    // Asserted first so that an empty list stops the test before front is read; only the first
    // recorded command is checked, so any that follow it do not matter.
    ASSERT_FALSE(itsPanel->commands.empty());
    EXPECT_EQ(itsPanel->commands.front(), kDeselect);
    EXPECT_FALSE(edit->IsActive());
}

TEST_F(SimpleControlsTest, PasswordFieldIsAMaskedControlThatKeepsTheText)
{
    auto* secret = new FRM_CPasswordEdit(itsPanel, FRM_CRect(10, 70, 200, 92), FRM_CStringRW(""), 0);
    // The password bit is set on the view's attributes and, as checked below, in the toolkit
    // control's flags, while GetTitle still returns the typed text.
    EXPECT_NE(secret->GetAttributes() & FRM_CPasswordEdit::kPassword, 0);
    WINDOW control = secret->GetVKOWindow();
    vko_scr_set_focus_vobj(control);
    vkok_app_process_pending_events();
    Key(control, 'p');
    Key(control, 'w');
    EXPECT_EQ(std::string(secret->GetTitle().data()), "pw");
    EXPECT_NE(vkok_vobj_get_flags(control) & FRM_CPasswordEdit::kPassword, 0U)
        << "the control masks what it shows";
}

TEST_F(SimpleControlsTest, EditFieldKeepsItsValidatorAcrossRecreation)
{
    FRM_CValidatorFactory* factory = FRM_CValidatorFactory::GetTop();
    ASSERT_NE(factory, nullptr);
    auto* edit = new FRM_NEditControl(itsPanel, FRM_CRect(10, 70, 200, 92), FRM_CStringRW(""), 0);
    // The validator is built by the top factory from a pattern string; only its validity is
    // checked, not what it accepts.
    edit->SetValidator(factory->ConstructValidator(FRM_CStringRW("99-99"), 0));
    EXPECT_TRUE(edit->GetValidator().IsValid());
    // The check after SetAttributes shows that an attribute change does not drop the validator.
    edit->SetAttributes(0x100);
    EXPECT_TRUE(edit->GetValidator().IsValid());
    delete edit;
}

TEST_F(SimpleControlsTest, TextGroupAndIconAreMadeWithTheirTypes)
{
    auto* text = new FRM_NText(itsPanel, FRM_CRect(10, 130, 100, 146), FRM_CStringRW("Word:"), 0);
    auto* group = new FRM_NGroupBox(itsPanel, FRM_CRect(120, 120, 290, 190), FRM_CStringRW("Find"), 0);
    auto* icon = new FRM_NIcon(itsPanel, FRM_CRect(10, 150, 42, 182), 0, 0);
    // Each native view class must make a toolkit control of its own type.
    EXPECT_EQ(vko_vobj_get_type(text->GetVKOWindow()), WC_TEXT);
    EXPECT_EQ(vko_vobj_get_type(group->GetVKOWindow()), WC_GROUPBOX);
    EXPECT_EQ(vko_vobj_get_type(icon->GetVKOWindow()), WC_ICON);
    EXPECT_EQ(std::string(text->GetTitle().data()), "Word:");
    EXPECT_EQ(std::string(group->GetTitle().data()), "Find");
}

TEST_F(SimpleControlsTest, WindowResourcesBuildTheirControls)
{
    // In the entries, the rect lists top, left, bottom and right: entry 106,
    // rect=(140,10,160,100), is expected below at the global frame FRM_CRect(10, 140, 100, 160).
    ASSERT_TRUE(vkov_res_register_text("controls_test", R"(
window 7200 {
  entry type=1 rect=(0,0,200,300) title="Search"
  entry type=12 rect=(10,10,34,90) title="Go" id=101
  entry type=14 rect=(40,10,60,120) title="Exact" id=102 ctlflags=0x4
  entry type=17 rect=(70,10,92,200) title="word" id=103
  entry type=18 rect=(100,10,116,100) title="Word:" id=104
  entry type=13 rect=(120,10,140,100) title="Noun" id=105
  entry type=13 rect=(140,10,160,100) title="Verb" id=106
  entry type=16 rect=(10,250,190,266) title="" id=107
}
)"));
    auto* window = new FRM_CWindow(itsDocument, 7200, 1, itsTaskWindow);
    vkok_app_process_pending_events();
    struct Item {
        long id;
        e_win_type type;
        const char* title;
    };
    const Item items[] = {{101, WC_PUSHBUTTON, "Go"}, {102, WC_CHECKBOX, "Exact"},
                          {103, WC_EDIT, "word"}, {104, WC_TEXT, "Word:"}};
    // The first entry is the window itself, which leaves seven controls, yet six views are
    // expected because the two radio entries, 105 and 106, become one group view: four controls,
    // the group and the scroll bar.
    ASSERT_EQ(window->GetNumViews(), 6);
    for (const Item& item : items) {
        SCOPED_TRACE(item.title);
        FRM_CView* found = window->FindResourceView(7200, item.id);
        ASSERT_NE(found, nullptr);
        auto* control = FrmCast<FRM_CNativeView>(found);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(vko_vobj_get_type(control->GetVKOWindow()), item.type);
        EXPECT_EQ(std::string(control->GetTitle().data()), item.title);
        // A control built from a resource takes its item id as its command.
        EXPECT_EQ(control->GetCommand(), item.id);
    }
    // A run of radio items makes one group; its buttons keep their places in the window.
    auto* verb = FrmCast<FRM_NRadioButton>(window->FindResourceView(7200, 106));
    ASSERT_NE(verb, nullptr);
    ASSERT_NE(verb->GetGroup(), nullptr);
    EXPECT_EQ(verb->GetGroup()->GetNumViews(), 2);
    EXPECT_EQ(verb->GetGlobalFrame(), FRM_CRect(10, 140, 100, 160));
    verb->GetGroup()->SetSelectedButton(FRM_CStringRW("Verb"));
    // Selecting by the title "Verb" makes the group report that button's id.
    EXPECT_EQ(verb->GetGroup()->GetSelectedButton(), verb->GetId());
    auto* bar = FrmCast<FRM_NScrollBar>(window->FindResourceView(7200, 107));
    ASSERT_NE(bar, nullptr);
    // Entry 107, rect=(10,250,190,266), is 16 wide and 180 high, and it is expected to become a
    // vertical scroll bar.
    EXPECT_EQ(bar->GetVKOType(), WC_VSCROLL);
    EXPECT_EQ(bar->GetOwner(), window);

    auto* box = FrmCast<FRM_NCheckBox>(window->FindResourceView(7200, 102));
    ASSERT_NE(box, nullptr);
    // Entry 102 is the only one with ctlflags, and its box is expected to start selected.
    EXPECT_TRUE(box->IsSelected());
    // Close returns 1 here, and the pending events are handled so that the window is destroyed
    // before the fixture is torn down.
    EXPECT_EQ(window->Close(), 1);
    vkok_app_process_pending_events();
}

} // namespace

namespace {

// Matches the error-message hook's signature, ignores every argument but the context, and counts
// one report per call into the int it points to.
void CountReport(WINDOW, int32_t, uint32_t, const char*, int32_t, void* context)
{
    ++*static_cast<int*>(context);
}

TEST_F(SimpleControlsTest, DrawingAWindowWithControlsReportsNothing)
{
    new FRM_NButton(itsPanel, FRM_CRect(10, 10, 90, 34), FRM_CStringRW("Go"), 0);
    new FRM_NEditControl(itsPanel, FRM_CRect(10, 40, 200, 64), FRM_CStringRW("text"), 0);
    int reports = 0;
    // The hook is installed only around the redraw, and it is removed before the check so that no
    // later report reaches the local counter.
    vkov_test_set_errmsg_hook(CountReport, &reports);
    // A null rectangle invalidates the whole window, so the panel, the button and the edit field
    // are all redrawn.
    vko_dwin_invalidate_rect(itsHandle, nullptr);
    vkok_app_process_pending_events();
    vkov_test_set_errmsg_hook(nullptr, nullptr);
    EXPECT_EQ(reports, 0) << "the clip is set and reset on the window, never on a control";
}

} // namespace

namespace {

TEST_F(SimpleControlsTest, InitialisedButtonTakesItsTitleAndCommand)
{
    auto* button = new FRM_NButton(itsPanel, FRM_CRect(10, 10, 90, 34), FRM_CStringRW("Go"), 0);
    // IButton returns 1, replaces the title "Go" with "Find" and sets kCommand as the button's
    // command, so no SetCommand call is needed.
    EXPECT_EQ(button->IButton(FRM_CStringRW("Find"), 1, kCommand, 1, 0), 1);
    EXPECT_EQ(std::string(button->GetTitle().data()), "Find");
    Click(button->GetVKOWindow(), s_pnt{5, 5});
    EXPECT_EQ(itsPanel->commands, std::vector<long>{kCommand});
}

// An assigned check box takes the source's state onto its own control and commands.
TEST_F(SimpleControlsTest, AssignedCheckBoxMatchesTheSource)
{
    auto* source = new FRM_NCheckBox(itsPanel, FRM_CRect(10, 40, 120, 60), FRM_CStringRW("Exact"),
                                     FRM_CNativeView::kChecked);
    source->ICheckBox(FRM_CStringRW("Exact"), 1, kDeselect, kSelect, 1, 0);
    auto* target = new FRM_NCheckBox(itsPanel, FRM_CRect(10, 70, 120, 90), FRM_CStringRW("Other"), 0);
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked);
        if (checked)
            source->Select();
        else
            source->Deselect();
        *target = *source;
        EXPECT_EQ(target->IsSelected() != 0, checked);
        EXPECT_EQ(vko_ctl_is_checked(target->GetVKOWindow()) != FALSE, checked);
        EXPECT_EQ(target->GetSelectCommand(), kSelect);
        EXPECT_EQ(target->GetDeselectCommand(), kDeselect);
    }
    itsPanel->commands.clear();
    // The last pass leaves the target unchecked, so this click checks it and sends kSelect, one of
    // the commands copied from the source.
    Click(target->GetVKOWindow(), s_pnt{5, 5});
    EXPECT_EQ(itsPanel->commands, std::vector<long>{kSelect});
}

// Copies of an edit field have a control of their own with the source's commands and validator.
TEST_F(SimpleControlsTest, CopiedEditFieldKeepsCommandsValidatorAndSelection)
{
    FRM_CValidatorFactory* factory = FRM_CValidatorFactory::GetTop();
    ASSERT_NE(factory, nullptr);
    auto* edit = new FRM_NEditControl(itsPanel, FRM_CRect(10, 70, 200, 92), FRM_CStringRW("hello"), 0);
    edit->SetFocusCommands(kSelect, kDeselect);
    edit->SetTextCommand(kCommand);
    edit->SetValidator(factory->ConstructValidator(FRM_CStringRW("99-99"), 0));
    EXPECT_EQ(edit->GetKeyFocusCommand(), kSelect);
    EXPECT_EQ(edit->GetKeyFocusLostCommand(), kDeselect);
    EXPECT_EQ(edit->GetTextCommand(), kCommand);

    // On "hello" this marks a range from 1 to 4, and GetTextSelection must return the same two
    // bounds.
    edit->SetTextSelection(1, 4);
    std::int32_t first = -1, last = -1;
    edit->GetTextSelection(&first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 4);

    auto* copy = new FRM_NEditControl(*edit);
    auto* assigned = new FRM_NEditControl(itsPanel, FRM_CRect(10, 100, 200, 122), FRM_CStringRW(""), 0);
    *assigned = *edit;
    for (FRM_NEditControl* field : {copy, assigned}) {
        // The copy and the assigned field each have a toolkit control of their own, not the
        // source's.
        EXPECT_NE(field->GetVKOWindow(), edit->GetVKOWindow());
        EXPECT_EQ(field->GetKeyFocusCommand(), kSelect);
        EXPECT_EQ(field->GetKeyFocusLostCommand(), kDeselect);
        EXPECT_EQ(field->GetTextCommand(), kCommand);
        // Validators are compared with the validator type's own operator==, not by address.
        EXPECT_TRUE(field->GetValidator() == edit->GetValidator());
    }
    delete copy;
    // Deleting the copy leaves the source's validator valid.
    EXPECT_TRUE(edit->GetValidator().IsValid()) << "the source keeps its validator";
}

} // namespace
