/*
 * Turns a folder tree into the text of a bookmark file and writes that to disk. Export settles the
 * format, has the whole text built in memory and hands it to atomicfile::Replace only once the
 * link count and the kind of target have been checked. For the Netscape format ExportText walks
 * the tree with a stack of its own, while the helpers append to the one output string. The depth
 * passed along affects indentation alone; the nesting itself comes from the <DL> tags, which are
 * opened and closed in different places.
 */
#include "bookmarks/BookmarkExport.h"

#include "bookmarks/XbelFile.h"
#include "platform/AtomicFile.h"

#include <strings.h>

#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace bookmarks {
namespace {

constexpr std::string_view kHead =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
    "<TITLE>Bookmarks</TITLE>\n"
    "<H1>Bookmarks</H1>\n"
    "<DL><p>\n";

// A UTF-8 text escaped for HTML text and attribute values.
void AppendEscaped(std::string& out, std::string_view utf8)
{
    // One pass over the source, so the "&" of a replacement is not escaped again: "a<b&c" becomes
    // "a&lt;b&amp;c". The bytes of a multi-byte UTF-8 character are all 0x80 or above and match no
    // case, so they pass through whole.
    for (const char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

void Indent(std::string& out, std::size_t depth)
{
    // Depth 0 is an item directly in the root and gets four blanks, since it already sits inside
    // the <DL> that kHead opens.
    out.append(4 * (depth + 1), ' ');
}

void AppendTime(std::string& out, std::string_view attribute, const Time& time)
{
    // An unknown time leaves the attribute out altogether, unlike a time before 1970.
    if (!time)
        return;
    out += ' ';
    out += attribute;
    out += "=\"";
    // A time before 1970 is written as 0, which browsers read as no date.
    out += std::to_string(std::max<std::int64_t>(*time, 0));
    out += '"';
}

void AppendDescription(std::string& out, std::size_t depth, std::string_view description)
{
    if (description.empty())
        return;
    Indent(out, depth);
    out += "<DD>";
    AppendEscaped(out, description);
    out += '\n';
}

// ` NAME="value"`, unless the value is empty.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    if (value.empty())
        return;
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value);
    out += '"';
}

void AppendLink(std::string& out, std::size_t depth, const Link& link)
{
    Indent(out, depth);
    out += "<DT><A HREF=\"";
    AppendEscaped(out, link.url);
    out += '"';
    AppendTime(out, "ADD_DATE", link.added);
    AppendTime(out, "LAST_MODIFIED", link.modified);
    // What a browser keeps beside the address, in the order and under the
    // names Firefox's export gives them: the icon's address, the icon
    // itself as a data: image, the keyword, the page's character set, the
    // tags.
    AppendAttribute(out, "ICON_URI", link.icon());
    // Anything but a data: image is left out here; the title and the other attributes do not
    // depend on it.
    if (link.iconData().starts_with("data:image/")) {
        out += " ICON=\"";
        AppendEscaped(out, link.iconData());
        out += '"';
    }
    AppendAttribute(out, "SHORTCUTURL", link.keyword());
    AppendAttribute(out, "LAST_CHARSET", link.charset());
    AppendAttribute(out, "TAGS", link.tags());
    out += '>';
    AppendEscaped(out, link.title);
    out += "</A>\n";
    AppendDescription(out, depth, link.description());
}

// Leaves its <DL> open: ExportText writes the matching end once the folder's items are used up.
void OpenFolder(std::string& out, std::size_t depth, const Folder& folder)
{
    Indent(out, depth);
    out += "<DT><H3";
    AppendTime(out, "ADD_DATE", folder.added());
    AppendTime(out, "LAST_MODIFIED", folder.modified());
    if (folder.role() == Role::Toolbar)
        out += " PERSONAL_TOOLBAR_FOLDER=\"true\"";
    else if (folder.role() == Role::Unfiled)
        out += " UNFILED_BOOKMARKS_FOLDER=\"true\"";
    out += '>';
    AppendEscaped(out, folder.name());
    out += "</H3>\n";
    AppendDescription(out, depth, folder.description());
    Indent(out, depth);
    out += "<DL><p>\n";
}

} // namespace

std::string ExportText(const Folder& tree, std::size_t& links)
{
    std::string out(kHead);
    // Reset first, so that a count left over from the caller cannot pass for links written here.
    links = 0;
    // Depth first without recursion: the open folders, each with the next of
    // its items.
    struct Open {
        const Folder* folder;
        std::size_t next;
    };
    std::vector<Open> open{{&tree, 0}};
    while (!open.empty()) {
        Open& top = open.back();
        const std::size_t depth = open.size() - 1;
        if (top.next == top.folder->items().size()) {
            open.pop_back();
            if (!open.empty()) {
                // The folder being closed was opened from one level up, so its end tag is indented
                // with that depth. The root writes none here; the <DL> of kHead is closed after
                // the loop.
                Indent(out, depth - 1);
                out += "</DL><p>\n";
            }
            continue;
        }
        // The item is copied and `next` moved on before anything is pushed: the push may
        // reallocate the stack and leave `top` dangling, and the walk must resume after this
        // sub-folder.
        const Folder::Item item = top.folder->items()[top.next++];
        switch (item.kind) {
        case Folder::Item::Kind::Link:
            AppendLink(out, depth, top.folder->links()[item.index]);
            ++links;
            break;
        case Folder::Item::Kind::Separator:
            Indent(out, depth);
            out += "<HR>\n";
            break;
        case Folder::Item::Kind::Folder: {
            const Folder& sub = *top.folder->folders()[item.index];
            if (sub.role() == Role::Mobile && sub.items().empty())
                break;
            OpenFolder(out, depth, sub);
            open.push_back({&sub, 0});
            break;
        }
        }
    }
    out += "</DL><p>\n";
    return out;
}

errors::Error Export(const Folder& tree, const std::string& path, ExportFormat format)
{
    if (format == ExportFormat::ByName) {
        const std::size_t dot = path.rfind('.');
        // Only the text from the last dot counts: "a.XBEL" gives XBEL, "a.xbel.html" and a name
        // without a dot give Netscape.
        format = dot != std::string::npos && ::strcasecmp(path.c_str() + dot, ".xbel") == 0 ? ExportFormat::Xbel
                                                                                               : ExportFormat::Netscape;
    }
    std::size_t links = 0;
    const std::string text = format == ExportFormat::Xbel ? XbelText(tree, links) : ExportText(tree, links);
    // A tree of nothing but folders and separators also ends here, with an existing file at `path`
    // untouched.
    if (links == 0)
        return errors::Fail(errors::Kind::NoLinks, 0, path);
    // A FIFO or a device is no file to replace; it is told as such, before
    // anything is opened.
    struct stat target {};
    // A failed stat, as for a file that does not exist yet, is no obstacle, and a folder is let
    // through too; what becomes of either is for Replace to report.
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
        return errors::Fail(errors::Kind::NotARegularFile, 0, path);
    return atomicfile::Replace(path, text);
}

} // namespace bookmarks
