#include "bookmarks/ChromiumFile.h"

#include "bookmarks/BookmarkFile.h"
#include "platform/Language.h"

#include <charconv>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace bookmarks {
namespace {

// Seconds between 1601-01-01, where Chromium counts its microseconds from,
// and 1970-01-01.
constexpr std::int64_t kWindowsEpochToUnix = 11644473600;

// A date member: microseconds since 1601, as a decimal text; unknown when
// missing, not a number, or before 1970 ("0" is Chromium's "never").
Time Date(JsonObject* node, const char* name)
{
    const std::string_view digits = StringMember(node, name);
    std::int64_t micro = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), micro);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    const std::int64_t seconds = micro / 1000000 - kWindowsEpochToUnix;
    return seconds > 0 ? Time(seconds) : std::nullopt;
}

NewFolder FolderOf(JsonObject* node, std::string_view name, Role role = Role::None)
{
    return {.name = name, .role = role, .added = Date(node, "date_added"),
            .modified = Date(node, "date_modified")};
}

bool HasChildren(JsonObject* node)
{
    JsonNode* children = json_object_get_member(node, "children");
    return children && JSON_NODE_HOLDS_ARRAY(children)
           && json_array_get_length(json_node_get_array(children)) > 0;
}

// Adds the children of each folder node to its folder, the folders taken in
// the order they are met, without recursion: a deep file needs no deep stack.
// `level` is the depth of `rootFolder` (0 for the top). False when folders
// nest deeper than kMaxDepth.
bool AddChildren(JsonObject* rootNode, Folder& rootFolder, std::size_t level)
{
    struct Pending {
        JsonObject* node;
        Folder* folder;
        std::size_t level;
    };
    std::deque<Pending> pending{{rootNode, &rootFolder, level}};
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
                                 .added = Date(child, "date_added"), .modified = Date(child, "date_modified")});
            } else if (type == "folder") {
                if (depth == kMaxDepth)
                    return false;
                pending.push_back({child, &folder->AddFolder(FolderOf(child, StringMember(child, "name"))),
                                   depth + 1});
            }
        }
    }
    return true;
}

} // namespace

ChromiumRootNames ChromiumRootNamesHere()
{
    // Chromium shows them in the language of its locale.
    if (i18n::LocaleLanguage() == i18n::Language::Japanese)
        return {"ブックマーク バー", "その他のブックマーク", "モバイルのブックマーク"};
    return {"Bookmarks bar", "Other bookmarks", "Mobile bookmarks"};
}

bool IsChromium(JsonObject* top)
{
    return ObjectMember(top, "roots") != nullptr;
}

errors::Error ReadChromium(JsonObject* top, Folder& tree)
{
    JsonObject* roots = ObjectMember(top, "roots");
    if (!roots)
        return errors::Fail(errors::Kind::NotBookmarks);
    const auto root = [roots](const char* key) -> JsonObject* {
        JsonObject* node = ObjectMember(roots, key);
        return node && StringMember(node, "type") == "folder" ? node : nullptr;
    };
    const ChromiumRootNames names = ChromiumRootNamesHere();
    const errors::Error tooDeep = errors::Fail(errors::Kind::TooDeep);
    Folder result;
    if (JsonObject* bar = root("bookmark_bar"))
        if (!AddChildren(bar, result.AddFolder(FolderOf(bar, names.bar, Role::Toolbar)), 1))
            return tooDeep;
    if (JsonObject* other = root("other"))
        if (!AddChildren(other, result, 0))
            return tooDeep;
    if (JsonObject* synced = root("synced"); synced && HasChildren(synced))
        if (!AddChildren(synced, result.AddFolder(FolderOf(synced, names.mobile, Role::Mobile)), 1))
            return tooDeep;

    std::vector<std::string> others;
    GList* members = json_object_get_members(roots);
    for (GList* m = members; m; m = m->next) {
        const std::string key = static_cast<const char*>(m->data);
        if (key != "bookmark_bar" && key != "other" && key != "synced")
            others.push_back(key);
    }
    g_list_free(members);
    for (const std::string& key : others) {
        JsonObject* node = root(key.c_str());
        if (!node)
            continue;
        const std::string_view shown = StringMember(node, "name");
        if (!AddChildren(node, result.AddFolder(FolderOf(node, shown.empty() ? std::string_view(key) : shown)), 1))
            return tooDeep;
    }
    tree = std::move(result);
    return {};
}

errors::Error ReadChromium(std::string_view bytes, Folder& tree)
{
    JsonParserPtr parser;
    if (errors::Error e = LoadJson(bytes, parser))
        return e;
    JsonNode* top = json_parser_get_root(parser.get());
    if (!top || !JSON_NODE_HOLDS_OBJECT(top))
        return errors::Fail(errors::Kind::NotBookmarks);
    return ReadChromium(json_node_get_object(top), tree);
}

} // namespace bookmarks
