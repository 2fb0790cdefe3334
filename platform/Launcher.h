// Every program the system starts goes through this one launcher. It asks the
// desktop (GIO) for the application that opens a page, an address or a text
// file and starts it detached; a path is always one argument, never a shell
// command line, and always absolute or a URI, so nothing in it can be taken
// for an option. Whether the program was started is told back; what it does
// afterwards is its own affair.
#pragma once

#include "platform/Error.h"

#include <functional>
#include <string>

namespace launcher {

enum class Verb {
    Open, // the desktop's default application for a page, a web or mailto: address
    Edit, // the desktop's default application for plain text
};

// What the launcher was asked to do.
struct Request {
    Verb verb;
    // Open: a URI ("http:", "mailto:", "file:"); Edit: an absolute path
    // (file-system bytes).
    std::string target;
};

// Whether a program was started: empty when it was; otherwise LaunchFailed
// with what it was to open and why, in the system's words (UTF-8).
using Result = errors::Error;

// LaunchFailed for `target`, with the reason.
Result NotStarted(const std::string& target, std::string reason);

// "open": the desktop's default application for a URI
// (g_app_info_launch_default_for_uri); xdg-open with the URI as its one
// argument only when the desktop has no application for it.
Result Open(const std::string& uri);

// Open for a file: its "file:" URI. A relative path is taken from the current
// folder.
Result OpenFile(const std::string& path);

// Opens a file in the desktop's default application for plain text, launched
// by GIO (its Exec field codes, wrappers and Terminal=true honoured); without
// one, the editor named by VISUAL or EDITOR (else "editor"), split as a shell
// would, inside x-terminal-emulator when that exists. A relative path is taken
// from the current folder.
Result Edit(const std::string& path);

// `path` as an absolute path: relative ones are taken from the current folder.
std::string AbsolutePath(const std::string& path);

// Tests replace the launcher: the hook receives every request and answers it.
// An empty function restores the real launcher. Returns the previous hook.
using Hook = std::function<Result(const Request&)>;
Hook SetHook(Hook hook);

} // namespace launcher
