#include "bookmarks/BookmarkFile.h"

#include "bookmarks/ChromiumFile.h"
#include "bookmarks/FirefoxBackup.h"
#include "bookmarks/FirefoxPlaces.h"
#include "bookmarks/JsonText.h"
#include "bookmarks/NetscapeFile.h"
#include "bookmarks/XbelFile.h"
#include "platform/FileKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace bookmarks {
namespace {

bool IsJson(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '{';
}

// Everything left to read from `fd` into `bytes`; the errno of a failed
// read, or 0.
int ReadAll(int fd, std::size_t sizeHint, std::string& bytes)
{
    bytes.reserve(sizeHint);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0)
            return 0;
        else if (errno != EINTR)
            return errno;
    }
}

// The whole regular file at `path`, or standard input for "-".
errors::Error Slurp(const std::string& path, std::string& bytes)
{
    if (path == "-") {
        if (const int error = ReadAll(STDIN_FILENO, 0, bytes))
            return errors::Fail(errors::Kind::SourceUnreadable, error, path);
        return {};
    }
    // The type is asked before the open, which then neither waits (a FIFO
    // put there since) nor reads anything but a regular file.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errors::Fail(errors::Kind::SourceUnreadable, errno, path);
    if (!S_ISREG(st.st_mode))
        return errors::Fail(errors::Kind::NotARegularFile, 0, path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errors::Fail(errors::Kind::SourceUnreadable, errno, path);
    errors::Error result;
    if (::fstat(fd, &st) != 0)
        result = errors::Fail(errors::Kind::SourceUnreadable, errno, path);
    else if (!S_ISREG(st.st_mode))
        result = errors::Fail(errors::Kind::NotARegularFile, 0, path);
    else if (const int error = ReadAll(fd, static_cast<std::size_t>(st.st_size), bytes))
        result = errors::Fail(errors::Kind::SourceUnreadable, error, path);
    ::close(fd);
    return result;
}

} // namespace

bool RoomForParse(std::size_t size, std::size_t factor)
{
    if (size > std::numeric_limits<std::size_t>::max() / factor)
        return false;
    // Held in a volatile, so that the compiler keeps the asking.
    void* volatile room = std::malloc(std::max<std::size_t>(size * factor, 1));
    const bool had = room != nullptr;
    std::free(room);
    return had;
}

namespace {

// A JSON file of either browser: Chromium's "Bookmarks" or a Firefox backup.
errors::Error ParseJson(std::string_view text, Folder& tree)
{
    JsonParserPtr parser;
    if (errors::Error e = LoadJson(text, parser))
        return e;
    JsonNode* top = json_parser_get_root(parser.get());
    if (top && JSON_NODE_HOLDS_OBJECT(top)) {
        JsonObject* object = json_node_get_object(top);
        if (IsChromium(object))
            return ReadChromium(object, tree);
        if (IsFirefoxBackup(object))
            return ReadFirefoxBackup(object, tree);
    }
    return errors::Fail(errors::Kind::NotBookmarks);
}

// Parses the bytes of a file of any kind; a places database with the bytes
// of its write-ahead log.
errors::Error ParseWith(std::string_view bytes, std::string_view wal, Folder& tree, errors::Error* warning)
{
    // The binary kinds first, told by their headers: a NUL in them is data.
    if (bytes.substr(0, kSqliteMagic.size()) == kSqliteMagic) {
        // The rows are copied once from the database's pages.
        if (!RoomForParse(bytes.size() + wal.size(), 4))
            return errors::Fail(errors::Kind::OutOfMemory);
        return ReadPlaces(bytes, wal, tree);
    }
    if (bytes.substr(0, kMozLz4Magic.size()) == kMozLz4Magic) {
        std::string text;
        if (errors::Error e = DecompressMozLz4(bytes, text))
            return e;
        if (!IsJson(text))
            return errors::Fail(errors::Kind::NotBookmarks);
        return ParseWith(text, {}, tree, warning);
    }
    // A NUL byte ends no text: it is dropped, and the rest of the file read.
    std::string withoutNul;
    if (bytes.find('\0') != std::string_view::npos) {
        withoutNul.reserve(bytes.size());
        std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(withoutNul),
                     [](char c) { return c != '\0'; });
        bytes = withoutNul;
    }
    // XBEL, told by its root element before the HTML parser, which would
    // take any XML for tag soup.
    if (IsXbel(bytes)) {
        if (!RoomForParse(bytes.size(), 8))
            return errors::Fail(errors::Kind::OutOfMemory);
        return ReadXbel(bytes, tree);
    }
    // The HTML parser keeps no tree, but the text is converted and copied a
    // few times (LoadJson asks for the room of a JSON tree).
    if (IsJson(bytes))
        return ParseJson(bytes, tree);
    if (!RoomForParse(bytes.size(), 8))
        return errors::Fail(errors::Kind::OutOfMemory);
    bool truncated = false;
    errors::Error error = ReadNetscape(bytes, tree, truncated);
    if (!error && truncated && warning)
        *warning = errors::Fail(errors::Kind::Truncated);
    return error;
}

// What tells that a file was written to: its size, its time of change and
// its node; a missing file has none of them.
struct Stamp {
    bool exists = false;
    off_t size = 0;
    std::int64_t changedSeconds = 0;
    long changedNanoseconds = 0;
    ino_t node = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {true, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ino};
}

// A places database and its log.
struct Stamps {
    Stamp database;
    Stamp log;
    bool operator==(const Stamps&) const = default;
};

Stamps StampsOf(const std::string& database)
{
    return {StampOf(database), StampOf(database + "-wal")};
}

// The log beside the places database `path`, whose bytes were read since
// `before`. A running Firefox writes the two and moves what the log holds
// into the database whenever it likes: when either changed while they were
// read, both are read again, three times in all at most, so that the two
// read belong together. `settled` tells whether the last two read did.
errors::Error ReadLog(const std::string& path, Stamps before, std::string& bytes, std::string& wal, bool& settled)
{
    constexpr int kReads = 3;
    for (int read = 1;; ++read) {
        wal.clear();
        if (errors::Error e = Slurp(path + "-wal", wal); e && e.system != ENOENT)
            return e;
        const Stamps after = StampsOf(path);
        settled = after == before;
        if (settled || read == kReads)
            return {};
        before = after;
        bytes.clear();
        if (errors::Error e = Slurp(path, bytes))
            return e;
    }
}

} // namespace

std::string BookmarkFileInProfile(const std::string& folder)
{
    for (const char* name : {"places.sqlite", "Bookmarks"}) {
        const std::string file = files::Join(folder, name);
        if (files::IsRegularFile(file))
            return file;
    }
    return std::string();
}

errors::Error Parse(std::string_view bytes, Folder& tree, errors::Error* warning)
{
    return ParseWith(bytes, {}, tree, warning);
}

errors::Error ReadFile(const std::string& given, Folder& tree, errors::Error* warning)
{
    // A browser's profile folder stands for the bookmark file in it.
    std::string path = given;
    if (path != "-" && files::IsFolder(path))
        if (std::string file = BookmarkFileInProfile(path); !file.empty())
            path = std::move(file);
    std::string bytes;
    const Stamps before = path != "-" ? StampsOf(path) : Stamps{};
    if (errors::Error e = Slurp(path, bytes))
        return e;
    // Beside a places database, the log of what Firefox wrote last.
    std::string wal;
    bool settled = true;
    if (path != "-" && bytes.substr(0, kSqliteMagic.size()) == kSqliteMagic) {
        if (errors::Error e = ReadLog(path, before, bytes, wal, settled))
            return e;
    }
    Folder parsed;
    errors::Error found;
    errors::Error error = ParseWith(bytes, wal, parsed, &found);
    // Bytes that the browser changed while they were read, each time, are
    // no damage of the file: it is being written.
    if (error.kind == errors::Kind::Damaged && !settled)
        error = errors::Fail(errors::Kind::Changing);
    if (error) {
        if (error.path.empty() || error.kind != errors::Kind::SourceUnreadable)
            error.path = path;
        return error;
    }
    tree = std::move(parsed);
    if (warning && found) {
        found.path = path;
        *warning = std::move(found);
    }
    return {};
}

} // namespace bookmarks
