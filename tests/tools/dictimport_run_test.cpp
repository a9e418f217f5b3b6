// Tests of the dictimport program as its callers run it: its status lines and exit status,
// the files it leaves, and a conversion killed half-way, which leaves nothing half-made in
// the folder and is done whole by the next run.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tools/dictimport/import_run.h"
#include "tools/importfixture/fixture_writer.h"

#include "../platform/vkobase/test_deadline.h"
#include "../support/file_size_limit.h"
#include "../support/temp_dir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

class TempDir : public test_support::TempDir {
public:
    TempDir() : test_support::TempDir("vko_dictimport_") {}
    std::string file(const std::string& name) const { return path() + "/" + name; }
};

struct ProgramRun {
    int status = -1;
    std::vector<std::string> lines; // the status lines
    std::string out;
};

// Starts the program with its status lines on fd 3 (a pipe whose read end *status_read
// gets) and its standard output in out_file.
pid_t start(const std::vector<std::string>& args, const std::string& out_file, int* status_read)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may be fd 3 itself.
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> all = {DICTIMPORT_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Pronunciations are not what these tests check: espeak-ng stays off.
    std::vector<std::string> env = {"DICTIMPORT_NO_SPEECH=1"};
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    *status_read = pipe_fds[0];
    return child;
}

std::string read_all(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

ProgramRun run(const std::vector<std::string>& args, const std::string& out_file)
{
    ProgramRun result;
    int status_fd = -1;
    const pid_t child = start(args, out_file, &status_fd);
    if (child < 0)
        return result;
    result.lines = split_lines(read_all(status_fd));
    close(status_fd);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(out_file);
    std::stringstream text;
    text << out.rdbuf();
    result.out = text.str();
    return result;
}

std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(folder, code))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool holds_partial(const std::string& folder)
{
    for (const std::string& name : names_in(folder))
        if (name.find(".partial-") != std::string::npos)
            return true;
    return false;
}

TEST(DictimportProgram, TellsEachDictionaryAndEndsWithItsStatus)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    const std::string into = dir.file("converted");
    const ProgramRun result =
        run({"--into", into, "--status-fd", "3", dir.file("dictd/fixture.index"),
             dir.file("damaged/bad-line/fixture.index")},
            dir.file("out.txt"));
    EXPECT_EQ(result.status, 1) << "one failed, the other converted";
    ASSERT_GE(result.lines.size(), 4u);
    EXPECT_EQ(result.lines.front(), "begin\tfixture\t" + dir.file("dictd/fixture.index"));
    EXPECT_EQ(result.lines.back(), "end");
    const std::string real = fs::canonical(into).string();
    bool done = false, failed = false, progress = false, midway = false;
    for (const std::string& line : result.lines) {
        done = done || line == "done\tfixture\t" + real + "/fixture";
        if (line.rfind("progress\tfixture\t", 0) == 0) {
            progress = true;
            // A stage done in a moment still moves the bar: not only its first and last line.
            const unsigned long value = std::stoul(line.substr(std::strlen("progress\tfixture\t")));
            midway = midway || (value >= 500 && value < 1000);
        }
        failed =
            failed || line.rfind("failed\tfixture\t" + dir.file("damaged/bad-line/fixture.index") +
                                     "\t" + dir.file("damaged/bad-line/fixture.index") + " line 2:",
                                 0) == 0;
    }
    EXPECT_TRUE(done && progress && failed) << result.out;
    EXPECT_TRUE(midway) << "the bar stood still from the first step to the end";
    EXPECT_NE(result.out.find("Converted: Fixture Dictionary of TavlinCD"), std::string::npos);
    EXPECT_NE(result.out.find("Failed: fixture"), std::string::npos);

    EXPECT_EQ(names_in(into + "/fixture"),
              (std::vector<std::string>{"fixture.cmp", "fixture.dct", "fixture.ndx", "source.txt",
                                        "summary.txt"}));
    std::ifstream dct(into + "/fixture/fixture.dct");
    std::stringstream description;
    description << dct.rdbuf();
    EXPECT_NE(description.str().find("\nbase_dir=" + real + "/fixture/\n"), std::string::npos);
    std::ifstream record_file(into + "/fixture/source.txt");
    std::stringstream record;
    record << record_file.rdbuf();
    const std::vector<std::string> lines = split_lines(record.str());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "converter=" + std::to_string(dictimport::kConverterVersion));
    EXPECT_EQ(lines[1], "source=" + dir.file("dictd/fixture.index"));
    const std::string dz = dir.file("dictd/fixture.dict.dz");
    EXPECT_EQ(lines[3].rfind("file=" + dz + ":" + std::to_string(fs::file_size(dz)) + ":", 0), 0u)
        << lines[3];
}

TEST(DictimportProgram, UsageErrorsHelpAndVersion)
{
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* printed;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: dictimport --into DIR"},
        {{"--version"}, 0, "dictimport (TavlinCD)"},
        {{"--into", dir.file("x")}, 2, ""},
        {{dir.path()}, 2, ""},
        {{"--into", dir.file("x"), "--status-fd", "no", dir.path()}, 2, ""},
        {{"--bogus", dir.path()}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProgramRun result = run(c.args, dir.file("out.txt"));
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.out.find(c.printed), std::string::npos);
    }
}

TEST(DictimportProgram, AFullDiskIsToldAndLeavesNothingHalfMade)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    const std::string into = dir.file("converted");
    // Files stop at 4 KiB: the index cannot be written whole.
    const int status = test_support::WithFileSizeLimit(4096, [&] {
        return run({"--into", into, dir.file("dictd/fixture.index")}, dir.file("out.txt")).status;
    });
    EXPECT_EQ(status, 1);
    std::ifstream out_file(dir.file("out.txt"));
    std::stringstream out;
    out << out_file.rdbuf();
    EXPECT_NE(out.str().find("Failed: fixture"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("cannot write"), std::string::npos) << out.str();
    EXPECT_EQ(names_in(into), (std::vector<std::string>{".lock"})) << "nothing half-made";
}

TEST(DictimportProgram, AConversionKilledHalfWayLeavesNothingHalfMadeAndIsDoneAgain)
{
    TempDir dir;
    // Big enough that its conversion is still going on when the test sees it begin.
    importfixture::DictdDatabase db;
    for (int i = 0; i < 40000; ++i) {
        db.bodies.push_back("word" + std::to_string(i) + "\n   The text of word number " +
                            std::to_string(i) + ", with a few words to index.\n");
        db.lines.emplace_back("word" + std::to_string(i), i);
    }
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "many", db, 4096));
    const std::string into = dir.file("converted");

    // An older conversion is in place: the new one replaces it only when whole.
    ASSERT_EQ(run({"--into", into, dir.file("src/many.index")}, dir.file("out.txt")).status, 0);
    const auto older = fs::last_write_time(into + "/many/source.txt");

    int status_fd = -1;
    const pid_t child =
        start({"--into", into, dir.file("src/many.index")}, dir.file("out2.txt"), &status_fd);
    ASSERT_GT(child, 0);
    // Killed while its folder is half-made.
    ASSERT_TRUE(vkotest::wait_until([&] { return holds_partial(into); }, 60, 1));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(status_fd);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the conversion ended before it was killed";
    EXPECT_TRUE(holds_partial(into));
    EXPECT_EQ(fs::last_write_time(into + "/many/source.txt"), older)
        << "the older conversion stays whole and in place";

    const ProgramRun again =
        run({"--into", into, dir.file("src/many.index")}, dir.file("out3.txt"));
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_FALSE(holds_partial(into)) << "the half-made folder is gone";
    EXPECT_EQ(names_in(into), (std::vector<std::string>{".lock", "many"}));
    EXPECT_EQ(names_in(into + "/many"),
              (std::vector<std::string>{"many.cmp", "many.dct", "many.ndx", "source.txt",
                                        "summary.txt"}));
    EXPECT_NE(fs::last_write_time(into + "/many/source.txt"), older) << "converted again";
}

TEST(DictimportProgram, WhatCannotBeDoneIsToldAndFailsTheRun)
{
    struct Case {
        const char* why;
        std::string into;                         // under the test's folder
        std::function<void(const TempDir&)> put;  // what stands there first
        std::string source;                       // under the test's folder
        std::string name;                         // the failed line's
        std::string told;                         // in it
        std::vector<std::string> left;            // in the folder, after
    };
    const std::vector<Case> cases = {
        {"the folder's place holds a file of the dictionary's name", "converted",
         [](const TempDir& d) {
             fs::create_directories(d.file("converted"));
             d.write("converted/fixture", "the user's own file\n");
         },
         "dictd/fixture.index", "fixture", "/converted/fixture: cannot be put in place",
         {".lock", "fixture"}},
        {"the folder's path holds '='", "a=b", [](const TempDir&) {}, "dictd/fixture.index",
         "fixture", "a description cannot name a folder whose path holds ',' or '='", {".lock"}},
        {"the source is not there, in a folder whose name holds a line end", "converted",
         [](const TempDir&) {}, "new\nline/nothing.index", "nothing", "is missing", {".lock"}},
        {"the folder cannot be made", "file/converted",
         [](const TempDir& d) { d.write("file", "a file\n"); }, "dictd/fixture.index", "fixture",
         "cannot be made a folder", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        std::string error;
        ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
        c.put(dir);
        const ProgramRun result = run({"--into", dir.file(c.into), "--status-fd", "3",
                                       dir.file(c.source)},
                                      dir.file("out.txt"));
        EXPECT_EQ(result.status, 1) << result.out;
        bool told = false;
        for (const std::string& line : result.lines) {
            told = told || (line.rfind("failed\t" + c.name + "\t", 0) == 0 &&
                            line.find(c.told) != std::string::npos);
            const std::string kind = line.substr(0, line.find('\t'));
            EXPECT_TRUE(kind == "begin" || kind == "progress" || kind == "done" ||
                        kind == "failed" || kind == "end")
                << "a status line of no kind: " << line;
        }
        EXPECT_TRUE(told) << ::testing::PrintToString(result.lines);
        EXPECT_NE(result.out.find("Failed: "), std::string::npos) << result.out;
        EXPECT_EQ(names_in(dir.file(c.into)), c.left);
    }
}

// The exit codes of a child that could not set itself up.
constexpr int kNoNamespace = 120;
constexpr int kNoMount = 121;

// Converts the fixture into a folder in memory that holds at most inodes files and folders,
// in a child with mounts of its own: its status, and in *said the status lines and what the
// folder holds after, one a line.
int ConvertIntoFullFolder(const TempDir& dir, int inodes, std::string* said)
{
    const std::string into = dir.file("converted");
    fs::create_directories(into);
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(kNoNamespace);
        const std::string options = "nr_inodes=" + std::to_string(inodes);
        if (mount("tmpfs", into.c_str(), "tmpfs", 0, options.c_str()) != 0)
            _exit(kNoMount);
        const ProgramRun result = run({"--into", into, "--status-fd", "3",
                                       dir.file("dictd/fixture.index")},
                                      dir.file("out.txt"));
        std::string text;
        for (const std::string& line : result.lines)
            text += line + "\n";
        text += "folder:";
        for (const std::string& name : names_in(into))
            text += " " + name;
        text += "\nout:" + result.out;
        dir.write("said.txt", text);
        _exit(result.status);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    *said = dir.read("said.txt");
    return WEXITSTATUS(status);
}

TEST(DictimportProgram, AFileThatCannotBeWrittenIsToldAndLeavesNothingHalfMade)
{
    // The folder holds one more file each round: every file of the dictionary is in turn
    // the one that cannot be made, until the conversion has room for all.
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    std::set<std::string> told;
    int status = 1;
    for (int inodes = 3; inodes < 30 && status != 0; ++inodes) {
        SCOPED_TRACE(inodes);
        std::string said;
        status = ConvertIntoFullFolder(dir, inodes, &said);
        if (status == kNoNamespace || status == kNoMount)
            GTEST_SKIP() << "no folder in memory may be mounted here";
        if (status == 0) {
            EXPECT_NE(said.find("\ndone\tfixture\t"), std::string::npos) << said;
            break;
        }
        EXPECT_EQ(status, 1) << said;
        EXPECT_NE(said.find("folder: .lock\n"), std::string::npos) << "nothing half-made: " << said;
        EXPECT_NE(said.find("Failed: fixture"), std::string::npos) << said;
        const std::size_t failed = said.find("\nfailed\tfixture\t");
        ASSERT_NE(failed, std::string::npos) << said;
        const std::string line = said.substr(failed + 1, said.find('\n', failed + 1) - failed - 1);
        for (const char* file : {"fixture.cmp", "fixture.ndx", "fixture.dct", "summary.txt",
                                 "source.txt"})
            if (line.find(std::string("/") + file) != std::string::npos)
                told.insert(file);
    }
    EXPECT_EQ(status, 0) << "converted once there was room";
    EXPECT_EQ(told, (std::set<std::string>{"fixture.cmp", "fixture.ndx", "fixture.dct",
                                           "summary.txt", "source.txt"}));
}

TEST(DictimportProgram, TwoConversionsIntoOneFolderAtOnceBothEndWhole)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(importfixture::write_all(dir.path(), &error)) << error;
    // Big enough that its conversion is still going on when the second one starts.
    importfixture::DictdDatabase db;
    for (int i = 0; i < 40000; ++i) {
        db.bodies.push_back("word" + std::to_string(i) + "\n   The text of word number " +
                            std::to_string(i) + ", with a few words to index.\n");
        db.lines.emplace_back("word" + std::to_string(i), i);
    }
    ASSERT_TRUE(importfixture::write_dictd(dir.file("src"), "many", db, 4096));
    const std::string into = dir.file("converted");
    int status_fd = -1;
    const pid_t first =
        start({"--into", into, dir.file("src/many.index")}, dir.file("out1.txt"), &status_fd);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(vkotest::wait_until([&] { return holds_partial(into); }, 60, 1));
    const ProgramRun second =
        run({"--into", into, dir.file("dictd/fixture.index")}, dir.file("out2.txt"));
    read_all(status_fd);
    close(status_fd);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    std::ifstream out_file(dir.file("out1.txt"));
    std::stringstream out;
    out << out_file.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.str();
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(names_in(into), (std::vector<std::string>{".lock", "fixture", "many"}));
    EXPECT_EQ(names_in(into + "/many"),
              (std::vector<std::string>{"many.cmp", "many.dct", "many.ndx", "source.txt",
                                        "summary.txt"}));
}

} // namespace
