// Tests of the menu tree and the menu bar's data: copy on write with sharing on and off, the
// pre-order searches, the toolkit records a bar builds, and the misuse reports.
#include "frm/views/cmenubar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ruk/static/vkoruk.h"
#include "tests/frm/views/menu_fixture.h"
#include "tests/frm/support/frm_error_capture.h"

namespace {

using menutest::FileMenu;
using menutest::kEnabled;

// A bar whose protected parts a test may read.
class BarProbe : public FRM_CMenuBar {
public:
    // Checks menu bars that have no window, so every result comes from the bar's own data.
    // BarProbe exposes FindMenu, and EmptyBar uses the default constructor. The shared FileMenu
    // supplies top-level tag 10, entries 11, 13 and 15 with a separator, and nested entries such
    // as 14. MenuTest turns reference counting on before and after every test because the switch
    // is static and would otherwise carry over. BuildMenuDef hands back toolkit records, each list
    // closed by an all-zero record, which the tests free with vko_res_free_menu_tree.
    BarProbe() : FRM_CMenuBar(static_cast<FRM_CWindow*>(nullptr)) {}
    using FRM_CMenuBar::FindMenu;
};

class MenuTest : public testing::Test {
protected:
    // The sharing switch is class-wide, so it is reset on both sides of each test, including a
    // test that turns it off.
    void SetUp() override { FRM_CMenuBar::SetReferenceCounting(1); }
    void TearDown() override { FRM_CMenuBar::SetReferenceCounting(1); }
};

// A bar begun empty and without a window.
class EmptyBar : public FRM_CMenuBar {
public:
    EmptyBar() : FRM_CMenuBar() {}
};

TEST_F(MenuTest, AnEmptyBarAndAssignmentWithAndWithoutSharing)
{
    // A bar made without a window still has a submenu list, empty rather than null.
    const EmptyBar empty;
    EXPECT_EQ(empty.GetWindow(), nullptr);
    ASSERT_NE(empty.GetSubmenus(), nullptr);
    EXPECT_EQ(empty.GetSubmenus()->entries(), 0u);
    // The same assignment checks run with sharing on and then off; in both modes the two bars must
    // change independently afterwards.
    for (short sharing : {1, 0}) {
        SCOPED_TRACE(sharing);
        FRM_CMenuBar::SetReferenceCounting(sharing);
        BarProbe source;
        source.AppendSubmenu(FileMenu());
        EmptyBar target;
        target.AppendSubmenu(FRM_CSubmenu("Edit", 30, 'E', kEnabled));
        // The cast makes the base class's assignment run with a BarProbe as the source.
        static_cast<FRM_CMenuBar&>(target) = source;
        EXPECT_EQ(target.FindSubmenu(30), nullptr) << "its own submenus are gone";
        ASSERT_NE(target.FindSubmenu(10), nullptr);
        EXPECT_EQ(target.GetTitle(14), FRM_CStringRW("Last"));
        target.SetEnabled(14, 0);
        target.AppendSubmenu(FRM_CSubmenu("Help", 50, 0, kEnabled));
        EXPECT_EQ(source.IsEnabled(14), 1) << "a change to one bar leaves the other";
        EXPECT_EQ(source.GetSubmenus()->entries(), 1u);
        EXPECT_EQ(target.IsEnabled(14), 0);
        EXPECT_EQ(target.GetSubmenus()->entries(), 2u);
        FRM_CMenuBar& same = target;
        // Self-assignment through a reference keeps the bar's two submenus.
        same = static_cast<const FRM_CMenuBar&>(target);
        EXPECT_EQ(target.GetSubmenus()->entries(), 2u) << "assigned to itself it stays";
    }
}

TEST_F(MenuTest, BarFindsTopLevelSubmenusAndEntriesAtAnyDepth)
{
    BarProbe bar;
    bar.AppendSubmenu(FileMenu());
    bar.AppendSubmenu(FRM_CSubmenu("Edit", 30, 'E', kEnabled));
    EXPECT_NE(bar.FindSubmenu(10), nullptr);
    // FindSubmenu looks only at the top level, while the state and title queries below search
    // entries at any depth.
    EXPECT_EQ(bar.FindSubmenu(13), nullptr);    // nested: not a top-level submenu
    EXPECT_EQ(bar.IsInMenu(13), 1);
    EXPECT_EQ(bar.IsChecked(15), 1);
    EXPECT_EQ(bar.IsCheckable(15), 1);
    EXPECT_EQ(bar.IsEnabled(99), 0);
    EXPECT_EQ(bar.GetTitle(14), FRM_CStringRW("Last"));
    // An unknown tag gives 0 from the queries and an empty title rather than failing.
    EXPECT_EQ(bar.GetTitle(99), FRM_CStringRW());

    // A top-level tag is accepted as the place to insert; the nested tag 13 is refused with 0 and
    // nothing is added.
    EXPECT_EQ(bar.InsertSubmenu(30, FRM_CSubmenu("View", 40, 0, kEnabled)), 1);
    EXPECT_EQ(bar.InsertSubmenu(13, FRM_CSubmenu("Nope", 41, 0, kEnabled)), 0);
    EXPECT_EQ(bar.ReplaceSubmenu(40, FRM_CSubmenu("Window", 42, 0, kEnabled)), 1);
    EXPECT_EQ(bar.RemoveSubmenu(30), 1);
    const RWOrdered& submenus = *bar.GetSubmenus();
    ASSERT_EQ(submenus.entries(), 2u);
    // Tracing the list: File and Edit, then View (40) is added and replaced by Window (42), and
    // Edit (30) is removed, leaving File and Window, with 42 at index 1.
    EXPECT_EQ(static_cast<FRM_CSubmenu*>(submenus[1])->GetTag(), 42);
}

TEST_F(MenuTest, ChangingAnEntryOfASharedBarLeavesTheOtherBarAlone)
{
    BarProbe first;
    first.AppendSubmenu(FileMenu());
    // A copy made while sharing is on, so the two bars start on the same entry lists.
    FRM_CMenuBar second(first);
    second.SetEnabled(14, 0);     // nested two levels down, in lists both bars share
    second.SetChecked(15, 0);
    second.SetTitle(11, "Open...");
    EXPECT_EQ(first.IsEnabled(14), 1);
    EXPECT_EQ(first.IsChecked(15), 1);
    EXPECT_EQ(first.GetTitle(11), FRM_CStringRW("Open"));
    EXPECT_EQ(second.IsEnabled(14), 0);
    EXPECT_EQ(second.IsChecked(15), 0);
    EXPECT_EQ(second.GetTitle(11), FRM_CStringRW("Open..."));

    second.AppendSubmenu(FRM_CSubmenu("Help", 50, 0, kEnabled));
    EXPECT_EQ(first.GetSubmenus()->entries(), 1u);
    EXPECT_EQ(second.GetSubmenus()->entries(), 2u);
}

// A comparable copy of one toolkit record, with a null text read as empty and pointer or integer
// flags turned into bools.
struct RecordView {
    short tag;
    std::string text;
    short mkey;
    bool enabled, checked, checkable, separator, hasChild;
};

RecordView View(const s_mitem& r)
{
    return {r.tag, r.text != nullptr ? r.text : "", r.mkey, r.enabled != 0, r.checked != 0,
            r.checkable != 0, r.separator != 0, r.child != nullptr};
}

// Matches the all-zero record that closes each record list.
bool IsZeroRecord(const s_mitem& r)
{
    return r.tag == 0 && r.text == nullptr && r.mkey == 0 && !r.enabled && !r.checked &&
           !r.checkable && !r.separator && r.state == 0 && r.child == nullptr;
}

TEST_F(MenuTest, BarBuildsZeroEndedToolkitRecords)
{
    BarProbe empty;
    // Even an empty bar yields a list, holding only the closing record.
    s_mitem* none = empty.BuildMenuDef();
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(IsZeroRecord(none[0]));
    vko_res_free_menu_tree(none);

    BarProbe bar;
    bar.AppendSubmenu(FileMenu());
    s_mitem* tree = bar.BuildMenuDef();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(IsZeroRecord(tree[1]));
    const RecordView file = View(tree[0]);
    EXPECT_EQ(file.tag, 10);
    EXPECT_EQ(file.text, "File");
    EXPECT_EQ(file.mkey, 'F');
    EXPECT_TRUE(file.hasChild);
    // File's child points at its own entry list, itself closed by a zero record after four
    // entries.
    const s_mitem* entries = tree[0].child;
    struct Expected {
        short tag;
        const char* text;
        bool enabled, checked, checkable, separator, hasChild;
    };
    const Expected expected[] = {
        {11, "Open", true, false, false, false, false},
        {-1, "-", false, false, false, true, false},     // separators go with tag -1
        {13, "Recent", true, false, false, false, true},
        {15, "Check", true, true, true, false, false},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        const RecordView got = View(entries[i]);
        EXPECT_EQ(got.tag, expected[i].tag);
        EXPECT_EQ(got.text, expected[i].text);
        EXPECT_EQ(got.enabled, expected[i].enabled);
        EXPECT_EQ(got.checked, expected[i].checked);
        EXPECT_EQ(got.checkable, expected[i].checkable);
        EXPECT_EQ(got.separator, expected[i].separator);
        EXPECT_EQ(got.hasChild, expected[i].hasChild);
        // BuildMenuDef leaves the state 0 on all four entries.
        EXPECT_EQ(entries[i].state, 0);
    }
    EXPECT_TRUE(IsZeroRecord(entries[4]));
    // Recent's child list holds two entries, with "Open deep" second, before its zero record.
    EXPECT_EQ(View(entries[2].child[1]).text, "Open deep");
    EXPECT_TRUE(IsZeroRecord(entries[2].child[2]));
    vko_res_free_menu_tree(tree);
}

// A title the toolkit places at the bar's right end (the program's Help) stays there when the
// bar's tree is built again after a change, as it is for every bar the program updates.
TEST_F(MenuTest, ARightAlignedTitleKeepsItsPlaceThroughChanges)
{
    // The record's text is a non-const char pointer, so the words live in writable arrays.
    char helpText[] = "Help";
    char aboutText[] = "About";
    // Two records, the second left zeroed to close the child list.
    s_mitem about[2] = {};
    about[0].tag = 51;
    about[0].text = aboutText;
    about[0].enabled = 1;
    s_mitem help{};
    help.tag = 50;
    help.text = helpText;
    help.enabled = 1;
    help.state = VKO_MIS_RIGHT;
    help.child = about;
    FRM_CSubmenu helpMenu;
    // The submenu's tag, title and right-aligned state are read from the hand-made record; its
    // entry is added separately below.
    helpMenu.ReadRecord(help);
    helpMenu.Append(FRM_CMenuItem("About", 51, 0, kEnabled));

    BarProbe bar;
    bar.AppendSubmenu(FileMenu());
    bar.AppendSubmenu(helpMenu);
    FRM_CMenuBar changed(bar);
    // Building both the original and the changed copy shows the state survives the copying a
    // change causes.
    changed.SetEnabled(51, 0); // the entry lists are copied before the change
    const FRM_CMenuBar* bars[] = {&bar, &changed};
    for (const FRM_CMenuBar* built : bars) {
        s_mitem* tree = built->BuildMenuDef();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree[0].state, 0) << "File stays at the left";
        EXPECT_EQ(tree[1].state, VKO_MIS_RIGHT) << "Help left the right end";
        vko_res_free_menu_tree(tree);
    }
}

TEST_F(MenuTest, BarWithoutWindowChangesOnlyItsOwnEntries)
{
    // The capture collects error reports; a bar with no window must raise none while updating or
    // popping up.
    FrmErrorCapture capture;
    BarProbe bar;
    bar.AppendSubmenu(FileMenu());
    bar.SetTitle(11, "Open again");
    bar.SetEnabled(11, 0);
    bar.DoUpdate();
    bar.DoPopup(FRM_CPoint(5, 5), 10, VKO_POPUP_LEFT_ALIGN);
    // The bar's own entries still change even though there is no window to show them.
    EXPECT_EQ(bar.GetTitle(11), FRM_CStringRW("Open again"));
    EXPECT_EQ(bar.IsEnabled(11), 0);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(MenuTest, PopupMisuseIsReported)
{
    struct Case {
        const char* why;
        short tag;
        bool overItemAlignment;
        FrmReport report;
    };
    // The report triple is compared whole. Tag 10 is top level but uses the alignment reserved for
    // the item form; tag 13 is nested, so no top-level submenu has it.
    const Case cases[] = {
        {"the item alignment belongs to the item form", 10, true, {3080, "cmenubar", 346}},
        {"a tag no top-level submenu has", 13, false, {3066, "cmenubar", 328}},
    };
    BarProbe bar;
    bar.AppendSubmenu(FileMenu());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh capture for each case, so Take returns only that case's report.
        FrmErrorCapture capture;
        bar.DoPopup(FRM_CPoint(1, 1), c.tag,
                    c.overItemAlignment ? static_cast<e_vko_alignment>(VKO_POPUP_OVER_ITEM)
                                        : VKO_POPUP_CENTER);
        EXPECT_EQ(capture.Take(), std::vector<FrmReport>{c.report});
    }
}

} // namespace
