// Tests of one program per working folder: starts at once leave one owner, to whom the others
// hand their words; a program that does not answer is told; an ending program lets a later
// start wait for the folder; a killed one stops nothing; a folder without a lock lets the
// program run alone. Each later start is a process of its own, as it is for the user.
#include "app/shell/one_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../../platform/vkobase/test_deadline.h"
#include "../../support/temp_dir.h"
#include "../support/later_start.h"

namespace {

using one_program::Claim;
using tavlintest::ClaimInChild;
using tavlintest::ExitOf;
using tavlintest::InFolder;
using tavlintest::StillRunning;
namespace fs = std::filesystem;

using tavlintest::kLongPatience;

// The test process as the owner of a folder of its own, for one test.
class OneProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        itsHere = fs::current_path();
        fs::current_path(itsDir.path());
    }
    void TearDown() override
    {
        one_program::ReleaseForTests();
        fs::current_path(itsHere);
    }

    // The later starts that have called, taken (or refused), until count were taken or the
    // deadline passed.
    std::vector<one_program::LaterStart> TakeUntil(std::size_t count, bool accepting = true)
    {
        std::vector<one_program::LaterStart> taken;
        const vkotest::Deadline deadline(60);
        while (taken.size() < count && !deadline.passed()) {
            for (one_program::LaterStart& start : one_program::TakeLaterStarts(accepting))
                taken.push_back(start);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return taken;
    }

    const std::string& Folder() const { return itsDir.path(); }

private:
    test_support::TempDir itsDir;
    fs::path itsHere;
};

TEST_F(OneProgram, ALaterStartHandsItsWordOverAndEnds)
{
    std::string why;
    ASSERT_EQ(one_program::ClaimFolder("", kLongPatience, &why), Claim::kOwner) << why;
    one_program::Listen(nullptr);
    const struct {
        std::string word;
        std::string taken;
    } cases[] = {
        {"", ""}, // the window forward only
        {"cat", "cat"},
        {"ice cream", "ice cream"},
        {"line\nbreak", "line\nbreak"},
        {"R&D~1 B\xC3\xBC"
         "cher",
         "R&D~1 B\xC3\xBC"
         "cher"},
        {std::string(5000, 'x'), std::string(4096, 'x')}, // longer than any field: cut
    };
    for (const auto& c : cases) {
        const pid_t later = ClaimInChild(Folder(), c.word);
        const std::vector<one_program::LaterStart> taken = TakeUntil(1);
        ASSERT_EQ(taken.size(), 1u) << c.word.substr(0, 20);
        EXPECT_EQ(taken[0].word, c.taken);
        EXPECT_EQ(ExitOf(later), static_cast<int>(Claim::kHandedOver)) << c.word.substr(0, 20);
    }
}

TEST_F(OneProgram, StartsAtOnceLeaveOneOwnerWhoTakesTheOthersWords)
{
    constexpr int kStarts = 5;
    std::vector<pid_t> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.push_back(InFolder(Folder(), [i] {
            std::string why;
            const Claim claim =
                one_program::ClaimFolder("word" + std::to_string(i), kLongPatience, &why);
            if (claim != Claim::kOwner)
                return static_cast<int>(claim);
            one_program::Listen(nullptr);
            // The owner serves the others, and says how many it took.
            std::size_t taken = 0;
            const vkotest::Deadline deadline(60);
            while (taken < kStarts - 1 && !deadline.passed()) {
                taken += one_program::TakeLaterStarts(true).size();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return 100 + static_cast<int>(taken);
        }));
    std::vector<int> ends;
    for (pid_t start : starts)
        ends.push_back(ExitOf(start));
    std::sort(ends.begin(), ends.end());
    std::vector<int> expected(kStarts - 1, static_cast<int>(Claim::kHandedOver));
    expected.push_back(100 + kStarts - 1);
    EXPECT_EQ(ends, expected) << "one owner, who took every other start's word";
}

TEST_F(OneProgram, AProgramThatDoesNotAnswerIsToldWithinThePatience)
{
    std::string why;
    ASSERT_EQ(one_program::ClaimFolder("", kLongPatience, &why), Claim::kOwner) << why;
    one_program::Listen(nullptr);
    // This process never reads, as a program that hangs: the later start gives up.
    const pid_t later = InFolder(Folder(), [] {
        std::string told;
        const auto began = std::chrono::steady_clock::now();
        const Claim claim = one_program::ClaimFolder("cat", {300, 60000}, &told);
        const auto took = std::chrono::steady_clock::now() - began;
        if (told != "did not answer within 1 second")
            return 90;
        // Told once the answer's patience is over, not after trying again and again.
        const auto bound = std::chrono::duration<double>(20 * vkotest::time_scale());
        return took < bound ? static_cast<int>(claim) : 91;
    });
    EXPECT_EQ(ExitOf(later), static_cast<int>(Claim::kNoAnswer));
}

TEST_F(OneProgram, ManyLaterStartsAtAProgramThatTakesNoneAreAllTold)
{
    std::string why;
    ASSERT_EQ(one_program::ClaimFolder("", kLongPatience, &why), Claim::kOwner) << why;
    one_program::Listen(nullptr);
    // More than the program's socket lets wait: those not let in are told as the others.
    std::vector<pid_t> later;
    for (int i = 0; i < 24; ++i)
        later.push_back(ClaimInChild(Folder(), "cat", {300, 60000}));
    for (pid_t start : later)
        EXPECT_EQ(tavlintest::ExitWithin(start, 30), static_cast<int>(Claim::kNoAnswer));
}

TEST_F(OneProgram, AStartingProgramIsWaitedForUntilItListens)
{
    std::string why;
    ASSERT_EQ(one_program::ClaimFolder("", kLongPatience, &why), Claim::kOwner) << why;
    // Still starting: it holds the folder but listens to nobody yet. A later start that would
    // give up on a program that took its request without answering waits for this one.
    const pid_t later = ClaimInChild(Folder(), "cat", {300, 60000});
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(StillRunning(later)) << "the later start did not wait for the program to start";
    one_program::Listen(nullptr);
    const std::vector<one_program::LaterStart> taken = TakeUntil(1);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].word, "cat");
    EXPECT_EQ(ExitOf(later), static_cast<int>(Claim::kHandedOver));
    // One that holds the folder and never listens (again) is told, once the whole wait is
    // over.
    one_program::StopListening();
    const pid_t told = InFolder(Folder(), [] {
        std::string what;
        const Claim claim = one_program::ClaimFolder("cat", {60000, 300}, &what);
        return what == "did not answer within 1 second" ? static_cast<int>(claim) : 90;
    });
    EXPECT_EQ(ExitOf(told), static_cast<int>(Claim::kNoAnswer));
}

TEST_F(OneProgram, AnEndingProgramLetsALaterStartWaitForTheFolder)
{
    std::string why;
    ASSERT_EQ(one_program::ClaimFolder("", kLongPatience, &why), Claim::kOwner) << why;
    one_program::Listen(nullptr);
    const pid_t later = ClaimInChild(Folder(), "cat");
    // The program refuses while it ends, then stops listening; it still holds the folder
    // until its process ends.
    const auto refusing = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < refusing)
        EXPECT_EQ(one_program::TakeLaterStarts(false).size(), 0u);
    one_program::StopListening();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(StillRunning(later)) << "the later start did not wait for the folder";
    one_program::ReleaseForTests();
    EXPECT_EQ(ExitOf(later), static_cast<int>(Claim::kOwner));
}

TEST_F(OneProgram, AKilledProgramStopsNoLaterStart)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    if (first == 0) {
        std::string why;
        if (one_program::ClaimFolder("", kLongPatience, &why) == Claim::kOwner) {
            one_program::Listen(nullptr);
            if (write(ready[1], "y", 1) == 1)
                pause();
        }
        _exit(1);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the first start did not take the folder";
    close(ready[0]);
    kill(first, SIGKILL);
    EXPECT_EQ(ExitOf(first), -1);
    ASSERT_TRUE(fs::exists(fs::path(Folder()) / ".tavlincd.socket")) << "nothing was left";
    std::string why;
    EXPECT_EQ(one_program::ClaimFolder("", kLongPatience, &why), Claim::kOwner) << why;
    one_program::Listen(nullptr);
    // The socket is this program's now: a later start hands over to it.
    const pid_t later = ClaimInChild(Folder(), "dog");
    const std::vector<one_program::LaterStart> taken = TakeUntil(1);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].word, "dog");
    EXPECT_EQ(ExitOf(later), static_cast<int>(Claim::kHandedOver));
}

TEST_F(OneProgram, AFolderThatHoldsNoLockLetsTheProgramRunAlone)
{
    fs::create_directory(fs::path(Folder()) / ".tavlincd.lock");
    std::string why;
    EXPECT_EQ(one_program::ClaimFolder("", kLongPatience, &why), Claim::kUnguarded);
    EXPECT_EQ(why, "its lock file .tavlincd.lock cannot be made: Is a directory");
}

} // namespace
