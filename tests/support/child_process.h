// child_process.h: runs a piece of a test in a forked child, set up first as the test needs
// (another user, a smaller file-size limit, a mount namespace of its own), so that nothing the
// set-up changes reaches the test process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace test_support {

// The exit status of a child the test forked, or -1 when it did not end by exiting.
inline int ExitStatusOf(pid_t child)
{
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Whether the process pid runs: there and not a zombie that no one has reaped yet (a process
// of another parent is reaped by the system's first process, which may take its time).
inline bool ProcessRuns(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (pid <= 0 || !std::getline(stat, line))
        return false;
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z';
}

// Runs body in a child once prepare has set it up: the answer is body's, 100 when prepare
// failed, or -1 when the child did not end by exiting.
template <typename Prepare, typename Body> int InChild(Prepare prepare, Body body)
{
    const pid_t child = fork();
    if (child == 0) {
        if (!prepare())
            _exit(100);
        _exit(body());
    }
    return ExitStatusOf(child);
}

} // namespace test_support
