#include "bookmarks/PlacesCopy.h"

#include "platform/SignalCleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace bookmarks {
namespace {

constexpr std::string_view kPrefix = "zelk-places-";

// Everything that is ever in a copy's folder: the database, its log, and
// what SQLite makes beside a database to read it.
const char* const kNames[] = {"places.sqlite", "places.sqlite-wal", "places.sqlite-shm",
                              "places.sqlite-journal", nullptr};

// The process id in a copy's name "zelk-places-PID-XXXXXX"; 0 when the name
// is not of that form.
pid_t OwnerOf(std::string_view name)
{
    if (!name.starts_with(kPrefix))
        return 0;
    name.remove_prefix(kPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || name.size() - dash - 1 != 6)
        return 0;
    long pid = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > 100000000)
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return static_cast<pid_t>(pid);
}

} // namespace

std::string TemporaryFolder()
{
    const char* set = std::getenv("TMPDIR");
    return set && *set ? set : "/tmp";
}

void RemoveLeftoverCopies(const std::string& folder)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> gone;
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t owner = OwnerOf(entry->d_name);
        // A process that runs, or that is not ours to ask about, keeps its copy.
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            gone.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(listing);
    for (const std::string& path : gone) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Only this user's own folders; and none that a process (of another
        // process namespace, where its id means nothing here) holds locked.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            cleanup::RemoveFolder(path.c_str(), kNames);
        ::close(fd);
    }
}

PlacesCopy::PlacesCopy()
{
    const std::string temporary = TemporaryFolder();
    RemoveLeftoverCopies(temporary);
    std::string pattern = temporary + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX";
    // The signals that would end the process wait until the folder is
    // registered for removal.
    sigset_t ending;
    sigset_t was;
    sigemptyset(&ending);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &was);
    if (::mkdtemp(pattern.data())) {
        m_path = pattern;
        m_place = cleanup::Register(m_path, kNames);
    } else {
        m_errno = errno ? errno : EIO;
    }
    pthread_sigmask(SIG_SETMASK, &was, nullptr);
    if (!m_path.empty()) {
        m_lock = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_lock >= 0)
            ::flock(m_lock, LOCK_EX | LOCK_NB);
    }
}

PlacesCopy::~PlacesCopy()
{
    if (m_path.empty())
        return;
    // Removed before it is forgotten: a signal meanwhile removes it too.
    cleanup::RemoveFolder(m_path.c_str(), kNames);
    cleanup::Unregister(m_place);
    if (m_lock >= 0)
        ::close(m_lock);
}

int PlacesCopy::Write(const std::string& name, std::string_view bytes)
{
    const std::string file = m_path + "/" + name;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            return error;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::close(fd) == 0 ? 0 : errno;
}

} // namespace bookmarks
