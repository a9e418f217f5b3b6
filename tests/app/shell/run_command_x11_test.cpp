// run_command_x11_test.cpp: the source tree's run command (./run) as a user without a display
// runs it. The script itself, copied into a folder of the test's own laid out as the source
// tree with its release build made: the program (this build's, by another name) and a demo
// folder with a small dictionary. Its build steps find nothing to do: stand-ins of the
// dependencies' installer and of cmake that end at once, so that nothing outside the test's
// folder is built, installed or written. The script starts its own Xvfb.
// - A word the dictionary lacks: the run ends by itself with status 1, says what the box would
//   have said and where the picture is, and leaves nothing running (no program on a box, no X
//   server).
// - A word the dictionary has: status 0, and its entry in the picture.
// - --help and --version: the program's texts and status 0, with no look-up and no picture.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/dictwriter/data_writer.h"
#include "tools/dictwriter/dictwriter.h"

// Last: it includes Xlib, whose macros (None, Bool, Status) would break the headers above.
#include "tests/support/program_as_user.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;

constexpr double kWait = 60; // seconds, scaled, for each run to end

// A script that does nothing, successfully.
constexpr char kNothingToDo[] = "#!/bin/sh\nexit 0\n";

void WriteScript(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all);
}

// The processes of the test's child group other than its watchdog: what the runs started and
// left running (zombies aside), each as "ID (NAME)".
std::vector<std::string> LeftRunning()
{
    std::vector<std::string> left;
    const pid_t group = vkotest::child_group();
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return {"/proc cannot be read"};
    while (const dirent* entry = readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos || std::stoi(name) == group)
            continue;
        const std::string stat = ReadFile("/proc/" + name + "/stat");
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos || end + 2 >= stat.size())
            continue;
        // After the name: state, parent, process group.
        char state = 0;
        int parent = 0, pgrp = 0;
        if (std::sscanf(stat.c_str() + end + 2, "%c %d %d", &state, &parent, &pgrp) == 3 &&
            pgrp == group && state != 'Z' && state != 'X')
            left.push_back(stat.substr(0, end + 1));
    }
    closedir(proc);
    return left;
}

// Waits until the runs have left nothing running; true when they have. What is left after the
// wait is ended, asked first (an X server removes its lock file), so that a run that hung
// holds neither the next one nor the test.
bool NothingLeftRunning(double seconds, std::vector<std::string>* left)
{
    if (vkotest::wait_until([&] { return (*left = LeftRunning()).empty(); }, seconds))
        return true;
    for (const int signal : {SIGTERM, SIGKILL}) {
        for (const std::string& process : LeftRunning())
            kill(std::stoi(process), signal);
        if (vkotest::wait_until([] { return LeftRunning().empty(); }, 5))
            break;
    }
    return false;
}

class RunCommandX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (vkotest::find_xvfb().empty())
            GTEST_SKIP() << "Xvfb is not installed";
        itsRoot = fs::canonical(itsScratch.path());
        fs::copy_file(TAVLIN_SOURCE_DIR "/run", itsRoot / "run");
        fs::permissions(itsRoot / "run", fs::perms::owner_all);
        WriteScript(itsRoot / "scripts/install-deps", kNothingToDo);
        WriteScript(itsRoot / "bin/cmake", kNothingToDo);
        const fs::path program = itsRoot / "build/release/app/TavlinCD";
        fs::create_directories(program.parent_path());
        std::error_code error;
        fs::create_hard_link(TAVLIN_PROGRAM, program, error);
        if (error)
            fs::copy_file(TAVLIN_PROGRAM, program);
        // The demo folder: the descriptions the program reads from its working folder.
        const fs::path demo = itsRoot / "build/release/demo";
        dictwriter::DictionarySource source;
        for (const auto& [word, text] :
             {std::pair<std::string, std::string>{"cat", "a small domestic animal that purrs"},
              {"dog", "a domestic animal that barks"}}) {
            dictwriter::SourceEntry entry;
            entry.head_word = word;
            entry.fields = dictwriter::encode_field_stream({{0xA3, word}, {0xEC, text}});
            entry.terms.push_back({"va", word});
            source.entries.push_back(entry);
        }
        fs::create_directories(demo / "data");
        std::string written;
        ASSERT_TRUE(dictwriter::write_dictionary(source, (demo / "data/words").string(), nullptr,
                                                 &written))
            << written;
        std::ofstream(demo / "demo.dct")
            << "ref_name=Demo\nbase_dir=data/\nbase_name=words\n"
               "search_text=Entry word is...,va\nmain_entry=Entry:,N\ntext_entry=Senses:,N\n";
        fs::create_directories(itsRoot / "home");
        fs::create_directories(itsRoot / "system");
    }

    // Runs ./run with args, without a display, as a user of the source tree runs it: its exit
    // status (-1 when it had to be stopped), its output in *told.
    int Run(const std::vector<std::string>& args, std::string* told) const
    {
        const fs::path log = itsRoot / "run.log";
        test_support::UserStart start{{(itsRoot / "run").string()},
                                      itsRoot / "home",
                                      log,
                                      {{"DISPLAY", test_support::kUnset},
                                       {"PATH", (itsRoot / "bin").string() + ":" + getenv("PATH")},
                                       {"HOME", (itsRoot / "home").string()},
                                       {"XDG_DATA_HOME", test_support::kUnset},
                                       {"XDG_DATA_DIRS", (itsRoot / "system").string()},
                                       {"TAVLINCD_WORKING_FOLDER", test_support::kUnset}},
                                      {}};
        start.argv.insert(start.argv.end(), args.begin(), args.end());
        const int status = vkotest::wait_for(test_support::StartAsUser(start), kWait);
        *told = ReadFile(log);
        return status;
    }

    fs::path Picture() const { return itsRoot / "build/release/tavlincd.png"; }

    test_support::ScratchDir itsScratch{"vko_run_"};
    fs::path itsRoot;
};

TEST_F(RunCommandX11, WithoutADisplayALookUpEndsByItselfWithTheLookUpsStatus)
{
    struct Case {
        std::string word;
        int status;
        std::vector<std::string> told;  // lines of the output
        bool entryShown;
    };
    const Case cases[] = {
        {"qwertyzz", 1,
         {"No Entries Found!",
          "TavlinCD: no entry of \"qwertyzz\" was found; the main window is in " +
              Picture().string()},
         false},
        {"cat", 0,
         {"TavlinCD: the main window after looking up \"cat\" is in " + Picture().string()},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        fs::remove(Picture());
        std::string told;
        EXPECT_EQ(Run({c.word}, &told), c.status) << told;
        for (const std::string& line : c.told)
            EXPECT_NE(told.find(line + "\n"), std::string::npos) << line << " not in:\n" << told;
        const double ink = test_support::DarkShare(Picture(), 0.5, 1.0);
        if (c.entryShown)
            EXPECT_GT(ink, 0.005) << "the entry is not in the picture";
        else
            EXPECT_GE(ink, 0.0) << "no picture was written";
        // The program and the script's X server are gone with the run.
        std::vector<std::string> left;
        EXPECT_TRUE(NothingLeftRunning(kWait, &left)) << ::testing::PrintToString(left);
    }
}

TEST_F(RunCommandX11, HelpAndVersionPrintTheProgramsTextsWithoutALookUp)
{
    struct Case {
        const char* option;
        const char* told;  // the output's beginning
    };
    const Case cases[] = {
        {"--help", "Usage: tavlincd [WORD]\n"},
        {"--version", "TavlinCD "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        std::string told;
        EXPECT_EQ(Run({c.option}, &told), 0) << told;
        EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
        EXPECT_FALSE(fs::exists(Picture()));
        std::vector<std::string> left;
        EXPECT_TRUE(NothingLeftRunning(0, &left)) << ::testing::PrintToString(left);
    }
}

} // namespace
