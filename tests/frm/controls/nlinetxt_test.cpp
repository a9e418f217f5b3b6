// Tests of the line text over the real text-edit engine: keys, cuts and pastes judged against
// the whole would-be text, including deletes and overwrites at the end of the text, and a
// height that follows the font whatever size the caller asks for.
#include "frm/controls/nlinetxt.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "frm/core/cunits.h"
#include "frm/runtime/cnav.h"
#include "tests/frm/controls/controls_fixture.h"

namespace {

// A key whose character is 0 stands for a paste in the case table; it is only validated, never
// typed, since a real paste comes as a menu command.
constexpr std::uint16_t kBackspace = 8;
constexpr std::uint16_t kPaste = 0;

class LineTextTest : public frmtest::ControlsFixture {
protected:
    // Each case makes its own line text in the fixture's window and deletes it, so no text,
    // selection or attribute carries over from one case to the next.
    FRM_NLineText* NewLine() { return new FRM_NLineText(itsWindow, FRM_CPoint(10, 10), 200, 0, 0, 100); }

    static void PutClipboard(const std::string& text)
    {
        // An ASSERT in this void helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(vko_cb_open(TRUE));
        auto* data = static_cast<char*>(vko_cb_alloc(static_cast<std::uint32_t>(text.size() + 1)));
        ASSERT_NE(data, nullptr);
        // Exactly the text's bytes, no terminator.
        std::memcpy(data, text.data(), text.size());
        // The spare byte gets 'Z' rather than a null, so a reader that looked for a terminator
        // would see "Z" added to the pasted text.
        data[text.size()] = 'Z';
        // The length given is text.size(), which leaves out the spare byte.
        vko_cb_put_data(CB_TEXT, nullptr, static_cast<std::uint32_t>(text.size()), nullptr);
        vko_cb_free_data();
        vko_cb_close();
    }
    static void Select(FRM_NLineText* line, std::uint16_t first, std::uint16_t last)
    {
        vko_tx_set_sel(line->GetVKOTextEdit(), 0, 0, first, 0, 0, last);
    }
    static int ExpectedHeight(const FRM_CWindow& window)
    {
        std::int32_t leading = 0, ascent = 0, descent = 0;
        vko_dwin_get_font_metrics(window.GetVKOWindow(), &leading, &ascent, &descent);
        // The expected height is the font's leading, ascent and descent plus 10, in physical
        // units.
        return leading + ascent + descent + 10;
    }
};

TEST_F(LineTextTest, KeysCutsAndPastesKeepTheWholeTextMatching)
{
    struct Case {
        const char* why;
        const char* pattern;
        const char* text;
        std::uint16_t first, last;  // selection before the key
        bool overwrite;
        FRM_CKey key;
        const char* clipboard;
        bool accepted;
        const char* after;
    };
    const FRM_CKey digit('7', 0, 0, 0, 0);
    const FRM_CKey letter('x', 0, 0, 0, 0);
    const FRM_CKey back(kBackspace, 0, 0, 0, 0);
    const FRM_CKey del(FRM_CKey::kVirtual, VKO_KEY_DELETE);
    const FRM_CKey paste(kPaste, 0, 0, 0, 0);
    const FRM_CKey left(FRM_CKey::kVirtual, VKO_KEY_LEFT);
    // Each key is judged on the whole text it would produce: "12" with '7' at the end gives "127",
    // which matches [0-9]*; backspace on "1" gives an empty text, which is accepted, while on "12"
    // it gives "1", which fails [0-9][0-9]; backspace on "123" with 1 to 3 selected leaves "1",
    // which matches 1[0-9]*, but with 0 to 1 selected it leaves "23", which does not; overwrite at
    // 0 on "12" gives "72"; a left arrow passes even though "123" does not match "12".
    const Case cases[] = {
        {"digit at the end", "[0-9]*", "12", 2, 2, false, digit, "", true, "127"},
        {"letter refused", "[0-9]*", "12", 2, 2, false, letter, "", false, "12"},
        {"letter replacing the selection refused", "[0-9]*", "12", 0, 2, false, letter, "", false, "12"},
        {"backspace down to empty", "[0-9][0-9]", "1", 1, 1, false, back, "", true, ""},
        {"backspace leaving a short text refused", "[0-9][0-9]", "12", 2, 2, false, back, "", false, "12"},
        {"delete at the end changes nothing", "[0-9]+", "12", 2, 2, false, del, "", true, "12"},
        {"delete in the middle", "1[0-9]*", "123", 1, 1, false, del, "", true, "13"},
        {"overwrite at the end appends", "[0-9]*", "12", 2, 2, true, digit, "", true, "127"},
        {"overwrite in the middle", "[0-9][0-9]", "12", 0, 0, true, digit, "", true, "72"},
        {"paste of digits", "[0-9]*", "12", 1, 1, false, paste, "34", true, "1342"},
        {"paste that breaks the match refused", "[0-9]*", "12", 2, 2, false, paste, "3a", false, "12"},
        {"paste at the end without a terminator", "ab[0-9]", "ab", 2, 2, false, paste, "5", true, "ab5"},
        {"cut checked without the selection", "1[0-9]*", "123", 1, 3, false, back, "", true, "1"},
        {"cut leaving no match refused", "1[0-9]*", "123", 0, 1, false, back, "", false, "123"},
        {"navigation with a selection always passes", "12", "123", 2, 3, false, left, "", true, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FRM_NLineText* line = NewLine();
        line->SetText(FRM_CStringRW(c.text));
        line->SetValidation(RWCRegexp(c.pattern));
        line->SetAttribute(FRM_NLineText::kOverwrite, c.overwrite ? 1 : 0);
        Select(line, c.first, c.last);
        PutClipboard(c.clipboard);
        // The result of validation is checked apart from Key, so a refused key is also seen to
        // leave the text unchanged below.
        EXPECT_EQ(line->KeyValidateRegX(c.key) != 0, c.accepted);
        // Typed keys reach the engine only when accepted (a paste comes as a menu command).
        if (c.key.GetChar() != kPaste || c.key.IsVirtualKey()) {
            line->Key(c.key);
            EXPECT_EQ(std::string(line->GetText().data()), c.after);
        }
        delete line;
    }
}

TEST_F(LineTextTest, WithoutAnExpressionEveryKeyPasses)
{
    FRM_NLineText* line = NewLine();
    EXPECT_FALSE(line->HasValidation());
    // With no expression set, the default expression matches the empty string at position 0.
    EXPECT_EQ(line->GetValidation().index(RWCString("")), 0u);
    line->Key(FRM_CKey('a', 0, 0, 0, 0));
    line->Key(FRM_CKey('!', 0, 0, 0, 0));
    EXPECT_EQ(std::string(line->GetText().data()), "a!");
    // After two keys the insert point is 2; moving it to 1 puts 'b' between 'a' and '!'.
    EXPECT_EQ(line->GetInsertPosition(), 2);
    line->SetInsertPosition(1);
    line->Key(FRM_CKey('b', 0, 0, 0, 0));
    EXPECT_EQ(std::string(line->GetText().data()), "ab!");
    delete line;
}

TEST_F(LineTextTest, CopiesOwnTheirExpression)
{
    FRM_NLineText* line = NewLine();
    line->SetValidation(RWCRegexp("[a-z]*"));
    FRM_NLineText* copy = new FRM_NLineText(*line);
    line->SetValidation(RWCRegexp("[0-9]*"));
    delete line;
    EXPECT_TRUE(copy->HasValidation());
    // The copy keeps [a-z]* after the source is given another expression and then deleted: 'q' is
    // accepted (1) and '5' is refused (0).
    EXPECT_EQ(copy->KeyValidateRegX(FRM_CKey('q', 0, 0, 0, 0)), 1);
    EXPECT_EQ(copy->KeyValidateRegX(FRM_CKey('5', 0, 0, 0, 0)), 0);

    FRM_NLineText* plain = NewLine();
    *copy = *plain;
    EXPECT_FALSE(copy->HasValidation());
    delete plain;
    delete copy;
}

TEST_F(LineTextTest, HeightFollowsTheFontAndTheOneLineAttributeStays)
{
    FRM_NLineText* line = NewLine();
    const float height = static_cast<float>(ExpectedHeight(*itsWindow));
    const FRM_CUnits* units = line->GetUnits();
    // When the line has no units, the physical height is compared as it is.
    const float logical = units != nullptr ? units->VPhysicalToLogical(static_cast<int>(height)) : height;
    EXPECT_FLOAT_EQ(line->GetFrame().Height(), logical);
    // The rectangle asks for a height of 200, but only the width, 150 - 5 = 145, is taken; the
    // height stays the font-based one.
    line->Size(FRM_CRect(5, 5, 150, 205));
    EXPECT_FLOAT_EQ(line->GetFrame().Width(), 145);
    EXPECT_FLOAT_EQ(line->GetFrame().Height(), logical);

    EXPECT_NE(line->GetAttributes() & FRM_NLineText::kOneLine, 0u);
    // Clearing kOneLine is ignored, so the bit is still set afterward.
    line->SetAttribute(FRM_NLineText::kOneLine, 0);
    EXPECT_NE(line->GetAttributes() & FRM_NLineText::kOneLine, 0u);
    delete line;
}

TEST_F(LineTextTest, MenuCutAndPasteAreCheckedBeforeTheEngineRunsThem)
{
    struct Case {
        const char* why;
        std::int16_t tag;
        std::uint16_t first, last;
        const char* clipboard;
        const char* after;
    };
    // The text "12" is checked against 1[0-9]*: pasting "ab" at the end would give "12ab" and is
    // refused, pasting "34" gives "1234", cutting 1 to 2 leaves "1", and cutting 0 to 1 would
    // leave "2", which is refused.
    const Case cases[] = {
        {"paste that breaks the match refused", 32029, 2, 2, "ab", "12"},
        {"paste of digits", 32029, 2, 2, "34", "1234"},
        {"cut leaving a match", 32027, 1, 2, "", "1"},
        {"cut leaving no match refused", 32027, 0, 1, "", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FRM_NLineText* line = NewLine();
        line->SetText(FRM_CStringRW("12"));
        line->SetValidation(RWCRegexp("1[0-9]*"));
        // The line must have focus for the window to pass the menu command on to its text edit.
        vkok_scr_set_focus_vobj(line->GetVKOWindow());
        Select(line, c.first, c.last);
        // Only the paste cases put text on the clipboard; the cut cases leave it as it is.
        if (*c.clipboard != '\0')
            PutClipboard(c.clipboard);
        // Menu commands reach the window and go on to its focused text edit.
        EVENT command{};
        command.type = E_COMMAND;
        command.v.cmd.tag = c.tag;
        // The command goes to the fixture's window handle, and the handled events then let the
        // engine run or refuse it.
        vkok_win_dispatch_event(itsHandle, &command);
        vkok_app_process_pending_events();
        EXPECT_EQ(std::string(line->GetText().data()), c.after);
        delete line;
    }
}

} // namespace

namespace {

// Initialising a line text sets the text and limit and keeps it one line, whatever attributes
// the caller gives.
TEST_F(LineTextTest, InitialisingKeepsTheOneLineAttribute)
{
    FRM_NLineText* line = NewLine();
    // ILineText returns 1 and sets the text "12345" and a limit of 5, and kOneLine is still set
    // afterward.
    EXPECT_EQ(line->ILineText(0, 0, 5, FRM_CStringRW("12345"), 0, 1, 0), 1);
    EXPECT_EQ(std::string(line->GetText().data()), "12345");
    EXPECT_EQ(line->GetLimit(), 5);
    EXPECT_NE(line->GetAttributes() & FRM_NLineText::kOneLine, 0u);
    delete line;
}

} // namespace
