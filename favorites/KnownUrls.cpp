#include "favorites/KnownUrls.h"

#include "favorites/ShortcutEntry.h"

#include <string_view>

namespace favorites {

AnsiString KnownUrls::Read(const std::string& path, errors::Error* error, bool listedRegularFile)
{
    if (listedRegularFile)
        if (const auto it = m_urls.find(path); it != m_urls.end()) {
            if (error)
                *error = {};
            return it->second;
        }
    errors::Error failure;
    AnsiString url = ReadShortcutUrl(path, &failure, listedRegularFile);
    // Nothing is kept of a file gone or without a URL: it is read again.
    if (listedRegularFile && !failure && !url.empty())
        m_urls.emplace(path, url);
    if (error)
        *error = std::move(failure);
    return url;
}

void KnownUrls::Forget(const std::string& path)
{
    m_urls.erase(path);
    // Everything below a folder of that path: its names sort together
    // after "path/".
    const std::string below = path + '/';
    auto it = m_urls.lower_bound(below);
    while (it != m_urls.end() && std::string_view(it->first).substr(0, below.size()) == below)
        it = m_urls.erase(it);
}

} // namespace favorites
