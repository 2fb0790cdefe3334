#include "watch/Target.h"

#include "bookmarks/IconStore.h"
#include "pages/Layout.h"

#include <sys/stat.h>

#include <algorithm>

namespace watch {
namespace {

// The icon store beside the bookmark file named `bookmarkName` (empty: a
// profile folder) counts too where the run shows the browser's icons: on
// the modern page and in the export.
void AddIconStore(const pages::Request& request, const std::string& bookmarkName, Target& target)
{
    const bool icons = (request.makePages && pages::RowOf(request.layout).wholeTree) || !request.exportBookmarks.empty();
    if (!icons)
        return;
    for (std::string& name : bookmarks::IconStoreNames(bookmarkName))
        target.names.push_back(std::move(name));
}

} // namespace

Target TargetOf(const pages::Request& request)
{
    Target target;
    target.source = request.source;
    struct stat st {};
    const bool folder = ::stat(request.source.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (request.sourceKind != pages::SourceKind::BookmarkFile) {
        target.folder = request.source;
        target.tree = true;
        return target;
    }
    if (folder) {
        // A browser's profile folder: the bookmark files it may hold.
        target.folder = request.source;
        target.names = {"places.sqlite", "places.sqlite-wal", "Bookmarks", "AccountBookmarks"};
        AddIconStore(request, "", target);
        return target;
    }
    target = FileTarget(request.source);
    const std::string name = target.names.front();
    // SQLite's write-ahead log holds what a running Firefox wrote last; the
    // Chromium family keeps the signed-in account's bookmarks beside its own.
    target.names = {name, name + "-wal", name + "-journal"};
    if (name == "Bookmarks")
        target.names.push_back("AccountBookmarks");
    AddIconStore(request, name, target);
    return target;
}

Target FileTarget(const std::string& file)
{
    Target target;
    target.source = file;
    std::string path = file;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    target.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    target.names = {slash == std::string::npos ? path : path.substr(slash + 1)};
    return target;
}

bool Counts(const Target& target, const std::string& name)
{
    return target.tree || std::find(target.names.begin(), target.names.end(), name) != target.names.end();
}

} // namespace watch
