// Tests of a word typed as it stands in a text on the basic page ("Häusern", "went"): where
// the dictionary's description names its language and the system has that language's Hunspell
// dictionary (and, for English, WordNet's exception lists), the entry of the word it is a form
// of is shown and the user told so; elsewhere the nearest word stands in, as it always did.
#include "app/pages/kq_basic_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/display/kq_list_box.h"
#include "app/settings/shown_word.h"
#include "app/shell/glance_win.h"
#include "app/shell/sp_help_win.h"
#include "engine/hunspell_dictionary.h"
#include "frm/controls/cnatlist.h"
#include "frm/controls/nctrls.h"
#include "vkobase/dm.h"

#include "../../support/keys.h"
#include "../support/glance_view.h"
#include "../support/tavlin_fixture.h"

namespace {

using tavlintest::TavlinFixture;

// One UTF-8 dictionary holds the words of every language asked; each description names it
// under another language.
const std::vector<std::string>& HeadWords()
{
    static const std::vector<std::string> words = {
        "book",   "child", "go",    "mouse", "Haus",  "Kind",   "дом",
        "maison", "żółw",  "house", "leaf",  "leave", "leaves", "кошка",
    };
    return words;
}

class InflectedFormsTest : public TavlinFixture {
protected:
    void SetUp() override
    {
        TavlinFixture::SetUp();
        dictwriter::DictionarySource source;
        source.word_rule = dictwriter::WordRule::kUnicode;
        source.key_tables = {"sc", "tr"};
        for (const std::string& head : HeadWords()) {
            dictwriter::SourceEntry entry;
            entry.head_word = head;
            entry.fields = dictwriter::encode_field_stream(
                {{tavlintest::kMainWord, head}, {tavlintest::kDefinition, "the sense of " + head}});
            entry.terms.push_back({"va", head});
            source.entries.push_back(entry);
        }
        // Two homographs, each filed under its word and its plural as the demo files them.
        for (const std::string head : {"ox[1]", "ox[2]"}) {
            dictwriter::SourceEntry entry;
            entry.head_word = head;
            entry.fields = dictwriter::encode_field_stream(
                {{tavlintest::kMainWord, head}, {tavlintest::kDefinition, "the sense of " + head}});
            entry.terms = {{"va", "ox"}, {"va", "oxen"}};
            source.entries.push_back(entry);
        }
        std::string error;
        ASSERT_TRUE(
            dictwriter::write_dictionary(source, itsDir.path() + "/data/forms", nullptr, &error))
            << error;
        // "la": a language with no Hunspell dictionary on the system; "none": no language said.
        for (const std::string language : {"en", "de", "ru", "fr", "pl", "la", "none"})
            itsDir.write("forms_" + language + ".dct",
                         "ref_name=Forms " + language + "\nbase_dir=data/\nbase_name=forms\n" +
                             (language == "none" ? "" : "language=" + language + "\n") +
                             "search_text=Entry word is...,va\n"
                             "main_entry=Entry:,N\ntext_entry=Senses:,N\n");
        // A group of three, each searched in its own language.
        itsDir.write("Sets.kq",
                     "group=Readers\nmember=Forms en\nmember=Forms de\nmember=Forms ru\n");
        Start();
        ASSERT_NE(MainWindow(), nullptr);
    }

    // Opens the dictionary described as "Forms language", as the reference selector does.
    void Choose(const std::string& language)
    {
        const std::vector<std::string> names = ReferenceDocuments().front()->GetReferenceNames();
        long position = 0;
        while (position < static_cast<long>(names.size()) && names[position] != "Forms " + language)
            ++position;
        ASSERT_LT(position, static_cast<long>(names.size())) << language;
        MainRefWin::CmdSelectReference::Send(*MainWindow(), position);
        ASSERT_EQ(ReferenceDocuments().front()->GetKeyTable().wordRule(), WordRule::kUnicode);
    }

    // Opens the set named name, as "Select a reference:" opens it.
    void ChooseSet(const std::string& name)
    {
        auto* selector = dynamic_cast<FRM_NListButton*>(MainWindow()->FindSubview(1060));
        ASSERT_NE(selector, nullptr);
        int item = 0;
        while (item < selector->GetNumItems() &&
               selector->GetItem(item, FRM_CNativeList::kMaxItemLength).data() != name)
            ++item;
        ASSERT_LT(item, selector->GetNumItems()) << name;
        selector->SelectItem(item);
        MainWindow()->DoCommand(MainRefWin::kCmdReferenceChosen, nullptr);
        ASSERT_TRUE(ReferenceDocuments().front()->IsSet());
    }

    // Opens "Forms language", or with no language the group of three.
    void Open(const char* language)
    {
        if (language != nullptr)
            Choose(language);
        else
            ChooseSet("Readers");
    }

    // Looks typed up on the front page: Return after the type-ahead listed the words around
    // it, or Search with no list.
    void LookUp(const std::string& typed, bool typedAhead)
    {
        FrontPage()->Clear();
        FrontPage()->SetTypedText(typed);
        if (typedAhead) {
            FrontPage()->DoCommand(KQBasicWin::kCmdTypedText, nullptr);
            ASSERT_TRUE(FrontPage()->IsPicking());
            FrontPage()->DoKey(FRM_CKey('\r', 0, 0, 0, 0));
        } else {
            FrontPage()->DoCommand(SearchPageWin::kCmdRunSearch, nullptr);
        }
    }

    static std::string Told(const std::string& form, const std::string& word)
    {
        return "\"" + ShownWord(form, WordRule::kUnicode) + "\": shown as \"" +
               ShownWord(word, WordRule::kUnicode) + "\", the word it is a form of.";
    }
};

struct FormCase {
    const char* why;
    const char* language;
    const char* typed;
    const char* word; // the entry shown
};

const FormCase kFormCases[] = {
    {"an English plural", "en", "books", "book"},
    {"an English irregular verb", "en", "went", "go"},
    {"an English irregular plural", "en", "children", "child"},
    {"an English plural with no ending", "en", "mice", "mouse"},
    {"a German dative plural", "de", "Häusern", "Haus"},
    {"a German plural", "de", "Kindern", "Kind"},
    {"a Russian instrumental plural", "ru", "домами", "дом"},
    {"a French plural", "fr", "maisons", "maison"},
    {"a Polish plural, its dictionary in ISO 8859-2", "pl", "żółwie", "żółw"},
};

// Return after the type-ahead listed the words around the form, and Search with the form in
// the field and no list: either way the base word's entry is listed and shown, the field
// shows the word, and the help line tells the form and the word.
TEST_F(InflectedFormsTest, AFormTypedShowsTheEntryOfItsWordAndSaysSo)
{
    for (const char* language : {"en", "de", "ru", "fr", "pl"})
        ASSERT_TRUE(find_hunspell_files(language, installed_hunspell_folders()).has_value())
            << "the tests' install brings Hunspell's " << language << " dictionary";
    std::string open;
    for (const FormCase& c : kFormCases) {
        SCOPED_TRACE(c.why);
        if (open != c.language) {
            Choose(c.language);
            open = c.language;
        }
        for (const bool typedAhead : {true, false}) {
            SCOPED_TRACE(typedAhead ? "Return after the type-ahead" : "Search");
            LookUp(c.typed, typedAhead);
            EXPECT_EQ(Lines(), std::vector<std::string>{c.word});
            EXPECT_EQ(FrontPage()->GetHitList()->GetSelectedIndex(), 0);
            EXPECT_NE(Drawn().find("the sense of " + std::string(c.word)), std::string::npos)
                << Drawn();
            EXPECT_EQ(FrontPage()->GetTypedText(), c.word);
            EXPECT_EQ(MainWindow()->GetHelpLine(), Told(c.typed, c.word));
        }
    }
}

// On a group of dictionaries in English, German and Russian, a form no dictionary lists is
// looked for in each dictionary's own language: only the one whose language it is a form of
// lists the entry of its word, under its name, and the user is told which word is shown.
TEST_F(InflectedFormsTest, OnASetEachDictionaryFindsTheFormInItsOwnLanguage)
{
    ChooseSet("Readers");
    const FormCase cases[] = {
        {"an English plural", "Forms en", "books", "book"},
        {"a German dative plural", "Forms de", "Häusern", "Haus"},
        {"a Russian instrumental plural", "Forms ru", "домами", "дом"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.why);
        for (const bool typedAhead : {true, false}) {
            SCOPED_TRACE(typedAhead ? "Return after the type-ahead" : "Search");
            LookUp(c.typed, typedAhead);
            EXPECT_EQ(Lines(),
                      (std::vector<std::string>{std::string(c.language) + " (1)", c.word}));
            EXPECT_NE(Drawn().find("the sense of " + std::string(c.word)), std::string::npos)
                << Drawn();
            EXPECT_EQ(FrontPage()->GetTypedText(), c.word);
            EXPECT_EQ(MainWindow()->GetHelpLine(), Told(c.typed, c.word));
        }
    }
}

// A language's sources are read when a look-up first asks a word's forms in it, not when its
// dictionary or a set holding it opens, nor while keys are typed; then those of the members'
// languages alone.
TEST_F(InflectedFormsTest, ALanguageIsReadWhenALookUpFirstAsksItsForms)
{
    const auto read = [this] { return ReferenceDocuments().front()->FormLanguagesRead(); };
    const auto holds = [](const std::vector<std::string>& languages, const std::string& code) {
        return std::find(languages.begin(), languages.end(), code) != languages.end();
    };
    ChooseSet("Readers");
    EXPECT_EQ(read(), std::vector<std::string>{}) << "when the set opens";
    FrontPage()->SetTypedText("Häusern");
    FrontPage()->DoCommand(KQBasicWin::kCmdTypedText, nullptr);
    EXPECT_EQ(read(), std::vector<std::string>{}) << "while a word is typed";
    LookUp("Häusern", true);
    EXPECT_EQ(read(), (std::vector<std::string>{"de", "en", "ru"})) << "once a word is looked up";

    Choose("fr");
    EXPECT_FALSE(holds(read(), "fr")) << "when the dictionary opens";
    LookUp("maisons", false);
    EXPECT_TRUE(holds(read(), "fr")) << "once a word is looked up";
}

// A word with an entry of its own that is also a form of other words ("leaves": "leaf",
// "leave"): its own entry is listed and shown first, the entries of those words after it, and
// the user is told them; on a set each dictionary lists them in its own language. The
// type-ahead still selects the word itself.
TEST_F(InflectedFormsTest, AWordThatIsAlsoAFormListsItsWordsAfterItsOwnEntry)
{
    const std::string told = "\"leaves\": listed with \"leaf\" and \"leave\", the words it may "
                             "be a form of.";
    struct Case {
        const char* why;
        const char* reference;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one dictionary", "en", {"leaves", "leaf", "leave"}},
        {"a set",
         nullptr,
         {"Forms de (1)", "leaves", "Forms en (3)", "leaves", "leaf", "leave", "Forms ru (1)",
          "leaves"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Open(c.reference);
        FrontPage()->Clear();
        FrontPage()->SetTypedText("leaves");
        FrontPage()->DoCommand(KQBasicWin::kCmdTypedText, nullptr);
        EXPECT_EQ(FrontPage()->GetHitList()->GetSelectedText().data(), std::string("leaves"));
        for (const bool typedAheadFirst : {true, false}) {
            SCOPED_TRACE(typedAheadFirst ? "Return after the type-ahead" : "Search");
            LookUp("leaves", typedAheadFirst);
            EXPECT_EQ(Lines(), c.lines);
            EXPECT_NE(Drawn().find("the sense of leaves"), std::string::npos) << Drawn();
            EXPECT_EQ(FrontPage()->GetTypedText(), "leaves");
            EXPECT_EQ(MainWindow()->GetHelpLine(), told);
        }
    }
}

// The list a form found is searched again as it was when its dictionary is made again: the
// form, with the words it is a form of.
TEST_F(InflectedFormsTest, AFormsListIsSearchedAgainWhenItsDictionaryIsMadeAgain)
{
    Choose("de");
    LookUp("Häusern", false);
    ASSERT_EQ(Lines(), std::vector<std::string>{"Haus"});
    MainWindow()->GetNotebook()->DictionaryRemade(
        ReferenceDocuments().front()->GetReferencePosition(), true);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Haus"});
    EXPECT_NE(Drawn().find("the sense of Haus"), std::string::npos) << Drawn();
}

// Spelling Help offers, after the words that sound like the word typed, the words Hunspell
// spells like it in the dictionary's language that the dictionary lists (itself or the word it
// is a form of: "ткошка" is spelt like "кошка", "окошка", "картошка", of which the dictionary
// lists "кошка"); a set's dictionaries each in their own. With nothing to offer it says so.
TEST_F(InflectedFormsTest, SpellingHelpOffersWordsSpeltLikeItInTheDictionarysLanguage)
{
    struct Case {
        const char* why;
        const char* reference; // null: the group
        const char* typed;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Russian, a letter before the word", "ru", "ткошка", {"кошка"}},
        {"Russian, nothing like it", "ru", "щщщщщщщ", {}},
        {"a language with no Hunspell dictionary", "la", "ткошка", {}},
        {"a set, each dictionary in its own language", nullptr, "ткошка", {"кошка"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Open(c.reference);
        const int notes = vkov_dm_test_count();
        SpHelpWin* window = SpHelpWin::Make(ReferenceDocuments().front(), c.typed, {"va"});
        ASSERT_NE(window, nullptr);
        std::vector<std::string> lines;
        for (int i = 0; i < window->GetList()->GetNumItems(); ++i)
            lines.emplace_back(window->GetList()->GetItem(i, 100).data());
        std::vector<std::string> expected;
        for (const std::string& line : c.lines)
            expected.push_back(ShownWord(line, WordRule::kUnicode));
        EXPECT_EQ(lines, expected);
        if (c.lines.empty()) {
            ASSERT_EQ(vkov_dm_test_count(), notes + 1);
            EXPECT_STREQ(vkov_dm_test_text(notes),
                         ("No word of the dictionary sounds or is spelt like \"" +
                          ShownWord(c.typed, WordRule::kUnicode) + "\".")
                             .c_str());
        } else {
            EXPECT_EQ(vkov_dm_test_count(), notes);
            EXPECT_EQ(window->Confirmed(), c.lines.front());
        }
        window->Close();
        vkok_app_process_pending_events();
    }
}

// The selection's glance looks a form it finds no entry of up as the word it is a form of, on
// one dictionary and on a set, and its heading says which word it shows.
TEST_F(InflectedFormsTest, TheGlanceShowsAFormAsItsWordAndSaysSo)
{
    GlanceWin* glance = GlanceWin::Get();
    ASSERT_NE(glance, nullptr);
    const auto entry = [glance] { return tavlintest::GlanceEntry(*glance); };
    const auto lines = [glance] { return tavlintest::GlanceLines(*glance); };
    Choose("en");
    glance->LookUp(ReferenceDocuments().front(), {"books"});
    EXPECT_EQ(glance->GetHeading(), "books: shown as book");
    EXPECT_NE(entry().find("the sense of book"), std::string::npos) << entry();
    glance->LookUp(ReferenceDocuments().front(), {"book"});
    EXPECT_EQ(glance->GetHeading(), "book") << "a word with an entry is shown as itself";

    ChooseSet("Readers");
    glance->LookUp(ReferenceDocuments().front(), {"Häusern"});
    EXPECT_EQ(glance->GetHeading(), ShownWord("Häusern", WordRule::kUnicode) + ": shown as " +
                                        ShownWord("Haus", WordRule::kUnicode));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Forms de (1)", "Haus"}));
    EXPECT_NE(entry().find("the sense of Haus"), std::string::npos) << entry();
    glance->HideGlance();
}

// A form the index files under the entries of its word ("oxen", as the demo files "houses"
// under "house[1]" and "house[2]"): each entry is listed once, whether the type-ahead listed
// the words around it first or not.
TEST_F(InflectedFormsTest, AFormFiledWithItsWordsEntriesListsEachOnce)
{
    Choose("en");
    for (const bool typedAhead : {true, false}) {
        SCOPED_TRACE(typedAhead ? "Return after the type-ahead" : "Search");
        LookUp("oxen", typedAhead);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"ox[1]", "ox[2]"}));
        EXPECT_EQ(MainWindow()->GetCountText(), "2 Entries Found");
        EXPECT_NE(Drawn().find("the sense of ox[1]"), std::string::npos) << Drawn();
    }
}

// A dictionary whose language has no Hunspell dictionary installed, or whose description
// names none, and a word with an entry of its own: the page behaves as it did, the nearest
// word standing in for one the index lacks.
TEST_F(InflectedFormsTest, WithoutTheLanguagesSourcesOrWithAnEntryNothingChanges)
{
    ASSERT_FALSE(find_hunspell_files("la", installed_hunspell_folders()).has_value());
    struct Case {
        const char* why;
        const char* language;
        const char* typed;
        const char* word;
        const char* told;
    };
    const Case cases[] = {
        {"a language with no Hunspell dictionary", "la", "houses", "house",
         "No entry of \"houses\": \"house\", the nearest word, is shown."},
        {"a description that names no language", "none", "books", "book",
         "No entry of \"books\": \"book\", the nearest word, is shown."},
        {"a word the index holds, though a form of another", "en", "house", "house",
         "Current Help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Choose(c.language);
        FrontPage()->Clear();
        FrontPage()->SetTypedText(c.typed);
        FrontPage()->DoCommand(KQBasicWin::kCmdTypedText, nullptr);
        FrontPage()->DoKey(FRM_CKey('\r', 0, 0, 0, 0));
        EXPECT_EQ(Lines(), std::vector<std::string>{c.word});
        EXPECT_EQ(FrontPage()->GetTypedText(), c.word);
        EXPECT_EQ(MainWindow()->GetHelpLine(), c.told);
    }
}

} // namespace
