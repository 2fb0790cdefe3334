// The system's own words for an operating-system refusal, as the system error
// report shows them.
#pragma once

#include "platform/AnsiString.h"

namespace syserr {

// strerror in the user's language, as Shift-JIS, with trailing bytes of 0x20
// or less and full stops removed (as FormatMessageA text is trimmed).
AnsiString MessageText(int errnum);

} // namespace syserr
