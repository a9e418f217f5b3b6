// Tests of the owner-drawn button in a real window: pointer sequences posted to the window
// (press, leave, re-enter, release outside), toggling, keys, and the bevels read back from
// the window's drawing log as rectangles with their pen colour, width and brush; a disabled
// picture button's picture read back from the window's pixels under its hatch.
#include "frm/views/cbutton.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/core/ctdivalue.h"
#include "frm/runtime/cnav.h"
#include "frm/views/cimage.h"
#include "frm/views/viewsvc.h"
#include "vkobase/surface_debug.h"
#include "tests/frm/controls/controls_fixture.h"

namespace {

// The four command numbers the button is given. They are distinct, so each expected command list
// shows which of up, down, in and out the button sent to the panel.
constexpr long kUp = 1001;
constexpr long kDown = 1002;
constexpr long kIn = 1003;
constexpr long kOut = 1004;

// One rectangle of the log with the tools it was drawn with.
struct Rect {
    // Kept in left, top, right, bottom order so the expectations read like FRM_CRect arguments.
    // Rects reorders the log's top-first arguments into this order.
    int left, top, right, bottom;
    COLOR pen;
    // The pen width as logged. The held band and the face drawn over a picture expect 0; the other
    // rectangles expect 1.
    int width;
    // The logged brush pattern as an int. The image test calls a rectangle with brush 1 hollow.
    int brush;
    // The defaulted comparison checks every field, so Drew matches a rectangle only when its
    // position, pen colour, width and brush all agree.
    bool operator==(const Rect& other) const = default;
};

// Lets gtest print a Rect in failure messages, as in the `<< r` after EXPECT_TRUE(Drew(r)).
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    char text[96];
    // snprintf writes at most sizeof text bytes, so an overlong text would be cut short rather
    // than overrun the buffer. The pen is shown as eight hex digits.
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d pen %08x w%d brush %d)", r.left, r.top,
                  r.right, r.bottom, static_cast<unsigned>(r.pen), r.width, r.brush);
    return out << text;
}

class ButtonTest : public frmtest::ControlsFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it provides itsWindow and itsHandle, which the panel
        // and every posted event use.
        ControlsFixture::SetUp();
        // The panel gathers the commands its buttons send in its commands vector. The tests clear
        // that vector before the step they check.
        itsPanel = new frmtest::CommandPanel(itsWindow);   // the window owns it
    }
    // Every button gets the frame (20, 20, 80, 44), which is 60 x 24, and all four commands, so
    // each kind of event shows up in the panel's list. togglable is 0 for a plain button and 1 for
    // a toggle.
    FRM_CButton* NewButton(short togglable)
    {
        auto* button = new FRM_CButton(itsPanel, FRM_CRect(20, 20, 80, 44), togglable);
        button->SetCommands(kUp, kDown, kIn, kOut);
        return button;
    }
    // s_pnt takes the vertical coordinate first, so v comes before h. Both are narrowed to
    // int16_t, and the event is posted to the window's handle rather than handed to the button
    // directly.
    void Mouse(e_event type, int h, int v) { Post(itsHandle, type, s_pnt{static_cast<int16_t>(v), static_cast<int16_t>(h)}); }

    // Parses every draw_rect entry of the window's drawing log, in log order, into a Rect.
    std::vector<Rect> Rects() const
    {
        std::vector<Rect> rects;
        for (const vkov_draw_log_entry& entry : Log(itsHandle)) {
            if (std::string(entry.op) != "draw_rect")
                continue;
            int top = 0, left = 0, bottom = 0, right = 0;
            // The log gives top, left, bottom, right. Any field sscanf cannot read stays 0.
            std::sscanf(entry.args, "%d,%d,%d,%d", &top, &left, &bottom, &right);
            rects.push_back({left, top, right, bottom, entry.pen.color, entry.pen.width,
                             static_cast<int>(entry.brush.pat)});
        }
        return rects;
    }
    // Returns the raw argument text of each draw_line entry, unparsed, so tests can compare lines
    // as strings.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const vkov_draw_log_entry& entry : Log(itsHandle))
            if (std::string(entry.op) == "draw_line")
                lines.push_back(entry.args);
        return lines;
    }
    // Re-reads the whole log on each call and only checks that a matching rectangle is present. It
    // checks neither the order of the draws nor their count.
    bool Drew(const Rect& wanted) const
    {
        for (const Rect& r : Rects())
            if (r == wanted)
                return true;
        return false;
    }

    frmtest::CommandPanel* itsPanel = nullptr;
};

TEST_F(ButtonTest, PressLeaveReenterAndReleaseOutside)
{
    FRM_CButton* button = NewButton(0);
    // why labels the trace. commands holds only what this one step should send, and down is the
    // IsDown value expected after it.
    struct Step {
        const char* why;
        e_event type;
        int h, v;
        std::vector<long> commands;
        short down;
    };
    // The steps run in order and each builds on the one before. A press inside sends in and then
    // down. Leaving sends out and lifts the face. Re-entering sends in but not down again.
    // Releasing outside sends nothing at all, and in particular no up command.
    const Step steps[] = {
        {"press inside", E_MOUSE_DOWN, 30, 30, {kIn, kDown}, 1},
        {"leave", E_MOUSE_MOVE, 150, 150, {kOut}, 0},
        {"re-enter", E_MOUSE_MOVE, 40, 30, {kIn}, 1},
        {"leave again", E_MOUSE_MOVE, 150, 150, {kOut}, 0},
        {"release outside", E_MOUSE_UP, 150, 150, {}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        // Cleared on every step, so the comparison sees only this step's commands.
        itsPanel->commands.clear();
        Mouse(step.type, step.h, step.v);
        EXPECT_EQ(itsPanel->commands, step.commands);
        EXPECT_EQ(button->IsDown(), step.down);
        // A plain button's contents sit one pixel lower while the face is down.
        EXPECT_EQ(button->GetContentOffset(), FRM_CPoint(3.0F + step.down, 3.0F + step.down));
    }
    // Releasing outside leaves a plain button neither toggled nor pressed.
    EXPECT_EQ(button->GetToggleState(), FRM_CButton::kUp);
    EXPECT_EQ(button->IsPressed(), 0);
}

TEST_F(ButtonTest, ToggleClickShiftsTheContentsAndFlipsTheState)
{
    FRM_CButton* button = NewButton(1);
    // A child placed at the button's own origin, so its global origin shows how far the button
    // shifts its contents.
    FRM_CView* content = new FRM_CView(button, FRM_CRect(0, 0, 10, 10), FRM_CStringRW());
    const FRM_CPoint rest = content->GetGlobalOrigin();
    // 23 = the frame's left and top edge of 20 plus the resting content offset of 3.
    EXPECT_EQ(rest, FRM_CPoint(23, 23));

    vkov_debug_draw_log_clear(itsHandle);
    Mouse(E_MOUSE_DOWN, 30, 30);
    // 25 = the resting 23 plus the 2-pixel shift while held.
    EXPECT_EQ(content->GetGlobalOrigin(), FRM_CPoint(25, 25)) << "2 pixels while held";
    // The pressed band along the top and the left, in the shadow colour.
    EXPECT_TRUE(Drew({21, 21, 79, 24, FRM_CButton::kGrey, 0, 2}));
    EXPECT_TRUE(Drew({21, 21, 24, 43, FRM_CButton::kGrey, 0, 2}));

    itsPanel->commands.clear();
    // The press's commands were cleared, so only the release inside is checked here, and it sends
    // just the up command.
    Mouse(E_MOUSE_UP, 30, 30);
    EXPECT_EQ(button->GetToggleState(), FRM_CButton::kDown);
    EXPECT_EQ(itsPanel->commands, std::vector<long>{kUp});
    // In state kDown the contents rest at 24: the resting 23 plus 1.
    EXPECT_EQ(content->GetGlobalOrigin(), FRM_CPoint(24, 24)) << "state 1 rests 1 pixel lower";

    // A second click goes back to state 0 and to the resting place.
    Mouse(E_MOUSE_DOWN, 30, 30);
    EXPECT_EQ(content->GetGlobalOrigin(), FRM_CPoint(25, 25));
    Mouse(E_MOUSE_UP, 30, 30);
    EXPECT_EQ(button->GetToggleState(), FRM_CButton::kUp);
    EXPECT_EQ(content->GetGlobalOrigin(), rest);

    // The bound value sets the state the same way; the unknown state stays where it is.
    const FRM_CTdiBooleanValue on(true, nullptr, 20001);
    button->DoUpdateModel(0, 20001, &on);
    EXPECT_EQ(button->GetToggleState(), FRM_CButton::kDown);
    EXPECT_EQ(content->GetGlobalOrigin(), FRM_CPoint(24, 24));
    // kUnknown puts the contents back at the resting 23.
    button->SetToggleState(FRM_CButton::kUnknown);
    EXPECT_EQ(content->GetGlobalOrigin(), rest);
}

TEST_F(ButtonTest, EnterAndSpacePressWithoutToggling)
{
    FRM_CButton* button = NewButton(1);
    // The two keys named in the test's title.
    const std::uint16_t keys[] = {13, 32};
    for (std::uint16_t key : keys) {
        itsPanel->commands.clear();
        // A key press sends down and then up, but the toggle state stays kUp and the contents keep
        // the resting offset of 3.
        button->Key(FRM_CKey(key, 0, 0, 0, 0));
        EXPECT_EQ(itsPanel->commands, (std::vector<long>{kDown, kUp})) << key;
        EXPECT_EQ(button->GetToggleState(), FRM_CButton::kUp);
        EXPECT_EQ(button->GetContentOffset(), FRM_CPoint(3, 3));
    }
    // With kNoCommand as the up and down commands, a key press must send nothing.
    button->SetCommands(kNoCommand, kNoCommand, kIn, kOut);
    itsPanel->commands.clear();
    button->Key(FRM_CKey(13, 0, 0, 0, 0));
    EXPECT_TRUE(itsPanel->commands.empty()) << "the null command is never sent";
}

TEST_F(ButtonTest, BevelsFollowTheState)
{
    FRM_CButton* button = NewButton(1);
    // The button's own default colours, which the expected rectangles name by role.
    const COLOR grey = FRM_CButton::kGrey;
    const COLOR white = FRM_CButton::kWhite;
    const COLOR face = FRM_CButton::kLightGrey;
    const COLOR black = FRM_CButton::kBlack;
    struct Case {
        const char* why;
        FRM_CButton::ToggleState state;
        int shift;   // how far the contents and the face sit lower
        std::vector<Rect> wanted;
    };
    // The frame is (20, 20, 80, 44): L 20, T 20, R 80, B 44.
    const Case cases[] = {
        {"raised", FRM_CButton::kUp, 0,
         {{77, 21, 79, 43, grey, 1, 2}, {21, 41, 79, 43, grey, 1, 2},
          {21, 21, 78, 22, white, 1, 2}, {21, 21, 22, 42, white, 1, 2}}},
        {"sunken", FRM_CButton::kDown, 1, {{22, 22, 79, 43, grey, 1, 1}, {21, 21, 79, 43, grey, 1, 1}}},
        {"flat", FRM_CButton::kUnknown, 0, {{21, 21, 79, 43, face, 1, 1}, {21, 21, 78, 42, face, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The state is set before the log is cleared, so the log holds only what the DoDraw below
        // draws.
        button->SetToggleState(c.state);
        vkov_debug_draw_log_clear(itsHandle);
        // Passes the largest rectangle as the area to draw, so no part of the button is left out.
        button->DoDraw(frm_views::MaxRect());
        for (const Rect& r : c.wanted)
            EXPECT_TRUE(Drew(r)) << r;
        // The border: face-coloured corners and frame-coloured edges.
        EXPECT_TRUE(Drew({20, 20, 21, 21, face, 1, 2}));
        EXPECT_TRUE(Drew({21, 20, 79, 21, black, 1, 2}));
        EXPECT_TRUE(Drew({79, 21, 80, 43, black, 1, 2}));
        // The face itself, inside the border.
        EXPECT_TRUE(Drew({22 + c.shift, 22 + c.shift, 77 + c.shift, 41 + c.shift, face, 1, 2}));
    }
}

TEST_F(ButtonTest, ItsOwnColoursPaintTheBevelAndItsCommandsReadBack)
{
    FRM_CButton* button = NewButton(0);
    EXPECT_EQ(button->GetUpCommand(), kUp);
    EXPECT_EQ(button->GetDownCommand(), kDown);
    EXPECT_EQ(button->GetInCommand(), kIn);
    EXPECT_EQ(button->GetOutCommand(), kOut);
    button->SetUpCommand(2001);
    button->SetDownCommand(2002);
    button->SetInCommand(2003);
    button->SetOutCommand(2004);
    EXPECT_EQ(button->GetUpCommand(), 2001);
    EXPECT_EQ(button->GetCommand(), 2001) << "the up command is the view's own";
    EXPECT_EQ(button->GetDownCommand(), 2002);
    EXPECT_EQ(button->GetInCommand(), 2003);
    EXPECT_EQ(button->GetOutCommand(), 2004);

    // Four distinct colours, so each rectangle's pen colour shows which role IButton gave it.
    const COLOR frame = 0x00800000;
    const COLOR highlight = 0x0000FF00;
    const COLOR shadow = 0x000000FF;
    const COLOR face = 0x00FFFF00;
    // The arguments go frame, highlight, shadow, face. The expectations below show each colour
    // landing in that role.
    button->IButton(frame, highlight, shadow, face);
    vkov_debug_draw_log_clear(itsHandle);
    button->DoDraw(frm_views::MaxRect());
    // Raised, in the frame (20, 20, 80, 44).
    const Rect wanted[] = {
        {77, 21, 79, 43, shadow, 1, 2},    {21, 41, 79, 43, shadow, 1, 2},
        {21, 21, 78, 22, highlight, 1, 2}, {21, 21, 22, 42, highlight, 1, 2},
        {20, 20, 21, 21, face, 1, 2},      {21, 20, 79, 21, frame, 1, 2},
        {79, 21, 80, 43, frame, 1, 2},     {22, 22, 77, 41, face, 1, 2},
    };
    for (const Rect& r : wanted)
        EXPECT_TRUE(Drew(r)) << r;
}

TEST_F(ButtonTest, KeyFocusWhitensTheEdgesAndDisabledHatches)
{
    FRM_CButton* button = NewButton(0);
    const COLOR face = FRM_CButton::kLightGrey;
    itsPanel->SetKeyFocus(button);
    vkov_debug_draw_log_clear(itsHandle);
    button->DoDraw(frm_views::MaxRect());
    // With key focus, the top edge that is otherwise drawn black is drawn white.
    EXPECT_TRUE(Drew({21, 20, 79, 21, FRM_CButton::kWhite, 1, 2}));

    button->SetEnabled(0, 0);
    // (5, 5) lies inside the 60 x 24 button in its own coordinates, yet a disabled button reports
    // no hit.
    EXPECT_FALSE(button->IsInButton(FRM_CPoint(5, 5)));
    vkov_debug_draw_log_clear(itsHandle);
    button->DoDraw(frm_views::MaxRect());
    EXPECT_TRUE(Drew({20, 20, 80, 44, face, 1, 1})) << "the border in the face colour";
    const std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    // The first hatch line has zero length and sits at the top-left corner.
    EXPECT_EQ(lines.front(), "20,20,20,20");
    // Rising diagonals two pixels apart reach the bottom-right corner.
    EXPECT_EQ(lines.size(), 41U);
    // Every hatch line is drawn in the face colour.
    for (const vkov_draw_log_entry& entry : Log(itsHandle)) {
        if (std::string(entry.op) == "draw_line") {
            EXPECT_EQ(entry.pen.color, face);
        }
    }

    button->SetEnabled(1, 0);
    EXPECT_TRUE(button->IsInButton(FRM_CPoint(5, 5)));
    // 61 is past the button's width of 60, so the point is outside even when the button is
    // enabled.
    EXPECT_FALSE(button->IsInButton(FRM_CPoint(61, 5)));
}

TEST_F(ButtonTest, TitledButtonSizesToItsText)
{
    auto* button = new FRM_CButton(itsPanel, FRM_CPoint(10, 100), FRM_CStringRW("Search"), 0);
    // The title becomes the button's only subview.
    ASSERT_EQ(button->GetNumViews(), 1);
    const FRM_CRect text = button->GetSubviews() == nullptr
                               ? FRM_CRect()
                               : static_cast<FRM_CView*>((*button->GetSubviews())[0])->GetFrame();
    // The button is its text's size plus 7 in each direction, measured from the given point.
    EXPECT_EQ(button->GetFrame(),
              FRM_CRect(10, 100, 10 + text.Width() + 7, 100 + text.Height() + 7));
    // Changing the title rewrites the text held by the existing subview.
    button->SetTitle(FRM_CStringRW("Find"));
    EXPECT_EQ(std::string(static_cast<FRM_CView*>((*button->GetSubviews())[0])->GetTitle().data()),
              "Find");
    // Clicks never reach the contents.
    EXPECT_EQ(button->FindDeepSubview(FRM_CPoint(15, 105)), button);
}

TEST_F(ButtonTest, ImageButtonPaintsItsFaceOverThePictureUntilResized)
{
    FRM_CImage image(VKO_IMAGE_RGB, 16, 16);
    auto* button = new FRM_CButton(itsPanel, FRM_CPoint(100, 100), image, 0);
    // 123 = 100 + the 16-pixel picture + 7.
    EXPECT_EQ(button->GetFrame(), FRM_CRect(100, 100, 123, 123)) << "the picture plus 7 pixels";
    const COLOR face = FRM_CButton::kLightGrey;
    // The face rectangle: hollow and without pen while it lies over the picture.
    vkov_debug_draw_log_clear(itsHandle);
    button->DoDraw(frm_views::MaxRect());
    // While the face lies over the picture, it is drawn hollow (brush 1) with pen width 0, from
    // 102 to 120.
    EXPECT_TRUE(Drew({102, 102, 120, 120, face, 0, 1}));
    // Widens the button from 23 to 33 pixels.
    button->Size(FRM_CRect(100, 100, 133, 123));
    vkov_debug_draw_log_clear(itsHandle);
    button->DoDraw(frm_views::MaxRect());
    // The face now reaches 130, that is 3 inside the new right edge of 133, and is drawn filled
    // with a pen of width 1.
    EXPECT_TRUE(Drew({102, 102, 130, 120, face, 1, 2})) << "painted first again after a resize";
}

TEST_F(ButtonTest, ADisabledImageButtonStillShowsItsPictureUnderTheHatch)
{
    // An arbitrary colour; the whole picture is filled with it.
    constexpr std::uint32_t kInk = 0x1F4F9Fu;
    FRM_CImage image(VKO_IMAGE_RGB, 16, 16);
    image.FillRect(kInk, FRM_CRect(0, 0, 16, 16));
    auto* button = new FRM_CButton(itsPanel, FRM_CPoint(100, 100), image, 0);
    ASSERT_EQ(button->GetNumViews(), 1);
    // The picture subview's frame in window coordinates, which is where its pixels land on the
    // surface.
    const FRM_CRect picture =
        static_cast<FRM_CView*>((*button->GetSubviews())[0])->GetGlobalFrame();
    // How many of the picture's pixels show its own colour on the window.
    auto inkShown = [&] {
        int shown = 0;
        for (int y = static_cast<int>(picture.Top()); y < static_cast<int>(picture.Bottom()); ++y)
            for (int x = static_cast<int>(picture.Left()); x < static_cast<int>(picture.Right()); ++x)
                shown += (vkov_debug_surface_pixel(itsHandle, x, y) & 0xFFFFFFu) == kInk ? 1 : 0;
        return shown;
    };
    // Disabled from the start, so nothing of an earlier drawing stays on the window.
    button->SetEnabled(0, 0);
    button->DoDraw(frm_views::MaxRect());
    const int disabled = inkShown();
    // More than a quarter of the 256 pixels must still show the ink, and not all of them may.
    EXPECT_GT(disabled, 16 * 16 / 4) << "the picture is still there";
    EXPECT_LT(disabled, 16 * 16) << "and dimmed by the hatch";

    button->SetEnabled(1, 0);
    button->DoDraw(frm_views::MaxRect());
    // Once the button is enabled again, every one of the 256 pixels shows the ink.
    EXPECT_EQ(inkShown(), 16 * 16);
}

} // namespace
