#include "platform/Places.h"

#include "platform/ShiftJis.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace places {
namespace {

std::string Env(const char* name, bool* set = nullptr)
{
    const char* value = std::getenv(name);
    if (set)
        *set = value != nullptr;
    return value ? std::string(value) : std::string();
}

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

AnsiString WindowsFolder()
{
    std::string prefix = Env("WINEPREFIX");
    if (prefix.empty())
        prefix = WithSlash(Env("HOME")) + ".wine";
    return sjis::FromFileName(WithSlash(prefix) + "drive_c/windows");
}

AnsiString UserProfile()
{
    bool set = false;
    std::string profile = Env("USERPROFILE", &set);
    if (!set)
        profile = Env("HOME");
    return sjis::FromFileName(profile);
}

AnsiString DefaultOutputFolder()
{
    const std::string home = Env("HOME");
    return sjis::FromFileName(home.empty() ? std::string("/") : WithSlash(home));
}

std::string ExecutablePath()
{
    std::string buf(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

std::string ExecutableFolder()
{
    const std::string exe = ExecutablePath();
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

std::string DataFolder(const std::string& executableFolder)
{
    const std::string subdir = ZELK_DATA_SUBDIR;
    if (!subdir.empty() && subdir.front() == '/')
        return WithSlash(subdir);
    if (executableFolder.empty())
        return {};
    std::string folder = WithSlash(executableFolder);
    // Drop the executable's own folder: "<prefix>/bin/" becomes "<prefix>/".
    if (folder.size() > 1) {
        const std::size_t slash = folder.rfind('/', folder.size() - 2);
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    }
    return folder.empty() ? std::string() : WithSlash(folder + subdir);
}

std::string ConfigFolder()
{
    std::string base = Env("XDG_CONFIG_HOME");
    if (base.empty() || base.front() != '/')
        base = WithSlash(Env("HOME")) + ".config";
    return WithSlash(base) + "zelk/";
}

bool IsSystemFolder(const std::string& folder)
{
    static constexpr std::string_view kSystem[] = {"/usr", "/opt", "/bin", "/sbin", "/lib",
                                                   "/lib32", "/lib64", "/libx32", "/etc"};
    for (std::string_view prefix : kSystem)
        if (folder.compare(0, prefix.size(), prefix) == 0
            && (folder.size() == prefix.size() || folder[prefix.size()] == '/'))
            return true;
    return false;
}

bool MayWrite(const std::string& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string SettingsSource(const std::string& file, const std::string& executableFolder)
{
    const std::string config = ConfigFolder();
    if (file.size() <= config.size() || file.compare(0, config.size(), config) != 0
        || file.find('/', config.size()) != std::string::npos)
        return file;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 || errno != ENOENT)
        return file;
    const std::string beside = WithSlash(executableFolder) + file.substr(config.size());
    return ::stat(beside.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? beside : file;
}

} // namespace places
