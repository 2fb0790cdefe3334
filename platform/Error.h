// A refusal or failure as every core layer reports it: what went wrong, the
// system's errno when the system refused, and the file or folder it concerns.
// The window turns it into its message boxes, zelk-convert into its message
// and exit code; nothing below them shows or prints anything.
#pragma once

#include <string>
#include <utility>

namespace errors {

enum class Kind {
    None,                   // nothing went wrong
    FavoritesFolderInvalid, // the source is no folder (nor, where one is taken, a bookmark file)
    OutputFolderInvalid,    // the output folder is no folder
    OutputFolderEmpty,      // the output folder is empty after trimming: a page has no path
    NotBookmarks,           // a file that is no kind of bookmark file (`detail` may say where)
    Damaged,                // a bookmark database or compressed backup that cannot be read (`detail` says how)
    NoBrowser,              // a browser named as the source whose bookmarks are not found (`path` is the name)
    SourceUnreadable,       // a bookmark file that cannot be read
    Encrypted,              // a browser keeps its bookmarks encrypted only (`path` is the encrypted file)
    UnknownSource,          // a source named that is no browser, file or folder (`path` is the name)
    NotARegularFile,        // a FIFO, a device or a folder where a file is read or written
    TooDeep,                // folders nested deeper than a bookmark file may nest them
    TooLarge,               // a bookmark database that gives more rows than a bookmark store can hold
    Changing,               // a bookmark database that the browser wrote to each time it was read
    Truncated,              // a warning: the file ends inside a tag or with folders open
    ProfilePassedOver,      // a warning: a browser's profile whose folder is given wrongly (`detail` says how)
    Denied,                 // a notice: a folder or shortcut passed over for want of permission
    ReadFailed,             // a folder or shortcut that cannot be listed or read (an I/O error)
    ListFull,               // the scan list cannot take another entry
    OutOfMemory,            // memory ran out (or would, before a library that aborts is asked)
    NoLinks,                // no entry has a URL: nothing was written
    CreateFailed,           // a file cannot be created: nothing of it was written
    WriteFailed,            // a created file could not be written whole: the old one stays
    Stopped,                // the run was asked to stop: nothing was written
    SameFile,               // a file to write is one of the run's own pages: nothing was written
    LaunchFailed,           // a program that could not be started (`path` what it was to open, `detail` why)
};

struct Error {
    Kind kind = Kind::None;
    int system = 0;     // the errno, when the system refused; else 0
    std::string path;   // the file or folder concerned, as file-system bytes; may be empty
    std::string detail; // what a parser said and where (UTF-8); mostly empty

    explicit operator bool() const { return kind != Kind::None; }
    bool operator==(const Error&) const = default;
};

inline Error Fail(Kind kind, int system = 0, std::string path = std::string(),
                  std::string detail = std::string())
{
    return Error{kind, system, std::move(path), std::move(detail)};
}

} // namespace errors
