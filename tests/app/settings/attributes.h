// attributes.h: what the settings tests set and read of a file's extended attributes: an
// access list (ACL) in the form the system stores it, so that the tests need no ACL tools,
// and plain attributes; and why a folder's file system cannot hold them.
#pragma once

#include <gtest/gtest.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "../../support/temp_dir.h"

namespace tavlintest {

inline constexpr char kAccessList[] = "system.posix_acl_access";
inline constexpr char kDefaultList[] = "system.posix_acl_default";
inline constexpr char kNote[] = "user.note";
inline constexpr uid_t kNobody = 65534;
inline constexpr unsigned kNoId = static_cast<unsigned>(ACL_UNDEFINED_ID);

struct AclEntry {
    unsigned short tag;
    unsigned short perm;
    unsigned id;
};

// An access list in the form the system stores it (little-endian, as on the machines the
// program runs on).
inline std::string AccessListOf(const std::vector<AclEntry>& entries)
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

// The user rw-, the named users rw-, the group r--, mask rw-, others nothing.
inline std::string ListLettingIn(const std::vector<uid_t>& users)
{
    std::vector<AclEntry> entries{{ACL_USER_OBJ, ACL_READ | ACL_WRITE, kNoId}};
    for (const uid_t user : users)
        entries.push_back({ACL_USER, ACL_READ | ACL_WRITE, user});
    entries.push_back({ACL_GROUP_OBJ, ACL_READ, kNoId});
    entries.push_back({ACL_MASK, ACL_READ | ACL_WRITE, kNoId});
    entries.push_back({ACL_OTHER, 0, kNoId});
    return AccessListOf(entries);
}

inline std::string ListLettingIn(uid_t user)
{
    return ListLettingIn(std::vector<uid_t>{user});
}

// The value of path's attribute name, or "<none: reason>".
inline std::string Attribute(const std::string& path, const std::string& name)
{
    std::vector<char> value(64 * 1024);
    const ssize_t size = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    return size < 0 ? "<none: " + std::string(std::strerror(errno)) + ">"
                    : std::string(value.data(), static_cast<std::size_t>(size));
}

inline bool SetAttribute(const std::string& path, const std::string& name, const std::string& value)
{
    return setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

inline mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Why the file system of folder cannot hold the attributes these tests keep ("" when it can).
inline std::string AttributesUnsupported(const test_support::TempDir& folder)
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

} // namespace tavlintest
