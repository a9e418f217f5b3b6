// input_method_x11_test.cpp: Japanese typed into TavlinCD's search field through a real X input
// method, as a Japanese user types it: uim's XIM server (uim-xim) with the Anthy engine runs on
// a private Xvfb and the program finds it through XMODIFIERS. Romaji go in through XTest; the
// field shows the composition while it grows (its pixels), its first romaji still Latin, the
// word committed is what the field then holds (copied to the clipboard), and Return finds its
// entry in a dictionary of Japanese words written at test time (Copy Word puts the entry's word
// on the clipboard). When the server ends, keys typed after it go into the field as they are;
// when it starts again, the program takes it up.
//
// uim serves no client whose locale is C.UTF-8: the test generates a Japanese UTF-8 locale in
// its own folder (LOCPATH) for the server and the program. The server runs as nobody, whose
// home does not exist: Anthy keeps a record of the words converted in the home of the user it
// runs as, which it takes from the password file, not from HOME.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "onscreen_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/user_view.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

#include <X11/Xatom.h>

namespace {

using onscreen::Damage;
using onscreen::Picture;
using onscreen::Pixels;
using onscreen::Session;

// Seconds (scaled) for what the test waits for outside the main window: the locale written,
// the server serving, the clipboard read.
constexpr double kWait = 60;

// The dictionary's name, which its main window bears.
constexpr char kReference[] = "Nihongo";
// The field codes of the entry's word and of its definition.
constexpr std::uint8_t kMainWord = 0xA3;
constexpr std::uint8_t kDefinition = 0xEC;

// A key pressed with a modifier held (Shift_L, Control_L).
void KeyWith(Session& s, KeySym modifier, KeySym sym)
{
    const KeyCode held = XKeysymToKeycode(s.dpy, modifier);
    XTestFakeKeyEvent(s.dpy, held, True, CurrentTime);
    s.Key(sym);
    XTestFakeKeyEvent(s.dpy, held, False, CurrentTime);
    XFlush(s.dpy);
}

// Presses a key and waits until what it draws in the main window's area has settled; the
// picture of area then, empty when the key drew nothing there.
Picture AfterKey(Session& s, const XRectangle& area, const std::function<void()>& press)
{
    const double pressed = onscreen::Now();
    press();
    s.Settle(0, 0.2, [&](const std::vector<Damage>& drawn) {
        return onscreen::LastDrawn(drawn, area) > pressed;
    });
    return s.timedOut ? Picture{} : Pixels(s.dpy, s.main, area);
}

// Runs a program to its end with its output in a file; false when it did not end well.
bool RunToEnd(const std::vector<std::string>& argv, const std::string& output)
{
    const pid_t pid = vkotest::fork_child();
    if (pid == 0) {
        const int to = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (to >= 0) {
            dup2(to, 1);
            dup2(to, 2);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid > 0 && vkotest::wait_for(pid, kWait) == 0;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// uim's XIM server with Anthy, in a folder of its own that holds the Japanese locale and the
// server's runtime folder (its helper's socket). Ended, and its folder removed, with the object.
class InputMethod {
public:
    InputMethod() = default;
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;
    ~InputMethod()
    {
        Stop();
        vkotest::remove_scratch_dir(itsFolder);
    }

    // Ends the server (as when it crashes): its clients lose their method.
    void Stop()
    {
        if (itsServer > 0) {
            kill(itsServer, SIGTERM);
            vkotest::wait_for(itsServer, 20);
        }
        itsServer = -1;
    }

    // Generates the locale: why the server cannot run here, empty when it can.
    std::string Prepare()
    {
        if (vkotest::find_on_path("uim-xim").empty())
            return "uim-xim is not installed";
        if (vkotest::find_on_path("localedef").empty() ||
            !std::filesystem::exists("/usr/share/i18n/locales/ja_JP"))
            return "the locales package (its sources) is not installed";
        if (geteuid() != 0)
            return "the input method's server runs as nobody, which only root can start";
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr)
            return "there is no user nobody";
        itsUid = nobody->pw_uid;
        itsGid = nobody->pw_gid;
        itsHome = nobody->pw_dir;
        // Short: the helper's socket path must fit a socket address.
        itsFolder = vkotest::make_scratch_dir("xim");
        if (itsFolder.empty() || chmod(itsFolder.c_str(), 0755) != 0)
            return "cannot make the input method's folder";
        if (!RunToEnd({"localedef", "-i", "ja_JP", "-f", "UTF-8", Locales() + "/ja_JP.UTF-8"},
                      itsFolder + "/localedef.txt") &&
            !std::filesystem::exists(Locales() + "/ja_JP.UTF-8/LC_CTYPE"))
            return "cannot generate ja_JP.UTF-8: " + Contents(itsFolder + "/localedef.txt");
        const std::string engines = itsFolder + "/engines.txt";
        {
            test_support::ScopedEnv locales("LOCPATH");
            test_support::ScopedEnv all("LC_ALL");
            locales.Set(Locales());
            all.Set("ja_JP.UTF-8");
            RunToEnd({"uim-xim", "--list"}, engines);
        }
        if (Contents(engines).find("anthy-utf8") == std::string::npos)
            return "uim has no Anthy engine (uim-anthy is not installed)";
        const std::string run = Runtime();
        if (mkdir(run.c_str(), 0700) != 0 || chown(run.c_str(), itsUid, itsGid) != 0)
            return "cannot make the input method's runtime folder";
        return {};
    }

    const std::string& Locales() const { return itsFolder; }

    // Starts the server on display, and waits until it serves: why not, empty when it does.
    std::string Start(const std::string& display)
    {
        itsServer = vkotest::fork_child();
        if (itsServer == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("HOME", itsHome.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", Runtime().c_str(), 1);
            setenv("LOCPATH", Locales().c_str(), 1);
            setenv("LC_ALL", "ja_JP.UTF-8", 1);
            unsetenv("XMODIFIERS");
            if (setgroups(0, nullptr) != 0 || setgid(itsGid) != 0 || setuid(itsUid) != 0)
                _exit(126);
            execlp("uim-xim", "uim-xim", "--engine=anthy-utf8", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (itsServer < 0)
            return "cannot start uim-xim";
        // It serves once it owns the selection that names it and the root window's list of
        // servers holds that name: a client (the program, already running) learns of it from
        // the list, before the keys typed next.
        Display* dpy = XOpenDisplay(display.c_str());
        if (dpy == nullptr)
            return "cannot connect to the private X server";
        const Atom named = XInternAtom(dpy, "@server=uim", False);
        const auto listed = [&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            const Atom list = XInternAtom(dpy, "XIM_SERVERS", False);
            if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), list, 0, 64, False, XA_ATOM, &type,
                                   &format, &count, &after, &data) != Success ||
                data == nullptr)
                return false;
            const auto* servers = reinterpret_cast<const Atom*>(data);
            const bool found =
                format == 32 && std::find(servers, servers + count, named) != servers + count;
            XFree(data);
            return found;
        };
        bool ended = false;
        const bool serving = vkotest::wait_until([&] {
            ended = waitpid(itsServer, nullptr, WNOHANG) == itsServer;
            return ended || (XGetSelectionOwner(dpy, named) != 0 && listed());
        }, kWait);
        XCloseDisplay(dpy);
        if (ended)
            itsServer = -1;
        return serving && !ended ? "" : "uim-xim did not start serving";
    }

private:
    std::string Runtime() const { return itsFolder + "/r"; }

    std::string itsFolder;
    std::string itsHome;
    uid_t itsUid = 0;
    gid_t itsGid = 0;
    pid_t itsServer = -1;
};

// The dictionary: Japanese words (UTF-8), the head word of each its own entry.
void WriteWords(const std::string& folder)
{
    struct Word {
        std::string head, definition;
    };
    const Word words[] = {
        {"ねこ", "a cat, written as it sounds"}, {"猫", "a cat"}, {"ねずみ", "a mouse"}};
    dictwriter::DictionarySource source;
    source.word_rule = dictwriter::WordRule::kUnicode;
    source.key_tables = {"sc", "tr"};
    for (const Word& w : words) {
        dictwriter::SourceEntry entry;
        entry.head_word = w.head;
        entry.fields = dictwriter::encode_field_stream({{kMainWord, w.head}, {kDefinition, w.definition}});
        entry.terms.push_back({"va", w.head});
        source.entries.push_back(entry);
    }
    std::string error;
    std::filesystem::create_directory(folder + "/data");
    ASSERT_TRUE(dictwriter::write_dictionary(source, folder + "/data/words", nullptr, &error)) << error;
    std::ofstream(folder + "/words.dct") << "ref_name=" << kReference
                                         << "\nbase_dir=data/\nbase_name=words\n"
                                            "search_text=Entry word is...,va\n"
                                            "search_text=Anagram of...,tr\n"
                                            "main_entry=Entry:,N\ntext_entry=Senses:,N\n";
}

// Waits until the clipboard of the session's server holds want, read by xclip while the
// program answers for it (the program takes the clipboard a moment after the key); the text
// read last.
std::string ClipboardHolds(Session& s, const std::string& xclip, const std::string& want)
{
    setenv("DISPLAY", s.server.display().c_str(), 1);
    std::string text;
    vkotest::wait_until([&] {
        test_support::ClipboardRead read;
        text.clear();
        if (read.Start(xclip, s.folder + "/clipboard.txt"))
            vkotest::wait_until([&] { return read.Done(&text); }, kWait);
        return text == want;
    }, kWait, 100);
    return text;
}

// A text of the test's own on the clipboard, which xclip offers until a copy takes the
// clipboard from it: what is read after the copy is the copy's, not a word copied before.
class ClipboardMark {
public:
    ClipboardMark(Session& s, const std::string& xclip)
        : itsHolder(vkotest::offer_with_xclip(s.server.display(), kMark))
    {
        itsShown = ClipboardHolds(s, xclip, kMark) == kMark;
    }
    ClipboardMark(const ClipboardMark&) = delete;
    ClipboardMark& operator=(const ClipboardMark&) = delete;
    ~ClipboardMark()
    {
        if (itsHolder > 0) {
            kill(itsHolder, SIGTERM);
            vkotest::wait_for(itsHolder, kWait);
        }
    }
    bool Shown() const { return itsShown; }

private:
    static constexpr char kMark[] = "(the test's mark)";
    pid_t itsHolder = -1;
    bool itsShown = false;
};

TEST(InputMethodX11, JapaneseTypedThroughAnInputMethodFindsItsEntry)
{
    InputMethod method;
    if (const std::string why = method.Prepare(); !why.empty())
        GTEST_SKIP() << why;
    const std::string xclip = vkotest::find_on_path("xclip");
    ASSERT_FALSE(xclip.empty()) << "xclip is not installed";
    test_support::ScratchDir dictionary("ximwords");
    ASSERT_NO_FATAL_FAILURE(WriteWords(dictionary.path()));

    // The program runs in the Japanese locale and asks for uim's method.
    test_support::ScopedEnv locales("LOCPATH");
    test_support::ScopedEnv all("LC_ALL");
    test_support::ScopedEnv modifiers("XMODIFIERS");
    locales.Set(method.Locales());
    all.Set("ja_JP.UTF-8");
    modifiers.Set("@im=uim");
    Session s(Session::WrittenDemo{}, dictionary.path(), kReference,
              [&](const std::string& display) { return method.Start(display); });
    if (s.missing)
        GTEST_SKIP() << s.why;
    ASSERT_EQ(s.why, "");

    const Picture plain = Pixels(s.dpy, s.main, s.field);
    ASSERT_FALSE(plain.empty());
    // Shift+Space turns the method's Japanese input on.
    KeyWith(s, XK_Shift_L, XK_space);

    struct Case {
        const char* why;
        std::string romaji;
        bool converted; // Space makes the kana kanji
        std::string word;
    };
    const Case cases[] = {
        {"kana as they are typed", "neko", false, "ねこ"},
        {"kana converted to a kanji", "neko", true, "猫"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The field takes the keys (a search gave them to the hit list), and what it holds
        // is selected: the word typed takes its place.
        AfterKey(s, s.field, [&] { s.Click(onscreen::Centre(s.ready.field)); });
        ASSERT_FALSE(s.timedOut) << "the field was not drawn after a click on it";
        KeyWith(s, XK_Control_L, XK_a);
        s.Settle(0, 0.3);
        const Picture before = Pixels(s.dpy, s.main, s.field);
        // Its first letter alone is romaji that the method has not made kana yet: the field
        // shows the Latin letter it composes.
        const Picture latin = AfterKey(s, s.field, [&] { s.Key(c.romaji[0]); });
        ASSERT_FALSE(latin.empty()) << "the romaji composed was not drawn";
        EXPECT_TRUE(latin != before) << "the romaji composed is not shown";
        ASSERT_TRUE(s.Type(c.romaji.substr(1))) << "the composition was not drawn";
        Picture composing = Pixels(s.dpy, s.main, s.field);
        if (c.converted) {
            composing = AfterKey(s, s.field, [&] { s.Key(XK_space); });
            ASSERT_FALSE(composing.empty()) << "the conversion was not drawn";
        }
        EXPECT_TRUE(composing != plain) << "the composition is shown in the field";
        // Return commits the composition: the field shows the word as its own text, without
        // the composition's underline.
        const Picture committed = AfterKey(s, s.field, [&] { s.Key(XK_Return); });
        ASSERT_FALSE(committed.empty()) << "the word committed was not drawn";
        EXPECT_TRUE(committed != composing) << "the committed word is shown as the field's text";
        // The field's text cut to the clipboard is the word; pasted back, it is looked up.
        {
            const ClipboardMark mark(s, xclip);
            ASSERT_TRUE(mark.Shown());
            AfterKey(s, s.field, [&] { KeyWith(s, XK_Control_L, XK_a); });
            KeyWith(s, XK_Control_L, XK_x);
            EXPECT_EQ(ClipboardHolds(s, xclip, c.word), c.word) << "the field holds the word";
            AfterKey(s, s.field, [&] { KeyWith(s, XK_Control_L, XK_v); });
        }

        // Return looks it up: its entry is shown, and Copy Word gives its word.
        const double returned = onscreen::Now();
        s.Key(XK_Return);
        s.Settle(0, 0.3, [&](const std::vector<Damage>& drawn) {
            const double ended = s.SearchEnded(returned);
            return ended > 0 && onscreen::LastDrawn(drawn, s.entryPane) > ended;
        });
        ASSERT_FALSE(s.timedOut) << "no entry was shown";
        const ClipboardMark mark(s, xclip);
        ASSERT_TRUE(mark.Shown());
        KeyWith(s, XK_Control_L, XK_y);
        EXPECT_EQ(ClipboardHolds(s, xclip, c.word), c.word) << "the entry shown is the word's";
    }

    // Keys typed into the field (what it held replaced): what it then holds is read by
    // cutting it to the clipboard, waiting until it is want.
    const auto typedIntoTheField = [&](const std::string& want, const std::function<void()>& type) {
        AfterKey(s, s.field, [&] { s.Click(onscreen::Centre(s.ready.field)); });
        KeyWith(s, XK_Control_L, XK_a);
        type();
        const ClipboardMark mark(s, xclip);
        AfterKey(s, s.field, [&] { KeyWith(s, XK_Control_L, XK_a); });
        KeyWith(s, XK_Control_L, XK_x);
        return ClipboardHolds(s, xclip, want);
    };
    // The server ends: keys typed after it go into the field as they are.
    method.Stop();
    EXPECT_EQ(typedIntoTheField("neko", [&] { s.Type("neko"); }), "neko")
        << "keys typed after the method ended";
    // It starts again: the program takes it up, and Japanese is typed as before.
    ASSERT_EQ(method.Start(s.server.display()), "");
    const std::string retyped = typedIntoTheField("ねこ", [&] {
        KeyWith(s, XK_Shift_L, XK_space);
        s.Type("neko");
        AfterKey(s, s.field, [&] { s.Key(XK_Return); });
    });
    EXPECT_EQ(retyped, "ねこ") << "the method was taken up again";
}

} // namespace
