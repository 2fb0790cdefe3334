#include "favorites/ScanList.h"

#include "favorites/ShortcutEntry.h"
#include "platform/DirectoryListing.h"
#include "platform/Failure.h"
#include "platform/FileAttributes.h"
#include "platform/ShiftJis.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace favorites {
namespace {

using fileattr::kDirectory;
using fileattr::kHidden;
using fileattr::kSystem;

// At most this many folders are listed at once. Listing is mostly waiting
// for the file system, which serves a few callers side by side.
constexpr unsigned kMaxWalkers = 4;

// A folder of the walk: its text in the entries, its path, and once listed
// what it holds. The folders form the tree of the walk, so that its entries
// can be taken depth first, in the order of the listings, however many
// folders were listed side by side.
struct Node {
    AnsiString text;
    std::string path;
    const Node* parent = nullptr; // the folder on the way down to this one
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<ScanEntry> files;                 // in the order of the listing
    std::vector<std::unique_ptr<Node>> subFolders; // likewise
};

// The folders waiting to be listed, taken by the walkers until none is left
// and none is being listed, or until one walker has failed.
class Folders {
public:
    explicit Folders(Node& root) : m_waiting{&root} {}

    // The next folder to list; nullptr when the walk is over.
    Node* Take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_failure || !m_waiting.empty() || m_listing == 0; });
        if (m_failure || m_waiting.empty())
            return nullptr;
        Node* node = m_waiting.back();
        m_waiting.pop_back();
        ++m_listing;
        return node;
    }

    // `node` has been listed: its sub-folders wait, the first of them taken
    // next, so that the walk stays close to depth first.
    void Listed(Node& node)
    {
        {
            std::lock_guard lock(m_mutex);
            --m_listing;
            try {
                for (auto it = node.subFolders.rbegin(); it != node.subFolders.rend(); ++it)
                    m_waiting.push_back(it->get());
            } catch (...) {
                if (!m_failure)
                    m_failure = std::current_exception();
            }
        }
        m_changed.notify_all();
    }

    // A walker failed: the others stop after the folder they are listing.
    void Fail(std::exception_ptr failure)
    {
        {
            std::lock_guard lock(m_mutex);
            --m_listing;
            if (!m_failure)
                m_failure = std::move(failure);
        }
        m_changed.notify_all();
    }

    std::exception_ptr failure() const { return m_failure; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Node*> m_waiting;
    unsigned m_listing = 0; // folders being listed now
    std::exception_ptr m_failure;
};

// One walker: lists the folders it takes, one open listing at a time.
class Walker {
public:
    void Run(Folders& folders)
    {
        while (Node* node = folders.Take()) {
            try {
                List(*node);
            } catch (...) {
                folders.Fail(std::current_exception());
                return;
            }
            folders.Listed(*node);
        }
    }

private:
    // Lists `folder`: its files and its sub-folders. Nothing when it cannot
    // be listed or is already on the way down to it.
    void List(Node& folder);
    void AddFile(Node& folder, std::string_view name, std::string path, bool regular,
                 std::optional<AnsiString> url = std::nullopt);
    // A file that the listing reports as regular, opened once for its
    // attributes and its URL. False when it cannot be opened so.
    bool AddOpenedFile(Node& folder, const dirlist::Listing& listing, std::string_view name,
                       std::string& path);

    AnsiString m_text; // the text of the file being read
};

bool OnTheWayDown(const Node& folder)
{
    for (const Node* up = folder.parent; up; up = up->parent) {
        if (up->device == folder.device && up->inode == folder.inode)
            return true;
    }
    return false;
}

void Walker::List(Node& folder)
{
    dirlist::Listing listing(folder.path);
    if (!listing.ok())
        return;
    folder.device = listing.device();
    folder.inode = listing.inode();
    if (OnTheWayDown(folder))
        return;

    dirlist::Entry entry;
    while (listing.Next(entry)) {
        if (entry.name.empty() || entry.name.front() == '.')
            continue;
        std::string path;
        path.reserve(folder.path.size() + 1 + entry.name.size());
        path.append(folder.path).append(1, '/').append(entry.name);
        if (entry.kind == dirlist::Kind::RegularFile
            && AddOpenedFile(folder, listing, entry.name, path))
            continue;
        if (entry.kind == dirlist::Kind::RegularFile || entry.kind == dirlist::Kind::Special) {
            // No folder: only hidden and system keep it out of the list.
            if (!fileattr::IsHiddenOrSystemFile(path, listing.device()))
                AddFile(folder, entry.name, std::move(path),
                        entry.kind == dirlist::Kind::RegularFile);
            continue;
        }
        const std::uint32_t attrs = fileattr::GetFileAttributes(path);
        if (attrs == fileattr::kInvalid) {
            // Attributes that cannot be read: a file like any other.
            AddFile(folder, entry.name, std::move(path), false);
        } else if (!(attrs & kDirectory)) {
            if (!(attrs & (kHidden | kSystem)))
                AddFile(folder, entry.name, std::move(path), false);
        } else if (attrs != (kDirectory | kSystem)) {
            // Exactly directory plus system is skipped with all below it.
            auto sub = std::make_unique<Node>();
            sub->text.reserve(folder.text.size() + 1 + entry.name.size());
            sub->text.append(folder.text).append(1, '/');
            sjis::AppendFileName(entry.name, sub->text);
            sub->path = std::move(path);
            sub->parent = &folder;
            folder.subFolders.push_back(std::move(sub));
        }
    }
    // Held until the whole tree is walked: no room to spare.
    folder.files.shrink_to_fit();
}

bool Walker::AddOpenedFile(Node& folder, const dirlist::Listing& listing, std::string_view name,
                           std::string& path)
{
    // Never blocks, never becomes the controlling terminal; a name that has
    // become a symbolic link since the listing is left to the path's way.
    const int fd = ::openat(listing.fd(), path.c_str() + path.size() - name.size(),
                            O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    try {
        // No folder: only hidden and system keep it out of the list.
        if (!fileattr::IsHiddenOrSystemFile(path, listing.device(), fd)) {
            AnsiString url = ReadShortcutUrl(fd, m_text);
            AddFile(folder, name, std::move(path), true, std::move(url));
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return true;
}

void Walker::AddFile(Node& folder, std::string_view name, std::string path, bool regular,
                     std::optional<AnsiString> url)
{
    ScanEntry entry;
    entry.text.reserve(folder.text.size() + 2 + name.size());
    entry.text.append(folder.text).append("/ ");
    sjis::AppendFileName(name, entry.text);
    entry.fsPath = std::move(path);
    entry.regularFile = regular;
    entry.url = std::move(url);
    folder.files.push_back(std::move(entry));
}

// How many walkers list side by side: one per processor this program may
// run on, at most kMaxWalkers.
unsigned WalkerCount()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int count = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return std::clamp(static_cast<unsigned>(count), 1U, kMaxWalkers);
}

// Walks the tree below `root`: the calling thread and up to kMaxWalkers - 1
// more list its folders. A failure of any of them is given back once all
// have stopped, with what was listed kept.
std::exception_ptr WalkTree(Node& root)
{
    Folders folders(root);
    std::vector<std::thread> others;
    std::vector<Walker> walkers(WalkerCount());
    for (std::size_t i = 1; i < walkers.size(); ++i) {
        try {
            others.emplace_back([&folders, &walker = walkers[i]] { walker.Run(folders); });
        } catch (...) {
            break; // no more threads to be had: fewer walkers
        }
    }
    walkers[0].Run(folders);
    for (std::thread& other : others)
        other.join();
    return folders.failure();
}

// Adds the files of the tree to `list`, depth first: a folder's own files in
// the order of its listing, then its sub-folders one after the other. Each
// folder is let go once its files are in the list.
void TakeEntries(std::unique_ptr<Node> root, ScanList& list)
{
    std::vector<std::unique_ptr<Node>> way;
    way.push_back(std::move(root));
    while (!way.empty()) {
        std::unique_ptr<Node> node = std::move(way.back());
        way.pop_back();
        for (ScanEntry& file : node->files)
            list.Add(std::move(file));
        for (auto it = node->subFolders.rbegin(); it != node->subFolders.rend(); ++it)
            way.push_back(std::move(*it));
    }
}

} // namespace

void ScanFolder(const AnsiString& root, ScanList& list)
{
    // Made before the walk: when memory has run out, nothing more is converted.
    static const AnsiString noRoom = sjis::FromUtf8("行を挿入できません");
    try {
        auto tree = std::make_unique<Node>();
        tree->text = root;
        tree->path = sjis::ToFileName(root);
        const std::exception_ptr failure = WalkTree(*tree);
        TakeEntries(std::move(tree), list);
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        throw errors::Failure(noRoom);
    }
}

} // namespace favorites
