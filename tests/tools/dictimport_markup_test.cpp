// Tests of the colours of StarDict markup as the converter reads them: CSS's keywords, X11's
// grey levels and every hexadecimal form give the colour they name, in each way markup writes
// one.
#include "tools/dictimport/markup.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/dictimport/body_text.h"
#include "tools/dictimport/charset.h"

namespace {

// The written style of letters, as markup_text marks it.
std::u32string Written(const std::string& letters)
{
    std::u32string marks(1, dictimport::kMarkWritten);
    for (const char c : letters)
        marks.push_back(dictimport::kMarkWrittenText + static_cast<unsigned char>(c));
    marks.push_back(dictimport::kMarkWritten);
    return marks;
}

TEST(DictimportMarkup, EveryColourNameAndHexadecimalFormGivesItsColour)
{
    struct Case {
        const char* colour;
        const char* rgb; // "" for none: the text keeps the text colour
    };
    const Case cases[] = {
        {"red", "ff0000"},
        {"green", "008000"}, // CSS's, not X11's bright green
        {"rebeccapurple", "663399"},
        {"LightGoldenrodYellow", "fafad2"},
        {"light goldenrod yellow", "fafad2"},
        {"DarkSlateGrey", "2f4f4f"},
        {"navajowhite", "ffdead"},
        {"papayawhip", "ffefd5"},
        {"gray50", "7f7f7f"},
        {"#abc", "aabbcc"},
        {"#A0B0C0", "a0b0c0"},
        {"#cccc00000000", "cc0000"},
        {" teal ", "008080"},
        {"rgb(1, 2, 3)", "010203"},
        {"rgb(0,128,0)", "008000"},
        {"DarkRed", "8b0000"},
        {"NAVY", "000080"},
        {"maroon", "800000"}, // CSS's, not X11's
        {"grey", "808080"},
        {"gray0", "000000"},
        {"grey100", "ffffff"},
        {"gray1", "030303"},
        {"#fff", "ffffff"},
        {"#abcdefabc", "abdeab"}, // nine digits: the first eight bits of each three
        {"nosuchcolour", ""},
        {"#12345", ""},
        {"#ggg", ""},
        {"gray101", ""},
        {"rgb(256, 0, 0)", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string colour = c.colour;
        for (const auto& [type, markup] :
             {std::pair<char, std::string>{'g', "<span foreground=\"" + colour + "\">x</span>"},
              {'h', "<font color=\"" + colour + "\">x</font>"},
              {'x', "<c c=\"" + colour + "\">x</c>"}}) {
            SCOPED_TRACE(markup);
            const std::u32string text = dictimport::markup_text(markup, type);
            // XDXF's <c> that names no colour is red.
            const std::string rgb = colour.empty() && type == 'x' ? "ff0000" : c.rgb;
            if (rgb.empty())
                EXPECT_EQ(text, U"x");
            else
                EXPECT_EQ(text, Written("c" + rgb) + U"x" + Written("c"));
        }
    }
}

} // namespace

namespace {

// The display bytes that switch a style, a font or a colour, or open a written style, but for
// the phonetic font of an IPA pronunciation.
bool HasDisplayCode(const std::string& display)
{
    for (std::size_t i = 0; i < display.size(); ++i) {
        const auto byte = static_cast<unsigned char>(display[i]);
        if (byte == static_cast<unsigned char>(dictimport::kLiteral)) {
            ++i; // an escaped character
            continue;
        }
        if (byte < 0x20 && byte != '\n' && display[i] != dictimport::kPhoneticFont &&
            display[i] != dictimport::kTextFont)
            return true;
    }
    return false;
}

// A dictionary's text that holds the characters of the Private Use Area the converter once
// took for its own marks (bold, written colours, sizes, the IPA's and a preformatted line's
// places) keeps them as characters: written as UTF-8, drawn as the dictionary's glyphs, never
// a style, a colour or a font.
TEST(DictimportMarkup, PrivateUseCharactersOfATextAreCharactersNeverStyles)
{
    const std::u32string pua = U"\uE000\uE001\uE010\uE011\uE016\uE063\uE066\uE030\uE07E";
    struct Case {
        const char* why;
        std::string text; // as the dictionary writes it
        char type;        // markup type, 0 for a plain text
    };
    const std::string pua_utf8 = dictimport::encode_utf8(pua);
    const Case cases[] = {
        {"plain text", "a" + pua_utf8 + "b", 0},
        {"a preformatted line's mark first", dictimport::encode_utf8(U"\uE001") + "x  y", 0},
        {"IPA's place mark first, between slashes", "w /" + dictimport::encode_utf8(U"\uE000") +
                                                        "ˈhaʊs/ x",
         0},
        {"HTML text", "<i>a</i>" + pua_utf8 + "b", 'h'},
        {"HTML entities", "a&#xE011;b&#57366;c&#xE063;ff0000&#xE016;d", 'h'},
        {"Pango text", "<b>a</b>" + pua_utf8, 'g'},
        {"XDXF text", "<k>a</k>" + pua_utf8, 'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::u32string text =
            c.type != 0 ? dictimport::markup_text(c.text, c.type) : dictimport::decode_text(c.text);
        const std::u32string plain = dictimport::without_marks(text);
        for (const bool ipa : {false, true}) {
            const dictimport::BodyText body = dictimport::format_body(text, ipa, c.type != 0, true);
            // Every character of the text is there, in its order, each as its own UTF-8.
            std::string expected_utf8 = dictimport::encode_utf8(plain);
            std::string shown;
            for (std::size_t i = 0; i < body.display.size(); ++i) {
                if (body.display[i] == dictimport::kLiteral && i + 1 < body.display.size())
                    ++i;
                else if (static_cast<unsigned char>(body.display[i]) < 0x20)
                    continue;
                shown.push_back(body.display[i]);
            }
            for (const char32_t p : pua) {
                const std::string one = dictimport::encode_utf8(std::u32string(1, p));
                EXPECT_EQ(shown.find(one) != std::string::npos,
                          expected_utf8.find(one) != std::string::npos)
                    << "U+" << std::hex << static_cast<unsigned>(p);
            }
            // Only the markup's own tags style; a plain text draws in the text's style.
            if (c.type == 0)
                EXPECT_FALSE(HasDisplayCode(body.display)) << body.display;
            else
                EXPECT_EQ(body.display.find(dictimport::kWrittenStyle), std::string::npos);
            EXPECT_TRUE(body.ipa.empty() || body.ipa == "ˈhaʊs" ||
                        body.ipa == dictimport::encode_utf8(U"\uE000ˈhaʊs"))
                << body.ipa;
        }
        // In Windows-1252, which has none of them, each is counted as a character it lacks:
        // the dictionary is written in UTF-8 instead.
        EXPECT_GT(dictimport::format_body(text, false, c.type != 0, false).replaced, 0u);
    }
}

} // namespace
