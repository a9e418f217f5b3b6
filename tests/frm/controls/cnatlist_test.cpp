// Tests of the native lists over real list controls: items in and out, the 510-character cap,
// selection by text and by the bound value (positions and texts), the next/previous/first/
// last commands at the ends, clicks that send the command or the double command, and copies
// and assignments that show the source's items.
#include "frm/controls/cnatlist.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/controls/nlistedt.h"
#include "frm/core/ctdivalue.h"
#include "frm/drawing/cenviron.h"
#include "tests/frm/controls/controls_fixture.h"
#include "vkobase/surface_debug.h"

namespace {

// Each test gets a command panel in the fixture's window with a list box on it holding alpha,
// beta, alpha, gamma; the repeated alpha is what the selection-by-text test needs.
class ListTest : public frmtest::ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        itsPanel = new frmtest::CommandPanel(itsWindow);
        itsList = new FRM_NListBox(itsPanel, FRM_CRect(10, 10, 200, 200),
                                   FRM_CStringCollection(FRM_CStringRW("alpha,beta,alpha,gamma")), 0);
    }
    // Collects the positions whose items are selected, in ascending order, by asking the list
    // about each position from 0 up to its item count.
    std::vector<int> Selected() const
    {
        std::vector<int> selected;
        for (int i = 0; i < itsList->GetNumItems(); ++i)
            if (itsList->IsItSelected(i))
                selected.push_back(i);
        return selected;
    }
    // Reads every item with a cap of 100 characters, enough for the short items these tests
    // compare; the 510-character item is read directly in its own test.
    static std::vector<std::string> Items(const FRM_CNativeList& list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list.GetNumItems(); ++i)
            items.emplace_back(list.GetItem(i, 100).data());
        return items;
    }
    // A copy of source and target assigned from it each show source's items on a control of
    // their own and take its validator, which formats what is typed into a list edit; the
    // source keeps its control and items.
    template <class List>
    void ExpectCopiesLikeTheSource(List* source, List* target, bool takesTyping)
    {
        // The "99-99" pattern from the topmost validator factory is what turns the typed 1234 into
        // 12-34 further down.
        FRM_CValidatorFactory* factory = FRM_CValidatorFactory::GetTop();
        ASSERT_NE(factory, nullptr);
        source->SetValidator(factory->ConstructValidator(FRM_CStringRW("99-99"), 1));
        const std::vector<std::string> items = Items(*source);
        // Kept so the copy and the target can be shown to get controls other than this one, and
        // the source to keep it.
        WINDOW sourceControl = source->GetVKOWindow();
        auto* copy = new List(*source);
        *target = *source;
        for (List* list : {copy, target}) {
            EXPECT_EQ(Items(*list), items);
            EXPECT_NE(list->GetVKOWindow(), sourceControl);
            EXPECT_TRUE(list->GetValidator() == source->GetValidator());
            if (!takesTyping)
                continue;
            WINDOW control = list->GetVKOWindow();
            // Focus goes to the control and pending events are processed before typing, so the
            // keys reach this list's own edit.
            vko_scr_set_focus_vobj(control);
            vkok_app_process_pending_events();
            for (char typed : std::string("1234"))
                Key(control, static_cast<std::uint16_t>(typed));
            EXPECT_EQ(std::string(list->GetTitle().data()), "12-34");
        }
        EXPECT_EQ(source->GetVKOWindow(), sourceControl);
        EXPECT_EQ(Items(*source), items) << "the source keeps its items";
        // Only the copy is deleted here; the target came from the caller.
        delete copy;
    }
    frmtest::CommandPanel* itsPanel = nullptr;
    FRM_NListBox* itsList = nullptr;
};

// How many pixels of the control's window show color (its RGB).
int PixelsOf(WINDOW control, unsigned long color)
{
    // Pending events are processed first so the surface holds the latest drawing before its pixels
    // are read.
    vkok_app_process_pending_events();
    std::int32_t width = 0, height = 0;
    vkov_debug_surface_size(control, &width, &height);
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += (vkov_debug_surface_pixel(control, x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return count;
}

// The environment's five control colours are the native control's colours besides its
// foreground and background: each goes to a component of its own, the selection's among them
// (the select colour is the selected line's, the trough colour its text's), and each is taken
// from the toolkit's colours of a kind of control by the same component.
TEST_F(ListTest, TheEnvironmentsControlColoursAreTheListsOwn)
{
    // Each case pairs an environment setter and getter with the control's colour component number
    // and a colour unlike the others, so a colour landing in the wrong component shows up.
    struct Case {
        const char* why;
        void (FRM_CEnvironment::*set)(unsigned long);
        unsigned long (FRM_CEnvironment::*get)() const;
        e_color_component component;
        unsigned long color;
    };
    const Case cases[] = {
        {"blend", &FRM_CEnvironment::SetBlendColor, &FRM_CEnvironment::GetBlendColor, 8, 0x01102030},
        {"highlight", &FRM_CEnvironment::SetHighlightColor, &FRM_CEnvironment::GetHighlightColor, 16,
         0x01405060},
        {"border", &FRM_CEnvironment::SetBorderColor, &FRM_CEnvironment::GetBorderColor, 32, 0x01708090},
        {"trough", &FRM_CEnvironment::SetTroughColor, &FRM_CEnvironment::GetTroughColor, 64, 0x0100C000},
        {"select", &FRM_CEnvironment::SetSelectColor, &FRM_CEnvironment::GetSelectColor, 128, 0x01C00000},
    };
    const WINDOW control = itsList->GetVKOWindow();
    // The select and trough colours are taken from cases by position, so reordering the table
    // would point these checks at the wrong colours.
    const unsigned long selectColor = cases[4].color, troughColor = cases[3].color;
    // The first item is selected before any colour is set, and neither colour is on screen yet, so
    // any such pixels found later come from the environment.
    itsList->SelectItem(0);
    EXPECT_EQ(PixelsOf(control, selectColor), 0);
    EXPECT_EQ(PixelsOf(control, troughColor), 0);

    FRM_CEnvironment environment;
    for (const Case& c : cases)
        (environment.*c.set)(c.color);
    itsList->SetEnvironment(environment, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each colour set in the environment must reach the matching component of the native
        // control and read back unchanged through the list's environment.
        EXPECT_EQ(vko_ctl_get_color_component(control, c.component), c.color);
        EXPECT_EQ((itsList->GetEnvironment()->*c.get)(), c.color);
    }
    EXPECT_GT(PixelsOf(control, selectColor), 0) << "the selected line is not in the select colour";
    EXPECT_GT(PixelsOf(control, troughColor), 0) << "its text is not in the trough colour";

    FRM_CEnvironment native;
    // native starts from the toolkit's list-box colours, and each of its getters must give the
    // toolkit's value for the matching component.
    native.INativeViewColors(WC_LBOX);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ((native.*c.get)(), vko_ctl_get_native_color_component(WC_LBOX, c.component));
    }
    EXPECT_EQ(native.GetBorderColor(), VKO_COLOR_BLACK) << "a list's frame is black";
}

TEST_F(ListTest, ItemsAndTheLengthCap)
{
    ASSERT_EQ(itsList->GetNumItems(), 4);
    EXPECT_EQ(std::string(itsList->GetItem(3, 100).data()), "gamma");
    // The second argument caps the length read: gamma read with a cap of 2 comes back as "ga".
    EXPECT_EQ(std::string(itsList->GetItem(3, 2).data()), "ga");
    const std::string longItem(700, 'x');
    // A 700-character item appended at the end (-1) is kept as 510 characters: reading it with a
    // cap of 5000 gives 510, and so does reading it as the first selected item.
    itsList->Insert(FRM_CStringRW(longItem.c_str()), -1);
    EXPECT_EQ(itsList->GetItem(4, 5000).length(), 510U);
    itsList->SelectItem(4);
    EXPECT_EQ(itsList->GetFirstSelectedItem(5000).length(), 510U);
    // Remove reports 1 for the dropped item, leaving the four items the list started with.
    EXPECT_EQ(itsList->Remove(4), 1);
    EXPECT_EQ(itsList->GetAllItems().asOrderedCollection().entries(), 4U);
    itsList->Clear();
    EXPECT_EQ(itsList->GetNumItems(), 0);
}

TEST_F(ListTest, SelectingByTextTakesTheLastUnselectedEqualItem)
{
    // With nothing selected, "alpha" selects position 2, the later alpha; the second call takes
    // position 0, the only alpha left unselected, and the third finds none and returns 0.
    EXPECT_EQ(itsList->SelectItem(FRM_CStringRW("alpha")), 1);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_EQ(itsList->SelectItem(FRM_CStringRW("alpha")), 1);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
    EXPECT_EQ(itsList->SelectItem(FRM_CStringRW("alpha")), 0) << "every alpha is selected";
    // Deselecting by text drops position 2 and keeps 0, so deselection also starts from the later
    // equal item.
    EXPECT_EQ(itsList->DeselectItem(FRM_CStringRW("alpha")), 1);
    EXPECT_EQ(Selected(), std::vector<int>{0});
    EXPECT_EQ(itsList->GetNumSelectedItems(), 1);
}

TEST_F(ListTest, BoundValuesSelectAndStepThroughTheItems)
{
    // A list value under tag 20002 holding integers selects the items at those positions, here 1
    // and 3 (beta and gamma).
    FRM_CTdiListValue positions(nullptr, 20002);
    positions.Append(new FRM_CTdiIntegerValue(1, nullptr, 20003));
    positions.Append(new FRM_CTdiIntegerValue(3, nullptr, 20003));
    itsList->DoUpdateModel(0, 20002, &positions);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));

    // Holding strings instead, the value selects by item text: gamma alone is given, and the
    // selection becomes exactly {3}.
    FRM_CTdiListValue texts(nullptr, 20002);
    texts.Append(new FRM_CTdiStringValue(FRM_CStringRW("gamma"), nullptr, 20003));
    itsList->DoUpdateModel(0, 20002, &texts);
    EXPECT_EQ(Selected(), std::vector<int>{3}) << "the first one replaces the selection";
    FRM_CTdiListValue unknown(nullptr, 20002);
    unknown.Append(new FRM_CTdiStringValue(FRM_CStringRW("delta"), nullptr, 20003));
    itsList->DoUpdateModel(0, 20002, &unknown);
    EXPECT_EQ(Selected(), std::vector<int>{3}) << "no item of that name: nothing changes";

    struct Step {
        const char* why;
        long tag;
        int from;
        int to;
    };
    // Each step starts from a single selected item and sends the step's tag; the why text names
    // the command each tag drives and what happens at the ends of the list.
    const Step steps[] = {
        {"next at the last item stays", 20104, 3, 3}, {"previous", 20105, 3, 2},
        {"next", 20104, 1, 2},                         {"previous at the first stays", 20105, 0, 0},
        {"first", 20106, 2, 0},                        {"last", 20107, 1, 3},
    };
    // One empty string value serves every tag below, including 20003, which empties the selection.
    const FRM_CTdiStringValue none(FRM_CStringRW(""), nullptr, 20003);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        itsList->DeselectAll();
        itsList->SelectItem(step.from);
        itsList->DoUpdateModel(0, step.tag, &none);
        EXPECT_EQ(Selected(), std::vector<int>{step.to});
    }
    itsList->DoUpdateModel(0, 20003, &none);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ListTest, ClicksSendTheCommandOrTheDoubleCommand)
{
    // Single and double clicks are told apart by the command each sends to the panel, which
    // records the commands it gets.
    itsList->SetCommand(1501);
    itsList->SetDoubleCommand(1502);
    WINDOW handle = itsList->GetVKOWindow();
    // A click at (5, 10) lands on the first line: it selects item 0 and sends 1501.
    Click(handle, s_pnt{5, 10});
    ASSERT_FALSE(itsPanel->commands.empty());
    EXPECT_EQ(itsPanel->commands.back(), 1501);
    EXPECT_EQ(Selected(), std::vector<int>{0});
    // A double-click event followed by a mouse-up at the same point sends the double command 1502.
    Post(handle, E_MOUSE_DBL, s_pnt{5, 10});
    Post(handle, E_MOUSE_UP, s_pnt{5, 10});
    EXPECT_EQ(itsPanel->commands.back(), 1502);

    // A list button given selection 1 starts with position 1 selected, and its visible frame is
    // shorter than the 110 units of the rectangle it was given.
    auto* button = new FRM_NListButton(itsPanel, FRM_CRect(210, 10, 310, 120),
                                       FRM_CStringCollection(FRM_CStringRW("one,two,three")), 1, 0);
    EXPECT_EQ(button->GetSelectPosition(), 1);
    EXPECT_LT(button->GetVisibleFrame().Height(), 110);
}

TEST_F(ListTest, CopiedAndAssignedListsShowTheSourcesItems)
{
    const FRM_CStringCollection fruit(FRM_CStringRW("apple,pear,fig"));
    // other has a single item, so the target visibly changes to the source's items when assigned.
    const FRM_CStringCollection other(FRM_CStringRW("x"));
    {
        SCOPED_TRACE("list box");
        // Only the list edit takes typing, so only it is passed true; the list-box source is the
        // fixture's own list.
        ExpectCopiesLikeTheSource(
            itsList, new FRM_NListBox(itsPanel, FRM_CRect(10, 210, 200, 230), other, 0), false);
    }
    {
        SCOPED_TRACE("list button");
        ExpectCopiesLikeTheSource(
            new FRM_NListButton(itsPanel, FRM_CRect(210, 10, 310, 120), fruit, 1, 0),
            new FRM_NListButton(itsPanel, FRM_CRect(210, 130, 310, 230), other, 0, 0), false);
    }
    {
        SCOPED_TRACE("list edit");
        ExpectCopiesLikeTheSource(
            new FRM_NListEdit(itsPanel, FRM_CRect(10, 10, 200, 120), fruit, FRM_CStringRW("")),
            new FRM_NListEdit(itsPanel, FRM_CRect(10, 130, 200, 230), other, FRM_CStringRW("")),
            true);
    }
}

} // namespace

namespace {

// Initialising replaces the items; a list button then selects the given position when the
// list has it.
TEST_F(ListTest, InitialisingReplacesTheItems)
{
    // IListBox returns 1 and the four starting items are gone rather than kept ahead of the new
    // ones.
    EXPECT_EQ(itsList->IListBox(FRM_CStringCollection(FRM_CStringRW("one,two"))), 1);
    EXPECT_EQ(Items(*itsList), (std::vector<std::string>{"one", "two"}));

    auto* button = new FRM_NListButton(itsPanel, FRM_CRect(210, 10, 310, 120),
                                       FRM_CStringCollection(FRM_CStringRW("x,y")), 0, 0);
    struct Case {
        int selection;
        std::vector<int> selected;
    };
    // Selection 1 is within the two new items and selects green; 2 is past the end and -1 is
    // negative, and both leave nothing selected.
    for (const Case& c : {Case{1, {1}}, Case{2, {}}, Case{-1, {}}}) {
        SCOPED_TRACE(c.selection);
        EXPECT_EQ(button->IListButton(FRM_CStringCollection(FRM_CStringRW("red,green")),
                                      c.selection), 1);
        EXPECT_EQ(Items(*button), (std::vector<std::string>{"red", "green"}));
        std::vector<int> selected;
        for (int i = 0; i < button->GetNumItems(); ++i)
            if (button->IsItSelected(i))
                selected.push_back(i);
        EXPECT_EQ(selected, c.selected);
    }
}

} // namespace
