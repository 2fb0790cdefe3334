#include "pages/ModernPage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pages {
namespace {

// Light and dark follow the desktop; every text stands at 4.5:1 or more on
// its background in both (links 6.4:1 and 8.6:1, muted text 8.4:1 and
// 8.7:1). Long titles and addresses break anywhere rather than widen the
// page, so a 360 px screen needs no sideways scrolling. Every item, link
// or folder, is laid out only when it comes near the view
// (content-visibility): a search that opens hundreds of folders lays out
// what shows, not the whole tree.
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
main li{content-visibility:auto;contain-intrinsic-size:auto 1.6rem}
a{color:var(--link)}
a:visited{color:var(--visited)}
a:focus-visible,summary:focus-visible,#q:focus-visible{outline:2px solid var(--link);outline-offset:2px}
.i{width:16px;height:16px;vertical-align:-3px;margin-right:.4em}
.i0{display:inline-block;width:16px;height:16px;vertical-align:-3px;margin-right:.4em;border:2px solid var(--mark);border-radius:50%;box-sizing:border-box}
.d,.t{margin:0 0 0 calc(16px + .4em);color:var(--muted);font-size:.9em}
hr{border:0;border-top:1px solid var(--line);margin:.3rem 0}
[hidden]{display:none!important}
ul.f li.s,ul.f li.x{display:none}
@media print{#q{display:none}header{position:static}details>ul{border:0}a{color:inherit}}
)css";

// The search: the box shows only where script runs. While words are typed
// the list carries the class "f", which hides the separators and whatever
// is marked "x": the links whose title, address and tags do not hold every
// word, and the folders that then hold none; the folders that do are
// opened. Emptying the box takes the class away, so that everything shows
// again at once, and closes the folders the search opened. Each keystroke
// changes only the marks and folders whose state changes, from what the
// script remembers rather than from the page; the links of a folder that is
// hidden keep their old marks until it shows again; and the items out of
// view are not laid out: a keystroke stays quick at tens of thousands of
// links, even one that shows or hides nearly all of them.
constexpr std::string_view kScript = R"js((function(){
var q=document.getElementById('q'),list=document.querySelector('main>ul');q.hidden=false;
var links=document.querySelectorAll('main li.l'),folders=document.querySelectorAll('main details');
var n=links.length,m=folders.length,text=new Array(n),inFolder=new Int32Array(n),up=new Int32Array(m);
var missed=new Uint8Array(n),miss=new Uint8Array(n),gone=new Uint8Array(m),hit=new Uint8Array(m),open=new Uint8Array(m),filtering=false,i;
function folderOf(e){var f=e.parentNode.closest('details');return f?f.zelkIndex:-1;}
for(i=0;i<m;i++)folders[i].zelkIndex=i;
for(i=0;i<m;i++)up[i]=folderOf(folders[i]);
for(i=0;i<n;i++){var a=links[i].querySelector('a');text[i]=((a?a.textContent+' '+a.getAttribute('href'):'')+' '+(links[i].getAttribute('data-tags')||'')).toLowerCase();inFolder[i]=folderOf(links[i]);}
function show(){var words=q.value.toLowerCase().split(/\s+/).filter(Boolean),k,j,f;
if(!words.length){if(filtering){filtering=false;list.classList.remove('f');for(k=0;k<m;k++)if(folders[k].open!==!!open[k])folders[k].open=!!open[k];}return;}
if(!filtering){for(k=0;k<m;k++)open[k]=folders[k].open?1:0;}
hit.fill(0);
for(k=0;k<n;k++){miss[k]=0;for(j=0;j<words.length;j++)if(text[k].indexOf(words[j])<0){miss[k]=1;break;}
if(!miss[k])for(f=inFolder[k];f>=0&&!hit[f];f=up[f])hit[f]=1;}
for(k=0;k<n;k++){f=inFolder[k];if((f<0||hit[f])&&miss[k]!==missed[k]){missed[k]=miss[k];links[k].classList.toggle('x',miss[k]===1);}}
for(k=0;k<m;k++){var g=hit[k]?0:1;if(g!==gone[k]){gone[k]=g;folders[k].parentNode.classList.toggle('x',g===1);}if(hit[k]&&!folders[k].open)folders[k].open=true;}
if(!filtering){filtering=true;list.classList.add('f');}}
q.addEventListener('input',show);
window.addEventListener('beforeprint',function(){for(var k=0;k<m;k++)folders[k].open=true;});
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

// The size of a piece of the page; a piece ends after the item that fills it.
constexpr std::size_t kPieceSize = std::size_t(1) << 20;

class Writer {
public:
    Writer(std::vector<std::string>& pieces, const ModernPageSettings& settings)
        : m_pieces(pieces), m_settings(settings)
    {
    }

    // Starts a new piece once the one at hand is full.
    void Cut()
    {
        if (Out().size() < kPieceSize)
            return;
        m_pieces.emplace_back();
        Out().reserve(kPieceSize + kPieceSize / 8);
    }

    // The piece being written.
    std::string& Out() { return m_pieces.back(); }

    void Link(const linktree::Link& link)
    {
        Out() += "<li class=\"l\"";
        if (!link.tags().empty()) {
            Out() += " data-tags=\"";
            AppendEscaped(Out(), link.tags());
            Out() += '"';
        }
        Out() += "><a href=\"";
        AppendEscaped(Out(), link.url);
        Out() += '"';
        if (!m_settings.target.empty()) {
            Out() += " target=\"";
            AppendEscaped(Out(), m_settings.target);
            Out() += '"';
        }
        Out() += '>';
        const std::string icon = m_settings.icon ? m_settings.icon(link) : std::string();
        if (icon.empty()) {
            Out() += "<span class=\"i0\"></span>";
        } else {
            Out() += "<img class=\"i\" alt=\"\" src=\"";
            AppendEscaped(Out(), icon);
            Out() += "\">";
        }
        // A bookmark without a title is shown by its address, as browsers show it.
        AppendEscaped(Out(), link.title.empty() ? link.url : link.title);
        Out() += "</a>";
        if (!link.description().empty()) {
            Out() += "<p class=\"d\">";
            AppendEscaped(Out(), link.description());
            Out() += "</p>";
        }
        if (!link.tags().empty()) {
            Out() += "<p class=\"t\">";
            AppendEscaped(Out(), link.tags());
            Out() += "</p>";
        }
        Out() += "</li>\n";
    }

    void Separator() { Out() += "<li class=\"s\" role=\"separator\"><hr></li>\n"; }

    void OpenFolder(const linktree::Folder& folder, bool open)
    {
        Out() += open ? "<li><details open><summary>" : "<li><details><summary>";
        AppendEscaped(Out(), folder.name());
        Out() += "<span class=\"n\">";
        Out() += std::to_string(CountLinks(folder));
        Out() += "</span></summary>";
        if (!folder.description().empty()) {
            Out() += "<p class=\"d\">";
            AppendEscaped(Out(), folder.description());
            Out() += "</p>";
        }
        Out() += "\n<ul>\n";
    }

    void CloseFolder() { Out() += "</ul>\n</details></li>\n"; }

private:
    std::vector<std::string>& m_pieces;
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

std::vector<std::string> MakeModernPage(const linktree::Folder& root, const ModernPageSettings& settings)
{
    std::vector<std::string> pieces(1);
    std::string& page = pieces.back();
    page.reserve(kPieceSize + kPieceSize / 8);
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
    Writer writer(pieces, settings);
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
        writer.Cut();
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
    std::string& end = writer.Out();
    end += "</ul>\n</main>\n<script>\n";
    end += kScript;
    end += "</script>\n</body>\n</html>\n";
    return pieces;
}

} // namespace pages
