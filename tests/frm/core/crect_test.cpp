// Geometry values: rectangle rules, conversions with and without current units (clamped),
// cell bounds and courses.
#include "frm/core/crect.h"

#include <gtest/gtest.h>
#include "frm/core/cunits.h"

namespace {

// Installs units as the current ones for one test.
class CurrentUnits {
public:
    // Sets the given units as the global ones, and the destructor puts nullptr back, so the next
    // test starts with no current units.
    explicit CurrentUnits(const FRM_CUnits* units) { FRM_CUnits::SetGlobalUnits(units); }
    ~CurrentUnits() { FRM_CUnits::SetGlobalUnits(nullptr); }
};

TEST(Rect, EmptinessAndInclusiveEdges)
{
    // A rect 10 wide and 0 high is not empty, but the zero-sized 5,5,5,5 is.
    EXPECT_FALSE(FRM_CRect(0, 0, 10, 0).IsEmpty());
    EXPECT_TRUE(FRM_CRect(5, 5, 5, 5).IsEmpty());
    // The right and bottom edges count as inside: (10,5) is the far corner of a 10 by 5 rect,
    // while 10.5 lies past it.
    EXPECT_TRUE(FRM_CRect(0, 0, 10, 5).IsPointInRect(FRM_CPoint(10, 5)));
    EXPECT_FALSE(FRM_CRect(0, 0, 10, 5).IsPointInRect(FRM_CPoint(10.5f, 5)));
}

TEST(Rect, IntersectionAndUnion)
{
    struct Case {
        const char* why;
        FRM_CRect a, b, intersection, united;
    };
    const Case cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, {0, 0, 30, 30}},
        {"touching edges keep zero width", {0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10},
         {0, 0, 20, 10}},
        {"overlap", {0, 0, 10, 10}, {5, -5, 15, 5}, {5, 0, 10, 5}, {0, -5, 15, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both - and & give the intersection, and rects that are apart intersect to all zeros.
        EXPECT_EQ(c.a - c.b, c.intersection);
        EXPECT_EQ(c.a & c.b, c.intersection);
        EXPECT_EQ(c.a + c.b, c.united);
    }
    FRM_CRect moved(0, 0, 2, 2);
    moved += FRM_CPoint(1, 2);
    EXPECT_EQ(moved, FRM_CRect(1, 2, 3, 4));
    // Inflating by 1 sideways and 2 up and down turns (1,2,3,4) into (0,0,4,6).
    EXPECT_EQ(moved.GetInflatedRect(1, 2), FRM_CRect(0, 0, 4, 6));
    EXPECT_EQ(moved.Width(5), 6);
}

TEST(Rect, SetFromCornersInflateAndOffsetFromEitherSide)
{
    FRM_CRect rect;
    EXPECT_EQ(rect.SetRect(FRM_CPoint(1, 2), FRM_CPoint(5, 7)), FRM_CRect(1, 2, 5, 7));
    // Inflate changes the rect in place and returns it: taking 1.5 off each side moves (1,2,5,7)
    // to (-0.5,0.5,6.5,8.5).
    EXPECT_EQ(rect.Inflate(1.5f), FRM_CRect(-0.5f, 0.5f, 6.5f, 8.5f));
    EXPECT_EQ(rect, FRM_CRect(-0.5f, 0.5f, 6.5f, 8.5f));
    const FRM_CPoint offset(10, 20);
    EXPECT_EQ(offset + FRM_CRect(1, 2, 3, 4), FRM_CRect(11, 22, 13, 24));
    // Adding a point to a rect offsets it by the same amount whichever side the point is on.
    EXPECT_EQ(offset + FRM_CRect(1, 2, 3, 4), FRM_CRect(1, 2, 3, 4) + offset);
}

TEST(Rect, ToolkitConversionsTruncateOrRoundAndClamp)
{
    // With no current units the conversion truncates toward zero, so 1.9 becomes 1 and -1.9
    // becomes -1.
    const s_pnt point = FRM_CPoint(1.9f, -1.9f);
    EXPECT_EQ(point.h, 1);
    EXPECT_EQ(point.v, -1);
    const s_rct plain = FRM_CRect(0.6f, 0.6f, 1.6f, 1.6f);
    EXPECT_EQ(plain.top, 0);
    EXPECT_EQ(plain.right, 1);
    // Each value is clamped on its own to the 16-bit range of -32768 to 32767, even when bottom
    // ends up above top.
    const s_rct huge = FRM_CRect(-70000, 40000, 1e9f, -1e9f);
    EXPECT_EQ(huge.left, -32768);
    EXPECT_EQ(huge.top, 32767);
    EXPECT_EQ(huge.right, 32767);
    EXPECT_EQ(huge.bottom, -32768);

    // With default units installed, the same 0.6 and 1.6 round to 1 and 2 instead of truncating.
    const FRM_CUnits units;
    const CurrentUnits current(&units);
    const s_rct rounded = FRM_CRect(0.6f, 0.6f, 1.6f, 1.6f);
    EXPECT_EQ(rounded.top, 1);
    EXPECT_EQ(rounded.left, 1);
    EXPECT_EQ(rounded.bottom, 2);
    EXPECT_EQ(rounded.right, 2);
    const s_pnt far = FRM_CPoint(1e6f, 0);
    EXPECT_EQ(far.h, 32767);
}

TEST(Rect, ToolkitRecordsReadThroughTheCurrentUnits)
{
    const s_rct pixels{10, 20, 30, 40};   // top, left, bottom, right
    // With no units the record's values carry over unchanged, only reordered: its top 10 and left
    // 20 become the rect's second and first values.
    EXPECT_EQ(FRM_CRect(pixels), FRM_CRect(20, 10, 40, 30));
    const FRM_CUnits units(2, 5, 1, 1, FRM_CUnits::kScreen);
    const CurrentUnits current(&units);
    // With these units horizontal pixel values come out halved and vertical ones divided by five:
    // left 20 becomes 10, right 40 becomes 20, top 10 becomes 2 and bottom 30 becomes 6.
    EXPECT_EQ(FRM_CRect(pixels), FRM_CRect(10, 2, 20, 6));
    const s_pnt where{10, 4};   // v, h
    EXPECT_EQ(FRM_CPoint(where), FRM_CPoint(2, 2));
}

TEST(Bounds, ContainsUnionAndIntersection)
{
    const FRM_CBounds empty;
    // Cell(3,2) is column 3, row 2, so its one-cell box is top 2, left 3, bottom 3, right 4, with
    // the bottom and right edges exclusive.
    EXPECT_EQ(empty.Union(FRM_CCell(3, 2)), FRM_CBounds(2, 3, 3, 4));
    const FRM_CBounds box(1, 1, 4, 5);
    EXPECT_TRUE(box.Contains(FRM_CCell(4, 3)));
    EXPECT_FALSE(box.Contains(FRM_CCell(5, 3)));   // right edge exclusive
    // Cell(9,0) stretches the box up to row 0 and out to an exclusive right edge of 10.
    EXPECT_EQ(box.Union(FRM_CCell(9, 0)), FRM_CBounds(0, 1, 4, 10));
    EXPECT_EQ(box.Intersection(FRM_CBounds(3, 4, 10, 10)), FRM_CBounds(3, 4, 4, 5));
    EXPECT_TRUE(box.Intersection(FRM_CBounds(6, 6, 9, 9)).IsEmpty());
    EXPECT_EQ(empty.Intersection(box), empty);
    EXPECT_EQ(empty.Union(box), box);
    EXPECT_EQ(box.BottomRight(), FRM_CCell(5, 4));
    const FRM_CCell last(0x7FFFFFFF, 0x7FFFFFFF);   // no cell beyond the table's end
    // The far edges stay at 0x7FFFFFFF instead of going one past it.
    EXPECT_EQ(empty.Union(last), FRM_CBounds(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF));
}

TEST(Cell, ArithmeticAndEqualityAreFieldByField)
{
    const FRM_CCell a(3, 2);   // column 3, row 2
    const FRM_CCell b(1, 5);
    EXPECT_EQ(a + b, FRM_CCell(4, 7));
    EXPECT_EQ(a - b, FRM_CCell(2, -3));
    EXPECT_TRUE(a.IsEqual(FRM_CCell(3, 2)));
    EXPECT_FALSE(a.IsEqual(FRM_CCell(2, 3)));
    EXPECT_FALSE(a.IsEqual(FRM_CCell(3, 3)));
}

TEST(Bounds, SettersCornersAndOffsets)
{
    FRM_CBounds box(1, 2, 4, 6);
    box.Top(0);
    box.Left(1);
    EXPECT_EQ(box, FRM_CBounds(0, 1, 4, 6));
    // TopRight is column right (6) and row top (0), and BottomLeft is column left (1) and row
    // bottom (4).
    EXPECT_EQ(box.TopRight(), FRM_CCell(6, 0));
    EXPECT_EQ(box.BottomLeft(), FRM_CCell(1, 4));

    box += FRM_CCell(10, 20);   // ten columns right, twenty rows down
    // Cell(10,20) adds 20 to top and bottom and 10 to left and right.
    EXPECT_EQ(box, FRM_CBounds(20, 11, 24, 16));
    box -= FRM_CCell(1, 2);
    EXPECT_EQ(box, FRM_CBounds(18, 10, 22, 15));

    const FRM_CBounds same(18, 10, 22, 15);
    EXPECT_TRUE(box.IsEqual(same));
    // Each of these differs from box in just one of its four values, so each must compare unequal.
    for (const FRM_CBounds& other : {FRM_CBounds(17, 10, 22, 15), FRM_CBounds(18, 11, 22, 15),
                                     FRM_CBounds(18, 10, 23, 15), FRM_CBounds(18, 10, 22, 14)})
        EXPECT_FALSE(box.IsEqual(other));
}

TEST(Course, DirectionKeepsItsSignAndRollsOver)
{
    struct Case {
        int given, stored;
    };
    // Directions beyond a full turn are reduced modulo 360 and keep their sign: 450 gives 90, -450
    // gives -90 and 360 gives 0.
    for (const Case c : {Case{-90, -90}, Case{450, 90}, Case{360, 0}, Case{-450, -90}}) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(FRM_CCourse(c.given, FRM_CCourse::kReach0).GetDirection(), c.stored);
    }
    // 270 at kReach1 rolls over to 90 at kReach2, 45 at kReach2 stays as it is, and 45 at kReach0
    // becomes 0 at kReach0.
    EXPECT_EQ(FRM_CCourse(270, FRM_CCourse::kReach1).BorderRollOver(),
              FRM_CCourse(90, FRM_CCourse::kReach2));
    EXPECT_EQ(FRM_CCourse(45, FRM_CCourse::kReach2).BorderRollOver(),
              FRM_CCourse(45, FRM_CCourse::kReach2));
    EXPECT_EQ(FRM_CCourse(45, FRM_CCourse::kReach0).BorderRollOver(),
              FRM_CCourse(0, FRM_CCourse::kReach0));
}

} // namespace
