// Bookmark files as browsers export them, each small but with what matters:
// nested folders, a Japanese folder, titles and URLs with character
// references, a bookmarklet; Firefox's separator, description and "place:"
// query; a Chromium "Bookmarks" file with all three roots and names outside
// Shift-JIS. Beside each, the same tree as the Favorites folder a user would
// make of it: the shortcut files, by path, and their URLs.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

// A shortcut file of a Favorites tree: its path below the root and its URL.
using ShortcutTree = std::vector<std::pair<std::string, std::string>>;

struct BookmarkFixture {
    const char* browser;
    std::string_view file;
    ShortcutTree favorites;
};

// Firefox: the bookmarks menu is the top list; the toolbar and the other
// bookmarks are folders in it.
inline constexpr std::string_view kFirefoxExport = R"html(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<meta http-equiv="Content-Security-Policy"
      content="default-src 'self'; script-src 'none'; img-src data: *; object-src 'none'"></meta>
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks Menu</H1>

<DL><p>
    <DT><A HREF="place:parent=menu________&amp;queryType=1&amp;sort=12&amp;maxResults=10" ADD_DATE="1700000000" LAST_MODIFIED="1700000000">Recent Tags</A>
    <DT><A HREF="https://www.mozilla.org/ja/firefox/" ADD_DATE="1700000010" LAST_MODIFIED="1700000010" ICON_URI="https://www.mozilla.org/favicon.ico" ICON="data:image/png;base64,iVBORw0KGgo=">Firefox</A>
    <HR>    <DT><H3 ADD_DATE="1700000020" LAST_MODIFIED="1700000030">ニュース</H3>
    <DD>日々の記事
    <DL><p>
        <DT><A HREF="https://news.example.jp/list?cat=1&amp;page=2" ADD_DATE="1700000040" LAST_MODIFIED="1700000040">Q&amp;A &#39;今日&#39;</A>
<DD>Questions &amp; answers
        <DT><A HREF="https://news.example.jp/" ADD_DATE="1700000050" LAST_MODIFIED="1700000050">トップ</A>
    </DL><p>
    <DT><H3 ADD_DATE="1700000060" LAST_MODIFIED="1700000070" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks Toolbar</H3>
    <DL><p>
        <DT><A HREF="javascript:void(open(&#39;https://share.example/?u=&#39;+encodeURIComponent(location.href)))" ADD_DATE="1700000080" LAST_MODIFIED="1700000080">Share</A>
        <DT><A HREF="place:type=6&amp;sort=14&amp;maxResults=10" ADD_DATE="1700000090" LAST_MODIFIED="1700000090">Most Visited</A>
        <DT><H3 ADD_DATE="1700000100" LAST_MODIFIED="1700000110">Tools</H3>
        <DL><p>
            <DT><A HREF="https://tools.example/editor" ADD_DATE="1700000120" LAST_MODIFIED="1700000120">Editor</A>
            <HR>            <DT><H3 ADD_DATE="1700000130" LAST_MODIFIED="1700000140">Web</H3>
            <DL><p>
                <DT><A HREF="https://mail.example/" ADD_DATE="1700000150" LAST_MODIFIED="1700000150">Mail</A>
            </DL><p>
        </DL><p>
    </DL><p>
    <DT><H3 ADD_DATE="1700000160" LAST_MODIFIED="1700000170" UNFILED_BOOKMARKS_FOLDER="true">Other Bookmarks</H3>
    <DL><p>
        <DT><A HREF="https://other.example/" ADD_DATE="1700000180" LAST_MODIFIED="1700000180">Other</A>
    </DL><p>
</DL>
)html";

// Chrome: the bookmarks bar is a folder; the other bookmarks stand in the
// top list.
inline constexpr std::string_view kChromeExport = R"html(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000100" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks bar</H3>
    <DL><p>
        <DT><A HREF="https://search.example/?q=a&amp;lang=ja" ADD_DATE="1700000010" ICON="data:image/png;base64,iVBORw0KGgo=">Rock &amp; Roll &#39;80s</A>
        <DT><A HREF="javascript:(function(){alert(document.title)})()" ADD_DATE="1700000020">Title</A>
        <DT><H3 ADD_DATE="1700000030" LAST_MODIFIED="1700000040">日本語のフォルダ</H3>
        <DL><p>
            <DT><A HREF="https://www.example.jp/" ADD_DATE="1700000050">ホーム</A>
            <DT><H3 ADD_DATE="1700000060" LAST_MODIFIED="1700000070">ソフト</H3>
            <DL><p>
                <DT><A HREF="https://soft.example.jp/dl?id=3&amp;os=linux" ADD_DATE="1700000080">表計算</A>
            </DL><p>
        </DL><p>
    </DL><p>
    <DT><A HREF="https://loose.example/" ADD_DATE="1700000090">Loose</A>
    <DT><H3 ADD_DATE="1700000100" LAST_MODIFIED="1700000110">Saved</H3>
    <DL><p>
        <DT><A HREF="https://old.example/" ADD_DATE="1700000120">Old</A>
    </DL><p>
</DL><p>
)html";

// Edge (in Japanese): its favorites bar by the name Edge shows for it.
inline constexpr std::string_view kEdgeExport = R"html(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000100" PERSONAL_TOOLBAR_FOLDER="true">お気に入りバー</H3>
    <DL><p>
        <DT><A HREF="https://www.bing.com/search?q=zelk&amp;form=QBLH" ADD_DATE="1700000010" ICON="data:image/png;base64,iVBORw0KGgo=">Bing &amp; more</A>
        <DT><H3 ADD_DATE="1700000020" LAST_MODIFIED="1700000030">仕事</H3>
        <DL><p>
            <DT><A HREF="https://intra.example/wiki?page=Main&amp;action=view" ADD_DATE="1700000040">It&#39;s the wiki</A>
            <DT><A HREF="javascript:alert(&#39;hi&#39;)" ADD_DATE="1700000050">Hi</A>
        </DL><p>
    </DL><p>
    <DT><A HREF="https://msn.example/ja-jp" ADD_DATE="1700000060">MSN</A>
</DL><p>
)html";

// Chromium's own file (Chrome, Edge, Brave …): three roots (read as
// Chromium exports them: the bar a folder, the other bookmarks at the top,
// the mobile ones a folder, by Chromium's English names), names and a URL
// with characters outside Shift-JIS (Chromium itself would have
// percent-encoded the URL; a file written by hand need not), a Japanese
// folder.
inline constexpr std::string_view kChromiumBookmarks = R"json({
   "checksum": "4f3c2a9e0d1b8c7f6a5e4d3c2b1a0f9e",
   "roots": {
      "bookmark_bar": {
         "children": [ {
            "date_added": "13345000000000000",
            "date_last_used": "0",
            "guid": "9f1c3a7e-0c53-4f1e-8d2a-6b4c1e2f3a4b",
            "id": "5",
            "meta_info": {
               "power_bookmark_meta": ""
            },
            "name": "Café Menü",
            "type": "url",
            "url": "https://xn--caf-dma.example/menü?a=1&b=2"
         }, {
            "children": [ {
               "date_added": "13345000000000001",
               "guid": "2b4c1e2f-3a4b-4f1e-8d2a-9f1c3a7e0c53",
               "id": "7",
               "name": "天気 & 地図",
               "type": "url",
               "url": "https://weather.example.jp/?area=tokyo&days=7"
            } ],
            "date_added": "13345000000000002",
            "date_modified": "13345000000000003",
            "guid": "3a4b2b4c-1e2f-4f1e-8d2a-9f1c3a7e0c53",
            "id": "6",
            "name": "日本語",
            "type": "folder"
         } ],
         "date_added": "13345000000000000",
         "date_modified": "13345000000000004",
         "guid": "0bc5d13f-2cba-5d74-951f-3f233fe6c908",
         "id": "1",
         "name": "Bookmarks bar",
         "type": "folder"
      },
      "other": {
         "children": [ {
            "date_added": "13345000000000005",
            "guid": "4e2f3a4b-2b4c-4f1e-8d2a-9f1c3a7e0c53",
            "id": "8",
            "name": "Ελληνικά",
            "type": "url",
            "url": "https://greek.example/"
         } ],
         "date_added": "13345000000000000",
         "date_modified": "0",
         "guid": "82b081ec-3dd3-529c-8475-ab6c344590dd",
         "id": "2",
         "name": "Other bookmarks",
         "type": "folder"
      },
      "synced": {
         "children": [ {
            "date_added": "13345000000000006",
            "guid": "5f3a4b2b-4c1e-4f1e-8d2a-9f1c3a7e0c53",
            "id": "9",
            "name": "Phone",
            "type": "url",
            "url": "javascript:void(0)"
         } ],
         "date_added": "13345000000000000",
         "date_modified": "0",
         "guid": "4cf2e351-0e85-532b-bb37-df045d8f8d0f",
         "id": "3",
         "name": "Mobile bookmarks",
         "type": "folder"
      }
   },
   "version": 1
}
)json";

// Each export beside the Favorites tree of the same bookmarks. A title that
// a file name cannot hold has none here; "&#39;" is "'", "&amp;" "&".
inline const std::vector<BookmarkFixture>& BookmarkFixtures()
{
    static const std::vector<BookmarkFixture> fixtures = {
        {"Firefox", kFirefoxExport,
         {{"Recent Tags.url", "place:parent=menu________&queryType=1&sort=12&maxResults=10"},
          {"Firefox.url", "https://www.mozilla.org/ja/firefox/"},
          {"ニュース/Q&A '今日'.url", "https://news.example.jp/list?cat=1&page=2"},
          {"ニュース/トップ.url", "https://news.example.jp/"},
          {"Bookmarks Toolbar/Share.url",
           "javascript:void(open('https://share.example/?u='+encodeURIComponent(location.href)))"},
          {"Bookmarks Toolbar/Most Visited.url", "place:type=6&sort=14&maxResults=10"},
          {"Bookmarks Toolbar/Tools/Editor.url", "https://tools.example/editor"},
          {"Bookmarks Toolbar/Tools/Web/Mail.url", "https://mail.example/"},
          {"Other Bookmarks/Other.url", "https://other.example/"}}},
        {"Chrome", kChromeExport,
         {{"Bookmarks bar/Rock & Roll '80s.url", "https://search.example/?q=a&lang=ja"},
          {"Bookmarks bar/Title.url", "javascript:(function(){alert(document.title)})()"},
          {"Bookmarks bar/日本語のフォルダ/ホーム.url", "https://www.example.jp/"},
          {"Bookmarks bar/日本語のフォルダ/ソフト/表計算.url", "https://soft.example.jp/dl?id=3&os=linux"},
          {"Loose.url", "https://loose.example/"},
          {"Saved/Old.url", "https://old.example/"}}},
        {"Edge", kEdgeExport,
         {{"お気に入りバー/Bing & more.url", "https://www.bing.com/search?q=zelk&form=QBLH"},
          {"お気に入りバー/仕事/It's the wiki.url", "https://intra.example/wiki?page=Main&action=view"},
          {"お気に入りバー/仕事/Hi.url", "javascript:alert('hi')"},
          {"MSN.url", "https://msn.example/ja-jp"}}},
        {"Chromium", kChromiumBookmarks,
         {{"Bookmarks bar/Café Menü.url", "https://xn--caf-dma.example/men%C3%BC?a=1&b=2"},
          {"Bookmarks bar/日本語/天気 & 地図.url", "https://weather.example.jp/?area=tokyo&days=7"},
          {"Ελληνικά.url", "https://greek.example/"},
          {"Mobile bookmarks/Phone.url", "javascript:void(0)"}}},
    };
    return fixtures;
}

} // namespace testing_support
