/*
 * Works out folders and files from environment variables, the desktop's user-dirs file and
 * /proc/self/exe. Nothing is cached, so a changed environment shows at the next call. Paths are
 * put together as file-system bytes, and the functions that return an AnsiString convert only the
 * finished path. DefaultOutputFolder builds on DocumentsFolder, and SettingsSource on
 * ConfigFolder, whose trailing slash its prefix test needs.
 */
#include "platform/Places.h"

#include "platform/ShiftJis.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace places {
namespace {

// An unset and an empty variable both give an empty string; `set` tells them apart.
std::string Env(const char* name, bool* set = nullptr)
{
    const char* value = std::getenv(name);
    if (set)
        *set = value != nullptr;
    return value ? std::string(value) : std::string();
}

// An empty folder becomes "/", so without HOME a path built on it starts at the root.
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
    // A USERPROFILE set to nothing stays empty; only an unset one falls back to HOME.
    if (!set)
        profile = Env("HOME");
    return sjis::FromFileName(profile);
}

std::string DocumentsFolder()
{
    const std::string home = Env("HOME");
    if (home.empty())
        return {};
    std::string folder = WithSlash(home) + "Documents";
    // The desktop's own name for it, as xdg-user-dirs writes it: a line
    // XDG_DOCUMENTS_DIR="$HOME/..." or "/..."; a value that is the home
    // folder itself means that there is none. Read here rather than through
    // GLib, which keeps the first answer for the life of the process.
    std::string configHome = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as in ConfigFolder.
    if (configHome.empty() || configHome.front() != '/')
        configHome = WithSlash(home) + ".config";
    std::FILE* file = std::fopen((WithSlash(configHome) + "user-dirs.dirs").c_str(), "re");
    if (!file)
        return folder;
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        std::string_view text(line);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
        if (!text.starts_with(kKey))
            continue;
        text.remove_prefix(kKey.size());
        const std::size_t end = text.find('"');
        if (end == std::string_view::npos)
            break;
        std::string value(text.substr(0, end));
        // With HOME=/home/u, "$HOME/Docs/" becomes "/home/u/Docs/", then "/home/u/Docs" once the
        // slashes are stripped.
        if (value.starts_with("$HOME"))
            value = home + value.substr(5);
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        // Both sides lose their trailing slashes before they are compared, so "$HOME/" is still
        // recognised as the home folder.
        std::string homeBare = home;
        while (homeBare.size() > 1 && homeBare.back() == '/')
            homeBare.pop_back();
        if (!value.empty() && value.front() == '/' && value != homeBare)
            folder = value;
        // The first complete entry decides, even when its value is refused and the default stays.
        break;
    }
    std::fclose(file);
    return folder;
}

AnsiString DefaultOutputFolder()
{
    const std::string documents = DocumentsFolder();
    return sjis::FromFileName(documents.empty() ? std::string("/") : documents + "/zelk");
}

std::string ExecutablePath()
{
    std::string buf(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        // readlink cuts a long path silently and adds no NUL, so a result that fills the buffer
        // may be incomplete and is read again with twice the room.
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
    // An absolute data folder is taken as it is, whatever the executable's folder.
    if (!subdir.empty() && subdir.front() == '/')
        return WithSlash(subdir);
    if (executableFolder.empty())
        return {};
    std::string folder = WithSlash(executableFolder);
    // Drop the executable's own folder: "<prefix>/bin/" becomes "<prefix>/".
    if (folder.size() > 1) {
        // Starting at size - 2 skips the trailing slash: in "/usr/bin/" the slash at 4 is found
        // and "/usr/" remains.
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

std::string SettingsSource(const std::string& file, const std::string& executableFolder)
{
    const std::string config = ConfigFolder();
    // Only a name directly inside the config folder goes on: longer than the folder's path,
    // starting with it, and with no further slash.
    if (file.size() <= config.size() || file.compare(0, config.size(), config) != 0
        || file.find('/', config.size()) != std::string::npos)
        return file;
    struct stat st {};
    // Only ENOENT leads to the fallback; after any other failure `file` itself is kept.
    if (::stat(file.c_str(), &st) == 0 || errno != ENOENT)
        return file;
    const std::string beside = WithSlash(executableFolder) + file.substr(config.size());
    return ::stat(beside.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? beside : file;
}

} // namespace places
