/*
 * Turns qutebrowser's line-based lists into a folder tree, from either a single text or a profile
 * folder. Split cuts a line into words once from the front and once from the back, because a
 * bookmark line starts with its address and a quickmark line ends with it. A single text has its
 * kind judged first, and one unfitting line rejects it; in a folder the file name sets the kind
 * and unfitting lines are dropped. Both readers fill a local tree and move it into the caller's
 * only on success, so a failed read leaves that tree as it was.
 */
#include "bookmarks/QutebrowserFile.h"

#include "bookmarks/BookmarkFile.h"
#include "platform/FileKind.h"

#include <vector>

namespace bookmarks {
namespace {

// No line feed here, since lines are already cut at it; the carriage return makes files with CRLF
// endings read the same.
constexpr std::string_view kBlanks = " \t\r\f\v";

struct Line {
    std::string_view first; // the first word
    std::string_view rest;  // after it, without the blanks at its ends
    std::string_view last;  // the last word
    std::string_view head;  // before it, without the blanks at its ends
};

std::string_view Trim(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

Line Split(std::string_view line)
{
    line = Trim(line);
    Line split;
    const std::size_t firstEnd = line.find_first_of(kBlanks);
    split.first = line.substr(0, firstEnd);
    split.rest = firstEnd == std::string_view::npos ? std::string_view() : Trim(line.substr(firstEnd));
    const std::size_t lastBegin = line.find_last_of(kBlanks);
    split.last = lastBegin == std::string_view::npos ? line : line.substr(lastBegin + 1);
    split.head = lastBegin == std::string_view::npos ? std::string_view() : Trim(line.substr(0, lastBegin));
    return split;
}

// An address with a scheme: letters, digits, "+", "-", "." after a letter,
// a ":", and something after it.
bool IsAddress(std::string_view word)
{
    // Only the shape is checked, so "localhost:8080" passes too. An empty word has no colon and
    // fails here, before word[0] is read.
    const std::size_t colon = word.find(':');
    if (colon == 0 || colon == std::string_view::npos || colon + 1 == word.size())
        return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(word[0]))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = word[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// The lines of `text` that are not blank.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!Trim(line).empty())
            lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void AddLines(QutebrowserKind kind, const std::vector<std::string_view>& lines, Folder& tree)
{
    // The folder is made even when there are no lines, so a caller that wants no empty one has to
    // check first.
    Folder& into = kind == QutebrowserKind::Quickmarks ? tree.AddFolder({.name = "Quickmarks"}) : tree;
    for (const std::string_view line : lines) {
        const Line split = Split(line);
        if (kind == QutebrowserKind::Bookmarks)
            into.AddLink({.title = split.rest, .url = split.first});
        else
            into.AddLink({.title = split.head, .url = split.last});
    }
}

} // namespace

QutebrowserKind QutebrowserKindOf(std::string_view text)
{
    // Line by line, stopping at the first that is neither kind's: most
    // files asked about are HTML, whose first line tells.
    bool any = false;
    bool bookmarks = true;
    bool quickmarks = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (Trim(line).empty())
            continue;
        any = true;
        const Line split = Split(line);
        bookmarks = bookmarks && IsAddress(split.first);
        // A quickmark needs a name, so a lone address can only be a bookmark.
        quickmarks = quickmarks && !split.head.empty() && IsAddress(split.last);
        if (!bookmarks && !quickmarks)
            return QutebrowserKind::None;
    }
    if (!any)
        return QutebrowserKind::None;
    return bookmarks ? QutebrowserKind::Bookmarks : QutebrowserKind::Quickmarks;
}

errors::Error ReadQutebrowser(std::string_view text, Folder& tree)
{
    const QutebrowserKind kind = QutebrowserKindOf(text);
    if (kind == QutebrowserKind::None)
        return errors::Fail(errors::Kind::NotBookmarks);
    Folder result;
    AddLines(kind, Lines(text), result);
    tree = std::move(result);
    return {};
}

Outcome ReadQutebrowserFolder(const std::string& folder, Folder& tree)
{
    Folder result;
    struct File {
        const char* name;
        QutebrowserKind kind;
    };
    for (const File file : {File{"bookmarks/urls", QutebrowserKind::Bookmarks},
                            File{"quickmarks", QutebrowserKind::Quickmarks}}) {
        const std::string path = files::Join(folder, file.name);
        // A file that is absent is no failure: with neither present the result is an empty tree.
        if (!files::IsRegularFile(path))
            continue;
        // Declared ahead of the lines, which are views into it.
        std::string bytes;
        if (errors::Error e = ReadBytes(path, bytes))
            return e;
        // Lines that are no bookmark of the file's kind are passed over, as
        // qutebrowser passes them over.
        std::vector<std::string_view> lines;
        for (const std::string_view line : Lines(bytes)) {
            const Line split = Split(line);
            if (file.kind == QutebrowserKind::Bookmarks ? IsAddress(split.first)
                                                        : !split.head.empty() && IsAddress(split.last))
                lines.push_back(line);
        }
        if (file.kind == QutebrowserKind::Bookmarks || !lines.empty())
            AddLines(file.kind, lines, result);
    }
    tree = std::move(result);
    return {};
}

} // namespace bookmarks
