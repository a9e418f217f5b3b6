// Tests of the colours of StarDict markup as the converter reads them: CSS's keywords, X11's
// grey levels and every hexadecimal form give the colour they name, in each way markup writes
// one.
#include "tools/dictimport/markup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

// Display text with its style bytes as "\\xNN", for a reader.
std::string Visible(const std::string& display)
{
    std::string out;
    for (const char c : display) {
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
        out += static_cast<unsigned char>(c) < 0x20 ? std::string(code) : std::string(1, c);
    }
    return out;
}

// Entities read as the characters they name, and what names none stays text; links to other
// entries become cross references of their words, which the entry shows in the reference style
// as links and is found by, while a link to a web page is its words alone. The text is read
// with its marks, and shown with the display's style bytes: a link around a bold word keeps
// the bold inside the reference.
TEST(DictimportMarkup, EntitiesAndLinksReadAsTheirCharactersAndWords)
{
    using dictimport::kMarkBold;
    using dictimport::kMarkPlain;
    const std::string kOpen = dictimport::kLinkOpen; // what makes the reference a link
    const std::string kClose = dictimport::kLinkClose;
    struct Case {
        const char* why;
        char type;
        std::string markup;
        std::u32string text;
        std::string display;
        std::vector<std::string> references;
    };
    const Case cases[] = {
        {"named entities", 'h', "&lt;b&gt; &amp;amp; &quot;q&quot; &apos;s&apos; a&nbsp;b",
         U"<b> &amp; \"q\" 's' a b", "<b> &amp; \"q\" 's' a b", {}},
        {"numbers, decimal and hexadecimal in either case", 'h',
         "&#65;&#x42;&#X43;&#x1F600;&#x10FFFF;", U"ABC\U0001F600\U0010FFFF",
         "ABC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", {}},
        {"what names no character is text", 'h',
         "&#0; &#xD800; &#x110000; &#1114112; &bogus; & ; &#; &#x;",
         U"&#0; &#xD800; &#x110000; &#1114112; &bogus; & ; &#; &#x;",
         "&#0; &#xD800; &#x110000; &#1114112; &bogus; & ; &#; &#x;", {}},
        {"a link to a word", 'h', "see <a href=\"bword://Haus\">Haus</a>.", U"see {Haus}.",
         std::string("see ") + kOpen + "\x03Haus\x01" + kClose + ".", {"Haus"}},
        {"a link in capitals, quoted with apostrophes", 'h', "<A HREF='bword://Maus'>Maus</A>",
         U"{Maus}", kOpen + std::string("\x03Maus\x01") + kClose, {"Maus"}},
        {"a link to a word, then one to a web page", 'h',
         "<a href=\"bword://Tor\">Tor</a> <a href=\"http://example.org/\">web</a> end",
         U"{Tor} web end", kOpen + std::string("\x03Tor\x01") + kClose + " web end", {"Tor"}},
        {"XDXF's references", 'x', "<kref>Baum</kref> and <kref>Ast</kref>", U"{Baum} and {Ast}",
         kOpen + std::string("\x03" "Baum\x01") + kClose + " and " + kOpen + "\x03" "Ast\x01" +
             kClose,
         {"Baum", "Ast"}},
        {"a link around a bold word", 'h', "<a href=\"bword://Tal\"><b>Tal</b></a> x",
         std::u32string(U"{") + kMarkBold + U"Tal" + kMarkPlain + U"} x",
         kOpen + std::string("\x03\x02Tal\x01\x01") + kClose + " x", {"Tal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::u32string text = dictimport::markup_text(c.markup, c.type);
        EXPECT_TRUE(text == c.text) << dictimport::encode_utf8(dictimport::without_marks(text));
        const dictimport::BodyText body = dictimport::format_body(text, false, true, true);
        EXPECT_EQ(Visible(body.display), Visible(c.display));
        EXPECT_EQ(body.references, c.references);
    }
}

} // namespace

namespace {

// A markup text's display lines, its line ends meant, written in UTF-8.
std::string MeantLines(const std::string& markup, char type)
{
    return dictimport::format_body(dictimport::markup_text(markup, type), false, true, true)
        .display;
}

TEST(DictimportMarkup, ALinesIndentIsKeptWhereTheMarkupKeepsBlanks)
{
    // Littré (Pango markup) sets figurative senses and set phrases four blanks in.
    EXPECT_EQ(MeantLines("<b>1°</b> Bâtiment.\n<i>Mais chercher</i>, CORN.\n    Fig. \n"
                         "Il a porté la paix\n\t\u00C0 la maison\n",
                         'g'),
              "\x02"
              "1°\x01 Bâtiment.\n\x03Mais chercher\x01, CORN.\n    Fig.\n"
              "Il a porté la paix\n        À la maison");
    // HTML's blanks at a line's start only lay its source out.
    EXPECT_EQ(MeantLines("one<br>\n    two<br>   <b>three</b>", 'h'), "one\ntwo\n\x02three\x01");
}

} // namespace
