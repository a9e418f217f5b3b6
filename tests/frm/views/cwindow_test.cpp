// Tests of framework windows against the real switchboard, layer and base library: creation
// from arguments and from a window resource, closing with and without refusals, suspended
// sizing, queued updates, control ids, and the menu bar built from a menu resource.
#include "frm/views/cwindow.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/runtime/cswtchbr.h"
#include "frm/views/cmenubar.h"
#include "frm/views/cwinhelp.h"
#include "ruk/static/vkoruk.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "tests/frm/support/frm_error_capture.h"
#include "tests/frm/views/menu_fixture.h"
#include "vkobase/menu.h"

namespace {

// The program's main menu bar has this shape: popups with items, separators, a nested
// popup and checkable items.
constexpr char kResources[] = R"(
menu 1 {
  popup 100 "&File" {
    item 32001 "&New Window"
    item 32002 "&Open..." key=79
    separator
    popup 110 "&Recent" {
      item 111 "First"
    }
    item 32009 "E&xit"
  }
  popup 200 "&Edit" {
    item 201 "&Copy"
    item 202 "Show &Tabs" checkable checked
  }
  popup 300 "&Help" {
    item 301 "&Contents" off
  }
}
window 7100 {
  entry type=1 rect=(10,20,110,220) title="From resource" flags=0x3
}
window 7101 {
  entry type=9 rect=(0,0,80,160) title="Modal" flags=0x1 menubar=1
}
window 7102 {
  entry type=1 rect=(0,0,80,160) title="With a stranger"
  entry type=77 rect=(5,5,25,80) title="?" id=101
}
)";

// A window whose protected sizing and queue members a test may drive; it notes its own
// deletion so that a test sees the switchboard delete it.
class ProbeWindow : public FRM_CWindow {
public:
    // The window is 200 by 100 and titled probe. Its attributes default to 0x3, which the next
    // test shows gives a closable and sizable window. The deleted flag may be null when a test
    // does not need it.
    ProbeWindow(FRM_CDocument* document, WINDOW parent, bool* deleted, long attributes = 0x3)
        : FRM_CWindow(document, FRM_CRect(0, 0, 200, 100), FRM_CStringRW("probe"), attributes,
                      W_DOC, 0, parent),
          itsDeleted(deleted)
    {
    }
    ~ProbeWindow() override
    {
        // The flag is set from the destructor, so a test sees the object deleted only after the
        // pending events are processed.
        if (itsDeleted != nullptr)
            *itsDeleted = true;
    }
    using FRM_CWindow::QueueSize;
    using FRM_CWindow::ResumeSizing;
    using FRM_CWindow::SuspendSizing;

private:
    bool* itsDeleted;
};

// A document that refuses to let its windows close while asked to.
class RefusingDocument : public frmtest::TestDocument {
public:
    using TestDocument::TestDocument;
    short CloseWindow(FRM_CWindow* window) override
    {
        // Returning 0 refuses the close. While itRefuses is false, the decision passes to the base
        // document.
        return itRefuses ? 0 : TestDocument::CloseWindow(window);
    }
    bool itRefuses = true;
};

class WindowTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The creation icon is cleared here because one test sets it and the setting must not
        // carry over into the next test.
        FRM_CWindow::ResetCreationIcon();
        FRM_CMenuBar::SetReferenceCounting(1);
        // This is an ASSERT so that no test runs without the menu and window resources it builds
        // from.
        ASSERT_TRUE(vkov_res_register_text("window_test", kResources));
    }
};

TEST_F(WindowTest, ClosingDestroysTheToolkitWindowAndTheSwitchboardDeletesTheObject)
{
    bool deleted = false;
    auto* window = new ProbeWindow(itsDocument, itsTaskWindow, &deleted);
    WINDOW handle = window->GetVKOWindow();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(window->IsClosable(), 1);
    EXPECT_EQ(window->IsSizable(), 1);
    EXPECT_EQ(window->Close(), 1);
    // The toolkit window is gone as soon as Close returns. The framework object, by contrast, is
    // deleted only once the pending events are processed.
    EXPECT_EQ(vko_vobj_is_valid(handle), FALSE);
    vkok_app_process_pending_events();
    EXPECT_TRUE(deleted);
}

TEST_F(WindowTest, RefusedCloseLeavesTheWindowOpen)
{
    auto* refusing = new RefusingDocument(itsApplication.get(), 5001);
    bool deleted = false;
    auto* window = new ProbeWindow(refusing, itsTaskWindow, &deleted);
    WINDOW handle = window->GetVKOWindow();
    // The refusal leaves everything as it was: the object stays, and it keeps the same valid
    // toolkit handle.
    EXPECT_EQ(window->Close(), 0);
    vkok_app_process_pending_events();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(window->GetVKOWindow(), handle);
    EXPECT_EQ(vko_vobj_is_valid(handle), TRUE);
    refusing->itRefuses = false;
    EXPECT_EQ(window->Close(), 1);
    vkok_app_process_pending_events();
    EXPECT_TRUE(deleted);
}

TEST_F(WindowTest, ChildWindowsCloseFirstAndARefusingChildStopsNothing)
{
    struct Case {
        const char* why;
        bool childRefuses;
    };
    const Case cases[] = {{"children close with their parent", false},
                          {"a child whose document refuses does not hold the parent", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* childDocument = new RefusingDocument(itsApplication.get(), 5002);
        childDocument->itRefuses = c.childRefuses;
        bool parentDeleted = false;
        bool firstDeleted = false;
        bool secondDeleted = false;
        auto* parent = new ProbeWindow(itsDocument, itsTaskWindow, &parentDeleted);
        auto* first = new ProbeWindow(childDocument, parent->GetVKOWindow(), &firstDeleted);
        // The second child is reached only through its deletion flag and the parent's child list.
        new ProbeWindow(childDocument, parent->GetVKOWindow(), &secondDeleted);
        ASSERT_NE(parent->GetChildWindows(), nullptr);
        EXPECT_EQ(parent->GetChildWindows()->entries(), 2u);
        EXPECT_EQ(first->GetParentWindow(), parent);
        // The parent closes even when the children's document would refuse to close them, and all
        // three objects are deleted.
        EXPECT_EQ(parent->Close(), 1);
        vkok_app_process_pending_events();
        EXPECT_TRUE(parentDeleted);
        EXPECT_TRUE(firstDeleted);    // the toolkit takes child windows with their parent
        EXPECT_TRUE(secondDeleted);
    }
}

TEST_F(WindowTest, WindowsFromResourcesTakeTheirDefinition)
{
    struct Case {
        const char* why;
        long resourceId;
        FRM_CStringRW title;
        long attributes;
        short closable;
        short sizable;
        long menuBarId;
    };
    // The modal resource has flags 0x1 and yet reads back as 0x8001. It is closable but not
    // sizable, and its menubar=1 gives no menu bar id.
    const Case cases[] = {
        {"a document window keeps its flags", 7100, "From resource", 0x3, 1, 1, 0},
        {"a modal window is closable, not sizable, without menu bar", 7101, "Modal", 0x8001, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* window = new FRM_CWindow(itsDocument, c.resourceId, 1, itsTaskWindow);
        EXPECT_EQ(window->GetTitle(), c.title);
        EXPECT_EQ(window->GetAttributes(), c.attributes);
        EXPECT_EQ(window->IsClosable(), c.closable);
        EXPECT_EQ(window->IsSizable(), c.sizable);
        EXPECT_EQ(window->GetMenuBarId(), c.menuBarId);
        EXPECT_EQ(window->GetResourceId(), c.resourceId);
        EXPECT_EQ(window->Close(), 1);
        vkok_app_process_pending_events();
    }
    FrmErrorCapture capture;
    // Resource 7102 has an entry of type 77. The window reports it once with code 2611, is still
    // built, and closes normally.
    auto* stranger = new FRM_CWindow(itsDocument, 7102, 1, itsTaskWindow);
    const std::vector<FrmReport> reports = capture.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, 2611);
    EXPECT_EQ(reports[0].file, "cwindow");
    EXPECT_EQ(stranger->Close(), 1);
    vkok_app_process_pending_events();
}

// A window whose copying a test may try.
class CopyProbe : public FRM_CWindow {
public:
    using FRM_CWindow::FRM_CWindow;
    // CopyProbe exposes the copy constructor and assignment of the window so that the test can
    // call them.
    explicit CopyProbe(const FRM_CWindow& other) : FRM_CWindow(other) {}
    using FRM_CWindow::operator=;
    ~CopyProbe() override = default;
};

TEST_F(WindowTest, AWindowIsNeitherCopiedNorAssigned)
{
    auto* window = new CopyProbe(itsDocument, FRM_CRect(0, 0, 200, 100),
                                 FRM_CStringRW("original"), 0, W_DOC, 0, itsTaskWindow);
    auto* other = new CopyProbe(itsDocument, FRM_CRect(0, 0, 300, 150), FRM_CStringRW("other"),
                                0, W_DOC, 0, itsTaskWindow);
    FrmErrorCapture capture;
    *other = static_cast<const FRM_CWindow&>(*window);
    std::vector<FrmReport> reports = capture.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, 2605);
    EXPECT_EQ(reports[0].file, "cwindow");
    EXPECT_STREQ(other->GetTitle().data(), "other") << "nothing was copied";
    EXPECT_EQ(other->GetFrame(), FRM_CRect(0, 0, 300, 150));

    // The copy is reported with code 2604, and no toolkit window is made for it. Only the first
    // report is checked.
    auto* copy = new CopyProbe(static_cast<const FRM_CWindow&>(*window));
    reports = capture.Take();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].code, 2604);
    EXPECT_EQ(reports[0].file, "cwindow");
    EXPECT_EQ(copy->GetVKOWindow(), nullptr) << "no toolkit window was made for it";
    // The explicit delete is wrapped in SetCWindowDelete(1) and SetCWindowDelete(0), and any
    // reports it raises are then discarded. Only the two windows made by the constructor are
    // closed in the normal way.
    FRM_CSwitchBoard::SetCWindowDelete(1);
    delete copy;
    FRM_CSwitchBoard::SetCWindowDelete(0);
    capture.Take();
    EXPECT_EQ(window->Close(), 1);
    EXPECT_EQ(other->Close(), 1);
    vkok_app_process_pending_events();
}

using menutest::MenuWindow;

TEST_F(WindowTest, APopupOverAnItemSendsTheChosenTagToTheWindow)
{
    auto* window = new MenuWindow(itsDocument, FRM_CRect(0, 0, 200, 100), FRM_CStringRW("menu"),
                                  0, W_DOC, 0, itsTaskWindow);
    FRM_CMenuBar bar(window);
    bar.AppendSubmenu(menutest::FileMenu());
    // The queued answer is what the next popup returns as the chosen tag.
    vkov_menu_test_push_popup_answer(15);
    bar.DoPopup(FRM_CPoint(20, 20), 10, short{11});
    EXPECT_EQ(window->itsTags, std::vector<short>{15});

    // Nothing chosen: nothing sent; a tag no top-level submenu has is refused.
    bar.DoPopup(FRM_CPoint(20, 20), 10, short{11});
    EXPECT_EQ(window->itsTags.size(), 1u);
    FrmErrorCapture capture;
    bar.DoPopup(FRM_CPoint(20, 20), 13, short{14});
    const std::vector<FrmReport> reports = capture.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, 3066);
    EXPECT_EQ(window->itsTags.size(), 1u);
    EXPECT_EQ(window->Close(), 1);
    vkok_app_process_pending_events();
}

TEST_F(WindowTest, TheEnterAndLeaveHandlerNamesItsOwnClass)
{
    auto* window = new FRM_CWindow(itsDocument, FRM_CRect(0, 0, 200, 100),
                                   FRM_CStringRW("enter"), 0, W_DOC, 0, itsTaskWindow);
    {
        // The handler lives in its own block so that it is destroyed before the window closes.
        const FRM_CEnterLeaveMouseHandler handler(window);
        const FRM_CTypeInfo* type = handler.GetRunTimeTypeInfo();
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetId(), 20271);
        EXPECT_STREQ(type->GetName(), "CEnterLeaveMouseHandler");
        // The type info returned at run time must be the same object as the class's static type
        // info, not an equal copy.
        EXPECT_EQ(type, FRM_CEnterLeaveMouseHandler::GetStaticTypeInfo());
    }
    EXPECT_EQ(window->Close(), 1);
    vkok_app_process_pending_events();
}

TEST_F(WindowTest, SizingWhileSuspendedOnlyRecordsTheSize)
{
    auto* window = new ProbeWindow(itsDocument, itsTaskWindow, nullptr);
    // While sizing is not suspended, the frame follows each size at once.
    window->SizeWindow(300, 150);
    EXPECT_EQ(window->GetFrame(), FRM_CRect(0, 0, 300, 150));
    window->SuspendSizing();
    window->SizeWindow(320, 160);
    window->SizeWindow(330, 170);
    // The sizes given while suspended are only recorded. On resume only the last one, 330 by 170,
    // is applied.
    EXPECT_EQ(window->GetFrame(), FRM_CRect(0, 0, 300, 150));
    window->ResumeSizing();
    EXPECT_EQ(window->GetFrame(), FRM_CRect(0, 0, 330, 170));
    window->SuspendSizing();
    window->ResumeSizing();    // nothing held: no sizing at all
    EXPECT_EQ(window->GetFrame(), FRM_CRect(0, 0, 330, 170));
    // With sizing not suspended, QueueSize returns 0.
    EXPECT_EQ(window->QueueSize(1, 1), 0);
    window->Close();
    vkok_app_process_pending_events();
}

TEST_F(WindowTest, ControlIdsCountUpThenReuseTheLowestFreeOne)
{
    auto* window = new ProbeWindow(itsDocument, itsTaskWindow, nullptr);
    EXPECT_EQ(window->GetNextCtlId(), 1);
    EXPECT_EQ(window->GetNextCtlId(), 2);
    short last = 0;
    // This loop takes ids 3 through 32767. After that the ids wrap back to 1, because no control
    // holds any of them.
    for (int i = 3; i <= 32767; ++i)
        last = window->GetNextCtlId();
    EXPECT_EQ(last, 32767);
    EXPECT_EQ(window->GetNextCtlId(), 1);    // no control uses any id
    window->Close();
    vkok_app_process_pending_events();
}

TEST_F(WindowTest, CreationIconServesOneWindow)
{
    FRM_CWindow::SetCreationIcon(39100);
    auto* first = new ProbeWindow(itsDocument, itsTaskWindow, nullptr);
    // The creation icon is used by the first window made after it is set, and then it reads as 0
    // again.
    EXPECT_EQ(FRM_CWindow::GetCreationIcon(), 0);
    EXPECT_EQ(vko_vobj_get_attr(nullptr, 10005), 0);
    first->Close();
    vkok_app_process_pending_events();
}

TEST_F(WindowTest, MenuBarFromTheProgramsResourceHasEachSubmenuOnce)
{
    auto* window = new ProbeWindow(itsDocument, itsTaskWindow, nullptr);
    auto* bar = new FRM_CMenuBar(window, 1);
    window->SetMenuBar(bar, 1);
    const RWOrdered& submenus = *bar->GetSubmenus();
    // Only the three top-level popups are submenus of the bar. Popup 110 is nested inside File and
    // is not counted.
    ASSERT_EQ(submenus.entries(), 3u);
    EXPECT_EQ(static_cast<FRM_CSubmenu*>(submenus[0])->GetTag(), 100);
    EXPECT_EQ(static_cast<FRM_CSubmenu*>(submenus[1])->GetTag(), 200);
    EXPECT_EQ(static_cast<FRM_CSubmenu*>(submenus[2])->GetTag(), 300);
    EXPECT_EQ(bar->GetTitle(32002), FRM_CStringRW("&Open..."));
    EXPECT_EQ(bar->IsChecked(202), 1);
    // The item marked off reads as disabled, and IsInMenu also finds item 111 inside the nested
    // popup.
    EXPECT_EQ(bar->IsEnabled(301), 0);
    EXPECT_EQ(bar->IsInMenu(111), 1);
    window->Close();
    vkok_app_process_pending_events();
}

// The toolkit menu record of a tag in a window's menu tree, or null.
const s_mitem* ToolkitItem(const s_mitem* items, short tag)
{
    // The walk goes depth first through each item's child list. Each list ends at an end record or
    // a null pointer, and the first item carrying the tag is returned.
    for (const s_mitem* item = items; item != nullptr && !FRM_CMenu::IsEndRecord(*item); ++item) {
        if (item->tag == tag)
            return item;
        if (const s_mitem* deep = ToolkitItem(item->child, tag))
            return deep;
    }
    return nullptr;
}

TEST_F(WindowTest, OnlyTheWindowsCurrentBarChangesToolkitStates)
{
    auto* window = new ProbeWindow(itsDocument, itsTaskWindow, nullptr);
    auto* bar = new FRM_CMenuBar(window);
    FRM_CSubmenu edit("&Edit", 200, 0, FRM_CMenu::ENABLED);
    edit.Append(FRM_CMenuItem("&Copy", 201, 0, FRM_CMenu::ENABLED));
    bar->AppendSubmenu(edit);
    window->SetMenuBar(bar, 1);
    bar->DoUpdate();
    // DoUpdate runs before the copy, so the toolkit window already holds the item that both bars
    // then refer to.
    FRM_CMenuBar other(*bar);     // shares the lists, but is not the window's bar
    WINDOW handle = window->GetVKOWindow();
    struct Case {
        const char* why;
        FRM_CMenuBar* target;
        bool toolkitEnabled;
        const char* toolkitTitle;
    };
    const Case cases[] = {
        {"a bar that is not the window's own changes its entries only", &other, true, "Renamed"},
        {"the window's bar changes the toolkit's item too", bar, false, "Renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both bars report the item as disabled afterwards. Only the window's own bar also
        // disables it in the toolkit.
        c.target->SetEnabled(201, 0);
        c.target->SetTitle(201, "Renamed");   // titles always reach the toolkit window
        MENU_TREE tree = vko_menu_get_tree(handle);    // a copy, ours to free
        const s_mitem* item = ToolkitItem(tree, 201);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->enabled != 0, c.toolkitEnabled);
        EXPECT_STREQ(item->text, c.toolkitTitle);
        vko_res_free_menu_tree(tree);
        EXPECT_EQ(c.target->IsEnabled(201), 0);
        // The item is restored so that the next case starts from an enabled item titled &Copy.
        c.target->SetEnabled(201, 1);
        c.target->SetTitle(201, "&Copy");
    }
    EXPECT_EQ(bar->IsEnabled(201), 1);
    window->Close();
    vkok_app_process_pending_events();
}

} // namespace
