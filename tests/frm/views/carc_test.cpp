// Tests of arcs, circles and ovals: drawing points from angles (with the shapes' own
// radians factor), the figure each draws as the window's log shows it, and square resizing.
#include "frm/views/carc.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/frm_app_fixture.h"

namespace {

// Each test draws into a fresh 300 by 200 window, and its shapes are made with that window as
// their parent.
class ArcTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = NewWindow("shapes", 300, 200);
    }
    // Draws the whole view, then returns the op of the log's last entry, or an empty string when
    // nothing was drawn, so the shape's own figure is what gets compared.
    std::string DrawnOp(FRM_CView* view)
    {
        vkov_debug_draw_log_clear(itsWindow->GetVKOWindow());
        view->Draw(FRM_CObjectRWC::GetG()->GetMAXRect());
        const auto log = Log(itsWindow->GetVKOWindow());
        return log.empty() ? "" : log.back().op;
    }
    FRM_CWindow* itsWindow = nullptr;
};

TEST_F(ArcTest, Angles_PlaceTheDrawingPointsOnTheEllipse)
{
    // The 100 by 50 frame gives centre (50,25) and radii 50 and 25. Angle 0 puts the start at
    // (100,25). Angle 90 puts the end at the top, y 0, but at x 49.999916 rather than 50.
    auto* arc = new FRM_CArc(itsWindow, FRM_CRect(0, 0, 100, 50), 0, 90);
    EXPECT_FLOAT_EQ(arc->GetStartPoint().H(), 100);
    EXPECT_FLOAT_EQ(arc->GetStartPoint().V(), 25);
    EXPECT_NEAR(arc->GetEndPoint().H(), 49.999916, 1e-5) << "the radians factor is not pi/180";
    EXPECT_NEAR(arc->GetEndPoint().V(), 0, 1e-6);
    // The points are worked out again from the stored angles, so the start moves to (200,50) on
    // the larger frame.
    arc->Size(FRM_CRect(0, 0, 200, 100));
    EXPECT_EQ(arc->GetEndingAngle(), 90) << "resizing keeps the angles";
    EXPECT_FLOAT_EQ(arc->GetStartPoint().H(), 200);
    EXPECT_FLOAT_EQ(arc->GetStartPoint().V(), 50);
}

TEST_F(ArcTest, Draw_ArcPieOrWholeEllipse)
{
    struct Case {
        const char* why;
        double start, end;
        short filled;
        const char* op;
    };
    const Case cases[] = {
        {"an outline", 0, 90, 0, "draw_arc"},
        {"a slice", 0, 90, 1, "draw_pie"},
        {"a filled full turn meets itself: the whole ellipse", 0, 360, 1, "draw_oval"},
        {"an unfilled full turn stays an arc", 0, 360, 0, "draw_arc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A half-pixel centre: both points of a full turn truncate to the same pixel.
        auto* arc = new FRM_CArc(itsWindow, FRM_CRect(10, 10, 110, 61), c.start, c.end);
        // IArc sets the angles and the filled flag again. A filled full turn, whose two points
        // fall on one pixel, draws the whole oval, while an unfilled one still draws an arc.
        arc->IArc(c.start, c.end, c.filled, 1, 0);
        EXPECT_EQ(DrawnOp(arc), c.op);
    }
}

TEST_F(ArcTest, CentredShapesAndTheirInitialisers)
{
    // Centre (60,40) with radii 50 and 25 gives the frame 10,15,110,65, and angle 0 starts at
    // (110,40). The arc is unfilled, so it draws an arc.
    auto* arc = new FRM_CArc(itsWindow, FRM_CPoint(60, 40), 50, 25, 0, 90);
    EXPECT_EQ(arc->GetFrame(), FRM_CRect(10, 15, 110, 65));
    EXPECT_EQ(arc->GetStartingAngle(), 0);
    EXPECT_EQ(arc->GetEndingAngle(), 90);
    EXPECT_FLOAT_EQ(arc->GetStartPoint().H(), 110);
    EXPECT_FLOAT_EQ(arc->GetStartPoint().V(), 40);
    EXPECT_EQ(arc->IsFilled(), 0);
    EXPECT_EQ(DrawnOp(arc), "draw_arc");

    auto* oval = new FRM_COval(itsWindow, FRM_CRect(20, 30, 80, 60));
    EXPECT_EQ(oval->GetFrame(), FRM_CRect(20, 30, 80, 60));
    auto* circle = new FRM_CCircle(itsWindow, FRM_CPoint(150, 100), 30);
    struct Case {
        short visible;
        unsigned long glue;
    };
    // IOval and ICircle return 1 and set visibility and glue as given. An invisible shape draws no
    // oval.
    const Case cases[] = {{1, 0x0F}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visible);
        for (FRM_CView* shape : {static_cast<FRM_CView*>(oval), static_cast<FRM_CView*>(circle)}) {
            if (shape == oval)
                EXPECT_EQ(oval->IOval(c.visible, c.glue), 1);
            else
                EXPECT_EQ(circle->ICircle(c.visible, c.glue), 1);
            EXPECT_EQ(shape->IsVisible(), c.visible);
            EXPECT_EQ(shape->GetGlue(), c.glue);
            WINDOW handle = itsWindow->GetVKOWindow();
            vkov_debug_draw_log_clear(handle);
            shape->DoDraw(FRM_CObjectRWC::GetG()->GetMAXRect());
            bool drewOval = false;
            for (const vkov_draw_log_entry& entry : Log(handle))
                drewOval = drewOval || std::string(entry.op) == "draw_oval";
            EXPECT_EQ(drewOval, c.visible == 1);
        }
    }
}

TEST_F(ArcTest, Circle_StaysSquareWhenResized)
{
    struct Case {
        const char* why;
        FRM_CRect to;
        float side;
    };
    // When both sides change, the side is their mean, (120 + 80) / 2 = 100. When only one side
    // changes, that side is used for both.
    const Case cases[] = {
        {"both sides change: their mean", FRM_CRect(0, 0, 120, 80), 100},
        {"only the height changes", FRM_CRect(0, 0, 100, 140), 140},
        {"only the width changes", FRM_CRect(0, 0, 130, 100), 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* circle = new FRM_CCircle(itsWindow, FRM_CPoint(50, 50), 50);
        circle->Size(c.to);
        EXPECT_EQ(circle->GetFrame(), FRM_CRect(0, 0, c.side, c.side));
        EXPECT_EQ(DrawnOp(circle), "draw_oval");
    }
    // Centre (50,40) with radii 10 and 5 gives the frame 40,35,60,45.
    auto* oval = new FRM_COval(itsWindow, FRM_CPoint(50, 40), 10, 5);
    EXPECT_EQ(oval->GetFrame(), FRM_CRect(40, 35, 60, 45));
}

} // namespace
