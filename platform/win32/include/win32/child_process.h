// child_process.h: a program started as a child process, without a shell, for the Windows
// services (the browser opener, the audio player) and for the program (the converter).
// The child gets none of our descriptors but its standard ones and the one pipe asked for,
// an empty signal mask and the default actions of SIGPIPE and SIGXFSZ; a failure to start it
// (fork, the folder to run in, exec) comes back as its errno.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace win32 {

struct ChildSetup {
    std::vector<std::string> argv; // argv[0]: the program's path
    std::string dir;               // the folder it runs in; "" for ours
    // A pipe between us and the child, whose end is the child's descriptor pipe_fd (none
    // when -1); the child writes it when child_writes, else reads it.
    int pipe_fd = -1;
    bool child_writes = false;
    // A process group of its own (which the child's pid names), ended by SIGTERM when we end.
    bool own_group = false;
    // Started detached, by a child that leaves at once, so that it is nobody's zombie.
    // It then counts as not started when it ends in failure within this many milliseconds.
    int detach_watch_ms = -1;
};

struct Child {
    pid_t pid = -1;   // the child to wait for; -1 when there is none (detached, or no fork)
    int pipe = -1;    // our end of the pipe, closed on exec; -1 without one
    int error = 0;    // why it did not start (an errno; ECHILD: a detached child gave up)
};

// Starts the child. With a pid and an error, the child exits 127 at once.
Child start_child(const ChildSetup &setup);

// Waits for the child through EINTR (without blocking when block is false): waitpid's answer,
// with *status set when it is the child's pid.
pid_t wait_child(pid_t pid, int *status, bool block = true);

} // namespace win32
