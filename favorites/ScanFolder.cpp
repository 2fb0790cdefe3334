// The walk of the Favorites tree: every folder listed in turn, depth first,
// on the calling thread. It lists names and reads attributes; it opens no
// file and reads no file's content.
#include "favorites/ScanList.h"

#include "platform/DirectoryListing.h"
#include "platform/Failure.h"
#include "platform/FileAttributes.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <new>
#include <set>
#include <utility>

namespace favorites {
namespace {

using fileattr::kDirectory;
using fileattr::kHidden;
using fileattr::kSystem;

class Walk {
public:
    explicit Walk(ScanList& list) : m_list(list) {}

    // Lists the folder at `path` (file-system bytes), whose text in the
    // entries is `text`, and walks its sub-folders as they come.
    void Folder(const std::string& path, const AnsiString& text)
    {
        dirlist::Listing listing(path);
        if (listing.error()) {
            Failed(listing.error(), path);
            return;
        }
        // Every folder is walked once, however many links lead to it: loops
        // end, and links that fan out cannot multiply the walk.
        if (!m_walked.emplace(listing.device(), listing.inode()).second)
            return;

        const fileattr::FolderAttributes attributes(listing.fd(), listing.device());
        std::string_view name;
        while (!m_refusal && listing.Next(name)) {
            if (name.front() == '.')
                continue;
            const std::string entryPath = path + '/' + std::string(name);
            const bool regularFile = listing.regularFile();
            const std::uint32_t attrs = attributes.Of(name.data(), entryPath, regularFile);
            if (attrs == fileattr::kInvalid) {
                // Attributes that cannot be read: a file like any other.
                Add(text, name, entryPath, regularFile);
            } else if (attrs == (kDirectory | kSystem)) {
                // Exactly directory plus system is skipped with all below it.
            } else if (attrs & kDirectory) {
                AnsiString subText = text + '/';
                sjis::AppendFileName(name, subText);
                Folder(entryPath, subText);
            } else if (!(attrs & (kHidden | kSystem))) {
                Add(text, name, entryPath, regularFile);
            }
        }
        if (!m_refusal && listing.error())
            Failed(listing.error(), path);
    }

    const syserr::Refusal& refusal() const { return m_refusal; }

private:
    void Add(const AnsiString& folderText, std::string_view name, const std::string& path,
             bool regularFile)
    {
        ScanEntry entry;
        entry.text = folderText + "/ ";
        sjis::AppendFileName(name, entry.text);
        entry.fsPath = path;
        entry.listedRegularFile = regularFile;
        m_list.Add(std::move(entry));
    }

    void Failed(int error, const std::string& path)
    {
        if (error == ENOMEM)
            throw std::bad_alloc();
        // A folder that is gone or not ours contributes nothing, as on
        // Windows; any other failure is the run's.
        if (!syserr::GoneOrNotOurs(error))
            m_refusal = syserr::Refusal{error, path};
    }

    ScanList& m_list;
    std::set<std::pair<dev_t, ino_t>> m_walked;
    syserr::Refusal m_refusal;
};

} // namespace

syserr::Refusal ScanFolder(const AnsiString& root, ScanList& list)
{
    // Made before the walk: when memory has run out, nothing more is converted.
    static const AnsiString noRoom = sjis::FromUtf8("行を挿入できません");
    try {
        Walk walk(list);
        walk.Folder(sjis::ToFileName(root), root);
        return walk.refusal();
    } catch (const std::bad_alloc&) {
        throw errors::Failure(noRoom);
    }
}

} // namespace favorites
