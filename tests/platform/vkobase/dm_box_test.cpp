// dm_box_test.cpp: the standard dialogs of the program's own look, each driven by synthetic
// input to each of its answers: buttons clicked, Enter, Escape and the close box; the string
// prompt's field and the drawing-tools choices; a dialog nobody answers is closed with its
// cancel answer. The test's hook gets each dialog as it opens and posts the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "face_text.h"
#include "ink_test_support.h"
#include "vkobase/ctl.h"
#include "vkobase/name_text.h"
#include "vkobase/surface_debug.h"
#include "vkobase/testing.h"
#include "vkobase/vkobase.h"

namespace {

// The input one dialog gets: a function of the dialog window.
std::function<void(WINDOW)> &script() {
    static std::function<void(WINDOW)> s;
    return s;
}
std::string &last_kind() {
    static std::string k;
    return k;
}

void hook(WINDOW dialog, const char *kind, void *) {
    last_kind() = kind;
    if (const char *dir = std::getenv("VKO_GALLERY_DIR")) {
        vkok_app_process_pending_events(); // drawn once before the picture
        vkov_debug_surface_write_png(dialog, (std::string(dir) + "/" + kind + ".png").c_str());
    }
    if (script())
        script()(dialog);
}

void post(WINDOW win, EVENT ev) {
    vkov_test_post_event(win, &ev);
}

void key(std::uint16_t ch, bool virt = false) {
    EVENT ev{};
    ev.type = E_CHAR;
    ev.v.chr.ch = ch;
    ev.v.chr.virt = virt ? 1 : 0;
    post(vkok_scr_get_focus_vobj(), ev);
}

// Buttons have the ids 1, 2, 3; the other controls 100 and on.
void click(WINDOW dialog, std::int16_t id) {
    WINDOW ctl = vkok_win_get_ctl(dialog, id);
    ASSERT_NE(ctl, nullptr) << "control " << id;
    EVENT ev{};
    ev.type = E_MOUSE_DOWN;
    ev.v.mouse.where = s_pnt{5, 5};
    post(ctl, ev);
    ev.type = E_MOUSE_UP;
    post(ctl, ev);
}

void close_box(WINDOW dialog) {
    EVENT ev{};
    ev.type = E_CLOSE;
    post(dialog, ev);
}

void enter(WINDOW) {
    key(13);
}
void escape(WINDOW) {
    key(27);
}

class DmBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        vkov_test_reset_all();
        vkov_dm_test_set_box_hook(hook, nullptr);
        script() = nullptr;
        last_kind().clear();
    }
    void TearDown() override {
        script() = nullptr;
        vkov_test_reset_all();
    }
    // Every dialog is gone once it answered.
    static void expect_no_dialog_left() {
        EXPECT_EQ(vkov_test_live_count(VKO_LIVE_WINDOW), 1) << "only the screen";
    }
};

std::int32_t ask(const char *b1, const char *b2, const char *b3, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const std::int32_t r = vkov_dm_post_ask(b1, b2, b3, format, args);
    va_end(args);
    return r;
}

void post_text(void (*post_fn)(const char *, va_list), const char *format, ...) {
    va_list args;
    va_start(args, format);
    post_fn(format, args);
    va_end(args);
}

TEST_F(DmBoxTest, AskAnswersEachButtonEnterEscapeAndTheCloseBox) {
    struct Buttons {
        const char *first, *second, *third;
    };
    const Buttons three{"Save", "Discard", "Cancel"};
    const Buttons two{"Save", "Discard", nullptr};
    // Cancel first: it is the default, and Escape answers it rather than the last button.
    const Buttons cancelFirst{"Cancel", "Delete All", nullptr};
    struct Case {
        const char *why;
        Buttons buttons;
        std::function<void(WINDOW)> input;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"the first button", three, [](WINDOW d) { click(d, 1); }, 0},
        {"the second button", three, [](WINDOW d) { click(d, 2); }, 1},
        {"the third button", three, [](WINDOW d) { click(d, 3); }, 2},
        {"Enter presses the first, the default", three, enter, 0},
        {"Escape presses Cancel, the last", three, escape, 2},
        {"the close box answers as Cancel", three, close_box, 2},
        {"Escape with two buttons and no Cancel: the last", two, escape, 1},
        {"Escape answers a Cancel that is not the last", cancelFirst, escape, 0},
        {"so does the close box", cancelFirst, close_box, 0},
        {"Enter the first, Cancel as the default", cancelFirst, enter, 0},
        {"the other button still answers", cancelFirst, [](WINDOW d) { click(d, 2); }, 1},
        {"nobody answers: closed with Cancel's answer", three, nullptr, 2},
        {"nobody answers a Cancel first: Cancel's answer", cancelFirst, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        script() = c.input;
        EXPECT_EQ(ask(c.buttons.first, c.buttons.second, c.buttons.third, "%s changed; save?", "Doc"),
                  c.answer);
        EXPECT_EQ(last_kind(), "ask");
        expect_no_dialog_left();
    }
    // A scripted answer still comes without a window.
    script() = [](WINDOW) { ADD_FAILURE() << "no window for a scripted answer"; };
    vkov_dm_test_push_answer(1, nullptr, 0);
    EXPECT_EQ(ask("Yes", "No", nullptr, "%s", "Sure?"), 1);
}

TEST_F(DmBoxTest, MessageBoxesCloseWithOkEnterOrEscape) {
    const std::function<void(WINDOW)> inputs[] = {[](WINDOW d) { click(d, 1); }, enter, escape,
                                                  close_box};
    for (const auto &input : inputs) {
        script() = input;
        post_text(vkov_dm_post_note, "%d entries found.", 12);
        EXPECT_EQ(last_kind(), "note");
        expect_no_dialog_left();
    }
    script() = enter;
    for (auto post_fn : {vkov_dm_post_message, vkov_dm_post_warning, vkov_dm_post_error}) {
        last_kind().clear();
        post_text(post_fn, "%s", "A message long enough to be wrapped onto a second line of the "
                                 "box, and a third one maybe, if the box is narrow enough.");
        EXPECT_FALSE(last_kind().empty());
        expect_no_dialog_left();
    }
    script() = enter;
    vkov_dm_post_about_box();
    EXPECT_EQ(last_kind(), "about_box");
    expect_no_dialog_left();
}

TEST_F(DmBoxTest, StringPromptAnswersTheTextOrNull) {
    struct Case {
        const char *why;
        const char *start;
        std::function<void(WINDOW)> input;
        const char *answer; // null: cancelled
    };
    const Case cases[] = {
        {"typed text and Enter", "", [](WINDOW) { key('a'); key('b'); key('c'); key(13); }, "abc"},
        {"the starting text kept with OK", "start", [](WINDOW d) { click(d, 1); }, "start"},
        {"Cancel", "start", [](WINDOW d) { click(d, 2); }, nullptr},
        {"Escape", "", [](WINDOW) { key('x'); key(27); }, nullptr},
        {"the text is cut to the buffer", "",
         [](WINDOW) { for (char ch : std::string("abcdefghij")) key(static_cast<std::uint16_t>(ch)); key(13); },
         "abcdefg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        script() = c.input;
        char buf[8] = {};
        std::strncpy(buf, c.start, sizeof buf - 1);
        char *r = vkov_dm_post_string_prompt("Name of the new folder:", buf, sizeof buf);
        if (c.answer == nullptr) {
            EXPECT_EQ(r, nullptr);
        } else {
            ASSERT_EQ(r, buf);
            EXPECT_STREQ(buf, c.answer);
        }
        expect_no_dialog_left();
    }
}

TEST_F(DmBoxTest, DrawingToolsChooserSetsTheChosenTools) {
    s_drawct tools{};
    vkov_app_get_default_ctools(&tools);
    tools.pen.width = 2;
    // Dashed line, shapes not filled, opaque text; then OK.
    script() = [](WINDOW d) {
        click(d, 103);
        click(d, 104);
        click(d, 105);
        click(d, 1);
    };
    ASSERT_TRUE(vkov_dm_post_ctools_sel(&tools, 1));
    EXPECT_EQ(tools.pen.width, 2);
    EXPECT_EQ(tools.pen.style, P_DASH);
    EXPECT_EQ(tools.brush.pat, PAT_HOLLOW);
    EXPECT_EQ(tools.opaque_text, TRUE);
    // Cancel changes nothing.
    const s_drawct before = tools;
    script() = [](WINDOW d) {
        click(d, 101);
        click(d, 2);
    };
    EXPECT_FALSE(vkov_dm_post_ctools_sel(&tools, 1));
    EXPECT_EQ(tools.pen.style, before.pen.style);
    EXPECT_EQ(tools.brush.pat, before.brush.pat);
    expect_no_dialog_left();
}

// The lines a message box shows, each with whether it is drawn whole: the ink of its text ends
// before its control's right edge.
struct BoxLine {
    std::string text;
    bool whole = false;
};

BOOLEAN read_line(WINDOW control, intptr_t data) {
    if (control->type != WC_TEXT)
        return TRUE;
    char text[1024] = {};
    vkok_vobj_get_title(control, text, sizeof text);
    std::int32_t width = 0, height = 0;
    vkov_debug_surface_size(control, &width, &height);
    // The background is what the column at the right edge shows most.
    std::map<std::uint32_t, int> edge;
    for (int y = 0; y < height; ++y)
        ++edge[vkov_debug_surface_pixel(control, width - 1, y)];
    const std::uint32_t back =
        std::max_element(edge.begin(), edge.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; })
            ->first;
    bool inked = false;
    for (int y = 0; y < height; ++y)
        for (int x = width - 2; x < width; ++x)
            inked = inked || vkov_debug_surface_pixel(control, x, y) != back;
    reinterpret_cast<std::vector<BoxLine> *>(data)->push_back(BoxLine{text, !inked});
    return TRUE;
}

TEST_F(DmBoxTest, AWordLongerThanALineIsBrokenOverLinesAndDrawnWhole) {
    std::string folders = "/srv";
    for (int i = 1; i <= 4; ++i)
        folders += "/Shared-Settings-Folder-of-the-Dictionary-Group-" + std::to_string(i);
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += "\xC3\xA9t\xC3\xA9";  // "été": two-byte characters
    // A letter and a combining mark that no font has: the mark's replacement takes room, so a
    // line could break before it (the first letter puts a line's end between the two).
    std::string combining = "a";
    for (int i = 0; i < 80; ++i)
        combining += "e\xE1\xAA\xB0";
    struct Case {
        const char *why;
        std::string word;
        bool at_slashes; // every line but the last ends in '/'
    };
    const Case cases[] = {
        {"a file's path breaks after its slashes", folders + "/BookMark.kq", true},
        {"a name without a slash breaks where the line is full", std::string(150, 'W'), false},
        {"a character of several bytes of a file's name is never split",
         vkobase::name_text::marked(accented), false},
        {"a letter and its combining mark are never split", vkobase::name_text::marked(combining),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<BoxLine> lines;
        script() = [&lines](WINDOW d) {
            vkok_app_process_pending_events(); // drawn once
            vkov_win_enum_wins(d, read_line, reinterpret_cast<intptr_t>(&lines), 0);
        };
        post_text(vkov_dm_post_warning, "Can't save it.\n%s: Permission denied.", c.word.c_str());
        ASSERT_GE(lines.size(), 4u) << "the word takes more than one line";
        std::string shown;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].text);
            EXPECT_TRUE(lines[i].whole) << "cut off at the right edge";
            EXPECT_FALSE(lines[i].text.empty());
            const std::string text = vkobase::name_text::unmarked(lines[i].text);
            ASSERT_FALSE(text.empty());
            EXPECT_NE(static_cast<unsigned char>(text[0]) & 0xC0u, 0x80u)
                << "begins inside a character";
            EXPECT_NE(text.rfind("\xE1\xAA\xB0", 0), 0u) << "begins with a combining mark";
            if (c.at_slashes && i >= 1 && i + 1 < lines.size()) {
                EXPECT_EQ(lines[i].text.back(), '/');
            }
            shown += lines[i].text;
        }
        // Every character is shown, in order; only the blanks where lines wrap are not drawn.
        std::string message =
            "Can't save it." + vkobase::name_text::unmarked(c.word) + ": Permission denied.";
        message.erase(std::remove(message.begin(), message.end(), ' '), message.end());
        shown = vkobase::name_text::unmarked(shown);
        shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
        EXPECT_EQ(shown, message);
    }
}

// The box of a message and its OK button, as laid out on the screen.
struct Laid {
    s_rct box{};
    s_rct ok{};
    std::vector<std::string> lines;
};

BOOLEAN read_text(WINDOW control, intptr_t data) {
    if (control->type == WC_TEXT) {
        char text[4096] = {};
        vkok_vobj_get_title(control, text, sizeof text);
        reinterpret_cast<Laid *>(data)->lines.push_back(vkobase::name_text::unmarked(text));
    }
    return TRUE;
}

Laid laid_out(const std::string &message) {
    Laid laid;
    script() = [&laid](WINDOW d) {
        vkok_vobj_get_outer_rect(d, &laid.box);
        WINDOW ok = vkok_win_get_ctl(d, 1);
        ASSERT_NE(ok, nullptr);
        vkok_vobj_get_outer_rect(ok, &laid.ok);
        vkov_win_enum_wins(d, read_text, reinterpret_cast<intptr_t>(&laid), 0);
    };
    post_text(vkov_dm_post_warning, "%s", message.c_str());
    return laid;
}

// A path far longer than the screen holds: shortened in its middle, the box and its OK
// button stay on the screen, the path's start and last folders are there, and the name of
// the file at fault is whole, on one line or broken over lines; a text with no path is cut
// after the last line that fits.
TEST_F(DmBoxTest, AMessageTallerThanTheScreenIsShortenedToFitIt) {
    s_rct screen{};
    vkok_vobj_get_client_rect(
        reinterpret_cast<WINDOW>(vkok_vobj_get_attr(NULL_WIN, VKO_ATTR_SCREEN_WINDOW)), &screen);
    std::string deep = "/home/user";
    while (deep.size() < 4000)
        deep += "/Folder-" + std::to_string(deep.size());
    const std::string last_folder = deep.substr(deep.rfind('/'));
    const std::string name = "TheDictionaryDescriptionAtFault.dct";
    const std::string long_name = std::string(300, 'N') + ".dct";
    struct Case {
        const char *why;
        std::string message;
        std::vector<std::string> shown; // each shown, in order, in the lines joined
    };
    const Case cases[] = {
        {"one deep path",
         "Cannot read " + deep + "/" + name + ": Permission denied.",
         {"Cannot read", "/home/user/Folder-", "\x85", last_folder + "/" + name + ":"}},
        {"the same path twice, as the data-file box names it",
         "The dictionary file " + deep + "/" + name + " is damaged.\n" + deep + "/" + name +
             ": its header is missing or damaged",
         {"/home/user/", last_folder + "/" + name + " is", "damaged.", "/home/user/",
          last_folder + "/" + name + ":"}},
        {"a file name longer than two lines stays whole",
         "Cannot read " + deep + "/" + long_name + ".",
         {"/home/user/", "/" + long_name + "."}},
        {"a text without a path", std::string(30000, 'x'), {"xxx\x85"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const Laid laid = laid_out(c.message);
        EXPECT_GE(laid.box.top, screen.top);
        EXPECT_LE(laid.box.bottom, screen.bottom);
        EXPECT_GT(laid.ok.bottom, laid.ok.top);
        EXPECT_LE(laid.box.top + laid.ok.bottom, screen.bottom) << "the OK button is on the screen";
        std::string joined;
        for (const std::string &line : laid.lines)
            joined += line;
        std::size_t at = 0;
        for (const std::string &part : c.shown) {
            const std::size_t found = joined.find(part, at);
            EXPECT_NE(found, std::string::npos) << part;
            if (found != std::string::npos)
                at = found + part.size();
        }
    }
}

// A deep path, "…" in its middle: its first line ends with the "…" (its start is measured to
// leave room for it), whatever script the path is in; a path with blanks is shortened as one
// path, its start and its file's name kept, and the message is whole after it.
TEST_F(DmBoxTest, AShortenedPathsFirstLineEndsWithTheEllipsis)
{
    const auto deep = [](const std::string& folder) {
        std::string path = "/home/user";
        while (path.size() < 4000)
            path += "/" + folder + std::to_string(path.size());
        return path;
    };
    struct Case {
        const char* why;
        std::string path;
        bool first_line_ends_with_ellipsis; // a path with blanks breaks at its blanks
    };
    const Case cases[] = {
        {"an ASCII path", deep("Folder-"), true},
        {"a path in another script",
         deep("B\xC3\xBC"
              "cher-"),
         true},
        {"a path with blanks", deep("My Folder "), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string file = c.path + "/Name.dct";
        const Laid laid =
            laid_out("Cannot read " + vkobase::name_text::marked(file) + ": Permission denied.");
        std::string joined;
        std::size_t shortened = 0;
        for (const std::string& line : laid.lines) {
            joined += line + " ";
            shortened += line.find('\x85') != std::string::npos;
            if (line.rfind("/home/user/", 0) == 0 && c.first_line_ends_with_ellipsis) {
                EXPECT_EQ(line.back(), '\x85') << line;
            }
        }
        EXPECT_EQ(shortened, 1u) << joined;
        const std::string last_folder = c.path.substr(c.path.rfind('/') + 1);
        EXPECT_NE(joined.find(last_folder.substr(last_folder.rfind(' ') + 1) + "/Name.dct: "),
                  std::string::npos)
            << joined;
        EXPECT_NE(joined.find("Permission denied."), std::string::npos) << joined;
    }
}

// In a message taller than the screen, only a path longer than four lines is shortened: a
// path of two lines, or of more than three, stays whole, even while the message is still too
// tall and is cut at its end.
TEST_F(DmBoxTest, ATallMessageKeepsPathsOfFourLinesOrLessWhole)
{
    std::string deep = "/home/user";
    while (deep.size() < 4000)
        deep += "/Folder-" + std::to_string(deep.size());
    const auto path_of = [](int folders) {
        std::string path = "/srv";
        for (int i = 0; i < folders; ++i)
            path += "/" + std::string(30, static_cast<char>('a' + i));
        return path + "/name.dct";
    };
    struct Case {
        const char* why;
        std::string path;
    };
    const Case cases[] = {{"two lines", path_of(2)}, {"over three lines", path_of(4)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Laid laid = laid_out("Cannot read " + deep + "/Name.dct.\nAlso " + c.path +
                                   " is there.\n" + std::string(30000, 'x'));
        std::string joined;
        for (const std::string& line : laid.lines)
            joined += line;
        EXPECT_NE(joined.find("Also" + c.path + " is"), std::string::npos) << joined.substr(0, 800);
        EXPECT_EQ(laid.lines.back().back(), '\x85') << "the x's are cut";
    }
}

struct DrawnLine {
    std::string text;
    vkotest::Ink ink;
    std::uint32_t back = 0; // the colour behind the text
};

BOOLEAN read_drawn_line(WINDOW control, intptr_t data)
{
    if (control->type != WC_TEXT)
        return TRUE;
    DrawnLine line;
    char text[1024] = {};
    vkok_vobj_get_title(control, text, sizeof text);
    line.text = text;
    std::int32_t width = 0, height = 0;
    vkov_debug_surface_size(control, &width, &height);
    line.ink = vkotest::control_ink(control);
    line.back = vkov_debug_surface_pixel(control, width - 1, 0);
    reinterpret_cast<std::vector<DrawnLine>*>(data)->push_back(line);
    return TRUE;
}

// A name is drawn whole in a box, as its characters: one holding the hot-key marks of the
// program's labels, '~' and '&', ASCII or not, with the code page's text after it, and a
// letter with a combining accent as the one accented letter. Its line has the ink of the
// name as the font layer draws it, each character as it is.
TEST_F(DmBoxTest, NamesAreDrawnWholeAsTheirCharacters)
{
    struct Case {
        std::string name;
        std::string drawn_as; // the same characters, spelt as the font would draw them
    };
    const Case cases[] = {
        {"/tmp/R&D~1", "/tmp/R&D~1"},
        {"/tmp/R&D~1/B\xC3\xBC"
         "cher",
         "/tmp/R&D~1/B\xC3\xBC"
         "cher"},
        {"~/dictionaries/mine.cmp", "~/dictionaries/mine.cmp"},
        {"/srv/cafe\xCC\x81", "/srv/caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DrawnLine> lines;
        script() = [&lines](WINDOW d) {
            vkok_app_process_pending_events(); // drawn once
            vkov_win_enum_wins(d, read_drawn_line, reinterpret_cast<intptr_t>(&lines), 0);
        };
        const std::string marked = vkobase::name_text::marked(c.name);
        post_text(vkov_dm_post_warning, "Cannot read:\n%s \x85", marked.c_str());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].text, marked + " \x85");
        EXPECT_GT(lines[1].ink.width, 0);
        EXPECT_TRUE(lines[1].ink ==
                    vkotest::drawn_ink({vkobase::name_text::marked(c.drawn_as) + " \x85"},
                                       lines[1].back, 400, 30))
            << "the line's ink is not the whole name's";
    }
}

// The ink of UTF-8 drawn straight by cairo in an installed face (its first file fontconfig
// matches for family), at the box's size and with the library's font options, black on back.
vkotest::Ink face_ink(const std::string& utf8, const char* family, std::uint32_t back)
{
    cairo_surface_t* image = vkotest::face_text_image(utf8, family, back);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const vkotest::Ink ink = vkotest::ink_of(400, 40, [&](int x, int y) {
        std::uint32_t argb = 0;
        std::memcpy(&argb, data + y * stride + x * 4, 4);
        return argb;
    });
    cairo_surface_destroy(image);
    return ink;
}

// Names in scripts the box's face lacks, or written right to left, are drawn as their
// characters in order: Hebrew (the box's face has it) turned round, Arabic in a face that has
// it, its letters joined and turned round, and an emoji in a face that has it. Each line has
// the ink of the characters, in the order the eye reads them from the left, drawn straight in
// that face.
TEST_F(DmBoxTest, NamesInOtherScriptsAreDrawnInOrderInAFaceThatHasThem)
{
    struct Case {
        const char* why;
        std::string name;
        std::string drawn; // from the left, in the forms drawn
        const char* face;
    };
    const Case cases[] = {
        {"Hebrew, right to left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
         "\xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9", "Liberation Sans:regular"},
        {"Arabic, joined, right to left, in another face", "\xD9\x83\xD8\xAA\xD8\xA8",
         "\xEF\xBA\x90\xEF\xBA\x98\xEF\xBB\x9B", "DejaVu Sans:regular"},
        {"an emoji in another face", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "DejaVu Sans:regular"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<DrawnLine> lines;
        script() = [&lines](WINDOW d) {
            vkok_app_process_pending_events(); // drawn once
            vkov_win_enum_wins(d, read_drawn_line, reinterpret_cast<intptr_t>(&lines), 0);
        };
        post_text(vkov_dm_post_warning, "Cannot read:\n%s",
                  vkobase::name_text::marked(c.name).c_str());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_GT(lines[1].ink.width, 0);
        EXPECT_TRUE(lines[1].ink == face_ink(c.drawn, c.face, lines[1].back))
            << "the line's ink (" << lines[1].ink.width << " pixels wide) is not the name's";
    }
}

} // namespace
