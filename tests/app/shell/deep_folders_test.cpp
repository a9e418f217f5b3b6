// The program's files in folders far deeper than a file specification holds (a folder of 260
// characters): for every kind of file the program finds, its path made 300 and 1000
// characters long in the test's own folder, and what the user has of it checked: the
// dictionaries listed, a word found, the preferences read and written to disk, a print
// written beside them, and help opened without asking; a help file chosen in such a folder is
// refused with the reason, naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/kq_factory.h"
#include "app/shell/user_info_doc.h"
#include "resources/menu_tags.h"
#include "vkobase/dm.h"

#include "../support/tavlin_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DeepFolders : public tavlintest::TavlinFixture {
protected:
    // A folder under the test's folder "deep" whose files' paths (a name of up to 20
    // characters in it) are about length characters long, in folders named as people name
    // them.
    std::string DeepFolder(std::size_t length) const
    {
        std::string path = itsDir.path() + "/deep";
        for (int i = 1; path.size() + 20 < length; ++i) {
            std::string part = "/Dictionaries-of-the-Shared-Reading-Group-" + std::to_string(i);
            if (path.size() + part.size() + 20 > length)
                part.resize(length - 20 - path.size());
            path += part;
        }
        fs::create_directories(path);
        return path;
    }
    // The dictionaries' descriptions and data in folder, the program working there.
    void WorkIn(const std::string& folder) const
    {
        for (const char* name : {"a.dct", "b.dct", "data"})
            fs::copy(itsDir.path() + "/" + name, folder + "/" + name, fs::copy_options::recursive);
        fs::current_path(folder);
    }
    static void CopyHelpFile(const std::string& folder)
    {
        for (const char* name : {"TavlinCD.hlp", "TavlinCD.csa"})
            fs::copy_file(std::string(TAVLIN_HELP_DIR) + "/" + name, folder + "/" + name);
    }
    // The boxes shown since count boxes had been, one a line.
    static std::string BoxesSince(int count)
    {
        std::string shown;
        for (int i = count; i < vkov_dm_test_count(); ++i)
            shown += std::string(vkov_dm_test_kind(i)) + ": " + vkov_dm_test_text(i) + "\n";
        return shown;
    }
    // Help as F1 opens it; "" when it opened without a box, else what the user saw.
    std::string HelpOpens(HelpKeeper& keeper) const
    {
        const int before = vkov_dm_test_count();
        if (keeper.Get() == nullptr) // a file chooser shown is cancelled
            return "help did not open; shown:\n" + BoxesSince(before);
        const std::string shown = BoxesSince(before);
        return shown.empty() ? "" : "help opened after:\n" + shown;
    }
};

TEST_F(DeepFolders, EveryFileTheProgramFindsIsFoundInADeepFolder)
{
    struct Case {
        const char* kind;
        // Sets the files up for a path of length characters and runs the program's step;
        // "" when the user got what the file holds, else what went wrong.
        std::function<std::string(std::size_t length)> run;
    };
    const Case cases[] = {
        {"descriptions in the working folder",
         [&](std::size_t length) -> std::string {
             WorkIn(DeepFolder(length));
             Start();
             if (MainWindow() == nullptr)
                 return "no main window";
             const std::vector<std::string> names = ReferenceDocuments().front()->GetReferenceNames();
             return names == std::vector<std::string>{"Alpha", "Beta"} ? "" : "the dictionaries were not listed";
         }},
        {"data files named by their whole path",
         [&](std::size_t length) -> std::string {
             const std::string deep = DeepFolder(length);
             fs::copy(itsDir.path() + "/data", deep, fs::copy_options::recursive);
             // A working folder of its own, whose one description names the deep folder.
             const std::string work = itsDir.path() + "/deep/work";
             fs::create_directories(work);
             std::ofstream(work + "/c.dct") << "ref_name=Gamma\nbase_dir=" + deep + "/\nbase_name=alpha\n"
                                               "search_text=Entry word is...,va\nmain_entry=Entry:,N\n";
             fs::current_path(work);
             Start();
             if (MainWindow() == nullptr)
                 return "no main window";
             FrontPage()->SearchFor("dog");
             const std::vector<std::string> lines = Lines();
             return std::find(lines.begin(), lines.end(), "dog") != lines.end() ? "" : "dog was not found";
         }},
        {"preferences in the working folder, read and saved",
         [&](std::size_t length) -> std::string {
             const std::string deep = DeepFolder(length);
             WorkIn(deep);
             std::ofstream(deep + "/Pref.kq") << "font_size=18\n";
             Start();
             if (itsApplication->GetPrefs().font_size != 18)
                 return "the preferences were not read";
             auto* user = itsApplication->GetIDData().Get<UserInfoDoc>(KQedAppFactory::kUserDocument);
             user->GetWorkingPrefs() = itsApplication->GetPrefs();
             user->GetWorkingPrefs().font_size = 14;
             if (!user->Apply())
                 return "the save failed: " + user->SaveFailureText();
             return Read(deep + "/Pref.kq").find("font_size=14\n") != std::string::npos
                        ? ""
                        : "the file holds:\n" + Read(deep + "/Pref.kq");
         }},
        {"a print written into the working folder",
         [&](std::size_t length) -> std::string {
             const std::string deep = DeepFolder(length);
             WorkIn(deep);
             Start();
             FrontPage()->SearchFor("dog");
             const int before = vkov_dm_test_count();
             MainWindow()->DoMenuCommand(menutag::kPrintEntry, 0, 0);
             vkok_app_process_pending_events();
             for (const auto& file : fs::directory_iterator(deep))
                 if (file.path().extension() == ".pdf" && fs::file_size(file.path()) > 0)
                     return "";
             return "no print beside the dictionaries; shown:\n" + BoxesSince(before);
         }},
        {"help in the working folder",
         [&](std::size_t length) -> std::string {
             const std::string deep = DeepFolder(length);
             WorkIn(deep);
             CopyHelpFile(deep);
             Start();
             return HelpOpens(itsApplication->GetHelp());
         }},
        {"help beside the program",
         [&](std::size_t length) -> std::string {
             const std::string program = DeepFolder(length);
             CopyHelpFile(program);
             Start();
             HelpKeeper keeper(program);
             return HelpOpens(keeper);
         }},
        {"a help file chosen in the file chooser",
         [&](std::size_t length) -> std::string {
             const std::string deep = DeepFolder(length);
             CopyHelpFile(deep);
             Start();
             HelpKeeper keeper(itsDir.path() + "/nowhere");
             const int before = vkov_dm_test_count();
             vkov_dm_test_push_answer(2, (deep + "/TavlinCD.hlp").c_str(), 0);
             if (keeper.Get() != nullptr)
                 return "";
             // Not taken: the user learns why, with the file named whole.
             const std::string shown = BoxesSince(before);
             return shown.find("warning: The file " + deep + "/TavlinCD.hlp cannot be taken: its folder takes") !=
                            std::string::npos
                        ? ""
                        : "not taken, and not told why; shown:\n" + shown;
         }},
    };
    for (const std::size_t length : {std::size_t{300}, std::size_t{1000}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(length) + " characters");
            EXPECT_EQ(c.run(length), "");
            Stop();
            fs::current_path(itsDir.path());
            fs::remove_all(itsDir.path() + "/deep");
            ReleaseEngineBuffers();
        }
    }
}

} // namespace
