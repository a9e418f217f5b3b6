// captured_output_dir.cpp: linked into every test and benchmark program beside the leftover
// check. GoogleTest keeps the output it captures (CaptureStdout, CaptureStderr, and the stderr
// of every death test) in a file it makes with mkstemp from the fixed name
// "/tmp/gtest_captured_stream.XXXXXX": on Linux it reads neither TEST_TMPDIR nor TMPDIR for
// it, so every test would write into the machine's /tmp. The program's own mkstemp takes that
// one name and makes the file in the test's temporary folder (TMPDIR) instead, where nothing
// outside the test sees it.
//
// GoogleTest holds on to the name it gave, which has no room for a longer folder, reads the
// captured text back by it and removes the file by it. So the file is unlinked as soon as it
// is made (nothing can be left behind, even by a test that dies), a descriptor of it is kept
// open, and the name handed back is that descriptor's, /proc/self/fd/N, which opens the same
// file. remove() of that name closes the kept descriptor.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

constexpr char kGtestName[] = "/tmp/gtest_captured_stream.XXXXXX";
constexpr char kKeptPrefix[] = "/proc/self/fd/";

std::mutex& kept_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// The descriptors kept for the names handed out.
std::set<int>& kept_descriptors()
{
    static auto* kept = new std::set<int>; // lives as long as the program: removes may come late
    return *kept;
}

// A captured-output file in dir: its descriptor, and in *name the name GoogleTest reads it by;
// -1 (errno set) when it cannot be made.
int make_in(const char* dir, char* name)
{
    std::string path = std::string(dir) + "/gtest_captured_stream.XXXXXX";
    const int fd = mkostemp(path.data(), 0);
    if (fd < 0)
        return -1;
    ::unlink(path.c_str());
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const std::string kept_name = kKeptPrefix + std::to_string(kept);
    if (kept < 0 || kept_name.size() >= sizeof kGtestName) {
        const int error = kept < 0 ? errno : EMFILE;
        if (kept >= 0)
            ::close(kept);
        ::close(fd);
        errno = error;
        return -1;
    }
    {
        const std::lock_guard<std::mutex> lock(kept_mutex());
        kept_descriptors().insert(kept);
    }
    // The name is shorter than GoogleTest's, which ends at its terminator.
    std::memcpy(name, kept_name.c_str(), kept_name.size() + 1);
    return fd;
}

// The kept descriptor that name stands for, taken out of the set; -1 when it is not one.
int take_kept(const char* name)
{
    if (std::strncmp(name, kKeptPrefix, sizeof kKeptPrefix - 1) != 0)
        return -1;
    char* end = nullptr;
    const long fd = std::strtol(name + sizeof kKeptPrefix - 1, &end, 10);
    const std::lock_guard<std::mutex> lock(kept_mutex());
    if (end == nullptr || *end != '\0' || kept_descriptors().erase(static_cast<int>(fd)) == 0)
        return -1;
    return static_cast<int>(fd);
}

} // namespace

extern "C" int mkstemp(char* name)
{
    const char* dir = std::getenv("TMPDIR");
    if (std::strcmp(name, kGtestName) == 0 && dir != nullptr && *dir != '\0')
        return make_in(dir, name);
    return mkostemp(name, 0);
}

extern "C" int remove(const char* name)
{
    if (name != nullptr) {
        const int kept = take_kept(name);
        if (kept >= 0)
            return ::close(kept);
    }
    using Remove = int (*)(const char*);
    static const auto real = reinterpret_cast<Remove>(::dlsym(RTLD_NEXT, "remove"));
    if (real == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return real(name);
}
