// Tests of lines split at tab stops: reading, writing and toggling fields, the bounds of a
// field at each kind of stop, the extent of a laid-out line, and the field or stop under a
// point, with text measured in a real font of a real window.
#include "frm/controls/ctexttab.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include <memory>

#include "frm/core/cunits.h"
#include "frm/drawing/cdrawctx.h"
#include "frm/drawing/cenviron.h"
#include "frm/drawing/cfont.h"
#include "frm/views/cimage.h"
#include "frm/views/cview.h"
#include "tests/frm/controls/controls_fixture.h"

namespace {

// Turns a framework string into a std::string so gtest can compare and print it.
std::string S(const FRM_CStringRW& text) { return text.data(); }

// Trims spaces at both ends: "  a " gives "a", and an empty or all-space text gives "".
std::string Stripped(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Fields joined as programs join them.
FRM_CStringRW Line(std::initializer_list<const char*> fields)
{
    // For example {"a", "b"} gives "a \t b", the separator TabString returns; a single field comes
    // back alone.
    std::string line;
    for (const char* field : fields)
        line += (line.empty() ? "" : " \t ") + std::string(field);
    return FRM_CStringRW(line.c_str());
}

TEST(TextTabFieldsTest, ReadWriteAndToggle)
{
    EXPECT_EQ(S(CTabSet::TabString()), " \t ");
    struct Read {
        const char* line;
        unsigned long field;
        const char* value;
    };
    // Leading and trailing spaces of a field are dropped and a field past the end reads as empty;
    // in "a\t\tb" field 1 is b and field 2 is empty, and in "\tx" field 0 is x.
    const Read reads[] = {
        {"a \t b \t c", 1, "b"}, {"a \t b \t c", 5, ""}, {"a\t\tb", 1, "b"},
        {"a\t\tb", 2, ""},       {"  lone  ", 0, "lone"}, {"\tx", 0, "x"},
    };
    for (const Read& r : reads)
        EXPECT_EQ(S(CTabSet::GetField(FRM_CStringRW(r.line), r.field)), r.value) << r.line;

    struct Write {
        const char* line;
        unsigned long field;
        const char* value;
        const char* result;
    };
    // Writing field 3 of a two-field line pads with an empty field 2; other fields are rewritten
    // trimmed ("  a  " becomes "a"); the value is stored as given, " y " with its spaces, but
    // reads back trimmed; an empty line takes field 0 with no separator.
    const Write writes[] = {
        {"a \t b", 3, "x", "a \t b \t  \t x"},
        {"a \t b", 0, "x", "x \t b"},
        {"  a  \t  b  ", 1, " y ", "a \t  y "},
        {"", 0, "x", "x"},
    };
    for (const Write& w : writes) {
        const FRM_CStringRW result = CTabSet::SetField(FRM_CStringRW(w.line), w.field, FRM_CStringRW(w.value));
        EXPECT_EQ(S(result), w.result) << w.line;
        EXPECT_EQ(S(CTabSet::GetField(result, w.field)), Stripped(w.value)) << w.line;
    }

    const FRM_CStringRW on("on"), off("off");
    // Only a field equal to on becomes off; off, a missing field and any other text all become on.
    EXPECT_EQ(S(CTabSet::GetField(CTabSet::ToggleField(Line({"a", "on"}), 1, on, off), 1)), "off");
    EXPECT_EQ(S(CTabSet::GetField(CTabSet::ToggleField(Line({"a", "off"}), 1, on, off), 1)), "on");
    EXPECT_EQ(S(CTabSet::GetField(CTabSet::ToggleField(Line({"a"}), 1, on, off), 1)), "on");
    EXPECT_EQ(S(CTabSet::GetField(CTabSet::ToggleField(Line({"a", "maybe"}), 1, on, off), 1)), "on");
}

TEST(TextTabSetTest, StopsGrowShrinkAndRefuseWildIndexes)
{
    CTabSet tabs;
    // A stop asked for past the count comes back at position -1000.
    EXPECT_EQ(tabs.GetTab(0).GetPosition(), -1000.0f);
    tabs.RemoveTab(0);  // nothing to drop
    for (int i = 0; i < 5; ++i)
        tabs.AddTab(FRM_CTextTab(FRM_CTextTab::Left, 10.0f * (i + 1)));
    EXPECT_EQ(tabs.GetNTabs(), 5u);
    EXPECT_EQ(tabs.GetTab(4).GetPosition(), 50.0f);
    EXPECT_EQ(tabs.GetTab(5).GetPosition(), -1000.0f);

    // Dropping stop 1 (at 20) moves the later stops down, so stop 1 is now the one at 30.
    tabs.RemoveTab(1);
    EXPECT_EQ(tabs.GetNTabs(), 4u);
    EXPECT_EQ(tabs.GetTab(1).GetPosition(), 30.0f);
    tabs.RemoveTab(99);  // past the count: the last one goes
    EXPECT_EQ(tabs.GetNTabs(), 3u);
    EXPECT_EQ(tabs.GetTab(2).GetPosition(), 40.0f);

    tabs.ReplaceTab(0, FRM_CTextTab(FRM_CTextTab::Right, 7));
    EXPECT_EQ(tabs.GetTab(0).GetType(), FRM_CTextTab::Right);
    // Index 20 lies past the count and leaves it at 3; the largest index and kMaxTabs are refused,
    // leaving stop 0 at 7.
    tabs.ReplaceTab(20, FRM_CTextTab(FRM_CTextTab::Left, 1));  // stored, not counted
    EXPECT_EQ(tabs.GetNTabs(), 3u);
    tabs.ReplaceTab(0xFFFFFFFFul, FRM_CTextTab(FRM_CTextTab::Left, 1));
    tabs.ReplaceTab(CTabSet::kMaxTabs, FRM_CTextTab(FRM_CTextTab::Left, 1));
    EXPECT_EQ(tabs.GetTab(0).GetPosition(), 7.0f);

    tabs.ClearTabs();
    EXPECT_EQ(tabs.GetNTabs(), 0u);
}

// Each test gets a 300 by 200 view in the fixture's window and the environment's default font
// mapped to that window, so widths come from real text measurement.
class TextTabTest : public frmtest::ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        itsView = new FRM_CView(itsWindow, FRM_CRect(0, 0, 300, 200), FRM_CStringRW());
        itsFont = FRM_CFont(FRM_CEnvironment::DefaultFont());
        itsFont.Map(itsWindow);
    }
    // A text's width as the view measures it.
    float Width(const char* text) const
    {
        // The font measures in pixels; the view's units turn them into logical units, and without
        // units the pixels are used as they are.
        const auto pixels = static_cast<int>(itsFont.GetTextWidth(FRM_CStringRW(text)));
        const FRM_CUnits* units = itsView->GetUnits();
        return units != nullptr ? units->HPhysicalToLogical(pixels) : static_cast<float>(pixels);
    }
    FRM_CView* itsView = nullptr;
    FRM_CFont itsFont;
};

TEST_F(TextTabTest, BoundsAtEachKindOfStop)
{
    const float w = Width("12.5");
    ASSERT_GT(w, 0);
    struct Case {
        FRM_CTextTab::TabType type;
        float left;
    };
    // For "12.5" at stop 100 and width w: Right ends the text at the stop (left 100 - w), Center
    // straddles it (100 - w/2), and Decimal puts the point on it (left 100 - Width("12")).
    const Case cases[] = {
        {FRM_CTextTab::Left, 100},
        {FRM_CTextTab::Right, 100 - w},
        {FRM_CTextTab::Center, 100 - w / 2},
        {FRM_CTextTab::Decimal, 100 - Width("12")},
        {FRM_CTextTab::LeftImage, 100},
        {FRM_CTextTab::RightImage, 100},  // without an image a field is placed as text at the stop
    };
    for (const Case& c : cases) {
        const FRM_CRect bounds = FRM_CTextTab(c.type, 100).GetBounds(*itsView, itsFont, FRM_CStringRW("12.5"));
        EXPECT_FLOAT_EQ(bounds.Left(), c.left) << c.type;
        EXPECT_FLOAT_EQ(bounds.Width(), w) << c.type;
    }
    const FRM_CImage image(VKO_IMAGE_RGB, 16, 10);
    // A 16-wide image centred on 100 starts at 92, and right-aligned on 100 starts at 84.
    EXPECT_FLOAT_EQ(FRM_CTextTab(FRM_CTextTab::CenterImage, 100).GetBounds(image).Left(), 92);
    EXPECT_FLOAT_EQ(FRM_CTextTab(FRM_CTextTab::RightImage, 100).GetBounds(image).Left(), 84);
    EXPECT_FLOAT_EQ(FRM_CTextTab(FRM_CTextTab::LeftImage, 100).GetBounds(image).Width(), 16);
}

// A stop whose type is changed places its field by the new type from then on.
TEST_F(TextTabTest, ChangingAStopsTypeMovesItsField)
{
    const float w = Width("12.5");
    ASSERT_GT(w, 0);
    FRM_CTextTab tab(FRM_CTextTab::Left, 100);
    tab.SetType(FRM_CTextTab::Right);
    EXPECT_EQ(tab.GetType(), FRM_CTextTab::Right);
    EXPECT_FLOAT_EQ(tab.GetBounds(*itsView, itsFont, FRM_CStringRW("12.5")).Right(), 100);
    EXPECT_FALSE(tab.IsImageTab());
    tab.SetType(FRM_CTextTab::CenterImage);
    EXPECT_TRUE(tab.IsImageTab());
    EXPECT_FLOAT_EQ(tab.GetBounds(FRM_CImage(VKO_IMAGE_RGB, 16, 10)).Left(), 92);
    EXPECT_EQ(tab.GetPosition(), 100.0f) << "the position stays";
}

TEST_F(TextTabTest, ExtentAndHitsFollowTheStopsAndTheImages)
{
    CTabSet tabs;
    tabs.AddTab(FRM_CTextTab(FRM_CTextTab::Left, 100));
    tabs.AddTab(FRM_CTextTab(FRM_CTextTab::CenterImage, 200));
    const FRM_CImage image(VKO_IMAGE_RGB, 16, 10);
    // The key "  star " is found as "star", so keys are trimmed when stored and when looked up.
    tabs.AddImage(&image, FRM_CStringRW("  star "));
    ASSERT_NE(tabs.FindImage(FRM_CStringRW("star")), nullptr);
    EXPECT_EQ(tabs.FindImage(FRM_CStringRW("moon")), nullptr);

    FRM_CDrawingContext context(itsView);
    context.GetEnv().SetFont(itsFont);
    // Stops count from the origin's 10, so stop 0 falls at 110 and stop 1 at 210.
    const FRM_CPoint origin(10, 0);
    const FRM_CPoint start(14, 20);
    // Field 2 is an image centred at 210: it ends at 218.
    EXPECT_FLOAT_EQ(tabs.StringExtent(start, *itsView, context, origin, Line({"a", "b", "star"})), 218);
    // An unknown image key is measured as text starting at the stop.
    EXPECT_FLOAT_EQ(tabs.StringExtent(start, *itsView, context, origin, Line({"a", "b", "moon"})),
                    210 + Width(" moon"));
    // A line starting with a tab still has its field 0 at the start.
    EXPECT_FLOAT_EQ(tabs.StringExtent(start, *itsView, context, origin, FRM_CStringRW("\tb")),
                    110 + Width("b"));

    struct Hit {
        const char* why;
        float h;
        const char* line;
        unsigned long tab;
    };
    // Results are the stop index plus one, 0 meaning none. The 16-wide image at 210 spans 202 to
    // 218, widened to 24 it spans 198 to 222: 199 hits, 222.5 misses. 198.1 lies within 12 left of
    // stop 1 and hits; 222, exactly 12 right, misses; 98, exactly 12 left of stop 0, hits.
    const Hit hits[] = {
        {"on field 1's text", 111, "a \t b", 1},
        {"narrow image widened to 24", 199, "a \t b \t star", 2},
        {"beyond the widened image", 222.5f, "a \t b \t star", 0},
        {"stop 1 just inside, empty line", 210 - 11.9f, "", 2},
        {"stop 1 exactly 12 right, empty line", 222, "", 0},
        {"stop 0 left edge", 98, "", 1},
        {"nothing near", 50, "", 0},
        {"field 0 is never reported", 16, "a", 0},
    };
    for (const Hit& hit : hits)
        EXPECT_EQ(tabs.PointToTab(FRM_CPoint(hit.h, 20), *itsView, context, origin, FRM_CStringRW(hit.line)),
                  hit.tab)
            << hit.why;

    // Copies keep their own stops and images, which outlive the set copied.
    CTabSet copy(tabs);
    // Removing a stop from the copy leaves the original with its two.
    copy.RemoveTab(0);
    EXPECT_EQ(tabs.GetNTabs(), 2u);
    ASSERT_NE(copy.FindImage(FRM_CStringRW("star")), nullptr);
    // Emptying the original must not take the copy's image with it.
    tabs = CTabSet();
    EXPECT_EQ(copy.FindImage(FRM_CStringRW("star"))->GetWidth(), 16);
    EXPECT_EQ(tabs.FindImage(FRM_CStringRW("star")), nullptr);
    // A second image under the same key takes the first one's place.
    const FRM_CImage wide(VKO_IMAGE_RGB, 30, 10);
    // The trailing space is trimmed, so this lands under the same key star.
    copy.AddImage(&wide, FRM_CStringRW("star "));
    EXPECT_EQ(copy.FindImage(FRM_CStringRW("star"))->GetWidth(), 30);
}

TEST(ImageRWC, IsACollectableOfItsOwnClassMadeByTheFactory)
{
    const FRM_CImage image(VKO_IMAGE_RGB, 16, 10);
    const CImageRWC held(image);
    EXPECT_EQ(held.isA(), CImageRWC::classIsA());
    // The class is registered with the collectable factory under its own name and id, so create
    // can build one from the name alone.
    EXPECT_EQ(getRWFactory()->classID("CImageRWC"), CImageRWC::classIsA());
    std::unique_ptr<RWCollectable> made(getRWFactory()->create("CImageRWC"));
    ASSERT_NE(dynamic_cast<CImageRWC*>(made.get()), nullptr);
    // copy() makes a new holder that keeps the image's width of 16.
    std::unique_ptr<RWCollectable> copied(held.copy());
    EXPECT_EQ(static_cast<CImageRWC*>(copied.get())->GetWidth(), 16);
    EXPECT_STREQ(held.GetRunTimeTypeInfo()->GetName(), "CImageRWC");
}

} // namespace
