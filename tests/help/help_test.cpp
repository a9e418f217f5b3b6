// Tests of the help module against the real base library, with real temporary files and
// environment variables: the search for the help file, the association file, associations,
// events and object click, and the requests that reach the recorded help viewer.
#include "vkohelp/help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../support/scratch_dir.h"
#include "vkobase/app.h"
#include "vkobase/testing.h"
#include "vkobase/vobj.h"
#include "vkobase/win.h"
#include "win32/testing.h"
#include "win32/user.h"

namespace {

// One call recorded by the win32 test layer for the help viewer. A null file or key becomes an
// empty string in requests().
struct Request {
    UINT command;
    ULONG_PTR data;
    std::string file;
    std::string key;
};

// Codes passed to the error hook installed in SetUp, in the order reported. Tests compare the
// whole vector, so any extra report fails them.
std::vector<std::uint32_t> g_reports;
std::vector<e_event> g_delivered; // what reached the windows' handler

// Records each event type and returns 0. Tests use it to tell whether the help module consumed an
// event or let it reach the window.
int32_t recording_handler(WINDOW, EVENT *event) {
    g_delivered.push_back(event->type);
    return 0;
}

class HelpTest : public ::testing::Test {
protected:
    // Both test layers are reset and the globals cleared before the hook is installed, so a
    // previous test leaves nothing behind.
    void SetUp() override {
        vkov_test_reset_all();
        win32_test_reset();
        g_reports.clear();
        g_delivered.clear();
        vkov_test_set_errmsg_hook([](WINDOW, int32_t, uint32_t code, const char *, int32_t,
                                     void *) { g_reports.push_back(code); },
                                  nullptr);
        // The scratch root holds the folders cwd, a, b and spec. The process changes into cwd, so
        // the current directory seen by the search is root/cwd.
        its_root = test_support::make_scratch_dir("vko_help_");
        ASSERT_FALSE(its_root.empty());
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        its_old_cwd = cwd;
        for (const char *dir : {"cwd", "a", "b", "spec"})
            ASSERT_EQ(mkdir(path(dir).c_str(), 0700), 0);
        ASSERT_EQ(chdir(path("cwd").c_str()), 0);
        // HELP, VKOPATH and PATH are saved and then unset. The search thus sees only the values
        // each test sets, and TearDown can restore them.
        for (const char *variable : {"HELP", "VKOPATH", "PATH"}) {
            const char *value = std::getenv(variable);
            its_env[variable] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(variable);
        }
    }

    void TearDown() override {
        // A variable that was unset before the test is unset again rather than set to an empty
        // value.
        for (const auto &[variable, value] : its_env) {
            if (value)
                setenv(variable.c_str(), value->c_str(), 1);
            else
                unsetenv(variable.c_str());
        }
        // The process leaves the scratch root before deleting it, because the current directory
        // lies inside it.
        EXPECT_EQ(chdir(its_old_cwd.c_str()), 0);
        test_support::remove_scratch_dir(its_root);
        vkov_test_set_errmsg_hook(nullptr, nullptr);
        win32_test_reset();
        vkov_test_reset_all();
    }

    std::string path(const std::string &relative) const { return its_root + "/" + relative; }

    void write(const std::string &relative, const std::string &text) const {
        // Binary mode writes the text byte for byte, so the CRLF row in the association tests
        // stays as given.
        std::ofstream out(path(relative), std::ios::binary);
        out << text;
    }

    // A file specification: the directory (under the root, or none) and the name.
    static s_file_spec spec(const std::string &dir, const std::string &name) {
        // The zeroed struct and the copy of at most size-1 bytes leave both fields terminated. A
        // longer string is cut short.
        s_file_spec s{};
        std::strncpy(s.dir.path, dir.c_str(), sizeof s.dir.path - 1);
        std::strncpy(s.name, name.c_str(), sizeof s.name - 1);
        return s;
    }

    HELPINFO open(const std::string &dir, const std::string &name, int32_t flags = 0) {
        const s_file_spec s = spec(dir, name);
        return vkov_help_open_helpfile(&s, flags);
    }

    // Reads every recorded viewer call and then resets the recorder, so each call returns only the
    // requests made since the last one. Tests call it without using the result to discard earlier
    // requests.
    static std::vector<Request> requests() {
        std::vector<Request> out;
        for (int32_t i = 0; i < win32_test_help_count(); ++i) {
            const char *file = win32_test_help_file(i);
            const char *key = win32_test_help_key(i);
            out.push_back({win32_test_help_command(i), win32_test_help_data(i),
                           file != nullptr ? file : "", key != nullptr ? key : ""});
        }
        win32_test_reset();
        return out;
    }

    // Each window uses recording_handler, so events that reach it are logged in g_delivered.
    static WINDOW make_window(e_win_type type = W_DOC, s_rct r = s_rct{20, 20, 200, 300}) {
        return vkok_win_create(type, &r, "w", 0, nullptr, 0, VKO_EVENT_MASK_ALL, recording_handler,
                               0);
    }

    // Every field but the type and the tag is zero.
    static EVENT command(std::int16_t tag) {
        EVENT e{};
        e.type = E_COMMAND;
        e.v.cmd.tag = tag;
        return e;
    }

    std::string its_root;
    std::string its_old_cwd;
    std::map<std::string, std::optional<std::string>> its_env;
};

TEST_F(HelpTest, ChangeExtension_SplitsAtTheLastSeparatorAndNeverOverruns) {
    struct Case {
        const char *why;
        const char *path;
        const char *ext;
        const char *result;
    };
    const Case cases[] = {
        {"drive and directory kept", "C:\\HELP\\DICT.HLP", ".csa", "C:\\HELP\\DICT.csa"},
        {"a dot is added", "name", "hlp", "name.hlp"},
        {"a dot in the directory is no extension", "dir.x/file", ".csa", "dir.x/file.csa"},
        {"no separator added after '/'", "dir/file.hlp", ".csa", "dir/file.csa"},
        {"no separator added after a drive", "C:NAME.HLP", ".csa", "C:NAME.csa"},
        {"only the last extension goes", "a.b.c", ".d", "a.b.d"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        char out[64];
        // The '#' filling shows any output that is left unterminated or written beyond the result.
        std::memset(out, '#', sizeof out);
        char path[64];
        std::strcpy(path, c.path);
        EXPECT_EQ(helpu_change_extension(path, out, sizeof out, c.ext), out);
        EXPECT_STREQ(out, c.result);
        EXPECT_STREQ(path, c.path) << "the path is left alone when out is given";
        // With a null output, the buffer size given is that of path itself (64 bytes).
        EXPECT_EQ(helpu_change_extension(path, nullptr, sizeof path, c.ext), path);
        EXPECT_STREQ(path, c.result) << "without out the path itself takes the result";
    }
    // A longer extension in a buffer that cannot hold it: nothing is written.
    char tight[9] = "file.h";
    // "file.longer" needs 12 bytes with its terminator and the buffer has 9. The call returns null
    // and leaves the text unchanged.
    EXPECT_EQ(helpu_change_extension(tight, nullptr, sizeof tight, ".longer"), nullptr);
    EXPECT_STREQ(tight, "file.h");
    char exact[] = "file.hlp";
    // ".csa" is as long as ".hlp", so the result needs exactly the 9 bytes of exact.
    EXPECT_NE(helpu_change_extension(exact, nullptr, sizeof exact, ".csa"), nullptr);
    EXPECT_STREQ(exact, "file.csa");
}

TEST_F(HelpTest, Open_FindsTheFileInItsOwnDirectoryThenHereThenInTheVariables) {
    struct Case {
        const char *why;
        std::vector<const char *> files; // where dict.hlp lies, under the root
        const char *help_variable;       // value of HELP, with the root's folders
        const char *name;
        const char *found; // under the root, or null when the open fails
    };
    const Case cases[] = {
        {"in its own directory first", {"spec", "cwd", "a"}, "a", "dict", "spec"},
        {"the current directory beats HELP", {"cwd", "b"}, "a;b", "dict.hlp", "cwd"},
        {"the second folder of HELP", {"b"}, "a;b", "dict", "b"},
        {"not found anywhere", {"a"}, "b", "dict", nullptr},
        {"a name starting with a dot is never searched", {"a"}, "a", "./dict", nullptr},
        {"a drive letter is never searched", {"a"}, "a", "X:dict", nullptr},
        {"an absolute path that is not there is never searched", {"cwd", "a"}, "a",
         "/nonexistent-vko-help/dict", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Every dict.hlp is removed first, so only the folders listed for this case hold one.
        for (const char *dir : {"spec", "cwd", "a", "b"})
            std::remove(path(std::string(dir) + "/dict.hlp").c_str());
        for (const char *dir : c.files)
            write(std::string(dir) + "/dict.hlp", "");
        std::string help_value;
        // Each letter names a one-letter folder under the root, and ';' is kept as the separator.
        // For example, "a;b" becomes "<root>/a;<root>/b".
        for (const char *p = c.help_variable; *p != '\0'; ++p)
            help_value += *p == ';' ? std::string(";") : path(std::string(1, *p));
        setenv("HELP", help_value.c_str(), 1);
        // The file specification's own directory is always root/spec.
        HELPINFO help = open(path("spec"), c.name);
        if (c.found == nullptr) {
            EXPECT_EQ(help, nullptr);
            continue;
        }
        ASSERT_NE(help, nullptr);
        // Discards earlier requests. The file named by the one request for topic 1090 then shows
        // which dict.hlp the open found.
        requests();
        vkov_help_display_topic(help, 1090);
        const std::vector<Request> made = requests();
        EXPECT_EQ(vkov_help_close_helpfile(help), 1);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].file, path(std::string(c.found) + "/dict.hlp"));
    }
}

TEST_F(HelpTest, Open_TakesAnAbsoluteLinuxPathAsGiven) {
    write("a/dict.hlp", "");
    // No directory and an absolute name ending in .txt. The request names a/dict.hlp, so the
    // extension is replaced with .hlp.
    HELPINFO help = open("", path("a/dict.txt"));
    ASSERT_NE(help, nullptr);
    vkov_help_display_topic(help, 32006);
    const std::vector<Request> made = requests();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].file, path("a/dict.hlp"));
    // The request for topic 32006 reaches the viewer as HELP_CONTENTS.
    EXPECT_EQ(made[0].command, HELP_CONTENTS);
    vkov_help_close_helpfile(help);
}

TEST_F(HelpTest, AssociationFile_BadRowsVoidTheTableLongCommentsDoNot) {
    struct Case {
        const char *why;
        std::string text;
        bool kept;
        std::uint32_t report;
    };
    // By the expectations below, a row is a kind letter, an id, an owner and a topic. The W row
    // gives window 100 topic 5, and the c row gives control 7 of owner 100 topic 6. Lines starting
    // with '#' or an apostrophe are comments. Empty and tab-indented lines are accepted.
    const std::string good = "W 100 0 5\r\nc 7 100 6\n# comment\n' comment\n\n\tindented\n";
    const Case cases[] = {
        {"window and control rows, comments, CRLF", good, true, 0},
        {"a comment longer than any line buffer", "#" + std::string(300, 'x') + " 1 2 3\n" + good,
         true, 0},
        {"a comment longer than any row may be", good + "#" + std::string(10000, 'x') + "\n" + good,
         true, 0},
        {"a row longer than any row may be", good + "W 1 0 5" + std::string(10000, '7') + "\n",
         false, 0x597173},
        {"an unknown kind letter", good + "X 1 0 5\n", false, 0x597172},
        {"a row of three values", "W 100 0\n" + good, false, 0x597171},
        {"a row without numbers", good + "W one two three\n", false, 0x597171},
    };
    // A document window and a push button with id 7. The third entry is left zeroed.
    s_win_def def[3] = {};
    def[0].type = W_DOC;
    def[0].rct = s_rct{10, 10, 200, 300};
    def[1].type = WC_PUSHBUTTON;
    def[1].rct = s_rct{5, 5, 25, 80};
    def[1].id = 7;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        write("a/dict.hlp", "");
        write("a/dict.csa", c.text);
        g_reports.clear();
        HELPINFO help = open(path("a"), "dict");
        ASSERT_NE(help, nullptr);
        // A bad file gives exactly one report and a good one none. Either way the help object
        // still opens.
        EXPECT_EQ(g_reports, c.report == 0 ? std::vector<std::uint32_t>{}
                                           : std::vector<std::uint32_t>{c.report});
        WINDOW win = vkok_win_create_def(def, nullptr, VKO_EVENT_MASK_ALL, recording_handler, 0);
        ASSERT_NE(win, nullptr);
        // With the table voided, the call returns 0 and neither the window nor control 7 has a
        // topic.
        EXPECT_EQ(vkov_help_assoc_all(help, win, 100, def), c.kept ? 1 : 0);
        EXPECT_EQ(vkov_help_get_win_assoc(help, win), c.kept ? 5 : 0);
        EXPECT_EQ(vkov_help_get_win_assoc(help, vkok_win_get_ctl(win, 7)), c.kept ? 6 : 0);
        vkov_help_close_helpfile(help);
        // Each case destroys its window, so the next case starts with no associations on it.
        vkok_vobj_destroy(win);
    }
}

// How the library says it read the association file: something in its place that is no file
// (a folder, a FIFO) is a damaged file, not a missing one, and a FIFO is not waited on.
TEST_F(HelpTest, AssociationFile_ItsStateTellsMissingFromDamagedInItsPlace) {
    struct Case {
        const char *why;
        std::function<void(const std::string &csa)> make;
        std::int32_t state;
    };
    const Case cases[] = {
        {"a good file", [this](const std::string &) { write("a/dict.csa", "W 100 0 5\n"); }, VKOH_ASSOC_READ},
        {"comments only", [this](const std::string &) { write("a/dict.csa", "# none\n"); }, VKOH_ASSOC_EMPTY},
        {"nothing there", [](const std::string &) {}, VKOH_ASSOC_MISSING},
        {"a folder in its place", [](const std::string &csa) { ASSERT_EQ(mkdir(csa.c_str(), 0700), 0); },
         VKOH_ASSOC_DAMAGED},
        {"a FIFO in its place", [](const std::string &csa) { ASSERT_EQ(mkfifo(csa.c_str(), 0600), 0); },
         VKOH_ASSOC_DAMAGED},
    };
    // On POSIX, std::remove also removes an empty folder, so each case starts with nothing at this
    // path, whatever the previous case made there.
    const std::string csa = path("a/dict.csa");
    write("a/dict.hlp", "");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::remove(csa.c_str());
        c.make(csa);
        HELPINFO help = open(path("a"), "dict");
        ASSERT_NE(help, nullptr);
        char named[4096] = {};
        // The file name is filled in for every state, including a missing file.
        EXPECT_EQ(vkov_help_get_assoc_file(help, named, sizeof named), c.state);
        EXPECT_EQ(named, csa);
        vkov_help_close_helpfile(help);
    }
}

TEST_F(HelpTest, AssocAll_TakesMenusAndOwnerlessControlRows) {
    write("a/dict.hlp", "");
    // Only rows whose owner is 100 or 0 apply to window 100. M 41 names owner 999 and C 7 names
    // owner 200, so both stay unset. An upper-case C is read like the lower-case c above.
    write("a/dict.csa", "W 100 0 5\nM 40 100 12\nM 41 999 13\nC 8 0 9\nC 7 200 4\n");
    HELPINFO help = open(path("a"), "dict");
    ASSERT_NE(help, nullptr);
    s_mitem sub[] = {{41, const_cast<char *>("b"), 0, 1, 0, 0, 0, 0, nullptr}, {}};
    s_mitem menu[] = {{40, const_cast<char *>("a"), 0, 1, 0, 0, 0, 0, nullptr},
                      {1, const_cast<char *>("sub"), 0, 1, 0, 0, 0, 0, sub},
                      {}};
    s_win_def def[4] = {};
    def[0].type = W_DOC;
    def[0].rct = s_rct{10, 10, 200, 300};
    def[0].menu_tree = menu;
    def[1].type = WC_PUSHBUTTON;
    def[1].rct = s_rct{5, 5, 25, 80};
    def[1].id = 8;
    def[2].type = WC_PUSHBUTTON;
    def[2].rct = s_rct{30, 5, 50, 80};
    def[2].id = 7;
    WINDOW win = vkok_win_create_def(def, nullptr, VKO_EVENT_MASK_ALL, recording_handler, 0);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(vkov_help_assoc_all(help, win, 100, def), 1);
    EXPECT_EQ(vkov_help_get_menu_assoc(help, win, 40), 12);
    EXPECT_EQ(vkov_help_get_menu_assoc(help, win, 41), 0) << "the row names another owner";
    EXPECT_EQ(vkov_help_get_win_assoc(help, vkok_win_get_ctl(win, 8)), 9) << "owner 0: any window";
    EXPECT_EQ(vkov_help_get_win_assoc(help, vkok_win_get_ctl(win, 7)), 0);
    // A destroyed window loses its own, its controls' and its menu items' associations.
    WINDOW ctl = vkok_win_get_ctl(win, 8);
    EVENT destroyed{};
    destroyed.type = E_DESTROY;
    // The destroy event clears associations but is not consumed, so it returns 0 and would still
    // reach the window.
    EXPECT_EQ(vkov_help_process_event(help, win, &destroyed), 0);
    EXPECT_EQ(vkov_help_get_win_assoc(help, win), 0);
    EXPECT_EQ(vkov_help_get_win_assoc(help, ctl), 0);
    EXPECT_EQ(vkov_help_get_menu_assoc(help, win, 40), 0);
    // An application association, with a null window, for command 32452 is not tied to the window
    // and survives.
    EXPECT_EQ(vkov_help_get_menu_assoc(help, nullptr, 32452), 32000) << "the application's stay";
    vkov_help_close_helpfile(help);
}

TEST_F(HelpTest, Associations_SetAgainChangeInPlaceAndRemoveOnce) {
    write("a/dict.hlp", "");
    // With flag 0x04, per the message, no standard menu associations exist, so the application
    // entry for 32452 reads 0.
    HELPINFO help = open(path("a"), "dict", 0x04);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(vkov_help_get_menu_assoc(help, nullptr, 32452), 0) << "flag 0x04: no standard menus";
    WINDOW win = make_window();
    // A second set for the same window or menu tag replaces the first. A null window keeps its own
    // entry for tag 40.
    vkov_help_set_win_assoc(help, win, 5, 0);
    vkov_help_set_win_assoc(help, win, 6, 0);
    vkov_help_set_menu_assoc(help, win, 40, 7, 0);
    vkov_help_set_menu_assoc(help, win, 40, 8, 0);
    vkov_help_set_menu_assoc(help, nullptr, 40, 9, 0);
    EXPECT_EQ(vkov_help_get_win_assoc(help, win), 6);
    EXPECT_EQ(vkov_help_get_menu_assoc(help, win, 40), 8);
    EXPECT_EQ(vkov_help_get_menu_assoc(help, nullptr, 40), 9);
    // A topic of 0 removes the entry. One removal is enough because the repeated set replaced the
    // first instead of adding a second.
    vkov_help_set_win_assoc(help, win, 0, 0);
    vkov_help_set_menu_assoc(help, win, 40, 0, 0);
    EXPECT_EQ(vkov_help_get_win_assoc(help, win), 0) << "one removal removes it";
    EXPECT_EQ(vkov_help_get_menu_assoc(help, win, 40), 0);
    EXPECT_EQ(vkov_help_get_menu_assoc(help, nullptr, 40), 9);
    EXPECT_TRUE(g_reports.empty());

    struct Case {
        const char *why;
        std::function<void()> call;
        std::uint32_t code;
    };
    int junk = 0;
    // Each bad call must give exactly one report, with the code listed. A pointer to an int is
    // passed as a help object that is not one.
    const Case cases[] = {
        {"no help object", [&] { vkov_help_set_win_assoc(nullptr, win, 1, 0); }, 0x210000},
        {"not a help object",
         [&] { vkov_help_get_win_assoc(reinterpret_cast<HELPINFO>(&junk), win); }, 0x500000},
        {"no window", [&] { vkov_help_get_win_assoc(help, nullptr); }, 0x210000},
        {"menu tag 0", [&] { vkov_help_set_menu_assoc(help, win, 0, 1, 0); }, 0x210000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        g_reports.clear();
        c.call();
        EXPECT_EQ(g_reports, std::vector<std::uint32_t>{c.code});
    }
    vkov_help_close_helpfile(help);
    // Checks the handle after the close.
    EXPECT_FALSE(vkov_help_is_valid_info(help));
}

TEST_F(HelpTest, Events_MenuTagsAndHelpRequestsReachTheViewer) {
    write("a/dict.hlp", "");
    HELPINFO help = open(path("a"), "dict");
    ASSERT_NE(help, nullptr);
    WINDOW win = make_window();
    WINDOW bare = make_window();
    // Only win has a window topic and a menu association. bare has none, which lets the cases tell
    // the sources of a topic apart.
    vkov_help_set_win_assoc(help, win, 1110, 0);
    vkov_help_set_menu_assoc(help, win, 300, 1130, 0);
    requests();
    struct Case {
        const char *why;
        WINDOW win;
        EVENT event;
        std::int32_t consumed;
        std::vector<std::pair<UINT, ULONG_PTR>> made;
    };
    // A help request for menu tag 300. The copies below add a topic of its own, swap the tag for
    // an object, or name an object without a topic.
    EVENT request{};
    request.type = E_HELP;
    request.v.help.tag = 300;
    EVENT own_topic = request;
    own_topic.v.help.topic = 77;
    EVENT object = request;
    object.v.help.tag = 0;
    object.v.help.obj = win;
    EVENT nothing = object;
    nothing.v.help.obj = bare;
    EVENT click{};
    click.type = E_MOUSE_DOWN;
    // By these rows, each help command tag maps to one viewer command. A topic named in the
    // request comes before its menu tag. An object's window topic is used even when the event
    // comes to bare. Without any known topic, the contents are shown.
    const Case cases[] = {
        {"help on help", win, command(32452), 1, {{HELP_HELPONHELP, 0}}},
        {"contents", win, command(32462), 1, {{HELP_CONTENTS, 0}}},
        {"a fixed topic", win, command(32454), 1, {{HELP_CONTEXT, 32005}}},
        {"the window's topic", win, command(32453), 1, {{HELP_CONTEXT, 1110}}},
        {"a window without one", bare, command(32453), 1, {{HELP_CONTEXT, 32001}}},
        {"search", win, command(32457), 1, {{HELP_PARTIALKEY, 0}}},
        {"a tag that is not help's", win, command(300), 0, {}},
        {"a request names its own topic", win, own_topic, 1, {{HELP_CONTEXT, 77}}},
        {"a request's menu tag", win, request, 1, {{HELP_CONTEXT, 1130}}},
        {"a request's object", bare, object, 1, {{HELP_CONTEXT, 1110}}},
        {"nothing known shows the contents", bare, nothing, 1, {{HELP_CONTENTS, 0}}},
        {"other events pass", win, click, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EVENT event = c.event;
        EXPECT_EQ(vkov_help_process_event(help, c.win, &event), c.consumed);
        std::vector<std::pair<UINT, ULONG_PTR>> made;
        for (const Request &r : requests()) {
            // The data of a HELP_PARTIALKEY request is left out of the comparison.
            made.emplace_back(r.command, r.command == HELP_PARTIALKEY ? 0 : r.data);
            // Every request names the opened file.
            EXPECT_EQ(r.file, path("a/dict.hlp"));
        }
        EXPECT_EQ(made, c.made);
    }
    vkov_help_close_helpfile(help);
    // Closing the file sends exactly one request, HELP_QUIT.
    const std::vector<Request> closing = requests();
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].command, HELP_QUIT);
}

// The module's hook sees posted events first; after a close it lets everything through, and
// a later open takes the hook over again.
TEST_F(HelpTest, Hook_WorksAcrossCloseAndReopen) {
    write("a/dict.hlp", "");
    WINDOW win = make_window();
    // Processes the events from the window's creation, so later processing in the lambda handles
    // only the posted command.
    vkok_app_process_pending_events();
    // Posts command 32452, which the Events test maps to HELP_HELPONHELP, and processes it.
    // Returns the number of viewer requests made.
    const auto post_help_on_help = [win] {
        g_delivered.clear();
        EVENT e = command(32452);
        vkov_test_post_event(win, &e);
        vkok_app_process_pending_events();
        return requests().size();
    };
    // In the second round, a fresh open must take over the hook again after the first close.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HELPINFO help = open(path("a"), "dict");
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(post_help_on_help(), 1u);
        EXPECT_EQ(std::count(g_delivered.begin(), g_delivered.end(), E_COMMAND), 0)
            << "help consumed the command";
        vkov_help_close_helpfile(help);
        // Discards the HELP_QUIT sent by the close.
        requests();
        // After the close, no request is made and the window's handler gets the command exactly
        // once.
        EXPECT_EQ(post_help_on_help(), 0u);
        EXPECT_EQ(std::count(g_delivered.begin(), g_delivered.end(), E_COMMAND), 1);
    }
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(HelpTest, ObjectClick_ShowsTheTopicOfTheWindowClickedAndRestoresThePointer) {
    write("a/dict.hlp", "");
    HELPINFO help = open(path("a"), "dict");
    ASSERT_NE(help, nullptr);
    WINDOW win = make_window(W_DOC, s_rct{20, 20, 200, 300});
    WINDOW target = make_window(W_DOC, s_rct{300, 400, 400, 600});
    vkov_help_set_win_assoc(help, target, 1090, 0);
    vkok_app_process_pending_events();
    requests();
    struct Case {
        const char *why;
        WINDOW clicked; // the window whose middle is clicked, null for the empty screen
        std::pair<UINT, ULONG_PTR> shown;
    };
    const Case cases[] = {
        {"a window with a topic", target, {HELP_CONTEXT, 1090}},
        {"a window without one shows the contents", win, {HELP_CONTENTS, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The cursor is saved before the click starts, so the test can check that it is restored.
        const std::uint16_t cursor = win->cursor_id;
        EVENT start = command(32458);
        // Command 32458 starts the object click. The window traps the pointer and its cursor id
        // becomes 5 until the button is released.
        EXPECT_EQ(vkov_help_process_event(help, win, &start), 1);
        EXPECT_EQ(vkov_win_get_pointer_trap(), win);
        EXPECT_EQ(win->cursor_id, 5);
        EVENT up{};
        up.type = E_MOUSE_UP;
        // A point inside the clicked window, in the trapping window's coordinates.
        s_pnt where{10, 10};
        // (10,10) inside the clicked window is translated into the trapping window's coordinates,
        // where the mouse-up event is read.
        vkok_vobj_translate_points(c.clicked, win, &where, 1);
        up.v.mouse.where = where;
        // Releasing the button makes exactly one request, releases the pointer trap and restores
        // the saved cursor.
        EXPECT_EQ(vkov_help_process_event(help, win, &up), 1);
        const std::vector<Request> made = requests();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(std::make_pair(made[0].command, made[0].data), c.shown);
        EXPECT_EQ(vkov_win_get_pointer_trap(), nullptr);
        EXPECT_EQ(win->cursor_id, cursor);
    }
    vkov_help_close_helpfile(help);
}

TEST_F(HelpTest, ObjectClick_OnAWindowWithoutATopicShowsItsNearestParentsTopic) {
    write("a/dict.hlp", "");
    HELPINFO help = open(path("a"), "dict");
    ASSERT_NE(help, nullptr);
    WINDOW win = make_window(W_DOC, s_rct{20, 20, 200, 300});
    WINDOW target = make_window(W_DOC, s_rct{300, 400, 400, 600});
    vkov_help_set_win_assoc(help, target, 1090, 0);
    // A control's place inside the target, with no topic of its own.
    const s_rct inside{10, 10, 50, 90};
    // A child window of the target at (10,10)-(50,90) in its coordinates. It is given no topic, so
    // a click on it must fall back to the target's topic.
    WINDOW child = vkok_win_create(W_PLAIN, &inside, "c", 0, target, 0, VKO_EVENT_MASK_ALL,
                                   recording_handler, 0);
    ASSERT_NE(child, nullptr);
    vkok_app_process_pending_events();
    requests();
    EVENT start = command(32458);
    EXPECT_EQ(vkov_help_process_event(help, win, &start), 1);
    EVENT up{};
    up.type = E_MOUSE_UP;
    s_pnt where{5, 5};
    // (5,5) inside the child is translated into win's coordinates for the mouse-up event.
    vkok_vobj_translate_points(child, win, &where, 1);
    up.v.mouse.where = where;
    EXPECT_EQ(vkov_help_process_event(help, win, &up), 1);
    const std::vector<Request> made = requests();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(std::make_pair(made[0].command, made[0].data), std::make_pair(UINT{HELP_CONTEXT}, ULONG_PTR{1090}));
    vkov_help_close_helpfile(help);
}

} // namespace
