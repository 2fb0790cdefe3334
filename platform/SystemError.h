// The system's own words for an operating-system refusal, as the system error
// report shows them.
#pragma once

#include "platform/AnsiString.h"

namespace syserr {

// strerror in the user's language, as Shift-JIS, with trailing bytes of 0x20
// or less and full stops removed (as FormatMessageA text is trimmed).
AnsiString MessageText(int errnum);

// Whether a path that could not be opened or listed for `errnum` is simply
// not there for us (gone, not a folder, not ours to read, a link where none
// may be, a path too long), which the program passes over as Windows does,
// rather than a failure (an I/O error, memory or descriptors run out).
bool GoneOrNotOurs(int errnum);

} // namespace syserr
