// Every kind of bookmark source in one table (Sources.cpp): how its file is
// recognised by its content, its reader, and, for a browser, the name that
// --bookmarks takes, where the browser keeps its profiles (its own folder,
// its snap's, its Flatpak's), how a default profile is chosen there and
// which files of a profile hold the bookmarks. Reading a file, finding a
// browser, the list of browsers and the words that tell where each keeps
// its bookmarks all go through it: a new source is one reader and one row.
#pragma once

#include "bookmarks/JsonText.h"
#include "bookmarks/Outcome.h"
#include "bookmarks/TreeNames.h"
#include "platform/Error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bookmarks {

// The bytes of a file as the recognisers and readers see them: the bytes
// themselves, the same as text (NUL bytes dropped: a NUL ends no name), and
// the top JSON object when the text is JSON; the two are made when first
// asked for.
class Content {
public:
    explicit Content(std::string_view bytes, std::string_view wal = {});
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    std::string_view bytes() const { return m_bytes; }
    // Beside a places database, the bytes of its write-ahead log.
    std::string_view wal() const { return m_wal; }
    std::string_view text();
    // Whether the text begins with "{" (after a UTF-8 byte order mark and
    // blanks): it is JSON or nothing.
    bool LooksLikeJson();
    // The top object of JSON text; null when the text is no JSON object.
    JsonObject* json();
    // Why JSON-looking text could not be parsed (see LoadJson); None when
    // it could.
    const errors::Error& jsonError();

private:
    std::string_view m_bytes;
    std::string_view m_wal;
    std::string m_withoutNul;
    bool m_textMade = false;
    std::string_view m_text;
    bool m_jsonMade = false;
    JsonParserPtr m_parser;
    JsonObject* m_json = nullptr;
    errors::Error m_jsonError;
};

// How a browser's profiles lie in its folder, and which is its default.
enum class Profiles {
    None,     // a kind of file no browser is named by
    Firefox,  // profiles.ini, installs.ini and the profile groups' databases
    Chromium, // profile folders, the one last used named in "Local State"
    Falkon,   // profiles/<name>/, the one to start with named in profiles/profiles.ini
    Folder,   // the browser's folder is its one profile
};

// Where a browser keeps its folder of profiles: below the home folder, the
// configuration folder ($XDG_CONFIG_HOME) or the data folder
// ($XDG_DATA_HOME).
enum class Base { Home, Config, Data };

struct Place {
    std::string_view suffix; // of the shown name: "", " (snap)", " (Flatpak)"
    Base base;
    std::string_view path;
    // The folder is itself the browser's one profile there (Opera's own
    // folder), though its other places hold profile folders.
    bool isProfile = false;
};

// A reader: the tree of a file's content, or why there is none; a file
// read in part (Truncated) is a warning beside the tree.
using Reader = Outcome (*)(Content& content, Folder& tree);
// A profile's files read together into one tree (a browser that keeps its
// bookmarks in more than one file); the errors name the file concerned.
using ProfileReader = Outcome (*)(const std::string& profile, Folder& tree);

struct Source {
    std::string_view name;  // as --bookmarks takes it; empty for a kind of file alone
    std::string_view shown; // the browser's name as it calls itself, or the kind of file
    Profiles profiles;
    std::vector<Place> places; // searched in this order
    // The files of a profile folder that hold its bookmarks; the first one
    // there is the profile's bookmark file.
    std::vector<std::string_view> files;
    bool (*recognise)(Content& content); // null: a browser whose files another row reads
    Reader read;
    ProfileReader readProfile; // null: the profile's bookmark file is read alone
    // What is written beside each of those files as a part of it, by the
    // ends added to its name (a database's logs: "-wal"); the read takes it
    // with the file, a watch follows it.
    std::vector<std::string_view> beside = {};
    // The kind of file as the list of readable kinds calls it (a source text
    // of the context "bookmarks::sources", translated where it is shown);
    // null for a row that recognises no kind of file of its own.
    const char* format = nullptr;
};

// The table, in the order the browsers are listed; the kinds of file are
// recognised in this order too (the Netscape file, which takes whatever is
// left, last).
const std::vector<Source>& Sources();

// The browser that --bookmarks names `name`; null when none.
const Source* SourceNamed(std::string_view name);

// The browser whose profile folder `folder` is (it holds one of the
// browser's files), with its bookmark file; null when none.
const Source* ProfileSource(const std::string& folder, std::string& file);

// The source that recognises `content`, or null.
const Source* Recognised(Content& content);

// The profile folder of `path` when `path` names the profile's file `name`
// there ("Bookmarks", "bookmarks/urls" …): the path without that name, "."
// for the name alone; nothing when it names another file.
std::optional<std::string> ProfileFolderOf(std::string_view path, std::string_view name);

// The kinds of file that are read, as their rows call them (untranslated),
// in the table's order.
std::vector<const char*> ReadableFormats();

// The files whose change changes what is read from the bookmark source
// `path` (a bookmark file or a browser's profile folder), each with what is
// written beside it, as a watch follows them: for a profile folder its
// browser's files there (every browser's while it holds none yet); for a
// file of a browser whose files are read together, all of that profile's
// (qutebrowser's bookmarks and quickmarks); for any other file itself,
// with what any kind writes beside its file. Whether they are there or not.
std::vector<std::string> FilesToFollow(const std::string& path);

} // namespace bookmarks
