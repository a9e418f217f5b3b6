// kernel.cpp: the module file name from /proc/self/exe (or, for a program deeper than that
// can tell, from the name it was started by) and the kept error mode.
#include "win32/kernel.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "vkobase/read_file.h"
#include "win32_internal.h"

namespace {

struct KernelState {
    UINT error_mode = 0;
};
KernelState g_kernel;

// The running program's path where /proc/self/exe cannot tell it, the path being longer than
// the system hands back (PATH_MAX): the name the program was started by (AT_EXECFN), a
// relative one from the working folder it started in, when that name is the program itself
// (no link to it). Empty when /proc/self/exe tells the path, or when nothing does.
std::string long_program_path() noexcept
{
    try {
        char probe[PATH_MAX];
        if (readlink("/proc/self/exe", probe, sizeof probe) >= 0 || errno != ENAMETOOLONG)
            return std::string();
        const auto* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
        if (started == nullptr || *started == '\0')
            return std::string();
        std::string path = started;
        while (path.compare(0, 2, "./") == 0)
            path.erase(0, 2);
        if (path[0] != '/') {
            const std::unique_ptr<char, decltype(&std::free)> here(getcwd(nullptr, 0), &std::free);
            if (here == nullptr)
                return std::string();
            path = std::string(here.get()) + (here.get()[1] == '\0' ? "" : "/") + path;
        }
        struct stat program {};
        struct stat named {};
        const int fd = vkov_open_path(path.c_str(), O_PATH | O_NOFOLLOW);
        const bool same = fd >= 0 && fstat(fd, &named) == 0 &&
                          stat("/proc/self/exe", &program) == 0 && named.st_dev == program.st_dev &&
                          named.st_ino == program.st_ino;
        if (fd >= 0)
            close(fd);
        return same ? path : std::string();
    } catch (...) {
        return std::string();
    }
}

// Taken when the library loads, before anything can change the working folder.
const std::string g_long_program_path = long_program_path();

} // namespace

void win32::reset_kernel() noexcept {
    g_kernel = KernelState{};
}

extern "C" {

DWORD GetModuleFileNameA(HMODULE, LPSTR buf, DWORD size) noexcept {
    if (buf == nullptr || size == 0)
        return 0;
    char shorter[PATH_MAX];
    const char* path = shorter;
    ssize_t len = 0;
    if (!g_long_program_path.empty()) {
        path = g_long_program_path.c_str();
        len = static_cast<ssize_t>(g_long_program_path.size());
    } else {
        len = readlink("/proc/self/exe", shorter, sizeof shorter);
        if (len <= 0 || static_cast<size_t>(len) >= sizeof shorter) {
            buf[0] = '\0';
            return 0;
        }
    }
    if (static_cast<DWORD>(len) >= size) {
        // Cut to fit, terminated, and the full size answered as the platform does.
        std::memcpy(buf, path, size - 1);
        buf[size - 1] = '\0';
        return size;
    }
    std::memcpy(buf, path, static_cast<size_t>(len));
    buf[len] = '\0';
    return static_cast<DWORD>(len);
}

UINT SetErrorMode(UINT mode) noexcept {
    const UINT previous = g_kernel.error_mode;
    g_kernel.error_mode = mode;
    return previous;
}

} // extern "C"
