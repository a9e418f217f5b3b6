// Tests of the conversion: the paragraph and head-word rules, the characters, and the
// fixtures (and dict-jargon, when installed) converted and read back through the engine,
// every head word looked up to its own entry.
#include "tools/dictimport/converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/engine.h"
#include "engine/entrytext.h"
#include "engine/hunspell_dictionary.h"
#include "engine/resultlist.h"
#include "engine/scan.h"
#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "engine/wordindex.h"
#include "tools/demodict/ipa.h"
#include "tools/dictimport/body_text.h"
#include "tools/dictimport/charset.h"
#include "tools/dictimport/markup.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/importfixture/fixture_writer.h"
#include "tools/importfixture/hostile_inputs.h"

#include "../support/converter_words.h"
#include "dictimport_converted.h"

namespace {

using converted_test::convert;
using converted_test::Converted;
using converted_test::cp1252;
using converted_test::fields_at;
using converted_test::TempDir;
using dictimport::decode_text;
using dictimport::encode_utf8;

// Gives each test its text as code points, read the way the converter reads its sources, so a byte
// that is no UTF-8 stands for its Windows-1252 character rather than failing.
std::u32string u32(const std::string& utf8)
{
    return decode_text(utf8);
}

// The words a text's scanner hands over, in order.
using test_support::ConverterWords;

// The paragraphs of a text as UTF-8, a preformatted line's mark as "<pre>".
std::vector<std::string> utf8_paragraphs(const std::string& text)
{
    // Each joined paragraph becomes one UTF-8 string; an empty paragraph stays as "" so that the
    // expected lists can show where a blank line parted two paragraphs.
    std::vector<std::string> out;
    for (const std::u32string& paragraph : dictimport::join_paragraphs(u32(text))) {
        // The empty check comes first: a blank line gives an empty paragraph, and reading
        // paragraph[0] of it would be out of range.
        const bool preformatted =
            !paragraph.empty() && paragraph[0] == dictimport::kPreformattedMark;
        // The mark is dropped and "<pre>" put in its place, so a kept line and a joined paragraph
        // of the same words compare as different strings.
        out.push_back((preformatted ? "<pre>" : "") +
                      encode_utf8(std::u32string_view(paragraph).substr(preformatted ? 1 : 0)));
    }
    return out;
}

// Each case gives a raw text and the paragraphs that join_paragraphs must make of it; the why
// string names the rule the case holds the joiner to.
TEST(DictimportText, HardWrappedLinesJoinIntoParagraphs)
{
    // At 58 bytes, a line of this word is long enough to read as hard-wrapped, so the next line
    // goes on with it unless a rule starts a new paragraph.
    const std::string wide(58, 'w'); // a line as long as a wrapping tool leaves them
    struct Case {
        const char* why;
        std::string text;
        std::vector<std::string> paragraphs;
    };
    const std::vector<Case> cases = {
        {"a wrapped line goes on; its indent is the continuation's",
         "   1. " + wide + "\n      next part\n",
         {"1. " + wide + " next part"}},
        {"a blank line parts paragraphs, and stays as one empty paragraph",
         wide + "\n\n\nsecond\n",
         {wide, "", "second"}},
        {"a sense number starts a paragraph",
         wide + "\n   2. second sense\n",
         {wide, "2. second sense"}},
        {"a lettered sense too", wide + "\n   (b) another\n", {wide, "(b) another"}},
        {"a note starts a paragraph", wide + "\n   Note: noted\n", {wide, "Note: noted"}},
        {"a quotation after a finished sentence",
         wide + ".\n\"Quoted,\" he said.\n",
         {wide + ".", "\"Quoted,\" he said."}},
        {"a quotation mark inside a sentence goes on",
         wide + " as\n\"quoted\" words\n",
         {wide + " as \"quoted\" words"}},
        {"a short line ended where its writer meant",
         "Ärger /x/ <n>\n annoyance\n",
         {"Ärger /x/ <n>", "annoyance"}},
        {"a deeper indent after the second line starts a paragraph",
         "   " + wide + "\n   " + wide + "\n         indented\n",
         {wide + " " + wide, "indented"}},
        {"a smaller indent than the first line's starts a paragraph",
         "      " + wide + "\n   less\n",
         {wide, "less"}},
        {"trailing blanks and blank lines go", "  one  \n\n\n", {"one"}},
        {"columns set apart by gaps stay lines, their blanks and tabs as they stood",
         wide + "\n\n    high   low\n    0\t1     2\n      (x)\n",
         {wide, "", "<pre>high   low", "<pre>0   1     2", "<pre>  (x)"}},
        {"a table drawn in double lines alone stays lines",
         wide + "\n\n    ╔══╗\n    ║ab║\n    ╚══╝\n",
         {wide, "", "<pre>╔══╗", "<pre>║ab║", "<pre>╚══╝"}},
        {"one gap in a paragraph of prose is prose",
         "    " + wide + "\n    and so   on\n    " + wide + "\n",
         {wide + " and so   on " + wide}},
        {"two blanks after each full stop, on every line, are prose",
         "   The cat sat on the warm mat.  It slept there all day, and\n"
         "   then the dog came.  Both slept on in the sun until it set\n"
         "   at last.  The end of the day came.  Night fell on them.\n",
         {"The cat sat on the warm mat.  It slept there all day, and then the dog came.  Both "
          "slept on in the sun until it set at last.  The end of the day came.  Night fell on "
          "them."}},
        {"a tab indents to the next multiple of eight",
         "        1. " + wide + "\n\tnext part\n",
         {"1. " + wide + " next part"}},
        {"a number and a parenthesis start a paragraph",
         wide + "\n   12) twelfth\n",
         {wide, "12) twelfth"}},
        {"a line ending near the wrap width goes on",
         std::string(100, 'a') + "\n" + std::string(85, 'b') + "\nnext words\n",
         {std::string(100, 'a') + " " + std::string(85, 'b') + " next words"}},
        {"WordNet's senses each start a paragraph, its part of speech before the first",
         "iron\n"
         "    n 1: a heavy ductile magnetic metallic element; is silver-white\n"
         "         in pure form but readily rusts\n"
         "    2: a golf club that has a relatively narrow metal head\n"
         "    3: implement used to brand live stock [syn: {iron}, {branding\n"
         "       iron}]\n"
         "    v 1: press and smooth with a heated iron; \"press your shirts\";\n",
         {"iron",
          "n 1: a heavy ductile magnetic metallic element; is silver-white in pure form but "
          "readily rusts",
          "2: a golf club that has a relatively narrow metal head",
          "3: implement used to brand live stock [syn: {iron}, {branding iron}]",
          "v 1: press and smooth with a heated iron; \"press your shirts\";"}},
        {"a reference a line opens goes on with the line that closes it",
         "    adj 1: extremely robust; \"an iron constitution\" [syn: {cast-\n"
         "           iron}, {iron}]\n"
         "    " +
             wide + "\n    {short\n              line}\n",
         {"adj 1: extremely robust; \"an iron constitution\" [syn: {cast-iron}, {iron}]",
          wide + " {short line}"}},
        {"a reference closed on a later line keeps no line after it",
         "    {a\n    b} c\n    d} e\n",
         {"{a b} c", "d} e"}},
        {"a line that opens a reference before it closes one closes none",
         "    {a\n    {b} c}\n",
         {"{a", "{b} c}"}},
        {"a word broken at its hyphen is joined without a blank, a dash keeps it",
         wide + " well-\nknown, " + wide + " -\nnext\n",
         {wide + " well-known, " + wide + " - next"}},
        {"an address broken at a slash is joined without a blank",
         "    history of ASCII and its ancestors is at http://www.wps.com/texts/codes/\n"
         "    index.html. Some more words, and I bamfed them to http://www.catb.org/~esr\n"
         "    /jargon/ there.\n",
         {"history of ASCII and its ancestors is at http://www.wps.com/texts/codes/index.html. "
          "Some more words, and I bamfed them to http://www.catb.org/~esr/jargon/ there."}},
        {"a quotation or bracket opened at the end of a line goes on with no blank",
         wide + " installations. \u201C\nHe can't come to the " + wide +
             " (\nthe phone) now.\u201D\n",
         {wide + " installations. \u201CHe can't come to the " + wide + " (the phone) now.\u201D"}},
        {"columns set two blanks apart are a table",
         "     Oct Dec Hex  Name\n     000   0 0x00 NUL\n     012  10 0x0a LF, line feed\n"
         "     013  11 0x0b VT, Control-K\n     144 100 0x64 d\n",
         {"<pre>Oct Dec Hex  Name", "<pre>000   0 0x00 NUL", "<pre>012  10 0x0a LF, line feed",
          "<pre>013  11 0x0b VT, Control-K", "<pre>144 100 0x64 d"}},
        {"two blanks after a full stop are prose",
         "   ultra-fast computers.  Used generally of {number crunching} supercomputers\n"
         "   such as {Crays}, but can include more conventional commercial ones.  The\n"
         "   term implies approval, in contrast to \"{dinosaur}\".\n",
         {"ultra-fast computers.  Used generally of {number crunching} supercomputers such as "
          "{Crays}, but can include more conventional commercial ones.  The term implies "
          "approval, in contrast to \"{dinosaur}\"."}},
        {"head lines at the margin above an indented text each stand alone",
         "American Standard Code for Information Interchange\nASCII\n\n"
         "   <character, standard> The basis of {character sets} used in almost\n",
         {"American Standard Code for Information Interchange", "ASCII", "",
          "<character, standard> The basis of {character sets} used in almost"}},
        {"quotations one to a line stay lines, indented as they stood",
         "book /x/ <N>\n1. पुस्तक, किताब\n"
         "      \"I am reading a good book on economics\"\n"
         "      \"He used a large book as a doorstop\"\n"
         "      \"They got a subpoena to examine our books\"\n"
         "      \"The book of Isaiah\"\n",
         {"book /x/ <N>", "1. पुस्तक, किताब", "      \"I am reading a good book on economics\"",
          "      \"He used a large book as a doorstop\"",
          "      \"They got a subpoena to examine our books\"", "      \"The book of Isaiah\""}},
    };
    // Each case is checked on its own, so one broken rule shows its own reason and the remaining
    // cases still run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Comparing the whole vector checks the number of paragraphs, their order and the "<pre>"
        // marks, not only the words.
        EXPECT_EQ(utf8_paragraphs(c.text), c.paragraphs);
    }
}

// head_word_of takes the text's first line and the index's word; each case gives the head word it
// must choose, which may keep the first line's case and marks or fall back to the index word.
TEST(DictimportText, TheHeadWordIsAsTheTextWritesIt)
{
    struct Case {
        const char* why;
        const char* first_line;
        const char* index_word;
        const char* head;
    };
    const Case cases[] = {
        {"freedict lower-cases its index words", "Ärger /ˈɛʁɡɐ/ <n>", "ärger", "Ärger"},
        {"jargon's first line is the word", "(TM)", "(tm)", "(TM)"},
        {"freedict strips marks inside its index words", "Akut-Zeichen /ˈɑkuːt/ (´)", "akutzeichen",
         "Akut-Zeichen"},
        {"a mark after the index word is not part of the head word", "Bank, n.", "bank", "Bank"},
        {"gcide: the word before its pronunciation", "Dog \\Dog\\ (d[o^]g), n.", "dog", "Dog"},
        {"an index line pointing at another word's text", "Sundog \\Sun\"dog`\\, n.", "dog",
         "Sundog"},
        {"a longer word of the same start is another word", "Sundog \\Sun\"dog`\\", "sun",
         "Sundog"},
        {"a word ending in a mark matches as it is", "AOL!", "aol!", "AOL!"},
        {"nothing to go by: the index word", "In the middle of a table,", "Agelena naevia",
         "Agelena naevia"},
        {"an empty first line: the index word", "", "0", "0"},
        {"a blank is no mark inside a word", "Sun dog, a parhelion", "sundog", "sundog"},
    };
    // The trace names the rule, since several cases share much the same first line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The result comes back as code points, so it is encoded to UTF-8 before it is compared
        // with the expected head.
        EXPECT_EQ(encode_utf8(dictimport::head_word_of(u32(c.first_line), u32(c.index_word))),
                  c.head);
    }
}

// format_body turns a text into the bytes shown and counts the characters it had to replace; each
// case pins both the display bytes and that count.
TEST(DictimportText, EveryCharacterShowsAsWritten)
{
    struct Case {
        const char* why;
        std::string text;
        std::string display;
        std::size_t replaced;
    };
    const std::vector<Case> cases = {
        {"a '~' and a control byte are escaped, a tab is a blank",
         "a~b\x07"
         "c\td",
         "a\x10~b\x10\x07"
         "c d",
         0},
        {"Windows-1252's letters and marks are kept", "Äpfel “quoted” – ß",
         "\xC4pfel \x93quoted\x94 \x96 \xDF", 0},
        {"a no-break space is kept", "10\u00A0km", "10\xA0km", 0},
        {"a letter it lacks becomes its base letter, counted", "Ōtsu", "Otsu", 1},
        {"a box drawing becomes lines, in the monospace font", "┌─┐│", "\x08+-+|\x09", 4},
        {"a script it lacks becomes '?', counted", "λόγος", "?????", 5},
        {"a cross reference is a link in italics in its own case, its braces go",
         "see {Dog} and {Cat Fish}.",
         "see \x0Dl1\x0D\x03"
         "Dog\x01\x0Dl0\x0D and \x0Dl1\x0D\x03"
         "Cat Fish\x01\x0Dl0\x0D.",
         0},
        {"a reference broken after its brace gains no blank", "{shriek}, {\n splat}",
         "\x0Dl1\x0D\x03shriek\x01\x0Dl0\x0D, \x0Dl1\x0D\x03splat\x01\x0Dl0\x0D", 0},
        {"a reference in a table keeps its columns and its style",
         "\u2502 \u2502Common: {bang} ; pling \u2502",
         "\x08| |Common:  \x0Dl1\x0D\x03"
         "bang\x01\x0Dl0\x0D  ; pling |\x09",
         3},
        {"bytes that are not UTF-8 are Windows-1252's", "caf\xE9 \x93x\x94", "caf\xE9 \x93x\x94",
         0},
        {"a C1 control stands for the Windows-1252 character of its byte",
         "I\u0096V curve, it\u0092s \u0080\u009F", "I\x96V curve, it\x92s \x80\x9F", 0},
        {"an over-long form or a surrogate is no character",
         "a\xE0\x80\xAF"
         "b\xED\xA0\x80",
         "a\xE0\x80\xAF"
         "b\xED\xA0\x80",
         0},
        {"a byte Windows-1252 leaves unused is '?'",
         "a\x81"
         "b",
         "a?b", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The second argument is false here; the IPA test below passes true to get its slashed
        // spellings set in the phonetic font.
        const dictimport::BodyText body = dictimport::format_body(u32(c.text), false);
        EXPECT_EQ(body.display, c.display);
        // Only lossy changes are counted: a letter shown as its base letter, a line of a box
        // drawing, or a '?' each add one, while escaping a '~' or keeping a Windows-1252 letter
        // adds nothing. For example, "λόγος" gives five '?' and a count of 5.
        EXPECT_EQ(body.replaced, c.replaced);
    }
    // A reference across a line that the text's wrapping broke is one reference.
    const dictimport::BodyText refs = dictimport::format_body(
        u32("{Dog}, and a text as wide as its wrapped lines are, up to {Cat\nFish}."), false);
    // The references list holds the words inside braces in the order the text gives them, with the
    // line break inside "{Cat\nFish}" read as a blank.
    EXPECT_EQ(refs.references, (std::vector<std::string>{"Dog", "Cat Fish"}));
    // A brace inside braces: only the inner one is a reference.
    EXPECT_EQ(dictimport::format_body(u32("see {a {b} c}"), false).references,
              std::vector<std::string>{"b"});
    // A link's own styles are no part of the word it refers to.
    EXPECT_EQ(
        dictimport::format_body(
            dictimport::markup_text("see <a href=\"bword://Haus\"><b>Haus</b></a>", 'h'), false)
            .references,
        std::vector<std::string>{"Haus"});
    // The scanner keeps hyphens and apostrophes only inside a word: "-so-" gives "so", while
    // "well-known" and "it's" stay whole.
    EXPECT_EQ(ConverterWords("A well-known word, it's -so- far.", false),
              (std::vector<std::string>{"a", "well-known", "word", "it's", "so", "far"}));
    // Each of '.' and '~' gets the escape byte in front of it, so "a.b~c" of five bytes becomes
    // seven.
    EXPECT_EQ(dictimport::literal_word("a.b~c"), "a\x10.b\x10~c")
        << "a head word's '.' would be a syllable break";
}

// The words of a UTF-8 text are its characters as decode_text reads them: a byte that is no
// UTF-8 is the Windows-1252 character of its byte, and so is a C1 control the code page
// gives one, wherever the word lies in the text.
TEST(DictimportText, TheWordsOfUnicodeTextAreItsCharactersAsRead)
{
    // Each case holds a UTF-8 text and the words the scanner must hand over from it, in order.
    struct Case {
        const char* why;
        std::string text;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"words of any script, as written", "Haus, σπίτι und 家!", {"Haus", "σπίτι", "und", "家"}},
        {"Devanagari words whole, their vowel signs, nukta and virama in them",
         "किताब पढ़ो, हिन्दी",
         {"किताब", "पढ़ो", "हिन्दी"}},
        {"inner hyphens and apostrophes only", "-well-known- l'été -", {"well-known", "l'été"}},
        {"a byte that is no UTF-8", "caf\xE9 au lait", {"café", "au", "lait"}},
        {"a C1 control for a Windows-1252 letter",
         "\xC2\x8A"
         "koda",
         {"Škoda"}},
        {"a C1 control with no letter splits",
         "ab\xC2\x81"
         "cd",
         {"ab", "cd"}},
        {"the phonetic font's span and a style's letters are no words",
         "say \x0B"
         "abc\x09 now \x0D"
         "red\x0D end",
         {"say", "now", "end"}},
        {"an unclosed span runs to the end",
         "one \x0B"
         "two three",
         {"one"}},
        {"a hyphen before a word written in another code page", "a-\xE9", {"a-é"}},
    };
    // ConverterWords is called with true here, unlike the Windows-1252 check above, so the text is
    // scanned as Unicode.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A case fails both when a word is missing and when a word is added, such as a letter of a
        // style escape taken for a word.
        EXPECT_EQ(ConverterWords(c.text, true), c.words);
    }
}

TEST(DictimportText, IpaBetweenSlashesIsSetInThePhoneticFont)
{
    // looks_like_ipa decides whether a slashed spelling is IPA; these three calls fix its answer
    // for a phonetic transcription and for two respellings made of plain letters, hyphens and a
    // middle dot.
    EXPECT_TRUE(dictimport::looks_like_ipa(u32("ˈɛʁɡɐ")));
    EXPECT_FALSE(dictimport::looks_like_ipa(u32("dev·nuhl"))) << "jargon's respelling";
    EXPECT_FALSE(dictimport::looks_like_ipa(u32("tee-em")));
    // With true and a slashed spelling on the first line, format_body records the spelling as the
    // pronunciation and sets it in the phonetic font.
    const dictimport::BodyText body = dictimport::format_body(u32("Ärger /ˈɛʁɡɐ/ <n>\n x\n"), true);
    EXPECT_EQ(body.ipa, "ˈɛʁɡɐ");
    // Only the first line is checked, the one that holds the pronunciation.
    const std::string shown = body.display.substr(0, body.display.find('\n'));
    // Eight bytes: "Ä" as one Windows-1252 byte, "rger" (4), " /" (2) and the byte that opens the
    // phonetic span (1).
    EXPECT_EQ(shown.substr(0, 8), "\xC4rger /\x0B");
    // Six bytes at the end: the byte that closes the span, "/", and " <n>", so the slashes stay
    // outside the span.
    EXPECT_EQ(shown.substr(shown.size() - 6), "\x09/ <n>");
    EXPECT_EQ(body.replaced, 0u) << "the IPA is not replaced: the phonetic font holds it";
    // Every span of IPA shows in the phonetic font; the first line's is the pronunciation.
    const dictimport::BodyText more =
        dictimport::format_body(u32("Paragraph /paˈɾaːf/ (§)\n section s., /ˈɛs/ or /x/\n"), true);
    // Only the spelling on the first line becomes the pronunciation; "/ˈɛs/" on the second line is
    // shown in the font but not recorded.
    EXPECT_EQ(more.ipa, "paˈɾaːf");
    EXPECT_EQ(more.replaced, 0u);
    EXPECT_NE(more.display.find("/\x0B\xC0\x87s\x09/"), std::string::npos)
        << "ˈɛs, as the font's bytes";
    // "/x/" is plain letters, not IPA, so it is left as ordinary text.
    EXPECT_NE(more.display.find("/x/"), std::string::npos) << "not IPA: as written";
    const dictimport::BodyText compound =
        dictimport::format_body(u32("Wortverkehr /ˈvɔʁtfɛɐ̯ˌkeːɐ̯/ <m>\n x\n"), true);
    // The whole compound spelling, combining marks included, is kept as the pronunciation.
    EXPECT_EQ(compound.ipa, "ˈvɔʁtfɛɐ̯ˌkeːɐ̯");
    // Written in UTF-8, the IPA in the phonetic font is the UTF-8 it is, like the rest.
    const dictimport::BodyText greek =
        dictimport::format_body(u32("σπίτι /ˈspi.ti/ <n>\n house /ˈhaʊs/ ~\n"), true, false, true);
    // The fourth argument true gives UTF-8 display: the IPA keeps its own UTF-8 bytes inside the
    // span, and the '~' still gets its escape byte.
    EXPECT_EQ(greek.display, "σπίτι /\x0Bˈspi.ti\x09/ <n>\nhouse /\x0Bˈhaʊs\x09/ \x10~");
}

// The list of entry positions that find_word files under word in the search with this code, in the
// order the cursor gives them. A word the search does not hold gives an empty list.
std::vector<std::uint32_t> postings(const std::string& word, const char* code)
{
    // find_word fills this list; the cursor below reads its values back.
    ResultList list;
    std::vector<std::uint32_t> out;
    // A result of 0 means nothing was found, and the list is then never read.
    if (find_word(test_support::asked_state(), &list, word.c_str(), code, kBlockSize) == 0)
        return out;
    ResultCursor cursor(test_support::asked_state(), &list);
    for (cursor.start(); !cursor.at_end(); cursor.advance())
        out.push_back(cursor.value());
    return out;
}

// The entry's name as the head-word index holds it at this position, so a test can say which entry
// a posting points at.
std::string word_at(std::uint32_t offset)
{
    char word[kWordBufferSize];
    // The name is written into the fixed buffer, and returning it makes a std::string copy of it.
    get_word(test_support::asked_state(), word, sizeof word, offset, kBlockSize);
    return word;
}

// SetUp writes every fixture into the test's own temporary folder before the body runs, and
// TearDown closes the dictionary that the body's conversion left open in the shared state, so the
// next test opens its own.
class ConvertedFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // An ASSERT in SetUp ends the test before its body runs, and error says which fixture
        // could not be written.
        ASSERT_TRUE(importfixture::write_all(itsDir.path(), &error)) << error;
    }
    // Without this, the pair converted by one test would still be open in the shared state when
    // the next test looks words up.
    void TearDown() override { close_data_files(test_support::asked_state()); }
    TempDir itsDir;
};

// For each standard head word, the test reaches its entry twice: by the name in the head-word
// index, and by the lower-case index word through the "va" search.
TEST_F(ConvertedFixture, EveryHeadWordFindsItsOwnEntry)
{
    Converted c;
    // convert writes the pair under out; the lookups that follow read it through
    // test_support::asked_state().
    ASSERT_TRUE(convert(itsDir.file("dictd/fixture.index"), itsDir.file("out"), &c)) << c.error;
    for (const auto& [head, index_word] : importfixture::standard_dictd_heads()) {
        SCOPED_TRACE(head);
        const std::string shown = cp1252(head);
        // The head-word index holds a bracket as a parenthesis.
        std::string listed = shown;
        std::replace(listed.begin(), listed.end(), '[', '(');
        std::replace(listed.begin(), listed.end(), ']', ')');
        // A result of 0 means the name is not in the head-word index.
        const std::uint32_t position =
            entry_offset(test_support::asked_state(), listed.c_str(), kBlockSize);
        ASSERT_NE(position, 0u) << "the head word is in the head-word index";
        const auto fields = fields_at(position);
        ASSERT_FALSE(fields.empty());
        // The entry's first field must be the main word, holding the head word with its '.' and
        // '~' escaped as literal_word escapes them.
        EXPECT_EQ(fields[0].first, dictimport::kMainWordCode);
        EXPECT_EQ(fields[0].second, dictimport::literal_word(shown));
        // Typed as its index writes it, lower case: the word list leads to the entry.
        const std::vector<std::uint32_t> found =
            postings(dictimport::cp1252_lower(cp1252(index_word)), "va");
        // Several entries may share an index word, so it is enough that this entry's position is
        // among the postings.
        EXPECT_NE(std::find(found.begin(), found.end(), position), found.end());
    }
}

// The test checks that the two texts of Bank share one entry, and that index words and cross
// references lead to the entry whose text names them.
TEST_F(ConvertedFixture, HomographsShareAnEntryAndIndexWordsFindTheTextThatNamesThem)
{
    Converted c;
    ASSERT_TRUE(convert(itsDir.file("dictd/fixture.index"), itsDir.file("out"), &c)) << c.error;
    const auto bank = fields_at(entry_offset(test_support::asked_state(), "Bank", kBlockSize));
    std::size_t texts = 0;
    // Only text fields are counted; the entry's other fields, such as its main word, are skipped.
    for (const auto& [code, text] : bank)
        texts += code == dictimport::kTextCode ? 1 : 0;
    EXPECT_EQ(texts, 2u) << "both texts of Bank in one entry";
    // One posting, not two: two texts filed under one entry give one entry to find.
    EXPECT_EQ(postings("bank", "va").size(), 1u);
    // "dog" is an index word of Sundog's text: it finds Sundog.
    const std::vector<std::uint32_t> dog = postings("dog", "va");
    ASSERT_EQ(dog.size(), 1u);
    // The single posting is Sundog's entry, even though "dog" alone also begins other words.
    EXPECT_EQ(word_at(dog[0]), "Sundog");
    // The cross reference {Shore} of Bank's text, filed as the head word's form.
    const std::vector<std::uint32_t> shore = postings("Shore", "sy");
    // The "sy" search holds each cross reference under the head-word form of the word in braces.
    ASSERT_EQ(shore.size(), 1u);
    EXPECT_EQ(word_at(shore[0]), "Bank");
    // Typed in any case, as the search pages hand it on: the engine makes the word the head
    // word's form before it searches, and finds the same entry.
    for (const char* typed : {"shore", "SHORE"}) {
        ResultList list;
        // ScanWords is the engine's own entry point for a typed word, unlike find_word in
        // postings, which takes the word in the form the search files it.
        ScanWords(test_support::asked_state(), &list, typed, "sy", kBlockSize);
        ASSERT_EQ(list.values.count(), 1u) << typed;
        EXPECT_EQ(word_at(list.first_value()), "Bank") << typed;
    }
    // "annoyance" is a word of a text, found through the "df" search.
    EXPECT_EQ(postings("annoyance", "df").size(), 1u);
}

// The fixture holds one entry too long for a single entry and one head word longer than the word
// list holds; the test checks that both are counted, kept whole and named in the summary.
TEST_F(ConvertedFixture, TheFormatsLimitsAreToldAndNothingIsDropped)
{
    Converted c;
    ASSERT_TRUE(convert(itsDir.file("dictd/fixture.index"), itsDir.file("out"), &c)) << c.error;
    const dictimport::ImportSummary& s = c.conversion.summary;
    EXPECT_EQ(s.reference_name, "Fixture Dictionary of TavlinCD");
    EXPECT_FALSE(s.utf8) << "its text fits Windows-1252";
    EXPECT_EQ(s.head_words_left_out, 0u);
    // Exactly one head word is past 79 bytes, the Pneumono... word checked below.
    EXPECT_EQ(s.long_head_words, 1u);
    // At least one entry goes on under a continuation; there may be more than one.
    EXPECT_GE(s.continued, 1u);
    // The long entry goes on as Longword[2], and its last sense is there.
    const std::uint32_t second =
        entry_offset(test_support::asked_state(), "Longword[2]", kBlockSize);
    ASSERT_NE(second, 0u);
    std::string text;
    for (const auto& field : fields_at(second))
        text += field.second;
    EXPECT_NE(text.find("sense 520 ends here."), std::string::npos);
    // The index word finds both Longword and Longword[2], so a search reaches the text's end as
    // well.
    EXPECT_EQ(postings("longword", "va").size(), 2u) << "both parts are found by the word";
    // The long head word is in the word list shortened to 79 bytes, and its entry starts
    // with that name (the program checks it when it opens the dictionary), then shows the
    // word whole.
    const std::string long_word =
        "Pneumonoultramicroscopicsilicovolcanoconiosis-and-its-even-longer-companion-word";
    // 78 bytes of the word and the Windows-1252 ellipsis byte 0x85 make a name of exactly 79
    // bytes.
    const std::string listed = long_word.substr(0, 78) + "\x85";
    const std::uint32_t position =
        entry_offset(test_support::asked_state(), listed.c_str(), kBlockSize);
    ASSERT_NE(position, 0u);
    const auto long_fields = fields_at(position);
    ASSERT_GE(long_fields.size(), 2u);
    // The first field is the shortened name, so the entry starts with the name the word list
    // holds.
    EXPECT_EQ(long_fields[0].second, listed);
    // The second field shows the head word whole, all 80 bytes of it.
    EXPECT_EQ(long_fields[1].second, long_word);
    // Its index word, too long for the word list, is listed with what kept it out.
    EXPECT_EQ(dictimport::left_out_text(s),
              dictimport::cp1252_lower(long_word) + " (longer than 79 bytes)\n");
    const std::string summary = dictimport::summary_text(c.conversion, c.source);
    // Each line must appear somewhere in the summary; the message prints the whole summary when
    // one is missing.
    for (const char* told :
         {"Entries: 17", "Longer than 64 KiB: 1", "Longer than 79 bytes: 1 head words",
          "Longer than 79 bytes: 2 words of the index or the texts, left out of the searches "
          "and listed in \"left out.txt\""})
        EXPECT_NE(summary.find(told), std::string::npos) << told << " in\n" << summary;
    // Nothing of this fixture was left out, so the summary has no "Left out: " line at all.
    EXPECT_EQ(summary.find("Left out: "), std::string::npos) << summary;
}

// The test checks the codes of the searches written, in their order, and that the description
// names each of them, its folder and its name.
TEST_F(ConvertedFixture, TheDescriptionListsTheSearchesWritten)
{
    Converted c;
    ASSERT_TRUE(convert(itsDir.file("dictd/fixture.index"), itsDir.file("out"), &c)) << c.error;
    std::vector<std::string> codes;
    for (const auto& type : c.conversion.search_types)
        codes.push_back(type.second);
    // The order is part of the check: the description lists the searches in this order.
    EXPECT_EQ(codes, (std::vector<std::string>{"va", "df", "sy", "tr", "is", "lb", "sc", "pr", "rh",
                                               "pt"}));
    // The fixture's head words need only Windows-1252, so the western word rule is chosen.
    EXPECT_EQ(c.conversion.source.word_rule, dictwriter::WordRule::kWestern) << "ärger, übermaß";
    const std::string description =
        dictimport::description_text(c.conversion, c.source, "/the/folder/");
    EXPECT_NE(description.find("\nref_name=Fixture Dictionary of TavlinCD\n"), std::string::npos);
    // base_dir is the folder passed in and base_name is the source's own name, fixture.
    EXPECT_NE(description.find("\nbase_dir=/the/folder/\nbase_name=fixture\n"), std::string::npos);
    EXPECT_NE(description.find("\nsearch_text=Rhymes with...,rh\n"), std::string::npos);
    EXPECT_NE(description.find("; Written at test time by importfixtures."), std::string::npos);
    // Every index of the description is in the pair: the program refuses it otherwise.
    for (const std::string& code : codes) {
        std::uint32_t start = 0, end = 0;
        EXPECT_TRUE(find_descriptor(test_support::asked_state(), code.c_str(), &start, &end))
            << code;
    }
}

// Two StarDict records of the word Bank become one entry holding both texts, and the synonym
// file's words lead to their entries.
TEST_F(ConvertedFixture, StarDictRecordsOfOneWordShareAnEntry)
{
    Converted c;
    ASSERT_TRUE(convert(itsDir.file("stardict/fixture-sd/fixture-sd.ifo"), itsDir.file("out"), &c))
        << c.error;
    EXPECT_EQ(c.conversion.summary.reference_name, "StarDict Fixture");
    const auto bank = fields_at(entry_offset(test_support::asked_state(), "Bank", kBlockSize));
    std::string text;
    for (const auto& field : bank)
        text += field.second;
    // The two texts are found in the joined fields, wherever the field boundaries fall.
    EXPECT_NE(text.find("bench"), std::string::npos);
    EXPECT_NE(text.find("bank (money)"), std::string::npos);
    // The synonym file's words find their entries.
    const std::vector<std::uint32_t> houses = postings("h\xE4user", "va");
    ASSERT_EQ(houses.size(), 1u);
    EXPECT_EQ(word_at(houses[0]), "Haus");
    // The fixture's pronunciation fields give four written pronunciations.
    EXPECT_EQ(c.conversion.summary.pronunciations_written, 4u) << "the phonetic parts";
}

// The dictionary's name comes from its short-name meta entry under either spelling of the key. A
// name holding a comma or '=' is quoted whole in the description.
TEST(DictimportConvert, TheNameIsTheDictionarysOwnUnderEitherKey)
{
    struct Case {
        const char* why;
        const char* key;
        const char* text;
        const char* name;
        const char* line; // of the description
    };
    const Case cases[] = {
        {"the older key, its text naming the newer one", "00databaseshort",
         "00-database-short\n     The Devil's Dictionary\n", "The Devil's Dictionary",
         "\nref_name=The Devil's Dictionary\n"},
        {"the word and the name on one line", "00-database-short",
         "00-database-short English, German\n", "English, German",
         "\nref_name=\"English, German\"\n"},
        {"separators kept, quoted whole", "00databaseshort", "00databaseshort\n  A=B, C\n",
         "A=B, C", "\nref_name=\"A=B, C\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        importfixture::DictdDatabase db;
        // Body 0 is the meta entry and body 1 the one ordinary word, so the conversion has one
        // entry to write.
        db.bodies = {c.text, "Wort\n word\n"};
        // Each index line names its key and the number of its body.
        db.lines = {{c.key, 0}, {"wort", 1}};
        ASSERT_TRUE(importfixture::write_dictd(dir.path(), "named", db));
        Converted converted;
        ASSERT_TRUE(convert(dir.file("named.index"), dir.file("out"), &converted))
            << converted.error;
        EXPECT_EQ(converted.conversion.summary.reference_name, c.name);
        const std::string description =
            dictimport::description_text(converted.conversion, converted.source, "/f/");
        // The expected line includes its surrounding line breaks, so the match is a whole line
        // rather than part of one.
        EXPECT_NE(description.find(c.line), std::string::npos) << description;
        // Each case converts a new pair into the same shared state, so the last pair is closed at
        // the end of each pass.
        close_data_files(test_support::asked_state());
    }
}

// The description names the head words' language, by which the program looks a form typed
// as it stands up; the summary says how it will find the forms, or which package it lacks.
TEST(DictimportConvert, TheLanguageIsRecordedAndItsInflectedFormsTold)
{
    // The German case needs a German Hunspell dictionary to be installed; without one the whole
    // test stops here.
    ASSERT_TRUE(find_hunspell_files("de", installed_hunspell_folders()).has_value());
    struct Case {
        // The part of the name after "freedict-" gives the head words' language.
        const char* base_name; // its first code is the head words' language
        const char* head;      // a head word
        const char* language;  // the description's line
        const char* told;      // the summary's line
    };
    const Case cases[] = {
        {"freedict-deu-eng", "Haus", "\nlanguage=de\n",
         "Inflected forms: found through Hunspell's de_DE dictionary.\n"},
        {"freedict-eng-deu", "house", "\nlanguage=en\n",
         "Inflected forms: found through Hunspell's en_US dictionary and WordNet's exception "
         "lists.\n"},
        {"freedict-rus-eng", "дом", "\nlanguage=ru\n",
         "Inflected forms: found through Hunspell's ru_RU dictionary.\n"},
        {"freedict-nld-eng", "huis", "\nlanguage=nl\n",
         "Inflected forms: not found, no Hunspell dictionary of Dutch is installed (the package "
         "hunspell-nl adds it).\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base_name);
        // The Dutch case checks the message for a missing dictionary, which cannot be checked on a
        // system that has one.
        if (std::string(c.base_name) == "freedict-nld-eng" &&
            find_hunspell_files("nl", installed_hunspell_folders()).has_value()) {
            // It fails this case on its own and goes on with the others, instead of passing a
            // check it could not make.
            ADD_FAILURE() << "a Dutch Hunspell dictionary is installed: this case needs none";
            continue;
        }
        TempDir dir;
        importfixture::DictdDatabase db;
        // One entry is enough: the language comes from the base name, not from the text.
        db.bodies = {std::string(c.head) + "\n a word\n"};
        db.lines = {{c.head, 0}};
        ASSERT_TRUE(importfixture::write_dictd(dir.path(), c.base_name, db));
        Converted converted;
        ASSERT_TRUE(
            convert(dir.file(std::string(c.base_name) + ".index"), dir.file("out"), &converted))
            << converted.error;
        const std::string description =
            dictimport::description_text(converted.conversion, converted.source, "/f/");
        // The description line must name the language as a two-letter code, "de" for deu, for
        // example.
        EXPECT_NE(description.find(c.language), std::string::npos) << description;
        const std::string summary =
            dictimport::summary_text(converted.conversion, converted.source);
        EXPECT_NE(summary.find(c.told), std::string::npos) << summary;
        close_data_files(test_support::asked_state());
    }
}

// Head words holding C1 controls in place of Windows-1252 punctuation are kept as that
// punctuation, and the dictionary stays in Windows-1252.
TEST(DictimportConvert, MisEncodedHeadWordsAreKeptInWindows1252)
{
    // english-german writes "I–V curve" with the C1 control U+0096 for its dash.
    TempDir dir;
    importfixture::DictdDatabase db;
    // U+0096 and U+0092 are C1 controls in UTF-8; as case 11 of the characters test shows, they
    // stand for the Windows-1252 characters of their bytes.
    db.bodies = {"I\u0096V curve\n current against voltage\n", "it\u0092s\n it is\n"};
    db.lines = {{"i\u0096v curve", 0}, {"it\u0092s", 1}};
    ASSERT_TRUE(importfixture::write_dictd(dir.path(), "english-german", db));
    Converted c;
    ASSERT_TRUE(convert(dir.file("english-german.index"), dir.file("out"), &c)) << c.error;
    // The heads are looked up by their Windows-1252 bytes 0x96 and 0x92, the bytes those controls
    // stand for.
    for (const char* head : {"I\x96V curve", "it\x92s"}) {
        const std::uint32_t position = entry_offset(test_support::asked_state(), head, kBlockSize);
        ASSERT_NE(position, 0u) << head;
        EXPECT_EQ(fields_at(position)[0].second, head);
    }
    const dictimport::ImportSummary& s = c.conversion.summary;
    EXPECT_FALSE(s.utf8) << "the dash and the quote are Windows-1252's";
    // The western word rule holds because every character fits Windows-1252.
    EXPECT_EQ(test_support::asked_state().rules.rule(), WordRule::kWestern);
    EXPECT_EQ(s.head_words_left_out, 0u);
    // No word was left out, so left out.txt would be empty.
    EXPECT_EQ(dictimport::left_out_text(s), "");
    close_data_files(test_support::asked_state());
}

// An index line with an empty word and two pronunciations that cannot be searched are counted and
// named in the summary, while all four entries are still written.
TEST(DictimportConvert, WhatCannotBeSearchedIsCountedNotDropped)
{
    TempDir dir;
    importfixture::DictdDatabase db;
    db.bodies = {"Ärger /ˈɛʁɡɐ/ <n>\n anger\n", "Pst /pˈst/ <interj>\n hush\n",
                 "Obst /ˈoːpst/ <n>\n fruit\n", "Apst /aˈpst/ <n>\n not a word\n"};
    // An index line without a word (freedict has a few) can never be looked up.
    db.lines = {{"ärger", 0}, {"pst", 1}, {"obst", 2}, {"", 2}, {"apst", 3}};
    ASSERT_TRUE(importfixture::write_dictd(dir.path(), "freedict-deu-eng", db));
    Converted c;
    ASSERT_TRUE(convert(dir.file("freedict-deu-eng.index"), dir.file("out"), &c)) << c.error;
    const dictimport::ImportSummary& s = c.conversion.summary;
    EXPECT_EQ(s.entries, 4u);
    EXPECT_EQ(s.index_lines_without_word, 1u);
    // All four pronunciations are written into their entries, including the two that cannot be
    // searched.
    EXPECT_EQ(s.pronunciations_written, 4u);
    // Two of the four cannot be searched, so the pronunciation searches hold only the other two.
    EXPECT_EQ(s.pronunciations_unsearchable, 2u) << "no vowel after the stress of /pˈst/, /aˈpst/";
    const std::string summary = dictimport::summary_text(c.conversion, c.source);
    for (const char* told : {"Left out: 1 lines of the index without a word",
                             "Left out of the pronunciation searches: 2"})
        EXPECT_NE(summary.find(told), std::string::npos) << told << " in\n" << summary;
    close_data_files(test_support::asked_state());
}

// Three hundred head words share an 89-byte start. Shortened to 79 bytes, their names in the word
// list are all the same, and the program must still open the dictionary.
TEST(DictimportConvert, ADictionaryOfLongHeadWordsPassesTheProgramsOpeningChecks)
{
    // The program checks, opening a dictionary, that sampled entries start with their head
    // word: here every head word is shortened in the word list, and all to the same start.
    TempDir dir;
    importfixture::DictdDatabase db;
    // The shared start is 89 bytes long, so the number that tells the words apart falls after the
    // 78 bytes kept; word 0 and word 299 are listed alike.
    for (int i = 0; i < 300; ++i) {
        const std::string word = "Einige beschraenken sich bei der Arbeit auf das absolute "
                                 "Minimum und reizen das Ende aus " +
                                 std::to_string(i);
        db.bodies.push_back(word + "\n shortened in the word list\n");
        db.lines.emplace_back(word, i);
    }
    ASSERT_TRUE(importfixture::write_dictd(dir.path(), "long", db));
    Converted c;
    // EXPECT, not ASSERT, so the count below is still checked, and the message shows why the
    // program refused to open the pair.
    EXPECT_TRUE(convert(dir.file("long.index"), dir.file("out"), &c))
        << c.error << test_support::last_open_problem();
    // Each of the 300 head words is past 79 bytes, so each one counts.
    EXPECT_EQ(c.conversion.summary.long_head_words, 300u);
    close_data_files(test_support::asked_state());
}

TEST(DictimportConvert, EveryHeadWordOfJargonFindsItsOwnEntry)
{
    // The test reads the installed copy of dict-jargon, so it runs only where that package is
    // installed.
    const char* index = "/usr/share/dictd/jargon.index";
    if (!std::filesystem::exists(index))
        GTEST_SKIP() << "dict-jargon is not installed (scripts/install-deps installs it)";
    TempDir dir;
    Converted c;
    ASSERT_TRUE(convert(index, dir.file("out"), &c)) << c.error;
    dictimport::LoadedDictionary loaded;
    std::string error;
    // Loading the source again gives its records, offsets and sizes, from which each head word is
    // worked out as the converter would work it out.
    ASSERT_TRUE(dictimport::load_dictionary(c.source, &loaded, &error)) << error;
    std::size_t checked = 0;
    for (const dictimport::SourceRecord& record : loaded.records) {
        // Records whose word starts with "00-" are meta entries, which give the name and about
        // text and are not entries.
        if (record.word.rfind("00-", 0) == 0)
            continue;
        SCOPED_TRACE(record.word);
        std::string raw;
        // The text of the record is read raw from the data file at its offset and size.
        ASSERT_TRUE(loaded.data.read(record.offset, record.size, &raw, &error));
        const std::u32string text = decode_text(raw);
        // The head word comes from the text's first line and the index word, as head_word_of
        // chooses it, then in Windows-1252 bytes like the head-word index.
        std::string head = cp1252(encode_utf8(
            dictimport::head_word_of(text.substr(0, text.find(U'\n')), decode_text(record.word))));
        std::string listed = head;
        // The same bracket-to-parenthesis mapping as the fixture test, so that names holding
        // brackets are found.
        std::replace(listed.begin(), listed.end(), '[', '(');
        std::replace(listed.begin(), listed.end(), ']', ')');
        const std::uint32_t position =
            entry_offset(test_support::asked_state(), listed.c_str(), kBlockSize);
        ASSERT_NE(position, 0u);
        EXPECT_EQ(fields_at(position)[0].second, dictimport::literal_word(head));
        const std::vector<std::uint32_t> found =
            postings(dictimport::cp1252_lower(cp1252(record.word)), "va");
        EXPECT_NE(std::find(found.begin(), found.end(), position), found.end());
        ++checked;
    }
    // More than 2000 records must have been checked, so a run that skipped most of the records
    // cannot pass.
    EXPECT_GT(checked, 2000u);
    close_data_files(test_support::asked_state());
}

} // namespace

namespace {

// A word list past 16 MiB is written without the key tables, whose searches are then neither
// offered nor described, and each one is listed as missing with its reason.
TEST(DictimportConvert, AWordListPastWhatTheTablesAddressIsWrittenWithoutThem)
{
    // Head words of 79 bytes that share little with their neighbours: the head-word index
    // before the word list passes 16 MiB.
    TempDir dir;
    dictimport::Conversion conversion;
    dictwriter::DictionarySource& source = conversion.source;
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    // 215000 words of 79 bytes make 16,985,000 bytes, past the 16,777,216 bytes of 16 MiB.
    for (std::uint32_t i = 0; i < 215000; ++i) {
        std::string word;
        // The next letter's number depends on the last number, on i and on the word's length so
        // far, so neighbouring words soon differ and share little of their start.
        for (std::uint32_t n = i; word.size() < 79; n = n / 26 + i * 7 + word.size())
            word.push_back(letters[n % 26]);
        dictwriter::SourceEntry entry;
        entry.head_word = word;
        // The fields hold only the main word, so each entry stays small while the word list grows.
        entry.fields = dictwriter::encode_field_stream({{dictimport::kMainWordCode, word}});
        entry.terms = {{"va", word}};
        source.entries.push_back(std::move(entry));
    }
    // These four key tables are asked for; the word list is too big for all of them.
    source.key_tables = {"tr", "is", "lb", "sc"};
    conversion.search_types = {{"Entry word is...", "va"}};
    std::string error;
    ASSERT_TRUE(dictimport::write_conversion(&conversion, dir.file("big"), &error)) << error;
    // search_types keeps only "va": the conversion takes the tables' searches out of it, since
    // none of them was written.
    EXPECT_EQ(conversion.search_types.size(), 1u) << "no search of the tables is offered";
    ASSERT_EQ(conversion.summary.missing.size(), 4u);
    // The first missing search is the first table asked for, "tr", with its label and reason.
    EXPECT_EQ(conversion.summary.missing[0],
              "Anagram of... (the word list passes the 16 MiB that the search tables address)");
    // The pair is opened in the shared state from the folder's "big" files, and the test goes on
    // only when this gives 0.
    ASSERT_EQ(DataFilesPresent(test_support::asked_state(), "", dir.file("big").c_str()), 0);
    std::uint32_t start = 0, end = 0;
    ASSERT_TRUE(find_descriptor(test_support::asked_state(), "va", &start, &end));
    // The "va" descriptor's end is the word list's end, and it lies past 0x1000000 (16 MiB).
    EXPECT_GT(end, 0x1000000u) << "the word list does pass 16 MiB";
    // No "tr" descriptor was written, so find_descriptor fails for it.
    EXPECT_FALSE(find_descriptor(test_support::asked_state(), "tr", &start, &end));
    close_data_files(test_support::asked_state());
}

} // namespace

namespace {

// The entries a search finds, by their names in the head-word index, sorted.
std::vector<std::string> hits(const std::string& typed, const char* code)
{
    // ScanWords is the same call the search pages make, with the typed word in any case.
    ResultList list;
    std::vector<std::string> names;
    // A result of 0 means no hits, and the empty list is returned.
    if (ScanWords(test_support::asked_state(), &list, typed.c_str(), code, kBlockSize) == 0)
        return names;
    ResultCursor cursor(test_support::asked_state(), &list);
    for (cursor.start(); !cursor.at_end(); cursor.advance())
        names.push_back(word_at(cursor.value()));
    // The engine's order of hits does not matter to these tests, so the names are sorted;
    // std::string compares its bytes as unsigned, so 0xC9 sorts after 'Z'.
    std::sort(names.begin(), names.end());
    return names;
}

// The texts of the entry at position, each paragraph on a line, without the codes.
std::string text_of(std::uint32_t position)
{
    // Every text field of the entry is joined in field order; the main word and the other fields
    // are skipped.
    std::string text;
    for (const auto& [code, field] : fields_at(position))
        if (code == dictimport::kTextCode)
            text += field;
    return text;
}

// Writes the database into dir/src and converts it into dir/out.
bool convert_dictd(const TempDir& dir, const std::string& name,
                   const importfixture::DictdDatabase& db, Converted* c)
{
    // The source goes into src and the pair into out, so the written source and its conversion do
    // not mix in one folder.
    return importfixture::write_dictd(dir.file("src"), name, db) &&
           convert(dir.file("src/" + name + ".index"), dir.file("out"), c);
}

// Words of 79 and 80 letters, in Windows-1252 (79 bytes) and in Cyrillic (79 characters, of
// two bytes each), where the limit is counted in characters.
TEST(DictimportLimits, WordsOfExactly79LettersAreKeptWholeAnd80AreCounted)
{
    // Each script gives the letters that fill its words, the ellipsis its word list uses and the
    // unit in which left out.txt states the limit.
    struct Script {
        const char* why;
        const char* fill[8]; // a letter for each word, so that the eight words differ
        std::string ellipsis;
        const char* unit;
    };
    const Script scripts[] = {
        {"Windows-1252", {"x", "y", "q", "w", "r", "s", "t", "u"}, "\x85", "bytes"},
        {"Cyrillic", {"х", "у", "к", "ш", "р", "с", "т", "ц"}, "\u2026", "characters"},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.why);
        // start, then the fill up to length letters.
        std::size_t next = 0;
        // Each call uses the next fill letter, so the eight words get eight different letters and
        // cannot be alike.
        const auto word = [&](const std::string& start, std::size_t length) {
            std::string out = start;
            // k counts letters, not bytes: the Cyrillic "Headword" of 79 letters is 8 ASCII bytes
            // and 71 two-byte letters, 150 bytes in all.
            for (std::size_t k = start.size(); k < length; ++k)
                out += script.fill[next];
            ++next;
            return out;
        };
        // Head words of 79 and 80 letters, index words, cross references and text words: each
        // limit is checked just under and just past it.
        const std::string head79 = word("Headword", 79);
        const std::string head80 = word("Headword", 80);
        const std::string index79 = word("indexword", 79);
        const std::string index80 = word("indexword", 80);
        const std::string ref79 = word("reference", 79);
        const std::string ref80 = word("reference", 80);
        const std::string text79 = word("textword", 79);
        const std::string text80 = word("textword", 80);
        TempDir dir;
        importfixture::DictdDatabase db;
        // The third body holds the references and the text's words, so a hit on any of them must
        // be Carrier.
        db.bodies = {head79 + "\nA word of the length the word list holds.\n",
                     head80 + "\nA word a letter past it.\n",
                     "Carrier \\Car\"ri*er\\, n.\nOne that carries; see {" + ref79 + "} or {" +
                         ref80 + "}.\nAlso " + text79 + "\nand " + text80 + ".\n"};
        // The first letter is lower-cased as an index would write it; the fill letters are lower
        // case already.
        db.lines = {{"h" + head79.substr(1), 0},
                    {"h" + head80.substr(1), 1},
                    {"carrier", 2},
                    {index79, 2},
                    {index80, 2}};
        Converted c;
        ASSERT_TRUE(convert_dictd(dir, "limits", db, &c))
            << c.error << test_support::last_open_problem();

        // A head word of 79 letters is its entry's name as it stands, on one line.
        const std::uint32_t at79 =
            entry_offset(test_support::asked_state(), head79.c_str(), kBlockSize);
        ASSERT_NE(at79, 0u);
        const auto fields79 = fields_at(at79);
        ASSERT_FALSE(fields79.empty());
        EXPECT_EQ(fields79[0].second, head79);
        // The text must not repeat the head word below its name, as it does for a shortened one.
        EXPECT_EQ(text_of(at79).find(head79 + "\n" + head79), std::string::npos)
            << "no second head line: " << text_of(at79);
        // One of 80 is listed shortened, and shown whole below its name.
        const std::string listed80 =
            std::string(dictimport::utf8_start(head80, 78, head80.size())) + script.ellipsis;
        const std::uint32_t at80 =
            entry_offset(test_support::asked_state(), listed80.c_str(), kBlockSize);
        ASSERT_NE(at80, 0u);
        const auto fields80 = fields_at(at80);
        ASSERT_GE(fields80.size(), 2u);
        EXPECT_EQ(fields80[0].second, listed80);
        // The second field is the 80-letter word whole, so the reader sees what the name cut.
        EXPECT_EQ(fields80[1].second, head80);

        // Index words, cross references and words of the text of 79 letters are found; of
        // 80 not, and those are listed.
        struct Case {
            std::string typed;
            const char* code;
            std::vector<std::string> found;
        };
        // The 79-letter form of each kind of word finds Carrier in its search; the 80-letter form
        // finds nothing.
        const std::vector<Case> cases = {
            {index79, "va", {"Carrier"}}, {index80, "va", {}},
            {ref79, "sy", {"Carrier"}},   {ref80, "sy", {}},
            {text79, "df", {"Carrier"}},  {text80, "df", {}},
        };
        for (const Case& k : cases) {
            // The trace gives the size in bytes, which tells the two scripts' words apart.
            SCOPED_TRACE(std::string(k.code) + " " + std::to_string(k.typed.size()) + " bytes");
            EXPECT_EQ(hits(k.typed, k.code), k.found);
        }
        const dictimport::ImportSummary& s = c.conversion.summary;
        EXPECT_EQ(s.long_head_words, 1u);
        // At least three: the index word, the reference and the text word of 80 letters; others
        // may also count.
        EXPECT_GE(s.long_index_words, 3u) << "the index word, the cross reference, the text's word";
        const std::string left_out = dictimport::left_out_text(s);
        for (const std::string& listed : {index80, ref80, text80})
            EXPECT_NE(left_out.find(listed + " (longer than 79 " + script.unit + ")\n"),
                      std::string::npos)
                << listed << " in\n"
                << left_out;
        close_data_files(test_support::asked_state());
    }
}

// Lowered outside Turkish, "İ" is "i" and a combining dot: a head word of 79 characters
// that holds it is one character longer in the word list, which still takes it shortened.
TEST(DictimportLimits, AWordLongerOnceLoweredIsShortenedInTheWordList)
{
    // The head word is "İ" and 78 "ж": 79 characters. Lowered outside Turkish, "İ" becomes two
    // characters, so the lowered word has 80.
    std::string head = "İ";
    for (int k = 1; k < 79; ++k)
        head += "ж";
    TempDir dir;
    importfixture::DictdDatabase db;
    db.bodies = {head + "\n a word of the length the word list holds\n"};
    db.lines = {{head, 0}};
    Converted c;
    // The base name "freedict-rus-eng" makes the head words' language Russian, not Turkish.
    ASSERT_TRUE(convert_dictd(dir, "freedict-rus-eng", db, &c)) << c.error;
    const std::uint32_t position =
        entry_offset(test_support::asked_state(), head.c_str(), kBlockSize);
    ASSERT_NE(position, 0u);
    // The entry keeps the head word whole as its name, though the word list takes it shortened.
    EXPECT_EQ(fields_at(position)[0].second, head);
    close_data_files(test_support::asked_state());
}

TEST(DictimportScripts, EveryScriptIsWrittenAsTheSourceWritesIt)
{
    // Each fixture script is converted on its own; script.entries holds each head word with the
    // text that its entry must show.
    for (const importfixture::ScriptDictionary& script : importfixture::script_dictionaries()) {
        SCOPED_TRACE(script.name);
        TempDir dir;
        Converted c;
        ASSERT_TRUE(convert_dictd(dir, script.name, script.db, &c))
            << c.error << test_support::last_open_problem();
        const dictimport::ImportSummary& s = c.conversion.summary;
        // No script fits Windows-1252, so every pair is written in UTF-8 with nothing replaced or
        // left out.
        EXPECT_TRUE(s.utf8);
        EXPECT_EQ(s.characters_replaced, 0u);
        EXPECT_EQ(s.head_words_left_out, 0u);
        EXPECT_EQ(dictimport::left_out_text(s), "");
        EXPECT_EQ(s.entries, script.entries.size());
        // The pair records its rule and its language's collation.
        EXPECT_EQ(test_support::asked_state().rules.rule(), WordRule::kUnicode);
        // The pair records the script's language, by whose collation the word list is sorted.
        EXPECT_EQ(language_code(test_support::asked_state().rules.language()),
                  script.language);
        for (const auto& [head, text] : script.entries) {
            const std::uint32_t position =
                entry_offset(test_support::asked_state(), head.c_str(), kBlockSize);
            ASSERT_NE(position, 0u) << head;
            EXPECT_EQ(fields_at(position)[0].second, head);
            // The whole text must come back as it was written, not only its first line.
            EXPECT_EQ(text_of(position), text);
            // The head word lowered by the rules of the script's own language finds its entry
            // alone.
            EXPECT_EQ(hits(dictimport::unicode_lower(head, script.language), "va"),
                      std::vector<std::string>{head});
        }
        const std::string summary = dictimport::summary_text(c.conversion, c.source);
        // Neither "Replaced" nor "Left out" is in the summary when nothing was replaced or left
        // out.
        EXPECT_EQ(summary.find("Replaced"), std::string::npos) << summary;
        EXPECT_EQ(summary.find("Left out"), std::string::npos) << summary;
        close_data_files(test_support::asked_state());
    }
}

// Where the one character past Windows-1252 stands: the dictionary is written in UTF-8
// whichever it is, with the character kept.
TEST(DictimportScripts, OneCharacterPastWindows1252MakesTheWholeDictionaryUtf8)
{
    struct Case {
        const char* why;
        importfixture::DictdDatabase db;
        std::string typed; // finds head in the word list
        std::string head;  // whose text is Logos's
    };
    // Where the one character past Windows-1252 stands decides where the converter meets it: at
    // the last line of the last text, or in an index word alone.
    const Case cases[] = {
        {"in the last line of the last text",
         {{"Logos\n word\n", "Sophia\n wisdom\n Sophia the Elder, of Ā\n"},
          {{"logos", 0}, {"sophia", 1}}},
         "logos",
         "Logos"},
        {"in a word of the index only",
         {{"Logos\n word\n", "Sophia\n wisdom\n"}, {{"logos", 0}, {"λόγος", 0}, {"sophia", 1}}},
         "λόγος",
         "λόγος"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        TempDir dir;
        Converted c;
        ASSERT_TRUE(convert_dictd(dir, "past", k.db, &c))
            << c.error << test_support::last_open_problem();
        const dictimport::ImportSummary& s = c.conversion.summary;
        EXPECT_TRUE(s.utf8);
        EXPECT_EQ(test_support::asked_state().rules.rule(), WordRule::kUnicode);
        EXPECT_EQ(s.characters_replaced, 0u);
        EXPECT_EQ(s.head_words_left_out, 0u);
        // The typed word finds exactly the entry named, with nothing replaced on the way.
        EXPECT_EQ(hits(k.typed, "va"), std::vector<std::string>{k.head});
        // Logos's text comes back whole, its indent stripped from the second line.
        EXPECT_EQ(text_of(entry_offset(test_support::asked_state(), k.head.c_str(), kBlockSize)),
                  "Logos\nword");
        EXPECT_NE(
            text_of(entry_offset(test_support::asked_state(), "Sophia", kBlockSize)).find("wisdom"),
            std::string::npos);
        close_data_files(test_support::asked_state());
    }
}

TEST(DictimportIndex, OffsetsAndSizesHoldingPlusAndSlashFindTheirWholeTexts)
{
    // Texts of 62, 65 and 63 bytes: the index writes the first's size as "+", the second's
    // offset as "+", the third's offset as "B/" and its size as "/".
    const auto body = [](const std::string& head, std::size_t bytes) {
        const std::string start = head + "\nSee ";
        return start + std::string(bytes - start.size() - 1, 'x') + ".";
    };
    TempDir dir;
    importfixture::DictdDatabase db;
    db.bodies = {body("Alpha geek", 62), body("Beta test", 65), body("Gamma ray", 63)};
    db.lines = {{"alpha geek", 0}, {"beta test", 1}, {"gamma ray", 2}};
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "digits", db));
    // The index is read back as written, so the test can confirm that it holds the digits it is
    // meant to test.
    const std::string index = dir.read("src/digits.index");
    // These three checks fix the index to the cases the comment names; if write_dictd wrote other
    // digits, the test would stop here instead of passing without testing them.
    ASSERT_NE(index.find("\tA\t+\n"), std::string::npos) << index;
    ASSERT_NE(index.find("\t+\tBB\n"), std::string::npos) << index;
    ASSERT_NE(index.find("\tB/\t/\n"), std::string::npos) << index;
    Converted c;
    ASSERT_TRUE(convert(dir.file("src/digits.index"), dir.file("out"), &c)) << c.error;
    for (std::size_t i = 0; i < db.bodies.size(); ++i) {
        // The head is the body's first line.
        const std::string head = db.bodies[i].substr(0, db.bodies[i].find('\n'));
        SCOPED_TRACE(head);
        const std::uint32_t position =
            entry_offset(test_support::asked_state(), head.c_str(), kBlockSize);
        ASSERT_NE(position, 0u);
        const std::string shown = db.bodies[i];
        // The body ends with '.' and no line break, so the text from its first byte to its last
        // must match the body exactly.
        EXPECT_EQ(text_of(position), shown) << "the text from its first letter to its last";
    }
    close_data_files(test_support::asked_state());
}

TEST(DictimportIndex, FourFieldLinesGiveTheHeadWordAsWritten)
{
    // dictfmt's fourth field: the word as written, where the index holds it folded.
    TempDir dir;
    importfixture::DictdDatabase db;
    // The first line holds only a mark in parentheses, so the head word can come only from the
    // fourth field.
    db.bodies = {"(\xC2\xB4) the acute accent\n   A mark over a vowel.\n"};
    db.lines = {{"akutzeichen", 0}};
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "four", db));
    std::string index = dir.read("src/four.index");
    // The body and index hold one line, so the index's last byte is its line break: the fourth
    // field and a CR go in just before it, and the line ends in CR LF.
    index.insert(index.size() - 1, "\tAkut-Zeichen\r"); // and a CR LF line end
    dir.write("src/four.index", index);
    Converted c;
    ASSERT_TRUE(convert(dir.file("src/four.index"), dir.file("out"), &c)) << c.error;
    const std::uint32_t position =
        entry_offset(test_support::asked_state(), "Akut-Zeichen", kBlockSize);
    ASSERT_NE(position, 0u);
    // The fourth field gives the entry its name, Akut-Zeichen, and the main word.
    EXPECT_EQ(fields_at(position)[0].second, "Akut-Zeichen");
    // The folded index word still finds the entry.
    EXPECT_EQ(hits("akutzeichen", "va"), std::vector<std::string>{"Akut-Zeichen"});
    // The text has no braces, so no "sy" search is offered.
    for (const auto& [label, code] : c.conversion.search_types)
        EXPECT_NE(code, "sy") << "no cross reference to search";
    close_data_files(test_support::asked_state());
}

TEST(DictimportSearches, AWordOfSeveralEntriesFindsEveryTextThatHoldsIt)
{
    // "wood" lists Ezra and Ébène, "spring" three entries, each first in another order than
    // their index's. A word of a text or a cross reference is filed under the first of its
    // entries in the word list's order (É beside E), as the engine looks it up.
    TempDir dir;
    importfixture::DictdDatabase db;
    // Ezra and Zebrawood name {wood} and Wellspring names {spring}; the rest hold the words only
    // in their text.
    db.bodies = {"Ezra \\Ez\"ra\\, n.\nA name; see {wood}.\n",
                 "\xC3\x89"
                 "b\xC3\xA8ne \\\xC3\x89\"b\xC3\xA8ne\\, n.\nEbony, a dark wood.\n",
                 "Zebrawood \\Ze\"bra*wood\\, n.\nA striped wood; compare {wood}.\n",
                 "Springtime \\Spring\"time\\, n.\nThe season of spring.\n",
                 "Mainspring \\Main\"spring\\, n.\nThe chief spring of a watch.\n",
                 "Wellspring \\Well\"spring\\, n.\nA source; a {spring}.\n"};
    // Index lines file "wood" under Ezra and Ébène, and "spring" under three entries.
    db.lines = {{"ezra", 0},
                {"wood", 0},
                {"\xC3\xA9"
                 "b\xC3\xA8ne",
                 1},
                {"wood", 1},
                {"zebrawood", 2},
                {"springtime", 3},
                {"spring", 3},
                {"mainspring", 4},
                {"spring", 4},
                {"wellspring", 5},
                {"spring", 5}};
    Converted c;
    ASSERT_TRUE(convert_dictd(dir, "shared", db, &c)) << c.error;
    // Ébène's head word in Windows-1252 bytes, as the head-word index holds it.
    const std::string ebene = "\xC9"
                              "b\xE8ne";
    // "va" finds the entries whose index lines hold "wood": Ezra and Ébène, but not Zebrawood.
    EXPECT_EQ(hits("wood", "va"), (std::vector<std::string>{"Ezra", ebene}));
    // "df" finds all three texts that hold "wood" as a word; in Zebrawood it stands alone in "A
    // striped wood".
    EXPECT_EQ(hits("wood", "df"), (std::vector<std::string>{"Ezra", "Zebrawood", ebene}));
    // "sy" finds only the texts where the word stands in braces.
    EXPECT_EQ(hits("wood", "sy"), (std::vector<std::string>{"Ezra", "Zebrawood"}));
    EXPECT_EQ(hits("spring", "df"),
              (std::vector<std::string>{"Mainspring", "Springtime", "Wellspring"}));
    EXPECT_EQ(hits("spring", "sy"), std::vector<std::string>{"Wellspring"});
    close_data_files(test_support::asked_state());
}

TEST(DictimportSearches, EveryEntryOfABigDictionaryIsFoundByItsOwnWords)
{
    // Ten thousand entries, their texts in the data file in the reverse of the index's order,
    // so that the texts are given back from the end of the file while the entries are written:
    // each entry is found by its head word, by a word of its text and by its cross reference,
    // and a long one continues under its name.
    constexpr int kEntries = 10000;
    // The number padded to five digits: number(42) is "00042", so the names sort in numeric order.
    const auto number = [](int i) {
        std::string digits = std::to_string(i);
        return std::string(5 - digits.size(), '0') + digits;
    };
    // Since 7 and 10000 share no factor, target is a one-to-one map: each entry is the target of
    // exactly one other. For example, target(0) = 1 and target(1) = 8.
    const auto target = [](int i) { return (7 * i + 1) % kEntries; };
    // Eleven entries are long: 0, 997, … 9970.
    const auto is_long = [](int i) { return i % 997 == 0; };
    TempDir dir;
    importfixture::DictdDatabase db;
    for (int k = 0; k < kEntries; ++k) {
        // The bodies are written from Entry09999 down to Entry00000, so the data file holds them
        // in reverse order.
        const int i = kEntries - 1 - k;
        std::string body = "Entry" + number(i) + "\n   Defined by t" + number(i) + "x; see {entry" +
                           number(target(i)) + "}.\n";
        if (is_long(i)) {
            // The body grows past 80000 bytes, so its last line, with the tail word, must fall in
            // the continuation.
            while (body.size() < 80000)
                body += "   filler words of a long text, line after line\n";
            body += "   The end: tail" + number(i) + ".\n";
        }
        db.bodies.push_back(body);
        // The body number 0 is only for now; the numbers are set once the lines are in the index's
        // order.
        db.lines.push_back({"entry" + number(i), 0});
    }
    // After the reverse, lines[j] is entryj, in ascending order.
    std::reverse(db.lines.begin(), db.lines.end());
    for (int i = 0; i < kEntries; ++i)
        db.lines[static_cast<std::size_t>(i)].second = kEntries - 1 - i;
    Converted c;
    ASSERT_TRUE(convert_dictd(dir, "big", db, &c)) << c.error;
    std::vector<int> referring(kEntries);
    for (int i = 0; i < kEntries; ++i)
        referring[static_cast<std::size_t>(target(i))] = i;
    std::vector<std::string> wrong;
    // The loop stops after five failures so that the message stays short; a wide failure would
    // otherwise print thousands of lines.
    for (int i = 0; i < kEntries && wrong.size() < 5; ++i) {
        const std::string head = "Entry" + number(i);
        const std::uint32_t position =
            entry_offset(test_support::asked_state(), head.c_str(), kBlockSize);
        if (position == 0 || text_of(position).find("t" + number(i) + "x") == std::string::npos)
            wrong.push_back(head + ": its entry or its text is not found");
        // "t00042x", for example, appears in one text only, so it must find that entry alone.
        if (hits("t" + number(i) + "x", "df") != std::vector<std::string>{head})
            wrong.push_back(head + ": a word of its text finds other entries");
        const std::string referred = "Entry" + number(referring[static_cast<std::size_t>(i)]);
        // "entry" + number(i) in braces appears only in referring[i]'s text, so "sy" must find
        // that entry alone.
        if (hits("entry" + number(i), "sy") != std::vector<std::string>{referred})
            wrong.push_back(head + ": its cross reference is not " + referred + "'s alone");
        // The tail word is in the continuation's text only, so it finds Entry…[2] and not the
        // entry's first part.
        if (is_long(i) && hits("tail" + number(i), "df") != std::vector<std::string>{head + "[2]"})
            wrong.push_back(head + ": its text's end is not in its continuation");
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    // (10000 − 1) / 997 + 1 = 11, one continuation for each long entry.
    EXPECT_EQ(c.conversion.summary.continued, static_cast<std::size_t>((kEntries - 1) / 997 + 1));
    close_data_files(test_support::asked_state());
}

TEST(DictimportSearches, HeadWordsWithSOeZAreAsTheTextWritesThem)
{
    // Windows-1252's Š œ Ž (0x8A 0x9C 0x8E) lie outside Latin-1: the index's lower-case word
    // still finds the head word as its text writes it.
    TempDir dir;
    importfixture::DictdDatabase db;
    // The heads are written in UTF-8, capital first; the index lines give the same words in lower
    // case.
    db.bodies = {"\xC5\xA0"
                 "ah\n   The king of Persia.\n",
                 "\xC5\xBD"
                 "iv\n   Alive.\n",
                 "\xC5\x92"
                 "uvre\n   A work.\n"};
    db.lines = {{"\xC5\xA1"
                 "ah",
                 0},
                {"\xC5\xBE"
                 "iv",
                 1},
                {"\xC5\x93"
                 "uvre",
                 2}};
    Converted c;
    ASSERT_TRUE(convert_dictd(dir, "sz", db, &c)) << c.error;
    // Each word is typed in the code page's lower-case bytes 0x9A, 0x9E and 0x9C, and its head is
    // found under the upper-case bytes 0x8A, 0x8E and 0x8C.
    EXPECT_EQ(hits("\x9a"
                   "ah",
                   "va"),
              std::vector<std::string>{"\x8a"
                                       "ah"});
    EXPECT_EQ(hits("\x9e"
                   "iv",
                   "va"),
              std::vector<std::string>{"\x8e"
                                       "iv"});
    EXPECT_EQ(hits("\x9c"
                   "uvre",
                   "va"),
              std::vector<std::string>{"\x8c"
                                       "uvre"});
    close_data_files(test_support::asked_state());
}

TEST(DictimportStarDict, EveryVariantOfItsFilesConvertsWhole)
{
    importfixture::StarDictDictionary sd;
    sd.bookname = "Variants";
    sd.type_sequence = "m";
    // The first text long enough that the offsets after it take two bytes.
    sd.records = {{"Haus", {{'m', "house, " + std::string(300, 'h')}}},
                  {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", {{'m', "word"}}},
                  {"Ufer", {{'m', "shore"}}}};
    // A synonym of the Greek record and one of another record.
    sd.synonyms = {{"logos", 1}, {"heim", 0}};
    struct Case {
        const char* why;
        bool offsets_64;
        std::string ifo_start; // put before the description's text
    };
    const Case cases[] = {
        {"32-bit offsets", false, ""},
        {"64-bit offsets", true, ""},
        {"a description that starts with a byte-order mark", false, "\xEF\xBB\xBF"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        TempDir dir;
        // sd is written again for each case, with only offsets_64 changed.
        sd.offsets_64 = k.offsets_64;
        ASSERT_TRUE(importfixture::write_stardict(dir.file("src"), "variants", sd));
        // The byte-order mark, or nothing, goes before everything else in the .ifo file.
        dir.write("src/variants.ifo", k.ifo_start + dir.read("src/variants.ifo"));
        Converted c;
        ASSERT_TRUE(convert(dir.file("src/variants.ifo"), dir.file("out"), &c)) << c.error;
        EXPECT_EQ(c.conversion.summary.reference_name, "Variants");
        EXPECT_EQ(c.conversion.summary.head_words_left_out, 0u);
        EXPECT_EQ(text_of(entry_offset(test_support::asked_state(), "Haus", kBlockSize)),
                  "house, " + std::string(300, 'h'));
        EXPECT_EQ(text_of(entry_offset(test_support::asked_state(), "Ufer", kBlockSize)), "shore");
        EXPECT_EQ(text_of(entry_offset(test_support::asked_state(), "λόγος", kBlockSize)), "word");
        // Each synonym leads to the entry of its record.
        EXPECT_EQ(hits("heim", "va"), std::vector<std::string>{"Haus"});
        EXPECT_EQ(hits("logos", "va"), std::vector<std::string>{"λόγος"});
        close_data_files(test_support::asked_state());
    }
}

// Each entry shows its own picture as its illustration (field 0xEE), under the key of its
// number in the picture set, the pictures numbered from 1 in the order the texts show them.
TEST(DictimportStarDict, EachEntryShowsItsOwnPicture)
{
    TempDir dir;
    // The pictures go into src/res, the folder from which the records refer to them.
    std::filesystem::create_directories(dir.file("src/res"));
    importfixture::StarDictDictionary sd;
    sd.bookname = "Illustrated";
    sd.type_sequence = "h";
    for (int i = 0; i < 3; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        // Each picture gets a different first size, so no two of the three files are alike.
        dir.write("src/res/" + name, importfixture::blank_png(8 + i, 8));
        sd.records.push_back({"word" + std::to_string(i),
                              {{'h', "<img src=\"" + name + "\"> picture " + std::to_string(i)}}});
    }
    ASSERT_TRUE(importfixture::write_stardict(dir.file("src"), "illustrated", sd));
    Converted c;
    ASSERT_TRUE(convert(dir.file("src/illustrated.ifo"), dir.file("out"), &c)) << c.error;
    // Three pictures are kept, one for each record.
    ASSERT_EQ(c.conversion.pictures.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const std::string word = "word" + std::to_string(i);
        SCOPED_TRACE(word);
        // The picture set lists them in the order of the texts: p0, p1, p2.
        EXPECT_EQ(std::filesystem::path(c.conversion.pictures[i]).filename(),
                  "p" + std::to_string(i) + ".png");
        const auto fields =
            fields_at(entry_offset(test_support::asked_state(), word.c_str(), kBlockSize));
        // The key is "pic" and eight digits of the number counted from 1, so word0's picture is
        // "pic00000001.png"; the string built here holds for numbers below 10.
        const std::pair<int, std::string> picture = {0xEE,
                                                     "pic0000000" + std::to_string(i + 1) + ".png"};
        // The pair must be among the entry's fields, whatever their order.
        EXPECT_NE(std::find(fields.begin(), fields.end(), picture), fields.end());
    }
    close_data_files(test_support::asked_state());
}

TEST(DictimportConvert, AStarDictDescriptionIsAboutTextWithoutItsMarkup)
{
    TempDir dir;
    importfixture::StarDictDictionary sd;
    sd.bookname = "Described";
    sd.type_sequence = "m";
    sd.description = "<b>Bold</b> words &amp; <span foreground=\"red\">more</span><br>Line";
    sd.records = {{"Haus", {{'m', "house"}}}};
    ASSERT_TRUE(importfixture::write_stardict(dir.file("src"), "described", sd));
    Converted c;
    ASSERT_TRUE(convert(dir.file("src/described.ifo"), dir.file("out"), &c)) << c.error;
    // The tags go, "&amp;" becomes "&" and "<br>" becomes a line break.
    EXPECT_EQ(c.conversion.about, "Bold words & more\nLine");
    close_data_files(test_support::asked_state());
}

// Printed pages end with the dictionary's own notice of rights, which the description
// carries; a dictionary in the public domain claims none.
TEST(DictimportConvert, TheDescriptionCarriesTheDictionarysOwnNoticeOfRights)
{
    struct Case {
        const char* why;
        std::string about;
        // An empty notice_line means the description must carry no notice.
        std::string notice_line; // "" for none
    };
    const Case cases[] = {
        {"freedict's notice, its blanks and commas kept whole",
         "Japanese-English FreeDict Dictionary<br><br>Availability:<br><br>    Copyright (C) "
         "1994-2016 by various authors listed below.<br>",
         "print_notice=\"Copyright (C) 1994-2016 by various authors listed below.\"\n"},
        {"a sign in place of the word", "\u00A9 2001, \"The Authors\"",
         "print_notice=\"\xA9 2001, The Authors\"\n"},
        {"WordNet's: the line that claims rights, not the one that speaks of them, its "
         "blanks as one",
         "the following copyright notice and statements, including the disclaimer,<br>"
         "WordNet 3.0 Copyright 2006 by Princeton University.  All rights reserved.  <br>",
         "print_notice=\"WordNet 3.0 Copyright 2006 by Princeton University. All rights "
         "reserved.\"\n"},
        {"the Jargon File, in the public domain",
         "This document (the Jargon File) is in the public domain, to be freely used.", ""},
        {"the Devil's Dictionary, whose copyright expired",
         "Copyright 1911 by Albert and Charles Boni, Inc.<br>  A Public Domain Text, Copyright "
         "Expired<br>",
         ""},
        {"a text that only speaks of copyright", "No one may claim a copyright on the values.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        importfixture::StarDictDictionary sd;
        sd.bookname = "Noticed";
        sd.type_sequence = "m";
        sd.description = c.about;
        sd.records = {{"Haus", {{'m', "house"}}}};
        ASSERT_TRUE(importfixture::write_stardict(dir.file("src"), "noticed", sd));
        Converted conv;
        ASSERT_TRUE(convert(dir.file("src/noticed.ifo"), dir.file("out"), &conv)) << conv.error;
        const std::string description =
            dictimport::description_text(conv.conversion, conv.source, "./");
        // An empty notice_line means "print_notice=" must not appear anywhere in the description.
        if (c.notice_line.empty())
            EXPECT_EQ(description.find("print_notice="), std::string::npos) << description;
        else
            EXPECT_NE(description.find(c.notice_line), std::string::npos) << description;
        close_data_files(test_support::asked_state());
    }
}

// A record with no text, written after the texts beside it in the data: the converter read
// it once their bytes were given back, and ended (std::out_of_range).
TEST(DictimportConvert, AnEmptyRecordAfterTheOthersIsConverted)
{
    TempDir dir;
    importfixture::StarDictDictionary sd;
    sd.bookname = "Empty";
    sd.type_sequence = "m";
    // The third record has an empty text and comes after the others.
    sd.records = {
        {"apple", {{'m', "an apple"}}}, {"banana", {{'m', "a banana"}}}, {"zebra", {{'m', ""}}}};
    ASSERT_TRUE(importfixture::write_stardict(dir.file("src"), "empty", sd));
    Converted c;
    ASSERT_TRUE(convert(dir.file("src/empty.ifo"), dir.file("out"), &c)) << c.error;
    // The two other records keep their texts; the empty record must not stop the conversion before
    // they are written.
    EXPECT_EQ(text_of(entry_offset(test_support::asked_state(), "apple", kBlockSize)), "an apple");
    EXPECT_EQ(text_of(entry_offset(test_support::asked_state(), "banana", kBlockSize)), "a banana");
    close_data_files(test_support::asked_state());
}

TEST(DictimportConvert, ANameHoldingCommaOrEqualsIsListedWhole)
{
    TempDir dir;
    importfixture::DictdDatabase db;
    // The name holds both a comma and '=', the two separators of a description line.
    db.bodies = {"00-database-short\n   Words, the second=best\n", "Word\n   A word.\n"};
    db.lines = {{"00-database-short", 0}, {"word", 1}};
    Converted c;
    ASSERT_TRUE(convert_dictd(dir, "named", db, &c)) << c.error;
    EXPECT_EQ(c.conversion.summary.reference_name, "Words, the second=best");
    const std::string description =
        dictimport::description_text(c.conversion, c.source, "/the/folder/");
    // The name is quoted whole and not cut at either separator.
    EXPECT_NE(description.find("\nref_name=\"Words, the second=best\"\n"), std::string::npos)
        << description;
    close_data_files(test_support::asked_state());
}

// A name or about text that Windows-1252 cannot hold is written into the description as the
// dictionary has it, in UTF-8, which the description says before its name; a name and about
// text the code page holds keep the description as it was, Windows-1252 without that line.
TEST(DictimportConvert, TheDescriptionKeepsANameInItsOwnScript)
{
    struct Case {
        const char* why;
        std::string name, about;
        std::string line; // of the description
        bool utf8;        // the description says it is UTF-8
    };
    // The last case fits Windows-1252 and keeps the description in that code page, with ç as the
    // byte 0xE7.
    const Case cases[] = {
        {"Greek", "Ελληνικά-English", "Greek words.", "\nref_name=Ελληνικά-English\n", true},
        {"Japanese, quoted at its comma", "日本語, English", "Japanese words.",
         "\nref_name=\"日本語, English\"\n", true},
        {"Arabic in the about text only", "Arabic-English", "كلمات عربية", "\n; كلمات عربية\n",
         true},
        {"Windows-1252 as before", "Français-English", "Café words.",
         "\nref_name=Fran\xE7"
         "ais-English\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        importfixture::DictdDatabase db;
        // Body 0 is the name, body 1 the about text and body 2 the one ordinary entry.
        db.bodies = {"00-database-short\n   " + c.name + "\n",
                     "00-database-info\n   " + c.about + "\n", "Wort\n   word\n"};
        db.lines = {{"00-database-short", 0}, {"00-database-info", 1}, {"wort", 2}};
        Converted converted;
        ASSERT_TRUE(convert_dictd(dir, "named", db, &converted)) << converted.error;
        const std::string description =
            dictimport::description_text(converted.conversion, converted.source, "/f/");
        EXPECT_NE(description.find(c.line), std::string::npos) << description;
        // The line that says the encoding must appear exactly when the name or the about text is
        // past Windows-1252.
        const std::size_t said = description.find("\ntext_encoding=UTF-8\n");
        EXPECT_EQ(said != std::string::npos, c.utf8) << description;
        if (c.utf8) {
            // The encoding line must come before ref_name, so the name is read in the right
            // character set.
            EXPECT_LT(said, description.find("\nref_name=")) << description;
        }
        // No '?' means no character was replaced in the description.
        EXPECT_EQ(description.find('?'), std::string::npos) << description;
        close_data_files(test_support::asked_state());
    }
}

// A source path holding a line break (a folder so named) stays on the description's first
// line, as a blank: every line of the description is a comment or a setting, in either
// character set.
TEST(DictimportConvert, APathHoldingALineBreakStaysOnTheDescriptionsFirstLine)
{
    // One name in Windows-1252 and one in Greek, so both character sets are checked.
    for (const std::string name : {"Words", "Ελληνικά"}) {
        SCOPED_TRACE(name);
        dictimport::Conversion conversion;
        // No conversion is run here: the Conversion and source are filled by hand, enough for
        // description_text.
        conversion.summary.reference_name = conversion.summary.shown_name = name;
        conversion.about = "About\nthese words.";
        dictimport::SourceDictionary source;
        source.name = "words";
        // The path holds a line break between "two" and "lines".
        source.index_path = "/home/me/two\nlines/words.index";
        const std::string description = dictimport::description_text(conversion, source, "/f/");
        // The line break of the path is written as a blank, so the comment stays one line.
        EXPECT_EQ(description.substr(0, description.find('\n') + 1),
                  "; " + name + ", converted by dictimport from /home/me/two lines/words.index.\n");
        // Each line runs from at to the next line break; each must be a comment starting "; " or a
        // setting holding '='.
        for (std::size_t at = 0; at < description.size(); at = description.find('\n', at) + 1) {
            const std::string line = description.substr(at, description.find('\n', at) - at);
            EXPECT_TRUE(line.rfind("; ", 0) == 0 || line.find('=') != std::string::npos) << line;
        }
    }
}

// While espeak-ng's pass is still to come, the description's comment says which searches
// come with it; once the pronunciations are made (or none are to come) it says nothing of them.
TEST(DictimportConvert, TheDescriptionSaysWhilePronunciationsAreToCome)
{
    // A description with no pronunciations to come and one with 12 to come.
    for (const std::size_t to_come : {0u, 12u}) {
        SCOPED_TRACE(to_come);
        dictimport::Conversion conversion;
        conversion.summary.reference_name = conversion.summary.shown_name = "Words";
        conversion.summary.pronunciations_to_come = to_come;
        dictimport::SourceDictionary source;
        source.name = "words";
        source.index_path = "/d/words.index";
        const std::string description = dictimport::description_text(conversion, source, "/f/");
        // The comment line must appear exactly when there are pronunciations to come.
        EXPECT_EQ(description.find("\n; espeak-ng's pronunciations are not ready yet: the "
                                   "searches Anagram of...") != std::string::npos,
                  to_come != 0)
            << description;
    }
}

TEST(DictimportConvert, OneIpaSpellingAmongRespellingsMakesNoPronunciations)
{
    // Most slashed spellings are respellings (jargon's): none is taken for IPA.
    TempDir dir;
    importfixture::DictdDatabase db;
    // Three of the four slashed spellings are plain-letter respellings; the fourth is written in
    // non-ASCII bytes.
    db.bodies = {"Kludge /kluhj/ n.\n   A clumsy fix.\n", "Hack /hak/ n.\n   Quick work.\n",
                 "Cruft /kruhft/ n.\n   Excess code.\n",
                 "Grep /\xC9\xA1r\xC9\x9Bp/ v.\n   To search.\n"};
    db.lines = {{"kludge", 0}, {"hack", 1}, {"cruft", 2}, {"grep", 3}};
    Converted c;
    ASSERT_TRUE(convert_dictd(dir, "jargonish", db, &c)) << c.error;
    // With the respellings outnumbering it, the one IPA spelling is not taken for a pronunciation
    // either.
    EXPECT_EQ(c.conversion.summary.pronunciations_written, 0u);
    for (const char* head : {"Kludge", "Hack", "Cruft", "Grep"}) {
        SCOPED_TRACE(head);
        // No entry has a pronunciation field, not even Grep's.
        for (const auto& [code, text] :
             fields_at(entry_offset(test_support::asked_state(), head, kBlockSize)))
            EXPECT_NE(code, dictimport::kPronunciationCode);
    }
    close_data_files(test_support::asked_state());
}

TEST(DictimportConvert, APronunciationHoldingATildeShowsWhole)
{
    TempDir dir;
    importfixture::DictdDatabase db;
    // The pronunciation of Bon holds a '~' after its vowel.
    db.bodies = {"Bon /b\xC9\x94~/ <adj>\n   good\n", "Ami /a\xCB\x88mi/ <n>\n   friend\n"};
    db.lines = {{"bon", 0}, {"ami", 1}};
    Converted c;
    ASSERT_TRUE(convert_dictd(dir, "freedict-fra-eng", db, &c)) << c.error;
    std::string pronunciation;
    // The last pronunciation field of the entry is kept; an entry with none leaves the string
    // empty, and the check below fails.
    for (const auto& [code, text] :
         fields_at(entry_offset(test_support::asked_state(), "Bon", kBlockSize)))
        if (code == dictimport::kPronunciationCode)
            pronunciation = text;
    // The '~' carries the escape byte in front, as in the characters test, so it is shown as a
    // character.
    EXPECT_NE(pronunciation.find("b\x84\x10~"), std::string::npos)
        << "b, the open o, then '~' as a character";
    close_data_files(test_support::asked_state());
}

TEST(DictimportConvert, OlderMetaEntriesGiveTheNameAndAboutTextAndAreNoEntries)
{
    // dictfmt's older meta words lack the hyphens; their texts start with blank lines, and
    // a control character of a name or an about text is a blank.
    TempDir dir;
    importfixture::DictdDatabase db;
    // Index words without hyphens; the info text starts with two blank lines; the name holds a tab
    // and the control byte 0x01.
    db.bodies = {"00databaseshort\n   Old\tStyle\x01Name\n",
                 "00databaseinfo\n\n\n   About these words.\n   A second line.\n",
                 "00databaseurl\n   http://example.org/\n", "Word\n   A word.\n",
                 "Bad\x01word\n   A head word no one can type.\n"};
    db.lines = {{"00databaseshort", 0},
                {"00databaseinfo", 1},
                {"00databaseurl", 2},
                {"word", 3},
                {"bad\x01word", 4}};
    Converted c;
    ASSERT_TRUE(convert_dictd(dir, "older", db, &c)) << c.error;
    const dictimport::ImportSummary& s = c.conversion.summary;
    // The tab and the control byte become blanks: "Old Style Name".
    EXPECT_EQ(s.reference_name, "Old Style Name");
    // The about text loses its leading blank lines and indents, and the URL follows it on a line
    // of its own.
    EXPECT_EQ(c.conversion.about, "About these words.\nA second line.\nhttp://example.org/");
    // Only "Word" is an entry: the meta words are none, and the head word holding a control byte
    // is left out.
    EXPECT_EQ(s.entries, 1u);
    EXPECT_EQ(entry_offset(test_support::asked_state(), "00databaseshort", kBlockSize), 0u);
    EXPECT_EQ(s.head_words_left_out, 1u);
    // That head word is counted under "control characters" in left_out_scripts.
    EXPECT_EQ(s.left_out_scripts.count("control characters"), 1u);
    close_data_files(test_support::asked_state());
}

// A head word holding a control character can be neither typed nor shown: it is left out and
// counted under "control characters", whichever character set the dictionary is written in.
TEST(DictimportConvert, AHeadWordHoldingAControlCharacterIsLeftOutInEitherCharacterSet)
{
    struct Case {
        const char* why;
        std::string word; // the head word kept
        bool utf8;
    };
    // A Windows-1252 head word and a Greek one decide which character set the pair is written in.
    const Case cases[] = {{"Windows-1252", "Wort", false}, {"UTF-8", "Λέξη", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        importfixture::DictdDatabase db;
        db.bodies = {c.word + "\n   A word.\n", "Bad\x01word\n   A head word no one can type.\n",
                     "Del\x7Fword\n   Nor this one.\n"};
        db.lines = {{c.word, 0}, {"bad\x01word", 1}, {"del\x7Fword", 2}};
        Converted converted;
        ASSERT_TRUE(convert_dictd(dir, "control", db, &converted)) << converted.error;
        const dictimport::ImportSummary& s = converted.conversion.summary;
        EXPECT_EQ(s.utf8, c.utf8);
        EXPECT_EQ(s.entries, 1u);
        EXPECT_EQ(s.head_words_left_out, 2u);
        const std::string summary =
            dictimport::summary_text(converted.conversion, converted.source);
        // The summary names the control characters with their count.
        EXPECT_NE(summary.find("(control characters: 2)"), std::string::npos) << summary;
        close_data_files(test_support::asked_state());
    }
}

// The texts of an entry and its continuations (WORD[2], ...), each escape undone, and
// whether a piece ends inside an escape.
std::string whole_text_of(const std::string& head, bool* cut_in_escape)
{
    std::string text;
    // Number 1 is the head word itself; the continuations follow as head[2], head[3] and so on,
    // until a name is not found.
    for (int number = 1;; ++number) {
        const std::string name = number == 1 ? head : head + "[" + std::to_string(number) + "]";
        const std::uint32_t position =
            entry_offset(test_support::asked_state(), name.c_str(), kBlockSize);
        // The first missing name ends the text; an entry that is not found at all gives "".
        if (position == 0)
            return text;
        const std::string piece = text_of(position);
        *cut_in_escape = *cut_in_escape || (!piece.empty() && piece.back() == dictimport::kLiteral);
        // Escape bytes are dropped, so the joined text can be compared with the source text's
        // characters.
        for (std::size_t i = 0; i < piece.size(); ++i)
            if (piece[i] != dictimport::kLiteral)
                text.push_back(piece[i]);
    }
}

TEST(DictimportLimits, ALongTextIsCutNearTheEntrysEndAndNeverInsideAnEscape)
{
    TempDir dir;
    importfixture::DictdDatabase db;
    std::string words;
    // One paragraph of numbered words, past 90000 bytes, with no paragraph break after its head
    // line.
    while (words.size() < 90000)
        words += "word" + std::to_string(words.size()) + " ";
    // A text whose only paragraph break is near its start, and texts of '~' alone, each
    // written as an escape; their heads differ by a byte, so that one of them is cut at an
    // odd byte.
    db.bodies = {"Intro\n" + words + "\n", "Tilde\n" + std::string(70000, '~') + "\n",
                 "Tildes\n" + std::string(70000, '~') + "\n"};
    db.lines = {{"intro", 0}, {"tilde", 1}, {"tildes", 2}};
    Converted c;
    ASSERT_TRUE(convert_dictd(dir, "long", db, &c)) << c.error;
    const std::uint32_t intro = entry_offset(test_support::asked_state(), "Intro", kBlockSize);
    ASSERT_NE(intro, 0u);
    // The first part of Intro holds more than 60000 bytes: it is filled before it is cut, and not
    // cut at its only paragraph break near the start.
    EXPECT_GT(text_of(intro).size(), 60000u) << "the first part is full, not cut at its start";
    for (const char* head : {"Intro", "Tilde", "Tildes"}) {
        SCOPED_TRACE(head);
        bool cut_in_escape = false;
        const std::string text = whole_text_of(head, &cut_in_escape);
        EXPECT_FALSE(cut_in_escape);
        // The body whose text the head's entry must hold, for comparing the '~' counts.
        const std::string body = db.bodies[head == std::string("Intro")   ? 0
                                           : head == std::string("Tilde") ? 1
                                                                          : 2];
        // Every '~' of the source is kept, none lost and none added at a cut.
        EXPECT_EQ(std::count(text.begin(), text.end(), '~'),
                  std::count(body.begin(), body.end(), '~'));
    }
    close_data_files(test_support::asked_state());
}

// A text past the entry's size is cut at the last paragraph's end in the second half of the
// room left, not at the last blank: each part starts with a paragraph of its own.
TEST(DictimportLimits, ALongTextIsCutAtAParagraphsEnd)
{
    TempDir dir;
    importfixture::DictdDatabase db;
    std::string text = "Senses\n";
    // Forty paragraphs of more than 2000 bytes each, about 80000 bytes in all, so the text must go
    // on as Senses[2].
    for (int n = 1; n <= 40; ++n) {
        std::string words;
        while (words.size() < 2000)
            words += "word" + std::to_string(words.size()) + " ";
        // Each paragraph starts with its sense number and ends with "end.".
        text += "   " + std::to_string(n) + ". " + words + "end.\n";
    }
    db.bodies = {text};
    db.lines = {{"senses", 0}};
    Converted c;
    ASSERT_TRUE(convert_dictd(dir, "long", db, &c)) << c.error;
    for (const char* name : {"Senses", "Senses[2]"}) {
        SCOPED_TRACE(name);
        const std::uint32_t position = entry_offset(test_support::asked_state(), name, kBlockSize);
        ASSERT_NE(position, 0u);
        const std::string part = text_of(position);
        // Trailing line breaks are skipped, so the last non-break byte is the end of the part's
        // last paragraph.
        const std::size_t last = part.find_last_not_of('\n');
        ASSERT_NE(last, std::string::npos);
        // Each part ends with "end.": a paragraph is never cut in the middle.
        EXPECT_EQ(part.substr(last - 3, 4), "end.") << "the part ends its last paragraph";
    }
    const std::string second =
        text_of(entry_offset(test_support::asked_state(), "Senses[2]", kBlockSize));
    // The second part starts with a digit, the sense number of a paragraph's first line, not with
    // a word from the middle of a paragraph.
    EXPECT_TRUE(second.size() > 4 && std::isdigit(static_cast<unsigned char>(second[0])))
        << second.substr(0, 40);
    close_data_files(test_support::asked_state());
}

} // namespace
