// long_path_cases.h: the cases that an open of a path of any length (vkocoll's OpenPath,
// vkobase's vkov_open_path) must take as open() takes a path the system takes whole: in a
// folder 5,000 bytes deep, by its whole path and relative to the working folder, through "..",
// a link, doubled and trailing slashes, and the error open() gives for each wrong path.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "deep_folder.h"
#include "temp_dir.h"

namespace test_support {

// open_path(path, flags): the descriptor opened, or -1 with errno set.
template <typename OpenPath> void ExpectPathsOfAnyLengthOpen(OpenPath open_path)
{
    TempDir dir;
    const DeepFolder deep(dir.path(), "deep", 5000);
    ASSERT_TRUE(deep.made());
    ASSERT_TRUE(deep.write("text", "abc"));
    ASSERT_EQ(symlinkat("..", deep.fd(), "up"), 0);
    const std::string last = deep.path().substr(deep.path().rfind('/') + 1);
    const std::string relative = deep.path().substr(dir.path().size() + 1);
    const std::size_t middle = deep.path().find("/Dictionaries-of-the-Shared-Reading-Group-30/");
    ASSERT_NE(middle, std::string::npos);
    // A run of slashes where the first 4,096 bytes end.
    const std::size_t cut = deep.path().find('/', 2500);
    const std::string slashes =
        deep.path().substr(0, cut) + std::string(2000, '/') + deep.path().substr(cut);
    std::string gap = deep.path();
    gap.replace(middle + 1, 3, "Nowhere");
    struct Case {
        const char* why;
        std::string path;
        int flags;
        std::string read; // what the file holds, or "" for a folder opened
        int error;        // errno of a refusal, else 0
    };
    const Case cases[] = {
        {"a file by its whole path", deep.path() + "/text", O_RDONLY, "abc", 0},
        {"a file from the working folder", relative + "/text", O_RDONLY, "abc", 0},
        {"doubled slashes", deep.path() + "//text", O_RDONLY, "abc", 0},
        {"slashes across the first 4,096 bytes", slashes + "/text", O_RDONLY, "abc", 0},
        {"up and down again", deep.path() + "/../" + last + "/text", O_RDONLY, "abc", 0},
        {"through a link", deep.path() + "/up/" + last + "/text", O_RDONLY, "abc", 0},
        {"the folder itself", deep.path() + "/", O_RDONLY | O_DIRECTORY, "", 0},
        {"a missing file", deep.path() + "/missing", O_RDONLY, "", ENOENT},
        {"a missing folder on the way", gap + "/text", O_RDONLY, "", ENOENT},
        {"a file taken for a folder", deep.path() + "/text/more", O_RDONLY, "", ENOTDIR},
        {"a name too long for a folder", deep.path() + "/" + std::string(300, 'n'), O_RDONLY, "",
         ENAMETOOLONG},
        {"no folder in the first 4,096 bytes", std::string(5000, 'n'), O_RDONLY, "", ENAMETOOLONG},
    };
    const std::string here = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_GE(c.path.size(), std::size_t{4096}) << "a path the system takes whole";
        errno = 0;
        const int fd = open_path(c.path, c.flags);
        const int error = errno;
        if (c.error != 0) {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(error, c.error) << std::strerror(error);
            continue;
        }
        ASSERT_GE(fd, 0) << std::strerror(error);
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "a program started later inherits it";
        struct stat info {};
        EXPECT_EQ(fstat(fd, &info), 0);
        EXPECT_EQ(S_ISDIR(info.st_mode), c.read.empty());
        char bytes[8] = {};
        const ssize_t got = c.read.empty() ? 0 : read(fd, bytes, sizeof bytes);
        EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0), c.read);
        close(fd);
    }
    EXPECT_EQ(chdir(here.c_str()), 0);
}

} // namespace test_support
