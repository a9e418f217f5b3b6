// GoogleTest's captured output (CaptureStderr, and the stderr of a death test) is kept in the
// test's temporary folder, never in the machine's /tmp, and reads back whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Where the descriptor leads, as the kernel names it.
std::string Target(int fd)
{
    char target[PATH_MAX] = {};
    const ssize_t length =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "";
}

int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

TEST(CapturedOutput, IsKeptInTheTestsTemporaryFolder)
{
    const char* dir = std::getenv("TMPDIR");
    if (dir == nullptr || *dir == '\0')
        GTEST_SKIP() << "run without a temporary folder of its own (TMPDIR)";
    const std::string folder = fs::canonical(dir).string() + "/";
    const int descriptors = OpenDescriptors();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        testing::internal::CaptureStderr();
        const std::string target = Target(2);
        std::fprintf(stderr, "captured line %d\n", round);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "captured line " + std::to_string(round) + "\n");
        EXPECT_EQ(target.rfind(folder, 0), 0u) << "the capture went to " << target;
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << "a capture's file stayed open";

    EXPECT_DEATH(
        {
            std::fprintf(stderr, "last words to %s\n", Target(2).c_str());
            std::abort();
        },
        "last words to " + folder);
}

} // namespace
