// A dictionary named in a script Windows-1252 cannot hold, as a converted description gives
// it (its texts said to be UTF-8): the program names it in that script wherever it names a
// dictionary, the reference selector drawing its characters, and a bookmark keeps it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/pages/search_notebook.h"
#include "app/settings/config_dict.h"
#include "app/shell/bookmark_menus.h"
#include "app/shell/bookmark_store.h"
#include "frm/controls/cnatlist.h"
#include "frm/views/cmenubar.h"
#include "resources/menu_tags.h"
#include "vkobase/dm.h"
#include "vkobase/list.h"
#include "vkobase/name_text.h"
#include "vkobase/surface_debug.h"

#include "../support/tavlin_fixture.h"

namespace {

namespace nt = vkobase::name_text;

// "Ελληνικά-English", as the dictionary names itself.
const std::string kGreekName =
    "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC-English";

class DictionaryNamesTest : public tavlintest::TavlinFixture {
protected:
    void SetUp() override
    {
        TavlinFixture::SetUp();
        itsDir.write("b.dct", "; " + kGreekName +
                                  ", converted by dictimport.\n"
                                  "text_encoding=UTF-8\nref_name=" +
                                  kGreekName +
                                  "\n"
                                  "base_dir=data/\nbase_name=beta\n"
                                  "search_text=Entry word is...,va\nmain_entry=Entry:,N\n");
        Start();
        ASSERT_NE(MainWindow(), nullptr);
    }

    FRM_NListButton* Selector() const
    {
        return dynamic_cast<FRM_NListButton*>(MainWindow()->FindSubview(1060));
    }
};

// The pixels of a control as it is drawn now.
std::vector<std::uint32_t> Pixels(WINDOW control)
{
    vkok_app_process_pending_events();
    std::int32_t width = 0;
    std::int32_t height = 0;
    vkov_debug_surface_size(control, &width, &height);
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            pixels.push_back(vkov_debug_surface_pixel(control, x, y));
    return pixels;
}

TEST_F(DictionaryNamesTest, TheNameIsShownInItsScriptWhereverADictionaryIsNamed)
{
    const std::string shown = nt::marked(kGreekName);
    FRM_NListButton* selector = Selector();
    ASSERT_NE(selector, nullptr);
    std::vector<std::string> lines;
    for (int i = 0; i < selector->GetNumItems(); ++i)
        lines.emplace_back(selector->GetItem(i, 510).data());
    EXPECT_EQ(lines, (std::vector<std::string>{"All dictionaries", "Alpha", shown}));

    long position = 1;
    MainRefWin::CmdSelectReference::Send(*MainWindow(), position);
    EXPECT_EQ(std::string(MainWindow()->GetTitle().data()), shown);
    FRM_CMenuBar* bar = MainWindow()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const short windowItem = static_cast<short>(KQedApp::kWindowItemBase + 1);
    EXPECT_EQ(std::string(bar->GetTitle(windowItem).data()), shown) << "before any entry";
    FrontPage()->SearchFor("red");
    EXPECT_EQ(MainWindow()->GetNotebook()->HistoryItems(false),
              (std::vector<std::string>{"red (" + shown + ")"}));
    const std::string item = bar->GetTitle(windowItem).data();
    EXPECT_NE(item.find(shown), std::string::npos) << item;

    // The selector draws the name's characters: not what the code page made of them, nor a
    // replacement for each ('?', a white square, U+FFFD).
    const WINDOW list = selector->GetVKOWindow();
    const std::vector<std::uint32_t> drawn = Pixels(list);
    for (const std::string replacement : {"?", "\xE2\x96\xA1", "\xEF\xBF\xBD"}) {
        SCOPED_TRACE(replacement);
        std::string replaced;
        for (int i = 0; i < 8; ++i)
            replaced += replacement;
        ASSERT_TRUE(vkov_list_add(list, -1, nt::marked(replaced + "-English").c_str()));
        ASSERT_TRUE(vkok_list_set_sel(list, 3, TRUE));
        EXPECT_TRUE(Pixels(list) != drawn) << "drawn as replacements";
        ASSERT_TRUE(vkok_list_rem(list, 3));
        ASSERT_TRUE(vkok_list_set_sel(list, 2, TRUE));
        EXPECT_TRUE(Pixels(list) == drawn) << "the name drawn again as before";
    }
}

// A bookmark's file holds no control byte: the name is kept as its UTF-8. The bookmark's item
// names the dictionary in its script, and opens it.
TEST_F(DictionaryNamesTest, ABookmarkKeepsTheDictionaryByItsName)
{
    long position = 1;
    MainRefWin::CmdSelectReference::Send(*MainWindow(), position);
    FrontPage()->SearchFor("red");
    MainWindow()->DoMenuCommand(bookmarktag::kMainLevel, 0, 0);
    BookmarkStore& store = itsApplication->GetBookmarks();
    ASSERT_EQ(store.TopLevel().size(), 1u);
    const BMItem& bookmark = *store.TopLevel()[0];
    EXPECT_EQ(bookmark.text, kGreekName);
    FRM_CMenuBar* bar = MainWindow()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const short tag = bookmarktag::Open(bookmark.number);
    EXPECT_EQ(std::string(bar->GetTitle(tag).data()), "red (" + nt::marked(kGreekName) + ")");

    position = 0;
    MainRefWin::CmdSelectReference::Send(*MainWindow(), position);
    ASSERT_EQ(MainWindow()->GetReferenceName(), "Alpha");
    MainWindow()->DoMenuCommand(tag, 0, 0);
    EXPECT_EQ(MainWindow()->GetReferenceName(), nt::marked(kGreekName));
    EXPECT_EQ(vkov_dm_test_count(), 0) << "no box tells of a dictionary not found";
}

} // namespace
