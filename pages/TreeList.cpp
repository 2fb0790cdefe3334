#include "pages/TreeList.h"

#include "platform/ShiftJis.h"
#include "platform/UrlText.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <unordered_map>

namespace pages {

using linktree::Folder;
using linktree::Link;
using linktree::Role;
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

void AddLinks(const Folder& folder, AnsiString& path, std::size_t leadingFolder, favorites::ScanList& list)
{
    const std::size_t pathLength = path.size();
    for (const Link& link : folder.links()) {
        path += "/ ";
        const AnsiString title = PageTitle(link);
        path += WithoutSlash(title);
        path += ".url";
        list.Add(favorites::ScanEntry{
            .text = path,
            .given = std::make_shared<const favorites::GivenLink>(
                favorites::GivenLink{PageUrl(link.url), title, link.added, link.title}),
            .leadingFolder = leadingFolder});
        path.resize(pathLength);
    }
}

} // namespace

AnsiString PageTitle(const linktree::Link& link)
{
    return sjis::FromUtf8(TrimBlanks(link.title).empty() ? std::string_view(link.url) : std::string_view(link.title));
}

AnsiString PageUrl(std::string_view utf8)
{
    if (sjis::IsPlainAscii(utf8))
        return AnsiString(utf8);
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    return urltext::FromUnicode(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())));
}

AnsiString PageFolderName(std::string_view utf8)
{
    return WithoutSlash(sjis::FromUtf8(utf8));
}

void AddToList(const Folder& root, const AnsiString& rootText, favorites::ScanList& list)
{
    // Depth first, each place's links before its sub-folders, without
    // recursion: the way down is a stack of places with the next sub-place
    // of each and the length of the path to it. A place is the folders of
    // one path: the sub-folders of one name, as on disk, are one.
    using Place = std::vector<const Folder*>;
    struct Step {
        std::vector<Place> subs;
        std::size_t next;
        std::size_t pathLength;
        std::size_t leadingFolder;
    };
    const auto subPlaces = [](const Place& place) {
        std::vector<Place> subs;
        std::unordered_map<AnsiString, std::size_t> byName;
        for (const Folder* folder : place)
            for (const std::unique_ptr<Folder>& sub : folder->folders()) {
                const auto [it, added] = byName.emplace(PageFolderName(sub->name()), subs.size());
                if (added)
                    subs.emplace_back();
                subs[it->second].push_back(sub.get());
            }
        return subs;
    };
    const auto isToolbar = [](const Place& place) {
        return std::any_of(place.begin(), place.end(),
                           [](const Folder* folder) { return folder->role() == Role::Toolbar; });
    };
    AnsiString path = rootText;
    AddLinks(root, path, 0, list);
    std::vector<Step> way;
    // The toolbar comes first among the first-level folders, as a browser shows it.
    std::vector<Place> firstLevel = subPlaces({&root});
    std::stable_partition(firstLevel.begin(), firstLevel.end(), isToolbar);
    way.push_back({std::move(firstLevel), 0, path.size(), 0});
    while (!way.empty()) {
        Step& step = way.back();
        if (step.next == step.subs.size()) {
            way.pop_back();
            continue;
        }
        const Place place = std::move(step.subs[step.next++]);
        std::size_t leadingFolder = step.leadingFolder;
        if (way.size() == 1 && isToolbar(place))
            leadingFolder = step.pathLength + 1;
        path.resize(step.pathLength);
        path += '/';
        path += PageFolderName(place.front()->name());
        for (const Folder* folder : place)
            AddLinks(*folder, path, leadingFolder, list);
        way.push_back({subPlaces(place), 0, path.size(), leadingFolder});
    }
}

} // namespace pages
