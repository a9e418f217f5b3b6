// Tests of a settings file mounted over its name, as a container shares a single file: no
// rename may replace it, so a save writes it in place. The saves go through, a disk too full
// for the new text leaves the old one, and a save killed before any of its system calls
// leaves the old or the new settings, or a copy from which the next start finishes the
// write. Each mount is made in a child process's own mount namespace, so it never shows
// outside the test and goes with the child.
#include "app/settings/file_replace.h"
#include "app/settings/pending_copy.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/settings/prefs.h"
#include "app/settings/settings_files.h"

#include "../../platform/vkobase/test_deadline.h"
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

// Two preferences that differ in their first and last lines, of different lengths: a text
// read while the longer one was being written over by the shorter one (or the other way) holds
// the first line of one and the last of the other.
Prefs PrefsOfKind(int kind)
{
    Prefs prefs = DefaultPrefs();
    prefs.font_size = kind == 0 ? 10 : 20;
    prefs.search_mode = kind == 0 ? 1 : 2;
    prefs.reference = (kind == 0 ? std::string("Short") : std::string(100000, 'R') + " Long").c_str();
    return prefs;
}

TEST(FileInPlace, ReadersBesideAWriterInPlaceSeeTheOldTextOrTheNewOneNeverAPart)
{
    const TempDir first;
    ASSERT_EQ(SettingsFiles().WritePrefs(PrefsOfKind(0), first.path()), 1);
    const std::string text = first.read(kPrefsFileName);
    const TempDir work;
    const TempDir shared;
    const std::string name = work.path() + "/" + kPrefsFileName;
    const std::string file = shared.path() + "/" + kPrefsFileName;
    constexpr int kReads = 200;
    // The child answers how many of its reads were neither text (at most 250), or 251 when it
    // could not read at all.
    const pid_t child = fork();
    if (child == 0) {
        // Both folders in memory, where a flush costs nothing: the writer writes as often as
        // it can, and so the reads meet it in the middle of a write as often as they can.
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(tavlintest::kNoNamespace);
        if (mount("tmpfs", work.path().c_str(), "tmpfs", 0, nullptr) != 0 ||
            mount("tmpfs", shared.path().c_str(), "tmpfs", 0, nullptr) != 0)
            _exit(kNoMount);
        work.write(kPrefsFileName, "the file under the mount\n");
        shared.write(kPrefsFileName, text);
        if (mount(file.c_str(), name.c_str(), nullptr, MS_BIND, nullptr) != 0)
            _exit(kNoMount);
        int started[2];
        if (pipe(started) != 0)
            _exit(252);
        const pid_t writer = fork();
        if (writer == 0) {
            for (int round = 1;; ++round) {
                SettingsFiles().WritePrefs(PrefsOfKind(round % 2), work.path());
                if (round == 1 && write(started[1], "w", 1) != 1)
                    _exit(1);
            }
        }
        char byte = 0;
        if (read(started[0], &byte, 1) != 1)
            _exit(253);
        int torn = 0;
        for (int i = 0; i < kReads; ++i) {
            Prefs read = DefaultPrefs();
            if (SettingsFiles().ReadPrefs(&read, work.path()) != 1) {
                torn = 251;
                break;
            }
            const bool whole = (read.font_size == 10 && read.search_mode == 1) ||
                               (read.font_size == 20 && read.search_mode == 2);
            torn += whole ? 0 : 1;
        }
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        _exit(std::min(torn, 251));
    }
    const int status = test_support::ExitStatusOf(child);
    SKIP_WITHOUT_MOUNTS(status);
    EXPECT_EQ(status, 0) << "torn reads of " << kReads << " (251: a read failed)";
}

// The exit status of child, waited for as long as a test waits: -2 when it has not ended by
// then (it is killed).
int EndOf(pid_t child, double seconds)
{
    int status = -1;
    const bool ended = vkotest::wait_until(
        [&] {
            const pid_t done = waitpid(child, &status, WNOHANG);
            return done == child || done < 0;
        },
        seconds);
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return -2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileInPlace, ASaveAndTheStartWaitForAnotherHolderOfTheLock)
{
    // Another program holds the file's lock for 3 s, writing it: nobody else may write it
    // meanwhile, and the save (or the start finishing a cut write) goes on after it.
    const std::string held = "font_size=7\n";
    const std::string saved = "font_size=9\n";
    struct Case {
        const char* why;
        bool cutWrite;  // a whole pending copy of saved waits beside the file
        std::function<bool(const std::string& folder, const std::string& name)> act;
    };
    const Case cases[] = {
        {"a save in place", false,
         [&](const std::string&, const std::string& name) { return ReplaceFileContents(name, saved) == 1; }},
        {"the start finishing a write cut short", true,
         [](const std::string& folder, const std::string&) {
             Prefs read = DefaultPrefs();
             return SettingsFiles().ReadPrefs(&read, folder) == 1 && read.font_size == 9;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MountedSettings files(held, kPrefsFileName);
        const std::string pending = files.name + ".pending";
        if (c.cutWrite)
            files.work.write(std::string(kPrefsFileName) + ".pending", PendingCopyOf(saved));
        const int status = WithMountedFile(files.file, files.name, [&] {
            int holding[2];
            if (pipe(holding) != 0)
                return 20;
            const pid_t holder = fork();
            if (holder == 0) {
                // The holder checks at the end of its hold that its file was left alone.
                const int fd = open(files.name.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(holding[1], "h", 1) != 1)
                    _exit(21);
                sleep(3);
                char text[64];
                const ssize_t got = pread(fd, text, sizeof text, 0);
                const bool alone = got >= 0 && std::string(text, static_cast<std::size_t>(got)) == held &&
                                   access(pending.c_str(), F_OK) == (c.cutWrite ? 0 : -1);
                _exit(alone ? 0 : 22);
            }
            close(holding[1]);
            char byte = 0;
            if (read(holding[0], &byte, 1) != 1)
                return 23;
            const bool acted = c.act(files.work.path(), files.name);
            const int holderEnd = test_support::ExitStatusOf(holder);
            return holderEnd != 0 ? holderEnd : acted ? 0 : 24;
        });
        SKIP_WITHOUT_MOUNTS(status);
        EXPECT_EQ(status, 0) << "22: the file was written while another held its lock; 24: not saved or read";
        EXPECT_EQ(files.shared.read(kPrefsFileName), saved);
        EXPECT_EQ(files.work.names(), std::vector<std::string>{kPrefsFileName});
    }
}

TEST(FileInPlace, AFailedSaveInPlaceLetsGoOfTheLock)
{
    // A folder where the pending copy goes: the save is refused, and the next one must not
    // wait for the lock of the first.
    MountedSettings files("font_size=7\n", kPrefsFileName);
    const std::string pending = files.name + ".pending";
    ASSERT_TRUE(std::filesystem::create_directory(pending));
    const pid_t child = fork();
    if (child == 0) {
        const int problem = MountOver(files.file, files.name);
        if (problem != 0)
            _exit(problem);
        std::string first;
        std::string second;
        const bool refused = ReplaceFileContents(files.name, "font_size=8\n", &first) == 0 &&
                             ReplaceFileContents(files.name, "font_size=8\n", &second) == 0;
        const bool same = first == second && first == pending + " is in the way (it is a folder): move it "
                                                                 "away and save again";
        rmdir(pending.c_str());
        _exit(!refused ? 1 : !same ? 2 : ReplaceFileContents(files.name, "font_size=9\n") == 1 ? 0 : 3);
    }
    const int status = EndOf(child, 30);
    SKIP_WITHOUT_MOUNTS(status);
    EXPECT_EQ(status, 0) << "-2: a save waited for the lock a failed one kept; 1: a save went through; 2: not why; "
                            "3: no save after the folder went";
    EXPECT_EQ(files.shared.read(kPrefsFileName), "font_size=9\n");
}

// Whether a process waits for the lock (flock) of the file of inode: /proc/locks lists each
// waiter with "->" before the lock it waits for, whose file it names "major:minor:inode".
bool SomeoneWaitsForTheLockOf(ino_t inode)
{
    std::ifstream locks("/proc/locks");
    const std::string file = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("->") != std::string::npos && line.find(file) != std::string::npos)
            return true;
    return false;
}

TEST(FileInPlace, AReaderAndASaveThatReadsFirstTakeTheFileAsTheHolderOfTheLockLeftIt)
{
    // Another program holds the file's lock while it writes the file in place, or until it has
    // renamed a new file over the name: a reader waits and reads the new text, and a save that
    // reads the file first (the bookmarks' merge) reads the new file, not the one whose lock
    // it waited for.
    const std::string held = "font_size=7\n";
    const std::string written = "font_size=9\n";
    struct Case {
        const char* why;
        std::function<void(int fd, const std::string& path)> write; // under the lock
        std::function<std::string(const std::string& path)> act;    // answers the text it read
        std::string result;                                         // the file at the end
    };
    const auto inPlace = [&](int fd, const std::string&) {
        EXPECT_EQ(pwrite(fd, written.data(), written.size(), 0),
                  static_cast<ssize_t>(written.size()));
        EXPECT_EQ(ftruncate(fd, static_cast<off_t>(written.size())), 0);
    };
    const auto renamed = [&](int, const std::string& path) {
        std::FILE* other = std::fopen((path + ".other").c_str(), "w");
        ASSERT_NE(other, nullptr);
        std::fputs(written.c_str(), other);
        std::fclose(other);
        EXPECT_EQ(std::rename((path + ".other").c_str(), path.c_str()), 0);
    };
    const auto read = [](const std::string& path) {
        std::string why;
        std::string left;
        std::FILE* file = OpenSettingsToRead(path, &why, &left);
        std::string text;
        char block[64];
        for (std::size_t got;
             file != nullptr && (got = std::fread(block, 1, sizeof block, file)) > 0;)
            text.append(block, got);
        if (file != nullptr)
            std::fclose(file);
        return file == nullptr ? "<not read: " + why + ">" : text;
    };
    const auto update = [](const std::string& path) {
        std::string seen = "<not read>";
        const auto compose = [&seen](std::FILE* current, std::string* text, std::string*) {
            seen.clear();
            char block[64];
            for (std::size_t got;
                 current != nullptr && (got = std::fread(block, 1, sizeof block, current)) > 0;)
                seen.append(block, got);
            *text = seen + "search_mode=2\n";
            return true;
        };
        std::string why;
        return UpdateFileContents(path, compose, &why) == 1 ? seen : "<not saved: " + why + ">";
    };
    const Case cases[] = {
        {"a reader while the file is written in place", inPlace, read, written},
        {"a save that reads first while a new file is renamed over the name", renamed, update,
         written + "search_mode=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const TempDir dir;
        dir.write(kPrefsFileName, held);
        const std::string path = dir.path() + "/" + kPrefsFileName;
        const int holder = open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(flock(holder, LOCK_EX), 0);
        struct stat info {};
        ASSERT_EQ(fstat(holder, &info), 0);
        std::atomic<bool> done{false};
        std::string seen;
        std::thread other([&] {
            seen = c.act(path);
            done = true;
        });
        const bool waiting =
            vkotest::wait_until([&] { return done || SomeoneWaitsForTheLockOf(info.st_ino); });
        EXPECT_TRUE(waiting && !done) << "it did not wait for the lock";
        c.write(holder, path);
        close(holder);
        other.join();
        EXPECT_EQ(seen, written);
        EXPECT_EQ(dir.read(kPrefsFileName), c.result);
    }
}

TEST(FileInPlace, ASaveThatReadsFirstReadsTheTextOfAWriteCutShort)
{
    // A write in place was cut short: the file is half written, and its whole new text waits in
    // the pending copy. A save that reads the file first (the bookmarks' merge) reads the new
    // text, and what it writes keeps it.
    MountedSettings files("font_si");
    files.work.write("settings.kq.pending", PendingCopyOf("font_size=9\n"));
    const int status = WithMountedFile(files.file, files.name, [&] {
        const auto compose = [](std::FILE* current, std::string* text, std::string*) {
            char block[64];
            for (std::size_t got;
                 current != nullptr && (got = std::fread(block, 1, sizeof block, current)) > 0;)
                text->append(block, got);
            text->append("search_mode=2\n");
            return true;
        };
        return UpdateFileContents(files.name, compose) == 1 ? 0 : 1;
    });
    SKIP_WITHOUT_MOUNTS(status);
    EXPECT_EQ(status, 0) << "1: not saved";
    EXPECT_EQ(files.shared.read("settings.kq"), "font_size=9\nsearch_mode=2\n");
    EXPECT_EQ(files.work.names(), std::vector<std::string>{"settings.kq"}) << "the copy is gone";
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
