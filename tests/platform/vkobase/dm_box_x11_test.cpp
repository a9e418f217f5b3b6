// dm_box_x11_test.cpp: a message box takes the keyboard when it appears, with no window manager
// to give it: under a private Xvfb, with the pointer resting over the main window, Return typed
// through the XTest extension closes the box. Keys typed before the box appeared (a word and
// Return typed ahead, the box opened by its first letter) do not answer it, nor does a key
// that comes to a box that ends the program before the program knows when it was shown. File
// names in other scripts are drawn as their characters.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "face_text.h"
#include "vkobase/name_text.h"
#include "vkobase/vkobase.h"
#include "xtest_hand.h"
#include "xvfb_fixture.h"

namespace {

constexpr s_rct kMainRect{100, 100, 400, 500};

struct Child {
    std::string log;
    WINDOW main = nullptr;
    int ticks = 0;
    bool box_open = false;
    // How long a box may stay open while Return is typed at it, from the first tick.
    vkotest::Deadline give_up{60};
};

Child &child() {
    static Child c;
    return c;
}

void note(const char *format, ...) {
    va_list args;
    va_start(args, format);
    vkov_dm_post_note(format, args);
    va_end(args);
}

// The first tick rests the pointer on the main window, away from the box, and opens the box;
// the ticks that come while it is open type Return. A box still open at the deadline ends the
// program.
int32_t main_handler(WINDOW, EVENT *ev) {
    Child &c = child();
    if (ev->type != E_TIMER)
        return 0;
    ++c.ticks;
    if (c.ticks == 1) {
        c.give_up = vkotest::Deadline(60);
        vkotest::XTestHand().move(kMainRect.left + 10, kMainRect.top + 10);
        c.box_open = true;
        note("%s", "No Entries Found!");
        c.box_open = false;
        vkotest::append_line(c.log, "closed at tick " + std::to_string(c.ticks));
        vkov_app_destroy();
    } else if (c.box_open && !c.give_up.passed()) {
        vkotest::XTestHand().key(XK_Return);
    } else if (c.give_up.passed()) {
        vkotest::append_line(c.log, "still open");
        _exit(3);
    }
    return 0;
}

int32_t task_handler(WINDOW, EVENT *ev) {
    if (ev->type == E_CREATE) {
        child().main = vkok_win_create(W_DOC, &kMainRect, "Main", 0, NULL_WIN, 0,
                                       VKO_EVENT_MASK_ALL, main_handler, 0);
        vkov_timer_create(child().main, 200);
    }
    return 0;
}

// Counts a tick of the main window; the first starts the time the test may take, and a tick
// past it ends the program, telling whether the box was still open.
void count_tick(bool box_open) {
    Child &c = child();
    if (++c.ticks == 1)
        c.give_up = vkotest::Deadline(60);
    else if (c.give_up.passed()) {
        vkotest::append_line(c.log, box_open ? "still open" : "never opened");
        _exit(3);
    }
}

// Types a word and Return over the main window; its first letter opens the box, the rest is
// typed while the program works on that letter. Once the box holds the keyboard (the program has read
// everything typed before), a Return typed then closes it.
struct TypedAhead {
    bool box_open = false;
    bool answered = false;
};

int32_t typed_ahead_handler(WINDOW, EVENT *ev) {
    Child &c = child();
    static TypedAhead t;
    if (ev->type == E_CHAR && ev->v.chr.ch == 'h' && !ev->v.chr.virt && !t.box_open) {
        // The rest of the word reaches the server while the program is busy with the first
        // letter, before the box is shown.
        vkotest::XTestHand hand;
        for (KeySym key : {XK_o, XK_u, XK_s, XK_e, XK_Return})
            hand.key(key);
        t.box_open = true;
        note("%s", "The dictionary file data/demo.ndx is damaged. TavlinCD must close.");
        t.box_open = false;
        vkotest::append_line(c.log, t.answered ? "closed by the Return typed to it"
                                               : "closed by the keys typed ahead");
        vkov_app_destroy();
        return 0;
    }
    if (ev->type != E_TIMER)
        return 0;
    count_tick(t.box_open);
    if (c.ticks == 1) {
        vkotest::XTestHand hand;
        hand.move(kMainRect.left + 10, kMainRect.top + 10);
        hand.key(XK_h);
    } else if (t.box_open && !t.answered) {
        Display *dpy = XOpenDisplay(nullptr);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy, &focus, &revert);
        XCloseDisplay(dpy);
        if (focus > PointerRoot) {
            t.answered = true;
            vkotest::XTestHand().key(XK_Return);
        }
    }
    return 0;
}

int32_t typed_ahead_task(WINDOW, EVENT *ev) {
    if (ev->type == E_CREATE) {
        child().main = vkok_win_create(W_DOC, &kMainRect, "Main", 0, NULL_WIN, 0,
                                       VKO_EVENT_MASK_ALL, typed_ahead_handler, 0);
        vkov_timer_create(child().main, 100);
    }
    return 0;
}

// A box that comes unprompted, and a Return that reaches the program after the server showed
// the box but before the program learnt the server's time of the showing (which it asks for
// once it reads that the box is shown): the key is not the box's answer. To put the key just
// there, the main window is resized before the box opens; the program reads that resize in
// the box's loop, after it asked the server to show the box, and its handler here waits until
// the server shows the box, then types Return: the key comes after the box's map notice and
// before the answer that carries the time. A Return typed once the box has been up a second
// answers it.
struct EarlyKey {
    enum Phase { kBefore, kResized, kTyped } phase = kBefore;
    bool box_open = false;
    vkotest::Deadline answer_at{0};
    bool answered = false;
};

EarlyKey &early() {
    static EarlyKey e;
    return e;
}

// The viewable top-level window of the server titled name, 0 when there is none.
Window shown_window(Display *dpy, const char *name) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes a{};
        char *title = nullptr;
        if (XGetWindowAttributes(dpy, children[i], &a) != 0 && a.map_state == IsViewable &&
            XFetchName(dpy, children[i], &title) != 0 && title != nullptr &&
            std::string(title) == name)
            found = children[i];
        if (title != nullptr)
            XFree(title);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

int32_t early_key_handler(WINDOW, EVENT *ev) {
    Child &c = child();
    EarlyKey &e = early();
    if (ev->type == E_SIZE && e.phase == EarlyKey::kResized) {
        e.phase = EarlyKey::kTyped;
        Display *dpy = XOpenDisplay(nullptr);
        const bool shown =
            vkotest::wait_until([dpy] { return shown_window(dpy, "Note") != 0; }, 30, 1);
        XCloseDisplay(dpy);
        if (!shown) {
            vkotest::append_line(c.log, "the box was not shown while the resize was read");
            _exit(3);
        }
        vkotest::XTestHand().key(XK_Return);
        e.answer_at = vkotest::Deadline(2);
        return 0;
    }
    if (ev->type != E_TIMER)
        return 0;
    count_tick(e.box_open);
    if (c.ticks == 1) {
        vkotest::XTestHand().move(kMainRect.left + 10, kMainRect.top + 10);
        vkov_dm_next_box_unprompted();
        Display *dpy = XOpenDisplay(nullptr);
        const Window main = shown_window(dpy, "Main");
        XResizeWindow(dpy, main, kMainRect.right - kMainRect.left + 20,
                      kMainRect.bottom - kMainRect.top);
        XSync(dpy, False);
        XCloseDisplay(dpy);
        e.phase = EarlyKey::kResized;
        e.box_open = true;
        note("%s", "The dictionary file data/demo.ndx is damaged. TavlinCD must close.");
        e.box_open = false;
        vkotest::append_line(c.log, e.answered ? "closed by the Return typed a second later"
                             : e.phase == EarlyKey::kTyped ? "closed by the Return typed as it was shown"
                                                           : "closed before the Return");
        vkov_app_destroy();
    } else if (e.box_open && e.phase == EarlyKey::kTyped && !e.answered && e.answer_at.passed()) {
        e.answered = true;
        vkotest::XTestHand().key(XK_Return);
    }
    return 0;
}

using DmBoxX11 = vkotest::XvfbTest;

TEST_F(DmBoxX11, MessageBoxTakesTheKeyboardAndReturnClosesIt) {
    child().log = file("log.txt");
    EXPECT_EQ(vkotest::run_in_child(display(), task_handler), 0);
    const std::vector<std::string> lines = vkotest::read_lines(child().log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("closed"), std::string::npos) << lines[0];
}

} // namespace

namespace {

TEST_F(DmBoxX11, KeysTypedBeforeTheBoxAppearedDoNotAnswerIt) {
    child().log = file("log.txt");
    EXPECT_EQ(vkotest::run_in_child(display(), typed_ahead_task), 0);
    const std::vector<std::string> lines = vkotest::read_lines(child().log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "closed by the Return typed to it");
}

} // namespace

namespace {

TEST_F(DmBoxX11, AKeyBeforeTheBoxThatEndsTheProgramKnowsItIsShownDoesNotAnswerIt) {
    child().log = file("log.txt");
    EXPECT_EQ(vkotest::run_main_window_in_child(display(), kMainRect, early_key_handler, 100), 0);
    const std::vector<std::string> lines = vkotest::read_lines(child().log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "closed by the Return typed a second later");
}

} // namespace

namespace {

// A box that names files in other scripts: its screenshot is taken while it is up, and the
// place of its client area on the screen logged, before Return closes it.
struct NamesBox {
    std::string shot;
    bool open = false;
    bool taken = false;
};

NamesBox &names_box() {
    static NamesBox b;
    return b;
}

// The names, one a line: a folder with a Latin letter, a Greek word, a CJK word (which no
// face the tests install has glyphs for) and a name that is not UTF-8.
const char *const kNames[] = {"/home/user/B\303\274cher", "\xCE\x92\xCE\xB9\xCE\xB2\xCE\xBB\xCE\xAF\xCE\xB1",
                              "\xE6\x9B\xB8\xE7\xB1\x8D", "caf\xE9"};

int32_t names_handler(WINDOW, EVENT *ev) {
    Child &c = child();
    NamesBox &b = names_box();
    if (ev->type != E_TIMER)
        return 0;
    count_tick(b.open);
    if (c.ticks == 1) {
        vkotest::XTestHand().move(kMainRect.left + 10, kMainRect.top + 10);
        std::string text;
        for (const char *name : kNames)
            text += (text.empty() ? "" : "\n") + vkobase::name_text::marked(name);
        b.open = true;
        note("%s", text.c_str());
        b.open = false;
        vkov_app_destroy();
    } else if (b.open && !b.taken) {
        Display *dpy = XOpenDisplay(nullptr);
        const Window box = shown_window(dpy, "Note");
        int x = 0, y = 0;
        Window child_window = 0;
        if (box != 0)
            XTranslateCoordinates(dpy, box, DefaultRootWindow(dpy), 0, 0, &x, &y, &child_window);
        XCloseDisplay(dpy);
        if (box == 0)
            return 0;
        b.taken = true;
        vkok_app_process_pending_events(); // the box is drawn before the picture
        if (vkov_display_screenshot(b.shot.c_str()))
            vkotest::append_line(c.log, std::to_string(x) + " " + std::to_string(y));
        vkotest::XTestHand().key(XK_Return);
    }
    return 0;
}

// Which pixels of a picture are ink: darker than half the background's brightness, in the
// rectangle given, cut to the ink's bounds.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> dark;
    bool operator==(const Ink &) const = default;
};

int brightness(std::uint32_t argb) {
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

Ink ink_of(cairo_surface_t *image, int left, int top, int right, int bottom) {
    const int back = brightness(vkotest::pixel(image, right - 1, top));
    int x0 = right, y0 = bottom, x1 = left - 1, y1 = top - 1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (brightness(vkotest::pixel(image, x, y)) * 2 < back) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Ink ink;
    if (x1 < x0)
        return ink;
    ink.width = x1 - x0 + 1;
    ink.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            ink.dark.push_back(brightness(vkotest::pixel(image, x, y)) * 2 < back);
    return ink;
}

// The ink of text drawn straight by cairo in a face (by default the box's font, Liberation
// Sans, 10 points on a 96 dpi screen, with the hinting the library asks for), black on the
// background colour.
Ink reference_ink(const std::string &utf8, std::uint32_t back,
                  const char *face = "Liberation Sans:regular") {
    cairo_surface_t *image = vkotest::face_text_image(utf8, face, back);
    Ink ink = ink_of(image, 0, 0, 400, 40);
    cairo_surface_destroy(image);
    return ink;
}

// Each line of the box shows its name as the font draws the name's characters: the Latin
// and Greek letters themselves, the CJK characters in the installed face that has them (the
// box's face has none), and the byte of the name that is not UTF-8 written out.
TEST_F(DmBoxX11, FileNamesInOtherScriptsAreDrawnAsTheirCharacters) {
    child().log = file("log.txt");
    names_box().shot = file("box.png");
    EXPECT_EQ(vkotest::run_main_window_in_child(display(), kMainRect, names_handler, 100), 0);
    const std::vector<std::string> lines = vkotest::read_lines(child().log);
    ASSERT_EQ(lines.size(), 1u) << "the box was not seen";
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "%d %d", &x, &y), 2);
    const vkotest::Shot shot(file("box.png"));
    ASSERT_EQ(shot.status(), CAIRO_STATUS_SUCCESS);
    // The text starts right of the icon, 12 pixels from the top, 18 pixels a line.
    const int left = x + 12 + 32 + 4, right = x + 380 - 12;
    const std::uint32_t back = shot.pixel(right - 1, y + 14);
    struct Line {
        const char *text;
        const char *face;
    };
    const Line expected[] = {
        {"/home/user/B\u00FCcher", "Liberation Sans:regular"},
        {"\u0392\u03B9\u03B2\u03BB\u03AF\u03B1", "Liberation Sans:regular"},
        {"\u66F8\u7C4D", "IPAGothic:regular"},
        {"caf\\xE9", "Liberation Sans:regular"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].text);
        const int top = y + 12 + 18 * i;
        const Ink drawn = ink_of(shot.image(), left, top, right, top + 18);
        const Ink wanted = reference_ink(expected[i].text, back, expected[i].face);
        EXPECT_GT(wanted.width, 0);
        EXPECT_EQ(drawn.width, wanted.width);
        EXPECT_EQ(drawn.height, wanted.height);
        EXPECT_TRUE(drawn == wanted) << "the line's pixels differ from the words drawn by cairo";
    }
    // The faces cairo and fontconfig keep for the words drawn here are given back.
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace
