#include "bookmarks/FalkonFile.h"

#include "bookmarks/BookmarkFile.h"

#include <deque>

namespace bookmarks {
namespace {

// Adds the children of each folder node to its folder, without recursion.
bool AddChildren(JsonObject* rootNode, Folder& rootFolder)
{
    struct Pending {
        JsonObject* node;
        Folder* folder;
        std::size_t level;
    };
    std::deque<Pending> pending{{rootNode, &rootFolder, 1}};
    while (!pending.empty()) {
        const auto [node, folder, depth] = pending.front();
        pending.pop_front();
        JsonNode* children = json_object_get_member(node, "children");
        if (!children || !JSON_NODE_HOLDS_ARRAY(children))
            continue;
        JsonArray* array = json_node_get_array(children);
        const guint count = json_array_get_length(array);
        for (guint i = 0; i < count; ++i) {
            JsonNode* childNode = json_array_get_element(array, i);
            if (!JSON_NODE_HOLDS_OBJECT(childNode))
                continue;
            JsonObject* child = json_node_get_object(childNode);
            const std::string_view type = StringMember(child, "type");
            if (type == "url") {
                folder->AddLink({.title = StringMember(child, "name"), .url = StringMember(child, "url"),
                                 .description = StringMember(child, "description"),
                                 .keyword = StringMember(child, "keyword")});
            } else if (type == "separator") {
                folder->AddSeparator();
            } else if (type == "folder") {
                if (depth == kMaxDepth)
                    return false;
                Folder& added = folder->AddFolder(
                    {.name = StringMember(child, "name"), .description = StringMember(child, "description")});
                pending.push_back({child, &added, depth + 1});
            }
        }
    }
    return true;
}

} // namespace

bool IsFalkon(JsonObject* top)
{
    JsonObject* roots = ObjectMember(top, "roots");
    return roots && json_object_has_member(roots, "bookmark_menu");
}

errors::Error ReadFalkon(JsonObject* top, Folder& tree)
{
    JsonObject* roots = ObjectMember(top, "roots");
    if (!roots)
        return errors::Fail(errors::Kind::NotBookmarks);
    struct Root {
        const char* key;
        std::string_view name;
        Role role;
    };
    Folder result;
    for (const Root& root : {Root{"bookmark_bar", "Bookmarks Toolbar", Role::Toolbar},
                             Root{"bookmark_menu", "Bookmarks Menu", Role::None},
                             Root{"other", "Unsorted Bookmarks", Role::Unfiled}}) {
        JsonObject* node = ObjectMember(roots, root.key);
        if (!node)
            continue;
        Folder& folder = result.AddFolder({.name = root.name, .role = root.role,
                                           .description = StringMember(node, "description")});
        if (!AddChildren(node, folder))
            return errors::Fail(errors::Kind::TooDeep);
    }
    tree = std::move(result);
    return {};
}

} // namespace bookmarks
