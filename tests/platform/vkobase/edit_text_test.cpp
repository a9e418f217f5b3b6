// An edit field's text by characters: an edit notes the new text's characters as it writes
// them, and the field keeps those instead of splitting the text again, so they must be the
// ones a split of the new text finds, wherever runs of marked characters meet, are cut or
// hold bytes that begin no character.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "../../../platform/vkobase/src/edit_text.h"

namespace {

using vkobase::edit_text::Text;

TEST(EditText, AnEditNotesTheCharactersASplitOfItsTextFinds)
{
    struct Case {
        const char* why;
        const char* text;
        std::size_t first, last; // the characters replaced
        const char* insert;
        const char* result;
    };
    const Case cases[] = {
        {"a letter typed in plain text", "abc", 1, 1, "x", "axbc"},
        {"a marked character typed in plain text", "abc", 3, 3, "\x0E\xCE\xB1\x0F",
         "abc\x0E\xCE\xB1\x0F"},
        {"a plain letter cuts a run in two", "\x0E\xCE\xB1\xCE\xB2\x0F", 1, 1, "x",
         "\x0E\xCE\xB1\x0Fx\x0E\xCE\xB2\x0F"},
        {"a marked character joins the run before it", "a\x0E\xCE\xB1\x0F", 2, 2,
         "\x0E\xCE\xB2\x0F", "a\x0E\xCE\xB1\xCE\xB2\x0F"},
        {"two runs meet when what was between them goes", "\x0E\xCE\xB1\x0F-\x0E\xCE\xB2\x0F", 1, 2,
         "", "\x0E\xCE\xB1\xCE\xB2\x0F"},
        {"typed before the first character of a run", "\x0E\xCE\xB1\x0F", 0, 0, "x",
         "x\x0E\xCE\xB1\x0F"},
        {"everything taken", "a\x0E\xCE\xB1\x0F", 0, 2, "", ""},
        {"a stray byte of a run and the one put after it read as one character", "\x0E\xCE\x0F", 1,
         1, "\x0E\xB1\x0F", "\x0E\xCE\xB1\x0F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::size_t after = 0;
        const Text edited = Text(c.text).replaced(c.first, c.last, Text(c.insert), &after);
        ASSERT_EQ(edited.text(), c.result);
        const Text split(edited.text());
        ASSERT_EQ(edited.count(), split.count());
        for (std::size_t i = 0; i <= split.count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(edited.offset(i), split.offset(i));
            if (i < split.count()) {
                EXPECT_EQ(edited.bytes(i), split.bytes(i));
                EXPECT_EQ(edited.marked(i), split.marked(i));
            }
        }
        for (std::size_t at = 0; at <= split.text().size(); ++at)
            EXPECT_EQ(edited.index(at), split.index(at)) << "at " << at;
    }
}

} // namespace
