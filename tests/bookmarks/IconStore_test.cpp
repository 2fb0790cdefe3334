// The browsers' icon stores read into data: images, matched to the links of
// a tree, and the export that carries them as ICON and reads them back.
#include "bookmarks/IconStore.h"

#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkFile.h"
#include "support/BrowserFiles.h"
#include "support/IconStores.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <string>

namespace {

using testing_support::kGreenPng;
using testing_support::kRedPng;
using testing_support::ReadFile;
using testing_support::TempDir;

std::string DataUrl(const std::string& png)
{
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
    std::string url = std::string("data:image/png;base64,") + encoded;
    g_free(encoded);
    return url;
}

TEST(IconStore, ImageTypesAreToldByTheirFirstBytes)
{
    struct Case {
        std::string bytes;
        std::string prefix; // empty: no image
    };
    const Case cases[] = {
        {kRedPng, "data:image/png;base64,iVBORw0KGgo"},
        {"GIF89a\x01\x00", "data:image/gif;base64,"},
        {"\xFF\xD8\xFF\xE0", "data:image/jpeg;base64,"},
        {std::string("\0\0\1\0\1\0", 6), "data:image/x-icon;base64,"},
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "data:image/webp;base64,"},
        {"<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>", "data:image/svg+xml;base64,"},
        {"<html><script>alert(1)</script>", ""},
        {"RIFF\x10", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string url = bookmarks::ImageDataUrl(c.bytes);
        if (c.prefix.empty())
            EXPECT_EQ(url, "") << c.bytes;
        else
            EXPECT_EQ(url.rfind(c.prefix, 0), 0u) << url;
    }
    EXPECT_EQ(bookmarks::ImageDataUrl(kRedPng), DataUrl(kRedPng));
}

TEST(IconStore, FirefoxPagesTakeTheirIconNearest32PixelsElseTheirSitesRootIcon)
{
    TempDir dir;
    const std::string file = dir / "favicons.sqlite";
    sqlite3* db = testing_support::OpenFirefoxIconStore(file);
    testing_support::AddFirefoxIcon(db, {"https://a.example/page", "https://a.example/16.png", 16, kRedPng});
    testing_support::AddFirefoxIcon(db, {"https://a.example/page", "https://a.example/32.png", 32, kGreenPng});
    testing_support::AddFirefoxIcon(db, {"https://a.example/page", "https://a.example/64.png", 64, kRedPng});
    testing_support::AddFirefoxIcon(db, {"", "https://b.example/favicon.ico", 16, kRedPng});
    testing_support::AddFirefoxIcon(db, {"https://c.example/", "https://c.example/x.txt", 16, "not an image"});
    sqlite3_close(db);

    const bookmarks::IconMap icons = bookmarks::ReadFirefoxIcons(ReadFile(file), {});
    ASSERT_EQ(icons.count("https://a.example/page"), 1u);
    EXPECT_EQ(icons.at("https://a.example/page"), DataUrl(kGreenPng));
    EXPECT_EQ(icons.count("https://c.example/"), 0u);

    bookmarks::Folder tree;
    tree.AddLink({.title = "A", .url = "https://a.example/page"});
    tree.AddLink({.title = "B", .url = "https://b.example/any/page?x=1"});
    tree.AddLink({.title = "C", .url = "https://c.example/"});
    tree.AddLink({.title = "Own", .url = "https://a.example/page", .iconData = "data:image/gif;base64,R0lG"});
    bookmarks::Folder& sub = tree.AddFolder({.name = "Sub"});
    sub.AddLink({.title = "A again", .url = "https://a.example/page"});
    bookmarks::AttachIcons(tree, icons);
    EXPECT_EQ(tree.links()[0].iconData(), DataUrl(kGreenPng));
    EXPECT_EQ(tree.links()[1].iconData(), DataUrl(kRedPng)); // the site's root icon
    EXPECT_EQ(tree.links()[2].iconData(), "");
    EXPECT_EQ(tree.links()[3].iconData(), "data:image/gif;base64,R0lG"); // its own stays
    EXPECT_EQ(tree.folders()[0]->links()[0].iconData(), DataUrl(kGreenPng));
}

TEST(IconStore, WhatFirefoxLeftInTheLogIsRead)
{
    TempDir dir;
    const std::string file = dir / "favicons.sqlite";
    sqlite3* db = testing_support::OpenFirefoxIconStore(file);
    testing_support::Exec(db, "PRAGMA journal_mode=WAL");
    testing_support::Exec(db, "PRAGMA wal_autocheckpoint=0");
    testing_support::AddFirefoxIcon(db, {"https://log.example/", "https://log.example/i.png", 16, kRedPng});
    // Read while Firefox (this connection) still holds the log open.
    const std::string wal = ReadFile(file + "-wal");
    ASSERT_FALSE(wal.empty());
    const bookmarks::IconMap icons = bookmarks::ReadFirefoxIcons(ReadFile(file), wal);
    EXPECT_EQ(icons.count("https://log.example/"), 1u);
    sqlite3_close(db);
}

TEST(IconStore, ChromiumPagesTakeTheirBitmapNearest32Pixels)
{
    TempDir dir;
    const std::string file = dir / "Favicons";
    sqlite3* db = testing_support::OpenChromiumIconStore(file);
    testing_support::AddChromiumIcon(db, {"https://a.example/", "https://a.example/favicon.ico", 16, kRedPng});
    testing_support::AddChromiumIcon(db, {"https://a.example/", "https://a.example/big.png", 32, kGreenPng});
    testing_support::AddChromiumIcon(db, {"https://b.example/x", "https://b.example/favicon.ico", 16, kRedPng});
    sqlite3_close(db);
    const bookmarks::IconMap icons = bookmarks::ReadChromiumIcons(ReadFile(file), {});
    EXPECT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons.at("https://a.example/"), DataUrl(kGreenPng));
    EXPECT_EQ(icons.at("https://b.example/x"), DataUrl(kRedPng));
}

// A profile that Chromium itself filled: it opened three bookmarked pages
// of a local server, two of which have an icon (16 and 32 pixel bitmaps).
TEST(IconStore, ChromiumsOwnStoreGivesTheIconsOfItsBookmarks)
{
    const std::string profile = testing_support::BrowserFile("chromium-icons");
    bookmarks::Folder tree;
    ASSERT_FALSE(bookmarks::ReadFile(profile, tree));
    bookmarks::AttachIcons(tree, bookmarks::ReadIconStore(profile + "/Bookmarks"));
    const bookmarks::Folder& bar = *tree.folders().at(0);
    ASSERT_EQ(bar.links().size(), 1u);
    EXPECT_EQ(bar.links()[0].title, "赤いページ Red");
    EXPECT_EQ(bar.links()[0].iconData().rfind("data:image/png;base64,iVBORw0KGgo", 0), 0u);
    const bookmarks::Folder& colours = *bar.folders().at(0);
    ASSERT_EQ(colours.links().size(), 2u);
    EXPECT_EQ(colours.links()[0].iconData().rfind("data:image/png;base64,", 0), 0u);
    EXPECT_NE(colours.links()[0].iconData(), bar.links()[0].iconData());
    EXPECT_EQ(colours.links()[1].iconData(), ""); // the page without an icon
}

// The link titled `title` in the folder at `path` ("a/b"; "" the top).
const bookmarks::Link* LinkAt(const bookmarks::Folder& tree, std::string_view path, std::string_view title)
{
    const bookmarks::Folder* folder = &tree;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const bookmarks::Folder* next = nullptr;
        for (const auto& sub : folder->folders())
            if (sub->name() == name)
                next = sub.get();
        if (!next)
            return nullptr;
        folder = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    for (const bookmarks::Link& link : folder->links())
        if (link.title == title)
            return &link;
    return nullptr;
}

// A profile whose icon store Firefox itself filled (data/firefox-profile,
// see its README): the icons it imported with the bookmarks, and those of
// three pages of a local server that it opened: one with an icon of its
// own, one whose site has a root icon (/favicon.ico), one on a host with
// none.
TEST(IconStore, FirefoxsOwnStoreGivesTheIconsOfItsBookmarks)
{
    const std::string profile = testing_support::BrowserFile("firefox-profile");
    bookmarks::Folder tree;
    ASSERT_FALSE(bookmarks::ReadFile(profile, tree));
    bookmarks::AttachIcons(tree, bookmarks::ReadIconStore(profile));

    // Each icon's image as Firefox stored it, found by the icon's address.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(("file:" + profile + "/favicons.sqlite?immutable=1").c_str(), &db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
              SQLITE_OK);
    const auto stored = [db](const std::string& iconUrl) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT data FROM moz_icons WHERE icon_url = ?", -1, &statement, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(statement, 1, iconUrl.c_str(), -1, SQLITE_TRANSIENT);
        std::string bytes;
        if (sqlite3_step(statement) == SQLITE_ROW)
            bytes.assign(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        sqlite3_finalize(statement);
        return bytes;
    };
    const std::string local = "\xE3\x83\xAD\xE3\x83\xBC\xE3\x82\xAB\xE3\x83\xAB Local";
    const struct {
        std::string folder, title;
        std::string icon;  // the stored icon's address; empty: none
        const char* type;  // the data URL's image type
    } cases[] = {
        // Opened by Firefox: the page's own icon, its site's root icon, none.
        {local, "\xE3\x82\xA2\xE3\x82\xA4\xE3\x82\xB3\xE3\x83\xB3\xE4\xBA\x8C\xE3\x81\xA4 Icons",
         "http://127.0.0.1:47231/red16.png", "image/png"},
        {local, "\xE3\x82\xB5\xE3\x82\xA4\xE3\x83\x88\xE3\x81\xAE\xE3\x82\xA2\xE3\x82\xA4\xE3\x82\xB3\xE3\x83\xB3 Root",
         "http://127.0.0.1:47231/favicon.ico", "image/png"},
        {local, "\xE3\x82\xA2\xE3\x82\xA4\xE3\x82\xB3\xE3\x83\xB3\xE3\x81\xAA\xE3\x81\x97 None", "", ""},
        // Imported with the bookmarks: under the icon's own address, under
        // the address Firefox makes up, an SVG image.
        {"Bookmarks Toolbar", "\xE3\x83\x84\xE3\x83\xBC\xE3\x83\xAB\xE3\x83\x90\xE3\x83\xBC\xE3\x81\xAE\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xAF",
         "https://example.jp/toolbar/icon.png", "image/png"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80/<tag> & \"q\"", "in tag folder",
         "fake-favicon-uri:https://example.jp/tagfolder", "image/png"},
        {"Mozilla Firefox", "About Us", "fake-favicon-uri:https://www.mozilla.org/about/", "image/svg+xml"},
        // Never opened, no icon in the file.
        {"", "\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE7\x9B\xB4\xE4\xB8\x8B Menu top", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + "|" + c.title);
        const bookmarks::Link* link = LinkAt(tree, c.folder, c.title);
        ASSERT_TRUE(link);
        if (c.icon.empty()) {
            EXPECT_EQ(link->iconData(), "");
            continue;
        }
        const std::string bytes = stored(c.icon);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(link->iconData(), bookmarks::ImageDataUrl(bytes));
        EXPECT_EQ(link->iconData().rfind(std::string("data:") + c.type + ";base64,", 0), 0u) << link->iconData();
    }
    sqlite3_close(db);
    // The page of the root icon has none of its own: the root icon is the
    // site's, not the page's.
    EXPECT_EQ(bookmarks::ReadIconStore(profile).count("http://127.0.0.1:47231/root-icon.html"), 0u);
}

TEST(IconStore, TheStoreBesideTheBookmarkFileIsFoundAndAnUnreadableOneGivesNone)
{
    TempDir dir;
    const std::string firefox = testing_support::MakeFirefoxProfile(dir, "mozilla", "abc.default");
    sqlite3* db = testing_support::OpenFirefoxIconStore(firefox + "/favicons.sqlite");
    testing_support::AddFirefoxIcon(db, {"https://f.example/", "https://f.example/i.png", 16, kRedPng});
    sqlite3_close(db);
    dir.writeFile("mozilla/abc.default/bookmarkbackups/bookmarks-2026-01-01.jsonlz4", "backup");
    const std::string chromium = testing_support::MakeChromiumProfile(dir, "chromium", "Default");
    db = testing_support::OpenChromiumIconStore(chromium + "/Favicons");
    testing_support::AddChromiumIcon(db, {"https://c.example/", "https://c.example/i.png", 16, kGreenPng});
    sqlite3_close(db);
    dir.writeFile("other/Favicons", "not a database");

    struct Case {
        std::string source;
        std::string page; // the page whose icon is found; empty: none
    };
    const Case cases[] = {
        {firefox + "/places.sqlite", "https://f.example/"},
        {firefox, "https://f.example/"},
        {firefox + "/bookmarkbackups/bookmarks-2026-01-01.jsonlz4", "https://f.example/"},
        {chromium + "/Bookmarks", "https://c.example/"},
        {chromium, "https://c.example/"},
        {dir / "other/Bookmarks", ""},
        {dir / "nowhere/Bookmarks", ""},
    };
    for (const Case& c : cases) {
        const bookmarks::IconMap icons = bookmarks::ReadIconStore(c.source);
        if (c.page.empty())
            EXPECT_TRUE(icons.empty()) << c.source;
        else
            EXPECT_EQ(icons.count(c.page), 1u) << c.source;
    }
}

TEST(IconStore, TheExportWritesDataIconsAndReadsThemBack)
{
    TempDir dir;
    bookmarks::Folder tree;
    tree.AddLink({.title = "With", .url = "https://a.example/", .iconData = DataUrl(kRedPng)});
    tree.AddLink({.title = "Remote", .url = "https://b.example/", .icon = "https://b.example/favicon.ico"});
    tree.AddLink({.title = "Without", .url = "https://c.example/"});
    const std::string file = dir / "bookmarks.html";
    ASSERT_FALSE(bookmarks::Export(tree, file, bookmarks::ExportFormat::Netscape));
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("<A HREF=\"https://a.example/\" ICON=\"" + DataUrl(kRedPng) + "\">With</A>"),
              std::string::npos)
        << text;
    // An icon that would have to be fetched is not written as ICON.
    EXPECT_EQ(text.find("ICON=\"https://"), std::string::npos) << text;

    bookmarks::Folder back;
    ASSERT_FALSE(bookmarks::ReadFile(file, back));
    ASSERT_EQ(back.links().size(), 3u);
    EXPECT_EQ(back.links()[0].iconData(), DataUrl(kRedPng));
    // An icon's address is written as the address (ICON_URI) and read back.
    EXPECT_EQ(back.links()[1].iconData(), "");
    EXPECT_EQ(back.links()[1].icon(), "https://b.example/favicon.ico");
    EXPECT_EQ(back.links()[2].iconData(), "");
}

} // namespace
