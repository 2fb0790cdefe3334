// zelk-convert --layout modern, and the page as a browser shows it: every
// link with its text, address, folder and place as the source holds them,
// separators, empty folders and icons; the search with script and every
// link without; nothing loaded from anywhere; no sideways scrolling at
// 360 pixels; text contrast in light and dark.
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/IconStore.h"
#include "support/BrowserFiles.h"
#include "support/Chromium.h"
#include "support/ConvertRunner.h"
#include "support/IconStores.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Outcome = testing_support::ConvertOutcome;
using testing_support::ReadFile;
using testing_support::TempDir;

Outcome Convert(const std::vector<std::string>& args)
{
    return testing_support::RunConvert(args);
}

TEST(ZelkConvertModern, WritesOnePageUnderTheListPagesNameWithTheTitleGiven)
{
    testing_support::ConvertTree t;
    t.dir.writeFile("fav/a.url", testing_support::ShortcutFile("https://a.example/"));
    Outcome o = Convert(t.Args({"--layout", "modern", "--list-file", "all.html", "--title", "Mes liens & <autres>"}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(testing_support::EntryCount(t.out), 1u);
    const std::string page = ReadFile(t.out + "/all.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("<title>Mes liens &amp; &lt;autres&gt;</title>"), std::string::npos);
    // The page speaks the user's language.
    EXPECT_NE(page.find("<html lang=\"ja\">"), std::string::npos);
    testing_support::ConvertSetup english;
    english.env = {"ZELK_LANG=en"};
    o = testing_support::RunConvert(t.Args({"--layout", "modern"}), english);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(ReadFile(t.out + "/link.html").find("<html lang=\"en\">"), std::string::npos);
    EXPECT_NE(ReadFile(t.out + "/link.html").find("<title>fav</title>"), std::string::npos);

    o = Convert(t.Args({"--layout", "Modern"}));
    EXPECT_EQ(o.exitCode, 64);
    EXPECT_EQ(o.err.rfind("zelk-convert: --layout は 0, 1, 2, modern のどれかです: Modern\n", 0), 0u) << o.err;
}

// A shortcut that may not be read is passed over and told, on the modern
// page and in the export as on the classic pages; the rest is written.
TEST(ZelkConvertModern, AShortcutThatMayNotBeReadIsPassedOverAndTold)
{
    testing_support::ConvertTree t;
    t.dir.writeFile("fav/a.url", testing_support::ShortcutFile("https://a.example/"));
    const std::string secret = t.dir.writeFile("fav/Inner/secret.url", testing_support::ShortcutFile("https://secret.example/"));
    t.dir.writeFile("fav/Inner/b.url", testing_support::ShortcutFile("https://b.example/"));
    ASSERT_EQ(::chmod(secret.c_str(), 0000), 0);
    for (const std::string& path : {t.dir.path(), t.fav, t.fav + "/Inner", t.out, t.ini})
        ::chmod(path.c_str(), 0777);
    const testing_support::ConvertSetup asNobody{{}, [] {
                                                     if (!testing_support::DropToNobody())
                                                         ::_exit(99);
                                                 },
                                                 {}};
    const std::string told = "zelk-convert: 警告: 読む権限がないため、1 個のフォルダまたはショートカットを飛ばしました (最初: "
                             + secret + ")\n";
    const std::string exported = t.out + "/bookmarks.html";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string written;
    } cases[] = {
        {"modern page", t.Args({"--quiet", "--layout", "modern"}), t.out + "/link.html"},
        {"export", {"--settings", t.ini, "--favorites", t.fav, "--export-bookmarks", exported, "--quiet"}, exported},
    };
    for (const Case& c : cases) {
        const Outcome o = testing_support::RunConvert(c.args, asNobody);
        ASSERT_EQ(o.exitCode, 0) << c.what << o.err;
        const std::string written = ReadFile(c.written);
        EXPECT_NE(written.find("https://a.example/"), std::string::npos) << c.what;
        EXPECT_NE(written.find("https://b.example/"), std::string::npos) << c.what;
        EXPECT_EQ(written.find("secret"), std::string::npos) << c.what;
        EXPECT_EQ(o.err, told) << c.what;
    }
}

// The folder path of a link as the page shows it; text as the HTML parser
// gives it back (CR LF and CR as LF), without the control characters that
// HTML cannot carry.
std::string Shown(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c >= 0x20 || c == '\t' || c == '\n') {
            out += text[i];
        }
    }
    return out;
}

// The lines the page reader gives for a tree: "path|title|href[|icon]",
// "path|---" for a separator, "path/name|(empty)" for an empty folder.
void Expected(const bookmarks::Folder& folder, const std::string& path, const std::set<std::string>& withIcons,
              std::vector<std::string>& lines)
{
    for (const bookmarks::Folder::Item& item : folder.items()) {
        switch (item.kind) {
        case bookmarks::Folder::Item::Kind::Link: {
            const bookmarks::Link& link = folder.links()[item.index];
            lines.push_back(path + "|" + Shown(link.title.empty() ? link.url : link.title) + "|" + Shown(link.url)
                            + (withIcons.count(link.url) ? "|icon" : ""));
            break;
        }
        case bookmarks::Folder::Item::Kind::Separator:
            lines.push_back(path + "|---");
            break;
        case bookmarks::Folder::Item::Kind::Folder: {
            const bookmarks::Folder& sub = *folder.folders()[item.index];
            const std::string subPath = (path.empty() ? "" : path + "/") + Shown(sub.name());
            if (sub.items().empty())
                lines.push_back(subPath + "|(empty)");
            Expected(sub, subPath, withIcons, lines);
            break;
        }
        }
    }
}

// Reads the page in two frames 360 pixels wide, one with script and one
// without, once both have loaded. WORD is what is typed into the box.
const char* const kReader = R"html(<!DOCTYPE html>
<html><body>
<iframe id="live" src="PAGE" style="width:360px;height:900px;border:0"></iframe>
<iframe id="still" sandbox="allow-same-origin" src="PAGE" style="width:360px;height:900px;border:0"></iframe>
<script>
window.addEventListener('load', function () {
  const lines = [];
  const name = s => (s.firstChild && s.firstChild.nodeType === 3) ? s.firstChild.data : '';
  const pathOf = el => { const p = []; for (let f = el.parentElement.closest('details'); f; f = f.parentElement.closest('details')) p.unshift(name(f.querySelector(':scope>summary'))); return p.join('/'); };
  const shown = el => el.getClientRects().length > 0;
  // In the tree: neither the item nor a list or folder around it is taken
  // out of the view (the folders' being open or closed aside).
  const kept = el => { for (let e = el; e && e.tagName !== 'MAIN'; e = e.parentElement) if (e.ownerDocument.defaultView.getComputedStyle(e).display === 'none') return false; return true; };
  function tree(d) {
    const out = [];
    for (const li of d.querySelectorAll('main li')) {
      const path = pathOf(li);
      if (li.classList.contains('s')) out.push(path + '|---');
      else if (li.classList.contains('l')) { const a = li.querySelector('a'); const img = a.querySelector('img'); out.push(path + '|' + a.textContent + '|' + a.getAttribute('href') + (img && img.naturalWidth > 0 ? '|icon' : '')); }
      else { const f = li.querySelector(':scope>details'); if (f && !f.querySelector('li')) out.push((path ? path + '/' : '') + name(f.querySelector(':scope>summary')) + '|(empty)'); }
    }
    return out;
  }
  function lum(c) { const m = c.match(/[\d.]+/g).map(Number); const f = v => { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); }; return 0.2126 * f(m[0]) + 0.7152 * f(m[1]) + 0.0722 * f(m[2]); }
  function contrast(w, d) {
    const bg = lum(w.getComputedStyle(d.documentElement).backgroundColor);
    let min = 99;
    for (const sel of ['h1', 'a', 'summary', '.n', '.d', '.t', '#q']) {
      const e = d.querySelector(sel); if (!e) continue;
      const l = lum(w.getComputedStyle(e).color);
      min = Math.min(min, (Math.max(l, bg) + 0.05) / (Math.min(l, bg) + 0.05));
    }
    return Math.floor(min * 100);
  }
  const live = document.getElementById('live'), still = document.getElementById('still');
  const w = live.contentWindow, d = live.contentDocument, s = still.contentDocument;
  const e = d.documentElement;
  lines.push('dark=' + w.matchMedia('(prefers-color-scheme: dark)').matches);
  lines.push('contrast=' + (contrast(w, d) >= 450 ? 'ok' : contrast(w, d)));
  lines.push('sideways=' + (e.scrollWidth > e.clientWidth ? e.scrollWidth + '>' + e.clientWidth : 'none'));
  lines.push('requests=' + w.performance.getEntriesByType('resource').length);
  lines.push('box=' + (shown(d.getElementById('q')) ? 'shown' : 'hidden'));
  lines.push('still-box=' + (shown(s.getElementById('q')) ? 'shown' : 'hidden'));
  lines.push('still-links=' + [...s.querySelectorAll('li.l')].filter(kept).length + '/' + s.querySelectorAll('li.l').length);
  const q = d.getElementById('q');
  const opened = new Set([...d.querySelectorAll('main details')].filter(f => f.open));
  q.value = 'WORD'; q.dispatchEvent(new w.Event('input'));
  lines.push('found=' + [...d.querySelectorAll('li.l')].filter(shown).map(li => pathOf(li) + '>' + li.querySelector('a').textContent).join('+'));
  lines.push('separators=' + [...d.querySelectorAll('li.s')].filter(shown).length);
  q.value = ''; q.dispatchEvent(new w.Event('input'));
  lines.push('cleared=' + [...d.querySelectorAll('li.l')].filter(kept).length);
  lines.push('cleared-separators=' + [...d.querySelectorAll('li.s')].filter(kept).length + '/' + d.querySelectorAll('li.s').length);
  lines.push('cleared-open=' + [...d.querySelectorAll('main details')].filter(f => f.open !== opened.has(f)).length);
  lines.push('---');
  for (const line of tree(d)) lines.push(line);
  const out = document.createElement('pre');
  out.id = 'zelk-dom';
  out.textContent = lines.map(encodeURIComponent).join(' ');
  document.body.appendChild(out);
});
</script>
</body></html>
)html";

// One source the page is made from, and what the page should show of it.
struct Source {
    std::vector<std::string> args;
    std::string word;                 // typed into the search box
    std::vector<std::string> found;   // "path>title" of the links shown then
    std::set<std::string> withIcons;  // the addresses whose icon the store holds
    bookmarks::Folder tree;           // the source's tree as it was read
};

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A Favorites folder: links at the top, in a folder, deep down with a long
// title and address, and an empty folder.
void FavoritesSource(TempDir& dir, Source& source)
{
    const std::string fav = dir.makeDir("fav");
    for (const auto& [path, url] : std::vector<std::pair<std::string, std::string>>{
             {"Zeta.url", "https://zeta.example/"},
             {"Alpha & <Beta>.url", "https://alpha.example/?a=1&b=2"},
             {"ニュース/NHK.url", "https://www3.nhk.or.jp/news/"},
             {"ニュース/深い/さらに深い/とても長いタイトルのページ それでも折り返して画面からはみ出さない.url",
              "https://deep.example/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}})
        dir.writeFile("fav/" + path, testing_support::ShortcutFile(url));
    dir.makeDir("fav/空のフォルダ");
    source.args = {"--favorites", fav};
    source.word = "nhk";
    source.found = {"ニュース>NHK"};
    bookmarks::Folder& tree = source.tree;
    tree.AddLink({.title = "Alpha & <Beta>", .url = "https://alpha.example/?a=1&b=2"});
    tree.AddLink({.title = "Zeta", .url = "https://zeta.example/"});
    bookmarks::Folder& news = tree.AddFolder({.name = "ニュース"});
    news.AddLink({.title = "NHK", .url = "https://www3.nhk.or.jp/news/"});
    news.AddFolder({.name = "深い"}).AddFolder({.name = "さらに深い"}).AddLink(
        {.title = "とても長いタイトルのページ それでも折り返して画面からはみ出さない",
         .url = "https://deep.example/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"});
    tree.AddFolder({.name = "空のフォルダ"});
}

// The addresses of the links in `folder` and below that have an icon.
void IconPages(const bookmarks::Folder& folder, std::set<std::string>& pages)
{
    for (const bookmarks::Link& link : folder.links())
        if (!link.iconData().empty())
            pages.insert(link.url);
    for (const auto& sub : folder.folders())
        IconPages(*sub, pages);
}

// A profile that Firefox made itself: its places.sqlite and the icons it
// stored in its favicons.sqlite (pages it opened, icons it imported).
void FirefoxSource(TempDir&, Source& source)
{
    const std::string profile = testing_support::BrowserFile("firefox-profile");
    source.args = {"--bookmarks", profile};
    // The pages of a local server, in a folder of their own.
    source.word = "47231";
    bookmarks::Folder withIcons;
    ASSERT_FALSE(bookmarks::ReadFile(profile, withIcons));
    bookmarks::AttachIcons(withIcons, bookmarks::ReadIconStore(profile));
    IconPages(withIcons, source.withIcons);
    // Two pages Firefox opened and three icons it imported, at least.
    EXPECT_GE(source.withIcons.size(), 5U);
}

// A Chromium profile with the browser's own Bookmarks and an icon store.
void ChromiumSource(TempDir& dir, Source& source)
{
    const std::string chrome = testing_support::MakeChromiumProfile(dir, "chromium", "Default");
    bookmarks::Folder chromeTree;
    ASSERT_FALSE(bookmarks::ReadFile(chrome + "/Bookmarks", chromeTree));
    const std::string chromeIconPage = chromeTree.folders()[0]->links()[0].url;
    sqlite3* db = testing_support::OpenChromiumIconStore(chrome + "/Favicons");
    testing_support::AddChromiumIcon(db, {chromeIconPage, "https://x.example/favicon.ico", 16, testing_support::kGreenPng});
    sqlite3_close(db);
    source.args = {"--bookmarks", chrome};
    source.word = "zzzz-nothing";
    source.withIcons = {chromeIconPage};
}

// Icons that Chromium stored itself.
void ChromiumIconsSource(TempDir&, Source& source)
{
    source.args = {"--bookmarks", testing_support::BrowserFile("chromium-icons")};
    source.word = "blue";
    source.found = {"Bookmarks bar/色 Colours>Blue & <blue>"};
    source.withIcons = {"http://127.0.0.1:18731/red.html", "http://127.0.0.1:18731/blue.html"};
}

struct SourceCase {
    const char* what;
    void (*make)(TempDir&, Source&);
};

// The case by its name in the test's name.
void PrintTo(const SourceCase& c, std::ostream* out)
{
    *out << c.what;
}

std::string CaseName(const testing::TestParamInfo<SourceCase>& info)
{
    std::string name = info.param.what;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// Each source in a test of its own, so that the browser runs of several
// sources can go side by side.
class ZelkConvertModernInABrowser : public testing::TestWithParam<SourceCase> {};

TEST_P(ZelkConvertModernInABrowser, ShowsTheWholeTreeAndItsSearchInLightAndDark)
{
    const std::string chromium = testing_support::FindChromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it): the page is not checked in a browser";
    const std::string what = GetParam().what;
    TempDir dir;
    const std::string ini = dir.writeFile("zelk.ini", "");
    Source source;
    GetParam().make(dir, source);
    if (HasFatalFailure())
        return;

    const std::string out = dir.makeDir("out-" + what);
    std::vector<std::string> args{"--settings", ini, "--out", out, "--layout", "modern"};
    args.insert(args.end(), source.args.begin(), source.args.end());
    const Outcome o = Convert(args);
    ASSERT_EQ(o.exitCode, 0) << what << o.err;
    const std::string page = ReadFile(out + "/link.html");
    // Nothing that a browser would fetch.
    for (const char* fetch : {" src=\"http", "url(", "@import", "<link "})
        EXPECT_EQ(page.find(fetch), std::string::npos) << what << fetch;

    // What the page should show: the source's tree as it was read.
    bookmarks::Folder& tree = source.tree;
    if (source.args[0] == "--bookmarks") {
        ASSERT_FALSE(bookmarks::ReadFile(source.args[1], tree));
    }
    std::vector<std::string> expected;
    Expected(tree, "", source.withIcons, expected);

    const std::string reader = dir.writeFile("read-" + what + ".html",
                                             Replaced(Replaced(kReader, "PAGE", "out-" + what + "/link.html"),
                                                      "WORD", source.word));
    for (const bool dark : {false, true}) {
        std::vector<std::string> flags{"--allow-file-access-from-files"};
        if (dark)
            flags.push_back("--blink-settings=preferredColorScheme=0");
        const std::vector<std::string> lines =
            testing_support::HeadlessDom(chromium, reader, dir / ("profile-" + what), flags);
        const auto at = std::find(lines.begin(), lines.end(), "---");
        ASSERT_NE(at, lines.end()) << what;
        // The search shows the links whose title or address holds the word.
        std::string found;
        for (const std::string& line : expected) {
            const std::size_t bar = line.find('|');
            const std::size_t bar2 = line.find('|', bar + 1);
            if (bar2 == std::string::npos)
                continue;
            std::string text = line.substr(bar + 1);
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (text.find(source.word) != std::string::npos)
                found += (found.empty() ? "" : "+") + line.substr(0, bar) + ">" + line.substr(bar + 1, bar2 - bar - 1);
        }
        if (!source.found.empty()) {
            EXPECT_EQ(found, source.found.front()) << what;
        }
        const std::size_t links = tree.LinkCount();
        const std::size_t separators = static_cast<std::size_t>(
            std::count_if(expected.begin(), expected.end(), [](const std::string& line) { return line.ends_with("|---"); }));
        const std::vector<std::string> head(lines.begin(), at);
        const std::vector<std::string> want{"dark=" + std::string(dark ? "true" : "false"),
                                            "contrast=ok",
                                            "sideways=none",
                                            "requests=0",
                                            "box=shown",
                                            "still-box=hidden",
                                            "still-links=" + std::to_string(links) + "/" + std::to_string(links),
                                            "found=" + found,
                                            "separators=0",
                                            "cleared=" + std::to_string(links),
                                            "cleared-separators=" + std::to_string(separators) + "/"
                                                + std::to_string(separators),
                                            "cleared-open=0"};
        EXPECT_EQ(head, want) << what << (dark ? " dark" : " light");
        EXPECT_EQ(std::vector<std::string>(at + 1, lines.end()), expected) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ZelkConvertModernInABrowser,
                         testing::Values(SourceCase{"favorites", FavoritesSource}, SourceCase{"firefox", FirefoxSource},
                                         SourceCase{"chromium", ChromiumSource},
                                         SourceCase{"chromium-icons", ChromiumIconsSource}),
                         CaseName);

} // namespace
