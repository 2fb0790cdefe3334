/*
 * Keeps inotify watches matched to the folders of one target and turns the kernel's events into
 * changed paths. Reset builds the state from nothing: it watches the folder or tree when that is
 * there, and otherwise waits at a parent. Read drains the event queue and adjusts m_folders and
 * m_paths, which mirror each other; when an event shows that they may no longer fit the disk, it
 * starts over through Reset. Folders refused a watch go to m_unwatched, where Rescan compares
 * signatures. Whenever Read or Rescan starts over, it also reports the source itself, so that its
 * caller sees a change.
 */
#include "watch/Watcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace watch {
namespace {

// A folder whose entries count: made, removed, renamed in or out, written.
constexpr unsigned kFolderMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
                                 | IN_MODIFY | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// The parent folder where a missing source is waited for.
constexpr unsigned kParentMask = IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The nearest folder above `path` that exists.
std::string ExistingParent(std::string path)
{
    // Cuts one component each round: for /a/b/c where only /a exists, /a/b is tried and then /a
    // returned. A relative path with no slash left gives the current folder.
    for (;;) {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return ".";
        path = slash == 0 ? "/" : path.substr(0, slash);
        if (IsFolder(path) || path == "/")
            return path;
    }
}

// The inode tells a file replaced by rename from its predecessor even when size and write time
// agree.
std::string Stamp(const struct stat& st)
{
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec)
           + "." + std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_nsec);
}

} // namespace

Watcher::Watcher(Target target) : m_target(std::move(target))
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // errno is kept before the calls in Reset can overwrite it. Without a descriptor Reset still
    // runs and fills m_unwatched, so that Rescan has something to compare.
    if (m_fd < 0)
        m_initError = errno;
    Reset();
}

Watcher::~Watcher()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void Watcher::Clear()
{
    if (m_fd >= 0) {
        // Each removal makes the kernel queue an IN_IGNORED for the old number. Read no longer
        // finds that number in m_folders and skips the event.
        for (const auto& [wd, folder] : m_folders)
            ::inotify_rm_watch(m_fd, wd);
        if (m_parentWatch >= 0)
            ::inotify_rm_watch(m_fd, m_parentWatch);
    }
    m_folders.clear();
    m_paths.clear();
    m_unwatched.clear();
    m_parentWatch = -1;
    m_waitingAt.clear();
    m_waitingFor.clear();
}

void Watcher::Reset()
{
    Clear();
    if (IsFolder(m_target.folder)) {
        if (m_target.tree)
            AddTree(m_target.folder);
        else
            AddFolder(m_target.folder, kFolderMask);
        return;
    }
    m_waitingAt = ExistingParent(m_target.folder);
    // Only the entry on the way to the folder counts there: a busy
    // profile folder where one of several folders is waited for
    // (qutebrowser's bookmarks/) makes no rewrite with each of its files.
    const std::string below = m_waitingAt == "/" ? "/" : m_waitingAt + "/";
    // For /p/x/y waited for at /p, below is "/p/" (3 characters) and the next slash is at 4, so
    // one character is taken: "x". With no further slash the count is huge and substr stops at the
    // end of the path.
    if (m_target.folder.starts_with(below))
        m_waitingFor = m_target.folder.substr(below.size(), m_target.folder.find('/', below.size()) - below.size());
    const int wd = m_fd >= 0 ? ::inotify_add_watch(m_fd, m_waitingAt.c_str(), kParentMask) : -1;
    // After any other error there is neither watch nor signature; Rescan still notices the
    // folder's return by its own folder test.
    if (wd >= 0)
        m_parentWatch = wd;
    else if (m_fd < 0 || errno == ENOSPC)
        m_unwatched[m_waitingAt] = Signature(m_waitingAt);
}

bool Watcher::AddFolder(const std::string& folder, unsigned mask)
{
    const int wd = m_fd >= 0 ? ::inotify_add_watch(m_fd, folder.c_str(), mask) : -1;
    if (wd < 0) {
        // Beyond the kernel's limit the folder is looked at by Rescan; one
        // that went away or may not be read has nothing to watch.
        if (m_fd < 0 || errno == ENOSPC)
            m_unwatched[folder] = Signature(folder);
        return false;
    }
    m_folders[wd] = folder;
    m_paths[folder] = wd;
    return true;
}

void Watcher::AddTree(const std::string& root)
{
    // The watch comes before the listing: what is made after the listing
    // is reported, what was made before it is listed.
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        // A folder made while its parent is being listed can be both listed and reported, so
        // AddTree may meet it twice.
        if (m_paths.count(folder))
            continue;
        // The result is not needed: a folder refused a watch is listed all the same, so that its
        // subfolders get a watch or a signature of their own.
        AddFolder(folder, kFolderMask);
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = Join(folder, name);
            bool isFolder = entry->d_type == DT_DIR;
            // Some file systems give no entry type, and lstat decides then. Neither way follows a
            // symbolic link, so a link back up the tree cannot make the walk endless.
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st {};
                isFolder = ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            if (isFolder)
                pending.push_back(path);
        }
        ::closedir(dir);
    }
}

void Watcher::RemoveTree(const std::string& root)
{
    const std::string below = root + "/";
    for (auto it = m_paths.lower_bound(root); it != m_paths.end()
                                              && (it->first == root || it->first.compare(0, below.size(), below) == 0);) {
        if (m_fd >= 0)
            ::inotify_rm_watch(m_fd, it->second);
        m_folders.erase(it->second);
        it = m_paths.erase(it);
    }
    for (auto it = m_unwatched.lower_bound(root); it != m_unwatched.end()
                                                  && (it->first == root || it->first.compare(0, below.size(), below) == 0);)
        it = m_unwatched.erase(it);
}

// For a watch the kernel has already ended, so only the maps change. An entry left in m_paths
// would make AddTree skip a folder made again under the same name.
void Watcher::Drop(int wd)
{
    const auto it = m_folders.find(wd);
    if (it == m_folders.end())
        return;
    m_paths.erase(it->second);
    m_folders.erase(it);
}

std::vector<std::string> Watcher::Read()
{
    std::vector<std::string> changed;
    if (m_fd < 0)
        return changed;
    bool reset = false;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            p += sizeof(inotify_event) + e->len;
            // Tested first because the overflow event carries the watch number -1, which is also
            // m_parentWatch when nothing is waited for.
            if (e->mask & IN_Q_OVERFLOW) {
                // Events were lost: everything is looked at anew.
                reset = true;
                continue;
            }
            if (e->wd == m_parentWatch) {
                // An event without a name concerns the parent folder itself, gone or moved, so the
                // waiting place must be chosen anew.
                reset = reset || m_waitingFor.empty() || e->len == 0 || m_waitingFor == e->name;
                continue;
            }
            const auto it = m_folders.find(e->wd);
            if (it == m_folders.end())
                continue;
            // A copy, since Drop and RemoveTree erase the map entry it comes from.
            const std::string folder = it->second;
            const bool isRoot = folder == m_target.folder;
            if (e->mask & IN_IGNORED) {
                Drop(e->wd);
                reset = reset || isRoot;
                continue;
            }
            if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                // A folder below the root is dropped through its parent's
                // report; the root gone is waited for.
                reset = reset || isRoot;
                continue;
            }
            const std::string name = e->len ? std::string(e->name) : std::string();
            const std::string path = name.empty() ? folder : Join(folder, name);
            if (m_target.tree && (e->mask & IN_ISDIR)) {
                // A watch follows a folder that is moved, so it has to be removed here by hand. A
                // deleted folder loses its watch by itself and arrives as IN_IGNORED.
                if (e->mask & (IN_CREATE | IN_MOVED_TO))
                    AddTree(path);
                else if (e->mask & IN_MOVED_FROM)
                    RemoveTree(path);
            }
            if (name.empty() || Counts(m_target, name))
                changed.push_back(path);
        }
    }
    // Done once, after the queue is drained, however many events asked for it.
    if (reset) {
        Reset();
        changed.push_back(m_target.source);
    }
    return changed;
}

std::vector<std::string> Watcher::Rescan()
{
    std::vector<std::string> changed;
    // True when the state and the disk disagree: not waiting though the folder is gone (true !=
    // false), or waiting though it is back (false != true).
    bool reset = m_waitingAt.empty() != IsFolder(m_target.folder);
    for (const auto& [folder, signature] : m_unwatched) {
        if (Signature(folder) != signature) {
            changed.push_back(folder);
            reset = true;
        }
    }
    // Kept until after the loop, because Reset clears the map being walked.
    if (reset) {
        Reset();
        changed.push_back(m_target.source);
    }
    return changed;
}

// Asks for the source, not the watched folder: a bookmark file can be missing while its folder is
// there and watched.
bool Watcher::Missing() const
{
    struct stat st {};
    return ::stat(m_target.source.c_str(), &st) != 0;
}

std::string Watcher::Signature(const std::string& folder) const
{
    struct stat st {};
    // An empty signature differs from that of an existing folder, so one that vanishes or returns
    // counts as changed.
    if (::stat(folder.c_str(), &st) != 0)
        return std::string();
    std::string signature = Stamp(st);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return signature;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // In a file's folder the entries that do not count are left out, so writing into them does
        // not alter the signature.
        if (name == "." || name == ".." || (!m_target.tree && folder == m_target.folder && !Counts(m_target, name)))
            continue;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            signature += "/" + name + "=" + Stamp(st);
    }
    ::closedir(dir);
    return signature;
}

} // namespace watch
