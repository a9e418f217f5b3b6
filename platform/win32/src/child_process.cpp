// child_process.cpp: fork and exec with the child's descriptors and signals made clean, and
// a close-on-exec pipe that brings back the errno of a failed start.
#include "win32/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "vkobase/unique_fd.h"

namespace {

constexpr int kWatchPollMs = 20;

// Writes errno's value to the error pipe and leaves; between fork and exec only
// async-signal-safe calls are made.
[[noreturn]] void fail(int error_fd, int code) noexcept {
    const int err = errno;
    (void)!write(error_fd, &err, sizeof err);
    _exit(code);
}

// Closes every descriptor from 3 up but keep_a and keep_b: those below the higher one, which
// are few, one by one; the rest at once (closefrom closes them one by one itself where the
// kernel has no close_range).
void close_others(int keep_a, int keep_b) noexcept {
    const int high = std::max(keep_a, keep_b);
    for (int fd = 3; fd < high; ++fd)
        if (fd != keep_a && fd != keep_b)
            close(fd);
    closefrom(std::max(high + 1, 3));
}

// In the child: its descriptors, signals and folder, then the program. Never returns.
[[noreturn]] void exec_child(const win32::ChildSetup &setup, char *const argv[], int child_end,
                             int error_fd, pid_t parent) noexcept {
    if (setup.own_group) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    if (setup.pipe_fd >= 0) {
        if (error_fd == setup.pipe_fd) {
            error_fd = fcntl(error_fd, F_DUPFD_CLOEXEC, setup.pipe_fd + 1);
            if (error_fd < 0)
                _exit(127);
        }
        // The pipe's ends close on exec: the one kept is made to stay open.
        if (child_end == setup.pipe_fd ? fcntl(child_end, F_SETFD, 0) != 0
                                       : dup2(child_end, setup.pipe_fd) < 0)
            fail(error_fd, 127);
    }
    close_others(setup.pipe_fd, error_fd);
    if (!setup.dir.empty() && chdir(setup.dir.c_str()) != 0)
        fail(error_fd, 127);
    execv(argv[0], argv);
    fail(error_fd, 127);
}

// The detached child's go-between: starts the child and leaves, reporting through the
// error pipe a child that ends in failure within the watch.
[[noreturn]] void detach(const win32::ChildSetup &setup, char *const argv[], int child_end,
                         int error_fd, pid_t parent) noexcept {
    const pid_t child = fork();
    if (child == 0)
        exec_child(setup, argv, child_end, error_fd, parent);
    if (child < 0)
        fail(error_fd, 0);
    for (int waited_ms = 0; waited_ms < setup.detach_watch_ms; waited_ms += kWatchPollMs) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                errno = ECHILD;
                fail(error_fd, 0);
            }
            break;
        }
        if (done < 0)
            break;
        usleep(kWatchPollMs * 1000);
    }
    _exit(0);
}

} // namespace

namespace win32 {

Child start_child(const ChildSetup &setup) {
    Child started;
    std::vector<char *> argv;
    for (const std::string &argument : setup.argv)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    int data[2] = {-1, -1};
    if (setup.pipe_fd >= 0 && pipe2(data, O_CLOEXEC) != 0) {
        started.error = errno;
        return started;
    }
    vkobase::UniqueFd data_read(data[0]);
    vkobase::UniqueFd data_write(data[1]);
    int errors[2] = {-1, -1};
    if (pipe2(errors, O_CLOEXEC) != 0) {
        started.error = errno;
        return started;
    }
    vkobase::UniqueFd errors_read(errors[0]);
    vkobase::UniqueFd errors_write(errors[1]);
    const int child_end = setup.child_writes ? data_write.get() : data_read.get();
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        if (setup.detach_watch_ms >= 0)
            detach(setup, argv.data(), child_end, errors_write.get(), parent);
        exec_child(setup, argv.data(), child_end, errors_write.get(), parent);
    }
    if (child < 0) {
        started.error = errno;
        return started;
    }
    if (setup.own_group)
        setpgid(child, child); // before the caller signals the group, whichever runs first
    errors_write.reset();
    if (setup.pipe_fd >= 0) {
        (setup.child_writes ? data_write : data_read).reset();
        // The caller's end, handed over: Child::pipe is the caller's to close.
        started.pipe = (setup.child_writes ? data_read : data_write).release();
    }
    // End of file once the program runs (the write end closes on exec), or its errno.
    int err = 0;
    ssize_t got = 0;
    do {
        got = read(errors_read.get(), &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    errors_read.reset();
    if (got > 0)
        started.error = err;
    if (setup.detach_watch_ms >= 0) {
        int status = 0;
        wait_child(child, &status);
    } else {
        started.pid = child;
    }
    return started;
}

pid_t wait_child(pid_t pid, int *status, bool block) {
    pid_t reaped;
    while ((reaped = waitpid(pid, status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    return reaped;
}

} // namespace win32
