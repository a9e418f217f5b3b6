// Tests of a settings file mounted over its name, as a container shares a single file: no
// rename may replace it, so a save writes it in place. The saves go through, a disk too full
// for the new text leaves the old one, and a save killed before any of its system calls
// leaves the old or the new settings, or a copy from which the next start finishes the
// write. Each mount is made in a child process's own mount namespace, so it never shows
// outside the test and goes with the child.
#include "app/settings/file_replace.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/settings/prefs.h"
#include "app/settings/settings_files.h"

#include "../../support/child_process.h"
#include "../../support/temp_dir.h"
#include "../support/mounted_file.h"

namespace {

using tavlintest::kNoMount;
using tavlintest::MountOver;
using tavlintest::WithMountedFile;
using test_support::TempDir;

// The folder of the name, with the file it holds under the mount, and the shared folder with
// the file mounted over it.
struct MountedSettings {
    TempDir work;
    TempDir shared;
    std::string name;
    std::string file;
    explicit MountedSettings(const std::string& old, const std::string& fileName = "settings.kq")
        : name(work.path() + "/" + fileName), file(shared.path() + "/" + fileName)
    {
        work.write(fileName, "the file under the mount\n");
        shared.write(fileName, old);
        EXPECT_EQ(chmod(file.c_str(), 0640), 0);
    }
};

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(FileInPlace, AFileMountedOverItsNameIsWrittenInPlace)
{
    const std::string old = "the old settings, of middling length\n";
    for (const std::string& text : {std::string("short\n"), std::string(3000, 'L') + "\n"}) {
        SCOPED_TRACE(text.size());
        MountedSettings files(old);
        const int status = WithMountedFile(files.file, files.name, [&] {
            // The mount is what the user has: no rename may replace the name.
            const std::string other = files.work.path() + "/other";
            std::fclose(std::fopen(other.c_str(), "w"));
            if (std::rename(other.c_str(), files.name.c_str()) == 0 || (errno != EBUSY && errno != EXDEV))
                return 10;
            std::remove(other.c_str());
            std::string why = "untouched";
            std::string note = "untouched";
            return ReplaceFileContents(files.name, text, &why, &note) == 1 && why.empty() && note.empty() ? 0 : 1;
        });
        SKIP_WITHOUT_MOUNTS(status);
        EXPECT_EQ(status, 0) << "10: a rename could replace the name; 1: the save failed or told something";
        EXPECT_EQ(files.shared.read("settings.kq"), text);
        EXPECT_EQ(ModeOf(files.file), 0640u);
        EXPECT_EQ(files.work.read("settings.kq"), "the file under the mount\n");
        EXPECT_EQ(files.work.names(), std::vector<std::string>{"settings.kq"}) << "no copy or temporary left";
        EXPECT_EQ(files.shared.names(), std::vector<std::string>{"settings.kq"});
    }
}

TEST(FileInPlace, AWriteInPlaceThatFindsNoRoomPutsTheOldTextBackAndSaysWhy)
{
    const std::string old(4096, 'o');
    MountedSettings files(old);
    const int status = WithMountedFile(files.file, files.name, [&] {
        // The shared file on a small disk of its own, which the new text does not fit.
        if (mount("tmpfs", files.shared.path().c_str(), "tmpfs", 0, "size=16k") != 0)
            return kNoMount;
        std::FILE* small = std::fopen(files.file.c_str(), "w");
        if (small == nullptr || std::fwrite(old.data(), 1, old.size(), small) != old.size() || std::fclose(small) != 0)
            return 11;
        if (mount(files.file.c_str(), files.name.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return kNoMount;
        std::string why;
        const int saved = ReplaceFileContents(files.name, std::string(64 * 1024, 'n'), &why);
        std::FILE* in = std::fopen(files.file.c_str(), "r");
        std::string kept(8192, '\0');
        kept.resize(in == nullptr ? 0 : std::fread(kept.data(), 1, kept.size(), in));
        if (in != nullptr)
            std::fclose(in);
        struct stat info {};
        const bool copyLeft = stat((files.file + ".pending").c_str(), &info) == 0;
        return (saved == 0 ? 0 : 1) + (why == std::strerror(ENOSPC) ? 0 : 2) + (kept == old ? 0 : 4) +
               (copyLeft ? 8 : 0);
    });
    SKIP_WITHOUT_MOUNTS(status);
    EXPECT_EQ(status, 0) << "1: the save answered success, 2: not why, 4: the old text is gone, 8: a copy is left";
    EXPECT_EQ(files.work.names(), std::vector<std::string>{"settings.kq"}) << "no temporary left";
}

// Runs save in a child with source mounted over name, stopped before its save begins, and
// kills it as it enters its killAt-th system call from there (never, for 0). Answers the
// number of calls it entered, or -1 when the child could not be traced, or minus its exit
// status when it ended before the save.
int SaveKilledAt(int killAt, const std::string& source, const std::string& name, const std::function<void()>& save)
{
    const pid_t child = fork();
    if (child == 0) {
        const int problem = MountOver(source, name);
        if (problem != 0)
            _exit(problem);
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(12);
        raise(SIGSTOP);
        save();
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    if (WIFEXITED(status))
        return -WEXITSTATUS(status);
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int calls = 0;
    bool entering = true;
    int deliver = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, deliver) != 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return -1;
        }
        deliver = 0;
        if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? calls : -1;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            deliver = WSTOPSIG(status);  // a signal of the child's own: delivered
            continue;
        }
        if (entering && ++calls == killAt) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return calls;
        }
        entering = !entering;
    }
}

// The preferences of round: lines of different lengths each time, so that a write cut short
// over a longer text leaves the longer one's end behind.
Prefs PrefsOfRound(int round)
{
    Prefs prefs = DefaultPrefs();
    prefs.font_size = 100 + round;
    prefs.reference = (round % 2 == 0 ? "Short" : std::string(300, 'R') + " Long").c_str();
    return prefs;
}

// The text the preferences file holds for round.
std::string TextOfRound(int round)
{
    const TempDir scratch;
    EXPECT_EQ(SettingsFiles().WritePrefs(PrefsOfRound(round), scratch.path()), 1);
    return scratch.read(kPrefsFileName);
}

TEST(FileInPlace, SavesKilledAtThirtyPointsLoseNothingAndTheNextStartIsClean)
{
    MountedSettings files(TextOfRound(0), kPrefsFileName);
    const std::string folder = files.work.path();
    const auto save = [&](int round) {
        return [&folder, round] { SettingsFiles().WritePrefs(PrefsOfRound(round), folder); };
    };
    // The system calls of a whole save, over which the kills are spread.
    const int calls = SaveKilledAt(0, files.file, files.name, save(1));
    SKIP_WITHOUT_MOUNTS(-calls);
    ASSERT_GT(calls, 10) << "a whole save under the tracer";
    ASSERT_EQ(files.shared.read(kPrefsFileName), TextOfRound(1));

    constexpr int kKills = 30;
    int kept = 1;  // the round whose settings the file holds
    int oldSeen = 0;
    int newSeen = 0;
    for (int k = 0; k < kKills; ++k) {
        const int round = k + 2;
        const int at = 1 + k * (calls - 1) / (kKills - 1);
        SCOPED_TRACE("killed entering system call " + std::to_string(at) + " of " + std::to_string(calls));
        ASSERT_EQ(SaveKilledAt(at, files.file, files.name, save(round)), at);
        // The next start: the settings read are the old or the new ones, and nothing is told.
        const int started = WithMountedFile(files.file, files.name, [&] {
            Prefs read = DefaultPrefs();
            std::string why;
            if (SettingsFiles().ReadPrefs(&read, folder, &why) != 1)
                return 3;
            return read.font_size == PrefsOfRound(kept).font_size ? 0
                   : read.font_size == PrefsOfRound(round).font_size ? 1
                                                                      : 2;
        });
        ASSERT_TRUE(started == 0 || started == 1) << "2: neither settings; 3: not read; " << started;
        kept = started == 0 ? kept : round;
        (started == 0 ? oldSeen : newSeen)++;
        EXPECT_EQ(files.shared.read(kPrefsFileName), TextOfRound(kept)) << "the file whole";
        EXPECT_EQ(files.work.read(kPrefsFileName), "the file under the mount\n");
        // Besides the name, only the temporary files of saves killed before they were whole,
        // which the next good save removes.
        const std::vector<std::string> left = files.work.names();
        for (const std::string& name : left)
            EXPECT_TRUE(name == kPrefsFileName || name.rfind(std::string(kPrefsFileName) + ".", 0) == 0) << name;
        EXPECT_EQ(std::count(left.begin(), left.end(), std::string(kPrefsFileName) + ".pending"), 0)
            << "the copy was taken at the start";
    }
    EXPECT_GT(oldSeen, 0) << "some kills came before the new text was safe";
    EXPECT_GT(newSeen, 0) << "some came after";
    // The next good save clears what the killed ones left.
    EXPECT_GT(SaveKilledAt(0, files.file, files.name, save(99)), 10);
    EXPECT_EQ(files.shared.read(kPrefsFileName), TextOfRound(99));
    EXPECT_EQ(files.work.names(), std::vector<std::string>{kPrefsFileName});
}

} // namespace
