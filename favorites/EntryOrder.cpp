#include "favorites/EntryOrder.h"

#include "favorites/EntryText.h"
#include "platform/ShiftJis.h"

#include <algorithm>

namespace favorites {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Where the last piece of a text begins: after its last "/".
std::size_t LastPiece(std::string_view text)
{
    const std::size_t slash = entrytext::RFind(text, "/");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// An empty piece first, then the pieces that begin with a space, then the rest.
int PieceClass(std::string_view piece)
{
    if (piece.empty())
        return 0;
    return piece.front() == ' ' ? 1 : 2;
}

} // namespace

EntryOrder::EntryOrder(const EntryOrder& other)
    : m_folders(other.m_folders),
      m_lastFolder(other.m_lastFolder),
      m_files(other.m_files),
      m_order(other.m_order),
      m_dirty(other.m_dirty)
{
    // The copy looks its own folders up, and opens its own collation when it
    // sorts.
    for (std::uint32_t id = 1; id < m_folders.size(); ++id)
        m_folderIds.emplace(m_folders[id].path, id);
}

EntryOrder& EntryOrder::operator=(const EntryOrder& other)
{
    if (this != &other)
        *this = EntryOrder(other);
    return *this;
}

void EntryOrder::Clear()
{
    m_folderIds.clear();
    m_folders.clear();
    m_lastFolder = 0;
    m_files.clear();
    m_order.clear();
    m_dirty = false;
}

void EntryOrder::Add(std::string_view text)
{
    const std::size_t piece = LastPiece(text);
    const std::size_t folderCount = m_folders.size();
    const auto number = static_cast<std::uint32_t>(m_files.size());
    std::uint32_t extended = kNone; // the one folder that existed before and got a child
    try {
        if (m_folders.empty())
            m_folders.push_back(Folder{std::string(), 0});
        m_files.push_back(File{static_cast<std::uint32_t>(piece)});
        const std::uint32_t folder = FolderFor(text.substr(0, piece), folderCount, &extended);
        m_folders[folder].children.push_back(Child{number, false});
        if (folder < folderCount)
            extended = folder;
        m_lastFolder = folder;
    } catch (...) {
        if (extended != kNone)
            m_folders[extended].children.pop_back();
        while (m_folders.size() > folderCount) {
            m_folderIds.erase(m_folders.back().path);
            m_folders.pop_back();
        }
        if (m_files.size() > number)
            m_files.pop_back();
        throw;
    }
    m_dirty = true;
}

std::uint32_t EntryOrder::FolderFor(std::string_view path, std::size_t existing,
                                    std::uint32_t* extended)
{
    if (path.empty())
        return 0;
    if (m_folders[m_lastFolder].path == path)
        return m_lastFolder;
    if (auto it = m_folderIds.find(path); it != m_folderIds.end())
        return it->second;
    // A new folder; its parent is the path without its own piece.
    const std::size_t piece = LastPiece(path.substr(0, path.size() - 1));
    const std::uint32_t parent = FolderFor(path.substr(0, piece), existing, extended);
    const auto id = static_cast<std::uint32_t>(m_folders.size());
    m_folders.push_back(Folder{std::string(path), static_cast<std::uint32_t>(piece)});
    m_folderIds.emplace(m_folders.back().path, id);
    m_folders[parent].children.push_back(Child{id, true});
    if (parent < existing)
        *extended = parent;
    return id;
}

const std::vector<std::uint32_t>& EntryOrder::Order(
    const std::function<std::string_view(std::uint32_t)>& textOf)
{
    if (!m_dirty)
        return m_order;

    std::vector<std::string_view> texts(m_files.size());
    for (std::uint32_t n = 0; n < texts.size(); ++n)
        texts[n] = textOf(n);

    // The collation is opened again only when the user's locale changed.
    if (!m_collator || m_collator->locale() != CollationLocale())
        m_collator = std::make_unique<Collator>();

    // Each folder's pieces in order; the list is then a walk of the folders.
    for (Folder& folder : m_folders) {
        if (folder.children.size() >= 2)
            SortChildren(texts, folder);
    }

    m_order.clear();
    m_order.reserve(m_files.size());
    std::vector<std::pair<std::uint32_t, std::size_t>> way;
    if (!m_folders.empty())
        way.emplace_back(0, 0);
    while (!way.empty()) {
        auto& [folder, next] = way.back();
        const std::vector<Child>& children = m_folders[folder].children;
        if (next == children.size()) {
            way.pop_back();
            continue;
        }
        const Child child = children[next++];
        if (child.folder)
            way.emplace_back(child.id, 0);
        else
            m_order.push_back(child.id);
    }
    m_dirty = false;
    return m_order;
}

void EntryOrder::SortChildren(const std::vector<std::string_view>& texts, Folder& folder)
{
    struct Item {
        int pieceClass;
        std::string_view piece;
        std::u16string_view utf16;
        Child child;
    };
    std::vector<Item> items;
    items.reserve(folder.children.size());
    std::vector<std::size_t> ends; // where each piece's UTF-16 ends in m_utf16
    ends.reserve(folder.children.size());
    m_utf16.clear();
    for (const Child& child : folder.children) {
        std::string_view piece;
        if (child.folder) {
            const Folder& sub = m_folders[child.id];
            piece = std::string_view(sub.path).substr(sub.piece);
        } else {
            piece = texts[child.id].substr(m_files[child.id].piece);
        }
        sjis::AppendUtf16(piece, m_utf16);
        ends.push_back(m_utf16.size());
        items.push_back(Item{PieceClass(piece), piece, {}, child});
    }
    for (std::size_t i = 0, at = 0; i < items.size(); at = ends[i++])
        items[i].utf16 = std::u16string_view(m_utf16).substr(at, ends[i] - at);
    const Collator& collator = *m_collator;
    const auto before = [&collator, &items](std::uint32_t x, std::uint32_t y) {
        const Item& a = items[x];
        const Item& b = items[y];
        if (a.pieceClass != b.pieceClass)
            return a.pieceClass < b.pieceClass;
        if (const int c = collator.Compare(a.utf16, b.utf16))
            return c < 0;
        if (const int c = a.piece.compare(b.piece))
            return c < 0;
        if (a.child.folder != b.child.folder)
            return b.child.folder;
        return a.child.id < b.child.id;
    };
    // No two items are equal, so every way of sorting gives the one order;
    // the comparisons are what costs, so as few of them as can be: a folder
    // of the usual size by binary insertion, a big one by merging.
    std::vector<std::uint32_t> order(items.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (order.size() <= 64) {
        for (auto it = order.begin() + 1; it < order.end(); ++it) {
            const auto at = std::upper_bound(order.begin(), it, *it, before);
            std::rotate(at, it, it + 1);
        }
    } else {
        std::stable_sort(order.begin(), order.end(), before);
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        folder.children[i] = items[order[i]].child;
}

} // namespace favorites
