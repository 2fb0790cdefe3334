// What reading bookmarks came to: the failure that stopped the read, or
// none, with the warning of a file read in part. It stands where an
// errors::Error would, so a caller that looks only at failures reads it as
// one.
#pragma once

#include "platform/Error.h"

#include <utility>

namespace bookmarks {

struct Outcome {
    // The read failed: nothing of it is in the tree.
    errors::Error failure;
    // The read succeeded, but the file ends inside a tag or with folders
    // open (Truncated): what came before its end is in the tree.
    errors::Error warning;

    Outcome() = default;
    // A reader's failure.
    Outcome(errors::Error failed) : failure(std::move(failed)) {}

    // Whether it failed, as an errors::Error says it.
    explicit operator bool() const { return static_cast<bool>(failure); }
    operator const errors::Error&() const { return failure; }
};

} // namespace bookmarks
