/*
 * Turns the JSON bookmarks of a Chromium-family browser into a Folder tree, from one text or from
 * a profile folder with a local and an account file. The readers that start from bytes parse them,
 * require an object at the top and hand it on to ReadChromiumProfile, which merges the two files
 * root by root. AddItem decides there what each JSON child becomes in the tree. The parsers own
 * the JSON nodes, so they must live until the tree is filled. The caller's tree is replaced only
 * once everything has been read.
 */
#include "bookmarks/ChromiumFile.h"

#include "bookmarks/BookmarkFile.h"
#include "platform/FileKind.h"
#include "platform/Language.h"

#include <algorithm>
#include <charconv>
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
    // For example, "13000000000000000" gives 13000000000 - 11644473600 = 1355526400, a date in
    // 2012; "0" gives a negative number and so ends as unknown below.
    const std::int64_t seconds = micro / 1000000 - kWindowsEpochToUnix;
    return seconds > 0 ? Time(seconds) : std::nullopt;
}

// The result only views `name`, so the text behind it must outlive the AddFolder call that takes
// the result.
NewFolder FolderOf(JsonObject* node, std::string_view name, Role role = Role::None)
{
    return {.name = name, .role = role, .added = Date(node, "date_added"),
            .modified = Date(node, "date_modified")};
}

// A missing "children" or one that is not an array counts as none; the type is checked before the
// length is asked for.
bool HasChildren(JsonObject* node)
{
    JsonNode* children = json_object_get_member(node, "children");
    return children && JSON_NODE_HOLDS_ARRAY(children)
           && json_array_get_length(json_node_get_array(children)) > 0;
}

// One child of a Chromium folder: links and folders with their dates.
Folder* AddItem(JsonObject* child, std::string_view type, Folder& folder)
{
    // A child of any other type adds nothing. For a folder, the pointer returned stays good while
    // siblings are added, since a Folder holds its sub-folders through unique_ptr.
    if (type == "url")
        folder.AddLink({.title = StringMember(child, "name"), .url = StringMember(child, "url"),
                        .added = Date(child, "date_added"), .modified = Date(child, "date_modified")});
    else if (type == "folder")
        return &folder.AddFolder(FolderOf(child, StringMember(child, "name")));
    return nullptr;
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
    // Falkon's file has "roots" too, with its bookmarks menu among them.
    JsonObject* roots = ObjectMember(top, "roots");
    return roots && !json_object_has_member(roots, "bookmark_menu");
}

errors::Error ReadChromium(JsonObject* top, Folder& tree)
{
    return ReadChromiumProfile(top, nullptr, tree);
}

// `account` may be null, and then only the local roots count; without "roots" in `local` the
// result is NotBookmarks, whatever the account holds.
errors::Error ReadChromiumProfile(JsonObject* local, JsonObject* account, Folder& tree)
{
    JsonObject* localRoots = ObjectMember(local, "roots");
    JsonObject* accountRoots = account ? ObjectMember(account, "roots") : nullptr;
    if (!localRoots)
        return errors::Fail(errors::Kind::NotBookmarks);
    // A root folder of each file, the local one first.
    const auto roots = [&](JsonObject* parent, JsonObject* accountParent, const char* key) {
        std::vector<JsonObject*> found;
        // Either parent may be null, as custom_root is outside Opera, and a member that is not of
        // type "folder" is dropped, so the result has no, one or two nodes.
        for (JsonObject* from : {parent, accountParent}) {
            JsonObject* node = from ? ObjectMember(from, key) : nullptr;
            if (node && StringMember(node, "type") == "folder")
                found.push_back(node);
        }
        return found;
    };
    const ChromiumRootNames names = ChromiumRootNamesHere();
    const errors::Error tooDeep = errors::Fail(errors::Kind::TooDeep);
    // Built apart from `tree`, so that a TooDeep halfway leaves the caller's tree as it was.
    Folder result;
    // Each root's local children, then the account's, as the browser's own
    // export orders them; a root folder takes the local file's dates.
    const auto addRoot = [&](const std::vector<JsonObject*>& nodes, Folder& into, std::size_t level) {
        for (JsonObject* node : nodes)
            if (!AddJsonChildren(node, into, level, AddItem))
                return false;
        return true;
    };
    const auto addRootFolder = [&](const std::vector<JsonObject*>& nodes, std::string_view name, Role role) {
        // No nodes is a success that adds no folder, and the test also guards front(). Level 1
        // because these children lie one folder below the top.
        return nodes.empty() || addRoot(nodes, result.AddFolder(FolderOf(nodes.front(), name, role)), 1);
    };
    if (!addRootFolder(roots(localRoots, accountRoots, "bookmark_bar"), names.bar, Role::Toolbar))
        return tooDeep;
    // The children of "other" go straight into the top of the tree, without a folder of their own,
    // hence level 0.
    if (!addRoot(roots(localRoots, accountRoots, "other"), result, 0))
        return tooDeep;
    std::vector<JsonObject*> synced = roots(localRoots, accountRoots, "synced");
    // Done before the folder is made, so that no empty mobile folder appears. If only the account
    // has mobile bookmarks, its node becomes the first and gives the folder its dates.
    std::erase_if(synced, [](JsonObject* node) { return !HasChildren(node); });
    if (!addRootFolder(synced, names.mobile, Role::Mobile))
        return tooDeep;
    // Opera's own roots: its speed dial, unsorted bookmarks and the user's
    // root as folders; its trash is left out, as the browser leaves it out
    // of its bookmarks.
    JsonObject* custom = ObjectMember(localRoots, "custom_root");
    JsonObject* accountCustom = accountRoots ? ObjectMember(accountRoots, "custom_root") : nullptr;
    struct OperaRoot {
        const char* key;
        std::string_view name;
    };
    for (const OperaRoot& opera : {OperaRoot{"speedDial", "Speed Dial"}, OperaRoot{"unsorted", "Unsorted Bookmarks"},
                                   OperaRoot{"userRoot", "My Folders"}}) {
        const std::vector<JsonObject*> nodes = roots(custom, accountCustom, opera.key);
        if (nodes.empty())
            continue;
        // The name in the file wins; the one in the table serves only where that is empty.
        const std::string_view shown = StringMember(nodes.front(), "name");
        if (!addRootFolder(nodes, shown.empty() ? opera.name : shown, Role::None))
            return tooDeep;
    }

    // Any other folder root, in the order of the local file, then those
    // only the account has.
    std::vector<std::string> others;
    // Names are gathered from both files before any folder is added, each once, so that a root
    // present in both becomes one merged folder. Members that are no folders are gathered too, but
    // roots() finds no node for them below.
    for (JsonObject* from : {localRoots, accountRoots}) {
        if (!from)
            continue;
        GList* members = json_object_get_members(from);
        for (GList* m = members; m; m = m->next) {
            const std::string key = static_cast<const char*>(m->data);
            if (key != "bookmark_bar" && key != "other" && key != "synced" && key != "custom_root"
                && std::find(others.begin(), others.end(), key) == others.end())
                others.push_back(key);
        }
        // Only the list is freed here; the names in it belong to the JSON object, and `others`
        // holds copies.
        g_list_free(members);
    }
    for (const std::string& key : others) {
        const std::vector<JsonObject*> nodes = roots(localRoots, accountRoots, key.c_str());
        if (nodes.empty())
            continue;
        const std::string_view shown = StringMember(nodes.front(), "name");
        if (!addRootFolder(nodes, shown.empty() ? std::string_view(key) : shown, Role::None))
            return tooDeep;
    }
    tree = std::move(result);
    return {};
}

// Reads the local file, then the account's. A missing pair is skipped, but an encrypted file
// without its plain one ends the read with Encrypted, even when the other file could be read.
Outcome ReadChromiumFolder(const std::string& profile, Folder& tree)
{
    struct File {
        const char* plain;
        const char* encrypted;
    };
    std::string bytes[2];
    JsonParserPtr parsers[2];
    JsonObject* tops[2] = {nullptr, nullptr};
    // Counts the files read, not the pairs tried: with only AccountBookmarks there, it lands in
    // slot 0 and is read as the local file, and tops[1] stays null.
    int index = 0;
    for (const File file : {File{"Bookmarks", "EncryptedBookmarks2"},
                            File{"AccountBookmarks", "EncryptedAccountBookmarks2"}}) {
        const std::string plain = files::Join(profile, file.plain);
        if (!files::IsRegularFile(plain)) {
            if (const std::string encrypted = files::Join(profile, file.encrypted); files::IsRegularFile(encrypted))
                return errors::Fail(errors::Kind::Encrypted, 0, encrypted);
            continue;
        }
        if (errors::Error e = ReadBytes(plain, bytes[index]))
            return e;
        errors::Error e = LoadJson(bytes[index], parsers[index]);
        JsonNode* top = e ? nullptr : json_parser_get_root(parsers[index].get());
        // The order matters: `top` is null after a parse error, and it must be known to hold an
        // object before IsChromium looks into it.
        if (!e && (!top || !JSON_NODE_HOLDS_OBJECT(top) || !IsChromium(json_node_get_object(top))))
            e = errors::Fail(errors::Kind::NotBookmarks);
        if (e) {
            // The errors from parsing and checking get the path here, so that the user learns
            // which of the two files failed.
            e.path = plain;
            return e;
        }
        tops[index++] = json_node_get_object(top);
    }
    if (index == 0)
        return errors::Fail(errors::Kind::NotBookmarks, 0, profile);
    return ReadChromiumProfile(tops[0], tops[1], tree);
}

// For bytes already in memory, with no account file beside them; errors from here carry no path
// set by this function.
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
