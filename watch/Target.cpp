#include "watch/Target.h"

#include "bookmarks/Sources.h"

#include <algorithm>
#include <utility>

namespace watch {
namespace {

// The folder of `path` and its last name.
std::pair<std::string, std::string> Split(const std::string& file)
{
    std::string path = file;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The targets of one bookmark source: the folders of the files the table
// says belong to it, each watched for their names.
void AddBookmarkTargets(const std::string& source, std::vector<Target>& targets)
{
    const std::size_t first = targets.size();
    for (const std::string& file : bookmarks::FilesToFollow(source)) {
        auto [folder, name] = Split(file);
        const auto same = std::find_if(targets.begin() + static_cast<std::ptrdiff_t>(first), targets.end(),
                                       [&folder](const Target& t) { return t.folder == folder; });
        Target& target = same != targets.end() ? *same : targets.emplace_back();
        target.source = source;
        target.folder = std::move(folder);
        target.names.push_back(std::move(name));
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
    if (request.sources.empty())
        AddBookmarkTargets(request.source, targets);
    for (const pages::Request::NamedSource& source : request.sources)
        AddBookmarkTargets(source.path, targets);
    return targets;
}

Target FileTarget(const std::string& file)
{
    auto [folder, name] = Split(file);
    return {file, std::move(folder), false, {std::move(name)}};
}

bool Counts(const Target& target, const std::string& name)
{
    return target.tree || std::find(target.names.begin(), target.names.end(), name) != target.names.end();
}

} // namespace watch
