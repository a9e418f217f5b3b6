// Tests that a save keeps what the file system holds about the settings file besides its
// text: an access list (ACL) that lets another user in, with its mask, an extended attribute
// of the user's, and the mode, whether the save is made by root or by an ordinary user. The
// access list is set as the system stores it, so the tests need no ACL tools; they are
// skipped, saying why, on a file system without user attributes or access lists.
#include "app/settings/file_replace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "../../support/child_process.h"
#include "../../support/temp_dir.h"

namespace {

using test_support::TempDir;

constexpr char kAccessList[] = "system.posix_acl_access";
constexpr char kNote[] = "user.note";
constexpr uid_t kNobody = 65534;
constexpr unsigned kNoId = static_cast<unsigned>(ACL_UNDEFINED_ID);

struct AclEntry {
    unsigned short tag;
    unsigned short perm;
    unsigned id;
};

// An access list in the form the system stores it (little-endian, as on the machines the
// program runs on).
std::string AccessListOf(const std::vector<AclEntry>& entries)
{
    posix_acl_xattr_header header{};
    header.a_version = POSIX_ACL_XATTR_VERSION;
    std::string value(reinterpret_cast<const char*>(&header), sizeof header);
    for (const AclEntry& entry : entries) {
        posix_acl_xattr_entry stored{};
        stored.e_tag = entry.tag;
        stored.e_perm = entry.perm;
        stored.e_id = entry.id;
        value.append(reinterpret_cast<const char*>(&stored), sizeof stored);
    }
    return value;
}

// The user rw-, the named user rw-, the group r--, mask rw-, others nothing.
std::string ListLettingIn(uid_t user)
{
    return AccessListOf({{ACL_USER_OBJ, ACL_READ | ACL_WRITE, kNoId},
                         {ACL_USER, ACL_READ | ACL_WRITE, user},
                         {ACL_GROUP_OBJ, ACL_READ, kNoId},
                         {ACL_MASK, ACL_READ | ACL_WRITE, kNoId},
                         {ACL_OTHER, 0, kNoId}});
}

// The value of path's attribute name, or "<none: reason>".
std::string Attribute(const std::string& path, const char* name)
{
    char value[1024];
    const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? "<none: " + std::string(std::strerror(errno)) + ">"
                    : std::string(value, static_cast<std::size_t>(size));
}

bool SetAttribute(const std::string& path, const char* name, const std::string& value)
{
    return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Why the file system of folder cannot hold the attributes these tests keep ("" when it can).
std::string AttributesUnsupported(const TempDir& folder)
{
    folder.write("probe", "");
    const std::string probe = folder.path() + "/probe";
    std::string why;
    if (!SetAttribute(probe, kNote, "probe"))
        why = "the file system of " + folder.path() + " holds no user attributes (" + std::strerror(errno) + ")";
    else if (!SetAttribute(probe, kAccessList, ListLettingIn(kNobody)))
        why = "the file system of " + folder.path() + " holds no access lists (" + std::strerror(errno) + ")";
    unlink(probe.c_str());
    return why;
}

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

TEST(FileAttributes, AFileWithoutAnAccessListGetsNoneFromItsFoldersDefault)
{
    const TempDir dir;
    if (const std::string why = AttributesUnsupported(dir); !why.empty())
        GTEST_SKIP() << why;
    // New files of the folder would take a list letting nobody in.
    constexpr char kDefaultList[] = "system.posix_acl_default";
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
