// The walk of the Favorites tree: every folder listed in turn, depth first,
// on the calling thread. It lists names and reads attributes; it opens no
// file and reads no file's content.
#include "favorites/ScanList.h"

#include "platform/DirectoryListing.h"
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
        while (!m_error && listing.Next(name)) {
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
        if (!m_error && listing.error())
            Failed(listing.error(), path);
    }

    const errors::Error& error() const { return m_error; }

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
        // A listing without memory is a list that can take no more.
        if (error == ENOMEM)
            throw std::bad_alloc();
        // A folder that is gone or not ours contributes nothing, as on
        // Windows; any other failure is the run's.
        if (!syserr::GoneOrNotOurs(error))
            m_error = errors::Fail(errors::Kind::ReadFailed, error, path);
    }

    ScanList& m_list;
    std::set<std::pair<dev_t, ino_t>> m_walked;
    errors::Error m_error;
};

} // namespace

errors::Error ScanFolder(const std::string& root, ScanList& list)
{
    try {
        Walk walk(list);
        walk.Folder(root, sjis::FromFileName(root));
        return walk.error();
    } catch (const std::bad_alloc&) {
        // Whatever ran out of memory (the list, a text, the set of folders),
        // the entries added so far stay in the list.
        return errors::Fail(errors::Kind::ListFull);
    }
}

} // namespace favorites
