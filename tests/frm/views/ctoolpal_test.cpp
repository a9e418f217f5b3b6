// Tests of tool palettes in a real window: one selection across the palette tree, removing a
// tool that holds a sub-palette, the sub-palette marker painted into small and large images,
// pop-ups kept inside the window, the sticky and pop-up roles, a draggable tool's deferred
// leave command, a tool dragged off its palette by the mouse onto a drop target, and a PNG of
// a window with a docked tool bar, a status bar and a floating palette.
#include "frm/views/ctoolpal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frm/interaction/cdrag.h"
#include "frm/runtime/cglblcls.h"
#include "frm/views/catchwin.h"
#include "frm/views/cimage.h"
#include "frm/views/cstatatc.h"
#include "frm/views/cstatbar.h"
#include "frm/views/ctoolbar.h"
#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "vkobase/image.h"
#include "vkobase/surface_debug.h"
#include "tests/support/screenshot_file.h"

namespace {

using Frame = FRM_CAttachmentFrame;

// Command numbers given to SetCommands and Popup; none of them collides with another, so each
// recorded command can be told apart.
constexpr long kEnter = 7001;
constexpr long kLeave = 7002;
constexpr long kPicked = 7003;
// Flag values for the short arguments of AppendTool and FRM_CTool. Tool 1 is the only fixture tool
// with kYes as its third argument, and the drag tests treat it as the draggable one.
constexpr short kNo = 0;
constexpr short kYes = 1;

// A window that records the commands that reach it.
class RecordingWindow : public FRM_CWindow {
public:
    using FRM_CWindow::FRM_CWindow;
    void DoCommand(long command, void* data) override
    {
        // The data pointer is stored as an integer, so a check can compare a whole entry such as
        // {kLeave, 1} in one step.
        itsCommands.push_back({command, reinterpret_cast<std::intptr_t>(data)});
        // Passes the command on after recording it, so the base window's own handling still runs.
        FRM_CWindow::DoCommand(command, data);
    }
    // Commands in arrival order. Tests clear this before the steps whose commands they count.
    std::vector<std::pair<long, std::intptr_t>> itsCommands;
};

// A 16 x 16 image filled with one colour, so that drawn tools are visible.
FRM_CImage* Swatch(unsigned long colour, int size = 16)
{
    // The caller gets a new image. These tests hand each one to AppendTool or FRM_CTool and never
    // delete it themselves.
    auto* image = new FRM_CImage(VKO_IMAGE_RGB, static_cast<std::int16_t>(size),
                                 static_cast<std::int16_t>(size));
    // Every pixel is set, so a check may sample any pixel, such as (3, 3), and read back the
    // colour.
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            vko_image_set_pixel(*image, x, y, static_cast<COLOR>(colour));
    return image;
}

// Each test gets a 400 x 300 recording window and a three-tool palette whose tool 3 opens the
// two-tool sub-palette.
class ToolPaletteTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Later checks depend on this 400 x 300 size: the clamped pop-up corner (396, 296) and the
        // frame's full client area.
        itsWindow = new RecordingWindow(itsDocument, FRM_CRect(0, 0, 400, 300),
                                        FRM_CStringRW("palette"), 0, W_DOC, 0, itsTaskWindow);
        // Lets the new window's pending events run before any test pops a palette up into it.
        vkok_app_process_pending_events();
        // Tools 1 and 2, then 3 opening a sub-palette of 31 and 32.
        itsPalette = std::make_unique<FRM_CToolPalette>(FRM_CStringRW("Tools"));
        itsPalette->AppendTool(Swatch(0x000000FF), 1, kYes, kYes);
        itsPalette->AppendTool(Swatch(0x0000FF00), 2, kNo, kYes);
        itsSub = new FRM_CToolPalette(FRM_CStringRW("Shapes"));
        itsSub->AppendTool(Swatch(0x00FF0000), 31, kNo, kYes);
        itsSub->AppendTool(Swatch(0x00FFFF00), 32, kNo, kYes);
        // After this call the top palette holds itsSub. RemoveTool(3) is the way to get it back.
        itsPalette->AppendTool(Swatch(0x00808080), 3, itsSub, kYes);
        // Set only on the top palette. The sub-palette reports the same commands through its
        // parent.
        itsPalette->SetCommands(kEnter, kLeave);
    }

    void TearDown() override
    {
        // Destroys the palette tree before the fixture's own teardown takes the application down.
        itsPalette.reset();
        AppFixture::TearDown();
    }

    RecordingWindow* itsWindow = nullptr;
    std::unique_ptr<FRM_CToolPalette> itsPalette;
    // Not deleted by the fixture; once appended as tool 3 it lives in the palette tree.
    FRM_CToolPalette* itsSub = nullptr;
};

TEST_F(ToolPaletteTest, OneSelectionAcrossThePaletteTree)
{
    itsPalette->SelectTool(1);
    EXPECT_EQ(itsPalette->GetSelectedTool(), 1);
    itsSub->SelectTool(32);
    EXPECT_EQ(itsSub->GetSelectedTool(), 32);
    // Selecting in the sub-palette cleared the top's own selection. Asked from the top, the tree
    // reports 32.
    EXPECT_EQ(itsPalette->GetSelectedTool(), 32)
        << "the top's own selection was cleared; it reports the sub-palette's tool";
    itsPalette->SelectTool(2);
    // -1 means no tool is selected. Selecting in the top palette cleared the sub-palette as well.
    EXPECT_EQ(itsSub->GetSelectedTool(), -1) << "selecting anywhere clears the whole tree";
    EXPECT_EQ(itsPalette->GetSelectedTool(), 2);
    itsPalette->DeselectAllTools();
    EXPECT_EQ(itsPalette->GetSelectedTool(), -1);

    EXPECT_EQ(itsPalette->GetEnterCommand(), kEnter);
    EXPECT_EQ(itsSub->GetLeaveCommand(), kLeave) << "taken from the parent";
    itsSub->EnableTool(31, 0);
    // IsToolEnabled searches the sub-palette too. An unknown id reads as disabled, just like a
    // disabled tool.
    EXPECT_EQ(itsPalette->IsToolEnabled(31), 0);
    EXPECT_EQ(itsPalette->IsToolEnabled(99), 0);
}

TEST_F(ToolPaletteTest, RemovingAToolHandsBackItsSubPalette)
{
    // An unknown id removes nothing and returns null.
    EXPECT_EQ(itsPalette->RemoveTool(99), nullptr);
    // Tool 31 is found and removed from the sub-palette, which drops from two tools to one. Null
    // comes back because tool 31 held no sub-palette.
    EXPECT_EQ(itsPalette->RemoveTool(31), nullptr) << "found in the sub-palette, no sub-palette";
    EXPECT_EQ(itsSub->GetNumTools(), 1U);
    // The unique_ptr takes the detached sub-palette, so it is deleted when the test ends. After
    // this, itsSub is never used again.
    std::unique_ptr<FRM_CToolPalette> sub(itsPalette->RemoveTool(3));
    ASSERT_EQ(sub.get(), itsSub);
    // The detached sub-palette no longer names a parent. The top palette keeps tools 1 and 2.
    EXPECT_EQ(sub->GetParent(), nullptr);
    EXPECT_EQ(itsPalette->GetNumTools(), 2U);
}

TEST_F(ToolPaletteTest, TheSubPaletteMarkerFitsAnyImage)
{
    // The low 24 bits of the fill are neither 0 nor 0xC0C0C0, so pixels the marker leaves alone
    // read as '.'.
    FRM_CImage image(VKO_IMAGE_RGB, 16, 16);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            vko_image_set_pixel(image, x, y, 0x0BFFFFFF);
    // The marker takes a 6 x 8 block in the bottom-right corner of a 16 x 16 image.
    FrmPaintSubPaletteMarker(image);
    // Columns 10..15, rows 8..15: '#' black, '-' light grey, '.' untouched. A triangle
    // pointing right, its tip on the right edge, on a grey block six pixels wide.
    const char* const expected[] = {
        "------", "--#---", "--##--", "--###-", "--####", "--###-", "--##--", "--#---",
    };
    std::vector<std::string> rows;
    for (int y = 8; y < 16; ++y) {
        std::string row;
        for (int x = 10; x < 16; ++x) {
            // Only the low 24 bits are compared, so whatever the top byte holds does not matter.
            const std::uint32_t pixel = vkov_image_get_pixel(image, x, y) & 0xFFFFFF;
            row += pixel == 0 ? '#' : pixel == 0xC0C0C0 ? '-' : '.';
        }
        rows.push_back(row);
    }
    // The whole grid is compared at once, so a failure prints every row and shows any stray or
    // missing pixel.
    EXPECT_EQ(rows, std::vector<std::string>(std::begin(expected), std::end(expected)));

    // An image too small for the marker gets what fits and no refused calls.
    static int refusals = 0;
    // Reset on each run, since a static keeps its value if the test body runs again.
    refusals = 0;
    vkov_test_set_errmsg_hook([](WINDOW, int32_t, uint32_t, const char*, int32_t, void*) { ++refusals; },
                              nullptr);
    // At 3 x 2 pixels the image is smaller than the 6 x 8 marker block in both directions.
    FRM_CImage tiny(VKO_IMAGE_RGB, 3, 2);
    FrmPaintSubPaletteMarker(tiny);
    // Unhooked right after the call, so only the marker's own calls are counted.
    vkov_test_set_errmsg_hook(nullptr, nullptr);
    EXPECT_EQ(refusals, 0);
    // (2, 1) is the bottom-right pixel, which falls inside the grey part of the clipped block.
    EXPECT_EQ(vkov_image_get_pixel(tiny, 2, 1) & 0xFFFFFF, 0xC0C0C0U) << "what fits is painted";
}

// The bar positions that show a separator on a fresh pop-up of thePalette; a separator after
// the tool at index i sits before button i + 1. The bar's arrangement always closes the row
// with one after the last button: that one is left out.
std::vector<unsigned> SeparatorsShown(FRM_CToolPalette& thePalette, FRM_CWindow* theWindow)
{
    // Pops up a fresh attachment on each call. Its bar reflects the palette's separators as they
    // are at that moment.
    FRM_CToolPaletteAttachment* popup =
        thePalette.Popup(theWindow, FRM_CPoint(10, 10), kPicked, 0, nullptr);
    std::vector<unsigned> shown;
    const FRM_CToolBar* bar = popup->GetToolBar();
    // Indexed by bar position. A true entry at i is a separator just before button i.
    const std::vector<bool>& separators = bar->GetSeparators();
    for (unsigned i = 0; i < separators.size(); ++i)
        if (separators[i] && i != static_cast<unsigned>(bar->GetNumViews()))
            shown.push_back(i);
    return shown;
}

TEST_F(ToolPaletteTest, SeparatorsSetOnThePaletteShowOnItsBar)
{
    using Steps = void (*)(FRM_CToolPalette& top);
    // Each case builds the same tree, applies its steps, and lists the separator positions
    // expected on each bar.
    struct Case {
        const char* why;
        Steps steps;
        std::vector<unsigned> top;   // bar positions on the top palette (tools 1, 2, 3)
        std::vector<unsigned> sub;   // and on its sub-palette (tools 31, 32)
    };
    const Case cases[] = {
        {"none", [](FRM_CToolPalette&) {}, {}, {}},
        {"appended: after the last tool so far",
         [](FRM_CToolPalette& p) {
             // Appended after tool 3, the last tool so far, which is index 2. That puts the
             // separator at position 3. Tool 4 then makes 4 buttons, so position 4 is the closing
             // one that gets skipped.
             p.AppendSeparator();
             p.AppendTool(Swatch(0x00000080), 4, kNo, kYes);
         },
         {3},
         {}},
        {"after tool 1", [](FRM_CToolPalette& p) { p.InsertSeparatorAfter(1); }, {1}, {}},
        {"after a sub-palette's tool",
         [](FRM_CToolPalette& p) { p.InsertSeparatorAfter(31); }, {}, {1}},
        {"after an unknown tool: nothing",
         [](FRM_CToolPalette& p) { p.InsertSeparatorAfter(99); }, {}, {}},
        {"two, one removed",
         [](FRM_CToolPalette& p) {
             // Separators after tools 1 and 2 sit at positions 1 and 2. Removing the first leaves
             // only {2}.
             p.InsertSeparatorAfter(1);
             p.InsertSeparatorAfter(2);
             p.RemoveSeparatorAfter(1);
         },
         {2},
         {}},
        {"removed in a sub-palette",
         [](FRM_CToolPalette& p) {
             // Insert and remove are both routed to the sub-palette that holds tool 31, so it ends
             // with none.
             p.InsertSeparatorAfter(31);
             p.RemoveSeparatorAfter(31);
         },
         {},
         {}},
        {"all removed, shallow: the sub-palette keeps its own",
         [](FRM_CToolPalette& p) {
             p.InsertSeparatorAfter(1);
             p.InsertSeparatorAfter(31);
             // 0 clears only the top palette's own separators; the sub-palette's separator after
             // tool 31 stays at position 1.
             p.RemoveAllSeparators(0);
         },
         {},
         {1}},
        {"all removed, deep",
         [](FRM_CToolPalette& p) {
             p.InsertSeparatorAfter(1);
             p.InsertSeparatorAfter(31);
             // 1 reaches down into the sub-palette as well, so neither bar shows one.
             p.RemoveAllSeparators(1);
         },
         {},
         {}},
    };
    // A new tree for each case, so no case inherits separators from an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FRM_CToolPalette top(FRM_CStringRW("Tools"));
        top.AppendTool(Swatch(0x000000FF), 1, kYes, kYes);
        top.AppendTool(Swatch(0x0000FF00), 2, kNo, kYes);
        // Handed to tool 3 below; the loop never deletes it directly.
        auto* sub = new FRM_CToolPalette(FRM_CStringRW("Shapes"));
        sub->AppendTool(Swatch(0x00FF0000), 31, kNo, kYes);
        sub->AppendTool(Swatch(0x00FFFF00), 32, kNo, kYes);
        top.AppendTool(Swatch(0x00808080), 3, sub, kYes);
        c.steps(top);
        EXPECT_EQ(SeparatorsShown(top, itsWindow), c.top);
        // Popped up on its own, the sub-palette gets a bar of its own two tools.
        EXPECT_EQ(SeparatorsShown(*sub, itsWindow), c.sub);
    }

    // A separator appended to an empty palette is dropped.
    FRM_CToolPalette empty(FRM_CStringRW("Empty"));
    // With no tool to follow, the separator is dropped. The two tools appended afterwards show no
    // separator between them.
    empty.AppendSeparator();
    empty.AppendTool(Swatch(0x000000FF), 1, kNo, kYes);
    empty.AppendTool(Swatch(0x0000FF00), 2, kNo, kYes);
    EXPECT_EQ(SeparatorsShown(empty, itsWindow), std::vector<unsigned>{});
}

TEST_F(ToolPaletteTest, ToolImagesAndTheTitleAreThoseShown)
{
    struct Case {
        long id;
        unsigned long colour;   // 0: no such tool
    };
    // Colours are compared on 24 bits. Tool 32 is found through the sub-palette, and 0 marks an id
    // with no tool.
    const Case cases[] = {{1, 0x0000FF}, {2, 0x00FF00}, {32, 0xFFFF00}, {99, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FRM_CImage* image = itsPalette->GetToolImage(c.id);
        if (c.colour == 0) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        // Any pixel would do, since Swatch fills the whole image.
        EXPECT_EQ(vko_image_get_pixel(*image, 3, 3) & 0xFFFFFF, c.colour);
    }

    FRM_CToolPaletteAttachment* popup =
        itsPalette->Popup(itsWindow, FRM_CPoint(10, 10), kPicked, 1, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_STREQ(popup->GetTitle().data(), "Tools");
    itsPalette->SetTitle(FRM_CStringRW("Brushes"));
    EXPECT_STREQ(itsPalette->GetTitle().data(), "Brushes");
    // SetTitle on the palette reaches the attachment that is already shown.
    EXPECT_STREQ(popup->GetTitle().data(), "Brushes") << "the shown palette is retitled";
}

// Exposes the selection command a palette's bar sends.
class CommandedAttachment : public FRM_CToolPaletteAttachment {
public:
    using FRM_CToolPaletteAttachment::FRM_CToolPaletteAttachment;
    using FRM_CToolPaletteAttachment::GetCommand;
};

TEST_F(ToolPaletteTest, APaletteBarWithAFixedSizeIsPinnedToTheTop)
{
    FRM_CToolPalette palette(FRM_CStringRW("Pinned"));
    palette.AppendTool(Swatch(0x000000FF), 1, kNo, kYes);
    palette.AppendTool(Swatch(0x0000FF00), 2, kNo, kYes);
    // This constructor takes a fixed rectangle. The checks show the bar sized automatically,
    // pinned to the top, with one button per tool.
    auto* fixed = new CommandedAttachment(itsWindow, &palette, FRM_CRect(0, 0, 120, 30), kPicked);
    EXPECT_EQ(fixed->GetCommand(), kPicked);
    EXPECT_EQ(fixed->GetBestSize(), FRM_CRect(0, 0, 120, 30));
    EXPECT_EQ(fixed->GetToolBar()->IsAutoSized(), 1);
    EXPECT_EQ(fixed->GetToolBar()->GetAutoSizeLocation(), FRM_CToolBar::AL_TOP);
    EXPECT_EQ(fixed->GetToolBar()->GetNumViews(), 2);

    // Built from the three-tool palette with a different command, so a full copy would show up as
    // a change in both.
    CommandedAttachment other(itsWindow, itsPalette.get(), 9999);
    *fixed = other;   // the attachment part only: palette, buttons and command stay
    EXPECT_EQ(fixed->GetCommand(), kPicked);
    EXPECT_EQ(fixed->GetToolBar()->GetNumViews(), 2);
    // Deleted while the stack palette it was built from still exists.
    delete fixed;
}

TEST_F(ToolPaletteTest, CopiesOfAPaletteAndOfAToolKeepTheirSettings)
{
    // A selection is made first, so the copy has one to keep.
    itsSub->SelectTool(31);
    FRM_CToolPalette copy(*itsSub);
    EXPECT_STREQ(copy.GetTitle().data(), "Shapes");
    // The parent pointer is carried over, so the copy names itsPalette as its parent even though
    // no tool of that palette holds it.
    EXPECT_EQ(copy.GetParent(), itsPalette.get());
    EXPECT_EQ(copy.GetSelectedTool(), 31);
    EXPECT_EQ(copy.GetEnterCommand(), kEnter);
    EXPECT_EQ(copy.GetNumTools(), 0U) << "tools are not copied";

    FRM_CToolPalette assigned(FRM_CStringRW("Old"));
    assigned.AppendTool(Swatch(0x000000FF), 5, kNo, kYes);
    assigned.SetCommands(1, 2);
    // Assignment replaces the title and commands 1 and 2, and drops tool 5 without taking any
    // tools from the source.
    assigned = *itsPalette;
    EXPECT_STREQ(assigned.GetTitle().data(), "Tools");
    EXPECT_EQ(assigned.GetNumTools(), 0U) << "its own tools are gone";
    EXPECT_EQ(assigned.GetEnterCommand(), kEnter);
    EXPECT_EQ(assigned.GetLeaveCommand(), kLeave);

    // Arguments in order: no sub-palette, the image, id 12, kNo for enabled, kYes for draggable,
    // as the checks on the copy read them back.
    FRM_CTool tool(nullptr, Swatch(0x0000FF00), 12, kNo, kYes);
    tool.itHasSeparator = 1;
    FRM_CTool toolCopy(tool);
    EXPECT_EQ(toolCopy.itsId, 12);
    EXPECT_EQ(toolCopy.itIsEnabled, kNo);
    EXPECT_EQ(toolCopy.itIsDraggable, kYes);
    EXPECT_EQ(toolCopy.itHasSeparator, 1);
    EXPECT_EQ(toolCopy.itsSubPalette, nullptr);
    ASSERT_NE(toolCopy.itsImage, nullptr);
    // The copy holds a separate image whose pixels match the original.
    EXPECT_NE(toolCopy.itsImage, tool.itsImage) << "the copy has an image of its own";
    EXPECT_EQ(vko_image_get_pixel(*toolCopy.itsImage, 3, 3) & 0xFFFFFF, 0x00FF00U);
}

TEST_F(ToolPaletteTest, APopupStaysInsideTheWindowAndBecomesStickyWhenFixed)
{
    FRM_CToolPaletteAttachment* popup =
        itsPalette->Popup(itsWindow, FRM_CPoint(390, 290), kPicked, 0, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetState(), FRM_CAttachment::AS_POPUP);
    const FRM_CRect place = popup->GetSize();
    EXPECT_EQ(place.Right(), 396) << "4 pixels in from the right";
    EXPECT_EQ(place.Bottom(), 296);
    // Three buttons: tool 3 stays a single button rather than showing its sub-palette's tools.
    EXPECT_EQ(popup->GetToolBar()->GetNumViews(), 3);

    // Popped up with a title bar, it is fixed: it becomes the sticky one, and the next
    // pop-up is a new attachment.
    popup->Popup(itsWindow, 1);
    EXPECT_EQ(itsPalette->GetStickyAttachment(), popup);
    EXPECT_EQ(itsPalette->GetPopupAttachment(), nullptr);
    FRM_CToolPaletteAttachment* next =
        itsPalette->Popup(itsWindow, FRM_CPoint(10, 10), kPicked, 0, nullptr);
    // With the pop-up slot empty, the next Popup builds a new attachment instead of reusing the
    // fixed one.
    EXPECT_NE(next, popup);

    // Selecting shows on the sticky bar; the selection command reaches the window.
    itsPalette->SelectTool(2);
    // Button 1 is tool 2. Selecting through the palette shows on the sticky bar.
    EXPECT_EQ(popup->GetSelectedButton(), popup->ButtonAt(1));
    EXPECT_EQ(popup->ButtonAt(1)->GetToggleState(), FRM_CButton::kDown);
    // Cleared so the check below sees only the commands from this click.
    itsWindow->itsCommands.clear();
    popup->ButtonAt(0)->DoUp();   // as a release over tool 1 does
    popup->ButtonAt(0)->MouseDown(FRM_CPoint(2, 2), 1, 0, 0);
    // Press, enter and release on tool 1's button, in that order, make the click that selects it
    // and sends kPicked.
    popup->ButtonAt(0)->DoIn();
    popup->ButtonAt(0)->MouseUp(FRM_CPoint(2, 2), 1, 0, 0);
    EXPECT_EQ(itsPalette->GetSelectedTool(), 1);
    bool picked = false;
    for (const auto& command : itsWindow->itsCommands)
        picked = picked || command.first == kPicked;
    EXPECT_TRUE(picked);

    // Removing a shown tool takes its button off the bar.
    delete itsPalette->RemoveTool(2);
    // The shown bar loses tool 2's button at once.
    EXPECT_EQ(popup->GetToolBar()->GetNumViews(), 2);
}

TEST_F(ToolPaletteTest, PressingASubPaletteToolOpensItBesideTheButton)
{
    // Passed to Popup as its last argument. The end of the test checks that the pop-up leaves the
    // frame's client area as it was.
    auto* frame = new Frame(itsWindow, Frame::ATTACH_ALL);
    FRM_CToolPaletteAttachment* popup =
        itsPalette->Popup(itsWindow, FRM_CPoint(20, 20), kPicked, 0, frame);
    // Index 2 is tool 3, the tool that holds the sub-palette.
    FRM_CToolPaletteButton* opener = popup->ButtonAt(2);   // tool 3
    const FRM_CRect button = opener->GetGlobalFrame();
    WINDOW handle = popup->GetInternalWindow()->GetVKOWindow();
    EVENT press{};
    press.type = E_MOUSE_DOWN;
    // s_pnt is filled vertical first, then horizontal, as in the mouse helper further down. The
    // press lands 4 pixels inside the button's top-left corner.
    press.v.mouse.where = s_pnt{static_cast<int16_t>(button.Top() + 4),
                                static_cast<int16_t>(button.Left() + 4)};
    // Posted to the pop-up's own window, which holds the button, then processed at once.
    vkov_test_post_event(handle, &press);
    vkok_app_process_pending_events();

    FRM_CToolPaletteAttachment* sub = itsSub->GetPopupAttachment();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetState(), FRM_CAttachment::AS_POPUP);
    EXPECT_EQ(sub->GetInternalWindow()->IsVisible(), 1);
    FRM_CPoint corner(button.Right(), button.Top());
    // The button's top-right corner is moved from the pop-up's window into itsWindow's
    // coordinates, the ones the sub-palette's size is given in.
    corner.Translate(popup->GetInternalWindow(), itsWindow);
    EXPECT_EQ(sub->GetSize().Left(), corner.H()) << "opened at the button's top-right corner";
    EXPECT_EQ(sub->GetSinks(), popup->GetSinks()) << "it takes the opener's settings";
    EXPECT_EQ(opener->GetToggleState(), FRM_CButton::kUp) << "a sub-palette tool is never selected";
    // No pointer trap remains after the press opens the sub-palette.
    EXPECT_EQ(vkov_win_get_pointer_trap(), nullptr) << "the opener let the pointer go";

    // The release closes the sub-palette again; the frame is untouched.
    EVENT release = press;
    release.type = E_MOUSE_UP;
    vkov_test_post_event(itsWindow->GetVKOWindow(), &release);
    vkok_app_process_pending_events();
    EXPECT_EQ(sub->GetInternalWindow()->IsVisible(), 0);
    // The client area is still the full 400 x 300, so neither pop-up took space from the frame.
    EXPECT_EQ(frame->GetClientSubview()->GetFrame(), FRM_CRect(0, 0, 400, 300));
}

TEST_F(ToolPaletteTest, ADraggableToolsLeaveWaitsForTheRelease)
{
    FRM_CToolPaletteAttachment* popup =
        itsPalette->Popup(itsWindow, FRM_CPoint(20, 20), kPicked, 1, nullptr);
    FRM_CToolPaletteButton* draggable = popup->ButtonAt(0);   // tool 1
    FRM_CToolPaletteButton* plain = popup->ButtonAt(1);       // tool 2
    // Counts every kLeave recorded so far, so each check reads the running total.
    auto leaves = [this] {
        int count = 0;
        for (const auto& command : itsWindow->itsCommands)
            count += command.first == kLeave ? 1 : 0;
        return count;
    };
    draggable->MouseDown(FRM_CPoint(2, 2), 1, 0, 0);
    draggable->DoIn();
    // Leaving the draggable button would normally send kLeave at this point; here it is held back.
    draggable->DoOut();
    EXPECT_EQ(leaves(), 0) << "deferred while the tool may be dragged off";
    // The release comes at (40, 40), outside the button, and it is what finally sends the
    // held-back kLeave.
    draggable->MouseUp(FRM_CPoint(40, 40), 1, 0, 0);
    EXPECT_EQ(leaves(), 1);
    // The deferred command is the last one recorded, and it carries data 1.
    EXPECT_EQ(itsWindow->itsCommands.back(), (std::pair<long, std::intptr_t>{kLeave, 1}));

    plain->DoIn();
    plain->DoOut();
    // The plain tool's leave arrives on DoOut, bringing the total to 2.
    EXPECT_EQ(leaves(), 2) << "an ordinary tool leaves at once";
}

// A drop target right of h = 250 (task-window coordinates) that keeps what is dropped on it.
class ToolSink : public FRM_CDragSink {
public:
    // Anything at h 250 or more counts as inside. In the drag test, moves to 260 and 300 are
    // inside and 200 is not.
    short IsInSink(FRM_CPoint where) override { return where.H() >= 250 ? 1 : 0; }
    void DoDrop(FRM_CPoint, short, short, short, long, void* data) override
    {
        // Keeps the drop data as an integer, so the test compares it with a plain vector.
        itsDrops.push_back(reinterpret_cast<std::intptr_t>(data));
    }
    void DoEnter(FRM_CPoint, short, short, short, long, void*) override {}
    void DoLeave(FRM_CPoint, short, short, short, long, void*) override {}
    void DoDrag(FRM_CPoint, short, short, short, long, void*) override {}
    // No owning view: the sink is checked only through IsInSink and DoDrop.
    FRM_CView* GetOwner() override { return nullptr; }
    std::vector<std::intptr_t> itsDrops;
};

TEST_F(ToolPaletteTest, ADraggableToolIsDraggedOffAPaletteWithATitleOntoASink)
{
    FRM_CDragSource source;
    auto* sink = new ToolSink;    // the source deletes its sinks
    source.RegisterSink(sink, 0);
    // Registered with the window's mouse manager so the source sees moves and the release outside
    // the palette.
    itsWindow->GetMouseManager()->RegisterMouseHandler(&source, 1);
    // The palette starts drags through this source. It is unset at the end, before the stack
    // source goes away.
    itsPalette->SetDragSource(&source);
    FRM_CToolPaletteAttachment* palette =
        itsPalette->PopupDetached(itsWindow, FRM_CPoint(20, 20), kPicked, 1, nullptr);
    ASSERT_NE(palette, nullptr);
    FRM_CToolPaletteButton* tool = palette->ButtonAt(0);   // tool 1, draggable
    // Posts one mouse event and processes it at once, so state is current after every call. The
    // point is filled vertical first.
    auto mouse = [](WINDOW window, e_event type, int h, int v) {
        EVENT event{};
        event.type = type;
        event.v.mouse.where = s_pnt{static_cast<int16_t>(v), static_cast<int16_t>(h)};
        event.v.mouse.button = 1;
        vkov_test_post_event(window, &event);
        vkok_app_process_pending_events();
    };

    // Pressed on the tool and moved out of the palette's window: the tool is dragged off.
    WINDOW inside = palette->GetInternalWindow()->GetVKOWindow();
    const FRM_CRect button = tool->GetGlobalFrame();
    const int h = static_cast<int>(button.Left()) + 4;
    const int v = static_cast<int>(button.Top()) + 4;
    mouse(inside, E_MOUSE_DOWN, h, v);
    // Steps right 20 pixels at a time, up to 160 in all, and stops as soon as the drag begins, so
    // the test does not depend on the exact distance that starts it.
    for (int step = 1; step <= 8 && source.IsDragging() == 0; ++step)
        mouse(inside, E_MOUSE_MOVE, h + 20 * step, v);
    ASSERT_EQ(source.IsDragging(), 1);
    // During the drag the main window traps the pointer, which is why the rest of the events go
    // there.
    EXPECT_EQ(vkov_win_get_pointer_trap(), itsWindow->GetVKOWindow());
    EXPECT_EQ(palette->GetState(), FRM_CAttachment::AS_POPUP) << "the palette itself stays";

    // Released over the sink, in the window the drag traps.
    for (int to : {200, 260, 300})
        mouse(itsWindow->GetVKOWindow(), E_MOUSE_MOVE, to, 100);
    mouse(itsWindow->GetVKOWindow(), E_MOUSE_UP, 300, 100);
    EXPECT_EQ(sink->itsDrops, std::vector<std::intptr_t>{1}) << "tool 1 dropped on the sink";
    EXPECT_EQ(source.IsDragging(), 0);
    EXPECT_EQ(vkov_win_get_pointer_trap(), nullptr);
    // Dragging the tool off did not leave its button pressed.
    EXPECT_EQ(tool->GetToggleState(), FRM_CButton::kUp);
    // Unregistered before the stack source is destroyed at the end of the test.
    itsWindow->GetMouseManager()->UnRegisterMouseHandler(&source);
    itsPalette->SetDragSource(nullptr);
}

TEST_F(ToolPaletteTest, AWindowWithADockedToolBarAStatusBarAndAFloatingPalette)
{
    auto* frame = new Frame(itsWindow, Frame::ATTACH_ALL);
    // Buttons created with this bar as their parent join it. Nothing else keeps them.
    auto* tools = new FRM_CToolBar(itsWindow, FRM_CToolBar::AL_TOP);
    for (const char* title : {"Open", "Find", "Print"})
        new FRM_CButton(tools, FRM_CPoint(0, 0), FRM_CStringRW(title), 0);
    auto* docked = new FRM_CToolBarAttachment(tools);
    docked->Attach(frame, Frame::ATTACH_TOP);
    // Arranged now, so the docked size and the client frame are set before the checks read them.
    frame->ArrangeAttachments();

    auto* status = new FRM_CStatusBar(itsWindow);
    // The kStretch field takes the spare width, and the second field keeps its own width.
    status->AppendField(1, FRM_CStringRW("Ready"), FRM_CStatusBar::kStretch);
    status->AppendField(2, FRM_CStringRW("3 tools"), 0);
    auto* bottom = new FRM_CStatusBarAttachment(frame, status);

    FRM_CToolPaletteAttachment* floating =
        itsPalette->Popup(itsWindow, FRM_CPoint(150, 120), kPicked, 1, frame);
    // A selected tool, so the picture shows one pressed button.
    itsPalette->SelectTool(2);
    vkok_app_process_pending_events();

    const FRM_CRect top = docked->GetSize();
    EXPECT_EQ(top.Left(), 0);
    EXPECT_EQ(top.Width(), 400);
    // The client area starts right where the docked bar ends.
    EXPECT_EQ(frame->GetClientSubview()->GetFrame().Top(), top.Bottom());
    EXPECT_EQ(floating->GetInternalWindow()->HasTitle(), 1);

    // The window and its child windows, composed on one surface.
    WINDOW handle = itsWindow->GetVKOWindow();
    // A null rectangle invalidates the whole window.
    vkok_dwin_invalidate_rect(handle, nullptr);
    vkok_app_process_pending_events();
    // Each attachment is redrawn on its own after the window, so every child window is on the
    // surface before it is written.
    for (FRM_CAttachment* shown : {static_cast<FRM_CAttachment*>(docked),
                                   static_cast<FRM_CAttachment*>(bottom),
                                   static_cast<FRM_CAttachment*>(floating)})
        shown->Redraw();
    vkok_app_process_pending_events();
    const test_support::ScreenshotFile png("frm_views_attachments_window.png");
    // Writes the composed surface to the PNG path and expects the write to succeed.
    EXPECT_TRUE(vkov_debug_surface_write_png(handle, png.path().c_str()));
}

} // namespace
