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

std::string Join(const std::string& folder, std::string_view name)
{
    if (folder.empty() || folder.ends_with('/'))
        return folder + std::string(name);
    return folder + "/" + std::string(name);
}

} // namespace files
