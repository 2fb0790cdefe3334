// A part of a test that mounts file systems (a small tmpfs, a ramfs) runs in
// a child process with a mount namespace of its own, so that nothing stays
// mounted whatever happens to it.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace testing_support {

// The exit code of a child that could not have its own mounts.
constexpr int kNoOwnMounts = 77;

// Runs `body` in a forked child in a mount namespace of its own (mounts made
// there are private to it). Gives body's result, kNoOwnMounts when the
// namespace cannot be had (not root, no CAP_SYS_ADMIN), -1 when the child did
// not exit.
inline int RunWithOwnMounts(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0
            || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(kNoOwnMounts);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testing_support
