// word_wheel_x11_test.cpp: the Basic page's type-ahead as a user meets it, on a private Xvfb
// without a window manager and under openbox. A script inside the program (one step per timer
// tick) chooses a search type, has another process type a text into the field through XTest
// (its keys come while the program fills the list for the keys before them), logs the line
// the list then selects and the status bar (and for some rows what the list's pixels show of
// the selected line and the one after it), presses Return or clicks a line of the list, and
// logs the field, the hits and the entry shown; the test compares the log.
// gtest and the program's headers first: Xlib's macros (None, Bool) would break them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/display/entry_painter.h"
#include "app/pages/search_notebook.h"
#include "app/display/kq_list_box.h"
#include "app/pages/search_page_win.h"
#include "app/shell/kq_app.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/splash_win.h"
#include "frm/controls/nctrls.h"
#include "frm/views/cpicture.h"
#include "ruk/static/vkoruk.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"
#include "vkobase/vkobase.h"
#include "../../../platform/vkobase/src/core_internal.h"
#include "../../../platform/vkobase/src/display_internal.h"
#include "../../platform/vkobase/wm_test_support.h"
#include "action_taken_in.h"
#include "scripted_app.h"
#include "../../platform/vkobase/xtest_hand.h"
#include "../../support/temp_dir.h"
#include "../support/script_steps.h"

#include <X11/keysym.h>

namespace {

// The first of a run of words that the index files as equal to "qux" (hyphens are skipped
// there): it sorts before the rest of the run, and "qu'x", the line that matches "qux" as
// typed, after all of them.
const std::string kFirstOfRun = "q" + std::string(22, '-') + "ux";

// A text typed under a search type, and what the user then sees.
struct Row {
    int type;            // position in the chooser: 0 entry word, 1 defining text, 2 etymology
    const char* typed;
    bool paced = false;  // keys 20 to 25 ms apart, as a user types; else as fast as XTest takes them
    bool looked = false; // what the list's pixels show of the selected line and the one after it
    const char* chosen = nullptr;  // a line clicked in the list after the typing, instead of Return
};
const Row kRows[] = {
    {0, "eleph"},
    {0, "mice"},
    {1, "pachy"},
    {0, "Cat"},
    {2, "latin"},
    {0, "oclock"},
    {0, "qux"},
    {0, "el?gant"},
    // Words the index holds that differ only in an apostrophe, each typed in full.
    {0, "set", true, true},
    {0, "set'", true, true},
    {0, "se't", true, true},
    {0, "o'clock", true, true},
    {0, "oclock", true},
    // Two lines one letter short of the typed text, in an index that keeps case: the last.
    {2, "catx", true},
    // A word chosen in the list while the field holds a wildcard.
    {0, "el?g", true, false, "elegant"},
};

struct Script : tavlintest::ScriptSteps {
    std::size_t row = 0;
    pid_t typist = -1;
};

Script& script()
{
    static Script s;
    return s;
}

void Log(const std::string& line) { script().Log(line); }
void Next(int step) { script().Next(step); }
bool Patient() { return script().Patient(); }
bool TakenIn() { return script().TakenIn(); }
void Acted() { script().Acted(); }

MainRefWin* Main()
{
    const auto& windows = KQedApp::Instance()->GetWindowList();
    return windows.empty() ? nullptr : dynamic_cast<MainRefWin*>(windows[0]);
}

SearchPageWin* Page() { return Main()->GetFrontPage(); }

Window XWin(FRM_CWindow* window)
{
    return window != nullptr ? static_cast<Window>(vkobase::display_xwindow_of(window->GetVKOWindow())) : 0;
}

template <class W> bool Ready(W* window) { return vkotest::shown_and_framed(script().probe, XWin(window), script().wm); }

s_pnt CentreOf(const FRM_CView* view)
{
    const s_rct r = static_cast<s_rct>(view->GetGlobalFrame());
    s_pnt at{static_cast<std::int16_t>((r.top + r.bottom) / 2), static_cast<std::int16_t>((r.left + r.right) / 2)};
    vkok_vobj_translate_points(view->GetCWindow()->GetVKOWindow(), nullptr, &at, 1);
    return at;
}

bool Within(WINDOW win, WINDOW outer)
{
    for (; win != nullptr; win = win->parent)
        if (win == outer)
            return true;
    return false;
}

// Whether the search field has the keys, clicked (again once a click was taken in and it
// has not) until it has.
bool FieldTakesKeys()
{
    const auto has = [] { return Within(vkok_scr_get_focus_vobj(), Page()->GetField()->GetVKOWindow()); };
    if (has())
        return true;
    if (script().acted && !TakenIn())
        return false;
    if (has())
        return true;
    const s_pnt at = CentreOf(Page()->GetField());
    vkotest::XTestHand().click(at.h, at.v);
    Acted();
    return false;
}

// The splash closed with a click and the main window shown; true once so.
bool Started()
{
    SplashWin* splash = KQedApp::Instance()->GetSplash();
    if (splash != nullptr) {
        if (Ready(splash) && (!script().acted || TakenIn())) {
            const s_pnt at = CentreOf(splash->GetPicture());
            vkotest::XTestHand().click(at.h, at.v);
            Acted();
        }
        return false;
    }
    return Main() != nullptr && Ready(Main());
}

// text typed by a process of its own, key after key as fast as XTest takes them, or paced 20
// to 25 ms apart (the server spaces them out): the program reads them as they come, while it
// fills the list for the ones before.
pid_t Type(const std::string& text, bool paced)
{
    const pid_t pid = vkotest::fork_child();
    if (pid != 0)
        return pid;
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr)
        _exit(1);
    const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool shifted = c == '?' || (c >= 'A' && c <= 'Z');
        const KeySym sym = c == '?'                  ? XK_question
                           : c >= 'A' && c <= 'Z' ? static_cast<KeySym>(c - 'A' + 'a')
                                                  : static_cast<KeySym>(static_cast<unsigned char>(c));
        const unsigned long gap = paced && i > 0 ? 20 + (i * 3) % 6 : CurrentTime;
        if (shifted)
            XTestFakeKeyEvent(dpy, shift, True, gap);
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), True, shifted ? CurrentTime : gap);
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
    }
    XSync(dpy, False);
    XCloseDisplay(dpy);
    _exit(0);
}

// The hit list's text area on the screen, and the height of one of its lines.
struct ListArea {
    int top = 0, left = 0, bottom = 0, right = 0;
    int lineHeight = 0;
};

ListArea TextArea()
{
    const TXEDIT tx = Page()->GetHitList()->GetVKOTextEdit();
    const WINDOW window = vko_tx_get_win(tx);
    s_rct view{};
    vko_tx_get_view(tx, &view);
    s_pnt corners[2] = {};
    corners[0].v = view.top;
    corners[0].h = view.left;
    corners[1].v = view.bottom;
    corners[1].h = view.right;
    vkok_vobj_translate_points(window, nullptr, corners, 2);
    ListArea area;
    area.top = corners[0].v;
    area.left = corners[0].h;
    area.bottom = corners[1].v;
    area.right = corners[1].h;
    // A line is as tall as the text edit's font: its ascent, descent and leading.
    if (FONT_OBJ font = vko_tx_get_font(tx)) {
        vko_dwin_set_font(window, font);
        vko_font_destroy(font);
    }
    std::int32_t leading = 0, ascent = 0, descent = 0;
    vko_dwin_get_font_metrics(window, &leading, &ascent, &descent);
    area.lineHeight = ascent + descent + leading;
    return area;
}

// What the list's pixels show of the selected line and the line after it. The selected line
// is drawn inverted: a band about as tall as a line, most of whose pixels across the word are
// not the list's background. The line after it must lie whole inside the text area, with its
// word drawn.
std::string LookAtSelection()
{
    const ListArea area = TextArea();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0 || area.lineHeight <= 0)
        return "no list to look at";
    Display* dpy = script().probe;
    XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), area.left, area.top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return "the list's pixels cannot be read";
    std::map<unsigned long, int> counts;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ++counts[XGetPixel(image, x, y)];
    unsigned long background = 0;
    int most = -1;
    for (const auto& [pixel, count] : counts)
        if (count > most) {
            most = count;
            background = pixel;
        }
    // A row of the band: from its first pixel that is not background to its last, most are not.
    std::vector<bool> inked(static_cast<std::size_t>(height)), banded(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        int first = -1, last = -1, ink = 0;
        for (int x = 0; x < width; ++x)
            if (XGetPixel(image, x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                ++ink;
            }
        inked[static_cast<std::size_t>(y)] = ink > 0;
        banded[static_cast<std::size_t>(y)] = last - first >= 8 && ink * 10 >= (last - first + 1) * 7;
    }
    XDestroyImage(image);
    // The tallest run of band rows.
    int bandTop = -1, bandRows = 0;
    for (int y = 0; y < height;) {
        int end = y;
        while (end < height && banded[static_cast<std::size_t>(end)])
            ++end;
        if (end - y > bandRows) {
            bandRows = end - y;
            bandTop = y;
        }
        y = end + 1;
    }
    if (bandRows < area.lineHeight * 2 / 3)
        return "no selected line drawn";
    const int bandBottom = bandTop + bandRows;
    KQListBox* list = Page()->GetHitList();
    if (list->GetSelectedIndex() + 1 >= list->GetCount())
        return "the selected line, the last of the list";
    const int nextBottom = bandBottom + area.lineHeight;
    if (nextBottom > height)
        return "the selected line at rows " + std::to_string(bandTop) + " to " + std::to_string(bandBottom) + " of " +
               std::to_string(height) + ", the line after it cut off";
    bool wordBelow = false;
    for (int y = bandBottom; y < nextBottom; ++y)
        wordBelow = wordBelow || inked[static_cast<std::size_t>(y)];
    return wordBelow ? "the selected line and the next whole" : "the selected line, nothing drawn under it";
}

// Where a line of the list lies on the screen: a point a little inside its row's left end.
s_pnt LineOnScreen(int index)
{
    std::uint16_t top = 0;
    Page()->GetHitList()->GetScrollPosition(nullptr, nullptr, &top, nullptr);
    const ListArea area = TextArea();
    s_pnt at{};
    at.v = static_cast<std::int16_t>(area.top + (index - top) * area.lineHeight + area.lineHeight / 2);
    at.h = static_cast<std::int16_t>(area.left + 10);
    return at;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Hits()
{
    KQListBox* list = Page()->GetHitList();
    std::string lines;
    for (int i = 0; i < list->GetCount(); ++i)
        lines += (i == 0 ? "" : " ") + list->GetItem(i);
    return lines;
}

// What the list shows after the typing: the selected line, and for the long run of "qux"
// where its one full match stands.
std::string Offered(const std::string& typed)
{
    KQListBox* list = Page()->GetHitList();
    std::string said = "typed " + typed + ": selected " + Quoted(list->GetSelectedText().data()) +
                       ", status bar " + Quoted(Main()->GetCountText());
    if (typed == "qux") {
        int full = -1;
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->GetItem(i) == "qu'x")
                full = i;
        said += full >= 200 ? ", qu'x past line 200" : ", qu'x at line " + std::to_string(full);
        if (std::string(list->GetSelectedText().data()) == kFirstOfRun)
            said += ", the run's first word selected";
    }
    return said;
}

void EndRun()
{
    if (script().typist > 0) {
        kill(script().typist, SIGTERM);
        waitpid(script().typist, nullptr, 0);
        script().typist = -1;
    }
    vkov_app_destroy();
}

void Run()
{
    Script& s = script();
    if (s.row == std::size(kRows)) {
        EndRun();
        return;
    }
    const Row& row = kRows[s.row];
    switch (s.step) {
    case 0:
        if (Started())
            Next(1);
        return;
    case 1:  // the row's search type and an empty field
        Page()->Clear();
        Page()->ChooseSearchType(row.type);
        Next(4);
        return;
    case 4:  // the field with the keys
        if (!FieldTakesKeys() && Patient())
            return;
        s.typist = Type(row.typed, row.paced);
        Next(2);
        return;
    case 2: {  // all keys typed and taken in
        int status = 0;
        if (s.typist > 0 && waitpid(s.typist, &status, WNOHANG) == s.typist)
            s.typist = -1;
        const bool typed = s.typist < 0 && TakenIn() && Page()->GetTypedText() == row.typed;
        if (!typed && Patient())
            return;
        Log(Offered(Page()->GetTypedText()));
        if (row.looked)
            Log("  the list shows " + LookAtSelection());
        if (row.chosen != nullptr) {
            KQListBox* list = Page()->GetHitList();
            int line = -1;
            for (int i = 0; i < list->GetCount(); ++i)
                if (list->GetItem(i) == row.chosen)
                    line = i;
            if (line < 0) {
                Log(std::string("  no line ") + row.chosen);
                EndRun();
                return;
            }
            const s_pnt at = LineOnScreen(line);
            Log(std::string("  clicked ") + row.chosen);
            vkotest::XTestHand().click(at.h, at.v);
        } else {
            vkotest::XTestHand().key(XK_Return);
        }
        Next(3);
        return;
    }
    case 3: {  // the search over
        const bool searched = !Page()->IsPicking() && vkobase::app_innermost_modal() == nullptr && TakenIn() &&
                              Main()->GetPainter().hasText();
        if (!searched && Patient())
            return;
        const auto* shown = Main()->GetNotebook()->GetHistories().entries.Current();
        Log(std::string(row.chosen != nullptr ? "  chosen" : "  Return") + ": field " + Quoted(Page()->GetTypedText()) + ", hits " + Hits() + ", showing " +
            (shown != nullptr ? shown->word : std::string("nothing")) + ", status bar " +
            Quoted(Main()->GetCountText()));
        ++s.row;
        Next(1);
        return;
    }
    }
}

int32_t ScriptHandler(WINDOW, EVENT* event)
{
    Script& s = script();
    if (event->type != E_TIMER)
        return 0;
    if (s.Stalled()) {
        EndRun();
        return 0;
    }
    Run();
    return 0;
}

[[noreturn]] void RunProgram(const std::string& display, const std::string& folder)
{
    tavlintest::RunScriptedProgram(display, folder, script(), ScriptHandler);
}

// The dictionary of the run: a few words around "eleph", a word with an inflected form of
// its own (mice), one filed under an apostrophe, three words that differ only in where an
// apostrophe stands (set, set', se't), a defining-text and an etymology index, and a run of 253
// words that the index files as equal to "qux".
bool WriteDictionary(const std::string& folder, std::string* error)
{
    struct Made {
        std::string head;
        std::vector<dictwriter::IndexTerm> terms;
    };
    std::vector<Made> made = {
        {"cat", {{"va", "cat"}, {"df", "feline"}, {"et", "Latin"}}},
        {"elegant", {{"va", "elegant"}, {"df", "graceful"}}},
        {"element", {{"va", "element"}, {"va", "elements"}, {"df", "part"}}},
        {"elephant", {{"va", "elephant"}, {"va", "elephants"}, {"df", "pachyderm"}, {"df", "trunk"}}},
        {"elephantine", {{"va", "elephantine"}, {"df", "huge"}}},
        {"elevator", {{"va", "elevator"}, {"df", "lift"}}},
        {"mouse[1]", {{"va", "mouse"}, {"va", "mice"}, {"df", "rodent"}}},
        {"mouse[2]", {{"va", "mouse"}, {"va", "moused"}, {"va", "mousing"}, {"df", "hunt"}}},
        {"o'clock", {{"va", "o'clock"}, {"df", "hour"}}},
        {"set", {{"va", "set"}, {"df", "put"}}},
        {"set'", {{"va", "set'"}, {"df", "mark"}}},
        {"se't", {{"va", "se't"}, {"df", "sign"}}},
        {"pear", {{"va", "pear"}, {"df", "fruit"}, {"et", "Cat"}}},
        {"qu'x", {{"va", "qu'x"}, {"df", "word"}}},
        {"rat", {{"va", "rat"}, {"df", "rodent"}, {"et", "cat"}}},
    };
    for (int before = 1; before <= 22; ++before)
        for (int between = 0; before + between <= 22; ++between) {
            const std::string word = "q" + std::string(static_cast<std::size_t>(before), '-') + "u" +
                                     std::string(static_cast<std::size_t>(between), '-') + "x";
            made.push_back({word, {{"va", word}, {"df", "word"}}});
        }
    dictwriter::DictionarySource source;
    for (const Made& m : made) {
        dictwriter::SourceEntry entry;
        entry.head_word = m.head;
        entry.fields = dictwriter::encode_field_stream({{0xA3, m.head}, {0xEC, "the entry " + m.head}});
        entry.terms = m.terms;
        source.entries.push_back(entry);
    }
    std::filesystem::create_directories(folder + "/data");
    if (!dictwriter::write_dictionary(source, folder + "/data/alpha", nullptr, error))
        return false;
    std::ofstream(folder + "/a.dct") << "ref_name=Alpha\nbase_dir=data/\nbase_name=alpha\n"
                                        "search_text=Entry word is...,va\n"
                                        "search_text=Defining text contains...,df\n"
                                        "search_text=Etymology contains...,et\n"
                                        "main_entry=Entry:,N\ntext_entry=Senses:,N\n";
    return true;
}

void CheckTypedRows(bool wm)
{
    vkotest::Desktop desktop;
    if (std::string why = desktop.start(wm); !why.empty())
        GTEST_SKIP() << why;
    test_support::TempDir folder;
    std::string error;
    ASSERT_TRUE(WriteDictionary(folder.path(), &error)) << error;
    script().log = folder.path() + "/script.txt";
    script().wm = wm;
    const pid_t pid = vkotest::fork_child();
    if (pid == 0)
        RunProgram(desktop.display(), folder.path());
    EXPECT_EQ(vkotest::wait_for(pid, 400), 0);
    std::string log;
    for (const std::string& line : vkotest::read_lines(script().log))
        log += line + "\n";
    const std::string run = "\"" + kFirstOfRun + "\"";
    EXPECT_EQ(log,
              "typed eleph: selected \"elephant\", status bar \"\"\n"
              "  Return: field \"elephant\", hits elephant, showing elephant, status bar \"1 Entry Found\"\n"
              "typed mice: selected \"mice\", status bar \"\"\n"
              "  Return: field \"mice\", hits mouse[1], showing mouse[1], status bar \"1 Entry Found\"\n"
              "typed pachy: selected \"pachyderm\", status bar \"\"\n"
              "  Return: field \"pachyderm\", hits elephant, showing elephant, status bar \"1 Entry Found\"\n"
              // An upper-case letter typed must match as typed: no line is selected, and the
              // text is searched as typed.
              "typed Cat: selected \"\", status bar \"\"\n"
              "  Return: field \"Cat\", hits cat, showing cat, status bar \"1 Entry Found\"\n"
              // A lower-case letter typed matches either case.
              "typed latin: selected \"Latin\", status bar \"\"\n"
              "  Return: field \"Latin\", hits cat, showing cat, status bar \"1 Entry Found\"\n"
              "typed oclock: selected \"o'clock\", status bar \"\"\n"
              "  Return: field \"o'clock\", hits o'clock, showing o'clock, status bar \"1 Entry Found\"\n"
              // Only the first 200 lines are looked at.
              "typed qux: selected " + run + ", status bar \"\", qu'x past line 200, the run's first word selected\n"
              "  Return: field " + run + ", hits " + kFirstOfRun + ", showing " + kFirstOfRun +
              ", status bar \"1 Entry Found\"\n"
              // A wildcard typed: nothing selected, the text searched as typed.
              "typed el?gant: selected \"\", status bar \"\"\n"
              "  Return: field \"el?gant\", hits elegant, showing elegant, status bar \"1 Entry Found\"\n"
              // Each word typed in full is the one selected and searched, though the others
              // compare equal to it once the apostrophe is skipped.
              "typed set: selected \"set\", status bar \"\"\n"
              "  the list shows the selected line and the next whole\n"
              "  Return: field \"set\", hits set, showing set, status bar \"1 Entry Found\"\n"
              "typed set': selected \"set'\", status bar \"\"\n"
              "  the list shows the selected line, the last of the list\n"
              "  Return: field \"set'\", hits set', showing set', status bar \"1 Entry Found\"\n"
              "typed se't: selected \"se't\", status bar \"\"\n"
              "  the list shows the selected line and the next whole\n"
              "  Return: field \"se't\", hits se't, showing se't, status bar \"1 Entry Found\"\n"
              "typed o'clock: selected \"o'clock\", status bar \"\"\n"
              "  the list shows the selected line and the next whole\n"
              "  Return: field \"o'clock\", hits o'clock, showing o'clock, status bar \"1 Entry Found\"\n"
              "typed oclock: selected \"o'clock\", status bar \"\"\n"
              "  Return: field \"o'clock\", hits o'clock, showing o'clock, status bar \"1 Entry Found\"\n"
              "typed catx: selected \"cat\", status bar \"\"\n"
              "  Return: field \"cat\", hits rat, showing rat, status bar \"1 Entry Found\"\n"
              // The word chosen is searched, not the pattern in the field.
              "typed el?g: selected \"\", status bar \"\"\n"
              "  clicked elegant\n"
              "  chosen: field \"elegant\", hits elegant, showing elegant, status bar \"1 Entry Found\"\n");
}

TEST(WordWheelX11, TypedTextsWithoutAWindowManager) { CheckTypedRows(false); }

TEST(WordWheelX11, TypedTextsUnderOpenbox) { CheckTypedRows(true); }

} // namespace
