// Tests of "All dictionaries", headless against the real framework: it heads "Select a
// reference:" and opens by default once two dictionaries are listed, it is remembered as the
// reference chosen last, a word looked up on it lists each dictionary's hits under the
// dictionary's name, each hit showing the entry of its own dictionary, in the main window
// and in the selection's glance, and its browse page lists every dictionary's words, each
// once.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/display/kq_list_box.h"
#include "app/display/entry_painter.h"
#include "app/display/scroll_view_win.h"
#include "app/pages/kq_adv_win.h"
#include "app/settings/dictionary_sets.h"
#include "app/shell/glance_win.h"
#include "app/shell/kq_factory.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/user_info_doc.h"
#include "frm/controls/cnatlist.h"
#include "frm/controls/nctrls.h"
#include "tools/dictimport/import_run.h"
#include "tools/importfixture/fixture_writer.h"
#include "vkobase/dm.h"

#include "../support/glance_view.h"
#include "../support/tavlin_fixture.h"

namespace {

using tavlintest::TavlinFixture;

class AllDictionariesTest : public TavlinFixture {
protected:
    void SetUp() override
    {
        TavlinFixture::SetUp();
        // A user who never chose a reference.
        std::filesystem::remove(itsDir.path() + "/Pref.kq");
        // Beta holds "colour" too, with its own sense at another place of its file.
        tavlintest::WriteDictionary(itsDir, "beta",
                                    {{"blue", "the colour of the sky", {"sky"}},
                                     {"colour", "what the eye sees of light", {"light"}},
                                     {"red", "the colour of blood", {"blood"}}});
        itsDir.write("b.dct", "ref_name=Beta\nbase_dir=data/\nbase_name=beta\n"
                              "search_text=Entry word is...,va\n"
                              "main_entry=Entry:,N\ntext_entry=Senses:,N\n");
    }

    // The names "Select a reference:" lists, in its order.
    std::vector<std::string> SelectorItems() const
    {
        std::vector<std::string> items;
        const auto* selector = dynamic_cast<const FRM_NListButton*>(MainWindow()->FindSubview(1060));
        for (int i = 0; selector != nullptr && i < selector->GetNumItems(); ++i)
            items.emplace_back(selector->GetItem(i, FRM_CNativeList::kMaxItemLength).data());
        return items;
    }

    // The entry of the hit list's line, chosen as a click chooses it.
    std::string ChooseLine(int line)
    {
        SearchNotebook::CmdHitChosen::Send(*MainWindow()->GetNotebook(), line);
        return Drawn();
    }

    // Converts Gamma, a dictd database, into the working folder's converted dictionaries, as
    // the program has the system's converted: its words are UTF-8 (its text holds Greek),
    // "cat" is Alpha's word too. more: further words and their senses.
    void ConvertGamma(const std::vector<std::pair<std::string, std::string>>& more = {})
    {
        importfixture::DictdDatabase db;
        db.bodies = {"00-database-short\n     Gamma\n", "cat\n a feline of Gamma, \u03ba\u03ac\u03c4\n",
                     "cattle\n the herd of Gamma\n"};
        db.lines = {{"00databaseshort", 0}, {"cat", 1}, {"cattle", 2}};
        for (const auto& [word, sense] : more) {
            db.lines.emplace_back(word, static_cast<int>(db.bodies.size()));
            db.bodies.push_back(word + "\n " + sense + "\n");
        }
        ASSERT_TRUE(importfixture::write_dictd(itsDir.path() + "/sources", "gamma", db));
        dictimport::ImportOptions options;
        options.into = itsDir.path() + "/converted";
        options.summary = false;
        options.speech = false;
        std::ostringstream summary;
        ASSERT_EQ(dictimport::run_import({itsDir.path() + "/sources/gamma.index"}, options, summary),
                  0);
    }

    void Choose(const std::string& reference)
    {
        const std::vector<std::string> items = SelectorItems();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == reference) {
                auto* selector = dynamic_cast<FRM_NListButton*>(MainWindow()->FindSubview(1060));
                selector->SelectItem(static_cast<int>(i));
                MainWindow()->DoCommand(MainRefWin::kCmdReferenceChosen, nullptr);
            }
    }
};

TEST_F(AllDictionariesTest, HeadsTheSelectorAndOpensByDefaultWithTwoDictionaries)
{
    Start();
    EXPECT_EQ(SelectorItems(), (std::vector<std::string>{"All dictionaries", "Alpha", "Beta"}));
    EXPECT_EQ(MainWindow()->GetReferenceName(), "All dictionaries");
    Stop();

    // One dictionary alone: no set to choose, the dictionary opens.
    std::filesystem::remove(itsDir.path() + "/b.dct");
    Start();
    EXPECT_EQ(SelectorItems(), (std::vector<std::string>{"Alpha"}));
    EXPECT_EQ(MainWindow()->GetReferenceName(), "Alpha");
}

// The hits of each dictionary under a line naming it and its count; the status bar counts
// the entries and the dictionaries that answered; each hit shows its own dictionary's entry.
TEST_F(AllDictionariesTest, ALookUpListsEachDictionarysHitsUnderItsName)
{
    Start();
    const struct {
        const char* typed;
        std::vector<std::string> lines;
        const char* count;
    } cases[] = {
        {"colour", {"Alpha (1)", "colour", "Beta (1)", "colour"}, "2 Entries Found in 2 Dictionaries"},
        {"red", {"Beta (1)", "red"}, "1 Entry Found in 1 Dictionary"},
        {"cat*", {"Alpha (3)", "cat", "catalog", "caterpillar"}, "3 Entries Found in 1 Dictionary"},
        {"zebra", {}, "0 Entries found."},
    };
    for (const auto& c : cases) {
        FrontPage()->SearchFor(c.typed);
        EXPECT_EQ(Lines(), c.lines) << c.typed;
        EXPECT_EQ(MainWindow()->GetCountText(), c.count) << c.typed;
    }

    FrontPage()->SearchFor("colour");
    EXPECT_NE(ChooseLine(1).find("a hue"), std::string::npos) << "Alpha's colour";
    EXPECT_NE(ChooseLine(3).find("what the eye sees of light"), std::string::npos)
        << "Beta's colour";
    // A line naming a dictionary stands for its first hit.
    EXPECT_NE(ChooseLine(0).find("a hue"), std::string::npos);
    EXPECT_NE(ChooseLine(2).find("what the eye sees of light"), std::string::npos);
    EXPECT_EQ(MainWindow()->GetReferenceName(), "All dictionaries") << "the window stays on the set";
}

// The type-ahead lists the words of both dictionaries around the typed text, each once, in
// alphabetical order, and selects the word typed; Return looks it up in both.
TEST_F(AllDictionariesTest, TypeAheadMergesTheWordListsAndSelectsTheTypedWord)
{
    Start();
    const struct {
        const char* typed;
        const char* selected;
    } cases[] = {{"colour", "colour"}, {"bl", "blue"}, {"re", "red"}, {"caterp", "caterpillar"}};
    for (const auto& c : cases) {
        FrontPage()->Clear();
        FrontPage()->SetTypedText(c.typed);
        FrontPage()->DoCommand(KQBasicWin::kCmdTypedText, nullptr);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"blue", "cat", "catalog", "caterpillar",
                                                     "collar", "colour", "dog", "o'clock", "red"}))
            << c.typed;
        EXPECT_STREQ(FrontPage()->GetHitList()->GetSelectedText().data(), c.selected) << c.typed;
    }
    FrontPage()->Clear();
    FrontPage()->SetTypedText("colour");
    FrontPage()->DoCommand(KQBasicWin::kCmdTypedText, nullptr);
    FrontPage()->DoKey(FRM_CKey('\r', 0, 0, 0, 0));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Alpha (1)", "colour", "Beta (1)", "colour"}));
}

// A search that some dictionaries cannot answer (Beta has no defining text) asks the others
// and names those it did not ask, beside its hits or in the box that says none were found.
TEST_F(AllDictionariesTest, ASearchSomeDictionariesCannotAnswerNamesThem)
{
    Start();
    ASSERT_TRUE(FrontPage()->ChooseSearchType(1));
    FrontPage()->SearchFor("hue");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Alpha (1)", "colour"}));
    EXPECT_EQ(MainWindow()->GetCountText(), "1 Entry Found in 1 Dictionary");
    EXPECT_EQ(MainWindow()->GetHelpLine(), "Not asked, having no such search: Beta");
    const int before = vkov_dm_test_count();
    FrontPage()->SearchFor("zebra");
    ASSERT_EQ(vkov_dm_test_count(), before + 1);
    EXPECT_STREQ(vkov_dm_test_text(before),
                 "No Entries Found!\nNot asked, having no such search: Beta");
    // A search every dictionary has names none.
    ASSERT_TRUE(FrontPage()->ChooseSearchType(0));
    FrontPage()->SearchFor("colour");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Alpha (1)", "colour", "Beta (1)", "colour"}));
    EXPECT_NE(MainWindow()->GetHelpLine(), "Not asked, having no such search: Beta");
}

// A query of the advanced page asks only the dictionaries that have every index it names, and
// names the others; a dictionary that has them all is asked.
TEST_F(AllDictionariesTest, AQueryAsksOnlyTheDictionariesWithItsIndexes)
{
    Start();
    auto* page = dynamic_cast<KQAdvWin*>(MainWindow()->ShowPage(SearchPageWin::kAdvanced));
    ASSERT_NE(page, nullptr);
    const auto query = [&](int searchType, const char* word) {
        page->DoCommand(KQAdvWin::kCmdClearQuery, nullptr);
        EXPECT_TRUE(page->ChooseSearchType(searchType));
        page->GetField()->SetTitle(FRM_CStringRW(word));
        page->DoCommand(KQAdvWin::kCmdAddWord, nullptr);
        page->DoCommand(KQAdvWin::kCmdSearchQuery, nullptr);
        return Lines();
    };
    EXPECT_EQ(query(1, "hue"), (std::vector<std::string>{"Alpha (1)", "colour"}));
    EXPECT_EQ(page->GetTokens(), std::vector<std::string>{"Defining text contains...=hue"});
    EXPECT_EQ(MainWindow()->GetHelpLine(), "Not asked, having no such search: Beta");
    EXPECT_EQ(query(0, "colour"),
              (std::vector<std::string>{"Alpha (1)", "colour", "Beta (1)", "colour"}));
    EXPECT_NE(MainWindow()->GetHelpLine(), "Not asked, having no such search: Beta");

    // A query of two indexes asks only a dictionary that has both: Beta has the entry words
    // but not the defining text.
    page->DoCommand(KQAdvWin::kCmdClearQuery, nullptr);
    for (const auto& [searchType, word] : {std::pair{0, "colour"}, std::pair{1, "hue"}}) {
        if (searchType != 0)
            page->DoCommand(KQAdvWin::kCmdAnd, nullptr);
        ASSERT_TRUE(page->ChooseSearchType(searchType));
        page->GetField()->SetTitle(FRM_CStringRW(word));
        page->DoCommand(KQAdvWin::kCmdAddWord, nullptr);
    }
    page->DoCommand(KQAdvWin::kCmdSearchQuery, nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Alpha (1)", "colour"}))
        << ::testing::PrintToString(page->GetTokens());
    EXPECT_EQ(MainWindow()->GetHelpLine(), "Not asked, having no such search: Beta");
}

// The reference chosen last opens at the next start, a set as a dictionary.
TEST_F(AllDictionariesTest, TheReferenceChosenLastOpensAtTheNextStart)
{
    for (const char* reference : {"Beta", "All dictionaries", "Alpha"}) {
        Start();
        Choose(reference);
        ASSERT_EQ(MainWindow()->GetReferenceName(), reference);
        Stop();
        Start();
        EXPECT_EQ(MainWindow()->GetReferenceName(), reference) << "after a restart";
        Stop();
    }
}

// The user's order of the dictionaries, the ones "All dictionaries" leaves out and the groups,
// kept in Sets.kq: the selector lists them so, a look-up lists each dictionary's hits in that
// order, a group asks its own dictionaries only, and what the user changes is there at the
// next start.
TEST_F(AllDictionariesTest, TheOrderTheLeftOutAndTheGroupsAreKeptAcrossARestart)
{
    itsDir.write("Sets.kq", "order=Beta\norder=Alpha\ngroup=Colours\nmember=Beta\n");
    Start();
    EXPECT_EQ(SelectorItems(),
              (std::vector<std::string>{"All dictionaries", "Colours", "Beta", "Alpha"}));
    FrontPage()->SearchFor("colour");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Beta (1)", "colour", "Alpha (1)", "colour"}));
    Choose("Colours");
    ASSERT_EQ(MainWindow()->GetReferenceName(), "Colours");
    FrontPage()->SearchFor("colour");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Beta (1)", "colour"}));

    // Alpha left out of "All dictionaries", the group given Alpha, the order turned back.
    DictionarySets sets = itsApplication->GetSets();
    sets.order = {"Alpha", "Beta"};
    sets.leftOut = {"Alpha"};
    sets.groups = {{"Colours", {"Beta", "Alpha"}}};
    std::string why;
    ASSERT_TRUE(itsApplication->TakeSets(sets, &why)) << why;
    EXPECT_EQ(SelectorItems(),
              (std::vector<std::string>{"All dictionaries", "Colours", "Alpha", "Beta"}));
    FrontPage()->SearchFor("colour");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Alpha (1)", "colour", "Beta (1)", "colour"}))
        << "the group's window takes in its new member";
    Stop();

    Start();
    EXPECT_TRUE(itsApplication->GetSets() == sets) << itsDir.read("Sets.kq");
    EXPECT_EQ(MainWindow()->GetReferenceName(), "Colours");
    Choose("All dictionaries");
    FrontPage()->SearchFor("colour");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Beta (1)", "colour"})) << "Alpha is left out";
}

// The browse page on a set lists the words of every dictionary that start (or end) with the
// text, each once, in the order the type-ahead merges them; the status bar counts the words
// and the dictionaries that had some; a word chosen shows its entry, that of the first
// dictionary in the user's order first, and the list stays.
TEST_F(AllDictionariesTest, BrowseListsTheMergedWordsEachOnce)
{
    ConvertGamma();
    itsDir.write("Sets.kq", "order=Beta\norder=Alpha\norder=Gamma\n");
    Start();
    ASSERT_EQ(SelectorItems(),
              (std::vector<std::string>{"All dictionaries", "Beta", "Alpha", "Gamma"}));
    MainWindow()->ShowPage(SearchPageWin::kBrowse);
    ASSERT_EQ(FrontPage()->GetKind(), SearchPageWin::kBrowse);
    const struct {
        int position; // 0: starts with, 1: ends with
        const char* typed;
        std::vector<std::string> lines;
        const char* count;
    } cases[] = {
        {0, "cat", {"cat", "catalog", "caterpillar", "cattle"}, "4 Words Found in 2 Dictionaries"},
        {0, "Co", {"collar", "colour"}, "2 Words Found in 2 Dictionaries"},
        {1, "our", {"colour"}, "1 Word Found in 2 Dictionaries"},
        {0, "cattle", {"cattle"}, "1 Word Found in 1 Dictionary"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(FrontPage()->ChooseSearchType(c.position));
        FrontPage()->SearchFor(c.typed);
        EXPECT_EQ(Lines(), c.lines) << c.typed;
        EXPECT_EQ(MainWindow()->GetCountText(), c.count) << c.typed;
        EXPECT_EQ(FrontPage()->GetKind(), SearchPageWin::kBrowse) << "the list stays on Browse";
    }

    ASSERT_TRUE(FrontPage()->ChooseSearchType(0));
    FrontPage()->SearchFor("c");
    const std::vector<std::string> words = {"cat", "catalog", "caterpillar", "cattle", "collar",
                                            "colour"};
    ASSERT_EQ(Lines(), words);
    const struct {
        const char* word;
        const char* entry;
    } chosen[] = {{"cat", "a small"}, {"cattle", "the herd of Gamma"}, {"colour", "what the eye sees"},
                  {"collar", "a band"}};
    for (const auto& c : chosen) {
        const auto at = std::find(words.begin(), words.end(), c.word) - words.begin();
        EXPECT_NE(ChooseLine(static_cast<int>(at)).find(c.entry), std::string::npos)
            << c.word << ": " << Drawn();
        EXPECT_EQ(Lines(), words) << "the list stays as it was";
    }
}

// A word two dictionaries hold is one word of a set's browse list, whichever encoding each
// writes it in (Beta's Windows-1252, Gamma's UTF-8).
TEST_F(AllDictionariesTest, BrowseListsAWordOnceWhateverEachDictionaryWritesItIn)
{
    ConvertGamma({{"caf\u00e9", "a coffee house of Gamma"}});
    tavlintest::WriteDictionary(itsDir, "beta", {{"caf\xE9", "a place for coffee", {"coffee"}}});
    Start();
    MainWindow()->ShowPage(SearchPageWin::kBrowse);
    ASSERT_TRUE(FrontPage()->ChooseSearchType(0));
    FrontPage()->SearchFor("caf");
    EXPECT_EQ(Lines().size(), 1u) << ::testing::PrintToString(Lines());
    EXPECT_EQ(MainWindow()->GetCountText(), "1 Word Found in 2 Dictionaries");
    FrontPage()->SearchFor("ca");
    EXPECT_EQ(Lines().size(), 5u) << "caf\u00e9, cat, catalog, caterpillar, cattle once each: "
                                  << ::testing::PrintToString(Lines());
}

// A word of several entries in a dictionary is one word of a set's browse list, standing for
// the first of them; a word of none is not one.
TEST_F(AllDictionariesTest, BrowseListsAWordOfSeveralEntriesOnceAndOfNoneNot)
{
    tavlintest::WriteDictionary(itsDir, "beta", {{"red", "the colour of blood", {"blood"}},
                                                 {"red", "a revolutionary", {"revolutionary"}}});
    Start();
    MainWindow()->ShowPage(SearchPageWin::kBrowse);
    ASSERT_TRUE(FrontPage()->ChooseSearchType(0));
    FrontPage()->SearchFor("re");
    ASSERT_EQ(Lines(), std::vector<std::string>{"red"});
    EXPECT_NE(ChooseLine(0).find("the colour of blood"), std::string::npos) << Drawn();

    // A word of no entry (its postings the marker alone) is not listed, nor given the entry
    // of the word after it.
    Stop();
    tavlintest::WriteDictionary(itsDir, "beta",
                                {{"red", "the colour of blood", {"blood"}},
                                 {"rose", "a flower", {"flower"}}},
                                "", {{"va", "reddish"}});
    Start();
    MainWindow()->ShowPage(SearchPageWin::kBrowse);
    ASSERT_TRUE(FrontPage()->ChooseSearchType(0));
    FrontPage()->SearchFor("r");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"red", "rose"}));
}

// A word of a set's browse list is read as the first dictionary that has it writes it: a
// word of Gamma's, in UTF-8, chosen shows its entry.
TEST_F(AllDictionariesTest, AWordChosenInBrowseIsReadAsItsDictionaryWritesIt)
{
    ConvertGamma({{"caf\u00e9", "a coffee house of Gamma"}});
    itsDir.write("Sets.kq", "order=Gamma\norder=Beta\norder=Alpha\n");
    Start();
    MainWindow()->ShowPage(SearchPageWin::kBrowse);
    ASSERT_TRUE(FrontPage()->ChooseSearchType(0));
    FrontPage()->SearchFor("caf");
    ASSERT_EQ(Lines().size(), 1u) << ::testing::PrintToString(Lines());
    EXPECT_NE(ChooseLine(0).find("a coffee house of Gamma"), std::string::npos) << Drawn();
}

// A word chosen in the browse list of a set shows the entries of every dictionary that has
// it, one under another, each under its dictionary's name, in the user's order, each drawn
// as its own dictionary's text is (Gamma's UTF-8 marked as such, Alpha's in its code page);
// the entry history keeps them as one entry, named by the set.
TEST_F(AllDictionariesTest, AWordChosenInBrowseShowsEveryDictionarysEntryUnderItsName)
{
    ConvertGamma();
    itsDir.write("Sets.kq", "order=Beta\norder=Gamma\norder=Alpha\n");
    Start();
    MainWindow()->ShowPage(SearchPageWin::kBrowse);
    FrontPage()->SearchFor("c");
    const std::vector<std::string> words = {"cat", "catalog", "caterpillar", "cattle", "collar",
                                            "colour"};
    ASSERT_EQ(Lines(), words);
    WINDOW pane = FrontPage()->GetEntryPane()->PaneWindow();
    // What the pane drew, one text after another.
    const auto drawn = [&] {
        std::string all;
        for (const std::string& text : DrawnTexts(pane))
            all += text + "\n";
        return all;
    };
    // Whether drawn holds each of texts, in their order.
    const auto inOrder = [&](const std::string& all, const std::vector<std::string>& texts) {
        std::size_t at = 0;
        for (const std::string& text : texts) {
            at = all.find(text, at);
            if (at == std::string::npos)
                return ::testing::AssertionFailure() << "no \"" << text << "\" in order in\n"
                                                     << all;
            at += text.size();
        }
        return ::testing::AssertionSuccess();
    };
    const auto choose = [&](const std::string& word) {
        vkov_debug_draw_log_clear(pane);
        ChooseLine(static_cast<int>(std::find(words.begin(), words.end(), word) - words.begin()));
        return drawn();
    };
    EXPECT_TRUE(inOrder(choose("colour"), {"Beta", "what the eye sees of light", "Alpha", "a hue"}));
    const std::string cat = choose("cat");
    EXPECT_TRUE(inOrder(cat, {"Gamma", "a feline of Gamma", "\u03ba\u03ac\u03c4\x0F", "Alpha",
                              "a small domestic animal"}));
    EXPECT_EQ(cat.find("Beta"), std::string::npos) << "Beta has no cat";
    EXPECT_TRUE(inOrder(choose("cattle"), {"Gamma", "the herd of Gamma"}));
    EXPECT_EQ(Painter().stackedCount(), 1u);

    // Back goes to the stack shown before, named by the set in the history.
    vkov_debug_draw_log_clear(pane);
    MainWindow()->GetNotebook()->DoCommand(SearchNotebook::kCmdPreviousEntry, nullptr);
    EXPECT_TRUE(inOrder(drawn(), {"Gamma", "a feline of Gamma", "Alpha", "a small domestic"}));
    EXPECT_EQ(MainWindow()->GetNotebook()->HistoryItems(false).front(), "cat (All dictionaries)");
    // A hit of one dictionary shows its entry alone again.
    Choose("Alpha");
    FrontPage()->SearchFor("c");
    ChooseLine(0);
    EXPECT_EQ(Painter().stackedCount(), 0u);
    EXPECT_EQ(Drawn().find("Gamma"), std::string::npos) << Drawn();
}

// Preferences saved by a user who never chose a reference name none: the next start still
// shows every dictionary.
TEST_F(AllDictionariesTest, PreferencesSavedBeforeAnyChoiceKeepAllDictionaries)
{
    Start();
    auto* preferences = itsApplication->GetIDData().Get<UserInfoDoc>(KQedAppFactory::kUserDocument);
    ASSERT_NE(preferences, nullptr);
    preferences->GetWorkingPrefs().font_size = 14;
    ASSERT_TRUE(preferences->Apply());
    Stop();
    Start();
    EXPECT_EQ(MainWindow()->GetReferenceName(), "All dictionaries");
    EXPECT_EQ(itsApplication->GetPrefs().font_size, 14);
}

// The selection looked up on "All dictionaries": the glance asks every dictionary, lists each
// one's hits under its name as the main window does, and draws each hit's entry from its own
// dictionary; a word no dictionary has is told.
TEST_F(AllDictionariesTest, TheSelectionsGlanceLooksTheWordUpInEveryDictionary)
{
    Start();
    ASSERT_EQ(MainWindow()->GetReferenceName(), "All dictionaries");
    GlanceWin* glance = GlanceWin::Get();
    ASSERT_NE(glance, nullptr);
    RefDoc* reference = ReferenceDocuments().front();
    const auto entry = [glance] { return tavlintest::GlanceEntry(*glance); };
    const auto lines = [glance] { return tavlintest::GlanceLines(*glance); };

    glance->LookUp(reference, {"red"});
    EXPECT_EQ(glance->GetShownWord(), "red") << "only Beta has it";
    EXPECT_EQ(lines(), (std::vector<std::string>{"Beta (1)", "red"}));
    EXPECT_NE(entry().find("the colour of blood"), std::string::npos) << entry();

    glance->LookUp(reference, {"Colour"});
    EXPECT_EQ(glance->GetShownWord(), "Colour");
    EXPECT_EQ(lines(), (std::vector<std::string>{"Alpha (1)", "colour", "Beta (1)", "colour"}));
    EXPECT_STREQ(glance->GetHitList()->GetSelectedText().data(), "colour");
    EXPECT_NE(entry().find("a hue"), std::string::npos) << "Alpha's colour: " << entry();
    glance->GetHitList()->SelectItem(3);
    glance->DoCommand(KQListBox::kCmdLineChosen, nullptr);
    EXPECT_NE(entry().find("what the eye sees of light"), std::string::npos)
        << "Beta's colour: " << entry();
    glance->GetHitList()->SelectItem(2);
    glance->DoCommand(KQListBox::kCmdLineChosen, nullptr);
    EXPECT_NE(entry().find("what the eye sees of light"), std::string::npos)
        << "a line naming a dictionary stands for its first hit: " << entry();

    glance->LookUp(reference, {"zebra"});
    EXPECT_EQ(glance->GetShownWord(), "");
    glance->HideGlance();
}

// The selection's glance on a set takes each dictionary's word for the selected one as the
// glance on that dictionary alone does: the word lower-cased first ("Turkey" at a sentence's
// start: the bird), though the dictionary also holds it as selected.
TEST_F(AllDictionariesTest, TheSelectionsGlanceTakesEachDictionarysWordForIt)
{
    tavlintest::WriteDictionary(itsDir, "beta", {{"Turkey", "a country of Asia Minor", {"country"}},
                                                 {"turkey", "a large bird", {"bird"}}});
    Start();
    GlanceWin* glance = GlanceWin::Get();
    ASSERT_NE(glance, nullptr);
    glance->LookUp(ReferenceDocuments().front(), {"Turkey"});
    EXPECT_EQ(tavlintest::GlanceLines(*glance), (std::vector<std::string>{"Beta (1)", "turkey"}));
    const std::string entry = tavlintest::GlanceEntry(*glance);
    EXPECT_NE(entry.find("a large bird"), std::string::npos) << entry;
    glance->HideGlance();
}

} // namespace
