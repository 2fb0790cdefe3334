#include "bookmarks/BookmarkFile.h"

#include "bookmarks/ChromiumFile.h"
#include "bookmarks/NetscapeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace bookmarks {
namespace {

bool IsJson(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '{';
}

// Everything left to read from `fd`. Nothing, and `error` set, when a read
// fails.
std::optional<std::string> ReadAll(int fd, std::size_t sizeHint, int& error)
{
    std::string bytes;
    bytes.reserve(sizeHint);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0)
            return bytes;
        else if (errno != EINTR) {
            error = errno;
            return std::nullopt;
        }
    }
}

// The whole file. Nothing, and `error` set, when it cannot be read.
std::optional<std::string> Slurp(const std::string& path, int& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else
        bytes = ReadAll(fd, S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0, error);
    ::close(fd);
    return bytes;
}

} // namespace

std::optional<Folder> Parse(std::string_view bytes)
{
    return IsJson(bytes) ? ReadChromium(bytes) : ReadNetscape(bytes);
}

errors::Error ReadFile(const std::string& path, Folder& tree)
{
    int error = 0;
    const std::optional<std::string> bytes = Slurp(path, error);
    if (!bytes)
        return errors::Fail(errors::Kind::SourceUnreadable, error, path);
    std::optional<Folder> parsed = Parse(*bytes);
    if (!parsed)
        return errors::Fail(errors::Kind::NotBookmarks, 0, path);
    tree = std::move(*parsed);
    return {};
}

} // namespace bookmarks
