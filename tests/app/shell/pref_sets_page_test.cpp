// Tests of the preferences' Dictionaries page, headless against the real framework: the
// user's order, the ticks of "All dictionaries" and a group made on it are applied to the
// open main window and its look-ups, written to Sets.kq and shown again at the next start; a
// refused group name is told; a save that fails is told whole and keeps the user's choices.
#include "app/shell/pref_sets_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/settings_files.h"
#include "app/shell/kq_factory.h"
#include "app/shell/user_info_doc.h"
#include "frm/controls/cnatlist.h"
#include "frm/controls/nctrls.h"
#include "vkobase/dm.h"

#include "../../support/keys.h"
#include "../support/tavlin_fixture.h"

namespace {

using tavlintest::TavlinFixture;
using Names = std::vector<std::string>;

// A line of the dictionary list as its tick and name ("[x] Alpha").
std::string LineOf(const std::string& item)
{
    const std::string ticked = "\x0E\xE2\x98\x91\x0F ";
    const std::string empty = "\x0E\xE2\x98\x90\x0F ";
    if (item.rfind(ticked, 0) == 0)
        return "[x] " + item.substr(ticked.size());
    if (item.rfind(empty, 0) == 0)
        return "[ ] " + item.substr(empty.size());
    return "? " + item;
}

Names Items(const FRM_CNativeSelectList* list)
{
    Names items;
    for (int i = 0; i < list->GetNumItems(); ++i)
        items.emplace_back(list->GetItem(i, FRM_CNativeList::kMaxItemLength).data());
    return items;
}

class PrefSetsPageTest : public TavlinFixture {
protected:
    void SetUp() override
    {
        TavlinFixture::SetUp();
        // A user who never chose a reference: the window opens on "All dictionaries".
        std::filesystem::remove(itsDir.path() + "/Pref.kq");
        // Beta holds "colour" too.
        tavlintest::WriteDictionary(itsDir, "beta",
                                    {{"blue", "the colour of the sky", {"sky"}},
                                     {"colour", "what the eye sees of light", {"light"}}});
    }

    // Preferences opened as the menu opens them, its Dictionaries page in front.
    void OpenPreferences()
    {
        itsDocument = itsApplication->GetIDData().Get<UserInfoDoc>(KQedAppFactory::kUserDocument);
        ASSERT_NE(itsDocument, nullptr);
        UserInfoDoc::CmdPreferences::Send(*itsDocument, MainWindow());
        itsWindow = dynamic_cast<PrefWin*>(itsDocument->GetPreferencesWindow());
        ASSERT_NE(itsWindow, nullptr);
        itsWindow->ShowPage(PrefWin::kDictionaries);
        itsPage = static_cast<DictionariesPage*>(itsWindow->GetPage(PrefWin::kDictionaries));
    }
    bool IsOpen() const { return itsDocument->GetPreferencesWindow() != nullptr; }

    Names Lines() const
    {
        Names lines;
        for (const std::string& item : Items(itsPage->GetDictionaryList()))
            lines.push_back(LineOf(item));
        return lines;
    }
    // A click on the line of the list, as the list reports it.
    void ChooseLine(int line)
    {
        itsPage->GetDictionaryList()->DeselectAll();
        itsPage->GetDictionaryList()->SelectItem(line);
        itsPage->DoCommand(DictionariesPage::kCmdLineChosen, nullptr);
    }
    void ChooseSet(int position)
    {
        itsPage->GetSetList()->DeselectAll();
        itsPage->GetSetList()->SelectItem(position);
        itsPage->DoCommand(DictionariesPage::kCmdSetChosen, nullptr);
    }
    // Space pressed on the list, reached with Tab from the tab strip.
    void PressSpaceOnTheList()
    {
        WINDOW list = itsPage->GetDictionaryList()->GetVKOWindow();
        WINDOW at = itsWindow->GetNotebook()->GetVKOWindow();
        vkok_scr_set_focus_vobj(at);
        for (int i = 0; i < 10 && at != list; ++i)
            at = test_support::TabFrom(at);
        ASSERT_EQ(at, list);
        test_support::PressKey(list, ' ', false);
    }
    // New Group, answered with name.
    void NewGroup(const char* name)
    {
        vkov_dm_test_push_answer(1, name, 0);
        itsPage->DoCommand(DictionariesPage::kCmdNewGroup, nullptr);
    }
    // The boxes shown since before.
    static Names Told(int before)
    {
        Names told;
        for (int i = before; i < vkov_dm_test_count(); ++i)
            told.push_back(std::string(vkov_dm_test_kind(i)) + ": " + vkov_dm_test_text(i));
        return told;
    }
    Names SelectorItems() const
    {
        const auto* selector = dynamic_cast<const FRM_NListButton*>(MainWindow()->FindSubview(1060));
        return selector != nullptr ? Items(selector) : Names{};
    }

    UserInfoDoc* itsDocument = nullptr;
    PrefWin* itsWindow = nullptr;
    DictionariesPage* itsPage = nullptr;
};

// Beta moved up, Alpha left out of "All dictionaries", a group "Colours" made of Beta, then
// Apply: the main window lists the group, its look-up on "All dictionaries" shows Beta's hits
// alone, Sets.kq holds the order, and the next start shows the page as it was left.
TEST_F(PrefSetsPageTest, TheOrderTheTicksAndAGroupAreAppliedWrittenAndShownAgain)
{
    Start();
    FrontPage()->SearchFor("colour");
    ASSERT_EQ(HitLines(FrontPage()), (Names{"Alpha (1)", "colour", "Beta (1)", "colour"}));
    OpenPreferences();
    EXPECT_EQ(Items(itsPage->GetSetList()), (Names{"All dictionaries"}));
    EXPECT_EQ(Lines(), (Names{"[x] Alpha", "[x] Beta"}));
    EXPECT_FALSE(itsPage->GetMoveUpButton()->IsEnabled()) << "Alpha, the first, is selected";

    ChooseLine(1);
    EXPECT_TRUE(itsPage->GetMoveUpButton()->IsEnabled());
    EXPECT_FALSE(itsPage->GetMoveDownButton()->IsEnabled());
    itsPage->DoCommand(DictionariesPage::kCmdMoveUp, nullptr);
    EXPECT_EQ(Lines(), (Names{"[x] Beta", "[x] Alpha"})) << "Beta stays selected";
    EXPECT_EQ(itsPage->GetDictionaryList()->GetSelectPosition(), 0);
    ChooseLine(1);
    PressSpaceOnTheList();
    EXPECT_EQ(Lines(), (Names{"[x] Beta", "[ ] Alpha"}));
    EXPECT_FALSE(itsPage->GetTickBox()->IsSelected()) << "the check box follows the line";
    EXPECT_TRUE(itsWindow->GetApplyButton()->IsEnabled());

    NewGroup("  Colours ");
    EXPECT_EQ(Items(itsPage->GetSetList()), (Names{"All dictionaries", "Colours"}));
    EXPECT_EQ(Lines(), (Names{"[ ] Beta", "[ ] Alpha"})) << "a new group holds none";
    ChooseLine(0);
    itsPage->GetTickBox()->Select();
    itsPage->DoCommand(DictionariesPage::kCmdTicked, nullptr);
    EXPECT_EQ(Lines(), (Names{"[x] Beta", "[ ] Alpha"}));
    EXPECT_EQ(SelectorItems(), (Names{"All dictionaries", "Alpha", "Beta"})) << "not applied yet";

    itsWindow->DoCommand(PrefWin::kCmdApply, nullptr);
    EXPECT_EQ(SelectorItems(), (Names{"All dictionaries", "Colours", "Beta", "Alpha"}));
    FrontPage()->SearchFor("colour");
    EXPECT_EQ(HitLines(FrontPage()), (Names{"Beta (1)", "colour"})) << "Alpha is left out";
    EXPECT_FALSE(itsWindow->GetApplyButton()->IsEnabled());
    DictionarySets written;
    ASSERT_EQ(SettingsFiles().ReadSets(&written), 1);
    EXPECT_EQ(written.Ordered({"Alpha", "Beta"}), (Names{"Beta", "Alpha"})) << itsDir.read("Sets.kq");
    EXPECT_EQ(written.leftOut, Names{"Alpha"});
    ASSERT_EQ(written.groups.size(), 1u);
    EXPECT_EQ(written.groups[0].name, "Colours");
    EXPECT_EQ(written.groups[0].members, Names{"Beta"});
    itsWindow->DoCommand(PrefWin::kCmdOk, nullptr);
    vkov_test_advance_clock(1);
    ASSERT_FALSE(IsOpen());
    Stop();

    Start();
    OpenPreferences();
    EXPECT_EQ(Lines(), (Names{"[x] Beta", "[ ] Alpha"}));
    EXPECT_EQ(Items(itsPage->GetSetList()), (Names{"All dictionaries", "Colours"}));
    ChooseSet(1);
    EXPECT_EQ(Lines(), (Names{"[x] Beta", "[ ] Alpha"}));
    EXPECT_TRUE(itsPage->GetDeleteGroupButton()->IsEnabled());
    itsPage->DoCommand(DictionariesPage::kCmdDeleteGroup, nullptr);
    EXPECT_EQ(Items(itsPage->GetSetList()), (Names{"All dictionaries"}));
    EXPECT_FALSE(itsPage->GetDeleteGroupButton()->IsEnabled()) << "on All dictionaries";
    itsWindow->DoCommand(PrefWin::kCmdApply, nullptr);
    EXPECT_EQ(SelectorItems(), (Names{"All dictionaries", "Beta", "Alpha"}));
}

// A name New Group cannot take is told and asked again; no group is made of it, nor when the
// question is cancelled.
TEST_F(PrefSetsPageTest, ARefusedGroupNameIsTold)
{
    Start();
    OpenPreferences();
    NewGroup("German");
    const std::string kAsked = "string_prompt: Name of the new group:";
    const struct {
        const char* typed;
        const char* told;
    } cases[] = {
        {"   ", "warning: A group needs a name."},
        // Typed, a name with a blank comes marked, and is told so.
        {"All dictionaries", "warning: \"\x0E" "All dictionaries\x0F\" names a set already."},
        {"German", "warning: \"German\" names a set already."},
        {"Beta", "warning: \"Beta\" is a dictionary's name."},
    };
    for (const auto& c : cases) {
        const int before = vkov_dm_test_count();
        NewGroup(c.typed);
        // Told, then asked again (and cancelled: no answer waits).
        EXPECT_EQ(Told(before), (Names{kAsked, c.told, kAsked})) << c.typed;
        EXPECT_EQ(Items(itsPage->GetSetList()), (Names{"All dictionaries", "German"})) << c.typed;
    }
    vkov_dm_test_push_answer(0, nullptr, 0);
    itsPage->DoCommand(DictionariesPage::kCmdNewGroup, nullptr);
    EXPECT_EQ(Items(itsPage->GetSetList()), (Names{"All dictionaries", "German"}));
}

// Sets.kq cannot be written while a folder takes its name: Apply tells why, whole, and the
// window keeps the user's choices and its Apply button; once the folder is gone, Apply
// writes them, though they are the sets the program took already.
TEST_F(PrefSetsPageTest, AFailedSaveIsToldWholeAndTheChoicesAreKept)
{
    Start();
    OpenPreferences();
    std::filesystem::create_directory(itsDir.path() + "/Sets.kq");
    ChooseLine(1);
    itsPage->DoCommand(DictionariesPage::kCmdMoveUp, nullptr);
    int before = vkov_dm_test_count();
    itsWindow->DoCommand(PrefWin::kCmdApply, nullptr);
    EXPECT_EQ(Told(before), (Names{"warning: Can't save the order and groups of the dictionaries "
                                   "(Sets.kq).\nSets.kq: a folder, not a file."}));
    ASSERT_TRUE(IsOpen());
    EXPECT_TRUE(itsWindow->GetApplyButton()->IsEnabled());
    EXPECT_EQ(Lines(), (Names{"[x] Beta", "[x] Alpha"}));

    // Closing asks about the failure; Cancel keeps the window.
    before = vkov_dm_test_count();
    vkov_dm_test_push_answer(2, nullptr, 0);
    itsWindow->Close();
    EXPECT_EQ(Told(before),
              (Names{"ask: Can't save the order and groups of the dictionaries (Sets.kq).\nSets.kq: "
                     "a folder, not a file.\nTry again, or discard the changes?|Try Again|Discard|Cancel"}));
    ASSERT_TRUE(IsOpen());

    std::filesystem::remove(itsDir.path() + "/Sets.kq");
    before = vkov_dm_test_count();
    itsWindow->DoCommand(PrefWin::kCmdApply, nullptr);
    EXPECT_EQ(Told(before), Names{});
    EXPECT_FALSE(itsWindow->GetApplyButton()->IsEnabled());
    DictionarySets written;
    ASSERT_EQ(SettingsFiles().ReadSets(&written), 1);
    EXPECT_EQ(written.Ordered({"Alpha", "Beta"}), (Names{"Beta", "Alpha"}));
}

// Tab goes from the tab strip through every control of the page that can act, in the order
// they stand, and back to the window's buttons.
TEST_F(PrefSetsPageTest, TabReachesEveryControl)
{
    Start();
    OpenPreferences();
    ChooseLine(1);
    itsPage->DoCommand(DictionariesPage::kCmdMoveUp, nullptr);
    NewGroup("German");
    ChooseLine(0);
    WINDOW strip = itsWindow->GetNotebook()->GetVKOWindow();
    vkok_scr_set_focus_vobj(strip);
    std::vector<WINDOW> visited;
    for (WINDOW at = test_support::TabFrom(strip); visited.size() < 12; at = test_support::TabFrom(at)) {
        if (vko_vobj_get_parent(at) != itsPage->GetCWindow()->GetVKOWindow())
            break;
        visited.push_back(at);
    }
    const std::vector<WINDOW> expected = {
        itsPage->GetSetList()->GetVKOWindow(),        itsPage->GetNewGroupButton()->GetVKOWindow(),
        itsPage->GetDeleteGroupButton()->GetVKOWindow(), itsPage->GetDictionaryList()->GetVKOWindow(),
        itsPage->GetTickBox()->GetVKOWindow(),        itsPage->GetMoveDownButton()->GetVKOWindow()};
    EXPECT_EQ(visited, expected) << "Move Up is disabled on the first line";
}

} // namespace
