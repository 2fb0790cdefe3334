// Failures that carry their own Shift-JIS message text, in the user's
// language, shown by the default error report when no command handles them.
#pragma once

#include "platform/AnsiString.h"

#include <stdexcept>

namespace errors {

class Failure : public std::runtime_error {
public:
    explicit Failure(const AnsiString& text) : std::runtime_error(text) {}
};

// What running out of memory is called, in the user's language:
// "メモリが不足しています。" in Japanese.
AnsiString OutOfMemoryText();

} // namespace errors
