#include "bookmarks/Sources.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/ChromiumFile.h"
#include "bookmarks/FalkonFile.h"
#include "bookmarks/FirefoxBackup.h"
#include "bookmarks/FirefoxPlaces.h"
#include "bookmarks/NetscapeFile.h"
#include "bookmarks/QutebrowserFile.h"
#include "bookmarks/XbelFile.h"
#include "platform/FileKind.h"
#include "platform/Language.h"

#include <algorithm>

namespace bookmarks {

Content::Content(std::string_view bytes, std::string_view wal) : m_bytes(bytes), m_wal(wal) {}

std::string_view Content::text()
{
    if (!m_textMade) {
        m_textMade = true;
        m_text = m_bytes;
        if (m_bytes.find('\0') != std::string_view::npos) {
            m_withoutNul.reserve(m_bytes.size());
            std::copy_if(m_bytes.begin(), m_bytes.end(), std::back_inserter(m_withoutNul),
                         [](char c) { return c != '\0'; });
            m_text = m_withoutNul;
        }
    }
    return m_text;
}

bool Content::LooksLikeJson()
{
    std::string_view bytes = text();
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '{';
}

JsonObject* Content::json()
{
    if (!m_jsonMade) {
        m_jsonMade = true;
        if (LooksLikeJson()) {
            m_jsonError = LoadJson(text(), m_parser);
            JsonNode* top = m_jsonError ? nullptr : json_parser_get_root(m_parser.get());
            if (top && JSON_NODE_HOLDS_OBJECT(top))
                m_json = json_node_get_object(top);
        }
    }
    return m_json;
}

const errors::Error& Content::jsonError()
{
    json();
    return m_jsonError;
}

namespace {

// --- how each kind of file is recognised and read ------------------------

bool IsPlaces(Content& c)
{
    return c.bytes().substr(0, kSqliteMagic.size()) == kSqliteMagic;
}

Outcome ReadPlacesContent(Content& c, Folder& tree)
{
    // The rows are copied once from the database's pages.
    if (!RoomForParse(c.bytes().size() + c.wal().size(), 4))
        return errors::Fail(errors::Kind::OutOfMemory);
    return ReadPlaces(c.bytes(), c.wal(), tree);
}

bool IsBackup(Content& c)
{
    return c.bytes().substr(0, kMozLz4Magic.size()) == kMozLz4Magic || (c.json() && IsFirefoxBackup(c.json()));
}

Outcome ReadBackupContent(Content& c, Folder& tree)
{
    if (c.bytes().substr(0, kMozLz4Magic.size()) != kMozLz4Magic)
        return ReadFirefoxBackup(c.json(), tree);
    std::string text;
    if (errors::Error e = DecompressMozLz4(c.bytes(), text))
        return e;
    Content inner(text);
    if (inner.json() && IsFirefoxBackup(inner.json()))
        return ReadFirefoxBackup(inner.json(), tree);
    return inner.jsonError() ? inner.jsonError() : errors::Fail(errors::Kind::NotBookmarks);
}

bool IsChromiumContent(Content& c)
{
    return c.json() && IsChromium(c.json());
}

Outcome ReadChromiumContent(Content& c, Folder& tree)
{
    return ReadChromium(c.json(), tree);
}

bool IsFalkonContent(Content& c)
{
    return c.json() && IsFalkon(c.json());
}

Outcome ReadFalkonContent(Content& c, Folder& tree)
{
    return ReadFalkon(c.json(), tree);
}

bool IsXbelContent(Content& c)
{
    return IsXbel(c.text());
}

Outcome ReadXbelContent(Content& c, Folder& tree)
{
    if (!RoomForParse(c.text().size(), 8))
        return errors::Fail(errors::Kind::OutOfMemory);
    return ReadXbel(c.text(), tree);
}

bool IsQutebrowserContent(Content& c)
{
    return !c.LooksLikeJson() && QutebrowserKindOf(c.text()) != QutebrowserKind::None;
}

Outcome ReadQutebrowserContent(Content& c, Folder& tree)
{
    return ReadQutebrowser(c.text(), tree);
}

// Whatever is left and is not JSON is taken for HTML.
bool IsNetscapeContent(Content& c)
{
    return !c.LooksLikeJson();
}

Outcome ReadNetscapeContent(Content& c, Folder& tree)
{
    // The parser keeps no tree, but the text is converted and copied a few
    // times.
    if (!RoomForParse(c.text().size(), 8))
        return errors::Fail(errors::Kind::OutOfMemory);
    return ReadNetscape(c.text(), tree);
}

// Where each Chromium-based browser keeps its folder: below the
// configuration folder, in its snap, in its Flatpak.
std::vector<Place> ChromiumPlaces(std::string_view folder, std::string_view snap, std::string_view flatpak,
                                  bool ownIsProfile = false)
{
    std::vector<Place> places{{"", Base::Config, folder, ownIsProfile}};
    if (!snap.empty())
        places.push_back({" (snap)", Base::Home, snap});
    places.push_back({" (Flatpak)", Base::Home, flatpak});
    return places;
}

const std::vector<std::string_view> kChromiumFiles = {"Bookmarks", "AccountBookmarks", "EncryptedBookmarks2",
                                                      "EncryptedAccountBookmarks2"};

Source Chromium(std::string_view name, std::string_view shown, std::vector<Place> places)
{
    return {name, shown, Profiles::Chromium, std::move(places), kChromiumFiles, nullptr, nullptr, ReadChromiumFolder};
}

// The table. A new source: its reader (a file of its own), and a row here;
// the usage text, the list of readable kinds, the browser menu and the
// hints follow from it.
std::vector<Source> MakeSources()
{
    return {
        {"firefox", "Firefox", Profiles::Firefox,
         {{"", Base::Home, ".mozilla/firefox"},
          {"", Base::Config, "mozilla/firefox"},
          {" (snap)", Base::Home, "snap/firefox/common/.mozilla/firefox"},
          {" (Flatpak)", Base::Home, ".var/app/org.mozilla.firefox/.mozilla/firefox"}},
         {"places.sqlite"}, IsPlaces, ReadPlacesContent, nullptr,
         // SQLite's write-ahead log holds what a running Firefox wrote last;
         // its rollback journal goes when a change is whole.
         {"-wal", "-journal"}, ZELK_TRANSLATE_NOOP("bookmarks::sources", "Firefox の places.sqlite")},
        {"", "Firefox backup (.jsonlz4, .json)", Profiles::None, {}, {}, IsBackup, ReadBackupContent, nullptr, {},
         ZELK_TRANSLATE_NOOP("bookmarks::sources", "Firefox の bookmarkbackups/ の .jsonlz4 と .json")},
        // The family's files are recognised once, by the first row.
        {"chromium", "Chromium", Profiles::Chromium,
         ChromiumPlaces("chromium", "snap/chromium/common/chromium",
                        ".var/app/org.chromium.Chromium/config/chromium"),
         kChromiumFiles, IsChromiumContent, ReadChromiumContent, ReadChromiumFolder, {},
         ZELK_TRANSLATE_NOOP("bookmarks::sources", "Chromium 系の Bookmarks と AccountBookmarks")},
        Chromium("chrome", "Google Chrome",
                 ChromiumPlaces("google-chrome", "", ".var/app/com.google.Chrome/config/google-chrome")),
        Chromium("edge", "Microsoft Edge",
                 ChromiumPlaces("microsoft-edge", "", ".var/app/com.microsoft.Edge/config/microsoft-edge")),
        Chromium("brave", "Brave",
                 ChromiumPlaces("BraveSoftware/Brave-Browser", "snap/brave/current/.config/BraveSoftware/Brave-Browser",
                                ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser")),
        Chromium("vivaldi", "Vivaldi", ChromiumPlaces("vivaldi", "", ".var/app/com.vivaldi.Vivaldi/config/vivaldi")),
        Chromium("opera", "Opera",
                 ChromiumPlaces("opera", "snap/opera/current/.config/opera", ".var/app/com.opera.Opera/config/opera", true)),
        {"falkon", "Falkon", Profiles::Falkon,
         {{"", Base::Config, "falkon/profiles"},
          {" (snap)", Base::Home, "snap/falkon/current/.config/falkon/profiles"},
          {" (Flatpak)", Base::Home, ".var/app/org.kde.falkon/config/falkon/profiles"}},
         {"bookmarks.json"}, IsFalkonContent, ReadFalkonContent, nullptr, {},
         ZELK_TRANSLATE_NOOP("bookmarks::sources", "Falkon の bookmarks.json")},
        {"konqueror", "Konqueror", Profiles::Folder,
         {{"", Base::Data, "konqueror"},
          {" (Flatpak)", Base::Home, ".var/app/org.kde.konqueror/data/konqueror"}},
         {"bookmarks.xml"}, IsXbelContent, ReadXbelContent, nullptr, {},
         ZELK_TRANSLATE_NOOP("bookmarks::sources", "XBEL (Konqueror の bookmarks.xml)")},
        {"qutebrowser", "qutebrowser", Profiles::Folder,
         {{"", Base::Config, "qutebrowser"},
          {" (Flatpak)", Base::Home, ".var/app/org.qutebrowser.qutebrowser/config/qutebrowser"}},
         {"bookmarks/urls", "quickmarks"}, IsQutebrowserContent, ReadQutebrowserContent, ReadQutebrowserFolder, {},
         ZELK_TRANSLATE_NOOP("bookmarks::sources", "qutebrowser の bookmarks/urls と quickmarks")},
        {"", "Netscape bookmark file (bookmarks.html)", Profiles::None, {}, {}, IsNetscapeContent,
         ReadNetscapeContent, nullptr, {},
         ZELK_TRANSLATE_NOOP("bookmarks::sources", "HTML 形式 (bookmarks.html、どのﾌﾞﾗｳｻﾞも書き出せる)")},
    };
}

} // namespace

const std::vector<Source>& Sources()
{
    static const std::vector<Source> sources = MakeSources();
    return sources;
}

const Source* SourceNamed(std::string_view name)
{
    for (const Source& source : Sources())
        if (!source.name.empty() && source.name == name)
            return &source;
    return nullptr;
}

const Source* ProfileSource(const std::string& folder, std::string& file)
{
    for (const Source& source : Sources())
        for (const std::string_view name : source.files)
            if (std::string path = files::Join(folder, name); files::IsRegularFile(path)) {
                file = std::move(path);
                return &source;
            }
    return nullptr;
}

const Source* Recognised(Content& content)
{
    for (const Source& source : Sources())
        if (source.recognise && source.recognise(content))
            return &source;
    return nullptr;
}

std::optional<std::string> ProfileFolderOf(std::string_view path, std::string_view name)
{
    if (!path.ends_with(name) || (path.size() > name.size() && path[path.size() - name.size() - 1] != '/'))
        return std::nullopt;
    return path.size() == name.size() ? std::string(".") : std::string(path.substr(0, path.size() - name.size()));
}

std::vector<const char*> ReadableFormats()
{
    std::vector<const char*> formats;
    for (const Source& source : Sources())
        if (source.format)
            formats.push_back(source.format);
    return formats;
}

std::vector<std::string> FilesToFollow(const std::string& path)
{
    std::vector<std::string> followed;
    const auto follow = [&followed](const std::string& file, const std::vector<std::string_view>& beside) {
        for (std::size_t i = 0; i <= beside.size(); ++i) {
            std::string name = i == 0 ? file : file + std::string(beside[i - 1]);
            if (std::find(followed.begin(), followed.end(), name) == followed.end())
                followed.push_back(std::move(name));
        }
    };
    if (files::IsFolder(path)) {
        std::string file;
        const Source* found = ProfileSource(path, file);
        for (const Source& source : Sources())
            if (found ? &source == found : source.profiles != Profiles::None)
                for (const std::string_view name : source.files)
                    follow(files::Join(path, name), source.beside);
        return followed;
    }
    // A file known by its name ("Bookmarks", "bookmarks/urls" …).
    for (const Source& source : Sources()) {
        for (const std::string_view name : source.files) {
            const std::optional<std::string> profile = ProfileFolderOf(path, name);
            if (!profile)
                continue;
            if (!source.readProfile) {
                follow(path, source.beside);
                return followed;
            }
            for (const std::string_view other : source.files)
                follow(files::Join(*profile, other), source.beside);
            return followed;
        }
    }
    follow(path, {});
    for (const Source& source : Sources())
        for (const std::string_view end : source.beside)
            follow(path + std::string(end), {});
    return followed;
}

} // namespace bookmarks
