#include "bookmarks/BookmarkTree.h"

#include "platform/ShiftJis.h"
#include "platform/UrlText.h"

#include <unicode/unistr.h>

#include <algorithm>

namespace bookmarks {
namespace {

// "／" (U+FF0F) in Shift-JIS. No second byte of a double-byte character is
// "/", so the slashes of a Shift-JIS text can be replaced byte by byte.
constexpr std::string_view kFullWidthSlash = "\x81\x5E";

AnsiString WithoutSlash(AnsiString text)
{
    for (std::size_t at = text.find('/'); at != AnsiString::npos; at = text.find('/', at))
        text.replace(at, 1, kFullWidthSlash);
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsPlaceQuery(std::string_view url)
{
    constexpr std::string_view kPlace = "place:";
    return url.size() >= kPlace.size()
           && std::equal(kPlace.begin(), kPlace.end(), url.begin(),
                         [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b + 32 : b); });
}

AnsiString UrlFromUtf8(std::string_view utf8)
{
    if (sjis::IsPlainAscii(utf8))
        return AnsiString(utf8);
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    return urltext::FromUnicode(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())));
}

void AddLinks(const Folder& folder, AnsiString& path, favorites::ScanList& list)
{
    const std::size_t pathLength = path.size();
    for (const Link& link : folder.links()) {
        path += "/ ";
        path += WithoutSlash(link.title);
        path += ".url";
        list.Add(favorites::ScanEntry{
            path, std::string(), false,
            std::make_shared<const favorites::GivenLink>(
                favorites::GivenLink{link.url, link.title, link.added, link.utf8Title})});
        path.resize(pathLength);
    }
}

} // namespace

Folder& Folder::Sub(std::string_view utf8Name)
{
    AnsiString name = WithoutSlash(sjis::FromUtf8(utf8Name));
    if (const auto it = m_byName.find(name); it != m_byName.end())
        return *m_folders[it->second];
    m_byName.emplace(name, m_folders.size());
    m_folders.push_back(std::make_unique<Folder>(std::move(name)));
    return *m_folders.back();
}

void Folder::AddLink(std::string_view utf8Title, std::string_view utf8Url,
                     std::optional<std::int64_t> added)
{
    const std::string_view url = TrimBlanks(utf8Url);
    if (url.empty() || IsPlaceQuery(url))
        return;
    m_links.push_back(Link{sjis::FromUtf8(utf8Title), std::string(utf8Title), UrlFromUtf8(url), added});
}

Folder::~Folder()
{
    std::vector<std::unique_ptr<Folder>> pending = std::move(m_folders);
    while (!pending.empty()) {
        const std::unique_ptr<Folder> folder = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<Folder>& sub : folder->m_folders)
            pending.push_back(std::move(sub));
        folder->m_folders.clear();
    }
}

std::size_t Folder::LinkCount() const
{
    std::size_t count = 0;
    std::vector<const Folder*> pending{this};
    while (!pending.empty()) {
        const Folder* folder = pending.back();
        pending.pop_back();
        count += folder->m_links.size();
        for (const std::unique_ptr<Folder>& sub : folder->m_folders)
            pending.push_back(sub.get());
    }
    return count;
}

void AddToList(const Folder& root, const AnsiString& rootText, favorites::ScanList& list)
{
    // Depth first, each folder's links before its sub-folders, without
    // recursion: the way down is a stack of folders with the next
    // sub-folder of each and the length of the path to it.
    struct Step {
        const Folder* folder;
        std::size_t next;
        std::size_t pathLength;
    };
    AnsiString path = rootText;
    AddLinks(root, path, list);
    std::vector<Step> way{{&root, 0, path.size()}};
    while (!way.empty()) {
        Step& step = way.back();
        if (step.next == step.folder->folders().size()) {
            way.pop_back();
            continue;
        }
        const Folder& sub = *step.folder->folders()[step.next++];
        path.resize(step.pathLength);
        path += '/';
        path += sub.name();
        AddLinks(sub, path, list);
        way.push_back({&sub, 0, path.size()});
    }
}

} // namespace bookmarks
