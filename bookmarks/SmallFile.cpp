#include "bookmarks/SmallFile.h"

#include "bookmarks/BookmarkFile.h"
#include "platform/ProfileFile.h"

namespace bookmarks {

errors::Expected<std::optional<std::string>> ReadSmallFile(const std::string& path, std::size_t most,
                                                           std::size_t factor)
{
    const errors::Expected<profile::FileBytes> read = profile::ReadFile(path, most, profile::Links::Followed);
    if (!read || read->cut)
        return std::optional<std::string>();
    if (!RoomForParse(read->bytes.size(), factor))
        return errors::Fail(errors::Kind::OutOfMemory, 0, path);
    return std::optional<std::string>(read->bytes);
}

} // namespace bookmarks
