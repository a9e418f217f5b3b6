// Tests of what the start does with a "<name>.pending" found beside the preferences or the
// bookmarks: only a whole copy (its mark, made here from the documented form with zlib's
// CRC-32, matches) beside a file mounted over its name is written back; anything else is left
// where it is and told once, naming it, and the user's file is read as it stands. The messages
// of writes in place name the copy as a name is marked, in a folder whose name holds UTF-8 and
// ": ".
#include "app/settings/file_replace.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <fstream>
#include <string>
#include <thread>

#include "app/settings/prefs.h"
#include "app/settings/settings_files.h"
#include "app/settings/shown_text.h"
#include "app/shell/bookmark_store.h"

#include "../../platform/vkobase/test_deadline.h"
#include "../../support/temp_dir.h"
#include "../support/mounted_file.h"

namespace {

namespace fs = std::filesystem;

using test_support::TempDir;

constexpr char kFolderName[] = "B\xC3\xBC" "cher: \xC3\x84rger";  // "Bücher: Ärger"

// A whole pending copy of text as a save writes it: the text, then its mark.
std::string WholeCopy(const std::string& text, const std::string& version = "1")
{
    char mark[96];
    std::snprintf(mark, sizeof mark, "\n;TavlinCD pending copy v%s length=%016zx crc32=%08lx\n",
                  version.c_str(), text.size(),
                  crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    return text + mark;
}

// A settings file, as the user has it, in a folder whose name needs marking: plain, or mounted
// over its name from a shared folder.
struct UsersFile {
    TempDir work;
    TempDir shared;
    std::string folder;  // where the name is
    std::string name;    // the file's name there
    std::string kept;    // the file that holds the text (under the mount when mounted)
    std::string pending;
    UsersFile(const std::string& fileName, const std::string& text, bool mounted)
        : folder(work.path() + "/" + kFolderName), name(folder + "/" + fileName),
          kept(mounted ? shared.path() + "/" + fileName : name), pending(name + ".pending")
    {
        fs::create_directory(folder);
        Write(name, mounted ? "the file under the mount\n" : text);
        if (mounted)
            Write(kept, text);
    }
    static void Write(const std::string& path, const std::string& text)
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr) << path;
        EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), out), text.size());
        EXPECT_EQ(std::fclose(out), 0);
    }
    static std::string Read(const std::string& path)
    {
        std::string text;
        if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
            char block[4096];
            for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;)
                text.append(block, got);
            std::fclose(in);
        }
        return text;
    }
};

// Runs body in a child (with the file mounted over its name when mounted) and answers what it
// wrote to its pipe, or why the child failed.
std::string InChild(const UsersFile& file, bool mounted, const std::function<std::string()>& body,
                    int* status)
{
    int pipes[2];
    if (pipe(pipes) != 0)
        return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
        close(pipes[0]);
        const int problem = mounted ? tavlintest::MountOver(file.kept, file.name) : 0;
        if (problem != 0)
            _exit(problem);
        const std::string said = body();
        _exit(write(pipes[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 3);
    }
    close(pipes[1]);
    std::string said;
    char block[1024];
    for (ssize_t got; (got = read(pipes[0], block, sizeof block)) > 0;)
        said.append(block, static_cast<std::size_t>(got));
    close(pipes[0]);
    *status = test_support::ExitStatusOf(child);
    return said;
}

// How each settings file is read at start, what its old and new texts hold, and what a
// reader answers: "<what was read> | <the note of a copy left as it is>".
struct Reader {
    const char* file;
    std::string oldText;
    std::string newText;
    std::string oldRead;
    std::string newRead;
    std::function<std::string(const std::string& folder)> read;
};

std::string ReadPrefsIn(const std::string& folder)
{
    Prefs prefs = DefaultPrefs();
    std::string why;
    std::string left = "untouched";
    if (SettingsFiles().ReadPrefs(&prefs, folder, &why, &left) != 1)
        return "not read: " + why;
    return "font_size " + std::to_string(prefs.font_size) + " | " + left;
}

std::string LoadBookmarksIn(const std::string& folder)
{
    BookmarkStore store;
    if (store.Load(folder) != 1)
        return "not read: " + store.ReadProblem();
    std::string words;
    for (const auto& entry : store.TopLevel())
        words += entry->name;
    return words + " | " + store.PendingNote();
}

const Reader kReaders[] = {
    {kPrefsFileName, "font_size=11\n", "font_size=22\n", "font_size 11", "font_size 22", ReadPrefsIn},
    {kBookmarkFileName, "Dict:<>:oldword\n", "Dict:<>:newword\n", "oldword", "newword", LoadBookmarksIn},
};

TEST(PendingCopy, OnlyAWholeCopyBesideAMountedFileIsWrittenBackAndAnythingElseIsToldOnce)
{
    std::mt19937 random(77);
    std::string noise(300, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    struct Case {
        const char* why;
        bool mounted;
        std::function<void(const std::string& pending, const std::string& newText)> put;
        const char* told;  // why the copy is not used; none: it is written back
    };
    const auto write = [](const std::string& text) {
        return [text](const std::string& pending, const std::string&) { UsersFile::Write(pending, text); };
    };
    const auto writeCopy = [](const std::function<std::string(const std::string&)>& copyOf) {
        return [copyOf](const std::string& pending, const std::string& text) {
            UsersFile::Write(pending, copyOf(text));
        };
    };
    const char* const notWhole = "it does not end with the mark a save writes last, so it may not be whole";
    const Case cases[] = {
        {"empty", true, write(""), "it is empty"},
        {"300 random bytes", true, write(noise), notWhole},
        {"an earlier version's: the text alone", true, writeCopy([](const std::string& t) { return t; }), notWhole},
        {"another version's mark", true, writeCopy([](const std::string& t) { return WholeCopy(t, "2"); }),
         "another version of TavlinCD wrote it"},
        {"a copy whose text was changed", true,
         writeCopy([](const std::string& t) {
             std::string copy = WholeCopy(t);
             copy[0] = 'X';
             return copy;
         }),
         "its length or checksum does not match the mark at its end, so it is not whole"},
        {"whole, beside a file that is not mounted over its name", false,
         writeCopy([](const std::string& t) { return WholeCopy(t); }),
         "the file is not mounted over its name, and only such a file is written through a pending copy"},
        {"a symbolic link to a whole copy", true,
         [](const std::string& pending, const std::string& text) {
             UsersFile::Write(pending + ".real", WholeCopy(text));
             fs::create_symlink(pending + ".real", pending);
         },
         "it is a symbolic link, which is never followed"},
        {"a folder", true, [](const std::string& pending, const std::string&) { fs::create_directory(pending); },
         "it is a folder"},
        {"whole, beside a file mounted over its name", true, writeCopy([](const std::string& t) { return WholeCopy(t); }),
         nullptr},
    };
    for (const Reader& reader : kReaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.file) + ": " + c.why);
            UsersFile file(reader.file, reader.oldText, c.mounted);
            c.put(file.pending, reader.newText);
            const std::string before = UsersFile::Read(file.pending);
            int status = 0;
            const std::string said = InChild(file, c.mounted, [&] { return reader.read(file.folder); }, &status);
            SKIP_WITHOUT_MOUNTS(status);
            ASSERT_EQ(status, 0);
            if (c.told == nullptr) {
                EXPECT_EQ(said, reader.newRead + " | ");
                EXPECT_EQ(UsersFile::Read(file.kept), reader.newText);
                EXPECT_FALSE(fs::exists(fs::symlink_status(file.pending))) << "the copy is taken";
                continue;
            }
            EXPECT_EQ(said, reader.oldRead + " | " + ShownName(file.pending) + " was left as it is, not written into " +
                                ShownName(reader.file) + ": " + c.told + "; remove it once you no longer need it");
            EXPECT_EQ(UsersFile::Read(file.kept), reader.oldText) << "the user's file is not replaced";
            EXPECT_TRUE(fs::exists(fs::symlink_status(file.pending))) << "the copy stays where it is";
            EXPECT_EQ(UsersFile::Read(file.pending), before);
        }
    }
}

TEST(PendingCopy, TheMessagesOfWritesInPlaceNameTheCopyAsANameIsMarked)
{
    // A start whose copy cannot be written back (the mount is read-only) reads nothing, and so
    // never saves what it would have half read.
    {
        const std::string torn = "Dict:<>:oldword\nDict:<>:newwo";
        UsersFile file(kBookmarkFileName, torn, true);
        UsersFile::Write(file.pending, WholeCopy("Dict:<>:newword\n"));
        int status = 0;
        const std::string said = InChild(
            file, true,
            [&] {
                if (mount(nullptr, file.name.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                    return std::string("<no read-only mount>");
                BookmarkStore store;
                const int loaded = store.Load(file.folder);
                const bool added = store.AddBookmark(nullptr, "another", "Dict") != nullptr;
                return std::to_string(loaded) + " | " + store.ReadProblem() + " | " + (added ? "added" : "not added") +
                       " | " + store.SaveProblem().substr(0, 34);
            },
            &status);
        SKIP_WITHOUT_MOUNTS(status);
        EXPECT_EQ(said, "0 | a save cut short left its new contents in " + ShownName(file.pending) +
                            ", which could not be written back: " + std::strerror(EROFS) +
                            " | added | it could not be read at start (a s");
        EXPECT_EQ(UsersFile::Read(file.kept), torn);
        EXPECT_EQ(UsersFile::Read(file.pending), WholeCopy("Dict:<>:newword\n"));
    }
    // A save in place never writes over what stands at the copy's name and is no whole copy.
    {
        UsersFile file(kPrefsFileName, "font_size=11\n", true);
        UsersFile::Write(file.pending, "");
        int status = 0;
        const std::string said = InChild(
            file, true,
            [&] {
                std::string why;
                return std::to_string(ReplaceFileContents(file.name, "font_size=22\n", &why)) + " | " + why;
            },
            &status);
        SKIP_WITHOUT_MOUNTS(status);
        EXPECT_EQ(said, "0 | " + ShownName(file.pending) + " is in the way (it is empty): move it away and save again");
        EXPECT_EQ(UsersFile::Read(file.kept), "font_size=11\n");
        EXPECT_EQ(UsersFile::Read(file.pending), "");
    }
}

// Whether /proc/locks shows a process of pid waiting for a lock (flock) that another holds.
bool WaitsForALock(pid_t pid)
{
    std::ifstream locks("/proc/locks");
    const std::string mark = " " + std::to_string(pid) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("-> FLOCK") != std::string::npos && line.find(mark) != std::string::npos)
            return true;
    return false;
}

TEST(PendingCopy, AWholeCopyBesideAFileThatIsNoLongerMountedIsNotWrittenBack)
{
    // The start sees the file mounted and a whole copy beside it; by the time it holds the
    // writers' lock the mount is gone (the container's share went away): the file now at the
    // name is another, and the copy is not written into it.
    const Reader& reader = kReaders[0];
    UsersFile file(reader.file, reader.oldText, true);
    const std::string under = "the file under the mount\n";
    const std::string copy = WholeCopy(reader.newText);
    UsersFile::Write(file.pending, copy);
    int status = 0;
    const std::string said = InChild(
        file, true,
        [&] {
            // A reader's lock holds the start at the writers' lock, after it saw the mount.
            const int held = open(file.name.c_str(), O_RDONLY | O_CLOEXEC);
            if (held < 0 || flock(held, LOCK_SH) != 0)
                return std::string("<no lock>");
            std::string read;
            std::thread start([&] { read = reader.read(file.folder); });
            const bool waits = vkotest::wait_until([] { return WaitsForALock(getpid()); }, 60, 2);
            const bool unmounted = umount2(file.name.c_str(), MNT_DETACH) == 0;
            close(held);
            start.join();
            return std::string(waits ? "" : "<never waited> ") + (unmounted ? "" : "<no unmount> ") + read;
        },
        &status);
    SKIP_WITHOUT_MOUNTS(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(said.find('<'), std::string::npos) << said;
    EXPECT_EQ(UsersFile::Read(file.name), under) << "the file at the name is not written into";
    EXPECT_EQ(UsersFile::Read(file.kept), reader.oldText);
    EXPECT_EQ(UsersFile::Read(file.pending), copy) << "the copy stays where it is";
}

} // namespace
