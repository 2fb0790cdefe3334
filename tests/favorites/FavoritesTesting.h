// Helpers shared by the tests of the Favorites scan, the list order and the
// entry decoding.
#pragma once

#include "favorites/ScanFolder.h"
#include "pages/PageNames.h"
#include "pages/ScanList.h"
#include "platform/ShiftJis.h"
#include "platform/FileAttributes.h"
#include "support/Environment.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace favorites_testing {

// The text of an Internet shortcut file that points at `url`.
inline std::string Shortcut(const std::string& url)
{
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

// A scan list with the order it is made in.
struct OrderedList : pages::ScanList {
    explicit OrderedList(Order o = Order::Sorted) : order(o) {}
    Order order;
};

// Walks `root` into the tree of `list` and puts its entries in its order,
// as a run does.
inline errors::Error ScanFolder(const std::string& root, OrderedList& list,
                                const std::function<bool()>& stopping = {},
                                const std::function<void(const errors::Error&)>& passedOver = {},
                                bool withFolders = false)
{
    static_cast<pages::ScanList&>(list) = pages::ScanList();
    const errors::Error e = favorites::ScanFolder(root, list.tree(), stopping, passedOver);
    pages::ListOrder(list, list.order, false, withFolders);
    return e;
}

// The texts of a scan list's entries, in list order, as the shortcut files
// of its tree have them or would have them: "folder path/ file name" after
// the text of the tree's path (`rootText`, when given, instead), a folder as
// "folder path/".
inline std::vector<std::string> Texts(const pages::ScanList& list,
                                      const std::optional<std::string>& rootText = std::nullopt)
{
    const std::string root = rootText ? *rootText : sjis::FromFileName(list.tree().path());
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const pages::ScanEntry& entry = list.At(i);
        std::string text = root;
        pages::FolderPath path;
        pages::LevelsOf(entry.folder, path);
        // The names as the list box holds them: the pages' text unescaped.
        for (const AnsiString& level : path.levels)
            text += "/" + pages::UnescapeMarkup(level);
        text += entry.link ? "/ " + pages::UnescapeMarkup(pages::PageFileName(*entry.link)) : "/";
        texts.push_back(text);
    }
    return texts;
}

// The path of an entry's file, or of a folder entry's folder.
inline std::string FsPath(const pages::ScanEntry& entry)
{
    return entry.link ? entry.owner->path() + "/" + entry.link->fileName : entry.owner->path();
}

// A list of shortcut files given by their texts ("R/Tools/ a.url": the
// folder path of Shift-JIS names below the root "R", "/ " and the file
// name), each folder made when its first file comes, in order.
// `root`, when given, is the text the root's path is, which may hold "/".
inline void ListOf(OrderedList& list, const std::vector<std::string>& texts, const std::string& root = "")
{
    static_cast<pages::ScanList&>(list) = pages::ScanList();
    for (const std::string& text : texts) {
        const std::size_t separator = ansi::RFindChar(text, "/ ");
        std::string_view folders = std::string_view(text).substr(0, separator);
        const std::size_t rootEnd = !root.empty() ? (folders.size() > root.size() ? root.size() : std::string_view::npos)
                                                  : ansi::FindChar(folders, "/");
        if (list.tree().path().empty())
            list.tree() = linktree::Folder({.path = folders.substr(0, std::min(rootEnd, folders.size()))});
        linktree::Folder* folder = &list.tree();
        folders.remove_prefix(rootEnd == std::string_view::npos ? folders.size() : rootEnd + 1);
        while (!folders.empty()) {
            const std::size_t slash = ansi::FindChar(folders, "/");
            const std::string_view name = folders.substr(0, slash);
            linktree::Folder* next = nullptr;
            for (const auto& sub : folder->folders())
                if (sub->fileName() == name)
                    next = sub.get();
            folder = next ? next
                          : &folder->AddFolder({.name = sjis::ToUtf8(name),
                                                .fileName = name,
                                                .path = folder->path() + "/" + std::string(name)});
            folders.remove_prefix(slash == std::string_view::npos ? folders.size() : slash + 1);
        }
        folder->AddLink({.title = text, .fileName = std::string_view(text).substr(separator + 2)});
    }
    pages::ListOrder(list, list.order, false, false);
}

using testing_support::ScopedEnv;

// The user's collation for one test: `locale` as LC_ALL.
class ScopedCollation {
public:
    explicit ScopedCollation(const std::string& locale) : m_all("LC_ALL", locale) {}

private:
    ScopedEnv m_all;
};

// Gives chosen paths chosen attributes; every other path keeps the system's.
class ScopedAttributes {
public:
    ScopedAttributes() { m_previous = fileattr::SetAttributeReader(&Read); }
    ~ScopedAttributes()
    {
        fileattr::SetAttributeReader(m_previous);
        Answers().clear();
    }
    ScopedAttributes(const ScopedAttributes&) = delete;
    ScopedAttributes& operator=(const ScopedAttributes&) = delete;

    void Set(const std::string& path, std::uint32_t attrs) { Answers()[path] = attrs; }

private:
    static std::map<std::string, std::uint32_t>& Answers()
    {
        static std::map<std::string, std::uint32_t> answers;
        return answers;
    }
    static std::uint32_t Read(const std::string& path)
    {
        const auto it = Answers().find(path);
        return it != Answers().end() ? it->second : fileattr::SystemAttributes(path);
    }

    fileattr::AttributeReader m_previous = nullptr;
};

} // namespace favorites_testing
