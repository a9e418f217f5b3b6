// Tests of radio groups with real radio buttons: selection by id, title and click (the
// toolkit checks exactly one button), the bound value, layout from string resources, border
// space, removal, and keyboard navigation that enters at the selected button.
#include "frm/controls/cradiogr.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/core/ctdivalue.h"
#include "frm/runtime/cnav.h"
#include "tests/frm/controls/controls_fixture.h"

namespace {

// Each test has a group at (10, 10) with three buttons, Noun, Verb and Adjective, 24 units apart
// with commands 1301 to 1303; itsIds keeps the ids AddButton returned, in that order.
class RadioGroupTest : public frmtest::ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        itsPanel = new frmtest::CommandPanel(itsWindow);
        itsGroup = new FRM_CRadioGroup(itsPanel, FRM_CPoint(10, 10), 1);
        const char* titles[] = {"Noun", "Verb", "Adjective"};
        for (int i = 0; i < 3; ++i)
            itsIds.push_back(itsGroup->AddButton(FRM_CPoint(0, 24.0F * static_cast<float>(i)),
                                                 FRM_CStringRW(titles[i]), 1301 + i, 0, 0));
    }
    // Reads the check state from the toolkit's own controls rather than from the group, so the
    // tests see what is shown on screen.
    std::vector<bool> Checked() const
    {
        std::vector<bool> checked;
        for (long id : itsIds)
            checked.push_back(vko_ctl_is_checked(itsGroup->FindSubview(id)->GetVKOWindow()) != FALSE);
        return checked;
    }

    frmtest::CommandPanel* itsPanel = nullptr;
    FRM_CRadioGroup* itsGroup = nullptr;
    std::vector<long> itsIds;
};

TEST_F(RadioGroupTest, SelectionChecksExactlyOneButton)
{
    // A fresh group has no selection and reports -1.
    EXPECT_EQ(itsGroup->GetSelectedButton(), -1);
    itsGroup->SetSelectedButton(99999L);
    EXPECT_EQ(itsGroup->GetSelectedButton(), -1) << "an unknown id selects nothing";

    itsGroup->SetSelectedButton(itsIds[2]);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
    // Selecting by title finds Noun and unchecks Adjective, so one button is checked at a time.
    itsGroup->SetSelectedButton(FRM_CStringRW("Noun"));
    EXPECT_EQ(itsGroup->GetSelectedButton(), itsIds[0]);
    EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));

    // A click on the second button selects it and sends its command.
    itsPanel->commands.clear();
    Click(itsGroup->FindSubview(itsIds[1])->GetVKOWindow(), s_pnt{5, 5});
    EXPECT_EQ(itsGroup->GetSelectedButton(), itsIds[1]);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(itsPanel->commands, std::vector<long>{1302});

    // The bound value selects by title.
    const FRM_CTdiStringValue value(FRM_CStringRW("Adjective"), nullptr, 20002);
    itsGroup->DoUpdateModel(0, 20002, &value);
    EXPECT_EQ(itsGroup->GetSelectedButton(), itsIds[2]);

    // -1 matches no button and removes nothing; removing the selected button leaves two buttons
    // and no selection.
    itsGroup->RemoveButton(-1);
    EXPECT_EQ(itsGroup->GetNumViews(), 3);
    itsGroup->RemoveButton(itsIds[2]);
    EXPECT_EQ(itsGroup->GetNumViews(), 2);
    EXPECT_EQ(itsGroup->GetSelectedButton(), -1);
}

TEST_F(RadioGroupTest, ButtonsFromStringResourcesAndBorderSpace)
{
    // Registers three consecutive strings, 501 to 503, which AddButtons reads as titles starting
    // from its first argument.
    ASSERT_TRUE(vkov_res_register_text("radio_test", R"(
string 501 "Headwords"
string 502 "Definitions"
string 503 "Examples"
)"));
    auto* group = new FRM_CRadioGroup(itsPanel, FRM_CPoint(100, 100), 0);
    // A count of 0 makes no button and returns -1; the empty group's frame is the 4-unit square
    // checked next.
    EXPECT_EQ(group->AddButtons(501, 0, 1400, 0, 0, 4, VERTICAL), -1);
    EXPECT_EQ(group->GetFrame(), FRM_CRect(100, 100, 104, 104)) << "inflated and moved by 2";

    auto* column = new FRM_CRadioGroup(itsPanel, FRM_CPoint(10, 120), 0);
    // Three buttons take strings 501 to 503 and consecutive ids from first; the selection argument
    // 2 selects the second button, Definitions, so it counts from 1.
    const long first = column->AddButtons(501, 3, 1400, 0, 2, 4, VERTICAL);
    ASSERT_NE(first, -1);
    EXPECT_EQ(column->GetNumViews(), 3);
    EXPECT_EQ(column->GetSelectedButton(), first + 1);
    EXPECT_EQ(std::string(column->FindSubview(first + 1)->GetTitle().data()), "Definitions");
    // Vertical buttons sit RBMinSize() plus the spacing argument 4 apart.
    const float step = static_cast<float>(FRM_CRadioGroup::RBMinSize() + 4);
    EXPECT_FLOAT_EQ(column->FindSubview(first + 2)->GetFrame().Top() -
                        column->FindSubview(first + 1)->GetFrame().Top(),
                    step);

    auto* empty = new FRM_CRadioGroup(itsPanel, FRM_CPoint(0, 0), 0);
    // An empty group with border space 5 gets the frame (0, 0, 11, 11).
    empty->SetBorderSpace(5);
    EXPECT_EQ(empty->GetFrame(), FRM_CRect(0, 0, 11, 11));
    // Border space 6 puts the first button 6 units in from the group's top and left.
    column->SetBorderSpace(6);
    EXPECT_FLOAT_EQ(column->FindSubview(first)->GetFrame().Top(), 6);
    EXPECT_FLOAT_EQ(column->FindSubview(first)->GetFrame().Left(), 6);
}

TEST_F(RadioGroupTest, NavigationEntersAtTheSelectedButtonAndSelectsOnMoving)
{
    // Verb is selected before the navigator is built, and the navigator enters there rather than
    // at the first button.
    itsGroup->SetSelectedButton(itsIds[1]);
    NRadioNavigator navigator(itsGroup);
    ASSERT_EQ(navigator.TabStopCount(), 3U);
    FRM_CTabStop* entered = navigator.PickTabStop();
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(entered->GetView()->GetId(), itsIds[1]);

    itsPanel->commands.clear();
    // Activating the third stop selects Adjective, checks it alone and sends its command 1303.
    navigator.ActivateTabStop(navigator.GetTabStopAt(2));
    EXPECT_EQ(itsGroup->GetSelectedButton(), itsIds[2]);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(itsPanel->commands, std::vector<long>{1303});
}

// Returns the group's subview at the given index, in the order the group keeps them.
FRM_CView* Child(const FRM_CRadioGroup& theGroup, std::size_t theIndex)
{
    return static_cast<FRM_CView*>((*theGroup.GetSubviews())[theIndex]);
}

TEST_F(RadioGroupTest, CopiesHaveTheirOwnButtonsAndSelection)
{
    // Glue 0x5 on the second button lets the copies show that glue is carried over along with
    // title, place and command.
    itsGroup->FindSubview(itsIds[1])->SetGlue(0x5);
    itsGroup->SetSelectedButton(itsIds[1]);

    // Titles, places, commands and glue of the buttons of a group, in order.
    struct Button { std::string title; float left, top; long command; unsigned long glue; long id; };
    auto buttons = [](const FRM_CRadioGroup& group) {
        std::vector<Button> found;
        for (std::size_t i = 0; i < group.GetSubviews()->entries(); ++i) {
            const FRM_CView* view = Child(group, i);
            found.push_back({view->GetTitle().data(), view->GetFrame().Left(), view->GetFrame().Top(),
                             view->GetCommand(), view->GetGlue(), view->GetId()});
        }
        return found;
    };
    // Compares a group with the fixture's group button by button: everything read must match
    // except ids and controls, which must differ.
    auto expectSameLayout = [&](const FRM_CRadioGroup& copy) {
        const std::vector<Button> want = buttons(*itsGroup);
        const std::vector<Button> got = buttons(copy);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].title, want[i].title);
            EXPECT_EQ(got[i].left, want[i].left);
            EXPECT_EQ(got[i].top, want[i].top);
            EXPECT_EQ(got[i].command, want[i].command);
            EXPECT_EQ(got[i].glue, want[i].glue);
            EXPECT_NE(got[i].id, want[i].id) << "a copy has buttons of its own";
            EXPECT_NE(Child(copy, i)->GetVKOWindow(), Child(*itsGroup, i)->GetVKOWindow());
        }
        // The copy of the checked button is selected; the original keeps its own.
        EXPECT_EQ(copy.GetSelectedButton(), Child(copy, 1)->GetId());
        EXPECT_TRUE(vko_ctl_is_checked(Child(copy, 1)->GetVKOWindow()));
        EXPECT_EQ(itsGroup->GetSelectedButton(), itsIds[1]);
        EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false}));
    };

    auto* copy = new FRM_CRadioGroup(*itsGroup);
    // The copy is placed in the same enclosure as the original.
    EXPECT_EQ(copy->GetEnclosure(), itsPanel);
    expectSameLayout(*copy);

    // Assignment replaces the group's own buttons rather than adding to them.
    auto* other = new FRM_CRadioGroup(itsPanel, FRM_CPoint(200, 10), 0);
    // Adverb gives other a button of its own, which the assignment below must remove.
    other->AddButton(FRM_CPoint(0, 0), FRM_CStringRW("Adverb"), 1400, 0, 0);
    *other = *itsGroup;
    expectSameLayout(*other);
    *other = *other;
    // Assigning the group to itself must leave its buttons and selection as they were.
    expectSameLayout(*other);

    // Nothing checked: the copy selects nothing.
    auto* empty = new FRM_CRadioGroup(itsPanel, FRM_CPoint(300, 10), 0);
    empty->AddButton(FRM_CPoint(0, 0), FRM_CStringRW("Noun"), 1301, 0, 0);
    const FRM_CRadioGroup* emptyCopy = new FRM_CRadioGroup(*empty);
    // The copy keeps the one button but, with nothing checked, reports -1.
    EXPECT_EQ(emptyCopy->GetSelectedButton(), -1);
    EXPECT_EQ(emptyCopy->GetNumViews(), 1);
}

TEST_F(RadioGroupTest, ACopiedButtonJoinsTheSameGroup)
{
    const auto* original = static_cast<const FRM_NRadioButton*>(itsGroup->FindSubview(itsIds[0]));
    auto* copy = new FRM_NRadioButton(*original);
    // A copied button joins the original's group and enclosure, raising the group to four views.
    EXPECT_EQ(copy->GetGroup(), itsGroup);
    EXPECT_EQ(copy->GetEnclosure(), itsGroup);
    EXPECT_EQ(itsGroup->GetNumViews(), 4);
    EXPECT_EQ(copy->GetTitle(), original->GetTitle());
    // Selecting the copy checks it and unchecks all three original buttons, so the group treats it
    // as one of its own.
    itsGroup->SetSelectedButton(copy->GetId());
    EXPECT_TRUE(vko_ctl_is_checked(copy->GetVKOWindow()));
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, false}));
}

// An assigned button shows the source's title on a control of its own and stays in its group:
// clicking it checks it alone.
TEST_F(RadioGroupTest, AnAssignedButtonStaysInItsGroup)
{
    auto* target = static_cast<FRM_NRadioButton*>(itsGroup->FindSubview(itsIds[2]));
    const auto* source = static_cast<const FRM_NRadioButton*>(itsGroup->FindSubview(itsIds[0]));
    *target = *source;
    EXPECT_EQ(std::string(target->GetTitle().data()), "Noun");
    EXPECT_NE(target->GetVKOWindow(), source->GetVKOWindow());
    EXPECT_EQ(target->GetGroup(), itsGroup);
    EXPECT_EQ(target->GetEnclosure(), itsGroup);
    // The count stays 3: assignment adds no button to the group.
    EXPECT_EQ(itsGroup->GetNumViews(), 3);
    Click(target->GetVKOWindow(), s_pnt{5, 5});
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
    // The original Noun stays unchecked even though the target now carries its title.
    EXPECT_EQ(itsGroup->GetSelectedButton(), target->GetId());
}

} // namespace
