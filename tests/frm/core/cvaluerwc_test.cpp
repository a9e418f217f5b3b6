// Value wrappers: comparison and equality rules, assignment without notification, and stored
// forms that come back through the container library's factory.
#include "frm/core/cvaluerwc.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include "ruk/static/vkoruk.h"
#include "vkocoll/rwfile.h"
#include "vkocoll/vstream.h"

#include "../../support/temp_dir.h"

namespace {

TEST(ValueRWC, ComparisonAndEqualityRules)
{
    // 1.2 and 1.9 differ by 0.7, so compareTo reports 0, and 3e9 - (-3e9) = 6e9, which needs
    // clamping to keep a positive sign.
    const FRM_CFloatRWC f12(1.2f), f19(1.9f), fBig(3e9f), fSmall(-3e9f);
    const FRM_CPointRWC point(0, 0);
    // r1 and r2 are both 10 wide (0 to 10, 3 to 13), though their heights differ; r3 is 5 wide.
    const FRM_CRectRWC rect(0, 0, 0, 0), r1(0, 0, 10, 5), r2(3, 3, 13, 100), r3(0, 0, 5, 5);
    // The difference -4e9 does not fit in 32 bits, yet the expected sign stays -1.
    const FRM_CLongRWC lLow(-2000000000), lHigh(2000000000), lSame(2000000000);
    // 'a' sorts after 'A', so the comparison is case-sensitive and gives a positive sign.
    const FRM_CStringRWC sA("apple"), sB("Apple");
    struct Case {
        const char* why;
        const RWCollectable* a;
        const RWCollectable* b;
        // A value of 2 in this field means only isEqual is checked for that case.
        int compare;   // sign of compareTo
        bool equal;
    };
    const Case cases[] = {
        {"floats within one compare equal but are not equal", &f12, &f19, 0, false},
        {"a float difference beyond int range is clamped", &fBig, &fSmall, 1, false},
        {"point and rectangle are never equal", &point, &rect, 2, false},
        {"rectangles compare by width only", &r1, &r2, 0, false},
        {"a narrower rectangle is smaller", &r3, &r1, -1, false},
        {"far-apart longs keep their order", &lLow, &lHigh, -1, false},
        {"equal longs", &lHigh, &lSame, 0, true},
        {"strings compare exactly", &sA, &sB, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int compare = c.a->compareTo(c.b);
        if (c.compare != 2) {
            // Only the sign of compareTo is checked, reduced to -1, 0 or 1.
            EXPECT_EQ((compare > 0) - (compare < 0), c.compare);
        }
        EXPECT_EQ(c.a->isEqual(c.b), c.equal);
    }
    // A copy-constructed rectangle is equal to its source.
    EXPECT_TRUE(FRM_CRectRWC(r1).isEqual(&r1));
    EXPECT_EQ(fBig.hash(), 2147483647u);   // value * 1000 clamped
}

TEST(ValueRWC, ComparingWithAnotherClassDoesNotReadItAsAValue)
{
    const FRM_CFloatRWC number(1.0f);
    const FRM_CStringRWC text("1");
    const FRM_CLongRWC whole(1);
    // The library's default order: consistent both ways, and 0 only for the object itself.
    EXPECT_EQ(number.compareTo(&text), -text.compareTo(&number));
    // The values are both 1, but the classes differ, so the comparison is not 0.
    EXPECT_NE(number.compareTo(&whole), 0);
    EXPECT_FALSE(whole.isEqual(&number));
}

TEST(ValueRWC, ValueClassesReadBackWhatTheyHold)
{
    const FRM_CFloat half(0.5f);
    EXPECT_EQ(static_cast<float>(half), 0.5f);
    EXPECT_TRUE(half == FRM_CFloat(0.5f));
    EXPECT_FALSE(half == FRM_CFloat(0.50001f));   // exact

    CLong number(7);
    // value(9) stores 9 and returns the 7 held before.
    EXPECT_EQ(number.value(9), 7);   // answers the previous value
    EXPECT_EQ(static_cast<std::int32_t>(number), 9);
    EXPECT_TRUE(number == CLong(9));
    EXPECT_FALSE(number == CLong(7));
}

TEST(ValueRWC, WrappersTakeEveryFormOfTheirValue)
{
    const FRM_CFloatRWC fromFloat(FRM_CFloat(2.5f));
    const FRM_CFloatRWC plain(2.5f);
    EXPECT_TRUE(fromFloat.isEqual(&plain));
    const FRM_CRectRWC fromCorners(FRM_CPoint(1, 2), FRM_CPoint(3, 4));
    const FRM_CRectRWC rect(1, 2, 3, 4);
    EXPECT_TRUE(fromCorners.isEqual(&rect));
    const FRM_CPointRWC fromPoint(FRM_CPoint(5, 6));
    const FRM_CPointRWC point(5, 6);
    EXPECT_TRUE(fromPoint.isEqual(&point));

    const RWCString sentence("hello world");
    // The first string takes the first 5 characters of "worldwide", and the second takes the
    // substring of 5 characters starting at index 6, so both read "world".
    const FRM_CStringRWC texts[] = {FRM_CStringRWC("worldwide", 5),
                                    FRM_CStringRWC(sentence(6, 5)),
                                    FRM_CStringRWC(RWCString("world"))};
    for (const FRM_CStringRWC& text : texts) {
        EXPECT_EQ(text, "world");
        EXPECT_EQ(text.isA(), FRM_CStringRWC::classIsA());
    }
    // RWSize_T makes the 100 a capacity to reserve, so the string stays empty.
    const FRM_CStringRWC room{RWSize_T(100)};
    EXPECT_TRUE(room.isNull());
    EXPECT_GE(room.capacity(), 100u);
    // A plain int is taken as a string resource number, and 31999 has none, so the string is null.
    EXPECT_TRUE(FRM_CStringRWC(31999).isNull());   // no such string resource

    SLIST list = vko_slist_create();
    vko_slist_add(list, "alpha", 0);
    vko_slist_add(list, "beta", 0);
    const FRM_CStringCollectionRWC fromList(list);
    // The list is destroyed before it is read, so the collection must hold its own copies of the
    // entries.
    vko_slist_destroy(list);
    ASSERT_EQ(fromList.asOrderedCollection().entries(), 2u);
    EXPECT_EQ(*static_cast<const FRM_CStringRWC*>(fromList.asOrderedCollection()[1]), "beta");

    RWOrdered strings;
    strings.insert(new FRM_CStringRWC("alpha"));
    strings.insert(new FRM_CStringRWC("beta"));
    {
        // Built from an RWOrdered, the collection refers to the caller's own objects rather than
        // copies.
        const FRM_CStringCollectionRWC shared(strings);
        EXPECT_TRUE(shared.isEqual(&fromList));
        EXPECT_EQ(shared.asOrderedCollection()[0], strings[0]);   // the same objects
    }
    // After the shared collection is gone the strings are still readable, so it did not delete
    // them; clearAndDestroy frees them here.
    EXPECT_EQ(*static_cast<const FRM_CStringRWC*>(strings[0]), "alpha");
    strings.clearAndDestroy();

    // No resource numbered 31990 to 31999 exists, so the collection is empty but keeps its class.
    const FRM_CStringCollectionRWC missing(31990, 31999);
    EXPECT_EQ(missing.asOrderedCollection().entries(), 0u);
    EXPECT_EQ(missing.isA(), FRM_CStringCollectionRWC::classIsA());
}

// A wrapper that counts the changes it is told about.
class CountingPoint : public FRM_CPointRWC {
public:
    using FRM_CPointRWC::FRM_CPointRWC;
    // Counts each change notification and reports nothing back.
    short DoChangeModel(long, FRM_CNotifier*, long, const FRM_CModel*) override
    {
        ++changes;
        return 0;
    }
    int changes = 0;
};

TEST(ValueRWC, AssignmentCopiesTheValueSilently)
{
    CountingPoint target(1, 1);
    const FRM_CPointRWC source(4, 5);
    // The cast makes the base class's assignment run, and a count of zero afterwards shows it sent
    // no change notification.
    static_cast<FRM_CPointRWC&>(target) = source;
    EXPECT_EQ(target.H(), 4);
    EXPECT_EQ(target.V(), 5);
    EXPECT_EQ(target.changes, 0);
}

// A file in a folder of the test's own, removed with it afterwards.
class TempFile {
public:
    const char* Name() const { return itsName.c_str(); }

private:
    test_support::TempDir itsDir;
    // This initializer uses itsDir, which works only because itsDir is declared above and so is
    // built first.
    std::string itsName = itsDir.path() + "/value";
};

TEST(ValueRWC, PointStoresEightBytesHThenV)
{
    const TempFile temp;
    {
        RWFile file(temp.Name(), "wb+");
        FRM_CPointRWC(1.5f, -2.0f).saveGuts(file);
        // Two floats of 4 bytes each give 8 bytes, horizontal first.
        EXPECT_EQ(file.CurOffset(), 8);
        file.SeekToBegin();
        float h = 0, v = 0;
        ASSERT_TRUE(file.Read(h) && file.Read(v));
        EXPECT_EQ(h, 1.5f);
        EXPECT_EQ(v, -2.0f);
    }
}

// Stores one wrapper and restores it through the factory, by file and by stream.
template <class T>
void ExpectRoundTrip(const T& original)
{
    const TempFile temp;
    {
        // The output file is closed at the end of this block, before it is reopened for reading.
        RWFile out(temp.Name(), "wb+");
        out << original;
    }
    RWFile in(temp.Name(), "rb");
    T* restored = nullptr;
    in >> restored;
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->isEqual(&original));
    delete restored;

    // The same round trip is then made in memory, through the binary streams.
    std::stringstream bytes;
    RWbostream streamOut(bytes);
    streamOut << original;
    RWbistream streamIn(bytes);
    T* again = nullptr;
    streamIn >> again;
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isEqual(&original));
    delete again;
}

TEST(ValueRWC, EveryWrapperComesBackThroughTheFactory)
{
    ExpectRoundTrip(FRM_CFloatRWC(2.25f));
    ExpectRoundTrip(FRM_CRectRWC(1, 2, 3, 4));
    ExpectRoundTrip(FRM_CPointRWC(7, 8));
    ExpectRoundTrip(FRM_CStringRWC("entry word"));
    ExpectRoundTrip(FRM_CLongRWC(-123456));
    ExpectRoundTrip(FRM_CStringCollectionRWC(FRM_CStringCollection(FRM_CStringRW("a,bb,ccc"))));
}

TEST(ValueRWC, RestoringAnotherClassGivesNull)
{
    std::stringstream bytes;
    RWbostream out(bytes);
    out << FRM_CPointRWC(1, 2);
    RWbistream in(bytes);
    // The stored datum is a point, so reading it as a rectangle yields no object.
    FRM_CRectRWC* rect = nullptr;
    in >> rect;
    EXPECT_EQ(rect, nullptr);
}

} // namespace
