// A fault that no input and no user can cause: the installation lacks what the
// program is built on (ICU's code page 932 converter or its collation data,
// which the package's dependencies always bring). Nothing can go on without
// it, so it is told once on standard error and the program ends; it is no
// error a caller could handle.
#pragma once

namespace errors {

[[noreturn]] void Fatal(const char* what);

} // namespace errors
