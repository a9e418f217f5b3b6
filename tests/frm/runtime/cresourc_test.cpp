// Tests of resources: holds and releases load and free a definition once, the item walk of a
// window names the window first twice (FirstItem, then the first NextItem) and then each
// control, menu resources fill submenus recursively, and the manager finds by id.
#include "frm/runtime/cresourc.h"

#include <gtest/gtest.h>

#include <vector>

#include "../support/frm_app_fixture.h"
#include "../support/frm_error_capture.h"
#include "frm/controls/cradiogr.h"
#include "frm/controls/nctrls.h"
#include "frm/controls/nscrlltx.h"
#include "frm/runtime/cswtchbr.h"
#include "frm/views/csubmenu.h"
#include "frm/views/cwindow.h"

namespace {

// The resource text the fixture registers before each test; window 600's first entry (type 1)
// carries no id and is walked and typed under the window's own id 600. The label test shows how
// rect= maps to a frame: rect=(100,10,120,200) becomes FRM_CRect(10,100,200,120), so the two
// numbers of each corner change places.
constexpr char kResources[] = R"(
menu 700 {
  popup 100 "&File" {
    item 32001 "&New"
    popup 110 "&Recent" {
      item 801 "One"
    }
  }
}
window 600 {
  entry type=1 rect=(0,0,100,200) title="Form"
  entry type=12 rect=(10,10,30,90) title="OK" id=101
  entry type=23 rect=(40,10,90,190) id=205
}
window 610 {
  entry type=1 rect=(0,0,300,300) title="Choices"
  entry type=13 rect=(10,10,30,100) title="One" id=301
  entry type=13 rect=(30,10,50,120) title="Two" id=302
  entry type=13 rect=(50,10,70,110) title="Three" id=303
  entry type=14 rect=(70,10,90,100) title="Exact" id=304
  entry type=18 rect=(100,10,120,200) title="~Name" id=306 ctlflags=0x2
  entry type=23 rect=(130,10,290,290) title="first text" id=305 txattrs=0x20 txmargin=5 txlimit=300
}
)";

// A window object whose toolkit window is never created.
class UnshownWindow : public FRM_CWindow {
public:
    // Passes only the document, the kind W_DOC and 0, so no toolkit window is made; IObject then
    // fills its fields without anything being shown.
    explicit UnshownWindow(FRM_CDocument* document) : FRM_CWindow(document, W_DOC, 0) {}
    ~UnshownWindow() override = default;
};

class ResourceTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Registration runs before every test, so the ids 600, 610 and 700 resolve; ASSERT_TRUE
        // inside SetUp ends the test early if registration fails.
        ASSERT_TRUE(vkov_res_register_text("frm resource test", kResources));
    }
};

// A resource kind of the program's own, copied the way the compiler copies it.
class StubResource : public FRM_CResource {
public:
    // Id 900 is never registered, and every override does nothing, so copying or assigning one
    // reaches only the base class's own checks.
    StubResource() : FRM_CResource(kResourceWindow, 900, 0) {}
    short Hold() override { return 1; }
    void Release() override {}
    long FirstItem() override { return 0; }
    long NextItem() override { return 0; }
    long GetItemType(long) const override { return 0; }
    short IObject(long, FRM_CObjectRWC*) override { return 0; }
};

// A resource stands for one loaded definition: copying or assigning one is misuse, reported
// once by the class that was copied.
TEST_F(ResourceTest, CopyOrAssignment_IsFatalForEachKindOfResource)
{
    struct Case {
        const char* why;
        void (*misuse)();
        FrmReport report;
    };
    // Each expected report is a code, a source name and a line, compared as the one and only
    // report the misuse produces.
    const Case cases[] = {
        {"resource copied", [] { StubResource a; StubResource b(a); }, {2790, "cresourc", 37}},
        {"resource assigned", [] { StubResource a, b; b = a; }, {2791, "cresourc", 42}},
        {"window copied",
         [] { FRM_CResourceWindow a(600); FRM_CResourceWindow b(a); },
         {2955, "crescwin", 62}},
        {"window assigned",
         [] { FRM_CResourceWindow a(600), b(610); b = a; },
         {2960, "crescwin", 67}},
        {"menu copied",
         [] { FRM_CResourceMenu a(700); FRM_CResourceMenu b(a); },
         {3055, "crescmen", 44}},
        {"menu assigned",
         [] { FRM_CResourceMenu a(700), b(700); b = a; },
         {3060, "crescmen", 49}},
    };
    // Each misuse runs under its own capture, so comparing against a one-element vector also
    // proves that nothing else was reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FrmErrorCapture errors;
        c.misuse();
        EXPECT_EQ(errors.Take(), std::vector<FrmReport>{c.report});
    }
    FRM_CResourceWindow window(610);
    {
        FrmErrorCapture errors;
        // The report for this assignment is caught in the inner scope and dropped; only its effect
        // on the id is checked below.
        window = FRM_CResourceWindow(600);
    }
    EXPECT_EQ(window.GetId(), 610) << "an assignment copies nothing";
}

TEST_F(ResourceTest, HoldAndRelease_LoadOnceAndFreeWithTheLastRelease)
{
    FRM_CResourceWindow window(600);
    struct Step {
        const char* why;
        bool hold;
        std::int32_t count;
        long firstItem;
    };
    // FirstItem doubles as a probe of the loaded definition: 600 while any hold is outstanding, 0
    // once the count reaches zero; a release past zero leaves the count at 0.
    const Step steps[] = {
        {"first hold loads", true, 1, 600},   {"second hold counts", true, 2, 600},
        {"one release keeps it", false, 1, 600}, {"last release frees it", false, 0, 0},
        {"another release does nothing", false, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        if (s.hold)
            EXPECT_EQ(window.Hold(), 1);
        else
            window.Release();
        EXPECT_EQ(window.GetHoldCount(), s.count);
        EXPECT_EQ(window.FirstItem(), s.firstItem);
    }
    // 4711 is not in the registered text, so Hold fails with 0 and the count never rises.
    FRM_CResourceWindow missing(4711);
    EXPECT_EQ(missing.Hold(), 0);
    EXPECT_EQ(missing.GetHoldCount(), 0);
}

TEST_F(ResourceTest, WindowWalk_NamesTheWindowTwiceThenEachControl)
{
    FRM_CResourceWindow window(600);
    ASSERT_EQ(window.Hold(), 1);
    // FirstItem starts the walk and NextItem continues it until it returns 0, which gives 600,
    // 600, 101, 205 for window 600.
    std::vector<long> walk{window.FirstItem()};
    for (long id = window.NextItem(); id != 0; id = window.NextItem())
        walk.push_back(id);
    EXPECT_EQ(walk, (std::vector<long>{600, 600, 101, 205}));
    // GetItemType returns the entry's type= value, and 0 for an id the window does not hold.
    EXPECT_EQ(window.GetItemType(600), 1);
    EXPECT_EQ(window.GetItemType(101), 12);
    EXPECT_EQ(window.GetItemType(205), 23);
    EXPECT_EQ(window.GetItemType(999), 0);
    window.Release();
}

TEST_F(ResourceTest, MenuObject_FillsASubmenuWithItsNestedEntries)
{
    FRM_CResourceMenu menu(700);
    ASSERT_EQ(menu.Hold(), 1);
    // The first tag is the "&File" popup; type 0 marks an entry with children, not one of the item
    // types.
    const long tag = menu.FirstItem();
    EXPECT_EQ(menu.GetItemType(tag), 0) << "an entry with children";
    FRM_CSubmenu file;
    // IObject returns 1 for a submenu and fills both entries, "&New" and the "&Recent" popup; item
    // 801 is found only through that nested popup.
    EXPECT_EQ(menu.IObject(tag, &file), 1);
    EXPECT_STREQ(file.GetTitle().data(), "&File");
    ASSERT_EQ(file.GetMenus()->entries(), 2u);
    EXPECT_NE(file.Find(32001), nullptr);
    EXPECT_NE(file.Find(801), nullptr) << "nested entries are built recursively";
    FRM_CMenuItem notASubmenu;
    // A plain menu item cannot take an entry with children, so IObject returns 0.
    EXPECT_EQ(menu.IObject(tag, &notASubmenu), 0);
    menu.Release();
}

TEST_F(ResourceTest, Manager_FindsTheEarlierOfTwoAndItemCursorsHold)
{
    FRM_CResourceMgr* manager = FRM_CObjectRWC::GetG()->GetResourceMgr();
    auto* first = new FRM_CResourceWindow(600);
    auto* second = new FRM_CResourceWindow(600);
    // Insert returns the resource's id and accepts a second resource with the same id; a null
    // pointer yields 0 and is not stored.
    EXPECT_EQ(manager->Insert(first), 600);
    EXPECT_EQ(manager->Insert(second), 600);
    EXPECT_EQ(manager->Insert(nullptr), 0);
    EXPECT_EQ(manager->Find(600), first);
    EXPECT_EQ(manager->GetResources(), (std::vector<FRM_CResource*>{first, second}))
        << "both kept, in the order inserted, and nothing for the null one";
    {
        // The cursor holds the resource that Find returns, the first one; its copy holds again,
        // and leaving the scope releases both, bringing the count back to 0.
        FRM_CResourceItems items(600);
        EXPECT_EQ(first->GetHoldCount(), 1);
        FRM_CResourceItems copy(items);
        EXPECT_EQ(first->GetHoldCount(), 2);
        EXPECT_EQ(items.GetType(101), 12);
    }
    EXPECT_EQ(first->GetHoldCount(), 0);
    // Removing 600 once drops the earlier entry, so the later one becomes the one found.
    EXPECT_EQ(manager->Remove(600, 1), 1);
    EXPECT_EQ(manager->Find(600), second);
    EXPECT_EQ(manager->GetResources(), (std::vector<FRM_CResource*>{second}));

    FrmErrorCapture errors;
    // An id the manager lacks is reported once, and the cursor then yields 0 from First.
    FRM_CResourceItems missing(4711);
    EXPECT_EQ(errors.Take(), (std::vector<FrmReport>{{2680, "crescitm", 33}}));
    EXPECT_EQ(missing.First(), 0);
}

TEST_F(ResourceTest, WindowObject_GivesEachKindOfControlWhatItsEntryHolds)
{
    // Controls built from (window, 610, id) below read their entries through this managed
    // resource.
    FRM_CObjectRWC::GetG()->GetResourceMgr()->Insert(new FRM_CResourceWindow(610));
    FRM_CWindow* window = NewWindow("host", 300, 300);

    // A radio group is named by its first button and takes the run that follows, up to the
    // first entry of another type.
    auto* group = new FRM_CRadioGroup(window, 610, 301);
    EXPECT_EQ(group->GetNumViews(), 3);
    for (long id : {301L, 302L, 303L})
        EXPECT_NE(group->FindResourceView(610, id), nullptr) << id;
    EXPECT_EQ(group->FindResourceView(610, 304), nullptr) << "the check box ends the run";
    // The union of the three buttons' rects (10,10,30,100), (30,10,50,120) and (50,10,70,110)
    // spans top 10, left 10, bottom 70 and right 120, which gives FRM_CRect(10,10,120,70).
    EXPECT_EQ(group->GetFrame(), FRM_CRect(10, 10, 120, 70)) << "the run's rectangles";

    auto* label = new FRM_NText(window, 610, 306);
    EXPECT_STREQ(label->GetTitle().data(), "~Name");
    EXPECT_EQ(label->GetFrame(), FRM_CRect(10, 100, 200, 120));
    // ctlflags=0x2 from entry 306 becomes the label's attributes as given.
    EXPECT_EQ(label->GetAttributes(), 0x2);
    EXPECT_EQ(label->GetVKOType(), WC_TEXT);

    auto* text = new FRM_NScrollText(window, 610, 305);
    // title=, txlimit=300, txmargin=5 and txattrs=0x20 from entry 305 become the text, limit,
    // margin and scroll bars.
    EXPECT_STREQ(text->GetText().data(), "first text");
    EXPECT_EQ(text->GetLimit(), 300);
    EXPECT_FLOAT_EQ(text->GetMargin(), 5);
    EXPECT_NE(text->GetVScrollBar(), nullptr) << "0x20 asks for a vertical bar";
    EXPECT_EQ(text->GetHScrollBar(), nullptr);

    // A window object not yet shown takes its fields; nothing is created or moved.
    FRM_CResourceItems items(610);
    auto* unshown = new UnshownWindow(itsDocument);
    // 610 names the window's own entry (type 1), so the object takes the "Choices" title and the
    // frame (0,0,300,300).
    EXPECT_EQ(items.IObject(610, unshown), 1);
    EXPECT_STREQ(unshown->GetTitle().data(), "Choices");
    EXPECT_EQ(unshown->GetFrame(), FRM_CRect(0, 0, 300, 300));
    EXPECT_EQ(unshown->GetVKOWindow(), nullptr);
    // The flag is set only around this delete and cleared right after, so it does not stay set for
    // what follows.
    FRM_CSwitchBoard::SetCWindowDelete(1);   // windows are deleted by the switchboard
    delete unshown;
    FRM_CSwitchBoard::SetCWindowDelete(0);

    FRM_CSubview plain(window, FRM_CRect(0, 0, 10, 10));
    // Entry 304 exists, so IObject returns 1, but a plain subview takes none of its fields and
    // keeps its frame.
    EXPECT_EQ(items.IObject(304, &plain), 1) << "a view of no control kind takes nothing";
    EXPECT_EQ(plain.GetFrame(), FRM_CRect(0, 0, 10, 10));
    // 999 has no entry, so IObject returns 0 and the label keeps its title.
    EXPECT_EQ(items.IObject(999, label), 0) << "no entry";
    EXPECT_STREQ(label->GetTitle().data(), "~Name");
}

} // namespace
