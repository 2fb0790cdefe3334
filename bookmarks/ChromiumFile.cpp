#include "bookmarks/ChromiumFile.h"

#include <json-glib/json-glib.h>

#include <charconv>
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

void AddChildren(JsonObject* node, Folder& folder)
{
    JsonNode* children = json_object_get_member(node, "children");
    if (!children || !JSON_NODE_HOLDS_ARRAY(children))
        return;
    JsonArray* array = json_node_get_array(children);
    const guint count = json_array_get_length(array);
    for (guint i = 0; i < count; ++i) {
        JsonNode* childNode = json_array_get_element(array, i);
        if (!JSON_NODE_HOLDS_OBJECT(childNode))
            continue;
        JsonObject* child = json_node_get_object(childNode);
        const std::string_view type = Member(child, "type");
        if (type == "url")
            folder.AddLink(Member(child, "name"), Member(child, "url"), Added(child));
        else if (type == "folder")
            AddChildren(child, folder.Sub(Member(child, "name")));
    }
}

} // namespace

std::optional<Folder> ReadChromium(std::string_view bytes)
{
    const std::unique_ptr<JsonParser, Unref> parser(json_parser_new());
    if (!json_parser_load_from_data(parser.get(), bytes.data(), static_cast<gssize>(bytes.size()),
                                    nullptr))
        return std::nullopt;
    JsonNode* top = json_parser_get_root(parser.get());
    if (!top || !JSON_NODE_HOLDS_OBJECT(top))
        return std::nullopt;
    JsonObject* roots = ObjectMember(json_node_get_object(top), "roots");
    if (!roots)
        return std::nullopt;

    std::vector<std::string> names = {"bookmark_bar", "other", "synced"};
    GList* members = json_object_get_members(roots);
    for (GList* m = members; m; m = m->next) {
        const std::string name = static_cast<const char*>(m->data);
        if (name != "bookmark_bar" && name != "other" && name != "synced")
            names.push_back(name);
    }
    g_list_free(members);

    Folder tree;
    for (const std::string& name : names) {
        JsonObject* root = ObjectMember(roots, name.c_str());
        if (!root || Member(root, "type") != "folder")
            continue;
        const std::string_view shown = Member(root, "name");
        AddChildren(root, tree.Sub(shown.empty() ? std::string_view(name) : shown));
    }
    return tree;
}

} // namespace bookmarks
