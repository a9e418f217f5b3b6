// Tests of the rectangle, square, line and polygon shapes in a real window: corner sizes,
// squares that stay square, line padding and hit distance, polygon hit tests on horizontal
// and vertical edges, rescaling (also of a frame one pixel wide), and regular polygons.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frm/core/cvaluerwc.h"
#include "frm/drawing/cenviron.h"
#include "frm/runtime/cglblcls.h"
#include "frm/views/cline.h"
#include "frm/views/cpolygon.h"
#include "frm/views/crectshp.h"
#include "frm/views/cwindow.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "tests/frm/support/frm_error_capture.h"
#include "vkobase/surface_debug.h"
#include "tests/support/screenshot_file.h"

namespace {

// Returns entry i as a FRM_CPoint, by value. Each entry must be a FRM_CPointRWC and i must be
// below points.entries(), because the entry is cast without a check.
FRM_CPoint PointAt(const RWOrdered& points, std::size_t i)
{
    return *static_cast<const FRM_CPointRWC*>(points[i]);
}

class ShapesTest : public frmtest::AppFixture {
protected:
    // The base fixture's setup runs first. Every test then draws its shapes in this 300 by 200
    // window.
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = NewWindow("shapes", 300, 200);
    }

    // Copies the view's current environment so that all its other settings stay. Only the pen
    // width is changed before the environment is set back.
    static void SetPenWidth(FRM_CView* view, short width)
    {
        FRM_CEnvironment environment(*view->GetEnvironment());
        environment.SetPenWidth(width);
        view->SetEnvironment(environment, 0);
    }

    FRM_CWindow* itsWindow = nullptr;
};

TEST_F(ShapesTest, CornerSizesAndSquaresFollowTheirRules)
{
    auto* rectangle = new FRM_CRectangle(itsWindow, FRM_CRect(10, 10, 60, 40));
    // The assertion text says the initialiser stores corner sizes unclamped, so a width of 0 reads
    // back as 0.
    rectangle->IRectangle(1, 0, 0, 1, 0);
    EXPECT_EQ(rectangle->GetCornerWidth(), 0) << "the initialiser stores sizes unclamped";
    // By the expectations, SetRoundedCorners cuts off fractions (2.7 gives 2) and raises a width
    // below 1 to 1 (0.4 gives 1).
    rectangle->SetRoundedCorners(1, 0.4F, 2.7F);
    EXPECT_EQ(rectangle->GetCornerWidth(), 1);
    EXPECT_EQ(rectangle->GetCornerHeight(), 2);
    // The assertion text calls this width value the keeping pattern. The width stays at 1 while
    // the height becomes 5.
    rectangle->SetRoundedCorners(1, -252645136.0F, 5);
    EXPECT_EQ(rectangle->GetCornerWidth(), 1) << "the keeping pattern leaves the width";
    EXPECT_EQ(rectangle->GetCornerHeight(), 5);

    struct Case {
        FRM_CRect asked, expected;
    };
    // A lopsided frame still gives a square. By these rows, 30 by 10 and 10 by 30 both give a side
    // of 30, while 30 by 20 gives 25.
    const Case cases[] = {
        {{0, 0, 30, 10}, {0, 0, 30, 30}},
        {{0, 0, 10, 30}, {0, 0, 30, 30}},
        {{0, 0, 30, 20}, {0, 0, 25, 25}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh square of side 10 at the origin, so earlier resizes cannot
        // affect the result.
        FRM_CSquare square(itsWindow, FRM_CPoint(0, 0), 10);
        square.Size(c.asked);
        EXPECT_EQ(square.GetFrame(), c.expected);
    }
}

TEST_F(ShapesTest, ALineIsPaddedForItsPenAndArrowsAndHitOnlyNearIt)
{
    struct Case {
        const char* why;
        short pen, startArrow, endArrow;
        FRM_CRect frame;
    };
    // Each frame is the points' box (10,10)-(50,30) grown on every side by the padding that why
    // names. For example, pen 3 pads by 2, so 10-2=8 and 50+2=52.
    const Case cases[] = {
        {"pen 1: half a pen, rounded, is 1", 1, 0, 0, {9, 9, 51, 31}},
        {"an end arrow: 5", 1, 0, 1, {5, 5, 55, 35}},
        {"pen 4 with an arrow: 8", 4, 1, 0, {2, 2, 58, 38}},
        {"pen 3: 2", 3, 0, 0, {8, 8, 52, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FRM_CLine line(itsWindow, FRM_CPoint(10, 10), FRM_CPoint(50, 30));
        SetPenWidth(&line, c.pen);
        // The arrows are set after the pen width, and the frame is checked after both.
        line.ILine(c.startArrow, c.endArrow, 1, 0);
        EXPECT_EQ(line.GetFrame(), c.frame);
    }

    FRM_CLine vertical(itsWindow, FRM_CPoint(20, 10), FRM_CPoint(20, 60));
    vertical.SetArrows(1, 1);
    // The point lies 40 pixels beyond the end at y=60, yet the distance is 3. The distance is
    // therefore taken from the line through the two points, not from the segment.
    EXPECT_FLOAT_EQ(FRM_CLine::GetDistanceFromLine(FRM_CPoint(20, 10), FRM_CPoint(20, 60),
                                                   FRM_CPoint(23, 100)),
                    3);
    // Points 4 and 5 pixels on either side of the vertical line at x=20 both count as hits.
    EXPECT_EQ(vertical.HitTest(FRM_CPoint(24, 30)), 1) << "7 pixels is a hit";
    EXPECT_EQ(vertical.HitTest(FRM_CPoint(15, 30)), 1);

    FRM_CLine level(itsWindow, FRM_CPoint(0, 20), FRM_CPoint(100, 20));
    level.SetArrows(0, 1);
    // An end arrow pads by 5. The new frame 0..120 by 0..40 places the points at 5 and 115 across.
    // With both ends level, the start goes to the bottom (40-5=35) and the end to the top (5).
    level.Size(FRM_CRect(0, 0, 120, 40));
    EXPECT_EQ(level.GetStartPoint(), FRM_CPoint(5, 35)) << "equal heights: the start goes down";
    EXPECT_EQ(level.GetEndPoint(), FRM_CPoint(115, 5));
    // A wide pen with an arrow pads by 16: 8 pixels off the line is inside the frame.
    FRM_CLine wide(itsWindow, FRM_CPoint(0, 20), FRM_CPoint(100, 20));
    SetPenWidth(&wide, 8);
    wide.SetArrows(1, 0);
    // The padding of 16 grows the box of (0,20)-(100,20) to -16..116 across and 20-16=4 to
    // 20+16=36 down.
    EXPECT_EQ(wide.GetFrame(), FRM_CRect(-16, 4, 116, 36));
    // (50,27) is 7 pixels below the line and (50,28) is 8. Both lie inside the frame, but only the
    // first is a hit.
    EXPECT_EQ(wide.HitTest(FRM_CPoint(50, 27)), 1);
    EXPECT_EQ(wide.HitTest(FRM_CPoint(50, 28)), 0) << "8 pixels from the line";
}

TEST_F(ShapesTest, PolygonEdgesAreHitAlsoWhenHorizontalOrVertical)
{
    const FRM_CPoint points[] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    struct Case {
        const char* why;
        short filled;
        FRM_CPoint at;
        short hit;
    };
    // The points trace the rectangle 10..50 by 10..40. Nearness to an edge decides a hit, so the
    // middle (30,25) misses even though it is inside. (11,25) sits beside the closing edge from
    // (10,40) to (10,10), which only a filled polygon has.
    const Case cases[] = {
        {"on the horizontal top edge", 0, {30, 11}, 1},
        {"beside the vertical right edge", 0, {47, 25}, 1},
        {"on the bottom edge", 0, {20, 40}, 1},
        {"inside, far from every edge", 0, {30, 25}, 0},
        {"the gap of an open polygon", 0, {11, 25}, 0},
        {"the closing edge of a filled one", 1, {11, 25}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh polygon per case, so the fill flag of one case cannot carry over to the next.
        FRM_CPolygon polygon(itsWindow, points, 4);
        polygon.IPolygon(c.filled, 1, 0);
        EXPECT_EQ(polygon.HitTest(c.at), c.hit);
    }
}

TEST_F(ShapesTest, CopiesOfLinesAndPolygonsKeepPointsOfTheirOwn)
{
    FRM_CLine line(itsWindow, FRM_CPoint(10, 10), FRM_CPoint(60, 40));
    line.ILine(1, 0, 1, 0);
    const FRM_CRect lineFrame = line.GetFrame();
    // One copy is constructed and one is assigned over a line with other points. The original is
    // then resized and given other arrows, so each copy must still hold the original's points,
    // arrows and frame.
    FRM_CLine copy(line);
    FRM_CLine assigned(itsWindow, FRM_CPoint(100, 100), FRM_CPoint(120, 150));
    assigned = line;
    line.Size(FRM_CPoint(0, 0), FRM_CPoint(5, 5));
    line.SetArrows(0, 1);
    for (const FRM_CLine* other : {&copy, &assigned}) {
        SCOPED_TRACE(other == &copy ? "copy" : "assigned");
        EXPECT_EQ(other->GetStartPoint(), FRM_CPoint(10, 10));
        EXPECT_EQ(other->GetEndPoint(), FRM_CPoint(60, 40));
        EXPECT_EQ(other->HasBeginningArrow(), 1);
        EXPECT_EQ(other->HasEndingArrow(), 0);
        EXPECT_EQ(other->GetFrame(), lineFrame);
    }

    const FRM_CPoint points[] = {{10, 10}, {50, 10}, {50, 40}};
    FRM_CPolygon polygon(itsWindow, points, 3);
    polygon.IPolygon(1, 1, 0);
    FRM_CPolygon polygonCopy(polygon);
    const FRM_CPoint square[] = {{100, 100}, {140, 100}, {140, 140}, {100, 140}};
    FRM_CPolygon polygonAssigned(itsWindow, square, 4);
    // The assigned polygon had four points before the assignment and must end with the original's
    // three.
    polygonAssigned = polygon;
    polygon.Size(FRM_CRect(0, 0, 200, 150));
    for (FRM_CPolygon* other : {&polygonCopy, &polygonAssigned}) {
        SCOPED_TRACE(other == &polygonCopy ? "polygon copy" : "polygon assigned");
        EXPECT_EQ(other->GetNumberOfPoints(), 3);
        EXPECT_EQ(other->IsFilled(), 1);
        const RWOrdered kept = other->GetPoints();
        ASSERT_EQ(kept.entries(), 3U);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(PointAt(kept, i), points[i]) << i;
        // (30,25) lies on the closing edge from (10,10) to (50,40), at x=30 and y=25. It hits only
        // because the copied fill flag is 1.
        EXPECT_EQ(other->HitTest(FRM_CPoint(30, 25)), 1) << "the closing edge of a filled one";
    }
}

TEST_F(ShapesTest, RescalingPolygonsAlsoWhenTheFrameIsOnePixel)
{
    const FRM_CPoint points[] = {{10, 10}, {30, 20}, {50, 10}};
    FRM_CPolygon polygon(itsWindow, points, 3);
    const FRM_CRect frame = polygon.GetFrame();
    // The width is doubled from the same left edge, so each point's distance from the left
    // doubles. For example, 30 is 20 from 10 and becomes 10+40=50, and 50 becomes 90.
    polygon.Size(FRM_CRect(frame.Left(), frame.Top(), frame.Left() + 2 * frame.Width() - 1,
                           frame.Bottom()));
    RWOrdered scaled = polygon.GetPoints();
    ASSERT_EQ(scaled.entries(), 3U);
    EXPECT_EQ(PointAt(scaled, 1), FRM_CPoint(50, 20)) << "twice as far";
    EXPECT_EQ(PointAt(scaled, 2), FRM_CPoint(90, 10));

    const FRM_CPoint column[] = {{10, 10}, {10, 30}};
    FRM_CPolygon thin(itsWindow, column, 2);
    // Both points share x=10, so the frame is one pixel wide. Resizing to 20..21 shifts the points
    // to the new left edge, per the assertion text, instead of scaling them.
    thin.Size(FRM_CRect(20, 10, 21, 50));
    RWOrdered moved = thin.GetPoints();
    EXPECT_EQ(PointAt(moved, 0), FRM_CPoint(20, 10)) << "moved, not divided";

    // Errors reported while the capture exists are collected in order. A null point array and a
    // null list each give exactly one report, with codes 1600 and 1601.
    FrmErrorCapture errors;
    FRM_CPolygon none(itsWindow, static_cast<const FRM_CPoint*>(nullptr), 3);
    FRM_CPolygon noList(itsWindow, static_cast<const RWOrdered*>(nullptr));
    ASSERT_EQ(errors.Reports().size(), 2U);
    EXPECT_EQ(errors.Reports()[0].code, 1600);
    EXPECT_EQ(errors.Reports()[1].code, 1601);
    EXPECT_EQ(none.GetNumberOfPoints(), 0);
}

TEST_F(ShapesTest, RegularPolygonsAreComputedFromTheStartEveryTime)
{
    // Centre (50,50), radius 10, 4 sides, starting angle 0. The expected list ends with the first
    // vertex again, giving 5 entries. It also shows the vertices are not rounded to the nearest
    // pixel: 59 and 49 appear where 60 and 50 would be exact.
    FRM_CRegularPoly square(itsWindow, FRM_CPoint(50, 50), 10, 4, 0);
    RWOrdered points = square.GetPoints();
    const std::vector<FRM_CPoint> expected = {{60, 50}, {50, 59}, {40, 50}, {49, 40}, {60, 50}};
    ASSERT_EQ(points.entries(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(PointAt(points, i), expected[i]) << i;

    // A count below 3 is raised to 3.
    square.SetNumberOfSides(2);
    EXPECT_EQ(square.GetNumberOfSides(), 3);
    square.Rotate(90);
    EXPECT_NEAR(square.GetStartingAngle(), 90, 0.001);
    // Many turns leave every vertex computed and on the circle.
    for (int i = 0; i < 4000; ++i)
        square.Rotate(7.3F);
    // After 4000 turns of 7.3 degrees, every vertex must still lie within 1.5 pixels of the radius
    // of 10.
    RWOrdered turned = square.GetPoints();
    for (std::size_t i = 0; i < turned.entries(); ++i) {
        const FRM_CPoint point = PointAt(turned, i);
        EXPECT_NEAR(std::hypot(point.H() - 50, point.V() - 50), 10, 1.5) << i;
    }
    square.Size(FRM_CRect(40, 40, 80, 60));
    // Asked for 40 by 20, the square takes the width, per the assertion text, giving 40 by 40.
    EXPECT_EQ(square.GetFrame(), FRM_CRect(40, 40, 80, 80)) << "the width changed: it decides";
}

TEST_F(ShapesTest, AWindowOfShapesAsAPicture)
{
    auto* rectangle = new FRM_CRectangle(itsWindow, FRM_CRect(10, 10, 90, 60));
    rectangle->IRectangle(1, 8, 8, 1, 0);
    auto* square = new FRM_CSquare(itsWindow, FRM_CPoint(100, 10), 50);
    square->ISquare(0, 0, 0, 1, 0);
    auto* line = new FRM_CLine(itsWindow, FRM_CPoint(10, 80), FRM_CPoint(140, 120));
    line->ILine(0, 1, 1, 0);
    auto* hexagon = new FRM_CRegularPoly(itsWindow, FRM_CPoint(220, 60), 40, 6, 0);
    hexagon->IRegularPoly(6, 0, 1, 0);
    const FRM_CPoint zigzag[] = {{170, 130}, {200, 170}, {230, 130}, {260, 170}};
    auto* polyline = new FRM_CPolygon(itsWindow, zigzag, 4);
    polyline->IPolygon(0, 1, 0);
    vkok_app_process_pending_events();
    // Pending events are processed first. The whole window is then redrawn through its largest
    // possible rectangle, so every shape reaches the surface before pixels are read.
    itsWindow->DoDraw(FRM_CObjectRWC::GetG()->GetMAXRect());
    WINDOW handle = itsWindow->GetVKOWindow();
    // (5,195) is a corner that none of the shapes covers, so it gives the background colour.
    const unsigned background = vkov_debug_surface_pixel(handle, 5, 195) & 0xFFFFFF;
    // (125,10) is on the top edge of the square of side 50 at (100,10). (260,60) is the vertex at
    // angle 0 of the hexagon of radius 40 around (220,60).
    EXPECT_NE(vkov_debug_surface_pixel(handle, 125, 10) & 0xFFFFFF, background) << "square top";
    EXPECT_NE(vkov_debug_surface_pixel(handle, 260, 60) & 0xFFFFFF, background) << "hexagon";

    const test_support::ScreenshotFile png("frm_views_shapes.png");
    EXPECT_TRUE(vkov_debug_surface_write_png(handle, png.path().c_str()));
}

} // namespace
