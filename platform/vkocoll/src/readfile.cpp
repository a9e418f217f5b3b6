// readfile.cpp: the non-blocking open of files to read and the bounded line reader.
#include "vkocoll/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Closes a folder opened on the way (not the working folder), keeping errno.
void CloseFolder(int folder)
{
    if (folder == AT_FDCWD)
        return;
    const int error = errno;
    ::close(folder);
    errno = error;
}

} // namespace

int OpenPath(const std::string& path, int flags)
{
    flags |= O_CLOEXEC;
    if (path.size() < PATH_MAX)
        return ::open(path.c_str(), flags);
    int folder = AT_FDCWD;
    std::size_t start = 0;
    while (path.size() - start >= PATH_MAX) {
        // The longest stretch that ends before a '/' and is shorter than PATH_MAX; a root '/'
        // at the start belongs to it.
        const std::size_t cut = path.rfind('/', start + PATH_MAX - 2);
        if (cut == std::string::npos || cut <= start) {
            CloseFolder(folder);
            errno = ENAMETOOLONG;
            return -1;
        }
        const std::string stretch = path.substr(start, cut - start);
        const int next = ::openat(folder, stretch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        CloseFolder(folder);
        if (next < 0)
            return -1;
        folder = next;
        start = path.find_first_not_of('/', cut);
        if (start == std::string::npos)
            start = path.size();
    }
    // A path that ends with '/' names the last folder itself.
    const int fd = ::openat(folder, start < path.size() ? path.c_str() + start : ".", flags);
    CloseFolder(folder);
    return fd;
}

std::FILE* OpenFileToRead(const std::string& path, ReadRefusal* refusal)
{
    ReadRefusal ignored = ReadRefusal::kNone;
    ReadRefusal& why = refusal != nullptr ? *refusal : ignored;
    why = ReadRefusal::kCannotOpen;
    // O_NONBLOCK: a FIFO opens at once rather than waiting for a writer.
    const int fd = OpenPath(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        why = S_ISDIR(info.st_mode) ? ReadRefusal::kFolder : ReadRefusal::kNotRegular;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    std::FILE* file =
        flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    why = ReadRefusal::kNone;
    return file;
}

std::string DescribeReadRefusal(ReadRefusal refusal, int error)
{
    switch (refusal) {
    case ReadRefusal::kNone:
        return std::string();
    case ReadRefusal::kFolder:
        return "a folder";
    case ReadRefusal::kNotRegular:
        return "a device, a pipe or a socket";
    case ReadRefusal::kCannotOpen:
        break;
    }
    return std::strerror(error);
}

std::string DescribeNonFile(const std::string& path)
{
    // Looked at through descriptors that open nothing (O_PATH): the path may be of any length.
    struct stat info {};
    const int fd = OpenPath(path, O_PATH);
    if (fd >= 0) {
        const bool known = ::fstat(fd, &info) == 0;
        ::close(fd);
        if (!known || S_ISREG(info.st_mode))
            return std::string();
        return DescribeReadRefusal(
            S_ISDIR(info.st_mode) ? ReadRefusal::kFolder : ReadRefusal::kNotRegular, 0);
    }
    const int error = errno;
    const int link = OpenPath(path, O_PATH | O_NOFOLLOW);
    if (link < 0)
        return std::string();
    std::string target(4096, '\0');
    ssize_t length = -1;
    if (::fstat(link, &info) == 0 && S_ISLNK(info.st_mode))
        length = ::readlinkat(link, "", target.data(), target.size());
    ::close(link);
    if (length < 0)
        return std::string();
    target.resize(static_cast<std::size_t>(length));
    return "a link to " + target + " (" + std::strerror(error) + ")";
}

namespace {

// The UTF-8 byte-order mark that some editors write at the start of a text file.
constexpr int kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// c is the byte just read from file. When it starts a byte-order mark at the file's first
// byte, steps over the mark and answers the byte after it; otherwise answers c, with the
// stream where it was.
int after_byte_order_mark(std::FILE* file, int c)
{
    if (c != kByteOrderMark[0] || std::ftell(file) != 1)
        return c;
    unsigned char rest[2] = {};
    if (std::fread(rest, 1, 2, file) == 2 && rest[0] == kByteOrderMark[1] &&
        rest[1] == kByteOrderMark[2])
        return std::getc(file);
    std::fseek(file, 1, SEEK_SET);
    return c;
}

} // namespace

LineRead ReadTextLine(std::FILE* file, std::string* line, std::size_t longest)
{
    line->clear();
    for (int c = after_byte_order_mark(file, std::getc(file)); c != EOF; c = std::getc(file)) {
        if (c == '\n')
            return LineRead::kLine;
        if (line->size() == longest) {
            line->clear();
            return LineRead::kTooLong;
        }
        line->push_back(static_cast<char>(c));
    }
    if (std::ferror(file) != 0)
        return LineRead::kFailed;
    return line->empty() ? LineRead::kEnd : LineRead::kLine;
}
