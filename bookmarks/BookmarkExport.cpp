#include "bookmarks/BookmarkExport.h"

#include "favorites/ShortcutEntry.h"
#include "platform/AtomicFile.h"
#include "platform/ShiftJis.h"

#include <sys/stat.h>

#include <algorithm>

#include <optional>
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
void AppendEscapedUtf8(std::string& out, std::string_view utf8)
{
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

// A Shift-JIS text as UTF-8, escaped for HTML text and attribute values.
void AppendEscaped(std::string& out, std::string_view ansi)
{
    AppendEscapedUtf8(out, sjis::ToUtf8(ansi));
}

void Indent(std::string& out, std::size_t depth)
{
    out.append(4 * (depth + 1), ' ');
}

std::optional<std::int64_t> Added(const favorites::ScanEntry& entry)
{
    if (entry.given)
        return entry.given->added;
    struct stat st {};
    if (!entry.fsPath.empty() && ::stat(entry.fsPath.c_str(), &st) == 0)
        return static_cast<std::int64_t>(st.st_mtime);
    return std::nullopt;
}

} // namespace

std::string ExportText(const favorites::ScanList& list, std::size_t rootLength, std::size_t& links)
{
    std::string out(kHead);
    links = 0;
    std::vector<AnsiString> open; // the folders whose <DL> is open, top-level first
    favorites::TShortcutEntry decoded;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const favorites::ScanEntry& entry = list.At(i);
        favorites::DecodeEntry(entry, rootLength, decoded);
        if (decoded.strURL.empty())
            continue;
        const std::vector<AnsiString>& levels = decoded.folder.levels;
        std::size_t common = 0;
        while (common < open.size() && common < levels.size() && open[common] == levels[common])
            ++common;
        while (open.size() > common) {
            open.pop_back();
            Indent(out, open.size());
            out += "</DL><p>\n";
        }
        while (open.size() < levels.size()) {
            Indent(out, open.size());
            out += "<DT><H3>";
            AppendEscaped(out, levels[open.size()]);
            out += "</H3>\n";
            Indent(out, open.size());
            out += "<DL><p>\n";
            open.push_back(levels[open.size()]);
        }
        Indent(out, open.size());
        out += "<DT><A HREF=\"";
        AppendEscaped(out, decoded.strURL);
        out += '"';
        if (const std::optional<std::int64_t> added = Added(entry)) {
            out += " ADD_DATE=\"";
            // A time before 1970 is written as 0, which browsers read as no date.
            out += std::to_string(std::max<std::int64_t>(*added, 0));
            out += '"';
        }
        out += '>';
        // The whole title when the source gives it; a page cuts it at 255 bytes.
        if (entry.given)
            AppendEscapedUtf8(out, entry.given->utf8Title);
        else
            AppendEscaped(out, decoded.strTITLE);
        out += "</A>\n";
        ++links;
    }
    while (!open.empty()) {
        open.pop_back();
        Indent(out, open.size());
        out += "</DL><p>\n";
    }
    out += "</DL><p>\n";
    return out;
}

errors::Error Export(const favorites::ScanList& list, std::size_t rootLength, const std::string& path)
{
    std::size_t links = 0;
    const std::string text = ExportText(list, rootLength, links);
    if (links == 0)
        return errors::Fail(errors::Kind::NoLinks, 0, path);
    // A FIFO or a device is no file to replace; it is told as such, before
    // anything is opened.
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
        return errors::Fail(errors::Kind::NotARegularFile, 0, path);
    return atomicfile::Replace(path, text);
}

} // namespace bookmarks
