#include "bookmarks/JsonText.h"

#include "bookmarks/BookmarkFile.h"

#include <deque>
#include <string>

namespace bookmarks {
namespace {

// The text with every "\u0000" escape inside a string removed, and whether
// its objects and arrays nest no deeper than a bookmark file's folders may:
// json-glib's parser recurses into each, so this is checked before it sees
// the text.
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

} // namespace

errors::Error LoadJson(std::string_view bytes, JsonParserPtr& parser)
{
    // A JSON tree takes many times the size of its text.
    if (!RoomForParse(bytes.size(), 24))
        return errors::Fail(errors::Kind::OutOfMemory);
    std::string text;
    if (!Prepared(bytes, text))
        return errors::Fail(errors::Kind::TooDeep);
    parser.reset(json_parser_new());
    GError* error = nullptr;
    if (!json_parser_load_from_data(parser.get(), text.data(), static_cast<gssize>(text.size()),
                                    &error)) {
        // The parser's own words: the line, the column and what it found.
        const std::string detail = error && error->message ? error->message : "";
        g_clear_error(&error);
        return errors::Fail(errors::Kind::NotBookmarks, 0, std::string(), detail);
    }
    return {};
}

std::string_view StringMember(JsonObject* object, const char* name)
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

bool AddJsonChildren(JsonObject* rootNode, linktree::Folder& rootFolder, std::size_t level, const AddJsonItem& item)
{
    struct Pending {
        JsonObject* node;
        linktree::Folder* folder;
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
            if (type == "folder" && depth == kMaxDepth)
                return false;
            if (linktree::Folder* added = item(child, type, *folder))
                pending.push_back({child, added, depth + 1});
        }
    }
    return true;
}

} // namespace bookmarks
