// Tests of the standard dialogs in test mode: every text recorded, answers taken from the
// script in order, defaults when it runs dry, and the fatal exit as an exception.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vkobase/dm.h"
#include "vkobase/testing.h"

namespace {

// The fixture resets the test mode before and after each test, so the script of answers and the
// record of dialogs start empty, and index 0 is the first dialog of the test.
class DmTest : public ::testing::Test {
protected:
    void SetUp() override { vkov_test_reset_all(); }
    void TearDown() override { vkov_test_reset_all(); }

    // These helpers turn variadic arguments into the `va_list` that the post functions take, so
    // tests can call them printf-style.
    static void note(const char *format, ...) {
        va_list args;
        va_start(args, format);
        vkov_dm_post_note(format, args);
        va_end(args);
    }
    static int32_t ask(const char *b1, const char *b2, const char *b3, const char *format, ...) {
        va_list args;
        va_start(args, format);
        const int32_t answer = vkov_dm_post_ask(b1, b2, b3, format, args);
        va_end(args);
        return answer;
    }
    // In test mode the fatal exit throws. The catch calls `va_end` before rethrowing, so the list
    // is ended on both the throwing and the returning path.
    static void fatal(const char *format, ...) {
        va_list args;
        va_start(args, format);
        try {
            vkov_dm_post_fatal_exit(format, args);
        } catch (...) {
            va_end(args);
            throw;
        }
        va_end(args);
    }
    // The same through the entry point that error callbacks are given by default.
    static void fatal_va(const char *format, ...) {
        va_list args;
        va_start(args, format);
        try {
            vkov_dm_post_fatal_exit_va(format, args);
        } catch (...) {
            va_end(args);
            throw;
        }
        va_end(args);
    }
    static std::string shown(int32_t i) {
        const char *kind = vkov_dm_test_kind(i);
        const char *text = vkov_dm_test_text(i);
        return kind == nullptr ? "<none>" : std::string(kind) + ":" + text;
    }
};

TEST_F(DmTest, ScriptAnswersInOrderThenDefaults) {
    // Each pushed answer is the result, an optional text and a colour, and they are used in the
    // order pushed. The first answer goes to `ask`, the second to the file dialog, the third to
    // the prompt.
    vkov_dm_test_push_answer(1, nullptr, 0);
    vkov_dm_test_push_answer(2, "/data/disc/main.dct", 0);
    vkov_dm_test_push_answer(1, "typed text that is long", 0);

    note("Command (%ld) not handled in dependent window %s", 7L, "Main");
    EXPECT_EQ(ask("Save", "Discard", "Cancel", "%s", "Document has changed"), 1);
    s_file_spec spec{};
    std::strcpy(spec.name, "old");
    // The scripted path is split at its last slash into the folder and the name. This replaces the
    // "old" name the specification held before.
    EXPECT_EQ(vkov_dm_post_file_open(&spec, "Select a file to open:"), 2);
    EXPECT_STREQ(spec.dir.path, "/data/disc");
    EXPECT_STREQ(spec.name, "main.dct");
    char buf[8] = "init";
    // The prompt returns the buffer when it takes an answer. The buffer holds 8 bytes, so 7
    // characters of the typed text fit before the terminator.
    EXPECT_EQ(vkov_dm_post_string_prompt("Word:", buf, sizeof buf), buf);
    EXPECT_STREQ(buf, "typed t") << "cut to the buffer";

    // The script is empty now: every dialog gives its default.
    EXPECT_EQ(ask("Yes", "No", nullptr, "again?"), 0);
    // With no answer left, the file dialog returns 1, yet `spec` keeps the name set by the earlier
    // open.
    EXPECT_EQ(vkov_dm_post_file_save(&spec, "Save as:"), 1);
    EXPECT_STREQ(spec.name, "main.dct") << "a cancelled prompt leaves the file specification";
    EXPECT_EQ(vkov_dm_post_string_prompt("Word:", buf, sizeof buf), nullptr);
    COLOR color = 5;
    EXPECT_FALSE(vkov_dm_post_color_sel(&color, nullptr));
    EXPECT_EQ(color, 5u);

    // `ask` records its text followed by its three buttons, separated by '|'. A null button leaves
    // an empty field, hence the trailing '|'.
    const std::string expected[] = {
        "note:Command (7) not handled in dependent window Main",
        "ask:Document has changed|Save|Discard|Cancel",
        "file_open:Select a file to open:",
        "string_prompt:Word:",
        "ask:again?|Yes|No|",
        "file_save:Save as:",
        "string_prompt:Word:",
        "color_sel:",
    };
    ASSERT_EQ(vkov_dm_test_count(), static_cast<int32_t>(std::size(expected)));
    for (int32_t i = 0; i < vkov_dm_test_count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown(i), expected[i]);
    }
    EXPECT_EQ(shown(99), "<none>");
}

TEST_F(DmTest, SelectionsConfirmWithScriptedValues) {
    struct Case {
        const char *why;
        int32_t result;
        bool confirmed;
    };
    const Case cases[] = {{"confirmed", 1, true}, {"cancelled", 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The scripted colour is written back only when the result confirms the choice. A
        // cancelled selection leaves `color` at 0.
        vkov_dm_test_push_answer(c.result, nullptr, 0x00FF0000u);
        COLOR color = 0;
        EXPECT_EQ(vkov_dm_post_color_sel(&color, nullptr) != FALSE, c.confirmed);
        EXPECT_EQ(color, c.confirmed ? 0x00FF0000u : 0u);
        vkov_dm_test_push_answer(c.result, nullptr, 0);
        s_dir dir{};
        EXPECT_EQ(vkov_dm_post_dir_sel(&dir, "Pick"), c.result);
    }
    // A result of 2 with a path fills the folder from the scripted text. The results above carried
    // no path.
    vkov_dm_test_push_answer(2, "/x/y", 0);
    s_dir dir{};
    EXPECT_EQ(vkov_dm_post_dir_sel(&dir, "Pick"), 2);
    EXPECT_STREQ(dir.path, "/x/y");
}

// A chosen path that does not fit the file specification is refused with a box that says why,
// in the unit the fields are counted in (bytes): at the limits exactly, and for a folder of
// characters of two bytes each; a path that is taken gives no box.
TEST_F(DmTest, ChosenPathsThatDoNotFitAreRefusedWithABox)
{
    // One slash plus 137 two-byte characters gives 1 + 274 = 275 bytes. Counted in characters,
    // this would be only 138.
    std::string two_byte_folder = "/";
    for (int i = 0; i < 137; ++i)
        two_byte_folder += "\xC3\xA9";
    struct Case {
        const char* why;
        bool file;
        std::string path;
        int32_t result;
        const char* told; // a part of the box's text; null: no box
    };
    // The limits are 260 bytes for a folder and 255 for a file name. Each limit is tried at
    // exactly its size, where the path is taken, and one byte past it, where it is refused.
    const Case cases[] = {
        {"a folder of 260 bytes", false, "/" + std::string(259, 'd'), 2, nullptr},
        {"a folder of 261 bytes", false, "/" + std::string(260, 'd'), 0,
         "cannot be taken: it takes 261 bytes, more than the 260 a folder may take."},
        {"a file in a folder of 260 bytes", true, "/" + std::string(259, 'd') + "/f", 2, nullptr},
        {"a file in a folder of 261 bytes", true, "/" + std::string(260, 'd') + "/f", 0,
         "cannot be taken: its folder takes 261 bytes, more than the 260 a folder may take."},
        {"a file name of 255 bytes", true, "/tmp/" + std::string(255, 'n'), 2, nullptr},
        {"a file name of 256 bytes", true, "/tmp/" + std::string(256, 'n'), 0,
         "cannot be taken: its name takes 256 bytes, more than the 255 a file name may take."},
        {"137 characters of two bytes each are counted as bytes", false, two_byte_folder, 0,
         "it takes 275 bytes (a character outside ASCII takes two to four), more than the 260 a "
         "folder may take."},
        {"a path that names no file", true, "/tmp/", 0, "names a folder, not a file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The count before the dialog lets each case find its own records. Index `before` is the
        // dialog itself, and `before + 1` is any warning it raised.
        const int32_t before = vkov_dm_test_count();
        vkov_dm_test_push_answer(2, c.path.c_str(), 0);
        s_file_spec spec{};
        const int32_t result = c.file ? vkov_dm_post_file_open(&spec, "Open")
                                      : vkov_dm_post_dir_sel(&spec.dir, "Pick");
        EXPECT_EQ(result, c.result);
        if (c.told == nullptr) {
            EXPECT_EQ(vkov_dm_test_count(), before + 1) << "a box for a path taken";
            continue;
        }
        ASSERT_EQ(vkov_dm_test_count(), before + 2) << "the refusal was not told";
        EXPECT_STREQ(vkov_dm_test_kind(before + 1), "warning");
        const std::string text = vkov_dm_test_text(before + 1);
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        // The box must state its count in bytes, never in characters.
        EXPECT_EQ(text.find("characters,"), std::string::npos) << text;
    }
}

TEST_F(DmTest, FatalExitThrowsWithItsMessageInTests) {
    try {
        fatal("Vko-Frame++ Error: #%ld, File:%s, Line:%d", 2300L, "cswtchbr", 57);
        FAIL() << "a fatal exit returned";
    } catch (const vkobase::FatalExit &e) {
        EXPECT_STREQ(e.what(), "Vko-Frame++ Error: #2300, File:cswtchbr, Line:57");
    }
    // The fixture reset clears the record, so the fatal exit recorded its formatted text as the
    // first entry before throwing.
    EXPECT_EQ(shown(0), "fatal_exit:Vko-Frame++ Error: #2300, File:cswtchbr, Line:57");
    try {
        fatal_va("HELP error: %d!\n%s", 103, "Unable to allocate 64 bytes");
        FAIL() << "a fatal exit returned";
    } catch (const vkobase::FatalExit &e) {
        EXPECT_STREQ(e.what(), "HELP error: 103!\nUnable to allocate 64 bytes");
    }
    EXPECT_EQ(shown(1), "fatal_exit:HELP error: 103!\nUnable to allocate 64 bytes");
}

} // namespace
