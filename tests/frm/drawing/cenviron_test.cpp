// Tests of environments, pens and brushes: the colour/monochrome switch as the getters and the
// toolkit record see it, equality over every field (which copies and assignment keep),
// inversion, and the two constructors' monochrome pens.
#include "frm/drawing/cenviron.h"

#include <gtest/gtest.h>

#include "../support/frm_app_fixture.h"

namespace {

// Two distinct colours that the tests compare only for equality.
constexpr unsigned long kRed = 0x01FF0000ul;
constexpr unsigned long kGreen = 0x0200FF00ul;

class EnvironmentTest : public frmtest::AppFixture {
protected:
    // A temporary environment turns colour back on. The switch is expected to outlast the object
    // it is set on, so a test that turned colour off cannot leave later tests in monochrome.
    void TearDown() override
    {
        FRM_CEnvironment().SetColorOn(1);
        AppFixture::TearDown();
    }
};

TEST_F(EnvironmentTest, ColorSwitch_ChoosesTheValuesOfGettersAndTheToolkitRecord)
{
    FRM_CEnvironment environment;
    // Each setter takes the colour value first and the monochrome value second.
    environment.SetPenColor(kRed, FRM_CEnvironment::kWhite);
    environment.SetForegroundColor(kGreen, FRM_CEnvironment::kBlack);
    struct Case {
        const char* why;
        short colorOn;
        unsigned long pen, foreground;
    };
    const Case cases[] = {
        {"colour display", 1, kRed, kGreen},
        {"monochrome display", 0, FRM_CEnvironment::kWhite, FRM_CEnvironment::kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Every check below reads the same environment after the switch is changed.
        environment.SetColorOn(c.colorOn);
        EXPECT_EQ(environment.GetPenColor(), c.pen);
        // GetPenColor picks the value by the switch, but the pen object always keeps the colour
        // value.
        EXPECT_EQ(environment.GetPen().GetColor(), kRed) << "the pen keeps its colour";
        // The conversion to the toolkit record also follows the switch, for both the pen and the
        // foreground.
        const s_drawct tools = environment;
        EXPECT_EQ(tools.pen.color, c.pen);
        EXPECT_EQ(tools.fore_color, c.foreground);
    }
}

// Each case changes one field on a copy of the defaults. The copy must then differ from the
// defaults and equal an environment assigned from it.
TEST_F(EnvironmentTest, Equality_ComparesEveryFieldAndInversionIsItsOwnUndo)
{
    const FRM_CEnvironment base;
    struct Case {
        const char* why;
        void (*change)(FRM_CEnvironment&);
    };
    const Case cases[] = {
        {"trough colour", [](FRM_CEnvironment& e) { e.SetTroughColor(kRed); }},
        {"pen width", [](FRM_CEnvironment& e) { e.SetPenWidth(3); }},
        {"monochrome background", [](FRM_CEnvironment& e) { e.SetBackgroundColor(0xFFFFFFFFul, kRed); }},
        {"font", [](FRM_CEnvironment& e) { e.SetFont(FRM_CFont(FRM_CStringRW("times"), 1, 20)); }},
        {"drawing mode", [](FRM_CEnvironment& e) { e.SetDrawingMode(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The copy is checked equal before the change, so the later inequality can only come from
        // the change.
        FRM_CEnvironment changed(base);
        EXPECT_TRUE(changed == base);
        c.change(changed);
        EXPECT_TRUE(changed != base);
        FRM_CEnvironment assigned;
        assigned = changed;
        EXPECT_TRUE(assigned == changed) << "assignment copies the field";
    }
    // After one inversion the pen carries the brush's colour, kGreen. A second inversion gives
    // back exactly the environment copied before.
    FRM_CEnvironment inverted(base);
    inverted.SetBrushColor(kGreen, kGreen);
    const FRM_CEnvironment before(inverted);
    inverted.InvertColors();
    EXPECT_EQ(inverted.GetPen().GetColor(), kGreen);
    EXPECT_TRUE(inverted != before);
    inverted.InvertColors();
    EXPECT_TRUE(inverted == before);
}

TEST_F(EnvironmentTest, Constructors_DefaultsAndTheToolkitRecordsWhitePen)
{
    // A default environment has a black monochrome pen and a white monochrome brush. In colour it
    // has an unset foreground, pen width 1 and brush pattern 2.
    FRM_CEnvironment defaults;
    defaults.SetColorOn(0);
    EXPECT_EQ(defaults.GetPenColor(), FRM_CEnvironment::kBlack);
    EXPECT_EQ(defaults.GetBrushColor(), FRM_CEnvironment::kWhite);
    defaults.SetColorOn(1);
    EXPECT_EQ(defaults.GetForegroundColor(), FRM_CEnvironment::kUnsetColor);
    EXPECT_EQ(defaults.GetPenWidth(), 1);
    EXPECT_EQ(defaults.GetBrushPattern(), 2);

    const s_drawct tools = defaults;
    // An environment built from the toolkit record gets a white monochrome pen, unlike the
    // default's black one. Its colour pen still equals the default's.
    FRM_CEnvironment fromTools(tools);
    fromTools.SetColorOn(0);
    EXPECT_EQ(fromTools.GetPenColor(), FRM_CEnvironment::kWhite);
    fromTools.SetColorOn(1);
    EXPECT_EQ(fromTools.GetPen(), defaults.GetPen());

    // The fourth argument becomes the record's width, and the record converts back to an equal
    // pen. A pen that differs only in that value is unequal.
    const FRM_CPen pen(kRed, 2, 1, 4);
    const s_cpen record = pen;
    EXPECT_EQ(record.width, 4);
    EXPECT_EQ(FRM_CPen(record), pen);
    EXPECT_NE(FRM_CPen(kRed, 2, 1, 5), pen);
}

// Each control colour starts unset. The values written are all distinct, so a getter that read
// another setter's field would fail its own case.
TEST_F(EnvironmentTest, ControlColours_EachGetterReadsItsOwnColour)
{
    FRM_CEnvironment environment;
    struct Case {
        const char* why;
        void (FRM_CEnvironment::*set)(unsigned long);
        unsigned long (FRM_CEnvironment::*get)() const;
        unsigned long color;
    };
    const Case cases[] = {
        {"blend", &FRM_CEnvironment::SetBlendColor, &FRM_CEnvironment::GetBlendColor, 0x01000001},
        {"border", &FRM_CEnvironment::SetBorderColor, &FRM_CEnvironment::GetBorderColor,
         0x01000002},
        {"highlight", &FRM_CEnvironment::SetHighlightColor, &FRM_CEnvironment::GetHighlightColor,
         0x01000003},
        {"select", &FRM_CEnvironment::SetSelectColor, &FRM_CEnvironment::GetSelectColor,
         0x01000004},
        {"trough", &FRM_CEnvironment::SetTroughColor, &FRM_CEnvironment::GetTroughColor,
         0x01000005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ((environment.*c.get)(), FRM_CEnvironment::kUnsetColor);
    }
    // All five are set before any is read, so two getters sharing one field would show.
    for (const Case& c : cases)
        (environment.*c.set)(c.color);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ((environment.*c.get)(), c.color);
    }
}

TEST_F(EnvironmentTest, FromFontBrushAndPen_AndItsInitialiserKeepsControlColours)
{
    const FRM_CFont font(FRM_CStringRW("times"), 1, 20);
    const FRM_CBrush brush(kGreen, 1);
    const FRM_CPen pen(kRed, 2, 1, 3);
    const unsigned long monoBackground = 0x01000001, monoForeground = 0x01000002,
                        monoBrush = 0x01000003, monoPen = 0x01000004;
    // The checks below show the argument order: font, brush, pen, drawing mode 2, colour
    // background, colour foreground, text opaque, and then the four monochrome colours.
    FRM_CEnvironment made(font, brush, pen, 2, FRM_CEnvironment::kWhite,
                          FRM_CEnvironment::kBlack, 1, monoBackground, monoForeground, monoBrush,
                          monoPen);
    FRM_CEnvironment initialised;
    initialised.SetTroughColor(kRed);
    // IEnvironment returns 1. Unlike the constructor, it leaves control colours such as the trough
    // colour as they were.
    EXPECT_EQ(initialised.IEnvironment(font, brush, pen, 2, FRM_CEnvironment::kWhite,
                                       FRM_CEnvironment::kBlack, 1, monoBackground,
                                       monoForeground, monoBrush, monoPen),
              1);
    EXPECT_EQ(initialised.GetTroughColor(), kRed) << "control colours are kept";
    EXPECT_EQ(made.GetTroughColor(), FRM_CEnvironment::kUnsetColor);
    // With the kept trough colour reset to unset, the two environments must be equal in every
    // other field.
    initialised.SetTroughColor(FRM_CEnvironment::kUnsetColor);
    EXPECT_TRUE(initialised == made);

    // A const reference, so these checks go through the const getters.
    const FRM_CEnvironment& view = made;
    EXPECT_EQ(view.GetBrush(), brush);
    EXPECT_EQ(view.GetPen(), pen);
    EXPECT_EQ(view.GetPenStyle(), 1);
    EXPECT_EQ(view.GetDrawingMode(), 2);
    EXPECT_EQ(view.IsTextOpaque(), 1);
    EXPECT_TRUE(view.GetFont() == font);
    struct Case {
        short colorOn;
        unsigned long background, foreground, brush, pen;
    };
    // In colour the values come from the brush, the pen and the colour arguments. In monochrome
    // they come from the last four arguments.
    for (const Case c : {Case{1, FRM_CEnvironment::kWhite, FRM_CEnvironment::kBlack, kGreen, kRed},
                         Case{0, monoBackground, monoForeground, monoBrush, monoPen}}) {
        SCOPED_TRACE(c.colorOn);
        made.SetColorOn(c.colorOn);
        EXPECT_EQ(made.GetBackgroundColor(), c.background);
        EXPECT_EQ(made.GetForegroundColor(), c.foreground);
        EXPECT_EQ(made.GetBrushColor(), c.brush);
        EXPECT_EQ(made.GetPenColor(), c.pen);
    }
    // Colour goes back on, so the brush checks below read the colour values.
    made.SetColorOn(1);

    // The non-const GetBrush gives a reference to the environment's own brush, so changing its
    // colour changes the environment.
    made.GetBrush().SetColor(kRed);   // a reference to the environment's own brush
    EXPECT_EQ(made.GetBrushColor(), kRed);
    made.SetPenStyle(2);
    EXPECT_EQ(made.GetPenStyle(), 2);
}

// Brushes that differ in only one of pattern or colour must be unequal.
TEST_F(EnvironmentTest, Brush_InequalityLooksAtPatternAndColour)
{
    const FRM_CBrush brush(kRed, 2);
    EXPECT_FALSE(brush != FRM_CBrush(kRed, 2));
    EXPECT_TRUE(brush != FRM_CBrush(kRed, 1));
    EXPECT_TRUE(brush != FRM_CBrush(kGreen, 2));
}

} // namespace
