// Tests of the basic search page with head words typed as they are written: words that hold
// the query's operators, a comma or a pattern character, capitals, and the letters of a German
// dictionary; and that boolean queries and word lists still work where the text is no head word.
#include "app/pages/kq_basic_win.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/dictwriter/text_source.h"
#include "vkobase/dm.h"

#include "../support/tavlin_fixture.h"

namespace {

using tavlintest::TavlinFixture;

// Written by the text source's reader, as dictwrite writes a dictionary.
const char kSource[] = R"(# head words as a user types them
keytables tr
friends rh
entry (tm)
field A3 (tm)
field EC the trade mark sign
term df mark
entry c&c
field A3 c&c
field EC command and control
entry c
field A3 c
field EC the third letter
entry aol!
field A3 aol!
field EC an exclamation of dismay
entry aol
field A3 aol
field EC a network
entry a|b
field A3 a|b
field EC a or b
entry foo, bar
field A3 foo, bar
field EC two words as one
entry foo
field A3 foo
field EC the first word
entry bar
field A3 bar
field EC the second word
entry a.b
field A3 a.b
field EC a pattern of its own
entry axb
field A3 axb
field EC what the pattern would match
entry Paris
field A3 Paris
field EC the capital of France
pron !pa-ris
entry Harris
field A3 Harris
field EC a name
pron !ha-ris
)";

class TypedWordsTest : public TavlinFixture {
protected:
    void SetUp() override
    {
        TavlinFixture::SetUp();
        std::istringstream in(kSource);
        std::string error;
        ASSERT_TRUE(dictwriter::parse_text_source(in, &itsSource, &error)) << error;
        ASSERT_TRUE(
            dictwriter::write_dictionary(itsSource, itsDir.path() + "/data/alpha", nullptr, &error))
            << error;
        itsDir.write("a.dct", "ref_name=Alpha\nbase_dir=data/\nbase_name=alpha\n"
                              "search_text=Entry word is...,va\n"
                              "search_text=Defining text contains...,df\n"
                              "search_text=Anagram of...,tr\n"
                              "search_text=Rhymes with...,rh\n"
                              "main_entry=Entry:,N\ntext_entry=Senses:,N\n");
        Start();
        ASSERT_NE(MainWindow(), nullptr);
    }

    dictwriter::DictionarySource itsSource;
};

TEST_F(TypedWordsTest, EveryHeadWordTypedInFull_FindsItsOwnEntry)
{
    for (const dictwriter::SourceEntry& entry : itsSource.entries) {
        SCOPED_TRACE(entry.head_word);
        const int notes = vkov_dm_test_count();
        FrontPage()->SearchFor(entry.head_word);
        EXPECT_EQ(vkov_dm_test_count(), notes) << "no note: the word was found";
        EXPECT_EQ(Lines(), std::vector<std::string>{entry.head_word});
        // Its entry is the one shown (the display draws a '.' of the head word as a dot).
        EXPECT_EQ(MainWindow()->GetNotebook()->GetHistories().entries.Current()->word,
                  entry.head_word);
        EXPECT_TRUE(Painter().hasText());
    }
}

// A text that is no head word stays a query or a list of words, as before.
TEST_F(TypedWordsTest, TypedText_IsAWordAQueryOrAListAsTheDictionaryHasIt)
{
    struct Case {
        const char* why;
        const char* typed;
        std::vector<std::string> lines; // the last search's hits
        const char* note;               // null: none
    };
    const Case cases[] = {
        {"a head word in other capitals", "(TM)", {"(tm)"}, nullptr},
        {"a capitalised head word typed in lower case", "paris", {"Paris"}, nullptr},
        {"a head word typed all in capitals", "PARIS", {"Paris"}, nullptr},
        {"an OR of two head words", "foo | c", {"c", "foo"}, nullptr},
        {"an AND NOT of two head words", "foo & ! bar", {"foo"}, nullptr},
        {"an AND of two head words", "foo & bar", {}, "No Entries Found!"},
        {"a list of words, the last one's hits shown", "foo,bar", {"bar"}, nullptr},
        {"a list of head words that hold operators", "aol!, c&c", {"c&c"}, nullptr},
        {"a list whose last word holds a comma of its own", "c&c,foo, bar", {"bar"}, nullptr},
        {"a query that does not parse",
         "(tm",
         {},
         "Error in search text: its words and "
         "operators do not make a query that can be "
         "searched."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FrontPage()->Clear();
        const int notes = vkov_dm_test_count();
        FrontPage()->SearchFor(c.typed);
        EXPECT_EQ(Lines(), c.lines);
        if (c.note == nullptr) {
            EXPECT_EQ(vkov_dm_test_count(), notes);
        } else {
            ASSERT_EQ(vkov_dm_test_count(), notes + 1);
            EXPECT_STREQ(vkov_dm_test_text(notes), c.note);
        }
    }
}

// The rhymes of a capitalised head word, typed as written or in lower case.
TEST_F(TypedWordsTest, RhymeSearch_FindsACapitalisedHeadWordTypedInLowerCase)
{
    ASSERT_TRUE(FrontPage()->ChooseSearchType(3));
    for (const char* typed : {"Paris", "paris", "PARIS"}) {
        SCOPED_TRACE(typed);
        FrontPage()->SearchFor(typed);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"Harris", "Paris"}));
    }
}

// The type-ahead selects a head word typed in full that holds operators or a comma, and
// Return searches it whole.
TEST_F(TypedWordsTest, TypeAhead_SelectsAHeadWordWithOperatorsAndReturnSearchesIt)
{
    for (const char* word : {"c&c", "aol!", "(tm)", "a|b", "foo, bar"}) {
        SCOPED_TRACE(word);
        FrontPage()->Clear();
        FrontPage()->SetTypedText(word);
        FrontPage()->DoCommand(KQBasicWin::kCmdTypedText, nullptr);
        EXPECT_STREQ(FrontPage()->GetHitList()->GetSelectedText().data(), word);
        FrontPage()->DoKey(FRM_CKey('\r', 0, 0, 0, 0));
        EXPECT_EQ(FrontPage()->GetTypedText(), word);
        EXPECT_EQ(Lines(), std::vector<std::string>{word});
    }
}

// A German dictionary, its words filed as written: each found as a German user types it.
class GermanWordsTest : public TavlinFixture {
protected:
    void SetUp() override
    {
        TavlinFixture::SetUp();
        dictwriter::DictionarySource source;
        source.word_rule = dictwriter::WordRule::kWestern;
        source.key_tables = {"sc", "tr"};
        for (const char* head :
             {"\xC4rger", "\xE4rgern", "arg", "Argument", "\xC4pfel", "Rand", "Zug",
              "\xDC"
              "bel",
              "Stra\xDF"
              "e"}) {
            dictwriter::SourceEntry entry;
            entry.head_word = head;
            entry.fields = dictwriter::encode_field_stream(
                {{tavlintest::kMainWord, head}, {tavlintest::kDefinition, "a German word"}});
            entry.terms.push_back({"va", head});
            entry.terms.push_back({"df", "german"});
            source.entries.push_back(entry);
        }
        std::string error;
        ASSERT_TRUE(
            dictwriter::write_dictionary(source, itsDir.path() + "/data/alpha", nullptr, &error))
            << error;
        Start();
        ASSERT_NE(MainWindow(), nullptr);
    }
};

TEST_F(GermanWordsTest, WordsAreFoundAsGermanUsersTypeThem)
{
    struct Case {
        const char* why;
        const char* typed;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a capital umlaut typed small", "\xE4rger", {"\xC4rger"}},
        {"a capital umlaut typed as written", "\xC4rger", {"\xC4rger"}},
        {"a small umlaut typed as a capital", "\xC4RGERN", {"\xE4rgern"}},
        {"sharp s",
         "stra\xDF"
         "e",
         {"Stra\xDF"
          "e"}},
        {"a wildcard after an umlaut", "\xE4rg*", {"\xE4rgern"}},
        {"a wildcard typed in capitals is lower-cased", "\xC4RG*", {"\xE4rgern"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FrontPage()->Clear();
        FrontPage()->SearchFor(c.typed);
        EXPECT_EQ(Lines(), c.lines);
    }
}

// The type-ahead on a umlaut lists the words that begin with it, not those that begin with
// the letter after it, and selects the word typed in part.
TEST_F(GermanWordsTest, TypeAhead_ListsTheWordsBeginningWithTheUmlaut)
{
    FrontPage()->SetTypedText("\xE4r");
    FrontPage()->DoCommand(KQBasicWin::kCmdTypedText, nullptr);
    const std::vector<std::string> lines = Lines();
    const std::vector<std::string> run = {"\xC4rger", "\xE4rgern"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), run.begin(), run.end()), lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_STREQ(FrontPage()->GetHitList()->GetSelectedText().data(), "\xC4rger");
    FrontPage()->DoKey(FRM_CKey('\r', 0, 0, 0, 0));
    EXPECT_EQ(Lines(), std::vector<std::string>{"\xC4rger"});
    EXPECT_NE(Drawn().find("a German word"), std::string::npos) << Drawn();
}

} // namespace
