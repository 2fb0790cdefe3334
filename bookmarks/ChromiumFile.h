// The "Bookmarks" file in which Chromium-based browsers (Chrome, Edge,
// Brave, Vivaldi …) keep their bookmarks: JSON whose "roots" hold the
// bookmarks bar ("bookmark_bar"), the other bookmarks ("other") and the
// mobile ones ("synced"), each a node of "type" "folder" with its "children";
// a bookmark is a node of "type" "url" with "name" and "url", dates are
// microseconds since 1601 as decimal texts.
#pragma once

#include "bookmarks/Outcome.h"
#include "bookmarks/TreeNames.h"
#include "bookmarks/JsonText.h"

#include "platform/Error.h"

#include <string>
#include <string_view>

namespace bookmarks {

// The names Chromium shows for its roots: English, or Japanese when the
// process runs in a Japanese locale (LC_ALL, LC_MESSAGES or LANG, the first
// that is set, begins with "ja"). The file's own "name" of a root is not
// used: Chromium itself replaces it with these when it loads the file.
struct ChromiumRootNames {
    std::string_view bar, other, mobile;
};
ChromiumRootNames ChromiumRootNamesHere();

// Whether a parsed JSON file is a Chromium bookmarks file: an object with
// "roots".
bool IsChromium(JsonObject* top);

// The tree of a Chromium bookmarks file as Chromium exports it: the
// bookmarks bar a first-level folder (Role::Toolbar), the other bookmarks'
// contents at the top, the mobile bookmarks a first-level folder
// (Role::Mobile) when they hold anything, then any other folder root in the
// order of the file (named by its "name", or by its key). Dates of links
// and folders kept. NotBookmarks when `top` has no "roots" object; TooDeep
// when folders nest deeper than kMaxDepth.
errors::Error ReadChromium(JsonObject* top, Folder& tree);

// The tree of a profile's two files: "Bookmarks" (`local`) and the
// signed-in account's "AccountBookmarks" (`account`, may be null), as the
// browser shows them together: each root's local children first, then the
// account's. Opera's "custom_root" (speed dial, unsorted bookmarks, the
// user's root) gives first-level folders after the mobile bookmarks; its
// trash is left out.
errors::Error ReadChromiumProfile(JsonObject* local, JsonObject* account, Folder& tree);

// A profile folder of the family: its "Bookmarks" and "AccountBookmarks"
// read together (see ReadChromiumProfile), either may be missing. Encrypted
// (with the encrypted file as its path) when the browser keeps a file of
// the two only encrypted ("EncryptedBookmarks2",
// "EncryptedAccountBookmarks2" without its plain twin): what can be read
// would be part of the bookmarks. NotBookmarks (with the file as its path)
// when a file is no Chromium bookmark file.
Outcome ReadChromiumFolder(const std::string& profile, Folder& tree);

// The same from the bytes of the file (see LoadJson for their errors).
errors::Error ReadChromium(std::string_view bytes, Folder& tree);

} // namespace bookmarks
