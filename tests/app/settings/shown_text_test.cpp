// shown_text_test.cpp: names, keys and the engine's problems as messages put them: every path
// marked as a name, whatever it holds, and a long key cut after a whole character.
#include <gtest/gtest.h>

#include <string>

#include "app/settings/shown_text.h"

namespace {

// Wraps a name as the code under test is expected to mark it, so each expected string only has to
// show which stretch is marked.
std::string M(const std::string& name)
{
    return vkobase::name_text::marked(name);
}

// ShownFileProblem marks a path when it holds non-ASCII bytes, the "; " or ": " the problem text
// uses as separators, the marks' own bytes, or the '" (' that follows a quoted path. Plain ASCII
// paths, the bare names in the index's two problems and texts naming no path come back unchanged.
TEST(ShownText, EveryPathOfAnEngineProblemIsMarked)
{
    struct Case {
        const char* why;
        std::string problem;
        std::string shown;
    };
    // The tail after a quoted path, shared by every "cannot open" case. It stays outside the marks
    // in each expected text.
    const std::string missing = "\" (No such file or directory)";
    const Case cases[] = {
        {"an ASCII path stays as it is", "cannot open \"data/x.cmp" + missing,
         "cannot open \"data/x.cmp" + missing},
        {"a path in another script",
         "cannot open \"B\xC3\xBC"
         "cher/x.cmp" +
             missing,
         "cannot open \"" +
             M("B\xC3\xBC"
               "cher/x.cmp") +
             missing},
        {"a path holding \"; \"", "cannot open \"/srv/a; b/x.cmp" + missing,
         "cannot open \"" + M("/srv/a; b/x.cmp") + missing},
        {"a path holding \": \"", "cannot open \"/srv/Notes: 2024/x.cmp" + missing,
         "cannot open \"" + M("/srv/Notes: 2024/x.cmp") + missing},
        {"a path holding the marks' bytes",
         "cannot open \"/srv/a\x0E"
         "b\x0F/x.cmp" +
             missing,
         "cannot open \"" +
             M("/srv/a\x0E"
               "b\x0F/x.cmp") +
             missing},
        {"\"path: what\" with \": \" in the path",
         "/srv/B\xC3\xBC"
         "cher: 2/x.ndx: shorter than "
         "its descriptor table",
         M("/srv/B\xC3\xBC"
           "cher: 2/x.ndx") +
             ": shorter than its "
             "descriptor table"},
        {"two problems, each path marked",
         "x; y.cmp: a folder, not a data file; cannot open \"/srv/a; b/x; y.cmp" + missing,
         M("x; y.cmp") + ": a folder, not a data file; cannot open \"" + M("/srv/a; b/x; y.cmp") +
             missing},
        {"the index's two problems",
         "x.ndx: a device, a pipe or a socket, not an index file; /d/x.ndx: a folder, not an "
         "index file",
         "x.ndx: a device, a pipe or a socket, not an index file; /d/x.ndx: a folder, not an "
         "index file"},
        {"a path holding '\" ('", "cannot open \"/srv/x\" (2)/x.cmp" + missing,
         "cannot open \"" + M("/srv/x\" (2)/x.cmp") + missing},
        {"a problem naming no path", "no file name", "no file name"},
    };
    for (const Case& c : cases) {
        // All cases run in one test and EXPECT_EQ goes on after a failure, so the trace names the
        // case a failure comes from.
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ShownFileProblem(c.problem), c.shown);
    }
}

// The file a box names when a dictionary cannot be opened: the last one the problem names,
// the one looked for after the name in the working folder was passed over.
TEST(ShownText, TheFileAProblemNamesLastIsTheOneShown)
{
    struct Case {
        const char* why;
        std::string problem;
        std::string shown;
        // True when the shown file could not be opened, as in a "cannot open" problem. False for a
        // file found but wrong.
        bool unopened;
    };
    // With two problems, the file of the last one is shown. The ASCII /srv/x.ndx comes back bare,
    // while a problem naming no path is shown whole and marked.
    const Case cases[] = {
        {"two problems: the file looked for last",
         "x.cmp: a folder, not a data file; cannot open \"/srv/B\xC3\xBC"
         "cher/x.cmp\" (No such file or directory)",
         M("/srv/B\xC3\xBC"
           "cher/x.cmp"),
         true},
        {"a file that is there but wrong", "/srv/x.ndx: shorter than its descriptor table",
         "/srv/x.ndx", false},
        {"a problem naming no path: the whole of it", "no file name", M("no file name"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // One call gives both the text to show and whether the file went unopened; both are
        // checked for each case.
        const ShownProblemFile file = ProblemFileOf(c.problem);
        EXPECT_EQ(file.shown, c.shown);
        EXPECT_EQ(file.unopened, c.unopened);
    }
}

TEST(ShownText, KeysAreMarkedAndCutAfterAWholeCharacter)
{
    // Two bytes, which the cut cases below count on.
    const std::string e = "\xC3\xA9"; // "é" in UTF-8
    struct Case {
        const char* why;
        std::string key;
        std::string shown;
    };
    // Keys are cut at 60 bytes. 58 'k' plus the two-byte é make exactly 60, so the key stays
    // whole. 70 'k' become 59 'k' and the ellipsis byte. With 58 'k', é and x (61 bytes), the é
    // spans bytes 59 and 60, so it is dropped and 58 'k' remain. With 57 'k', é, x and y, the é
    // ends at byte 59, so it is kept and marked. A lone code-page byte such as \xE9 is marked too.
    const Case cases[] = {
        {"a short ASCII key", "table_Name", "table_Name"},
        {"a key in UTF-8", "caf" + e, M("caf" + e)},
        {"a key in the code page is written out", "caf\xE9", M("caf\xE9")},
        {"60 bytes stay whole", std::string(58, 'k') + e, M(std::string(58, 'k') + e)},
        {"a long ASCII key: 59 bytes and the ellipsis", std::string(70, 'k'),
         std::string(59, 'k') + "\x85"},
        {"a character across the cut goes whole to the ellipsis", std::string(58, 'k') + e + "x",
         std::string(58, 'k') + "\x85"},
        {"a character ending at the cut stays", std::string(57, 'k') + e + "xy",
         M(std::string(57, 'k') + e) + "\x85"},
    };
    for (const Case& c : cases) {
        // As above, the trace tells which key failed.
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ShownExcerpt(c.key), c.shown);
    }
}

} // namespace
