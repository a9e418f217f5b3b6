// Tests of the dictionary description files and the preferences file: the line rules
// (tables of well-formed and malformed lines), the directory listing, the description
// record's identity and copy, and the preferences round trip and its safe rewrite.
#include "app/settings/settings_files.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/config_dict.h"
#include "app/settings/prefs.h"
#include "tools/demodict/description.h"
#include "vkobase/name_text.h"

#include "../../support/device_node.h"
#include "../../support/socket_file.h"
#include "../../support/temp_dir.h"
#include "../support/kill_while_saving.h"

namespace {

namespace fs = std::filesystem;

using test_support::TempDir;

// Returns the text of a collection element that is an RWCollectableString and "?" for any other
// element, so a wrong element type shows up in the dump instead of crashing the test.
std::string text_of(const RWCollectable* item)
{
    const auto* text = dynamic_cast<const RWCollectableString*>(item);
    return text != nullptr ? text->data() : "?";
}

// Every field of a description on one line, parts as "slot>part" and "part:first/second".
std::string dump(const configDict& d)
{
    // Each directory is joined to its file name with '/', so a description with neither set dumps
    // "base=/", and a directory ending in '/' gives "data//demo" as in the tables below.
    std::string out = "ref=" + std::string(d.ref_name().data()) + "|base=" + d.base_dir().data() +
                      "/" + d.base_name().data() + "|art=" + d.art_dir().data() + "/" +
                      d.art_name().data() + "|table=" + d.table_dir().data() + "/" +
                      d.table_name().data() + "|help=" + d.help_dir().data() +
                      "|sound=" + d.sound_dir().data() + "|icons=" + d.bookmarkicon_dir().data() +
                      "|images=" + d.refimage_dir().data() +
                      "|flags=" + std::to_string(d.sound_exist()) + "," + std::to_string(d.art_exist()) +
                      "|search=";
    // Labels and names are read pair by pair with the label count as the bound, so this expects
    // SearchNames to hold at least as many entries as SearchLabels.
    for (std::size_t i = 0; i < d.SearchLabels().entries(); ++i)
        out += text_of(d.SearchLabels()[i]) + ":" + text_of(d.SearchNames()[i]) + ";";
    out += "|order=";
    // A slot whose part_at is 0 is taken as empty and left out, so "order=" lists only the filled
    // slots, for example "1>1;2>9;" for a main entry then a text entry.
    for (int slot = 0; slot < kPartSlots; ++slot) {
        if (d.part_at(slot) != 0)
            out += std::to_string(slot) + ">" + std::to_string(d.part_at(slot)) + ";";
    }
    out += "|parts=";
    // Part numbers run over the same range as slots; a part is listed when either its label or its
    // layout is set, so a part given only one of the two still shows with an empty side.
    for (int part = 0; part < kPartSlots; ++part) {
        const RWCString first = d.part_label(part);
        const RWCString second = d.part_layout(part);
        if (!first.isNull() || !second.isNull())
            out += std::to_string(part) + ":" + first.data() + "/" + second.data() + ";";
    }
    // The language field is added only when set, which is why kEmpty and most expected strings end
    // at "|parts=".
    if (!d.language().empty())
        out += "|language=" + d.language();
    return out;
}

// The dump of a description that set nothing: empty names, both flags 0, no search types, slots or
// parts, and no language.
const char kEmpty[] =
    "ref=|base=/|art=/|table=/|help=|sound=|icons=|images=|flags=0,0|search=|order=|parts=";

// Each case writes one file into a fresh folder and compares the one record read from it against
// the expected dump.
TEST(Descriptions, LineRules)
{
    struct Case {
        const char* why;
        std::string text;
        std::string expected;
    };
    // Worked examples from the cases: "sound_exist=12abc" reads 12 from its leading digits;
    // "art_exist=0x1F" reads 0 because reading stops at the 'x'; "sound_exist=65536" is held at
    // 32767 and so stays nonzero; a twelfth part line finds no free slot, yet its label and layout
    // still replace the earlier ones of part 2.
    const Case cases[] = {
        {"every key",
         "ref_name=Demo\nbase_dir=data/\nbase_name=demo\nart_dir=a/\nart_name=art\n"
         "table_dir=t/\ntable_name=tables\nhelp_dir=h/\nsound_dir=s/\nbookmarkicon_dir=b/\n"
         "refimage_dir=i/\nsound_exist=1\nart_exist=1\nsearch_text=Entry word is...,va\n"
         "main_entry=Entry,N\ntext_entry=Senses,T\nlanguage=de\n",
         "ref=Demo|base=data//demo|art=a//art|table=t//tables|help=h/|sound=s/|icons=b/"
         "|images=i/|flags=1,1|search=Entry word is...:va;|order=1>1;2>9;"
         "|parts=1:Entry/N;9:Senses/T;|language=de"},
        {"CR LF line ends leave no CR in the values",
         "ref_name=Demo\r\nbase_dir=data/\r\nsound_exist=1\r\nmain_entry=Entry,N\r\n",
         "ref=Demo|base=data//|art=/|table=/|help=|sound=|icons=|images=|flags=1,0|search="
         "|order=1>1;|parts=1:Entry/N;"},
        {"indentation, blank lines and comments",
         "; a comment\n\n   ref_name=Demo\n\t;ref_name=Other\n   \n",
         "ref=Demo|base=/|art=/|table=/|help=|sound=|icons=|images=|flags=0,0|search=|order="
         "|parts="},
        {"a blank before '=' makes an unknown key; keys are case-sensitive",
         "ref_name =Demo\nREF_NAME=Demo\nfoo=bar\n", kEmpty},
        {"doubled and leading separators collapse; a comma alone separates",
         "=ref_name==Demo\nbase_dir=,data/\nbase_name,demo\n",
         "ref=Demo|base=data//demo|art=/|table=/|help=|sound=|icons=|images=|flags=0,0"
         "|search=|order=|parts="},
        {"a value stops at '=' or ','; blanks stay in values",
         "ref_name=My Dict, second\nsearch_text=A label ,xy\n",
         "ref=My Dict|base=/|art=/|table=/|help=|sound=|icons=|images=|flags=0,0"
         "|search=A label :xy;|order=|parts="},
        {"a quoted value is whole, its separators and inner quotes with it",
         "ref_name=\"Devil's Dictionary, The (1911)\"\r\nbase_name=\"x=\"y\", z\"\n"
         "search_text=\"Label, long\",va\n",
         "ref=Devil's Dictionary, The (1911)|base=/x=\"y\", z|art=/|table=/|help=|sound=|icons="
         "|images=|flags=0,0|search=Label, long:va;|order=|parts="},
        {"a quote that closes no token is an ordinary character",
         "ref_name=\"Open, still\nbase_name=a\"b\n",
         "ref=\"Open|base=/a\"b|art=/|table=/|help=|sound=|icons=|images=|flags=0,0|search="
         "|order=|parts="},
        {"missing values read as empty strings and 0",
         "ref_name=Demo\nref_name\nsound_exist=\nart_exist\nsearch_text=Only label\n"
         "main_entry\n",
         "ref=|base=/|art=/|table=/|help=|sound=|icons=|images=|flags=0,0|search=Only label:;"
         "|order=1>1;|parts="},
        {"numbers: leading digits, sign, words and hex, out of range",
         "sound_exist=12abc\nart_exist=-1\n", 
         "ref=|base=/|art=/|table=/|help=|sound=|icons=|images=|flags=12,-1|search=|order="
         "|parts="},
        {"a flag past 16 bits stays set", "sound_exist=65536\nart_exist=0x1F\n",
         "ref=|base=/|art=/|table=/|help=|sound=|icons=|images=|flags=32767,0|search=|order="
         "|parts="},
        {"parts in any order; a repeated part takes a slot and replaces its strings",
         "text_entry=Senses,N\nmain_entry=Entry,N\ntext_entry=Text,T\n",
         "ref=|base=/|art=/|table=/|help=|sound=|icons=|images=|flags=0,0|search="
         "|order=1>9;2>1;3>9;|parts=1:Entry/N;9:Text/T;"},
        {"a twelfth part line fills no slot past 11 but keeps its strings",
         "main_entry=a,1\npron_entry=b,2\nvariant_entry=c,3\nfunction_entry=d,4\n"
         "inflected_entry=e,5\nusage_entry=f,6\netymology_entry=g,7\ndate_entry=h,8\n"
         "text_entry=i,9\nart_entry=j,10\nmain_entry=k,11\npron_entry=l,12\n",
         "ref=|base=/|art=/|table=/|help=|sound=|icons=|images=|flags=0,0|search="
         "|order=1>1;2>2;3>3;4>4;5>5;6>6;7>7;8>8;9>9;10>10;11>1;"
         "|parts=1:k/11;2:l/12;3:c/3;4:d/4;5:e/5;6:f/6;7:g/7;8:h/8;9:i/9;10:j/10;"},
    };
    // A fresh folder per case keeps the files of one case out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dir.write("one.dct", c.text);
        RWOrdered list;
        // Reading returns 1 even when every line of the file is unknown or malformed; the line
        // rules decide only what the record holds.
        EXPECT_EQ(SettingsFiles().ReadDescriptions(&list, dir.path()), 1);
        ASSERT_EQ(list.entries(), 1u);
        // The list holds RWCollectable pointers, so the element is cast back to configDict; a null
        // cast would fail the test there instead of dumping.
        EXPECT_EQ(dump(*dynamic_cast<configDict*>(list[0])), c.expected);
        // clearAndDestroy deletes the records the list holds, so each case frees what it read.
        list.clearAndDestroy();
    }
}

// Only entries ending exactly in ".dct" that are readable files become records; the text file, the
// ".dct.bak" file, the folder named like a description and the dangling link are all skipped.
TEST(Descriptions, ReadsEveryDescriptionFileInNameOrder)
{
    TempDir dir;
    dir.write("b.dct", "ref_name=Second\n");
    dir.write("a.dct", "ref_name=First\n");
    dir.write("notes.txt", "ref_name=Not a description\n");
    dir.write("c.dct.bak", "ref_name=Not one either\n");
    fs::create_directory(dir.path() + "/folder.dct");
    fs::create_symlink(dir.path() + "/nowhere", dir.path() + "/broken.dct");
    RWOrdered list;
    // A folder with skipped entries still reads successfully.
    EXPECT_EQ(SettingsFiles().ReadDescriptions(&list, dir.path()), 1);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.entries(); ++i)
        names.push_back(dynamic_cast<configDict*>(list[i])->ref_name().data());
    // The order shows that files are read sorted by name, not in the order they were written.
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}))
        << "an unreadable file adds no blank description";
    list.clearAndDestroy();

    // An empty folder is not an error: the call returns 1 and adds nothing, and the list emptied
    // above is reused.
    TempDir empty;
    EXPECT_EQ(SettingsFiles().ReadDescriptions(&list, empty.path()), 1);
    EXPECT_EQ(list.entries(), 0u);
}

// A description that says its texts are UTF-8 (a converted dictionary's whose name
// Windows-1252 cannot hold) gives its name marked, to be drawn in its own script, wherever the
// line stands; every other description's name is its bytes, as it always was.
TEST(Descriptions, AUtf8DescriptionsNameIsMarked)
{
    namespace nt = vkobase::name_text;
    // A UTF-8 name with bytes outside ASCII, used in several cases below.
    const std::string greek = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA"
                              "\xCE\xAC-English";
    struct Case {
        const char* why;
        std::string lines;
        std::string name;
    };
    const Case cases[] = {
        {"UTF-8, said first", "text_encoding=UTF-8\nref_name=" + greek + "\n", nt::marked(greek)},
        {"UTF-8, said last", "ref_name=" + greek + "\ntext_encoding=UTF-8\n", nt::marked(greek)},
        {"UTF-8, a plain ASCII name", "text_encoding=UTF-8\nref_name=Plain English\n",
         "Plain English"},
        {"UTF-8, a byte that is none",
         "text_encoding=UTF-8\nref_name=Fran\xE7"
         "ais\n",
         "\x0E"
         "Fran\\xE7ais\x0F"},
        {"an older description", "ref_name=" + greek + "\n", greek},
        {"an older Windows-1252 one",
         "ref_name=Fran\xE7"
         "ais\n",
         "Fran\xE7"
         "ais"},
        {"another encoding", "text_encoding=KOI8-R\nref_name=" + greek + "\n", greek},
        {"a right-to-left override is shown, not obeyed",
         "text_encoding=UTF-8\nref_name=evil\xE2\x80\xAEgnirts dictionary\n",
         nt::marked("evil\\u202Egnirts dictionary")},
        {"every direction control is shown",
         "text_encoding=UTF-8\nref_name=\xE2\x81\xA7" + greek + "\xE2\x80\x8F\xE2\x80\xAA\n",
         nt::marked("\\u2067" + greek + "\\u200F\\u202A")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        // A base_name and a search line are added to every case so that the file is complete and
        // not refused, since a description without base_name is reported unusable and left out.
        dir.write("a.dct", c.lines + "base_name=a\nsearch_text=Entry word is...,va\n");
        RWOrdered list;
        std::vector<std::string> unusable;
        std::vector<std::string> unknown;
        // This overload also collects the reasons files were refused and the lines with unknown
        // keys.
        ASSERT_EQ(SettingsFiles().ReadDescriptions(&list, dir.path(), &unusable, &unknown), 1);
        // On failure the first reason for refusing the file is printed.
        ASSERT_EQ(list.entries(), 1u) << (unusable.empty() ? "" : unusable[0]);
        EXPECT_EQ(std::string(dynamic_cast<configDict*>(list[0])->ref_name().data()), c.name);
        // gtest builds the failure message only when the check fails, so unknown[0] is read only
        // when the vector has an element.
        EXPECT_TRUE(unknown.empty()) << unknown[0];
        list.clearAndDestroy();
    }
}

// The files a description's name may stand for, beside a good description: what the start-up
// warning lists for each, and that it is read without waiting on it or filling the memory.
TEST(Descriptions, FilesThatAreNotDescriptionsAndKeysNoneHasAreTold)
{
    // The cases make FIFOs, sockets and links to device nodes, which the environment may not
    // allow; the helper returns the reason to skip, or an empty string.
    if (const std::string why = test_support::DevicesUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    const std::string good = "ref_name=Good\nbase_name=good\nsearch_text=Entry word is...,va\n";
    struct Case {
        const char* why;
        // An empty text is what selects make instead of writing the file, so every case with
        // content must have a non-empty text.
        std::string text;                     // b.dct, unless make gives it another kind
        void (*make)(const std::string& path);
        std::vector<std::string> unusable;
        std::vector<std::string> unknown;
    };
    // The maker for cases whose file is written from text; it is never called because those texts
    // are not empty.
    const auto none = [](const std::string&) {};
    // Examples: seven unknown keys are told as five lines and then "and 2 more lines of unknown
    // keys"; a key with a blank before '=' is shown with the blank kept inside the marking bytes;
    // unknown keys are not told for a file that is refused for lacking base_name; anything other
    // than a regular file, reached directly or by a link, is refused without being read.
    const Case cases[] = {
        {"a misspelt and a damaged key", "ref_name=B\nbase_name=b\ntable_Name=t\nsearch_text=S,va\nbase_dir =d/\n",
         none, {}, {"b.dct line 3: unknown key \"table_Name\"", "b.dct line 5: unknown key \"\x0E" "base_dir \x0F\""}},
        {"past five unknown keys, how many more",
         "ref_name=B\nbase_name=b\nsearch_text=S,va\na=1\nb=2\nc=3\nd=4\ne=5\nf=6\ng=7\n", none, {},
         {"b.dct line 4: unknown key \"a\"", "b.dct line 5: unknown key \"b\"", "b.dct line 6: unknown key \"c\"",
          "b.dct line 7: unknown key \"d\"", "b.dct line 8: unknown key \"e\"", "and 2 more lines of unknown keys"}},
        {"an unknown key in a file left out is not listed", "ref_name=B\nmisspelt=x\n", none,
         {"b.dct: no base_name line (the name of its data files)"}, {}},
        {"a line longer than any writer makes",
         "ref_name=B\nbase_name=" + std::string(kLongestSettingsLine, 'b') + "\nsearch_text=S,va\n", none,
         {"b.dct line 2: longer than 1048576 bytes"}, {}},
        {"a FIFO", "", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         {"b.dct: cannot be read (a device, a pipe or a socket)"}, {}},
        {"a link to a zero device", "", [](const std::string& path) { test_support::LinkToDevice(path, "zero"); },
         {"b.dct: cannot be read (a device, a pipe or a socket)"}, {}},
        {"a link to a urandom device", "", [](const std::string& path) { test_support::LinkToDevice(path, "urandom"); },
         {"b.dct: cannot be read (a device, a pipe or a socket)"}, {}},
        {"a socket", "", [](const std::string& path) { ASSERT_TRUE(test_support::MakeSocketFile(path)) << path; },
         {"b.dct: cannot be read (a device, a pipe or a socket)"}, {}},
        {"a link to a socket", "",
         [](const std::string& path) {
             // The socket sits beside b.dct, and the link's relative target is resolved in the
             // same folder.
             ASSERT_TRUE(test_support::MakeSocketFile(path + ".socket")) << path;
             // The link target is relative, so the warning names it as written, "b.dct.socket" not
             // the full path.
             fs::create_symlink("b.dct.socket", path);
         },
         {"b.dct: cannot be read (a device, a pipe or a socket)"}, {}},
        {"a link that leads nowhere", "", [](const std::string& path) { fs::create_symlink("gone/b.dct", path); },
         {"b.dct: cannot be read (a link to gone/b.dct, which is not there)"}, {}},
        {"a link round in a loop", "",
         [](const std::string& path) {
             // b.dct and b.dct.other point at each other, so following the link never ends in a
             // file.
             fs::create_symlink("b.dct.other", path);
             fs::create_symlink("b.dct", path + ".other");
         },
         {"b.dct: cannot be read (a link to b.dct.other, which leads round in a loop)"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dir.write("a.dct", good);
        // Test cases either write text into b.dct or let make create another kind of entry at that
        // path.
        if (c.text.empty())
            c.make(dir.path() + "/b.dct");
        else
            dir.write("b.dct", c.text);
        RWOrdered list;
        std::vector<std::string> unusable;
        std::vector<std::string> unknown;
        // A refused or odd file never makes the whole read fail; it only adds a line to unusable
        // or unknown.
        EXPECT_EQ(SettingsFiles().ReadDescriptions(&list, dir.path(), &unusable, &unknown), 1);
        EXPECT_EQ(unusable, c.unusable);
        EXPECT_EQ(unknown, c.unknown);
        // a.dct is always read; b.dct adds a second record only when it was not refused, including
        // the case where it merely has unknown keys.
        EXPECT_EQ(list.entries(), c.unusable.empty() ? 2u : 1u);
        list.clearAndDestroy();
    }
}

// A description that only its owner may read, read by another user: the warning gives the
// system's reason. The tests run as root, who may read anything, so the reading is done by a
// child that has become the user nobody.
TEST(Descriptions, AFileTheUserMayNotReadIsToldWithTheSystemsReason)
{
    // The test needs to chown a file to root and then change user, which only root can do.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a file that another user may not read";
    // The user id the child switches to, taken as the user nobody named in the comment above.
    constexpr uid_t kNobody = 65534;
    TempDir dir;
    dir.write("a.dct", "ref_name=Good\nbase_name=good\nsearch_text=Entry word is...,va\n");
    dir.write("b.dct", "ref_name=B\nbase_name=b\nsearch_text=S,va\n");
    // The folder and a.dct are opened up so that the other user can list the folder and read
    // a.dct, while b.dct stays readable only by its owner, root.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((dir.path() + "/a.dct").c_str(), 0644), 0);
    ASSERT_EQ(chown((dir.path() + "/b.dct").c_str(), 0, 0), 0);
    ASSERT_EQ(chmod((dir.path() + "/b.dct").c_str(), 0600), 0);
    int lines[2] = {-1, -1};
    // The child reports through a pipe because its results cannot reach the parent's gtest
    // assertions.
    ASSERT_EQ(pipe(lines), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child closes the read end it does not use.
        close(lines[0]);
        // Supplementary groups are dropped and the group set before the user, because once the
        // user id is no longer root the process may not change its groups; exit code 2 marks this
        // failure for the parent.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(2);
        RWOrdered list;
        std::vector<std::string> unusable;
        // Reading runs as the other user; its result is carried as text: the number of records
        // read, then each reason for refusing a file.
        SettingsFiles().ReadDescriptions(&list, dir.path(), &unusable);
        std::string told = std::to_string(list.entries()) + " read\n";
        for (const std::string& line : unusable)
            told += line + "\n";
        const bool written = write(lines[1], told.data(), told.size()) == static_cast<ssize_t>(told.size());
        // _exit leaves at once without running the forked copy of the test program's exit
        // handlers; 0 means the whole report went into the pipe.
        _exit(written ? 0 : 1);
    }
    // The parent closes its write end so that read returns 0 once the child has exited and closed
    // its own.
    close(lines[1]);
    std::string told;
    char buffer[512];
    // Reads until end of file, since the report may arrive in more than one piece.
    for (ssize_t got; (got = read(lines[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, static_cast<std::size_t>(got));
    close(lines[0]);
    int status = 0;
    // The child is reaped before its exit code is checked: a normal exit with 0 means it did
    // become the other user and wrote its report.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: could not become another user";
    // a.dct is read and b.dct is told with the system's text for the refused open.
    EXPECT_EQ(told, "1 read\nb.dct: cannot be read (Permission denied)\n");
}

// A description kept outside the working folder names its data beside itself: each folder
// value that is relative (or empty) is taken inside the description's own folder, an absolute
// one stays; the record keeps the file it was read from, and a copy keeps both.
TEST(Descriptions, FoldersOfADescriptionElsewhereAreTakenFromItsOwnFolder)
{
    // Worked case: folder "/inst/demo" and value "data/" give "/inst/demo/data/"; a folder given
    // as "/inst/demo/" gives the same, with no doubled '/'.
    struct Case {
        const char* why;
        std::string folder;  // the description's folder
        std::string value;   // each of the seven *_dir values
        std::string taken;
    };
    const Case cases[] = {
        {"a relative folder", "/inst/demo", "data/", "/inst/demo/data/"},
        {"the folder given with its '/'", "/inst/demo/", "data/", "/inst/demo/data/"},
        {"an empty value: the description's own folder", "/inst/demo", "", "/inst/demo/"},
        {"an absolute folder stays", "/inst/demo", "/elsewhere/data/", "/elsewhere/data/"},
        {"'~' is a folder's name like any other", "/inst/demo", "~/data/", "/inst/demo/~/data/"},
        {"a relative description folder", "converted/jargon", "", "converted/jargon/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        std::string text = "ref_name=Demo\nbase_name=demo\n";
        // All seven folder keys get the same value so one expected string checks each of them.
        for (const char* key : {"base_dir", "art_dir", "table_dir", "help_dir", "sound_dir",
                                "bookmarkicon_dir", "refimage_dir"})
            text += std::string(key) + "=" + c.value + "\n";
        dir.write("one.dct", text);
        RWOrdered list;
        ASSERT_EQ(SettingsFiles().ReadDescriptions(&list, dir.path()), 1);
        ASSERT_EQ(list.entries(), 1u);
        auto& read = *dynamic_cast<configDict*>(list[0]);
        // The record remembers the file it came from, as folder plus file name, before any folders
        // are changed.
        EXPECT_EQ(read.description_file(), dir.path() + "/one.dct");
        // Folders are resolved against the given folder after reading, not while reading.
        read.SetFoldersRelativeTo(c.folder);
        // copy returns a new record that the caller owns, so it is held in a unique_ptr.
        std::unique_ptr<configDict> twin(dynamic_cast<configDict*>(read.copy()));
        // The original and the copy are checked alike, to show that the copy keeps both the
        // resolved folders and the description file.
        for (const configDict* d : {&read, twin.get()}) {
            for (const RWCString* value : {&d->base_dir(), &d->art_dir(), &d->table_dir(), &d->help_dir(),
                                           &d->sound_dir(), &d->bookmarkicon_dir(), &d->refimage_dir()})
                EXPECT_EQ(std::string(value->data()), c.taken);
            EXPECT_EQ(d->description_file(), dir.path() + "/one.dct");
        }
        list.clearAndDestroy();
    }
}

// Equality, comparison and hash look only at the reference name: a different base folder still
// compares equal.
TEST(Descriptions, IdentityIsTheReferenceNameAndCopiesStandAlone)
{
    configDict a;
    configDict b;
    a.InitSlots();
    b.InitSlots();
    a.SetRefName("Orlesse");
    b.SetRefName("Orlesse");
    b.SetBaseDir("elsewhere/");
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_EQ(a.compareTo(&b), 0);
    // Equal records must hash alike for hashed collections to find them.
    EXPECT_EQ(a.hash(), b.hash());
    b.SetRefName("Other");
    EXPECT_FALSE(a.isEqual(&b));
    // "Orlesse" sorts before "Other" because 'r' comes before 't', so compareTo gives -1 one way
    // and 1 the other.
    EXPECT_EQ(a.compareTo(&b), -1);
    EXPECT_EQ(b.compareTo(&a), 1);

    a.AddSearchType("Entry word is...", "va");
    a.SetPart(1, 9, "Senses", "N");
    a.SetLanguage("en");
    // The copy is checked field for field through the same dump before either side is changed.
    std::unique_ptr<configDict> twin(dynamic_cast<configDict*>(a.copy()));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(dump(*twin), dump(a));
    // Changing a slot of the copy, and a label through the copy's element pointer, must leave the
    // original's slot and label as they were, which shows that the elements were copied, not
    // shared.
    twin->SetPart(1, 2, "Changed", "T");
    *dynamic_cast<RWCollectableString*>(twin->SearchLabels()[0]) = "Changed";
    EXPECT_EQ(a.part_at(1), 9) << "the copy shares no element";
    EXPECT_EQ(text_of(a.SearchLabels()[0]), "Entry word is...");

    // The Rogue Wave factory must be able to build a record from this key, and the object it makes
    // must report configDict's class ID.
    std::unique_ptr<RWCollectable> made(getRWFactory()->create("a configDict"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), configDict::classID());
}

// Writes the description the demo tool produces and reads it back with the same reader the
// application uses.
TEST(Descriptions, TheDemoDictionaryDescriptionReadsBack)
{
    TempDir dir;
    dir.write(demodict::kDescriptionFile, demodict::demo_description());
    RWOrdered list;
    // The return value is not checked here; the record count below is what the test relies on.
    SettingsFiles().ReadDescriptions(&list, dir.path());
    ASSERT_EQ(list.entries(), 1u);
    const auto& demo = *dynamic_cast<configDict*>(list[0]);
    EXPECT_STREQ(demo.ref_name().data(), kDefaultReference);
    EXPECT_STREQ(demo.base_dir().data(), "data/");
    EXPECT_STREQ(demo.base_name().data(), "demo");
    // The notice holds commas and must still come back as one value.
    EXPECT_STREQ(demo.print_notice().data(),
                 "WordNet 3.0 Copyright 2006 by Princeton University. All rights reserved.")
        << "its data's own notice, commas and all";
    EXPECT_EQ(demo.sound_exist(), 1);
    EXPECT_EQ(demo.art_exist(), 1);
    EXPECT_EQ(demo.language(), "en") << "its forms are looked for in English";
    EXPECT_EQ(demo.SearchNames().entries(), 12u);
    EXPECT_EQ(text_of(demo.SearchLabels()[1]), "Defining text contains...");
    // part_at gives the part number shown in a slot: slot 6 holds part 9 and slot 7 holds part 7.
    EXPECT_EQ(demo.part_at(6), 9) << "senses shown sixth";
    EXPECT_EQ(demo.part_at(7), 7) << "then the see-also part";
    EXPECT_STREQ(demo.part_layout(7).data(), "N");
    list.clearAndDestroy();
}

// A preferences record with every field the dump shows set to its default, used as the starting
// point of each test.
Prefs defaults()
{
    Prefs prefs;
    prefs.font_size = kDefaultFontSize;
    prefs.back_color = kDefaultBackColor;
    prefs.text_color = kDefaultTextColor;
    prefs.highlight_color = kDefaultHighlightColor;
    prefs.audio_color = kDefaultAudioColor;
    prefs.reference = kDefaultReference;
    return prefs;
}

// selection_key is not in the dump; the tests that need it compare it on its own.
std::string dump(const Prefs& p)
{
    return std::to_string(p.font_size) + "|" + std::to_string(p.back_color) + "|" +
           std::to_string(p.text_color) + "|" + std::to_string(p.highlight_color) + "|" +
           std::to_string(p.audio_color) + "|" + std::to_string(p.use_in_results) + "|" +
           p.reference.data() + "|" + std::to_string(p.search_type) + "|" +
           std::to_string(p.search_mode);
}

// Saving and then reading a record must give back every field, and the file must hold exactly the
// ten lines shown.
TEST(Preferences, WritesTenLinesAndReadsThemBack)
{
    TempDir dir;
    Prefs prefs = defaults();
    prefs.font_size = 14;
    // 0xFF123456 is 4279383126; less 2^32 that is -15584170, the value written below.
    prefs.back_color = 0xFF123456;  // a high byte that makes the value negative as written
    prefs.use_in_results = 1;
    prefs.reference = "My Dictionary";
    prefs.search_type = 3;
    prefs.search_mode = 2;
    prefs.selection_key = "Ctrl+Shift+F9";
    // WritePrefs returns 1 on success and 0 on failure.
    ASSERT_EQ(SettingsFiles().WritePrefs(prefs, dir.path()), 1);
    EXPECT_EQ(dir.read(kPrefsFileName),
              "font_size=14\nback_color=-15584170\ntext_color=117440512\n"
              "highlight_color=33488896\naudio_color=50331903\nuse_in_results=1\n"
              "reference=My Dictionary\nsearch_type=3\nsearch_mode=2\n"
              "selection_key=Ctrl+Shift+F9\n");
    // Reading starts from the defaults so that every field the dump shows has to come from the
    // file.
    Prefs read = defaults();
    EXPECT_EQ(SettingsFiles().ReadPrefs(&read, dir.path()), 1);
    EXPECT_EQ(dump(read), dump(prefs));
    EXPECT_EQ(std::string(read.selection_key.data()), "Ctrl+Shift+F9");
    // The save goes through a temporary file that must not be left in the folder afterwards.
    EXPECT_EQ(dir.names(), std::vector<std::string>{kPrefsFileName}) << "no temporary file left";
    const fs::path file = fs::path(dir.path()) / kPrefsFileName;
    // A file made by the first save has mode 0644.
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read)
        << "a new file is readable by all";
    // Mode 0600 is set by hand so the next save can show that replacing the file keeps the
    // existing mode instead of setting 0644 again.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(SettingsFiles().WritePrefs(prefs, dir.path()), 1);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "a rewrite keeps the old file's permissions";
}

// Names holding ',', '=' or quotes must be written so that the reader takes them back whole, since
// those characters otherwise end or start a value.
TEST(Preferences, AReferenceNameHoldingSeparatorsReadsBackWhole)
{
    for (const char* name : {"Webster's, 1913", "A=B", "\"Quoted\" Dictionary", "Plain",
                             "\"Old\" and \"New\"", "Say \"yes\""}) {
        SCOPED_TRACE(name);
        TempDir dir;
        Prefs prefs = defaults();
        prefs.reference = name;
        ASSERT_EQ(SettingsFiles().WritePrefs(prefs, dir.path()), 1);
        Prefs read = defaults();
        EXPECT_EQ(SettingsFiles().ReadPrefs(&read, dir.path()), 1);
        EXPECT_STREQ(read.reference.data(), name);
    }
}

// Each case reads a file over the defaults and compares the whole record, so a line that should
// change nothing shows as the plain default dump.
TEST(Preferences, LineRules)
{
    struct Case {
        const char* why;
        std::string text;
        std::string expected;  // dump of the defaults changed by the file
    };
    // The dump of the untouched defaults, expected whenever the file changes nothing.
    const std::string d = dump(defaults());
    // Examples: "back_color=0xFF" reads 0 and "font_size=16pt" reads 16; a number key without a
    // value sets 0, but a reference without one keeps the old name; "font_size=99999999999" is
    // held at 2147483647; a value above 2^31, such as audio_color 4278190335, reads back
    // unchanged.
    const Case cases[] = {
        {"an empty file keeps every default", "", d},
        {"comments and blank lines only", "; font_size=30\n\n   \n", d},
        {"lines in any order, CR LF ends, indentation",
         "  search_mode=1\r\nfont_size=9\r\n\treference=Other\r\n",
         "9|201326591|117440512|33488896|50331903|0|Other|0|1"},
        {"hexadecimal reads 0; signs and leading digits read",
         "back_color=0xFF\nsearch_type=-2\nfont_size=16pt\n",
         "16|0|117440512|33488896|50331903|0|Dorvane-Kestle's Orlesse Dictionary|-2|0"},
        {"a blank before '=' is an unknown key", "font_size =30\n", d},
        {"base_dir is not a preference", "base_dir=40\n", d},
        {"a number key without a value reads 0", "font_size\nuse_in_results=\n",
         "0|201326591|117440512|33488896|50331903|0|Dorvane-Kestle's Orlesse Dictionary|0|0"},
        {"a reference without a value is left as it was", "reference=\n", d},
        {"CRs end no token, at a line's end or before a separator",
         "reference=Dict\r\r,x\nsearch_type=4\r\r\n",
         "12|201326591|117440512|33488896|50331903|0|Dict|4|0"},
        {"a NUL byte ends the line", std::string("reference=Dict\r\0tail\r\n", 22),
         "12|201326591|117440512|33488896|50331903|0|Dict|0|0"},
        {"a reference stops at ','; separators collapse",
         "reference==Dict, the second\ntext_color,,255\n",
         "12|201326591|255|33488896|50331903|0|Dict|0|0"},
        {"a colour past 2^31 as an unsigned number", "audio_color=4278190335\n",
         "12|201326591|117440512|33488896|4278190335|0|Dorvane-Kestle's Orlesse Dictionary|0|0"},
        {"numbers past 32 bits are held at the ends", "font_size=99999999999\n",
         "2147483647|201326591|117440512|33488896|50331903|0|Dorvane-Kestle's Orlesse "
         "Dictionary|0|0"},
    };
    // Every file here is readable, so ReadPrefs returns 1 whatever its lines hold.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        // The NUL case gives its length of 22 so that the string keeps the NUL and the text after
        // it.
        dir.write(kPrefsFileName, c.text);
        Prefs prefs = defaults();
        EXPECT_EQ(SettingsFiles().ReadPrefs(&prefs, dir.path()), 1);
        EXPECT_EQ(dump(prefs), c.expected);
    }
}

// A missing file counts as a first run and succeeds, leaving the defaults.
TEST(Preferences, MissingUnreadableAndUnwritableFiles)
{
    TempDir dir;
    Prefs prefs = defaults();
    EXPECT_EQ(SettingsFiles().ReadPrefs(&prefs, dir.path()), 1) << "no file yet: a first run";
    EXPECT_EQ(dump(prefs), dump(defaults()));

    // A folder with the preferences file's name exists but cannot be read as a file, so reading
    // fails and the record is left as it was.
    fs::create_directory(dir.path() + "/" + kPrefsFileName);
    EXPECT_EQ(SettingsFiles().ReadPrefs(&prefs, dir.path()), 0) << "there but not readable";
    EXPECT_EQ(dump(prefs), dump(defaults()));
    // A save cannot put a file where a folder stands; it fails and takes its temporary file away
    // again.
    EXPECT_EQ(SettingsFiles().WritePrefs(prefs, dir.path()), 0) << "cannot replace a folder";
    EXPECT_EQ(dir.names(), std::vector<std::string>{kPrefsFileName}) << "the temporary is gone";

    // Saving into a folder that does not exist fails.
    EXPECT_EQ(SettingsFiles().WritePrefs(prefs, dir.path() + "/missing"), 0);
}

TEST(Preferences, AFileThatIsNotPreferencesIsRefusedWithoutWaitingOnIt)
{
    if (const std::string why = test_support::DevicesUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    // Read at start: refused with the reason; saved later: a name that stands for no regular
    // file is left as it is, and the save says why (a failed read of a regular file does not
    // keep a save from replacing it whole).
    const std::string path_of = "/" + std::string(kPrefsFileName);
    // The reason given for any name that is not a regular file, also after a link's target.
    const std::string noFile = "a device, a pipe or a socket, not a file";
    struct Case {
        const char* why;
        void (*make)(const std::string& path);
        std::string readProblem;
        std::string saveProblem;  // "": the save replaces it
    };
    // Cases: a FIFO or a device link is neither read nor replaced; a dangling or looping link is
    // told by its target as written; a file whose reads fail is refused when read, but a save
    // still tries it and fails with the system's reason and the path written; an over-long line
    // only refuses the read, and a save replaces the file whole.
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, noFile, noFile},
        {"a link to a zero device", [](const std::string& path) { test_support::LinkToDevice(path, "zero"); },
         "a link to dev/zero, " + noFile, "a link to dev/zero, " + noFile},
        {"a link to a urandom device", [](const std::string& path) { test_support::LinkToDevice(path, "urandom"); },
         "a link to dev/urandom, " + noFile, "a link to dev/urandom, " + noFile},
        {"a link that leads nowhere", [](const std::string& path) { fs::create_symlink("shared/Pref.kq", path); },
         "a link to shared/Pref.kq, which is not there", "a link to shared/Pref.kq, which is not there"},
        {"a link round in a loop", [](const std::string& path) { fs::create_symlink("Pref.kq", path); },
         "a link to Pref.kq, which leads round in a loop", "a link to Pref.kq, which leads round in a loop"},
        {"a link to a file whose reads fail", [](const std::string& path) { fs::create_symlink("/proc/self/mem", path); },
         "line 1 cannot be read: Input/output error",
         " (writing /proc/" + std::to_string(getpid()) + "/mem, which it links to)"},  // after the system's reason
        {"a line longer than any the writer makes",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary) << "font_size=20\nreference=" << std::string(kLongestSettingsLine, 'r');
         },
         "line 2 is longer than 1048576 bytes", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        // The entry is made at the preferences file's own path inside the fresh folder.
        c.make(dir.path() + path_of);
        Prefs prefs = defaults();
        std::string why;
        // Every case refuses the read, so the record must stay at the defaults and why must give
        // the exact reason.
        EXPECT_EQ(SettingsFiles().ReadPrefs(&prefs, dir.path(), &why), 0);
        EXPECT_EQ(dump(prefs), dump(defaults())) << "nothing read from it";
        EXPECT_EQ(why, c.readProblem);

        // The kind of entry at the path, a link itself and not its target, is kept to compare
        // after the save.
        const fs::file_type type = fs::symlink_status(dir.path() + path_of).type();
        // A record of the devices in the folder, taken before the save, to check that the save did
        // not change them.
        const std::string devices = test_support::DevicesMadeIn(dir.path());
        why.clear();
        // An empty saveProblem means the save is expected to replace the file and succeed.
        EXPECT_EQ(SettingsFiles().WritePrefs(prefs, dir.path(), &why), c.saveProblem.empty() ? 1 : 0);
        // rfind at position 0 tests whether saveProblem starts with " (": then only the end of why
        // is fixed, because the system's reason before it depends on the platform.
        if (c.saveProblem.rfind(" (", 0) == 0) {  // the system's reason, then the file written
            EXPECT_GT(why.size(), c.saveProblem.size()) << why;
            // std::min keeps substr in range even when why is shorter than the expected ending.
            EXPECT_EQ(why.substr(why.size() - std::min(why.size(), c.saveProblem.size())), c.saveProblem);
        } else {
            EXPECT_EQ(why, c.saveProblem);
        }
        // When the save is refused the entry must keep its kind and the devices their kind and
        // mode.
        if (!c.saveProblem.empty()) {
            EXPECT_EQ(fs::symlink_status(dir.path() + path_of).type(), type) << "left as it was";
            EXPECT_EQ(test_support::DevicesMadeIn(dir.path()), devices) << "the device kept its kind and mode";
        }
    }
}

// A save writes the whole file from the record, so lines the reader ignored are gone afterwards.
TEST(Preferences, ARewriteReplacesTheOldFileWhole)
{
    TempDir dir;
    dir.write(kPrefsFileName, "font_size=30\nreference=Old\nextra=kept only until rewritten\n");
    Prefs prefs = defaults();
    ASSERT_EQ(SettingsFiles().ReadPrefs(&prefs, dir.path()), 1);
    EXPECT_EQ(prefs.font_size, 30);
    prefs.font_size = 10;
    ASSERT_EQ(SettingsFiles().WritePrefs(prefs, dir.path()), 1);
    const std::string text = dir.read(kPrefsFileName);
    EXPECT_EQ(text.find("extra"), std::string::npos);
    // rfind at position 0 checks that the file starts with the new font_size line.
    EXPECT_EQ(text.rfind("font_size=10\n", 0), 0u);
    // A value read from the old file and not changed is written again.
    EXPECT_NE(text.find("reference=Old\n"), std::string::npos);
}

TEST(Preferences, AKillWhileSavingLeavesTheOldFileOrTheNewOneWhole)
{
    // A long reference name makes each save take a while, so that kills land inside writes.
    // Save n writes n into three fields and fills the reference with one letter, so a file
    // made of two saves shows.
    const auto save_number = [](int n, const std::string& dir) {
        // With n = 1000, 1000 % 26 is 12, so the reference is 200000 copies of 'm' and font_size,
        // search_type and search_mode are all 1000.
        Prefs prefs = defaults();
        prefs.font_size = n;
        prefs.search_type = n;
        prefs.search_mode = n;
        prefs.reference = std::string(200000, static_cast<char>('a' + n % 26)).c_str();
        // Returns WritePrefs' result so that the first save can be checked.
        return SettingsFiles().WritePrefs(prefs, dir);
    };
    // Kills are tried after 1, 2 and 5 saves, each in a fresh folder.
    for (int saves_before_kill : {1, 2, 5}) {
        SCOPED_TRACE(saves_before_kill);
        TempDir dir;
        // A complete save before any kill, so a file is always there to read back.
        ASSERT_EQ(save_number(1000, dir.path()), 1);
        int n = 0;
        // The saves are numbered by n from 0; how and when the kill lands is up to KillAfterSaves.
        tavlintest::KillAfterSaves(saves_before_kill, [] {}, [&] { save_number(n++, dir.path()); });

        Prefs read = defaults();
        // Whatever the kill interrupted, the file must still read.
        ASSERT_EQ(SettingsFiles().ReadPrefs(&read, dir.path()), 1);
        // Some save at least as late as the last reported one must be in the file.
        EXPECT_GE(read.font_size, saves_before_kill - 1) << "the saves reported done are in it";
        // The three numbers and the reference letter all come from one save, so any mismatch means
        // two saves were mixed in one file.
        EXPECT_EQ(read.search_type, read.font_size);
        EXPECT_EQ(read.search_mode, read.font_size);
        EXPECT_EQ(std::string(read.reference.data()),
                  std::string(200000, static_cast<char>('a' + read.font_size % 26)));
        const std::string text = dir.read(kPrefsFileName);
        // A whole file has exactly the ten lines one save writes.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
    }
}

TEST(Preferences, TheSelectionsKeyTurnedOffStaysOffAndAnOlderFileKeepsTheDefault)
{
    TempDir dir;
    Prefs off = defaults();
    // An empty selection key is how the key is turned off.
    off.selection_key = "";
    ASSERT_EQ(SettingsFiles().WritePrefs(off, dir.path()), 1);
    // DefaultPrefs is used here and not defaults(), so that the read starts from a record that
    // already holds the default key.
    Prefs read = DefaultPrefs();
    ASSERT_EQ(SettingsFiles().ReadPrefs(&read, dir.path()), 1);
    // An empty value read from the file replaces the default key instead of being skipped.
    EXPECT_EQ(std::string(read.selection_key.data()), "") << "the key the user turned off";
    // A file written before the key existed has no line of it: the default key holds.
    dir.write(kPrefsFileName, "font_size=14\nsearch_mode=2\n");
    Prefs older = DefaultPrefs();
    ASSERT_EQ(SettingsFiles().ReadPrefs(&older, dir.path()), 1);
    // Without the line the value DefaultPrefs set is kept.
    EXPECT_EQ(std::string(older.selection_key.data()), kDefaultSelectionKey);
}

TEST(Preferences, CopiesAreIndependent)
{
    Prefs a = defaults();
    // A copied record gets its own reference string: changing b's leaves a's as it was.
    Prefs b = a;
    b.reference = "Changed";
    b.font_size = 20;
    EXPECT_STREQ(a.reference.data(), kDefaultReference);
    // Assigning through a reference to a itself checks that self-assignment keeps every field.
    const Prefs& same = a;
    a = same;
    EXPECT_EQ(dump(a), dump(defaults())) << "assigning a record to itself changes nothing";
    DisplaySettings settings;
    settings.prefs = b;
    // Copying a DisplaySettings copies its prefs, so a change through the copy leaves the
    // original's text_color at its default.
    DisplaySettings copy = settings;
    copy.prefs.text_color = 1;
    EXPECT_EQ(settings.prefs.text_color, kDefaultTextColor);
    // The copy carries the fields it was not given: font_index 1 and current_size 12.
    EXPECT_EQ(copy.font_index, 1);
    EXPECT_EQ(copy.current_size, 12);
}

} // namespace
