// What the fuzz targets share: a property check that stops the run with the
// broken property, and the Shift-JIS character steps they reason with.
#pragma once

#include "platform/AnsiString.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

// Stops the fuzzer (which keeps the input that broke the property).
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

namespace fuzzing {

// True when `s` ends in a lead byte that has lost its second byte.
inline bool EndsInLoneLeadByte(std::string_view s)
{
    const std::size_t last = ansi::LastCharPos(s);
    return last != std::string_view::npos && last + 1 == s.size()
           && ansi::IsLeadByte(static_cast<unsigned char>(s[last]));
}

// True when `pos` is where a character of `s` starts (or its end).
inline bool IsCharBoundary(std::string_view s, std::size_t pos)
{
    std::size_t at = 0;
    while (at < pos)
        at = ansi::NextCharPos(s, at);
    return at == pos;
}

} // namespace fuzzing
