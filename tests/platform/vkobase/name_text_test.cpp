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
        {"a Latin letter", "/home/B\xC3\xBC" "cher", "/home/B\xC3\xBC" "cher",
         "in /home/B\xC3\xBC" "cher."},
        {"Greek and CJK", "\xCE\xB2\xCE\xB9 \xE6\x9B\xB8", "\xCE\xB2\xCE\xB9 \xE6\x9B\xB8",
         "in \xCE\xB2\xCE\xB9 \xE6\x9B\xB8."},
        {"an emoji of four bytes", "\xF0\x9F\x93\x9A", "\xF0\x9F\x93\x9A", "in \xF0\x9F\x93\x9A."},
        {"a Latin-1 byte is escaped", "caf\xE9", "caf\\xE9", "in caf\\xE9."},
        {"a character cut short", "a\xE6\x9B", "a\\xE6\\x9B", "in a\\xE6\\x9B."},
        {"an overlong form and a surrogate", "\xC0\xAF\xED\xA0\x80",
         "\\xC0\\xAF\\xED\\xA0\\x80", "in \\xC0\\xAF\\xED\\xA0\\x80."},
        {"a line break and the marks themselves", "a\nb\x0E", "a\\x0Ab\\x0E",
         "in a\\x0Ab\\x0E."},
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
    // The program's own text around a name keeps its code page: 0xE9 is "é" there.
    const std::string text = "caf\xE9 " + vkobase::name_text::marked("caf\xC3\xA9");
    EXPECT_EQ(vkobase::font::to_utf8(text.c_str(), -1), "caf\xC3\xA9 caf\xC3\xA9");
}

} // namespace
