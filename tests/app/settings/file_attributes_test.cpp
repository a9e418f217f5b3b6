// Tests that a save keeps what the file system holds about the settings file besides its
// text: an access list (ACL) that lets another user in, with its mask, an extended attribute
// of the user's, and the mode, whether the save is made by root or by an ordinary user; long
// names, long values and a long list; the attributes only root may set, kept by root and named
// to a user; and an attribute space that is full, in a folder whose default list would take
// room (a small ext4 file system of the test's own). The access list is set as the system
// stores it, so the tests need no ACL tools; they are skipped, saying why, on a file system
// without user attributes or access lists.
#include "app/settings/file_replace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/loop.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../../support/child_process.h"
#include "../../support/temp_dir.h"
#include "../support/mounted_file.h"
#include "attributes.h"

namespace {

using test_support::TempDir;

using tavlintest::Attribute;
using tavlintest::AttributesUnsupported;
using tavlintest::kAccessList;
using tavlintest::kDefaultList;
using tavlintest::kNobody;
using tavlintest::kNote;
using tavlintest::ListLettingIn;
using tavlintest::ModeOf;
using tavlintest::SetAttribute;

// Runs body in a child that has become user (and its group of the same number); answers its
// exit status, 100 when it could not become the user, -1 when it did not end normally.
template <typename Body> int AsUser(uid_t user, Body body)
{
    return test_support::InChild(
        [user] { return setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0; },
        body);
}

// What user reads of path: its text, or why not.
std::string ReadAs(uid_t user, const std::string& path)
{
    int pipes[2];
    if (pipe(pipes) != 0)
        return "no pipe";
    const int status = AsUser(user, [&] {
        close(pipes[0]);
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0) {
            const std::string why = std::string("<") + std::strerror(errno) + ">";
            return write(pipes[1], why.data(), why.size()) < 0 ? 2 : 1;
        }
        char text[256];
        const ssize_t got = read(fd, text, sizeof text);
        return got < 0 || write(pipes[1], text, static_cast<std::size_t>(got)) != got ? 2 : 0;
    });
    close(pipes[1]);
    std::string text;
    char block[256];
    for (ssize_t got; (got = read(pipes[0], block, sizeof block)) > 0;)
        text.append(block, static_cast<std::size_t>(got));
    close(pipes[0]);
    return status == 100 ? "<could not become the user>" : text;
}

TEST(FileAttributes, ASaveKeepsTheAccessListItsMaskTheUsersAttributesAndTheMode)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the tests make files of other users and save as one of them";
    {
        const TempDir probe;
        if (const std::string why = AttributesUnsupported(probe); !why.empty())
            GTEST_SKIP() << why;
    }
    struct Case {
        const char* why;
        uid_t saver;     // who saves: root, or a user saving a file of their own
        uid_t letIn;     // the user the access list names
    };
    const Case cases[] = {
        {"root saves a file whose list lets nobody in", 0, kNobody},
        {"nobody saves a file of its own whose list lets another user in", kNobody, 4243},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        const std::string file = dir.path() + "/settings.kq";
        dir.write("settings.kq", "the old settings\n");
        // The folder open to the saver and the user let in; the file the saver's.
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
        ASSERT_EQ(chown(file.c_str(), c.saver, c.saver), 0);
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        const std::string list = ListLettingIn(c.letIn);
        ASSERT_TRUE(SetAttribute(file, kAccessList, list)) << std::strerror(errno);
        ASSERT_TRUE(SetAttribute(file, kNote, "kept by the user")) << std::strerror(errno);
        const mode_t mode = ModeOf(file);
        ASSERT_EQ(mode, 0660u) << "the group bits show the list's mask";
        ASSERT_EQ(ReadAs(c.letIn, file), "the old settings\n");

        const int saved = AsUser(c.saver, [&] {
            std::string why;
            std::string note;
            return ReplaceFileContents(file, "the new settings\n", &why, &note) == 1 && why.empty() &&
                           note.empty()
                       ? 0
                       : 1;
        });
        EXPECT_EQ(saved, 0) << "1: the save failed or told something";
        EXPECT_EQ(dir.read("settings.kq"), "the new settings\n");
        EXPECT_EQ(Attribute(file, kAccessList), list) << "the named user, the group's r-- and the mask";
        EXPECT_EQ(Attribute(file, kNote), "kept by the user");
        EXPECT_EQ(ModeOf(file), mode);
        EXPECT_EQ(ReadAs(c.letIn, file), "the new settings\n") << "the user the list lets in still reads it";
        EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.kq"});
    }
}

// Every extended attribute of path, by name.
std::map<std::string, std::string> AttributesOf(const std::string& path)
{
    std::vector<char> list(64 * 1024);
    const ssize_t size = listxattr(path.c_str(), list.data(), list.size());
    std::map<std::string, std::string> attributes;
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size);) {
        const std::string name(list.data() + at);
        attributes[name] = Attribute(path, name);
        at += name.size() + 1;
    }
    return attributes;
}

TEST(FileAttributes, LongNamesLongValuesAndALongAccessListAreKept)
{
    const TempDir probe;
    if (const std::string why = AttributesUnsupported(probe); !why.empty())
        GTEST_SKIP() << why;
    std::vector<uid_t> users;
    for (uid_t user = 5000; user < 5036; ++user)
        users.push_back(user);
    struct Case {
        const char* why;
        std::map<std::string, std::string> set;
    };
    std::map<std::string, std::string> longNames;
    for (int i = 0; i < 12; ++i)  // a list of 576 bytes
        longNames["user.a-name-longer-than-most-kept-on-files-" + std::to_string(10 + i)] = std::to_string(i);
    const Case cases[] = {
        {"twelve names of 47 bytes", longNames},
        {"a value of 1,000 bytes", {{"user.xdg.origin.url", "https://example.org/" + std::string(980, 'x')}}},
        {"an access list of 40 entries", {{kAccessList, ListLettingIn(users)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dir.write("settings.kq", "old\n");
        const std::string file = dir.path() + "/settings.kq";
        for (const auto& [name, value] : c.set)
            ASSERT_TRUE(SetAttribute(file, name, value)) << name << ": " << std::strerror(errno);
        const std::map<std::string, std::string> before = AttributesOf(file);
        std::string why;
        std::string note;
        ASSERT_EQ(ReplaceFileContents(file, "new\n", &why, &note), 1) << why;
        EXPECT_EQ(note, "");
        EXPECT_EQ(AttributesOf(file), before);
        EXPECT_EQ(dir.read("settings.kq"), "new\n");
    }
}

TEST(FileAttributes, AttributesOnlyRootMaySetAreKeptByRootAndNamedToAUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can set the attributes that only root may set";
    const TempDir probe;
    probe.write("probe", "");
    if (!SetAttribute(probe.path() + "/probe", "trusted.tavlin", "t") ||
        !SetAttribute(probe.path() + "/probe", "security.tavlin", "s"))
        GTEST_SKIP() << "the file system of " << probe.path() << " holds no trusted or security attributes";
    struct Case {
        const char* why;
        uid_t saver;
        std::map<std::string, std::string> kept;
        const char* note;
    };
    const Case cases[] = {
        {"root", 0, {{"security.tavlin", "s"}, {"trusted.tavlin", "t"}, {"user.tavlin", "u"}}, ""},
        // A user's process does not even see trusted attributes: the README says so.
        {"a user saving a file of its own", kNobody, {{"user.tavlin", "u"}},
         "its extended attribute security.tavlin could not be kept (Operation not permitted)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dir.write("settings.kq", "old\n");
        const std::string file = dir.path() + "/settings.kq";
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
        ASSERT_EQ(chown(file.c_str(), c.saver, c.saver), 0);
        for (const char* name : {"security.tavlin", "trusted.tavlin", "user.tavlin"})
            ASSERT_TRUE(SetAttribute(file, name, std::string(1, name[0] == 'u' ? 'u' : name[0] == 's' ? 's' : 't')));
        int pipes[2];
        ASSERT_EQ(pipe(pipes), 0);
        const int saved = AsUser(c.saver, [&] {
            close(pipes[0]);
            std::string note;
            const int replaced = ReplaceFileContents(file, "new\n", nullptr, &note);
            return replaced == 1 && write(pipes[1], note.data(), note.size()) == static_cast<ssize_t>(note.size()) ? 0
                                                                                                                  : 1;
        });
        close(pipes[1]);
        std::string note;
        char block[512];
        for (ssize_t got; (got = read(pipes[0], block, sizeof block)) > 0;)
            note.append(block, static_cast<std::size_t>(got));
        close(pipes[0]);
        ASSERT_EQ(saved, 0);
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(AttributesOf(file), c.kept);
        EXPECT_EQ(dir.read("settings.kq"), "new\n");
    }
}

// Where mkfs.ext4 is, or "".
std::string Ext4Maker()
{
    for (const char* folder : {"/sbin", "/usr/sbin", "/bin", "/usr/bin"}) {
        const std::string maker = std::string(folder) + "/mkfs.ext4";
        if (access(maker.c_str(), X_OK) == 0)
            return maker;
    }
    return std::string();
}

// Writes a small ext4 file system into image (1 KiB blocks, 256-byte inodes: an attribute
// space of one block besides the inode's); answers whether it could.
bool MakeExt4Image(const std::string& maker, const std::string& image)
{
    if (truncate(image.c_str(), 0) != 0 && errno != ENOENT)
        return false;
    if (std::FILE* made = std::fopen(image.c_str(), "wb"))
        std::fclose(made);
    if (truncate(image.c_str(), 2 * 1024 * 1024) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(maker.c_str(), maker.c_str(), "-q", "-F", "-b", "1024", "-I", "256", "-O", "^has_journal",
              image.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return test_support::ExitStatusOf(child) == 0;
}

// In a child with a mount namespace of its own: mounts the ext4 file system in image on folder
// through a loop device that goes when the mount goes; answers 0 or the exit status that says
// what failed. A loop device without a node in /dev gets one in nodes, the test's folder.
int MountImage(const std::string& image, const std::string& folder, const std::string& nodes)
{
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return tavlintest::kNoNamespace;
    const int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    const int file = open(image.c_str(), O_RDWR | O_CLOEXEC);
    if (control < 0 || file < 0)
        return tavlintest::kNoMount;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int number = ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0)
            return tavlintest::kNoMount;
        std::string device = "/dev/loop" + std::to_string(number);
        if (access(device.c_str(), F_OK) != 0) {
            device = nodes + "/loop" + std::to_string(number);
            if (mknod(device.c_str(), S_IFBLK | 0600, makedev(7, static_cast<unsigned>(number))) != 0 &&
                errno != EEXIST)
                return tavlintest::kNoMount;
        }
        const int loop = open(device.c_str(), O_RDWR | O_CLOEXEC);
        if (loop < 0)
            return tavlintest::kNoMount;
        loop_config config{};
        config.fd = static_cast<unsigned>(file);
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (ioctl(loop, LOOP_CONFIGURE, &config) != 0) {
            close(loop);
            if (errno == EBUSY)
                continue;  // another process took it first
            return tavlintest::kNoMount;
        }
        const int mounted = mount(device.c_str(), folder.c_str(), "ext4", 0, nullptr);
        close(loop);
        return mounted == 0 ? 0 : tavlintest::kNoMount;
    }
    return tavlintest::kNoMount;
}

TEST(FileAttributes, AFullAttributeSpaceUnderAFoldersDefaultListIsKeptWhole)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may mount a file system";
    const std::string maker = Ext4Maker();
    if (maker.empty())
        GTEST_SKIP() << "no mkfs.ext4 (e2fsprogs) here";
    TempDir dir;
    const std::string image = dir.path() + "/ext4.img";
    const std::string folder = dir.path() + "/mounted";
    ASSERT_TRUE(MakeExt4Image(maker, image));
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::vector<uid_t> users;
    for (uid_t user = 5000; user < 5036; ++user)
        users.push_back(user);
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipes[0]);
        if (const int problem = MountImage(image, folder, dir.path()); problem != 0)
            _exit(problem);
        // The folder's default list, 324 bytes, would go to every new file; the old file has
        // none of its own and its attributes fill all the room there is.
        const std::string settings = folder + "/settings";
        const std::string file = settings + "/settings.kq";
        if (mkdir(settings.c_str(), 0755) != 0 || !SetAttribute(settings, kDefaultList, ListLettingIn(users)))
            _exit(30);
        if (std::FILE* made = std::fopen(file.c_str(), "wb"))
            std::fclose(made);
        if (removexattr(file.c_str(), kAccessList) != 0)
            _exit(31);
        int filled = 0;
        while (SetAttribute(file, "user.fill." + std::to_string(100 + filled), std::string(40, 'v')))
            ++filled;
        if (errno != ENOSPC || filled < 4)
            _exit(32);
        const std::map<std::string, std::string> before = AttributesOf(file);
        std::string why;
        std::string note;
        const int saved = ReplaceFileContents(file, "new\n", &why, &note);
        std::string report = std::to_string(filled) + " attributes; saved " + std::to_string(saved) + why + "; note \"" +
                             note + "\"";
        const std::map<std::string, std::string> after = AttributesOf(file);
        for (const auto& [name, value] : before)
            if (after.count(name) == 0 || after.at(name) != value)
                report += "; lost " + name;
        for (const auto& [name, value] : after)
            if (before.count(name) == 0)
                report += "; gained " + name;
        _exit(write(pipes[1], report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 33);
    }
    close(pipes[1]);
    std::string report;
    char block[1024];
    for (ssize_t got; (got = read(pipes[0], block, sizeof block)) > 0;)
        report.append(block, static_cast<std::size_t>(got));
    close(pipes[0]);
    const int status = test_support::ExitStatusOf(child);
    if (status == tavlintest::kNoNamespace || status == tavlintest::kNoMount)
        GTEST_SKIP() << "no loop-mounted file system may be made here";
    ASSERT_EQ(status, 0) << "30-32: the file system could not be set up";
    EXPECT_EQ(report.substr(report.find(';')), "; saved 1; note \"\"") << report;
}

TEST(FileAttributes, AFileWithoutAnAccessListGetsNoneFromItsFoldersDefault)
{
    const TempDir dir;
    if (const std::string why = AttributesUnsupported(dir); !why.empty())
        GTEST_SKIP() << why;
    // New files of the folder would take a list letting nobody in.
    ASSERT_TRUE(SetAttribute(dir.path(), kDefaultList, ListLettingIn(kNobody))) << std::strerror(errno);
    const std::string file = dir.path() + "/settings.kq";
    ASSERT_EQ(close(open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600)), 0);
    ASSERT_EQ(removexattr(file.c_str(), kAccessList), 0) << "the old file has no list";
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(ReplaceFileContents(file, "new\n"), 1);
    EXPECT_EQ(dir.read("settings.kq"), "new\n");
    EXPECT_EQ(Attribute(file, kAccessList), "<none: " + std::string(std::strerror(ENODATA)) + ">");
    EXPECT_EQ(ModeOf(file), 0640u);
}

} // namespace
