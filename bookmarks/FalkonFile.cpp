/*
 * Turns the parsed JSON of a Falkon bookmarks file into the common tree. ReadFalkon makes a
 * first-level folder for each of three known roots that is present, then has AddJsonChildren fill
 * it, with AddItem adding a single child. The tree is built aside and moved to the caller's only
 * at the end, so a failure leaves the caller's unchanged.
 */
#include "bookmarks/FalkonFile.h"

#include "bookmarks/BookmarkFile.h"


namespace bookmarks {
namespace {

// One child of a Falkon folder: links with their descriptions and
// keywords, separators, folders with their descriptions.
Folder* AddItem(JsonObject* child, std::string_view type, Folder& folder)
{
    if (type == "url")
        folder.AddLink({.title = StringMember(child, "name"), .url = StringMember(child, "url"),
                        .description = StringMember(child, "description"),
                        .keyword = StringMember(child, "keyword")});
    else if (type == "separator")
        folder.AddSeparator();
    else if (type == "folder")
        return &folder.AddFolder({.name = StringMember(child, "name"), .description = StringMember(child, "description")});
    // Links and separators have nothing below them, and a child of an unknown type adds nothing.
    return nullptr;
}

} // namespace

bool IsFalkon(JsonObject* top)
{
    JsonObject* roots = ObjectMember(top, "roots");
    // Chromium files have "roots" with "bookmark_bar" and "other" too; "bookmark_menu" tells the
    // two formats apart.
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
        // An absent root is left out; a present one gets its folder even when it holds nothing.
        if (!node)
            continue;
        Folder& folder = result.AddFolder({.name = root.name, .role = root.role,
                                           .description = StringMember(node, "description")});
        if (!AddJsonChildren(node, folder, 1, AddItem))
            return errors::Fail(errors::Kind::TooDeep);
    }
    tree = std::move(result);
    return {};
}

} // namespace bookmarks
