// A message that names a file shows the whole name, however long its path: the help file
// looked for in a working folder 200 characters deep, a preferences file kept as a link into
// such a folder, and a dictionary whose files lie there. Each box is shown as the program
// shows it, and what it draws is read back: its lines hold every character of the path, each
// line is drawn whole inside the box (no ink against its right edge, the ink as wide as the
// line's text), and the box lies on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vkobase/dm.h"

#include "../support/tavlin_fixture.h"

namespace {

namespace fs = std::filesystem;

// One line of a box as it was drawn.
struct DrawnLine {
    std::string text;
    int width = 0;      // of its control
    int inkRight = -1;  // one past the rightmost column that differs from the background
    int textWidth = 0;  // of its text in the box's font
    s_rct place{};      // in the box
};

struct SeenBox {
    std::string kind;
    std::vector<DrawnLine> lines;
    s_rct box{};
    s_rct screen{};
};

std::vector<SeenBox>& Seen()
{
    static std::vector<SeenBox> seen;
    return seen;
}

// The colour most of the control shows: its background.
std::uint32_t Background(WINDOW control, int width, int height)
{
    std::map<std::uint32_t, int> count;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ++count[vkov_debug_surface_pixel(control, x, y)];
    return std::max_element(count.begin(), count.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

BOOLEAN ReadLine(WINDOW control, intptr_t data)
{
    auto* box = reinterpret_cast<SeenBox*>(data);
    if (control->type != WC_TEXT)
        return TRUE;
    DrawnLine line;
    char text[1024] = {};
    vkok_vobj_get_title(control, text, sizeof text);
    line.text = text;
    vkok_vobj_get_outer_rect(control, &line.place);
    std::int32_t width = 0;
    std::int32_t height = 0;
    vkov_debug_surface_size(control, &width, &height);
    line.width = width;
    const std::uint32_t back = Background(control, width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (vkov_debug_surface_pixel(control, x, y) != back)
                line.inkRight = x + 1;
    line.textWidth = vkok_dwin_get_text_width(control, text, -1);
    box->lines.push_back(line);
    return TRUE;
}

// Reads what the box drew; nobody answers it, so it closes with its cancel answer.
void ReadBox(WINDOW dialog, const char* kind, void*)
{
    vkok_app_process_pending_events();  // drawn once
    SeenBox box;
    box.kind = kind;
    vkok_vobj_get_outer_rect(dialog, &box.box);
    const auto screen = reinterpret_cast<WINDOW>(vkok_vobj_get_attr(nullptr, VKO_ATTR_SCREEN_WINDOW));
    vkok_vobj_get_client_rect(screen, &box.screen);
    vkov_win_enum_wins(dialog, ReadLine, reinterpret_cast<intptr_t>(&box), 0);
    Seen().push_back(box);
}

// A folder path of about 200 characters under base, of folders named as people name them.
std::string LongFolder(const std::string& base)
{
    std::string path = base;
    for (int i = 1; path.size() < 200; ++i)
        path += "/Shared-Settings-Folder-of-the-Dictionary-Group-" + std::to_string(i);
    return path;
}

class WholeNames : public tavlintest::TavlinFixture {};

TEST_F(WholeNames, EveryCharacterOfALongPathIsDrawnInTheBox)
{
    const std::string deep = LongFolder(itsDir.path());
    struct Case {
        const char* what;
        std::string path;  // the name the box must show whole
        std::function<void()> setUp;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"help: F1 in a working folder where a folder has the help file's name", deep + "/TavlinCD.hlp",
         [&] {
             // The program runs in the deep folder, with its dictionaries.
             fs::create_directories(deep + "/TavlinCD.hlp");
             for (const char* name : {"a.dct", "b.dct", "data"})
                 fs::copy(itsDir.path() + "/" + name, deep + "/" + name, fs::copy_options::recursive);
             fs::current_path(deep);
         },
         [&] {
             vkov_dm_test_push_answer(1, nullptr, 0);  // the user cancels the search for the file
             itsApplication->GetHelp().Get();
         }},
        {"settings: a preferences file linked to a file in a deep folder that is gone", deep + "/Pref.kq",
         [&] {
             fs::remove("Pref.kq");
             fs::create_symlink(deep + "/Pref.kq", "Pref.kq");
         },
         [] {}},
        {"data: choosing a dictionary whose files lie in a deep folder that is gone", deep + "/none.cmp",
         [&] {
             itsDir.write("c.dct", "ref_name=Gamma\nbase_dir=" + deep + "/\nbase_name=none\n"
                                   "search_text=Entry word is...,va\n");
         },
         [&] {
             long position = 2;
             MainRefWin::CmdSelectReference::Send(*MainWindow(), position);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.path.size(), 200u);
        c.setUp();
        Seen().clear();
        vkov_dm_test_set_box_hook(ReadBox, nullptr);
        Start();
        ASSERT_NE(MainWindow(), nullptr);
        c.act();
        vkov_dm_test_set_box_hook(nullptr, nullptr);
        Stop();
        fs::current_path(itsDir.path());

        std::string shown;
        const SeenBox* naming = nullptr;
        for (const SeenBox& box : Seen()) {
            std::string joined;
            for (const DrawnLine& line : box.lines)
                joined += line.text;
            if (joined.find(c.path) != std::string::npos) {
                naming = &box;
                break;
            }
            shown += box.kind + ": " + joined + "\n";
        }
        ASSERT_NE(naming, nullptr) << "no box holds the whole path; shown:\n" << shown;
        for (const DrawnLine& line : naming->lines) {
            SCOPED_TRACE(line.text);
            EXPECT_LT(line.inkRight, line.width - 1) << "ink up to the line's right edge: cut off";
            EXPECT_GE(line.inkRight, line.textWidth - 2) << "the line's text is drawn to its end";
            EXPECT_LE(line.place.right, naming->box.right - naming->box.left) << "inside the box";
        }
        EXPECT_GE(naming->box.left, naming->screen.left);
        EXPECT_GE(naming->box.top, naming->screen.top);
        EXPECT_LE(naming->box.right, naming->screen.right);
        EXPECT_LE(naming->box.bottom, naming->screen.bottom);
    }
}

} // namespace
