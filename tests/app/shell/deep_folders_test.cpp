// The program's files in folders far deeper than a file specification holds (a folder of 260
// characters): for every kind of file the program finds, its path made 300, 1000 and 5000
// characters long (deeper than a path the system takes whole) in the test's own folder, and
// what the user has of it checked: the dictionaries listed, a word found, the preferences
// read and written to disk, a print written beside them, help opened without asking and its
// contents shown from that folder, a missing help topics file and what stands in the help
// file's place named; a help file chosen in such a folder is refused with the reason, naming
// the file. Last, the program started in a folder 5,000 bytes deep finds help beside itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/kq_factory.h"
#include "app/shell/user_info_doc.h"
#include "resources/menu_tags.h"
#include "vkobase/dm.h"

#include "../../../platform/win32/src/help_viewer.h"
#include "../../support/child_process.h"
#include "../../support/deep_folder.h"
#include "../support/tavlin_fixture.h"
#include "win32/kernel.h"

namespace {

namespace fs = std::filesystem;

class DeepFolders : public tavlintest::TavlinFixture {
protected:
    // A folder under the test's folder "deep" whose files' paths (a name of up to 20
    // characters in it) are about length characters long, in folders named as people name
    // them; made and filled through descriptors, so that it may be deeper than a path the
    // system takes whole.
    std::unique_ptr<test_support::DeepFolder> DeepFolder(std::size_t length) const
    {
        auto folder = std::make_unique<test_support::DeepFolder>(itsDir.path(), "deep", length);
        EXPECT_TRUE(folder->made()) << "cannot make a folder " << length << " bytes deep";
        return folder;
    }
    // The dictionaries' descriptions and data in folder, the program working there.
    void WorkIn(const test_support::DeepFolder& folder) const
    {
        for (const char* name : {"a.dct", "b.dct", "data"})
            EXPECT_TRUE(folder.copy_in(itsDir.path() + "/" + name, name)) << name;
        EXPECT_TRUE(folder.enter());
    }
    static void CopyHelpFile(const test_support::DeepFolder& folder)
    {
        for (const char* name : {"TavlinCD.hlp", "TavlinCD.csa"})
            EXPECT_TRUE(folder.copy_in(std::string(TAVLIN_HELP_DIR) + "/" + name, name)) << name;
    }
    // The boxes shown since count boxes had been, one a line.
    static std::string BoxesSince(int count)
    {
        std::string shown;
        for (int i = count; i < vkov_dm_test_count(); ++i)
            shown += std::string(vkov_dm_test_kind(i)) + ": " + vkov_dm_test_text(i) + "\n";
        return shown;
    }
    // Help as F1 opens it; "" when it opened without a box and its contents show from the
    // help file in folder, named whole, else what the user saw.
    std::string HelpOpens(HelpKeeper& keeper, const std::string& folder) const
    {
        const int before = vkov_dm_test_count();
        if (keeper.Get() == nullptr) // a file chooser shown is cancelled
            return "help did not open; shown:\n" + BoxesSince(before);
        if (const std::string shown = BoxesSince(before); !shown.empty())
            return "help opened after:\n" + shown;
        keeper.ShowTopic(kContentsTopic);
        const win32::help::ViewerState viewer = win32::help::viewer_state();
        if (viewer.file != folder + "/TavlinCD.hlp")
            return "the viewer shows " + viewer.file;
        return viewer.page == win32::help::Page::kTopic ? "" : "the viewer says: " + viewer.message;
    }
    static constexpr std::int32_t kContentsTopic = 32006;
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
             WorkIn(*DeepFolder(length));
             Start();
             if (MainWindow() == nullptr)
                 return "no main window";
             const std::vector<std::string> names = ReferenceDocuments().front()->GetReferenceNames();
             return names == std::vector<std::string>{"Alpha", "Beta"} ? "" : "the dictionaries were not listed";
         }},
        {"data files named by their whole path",
         [&](std::size_t length) -> std::string {
             const auto deep = DeepFolder(length);
             for (const auto& file : fs::directory_iterator(itsDir.path() + "/data"))
                 deep->copy_in(file.path().string(), file.path().filename().string());
             // A working folder of its own, whose one description names the deep folder.
             const std::string work = itsDir.path() + "/deep/work";
             fs::create_directories(work);
             std::ofstream(work + "/c.dct")
                 << "ref_name=Gamma\nbase_dir=" + deep->path() +
                        "/\nbase_name=alpha\n"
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
             const auto deep = DeepFolder(length);
             WorkIn(*deep);
             deep->write("Pref.kq", "font_size=18\n");
             Start();
             if (itsApplication->GetPrefs().font_size != 18)
                 return "the preferences were not read";
             auto* user = itsApplication->GetIDData().Get<UserInfoDoc>(KQedAppFactory::kUserDocument);
             user->GetWorkingPrefs() = itsApplication->GetPrefs();
             user->GetWorkingPrefs().font_size = 14;
             if (!user->Apply())
                 return "the save failed: " + user->SaveFailureText();
             return deep->read("Pref.kq").find("font_size=14\n") != std::string::npos
                        ? ""
                        : "the file holds:\n" + deep->read("Pref.kq");
         }},
        {"a print written into the working folder",
         [&](std::size_t length) -> std::string {
             const auto deep = DeepFolder(length);
             WorkIn(*deep);
             Start();
             FrontPage()->SearchFor("dog");
             const int before = vkov_dm_test_count();
             MainWindow()->DoMenuCommand(menutag::kPrintEntry, 0, 0);
             vkok_app_process_pending_events();
             for (const std::string& name : deep->names())
                 if (name.size() > 4 && name.substr(name.size() - 4) == ".pdf" &&
                     !deep->read(name).empty())
                     return "";
             return "no print beside the dictionaries; shown:\n" + BoxesSince(before);
         }},
        {"help in the working folder",
         [&](std::size_t length) -> std::string {
             const auto deep = DeepFolder(length);
             WorkIn(*deep);
             CopyHelpFile(*deep);
             Start();
             return HelpOpens(itsApplication->GetHelp(), deep->path());
         }},
        {"a folder in the help file's place in the working folder",
         [&](std::size_t length) -> std::string {
             const auto deep = DeepFolder(length);
             WorkIn(*deep);
             mkdirat(deep->fd(), "TavlinCD.hlp", 0700);
             Start();
             HelpKeeper keeper(itsDir.path() + "/nowhere");
             const int before = vkov_dm_test_count();
             keeper.Get();
             // The user learns what stands there, named whole, before the file chooser.
             const std::string shown = BoxesSince(before);
             return shown.find(deep->path() + "/TavlinCD.hlp: a folder, not a help file") !=
                            std::string::npos
                        ? ""
                        : "not told what stands there; shown:\n" + shown;
         }},
        {"help beside the program without its topics file",
         [&](std::size_t length) -> std::string {
             const auto program = DeepFolder(length);
             CopyHelpFile(*program);
             unlinkat(program->fd(), "TavlinCD.csa", 0);
             Start();
             HelpKeeper keeper(program->path());
             const int before = vkov_dm_test_count();
             keeper.Get();
             // The user learns which file is missing, named whole.
             const std::string shown = BoxesSince(before);
             return shown.find("The help topics file " + program->path() +
                               "/TavlinCD.csa is missing") != std::string::npos
                        ? ""
                        : "not told which file is missing; shown:\n" + shown;
         }},
        {"help beside the program",
         [&](std::size_t length) -> std::string {
             const auto program = DeepFolder(length);
             CopyHelpFile(*program);
             Start();
             HelpKeeper keeper(program->path());
             return HelpOpens(keeper, program->path());
         }},
        {"a help file chosen in the file chooser",
         [&](std::size_t length) -> std::string {
             const auto deep = DeepFolder(length);
             CopyHelpFile(*deep);
             Start();
             HelpKeeper keeper(itsDir.path() + "/nowhere");
             const int before = vkov_dm_test_count();
             vkov_dm_test_push_answer(2, (deep->path() + "/TavlinCD.hlp").c_str(), 0);
             if (keeper.Get() != nullptr)
                 return "";
             // Not taken: the user learns why, with the file named whole.
             const std::string shown = BoxesSince(before);
             return shown.find("warning: The file " + deep->path() +
                               "/TavlinCD.hlp cannot be taken: its folder takes") !=
                            std::string::npos
                        ? ""
                        : "not taken, and not told why; shown:\n" + shown;
         }},
    };
    for (const std::size_t length : {std::size_t{300}, std::size_t{1000}, std::size_t{5000}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(length) + " characters");
            EXPECT_EQ(c.run(length), "");
            Stop();
            fs::current_path(itsDir.path());
            fs::remove_all(itsDir.path() + "/deep");
        }
    }
}

// A program in a folder deeper than any path the system tells (5,000 bytes) is started by a
// name relative to a folder on its way. This test program is linked into such a folder with
// the help files, started from a folder 3,000 bytes deep (a working folder that the test
// framework can still name), and, working in a folder of its own, finds help beside itself as
// F1 does. Started by a symbolic link to it in a folder of its own, it never takes the link's
// folder for its own.
TEST_F(DeepFolders, HelpIsFoundBesideAProgramInAFolderDeeperThanASystemPath)
{
    if (const char* folder = std::getenv("VKO_DEEP_PROGRAM_FOLDER")) {
        if (std::getenv("VKO_DEEP_PROGRAM_BY_LINK") != nullptr) {
            std::string path(8192, '\0');
            path.resize(GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size())));
            EXPECT_TRUE(path.empty() || path == std::string(folder) + "/program")
                << "the program's path is " << path.size() << " bytes, ending "
                << path.substr(path.size() - std::min<std::size_t>(path.size(), 30));
            return;
        }
        // The run in the deep folder.
        Start();
        HelpKeeper keeper;
        EXPECT_EQ(HelpOpens(keeper, folder), "");
        return;
    }
    const auto start = DeepFolder(3000);
    const test_support::DeepFolder program(start->path(), "program", 5000);
    ASSERT_TRUE(program.made());
    CopyHelpFile(program);
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    if (linkat(AT_FDCWD, self, program.fd(), "program", 0) != 0) {
        ASSERT_TRUE(program.copy_in(self, "program"));
        ASSERT_EQ(fchmodat(program.fd(), "program", 0700, 0), 0);
    }
    // The folder as the system names it, its links followed.
    const std::string folder =
        fs::canonical(itsDir.path()).string() + program.path().substr(itsDir.path().size());
    ASSERT_EQ(mkdirat(program.fd(), "by-link", 0700), 0);
    const int byLink = openat(program.fd(), "by-link", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(byLink, 0);
    ASSERT_EQ(symlinkat("../program", byLink, "program"), 0);
    close(byLink);
    const std::string name = "." + program.path().substr(start->path().size()) + "/program";
    for (const bool started_by_link : {false, true}) {
        SCOPED_TRACE(started_by_link ? "started by a link" : "started by its name");
        const pid_t child = fork();
        if (child == 0) {
            setenv("VKO_DEEP_PROGRAM_FOLDER", folder.c_str(), 1);
            if (started_by_link)
                setenv("VKO_DEEP_PROGRAM_BY_LINK", "1", 1);
            const std::string started =
                started_by_link ? name.substr(0, name.size() - 8) + "/by-link/program" : name;
            if (start->enter())
                execl(started.c_str(), "program",
                      "--gtest_filter=DeepFolders."
                      "HelpIsFoundBesideAProgramInAFolderDeeperThanASystemPath",
                      static_cast<char*>(nullptr));
            _exit(127);
        }
        EXPECT_EQ(test_support::ExitStatusOf(child), 0);
    }
}

} // namespace
