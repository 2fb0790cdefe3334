#include "favorites/ScanList.h"

#include "favorites/ShortcutEntry.h"
#include "platform/DirectoryListing.h"
#include "platform/Failure.h"
#include "platform/FileAttributes.h"
#include "platform/ShiftJis.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <utility>

namespace favorites {
namespace {

using fileattr::kDirectory;
using fileattr::kHidden;
using fileattr::kSystem;

// A folder as the walk knows it: its text in the entries and its path.
struct Place {
    AnsiString text;
    std::string path;
};

class Walk {
public:
    explicit Walk(ScanList& list) : m_list(list) {}

    // Adds the listed files of `folder` and walks its sub-folders, depth first.
    void Folder(const Place& folder);

private:
    // Lists `folder`, adding its files; gives the names of its sub-folders.
    // False when it cannot be listed or is already on the way down.
    bool List(const Place& folder, std::vector<std::string>& subFolders);
    void AddFile(const Place& folder, std::string_view name, std::string path, bool regular,
                 std::optional<AnsiString> url = std::nullopt);
    // A file that the listing reports as regular, opened once for its
    // attributes and its URL. False when it cannot be opened so.
    bool AddOpenedFile(const Place& folder, const dirlist::Listing& listing,
                       std::string_view name, std::string& path);

    ScanList& m_list;
    std::vector<std::pair<dev_t, ino_t>> m_way; // the folders being walked
    AnsiString m_text; // the text of the file being read
};

void Walk::Folder(const Place& folder)
{
    std::vector<std::string> subFolders;
    if (!List(folder, subFolders))
        return;
    // The listing is closed by now: one open listing at a time, however deep.
    for (const std::string& name : subFolders)
        Folder(Place{folder.text + "/" + sjis::FromFileName(name), folder.path + "/" + name});
    m_way.pop_back();
}

bool Walk::List(const Place& folder, std::vector<std::string>& subFolders)
{
    dirlist::Listing listing(folder.path);
    if (!listing.ok())
        return false;
    const std::pair<dev_t, ino_t> self{listing.device(), listing.inode()};
    if (std::find(m_way.begin(), m_way.end(), self) != m_way.end())
        return false;
    m_way.push_back(self);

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
            subFolders.emplace_back(entry.name);
        }
    }
    return true;
}

bool Walk::AddOpenedFile(const Place& folder, const dirlist::Listing& listing,
                         std::string_view name, std::string& path)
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

void Walk::AddFile(const Place& folder, std::string_view name, std::string path, bool regular,
                   std::optional<AnsiString> url)
{
    ScanEntry entry;
    entry.text.reserve(folder.text.size() + 2 + name.size());
    entry.text.append(folder.text).append("/ ");
    sjis::AppendFileName(name, entry.text);
    entry.fsPath = std::move(path);
    entry.regularFile = regular;
    entry.url = std::move(url);
    m_list.Add(std::move(entry));
}

} // namespace

void ScanFolder(const AnsiString& root, ScanList& list)
{
    // Made before the walk: when memory has run out, nothing more is converted.
    static const AnsiString noRoom = sjis::FromUtf8("行を挿入できません");
    try {
        Walk(list).Folder(Place{root, sjis::ToFileName(root)});
    } catch (const std::bad_alloc&) {
        throw errors::Failure(noRoom);
    }
}

} // namespace favorites
