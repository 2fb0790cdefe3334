/*
 * Turns a link tree into one modern page on disk. The writer refuses a tree without links, gathers
 * title, language, link target and icons into the settings and builds the page in memory. Only
 * then does it enter the locked step, where the output path is made and the file compared or
 * replaced, so the lock is not held while the page is built.
 */
#include "pages/ModernPageFile.h"

#include "pages/ModernPage.h"
#include "pages/PageFiles.h"
#include "platform/AtomicFile.h"
#include "platform/ShiftJis.h"

#include <ctime>
#include <string>
#include <vector>

namespace pages {
namespace {

std::string_view LastName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

} // namespace

std::string DefaultTitle(std::string_view source)
{
    // A trailing slash would leave an empty last name: "/home/u/fav/" gives "fav". The size test
    // keeps a lone "/" from being emptied.
    while (source.size() > 1 && source.back() == '/')
        source.remove_suffix(1);
    const std::string_view folder = FolderOf(source);
    std::string_view name = LastName(source);
    // "/home/u/p1/places.sqlite" gives "p1"; "/home/u/p1/bookmarkbackups/b.json" takes the name
    // one level further up, again "p1".
    if (name == "places.sqlite" || name == "Bookmarks")
        name = LastName(folder);
    else if (LastName(folder) == "bookmarkbackups")
        name = LastName(FolderOf(folder));
    return sjis::FileNameToUtf8(name);
}

errors::Error WriteModernPage(const Request& request, const linktree::Folder& tree, RunObserver& observer)
{
    if (tree.LinkCount() == 0)
        return errors::Fail(errors::Kind::NoLinks);
    // Read before the page is built, so the time handed to WriteUnderLock precedes both the
    // building and any wait.
    struct timespec started {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &started);
    ModernPageSettings settings;
    settings.title = request.title.empty() ? DefaultTitle(request.source) : request.title;
    settings.language = request.language;
    settings.target = sjis::ToUtf8(request.detail.strTARGET);
    // The icons a source found are the links' own: data: images only, so
    // that the page loads nothing.
    settings.icon = [](const linktree::Link& link) {
        return link.iconData();
    };
    const std::vector<std::string> pieces = MakeModernPage(tree, settings);
    const atomicfile::Pieces page(pieces.begin(), pieces.end());

    return WriteUnderLock(request, started, observer, [&]() -> errors::Error {
        const errors::Expected<std::string> path = MakeOutputPath(request.outputFolder, request.listFile);
        if (!path)
            return path.error();
        // Compared inside the locked step, so a run that takes the same lock cannot change the
        // file between comparison and write.
        if (request.keepUnchangedPages && HoldsExactly(*path, page))
            return {};
        return WritePageFile(*path, page);
    });
}

} // namespace pages
