// Tests that watch a save's calls to the system, which nothing on disk shows until a crash or a
// file system without room: the flushes of the new file and of its folder, in their order
// around the renames; an access list or an attribute that cannot be set; a disk too full both
// for the new text written in place and for the old one written back; a file system that locks
// only what is open for writing (NFS), or keeps no locks. This program defines flock, fsync,
// fsetxattr, pwrite and rename itself, so the writer's calls come here first: each is
// recorded, or made to fail as a test asks, and otherwise passed on to the system's.
#include "app/settings/file_replace.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/settings/prefs.h"
#include "app/settings/settings_files.h"
#include "app/settings/shown_text.h"

#include "../../support/temp_dir.h"
#include "../support/mounted_file.h"
#include "attributes.h"

namespace {

// What the calls below record, and how they fail. Set by one test at a time, and in a child
// only for what the child does.
struct Watch {
    bool recording = false;
    std::vector<std::string> calls;   // "fsync <path>", "rename <from> <to>"
    std::vector<std::string> failingAttributes;  // fsetxattr of these fails with attributeError
    int attributeError = 0;
    std::string failingWrites;        // pwrite to the file of this path fails with ENOSPC
    int lockRefusal = 0;              // flock fails so: ENOLCK or EOPNOTSUPP always, EBADF unless
                                      // open for writing
    int writableLocks = 0;            // locks taken on what is open for writing
};

Watch& watch()
{
    static Watch theWatch;
    return theWatch;
}

// The path a descriptor stands for, as the process sees it.
std::string PathOf(int fd)
{
    char path[PATH_MAX];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return length < 0 ? std::string("?") : std::string(path, static_cast<std::size_t>(length));
}

template <typename Function> Function* Real(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    if (watch().recording)
        watch().calls.push_back("fsync " + PathOf(fd));
    return Real<int(int)>("fsync")(fd);
}

extern "C" int rename(const char* from, const char* to)
{
    const int answer = Real<int(const char*, const char*)>("rename")(from, to);
    if (watch().recording)
        watch().calls.push_back(std::string("rename ") + from + " " + to + (answer == 0 ? "" : " (refused)"));
    return answer;
}

extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    for (const std::string& failing : watch().failingAttributes)
        if (failing == name) {
            errno = watch().attributeError;
            return -1;
        }
    return Real<int(int, const char*, const void*, size_t, int)>("fsetxattr")(fd, name, value, size, flags);
}

extern "C" int flock(int fd, int operation)
{
    const bool writable = (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
    if (watch().lockRefusal == ENOLCK || watch().lockRefusal == EOPNOTSUPP ||
        (watch().lockRefusal == EBADF && !writable)) {
        errno = watch().lockRefusal;
        return -1;
    }
    const int answer = Real<int(int, int)>("flock")(fd, operation);
    if (answer == 0 && writable && (operation & LOCK_EX) != 0)
        ++watch().writableLocks;
    return answer;
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset)
{
    if (!watch().failingWrites.empty() && PathOf(fd) == watch().failingWrites) {
        errno = ENOSPC;
        return -1;
    }
    return Real<ssize_t(int, const void*, size_t, off_t)>("pwrite")(fd, buffer, size, offset);
}

namespace {

namespace fs = std::filesystem;

using test_support::TempDir;

constexpr char kFolderName[] = "B\xC3\xBC" "cher: \xC3\x84rger";  // "Bücher: Ärger"

// The calls recorded, with the folder's path written "<folder>" and the temporary file's
// random name "<temporary>".
std::vector<std::string> CallsIn(const std::string& folder, const std::string& fileName)
{
    std::vector<std::string> calls;
    for (std::string call : watch().calls) {
        for (std::size_t at; (at = call.find(folder + "/" + fileName + ".")) != std::string::npos &&
                             call.compare(at + folder.size() + 1 + fileName.size() + 1, 7, "pending") != 0;) {
            const std::size_t end = std::min(call.find(' ', at), call.size());
            call.replace(at, end - at, "<temporary>");
        }
        for (std::size_t at; (at = call.find(folder)) != std::string::npos;)
            call.replace(at, folder.size(), "<folder>");
        calls.push_back(call);
    }
    return calls;
}

// Sends text down a pipe's write end, whole.
bool Send(int fd, const std::string& text)
{
    return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string Receive(int fd)
{
    std::string text;
    char block[4096];
    for (ssize_t got; (got = read(fd, block, sizeof block)) > 0;)
        text.append(block, static_cast<std::size_t>(got));
    return text;
}

TEST(FileCalls, ASaveFlushesTheNewTextBeforeItsRenameAndTheFolderAfter)
{
    struct Case {
        const char* why;
        bool mounted;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a file replaced by a rename",
         false,
         {"fsync <temporary>", "rename <temporary> <folder>/settings.kq", "fsync <folder>"}},
        {"a file mounted over its name, written in place",
         true,
         {"fsync <temporary>", "fsync <temporary>", "rename <temporary> <folder>/settings.kq.pending",
          "fsync <folder>", "fsync <folder>/settings.kq"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir work;
        TempDir shared;
        work.write("settings.kq", "old\n");
        shared.write("settings.kq", "old\n");
        const std::string name = work.path() + "/settings.kq";
        int pipes[2];
        ASSERT_EQ(pipe(pipes), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(pipes[0]);
            if (c.mounted)
                if (const int problem = tavlintest::MountOver(shared.path() + "/settings.kq", name); problem != 0)
                    _exit(problem);
            watch().recording = true;
            const int saved = ReplaceFileContents(name, "new\n");
            watch().recording = false;
            std::string calls;
            for (const std::string& call : CallsIn(work.path(), "settings.kq"))
                calls += call + "\n";
            _exit(saved == 1 && Send(pipes[1], calls) ? 0 : 1);
        }
        close(pipes[1]);
        const std::string calls = Receive(pipes[0]);
        close(pipes[0]);
        const int status = test_support::ExitStatusOf(child);
        SKIP_WITHOUT_MOUNTS(status);
        ASSERT_EQ(status, 0);
        std::string expected;
        for (const std::string& call : c.calls)
            expected += call + "\n";
        EXPECT_EQ(calls, expected);
        EXPECT_EQ((c.mounted ? shared : work).read("settings.kq"), "new\n");
    }
}

TEST(FileCalls, AnAttributeThatCannotBeSetIsNamedAndALostAccessListClosesTheFileToItsGroup)
{
    {
        const TempDir probe;
        if (const std::string why = tavlintest::AttributesUnsupported(probe); !why.empty())
            GTEST_SKIP() << why;
    }
    const std::string closed =
        "its access list (ACL) could not be kept (Operation not supported): the users and groups it named, and the "
        "file's group, may no longer open it";
    struct Case {
        const char* why;
        std::vector<std::string> failing;
        int error;
        mode_t mode;  // of the new file
        std::string note;
    };
    const Case cases[] = {
        {"the access list", {tavlintest::kAccessList}, EOPNOTSUPP, 0600, closed},
        {"one attribute of the user's", {"user.two"}, ENOSPC, 0660,
         "its extended attribute user.two could not be kept (No space left on device)"},
        {"two of them, and the list", {"user.one", tavlintest::kAccessList, "user.two"}, EOPNOTSUPP, 0600,
         closed + "; its extended attributes user.one and user.two could not be kept (Operation not supported)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dir.write("settings.kq", "old\n");
        const std::string file = dir.path() + "/settings.kq";
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        ASSERT_TRUE(tavlintest::SetAttribute(file, tavlintest::kAccessList, tavlintest::ListLettingIn(4243)));
        ASSERT_TRUE(tavlintest::SetAttribute(file, "user.one", "1"));
        ASSERT_TRUE(tavlintest::SetAttribute(file, "user.two", "2"));
        ASSERT_EQ(tavlintest::ModeOf(file), 0660u) << "the group bits hold the list's mask";
        watch().failingAttributes = c.failing;
        watch().attributeError = c.error;
        std::string why;
        std::string note;
        const int saved = ReplaceFileContents(file, "new\n", &why, &note);
        watch().failingAttributes.clear();
        ASSERT_EQ(saved, 1) << why;
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(tavlintest::ModeOf(file), c.mode);
        for (const char* attribute : {"user.one", "user.two"})
            EXPECT_EQ(tavlintest::Attribute(file, attribute),
                      std::find(c.failing.begin(), c.failing.end(), attribute) != c.failing.end()
                          ? "<none: " + std::string(std::strerror(ENODATA)) + ">"
                          : std::string(attribute == std::string("user.one") ? "1" : "2"));
        EXPECT_EQ(dir.read("settings.kq"), "new\n");
    }
}

TEST(FileCalls, ASaveThatReadsTheFileFirstGoesOnWhereLocksAreFewOrNone)
{
    struct Case {
        const char* why;
        int refusal;
        bool fileThere;
        int writableLocks;  // taken, when only what is open for writing may be locked
    };
    const Case cases[] = {
        {"locks only on what is open for writing", EBADF, true, 1},
        {"locks only on what is open for writing, and no file yet (a folder is never)", EBADF, false, 0},
        {"no locks at all", ENOLCK, true, 0},
        {"no locks at all, and no file yet", ENOLCK, false, 0},
        {"a file system that does not support locks", EOPNOTSUPP, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        if (c.fileThere)
            dir.write("settings.kq", "old\n");
        std::string seen = "<not called>";
        const auto compose = [&seen](std::FILE* current, std::string* text, std::string*) {
            seen.clear();
            char block[64];
            for (std::size_t got; current != nullptr && (got = std::fread(block, 1, sizeof block, current)) > 0;)
                seen.append(block, got);
            *text = seen + "new\n";
            return true;
        };
        watch().lockRefusal = c.refusal;
        watch().writableLocks = 0;
        std::string why;
        const int saved = UpdateFileContents(dir.path() + "/settings.kq", compose, &why);
        watch().lockRefusal = 0;
        EXPECT_EQ(saved, 1) << why;
        EXPECT_EQ(seen, c.fileThere ? "old\n" : "");
        EXPECT_EQ(dir.read("settings.kq"), seen + "new\n");
        EXPECT_EQ(watch().writableLocks, c.writableLocks);
    }
}

TEST(FileCalls, ADiskTooFullForBothTextsInPlaceLeavesTheNewOneInTheNamedCopyForTheNextStart)
{
    TempDir work;
    TempDir shared;
    const std::string folder = work.path() + "/" + kFolderName;
    fs::create_directory(folder);
    const std::string name = folder + "/" + kPrefsFileName;
    const std::string pending = name + ".pending";
    work.write(std::string(kFolderName) + "/" + kPrefsFileName, "the file under the mount\n");
    shared.write(kPrefsFileName, "font_size=11\n");
    Prefs prefs = DefaultPrefs();
    prefs.font_size = 22;
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipes[0]);
        if (const int problem = tavlintest::MountOver(shared.path() + "/" + kPrefsFileName, name); problem != 0)
            _exit(problem);
        watch().failingWrites = name;
        std::string why;
        const int saved = SettingsFiles().WritePrefs(prefs, folder, &why);
        watch().failingWrites.clear();
        // The next start takes the new text from the copy.
        Prefs read = DefaultPrefs();
        const bool started = SettingsFiles().ReadPrefs(&read, folder) == 1 && read.font_size == 22;
        _exit(saved == 0 && Send(pipes[1], why) ? (started ? 0 : 2) : 1);
    }
    close(pipes[1]);
    const std::string why = Receive(pipes[0]);
    close(pipes[0]);
    const int status = test_support::ExitStatusOf(child);
    SKIP_WITHOUT_MOUNTS(status);
    EXPECT_EQ(status, 0) << "1: the save did not fail; 2: the next start did not take the new text";
    EXPECT_EQ(why, std::string(std::strerror(ENOSPC)) + "; the new contents wait in " + ShownName(pending) +
                       " and are written at the next start");
    EXPECT_FALSE(fs::exists(pending)) << "taken at the next start";
}

} // namespace
