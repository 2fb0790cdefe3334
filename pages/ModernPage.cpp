#include "pages/ModernPage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pages {
namespace {

// Light and dark follow the desktop; every text stands at 4.5:1 or more on
// its background in both (links 6.4:1 and 8.6:1, muted text 8.4:1 and
// 8.7:1). Long titles and addresses break anywhere rather than widen the
// page, so a 360 px screen needs no sideways scrolling.
constexpr std::string_view kStyle = R"css(:root{color-scheme:light dark;--bg:#fff;--fg:#1b1b1b;--muted:#4d4d4d;--link:#0b57d0;--visited:#6f2da8;--line:#d0d0d0;--mark:#767676}
@media (prefers-color-scheme:dark){:root{--bg:#161616;--fg:#e8e8e8;--muted:#b4b4b4;--link:#8ab4f8;--visited:#c58af9;--line:#3c3c3c;--mark:#9a9a9a}}
html{background:var(--bg);color:var(--fg)}
body{margin:0 auto;max-width:60rem;padding:0 .75rem 2rem;font:16px/1.5 system-ui,sans-serif;overflow-wrap:anywhere}
header{position:sticky;top:0;background:var(--bg);padding:.5rem 0;z-index:1}
h1{font-size:1.4rem;margin:.25rem 0 .5rem}
#q{display:block;width:100%;box-sizing:border-box;font:inherit;padding:.4rem .6rem;border:1px solid var(--mark);border-radius:4px;background:var(--bg);color:var(--fg)}
ul{list-style:none;margin:0;padding:0 0 0 1.1rem}
main>ul{padding-left:0}
details>ul{border-left:1px solid var(--line);margin-left:.3rem}
summary{cursor:pointer;font-weight:600;padding:.15rem 0}
.n{color:var(--muted);font-weight:400;font-size:.85em;margin-left:.4em}
li{padding:.1rem 0}
li.l{content-visibility:auto;contain-intrinsic-size:auto 1.6rem}
a{color:var(--link)}
a:visited{color:var(--visited)}
a:focus-visible,summary:focus-visible,#q:focus-visible{outline:2px solid var(--link);outline-offset:2px}
.i{width:16px;height:16px;vertical-align:-3px;margin-right:.4em}
.i0{display:inline-block;width:16px;height:16px;vertical-align:-3px;margin-right:.4em;border:2px solid var(--mark);border-radius:50%;box-sizing:border-box}
.d,.t{margin:0 0 0 calc(16px + .4em);color:var(--muted);font-size:.9em}
hr{border:0;border-top:1px solid var(--line);margin:.3rem 0}
[hidden]{display:none!important}
@media print{#q{display:none}header{position:static}details>ul{border:0}a{color:inherit}}
)css";

// The search: the box shows only where script runs. Each keystroke hides
// the links whose title, address and tags do not hold every word typed,
// and the folders that then hold none; the folders that do are opened, and
// closed again as they were when the box is emptied. Only what changes is
// touched, and links out of view are not laid out (content-visibility), so
// that a keystroke stays quick at tens of thousands of links.
constexpr std::string_view kScript = R"js((function(){
var q=document.getElementById('q');q.hidden=false;
var links=[].slice.call(document.querySelectorAll('li.l')),text=[];
for(var i=0;i<links.length;i++){var a=links[i].querySelector('a');text.push(((a?a.textContent+' '+a.getAttribute('href'):'')+' '+(links[i].getAttribute('data-tags')||'')).toLowerCase());}
var folders=[].slice.call(document.querySelectorAll('main details')),open=folders.map(function(f){return f.open;});
var seps=[].slice.call(document.querySelectorAll('li.s'));
function set(e,k,v){if(e[k]!==v)e[k]=v;}
function show(){var words=q.value.toLowerCase().split(/\s+/).filter(Boolean),k,j;
if(!words.length){for(k=0;k<links.length;k++)set(links[k],'hidden',false);for(k=0;k<folders.length;k++){set(folders[k].parentNode,'hidden',false);set(folders[k],'open',open[k]);}for(k=0;k<seps.length;k++)set(seps[k],'hidden',false);return;}
for(k=0;k<folders.length;k++)folders[k].zelkHit=false;
for(k=0;k<links.length;k++){var hit=true;for(j=0;j<words.length;j++)if(text[k].indexOf(words[j])<0){hit=false;break;}set(links[k],'hidden',!hit);
if(hit){for(var f=links[k].parentNode.closest('details');f&&!f.zelkHit;f=f.parentNode.closest('details'))f.zelkHit=true;}}
for(k=0;k<folders.length;k++){set(folders[k].parentNode,'hidden',!folders[k].zelkHit);set(folders[k],'open',folders[k].zelkHit);}
for(k=0;k<seps.length;k++)set(seps[k],'hidden',true);}
q.addEventListener('input',show);
window.addEventListener('beforeprint',function(){for(var k=0;k<folders.length;k++)folders[k].open=true;});
})();
)js";

void AppendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
                break;
            out += c;
        }
    }
}

// Links in a folder and every folder below it, for each folder's summary.
std::size_t CountLinks(const linktree::Folder& folder)
{
    return folder.LinkCount();
}

class Writer {
public:
    Writer(std::string& out, const ModernPageSettings& settings) : m_out(out), m_settings(settings) {}

    void Link(const linktree::Link& link)
    {
        m_out += "<li class=\"l\"";
        if (!link.tags().empty()) {
            m_out += " data-tags=\"";
            AppendEscaped(m_out, link.tags());
            m_out += '"';
        }
        m_out += "><a href=\"";
        AppendEscaped(m_out, link.url);
        m_out += '"';
        if (!m_settings.target.empty()) {
            m_out += " target=\"";
            AppendEscaped(m_out, m_settings.target);
            m_out += '"';
        }
        m_out += '>';
        const std::string icon = m_settings.icon ? m_settings.icon(link) : std::string();
        if (icon.empty()) {
            m_out += "<span class=\"i0\"></span>";
        } else {
            m_out += "<img class=\"i\" alt=\"\" src=\"";
            AppendEscaped(m_out, icon);
            m_out += "\">";
        }
        // A bookmark without a title is shown by its address, as browsers show it.
        AppendEscaped(m_out, link.title.empty() ? link.url : link.title);
        m_out += "</a>";
        if (!link.description().empty()) {
            m_out += "<p class=\"d\">";
            AppendEscaped(m_out, link.description());
            m_out += "</p>";
        }
        if (!link.tags().empty()) {
            m_out += "<p class=\"t\">";
            AppendEscaped(m_out, link.tags());
            m_out += "</p>";
        }
        m_out += "</li>\n";
    }

    void Separator() { m_out += "<li class=\"s\" role=\"separator\"><hr></li>\n"; }

    void OpenFolder(const linktree::Folder& folder, bool open)
    {
        m_out += open ? "<li><details open><summary>" : "<li><details><summary>";
        AppendEscaped(m_out, folder.name());
        m_out += "<span class=\"n\">";
        m_out += std::to_string(CountLinks(folder));
        m_out += "</span></summary>";
        if (!folder.description().empty()) {
            m_out += "<p class=\"d\">";
            AppendEscaped(m_out, folder.description());
            m_out += "</p>";
        }
        m_out += "\n<ul>\n";
    }

    void CloseFolder() { m_out += "</ul>\n</details></li>\n"; }

private:
    std::string& m_out;
    const ModernPageSettings& m_settings;
};

} // namespace

std::string EscapeText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    AppendEscaped(out, utf8);
    return out;
}

std::string MakeModernPage(const linktree::Folder& root, const ModernPageSettings& settings)
{
    std::string page;
    page.reserve(4096 + root.LinkCount() * 160);
    page += "<!DOCTYPE html>\n<html lang=\"";
    AppendEscaped(page, settings.language.empty() ? std::string_view("ja") : std::string_view(settings.language));
    page += "\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta name=\"color-scheme\" content=\"light dark\">\n"
            // Nothing from anywhere: no script, style, font or image but the page's own.
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n"
            "<meta name=\"referrer\" content=\"no-referrer\">\n<title>";
    AppendEscaped(page, settings.title);
    page += "</title>\n<style>\n";
    page += kStyle;
    page += "</style>\n</head>\n<body>\n<header><h1>";
    AppendEscaped(page, settings.title);
    page += "</h1>\n<input type=\"search\" id=\"q\" hidden autocomplete=\"off\" aria-label=\"";
    AppendEscaped(page, settings.language == "en" ? "Search titles, addresses and tags" : "タイトル・アドレス・タグを検索");
    page += "\" placeholder=\"";
    AppendEscaped(page, settings.language == "en" ? "Search" : "検索");
    page += "\"></header>\n<main>\n<ul>\n";

    // The tree is walked without recursion: folders may nest as deep as a
    // bookmark file lets them.
    Writer writer(page, settings);
    struct Level {
        const linktree::Folder* folder;
        std::size_t next;
    };
    std::vector<Level> stack{{&root, 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        const auto& items = level.folder->items();
        if (level.next == items.size()) {
            stack.pop_back();
            if (!stack.empty())
                writer.CloseFolder();
            continue;
        }
        const linktree::Folder::Item item = items[level.next++];
        switch (item.kind) {
        case linktree::Folder::Item::Kind::Link:
            writer.Link(level.folder->links()[item.index]);
            break;
        case linktree::Folder::Item::Kind::Separator:
            writer.Separator();
            break;
        case linktree::Folder::Item::Kind::Folder: {
            const linktree::Folder& folder = *level.folder->folders()[item.index];
            // The first level opens at once; deeper folders open on demand.
            writer.OpenFolder(folder, stack.size() == 1);
            stack.push_back({&folder, 0});
            break;
        }
        }
    }
    page += "</ul>\n</main>\n<script>\n";
    page += kScript;
    page += "</script>\n</body>\n</html>\n";
    return page;
}

} // namespace pages
