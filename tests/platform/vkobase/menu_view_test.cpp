// menu_view_test.cpp: menus driven as a user drives them, headless: key and mouse sequences
// against a menu bar and the menu events its window gets, accelerators before the focus, and
// pop-up menus answering the chosen tag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../../platform/vkobase/src/menu_internal.h"
#include "../../../platform/vkobase/src/window_internal.h"
#include "../../../resources/menu_tags.h"
#include "core_test_support.h"
#include "vkobase/name_text.h"
#include "vkobase/surface_debug.h"

namespace {

// The resource text the fixture registers. Menu 1 has File (New 101, a separator, the Print
// submenu 102 holding Entry 103 and the disabled List 104, then Exit 105), Edit (the disabled Copy
// 201, then Paste 202) and a right-aligned Help (About 301). Its accelerator table lists Ctrl+C
// twice, first for 210, which no item carries, and then for 201. Alt+F1 goes to the disabled List
// 104.
constexpr char kMenus[] = R"(
menu 1 {
  popup "&File" {
    item 101 "&New\tCtrl+N"
    separator
    popup 102 "&Print" {
      item 103 "&Entry"
      item 104 "&List" off
    }
    item 105 "E&xit"
  }
  popup "&Edit" {
    item 201 "&Copy" off
    item 202 "&Paste"
  }
  popup "&Help" right {
    item 301 "&About"
  }
}
accelerators 9001 {
  "Ctrl+C" 210
  "Ctrl+C" 201
  "Ctrl+N" 101
  "F1" 301
  "Ctrl+Shift+P" 202
  "Alt+F1" 104
}
)";

// Builds a typed character. The shift and control flags mirror bits 2 and 4 of modifiers, and Alt
// (8) lives in modifiers alone. For example, chr('f', kAlt) gives modifiers 8 with both flags 0,
// and chr(16, kCtrl | kShift) sets both flags.
s_char chr(std::uint16_t ch, std::uint32_t modifiers = 0) {
    s_char c{};
    c.ch = ch;
    c.modifiers = modifiers;
    c.shift = (modifiers & 2) != 0 ? 1 : 0;
    c.control = (modifiers & 4) != 0 ? 1 : 0;
    return c;
}
// Same as chr, but virt marks ch as a virtual key code (an arrow or function key) rather than a
// character.
s_char vkey(std::uint16_t code, std::uint32_t modifiers = 0) {
    s_char c = chr(code, modifiers);
    c.virt = 1;
    return c;
}
// Modifier bits, matching the bits chr tests when it sets the shift and control flags.
constexpr std::uint32_t kShift = 2, kCtrl = 4, kAlt = 8;
// Enter and Escape travel as plain characters 13 and 27. The arrows and F10 travel as virtual
// keys.
const s_char kEnter = chr(13), kEsc = chr(27), kUp = vkey(VKO_KEY_UP), kDown = vkey(VKO_KEY_DOWN),
             kLeft = vkey(VKO_KEY_LEFT), kRight = vkey(VKO_KEY_RIGHT), kF10 = vkey(VKO_KEY_F10);

// s_pnt is {v, h} and s_rct is {top, left, bottom, right}, so this gives the vertical midpoint
// first. For example, {100, 100, 400, 600} gives {250, 350}.
s_pnt centre(const s_rct &r) {
    return s_pnt{static_cast<std::int16_t>((r.top + r.bottom) / 2),
                 static_cast<std::int16_t>((r.left + r.right) / 2)};
}

// A document window built from menu 1 with a focused child. Every event either one receives is
// recorded in vkotest::seen() by recording_handler.
class MenuViewTest : public vkotest::CoreTest {
protected:
    // The menu text is registered before the window that uses it is created. Pending creation
    // events are drained and seen() is cleared, so each test reads only the events its own input
    // caused.
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(vkov_res_register_text("menus", kMenus));
        // The window is 500 pixels wide (left 100 to right 600).
        // TheBarPutsRightAlignedTitlesAtItsRightEnd relies on that width.
        const s_rct rct{100, 100, 400, 600};
        win_ = vkok_win_create(W_DOC, &rct, "Doc", 1, NULL_WIN, 0, VKO_EVENT_MASK_ALL,
                               vkotest::recording_handler, 0);
        ASSERT_NE(win_, nullptr);
        // Keys that neither a menu nor an accelerator takes should reach this child, which is what
        // keys_at_focus() checks.
        focus_ = make_child(win_, s_rct{10, 10, 100, 200});
        vkok_scr_set_focus_vobj(focus_);
        vkok_app_process_pending_events();
        vkotest::seen().clear();
    }

    // Posts the key to whichever window holds the focus now, then processes it before returning.
    // Each key in a sequence is therefore handled by the menu state the previous one left.
    void press(const s_char &c) {
        EVENT ev{};
        ev.type = E_CHAR;
        ev.v.chr = c;
        vkov_test_post_event(vkok_scr_get_focus_vobj(), &ev);
        vkok_app_process_pending_events();
    }

    // The tags of the E_COMMAND events the document window received, in the order they were
    // recorded.
    std::vector<int> tags() const {
        std::vector<int> out;
        for (const auto &s : vkotest::seen())
            if (s.win == win_ && s.event.type == E_COMMAND)
                out.push_back(s.event.v.cmd.tag);
        return out;
    }
    // The characters that reached the focused child, which are the keys no menu or accelerator
    // consumed.
    std::vector<int> keys_at_focus() const {
        std::vector<int> out;
        for (const auto &s : vkotest::seen())
            if (s.win == focus_ && s.event.type == E_CHAR)
                out.push_back(s.event.v.chr.ch);
        return out;
    }

    WINDOW win_ = nullptr;
    WINDOW focus_ = nullptr;
};

// Each case gives keys, the tags they must send, and how many menu levels stay open afterwards. In
// the disabled-item case, Alt+F highlights New, Down skips the separator to Print, Right opens
// Print, and Down reaches the disabled List. Enter then does nothing, so File and Print stay open
// as two levels. Ctrl+N is character 'n' - 96 = 14, and Ctrl+Shift+P is 16 with both bits set.
TEST_F(MenuViewTest, KeySequencesChooseItemsAndSendTheirTags) {
    struct Case {
        const char *why;
        std::vector<s_char> keys;
        std::vector<int> tags;
        int open_levels_after;
    };
    const Case cases[] = {
        {"F10 highlights File, Enter opens it, Enter chooses New", {kF10, kEnter, kEnter}, {101}, 0},
        {"Alt+letter opens, Down skips the separator, Right opens the submenu",
         {chr('f', kAlt), kDown, kRight, kEnter}, {103}, 0},
        {"a disabled item sends nothing and the menu stays open",
         {chr('f', kAlt), kDown, kRight, kDown, kEnter}, {}, 2},
        {"an item's letter chooses it", {chr('e', kAlt), chr('p')}, {202}, 0},
        {"Alt+letter highlights the first enabled item, past a greyed one", {chr('e', kAlt), kEnter}, {202}, 0},
        {"Down from a highlighted title does the same", {kF10, kRight, kDown, kEnter}, {202}, 0},
        {"Escape closes the submenu only; Enter opens it again",
         {chr('f', kAlt), kDown, kRight, kEsc, kEnter, kEnter}, {103}, 0},
        {"Left from the first title wraps to the right-aligned Help", {kF10, kLeft, kEnter, kEnter},
         {301}, 0},
        {"Right on a plain item moves to the next title", {chr('f', kAlt), kRight, kEnter}, {202}, 0},
        {"Up on a highlighted title opens its menu from the bottom", {kF10, kUp, kEnter}, {105}, 0},
        {"Escape twice leaves the bar; the next key goes to the focus",
         {chr('f', kAlt), kEsc, kEsc, chr('x')}, {}, 0},
        {"accelerators: the first of two entries for one key wins", {chr(3, kCtrl)}, {210}, 0},
        {"accelerators: function keys and shifted letters",
         {vkey(VKO_KEY_F1), chr(16, kCtrl | kShift), chr('n' - 96, kCtrl)}, {301, 202, 101}, 0},
        {"an accelerator of a disabled item sends nothing", {vkey(VKO_KEY_F1, kAlt)}, {}, 0},
    };
    // Each case starts with an empty record, and close(nullptr) at the end shuts any levels a case
    // left open, so the cases do not affect one another.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        vkotest::seen().clear();
        for (const s_char &k : c.keys)
            press(k);
        EXPECT_EQ(tags(), c.tags);
        EXPECT_EQ(vkobase::menu::level_count(), c.open_levels_after);
        vkobase::menu::close(nullptr);
    }
}

// chr(16, kCtrl) lacks the Shift bit, so it does not match the Ctrl+Shift+P entry and reaches the
// focus like 'q'. After F10 even Ctrl+C, which is otherwise accelerator 210, is swallowed by the
// active menu.
TEST_F(MenuViewTest, KeysReachTheFocusOnlyWhenNoMenuOrAcceleratorTakesThem) {
    // Ctrl+P without Shift matches no accelerator; the plain letter is the focus's too.
    press(chr(16, kCtrl));
    press(chr('q'));
    EXPECT_EQ(keys_at_focus(), (std::vector<int>{16, 'q'}));
    EXPECT_TRUE(tags().empty());
    // While a menu is open every key is the menu's.
    vkotest::seen().clear();
    press(kF10);
    press(chr('z'));
    press(chr(3, kCtrl));
    EXPECT_TRUE(keys_at_focus().empty());
    EXPECT_TRUE(tags().empty());
    EXPECT_TRUE(vkobase::menu::is_active());
}

// The mouse is driven by calling vkobase::menu::pointer directly rather than by posting events.
// Item indices count the separator, so on File, 0 is New, 2 is Print and 3 is Exit. Level 1 is the
// open submenu, so item 1 of level 1 is the disabled List.
TEST_F(MenuViewTest, MouseSequencesChooseItemsAndSendTheirTags) {
    enum Step { kPressTitle, kReleaseTitle, kMoveItem, kReleaseItem, kClickItem, kMoveAway,
                kReleaseAway, kPressAway };
    struct Action {
        Step step;
        int a = 0; // title index, or level
        int b = 0; // item
    };
    struct Case {
        const char *why;
        std::vector<Action> actions;
        std::vector<int> tags;
        int open_levels_after;
    };
    const Case cases[] = {
        {"press on a title, drag to an item, release",
         {{kPressTitle, 0}, {kMoveItem, 0, 0}, {kReleaseItem, 0, 0}}, {101}, 0},
        {"click a title, then click an item",
         {{kPressTitle, 0}, {kReleaseTitle, 0}, {kClickItem, 0, 3}}, {105}, 0},
        {"drag across titles opens the other menu",
         {{kPressTitle, 0}, {kMoveItem, -1, 1}, {kMoveItem, 0, 1}, {kReleaseItem, 0, 1}}, {202}, 0},
        {"a submenu opens under the pointer and its item is chosen",
         {{kPressTitle, 0}, {kMoveItem, 0, 2}, {kMoveItem, 1, 0}, {kReleaseItem, 1, 0}}, {103}, 0},
        {"releasing on a disabled item chooses nothing and keeps the menus",
         {{kPressTitle, 0}, {kMoveItem, 0, 2}, {kMoveItem, 1, 1}, {kReleaseItem, 1, 1}}, {}, 2},
        {"releasing away after dragging through the menu closes it",
         {{kPressTitle, 0}, {kMoveItem, 0, 0}, {kMoveAway}, {kReleaseAway}}, {}, 0},
        {"a press outside closes an open menu",
         {{kPressTitle, 1}, {kReleaseTitle, 1}, {kPressAway}}, {}, 0},
        {"a press on the open title closes its menu",
         {{kPressTitle, 0}, {kReleaseTitle, 0}, {kPressTitle, 0}}, {}, 0},
    };
    // A screen point below and to the right of the window's rectangle, so it falls outside the bar
    // and the short menus opened here.
    const s_pnt away{700, 900};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        vkotest::seen().clear();
        for (const Action &act : c.actions) {
            switch (act.step) {
            case kPressTitle:
                // The first press starts tracking through bar_press. Once a menu is active,
                // presses go through pointer instead, which is how a press on the open title
                // closes it.
                if (vkobase::menu::is_active())
                    vkobase::menu::pointer(E_MOUSE_DOWN,
                                           centre(vkobase::menu::title_rect(win_, act.a)), false,
                                           false);
                else
                    vkobase::menu::bar_press(win_, centre(vkobase::menu::title_rect(win_, act.a)),
                                             false, false);
                break;
            case kReleaseTitle:
                vkobase::menu::pointer(E_MOUSE_UP, centre(vkobase::menu::title_rect(win_, act.a)),
                                       false, false);
                break;
            case kMoveItem:
                // With a negative level the action moves onto a title, and b holds the title
                // index, as in the drag from File to Edit.
                if (act.a < 0) // onto the title of index b
                    vkobase::menu::pointer(E_MOUSE_MOVE,
                                           centre(vkobase::menu::title_rect(win_, act.b)), false,
                                           false);
                else
                    vkobase::menu::pointer(E_MOUSE_MOVE,
                                           centre(vkobase::menu::item_rect(act.a, act.b)), false,
                                           false);
                break;
            case kReleaseItem:
                vkobase::menu::pointer(E_MOUSE_UP, centre(vkobase::menu::item_rect(act.a, act.b)),
                                       false, false);
                break;
            case kClickItem:
                vkobase::menu::pointer(E_MOUSE_DOWN, centre(vkobase::menu::item_rect(act.a, act.b)),
                                       false, false);
                vkobase::menu::pointer(E_MOUSE_UP, centre(vkobase::menu::item_rect(act.a, act.b)),
                                       false, false);
                break;
            case kMoveAway:
                vkobase::menu::pointer(E_MOUSE_MOVE, away, false, false);
                break;
            case kReleaseAway:
                vkobase::menu::pointer(E_MOUSE_UP, away, false, false);
                break;
            case kPressAway:
                vkobase::menu::pointer(E_MOUSE_DOWN, away, false, false);
                break;
            }
        }
        // Choosing an item posts its command, so pending events are processed before tags() reads
        // the record.
        vkok_app_process_pending_events();
        EXPECT_EQ(tags(), c.tags);
        EXPECT_EQ(vkobase::menu::level_count(), c.open_levels_after);
        vkobase::menu::close(nullptr);
    }
}

// A label shows its text without the hot-key marks: '&' or '~' marks the letter after it, a
// doubled one stands for itself. Inside a marked file name each is itself, and text from
// outside (a bookmark's word, a window's title with a file's name), made literal, shows as
// written and takes no hot key.
TEST(MenuLabels, HotKeyMarksCountOutsideNamesOnly)
{
    // marked wraps a file name so that its '&' and '~' count as themselves. In the cases below,
    // mnemonic is the byte index of the hot-key letter in the parsed text, or -1 when there is
    // none. keys holds the text after a tab. For example, "E&xit" parses to "Exit" with mnemonic
    // 1, and name + " &x" has its mnemonic at name.size() + 1, just past the name and the space.
    const std::string name = vkobase::name_text::marked("R&D~1 a"); // as a title names a file
    ASSERT_EQ(name.front(), vkobase::name_text::kBegin);
    struct Case {
        const char* why;
        std::string title;
        std::string text;
        int mnemonic;
        std::string keys;
    };
    const Case cases[] = {
        {"an ampersand marks the letter after it", "E&xit", "Exit", 1, ""},
        {"a tilde marks too", "~Open", "Open", 0, ""},
        {"a doubled mark is itself", "R&&D ~~1", "R&D ~1", -1, ""},
        {"inside a name each mark is itself", "Open " + name, "Open " + name, -1, ""},
        {"a name after the hot key", "&Open " + name + "\tCtrl+O", "Open " + name, 0, "Ctrl+O"},
        {"the first mark after a name", name + " &x", name + " x",
         static_cast<int>(name.size()) + 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const vkobase::menu::Label label = vkobase::menu::parse_label(c.title.c_str());
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.mnemonic, c.mnemonic);
        EXPECT_EQ(label.keys, c.keys);
    }
    // Literal must make any outside text, including a trailing lone '&' or a whole marked name,
    // parse back to itself with no hot key. mnemonic_of answers 0 for such a title. The trace
    // shows the unmarked form so that it reads plainly.
    for (const std::string& outside :
         {std::string("R&D~1"), std::string("a~~b&"), name, "Table of " + name + " & more"}) {
        SCOPED_TRACE(vkobase::name_text::unmarked(outside));
        const std::string title = menutag::Literal(outside);
        const vkobase::menu::Label label = vkobase::menu::parse_label(title.c_str());
        EXPECT_EQ(label.text, outside);
        EXPECT_EQ(label.mnemonic, -1);
        EXPECT_EQ(vkobase::menu::mnemonic_of(title.c_str()), 0);
    }
}

// The bar sits directly above the client origin and is bar_height() tall. Titles follow one
// another from the left. Help's right edge lies 4 pixels in from the window's 500-pixel width,
// with a gap left before it.
TEST_F(MenuViewTest, TheBarPutsRightAlignedTitlesAtItsRightEnd) {
    const s_rct file = vkobase::menu::title_rect(win_, 0);
    const s_rct edit = vkobase::menu::title_rect(win_, 1);
    const s_rct help = vkobase::menu::title_rect(win_, 2);
    const s_pnt origin = vkobase::win_client_origin_on_screen(win_);
    EXPECT_EQ(file.bottom, origin.v);
    EXPECT_EQ(file.top, origin.v - vkobase::menu::bar_height());
    EXPECT_EQ(edit.left, file.right);
    EXPECT_EQ(help.right, origin.h + 500 - 4);
    EXPECT_GT(help.left, edit.right);
}

// Enabling an item bumps the bar's generation, so the change counts at once. Alt+E then highlights
// the now-enabled Copy and Enter sends 201.
TEST_F(MenuViewTest, ItemChangesShowOnTheBarAtOnce) {
    const std::uint64_t before = vkobase::menu::bar_generation();
    vkok_menu_set_item_enabled(win_, 201, TRUE);
    EXPECT_NE(vkobase::menu::bar_generation(), before);
    // The now enabled item can be chosen.
    press(chr('e', kAlt));
    press(kEnter);
    EXPECT_EQ(tags(), (std::vector<int>{201}));
    // An open menu shows a change at once: the disabled look goes from the item's row.
    press(chr('e', kAlt));
    // text_pixels counts pixels whose blue byte is below 0x40, taken from columns 22 to 59 past
    // the Copy row's left edge. It converts screen coordinates to the level window's surface by
    // subtracting that window's client origin.
    WINDOW level = vkobase::menu::level_window(0);
    const s_rct copy = vkobase::menu::item_rect(0, 0);
    const s_pnt origin = vkobase::win_client_origin_on_screen(level);
    auto text_pixels = [&] {
        int dark = 0;
        for (int y = copy.top; y < copy.bottom; ++y)
            for (int x = copy.left + 22; x < copy.left + 60; ++x)
                dark += (vkov_debug_surface_pixel(level, x - origin.h, y - origin.v) & 0xFF) < 0x40;
        return dark;
    };
    // Copy must be drawn plain, not highlighted, so that greying it reduces the count of dark
    // pixels.
    press(kDown); // the highlight goes to Paste; Copy is drawn plain
    const int enabled_dark = text_pixels();
    vkok_menu_set_item_enabled(win_, 201, FALSE);
    EXPECT_LT(text_pixels(), enabled_dark) << "greyed at once";
    vkobase::menu::close(nullptr);
    // A new tree while a menu is open closes the menu first.
    press(chr('f', kAlt));
    ASSERT_EQ(vkobase::menu::level_count(), 1);
    // Setting a tree while File is open must close every level and leave the menu inactive. The
    // test frees the tree it fetched.
    MENU_TREE tree = vkok_menu_get_tree(win_);
    vkok_menu_set_tree(win_, tree);
    vkov_res_free_menu_tree(tree);
    EXPECT_EQ(vkobase::menu::level_count(), 0);
    EXPECT_FALSE(vkobase::menu::is_active());
}

// The display draws a window's bar again only when what the bar shows changed: an item inside
// a menu does not; a title's state, a renamed title or an open title does.
TEST_F(MenuViewTest, WhatTheBarShowsChangesWithItsTitlesOnly) {
    // bar_look gives what the bar shows as a string. Enabling or disabling items inside menus
    // leaves it unchanged. tree[1] is the Edit title in the top-level array, and disabling it
    // changes the look.
    const std::string plain = vkobase::menu::bar_look(win_);
    vkok_menu_set_item_enabled(win_, 202, FALSE);
    vkok_menu_set_item_enabled(win_, 104, TRUE);
    EXPECT_EQ(vkobase::menu::bar_look(win_), plain) << "items inside the menus";
    MENU_TREE tree = vkok_menu_get_tree(win_);
    tree[1].enabled = FALSE;
    vkok_menu_set_tree(win_, tree);
    EXPECT_NE(vkobase::menu::bar_look(win_), plain) << "a title disabled";
    tree[1].enabled = TRUE;
    vkok_menu_set_tree(win_, tree);
    EXPECT_EQ(vkobase::menu::bar_look(win_), plain) << "and enabled again";
    vkov_res_free_menu_tree(tree);
    // Opening Edit changes the look, and closing it must restore the exact earlier string.
    press(chr('e', kAlt));
    EXPECT_NE(vkobase::menu::bar_look(win_), plain) << "a title open";
    vkobase::menu::close(nullptr);
    EXPECT_EQ(vkobase::menu::bar_look(win_), plain) << "and closed";
}

// The keys are queued on the focus before vkok_menu_popup runs, and the popup consumes them. It
// answers the chosen tag, or 0 when dismissed or when the input runs out. The popup opens with
// nothing highlighted, so three Downs go New, Print (past the separator), then Exit. No level may
// stay open after the call returns.
TEST_F(MenuViewTest, PopupMenusAnswerTheChosenTagOrZero) {
    MENU_TREE tree = vkov_res_get_menu(1);
    ASSERT_NE(tree, nullptr);
    s_mitem *file_items = tree[0].child;
    struct Case {
        const char *why;
        std::vector<s_char> keys;
        int answer;
    };
    const Case cases[] = {
        {"Down moves over the separator, Enter chooses", {kDown, kDown, kDown, kEnter}, 105},
        {"a submenu chosen from the keyboard", {kDown, kDown, kRight, kEnter}, 103},
        {"Escape dismisses", {kDown, kEsc}, 0},
        {"the letter of an item chooses it", {chr('x')}, 105},
        {"a disabled item cannot be chosen; the menu is dismissed when input ends",
         {kDown, kDown, kRight, kDown, kEnter}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        for (const s_char &k : c.keys) {
            EVENT ev{};
            ev.type = E_CHAR;
            ev.v.chr = k;
            vkov_test_post_event(focus_, &ev);
        }
        EXPECT_EQ(vkok_menu_popup(file_items, win_, s_pnt{50, 50}, 0, 0), c.answer);
        EXPECT_EQ(vkobase::menu::level_count(), 0);
        EXPECT_FALSE(vkobase::menu::is_active());
    }
    vkotest::seen().clear();
    // A scripted answer still comes without a menu; a pop-up sends no menu event.
    vkov_menu_test_push_popup_answer(105);
    EXPECT_EQ(vkok_menu_popup(file_items, win_, s_pnt{50, 50}, 0, 0), 105);
    vkok_app_process_pending_events();
    EXPECT_TRUE(tags().empty());
    vkov_res_free_menu_tree(tree);
}

// VKO_POPUP_OVER_ITEM with 105 places Exit's row at the point. The move and release at 3 down and
// 5 right of it therefore land inside Exit and choose it.
TEST_F(MenuViewTest, APopupOverAnItemPutsThatItemUnderThePoint) {
    MENU_TREE tree = vkov_res_get_menu(1);
    ASSERT_NE(tree, nullptr);
    // The mouse chooses: the pointer moves onto the item under it and releases.
    EVENT move{};
    move.type = E_MOUSE_MOVE;
    EVENT up{};
    up.type = E_MOUSE_UP;
    const s_pnt at{120, 200};
    // The exit item (index 3) lies under the point: one pixel in, the release chooses it.
    move.v.mouse.where = s_pnt{static_cast<std::int16_t>(at.v + 3), static_cast<std::int16_t>(at.h + 5)};
    up.v.mouse.where = move.v.mouse.where;
    vkov_test_post_event(win_, &move);
    vkov_test_post_event(win_, &up);
    EXPECT_EQ(vkok_menu_popup(tree[0].child, win_, at, VKO_POPUP_OVER_ITEM, 105), 105);
    vkov_res_free_menu_tree(tree);
}

} // namespace

namespace {

// The face colour of the bar, and the highlight of the open title, as drawn.
TEST_F(MenuViewTest, TheBarIsDrawnWithItsOpenTitleHighlighted) {
    // The bar is drawn into a 500 by 20 RGB24 image. px reads row 3 at 2 pixels right of a title's
    // left edge, converted to bar coordinates by subtracting the client origin's h. The top byte
    // is masked off because RGB24 leaves it unused.
    const int width = 500;
    cairo_surface_t *image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, 20);
    auto draw = [&] {
        cairo_t *cr = cairo_create(image);
        vkobase::menu::draw_bar(win_, cr, width);
        cairo_destroy(cr);
        cairo_surface_flush(image);
    };
    auto px = [&](const s_rct &title) {
        const s_pnt origin = vkobase::win_client_origin_on_screen(win_);
        const int x = title.left + 2 - origin.h;
        const unsigned char *row = cairo_image_surface_get_data(image) +
                                   3 * cairo_image_surface_get_stride(image);
        std::uint32_t v = 0;
        std::memcpy(&v, row + 4 * x, 4);
        return v & 0xFFFFFFu;
    };
    draw();
    const std::uint32_t face = px(vkobase::menu::title_rect(win_, 0));
    EXPECT_EQ(face, 0xE4E4E4u);
    // With Edit open, File must keep the face colour and only Edit's title takes the highlight
    // colour.
    press(chr('e', kAlt));
    draw();
    EXPECT_EQ(px(vkobase::menu::title_rect(win_, 0)), face);
    EXPECT_EQ(px(vkobase::menu::title_rect(win_, 1)), 0x0A246Au);
    // When VKO_GALLERY_DIR is set, the drawn bar is also saved as menu_bar.png in that directory.
    if (const char *dir = std::getenv("VKO_GALLERY_DIR"))
        cairo_surface_write_to_png(image, (std::string(dir) + "/menu_bar.png").c_str());
    cairo_surface_destroy(image);
}

} // namespace

namespace {

// A menu of 60 items, three times the height of the screen, under the bar of a window near the
// top of the screen.
class TallMenuTest : public vkotest::CoreTest {
protected:
    // Item i carries tag 400 + i, so the last of the 60 items sends 459.
    static constexpr int kItems = 60;
    static constexpr int kFirstTag = 400;

    // Each generated line reads like item 400 "Item 0". The window's top at 60 places its bar
    // close to the top of the screen.
    void SetUp() override {
        CoreTest::SetUp();
        std::string text = "menu 2 {\n  popup \"&Many\" {\n";
        for (int i = 0; i < kItems; ++i)
            text += "    item " + std::to_string(kFirstTag + i) + " \"Item " + std::to_string(i) + "\"\n";
        text += "  }\n}\n";
        ASSERT_TRUE(vkov_res_register_text("tall", text.c_str()));
        const s_rct rct{60, 100, 400, 600};
        win_ = vkok_win_create(W_DOC, &rct, "Doc", 2, NULL_WIN, 0, VKO_EVENT_MASK_ALL,
                               vkotest::recording_handler, 0);
        ASSERT_NE(win_, nullptr);
        vkok_app_process_pending_events();
        vkotest::seen().clear();
    }
    // Cases can end with a menu still open, so TearDown closes it before the common teardown.
    void TearDown() override {
        vkobase::menu::close(nullptr);
        CoreTest::TearDown();
    }

    std::vector<int> tags() const {
        std::vector<int> out;
        for (const auto &s : vkotest::seen())
            if (s.win == win_ && s.event.type == E_COMMAND)
                out.push_back(s.event.v.cmd.tag);
        return out;
    }
    // The open level on the screen.
    s_rct level_rect() const {
        WINDOW level = vkobase::menu::level_window(0);
        const s_pnt at = vkobase::win_client_origin_on_screen(level);
        const s_rct client = vkobase::win_client_rect(level);
        return s_rct{at.v, at.h, static_cast<std::int16_t>(at.v + client.bottom),
                     static_cast<std::int16_t>(at.h + client.right)};
    }
    // Feeds the pointer straight to the menu. Only click processes events afterwards, so a chosen
    // item's command is recorded.
    void pointer(e_event type, s_pnt at) { vkobase::menu::pointer(type, at, false, false); }
    void click(s_pnt at) {
        pointer(E_MOUSE_DOWN, at);
        pointer(E_MOUSE_UP, at);
        vkok_app_process_pending_events();
    }

    WINDOW win_ = nullptr;
};

// Releasing on the title that was pressed only leaves the menu open. The level must start at the
// bar's bottom and end at or above 768. item_rect answers a bottom of 0 for an item that is not
// shown, so the first item is visible and the last is not.
TEST_F(TallMenuTest, OpensBelowItsBarAndAClickOnTheTitleChoosesNothing) {
    const s_rct title = vkobase::menu::title_rect(win_, 0);
    ASSERT_TRUE(vkobase::menu::bar_press(win_, centre(title), false, false));
    pointer(E_MOUSE_UP, centre(title));
    vkok_app_process_pending_events();
    ASSERT_EQ(vkobase::menu::level_count(), 1);
    EXPECT_TRUE(tags().empty());
    const s_rct level = level_rect();
    EXPECT_EQ(level.top, title.bottom) << "the menu covers its bar";
    EXPECT_LE(level.bottom, 768);
    EXPECT_NE(vkobase::menu::item_rect(0, 0).bottom, 0);
    EXPECT_EQ(vkobase::menu::item_rect(0, kItems - 1).bottom, 0) << "the last item shows at once";
}

// Each case reopens the menu and scrolls to the end in a different way. In the first, the pointer
// rests on the bottom arrow and the clock advances 10000. In the second, Up from the first item
// wraps. In the third, the arrow is clicked 60 times. The arrow point lies 6 pixels above the
// level's bottom, centred across it.
TEST_F(TallMenuTest, ItsLastItemsAreReachedByTheArrowTheKeysOrAClick) {
    struct Case {
        const char *why;
        int way; // 0: rest on the bottom arrow, 1: Up from the first item, 2: clicks on the arrow
    };
    const Case cases[] = {{"the pointer resting on the bottom arrow", 0},
                          {"the Up key wrapping to the last item", 1},
                          {"clicks on the bottom arrow", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        vkotest::seen().clear();
        const s_rct title = vkobase::menu::title_rect(win_, 0);
        ASSERT_TRUE(vkobase::menu::bar_press(win_, centre(title), false, false));
        pointer(E_MOUSE_UP, centre(title));
        const s_rct level = level_rect();
        const s_pnt arrow{static_cast<std::int16_t>(level.bottom - 6),
                          static_cast<std::int16_t>((level.left + level.right) / 2)};
        if (c.way == 0) {
            pointer(E_MOUSE_MOVE, arrow);
            vkov_test_advance_clock(10000);
        } else if (c.way == 1) {
            EVENT up{};
            up.type = E_CHAR;
            up.v.chr.ch = VKO_KEY_UP;
            up.v.chr.virt = 1;
            vkov_test_post_event(win_, &up);
            vkok_app_process_pending_events();
        } else {
            for (int i = 0; i < kItems; ++i)
                click(arrow);
        }
        // Scrolling must not close the menu or send a tag. Afterwards the last item lies inside
        // the level and the first is scrolled out.
        ASSERT_EQ(vkobase::menu::level_count(), 1) << "the menu closed";
        EXPECT_TRUE(tags().empty());
        const s_rct last = vkobase::menu::item_rect(0, kItems - 1);
        ASSERT_NE(last.bottom, 0) << "the last item is out of reach";
        EXPECT_LE(last.bottom, level.bottom);
        EXPECT_EQ(vkobase::menu::item_rect(0, 0).bottom, 0);
        // Clicking the revealed last item sends its tag 400 + 60 - 1 = 459 and closes the menu.
        click(centre(last));
        EXPECT_EQ(tags(), std::vector<int>{kFirstTag + kItems - 1});
        EXPECT_EQ(vkobase::menu::level_count(), 0);
    }
}

} // namespace
