// Tests of UTF-8 decoding and encoding: only well-formed characters decode, and every
// character up to U+10FFFF is written in its shortest form and read back.
#include "vkochar/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

namespace utf8 = vkochar::utf8;

TEST(Utf8, DecodesWellFormedCharactersOnly)
{
    struct Case {
        const char* why;
        std::string bytes;
        char32_t code;
        std::size_t length; // 0: not a character
    };
    // For the Windows-1252 case, decode reads only at offset 0, so it returns 'c' with length 1;
    // the bad 0xE9 later on is never reached.
    const Case cases[] = {
        {"ASCII", "a", U'a', 1},
        {"a NUL is a character", std::string(1, '\0'), 0, 1},
        {"the last of one byte", "\x7F", 0x7F, 1},
        {"the first of two bytes", "\xC2\x80", 0x80, 2},
        {"Cyrillic Zhe", "\xD0\x96", 0x416, 2},
        {"the first of three bytes", "\xE0\xA0\x80", 0x800, 3},
        {"Thai", "\xE0\xB8\xA0", 0xE20, 3},
        {"the last of three bytes", "\xEF\xBF\xBF", 0xFFFF, 3},
        {"the first above U+FFFF", "\xF0\x90\x80\x80", 0x10000, 4},
        {"an emoji", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"the last character", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"a stray continuation byte", "\x80", 0, 0},
        {"a Windows-1252 byte", "caf\xE9", U'c', 1},
        {"a lead byte alone", "\xE9", 0, 0},
        {"an overlong two-byte form", "\xC0\x80", 0, 0},
        {"an overlong three-byte form", "\xE0\x80\x80", 0, 0},
        {"an overlong four-byte form", "\xF0\x80\x80\x80", 0, 0},
        {"a surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"a byte no UTF-8 begins with", "\xF5\x80\x80\x80", 0, 0},
        {"cut short by the end", "\xE0\xB8", 0, 0},
        {"a continuation byte missing", "\xE0\xB8" "a", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const utf8::Char got = utf8::decode(c.bytes, 0);
        EXPECT_EQ(got.length, c.length);
        if (c.length != 0) {
            EXPECT_EQ(got.code, c.code);
        }
        // step is expected to give the decoded length, or 1 for a byte that begins no character,
        // so a walk over any bytes always moves forward.
        EXPECT_EQ(utf8::step(c.bytes, 0), c.length != 0 ? c.length : 1) << "a walk advances";
    }
    // An offset equal to the text's size is the end: decode gives length 0 and step gives 0.
    EXPECT_EQ(utf8::decode("a", 1).length, 0U) << "at the end";
    EXPECT_EQ(utf8::step("a", 1), 0U);
}

// Every character is written in its shortest form and reads back as itself, those above
// U+FFFF as four bytes; a surrogate or a code past U+10FFFF writes nothing.
TEST(Utf8, WritesEveryCharacterAndReadsItBack)
{
    // The loop stops once code reaches 0x110000, which char32_t holds, so it cannot wrap.
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        // The buffer is sized kMaxLength; encode is expected never to write more.
        char bytes[utf8::kMaxLength] = {};
        const std::size_t length = utf8::encode(code, bytes);
        if (code >= 0xD800 && code <= 0xDFFF) {
            ASSERT_EQ(length, 0U) << std::hex << static_cast<std::uint32_t>(code);
            continue;
        }
        // The shortest form is chosen by thresholds. For example, 0x7FF needs 2 bytes, 0x800 needs
        // 3, and 0x10000 needs 4.
        const std::size_t shortest = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        ASSERT_EQ(length, shortest) << std::hex << static_cast<std::uint32_t>(code);
        // The view covers only the bytes written, so a decode that wanted more would fail instead
        // of reading the zeroed tail.
        const utf8::Char back = utf8::decode(std::string_view(bytes, length), 0);
        ASSERT_EQ(back.length, length) << std::hex << static_cast<std::uint32_t>(code);
        ASSERT_EQ(back.code, code) << std::hex << static_cast<std::uint32_t>(code);
    }
    std::string out;
    utf8::append(out, 0x1F600);
    utf8::append(out, 0x10FFFF);
    EXPECT_EQ(out, "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    utf8::append(out, 0x110000);
    utf8::append(out, 0xDC00);
    // The two earlier appends gave 4 bytes each, so 8 means neither 0x110000 nor the lone
    // surrogate added anything.
    EXPECT_EQ(out.size(), 8U) << "no character, no bytes";
}

TEST(Utf8, CountsAndValidatesWholeTexts)
{
    EXPECT_TRUE(utf8::is_valid("Škoda \xF0\x9F\x98\x80"));
    EXPECT_FALSE(utf8::is_valid("\x8Akoda"));
    EXPECT_EQ(utf8::count("Škoda"), 5U);
    // 0x8A begins no character and counts as one, so 1 + 4 letters = 5.
    EXPECT_EQ(utf8::count("\x8Akoda"), 5U) << "a byte that begins no character counts as one";
    EXPECT_EQ(utf8::count("\xF0\x9F\x98"), 3U) << "a character cut short: its bytes one by one";
}

} // namespace
