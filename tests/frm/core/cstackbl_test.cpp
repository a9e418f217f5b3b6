// Stackables: a copy takes no turn at being current.
#include "frm/core/cstackbl.h"

#include <gtest/gtest.h>

namespace {

// A stackable that counts the turns it is given.
class Turns : public FRM_CStackable {
public:
    int updates = 0;

protected:
    void DoUpdate() override { ++updates; }
};

TEST(Stackable, ACopyIsNotStacked)
{
    Turns below;
    Turns top;
    const std::size_t depth = FRM_CStackable::GetStack().entries();
    {
        Turns copy(top);
        EXPECT_EQ(FRM_CStackable::GetStack().entries(), depth);
        EXPECT_TRUE(top.IsTop());
        EXPECT_FALSE(copy.IsTop());
        copy.MakeTop();   // not stacked: it cannot take a turn
        EXPECT_TRUE(top.IsTop());
        EXPECT_EQ(copy.updates, 0);
    }
    // The copy's end leaves the stack as it was and gives nobody a turn.
    EXPECT_EQ(FRM_CStackable::GetStack().entries(), depth);
    EXPECT_TRUE(top.IsTop());
    EXPECT_EQ(top.updates, 0);
    EXPECT_EQ(below.updates, 0);
}

} // namespace
