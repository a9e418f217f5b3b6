// Tests of the basic search page over dictionaries the converter made from dictd and StarDict
// databases, found where the program finds converted dictionaries: every head word typed in
// full shows its own entry (the fixtures', and dict-jargon's when it is installed, with its
// "(tm)", "c&c" and "aol!"), and "Rhymes with..." finds a capitalised head word. In a Japanese
// dictionary a "?" stands for one kanji, and a word pasted selects its own line in the list.
#include "app/pages/kq_basic_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/display/kq_list_box.h"
#include "app/display/scroll_view_win.h"
#include "resources/menu_tags.h"
#include "tools/dictimport/charset.h"
#include "tools/dictimport/converter.h"
#include "tools/dictimport/import_run.h"
#include "tools/dictimport/sources.h"
#include "tools/importfixture/fixture_writer.h"
#include "vkobase/cb.h"
#include "vkobase/dm.h"

#include "../support/tavlin_fixture.h"

namespace {

using tavlintest::TavlinFixture;

constexpr char kJargon[] = "/usr/share/dictd/jargon.index";

// Windows-1252 of UTF-8 text, as the program's texts are; "" when it cannot hold a
// character (the converter leaves such a head word out).
std::string Cp1252(const std::string& utf8)
{
    std::string out;
    for (const char32_t c : dictimport::decode_text(utf8)) {
        const int byte = dictimport::to_cp1252(c);
        if (byte < 0)
            return std::string();
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

// A head word as the hit list shows it: the head-word index holds a bracket as a
// parenthesis ("Cancelmoose(tm)" for "Cancelmoose[tm]").
std::string Listed(std::string head)
{
    std::replace(head.begin(), head.end(), '[', '(');
    std::replace(head.begin(), head.end(), ']', ')');
    return head;
}

// The head words of a dictd database as its texts write them (Windows-1252), each once.
std::vector<std::string> DictdHeadWords(const std::string& index)
{
    const dictimport::Located located = dictimport::locate_sources(index);
    dictimport::LoadedDictionary loaded;
    std::string error;
    std::vector<std::string> heads;
    if (located.found.size() != 1 ||
        !dictimport::load_dictionary(located.found[0], &loaded, &error))
        return heads;
    std::set<std::string> seen;
    for (const dictimport::SourceRecord& record : loaded.records) {
        if (record.word.rfind("00-", 0) == 0)
            continue;
        std::string text;
        if (!loaded.data.read(record.offset, record.size, &text, &error))
            return {};
        const std::string written = record.written.empty() ? record.word : record.written;
        const std::string head = Cp1252(dictimport::encode_utf8(dictimport::head_word_of(
            dictimport::decode_text(text), dictimport::decode_text(written))));
        if (!head.empty() && seen.insert(head).second)
            heads.push_back(head);
    }
    return heads;
}

class ConvertedWordsTest : public TavlinFixture {
protected:
    // Converts source into the working folder's converted dictionaries, as the program has
    // the system's converted, and starts the program with that dictionary alone.
    void StartOn(const std::string& source)
    {
        std::filesystem::remove(itsDir.path() + "/a.dct");
        std::filesystem::remove(itsDir.path() + "/b.dct");
        dictimport::ImportOptions options;
        options.into = itsDir.path() + "/converted";
        options.summary = false;
        options.speech = false;
        std::ostringstream summary;
        ASSERT_EQ(dictimport::run_import({source}, options, summary), 0);
        Start();
        ASSERT_NE(MainWindow(), nullptr);
    }

    // Types word in full on the basic page: no note, and the hit shown, its line selected,
    // is the entry listed as entry.
    void ExpectOwnEntry(const std::string& word, const std::string& entry)
    {
        SCOPED_TRACE("typed \"" + word + "\"");
        const int notes = vkov_dm_test_count();
        FrontPage()->SearchFor(word);
        EXPECT_EQ(vkov_dm_test_count(), notes) << "a note: " << vkov_dm_test_text(notes);
        EXPECT_STREQ(FrontPage()->GetHitList()->GetSelectedText().data(), entry.c_str())
            << ::testing::PrintToString(Lines());
        const auto* shown = MainWindow()->GetNotebook()->GetHistories().entries.Current();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->word, entry);
    }

    // The position of label among the search types of the converted dictionary's
    // description (as the page's chooser lists them), -1 when it has none.
    int SearchTypePosition(const std::string& description, const std::string& label) const
    {
        std::istringstream lines(itsDir.read(description));
        int position = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("search_text=", 0) != 0)
                continue;
            if (line.rfind("search_text=" + label + ",", 0) == 0)
                return position;
            ++position;
        }
        return -1;
    }
};

TEST_F(ConvertedWordsTest, EveryHeadWordOfTheDictdFixtureTypedInFull_ShowsItsOwnEntry)
{
    std::string error;
    ASSERT_TRUE(importfixture::write_all(itsDir.path() + "/sources", &error)) << error;
    StartOn(itsDir.path() + "/sources/dictd/fixture.index");
    for (const auto& [head, index_word] : importfixture::standard_dictd_heads()) {
        // As the entry writes it, and as the list shows it.
        ExpectOwnEntry(Cp1252(head), Listed(Cp1252(head)));
        ExpectOwnEntry(Listed(Cp1252(head)), Listed(Cp1252(head)));
    }
    // Typed as the index writes it, in lower case.
    for (const auto& [typed, head] : std::vector<std::pair<std::string, std::string>>{
             {"(tm)", "(TM)"}, {"aol!", "AOL!"}, {"\xE4rger", "\xC4rger"}, {"bank", "Bank"}})
        ExpectOwnEntry(typed, head);
}

TEST_F(ConvertedWordsTest, EveryHeadWordOfTheStarDictFixtureTypedInFull_ShowsItsOwnEntry)
{
    std::string error;
    ASSERT_TRUE(importfixture::write_all(itsDir.path() + "/sources", &error)) << error;
    StartOn(itsDir.path() + "/sources/stardict/fixture-sd/fixture-sd.ifo");
    for (const importfixture::StarDictRecord& record : importfixture::standard_stardict().records)
        ExpectOwnEntry(Cp1252(record.word), Cp1252(record.word));
}

TEST_F(ConvertedWordsTest, EveryHeadWordOfJargonTypedInFull_ShowsItsOwnEntry)
{
    if (!std::filesystem::exists(kJargon))
        GTEST_SKIP() << "dict-jargon is not installed (scripts/install-deps installs it)";
    StartOn(kJargon);
    const std::vector<std::string> heads = DictdHeadWords(kJargon);
    EXPECT_GT(heads.size(), 2000u);
    for (const std::string& head : heads) {
        // As the entry writes it, and as the list shows it.
        ExpectOwnEntry(head, Listed(head));
        if (Listed(head) != head)
            ExpectOwnEntry(Listed(head), Listed(head));
    }
    // The words the index writes in lower case, each with the query's operators.
    for (const auto& [typed, head] : std::vector<std::pair<std::string, std::string>>{
             {"(tm)", "(TM)"}, {"c&c", "C&C"}, {"aol!", "AOL!"}})
        ExpectOwnEntry(typed, head);
}

// english-german names itself under the older key "00databaseshort", with a ',' in its
// name, and writes a dash of a head word as the C1 control U+0096: the reference is chosen
// by its own name, and the word typed as it reads shows its entry.
TEST_F(ConvertedWordsTest, ADictionaryIsNamedAsItNamesItselfAndMisEncodedWordsAreFound)
{
    importfixture::DictdDatabase db;
    db.bodies = {"00-database-short\n     English-German, from the Ding list\n",
                 "I\u0096V curve\n Strom-Spannungs-Kennlinie\n"};
    db.lines = {{"00databaseshort", 0}, {"i\u0096v curve", 1}};
    ASSERT_TRUE(importfixture::write_dictd(itsDir.path() + "/sources", "english-german", db));
    StartOn(itsDir.path() + "/sources/english-german.index");
    EXPECT_EQ(MainWindow()->GetReferenceName(), "English-German, from the Ding list");
    ExpectOwnEntry("I\x96V curve", "I\x96V curve");
    EXPECT_NE(Drawn().find("Strom-Spannungs-Kennlinie"), std::string::npos) << Drawn();
}

// A cross reference shows in its own case, a German noun's capital kept, in italics.
TEST_F(ConvertedWordsTest, CrossReferencesShowInTheirOwnCase)
{
    std::string error;
    ASSERT_TRUE(importfixture::write_all(itsDir.path() + "/sources", &error)) << error;
    StartOn(itsDir.path() + "/sources/dictd/fixture.index");
    FrontPage()->SearchFor("Bank");
    // The word drawn as written, just after the switch to italics.
    const auto in_italics = [&](const std::string& word) {
        const auto& runs = Painter().runs();
        for (std::size_t i = 1; i < runs.size(); ++i)
            if (runs[i].text == word && runs[i - 1].text[0] == '\x03')
                return true;
        return false;
    };
    EXPECT_TRUE(in_italics("Shore")) << Drawn();
    EXPECT_TRUE(in_italics("\xC4rger")) << Drawn();
}

// A cross reference of several words is a link to the entry it names: a click on any of its
// words shows that entry, and so does a double click, which a word of it alone would not
// ("iron" has an entry of its own, "connector" none); a link in a table leads there too.
TEST_F(ConvertedWordsTest, ALinkOfSeveralWordsLeadsToTheEntryItNames)
{
    importfixture::DictdDatabase db;
    db.bodies = {
        "big iron\n   Large computers; see {connector conspiracy} and {\n   iron}.\n",
        "connector conspiracy\n   Products that fit nothing old; said of {big\n   iron}.\n",
        "iron\n   A metal.\n",
        "table\n\n   \u250C\u2500\u2500\u2500\u2510\n   \u2502 {big iron} \u2502 heavy \u2502\n"
        "   \u2514\u2500\u2500\u2500\u2518\n"};
    db.lines = {{"big iron", 0}, {"connector conspiracy", 1}, {"iron", 2}, {"table", 3}};
    ASSERT_TRUE(importfixture::write_dictd(itsDir.path() + "/sources", "links", db));
    StartOn(itsDir.path() + "/sources/links.index");
    // A point inside the nth run of the entry shown that reads word.
    const auto at = [&](const std::string& word, int nth = 1) {
        for (const EntryPainter::Run& run : Painter().runs())
            if (run.text == word && --nth == 0)
                return FRM_CPoint(run.x + 2, run.y - 4);
        ADD_FAILURE() << "no \"" << word << "\" in " << Drawn();
        return FRM_CPoint(-100, -100);
    };
    const auto shown = [&] {
        const auto* entry = MainWindow()->GetNotebook()->GetHistories().entries.Current();
        return entry != nullptr ? entry->word : std::string();
    };
    const int notes = vkov_dm_test_count();
    FrontPage()->SearchFor("big iron");
    ASSERT_EQ(shown(), "big iron");
    PaneClickAt click{at("conspiracy")};
    PaneClick::Send(*FrontPage(), click);
    EXPECT_TRUE(click.followed);
    EXPECT_EQ(shown(), "connector conspiracy");
    PaneDoubleClick::Send(*FrontPage(), at("iron"));
    EXPECT_EQ(shown(), "big iron") << "the link's whole text, not its last word";
    PaneDoubleClick::Send(*FrontPage(), at("iron")); // "{\n iron}": one word, no blank
    EXPECT_EQ(shown(), "iron");
    // A click off the links only selects.
    PaneClickAt off{at("metal")};
    PaneClick::Send(*FrontPage(), off);
    EXPECT_FALSE(off.followed);
    EXPECT_EQ(shown(), "iron");
    FrontPage()->SearchFor("table");
    PaneClickAt inTable{at("big")};
    PaneClick::Send(*FrontPage(), inTable);
    EXPECT_TRUE(inTable.followed);
    EXPECT_EQ(shown(), "big iron");
    EXPECT_EQ(vkov_dm_test_count(), notes)
        << "no \"No Entries Found!\": " << vkov_dm_test_text(notes);
}

// A cross-reference search marks the word where it stands whole, not inside "kind" or "king".
TEST_F(ConvertedWordsTest, ACrossReferenceSearchMarksWholeWordsOnly)
{
    importfixture::DictdDatabase db;
    db.bodies = {"Cousin\n next of {kin}; a kind word, fit for a king\n", "Kin\n relatives\n"};
    db.lines = {{"cousin", 0}, {"kin", 1}};
    ASSERT_TRUE(importfixture::write_dictd(itsDir.path() + "/sources", "relatives", db));
    StartOn(itsDir.path() + "/sources/relatives.index");
    const int references =
        SearchTypePosition("converted/relatives/relatives.dct", "Cross reference is...");
    ASSERT_GE(references, 0);
    ASSERT_TRUE(FrontPage()->ChooseSearchType(references));
    FrontPage()->SearchFor("kin");
    EXPECT_EQ(Lines(), std::vector<std::string>{"Cousin"});
    std::vector<std::string> marked;
    for (const EntryPainter::Run& run : Painter().runs())
        if (run.highlight != 0 && static_cast<unsigned char>(run.text[0]) > ' ')
            marked.push_back(run.text); // the words, not the colour switch or blanks
    EXPECT_EQ(marked, std::vector<std::string>{"kin"}) << Drawn();
}

// A French dictionary's words follow French order: "cœur" among the c's, "à" and "école"
// before the b's and f's, in the type-ahead list, on the Browse page and looked up.
TEST_F(ConvertedWordsTest, WordsFollowTheirLanguagesOrder)
{
    importfixture::DictdDatabase db;
    const std::vector<std::string> heads = {"zèbre", "cyprès", "cœur",   "cuir", "abricot",
                                            "à",     "école",  "bateau", "fleur"};
    for (const std::string& head : heads) {
        db.bodies.push_back(head + "\n a French word\n");
        db.lines.emplace_back(head, static_cast<int>(db.lines.size()));
    }
    ASSERT_TRUE(importfixture::write_dictd(itsDir.path() + "/sources", "freedict-fra-eng", db));
    StartOn(itsDir.path() + "/sources/freedict-fra-eng.index");
    const auto cp1252 = [](const std::vector<std::string>& words) {
        std::vector<std::string> out;
        for (const std::string& word : words)
            out.push_back(Cp1252(word));
        return out;
    };

    FrontPage()->SetTypedText("c");
    FrontPage()->DoCommand(KQBasicWin::kCmdTypedText, nullptr);
    EXPECT_EQ(Lines(), cp1252({"à", "abricot", "bateau", "cœur", "cuir", "cyprès", "école", "fleur",
                               "zèbre"}));
    EXPECT_STREQ(FrontPage()->GetHitList()->GetSelectedText().data(), Cp1252("cœur").c_str());

    for (const std::string& head : heads)
        ExpectOwnEntry(Cp1252(head), Cp1252(head));

    MainWindow()->ShowPage(2);
    for (const auto& [typed, lines] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"c", {"cœur", "cuir", "cyprès"}}, {"cy", {"cyprès"}}, {"z", {"zèbre"}}}) {
        SCOPED_TRACE(typed);
        FrontPage()->SearchFor(typed);
        EXPECT_EQ(Lines(), cp1252(lines));
    }
}

// A Japanese dictionary, converted as the user's would be: its words are filed in ICU's
// Japanese order, kana before kanji, and a word in katakana beside the same word in hiragana.
// Words of one and of two kanji begin alike, so that a "?" that stood for nothing would find
// the one-kanji word instead. Words of "ぬ" and "ヌ" stand right before those of "ね" and "ネ",
// over several of the index's blocks: a word list that stood where the code points put "ね"
// (before every katakana) would show only the words of "ぬ" and "ヌ".
class JapaneseWordsTest : public ConvertedWordsTest {
protected:
    void SetUp() override
    {
        ConvertedWordsTest::SetUp();
        std::vector<std::string> heads = {"ね", "ねこ", "のり", "日", "日本", "日曜", "本", "本日",
                                          "見本"};
        const std::vector<std::string> hiragana = {"あ", "い", "う", "え", "お", "か", "き",
                                                   "く", "け", "こ", "さ", "し", "す", "せ",
                                                   "そ", "た", "ち", "つ", "て", "と"};
        const std::vector<std::string> katakana = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ",
                                                   "ク", "ケ", "コ", "サ", "シ", "ス", "セ",
                                                   "ソ", "タ", "チ", "ツ", "テ", "ト"};
        for (const auto& [first, kana] : {std::pair{"ぬ", hiragana}, std::pair{"ね", hiragana},
                                          std::pair{"ヌ", katakana}, std::pair{"ネ", katakana}})
            for (const std::string& second : kana)
                for (const std::string& third : kana)
                    heads.push_back(first + second + third);
        importfixture::DictdDatabase db;
        for (const std::string& head : heads) {
            db.bodies.push_back(head + "\n a Japanese word\n");
            db.lines.emplace_back(head, static_cast<int>(db.lines.size()));
        }
        ASSERT_TRUE(importfixture::write_dictd(itsDir.path() + "/sources", "freedict-jpn-eng", db));
        StartOn(itsDir.path() + "/sources/freedict-jpn-eng.index");
    }
};

// A "?" typed on the Basic page stands for one character of any script, a kanji too, wherever
// it stands: the two-kanji words are listed, not the one-kanji word the text would be with
// the "?" left out.
TEST_F(JapaneseWordsTest, AQuestionMarkStandsForOneKanji)
{
    struct Case {
        const char* typed;
        std::vector<std::string> lines;  // in any order
    };
    const Case cases[] = {
        {"日?", {"日曜", "日本"}},
        {"?本", {"日本", "見本"}},
        {"?日", {"本日"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FrontPage()->SearchFor(c.typed);
        std::vector<std::string> lines = Lines();
        std::sort(lines.begin(), lines.end());
        std::vector<std::string> expected = c.lines;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected);
    }
}

// Edit > Paste of a word another program copied lists the words around it: the word pasted (or
// the first that begins with it) is the selected line, in view, and more of the words that
// begin with it follow; the many words of the kana before it are not all the list shows.
TEST_F(JapaneseWordsTest, AWordPastedSelectsItsOwnLineInView)
{
    struct Case {
        const char* pasted;
        const char* selected;
    };
    const Case cases[] = {
        {"ね", "ね"}, {"ねこ", "ねこ"}, {"ねさ", "ねさあ"}, {"ぬさ", "ぬさあ"}, {"本", "本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        FrontPage()->Clear();
        ASSERT_TRUE(vko_cb_open(TRUE));
        vko_cb_put_text_utf8(c.pasted, static_cast<std::uint32_t>(std::strlen(c.pasted)));
        vko_cb_close();
        MainWindow()->DoMenuCommand(menutag::kPaste, 0, 0);
        EXPECT_EQ(FrontPage()->GetTypedText(), c.pasted);
        EXPECT_TRUE(FrontPage()->IsPicking());
        const KQListBox* list = FrontPage()->GetHitList();
        const std::vector<std::string> lines = Lines();
        ASSERT_STREQ(list->GetSelectedText().data(), c.selected) << ::testing::PrintToString(lines);
        const int selected = list->GetSelectedIndex();
        const auto itsOwn = [&](const std::string& line) { return line.rfind(c.pasted, 0) == 0; };
        EXPECT_TRUE(std::any_of(lines.begin() + selected + 1, lines.end(), itsOwn))
            << "none of its words follow it";
        std::uint16_t top = 0;
        list->GetScrollPosition(nullptr, nullptr, &top, nullptr);
        EXPECT_LE(top, selected);
        EXPECT_LT(selected, top + list->GetLinesPerPage()) << "the selected line is out of view";
    }
}

// The pronunciation searches find a capitalised head word, typed as written or in lower
// case: its word in the list, and its entry shown.
TEST_F(ConvertedWordsTest, RhymesWith_FindsACapitalisedHeadWord)
{
    std::string error;
    ASSERT_TRUE(importfixture::write_all(itsDir.path() + "/sources", &error)) << error;
    StartOn(itsDir.path() + "/sources/dictd/fixture.index");
    const int rhymes = SearchTypePosition("converted/fixture/fixture.dct", "Rhymes with...");
    ASSERT_GE(rhymes, 0) << itsDir.read("converted/fixture/fixture.dct");
    ASSERT_TRUE(FrontPage()->ChooseSearchType(rhymes));
    struct Case {
        const char* typed;
        const char* word; // in the list of rhymes
        const char* text; // of the entry shown
    };
    const Case cases[] = {{"Bank", "bank", "The margin of a watercourse"},
                          {"bank", "bank", "The margin of a watercourse"},
                          {"Sundog", "sundog", "A luminous spot"},
                          {"SUNDOG", "sundog", "A luminous spot"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FrontPage()->SearchFor(c.typed);
        EXPECT_EQ(Lines(), std::vector<std::string>{c.word});
        EXPECT_NE(Drawn().find(c.text), std::string::npos) << Drawn();
    }
}

// A dictionary whose only letters past ASCII are Windows-1252's Š œ Ž, named with ',' and
// '=': listed under its whole name, and its words typed in any case show their entries.
TEST_F(ConvertedWordsTest, WordsWithSOeZTypedInAnyCase_ShowTheirEntries)
{
    importfixture::DictdDatabase db;
    db.bodies = {"00-database-short\n   Words, the second=best\n",
                 "\xC5\xA0" "ah\n   The king of Persia.\n", "\xC5\xBD" "iv\n   Alive.\n",
                 "\xC5\x92" "uvre\n   A work.\n"};
    db.lines = {{"00-database-short", 0},
                {"\xC5\xA1" "ah", 1},
                {"\xC5\xBE" "iv", 2},
                {"\xC5\x93" "uvre", 3}};
    ASSERT_TRUE(importfixture::write_dictd(itsDir.path() + "/sources", "sz", db));
    StartOn(itsDir.path() + "/sources/sz.index");
    EXPECT_EQ(MainWindow()->GetReferenceName(), "Words, the second=best");
    for (const auto& [typed, head] : std::vector<std::pair<std::string, std::string>>{
             {"\x8a" "AH", "\x8a" "ah"},
             {"\x9a" "ah", "\x8a" "ah"},
             {"\x8e" "IV", "\x8e" "iv"},
             {"\x9e" "iv", "\x8e" "iv"},
             {"\x8c" "UVRE", "\x8c" "uvre"},
             {"\x9c" "uvre", "\x8c" "uvre"}})
        ExpectOwnEntry(typed, head);
}

// A dictionary whose head words hold letters past ASCII is written under the Western rule:
// the words of its texts are filed as that rule lowers them, so that "Defining text
// contains..." finds "Äpfel" typed as "äpfel" or "ÄPFEL", as the head words are found.
TEST_F(ConvertedWordsTest, DefiningTextContains_FindsAWordWithAnUmlautTypedInAnyCase)
{
    importfixture::DictdDatabase db;
    db.bodies = {"Obst\n   Äpfel und Birnen.\n", "Öl\n   Ein Fett, kein Obst.\n"};
    db.lines = {{"Obst", 0}, {"Öl", 1}};
    ASSERT_TRUE(importfixture::write_dictd(itsDir.path() + "/sources", "obst", db));
    StartOn(itsDir.path() + "/sources/obst.index");
    const int defining =
        SearchTypePosition("converted/obst/obst.dct", "Defining text contains...");
    ASSERT_GE(defining, 0) << itsDir.read("converted/obst/obst.dct");
    ASSERT_TRUE(FrontPage()->ChooseSearchType(defining));
    for (const std::string typed : {"\xE4pfel", "\xC4PFEL", "\xC4pfel", "birnen"}) {
        SCOPED_TRACE(typed);
        FrontPage()->SearchFor(typed);
        EXPECT_EQ(Lines(), std::vector<std::string>{"Obst"});
        EXPECT_NE(Drawn().find("\xC4pfel und Birnen"), std::string::npos) << Drawn();
    }
}

// A word typed as a reader types it lands on the line the reader means, and Return shows that
// line's entry: a letter typed with its accent means the words that begin with it, though a
// word without the accent comes first in the list; typed without the letters a plain keyboard
// lacks ("coeur", "zolw"), the word that has them.
TEST_F(ConvertedWordsTest, ATypedWordSelectsTheWordAReaderMeans)
{
    struct Source {
        const char* name;
        std::vector<std::string> heads;  // UTF-8, as the database holds them
    };
    const Source sources[] = {
        {"freedict-fra-eng", {"cobaye", "cœur", "cote"}},
        {"freedict-deu-eng", {"arg", "Argument", "Ärger", "ärgern"}},
        {"freedict-pol-eng", {"zapas", "ząb", "złoto", "zoo", "żółw"}},
    };
    for (const Source& source : sources) {
        importfixture::DictdDatabase db;
        for (const std::string& head : source.heads) {
            db.bodies.push_back(head + "\n a word of " + source.name + "\n");
            db.lines.emplace_back(head, static_cast<int>(db.lines.size()));
        }
        ASSERT_TRUE(importfixture::write_dictd(itsDir.path() + "/sources", source.name, db));
    }
    struct Case {
        const char* source;
        std::string typed;     // the dictionary's text: Windows-1252, or UTF-8 for Polish
        std::string selected;  // the line selected (the converter lists words in lower case)
        std::string entry;     // the entry Return shows, its head word as written
    };
    const Case cases[] = {
        {"freedict-fra-eng", "coeur", Cp1252("cœur"), Cp1252("cœur")},
        {"freedict-fra-eng", Cp1252("cœ"), Cp1252("cœur"), Cp1252("cœur")},
        {"freedict-fra-eng", "co", "cobaye", "cobaye"},
        {"freedict-deu-eng", Cp1252("ä"), Cp1252("ärger"), Cp1252("Ärger")},
        {"freedict-deu-eng", Cp1252("är"), Cp1252("ärger"), Cp1252("Ärger")},
        {"freedict-deu-eng", "ar", "arg", "arg"},
        {"freedict-pol-eng", "zolw", "żółw", "żółw"},
        {"freedict-pol-eng", "ZOLW", "żółw", "żółw"},
        {"freedict-pol-eng", "zą", "ząb", "ząb"},
        {"freedict-pol-eng", "za", "zapas", "zapas"},
        {"freedict-pol-eng", "zł", "złoto", "złoto"},
    };
    std::string started;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + ", typed \"" + c.typed + "\"");
        if (started != c.source) {
            // One dictionary at a time: the one shown is the one typed in.
            Stop();
            std::filesystem::remove_all(itsDir.path() + "/converted");
            StartOn(itsDir.path() + "/sources/" + c.source + ".index");
            started = c.source;
        }
        FrontPage()->Clear();
        FrontPage()->SetTypedText(c.typed);
        FrontPage()->DoCommand(KQBasicWin::kCmdTypedText, nullptr);
        EXPECT_EQ(FrontPage()->GetHitList()->GetSelectedText().data(), c.selected)
            << ::testing::PrintToString(Lines());
        FrontPage()->DoKey(FRM_CKey('\r', 0, 0, 0, 0));
        const auto* shown = MainWindow()->GetNotebook()->GetHistories().entries.Current();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->word, c.entry);
    }
}

} // namespace
