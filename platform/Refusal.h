// An operating-system refusal as the core reports it: the errno and the path
// it concerned. The window and zelk-convert turn it into their messages.
#pragma once

#include <string>

namespace syserr {

struct Refusal {
    int error = 0;    // 0: nothing was refused
    std::string path; // file-system bytes
    explicit operator bool() const { return error != 0; }
};

} // namespace syserr
