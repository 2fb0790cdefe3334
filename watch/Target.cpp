#include "watch/Target.h"

#include "bookmarks/IconStore.h"
#include "bookmarks/Sources.h"
#include "pages/Layout.h"
#include "platform/FileKind.h"

#include <algorithm>
#include <utility>

namespace watch {
namespace {

// The files of the browser's icon store beside the bookmark source
// `source` (a profile folder or a bookmark file).
std::vector<std::string> IconStoreFiles(const std::string& source)
{
    std::vector<std::string> found;
    if (files::IsFolder(source)) {
        for (const std::string& name : bookmarks::IconStoreNames(""))
            found.push_back(files::Join(source, name));
        return found;
    }
    const auto [folder, name] = files::SplitPath(source);
    for (const std::string& store : bookmarks::IconStoreNames(name))
        found.push_back(files::Join(folder, store));
    return found;
}

// The targets of one bookmark source: the folders of the files the table
// says belong to it, each watched for their names; with `icons`, its
// browser's icon store too.
void AddBookmarkTargets(const std::string& source, bool icons, std::vector<Target>& targets)
{
    const std::size_t first = targets.size();
    std::vector<std::string> followed = bookmarks::FilesToFollow(source);
    if (icons)
        for (std::string& file : IconStoreFiles(source))
            followed.push_back(std::move(file));
    for (const std::string& file : followed) {
        // Named apart (not a structured binding), so that the lambda may
        // take it on every compiler that builds the program.
        std::pair<std::string, std::string> split = files::SplitPath(file);
        std::string& folder = split.first;
        const auto same = std::find_if(targets.begin() + static_cast<std::ptrdiff_t>(first), targets.end(),
                                       [&folder](const Target& t) { return t.folder == folder; });
        Target& target = same != targets.end() ? *same : targets.emplace_back();
        target.source = source;
        target.folder = std::move(folder);
        target.names.push_back(std::move(split.second));
    }
}

} // namespace

std::vector<Target> TargetsOf(const pages::Request& request)
{
    std::vector<Target> targets;
    if (request.sourceKind != pages::SourceKind::BookmarkFile) {
        targets.push_back({request.source, request.source, true, {}});
        return targets;
    }
    // The icon store counts where the run shows the browser's icons: on
    // the modern page and in the export.
    const bool icons = (request.makePages && pages::RowOf(request.layout).wholeTree) || !request.exportBookmarks.empty();
    if (request.sources.empty())
        AddBookmarkTargets(request.source, icons, targets);
    for (const pages::Request::NamedSource& source : request.sources)
        AddBookmarkTargets(source.path, icons, targets);
    return targets;
}

Target FileTarget(const std::string& file)
{
    auto [folder, name] = files::SplitPath(file);
    return {file, std::move(folder), false, {std::move(name)}};
}

bool Counts(const Target& target, const std::string& name)
{
    return target.tree || std::find(target.names.begin(), target.names.end(), name) != target.names.end();
}

} // namespace watch
