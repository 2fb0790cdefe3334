// Every program the system starts goes through this one launcher: started
// detached, never through a shell (a path is one argument, so nothing in it
// can change the command), its outcome not examined.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace launcher {

struct Request {
    std::string program;           // searched in PATH when it has no "/"
    std::vector<std::string> args; // file-system bytes, one argument each
};

// Starts the program detached and returns at once.
void Start(const Request& request);

// "open": a page, a web or mailto: address, the help page; through xdg-open.
void Open(const std::string& target);

// Opens a file in the desktop's default application for plain text; without
// one, in the editor named by VISUAL or EDITOR inside x-terminal-emulator.
void OpenInTextEditor(const std::string& path);

// The command that OpenInTextEditor would start.
Request TextEditorRequest(const std::string& path);

// Tests replace the launcher and read what it was asked to start. An empty
// function restores the real one. Returns the previous hook.
using Hook = std::function<void(const Request&)>;
Hook SetHook(Hook hook);

} // namespace launcher
