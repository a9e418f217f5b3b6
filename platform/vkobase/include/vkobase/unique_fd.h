// unique_fd.h: UniqueFd, the owner of one file descriptor, which closes it when the owner goes
// (or is given another), once. The lowest layer that the converter, the Windows services and
// the program all reach holds it, so that no descriptor of theirs is closed by hand.
#pragma once
#include <unistd.h>

#include <utility>

namespace vkobase {

class UniqueFd {
public:
    UniqueFd() = default;
    // Owns fd (nothing when it is negative).
    explicit UniqueFd(int fd) noexcept : itsFd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : itsFd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    // The descriptor, still owned; -1 when there is none.
    int get() const noexcept { return itsFd; }
    explicit operator bool() const noexcept { return itsFd >= 0; }
    // The descriptor, no longer owned: the caller closes it.
    int release() noexcept { return std::exchange(itsFd, -1); }
    // Closes the descriptor owned, and owns fd instead.
    void reset(int fd = -1) noexcept
    {
        if (itsFd >= 0)
            ::close(itsFd);
        itsFd = fd;
    }
    // Closes the descriptor owned now, telling whether close succeeded (a write that the
    // disk refused may be told only here); true when there was none.
    bool close() noexcept
    {
        const int fd = release();
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int itsFd = -1;
};

} // namespace vkobase
