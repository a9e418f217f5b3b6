// later_start.h: a later start of the program, as a process of its own: it claims the working
// folder (one_program.h) and exits with its claim, or runs another body in that folder.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "app/shell/one_program.h"
#include "../../platform/vkobase/test_deadline.h"
#include "../../support/forced_stop.h"

namespace tavlintest {

// A child process in folder, with none of the test's descriptors (as one start of the program
// has none of another's), that exits with what body answers.
template <class Body> pid_t InFolder(const std::string& folder, Body body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        closefrom(3);
        if (chdir(folder.c_str()) != 0)
            _exit(120);
        _exit(body());
    }
    return pid;
}

// Patience for a test's later starts: a minute for each wait, far more than any test needs.
inline constexpr one_program::Patience kLongPatience{60000, 60000};

// A later start that hands word over; it exits with its claim.
inline pid_t ClaimInChild(const std::string& folder, const std::string& word,
                          const one_program::Patience& patience = kLongPatience)
{
    return InFolder(folder, [=] {
        std::string why;
        return static_cast<int>(one_program::ClaimFolder(word, patience, &why));
    });
}

// The exit status of a child, -1 when it did not end by exiting.
inline int ExitOf(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit status of a child that must end within seconds (scaled); one that has not is
// killed, which fails the test, and the answer is -1.
inline int ExitWithin(pid_t pid, double seconds)
{
    const vkotest::Deadline deadline(seconds);
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0) {
        if (deadline.passed()) {
            kill(pid, SIGKILL);
            test_support::ForcedStop("process " + std::to_string(pid) + " did not end in time");
            break;
        }
        usleep(5000);
    }
    return ExitOf(pid);
}

// Whether the child still runs; it is left to ExitOf to collect.
inline bool StillRunning(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

} // namespace tavlintest
