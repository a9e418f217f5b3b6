// edit_scripts_x11_test.cpp: an edit field typed into in every script through a private Xvfb
// server, as a user with such a keyboard layout types: xdotool sends keysyms 20 ms apart
// (Cyrillic, Greek, Arabic, Hebrew and Central European letters, a Unicode keysym, a dead key
// and a Compose sequence), each of which the test maps on a spare key first, as the user's
// layout has it. The field holds them as marked text, Backspace takes one whole character,
// the field draws their glyphs, UTF-8 another program offers is pasted and the field's copy
// reaches other programs as UTF-8, and an input method's composition shows underlined at the
// caret. With no input method running, or none at all, accented keys still type their letters,
// and a composition in Latin letters shows and goes once committed. The program runs in a child process and logs what it saw; the test checks the log and
// the screenshots.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../../platform/vkobase/src/display_internal.h"
#include "../../support/scoped_env.h"
#include "vkobase/display_debug.h"
#include "vkobase/vkobase.h"
#include "keyboard_layout.h"
#include "xvfb_fixture.h"

namespace {

// The dialog's client area on the screen, its field and a field that shows the same text with
// a '?' for each character outside Windows-1252 (client coordinates).
constexpr s_rct kDialog{100, 100, 230, 400};
constexpr s_rct kField{10, 10, 32, 250};
constexpr s_rct kQuestions{50, 10, 72, 250};
// A field that shows the pasted text with the composition in it, as if it were committed.
constexpr s_rct kReference{90, 10, 112, 250};

// What the user types, and what the field then holds: д о м, a blank, ø (Compose: o and /,
// which Windows-1252 has), σ, ا, א, č as a dead caron and c, č as its own key, ☃ as a Unicode
// keysym.
const char* const kTyped[] = {
    "Cyrillic_de", "Cyrillic_o",  "Cyrillic_em",  "space",      "Multi_key", "o",      "slash",
    "Greek_sigma", "Arabic_alef", "hebrew_aleph", "dead_caron", "c",         "ccaron", "0x1002603"};
const std::string kTypedText = "\x0E\xD0\xB4\xD0\xBE\xD0\xBC\x0F \xF8\x0E\xCF\x83\xD8\xA7"
                               "\xD7\x90\xC4\x8D\xC4\x8D\xE2\x98\x83\x0F";
const std::string kAfterBackspace =
    "\x0E\xD0\xB4\xD0\xBE\xD0\xBC\x0F \xF8\x0E\xCF\x83\xD8\xA7\xD7\x90\xC4\x8D\xC4\x8D\x0F";
const char* const kAsQuestionMarks = "??? \xF8?????";
// What another program offers, and how the field holds it.
const std::string kOffered = "\xC3\xB1 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE6\x97\xA5";
// The composition, typed inside the Greek word (after its first letter).
const char* const kComposed = "\xE3\x81\xAB\xE3\x81\xBB";
constexpr int kComposedAt = 5;
const char* const kAsCommitted =
    "\xF1 \x0E\xCE\xA9\xE3\x81\xAB\xE3\x81\xBB\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\x0F "
    "\x0E\xE6\x97\xA5\x0F";
const std::string kPasted =
    "\xF1 \x0E\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\x0F \x0E\xE6\x97\xA5\x0F";

struct Child {
    std::string dir;
    std::string log;
    WINDOW dialog = nullptr;
    int step = 0;
    pid_t helper = 0; // xdotool or xclip, while it runs
    vkotest::Deadline patience{60};
};

Child& child()
{
    static Child c;
    return c;
}

void log_line(const std::string& line)
{
    vkotest::append_line(child().log, line);
}

std::string hex(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return out;
}

std::string field_text()
{
    char text[256] = {};
    vkok_vobj_get_title(vkok_win_get_ctl(child().dialog, 10), text, sizeof text);
    return text;
}

// Starts a helper program on the display without waiting for it: the program's loop goes on
// and answers what it asks (the clipboard's text). Its output goes to a file when one is named.
void start(const std::vector<std::string>& argv, const std::string& out = "")
{
    const pid_t pid = vkotest::fork_child();
    if (pid == 0) {
        const int to =
            open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (to >= 0)
            dup2(to, 1);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    child().helper = pid;
}

// Whether the helper started last has ended.
bool helper_done()
{
    if (child().helper <= 0)
        return true;
    int status = 0;
    if (waitpid(child().helper, &status, WNOHANG) == 0)
        return false;
    child().helper = 0;
    return true;
}

void type(const std::vector<std::string>& keys)
{
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "20"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    start(argv);
}

// Stays at this step until `done` holds (or the time is up, and the log tells): the tick
// comes again.
bool waiting(bool done)
{
    if (done || child().patience.passed())
        return false;
    --child().step;
    return true;
}

s_rct screen_rect_of(WINDOW ctl)
{
    s_rct r{};
    vkok_vobj_get_client_rect(ctl, &r);
    s_pnt corners[2] = {{r.top, r.left}, {r.bottom, r.right}};
    vkok_vobj_translate_points(ctl, NULL_WIN, corners, 2);
    return s_rct{corners[0].v, corners[0].h, corners[1].v, corners[1].h};
}

std::string rect_line(const char* what, WINDOW ctl)
{
    const s_rct r = screen_rect_of(ctl);
    return std::string(what) + " " + std::to_string(r.top) + " " + std::to_string(r.left) + " " +
           std::to_string(r.bottom) + " " + std::to_string(r.right);
}

// Dark pixels in a rectangle of a screenshot.
int ink(cairo_surface_t* shot, const s_rct& r)
{
    int dark = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x)
            dark += (vkotest::pixel(shot, x, y) & 0x808080u) == 0 ? 1 : 0;
    return dark;
}

int32_t dialog_handler(WINDOW win, EVENT* ev)
{
    if (ev->type != E_TIMER)
        return 0;
    const std::string shot = child().dir + "/shot.png";
    WINDOW field = vkok_win_get_ctl(win, 10);
    switch (++child().step) {
    case 1: // the field shown, with the keyboard: type
        if (waiting(vkotest::screen_shows(shot, [&](cairo_surface_t* image) {
                const s_rct r = screen_rect_of(field);
                return vkotest::pixel(image, r.right - 8, r.top + 8) == 0xFFFFFFu;
            })))
            break;
        vkok_scr_set_focus_vobj(field);
        type(std::vector<std::string>(std::begin(kTyped), std::end(kTyped)));
        break;
    case 2:
        if (waiting(helper_done() && field_text() == kTypedText))
            break;
        log_line("typed " + hex(field_text()));
        type({"BackSpace"});
        break;
    case 3:
        if (waiting(helper_done() && field_text() != kTypedText))
            break;
        log_line("backspace " + hex(field_text()));
        break;
    case 4: // the glyphs drawn: the screenshot once the field shows ink
        if (waiting(vkotest::screen_shows(shot, [&](cairo_surface_t* image) {
                return ink(image, screen_rect_of(field)) > 40;
            })))
            break;
        log_line(rect_line("field", field));
        log_line(rect_line("questions", vkok_win_get_ctl(win, 11)));
        // Another program offers UTF-8.
        vkotest::offer_with_xclip(std::getenv("DISPLAY"), kOffered);
        break;
    case 5:
        if (waiting(vkobase::display_clipboard_owned()))
            break;
        type({"ctrl+a", "ctrl+v"});
        break;
    case 6:
        if (waiting(helper_done() && field_text() == kPasted))
            break;
        log_line("pasted " + hex(field_text()));
        // The field's copy, read by another program.
        type({"ctrl+a", "ctrl+c"});
        break;
    case 7:
        if (waiting(helper_done()))
            break;
        start({"xclip", "-o", "-selection", "clipboard"}, child().dir + "/copied.txt");
        break;
    case 8: {
        if (waiting(helper_done()))
            break;
        log_line("copied " + hex(vkotest::read_lines(child().dir + "/copied.txt").empty()
                                     ? ""
                                     : vkotest::read_lines(child().dir + "/copied.txt")[0]));
        // An input method composes at the caret, inside the Greek word: what its callbacks
        // tell.
        vkok_ctl_set_text_sel(field, kComposedAt, kComposedAt);
        vkobase::display_preedit_draw(2, 0, 0, kComposed);
        break;
    }
    case 9:
        if (waiting(
                vkotest::screen_shows(child().dir + "/composing.png", [&](cairo_surface_t* image) {
                    return ink(image, screen_rect_of(field)) > 80;
                })))
            break;
        log_line("composing " + hex(field_text()));
        log_line(rect_line("reference", vkok_win_get_ctl(win, 12)));
        vkobase::display_preedit_done();
        vkov_app_destroy();
        break;
    default:
        break;
    }
    return 0;
}

int32_t task_handler(WINDOW, EVENT* ev)
{
    if (ev->type != E_CREATE)
        return 0;
    child().patience = vkotest::Deadline(60);
    s_win_def def[5] = {}; // the last one ends the list
    def[0].type = W_MODELESS;
    def[0].rct = kDialog;
    def[0].text = const_cast<char*>("Scripts");
    def[1].type = WC_EDIT;
    def[1].rct = kField;
    def[1].text = const_cast<char*>("");
    def[1].id = 10;
    def[2].type = WC_EDIT;
    def[2].rct = kQuestions;
    def[2].text = const_cast<char*>("");
    def[2].id = 11;
    def[3].type = WC_EDIT;
    def[3].rct = kReference;
    def[3].text = const_cast<char*>(kAsCommitted);
    def[3].id = 12;
    child().dialog = vkok_win_create_def(def, NULL_WIN, VKO_EVENT_MASK_ALL, dialog_handler, 0);
    vkov_vobj_set_title(vkok_win_get_ctl(child().dialog, 11), kAsQuestionMarks);
    vkov_timer_create(child().dialog, 100);
    return 0;
}

// ---- keys without an input method, and a composition in Latin letters ----------------------

// What the user types with no input method to compose with: é and ü from keys of their own,
// then 你 committed after a composition in Latin letters (pinyin), as the field then holds it.
const char* const kAccented[] = {"eacute", "udiaeresis"};
const char* const kCommit = "0x1004F60";
const std::string kAccentedText = "\xE9\xFC";
const std::string kPinyin = "ni";
const std::string kCommitted = "\xE9\xFC\x0E\xE4\xBD\xA0\x0F";

// The field (10) typed into and the fields that show, as the field's own text, what it shows
// while composing (12) and once the composition is committed (13).
int32_t accented_handler(WINDOW win, EVENT* ev)
{
    if (ev->type != E_TIMER)
        return 0;
    const std::string shot = child().dir + "/shot.png";
    WINDOW field = vkok_win_get_ctl(win, 10);
    switch (++child().step) {
    case 1:
        if (waiting(vkotest::screen_shows(shot, [&](cairo_surface_t* image) {
                const s_rct r = screen_rect_of(field);
                return vkotest::pixel(image, r.right - 8, r.top + 8) == 0xFFFFFFu;
            })))
            break;
        vkok_scr_set_focus_vobj(field);
        type(std::vector<std::string>(std::begin(kAccented), std::end(kAccented)));
        break;
    case 2:
        if (waiting(helper_done() && field_text() == kAccentedText))
            break;
        log_line("typed " + hex(field_text()));
        // An input method composes pinyin at the caret: what its callbacks tell.
        vkobase::display_preedit_draw(static_cast<int>(kPinyin.size()), 0, 0, kPinyin);
        break;
    case 3:
        if (waiting(vkotest::screen_shows(child().dir + "/composing.png",
                                          [&](cairo_surface_t* image) {
                                              return ink(image, screen_rect_of(field)) >=
                                                     ink(image, screen_rect_of(
                                                                    vkok_win_get_ctl(win, 12)));
                                          })))
            break;
        log_line(rect_line("field", field));
        log_line(rect_line("composed", vkok_win_get_ctl(win, 12)));
        log_line(rect_line("committed", vkok_win_get_ctl(win, 13)));
        // It commits: the composition ends, and the character chosen comes as a key.
        vkobase::display_preedit_done();
        type({kCommit});
        break;
    case 4:
        if (waiting(helper_done() && field_text() == kCommitted))
            break;
        log_line("committed " + hex(field_text()));
        break;
    case 5:
        if (waiting(vkotest::screen_shows(child().dir + "/after.png", [&](cairo_surface_t* image) {
                return ink(image, screen_rect_of(field)) > 20;
            })))
            break;
        vkov_app_destroy();
        break;
    default:
        break;
    }
    return 0;
}

int32_t accented_task(WINDOW, EVENT* ev)
{
    if (ev->type != E_CREATE)
        return 0;
    child().patience = vkotest::Deadline(60);
    s_win_def def[5] = {}; // the last one ends the list
    def[0].type = W_MODELESS;
    def[0].rct = kDialog;
    def[0].text = const_cast<char*>("Keys");
    def[1].type = WC_EDIT;
    def[1].rct = kField;
    def[1].text = const_cast<char*>("");
    def[1].id = 10;
    const std::string composed = kAccentedText + kPinyin;
    def[2].type = WC_EDIT;
    def[2].rct = kReference;
    def[2].text = const_cast<char*>(composed.c_str());
    def[2].id = 12;
    def[3].type = WC_EDIT;
    def[3].rct = kQuestions;
    def[3].text = const_cast<char*>(kCommitted.c_str());
    def[3].id = 13;
    child().dialog = vkok_win_create_def(def, NULL_WIN, VKO_EVENT_MASK_ALL, accented_handler, 0);
    vkov_timer_create(child().dialog, 100);
    return 0;
}

// A rectangle a log line names ("field 110 110 132 350").
s_rct logged_rect(const std::string& line, const std::string& name)
{
    s_rct r{};
    const std::string format = name + " %hd %hd %hd %hd";
    if (std::sscanf(line.c_str(), format.c_str(), &r.top, &r.left, &r.bottom, &r.right) != 4)
        ADD_FAILURE() << "no " << name << " in " << line;
    return r;
}

// How the field's pixels differ from those of another field of the same size: the pixels that
// differ, and the longest row of dark pixels that the other field lacks (an underline).
struct Difference {
    int pixels = 0;
    int longest_new_row = 0;
};

Difference compare(const vkotest::Shot& shot, const s_rct& field, const s_rct& other)
{
    Difference d;
    for (int y = 2; y < field.bottom - field.top - 2; ++y) {
        int run = 0;
        for (int x = 2; x < field.right - field.left - 2; ++x) {
            const std::uint32_t shown = shot.pixel(field.left + x, field.top + y);
            const bool differs = shown != shot.pixel(other.left + x, other.top + y);
            d.pixels += differs ? 1 : 0;
            run = differs && (shown & 0x808080u) == 0 ? run + 1 : 0;
            d.longest_new_row = std::max(d.longest_new_row, run);
        }
    }
    return d;
}

using EditScriptsX11 = vkotest::XvfbTest;

TEST_F(EditScriptsX11, KeysOfEveryScriptPasteAndCopyGoThroughTheField)
{
    if (vkotest::find_on_path("xdotool").empty() || vkotest::find_on_path("xclip").empty())
        GTEST_SKIP() << "xdotool and xclip type and offer the clipboard";
    Display* layout = nullptr;
    vkotest::map_layout(display(), std::vector<std::string>(std::begin(kTyped), std::end(kTyped)),
                        &layout);
    const std::unique_ptr<Display, int (*)(Display*)> keep_layout(layout, XCloseDisplay);
    ASSERT_NE(layout, nullptr);
    child().dir = dir();
    child().log = file("log.txt");
    ASSERT_EQ(vkotest::run_in_child(display(), task_handler), 0) << "the program ended by itself";

    const std::vector<std::string> lines = vkotest::read_lines(child().log);
    ASSERT_EQ(lines.size(), 8u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "typed " + hex(kTypedText)) << "every key as its character";
    EXPECT_EQ(lines[1], "backspace " + hex(kAfterBackspace)) << "one whole character taken";
    EXPECT_EQ(lines[4], "pasted " + hex(kPasted));
    EXPECT_EQ(lines[5], "copied " + hex(kOffered)) << "the field's copy is UTF-8";
    EXPECT_EQ(lines[6], "composing " + hex(kPasted)) << "a composition is not yet text";

    // The field draws glyphs: ink that is not what '?' in their place draw.
    s_rct field{}, questions{};
    ASSERT_EQ(std::sscanf(lines[2].c_str(), "field %hd %hd %hd %hd", &field.top, &field.left,
                          &field.bottom, &field.right),
              4);
    ASSERT_EQ(std::sscanf(lines[3].c_str(), "questions %hd %hd %hd %hd", &questions.top,
                          &questions.left, &questions.bottom, &questions.right),
              4);
    const vkotest::Shot shot(file("shot.png"));
    ASSERT_EQ(shot.status(), CAIRO_STATUS_SUCCESS);
    int differ = 0;
    for (int y = 2; y < field.bottom - field.top - 2; ++y)
        for (int x = 2; x < field.right - field.left - 2; ++x)
            differ += shot.pixel(field.left + x, field.top + y) !=
                              shot.pixel(questions.left + x, questions.top + y)
                          ? 1
                          : 0;
    EXPECT_GT(ink(shot.image(), field), 40);
    EXPECT_GT(differ, 40) << "the letters drew as '?'";

    // The composition shows at the caret, inside the Greek word, drawn as the characters
    // would be once committed (the field that shows them so), underlined.
    s_rct reference{};
    ASSERT_EQ(std::sscanf(lines[7].c_str(), "reference %hd %hd %hd %hd", &reference.top,
                          &reference.left, &reference.bottom, &reference.right),
              4);
    const vkotest::Shot composing(file("composing.png"));
    ASSERT_EQ(composing.status(), CAIRO_STATUS_SUCCESS);
    int differ_from_committed = 0, longest_new_row = 0;
    for (int y = 2; y < field.bottom - field.top - 2; ++y) {
        int run = 0;
        for (int x = 2; x < field.right - field.left - 2; ++x) {
            const std::uint32_t shown = composing.pixel(field.left + x, field.top + y);
            const bool differs = shown != composing.pixel(reference.left + x, reference.top + y);
            differ_from_committed += differs ? 1 : 0;
            run = differs && (shown & 0x808080u) == 0 ? run + 1 : 0;
            longest_new_row = std::max(longest_new_row, run);
        }
    }
    EXPECT_GE(longest_new_row, 16) << "no underline under the composition";
    // The underline and the caret aside, the field shows what the committed text shows.
    EXPECT_LT(differ_from_committed, longest_new_row + 40);
}

// With no input method running, keys of accented letters still type them: under Xlib's own
// method, asked for (XMODIFIERS=@im=none) or taken because the method named is not running. A
// composition in Latin letters shows at the caret, and once committed the field shows the
// character chosen alone: nothing of the composition stays.
TEST_F(EditScriptsX11, AccentedKeysAndALatinCompositionWithoutAnInputMethod)
{
    if (vkotest::find_on_path("xdotool").empty())
        GTEST_SKIP() << "xdotool types";
    Display* layout = nullptr;
    vkotest::map_layout(display(), {"eacute", "udiaeresis", kCommit}, &layout);
    const std::unique_ptr<Display, int (*)(Display*)> keep_layout(layout, XCloseDisplay);
    ASSERT_NE(layout, nullptr);
    for (const char* const modifiers : {"@im=none", "@im=ibus"}) {
        SCOPED_TRACE(modifiers);
        test_support::ScopedEnv named("XMODIFIERS");
        named.Set(modifiers);
        child() = Child{};
        child().dir = dir();
        child().log = file(std::string("log-") + (modifiers + 4) + ".txt");
        ASSERT_EQ(vkotest::run_in_child(display(), accented_task), 0);

        const std::vector<std::string> lines = vkotest::read_lines(child().log);
        ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0], "typed " + hex(kAccentedText)) << "é and ü typed as themselves";
        EXPECT_EQ(lines[4], "committed " + hex(kCommitted));
        const s_rct field = logged_rect(lines[1], "field");
        const vkotest::Shot composing(file("composing.png"));
        ASSERT_EQ(composing.status(), CAIRO_STATUS_SUCCESS);
        // The pinyin shows after the letters typed, drawn as they would be as text, underlined.
        const Difference drawn = compare(composing, field, logged_rect(lines[2], "composed"));
        EXPECT_GE(drawn.longest_new_row, 8) << "no underline under the composition";
        EXPECT_LT(drawn.pixels, drawn.longest_new_row + 40) << "the pinyin is not shown as typed";
        // Once committed, the field shows what the field that holds the same text shows (but
        // for its caret).
        const vkotest::Shot after(file("after.png"));
        ASSERT_EQ(after.status(), CAIRO_STATUS_SUCCESS);
        EXPECT_LT(compare(after, field, logged_rect(lines[3], "committed")).pixels, 40)
            << "the composition is still drawn after it was committed";
    }
}

} // namespace
