#include "platform/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace errors {

void Fatal(const char* what)
{
    std::fprintf(stderr, "zelk: %s: the installation is incomplete (reinstall the package)\n", what);
    // The status zelk-convert gives any failure it has no words for.
    std::_Exit(70);
}

} // namespace errors
