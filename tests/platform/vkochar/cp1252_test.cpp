// Tests of the code page Windows-1252: each byte's character and back, the five unassigned
// bytes standing for none, and the bytes' letters, word characters and case as ICU's
// properties of their characters give them.
#include "vkochar/cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

namespace cp1252 = vkochar::cp1252;

TEST(Cp1252, EveryAssignedByteReadsAsItsCharacterAndBack)
{
    // Each of these five bytes is expected to read as kNoCharacter; every other byte is expected
    // to read as a character whose from_unicode gives back the same byte.
    const unsigned char unassigned[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        // std::find over the five-byte array decides which branch the byte is checked under.
        const bool none = std::find(std::begin(unassigned), std::end(unassigned), byte) !=
                          std::end(unassigned);
        const char32_t code = cp1252::to_unicode(byte);
        if (none) {
            EXPECT_EQ(code, cp1252::kNoCharacter) << std::hex << b;
            // Here the byte's own value is used as a code point. For 0x81 that is U+0081, a C1
            // control the code page has no byte for, so from_unicode gives -1 instead of the byte.
            EXPECT_EQ(cp1252::from_unicode(b), -1) << "the C1 control U+" << std::hex << b;
            continue;
        }
        // The byte is cast to int so it is compared with from_unicode's int result. For 0x80 this
        // is U+20AC back to 128; for 0x41 it is 'A' back to 65.
        EXPECT_EQ(cp1252::from_unicode(code), static_cast<int>(b)) << std::hex << b;
    }
    EXPECT_EQ(cp1252::to_unicode(0x80), U'€');
    EXPECT_EQ(cp1252::to_unicode(0x8A), U'Š');
    EXPECT_EQ(cp1252::to_unicode(0x9C), U'œ');
    EXPECT_EQ(cp1252::to_unicode(0x9F), U'Ÿ');
    EXPECT_EQ(cp1252::from_unicode(U'Ж'), -1);
    EXPECT_EQ(cp1252::from_unicode(cp1252::kNoCharacter), -1);
    // to_utf8 writes the unassigned byte 0x81 as U+FFFD, so the string converts whole instead of
    // failing.
    EXPECT_EQ(cp1252::to_utf8("\x8Akoda \x9C" "uvre \x81"), "Škoda œuvre \uFFFD");
}

TEST(Cp1252, Utf8TextIsWrittenInTheCodePageOnlyWhole)
{
    // The literal is split after \x80 because a following 5 would otherwise be read as part of the
    // hex escape.
    EXPECT_EQ(cp1252::from_utf8("Škoda œuvre €5"), "\x8Akoda \x9C" "uvre \x80" "5");
    EXPECT_EQ(cp1252::from_utf8(""), "");
    struct Case {
        const char* why;
        const char* utf8;
    };
    // One bad character leaves from_utf8 with no value for the whole text. U+FFFD is among these
    // cases, so text from to_utf8 with a replaced byte does not convert back.
    const Case none[] = {
        {"a letter the code page lacks", "дом"},
        {"a C1 control at an unassigned byte", "a\u0081b"},
        {"U+FFFD, which an unassigned byte reads as", "\uFFFD"},
        {"a byte that is no UTF-8", "caf\xE9"},
        {"a character cut short", "caf\xC3"},
    };
    for (const Case& c : none)
        EXPECT_FALSE(cp1252::from_utf8(c.utf8).has_value()) << c.why;
}

// Byte classes follow ICU: the underscore is not a word character here. A letter of category Lo,
// such as the feminine ordinal, is neither upper nor lower.
TEST(Cp1252, BytesAreLettersAndWordCharactersAsTheirCharacters)
{
    struct Case {
        const char* why;
        unsigned char byte;
        bool letter, word, upper, lower;
    };
    const Case cases[] = {
        {"a capital", 'A', true, true, true, false},
        {"a digit", '7', false, true, false, false},
        {"the underscore", '_', false, false, false, false},
        {"S caron", 0x8A, true, true, true, false},
        {"o e ligature", 0x9C, true, true, false, true},
        {"Y diaeresis", 0x9F, true, true, true, false},
        {"f hook", 0x83, true, true, false, true},
        {"the feminine ordinal", 0xAA, true, true, false, false},
        {"the micro sign", 0xB5, true, true, false, true},
        {"sharp s", 0xDF, true, true, false, true},
        {"the multiplication sign", 0xD7, false, false, false, false},
        {"the division sign", 0xF7, false, false, false, false},
        {"a superscript two", 0xB2, false, false, false, false},
        {"the euro sign", 0x80, false, false, false, false},
        {"a dash", 0x96, false, false, false, false},
        {"an unassigned byte", 0x81, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(cp1252::is_letter(c.byte), c.letter);
        EXPECT_EQ(cp1252::is_word_character(c.byte), c.word);
        EXPECT_EQ(cp1252::is_upper(c.byte), c.upper);
        EXPECT_EQ(cp1252::is_lower(c.byte), c.lower);
    }
}

TEST(Cp1252, CaseStaysInTheCodePage)
{
    struct Case {
        const char* why;
        unsigned char upper, lower;
    };
    // Pairs may straddle the code page's ranges. For example, 0xFF lowers from 0x9F, not from a
    // byte in the Latin-1 half.
    const Case pairs[] = {
        {"ASCII", 'Q', 'q'},        {"E acute", 0xC9, 0xE9}, {"S caron", 0x8A, 0x9A},
        {"O E", 0x8C, 0x9C},        {"Z caron", 0x8E, 0x9E}, {"Y diaeresis", 0x9F, 0xFF},
        {"thorn", 0xDE, 0xFE},
    };
    for (const Case& c : pairs) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(cp1252::to_lower(c.upper), c.lower);
        EXPECT_EQ(cp1252::to_upper(c.lower), c.upper);
    }
    // Letters whose other case the code page lacks keep their byte.
    for (const unsigned char byte : {0xDF, 0xB5, 0x83, 0xAA, 0xD7, 0x81}) {
        // int{byte} makes the failure message print a number; an unsigned char would be streamed
        // as a character.
        EXPECT_EQ(cp1252::to_upper(byte), byte) << std::hex << int{byte};
        EXPECT_EQ(cp1252::to_lower(byte), byte) << std::hex << int{byte};
    }
}

} // namespace
