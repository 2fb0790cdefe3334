// What a watch looks at for a source: a Favorites folder is a tree whose
// every folder counts; a bookmark file is replaced by rename as browsers
// write it, so its folder is watched for the names that make it up. Which
// files belong to a bookmark source (a profile's other files, a database's
// log) the table of bookmark sources says; they may lie in more than one
// folder (qutebrowser's bookmarks/urls and quickmarks), one target each.
#pragma once

#include "pages/Request.h"

#include <string>
#include <vector>

namespace watch {

struct Target {
    std::string source;             // the source as the run reads it
    std::string folder;             // the folder watched: the tree's root or the file's folder
    bool tree = false;              // every folder below `folder` counts
    std::vector<std::string> names; // not a tree: the names in `folder` that count
};

// The targets of a request's sources (after browsers' names were resolved):
// of each of its several sources, or of its one source; a folder watched
// for a source's files is one target.
std::vector<Target> TargetsOf(const pages::Request& request);

// The target of a single file (its folder watched for its name alone): the
// settings file.
Target FileTarget(const std::string& file);

// Whether `name` is one that counts for `target` (every name in a tree).
bool Counts(const Target& target, const std::string& name);

} // namespace watch
