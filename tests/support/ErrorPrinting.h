// How a test failure shows an errors::Error: its kind by name, the errno with
// the system's words for it, and the path.
#pragma once

#include "platform/Error.h"

#include <cstring>
#include <ostream>

namespace errors {

// Gives string literals, so the pointer stays valid for good and both PrintTo overloads can stream
// it directly.
inline const char* KindName(Kind kind)
{
    // There is no default label, so a compiler that checks enum switches can point out a Kind
    // added without its name here.
    switch (kind) {
    case Kind::None: return "None";
    case Kind::FavoritesFolderInvalid: return "FavoritesFolderInvalid";
    case Kind::OutputFolderInvalid: return "OutputFolderInvalid";
    case Kind::NotBookmarks: return "NotBookmarks";
    case Kind::Damaged: return "Damaged";
    case Kind::NoBrowser: return "NoBrowser";
    case Kind::SourceUnreadable: return "SourceUnreadable";
    case Kind::Encrypted: return "Encrypted";
    case Kind::UnknownSource: return "UnknownSource";
    case Kind::NotARegularFile: return "NotARegularFile";
    case Kind::TooDeep: return "TooDeep";
    case Kind::TooLarge: return "TooLarge";
    case Kind::Changing: return "Changing";
    case Kind::ProfilePassedOver: return "ProfilePassedOver";
    case Kind::LaunchFailed: return "LaunchFailed";
    case Kind::OutputFolderEmpty: return "OutputFolderEmpty";
    case Kind::Truncated: return "Truncated";
    case Kind::Denied: return "Denied";
    case Kind::ReadFailed: return "ReadFailed";
    case Kind::ListFull: return "ListFull";
    case Kind::OutOfMemory: return "OutOfMemory";
    case Kind::NoLinks: return "NoLinks";
    case Kind::CreateFailed: return "CreateFailed";
    case Kind::WriteFailed: return "WriteFailed";
    case Kind::Stopped: return "Stopped";
    case Kind::SameFile: return "SameFile";
    }
    // Reached only with a value that matches no case above, such as a number cast to Kind.
    return "?";
}

// Found by GoogleTest through the argument's namespace.
inline void PrintTo(Kind kind, std::ostream* out)
{
    *out << KindName(kind);
}

// An error of kind Denied with errno 13 and path "/x" prints on Linux as {Denied, 13 (Permission
// denied), "/x"}; the quotes keep an empty path visible.
inline void PrintTo(const Error& error, std::ostream* out)
{
    *out << "{" << KindName(error.kind) << ", " << error.system;
    // Zero stands for no errno, so the system's words are left out: {NoLinks, 0, ""}.
    if (error.system)
        *out << " (" << std::strerror(error.system) << ")";
    *out << ", \"" << error.path << "\"}";
}

} // namespace errors
