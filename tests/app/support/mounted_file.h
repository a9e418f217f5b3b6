// mounted_file.h: a settings file mounted over its name, as a container shares a single file,
// for tests of the saves that must then write in place. Each mount is made in a child process's
// own mount namespace, so it never shows outside the test and goes with the child.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "../../support/child_process.h"

namespace tavlintest {

// Exit statuses of a child that could not set up its mounts.
inline constexpr int kNoNamespace = 200;
inline constexpr int kNoMount = 201;

// In a child: a mount namespace of its own, whose mounts propagate nowhere, with source
// mounted over name. Answers 0, or the exit status that says what failed.
inline int MountOver(const std::string& source, const std::string& name)
{
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return kNoNamespace;
    return mount(source.c_str(), name.c_str(), nullptr, MS_BIND, nullptr) == 0 ? 0 : kNoMount;
}

// Runs body in a child with source mounted over name; answers its exit status.
inline int WithMountedFile(const std::string& source, const std::string& name, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        const int problem = MountOver(source, name);
        _exit(problem != 0 ? problem : body());
    }
    return test_support::ExitStatusOf(child);
}

} // namespace tavlintest

// Skips the test when the child could not make its mounts.
#define SKIP_WITHOUT_MOUNTS(status)                                                                      \
    if ((status) == tavlintest::kNoNamespace || (status) == tavlintest::kNoMount)                        \
    GTEST_SKIP() << ((status) == tavlintest::kNoNamespace ? "no mount namespace of its own may be made here" \
                                                          : "no file may be mounted over another here")
