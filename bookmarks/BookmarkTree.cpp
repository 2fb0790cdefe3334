/*
 * Builds the tree of bookmark folders and flattens it into a scan list of paths. A Folder keeps
 * its links and sub-folders in two vectors, and a third, the items, records the order of
 * everything added as a kind and an index into one of them. Text arrives as UTF-8 and is converted
 * to Shift-JIS on the way in, with the UTF-8 kept beside it. AddToList then walks the finished
 * tree, merging sub-folders of one name, and gives each link a path. Walks over the whole tree use
 * explicit stacks, so deep nesting does not use up the call stack.
 */
#include "bookmarks/BookmarkTree.h"

#include "platform/ShiftJis.h"
#include "platform/UrlText.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <unordered_map>

namespace bookmarks {
namespace {

// "／" (U+FF0F) in Shift-JIS. No second byte of a double-byte character is
// "/", so the slashes of a Shift-JIS text can be replaced byte by byte.
constexpr std::string_view kFullWidthSlash = "\x81\x5E";

AnsiString WithoutSlash(AnsiString text)
{
    // The search resumes at the replaced spot; the two new bytes hold no "/", so it moves on and
    // ends.
    for (std::size_t at = text.find('/'); at != AnsiString::npos; at = text.find('/', at))
        text.replace(at, 1, kFullWidthSlash);
    return text;
}

bool IsBlank(char c)
{
    // Only these ASCII characters count: a title made of full-width spaces (U+3000) is not blank.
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
    // The length is checked first, as std::equal reads as many bytes of `url` as kPlace has. Only
    // the URL's letters are lowered, so "PLACE:sort=8" matches, and "places" does not, for want of
    // the colon.
    return url.size() >= kPlace.size()
           && std::equal(kPlace.begin(), kPlace.end(), url.begin(),
                         [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b + 32 : b); });
}

AnsiString UrlFromUtf8(std::string_view utf8)
{
    // Plain ASCII needs no trip through UTF-16.
    if (sjis::IsPlainAscii(utf8))
        return AnsiString(utf8);
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    return urltext::FromUnicode(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())));
}

// `path` is a shared buffer: each link is appended and cut off again, so the caller gets it back
// as it was. With the path "Fav", a link titled "A/B" is listed as "Fav/ A／B.url", while its
// GivenLink keeps the title with the slash.
void AddLinks(const Folder& folder, AnsiString& path, std::size_t leadingFolder, favorites::ScanList& list)
{
    const std::size_t pathLength = path.size();
    for (const Link& link : folder.links()) {
        path += "/ ";
        path += WithoutSlash(link.title);
        path += ".url";
        list.Add(favorites::ScanEntry{
            .text = path,
            .given = std::make_shared<const favorites::GivenLink>(
                favorites::GivenLink{link.url, link.title, link.added, link.utf8Title}),
            .leadingFolder = leadingFolder});
        path.resize(pathLength);
    }
}

} // namespace

Folder::Folder(const NewFolder& folder)
    : m_name(WithoutSlash(sjis::FromUtf8(folder.name))),
      m_utf8Name(folder.name),
      m_role(folder.role),
      m_added(folder.added),
      m_modified(folder.modified),
      m_description(folder.description)
{
}

Folder& Folder::AddFolder(const NewFolder& folder)
{
    // The index is the size before the push, so the item must be recorded first. The returned
    // reference outlasts later additions, because the vector holds pointers and growing it does
    // not move the Folder.
    m_items.push_back({Item::Kind::Folder, m_folders.size()});
    m_folders.push_back(std::make_unique<Folder>(folder));
    return *m_folders.back();
}

void Folder::AddLink(const NewLink& link)
{
    const std::string_view url = TrimBlanks(link.url);
    // A link without an address or with a place: query is dropped before any item is recorded,
    // which keeps items and links in step.
    if (url.empty() || IsPlaceQuery(url))
        return;
    // A blank title is replaced by the address in the Shift-JIS text only; the UTF-8 title stays
    // as given.
    const bool untitled = TrimBlanks(link.title).empty();
    m_items.push_back({Item::Kind::Link, m_links.size()});
    m_links.push_back(Link{sjis::FromUtf8(untitled ? url : link.title), UrlFromUtf8(url),
                           std::string(link.title), std::string(url), link.added, link.modified,
                           std::string(link.description)});
}

void Folder::AddSeparator()
{
    // The index 0 refers to nothing, so the kind has to be checked before an index is used.
    m_items.push_back({Item::Kind::Separator, 0});
}

Folder::~Folder()
{
    // Sub-folders are taken out before their parent dies, so each destructor started from here
    // finds none left and does not recurse. For A holding B: A is popped, B moves to `pending`, A
    // goes, then B.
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
    // Starts with this folder, so its own links count too; the order of the visits does not matter
    // to a sum.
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
    // Groups the sub-folders by name, in order of first appearance: "News", "Work", "News" give
    // two places, the first holding both "News" folders. The map holds each name's index in
    // `subs`.
    const auto subPlaces = [](const Place& place) {
        std::vector<Place> subs;
        std::unordered_map<AnsiString, std::size_t> byName;
        for (const Folder* folder : place)
            for (const std::unique_ptr<Folder>& sub : folder->folders()) {
                const auto [it, added] = byName.emplace(sub->name(), subs.size());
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
    // Stable, so the rest keep their order: Menu, Toolbar, Other becomes Toolbar, Menu, Other.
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
        // Only a toolbar on the first level sets this: the offset in the path where its name
        // begins, just past the slash. With the root text "Fav" it is 4, and all places below
        // inherit it; elsewhere it stays 0.
        if (way.size() == 1 && isToolbar(place))
            leadingFolder = step.pathLength + 1;
        // Places visited since may have left longer paths behind, so the path is cut back to the
        // parent's before the next name is added.
        path.resize(step.pathLength);
        path += '/';
        path += place.front()->name();
        for (const Folder* folder : place)
            AddLinks(*folder, path, leadingFolder, list);
        // The push may reallocate `way`, so `step` must not be used after it.
        way.push_back({subPlaces(place), 0, path.size(), leadingFolder});
    }
}

} // namespace bookmarks
