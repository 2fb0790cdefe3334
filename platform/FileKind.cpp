/*
 * Asks the file system what a path names, and splits and joins paths as plain text without
 * touching the disk.
 */
#include "platform/FileKind.h"

#include <sys/stat.h>

namespace files {

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    std::string trimmed = path;
    // The size check keeps "/" itself from being trimmed to nothing.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return {".", trimmed};
    // "/a/" was trimmed to "/a", so it gives "/" and "a"; "/" alone gives "/" and an empty name.
    return {slash == 0 ? "/" : trimmed.substr(0, slash), trimmed.substr(slash + 1)};
}

std::string Join(const std::string& folder, std::string_view name)
{
    if (folder.empty() || folder.ends_with('/'))
        return folder + std::string(name);
    return folder + "/" + std::string(name);
}

} // namespace files
