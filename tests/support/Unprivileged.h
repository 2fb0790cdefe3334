// Running a piece of a test without root's rights, for the cases where a
// permission must be refused: the tests run as root in CI.
#pragma once

#include <functional>

namespace testing_support {

// Runs `body` in a forked child, as nobody (uid and gid 65534, no
// supplementary groups) when the tests run as root, as the current user
// otherwise. Gives the child's exit code (body's result), or -1 when it did
// not exit normally or its rights could not be dropped.
int RunUnprivileged(const std::function<int()>& body);

// Gives up root's rights for good in this process (uid and gid 65534, no
// supplementary groups); false when that fails. Does nothing, and gives
// true, when the process is not root.
bool DropToNobody();

} // namespace testing_support
