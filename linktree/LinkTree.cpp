/*
 * Builds a folder tree and takes it apart again. A folder keeps its links and sub-folders in two
 * vectors, and a third, m_items, records the source's order as a kind plus an index into one of
 * them. Whatever adds to a folder must therefore extend m_items in step, and indexes stay valid
 * because entries are only appended. Destruction and counting use a stack of their own in place of
 * recursion.
 */
#include "linktree/LinkTree.h"

namespace linktree {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

} // namespace

std::string_view TrimBlanks(std::string_view s)
{
    // The emptiness test comes first, since front() needs a character; a text of blanks only ends
    // up empty.
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

const std::string& Link::Detail(std::string LinkDetails::*field) const
{
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string none;
    return details ? (*details).*field : none;
}

Folder::Folder(const NewFolder& folder)
    : m_name(folder.name),
      m_role(folder.role),
      m_added(folder.added),
      m_modified(folder.modified),
      m_description(folder.description),
      m_fileName(folder.fileName),
      m_path(folder.path)
{
}

Folder& Folder::AddFolder(const NewFolder& folder)
{
    // The size before the push is the new folder's index: with two sub-folders present, it is 2.
    m_items.push_back({Item::Kind::Folder, m_folders.size()});
    m_folders.push_back(std::make_unique<Folder>(folder));
    return *m_folders.back();
}

Folder& Folder::AddFolder(Folder&& folder)
{
    m_items.push_back({Item::Kind::Folder, m_folders.size()});
    m_folders.push_back(std::make_unique<Folder>(std::move(folder)));
    return *m_folders.back();
}

void Folder::SetLinkIcon(std::size_t index, std::string icon)
{
    Link& link = m_links.at(index);
    // The details are const once attached, so they are copied, changed and replaced whole; the
    // other fields survive.
    LinkDetails details = link.details ? *link.details : LinkDetails{};
    details.iconData = std::move(icon);
    link.details = std::make_unique<const LinkDetails>(std::move(details));
}

Folder& Folder::AddTree(const NewFolder& folder, Folder&& contents)
{
    Folder& added = AddFolder(folder);
    // The three vectors move together: the moved items index the moved links and folders, which
    // fits only because `added` is still empty.
    added.m_links = std::move(contents.m_links);
    added.m_folders = std::move(contents.m_folders);
    added.m_items = std::move(contents.m_items);
    return added;
}

void Folder::AddLink(const NewLink& link)
{
    const std::string_view url = TrimBlanks(link.url);
    if (url.empty() && link.fileName.empty())
        return;
    // Made whole before it is added: a link that memory ran out for is none.
    Link added;
    added.title = link.title;
    added.url = url;
    added.added = link.added;
    added.modified = link.modified;
    added.fileName = link.fileName;
    added.listedRegularFile = link.listedRegularFile;
    if (!link.description.empty() || !link.tags.empty() || !link.keyword.empty() || !link.icon.empty()
        || !link.charset.empty() || !link.iconData.empty())
        added.details = std::make_unique<const LinkDetails>(
            LinkDetails{std::string(link.description), std::string(link.tags), std::string(link.keyword),
                        std::string(link.icon), std::string(link.charset), std::string(link.iconData)});
    m_links.push_back(std::move(added));
    try {
        // The link is already in, so its index is the size less one; if this push throws, the link
        // is taken out again to keep both vectors in step.
        m_items.push_back({Item::Kind::Link, m_links.size() - 1});
    } catch (...) {
        m_links.pop_back();
        throw;
    }
}

void Folder::AddSeparator()
{
    m_items.push_back({Item::Kind::Separator, 0});
}

Folder::~Folder()
{
    // Each folder's children move to this list before it is destroyed, so its own destructor finds
    // none and the call depth stays constant however deep the tree is.
    std::vector<std::unique_ptr<Folder>> pending = std::move(m_folders);
    while (!pending.empty()) {
        const std::unique_ptr<Folder> folder = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<Folder>& sub : folder->m_folders)
            pending.push_back(std::move(sub));
        folder->m_folders.clear();
    }
}

std::size_t Folder::LinkCount() const
{
    std::size_t count = 0;
    std::vector<const Folder*> pending{this};
    while (!pending.empty()) {
        const Folder* folder = pending.back();
        pending.pop_back();
        count += folder->m_links.size();
        for (const std::unique_ptr<Folder>& sub : folder->m_folders)
            pending.push_back(sub.get());
    }
    return count;
}

} // namespace linktree
