// two_dictionaries_x11_test.cpp: a user of two dictionaries, on a private Xvfb without a window
// manager and under openbox. A script inside the program (one step per timer tick, each waiting
// for the effect of the one before) clicks and types through XTest: a word looked up in Alpha,
// Beta chosen in "Select a reference:" (the entry pane must then be blank, in pixels), a word
// looked up there, View > Previous Entry (to Alpha's entry, the list still Beta's), the list's
// line clicked (Beta's entry, no box), and a double-click on the blank between two words of
// the entry (nothing changes, no box). The program logs what it saw; the test compares the log.
// gtest and the program's headers first: Xlib's macros (None, Bool) would break them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../../platform/vkobase/src/core_internal.h"
#include "../../../platform/vkobase/src/display_internal.h"
#include "../../../platform/vkobase/src/menu_internal.h"
#include "app/display/entry_painter.h"
#include "app/display/kq_list_box.h"
#include "app/display/scroll_view_win.h"
#include "app/pages/search_notebook.h"
#include "app/pages/search_page_win.h"
#include "app/settings/config_dict.h"
#include "app/shell/kq_app.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/ref_doc.h"
#include "app/shell/splash_win.h"
#include "frm/controls/nctrls.h"
#include "frm/views/cpicture.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

// These bring Xlib with them, whose macros would break the headers above.
#include "../../platform/vkobase/wm_test_support.h"
#include "../../support/temp_dir.h"
#include "../support/script_steps.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Step = std::function<bool()>;

struct Script : tavlintest::ScriptSteps {
    std::vector<Step> steps;
};
Script& script()
{
    static Script s;
    return s;
}
void Log(const std::string& line)
{
    script().Log(line);
}
bool TakenIn()
{
    return script().TakenIn();
}

// Waits for what a step needs; past patience it says what did not come and goes on.
bool Await(const std::function<bool()>& done, const std::string& what)
{
    if (done())
        return true;
    if (script().Patient())
        return false;
    Log("timed out: " + what);
    return true;
}

// A step that acts once the program has taken in what came before.
Step Act(std::function<void()> act)
{
    return [act] {
        if (!TakenIn())
            return false;
        act();
        return true;
    };
}

// --- the user's hand -------------------------------------------------------------------------

// A key pressed and released 20 ms after what was typed before, with a held modifier when
// given.
void Press(KeySym sym, KeySym held = NoSymbol)
{
    Display* dpy = script().probe;
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    const KeyCode down = held != NoSymbol ? XKeysymToKeycode(dpy, held) : 0;
    if (down != 0)
        XTestFakeKeyEvent(dpy, down, True, 20);
    XTestFakeKeyEvent(dpy, code, True, down != 0 ? 0 : 20);
    XTestFakeKeyEvent(dpy, code, False, 0);
    if (down != 0)
        XTestFakeKeyEvent(dpy, down, False, 0);
    XSync(dpy, False);
}

void ClickAt(s_pnt at, int times = 1)
{
    Display* dpy = script().probe;
    XTestFakeMotionEvent(dpy, -1, at.h, at.v, CurrentTime);
    for (int i = 0; i < times; ++i) {
        XTestFakeButtonEvent(dpy, 1, True, i == 0 ? CurrentTime : 40);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    }
    XSync(dpy, False);
}

s_pnt CentreOf(const FRM_CView* view)
{
    const FRM_CRect frame = view->GetGlobalFrame();
    s_pnt point{static_cast<std::int16_t>(frame.Top() + frame.Height() / 2),
                static_cast<std::int16_t>(frame.Left() + frame.Width() / 2)};
    vkok_vobj_translate_points(view->GetCWindow()->GetVKOWindow(), nullptr, &point, 1);
    return point;
}

// --- the program -----------------------------------------------------------------------------

KQedApp& App()
{
    return *KQedApp::Instance();
}
MainRefWin* Main()
{
    const auto& windows = App().GetWindowList();
    return windows.empty() ? nullptr : dynamic_cast<MainRefWin*>(windows[0]);
}
SearchPageWin* Page()
{
    return Main()->GetFrontPage();
}
bool BoxShown()
{
    return vkobase::app_innermost_modal() != nullptr;
}

std::string Shown()
{
    const EntryRecord* shown = Main()->GetNotebook()->GetHistories().entries.Current();
    return shown != nullptr ? shown->word : std::string();
}

std::string Hits()
{
    KQListBox* list = Page()->GetHitList();
    std::string lines;
    for (int i = 0; i < list->GetCount(); ++i)
        lines += (i == 0 ? "" : " ") + list->GetItem(i);
    return lines.empty() ? "none" : lines;
}

std::string Dictionary()
{
    auto* document = dynamic_cast<RefDoc*>(Main()->GetDocument());
    return document != nullptr && document->GetDescription() != nullptr
               ? document->GetDescription()->ref_name().data()
               : "none";
}

bool FieldHasKeys()
{
    for (WINDOW win = vkok_scr_get_focus_vobj(); win != nullptr; win = win->parent)
        if (win == Page()->GetField()->GetVKOWindow())
            return true;
    return false;
}

// The entry pane's text area on the screen.
s_rct PaneOnScreen()
{
    const ScrollViewWin* pane = Page()->GetEntryPane();
    const s_rct area = pane->TextArea();
    s_pnt corners[2] = {{area.top, area.left}, {area.bottom, area.right}};
    vkok_vobj_translate_points(pane->PaneWindow(), nullptr, corners, 2);
    return s_rct{corners[0].v, corners[0].h, corners[1].v, corners[1].h};
}

// The pixels of the entry pane's text area that are not its background (its commonest colour).
int PaneInk()
{
    const s_rct r = PaneOnScreen();
    Display* dpy = script().probe;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return -1;
    XImage* image =
        XGetImage(dpy, DefaultRootWindow(dpy), r.left, r.top, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    std::map<unsigned long, int> counts;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ++counts[XGetPixel(image, x, y)];
    XDestroyImage(image);
    int most = 0;
    for (const auto& [pixel, count] : counts)
        most = std::max(most, count);
    return width * height - most;
}

// Where a run of the entry shown lies on the screen: the middle of its box.
s_pnt RunOnScreen(const EntryPainter::Run& run)
{
    const ScrollViewWin* pane = Page()->GetEntryPane();
    s_pnt at{static_cast<std::int16_t>(run.y - 3 - pane->ScrollOriginY()),
             static_cast<std::int16_t>(run.x + run.width / 2)};
    vkok_vobj_translate_points(pane->PaneWindow(), nullptr, &at, 1);
    return at;
}

// The first blank run between two words of the entry shown, null when none.
const EntryPainter::Run* BlankBetweenWords()
{
    const auto& runs = Main()->GetPainter().runs();
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        if (runs[i].text == " " && std::isalpha(static_cast<unsigned char>(runs[i - 1].text[0])) &&
            std::isalpha(static_cast<unsigned char>(runs[i + 1].text[0])) && runs[i].width >= 2)
            return &runs[i];
    return nullptr;
}

// --- the script ------------------------------------------------------------------------------

void LookUp(std::vector<Step>& steps, const std::string& word)
{
    steps.push_back([] {
        if (!TakenIn())
            return false;
        if (FieldHasKeys())
            return true;
        ClickAt(CentreOf(Page()->GetField()));
        script().takenIn.restart();
        return !script().Patient();
    });
    steps.push_back(Act([word] {
        for (const char c : word)
            Press(static_cast<KeySym>(c));
        Press(XK_Return);
    }));
    steps.push_back([word] {
        if (!Await([word] { return Shown() == word && TakenIn(); }, "the entry of " + word))
            return false;
        Log(word + ": showing " + Shown() + " in " + Dictionary());
        return true;
    });
}

std::vector<Step> Plan()
{
    std::vector<Step> steps;
    // The main window up; the splash closed by a click.
    steps.push_back([] {
        if (Main() == nullptr ||
            !vkotest::shown_and_framed(
                script().probe, vkobase::display_xwindow_of(Main()->GetVKOWindow()), script().wm))
            return false;
        if (App().GetSplash() == nullptr)
            return true;
        if (TakenIn()) {
            ClickAt(CentreOf(App().GetSplash()->GetPicture()));
            script().takenIn.restart();
        }
        return false;
    });
    LookUp(steps, "dog");

    // Beta chosen in "Select a reference:": its open list, one down, Return.
    steps.push_back(Act([] {
        // The field: the control's frame reaches down over its open list.
        const FRM_CView* selector = Main()->FindSubview(1060);
        const s_pnt centre = CentreOf(selector);
        ClickAt(s_pnt{static_cast<std::int16_t>(centre.v - selector->GetFrame().Height() / 2 + 10),
                      centre.h});
    }));
    steps.push_back(Act([] { Press(XK_Down); }));
    steps.push_back(Act([] { Press(XK_Return); }));
    steps.push_back([] {
        if (!Await([] { return Dictionary() == "Beta" && TakenIn(); }, "Beta"))
            return false;
        Log(std::string("Beta chosen: title ") + Main()->GetTitle().data() + ", the pane " +
            (PaneInk() == 0 ? "blank" : "showing " + std::to_string(PaneInk()) + " pixels of ink") +
            ", hits " + Hits());
        return true;
    });
    LookUp(steps, "red");

    // View > Previous Entry, back to Alpha's entry: the list stays Beta's.
    steps.push_back(Act([] { Press('v', XK_Alt_L); }));
    steps.push_back(
        [] { return Await([] { return vkobase::menu::level_count() == 1; }, "the View menu"); });
    steps.push_back(Act([] { Press('p'); }));
    steps.push_back([] {
        if (!Await([] { return Shown() == "dog" && TakenIn(); }, "the entry before"))
            return false;
        Log("Back: showing " + Shown() + " in " + Dictionary() + ", hits " + Hits());
        return true;
    });

    // The list's line clicked: its entry, from the dictionary it was found in.
    steps.push_back(Act([] {
        const s_pnt list = CentreOf(Page()->GetHitList());
        const FRM_CRect frame = Page()->GetHitList()->GetFrame();
        ClickAt(s_pnt{static_cast<std::int16_t>(list.v - frame.Height() / 2 + 8),
                      static_cast<std::int16_t>(list.h - frame.Width() / 4)});
    }));
    steps.push_back([] {
        if (!Await([] { return (Shown() == "red" || BoxShown()) && TakenIn(); },
                   "the line's entry"))
            return false;
        Log("red clicked: showing " + Shown() + " in " + Dictionary() +
            (BoxShown() ? ", a box" : ", no box"));
        if (BoxShown())
            Press(XK_Return);
        return true;
    });

    // A double-click on the blank between two words of the entry: nothing changes.
    steps.push_back([] {
        if (!Await([] { return !BoxShown() && TakenIn(); }, "the box closed"))
            return false;
        const EntryPainter::Run* blank = BlankBetweenWords();
        if (blank == nullptr) {
            Log("no blank between two words in " + Shown());
            return true;
        }
        ClickAt(RunOnScreen(*blank), 2);
        script().takenIn.restart();
        return true;
    });
    steps.push_back([] {
        if (!TakenIn())
            return false;
        Log("double-click between two words: field \"" + Page()->GetTypedText() + "\", hits " +
            Hits() + ", showing " + Shown() + (BoxShown() ? ", a box" : ", no box"));
        if (BoxShown())
            Press(XK_Return);
        return true;
    });
    steps.push_back(Act([] { vkov_app_destroy(); }));
    return steps;
}

int32_t ScriptHandler(WINDOW, EVENT* event)
{
    if (event->type != E_TIMER)
        return 0;
    Script& s = script();
    if (s.Stalled()) {
        vkov_app_destroy();
        return 0;
    }
    if (static_cast<std::size_t>(s.step) < s.steps.size() &&
        s.steps[static_cast<std::size_t>(s.step)]())
        s.Next(s.step + 1);
    return 0;
}

[[noreturn]] void RunProgram(const std::string& display, const std::string& folder)
{
    script().steps = Plan();
    tavlintest::RunScriptedProgram(display, folder, script(), ScriptHandler);
}

// Alpha holds animals, Beta colours: the same entry offsets read other things in each.
bool WriteDictionaries(const std::string& folder, std::string* error)
{
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> dictionaries = {
        {"alpha", {{"cat", "a small domestic animal"}, {"dog", "a domestic animal that barks"}}},
        {"beta", {{"blue", "the colour of the sky"}, {"red", "the colour of blood"}}},
    };
    std::filesystem::create_directories(folder + "/data");
    for (const auto& [name, words] : dictionaries) {
        dictwriter::DictionarySource source;
        for (const auto& [word, text] : words) {
            dictwriter::SourceEntry entry;
            entry.head_word = word;
            entry.fields = dictwriter::encode_field_stream({{0xA3, word}, {0xEC, text}});
            entry.terms.push_back({"va", word});
            source.entries.push_back(entry);
        }
        if (!dictwriter::write_dictionary(source, folder + "/data/" + name, nullptr, error))
            return false;
    }
    std::ofstream(folder + "/a.dct")
        << "ref_name=Alpha\nbase_dir=data/\nbase_name=alpha\n"
           "search_text=Entry word is...,va\nmain_entry=Entry:,N\ntext_entry=Senses:,N\n";
    std::ofstream(folder + "/b.dct")
        << "ref_name=Beta\nbase_dir=data/\nbase_name=beta\n"
           "search_text=Entry word is...,va\nmain_entry=Entry:,N\ntext_entry=Senses:,N\n";
    // The user chose Alpha at an earlier run: the window opens on it, not on every dictionary.
    std::ofstream(folder + "/Pref.kq") << "reference=Alpha\n";
    return true;
}

void CheckTwoDictionaries(bool wm)
{
    vkotest::Desktop desktop;
    if (std::string why = desktop.start(wm); !why.empty())
        GTEST_SKIP() << why;
    test_support::TempDir folder;
    std::string error;
    ASSERT_TRUE(WriteDictionaries(folder.path(), &error)) << error;
    script().log = folder.path() + "/script.txt";
    script().wm = wm;
    const pid_t pid = vkotest::fork_child();
    if (pid == 0)
        RunProgram(desktop.display(), folder.path());
    EXPECT_EQ(vkotest::wait_for(pid, 400), 0);
    std::string log;
    for (const std::string& line : vkotest::read_lines(script().log))
        log += line + "\n";
    EXPECT_EQ(log,
              "dog: showing dog in Alpha\n"
              "Beta chosen: title Beta, the pane blank, hits none\n"
              "red: showing red in Beta\n"
              "Back: showing dog in Alpha, hits red\n"
              "red clicked: showing red in Beta, no box\n"
              "double-click between two words: field \"red\", hits red, showing red, no box\n");
}

TEST(TwoDictionariesX11, WithoutAWindowManager)
{
    CheckTwoDictionaries(false);
}

TEST(TwoDictionariesX11, UnderOpenbox)
{
    CheckTwoDictionaries(true);
}

} // namespace
