// Units: the rounding rules, the inch and centimetre kinds, devices, dynamic mapping, and how
// units and their owner and the current-units pointer let go of each other.
#include "frm/core/cunits.h"

#include <gtest/gtest.h>
#include "tests/frm/support/frm_error_capture.h"

namespace {

TEST(Units, PointsTruncateAndRectanglesRound)
{
    // Default-constructed units are expected to convert one to one, since every expected value
    // below is the input truncated or rounded with no scaling.
    const FRM_CUnits units;
    struct Case {
        float logical;
        int point;
        int rect;
    };
    // Each case gives the logical value, then the expected single or point result, then the
    // expected rectangle result: 12.7 truncates to 12 but rounds to 13, 1.5 truncates to 1 but
    // rounds to 2, and -0.7 and 0.4 give 0 in both.
    const Case cases[] = {{12.7f, 12, 13}, {-0.7f, 0, 0}, {0.4f, 0, 0}, {1.5f, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logical);
        EXPECT_EQ(units.HLogicalToPhysical(c.logical), c.point);
        EXPECT_EQ(units.LogicalToPhysical(c.logical, c.logical).h, c.point);
        EXPECT_EQ(units.LogicalToPhysical(c.logical, c.logical, c.logical, c.logical).left,
                  c.rect);
    }
}

TEST(Units, ConversionsClampToTheirRange)
{
    // The constructor's first two numbers are the horizontal and vertical screen mapping, so each
    // logical unit is 1000 physical units here.
    const FRM_CUnits units(1000, 1000, 1, 1, FRM_CUnits::kScreen);
    // 40 times 1000 is 40000, which is beyond a short, so the point's parts clamp to 32767 and
    // -32768.
    const s_pnt point = units.LogicalToPhysical(40.0f, -40.0f);
    EXPECT_EQ(point.h, 32767);
    EXPECT_EQ(point.v, -32768);
    // 33 times 1000 is 33000, so the bottom edge clamps as well as the two out-of-range edges.
    const s_rct rect = units.LogicalToPhysical(-1e9f, 0, 1e9f, 33.0f);
    EXPECT_EQ(rect.left, -32768);
    EXPECT_EQ(rect.right, 32767);
    EXPECT_EQ(rect.bottom, 32767);
    // The single horizontal conversion answers an int, so 1e30 times 1000 clamps to the largest
    // 32-bit value, not to the short limit.
    EXPECT_EQ(units.HLogicalToPhysical(1e30f), 2147483647);
}

TEST(Units, InchAndCentimetreFollowTheScreenResolution)
{
    const FRM_CInchUnits inch;
    // One inch maps to 96 pixels in both directions, so 2.54 centimetres also give 96 and 96
    // pixels convert back to 2.54.
    EXPECT_EQ(inch.HLogicalToPhysical(1.0f), 96);
    EXPECT_EQ(inch.VLogicalToPhysical(1.0f), 96);
    const FRM_CCentimeterUnits cm;
    EXPECT_EQ(cm.LogicalToPhysical(0, 0, 2.54f, 2.54f).right, 96);
    EXPECT_FLOAT_EQ(cm.HPhysicalToLogical(96), 2.54f);
}

TEST(Units, ZeroMappingConvertsAsOne)
{
    // All four mappings are zero, yet 5.9 still truncates to 5 and 7 comes back as 7.0.
    const FRM_CUnits units(0, 0, 0, 0, FRM_CUnits::kScreen);
    EXPECT_EQ(units.HLogicalToPhysical(5.9f), 5);
    EXPECT_FLOAT_EQ(units.VPhysicalToLogical(7), 7.0f);
}

// A boss that counts the units it is told about.
class CountingBoss : public FRM_CBoss {
public:
    // Counts each notification, then forwards it so the base class still records the units.
    void UpdateUnits(FRM_CUnits* units) override
    {
        ++updates;
        FRM_CBoss::UpdateUnits(units);
    }
    int updates = 0;
};

TEST(Units, DeviceSwitchRestoresTheScreenPairWithoutTellingTheOwner)
{
    CountingBoss owner;
    auto* units = new FRM_CUnits(2, 3, 4, 5, FRM_CUnits::kScreen);
    owner.SetUnits(units);
    // The count is cleared after SetUnits, so only notifications from the calls below are counted.
    owner.updates = 0;
    // The constructor's third number is the horizontal printer mapping, so 10 becomes 40 on the
    // printer.
    units->SetOutputDevice(FRM_CUnits::kPrinter);
    EXPECT_EQ(units->HLogicalToPhysical(10), 40);
    // Back on the screen the pair 2 and 3 applies again, giving 20 and 30, and no notification is
    // sent for either switch.
    units->SetOutputDevice(FRM_CUnits::kScreen);
    EXPECT_EQ(units->HLogicalToPhysical(10), 20);
    EXPECT_EQ(units->VLogicalToPhysical(10), 30);
    EXPECT_EQ(owner.updates, 0);
    units->SetPrinterMapping(6, 6);   // not dynamic: the owner is not told
    EXPECT_EQ(owner.updates, 0);
    // A screen mapping change is the one call here that notifies the owner, once.
    units->SetScreenMapping(1, 1);
    EXPECT_EQ(owner.updates, 1);
}

TEST(Units, DynamicMappingRescalesOnceUntilTheMetricsChange)
{
    FRM_CUnits units(1, 1, 1, 1, FRM_CUnits::kScreen);
    // With 96 dpi the horizontal mapping becomes 1 × 96 / 48 = 2 and the vertical one 1 × 96 / 192
    // = 0.5.
    units.SetDevelopmentMetrics(0, 0, 48, 192);   // this machine has 96 dpi
    units.SetDynamicMapping(1);
    EXPECT_FLOAT_EQ(units.GetHScreenMapping(), 2.0f);
    EXPECT_FLOAT_EQ(units.GetVScreenMapping(), 0.5f);
    // Turning dynamic mapping on a second time leaves the horizontal mapping at 2, not 4.
    units.SetDynamicMapping(1);
    EXPECT_FLOAT_EQ(units.GetHScreenMapping(), 2.0f);
    units.SetDevelopmentMetrics(0, 0, 48, 0);   // rescale again; a zero resolution is skipped
    // The new metrics rescale the current mapping: 2 × 96 / 48 = 4, while the vertical 0.5 stays
    // because its resolution is zero.
    EXPECT_FLOAT_EQ(units.GetHScreenMapping(), 4.0f);
    EXPECT_FLOAT_EQ(units.GetVScreenMapping(), 0.5f);
    EXPECT_EQ(units.HLogicalToPhysical(1), 4);
}

TEST(Units, AssignedCopyTakesEveryFieldButLeavesTheOwnersUnitsAlone)
{
    FRM_CBoss owner;
    auto* units = new FRM_CUnits(2, 3, 4, 5, FRM_CUnits::kScreen);
    owner.SetUnits(units);
    // With 96 dpi, metrics of 48 double both screen mappings before the copy is taken.
    units->SetDevelopmentMetrics(0, 0, 48, 48);
    units->SetDynamicMapping(1);
    units->SetOutputDevice(FRM_CUnits::kPrinter);
    {
        FRM_CUnits copy;
        // Assignment copies the device, the dynamic flag, all mappings and the owner pointer.
        copy = *units;
        EXPECT_EQ(copy.GetOutputDevice(), FRM_CUnits::kPrinter);
        EXPECT_EQ(copy.GetDynamicMapping(), 1);
        EXPECT_FLOAT_EQ(copy.GetHScreenMapping(), units->GetHScreenMapping());
        EXPECT_FLOAT_EQ(copy.GetVPrinterMapping(), units->GetVPrinterMapping());
        EXPECT_EQ(copy.HLogicalToPhysical(10), units->HLogicalToPhysical(10));
        EXPECT_EQ(copy.GetOwner(), &owner);
    }
    // The copy is gone; the owner still converts through its own units.
    EXPECT_EQ(owner.GetUnits(), units);
    EXPECT_EQ(units->GetOutputDevice(), FRM_CUnits::kPrinter);
    EXPECT_EQ(units->GetDynamicMapping(), 1);
}

TEST(Units, DestroyedUnitsLeaveTheirOwnerAndTheCurrentPointer)
{
    FRM_CBoss owner;
    auto* units = new FRM_CUnits;
    owner.SetUnits(units);
    // The same units are both the owner's units and the global units, so deleting them must clear
    // both pointers.
    FRM_CUnits::SetGlobalUnits(units);
    delete units;
    EXPECT_EQ(owner.GetUnits(), nullptr);
    EXPECT_EQ(FRM_CUnits::GetGlobalUnits(), nullptr);
}

} // namespace
