// deep_folder.h: a chain of folders in a test's own folder whose path is as long as the test
// asks, longer than the system takes in one call (PATH_MAX, 4,096 bytes) if need be: made one
// folder at a time (mkdirat), and filled, read and entered through the descriptor of its last
// folder, which no call with the whole path could reach. It goes with the test's folder
// (std::filesystem::remove_all walks a tree of any depth).
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace test_support {

class DeepFolder {
public:
    // The folder top in parent, and below it folders named as people name them, until the path
    // of a file of a name of up to 20 bytes in the last one is length bytes long.
    DeepFolder(const std::string& parent, const std::string& top, std::size_t length)
        : itsPath(parent)
    {
        itsFd = open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (!Enter(top))
            return;
        for (int i = 1; itsPath.size() + 1 + 20 < length; ++i) {
            std::string part = "Dictionaries-of-the-Shared-Reading-Group-" + std::to_string(i);
            part.resize(std::min(part.size(), length - 20 - itsPath.size() - 1));
            if (!Enter(part))
                return;
        }
    }
    ~DeepFolder()
    {
        if (itsFd >= 0)
            close(itsFd);
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // False when a folder on the way could not be made.
    bool made() const { return itsFd >= 0; }
    const std::string& path() const { return itsPath; }
    // A descriptor of the folder, opened only to be named (O_PATH).
    int fd() const { return itsFd; }

    bool write(const std::string& name, const std::string& text) const
    {
        return WriteAt(itsFd, name, text);
    }
    std::string read(const std::string& name) const
    {
        std::string text;
        const int fd = openat(itsFd, name.c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[4096];
        for (ssize_t got = 0; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        if (fd >= 0)
            close(fd);
        return text;
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        DIR* listing = fdopendir(openat(itsFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        while (const dirent* entry = listing != nullptr ? readdir(listing) : nullptr) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                found.push_back(name);
        }
        if (listing != nullptr)
            closedir(listing);
        std::sort(found.begin(), found.end());
        return found;
    }
    // Copies the file, or the folder with everything in it, at from (a path the system takes
    // whole) into the folder as name.
    bool copy_in(const std::string& from, const std::string& name) const
    {
        return CopyInto(itsFd, from, name);
    }
    // Makes the folder the working folder.
    bool enter() const { return fchdir(itsFd) == 0; }

private:
    // Makes the folder name in the current one (or finds it there) and goes into it.
    bool Enter(const std::string& name)
    {
        if (itsFd < 0 || (mkdirat(itsFd, name.c_str(), 0700) != 0 && errno != EEXIST))
            return Fail();
        const int next = openat(itsFd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        close(itsFd);
        itsFd = next;
        itsPath += "/" + name;
        return itsFd >= 0;
    }
    bool Fail()
    {
        if (itsFd >= 0)
            close(itsFd);
        itsFd = -1;
        return false;
    }
    static bool WriteAt(int folder, const std::string& name, const std::string& text)
    {
        const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool written =
            fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0)
            close(fd);
        return written;
    }
    static bool CopyInto(int folder, const std::string& from, const std::string& name)
    {
        struct stat info {};
        if (stat(from.c_str(), &info) != 0)
            return false;
        if (!S_ISDIR(info.st_mode)) {
            std::string text;
            const int fd = open(from.c_str(), O_RDONLY | O_CLOEXEC);
            char buffer[65536];
            for (ssize_t got = 0; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
                text.append(buffer, static_cast<std::size_t>(got));
            if (fd >= 0)
                close(fd);
            return fd >= 0 && WriteAt(folder, name, text);
        }
        if (mkdirat(folder, name.c_str(), 0700) != 0)
            return false;
        const int inside = openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        bool copied = inside >= 0;
        DIR* listing = copied ? opendir(from.c_str()) : nullptr;
        while (const dirent* entry = listing != nullptr ? readdir(listing) : nullptr) {
            const std::string child = entry->d_name;
            if (child != "." && child != "..")
                copied = CopyInto(inside, from + "/" + child, child) && copied;
        }
        if (listing != nullptr)
            closedir(listing);
        if (inside >= 0)
            close(inside);
        return copied;
    }

    std::string itsPath;
    int itsFd = -1;
};

} // namespace test_support
