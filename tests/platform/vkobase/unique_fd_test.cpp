// Tests of UniqueFd, the owner of one file descriptor: each descriptor it is given is closed
// once, when its owner goes or takes another, and never by an owner it was moved from.
#include "vkobase/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

bool IsOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

// A pipe's two ends, each owned by nobody yet.
std::pair<int, int> Pipe()
{
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    return {ends[0], ends[1]};
}

TEST(UniqueFd, ClosesWhatItOwnsOnceAndNothingItHandedOn)
{
    const auto [a, b] = Pipe();
    {
        vkobase::UniqueFd first(a);
        vkobase::UniqueFd moved(std::move(first));
        EXPECT_FALSE(first) << "the owner moved from owns nothing";
        EXPECT_EQ(moved.get(), a);
        vkobase::UniqueFd assigned(b);
        assigned = std::move(moved); // b closes, a is assigned's now
        EXPECT_FALSE(IsOpen(b)) << "the descriptor given up for another is closed";
        EXPECT_TRUE(IsOpen(a));
        EXPECT_EQ(assigned.get(), a);
    }
    EXPECT_FALSE(IsOpen(a)) << "the last owner closed it as it went";
}

TEST(UniqueFd, ReleaseHandsTheDescriptorOverAndCloseTellsItsResult)
{
    const auto [a, b] = Pipe();
    int released = -1;
    {
        vkobase::UniqueFd owner(a);
        released = owner.release();
        EXPECT_FALSE(owner);
    }
    EXPECT_TRUE(IsOpen(released)) << "a released descriptor is the caller's";
    ::close(released);
    vkobase::UniqueFd owner(b);
    EXPECT_TRUE(owner.close());
    EXPECT_FALSE(IsOpen(b));
    EXPECT_FALSE(owner);
    EXPECT_TRUE(owner.close()) << "nothing owned: nothing to close";
}

} // namespace
