// What a path names, asked of the file system with links followed: a folder,
// a regular file; and a name joined to a folder's path.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace files {

// True when `path` names a folder (after links).
bool IsFolder(const std::string& path);
// True when `path` names a regular file (after links).
bool IsRegularFile(const std::string& path);
// The folder that holds what `path` names, and its last name: "." for a
// name alone, "/" for one at the root; slashes at its end are not a name.
std::pair<std::string, std::string> SplitPath(const std::string& path);
// `folder` + "/" + `name`, with one "/" between them however `folder` ends;
// `name` alone for an empty folder.
std::string Join(const std::string& folder, std::string_view name);

} // namespace files
