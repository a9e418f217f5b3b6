// read_file.cpp: the open that refuses anything but a regular file without waiting on it.
// The resource compiler builds this file too, to read resource texts the same way.
#include "vkobase/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Closes a folder opened on the way (not the working folder), keeping errno.
void close_folder(int folder) noexcept
{
    if (folder == AT_FDCWD)
        return;
    const int error = errno;
    close(folder);
    errno = error;
}

} // namespace

extern "C" int vkov_open_path(const char* path, int flags) noexcept
{
    if (path == nullptr) {
        errno = EFAULT;
        return -1;
    }
    flags |= O_CLOEXEC;
    std::size_t left = std::strlen(path);
    if (left < PATH_MAX)
        return open(path, flags);
    int folder = AT_FDCWD;
    const char* rest = path;
    while (left >= PATH_MAX) {
        // The longest stretch that ends before a '/' and is shorter than PATH_MAX; a root '/'
        // at the start belongs to it.
        const auto* cut = static_cast<const char*>(memrchr(rest + 1, '/', PATH_MAX - 2));
        if (cut == nullptr) {
            close_folder(folder);
            errno = ENAMETOOLONG;
            return -1;
        }
        char stretch[PATH_MAX];
        std::memcpy(stretch, rest, static_cast<std::size_t>(cut - rest));
        stretch[cut - rest] = '\0';
        const int next = openat(folder, stretch, O_PATH | O_DIRECTORY | O_CLOEXEC);
        close_folder(folder);
        if (next < 0)
            return -1;
        folder = next;
        while (*cut == '/')
            ++cut;
        left -= static_cast<std::size_t>(cut - rest);
        rest = cut;
    }
    // A path that ends with '/' names the last folder itself.
    const int fd = openat(folder, *rest != '\0' ? rest : ".", flags);
    close_folder(folder);
    return fd;
}

extern "C" FILE *vkov_open_to_read(const char *path, int32_t *refusal) noexcept {
    int32_t ignored = 0;
    int32_t &why = refusal != nullptr ? *refusal : ignored;
    why = VKO_READ_CANNOT_OPEN;
    if (path == nullptr)
        return nullptr;
    // O_NONBLOCK: a FIFO opens at once rather than waiting for a writer.
    const int fd = vkov_open_path(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? VKO_READ_FOLDER : VKO_READ_NOT_REGULAR;
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    FILE* file =
        flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(fd, "rb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    why = VKO_READ_OPENED;
    return file;
}
