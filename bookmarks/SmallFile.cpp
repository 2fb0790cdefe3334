#include "bookmarks/SmallFile.h"

#include "bookmarks/BookmarkFile.h"
#include "platform/ProfileFile.h"

namespace bookmarks {

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t most, std::size_t factor,
                                         errors::Error* failure)
{
    const errors::Expected<profile::FileBytes> read = profile::ReadFile(path, most, profile::Links::Followed);
    if (!read || read->cut)
        return std::nullopt;
    if (!RoomForParse(read->bytes.size(), factor)) {
        if (failure && !*failure)
            *failure = errors::Fail(errors::Kind::OutOfMemory, 0, path);
        return std::nullopt;
    }
    return read->bytes;
}

} // namespace bookmarks
