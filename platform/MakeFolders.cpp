/*
 * Tells whether a path is free and creates a folder chain.
 */
#include "platform/MakeFolders.h"

#include <glib/gstdio.h>
#include <glib.h>
#include <sys/stat.h>

#include <cerrno>

namespace folders {

bool Missing(const std::string& path)
{
    struct stat st {};
    // An empty path counts as not missing, though stat would give ENOENT for it.
    return !path.empty() && ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

errors::Error MakeFolders(const std::string& path)
{
    if (g_mkdir_with_parents(path.c_str(), 0777) == 0)
        return {};
    return errors::Fail(errors::Kind::CreateFailed, errno, path);
}

} // namespace folders
