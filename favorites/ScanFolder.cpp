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
#include <set>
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
            Folder(subPath,
                   [&]() -> linktree::Folder& {
                       return folder->AddFolder({.name = sjis::FileNameToUtf8(sub.name),
                                                 .fileName = sub.name,
                                                 .path = subPath});
                   },
                   sub.link);
        }
        m_onTheWay.erase(id);
    }

    const errors::Error& error() const { return m_error; }

private:
    using FolderId = std::pair<dev_t, ino_t>;
    struct SubFolder {
        std::string name;
        bool link; // a symbolic link to a folder
    };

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
};

} // namespace

errors::Error ScanFolder(const std::string& root, linktree::Folder& tree,
                         const std::function<bool()>& stopping,
                         const std::function<void(const errors::Error&)>& passedOver)
{
    try {
        tree = linktree::Folder({.path = root});
        Walk walk(stopping, passedOver);
        walk.Folder(root, [&tree]() -> linktree::Folder& { return tree; }, false);
        return walk.error();
    } catch (const std::bad_alloc&) {
        // Whatever ran out of memory (the tree, a text, the set of folders),
        // the folders and links added so far stay in the tree.
        return errors::Fail(errors::Kind::ListFull);
    }
}

} // namespace favorites
