// Tests of the menu button in a real window with a menu bar: its title from the entry's,
// its enabled and pressed looks following the entry, a press sending the menu command
// through the window's event hook, also in a window without a menu bar, and an assigned
// button taking the other's entry without leaving its tool bar an entry under the old tag.
#include "frm/views/cmenubtn.h"

#include <vector>

#include <gtest/gtest.h>

#include "frm/runtime/cnav.h"
#include "frm/views/cimage.h"
#include "frm/views/cmenubar.h"
#include "frm/views/csubmenu.h"
#include "frm/views/ctoolbar.h"
#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "tests/frm/views/menu_fixture.h"

namespace {

using menutest::MenuWindow;

// Runs menu buttons in a MenuWindow whose recorded command tags the tests read through itsTags.
// SetUp opens the window. AddMenuBar then installs a bar with a File submenu of entries 101 to
// 104, chosen for their titles and a checkable entry, and updates it. Press stands in for a click
// by sending Enter. Tests that need a bar call AddMenuBar first; one test presses a button before
// the bar exists, to show commands still go out.
class MenuButtonTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = new MenuWindow(itsDocument, FRM_CRect(0, 0, 300, 200),
                                   FRM_CStringRW("menus"), 0, W_DOC, 0, itsTaskWindow);
        // Handles the events the new window produced before a test starts.
        vkok_app_process_pending_events();
    }

    void AddMenuBar()
    {
        itsBar = new FRM_CMenuBar(itsWindow);
        FRM_CSubmenu file("&File", 100, 0, FRM_CMenu::ENABLED);
        // Each entry gives a different title case: key text after a tab, text starting with a tab,
        // an empty title, and a checkable entry.
        file.Append(FRM_CMenuItem("Open\tCtrl+O", 101, 0, FRM_CMenu::ENABLED));
        file.Append(FRM_CMenuItem("\tTabbed", 102, 0, FRM_CMenu::ENABLED));
        file.Append(FRM_CMenuItem("", 103, 0, FRM_CMenu::ENABLED));
        file.Append(FRM_CMenuItem("Wrap", 104, 0, FRM_CMenu::ENABLED | FRM_CMenu::CHECKABLE));
        itsBar->AppendSubmenu(file);
        // The bar is installed in the window and updated so the window's menu matches the entries.
        itsWindow->SetMenuBar(itsBar, 1);
        itsBar->DoUpdate();
    }

    // Enter presses and releases a button, as a click inside it does.
    static void Press(FRM_CMenuButton* button) { button->Key(FRM_CKey(13, 0, 0, 0, 0)); }

    MenuWindow* itsWindow = nullptr;
    FRM_CMenuBar* itsBar = nullptr;
};

TEST_F(MenuButtonTest, TheTitleComesFromTheMenuEntryWithoutItsKeyText)
{
    AddMenuBar();
    struct Case {
        short tag;
        const char* title;
    };
    // Key text after a tab is dropped, so "Open\tCtrl+O" gives "Open". A leading tab is kept
    // whole, since cutting there would leave nothing.
    const Case cases[] = {
        {101, "Open"},
        {102, "\tTabbed"},
        {103, "mine"},   // an empty entry title keeps the button's
    };
    for (const Case& c : cases) {
        // Each case builds its own button on the stack and drops it before the next.
        FRM_CMenuButton button(itsWindow, FRM_CPoint(10, 10), c.tag, FRM_CStringRW("mine"));
        EXPECT_EQ(button.GetTitle(), FRM_CStringRW(c.title)) << c.tag;
    }
}

TEST_F(MenuButtonTest, EnabledAndPressedLooksFollowTheMenu)
{
    AddMenuBar();
    FRM_CMenuButton absent(itsWindow, FRM_CPoint(10, 10), 555, FRM_CStringRW("x"));
    EXPECT_EQ(absent.IsEnabled(), 1) << "a tag in no menu stays enabled";

    FRM_CMenuButton open(itsWindow, FRM_CPoint(10, 40), 101, FRM_CStringRW("x"));
    itsBar->SetEnabled(101, 0);
    // After the bar changes, SyncWithMenu brings the button in line with the entry.
    open.SyncWithMenu();
    EXPECT_EQ(open.IsEnabled(), 0);
    open.Enable();
    EXPECT_EQ(open.IsEnabled(), 0) << "the disabled entry wins";
    itsBar->SetEnabled(101, 1);
    open.SyncWithMenu();
    EXPECT_EQ(open.IsEnabled(), 1);

    FRM_CMenuButton wrap(itsWindow, FRM_CPoint(10, 70), 104, FRM_CStringRW("x"));
    EXPECT_EQ(wrap.IsTogglable(), 1);
    wrap.SetTogglable(0);
    // The call is ignored, since a checkable entry makes its button togglable.
    EXPECT_EQ(wrap.IsTogglable(), 1) << "togglability follows the entry";
    itsBar->SetChecked(104, 1);
    wrap.SyncWithMenu();
    EXPECT_EQ(wrap.GetToggleState(), FRM_CButton::kDown);
    itsBar->SetChecked(104, 0);
    // The press happens after the entry is unchecked, so the state shown is read from the menu.
    Press(&wrap);
    EXPECT_EQ(wrap.GetToggleState(), FRM_CButton::kUp) << "the menu's state, not its own toggle";
}

TEST_F(MenuButtonTest, EveryFormFollowsItsEntryAndTheBarUpdatesOneByTag)
{
    AddMenuBar();
    itsBar->SetEnabled(101, 0);
    itsBar->SetChecked(104, 1);
    const FRM_CImage image(VKO_IMAGE_RGB, 16, 16);

    // The frame form takes no title, and the button is disabled from the start because entry 101
    // already is.
    auto* loose = new FRM_CMenuButton(itsWindow, FRM_CRect(10, 60, 50, 84), 101);
    EXPECT_EQ(loose->GetFrame(), FRM_CRect(10, 60, 50, 84));
    EXPECT_EQ(loose->IsEnabled(), 0) << "in line with the entry from the start";
    // The copy keeps the tag and frame, and its enabled state matches the entry.
    auto* copy = new FRM_CMenuButton(*loose);
    EXPECT_EQ(copy->GetMenuTag(), 101);
    EXPECT_EQ(copy->GetFrame(), FRM_CRect(10, 60, 50, 84));
    EXPECT_EQ(copy->IsEnabled(), 0);

    // Buttons built inside the tool bar are registered there by tag, which UpdateMenuButton uses
    // to find them.
    auto* bar = new FRM_CToolBar(itsWindow, FRM_CRect(0, 0, 300, 40));
    auto* framed = new FRM_CMenuButton(bar, FRM_CRect(0, 0, 40, 24), 101);
    auto* pictured = new FRM_CMenuButton(bar, 104, image);
    EXPECT_EQ(framed->IsEnabled(), 0);
    EXPECT_EQ(pictured->GetMenuTag(), 104);
    EXPECT_EQ(pictured->IsTogglable(), 1);
    EXPECT_EQ(pictured->GetToggleState(), FRM_CButton::kDown);

    // The tool bar brings the button registered under one tag in line, and no other.
    itsBar->SetEnabled(101, 1);
    itsBar->SetChecked(104, 0);
    bar->UpdateMenuButton(104);
    EXPECT_EQ(pictured->GetToggleState(), FRM_CButton::kUp);
    // Entry 101 is enabled again, but framed stays disabled until its own tag is named at the next
    // call.
    EXPECT_EQ(framed->IsEnabled(), 0) << "only the tag named";
    bar->UpdateMenuButton(101);
    EXPECT_EQ(framed->IsEnabled(), 1);
    bar->UpdateMenuButton(555);   // no button: nothing
    // loose sits in the window, not the tool bar, so it stays disabled though entry 101 is now
    // enabled.
    EXPECT_EQ(loose->IsEnabled(), 0) << "a button in no tool bar is not updated";
}

TEST_F(MenuButtonTest, APressSendsTheMenuCommandWithOrWithoutAMenuBar)
{
    // No menu bar exists yet, yet the press still sends 777; the second press, after the bar is
    // added, sends 101.
    auto* bare = new FRM_CMenuButton(itsWindow, FRM_CPoint(10, 10), 777, FRM_CStringRW("Go"));
    EXPECT_EQ(bare->GetTitle(), FRM_CStringRW("Go"));
    Press(bare);
    AddMenuBar();
    auto* open = new FRM_CMenuButton(itsWindow, FRM_CPoint(10, 40), 101, FRM_CStringRW("x"));
    Press(open);
    EXPECT_EQ(itsWindow->itsTags, (std::vector<short>{777, 101}));
}

TEST_F(MenuButtonTest, AnAssignedButtonFollowsTheOtherEntryAndLeavesNoEntryBehind)
{
    AddMenuBar();
    struct Case {
        const char* why;
        bool sourceInTheBar;
    };
    const Case cases[] = {{"the source is in the same tool bar", true},
                          {"the source is in no tool bar", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* bar = new FRM_CToolBar(itsWindow, FRM_CRect(0, 0, 300, 40));
        auto* open = new FRM_CMenuButton(bar, 101, FRM_CStringRW("x"));
        FRM_CSubview* home = c.sourceInTheBar ? static_cast<FRM_CSubview*>(bar) : itsWindow;
        auto* wrap = new FRM_CMenuButton(home, 104, FRM_CStringRW("y"));
        *open = *wrap;
        EXPECT_EQ(open->GetMenuTag(), 104);
        EXPECT_EQ(open->GetTitle(), FRM_CStringRW("Wrap"));
        EXPECT_EQ(open->IsTogglable(), 1) << "togglability follows the new entry";
        // An entry left under 101 would name the button after it is gone.
        ASSERT_EQ(bar->GetMenuButton(101), nullptr);
        // With both buttons in the bar under 104, the bar still names wrap. When wrap is outside
        // the bar, open is the one listed under 104.
        EXPECT_EQ(bar->GetMenuButton(104), c.sourceInTheBar ? wrap : open);
        delete open;
        // Deleting open removes its entry, leaving wrap only when wrap was registered.
        EXPECT_EQ(bar->GetMenuButton(104), c.sourceInTheBar ? wrap : nullptr);
        itsBar->SetEnabled(104, 0);
        bar->UpdateMenuButtons();
        // wrap follows the disabled entry only when it sits in the tool bar; outside it keeps its
        // enabled state.
        EXPECT_EQ(wrap->IsEnabled(), c.sourceInTheBar ? 0 : 1) << "only registered buttons follow";
        // The entry is re-enabled and the case's views freed, so the next case starts from the
        // same bar state.
        itsBar->SetEnabled(104, 1);
        delete wrap;
        delete bar;
    }
}

} // namespace
