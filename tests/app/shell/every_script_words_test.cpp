// Tests of a dictionary whose text is UTF-8 (WordRule::kUnicode), written at test time with
// Cyrillic, Greek, Arabic, Japanese and Devanagari head words, as the program meets it: a word
// the search field holds as the toolkit's text (Windows-1252, other characters marked) finds
// its entry, the hit list and the type-ahead list show the words marked and give them back as
// the dictionary's, and a copy puts the entry's text on the clipboard as the UTF-8 other
// programs read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/display/scroll_view_win.h"
#include "app/pages/search_history.h"
#include "app/shell/bookmark_menus.h"
#include "app/shell/bookmark_store.h"
#include "app/shell/sp_help_win.h"
#include "engine/word_rule.h"
#include "frm/controls/cnatlist.h"
#include "frm/controls/nctrls.h"
#include "frm/views/cmenubar.h"
#include "resources/menu_tags.h"
#include "vkobase/dm.h"
#include "vkobase/name_text.h"
#include "vkobase/surface_debug.h"

#include "../support/tavlin_fixture.h"

namespace {

using tavlintest::TavlinFixture;
namespace nt = vkobase::name_text;

struct Word {
    std::string head, definition;
};

const std::vector<Word>& Words()
{
    static const std::vector<Word> words = {
        {"дом", "a house"},   {"домик", "a small house"}, {"σπίτι", "a house"},
        {"كتاب", "a book"},  {"日本", "Japan"},           {"घर", "a house"},
        {"café", "a coffee house"},
    };
    return words;
}

class EveryScriptWordsTest : public TavlinFixture {
protected:
    void SetUp() override
    {
        TavlinFixture::SetUp();
        dictwriter::DictionarySource source;
        source.word_rule = dictwriter::WordRule::kUnicode;
        source.key_tables = {"sc", "tr"};
        for (const Word& w : Words()) {
            dictwriter::SourceEntry entry;
            entry.head_word = w.head;
            entry.fields = dictwriter::encode_field_stream(
                {{tavlintest::kMainWord, w.head}, {tavlintest::kDefinition, w.definition}});
            entry.terms.push_back({"va", w.head});
            source.entries.push_back(entry);
        }
        std::string error;
        ASSERT_TRUE(
            dictwriter::write_dictionary(source, itsDir.path() + "/data/alpha", nullptr, &error))
            << error;
        itsDir.write("a.dct", "ref_name=Alpha\nbase_dir=data/\nbase_name=alpha\n"
                              "search_text=Entry word is...,va\n"
                              "search_text=Anagram of...,tr\n"
                              "main_entry=Entry:,N\ntext_entry=Senses:,N\n");
        Start();
        ASSERT_NE(MainWindow(), nullptr);
        ASSERT_EQ(ReferenceDocuments().front()->GetKeyTable().wordRule(), WordRule::kUnicode);
    }

    // The user's text in the field, as the toolkit holds it, and Return.
    void Search(const std::string& fieldText)
    {
        FrontPage()->Clear();
        FrontPage()->GetField()->SetTitle(FRM_CStringRW(fieldText.c_str()));
        FrontPage()->DoCommand(SearchPageWin::kCmdRunSearch, nullptr);
    }
    // The user's text in the field as typed: the type-ahead list follows it.
    void Type(const std::string& fieldText)
    {
        FrontPage()->Clear();
        FrontPage()->GetField()->SetTitle(FRM_CStringRW(fieldText.c_str()));
        FrontPage()->DoCommand(FrontPage()->GetField()->GetTextCommand(), nullptr);
    }
    // The hit list's lines as the toolkit holds and draws them.
    std::vector<std::string> ShownLines() const
    {
        std::vector<std::string> lines;
        const KQListBox* list = FrontPage()->GetHitList();
        for (int i = 0; i < list->GetCount(); ++i)
            lines.push_back(list->GetParagraph(static_cast<std::uint16_t>(i)).data());
        return lines;
    }
    std::string ShownEntry() const
    {
        const EntryRecord* current = MainWindow()->GetNotebook()->GetHistories().entries.Current();
        return current != nullptr ? current->word : "";
    }
    static std::string Clipboard()
    {
        if (!vko_cb_open(FALSE))
            return {};
        std::uint32_t size = 0;
        const auto* text = static_cast<const char*>(vko_cb_get_data(CB_TEXT, nullptr, &size));
        std::string got = text != nullptr ? std::string(text, size) : std::string();
        vko_cb_close();
        return got;
    }
};

TEST_F(EveryScriptWordsTest, AWordInTheFieldFindsItsEntryAndTheListShowsItMarked)
{
    struct Case {
        const char* why;
        std::string field; // as the toolkit holds it
        std::string word;  // the dictionary's
    };
    const Case cases[] = {
        {"Cyrillic", nt::marked("дом"), "дом"},
        {"Greek", nt::marked("σπίτι"), "σπίτι"},
        {"Arabic", nt::marked("كتاب"), "كتاب"},
        {"Japanese", nt::marked("日本"), "日本"},
        {"Devanagari", nt::marked("घर"), "घर"},
        {"a Windows-1252 letter typed", "caf\xE9", "café"},
        {"an accented letter marked", "caf" + nt::marked("é"), "café"},
        {"Cyrillic capitals", nt::marked("ДОМ"), "дом"},
        {"Greek without its accent", nt::marked("σπιτι"), "σπίτι"},
        {"Latin capitals without the accent", "CAFE", "café"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Search(c.field);
        EXPECT_EQ(Lines(), std::vector<std::string>{c.word});
        EXPECT_EQ(ShownLines(), std::vector<std::string>{nt::marked(c.word)});
        EXPECT_EQ(ShownEntry(), c.word);
        EXPECT_TRUE(Painter().hasText());
    }
}

TEST_F(EveryScriptWordsTest, PatternsAndAnagramsCountCharacters)
{
    struct Case {
        const char* why;
        int searchType; // 0 entry word, 1 anagram
        std::string field;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"'?' stands for one Cyrillic letter", 0, nt::marked("д?м"), {"дом"}},
        {"'*' for any Greek letters", 0, nt::marked("σπ*"), {"σπίτι"}},
        {"'?' for one kanji", 0, nt::marked("日") + "?", {"日本"}},
        {"an anagram of a Cyrillic word", 1, nt::marked("мод"), {"дом"}},
        {"an anagram in Devanagari", 1, nt::marked("रघ"), {"घर"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(FrontPage()->ChooseSearchType(c.searchType));
        Search(c.field);
        EXPECT_EQ(Lines(), c.lines);
    }
}

// Index words hold at most 79 characters, whatever bytes they take: a longer word typed finds
// nothing and the user is told the limit; a shorter one that is not there only finds nothing.
TEST_F(EveryScriptWordsTest, AWordPastTheLimitIsToldInCharacters)
{
    const auto repeated = [](const std::string& letter, int times) {
        std::string word;
        for (int i = 0; i < times; ++i)
            word += letter;
        return word;
    };
    struct Case {
        const char* why;
        std::string word;
        bool told;
    };
    const Case cases[] = {
        {"80 Cyrillic letters", repeated("д", 80), true},
        {"79 Cyrillic letters (158 bytes)", repeated("д", 79), false},
        {"60 Greek letters", repeated("α", 60), false},
        {"80 Latin letters", repeated("x", 80), true},
        {"a pattern may be longer", repeated("д", 80) + "*", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int notes = vkov_dm_test_count();
        Search(nt::marked(c.word));
        EXPECT_EQ(Lines(), std::vector<std::string>{});
        ASSERT_EQ(vkov_dm_test_count(), notes + 1);
        EXPECT_EQ(std::string(vkov_dm_test_text(notes)),
                  c.told ? "No Entries Found: no word of a dictionary is longer than 79 "
                           "characters."
                         : "No Entries Found!");
    }
}

TEST_F(EveryScriptWordsTest, TheTypeAheadSelectsTheWordTyped)
{
    // The index is small: the list holds all of it, each word marked, the word typed
    // selected.
    Type(nt::marked("до"));
    const std::vector<std::string> index = {"café", "σπίτι", "дом", "домик", "كتاب", "घर", "日本"};
    EXPECT_EQ(Lines(), index);
    std::vector<std::string> shown;
    for (const std::string& word : index)
        shown.push_back(nt::marked(word));
    EXPECT_EQ(ShownLines(), shown);
    EXPECT_EQ(std::string(FrontPage()->GetHitList()->GetSelectedText().data()), "дом");
    // Return searches the selected line's word, and the field shows it as the toolkit does.
    FrontPage()->DoCommand(SearchPageWin::kCmdRunSearch, nullptr);
    EXPECT_EQ(ShownEntry(), "дом");
    EXPECT_EQ(std::string(FrontPage()->GetField()->GetTitle().data()), nt::marked("дом"));
}

// The hit list draws an Arabic word where it is read from, at the list's right edge, and a
// Cyrillic one at its left, as word lists of other programs do.
TEST_F(EveryScriptWordsTest, TheHitListEndsAnArabicWordAtItsRightEdge)
{
    struct Case {
        const char* word;
        bool right; // the ink lies in the right half of the list, else in the left half
    };
    for (const Case& c : {Case{"كتاب", true}, Case{"дом", false}}) {
        SCOPED_TRACE(c.word);
        Search(nt::marked(c.word));
        ASSERT_EQ(Lines(), std::vector<std::string>{c.word});
        vkok_app_process_pending_events();
        const auto list = reinterpret_cast<WINDOW>(FrontPage()->GetHitList()->GetVKOTextEdit());
        std::int32_t width = 0, height = 0;
        vkov_debug_surface_size(list, &width, &height);
        ASSERT_GT(width, 40);
        // Ink: the word's dark letters, or the light ones on the selection's dark band.
        const std::uint32_t paper = vkov_debug_surface_pixel(list, width / 2, height - 3);
        int left = 0, right = 0;
        for (std::int32_t y = 3; y < height - 3; ++y)
            for (std::int32_t x = 3; x < width - 3; ++x)
                if (vkov_debug_surface_pixel(list, x, y) != paper)
                    ++(x < width / 2 ? left : right);
        EXPECT_GT(c.right ? right : left, 0);
        EXPECT_EQ(c.right ? left : right, 0);
    }
}

// The menus that name the entries seen: the Window menu's item of the window and the entry
// history's items hold the words marked, after the window's and the dictionary's names.
TEST_F(EveryScriptWordsTest, MenusNameTheEntriesInTheirScript)
{
    Search(nt::marked("дом"));
    Search(nt::marked("日本"));
    FRM_CMenuBar* bar = MainWindow()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const std::string item =
        bar->GetTitle(static_cast<short>(KQedApp::kWindowItemBase + 1)).data();
    EXPECT_NE(item.find(nt::marked("日本")), std::string::npos) << item;
    EXPECT_EQ(MainWindow()->GetNotebook()->HistoryItems(false),
              (std::vector<std::string>{nt::marked("日本") + " (Alpha)",
                                        nt::marked("дом") + " (Alpha)"}));
}

// A bookmark's menu item shows its word marked; a word longer than a menu shows is cut after
// a whole character.
TEST_F(EveryScriptWordsTest, BookmarkItemsShowWordsMarkedAndCutAtACharacter)
{
    std::string longWord;
    for (int i = 0; i < 70; ++i)
        longWord += "д";
    BookmarkStore& store = itsApplication->GetBookmarks();
    const BMItem* shortOne = store.AddBookmark(nullptr, "дом", "Alpha");
    const BMItem* longOne = store.AddBookmark(nullptr, longWord, "Alpha");
    ASSERT_NE(shortOne, nullptr);
    ASSERT_NE(longOne, nullptr);
    RebuildBookmarkMenus(MainWindow(), store);
    const FRM_CMenuBar* bar = MainWindow()->GetMenuBar();
    EXPECT_EQ(std::string(bar->GetTitle(bookmarktag::Open(shortOne->number)).data()),
              nt::marked("дом") + " (Alpha)");
    EXPECT_EQ(std::string(bar->GetTitle(bookmarktag::Open(longOne->number)).data()),
              nt::marked(longWord.substr(0, 61 * 2) + "...") + " (Alpha)");
}

// A letter typed while the entry pane has the keys goes on in the field, after the word in
// another script it holds, as the character it is.
TEST_F(EveryScriptWordsTest, ALetterTypedOverTheEntryGoesOnInTheField)
{
    Search(nt::marked("дом"));
    ASSERT_TRUE(Painter().hasText());
    vko_scr_set_focus_vobj(FrontPage()->GetEntryPane()->PaneWindow());
    EVENT event{};
    event.type = E_CHAR;
    event.v.chr.ch = 0xE9; // e acute, as the toolkit's code page holds it
    vkov_test_post_event(vkok_scr_get_focus_vobj(), &event);
    vkok_app_process_pending_events();
    EXPECT_EQ(FrontPage()->GetTypedText(), "домé");
    EXPECT_EQ(std::string(FrontPage()->GetField()->GetTitle().data()), nt::marked("домé"));
}

// Browse lists the words that begin or end with what is typed, in capitals or not.
TEST_F(EveryScriptWordsTest, BrowseFindsWordsByTheirStartOrEnd)
{
    SearchPageWin* page = MainWindow()->ShowPage(2);
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* why;
        int position; // 0 begins with, 1 ends with
        std::string field;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Cyrillic capitals begin two words", 0, nt::marked("ДО"), {"дом", "домик"}},
        {"a Greek ending", 1, nt::marked("ΊΤΙ"), {"σπίτι"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(page->ChooseSearchType(c.position));
        page->Clear();
        page->GetField()->SetTitle(FRM_CStringRW(c.field.c_str()));
        page->DoCommand(SearchPageWin::kCmdRunSearch, nullptr);
        EXPECT_EQ(HitLines(page), c.lines);
    }
}

// Spelling help: the word goes into its field marked, its list shows the words near it marked,
// and the word picked comes back as the dictionary's.
TEST_F(EveryScriptWordsTest, SpellingHelpShowsAndGivesBackTheWords)
{
    SpHelpWin* window = SpHelpWin::Make(ReferenceDocuments().front(), "дом", {"va"});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::string(window->GetField()->GetTitle().data()), nt::marked("дом"));
    FRM_NListBox* list = window->GetList();
    std::vector<std::string> lines;
    for (int i = 0; i < list->GetNumItems(); ++i)
        lines.push_back(list->GetItem(i, 100).data());
    EXPECT_EQ(lines, (std::vector<std::string>{nt::marked("дом"), nt::marked("домик")}));
    EXPECT_EQ(window->Confirmed(), "дом");
    window->Close();
    vkok_app_process_pending_events();
}

// The advanced page's terms: a word added from the field is listed marked and searched as
// the dictionary's word.
TEST_F(EveryScriptWordsTest, TheAdvancedPagesTermsHoldTheWordsMarked)
{
    auto* page = dynamic_cast<KQAdvWin*>(MainWindow()->ShowPage(1));
    ASSERT_NE(page, nullptr);
    page->GetField()->SetTitle(FRM_CStringRW(nt::marked("σπίτι").c_str()));
    page->DoCommand(KQAdvWin::kCmdAddWord, nullptr);
    const std::string term = "Entry word is...=σπίτι";
    EXPECT_EQ(page->GetTokens(), std::vector<std::string>{term});
    EXPECT_EQ(std::string(page->GetTokenList()->GetParagraph(0).data()), nt::marked(term));
    page->DoCommand(KQAdvWin::kCmdSearchQuery, nullptr);
    EXPECT_EQ(HitLines(page), std::vector<std::string>{"σπίτι"});
}

TEST_F(EveryScriptWordsTest, CopyGivesTheEntrysTextAsUtf8)
{
    Search(nt::marked("σπίτι"));
    ASSERT_EQ(ShownEntry(), "σπίτι");
    MainWindow()->DoMenuCommand(menutag::kSelectAll, 0, 0);
    MainWindow()->DoMenuCommand(menutag::kCopy, 0, 0);
    // The clipboard holds the text marked, which the system's clipboard gets as its UTF-8.
    const std::string copied = Clipboard();
    EXPECT_NE(copied.find(nt::marked("σπίτι")), std::string::npos) << copied;
    EXPECT_NE(nt::unmarked(copied).find("σπίτι"), std::string::npos) << copied;
    EXPECT_NE(copied.find("a house"), std::string::npos) << copied;
    // Copy Word: the entry's word alone.
    MainWindow()->DoMenuCommand(menutag::kCopyWord, 0, 0);
    EXPECT_EQ(Clipboard(), nt::marked("σπίτι"));
    // Paste brings it back into the field as the word it is.
    FrontPage()->Clear();
    MainWindow()->DoMenuCommand(menutag::kPaste, 0, 0);
    EXPECT_EQ(FrontPage()->GetTypedText(), "σπίτι");
    EXPECT_EQ(std::string(FrontPage()->GetField()->GetTitle().data()), nt::marked("σπίτι"));
}

} // namespace
