// name_text_test.cpp: a file's name put into a text, and what the font layer makes of the
// text: plain ASCII names stay as they are; others are marked, with each byte that is not
// part of a valid UTF-8 character (or is a control) written as "\xNN", and the marked bytes
// come out of the code-page conversion as the characters they are.
#include <gtest/gtest.h>

#include <string>

#include "../../../platform/vkobase/src/font_internal.h"
#include "vkobase/name_text.h"

namespace {

TEST(NameText, NamesAreMarkedAndBadBytesEscapedAndTheTextDrawsTheirCharacters) {
    struct Case {
        const char *why;
        std::string name;
        std::string marked; // between the marks, when marked
        std::string drawn;  // UTF-8 of "in <marked name>." through the code page
    };
    const Case cases[] = {
        {"plain ASCII stays unmarked", "/srv/demo.dct", "", "in /srv/demo.dct."},
        {"a Latin letter",
         "/home/B\xC3\xBC"
         "cher",
         "/home/B\xC3\xBC"
         "cher",
         "in /home/B\xC3\xBC"
         "cher."},
        {"Greek and CJK", "\xCE\xB2\xCE\xB9 \xE6\x9B\xB8", "\xCE\xB2\xCE\xB9 \xE6\x9B\xB8",
         "in \xCE\xB2\xCE\xB9 \xE6\x9B\xB8."},
        {"an emoji of four bytes", "\xF0\x9F\x93\x9A", "\xF0\x9F\x93\x9A", "in \xF0\x9F\x93\x9A."},
        {"a Latin-1 byte is escaped", "caf\xE9", "caf\\xE9", "in caf\\xE9."},
        {"a character cut short", "a\xE6\x9B", "a\\xE6\\x9B", "in a\\xE6\\x9B."},
        {"an overlong form and a surrogate", "\xC0\xAF\xED\xA0\x80", "\\xC0\\xAF\\xED\\xA0\\x80",
         "in \\xC0\\xAF\\xED\\xA0\\x80."},
        {"a line break and the marks themselves", "a\nb\x0E", "a\\x0Ab\\x0E", "in a\\x0Ab\\x0E."},
        {"the shift-in mark inside a name",
         "R\x0F"
         "D",
         "R\\x0FD", "in R\\x0FD."},
        {"an overlong '/' is no slash", "Pref\xE0\x80\xAFkq", "Pref\\xE0\\x80\\xAFkq",
         "in Pref\\xE0\\x80\\xAFkq."},
        {"a surrogate", "a\xED\xA0\x80", "a\\xED\\xA0\\x80", "in a\\xED\\xA0\\x80."},
        {"C1 controls, first and last", "a\xC2\x80z\xC2\x9F", "a\\xC2\\x80z\\xC2\\x9F",
         "in a\\xC2\\x80z\\xC2\\x9F."},
        {"the no-break space after them is a character", "a\xC2\xA0z", "a\xC2\xA0z",
         "in a\xC2\xA0z."},
        {"DEL", "a\x7F", "a\\x7F", "in a\\x7F."},
        {"an ASCII name with the hot-key marks", "/tmp/R&D~1", "/tmp/R&D~1", "in /tmp/R&D~1."},
        {"an ASCII name with a blank", "/srv/My Words", "/srv/My Words", "in /srv/My Words."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const std::string marked = vkobase::name_text::marked(c.name);
        if (c.marked.empty())
            EXPECT_EQ(marked, c.name);
        else
            EXPECT_EQ(marked, "\x0E" + c.marked + "\x0F");
        const std::string text = "in " + marked + ".";
        EXPECT_EQ(vkobase::font::to_utf8(text.c_str(), -1), c.drawn);
    }
    // The program's own text around a name keeps its code page, before the name and after it:
    // 0xE9 is "é" there, and 0x85 "…". Drawn with a font, the text after the name is not taken
    // for characters of the name the font lacks.
    const std::string text = "caf\xE9 " + vkobase::name_text::marked("caf\xC3\xA9") + " \xE9\x85";
    const std::string drawn = "caf\xC3\xA9 caf\xC3\xA9 \xC3\xA9\xE2\x80\xA6";
    EXPECT_EQ(vkobase::font::to_utf8(text.c_str(), -1), drawn);
    EXPECT_EQ(vkobase::font::text_to_utf8(nullptr, text.c_str(), -1), drawn);
    // A right-to-left name is turned round only where it is drawn: a window's title and the
    // clipboard take its characters in order (they lay the text out themselves).
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    const std::string named = "/srv/" + vkobase::name_text::marked(hebrew);
    EXPECT_EQ(vkobase::font::to_utf8(named.c_str(), -1), "/srv/" + hebrew);
    EXPECT_EQ(vkobase::font::text_to_utf8(nullptr, named.c_str(), -1), "/srv/" + hebrew);
    // A mark left alone, where a text was cut inside a name, draws nothing.
    EXPECT_EQ(vkobase::font::text_to_utf8(nullptr, "cher\x0F: gone", -1), "cher: gone");
    // Two names in one text, each with the code page after it.
    const std::string two = vkobase::name_text::marked("\xC3\xA9") + "\xE9" +
                            vkobase::name_text::marked("a b") + "\x85";
    EXPECT_EQ(vkobase::font::text_to_utf8(nullptr, two.c_str(), -1), "\xC3\xA9\xC3\xA9"
                                                                     "a b\xE2\x80\xA6");
    // A title goes to a program that orders it as one paragraph: each name stands in an
    // isolate of its own, so that a right-to-left override in it (U+202E) turns nothing after
    // it round, and the program's own text keeps its order.
    const std::string evil = "evil\xE2\x80\xAEgnirts";
    const std::string title = vkobase::name_text::marked(evil) + " - " +
                              vkobase::name_text::marked(hebrew) + " Dictionary";
    EXPECT_EQ(vkobase::font::title_to_utf8(title.c_str(), -1),
              "\xE2\x81\xA8" + evil + "\xE2\x81\xA9 - \xE2\x81\xA8" + hebrew +
                  "\xE2\x81\xA9 Dictionary");
    EXPECT_EQ(vkobase::font::title_to_utf8("Plain \xE9", -1), "Plain \xC3\xA9");
}

// A part of a text cut out of it (a line of a box, a word of a page) draws as it did in the
// whole: a name it begins or ends inside keeps its marks.
TEST(NameText, APieceOfATextKeepsTheMarksOfTheNameItCuts)
{
    const std::string text = "in " +
                             vkobase::name_text::marked("B\xC3\xBC"
                                                        "cher \xC3\x84rger") +
                             " now";
    struct Case {
        const char* why;
        std::size_t from, to;
        std::string piece;
    };
    const std::size_t blank = text.find(' ', 4); // the name's own blank
    const Case cases[] = {
        {"before the name", 0, 3, "in "},
        {"from the text into the name", 0, blank,
         "in \x0E"
         "B\xC3\xBC"
         "cher\x0F"},
        {"from the name's blank on", blank + 1, text.size(), "\x0E\xC3\x84rger\x0F now"},
        {"inside the name", 5, blank,
         "\x0E\xC3\xBC"
         "cher\x0F"},
        {"the whole name", 3, text.size() - 4,
         vkobase::name_text::marked("B\xC3\xBC"
                                    "cher \xC3\x84rger")},
        {"after the name", text.size() - 4, text.size(), " now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(vkobase::name_text::piece(text, c.from, c.to), c.piece);
    }
}

} // namespace
