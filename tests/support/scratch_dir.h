// scratch_dir.h: a new folder of its own for a test or a benchmark, in the temporary folder
// (TMPDIR, else /tmp: CTest gives every test a private one), and its removal. Without
// GoogleTest, so that benchmarks use it too.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

// Makes a new folder named prefix and six random characters in the temporary folder: its
// path, or empty when it cannot be made.
inline std::string make_scratch_dir(const std::string& prefix)
{
    std::error_code unset;
    std::filesystem::path root = std::filesystem::temp_directory_path(unset);
    if (unset)
        root = "/tmp";
    std::string path = (root / (prefix + "XXXXXX")).string();
    return mkdtemp(path.data()) != nullptr ? path : std::string();
}

// Removes a folder made by make_scratch_dir and all it holds; nothing when path is empty.
inline void remove_scratch_dir(const std::string& path)
{
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove_all(path, ignored);
}

// A folder of make_scratch_dir, removed with all it holds when the object dies: in the
// process that made it only. A child forked by a test (a death test's) that ends through
// exit() runs the destructors of statics, while its parent still uses the folder.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix) : itsPath(make_scratch_dir(prefix)) {}
    ~ScratchDir()
    {
        if (getpid() == itsMaker)
            remove_scratch_dir(itsPath);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return itsPath; }

private:
    std::string itsPath;
    pid_t itsMaker = getpid();
};

} // namespace test_support
