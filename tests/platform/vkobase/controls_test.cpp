// Controls as windows: check marks and radio groups, text selection, colours, list items and
// selection, menu trees and pop-ups, and scroll-bar values. Every test starts from a reset
// library with one document window to put controls in.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ink_test_support.h"
#include "vkobase/ctl.h"
#include "vkobase/list.h"
#include "vkobase/mem.h"
#include "vkobase/menu.h"
#include "vkobase/name_text.h"
#include "vkobase/res.h"
#include "vkobase/sbar.h"
#include "vkobase/slist.h"
#include "vkobase/surface_debug.h"
#include "vkobase/testing.h"
#include "vkobase/vkobase.h"
#include "vkobase/vobj.h"
#include "vkobase/win.h"
#include "vkochar/utf8.h"

namespace {

// Every event is answered with 0; the tests look at controls only through library calls, never
// through events.
int32_t ignore_events(WINDOW, EVENT*) {
    return 0;
}

// Each test starts from a reset library with one document window, its_win, as the parent of every
// control that make creates.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vkov_test_reset_all();
        const s_rct rct{10, 10, 300, 400};
        its_win = vkok_win_create(W_DOC, &rct, "doc", 0, nullptr, 0, VKO_EVENT_MASK_ALL,
                                  ignore_events, 0);
        ASSERT_NE(its_win, nullptr);
    }
    void TearDown() override { vkov_test_reset_all(); }

    // Creates a control of the given type in its_win, always at the same rectangle; a failure is
    // recorded but still returns null to the caller.
    WINDOW make(e_win_type type, const char* title = "", uint32_t flags = 0, int32_t id = 0) {
        const s_rct rct{5, 5, 25, 105};
        WINDOW ctl = vkok_ctl_create(type, &rct, title, its_win, flags, 0, id);
        EXPECT_NE(ctl, nullptr) << "type " << type;
        return ctl;
    }

    WINDOW its_win = nullptr;
};

TEST_F(ControlsTest, CheckMarksBelongToCheckBoxesAndRadioButtons) {
    struct Case {
        const char* why;
        e_win_type type;
        uint32_t flags;
        bool starts_checked;
        bool takes_check;
    };
    const Case cases[] = {
        {"check box starts plain", WC_CHECKBOX, 0, false, true},
        {"check box starts checked by flag", WC_CHECKBOX, VKO_CTL_CHECKED, true, true},
        {"radio button starts checked by flag", WC_RADIOBUTTON, VKO_CTL_CHECKED, true, true},
        {"push button has no check mark", WC_PUSHBUTTON, VKO_CTL_CHECKED, false, false},
        {"edit field has no check mark", WC_EDIT, 0, false, false},
    };
    // Every control gets id 7 and is then set to the opposite of its starting state; only check
    // boxes and radio buttons follow, so the push button given VKO_CTL_CHECKED still reads
    // unchecked both before and after.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WINDOW ctl = make(c.type, "x", c.flags, 7);
        EXPECT_EQ(vkok_ctl_get_id(ctl), 7);
        EXPECT_EQ(vkok_ctl_is_checked(ctl), c.starts_checked ? TRUE : FALSE);
        vkok_ctl_set_checked(ctl, !c.starts_checked);
        // Example: the edit field starts false and takes no check, so after set_checked(true) it
        // must still read FALSE.
        EXPECT_EQ(vkok_ctl_is_checked(ctl), (c.takes_check ? !c.starts_checked : c.starts_checked)
                                                ? TRUE
                                                : FALSE);
    }
    EXPECT_EQ(vkok_ctl_is_checked(nullptr), FALSE);
    // Creation fails both with no rectangle and with a type that is not a control.
    EXPECT_EQ(vkok_ctl_create(WC_PUSHBUTTON, nullptr, "x", its_win, 0, 0, 1), nullptr);
    EXPECT_EQ(vkok_ctl_create(W_DOC, nullptr, "x", its_win, 0, 0, 1), nullptr);
    // check_flags answers nonzero for a document window type and zero for a list box with the
    // invisible flag.
    EXPECT_NE(vkov_ctl_check_flags(W_DOC, 0), 0u);
    EXPECT_EQ(vkov_ctl_check_flags(WC_LBOX, VKO_CTL_INVISIBLE), 0u);
}

TEST_F(ControlsTest, CheckingARadioButtonClearsTheRestOfItsGroup) {
    WINDOW group[3] = {make(WC_RADIOBUTTON, "a", VKO_CTL_CHECKED), make(WC_RADIOBUTTON, "b"),
                       make(WC_RADIOBUTTON, "c")};
    // The control to check is passed together with the whole group array and its count; every
    // other member is cleared.
    vkok_ctl_check_radio_button(group[2], group, 3);
    EXPECT_EQ(vkok_ctl_is_checked(group[0]), FALSE);
    EXPECT_EQ(vkok_ctl_is_checked(group[1]), FALSE);
    EXPECT_EQ(vkok_ctl_is_checked(group[2]), TRUE);
    // A destroyed member is skipped, not read.
    vkok_vobj_destroy(group[1]);
    vkok_ctl_check_radio_button(group[0], group, 3);
    EXPECT_EQ(vkok_ctl_is_checked(group[0]), TRUE);
    EXPECT_EQ(vkok_ctl_is_checked(group[2]), FALSE);
}

TEST_F(ControlsTest, TextSelectionStaysInsideTheText) {
    struct Case {
        const char* why;
        int32_t first, last;
        int32_t want_first, want_last;
    };
    // The edit text "hello" is five characters long. Example: {2, 99} keeps 2 and cuts 99 to 5,
    // and {-1, -1} becomes 5, 5.
    const Case cases[] = {
        {"inside", 1, 3, 1, 3},
        {"inverted ends collapse to the first", 4, 2, 4, 4},
        {"negative ends mean the end", -1, -1, 5, 5},
        {"an end past the text is the end", 2, 99, 2, 5},
        {"all", 0, 5, 0, 5},
    };
    WINDOW edit = make(WC_EDIT, "hello");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        vkok_ctl_set_text_sel(edit, c.first, c.last);
        // Seeded with -7, so a getter that wrote nothing would fail both checks.
        int32_t first = -7, last = -7;
        vkok_ctl_get_text_sel(edit, &first, &last);
        EXPECT_EQ(first, c.want_first);
        EXPECT_EQ(last, c.want_last);
    }
    // A shorter text cuts the kept selection.
    vkok_ctl_set_text_sel(edit, 2, 5);
    // The new text is two characters long, so the kept selection 2..5 becomes 2..2: both ends are
    // cut to the length.
    vkov_vobj_set_title(edit, "hi");
    int32_t first = -7, last = -7;
    vkok_ctl_get_text_sel(edit, &first, &last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
    // Controls without text selection answer 0, 0.
    WINDOW button = make(WC_PUSHBUTTON, "ok");
    vkok_ctl_set_text_sel(button, 1, 2);
    vkok_ctl_get_text_sel(button, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

// The colours of a list, in a map from component to colour.
std::vector<std::pair<int32_t, COLOR>> pairs_of(s_color_pair* list) {
    std::vector<std::pair<int32_t, COLOR>> out;
    for (const s_color_pair* p = list; p != nullptr && p->component != 0; ++p) {
        out.emplace_back(p->component, p->color);
    }
    vkov_mem_free(list);
    return out;
}

// A static text too narrow for a name with blanks breaks it at a blank, and each line still
// draws the name's characters: the line after the break is not read through the code page.
TEST_F(ControlsTest, AStaticTextBrokenInsideANameDrawsItsCharacters)
{
    // The first part itself contains a blank; the whole name is the first part, one blank and the
    // second part, marked as a name.
    const std::string first = "B\xC3\xBC"
                              "cher \xC3\x84rger",
                      second = "\xC3\x96lfass";
    const std::string name = vkobase::name_text::marked(first + " " + second);
    // The field is the width of the marked first part plus 4, so the whole first part fits on one
    // line and the second part has to move to the next.
    const int width = vkobase::font::text_width(nullptr, vkobase::font::kScreenDpi,
                                                vkobase::name_text::marked(first).c_str(), -1) +
                      4;
    // The rectangle runs top, left, bottom, right: 40 high and just wide enough for the first
    // part.
    const s_rct rct{5, 5, 45, static_cast<std::int16_t>(5 + width)};
    WINDOW text = vkok_ctl_create(WC_TEXT, &rct, name.c_str(), its_win, 0, 0, 0);
    ASSERT_NE(text, nullptr);
    // Pending events are processed so the control has drawn before its ink is read.
    vkok_app_process_pending_events();
    const vkotest::Ink drawn = vkotest::control_ink(text);
    EXPECT_GT(drawn.width, 0);
    EXPECT_TRUE(
        drawn ==
        vkotest::drawn_ink({vkobase::name_text::marked(first), vkobase::name_text::marked(second)},
                           vkov_debug_surface_pixel(text, width - 1, 0), width, 40))
        << "the two lines are not the name's two parts";
}

// A static text longer than its one line shows what fits, cut after a whole character, and an
// ellipsis: the next line's top is not drawn cut off below it, nor a name's character halved.
TEST_F(ControlsTest, AStaticTextLongerThanItsLineEndsInAnEllipsis)
{
    struct Case {
        const char* what;
        std::string source;
        bool name; // a file name, in UTF-8, marked
    };
    const Case cases[] = {
        {"names side by side", "gcide (1 of 4), jargon (2 of 4), littre (3 of 4), deu-eng (4 of 4)",
         false},
        {"one name wider than the line",
         "W\xC3\xB6rterb\xC3\xBC"
         "cher/\xC3\x84rger/\xC3\x96lfass/\xC3\x9C"
         "bersetzungen",
         true},
    };
    const vkobase::font::Metrics m = vkobase::font::metrics(nullptr, vkobase::font::kScreenDpi);
    // One line is ascent plus descent; the control is made line + line/3 high, for example 20 for
    // a 15-pixel line, so one line fits and a second whole line does not.
    const int line = static_cast<int>(m.ascent + m.descent);
    constexpr int kWidth = 150;
    const auto width_of = [](const std::string& text) {
        return vkobase::font::text_width(nullptr, vkobase::font::kScreenDpi, text.c_str(), -1);
    };
    for (const Case& c : cases) {
        // Builds the expected text from the first `bytes` bytes of the source, marked if it is a
        // name, followed by the ellipsis byte the control is expected to draw.
        const auto shown = [&c](std::size_t bytes) {
            const std::string start = c.source.substr(0, bytes);
            return (c.name ? vkobase::name_text::marked(start) : start) + "\x85";
        };
        // The longest start of whole characters, not ending in a blank, that fits with the
        // ellipsis.
        std::size_t fits = 0;
        // Names advance one whole UTF-8 character at a time, other text one byte at a time, so a
        // cut never splits a name's character.
        for (std::size_t at = 0; at < c.source.size();) {
            at += c.name ? vkochar::utf8::decode(c.source, at).length : 1;
            // fits keeps the last end that does not fall on a blank and still fits together with
            // the ellipsis.
            if (c.source[at - 1] != ' ' && width_of(shown(at)) <= kWidth)
                fits = at;
        }
        // Without at least one fitting start the comparison below would check nothing.
        ASSERT_GT(fits, 0u) << c.what;
        const s_rct rct{5, 5, static_cast<std::int16_t>(5 + line + line / 3),
                        static_cast<std::int16_t>(5 + kWidth)};
        const std::string title = c.name ? vkobase::name_text::marked(c.source) : c.source;
        WINDOW text = vkok_ctl_create(WC_TEXT, &rct, title.c_str(), its_win, 0, 0, 0);
        ASSERT_NE(text, nullptr);
        vkok_app_process_pending_events();
        EXPECT_TRUE(vkotest::control_ink(text) ==
                    vkotest::drawn_ink({shown(fits)}, vkov_debug_surface_pixel(text, kWidth - 1, 0),
                                       kWidth, line + line / 3))
            << c.what << ": not its start and an ellipsis";
        // Destroyed so the next case's control does not draw over this one.
        vkok_vobj_destroy(text);
    }
}

// A closed list button whose item is wider than its field (a long dictionary name) cuts the
// item at the field: the button and the frame right of it look as they do with a short item.
TEST_F(ControlsTest, AListButtonCutsALongItemAtItsField)
{
    // Creates a list button with one item, selects it, draws it, and collects the twelve rightmost
    // columns top to bottom before destroying the control.
    const auto rightColumns = [&](const char* item) {
        WINDOW list = make(WC_LISTBUTTON);
        EXPECT_TRUE(vkov_list_add(list, -1, item));
        EXPECT_TRUE(vkok_list_set_sel(list, 0, TRUE));
        vkok_app_process_pending_events();
        std::int32_t width = 0, height = 0;
        vkov_debug_surface_size(list, &width, &height);
        std::vector<std::uint32_t> pixels;
        for (int x = width - 12; x < width; ++x) // the button and the frame beside it
            for (int y = 0; y < height; ++y)
                pixels.push_back(vkov_debug_surface_pixel(list, x, y));
        vkok_vobj_destroy(list);
        return pixels;
    };
    const std::vector<std::uint32_t> wide =
        rightColumns("German - English Ding/FreeDict dictionary ver. 1.9-fd1");
    ASSERT_FALSE(wide.empty());
    // Equal columns mean that the long item reaches neither the button nor the frame beside it.
    EXPECT_EQ(wide, rightColumns("a")) << "the long item shows beside or over the button";
}

TEST_F(ControlsTest, ControlColoursAreSetMergedAndReset) {
    WINDOW text = make(WC_TEXT, "label");
    using Pairs = std::vector<std::pair<int32_t, COLOR>>;
    // A new control holds no colours of its own.
    EXPECT_EQ(pairs_of(vkok_ctl_get_colors(text)), Pairs{});

    // Each colour array ends with an entry whose component is 0.
    const s_color_pair fore[] = {{VKO_CC_FORE, 0x00112233u}, {0, VKO_COLOR_UNSET}};
    vkok_ctl_set_colors(text, fore, FALSE);
    const s_color_pair back[] = {{VKO_CC_BACK, 0x00445566u}, {0, VKO_COLOR_UNSET}};
    // With FALSE the new colours are merged: the back colour is added and the fore colour is kept.
    vkok_ctl_set_colors(text, back, FALSE);
    EXPECT_EQ(pairs_of(vkok_ctl_get_colors(text)),
              (Pairs{{VKO_CC_FORE, 0x00112233u}, {VKO_CC_BACK, 0x00445566u}}));

    // An unset colour removes a component; reset starts from nothing.
    const s_color_pair unset[] = {{VKO_CC_FORE, VKO_COLOR_UNSET}, {0, VKO_COLOR_UNSET}};
    // VKO_COLOR_UNSET removes that component and leaves the others.
    vkok_ctl_set_colors(text, unset, FALSE);
    EXPECT_EQ(pairs_of(vkok_ctl_get_colors(text)), (Pairs{{VKO_CC_BACK, 0x00445566u}}));
    // With TRUE the held colours are dropped before the new array is applied, so only the fore
    // colour is left.
    vkok_ctl_set_colors(text, fore, TRUE);
    EXPECT_EQ(pairs_of(vkok_ctl_get_colors(text)), (Pairs{{VKO_CC_FORE, 0x00112233u}}));

    // Native colours are given per control type; a type that is not a control gets null.
    EXPECT_EQ(pairs_of(vkok_ctl_get_native_colors(WC_EDIT)),
              (Pairs{{VKO_CC_FORE, VKO_COLOR_BLACK},
                     {VKO_CC_BACK, VKO_COLOR_WHITE},
                     {VKO_CC_BORDER, VKO_COLOR_BLACK}}));
    EXPECT_EQ(vkok_ctl_get_native_colors(W_DOC), nullptr);
}

// The items of a string list, with their data words.
std::vector<std::pair<std::string, int32_t>> items_of(SLIST list) {
    std::vector<std::pair<std::string, int32_t>> out;
    for (SLIST_ELT e = vkov_slist_get_first(list); e != nullptr;
         e = vkov_slist_get_next(list, e)) {
        int32_t data = 0;
        const char* text = vkov_slist_get(list, e, &data);
        out.emplace_back(text, data);
    }
    vkov_slist_destroy(list);
    return out;
}

TEST_F(ControlsTest, ListItemsAreInsertedRemovedAndCopiedOut) {
    WINDOW list = make(WC_LBOX);
    // -1 appends and any index up to the count inserts before that position. Trace: beta; alpha
    // beta; alpha beta delta (2 equals the count); alpha beta gamma delta.
    EXPECT_TRUE(vkov_list_add(list, -1, "beta"));
    EXPECT_TRUE(vkov_list_add(list, 0, "alpha"));
    EXPECT_TRUE(vkov_list_add(list, 2, "delta"));
    EXPECT_TRUE(vkov_list_add(list, 2, "gamma"));
    EXPECT_FALSE(vkov_list_add(list, 9, "far")) << "an index past the end is refused";
    EXPECT_FALSE(vkov_list_add(list, -2, "x"));
    EXPECT_FALSE(vkov_list_add(list, 0, nullptr));
    using Items = std::vector<std::pair<std::string, int32_t>>;
    // The data words come back as the items' positions, 0 to 3.
    EXPECT_EQ(items_of(vkok_list_get_all(list)),
              (Items{{"alpha", 0}, {"beta", 1}, {"gamma", 2}, {"delta", 3}}));

    char buf[4];
    // A buffer of four bytes holds three characters and the terminator.
    EXPECT_TRUE(vkok_list_get_elt(list, 2, buf, sizeof buf));
    EXPECT_STREQ(buf, "gam") << "cut to the buffer";
    EXPECT_FALSE(vkok_list_get_elt(list, 4, buf, sizeof buf));
    // A failed read still leaves an empty string in the buffer.
    EXPECT_STREQ(buf, "");

    // A whole string list can stand in for the text.
    SLIST more = vkov_slist_create();
    vkov_slist_add(more, "x", 0);
    vkov_slist_add(more, "y", 0);
    // A string-list handle passed in place of the text inserts all its items at the index, in
    // order; the list copies them, so the caller's list is destroyed at once.
    EXPECT_TRUE(vkov_list_add(list, 1, reinterpret_cast<const char*>(more)));
    vkov_slist_destroy(more);
    EXPECT_EQ(items_of(vkok_list_get_all(list)),
              (Items{{"alpha", 0}, {"x", 1}, {"y", 2}, {"beta", 3}, {"gamma", 4}, {"delta", 5}}));
    // Three removals at index 1 drop x, y and beta, leaving alpha, gamma and delta, so index 3 is
    // then past the end.
    EXPECT_TRUE(vkok_list_rem(list, 1));
    EXPECT_TRUE(vkok_list_rem(list, 1));
    EXPECT_TRUE(vkok_list_rem(list, 1));
    EXPECT_FALSE(vkok_list_rem(list, 3));
    EXPECT_EQ(vkok_list_count_all(list), 3);
    EXPECT_TRUE(vkok_list_clear(list));
    EXPECT_EQ(vkok_list_count_all(list), 0);
    // Not a list: neutral answers.
    WINDOW button = make(WC_PUSHBUTTON);
    // A control that is not a list counts -1.
    EXPECT_EQ(vkok_list_count_all(button), -1);
    EXPECT_FALSE(vkov_list_add(button, -1, "x"));
}

TEST_F(ControlsTest, ListBoxesSelectManyOtherListsOne) {
    struct Case {
        const char* why;
        e_win_type type;
        bool many;
    };
    const Case cases[] = {
        {"list box", WC_LBOX, true},
        {"list button", WC_LISTBUTTON, false},
        {"list edit", WC_LISTEDIT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WINDOW list = make(c.type);
        for (const char* text : {"a", "b", "c"}) {
            ASSERT_TRUE(vkov_list_add(list, -1, text));
        }
        EXPECT_EQ(vkok_list_get_sel_index(list), -1);
        // Selecting 2 and then 1 keeps both in a list box; the single-selection lists drop 2, and
        // in every type the first selected index is 1.
        EXPECT_TRUE(vkok_list_set_sel(list, 2, TRUE));
        EXPECT_TRUE(vkok_list_set_sel(list, 1, TRUE));
        EXPECT_EQ(vkok_list_count_sel(list), c.many ? 2 : 1);
        EXPECT_EQ(vkok_list_is_sel(list, 2), c.many ? TRUE : FALSE);
        EXPECT_EQ(vkok_list_get_sel_index(list), 1);
        char buf[8];
        EXPECT_TRUE(vkok_list_get_first_sel(list, buf, sizeof buf));
        EXPECT_STREQ(buf, "b");
        // -1 with TRUE selects every item, which only the list box accepts; the others answer
        // FALSE and keep their one selection.
        EXPECT_EQ(vkok_list_set_sel(list, -1, TRUE), c.many ? TRUE : FALSE);
        EXPECT_EQ(vkok_list_count_sel(list), c.many ? 3 : 1);
        // -1 with FALSE clears the selection in every type.
        EXPECT_TRUE(vkok_list_set_sel(list, -1, FALSE));
        EXPECT_EQ(vkok_list_count_sel(list), 0);
        EXPECT_FALSE(vkok_list_get_first_sel(list, buf, sizeof buf));
        // Removing a selected item removes its selection with it.
        vkok_list_set_sel(list, 0, TRUE);
        vkok_list_rem(list, 0);
        EXPECT_EQ(vkok_list_get_sel_index(list), -1);
        EXPECT_EQ(items_of(vkok_list_get_sel(list)).size(), 0u);
    }
    // In a list edit, selecting an item replaces the typed title with the item's text.
    WINDOW combo = make(WC_LISTEDIT, "typed");
    vkov_list_add(combo, -1, "picked");
    vkok_list_set_sel(combo, 0, TRUE);
    char title[16];
    EXPECT_STREQ(vkok_vobj_get_title(combo, title, sizeof title), "picked");
}

TEST_F(ControlsTest, ScrollBarsKeepTheirValuesInRange) {
    WINDOW vbar = make(WC_VSCROLL);
    struct Step {
        const char* why;
        int op;  // 0 range, 1 pos, 2 proportion
        int32_t a, b;
        int32_t want_min, want_max, want_pos, want_prop;
    };
    // The defaults are a range of 0..100 and a proportion of 1. Trace: range 10..50 pulls position
    // 100 to 50; range 30..20 is stored as 20..30 and pulls 50 to 30; the proportion 99 is cut to
    // the width 30 - 20 + 1 = 11.
    const Step steps[] = {
        {"defaults after a position", 1, 40, 0, 0, 100, 40, 1},
        {"position beyond the range is cut", 1, 500, 0, 0, 100, 100, 1},
        {"a smaller range pulls the position in", 0, 10, 50, 10, 50, 50, 1},
        {"reversed range is ordered", 0, 30, 20, 20, 30, 30, 1},
        {"proportion is at most the width", 2, 99, 0, 20, 30, 30, 11},
        {"proportion is at least 1", 2, -4, 0, 20, 30, 30, 1},
        {"extreme range does not overflow", 0, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 30,
         1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        if (s.op == 0) vkok_sbar_set_range(vbar, VKO_SBAR_CONTROL, s.a, s.b);
        if (s.op == 1) vkok_sbar_set_pos(vbar, VKO_SBAR_CONTROL, s.a);
        if (s.op == 2) vkok_sbar_set_proportion(vbar, VKO_SBAR_CONTROL, s.a);
        int32_t min = 0, max = 0;
        vkok_sbar_get_range(vbar, VKO_SBAR_CONTROL, &min, &max);
        EXPECT_EQ(min, s.want_min);
        EXPECT_EQ(max, s.want_max);
        EXPECT_EQ(vkok_sbar_get_pos(vbar, VKO_SBAR_CONTROL), s.want_pos);
        EXPECT_EQ(vkok_sbar_get_proportion(vbar, VKO_SBAR_CONTROL), s.want_prop);
    }
    // A control has only its own bar; a window only its two.
    EXPECT_EQ(vkok_sbar_get_pos(vbar, VKO_SBAR_VERT), -1);
    EXPECT_EQ(vkok_sbar_get_pos(its_win, VKO_SBAR_CONTROL), -1);
    vkok_sbar_set_pos(its_win, VKO_SBAR_HORZ, 7);
    EXPECT_EQ(vkok_sbar_get_pos(its_win, VKO_SBAR_HORZ), 7);
    EXPECT_EQ(vkok_sbar_get_pos(its_win, VKO_SBAR_VERT), 0);
    vkok_vobj_destroy(vbar);
    // A destroyed handle answers -1 instead of being read.
    EXPECT_EQ(vkok_sbar_get_pos(vbar, VKO_SBAR_CONTROL), -1) << "a dead window is not read";
}

TEST_F(ControlsTest, ScrollBarsAreDrawnAgainOnlyWhenWhatTheyShowChanged) {
    WINDOW vbar = make(WC_VSCROLL);
    vkok_sbar_set_range(vbar, VKO_SBAR_CONTROL, 0, 50);
    vkok_sbar_set_pos(vbar, VKO_SBAR_CONTROL, 10);
    vkok_sbar_set_proportion(vbar, VKO_SBAR_CONTROL, 5);
    struct Step {
        const char* why;
        int op;  // 0 range, 1 pos, 2 proportion
        int32_t a, b;
        bool drawn;
    };
    // Reversed ends that order to the same range, and a value equal to the held one, cause no
    // drawing. The last step: range 0..8 pulls position 11 to 8, so the bar is drawn.
    const Step steps[] = {
        {"the same range", 0, 0, 50, false},
        {"the same range, reversed", 0, 50, 0, false},
        {"the same position", 1, 10, 0, false},
        {"a position cut to the one it has", 1, 10, 0, false},
        {"the same proportion", 2, 5, 0, false},
        {"another range", 0, 0, 60, true},
        {"another position", 1, 11, 0, true},
        {"another proportion", 2, 6, 0, true},
        {"a range that moves the position in", 0, 0, 8, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        // Pending drawing is done and the log cleared first, so only this step's changes are
        // counted.
        vkok_app_process_pending_events();
        vkov_debug_draw_log_clear(vbar);
        if (s.op == 0) vkok_sbar_set_range(vbar, VKO_SBAR_CONTROL, s.a, s.b);
        if (s.op == 1) vkok_sbar_set_pos(vbar, VKO_SBAR_CONTROL, s.a);
        if (s.op == 2) vkok_sbar_set_proportion(vbar, VKO_SBAR_CONTROL, s.a);
        vkok_app_process_pending_events();
        EXPECT_EQ(vkov_debug_draw_log_size(vbar) > 0, s.drawn);
    }
}

// Writes a menu resource to a temporary file and registers it with the library; TearDown resets
// the library before the file is removed.
class MenuTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The fixture object's address is part of the file name, so two fixture objects never
        // write the same file.
        its_file = (std::filesystem::temp_directory_path() /
                    ("vkobase_menu_" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                     ".res"))
                       .string();
        // Menu 1 holds a File popup (item 32001, a separator, popup 5 with disabled item 3) and a
        // top-level item 66, so item 3 is tree[0].child[2].child[0].
        std::ofstream(its_file) << R"(menu 1 {
  popup "&File" {
    item 32001 "&New Window"
    separator
    popup 5 "&Print" {
      item 3 "&Entry Text" off
    }
  }
  item 66 "About"
}
)";
        // A positive answer means the file was added as a resource.
        ASSERT_GT(vkok_res_add_res(its_file.c_str()), 0);
    }
    void TearDown() override {
        ControlsTest::TearDown();
        std::filesystem::remove(its_file);
    }

    std::string its_file;
};

TEST_F(MenuTest, AWindowWorksOnItsOwnCopyOfItsMenuResource) {
    const s_rct rct{0, 0, 100, 100};
    // The 1 names the menu resource registered in SetUp, so the window gets its own tree built
    // from it.
    WINDOW win =
        vkok_win_create(W_DOC, &rct, "menu", 1, nullptr, 0, VKO_EVENT_MASK_ALL, ignore_events, 0);
    ASSERT_NE(win, nullptr);

    // Items are found by tag at any depth of the tree.
    vkok_menu_set_item_checked(win, 32001, TRUE);
    vkok_menu_set_item_enabled(win, 3, TRUE);
    vkok_menu_set_item_title(win, 66, "About TavlinCD");
    vkok_menu_set_item_title(win, 999, "nobody");  // unknown tags change nothing

    // get_tree hands out a copy that the caller frees with vkov_res_free_menu_tree.
    MENU_TREE tree = vkok_menu_get_tree(win);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree[0].child[0].checked);
    EXPECT_TRUE(tree[0].child[2].child[0].enabled);
    EXPECT_STREQ(tree[1].text, "About TavlinCD");
    // The copy is the caller's: changing it leaves the window's tree alone.
    tree[1].checked = 1;
    vkov_res_free_menu_tree(tree);
    tree = vkok_menu_get_tree(win);
    EXPECT_FALSE(tree[1].checked);

    // A tree set on the window is copied; the caller may free its own at once.
    tree[1].tag = 67;
    vkok_menu_set_tree(win, tree);
    vkov_res_free_menu_tree(tree);
    tree = vkok_menu_get_tree(win);
    EXPECT_EQ(tree[1].tag, 67);
    vkov_res_free_menu_tree(tree);
    vkok_vobj_destroy(win);
    // A destroyed window has no tree to hand out.
    EXPECT_EQ(vkok_menu_get_tree(win), nullptr);
}

TEST_F(MenuTest, PopUpsAnswerOnlyEnabledPlainItems) {
    MENU_TREE tree = vkov_res_get_menu(1);
    ASSERT_NE(tree, nullptr);
    struct Case {
        const char* why;
        int16_t scripted;
        int16_t want;
    };
    const Case cases[] = {
        {"an enabled item in a submenu", 32001, 32001},
        {"a disabled item", 3, 0},
        {"a submenu itself", 5, 0},
        {"a tag the tree lacks", 77, 0},
        {"a top-level item", 66, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each popup call takes the next scripted answer and returns it only if it is the tag of
        // an enabled item that is not a submenu; otherwise it returns 0.
        vkov_menu_test_push_popup_answer(c.scripted);
        EXPECT_EQ(vkok_menu_popup(tree, its_win, s_pnt{10, 10}, 0, 0), c.want);
    }
    EXPECT_EQ(vkok_menu_popup(tree, its_win, s_pnt{10, 10}, 0, 0), 0) << "nothing scripted";
    vkov_menu_test_push_popup_answer(66);
    // The reset drops the scripted 66 and every window, so a new parent window is needed; the tree
    // stays valid because it is the caller's copy.
    vkov_test_reset_all();
    const s_rct rct{0, 0, 10, 10};
    WINDOW win =
        vkok_win_create(W_DOC, &rct, "w", 0, nullptr, 0, VKO_EVENT_MASK_ALL, ignore_events, 0);
    EXPECT_EQ(vkok_menu_popup(tree, win, s_pnt{1, 1}, 0, 0), 0) << "reset empties the script";
    vkov_res_free_menu_tree(tree);
}

}  // namespace
