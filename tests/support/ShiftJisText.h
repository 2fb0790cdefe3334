// Tests write their Japanese texts in UTF-8; the system compares Shift-JIS.
#pragma once

#include "platform/AnsiString.h"
#include "platform/ShiftJis.h"

#include <string_view>

namespace testing_support {

// The Shift-JIS bytes of a UTF-8 text.
inline AnsiString Sjis(std::string_view utf8)
{
    return sjis::FromUtf8(utf8);
}

} // namespace testing_support
