#include "bookmarks/ChromiumFile.h"

#include <json-glib/json-glib.h>

#include "bookmarks/BookmarkFile.h"

#include <charconv>
#include <deque>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace bookmarks {
namespace {

// Seconds between 1601-01-01, where Chromium counts its microseconds from,
// and 1970-01-01.
constexpr std::int64_t kWindowsEpochToUnix = 11644473600;

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

std::string_view Member(JsonObject* object, const char* name)
{
    JsonNode* node = json_object_get_member(object, name);
    if (!node || !JSON_NODE_HOLDS_VALUE(node) || json_node_get_value_type(node) != G_TYPE_STRING)
        return std::string_view();
    return json_node_get_string(node);
}

JsonObject* ObjectMember(JsonObject* object, const char* name)
{
    JsonNode* node = json_object_get_member(object, name);
    return node && JSON_NODE_HOLDS_OBJECT(node) ? json_node_get_object(node) : nullptr;
}

// "date_added": microseconds since 1601, as a decimal text.
std::optional<std::int64_t> Added(JsonObject* node)
{
    const std::string_view digits = Member(node, "date_added");
    std::int64_t micro = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), micro);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    const std::int64_t seconds = micro / 1000000 - kWindowsEpochToUnix;
    return seconds > 0 ? std::optional<std::int64_t>(seconds) : std::nullopt;
}

// The text with every "\u0000" escape inside a string removed (a NUL ends
// no name), and whether its objects and arrays nest no deeper than a
// bookmark file's folders may: json-glib's parser recurses into each, so
// this is checked before it sees the text.
bool Prepared(std::string_view text, std::string& out)
{
    // Each folder is an object in an array: two levels, and a few above them.
    constexpr std::size_t kMaxJsonDepth = 2 * kMaxDepth + 8;
    std::size_t depth = 0;
    bool inString = false;
    out.clear();
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                if (text.substr(i, 6) == "\\u0000") {
                    out.append(text, copied, i - copied);
                    copied = i + 6;
                }
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth)
                return false;
        } else if (c == '}' || c == ']') {
            depth -= depth > 0;
        }
    }
    out.append(text, copied, std::string_view::npos);
    return true;
}

// Adds the children of each folder node to its folder, the folders taken in
// the order they are met, without recursion: a deep file needs no deep stack.
// `rootFolder` is a first-level folder. False when folders nest deeper than
// kMaxDepth.
bool AddChildren(JsonObject* rootNode, Folder& rootFolder)
{
    struct Pending {
        JsonObject* node;
        Folder* folder;
        std::size_t level;
    };
    std::deque<Pending> pending{{rootNode, &rootFolder, 1}};
    while (!pending.empty()) {
        const auto [node, folder, level] = pending.front();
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
            const std::string_view type = Member(child, "type");
            if (type == "url")
                folder->AddLink({.title = Member(child, "name"), .url = Member(child, "url"), .added = Added(child)});
            else if (type == "folder") {
                if (level == kMaxDepth)
                    return false;
                pending.push_back({child, &folder->AddFolder({.name = Member(child, "name")}), level + 1});
            }
        }
    }
    return true;
}

} // namespace

errors::Error ReadChromium(std::string_view bytes, Folder& tree)
{
    std::string text;
    if (!Prepared(bytes, text))
        return errors::Fail(errors::Kind::TooDeep);
    const std::unique_ptr<JsonParser, Unref> parser(json_parser_new());
    GError* error = nullptr;
    if (!json_parser_load_from_data(parser.get(), text.data(), static_cast<gssize>(text.size()),
                                    &error)) {
        // The parser's own words: the line, the column and what it found.
        const std::string detail = error && error->message ? error->message : "";
        g_clear_error(&error);
        return errors::Fail(errors::Kind::NotBookmarks, 0, std::string(), detail);
    }
    const errors::Error notBookmarks = errors::Fail(errors::Kind::NotBookmarks);
    JsonNode* top = json_parser_get_root(parser.get());
    if (!top || !JSON_NODE_HOLDS_OBJECT(top))
        return notBookmarks;
    JsonObject* roots = ObjectMember(json_node_get_object(top), "roots");
    if (!roots)
        return notBookmarks;

    std::vector<std::string> names = {"bookmark_bar", "other", "synced"};
    GList* members = json_object_get_members(roots);
    for (GList* m = members; m; m = m->next) {
        const std::string name = static_cast<const char*>(m->data);
        if (name != "bookmark_bar" && name != "other" && name != "synced")
            names.push_back(name);
    }
    g_list_free(members);

    Folder result;
    for (const std::string& name : names) {
        JsonObject* root = ObjectMember(roots, name.c_str());
        if (!root || Member(root, "type") != "folder")
            continue;
        const std::string_view shown = Member(root, "name");
        if (!AddChildren(root, result.AddFolder({.name = shown.empty() ? std::string_view(name) : shown})))
            return errors::Fail(errors::Kind::TooDeep);
    }
    tree = std::move(result);
    return {};
}

} // namespace bookmarks
