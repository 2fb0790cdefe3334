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
