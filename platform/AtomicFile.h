// Replacing a file whole. The bytes go to an unnamed temporary file in the
// target's folder (O_TMPFILE), which gets a short temporary name only once it
// is complete and is then renamed over the target, so a failed, interrupted or
// killed write leaves the old file as it was and no temporary behind. Where
// the file system has no unnamed files, a named temporary file stands in.
// Temporary names are short (".zelk-" and eight characters), so that every
// name the file system accepts can be replaced.
#pragma once

#include "platform/Error.h"

#include <string>
#include <string_view>

#include <ctime>
#include <cstddef>
#include <vector>

namespace atomicfile {

// The bytes of a file, in pieces written one after the other.
using Pieces = std::vector<std::string_view>;

// Replaces the file `path` (file-system bytes) with `pieces`.
//
// A symbolic link is written through: its target is replaced, in the
// target's folder, and the link stays. Links are followed as the kernel
// follows them for this process: while fs.protected_symlinks is on, a link in
// a sticky folder that others may write is followed only when this process
// (its file-system uid) or the folder's owner owns it; any other gives
// CreateFailed with EACCES. A replaced file keeps its permission bits (& 0777,
// never set-id or sticky bits) and, where the process may give them, its
// owner and group; a new file gets 0666 less the umask.
//
// Creation fails, with nothing written, when the folder does not exist, the
// name is empty or names a folder, or an existing target is read-only (its
// owner may not write), may not be written by this process, or is not a
// regular file; also (EACCES), while fs.protected_regular is on, when it is
// another user's file in a sticky folder that others (or, at 2, its group)
// may write, and the folder's owner does not own it, as the kernel refuses to
// open it for creation. When the folder cannot take a temporary file but the
// target exists and may be written, the target is overwritten in place: the
// new size is reserved first (fallocate), the new bytes written over the old
// from the start, the rest cut off, the file flushed. A full disk then fails
// before the old file changes; a file system that cannot reserve space
// (EOPNOTSUPP) is not overwritten at all; only a failure later in the write
// (an I/O error) can leave it damaged. A failure after creation (a full disk)
// is WriteFailed. Either failure carries the errno and `path` as given (not
// the link's target); success is an empty errors::Error.
errors::Error Replace(const std::string& path, const Pieces& pieces);
// The same with the bytes in one piece.
errors::Error Replace(const std::string& path, std::string_view bytes);

// Whether the paths `a` and `b` lead to the same file for Replace: their links
// followed wherever they lead, the same file (device and inode) where both
// exist, else the same name in the same folder (the folder resolved by the
// system). A file that exists is never the same as one that does not.
bool SameTarget(const std::string& a, const std::string& b);

// Whether `name` is one that a temporary file of Replace gets: ".zelk-" and
// eight letters or digits.
bool IsTemporaryName(std::string_view name);

// Removes from the folder `folder` the temporary files that a write killed
// between naming its temporary and renaming it left behind: regular files
// of exactly that name form, last changed before `before`; nothing else.
// The caller holds the folder's lock, so that no running write's temporary
// is among them. Gives how many were removed; what cannot be removed stays.
std::size_t RemoveLeftoverTemporaries(const std::string& folder, const struct timespec& before);

} // namespace atomicfile
