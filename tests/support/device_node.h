// device_node.h: character devices like /dev/zero made inside a test's own folder, for the
// tests of what the program does with a name that leads to a device. A link to the system's
// own device would let a wrong save replace that device for the whole machine (the tests run
// as root); a node in the test's folder goes with the folder.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace test_support {

// Makes "dev/<kind>" inside folder: the device the system has as /dev/null, /dev/zero or
// /dev/urandom ("null", "zero", "urandom"), opened once to see that the folder's file system
// lets devices work. "" when made, else why not.
inline std::string MakeDeviceIn(const std::string& folder, const std::string& kind)
{
    const unsigned minor = kind == "null" ? 3 : kind == "zero" ? 5 : kind == "urandom" ? 9 : 0;
    if (minor == 0)
        return "no device is called " + kind;
    std::error_code code;
    std::filesystem::create_directories(folder + "/dev", code);
    const std::string path = folder + "/dev/" + kind;
    unlink(path.c_str());  // one made before for another case
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0)
        return "a device cannot be made in " + folder + " (" + std::strerror(errno) + ")";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        unlink(path.c_str());
        return "a device made in " + folder + " cannot be opened (" + std::strerror(error) + ")";
    }
    close(fd);
    return "";
}

// A link at path to "dev/<device>" made beside it: a user's link to /dev/zero and the like,
// with a device of the test's own in place of the system's.
inline void LinkToDevice(const std::string& path, const std::string& device)
{
    const std::filesystem::path link(path);
    const std::string folder = link.has_parent_path() ? link.parent_path().string() : ".";
    ASSERT_EQ(MakeDeviceIn(folder, device), "");
    std::filesystem::create_symlink("dev/" + device, path);
}

// The devices made in folder as they are now, each as "name: type mode", to see a test's
// devices left as they were (a wrong save renames a file over one, or changes its mode).
inline std::string DevicesMadeIn(const std::string& folder)
{
    std::string out;
    std::error_code code;
    for (std::filesystem::directory_iterator it(folder + "/dev", code), end; !code && it != end;
         it.increment(code)) {
        struct stat info {};
        if (lstat(it->path().c_str(), &info) != 0)
            continue;
        out += it->path().filename().string() + ": " + (S_ISCHR(info.st_mode) ? "device " : "other ") +
               std::to_string(info.st_mode & 07777) + "\n";
    }
    return out;
}

// Why devices cannot be made in a test's folder here (no right to, or a file system mounted
// without devices), or "" when they can: a test that needs them skips with this reason.
inline std::string DevicesUnavailable()
{
    const TempDir scratch;
    return MakeDeviceIn(scratch.path(), "zero");
}

}  // namespace test_support
