// The URLs of a Favorites tree's shortcuts as read, kept from one run of the
// watch to the next, so that a run after a change reads only the shortcuts
// the kernel reported.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Error.h"
#include "platform/Expected.h"

#include <map>
#include <string>

namespace favorites {

class KnownUrls {
public:
    // The URL of the shortcut at `path`, as ReadShortcutUrl gives it: read
    // the first time, then as read, until Forget. Only a file the listing
    // reported as a regular file is kept, read without error and holding a
    // URL: a symbolic link's file may change where no watch sees it, and a
    // failure (a file gone, one without a URL) is tried again.
    errors::Expected<AnsiString> Read(const std::string& path, bool listedRegularFile);

    // Forgets the shortcut at `path`, or everything below the folder at
    // `path`.
    void Forget(const std::string& path);
    void Clear() { m_urls.clear(); }

private:
    std::map<std::string, AnsiString, std::less<>> m_urls;
};

} // namespace favorites
