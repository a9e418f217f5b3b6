// Tests of the hit list: lines by index, whole-line selection kept by the keys and clicks
// that reach its text edit as real events, the commands its page hears, and the mouse agent
// leaving the rest of the window alone.
#include "app/display/kq_list_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "frm/interaction/cmouse.h"
#include "frm/views/csubview.h"
#include "ruk/static/vkoruk.h"
#include "tests/frm/support/frm_app_fixture.h"
#include "vkobase/name_text.h"

#include "../support/window_ink.h"

namespace {

constexpr std::uint16_t kWrap = 0x0002; // the text edit's attribute: lines wrap at the margin

// A page that records the commands it hears.
class RecordingPage : public FRM_CSubview {
public:
    using FRM_CSubview::FRM_CSubview;
    void DoCommand(long command, void* data) override
    {
        if (command == KQListBox::kCmdLineChosen || command == KQListBox::kCmdClear)
            commands.push_back(command);
        else
            FRM_CSubview::DoCommand(command, data);
    }
    std::vector<long> commands;
};

class ListBoxTest : public frmtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        itsWindow = NewWindow("list", 300, 300);
        itsPage = new RecordingPage(itsWindow, FRM_CRect(0, 0, 300, 300));
        itsList = new KQListBox(itsPage, FRM_CRect(10, 20, 210, 220));
        itsList->AddItems({"cat", "catalog", "caterpillar", "dog"}, 0, WordRule::kAscii);
        itsList->SelectItem(0);
        itsPage->commands.clear();
    }

    WINDOW TextEdit() const { return reinterpret_cast<WINDOW>(itsList->GetVKOTextEdit()); }

    void Deliver(WINDOW window, EVENT event)
    {
        vkov_test_post_event(window, &event);
        vkok_app_process_pending_events();
    }
    void PressKey(std::uint16_t code, bool isVirtual)
    {
        EVENT event{};
        event.type = E_CHAR;
        event.v.chr.ch = code;
        event.v.chr.virt = isVirtual ? 1 : 0;
        Deliver(TextEdit(), event);
    }
    // A press and release on the given line, as the system sends them to the text edit.
    void ClickLine(int line, e_event type = E_MOUSE_DOWN)
    {
        // The text edit's lines are as high as its own font's.
        const WINDOW window = itsWindow->GetVKOWindow();
        FONT_OBJ font = vko_tx_get_font(itsList->GetVKOTextEdit());
        vko_dwin_set_font(window, font);
        vko_font_destroy(font);
        std::int32_t leading = 0, ascent = 0, descent = 0;
        vko_dwin_get_font_metrics(window, &leading, &ascent, &descent);
        // The text area, as the text edit window's own coordinates count.
        s_rct view{}, outer{};
        vko_tx_get_view(itsList->GetVKOTextEdit(), &view);
        vko_tx_get_rect(itsList->GetVKOTextEdit(), &outer);
        view.left = static_cast<std::int16_t>(view.left - outer.left);
        view.top = static_cast<std::int16_t>(view.top - outer.top);
        EVENT event{};
        event.type = type;
        event.v.mouse.where.h = static_cast<std::int16_t>(view.left + 4);
        event.v.mouse.where.v =
            static_cast<std::int16_t>(view.top + line * (leading + ascent + descent) + 3);
        event.v.mouse.button = 1;
        Deliver(TextEdit(), event);
        if (type == E_MOUSE_DOWN) {
            event.type = E_MOUSE_UP;
            Deliver(TextEdit(), event);
        }
    }
    // The selection covers exactly the whole of one line.
    ::testing::AssertionResult WholeLineSelected(int line) const
    {
        std::uint16_t p0 = 0, l0 = 0, c0 = 0, p1 = 0, l1 = 0, c1 = 0;
        vko_tx_get_sel(itsList->GetVKOTextEdit(), &p0, &l0, &c0, &p1, &l1, &c1);
        const std::size_t length = itsList->GetItem(line).size();
        if (p0 == line && p1 == line && l0 == 0 && c0 == 0 && c1 == length)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "selection " << p0 << "," << l0 << "," << c0 << " - " << p1 << "," << l1 << ","
               << c1 << " for line " << line << " of " << length << " characters";
    }

    FRM_CWindow* itsWindow = nullptr;
    RecordingPage* itsPage = nullptr;
    KQListBox* itsList = nullptr;
};

TEST_F(ListBoxTest, LinesByIndex)
{
    EXPECT_EQ(itsList->GetCount(), 4);
    EXPECT_EQ(itsList->GetItem(1), "catalog");
    EXPECT_EQ(itsList->GetItem(-1), "");
    EXPECT_EQ(itsList->GetItem(4), "");
    EXPECT_EQ(itsList->AddItems({"cow", "crow"}, 3, WordRule::kAscii), 1) << "inserted before dog";
    EXPECT_EQ(itsList->GetItem(3), "cow");
    EXPECT_EQ(itsList->GetItem(5), "dog");
    EXPECT_EQ(itsList->AddItems({"x"}, 7, WordRule::kAscii), 0) << "a start beyond the end";
    EXPECT_EQ(itsList->GetCount(), 6);
    itsList->Clear();
    EXPECT_EQ(itsList->GetCount(), 0);
    EXPECT_STREQ(itsList->GetSelectedText().data(), "");
    // Lines with no line selected (a caret at the start): no selected text either.
    itsList->AddItems({"cat", "dog"}, 0, WordRule::kAscii);
    EXPECT_STREQ(itsList->GetSelectedText().data(), "");
    itsList->SelectItem(1);
    EXPECT_STREQ(itsList->GetSelectedText().data(), "dog");
    // Its type record is its own, over the scrolling text's.
    EXPECT_EQ(itsList->GetRunTimeTypeInfo()->GetId(), 10001);
    EXPECT_STREQ(itsList->GetRunTimeTypeInfo()->GetName(), "KQListBox");
    EXPECT_NE(FrmCast<FRM_NScrollText>(itsList), nullptr);
}

TEST_F(ListBoxTest, ShowLineAfterBringsTheNextLineIntoViewButKeepsTheSelectedLinesStart)
{
    // A line of the list is a paragraph of its text edit. The program's lists keep each on one
    // line of the view; wrapped at a narrow margin, a line can take more lines than the view
    // shows.
    const TXEDIT edit = itsList->GetVKOTextEdit();
    vko_tx_set_attr(edit, static_cast<std::uint16_t>(vko_tx_get_attr(edit) | kWrap));
    vko_tx_set_margin(edit, 120);
    std::string longEntry;
    for (int i = 0; i < 150; ++i)
        longEntry += "word ";
    std::vector<std::string> shortLines;
    for (int i = 0; i < 40; ++i)
        shortLines.push_back("line " + std::to_string(i));
    std::vector<std::string> afterALongLine = {longEntry};
    afterALongLine.insert(afterALongLine.end(), shortLines.begin(), shortLines.begin() + 20);
    struct Case {
        const char* why;
        std::vector<std::string> lines;
        int selected;
        bool longerThanTheView; // the selected line
    };
    const Case cases[] = {
        {"short lines: the line after the selection below the view", shortLines, 30, false},
        {"short lines: the line after the selection already in view", shortLines, 2, false},
        {"a selected line that wraps over more lines than the view shows",
         {"first", "second", longEntry, "after"}, 2, true},
        {"below a line that wraps", afterALongLine, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        itsList->Clear();
        itsList->AddItems(c.lines, 0, WordRule::kAscii);
        itsList->SetScrollPosition(0, 0);
        itsList->SelectItem(c.selected);
        itsList->ShowLineAfter(c.selected);

        long first = 0; // the view's line where the selected line begins
        for (int p = 0; p < c.selected; ++p)
            first += vko_tx_get_num_par_lines(edit, static_cast<std::uint16_t>(p));
        const long after = first + vko_tx_get_num_par_lines(edit, static_cast<std::uint16_t>(c.selected));
        std::uint16_t top = 0, column = 0;
        itsList->GetScrollPosition(nullptr, nullptr, &top, &column);
        const long page = itsList->GetLinesPerPage();
        ASSERT_GT(page, 3);
        ASSERT_EQ(after - first > page, c.longerThanTheView) << after - first << " lines";
        EXPECT_LE(top, first) << "the selected line's start is above the view";
        EXPECT_LT(first, top + page) << "the selected line's start is below the view";
        if (!c.longerThanTheView)
            EXPECT_LT(after, top + page) << "the line after the selection is not whole in view";
        else
            EXPECT_EQ(top, first) << "the selected line does not start at the top";
    }
}

TEST_F(ListBoxTest, SelectItemTakesOnlyALineOfTheList)
{
    struct Case {
        int index;
        short result;
        int selected;
    };
    const Case cases[] = {{2, 1, 2}, {-1, 0, 2}, {4, 0, 2}, {100000, 0, 2}, {3, 1, 3}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(itsList->SelectItem(c.index), c.result);
        EXPECT_EQ(itsList->GetSelectedIndex(), c.selected);
        EXPECT_TRUE(WholeLineSelected(c.selected));
        EXPECT_EQ(itsList->GetSelectedText().data(), itsList->GetItem(c.selected));
    }
    EXPECT_TRUE(itsPage->commands.empty()) << "the program's own choice is not the user's";
}

TEST_F(ListBoxTest, KeysMoveAWholeLineSelectionAndTellOnlyAChange)
{
    struct Step {
        const char* why;
        std::uint16_t key;
        int selected;
        bool told;
    };
    const Step steps[] = {
        {"up on the first line", VKO_KEY_UP, 0, false},
        {"down", VKO_KEY_DOWN, 1, true},
        {"down again", VKO_KEY_DOWN, 2, true},
        {"to the end of the text", VKO_KEY_TEXT_END, 3, true},
        {"down on the last line", VKO_KEY_DOWN, 3, false},
        {"up", VKO_KEY_UP, 2, true},
        {"to the start of the text", VKO_KEY_TEXT_START, 0, true},
        // Home and End (as the display reads them) go to the list's first and last line.
        {"End", VKO_KEY_LINE_END, 3, true},
        {"End on the last line", VKO_KEY_LINE_END, 3, false},
        {"Home", VKO_KEY_LINE_START, 0, true},
        {"Page Down", VKO_KEY_PAGE_DOWN, 3, true},
        {"Page Up", VKO_KEY_PAGE_UP, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        itsPage->commands.clear();
        PressKey(s.key, true);
        EXPECT_EQ(itsList->GetSelectedIndex(), s.selected);
        EXPECT_TRUE(WholeLineSelected(s.selected));
        EXPECT_EQ(itsPage->commands, s.told ? std::vector<long>{KQListBox::kCmdLineChosen}
                                            : std::vector<long>{});
    }
    // A typed letter changes nothing in the read-only list.
    PressKey('x', false);
    EXPECT_EQ(itsList->GetItem(0), "cat");
    EXPECT_TRUE(WholeLineSelected(0));
}

TEST_F(ListBoxTest, EscapeAsksThePageToClear)
{
    PressKey(27, false);
    EXPECT_EQ(itsPage->commands, std::vector<long>{KQListBox::kCmdClear});
}

TEST_F(ListBoxTest, AClickSelectsTheLineWholeAndAlwaysTellsThePage)
{
    ClickLine(2);
    EXPECT_EQ(itsList->GetSelectedIndex(), 2);
    EXPECT_TRUE(WholeLineSelected(2));
    EXPECT_EQ(itsPage->commands, std::vector<long>{KQListBox::kCmdLineChosen});
    // Again on the line already selected: the page shows that entry again.
    ClickLine(2);
    EXPECT_TRUE(WholeLineSelected(2));
    EXPECT_EQ(itsPage->commands.size(), 2u);
    // A double-click selects no word: the whole line stays.
    ClickLine(1);
    ClickLine(1, E_MOUSE_DBL);
    EXPECT_TRUE(WholeLineSelected(1));
    // A drag over the list moves no selection end.
    ClickLine(3, E_MOUSE_MOVE);
    EXPECT_TRUE(WholeLineSelected(1));
    // An empty list has no line to show.
    itsList->Clear();
    itsPage->commands.clear();
    ClickLine(0);
    EXPECT_TRUE(itsPage->commands.empty());
}

using tavlintest::Ink;
using tavlintest::InkOf;

// A word's direction controls act inside the word only: a right-to-left override in a head
// word turns the rest of the word round ("evil\u202Egnirts" reads "evilstring"), but not the
// homograph number after it. The line is drawn as the word drawn alone and the number drawn
// at the word's end.
TEST_F(ListBoxTest, AWordsOverrideTurnsNothingAfterTheWord)
{
    struct Case {
        const char* why;
        std::string word, after;
    };
    const Case cases[] = {
        {"a right-to-left override", "evil\xE2\x80\xAEgnirts", "[2]"},
        {"a right-to-left embedding", "evil\xE2\x80\xAB\xD7\xA9\xD7\x9C x", "[12]"},
        {"Hebrew, which reads from the right, its number after it",
         "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "[3]"},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(c.word + c.after);
    itsList->Clear();
    itsList->AddItems(lines, 0, WordRule::kUnicode);
    vkok_app_process_pending_events();
    const WINDOW edit = TextEdit();
    // The lines as the text edit's own coordinates count, as high as its font's.
    FONT_OBJ font = vko_tx_get_font(itsList->GetVKOTextEdit());
    const s_rct rect{0, 0, 60, 300};
    WINDOW alone = vkok_win_create(W_DOC, &rect, "alone", 0, NULL_WIN, 0, VKO_EVENT_MASK_ALL,
                                   nullptr, 0);
    ASSERT_NE(alone, nullptr);
    vko_dwin_set_font(alone, font);
    vko_font_destroy(font);
    std::int32_t leading = 0, ascent = 0, descent = 0;
    vko_dwin_get_font_metrics(alone, &leading, &ascent, &descent);
    const int lineHeight = leading + ascent + descent;
    s_rct view{}, outer{};
    vko_tx_get_view(itsList->GetVKOTextEdit(), &view);
    vko_tx_get_rect(itsList->GetVKOTextEdit(), &outer);
    const int top = view.top - outer.top;
    const int left = view.left - outer.left;
    const int right = view.right - outer.left;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.why);
        EXPECT_EQ(itsList->GetItem(static_cast<int>(i)), lines[i]) << "read back as it was";
        const int lineTop = top + static_cast<int>(i) * lineHeight;
        const Ink drawn = InkOf(edit, left, lineTop, right, lineTop + lineHeight);
        ASSERT_GT(drawn.width, 0);
        // The word, then the number at the word's end.
        const std::string word = vkobase::name_text::marked(c.word);
        vko_dwin_clear(alone, 0x0BFFFFFF);
        vko_dwin_set_fore_color(alone, 0x0B000000);
        vko_dwin_draw_text(alone, 10, 10 + ascent, word.data(),
                           static_cast<std::int32_t>(word.size()));
        const std::int32_t wordWidth =
            vko_dwin_get_text_width(alone, word.data(), static_cast<std::int32_t>(word.size()));
        vko_dwin_draw_text(alone, 10 + wordWidth, 10 + ascent, c.after.data(),
                           static_cast<std::int32_t>(c.after.size()));
        EXPECT_TRUE(drawn == InkOf(alone, 0, 0, 300, 60)) << "the number is not after the word";
    }
    vkok_vobj_destroy(alone);
}

TEST_F(ListBoxTest, TheMouseAgentLeavesThePointsBesideTheListAlone)
{
    // The list's agent sits in the window's mouse manager; points outside the list go on
    // to the window and its other views.
    FRM_CMouseManager* manager = itsWindow->GetMouseManager();
    ASSERT_NE(manager, nullptr);
    struct Case {
        const char* why;
        FRM_CPoint point;
        short taken;
    };
    const Case cases[] = {{"beside the list", FRM_CPoint(250, 100), 0},
                          {"on the list", FRM_CPoint(40, 30), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        short button = 1, shift = 0, control = 0;
        FRM_CPoint point = c.point;
        EXPECT_EQ(manager->DoDouble(itsWindow, point, button, shift, control), c.taken);
        point = c.point;
        EXPECT_EQ(manager->DoMove(itsWindow, point, button, shift, control), c.taken);
        point = c.point;
        EXPECT_EQ(manager->DoUp(itsWindow, point, button, shift, control), c.taken);
    }
}

} // namespace
