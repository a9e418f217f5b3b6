// The scratch folders of the tests and benchmarks lie in the temporary folder the program was
// given (TMPDIR): CTest gives each test one of its own and fails the test on what it leaves
// there, and nothing the test makes may land in the machine's /tmp.
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scoped_env.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(ScratchDir, LiesInTheTemporaryFolderGivenAndGoesWithItsOwner)
{
    const test_support::TempDir given("given_");
    const test_support::ScopedEnv tmpdir("TMPDIR");
    for (const std::string& value : {given.path(), given.path() + "/"}) {
        SCOPED_TRACE(value);
        tmpdir.Set(value);
        std::string made;
        {
            const test_support::ScratchDir scratch("scratch_");
            made = scratch.path();
            ASSERT_FALSE(made.empty()) << "no folder made";
            EXPECT_EQ(fs::path(made).parent_path(), fs::path(given.path()));
            EXPECT_EQ(fs::path(made).filename().string().rfind("scratch_", 0), 0u) << made;
            EXPECT_TRUE(fs::is_directory(made));
        }
        EXPECT_FALSE(fs::exists(made)) << "the folder outlived its owner";
    }
}

} // namespace
