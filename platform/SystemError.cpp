/*
 * Words an errno for the user and separates the errnos of an unreachable path from real failures.
 */
#include "platform/SystemError.h"

#include "platform/ShiftJis.h"

#include <cerrno>
#include <cstring>

namespace syserr {
AnsiString MessageText(int errnum)
{
    char buf[256];
    // The GNU strerror_r gives the text in the user's language.
    const char* text = ::strerror_r(errnum, buf, sizeof buf);
    AnsiString message = text ? sjis::FromUtf8(text) : AnsiString();
    // A Shift-JIS trail byte is 0x40 or above, so trimming bytewise cannot split a two-byte
    // character.
    while (!message.empty()
           && (static_cast<unsigned char>(message.back()) <= 0x20 || message.back() == '.'))
        message.pop_back();
    return message;
}

bool GoneOrNotOurs(int errnum)
{
    switch (errnum) {
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case ELOOP:
    case ENAMETOOLONG:
        return true;
    default:
        return false;
    }
}

} // namespace syserr
