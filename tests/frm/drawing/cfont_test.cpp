// Tests of fonts and the font registry: fonts made before, during and after the registry's
// life, copies whose source is not realised yet or is gone, and the attribute calls.
#include "frm/drawing/cfont.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "../support/frm_error_capture.h"
#include "vkobase/testing.h"
#include "vkobase/vkobase.h"

namespace {

// While set, the base library's serialisation answers as a toolkit whose length leaves the
// terminator out: the text's length alone, and a terminator only when the buffer has room.
bool g_lengthWithoutTerminator = false;

} // namespace

// A new block holds no terminator: each of its bytes, to the end the allocator gives it, is
// 'x', as a release build's heap may hold anything. A text read past its block's end then shows
// in what was read, with or without the address sanitizer.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // A request for zero bytes asks for one, so a successful call never gives a zero-sized block.
    // The fill covers the whole usable size, including the slack the allocator adds beyond the
    // request.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr)
        std::memset(block, 'x', malloc_usable_size(block));
    return block;
}
// Array and plain allocation share the same filling path.
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
// The throwing form is built on the nothrow form and throws bad_alloc when that form returns null.
void* operator new(std::size_t size)
{
    if (void* block = operator new(size, std::nothrow))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Every block comes from malloc, so every delete form frees it. The sized forms ignore the size.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

// Takes the place of the base library's call in this program.
extern "C" int32_t vkov_font_serialize(FONT_OBJ font, char* buf, int32_t buf_size) noexcept
{
    using Real = int32_t (*)(FONT_OBJ, char*, int32_t);
    // RTLD_NEXT finds the next definition after this program's own, which is the base library's.
    // It is looked up once. If it is not found, every call returns 0.
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "vkov_font_serialize"));
    if (real == nullptr)
        return 0;
    if (!g_lengthWithoutTerminator)
        return real(font, buf, buf_size);
    // The real call writes into a zeroed local buffer, so the text there is always terminated
    // before strlen reads it.
    char text[256] = {};
    if (real(font, text, sizeof text) <= 0)
        return 0;
    const auto length = static_cast<int32_t>(std::strlen(text));
    // Asked for the size alone, this returns the length without room for the terminator.
    if (buf == nullptr)
        return length;
    // At most buf_size bytes are copied, and a terminator follows only if there is room. The
    // 18-character form "01\helvetica\0\10\" in an 18-byte buffer fills it with no terminator.
    const int32_t copied = std::min(length, buf_size);
    std::memcpy(buf, text, static_cast<std::size_t>(copied));
    if (copied < buf_size)
        buf[copied] = '\0';
    return length;
}

namespace {

// Each test starts and ends with fresh toolkit counters and a registry in its state before
// start-up. TearDown destroys the registry's fonts before resetting it, so live counts do not
// carry into the next test.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vkov_test_reset_all();
        FRM_CFont::GetRegistry()->ResetForTests();
    }
    void TearDown() override
    {
        FRM_CFont::GetRegistry()->Destroy();
        FRM_CFont::GetRegistry()->ResetForTests();
        vkov_test_reset_all();
    }

    // Copies the family into a std::string for comparison.
    static std::string Family(const FRM_CFont& font) { return font.GetFamily().data(); }
    static int LiveFonts() { return vkov_test_live_count(VKO_LIVE_FONT); }
};

TEST_F(FontTest, Registry_RealisesAtStartUpOnlyFontsThatStillExist)
{
    const int before = LiveFonts();
    // This font is made and destroyed before start-up, so the registry must have nothing to
    // realise for it.
    auto gone = std::make_unique<FRM_CFont>(FRM_CStringRW("times"), 0, 10);
    gone.reset();
    FRM_CFont kept(FRM_CStringRW("courier"), VKO_FS_BOLD, 14);
    EXPECT_EQ(static_cast<s_fntid*>(kept), nullptr) << "no toolkit font before start-up";
    EXPECT_EQ(LiveFonts(), before);

    // Create realises only the font that still exists, so one toolkit font is added.
    FRM_CFont::GetRegistry()->Create();
    ASSERT_NE(static_cast<s_fntid*>(kept), nullptr);
    EXPECT_EQ(Family(kept), "courier");
    EXPECT_EQ(kept.GetStyle(), static_cast<unsigned long>(VKO_FS_BOLD));
    EXPECT_EQ(kept.GetSize(), 14);
    EXPECT_EQ(LiveFonts(), before + 1) << "the font destroyed before start-up made none";

    // While the registry is created, a new font gets its toolkit font at once.
    FRM_CFont live(FRM_CStringRW("helvetica"), 0, 9);
    EXPECT_EQ(Family(live), "helvetica") << "made at once while the registry is created";

    // Destroy clears the handles of the fonts still alive, and the live count returns to where it
    // started.
    FRM_CFont::GetRegistry()->Destroy();
    EXPECT_EQ(static_cast<s_fntid*>(kept), nullptr) << "destroyed fonts hold no stale handle";
    EXPECT_EQ(LiveFonts(), before);
    FRM_CFont late(FRM_CStringRW("times"), 0, 10);
    EXPECT_EQ(static_cast<s_fntid*>(late), nullptr) << "after shut-down fonts stay empty";
}

TEST_F(FontTest, CopyBeforeStartUp_CopiesItsSourceWhateverTheOrder)
{
    struct Case {
        const char* why;
        bool destroySource;
    };
    const Case cases[] = {
        {"a copy made after its source is realised after it", false},
        {"a copy whose source is destroyed before start-up keeps how the source was made", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from a registry that has not been created.
        FRM_CFont::GetRegistry()->ResetForTests();
        auto source = std::make_unique<FRM_CFont>(FRM_CStringRW("courier"), VKO_FS_ITALIC, 11);
        // The copy is made while its source has no toolkit font yet, so it must keep the settings
        // to make one.
        FRM_CFont copy(*source);
        if (c.destroySource)
            source.reset();
        FRM_CFont::GetRegistry()->Create();
        EXPECT_EQ(Family(copy), "courier");
        EXPECT_EQ(copy.GetStyle(), static_cast<unsigned long>(VKO_FS_ITALIC));
        EXPECT_EQ(copy.GetSize(), 11);
        // Has no effect when the source is already gone.
        source.reset();
        FRM_CFont::GetRegistry()->Destroy();
    }
}

TEST_F(FontTest, Attributes_DescriptionsMetricsAndSerialisation)
{
    FRM_CFont::GetRegistry()->Create();
    const s_rct frame{0, 0, 50, 100};
    WINDOW win = vkok_win_create(W_DOC, &frame, "w", 0, nullptr, 0, VKO_EVENT_MASK_ALL, nullptr, 0);
    FRM_CFont font(FRM_CStringRW("helvetica"), 0, 10);
    vko_font_map(font, win); // metrics and description checks need the font's window

    int leading = 0, ascent = 0, descent = 0;
    font.GetMetrics(&leading, &ascent, &descent);
    EXPECT_GT(ascent, 0);
    // The height must be the sum of the three metrics.
    EXPECT_EQ(font.GetHeight(), leading + ascent + descent);
    EXPECT_EQ(font.GetAscent(), ascent);
    EXPECT_EQ(font.GetLeading(), leading);

    const FRM_CStringRW stored = font.Serialize();
    EXPECT_EQ(std::string(stored.data()), "01\\helvetica\\0\\10\\");
    // With the wrapped call measuring without the terminator, the result must still be exactly the
    // 18 characters, with no byte read past them.
    g_lengthWithoutTerminator = true;
    const FRM_CStringRW unterminated = font.Serialize();
    EXPECT_EQ(std::string(unterminated.data(), unterminated.length()), "01\\helvetica\\0\\10\\")
        << "a length without the terminator loses nothing and reads nothing past the text";
    g_lengthWithoutTerminator = false;
    FRM_CFont other(FRM_CStringRW("times"), 1, 20);
    // A font made with other settings must equal the original after reading the stored form.
    other.Deserialize(stored);
    EXPECT_TRUE(other == font);
    EXPECT_TRUE(other != FRM_CFont(FRM_CStringRW("times"), 1, 20));

    font.SetNativeDescription(FRM_CStringRW("not a description"));
    EXPECT_EQ(std::string(font.GetNativeDescription().data()), "")
        << "a rejected description leaves the empty one";
}

TEST_F(FontTest, Mapping_MappedAttributesExistOnlyWhileMapped)
{
    FRM_CFont::GetRegistry()->Create();
    const s_rct frame{0, 0, 50, 100};
    WINDOW win = vkok_win_create(W_DOC, &frame, "w", 0, nullptr, 0, VKO_EVENT_MASK_ALL, nullptr, 0);
    FRM_CFont font(FRM_CStringRW("helvetica"), VKO_FS_UNDERLINE, 12);
    struct Expected {
        long size;
        bool underlined, hasFamily;
        short scalable;
    };
    // Checks every mapped attribute together, along with IsPrint, which stays 0 throughout.
    const auto check = [&font](const Expected& e) {
        EXPECT_EQ(font.GetMappedSize(), e.size);
        EXPECT_EQ((font.GetMappedStyle() & VKO_FS_UNDERLINE) != 0, e.underlined);
        EXPECT_EQ(font.GetMappedFamily().isNull(), !e.hasFamily);
        EXPECT_EQ(font.IsScalable(), e.scalable);
        EXPECT_EQ(font.IsPrint(), 0) << "a document window is no printer";
    };
    const Expected unmapped{0, false, false, 0};
    const Expected mapped{12, true, true, 1};
    {
        SCOPED_TRACE("never mapped");
        check(unmapped);
    }
    // Binding the font to the window is not mapping it, so the attributes must stay as if
    // unmapped.
    vkov_font_set_win(font, win);
    {
        SCOPED_TRACE("bound to the window but not mapped");
        check(unmapped);
    }
    // Maps the font to the window it is bound to. Size, underline, family and scalability then
    // appear.
    font.MapUsingDefault();
    {
        SCOPED_TRACE("mapped to the window it is bound to");
        check(mapped);
    }
    font.Unmap();
    {
        SCOPED_TRACE("unmapped");
        check(unmapped);
    }
}

TEST_F(FontTest, BestControlFont_IsEightPointHelvetica)
{
    FRM_CFont::GetRegistry()->Create();
    const FRM_CFont& best = FRM_CFont::GetBestCtlFont();
    // Two calls return the same object.
    EXPECT_EQ(&FRM_CFont::GetBestCtlFont(), &best) << "one font for the whole program";
    EXPECT_EQ(Family(best), "helvetica");
    EXPECT_EQ(best.GetStyle(), 0ul);
    EXPECT_EQ(best.GetSize(), 8);
}

TEST_F(FontTest, AssignedToolkitFont_IsTakenOverAndDestroyedWithTheFont)
{
    FRM_CFont::GetRegistry()->Create();
    int fonts = 0;
    {
        FRM_CFont font(FRM_CStringRW("times"), 0, 10);
        FONT_OBJ given = vko_font_create();
        vko_font_set_family(given, "helvetica");
        // The count now includes both the font's own toolkit font and the new one.
        fonts = LiveFonts();
        // The assignment takes over the given font and destroys the one the object made.
        font = given;
        EXPECT_EQ(LiveFonts(), fonts - 1) << "the old toolkit font is destroyed";
        EXPECT_EQ(static_cast<FONT_OBJ>(font), given);
        EXPECT_EQ(Family(font), "helvetica");
    }
    // Both toolkit fonts are gone: the old one at the assignment and the given one with the
    // object.
    EXPECT_EQ(LiveFonts(), fonts - 2) << "the given font goes with the object";
}

TEST_F(FontTest, TextWidth_OfAnUnmappedFontWarnsAndIsZero)
{
    FRM_CFont::GetRegistry()->Create();
    FRM_CFont font(FRM_CStringRW("helvetica"), 0, 10);
    // The dialogs counted before the call give the index of the warning it opens.
    const int dialogs = vkov_dm_test_count();
    EXPECT_EQ(font.GetTextWidth(FRM_CStringRW("abc")), 0);
    ASSERT_EQ(vkov_dm_test_count(), dialogs + 1);
    EXPECT_STREQ(vkov_dm_test_kind(dialogs), "warning");
}

TEST_F(FontTest, TextWidth_InAWindowLeavesTheWindowsFontAlone)
{
    FRM_CFont::GetRegistry()->Create();
    const s_rct frame{0, 0, 50, 100};
    WINDOW win = vkok_win_create(W_DOC, &frame, "w", 0, nullptr, 0, VKO_EVENT_MASK_ALL, nullptr, 0);
    FRM_CFont windowFont(FRM_CStringRW("times"), 0, 30);
    // The window's own font is 30 points.
    vko_dwin_set_font(win, windowFont);
    FRM_CFont font(FRM_CStringRW("helvetica"), 0, 10);
    vko_font_map(font, win);
    const long width = font.GetTextWidth(FRM_CStringRW("abc"));
    EXPECT_GT(width, 0);
    // Measured with the 10-point font, the text is narrower than the window's measurement with its
    // 30-point font.
    EXPECT_LT(width, vko_dwin_get_text_width(win, "abc", -1)) << "the small font measured";
    EXPECT_EQ(vko_dwin_get_font_size(win), 30) << "the window keeps a live font of its own";
}

TEST_F(FontTest, CreateFailure_IsFatal)
{
    FrmErrorCapture errors;
    FRM_CFont::GetRegistry()->Create();
    // Made while the registry is created, so the failure is reported at once.
    FRM_CFont resourceFont(4711); // no such font resource
    EXPECT_EQ(errors.Take(), (std::vector<FrmReport>{{6000, "cfont", 259}}));
    // After shut-down, IFont with an empty last argument gives a second, different report.
    FRM_CFont::GetRegistry()->Destroy();
    FRM_CFont empty(FRM_CStringRW("times"), 0, 10);
    empty.IFont(FRM_CStringRW("times"), 0, 10, FRM_CStringRW(""));
    EXPECT_EQ(errors.Take(), (std::vector<FrmReport>{{6000, "cfont", 171}}));
}

} // namespace
