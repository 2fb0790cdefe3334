/*
 * Unpacks Firefox's compressed backups and turns their parsed JSON into the common tree.
 * DecompressMozLz4 gives the text, which has to be parsed before IsFirefoxBackup and
 * ReadFirefoxBackup can work on it. ReadFirefoxBackup sorts and places the roots, then fills
 * folders from a queue, level by level; the small readers above it absorb missing or mistyped
 * members. The caller's tree is replaced only once everything has been read.
 */
#include "bookmarks/FirefoxBackup.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/FirefoxRoots.h"

#include <lz4.h>

#include <algorithm>
#include <deque>
#include <vector>
#include <new>

namespace bookmarks {
namespace {

constexpr std::string_view kContainer = "text/x-moz-place-container";

// A missing member, a JSON null, a text or a boolean all give 0, so callers need no check of their
// own.
std::int64_t Number(JsonObject* object, const char* name)
{
    JsonNode* node = json_object_get_member(object, name);
    if (!node || !JSON_NODE_HOLDS_VALUE(node))
        return 0;
    const GType type = json_node_get_value_type(node);
    if (type == G_TYPE_INT64)
        return json_node_get_int(node);
    if (type == G_TYPE_DOUBLE) {
        const double value = json_node_get_double(node);
        // The upper bound lies just below 2^63 (about 9.22e18), beyond which the cast would be
        // undefined; NaN fails both comparisons and gives 0 too.
        return value > 0 && value < 9.2e18 ? static_cast<std::int64_t>(value) : 0;
    }
    return 0;
}

// 1 bookmark, 2 folder, 3 separator; from "typeCode", or from "type" in
// older backups; 0 for anything else.
int TypeOf(JsonObject* node)
{
    // A code outside 1 to 3, such as 0 for a missing one, falls through to the textual type.
    const std::int64_t code = Number(node, "typeCode");
    if (code >= 1 && code <= 3)
        return static_cast<int>(code);
    const std::string_view type = StringMember(node, "type");
    return type == "text/x-moz-place"             ? 1
           : type == kContainer                   ? 2
           : type == "text/x-moz-place-separator" ? 3
                                                  : 0;
}

// Null when "children" is missing or is no array; callers take both as a folder without content.
JsonArray* Children(JsonObject* node)
{
    JsonNode* children = json_object_get_member(node, "children");
    return children && JSON_NODE_HOLDS_ARRAY(children) ? json_node_get_array(children) : nullptr;
}

// The root a node is: by its GUID, or by the "root" name of older backups.
FirefoxRoot RootOf(JsonObject* node)
{
    // A known GUID wins; the older name is looked at only when the GUID names no root.
    if (const FirefoxRoot root = FirefoxRootOf(StringMember(node, "guid")); root != FirefoxRoot::None)
        return root;
    const std::string_view name = StringMember(node, "root");
    return name == "placesRoot"               ? FirefoxRoot::Places
           : name == "bookmarksMenuFolder"    ? FirefoxRoot::Menu
           : name == "toolbarFolder"          ? FirefoxRoot::Toolbar
           : name == "unfiledBookmarksFolder" ? FirefoxRoot::Unfiled
           : name == "mobileFolder"           ? FirefoxRoot::Mobile
           : name == "tagsFolder"             ? FirefoxRoot::Tags
                                              : FirefoxRoot::None;
}

} // namespace

errors::Error DecompressMozLz4(std::string_view bytes, std::string& text)
{
    const auto damaged = [](const std::string& how) {
        return errors::Fail(errors::Kind::Damaged, 0, std::string(), how);
    };
    // At least 12 bytes, 8 of magic and 4 of size, must be there before the size is read below.
    if (bytes.size() < kMozLz4Magic.size() + 4 || bytes.substr(0, kMozLz4Magic.size()) != kMozLz4Magic)
        return damaged("mozLz40: the header is cut short");
    const auto* size = reinterpret_cast<const unsigned char*>(bytes.data() + kMozLz4Magic.size());
    // The lowest byte comes first: 00 01 00 00 is 256. Each byte is widened before its shift,
    // since a top byte of 0x80 or more would overflow an int.
    const std::size_t declared = std::size_t(size[0]) | std::size_t(size[1]) << 8 | std::size_t(size[2]) << 16
                                 | std::size_t(size[3]) << 24;
    const std::string_view block = bytes.substr(kMozLz4Magic.size() + 4);
    // LZ4 makes at most 255 bytes of one byte of its block.
    if (declared > kMaxMozLz4Size)
        return damaged("mozLz40: the declared size " + std::to_string(declared) + " is more than a backup may be ("
                       + std::to_string(kMaxMozLz4Size >> 20) + " MiB)");
    // Checked before the buffer is allocated, so that a tiny file cannot claim a huge one: a block
    // of 10 bytes may declare at most 10 * 255 + 16 = 2566.
    if (declared > block.size() * 255 + 16)
        return damaged("mozLz40: the declared size " + std::to_string(declared)
                       + " is more than the compressed data can hold");
    try {
        text.assign(declared, '\0');
    } catch (const std::bad_alloc&) {
        return errors::Fail(errors::Kind::OutOfMemory);
    }
    // Writes no more than the declared size, and returns the number of bytes made or a negative
    // value for a malformed block. The limit of 256 MiB above lets the declared size fit an int.
    const int made = LZ4_decompress_safe(block.data(), text.data(), static_cast<int>(block.size()),
                                         static_cast<int>(declared));
    if (made < 0 || static_cast<std::size_t>(made) != declared) {
        // Drops the partly filled buffer, so that a failed call leaves no half-made text behind.
        text.clear();
        return damaged(made < 0 ? "mozLz40: the LZ4 block is damaged"
                                : "mozLz40: the LZ4 block is shorter than its declared size");
    }
    return {};
}

bool IsFirefoxBackup(JsonObject* top)
{
    // Either sign is enough: the places root by GUID or older name, or a container that has
    // "children".
    return RootOf(top) == FirefoxRoot::Places
           || (StringMember(top, "type") == kContainer && json_object_has_member(top, "children"));
}

errors::Error ReadFirefoxBackup(JsonObject* top, Folder& tree)
{
    // A folder already added to the tree whose children are still to be read. The pointer is kept
    // while siblings are added, so AddFolder must not move folders added earlier. The level is 0
    // for the top of the tree and 1 for a first-level folder.
    struct Pending {
        JsonObject* node;
        Folder* folder;
        std::size_t level;
    };
    Folder result;
    std::deque<Pending> pending;
    // Adds the children of `node` to `folder`, its sub-folders to be filled later.
    const auto fill = [&pending](JsonObject* node, Folder* folder, std::size_t level) {
        JsonArray* children = Children(node);
        if (!children)
            return true;
        for (guint i = 0; i < json_array_get_length(children); ++i) {
            JsonNode* element = json_array_get_element(children, i);
            if (!JSON_NODE_HOLDS_OBJECT(element))
                continue;
            JsonObject* child = json_node_get_object(element);
            const Time added = FirefoxTime(Number(child, "dateAdded"));
            const Time modified = FirefoxTime(Number(child, "lastModified"));
            switch (TypeOf(child)) {
            case 1:
                // What Firefox keeps beside title and address, under the
                // names its backups give them.
                folder->AddLink({.title = StringMember(child, "title"), .url = StringMember(child, "uri"),
                                 .added = added, .modified = modified, .tags = StringMember(child, "tags"),
                                 .keyword = StringMember(child, "keyword"), .icon = StringMember(child, "iconUri"),
                                 .charset = StringMember(child, "charset")});
                break;
            case 2:
                // A folder at kMaxDepth may still hold links and separators, but a sub-folder in
                // it ends the whole read.
                if (level == kMaxDepth)
                    return false;
                pending.push_back(
                    {child,
                     &folder->AddFolder({.name = StringMember(child, "title"), .added = added, .modified = modified}),
                     level + 1});
                break;
            case 3:
                folder->AddSeparator();
                break;
            // A node of unknown type is skipped together with everything below it.
            default:
                break;
            }
        }
        return true;
    };
    // The roots, each placed where Firefox's export puts it: the menu first,
    // then the toolbar, then the other bookmarks.
    std::vector<JsonObject*> roots;
    if (JsonArray* children = Children(top))
        for (guint i = 0; i < json_array_get_length(children); ++i)
            if (JsonNode* element = json_array_get_element(children, i); JSON_NODE_HOLDS_OBJECT(element))
                roots.push_back(json_node_get_object(element));
    // Relies on the order in which FirefoxRoot declares its values. The sort is stable, so nodes
    // that compare equal, such as several that are no known root, keep the order of the file.
    std::stable_sort(roots.begin(), roots.end(), [](JsonObject* a, JsonObject* b) { return RootOf(a) < RootOf(b); });
    for (JsonObject* root : roots) {
        JsonArray* children = Children(root);
        const bool empty = !children || json_array_get_length(children) == 0;
        // When FirefoxRootFolder returns null, the root is skipped with its content. It may also
        // return the top of the tree itself, whose children then start at level 0 instead of 1.
        if (Folder* folder = FirefoxRootFolder(result, RootOf(root), empty, FirefoxTime(Number(root, "dateAdded")),
                                               FirefoxTime(Number(root, "lastModified"))))
            if (!fill(root, folder, folder == &result ? 0u : 1u))
                return errors::Fail(errors::Kind::TooDeep);
    }
    // A queue instead of recursion keeps deep nesting off the call stack. Each folder's items are
    // added in one pass, so their order is kept although sub-folders are filled later.
    while (!pending.empty()) {
        const auto [node, folder, level] = pending.front();
        pending.pop_front();
        if (!fill(node, folder, level))
            return errors::Fail(errors::Kind::TooDeep);
    }
    tree = std::move(result);
    return {};
}

} // namespace bookmarks
