// Tests of the colours of StarDict markup as the converter reads them: every CSS and X11
// name and every hexadecimal form gives the colour it names, in each way markup writes one.
#include "tools/dictimport/markup.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/dictimport/charset.h"

namespace {

// The written style of letters, as markup_text marks it.
std::string Written(const std::string& letters)
{
    std::u32string marks(1, dictimport::kMarkWritten);
    for (const char c : letters)
        marks.push_back(dictimport::kMarkWrittenText + static_cast<unsigned char>(c));
    marks.push_back(dictimport::kMarkWritten);
    return dictimport::encode_utf8(marks);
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
        {"nosuchcolour", ""},
        {"#12345", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string colour = c.colour;
        for (const auto& [type, markup] :
             {std::pair<char, std::string>{'g', "<span foreground=\"" + colour + "\">x</span>"},
              {'h', "<font color=\"" + colour + "\">x</font>"},
              {'x', "<c c=\"" + colour + "\">x</c>"}}) {
            SCOPED_TRACE(markup);
            const std::string text = dictimport::markup_text(markup, type);
            // XDXF's <c> that names no colour is red.
            const std::string rgb = colour.empty() && type == 'x' ? "ff0000" : c.rgb;
            if (rgb.empty())
                EXPECT_EQ(text, "x");
            else
                EXPECT_EQ(text, Written("c" + rgb) + "x" + Written("c"));
        }
    }
}

} // namespace
