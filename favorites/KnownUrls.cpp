#include "favorites/KnownUrls.h"

#include "favorites/ShortcutEntry.h"

#include <string_view>

namespace favorites {

errors::Expected<AnsiString> KnownUrls::Read(const std::string& path, bool listedRegularFile)
{
    if (listedRegularFile)
        if (const auto it = m_urls.find(path); it != m_urls.end())
            return it->second;
    errors::Expected<AnsiString> url = ReadShortcutUrl(path, listedRegularFile);
    // Nothing is kept of a failure or a file without a URL: it is read again.
    if (listedRegularFile && url && !url->empty())
        m_urls.emplace(path, *url);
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
