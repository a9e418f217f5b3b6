// Tests of the child process the services and the program start: it holds none of our
// descriptors but its own, starts with no signal blocked or ignored whatever ours are, and a
// program that cannot run is told by its errno.
#include "win32/child_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <sstream>
#include <string>

namespace {

// What the child writes on its standard output, to its end; its exit status.
std::string OutputOf(const win32::ChildSetup &setup, int *exit_status) {
    const win32::Child child = win32::start_child(setup);
    EXPECT_GE(child.pid, 0) << child.error;
    EXPECT_EQ(child.error, 0);
    EXPECT_NE(fcntl(child.pipe, F_GETFD) & FD_CLOEXEC, 0) << "our end leaks into other children";
    std::string output;
    char buffer[4096];
    ssize_t got;
    while ((got = read(child.pipe, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        output.append(buffer, static_cast<size_t>(got));
    }
    close(child.pipe);
    int status = 0;
    EXPECT_EQ(win32::wait_child(child.pid, &status), child.pid);
    *exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// The hexadecimal mask of a line of /proc/PID/status ("SigBlk:", "SigIgn:").
unsigned long long MaskOf(const std::string &status, const std::string &key) {
    const size_t at = status.find(key);
    return at == std::string::npos ? ~0ULL : std::stoull(status.substr(at + key.size()), nullptr, 16);
}

TEST(ChildProcess, TheChildHoldsOnlyItsOwnDescriptorsAndSignals) {
    // Ours: a descriptor that does not close on exec, SIGUSR1 blocked, SIGPIPE ignored.
    const int leaked = fcntl(open("/dev/null", O_RDONLY), F_DUPFD, 50);
    ASSERT_GE(leaked, 50);
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigprocmask(SIG_BLOCK, &blocked, &before);
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);

    win32::ChildSetup setup;
    setup.pipe_fd = STDOUT_FILENO;
    setup.child_writes = true;
    int status = -1;
    setup.argv = {"/bin/ls", "/proc/self/fd"};
    std::istringstream listed(OutputOf(setup, &status));
    EXPECT_EQ(status, 0);
    std::set<int> descriptors;
    for (std::string line; std::getline(listed, line);)
        descriptors.insert(std::stoi(line));
    // 0 to 2, and the folder ls reads.
    EXPECT_EQ(descriptors.count(leaked), 0u);
    EXPECT_LE(descriptors.size(), 4u);

    setup.argv = {"/bin/cat", "/proc/self/status"};
    const std::string own = OutputOf(setup, &status);
    EXPECT_EQ(MaskOf(own, "SigBlk:"), 0u) << own;
    EXPECT_EQ(MaskOf(own, "SigIgn:") & (1ULL << (SIGPIPE - 1)), 0u) << own;

    sigaction(SIGPIPE, &previous, nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(leaked);
}

TEST(ChildProcess, AProgramThatCannotRunIsToldByItsErrno) {
    struct Case {
        const char *why;
        std::string program;
        std::string dir;
        int detach_watch_ms;
    };
    const Case cases[] = {
        {"no such program", "/nonexistent/program", "", -1},
        {"no such folder to run in", "/bin/true", "/nonexistent/folder", -1},
        {"detached, no such program", "/nonexistent/program", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        win32::ChildSetup setup;
        setup.argv = {c.program};
        setup.dir = c.dir;
        setup.detach_watch_ms = c.detach_watch_ms;
        const win32::Child child = win32::start_child(setup);
        EXPECT_EQ(child.error, ENOENT);
        if (child.pid >= 0) {
            int status = 0;
            ASSERT_EQ(win32::wait_child(child.pid, &status), child.pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << status;
        }
    }
}

} // namespace
