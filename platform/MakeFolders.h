// Making a folder that is not there yet, with the folders on its way.
#pragma once

#include "platform/Error.h"

#include <string>

namespace folders {

// True when nothing at all is at `path` (file-system bytes): the system says
// ENOENT for it. A file, a folder or a path that cannot be looked at is there.
bool Missing(const std::string& path);

// Makes the folder `path` and every missing folder on its way, each with the
// user's umask applied to 0777. Empty when the folder is there afterwards;
// else CreateFailed with the system's errno and `path`.
errors::Error MakeFolders(const std::string& path);

} // namespace folders
