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

// Everything left to read from `fd`; errno set when a read fails.
std::optional<std::string> ReadAll(int fd, std::size_t sizeHint)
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
        else if (errno != EINTR)
            return std::nullopt;
    }
}

// The whole file; errno set when it cannot be read.
std::optional<std::string> Slurp(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode))
            errno = EISDIR;
        else
            bytes = ReadAll(fd, S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0);
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return bytes;
}

} // namespace

std::optional<Folder> Parse(std::string_view bytes)
{
    return IsJson(bytes) ? ReadChromium(bytes) : ReadNetscape(bytes);
}

ReadResult ReadFile(const std::string& path)
{
    ReadResult result;
    const std::optional<std::string> bytes = Slurp(path);
    if (!bytes) {
        result.kind = ReadResult::Kind::Unreadable;
        result.error = errno;
        return result;
    }
    std::optional<Folder> tree = Parse(*bytes);
    if (!tree) {
        result.kind = ReadResult::Kind::NotBookmarks;
        return result;
    }
    result.tree = std::move(*tree);
    return result;
}

} // namespace bookmarks
