// The walk of the Favorites tree: every folder listed in turn, depth first,
// on the calling thread. It lists names and reads attributes; it opens no
// file and reads no file's content.
#include "favorites/ScanFolder.h"

#include "platform/DirectoryListing.h"
#include "platform/FileAttributes.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace favorites {
namespace {

using fileattr::kDirectory;
using fileattr::kHidden;
using fileattr::kSystem;

class Walk {
public:
    Walk(const std::function<bool()>& stopping, const std::function<void(const errors::Error&)>& passedOver)
        : m_stopping(stopping), m_passedOver(passedOver)
    {
    }

    // Lists the folder at `path` (file-system bytes) into the tree's folder
    // that `node` makes (called once the folder is known to be walked), then
    // walks its sub-folders in the order of their names, so that which
    // folder a link reaches first never depends on the order the file system
    // lists them in. `throughLink`: the folder was reached through a
    // symbolic link.
    void Folder(const std::string& path, const std::function<linktree::Folder&()>& node, bool throughLink)
    {
        std::vector<SubFolder> subFolders;
        linktree::Folder* folder = nullptr;
        const FolderId id = List(path, node, folder, throughLink, subFolders);
        if (m_error || subFolders.empty()) {
            m_onTheWay.erase(id);
            return;
        }
        std::sort(subFolders.begin(), subFolders.end(),
                  [](const SubFolder& a, const SubFolder& b) { return a.name < b.name; });
        for (const SubFolder& sub : subFolders) {
            if (m_error)
                break;
            const std::string subPath = path + '/' + sub.name;
            SubFolderOf(*folder, subPath, sub);
        }
        m_onTheWay.erase(id);
    }

    // Lists the folder `old` (of an earlier walk) anew into `fresh`: its
    // files as now, its sub-folders in the order of their names, each the
    // earlier walk's unless it is new, is a symbolic link or its own path is
    // among `changed`; those are walked whole, and their paths put in
    // `walkedWhole`. False when the folder is gone (or not walked).
    bool Relist(linktree::Folder& old, linktree::Folder& fresh, const std::set<std::string>& changed,
                std::vector<std::string>& walkedWhole)
    {
        std::vector<SubFolder> subFolders;
        linktree::Folder* folder = nullptr;
        const FolderId id = List(old.path(), [&fresh]() -> linktree::Folder& { return fresh; }, folder, false,
                                 subFolders);
        if (!folder) {
            m_onTheWay.erase(id);
            return false;
        }
        std::sort(subFolders.begin(), subFolders.end(),
                  [](const SubFolder& a, const SubFolder& b) { return a.name < b.name; });
        for (const SubFolder& sub : subFolders) {
            if (m_error)
                break;
            const std::string subPath = old.path() + '/' + sub.name;
            linktree::Folder* before = nullptr;
            for (const std::unique_ptr<linktree::Folder>& child : old.folders())
                if (child->fileName() == sub.name)
                    before = child.get();
            if (before && !sub.link && !changed.count(subPath)) {
                folder->AddFolder(std::move(*before));
                continue;
            }
            walkedWhole.push_back(subPath);
            SubFolderOf(*folder, subPath, sub);
        }
        m_onTheWay.erase(id);
        return true;
    }

    const errors::Error& error() const { return m_error; }
    bool throughLinks() const { return m_throughLinks; }

private:
    using FolderId = std::pair<dev_t, ino_t>;
    struct SubFolder {
        std::string name;
        bool link; // a symbolic link to a folder
    };

    // Walks the sub-folder `sub` at `path` of `parent`, as a folder of the
    // tree named as on disk.
    void SubFolderOf(linktree::Folder& parent, const std::string& path, const SubFolder& sub)
    {
        m_throughLinks = m_throughLinks || sub.link;
        Folder(path,
               [&]() -> linktree::Folder& {
                   return parent.AddFolder(
                       {.name = sjis::FileNameToUtf8(sub.name), .fileName = sub.name, .path = path});
               },
               sub.link);
    }

    // Adds the files of the folder at `path` and gives its sub-folders in
    // `subFolders`, unless the folder is not to be walked: one already on
    // the way down to it (a loop), or one that a link reaches after an
    // earlier link has reached it. Its listing is closed on return. Gives
    // the folder's identity, which is on the way down when it was listed.
    FolderId List(const std::string& path, const std::function<linktree::Folder&()>& node,
                  linktree::Folder*& folder, bool throughLink, std::vector<SubFolder>& subFolders)
    {
        if (Stopped())
            return {};
        dirlist::Listing listing(path);
        if (listing.error()) {
            Failed(listing.error(), path);
            return {};
        }
        const FolderId id(listing.device(), listing.inode());
        // A real folder is walked under its own name wherever it stands; a
        // link to a folder is walked like a folder (as Windows walks a
        // junction) the first time a link reaches it. Loops end.
        if (m_onTheWay.count(id) || (throughLink && !m_reachedByLink.insert(id).second))
            return {};
        m_onTheWay.insert(id);
        folder = &node();

        const fileattr::FolderAttributes attributes(listing.fd(), listing.device());
        std::string_view name;
        while (!Stopped() && !m_error && listing.Next(name)) {
            if (name.front() == '.')
                continue;
            const std::string entryPath = path + '/' + std::string(name);
            const bool regularFile = listing.regularFile();
            const std::uint32_t attrs = attributes.Of(name.data(), entryPath, regularFile);
            if (attrs == fileattr::kInvalid) {
                // Attributes that cannot be read: a file like any other.
                Add(*folder, name, regularFile);
            } else if (attrs == (kDirectory | kSystem)) {
                // Exactly directory plus system is skipped with all below it.
            } else if (attrs & kDirectory) {
                subFolders.push_back({std::string(name), IsLink(listing, name.data())});
            } else if (!(attrs & (kHidden | kSystem))) {
                Add(*folder, name, regularFile);
            }
        }
        if (!m_error && listing.error())
            Failed(listing.error(), path);
        return id;
    }

    // Whether the name just listed is a symbolic link: the listing's word,
    // or where the file system gives none, the entry itself asked.
    static bool IsLink(const dirlist::Listing& listing, const char* name)
    {
        if (listing.typeKnown())
            return listing.symbolicLink();
        struct stat st {};
        return ::fstatat(listing.fd(), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    }

    // A shortcut, whose URL is read when the pages are built: its title is
    // its name less the first ".url".
    static void Add(linktree::Folder& folder, std::string_view name, bool regularFile)
    {
        std::string title = sjis::FileNameToUtf8(name);
        if (const std::size_t ext = title.find(".url"); ext != std::string::npos)
            title.erase(ext, 4);
        folder.AddLink({.title = title, .fileName = name, .listedRegularFile = regularFile});
    }

    bool Stopped()
    {
        if (!m_error && m_stopping && m_stopping())
            m_error = errors::Fail(errors::Kind::Stopped);
        return m_error.kind == errors::Kind::Stopped;
    }

    void Failed(int error, const std::string& path)
    {
        // A listing without memory is a list that can take no more.
        if (error == ENOMEM)
            throw std::bad_alloc();
        // A folder that is gone or not ours contributes nothing, as on
        // Windows (one passed over for want of permission is told); any
        // other failure is the run's.
        if ((error == EACCES || error == EPERM) && m_passedOver)
            m_passedOver(errors::Fail(errors::Kind::Denied, error, path));
        else if (!syserr::GoneOrNotOurs(error))
            m_error = errors::Fail(errors::Kind::ReadFailed, error, path);
    }

    const std::function<bool()>& m_stopping;
    const std::function<void(const errors::Error&)>& m_passedOver;
    std::set<FolderId> m_onTheWay;      // the folders on the way down to the one listed
    std::set<FolderId> m_reachedByLink; // the folders a link has led to
    errors::Error m_error;
    bool m_throughLinks = false; // a symbolic link to a folder was met
};

// The folders below `root` (not itself) on the way to `path`, by their
// file names: empty when `path` is `root`; none when it is not below it.
std::optional<std::vector<std::string_view>> NamesBelow(std::string_view root, std::string_view path)
{
    if (path.substr(0, root.size()) != root)
        return std::nullopt;
    path.remove_prefix(root.size());
    if (!path.empty() && path.front() != '/' && root.back() != '/')
        return std::nullopt;
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        if (slash != 0)
            names.push_back(path.substr(0, slash));
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    return names;
}

// The folder of `tree` that the names lead to, or the deepest one they
// lead to before a name the tree lacks.
linktree::Folder* Deepest(linktree::Folder& tree, const std::vector<std::string_view>& names)
{
    linktree::Folder* folder = &tree;
    for (const std::string_view name : names) {
        linktree::Folder* next = nullptr;
        for (const std::unique_ptr<linktree::Folder>& child : folder->folders())
            if (child->fileName() == name)
                next = child.get();
        if (!next)
            break;
        folder = next;
    }
    return folder;
}

// The folder that holds the entry at `path`.
std::string_view Holder(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

} // namespace

errors::Error ScanFolder(const std::string& root, linktree::Folder& tree,
                         const std::function<bool()>& stopping,
                         const std::function<void(const errors::Error&)>& passedOver, bool* throughLinks)
{
    try {
        tree = linktree::Folder({.path = root});
        Walk walk(stopping, passedOver);
        walk.Folder(root, [&tree]() -> linktree::Folder& { return tree; }, false);
        if (throughLinks)
            *throughLinks = walk.throughLinks();
        return walk.error();
    } catch (const std::bad_alloc&) {
        // Whatever ran out of memory (the tree, a text, the set of folders),
        // the folders and links added so far stay in the tree.
        return errors::Fail(errors::Kind::ListFull);
    }
}

RewalkResult RescanFolders(linktree::Folder& tree, const std::set<std::string>& changed,
                           const std::function<bool()>& stopping,
                           const std::function<void(const errors::Error&)>& passedOver)
{
    RewalkResult result;
    try {
        // The folders that hold a changed entry, parents before what they
        // hold (a shorter path sorts first among its own).
        std::set<std::string> holders;
        for (const std::string& path : changed) {
            if (!NamesBelow(tree.path(), path) || NamesBelow(tree.path(), path)->empty()) {
                result.whole = true;
                return result;
            }
            holders.insert(std::string(Holder(path)));
        }
        Walk walk(stopping, passedOver);
        std::vector<std::string> walkedWhole;
        std::set<std::string> relisted;
        for (const std::string& holder : holders) {
            const bool below = std::any_of(walkedWhole.begin(), walkedWhole.end(), [&](const std::string& whole) {
                const auto names = NamesBelow(whole, holder);
                return names.has_value();
            });
            if (below)
                continue;
            linktree::Folder* old = Deepest(tree, *NamesBelow(tree.path(), holder));
            if (relisted.count(old->path()))
                continue;
            linktree::Folder fresh({.name = old->name(), .fileName = old->fileName(), .path = old->path()});
            if (!walk.Relist(*old, fresh, changed, walkedWhole)) {
                // Gone: its own folder, listed again, drops it; the root
                // gone is a walk of its own.
                if (old == &tree) {
                    result.whole = true;
                    return result;
                }
                continue;
            }
            relisted.insert(old->path());
            *old = std::move(fresh);
            if (walk.error())
                break;
        }
        result.throughLinks = walk.throughLinks();
        result.error = walk.error();
        return result;
    } catch (const std::bad_alloc&) {
        result.error = errors::Fail(errors::Kind::ListFull);
        return result;
    }
}

} // namespace favorites
