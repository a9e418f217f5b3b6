// Tests of the drawing context against the real layer and base library, read from the
// window's drawing log: coordinate clamping, the argument forms of the primitives, lazy
// application of the environment, nested contexts and the invalidation queue.
#include "frm/drawing/cdrawctx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "../support/frm_app_fixture.h"
#include "../support/frm_error_capture.h"
#include "../../../platform/vkobase/src/window_internal.h"
#include "frm/core/cvaluerwc.h"
#include "frm/drawing/cenviron.h"
#include "frm/views/cview.h"

namespace {

// Two distinct colours for the pen and brush checks; the surface test reads back only their low 24
// bits, so kRed shows as 0xFF0000 and kBlue as 0x0000FF there.
constexpr unsigned long kRed = 0x01FF0000ul;
constexpr unsigned long kBlue = 0x030000FFul;

// Each test gets a new window holding one view and an empty drawing log, so the log shows only
// what the test itself drew.
class DrawingContextTest : public frmtest::AppFixture {
protected:
    // The base fixture must run first because NewWindow needs its application. The log is cleared
    // last so that making the window and view leaves no entries behind.
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = NewWindow();
        itsView = new FRM_CView(itsWindow, FRM_CRect(10, 10, 60, 40), FRM_CStringRW("v"));
        itsHandle = itsWindow->GetVKOWindow();
        vkov_debug_draw_log_clear(itsHandle);
    }

    // Returns a value-initialised entry when the log is empty. A check that expects a draw then
    // fails on its zeroed fields instead of reading past the end of the vector.
    vkov_draw_log_entry Last() const
    {
        const auto entries = Log(itsHandle);
        return entries.empty() ? vkov_draw_log_entry{} : entries.back();
    }

    // The same value is given for the colour and the monochrome pen, so the logged pen colour is
    // this value whichever display mode is on.
    static FRM_CEnvironment PenOf(unsigned long color)
    {
        FRM_CEnvironment environment;
        environment.SetPenColor(color, color);
        return environment;
    }

    FRM_CWindow* itsWindow = nullptr;
    FRM_CView* itsView = nullptr; // owned by the window
    // The toolkit handle of the window, kept for the log and update queries the tests make
    // directly.
    WINDOW itsHandle = nullptr;
};

// Each case draws one letter at a horizontal position that must be clamped to the signed 16-bit
// range and then truncated. For example, 40000 logs as 32767 and -1e9 as -32768. -10.9 logs as
// -10, not -11, so the rounding is toward zero and not down.
TEST_F(DrawingContextTest, Coordinates_AreClampedAndTruncatedTowardZero)
{
    struct Case {
        const char* why;
        float left;
        const char* args; // h,v as logged
    };
    const Case cases[] = {
        {"beyond the 16-bit range", 40000.0f, "32767,0"},
        {"far below it", -1e9f, "-32768,0"},
        {"positive fraction", 10.9f, "10,0"},
        {"negative fraction", -10.9f, "-10,0"},
    };
    // One context serves every case. Each draw adds one entry, and Last() reads only that entry.
    FRM_CDrawingContext context(itsView);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        context.DrawText(FRM_CStringRW("x"), FRM_CPoint(c.left, 0));
        const vkov_draw_log_entry entry = Last();
        EXPECT_STREQ(entry.op, "draw_text");
        // The logged arguments are h, v and then the quoted text, so every case ends with ,"x".
        EXPECT_EQ(std::string(entry.args), std::string(c.args) + ",\"x\"");
    }
}

TEST_F(DrawingContextTest, Primitives_ChooseTheirFormAndArgumentOrder)
{
    struct Case {
        const char* why;
        // Captureless lambdas convert to plain function pointers, which lets the table be a
        // constant array.
        void (*draw)(FRM_CDrawingContext&);
        const char* op;
        const char* args = nullptr; // the logged arguments, where their order matters
    };
    // Cases that give no args check only which primitive the call chose. Cases that give args also
    // check the logged order, since the context reorders its values for the toolkit.
    const Case cases[] = {
        {"square corners", [](FRM_CDrawingContext& c) { c.DrawRect(FRM_CRect(0, 0, 9, 9)); },
         "draw_rect"},
        {"one oval value rounds the corners",
         [](FRM_CDrawingContext& c) { c.DrawRect(FRM_CRect(0, 0, 9, 9), 0, 5); },
         "draw_roundrect"},
        {"no arrows", [](FRM_CDrawingContext& c) { c.DrawLine(FRM_CPoint(5, 5)); }, "draw_line"},
        {"one arrow",
         [](FRM_CDrawingContext& c) { c.DrawLine(FRM_CPoint(0, 0), FRM_CPoint(5, 5), 0, 1); },
         "draw_aline"},
        {"oval", [](FRM_CDrawingContext& c) { c.DrawOval(FRM_CRect(0, 0, 9, 9)); }, "draw_oval"},
        {"pie",
         [](FRM_CDrawingContext& c) {
             c.DrawPie(FRM_CRect(0, 0, 9, 9), FRM_CPoint(9, 4), FRM_CPoint(4, 0));
         },
         "draw_pie"},
        {"an icon takes h, v, then its resource",
         [](FRM_CDrawingContext& c) { c.DrawIcon(301, FRM_CPoint(7, 3)); }, "draw_icon",
         "7,3,301"},
        {"an arc takes its rectangle, then start and stop h, v",
         [](FRM_CDrawingContext& c) {
             // The rectangle (1, 2, 30, 40) logs as 2,1,40,30: its first two values trade places,
             // and so do its last two. The points keep their h, v order.
             c.DrawArc(FRM_CRect(1, 2, 30, 40), FRM_CPoint(30, 20), FRM_CPoint(15, 2));
         },
         "draw_arc", "2,1,40,30,30,20,15,2"},
        {"text is drawn whole at its point",
         [](FRM_CDrawingContext& c) { c.DrawText("tree", FRM_CPoint(4, 9)); }, "draw_text",
         "4,9,\"tree\""},
        {"scrolling keeps both distances and their signs",
         [](FRM_CDrawingContext& c) { c.ScrollRect(FRM_CRect(0, 0, 20, 10), 3, -2); },
         "scroll_rect", "0,0,10,20,3,-2"},
    };
    // A single context for the whole table, so the cases also run with tools the earlier cases
    // left applied.
    FRM_CDrawingContext context(itsView);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.draw(context);
        EXPECT_STREQ(Last().op, c.op);
        // Cases without args leave the default null pointer, so only the op is compared.
        if (c.args != nullptr) {
            EXPECT_STREQ(Last().args, c.args);
        }
    }

    // The collection holds raw heap points. clearAndDestroy at the end deletes them, because the
    // polygon call does not take them over.
    RWOrdered points;
    points.insert(new FRM_CPointRWC(0, 0));
    points.insert(new FRM_CPointRWC(10, 0));
    points.insert(new FRM_CPointRWC(5, 6));
    context.DrawPolygon(points, 1);
    EXPECT_STREQ(Last().op, "draw_polygon");
    // The count of points comes first, then each point as h,v, separated by semicolons.
    EXPECT_STREQ(Last().args, "3;0,0;10,0;5,6");
    // The second argument picks the form: 1 closes the shape as draw_polygon, and 0 logs
    // draw_polyline through the same points.
    context.DrawPolygon(points, 0);
    EXPECT_STREQ(Last().op, "draw_polyline") << "an open polygon is a line through its points";
    points.clearAndDestroy();

    IMAGE image = vko_image_create(VKO_IMAGE_INDEXED, 20, 20, 0);
    ASSERT_NE(image, nullptr);
    // The third argument is logged first, with its values swapped in pairs: (5, 2, 15, 12) becomes
    // 2,5,12,15. The second argument (0, 0, 10, 10) reads the same either way.
    context.DrawImage(image, FRM_CRect(0, 0, 10, 10), FRM_CRect(5, 2, 15, 12));
    EXPECT_STREQ(Last().op, "draw_image");
    EXPECT_STREQ(Last().args, "2,5,12,15;0,0,10,10") << "the destination goes first";
    vko_image_destroy(image);

    WINDOW pixmap = vko_pmap_create(itsHandle, 0, 20, 20, 0);
    ASSERT_NE(pixmap, nullptr);
    // Both rectangles are symmetric here, so only which one comes first is checked.
    context.DrawPixmap(pixmap, FRM_CRect(0, 0, 10, 10), FRM_CRect(5, 5, 15, 15));
    EXPECT_STREQ(Last().op, "draw_pmap");
    EXPECT_STREQ(Last().args, "5,5,15,15;0,0,10,10") << "the destination goes first";
    vko_vobj_destroy(pixmap);
}

// The context must skip setting its tools when nothing changed. It must set them again after
// GetEnv or after another context has drawn into the window.
TEST_F(DrawingContextTest, Environment_IsAppliedOnlyWhenChangedOrAnotherContextDrew)
{
    FRM_CDrawingContext context(itsView, PenOf(kRed));
    context.DrawLine(FRM_CPoint(1, 1));
    EXPECT_EQ(Last().pen.color, kRed);

    // A pen record set on the window directly, so the context's own record of what is applied no
    // longer matches the window.
    const s_cpen blue{1, 2, 0, static_cast<COLOR>(kBlue)};
    vko_dwin_set_cpen(itsHandle, &blue); // behind the context's back
    context.DrawLine(FRM_CPoint(2, 2));
    // The blue pen set behind the context's back is still what the log shows, which proves the
    // context applied nothing.
    EXPECT_EQ(Last().pen.color, kBlue) << "an unchanged current context applies nothing";

    // GetEnv gives access that can change the environment, as the font test below shows. The call
    // alone, with no change made, must make the next draw apply the red pen again.
    context.GetEnv();
    context.DrawLine(FRM_CPoint(3, 3));
    EXPECT_EQ(Last().pen.color, kRed) << "GetEnv may have changed it: applied again";

    {
        // Drawing through a second context counts as another context having drawn, even after that
        // context is gone.
        FRM_CDrawingContext inner(itsView, PenOf(kBlue));
        inner.DrawLine(FRM_CPoint(4, 4));
        EXPECT_EQ(Last().pen.color, kBlue);
    }
    context.DrawLine(FRM_CPoint(5, 5));
    EXPECT_EQ(Last().pen.color, kRed) << "the outer context takes its tools back";
}

// Only the exact rectangle from the global object's GetMAXRect removes the clip. A large rectangle
// of 30000 on each side still counts as a clip.
TEST_F(DrawingContextTest, Clip_MaximalRectangleRemovesIt)
{
    FRM_CDrawingContext context(itsView);
    context.SetClip(FRM_CRect(0, 0, 30000, 30000));
    context.DrawRect(FRM_CRect(0, 0, 5, 5));
    EXPECT_TRUE(Last().has_clip) << "a large rectangle still clips";
    context.SetClip(FRM_CObjectRWC::GetG()->GetMAXRect());
    context.DrawRect(FRM_CRect(0, 0, 5, 5));
    EXPECT_FALSE(Last().has_clip);
}

// Two queued rectangles either merge into one union or each go to the window as its own rectangle.
// The mode can be set for one context or for every context.
TEST_F(DrawingContextTest, InvalidationQueue_MergesOrRegionsAndDropsOnDestruction)
{
    struct Case {
        const char* why;
        bool local;   // the context's own mode, or the one of every context
        short regioned;
        bool gapNeedsUpdate;
    };
    // The rectangles (0,0,10,10) and (20,20,30,30) are queued. Their union also covers the gap at
    // 14..16, so only the merged cases leave the gap needing an update.
    const Case cases[] = {
        {"merged: one union covers the gap", true, 0, true},
        {"regioned: one rectangle each", true, 1, false},
        {"regioned for every context", false, 1, false},
        {"merged for every context", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the update state the previous case left, so each case sees only its own
        // invalidation.
        vkok_dwin_update(itsHandle);
        {
            FRM_CDrawingContext context(itsView);
            // The local setter changes only this context. The static setter changes the mode every
            // context uses, and that mode persists after the context is gone.
            if (c.local)
                context.SetLocalRegionedQueue(c.regioned);
            else
                FRM_CDrawingContext::SetRegionedQueue(c.regioned);
            // The static query reports only the mode for every context, so the local cases expect
            // 0. They run first, before any case has changed it. The last case sets the shared
            // mode back to 0 for later tests.
            EXPECT_EQ(FRM_CDrawingContext::IsRegionedQueue(), c.local ? 0 : c.regioned);
            context.QueueInvalidate(FRM_CRect(0, 0, 10, 10));
            context.QueueInvalidate(FRM_CRect(20, 20, 30, 30));
            // Sends the queue to the window while the context still exists.
            context.FlushInvalidate();
        }
        // The gap lies between the two queued rectangles, and the corner lies inside the first
        // one.
        const s_rct gap{14, 14, 16, 16};
        const s_rct corner{2, 2, 4, 4};
        EXPECT_TRUE(vkok_dwin_is_update_needed(itsHandle, &corner));
        EXPECT_EQ(vkok_dwin_is_update_needed(itsHandle, &gap) != 0, c.gapNeedsUpdate);
    }
    // A queue that is never flushed must be dropped when its context is destroyed.
    vkok_dwin_update(itsHandle);
    {
        FRM_CDrawingContext context(itsView);
        context.QueueInvalidate(FRM_CRect(0, 0, 10, 10));
    }
    const s_rct corner{2, 2, 4, 4};
    EXPECT_FALSE(vkok_dwin_is_update_needed(itsHandle, &corner))
        << "a context that goes with a queue invalidates nothing";
}

// The frame is drawn with its own two colours as brushes. The environment's pen must come back for
// the next primitive.
TEST_F(DrawingContextTest, OutsetFrame_OfWidthZeroDrawsNothingAndTheNextPrimitiveRestoresTools)
{
    FRM_CDrawingContext context(itsView, PenOf(kRed));
    // A width of zero returns before anything reaches the log.
    context.DrawOutsetFrame(FRM_CRect(0, 0, 20, 20), 0, kRed, kBlue);
    EXPECT_EQ(vkov_debug_draw_log_size(itsHandle), 0);
    // With width 3 the frame logs two shapes. The first is filled with the fourth argument's
    // colour and the second with the fifth's.
    context.DrawOutsetFrame(FRM_CRect(0, 0, 20, 20), 3, kRed, kBlue);
    const auto frame = Log(itsHandle);
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_STREQ(frame[0].op, "draw_polygon");
    EXPECT_EQ(frame[0].brush.color, kRed);
    EXPECT_EQ(frame[1].brush.color, kBlue);
    context.DrawLine(FRM_CPoint(1, 1));
    EXPECT_EQ(Last().pen.color, kRed) << "the frame's pens are not the environment's";
}

TEST_F(DrawingContextTest, Copy_IsFatal)
{
    FrmErrorCapture errors;
    FRM_CDrawingContext context(itsView);
    // Take returns the reports captured so far and clears them, so the assignment check sees only
    // its own report. The two calls give different location numbers.
    FRM_CDrawingContext copy(context);
    EXPECT_EQ(errors.Take(), (std::vector<FrmReport>{{32000, "cdrawctx", 79}}));
    FRM_CDrawingContext other(itsView);
    other = context;
    EXPECT_EQ(errors.Take(), (std::vector<FrmReport>{{32000, "cdrawctx", 84}}));
}

TEST_F(DrawingContextTest, Picture_IsDrawnIntoItsRectangle)
{
    const s_rct frame{0, 0, 10, 20};
    // A picture recorded straight through the toolkit: one rectangle drawn in the 10 by 20 frame.
    ASSERT_TRUE(vkok_dwin_open_pict(itsHandle, &frame));
    vkok_dwin_draw_rect(itsHandle, &frame);
    PICTURE picture = vkok_dwin_close_pict(itsHandle);
    ASSERT_NE(picture, nullptr);
    // Recording the picture wrote to the log, so the log is cleared to leave only the context's
    // draw.
    vkov_debug_draw_log_clear(itsHandle);
    {
        FRM_CDrawingContext context(itsView);
        // The context is destroyed before the check, which also shows the draw does not depend on
        // it living longer.
        context.DrawPicture(picture, FRM_CRect(1, 2, 30, 40));
    }
    EXPECT_STREQ(Last().op, "draw_pict");
    // As with the arc, the rectangle's values are swapped in pairs.
    EXPECT_STREQ(Last().args, "2,1,40,30");
    vko_pict_destroy(picture);
}

TEST_F(DrawingContextTest, Caret_TakesThePositionSizeAndVisibilityGiven)
{
    // Reads the window's internal toolkit state, since the caret calls leave no log entry.
    const vko_win_internal& toolkit = *itsHandle->internal;
    FRM_CDrawingContext context(itsView);
    // The fractions are truncated: 12.9 becomes 12 and 7.2 becomes 7.
    context.SetCaretPos(FRM_CPoint(12.9f, 7.2f));
    EXPECT_EQ(toolkit.caret_pos.h, 12);
    EXPECT_EQ(toolkit.caret_pos.v, 7);
    context.SetCaretSize(2, 14);
    EXPECT_EQ(toolkit.caret_width, 2);
    EXPECT_EQ(toolkit.caret_height, 14);
    // Shows the caret first and then hides it, so the window is left with no caret shown.
    for (const short visible : {1, 0}) {
        SCOPED_TRACE(visible);
        context.SetCaretVisible(visible);
        EXPECT_EQ(toolkit.caret_visible, visible != 0);
    }
}

// The box of pixels that are not white in the columns [left, right) of the window.
struct Box {
    // Left and top start far above any surface size, and right and bottom start at -1. The first
    // non-white pixel therefore sets all four. A box where right is less than left means no ink
    // was found.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
// Scans every row, and only the columns from left up to right or the surface width. right and
// bottom are inclusive pixel positions.
Box InkIn(WINDOW window, int left, int right)
{
    int width = 0, height = 0;
    vkov_debug_surface_size(window, &width, &height);
    Box box;
    for (int y = 0; y < height; ++y)
        for (int x = left; x < right && x < width; ++x)
            if ((vkov_debug_surface_pixel(window, x, y) & 0xFFFFFF) != 0xFFFFFF) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Inset and outset text each draw the text twice, shifted in opposite directions with the two
// colours. The outermost ink at the lower right and upper left tells which colour went where.
TEST_F(DrawingContextTest, RaisedAndSunkenText_PutTheirColoursOnOppositeSides)
{
    struct Case {
        const char* why;
        bool sunken;
        float h;                    // where the text is drawn; each case has its own columns
        std::uint32_t lowerRight;   // the colour of the copy moved down and right
        std::uint32_t upperLeft;    // the colour of the copy moved up and left
    };
    // The texts are drawn at h 20 and 120 and scanned in [10, 90) and [110, 190). The first text's
    // ink therefore never falls in the second case's columns.
    const Case cases[] = {
        {"sunken: light below and right", true, 20, 0xFF0000, 0x0000FF},
        {"raised: dark below and right", false, 120, 0x0000FF, 0xFF0000},
    };
    FRM_CDrawingContext context(itsView);
    // The font is set through GetEnv, so the context applies it at its next draw.
    context.GetEnv().SetFont(FRM_CFont(FRM_CStringRW(VKO_FONT_TEST_FAMILY), 0, 12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.sunken)
            context.DrawInsetText(FRM_CStringRW("II"), FRM_CPoint(c.h, 50), kRed, kBlue);
        else
            context.DrawOutsetText(FRM_CStringRW("II"), FRM_CPoint(c.h, 50), kRed, kBlue);
        // The scan starts 10 columns left of the text position and is 80 columns wide.
        const int left = static_cast<int>(c.h) - 10;
        const Box ink = InkIn(itsHandle, left, left + 80);
        ASSERT_GE(ink.right, ink.left) << "the text left ink";
        // For the inset form, the third argument's colour (kRed) ends at the lower right. The
        // outset form puts the same argument at the upper left.
        EXPECT_EQ(vkov_debug_surface_pixel(itsHandle, ink.right, ink.bottom) & 0xFFFFFF,
                  c.lowerRight);
        EXPECT_EQ(vkov_debug_surface_pixel(itsHandle, ink.left, ink.top) & 0xFFFFFF,
                  c.upperLeft);
    }
}

} // namespace
