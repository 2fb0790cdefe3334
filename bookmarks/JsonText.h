// JSON bookmark files (Chromium's "Bookmarks", Firefox's backups) as
// json-glib reads them, after a check that keeps its recursive parser from
// nesting deeper than a bookmark file's folders may.
#pragma once

#include "linktree/LinkTree.h"
#include "platform/Error.h"

#include <json-glib/json-glib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace bookmarks {

struct JsonUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using JsonParserPtr = std::unique_ptr<JsonParser, JsonUnref>;

// Parses `bytes` as JSON, every "\u0000" escape inside a string dropped (a
// NUL ends no name). TooDeep when objects and arrays nest deeper than
// kMaxDepth folders need, before the parser sees them; NotBookmarks with the
// parser's line, column and reason in `detail` when they are no JSON;
// OutOfMemory, before the parser sees them, when there is no room for their
// tree.
errors::Error LoadJson(std::string_view bytes, JsonParserPtr& parser);

// The string member `name` of `object`, empty when it is missing or no string.
std::string_view StringMember(JsonObject* object, const char* name);

// The object member `name` of `object`, or null.
JsonObject* ObjectMember(JsonObject* object, const char* name);

// Adds one child object of a folder node, of the given "type", to
// `folder`; gives the folder it made for a folder, whose children are added
// next, or null.
using AddJsonItem = std::function<linktree::Folder*(JsonObject* child, std::string_view type, linktree::Folder& folder)>;

// Adds the "children" of the folder node `rootNode` (Chromium's shape, also
// Falkon's: objects with a "type") to `rootFolder` through `item`, then
// those of each folder it made, in the order they are met, without
// recursion: a deep file needs no deep stack. `level` is the depth of
// `rootFolder` (0 for the top). False when folders nest deeper than
// kMaxDepth.
bool AddJsonChildren(JsonObject* rootNode, linktree::Folder& rootFolder, std::size_t level, const AddJsonItem& item);

} // namespace bookmarks
