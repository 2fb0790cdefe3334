#include "bookmarks/BookmarkFile.h"

#include "bookmarks/FirefoxPlaces.h"
#include "bookmarks/Sources.h"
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

} // namespace

errors::Error ReadBytes(const std::string& path, std::string& bytes)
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

// Parses the bytes of a file of any kind, each kind recognised by the
// table of sources; a places database with the bytes of its write-ahead log.
Outcome ParseWith(std::string_view bytes, std::string_view wal, Folder& tree)
{
    Content content(bytes, wal);
    const Source* source = Recognised(content);
    if (!source) {
        // JSON that could not be parsed says why; JSON of no browser's.
        if (content.jsonError())
            return content.jsonError();
        return errors::Fail(errors::Kind::NotBookmarks);
    }
    return source->read(content, tree);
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
        if (errors::Error e = ReadBytes(path + "-wal", wal); e && e.system != ENOENT)
            return e;
        const Stamps after = StampsOf(path);
        settled = after == before;
        if (settled || read == kReads)
            return {};
        before = after;
        bytes.clear();
        if (errors::Error e = ReadBytes(path, bytes))
            return e;
    }
}

// The profile `profile` of a browser whose files are read together.
Outcome ReadProfile(const Source& source, const std::string& profile, Folder& tree)
{
    Folder read;
    Outcome outcome = source.readProfile(profile, read);
    errors::Error& named = outcome.failure ? outcome.failure : outcome.warning;
    if (named && named.path.empty())
        named.path = profile;
    if (!outcome.failure)
        tree = std::move(read);
    return outcome;
}

// The browser whose profile the file `path` belongs to, by the file's name
// (its path's end: "Bookmarks", "bookmarks/urls" …) and at least `least`
// of the browser's files in that profile; `profile` the profile's folder.
const Source* ProfileOfFile(const std::string& path, std::string& profile, int least)
{
    for (const Source& source : Sources()) {
        if (!source.readProfile)
            continue;
        for (const std::string_view name : source.files) {
            const std::optional<std::string> folder = ProfileFolderOf(path, name);
            if (!folder)
                continue;
            int present = 0;
            for (const std::string_view other : source.files)
                present += files::IsRegularFile(files::Join(*folder, other)) ? 1 : 0;
            if (present >= least) {
                profile = *folder;
                return &source;
            }
        }
    }
    return nullptr;
}

} // namespace

std::string BookmarkFileInProfile(const std::string& folder)
{
    std::string file;
    ProfileSource(folder, file);
    return file;
}

Outcome Parse(std::string_view bytes, Folder& tree)
{
    return ParseWith(bytes, {}, tree);
}

Outcome ReadFile(const std::string& given, Folder& tree)
{
    // A browser's profile folder stands for the bookmark file in it, or
    // for its files read together; so does a file of such a profile that
    // has another of the profile's files beside it.
    std::string path = given;
    std::string profile;
    const Source* source = nullptr;
    if (path != "-" && files::IsFolder(path)) {
        std::string file;
        source = ProfileSource(path, file);
        if (source && !source->readProfile)
            path = std::move(file);
        else
            profile = path;
    } else if (path != "-") {
        source = ProfileOfFile(path, profile, 2);
    }
    if (source && source->readProfile && !profile.empty())
        return ReadProfile(*source, profile, tree);
    std::string bytes;
    const Stamps before = path != "-" ? StampsOf(path) : Stamps{};
    if (errors::Error e = ReadBytes(path, bytes))
        return e;
    // Beside a places database, the log of what Firefox wrote last.
    std::string wal;
    bool settled = true;
    if (path != "-" && bytes.substr(0, kSqliteMagic.size()) == kSqliteMagic) {
        if (errors::Error e = ReadLog(path, before, bytes, wal, settled))
            return e;
    }
    Folder parsed;
    Outcome outcome = ParseWith(bytes, wal, parsed);
    errors::Error& error = outcome.failure;
    // Bytes that the browser changed while they were read, each time, are
    // no damage of the file: it is being written.
    if (error.kind == errors::Kind::Damaged && !settled)
        error = errors::Fail(errors::Kind::Changing);
    if ((error.kind == errors::Kind::NotBookmarks || (!error && parsed.items().empty())) && path != "-") {
        // A file of a profile that is no bookmark file alone, or gives
        // nothing (the Chromium family's encrypted ones), stands for its
        // profile.
        if (const Source* owner = ProfileOfFile(path, profile, 1); owner && owner->readProfile)
            return ReadProfile(*owner, profile, tree);
    }
    if (error) {
        if (error.path.empty() || error.kind != errors::Kind::SourceUnreadable)
            error.path = path;
        return outcome;
    }
    tree = std::move(parsed);
    if (outcome.warning)
        outcome.warning.path = path;
    return outcome;
}

} // namespace bookmarks
