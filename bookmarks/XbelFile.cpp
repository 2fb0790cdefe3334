#include "bookmarks/XbelFile.h"

#include <libxml/xmlreader.h>

#include <charconv>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

namespace bookmarks {
namespace {

constexpr std::string_view kDocumentType =
    "<!DOCTYPE xbel PUBLIC \"+//IDN python.org//DTD XML Bookmark Exchange Language 1.0//EN//XML\" "
    "\"http://www.python.org/topics/xml/dtds/xbel-1.0.dtd\" [\n"
    "<!ATTLIST folder toolbar (yes|no) #IMPLIED unfiled (yes|no) #IMPLIED mobile (yes|no) #IMPLIED "
    "modified CDATA #IMPLIED>\n"
    "]>\n";

std::string_view Text(const xmlChar* s)
{
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

struct XmlFree {
    void operator()(xmlChar* s) const { xmlFree(s); }
};
using XmlString = std::unique_ptr<xmlChar, XmlFree>;

struct ReaderFree {
    void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

std::string Attribute(xmlTextReaderPtr reader, const char* name)
{
    const XmlString value(xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name)));
    return std::string(Text(value.get()));
}

// A date as XBEL files give it: a time of ISO 8601 ("2026-12-17T14:26:19Z",
// with a fraction or an offset), or a count since 1970 in seconds,
// milliseconds or microseconds, as other writers give it.
Time DateOf(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::int64_t count = 0;
    if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        error == std::errc() && end == text.data() + text.size()) {
        while (count > 100'000'000'000LL)
            count /= 1000;
        return count;
    }
    std::tm tm{};
    const std::string s(text);
    const char* rest = ::strptime(s.c_str(), "%Y-%m-%dT%H:%M:%S", &tm);
    if (!rest)
        return std::nullopt;
    std::int64_t seconds = ::timegm(&tm);
    if (*rest == '.')
        for (++rest; *rest >= '0' && *rest <= '9'; ++rest) {
        }
    if ((*rest == '+' || *rest == '-') && std::strlen(rest) >= 6) {
        const int hours = (rest[1] - '0') * 10 + (rest[2] - '0');
        const int minutes = (rest[4] - '0') * 10 + (rest[5] - '0');
        const int offset = (hours * 60 + minutes) * 60;
        seconds += *rest == '+' ? -offset : offset;
    }
    return seconds;
}

bool Yes(xmlTextReaderPtr reader, const char* name)
{
    return Attribute(reader, name) == "yes";
}

// A folder whose title, description and marks are being read: it is added
// to its parent once they are known, when its first item or its end comes.
struct OpenFolder {
    Folder* folder = nullptr; // null until added
    std::string name;
    std::string description;
    Role role = Role::None;
    Time added;
    Time modified;
};

// A bookmark whose title and description are being read.
struct OpenLink {
    std::string url;
    std::string title;
    std::string description;
    Time added;
    Time modified;
};

class Builder {
public:
    explicit Builder(Folder& root) { m_open.push_back({&root, {}, {}, Role::None, {}, {}}); }

    Folder& Current()
    {
        OpenFolder& top = m_open.back();
        if (!top.folder) {
            Folder& parent = *m_open[m_open.size() - 2].folder;
            top.folder = &parent.AddFolder({top.name, top.role, top.added, top.modified, top.description});
        }
        return *top.folder;
    }

    void StartFolder(xmlTextReaderPtr reader)
    {
        Current();
        Role role = Role::None;
        if (Yes(reader, "toolbar"))
            role = Role::Toolbar;
        else if (Yes(reader, "unfiled"))
            role = Role::Unfiled;
        else if (Yes(reader, "mobile"))
            role = Role::Mobile;
        m_open.push_back({nullptr, {}, {}, role, DateOf(Attribute(reader, "added")),
                          DateOf(Attribute(reader, "modified"))});
    }

    void EndFolder()
    {
        Current();
        m_open.pop_back();
    }

    void StartLink(xmlTextReaderPtr reader)
    {
        Current();
        m_link = OpenLink{Attribute(reader, "href"), {}, {}, DateOf(Attribute(reader, "added")),
                          DateOf(Attribute(reader, "modified"))};
    }

    void EndLink()
    {
        if (!m_link)
            return;
        Current().AddLink({m_link->title, m_link->url, m_link->added, m_link->modified, m_link->description});
        m_link.reset();
    }

    void Separator() { Current().AddSeparator(); }

    // The text of a <title> or <desc>: of the bookmark being read, else of
    // the folder being read while it has no item yet; the document's own
    // title and description are passed over.
    void Title(std::string text)
    {
        if (m_link)
            m_link->title = std::move(text);
        else if (m_open.size() > 1 && !m_open.back().folder)
            m_open.back().name = std::move(text);
    }
    void Description(std::string text)
    {
        if (m_link)
            m_link->description = std::move(text);
        else if (m_open.size() > 1 && !m_open.back().folder)
            m_open.back().description = std::move(text);
    }

private:
    std::vector<OpenFolder> m_open;
    std::optional<OpenLink> m_link;
};

// What the parser says of an error, for the message.
void Collect(void* arg, const char* message, xmlParserSeverities severity, xmlTextReaderLocatorPtr locator)
{
    auto* said = static_cast<std::string*>(arg);
    if (severity != XML_PARSER_SEVERITY_ERROR && severity != XML_PARSER_SEVERITY_VALIDITY_ERROR)
        return;
    if (!said->empty())
        return;
    *said = "line " + std::to_string(xmlTextReaderLocatorLineNumber(locator)) + ": " + (message ? message : "");
    while (!said->empty() && (said->back() == '\n' || said->back() == ' '))
        said->pop_back();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The bytes past a byte order mark, blanks, the XML declaration, comments,
// processing instructions and the document type, where the root element
// begins.
std::string_view RootElement(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    for (;;) {
        while (!bytes.empty() && IsBlank(bytes.front()))
            bytes.remove_prefix(1);
        std::string_view end;
        if (bytes.substr(0, 2) == "<?")
            end = "?>";
        else if (bytes.substr(0, 4) == "<!--")
            end = "-->";
        else if (bytes.substr(0, 9) == "<!DOCTYPE") {
            // An internal subset ends with "]>", a document type without one at ">".
            const std::size_t bracket = bytes.find('[');
            const std::size_t close = bytes.find('>');
            end = bracket != std::string_view::npos && bracket < close ? "]>" : ">";
        } else
            return bytes;
        const std::size_t at = bytes.find(end);
        if (at == std::string_view::npos)
            return {};
        bytes.remove_prefix(at + end.size());
    }
}

void AppendEscaped(std::string& out, std::string_view utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // XML 1.0 cannot carry the C0 controls other than tab, CR and LF.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
                break;
            out += c;
        }
    }
}

void AppendDate(std::string& out, const char* attribute, const Time& time)
{
    if (!time)
        return;
    const std::time_t t = static_cast<std::time_t>(*time);
    std::tm tm{};
    if (!::gmtime_r(&t, &tm))
        return;
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm) == 0)
        return;
    out += ' ';
    out += attribute;
    out += "=\"";
    out += text;
    out += '"';
}

void AppendElement(std::string& out, std::size_t depth, const char* name, std::string_view text)
{
    out.append(2 * depth, ' ');
    out += '<';
    out += name;
    out += '>';
    AppendEscaped(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

} // namespace

bool IsXbel(std::string_view bytes)
{
    const std::string_view root = RootElement(bytes);
    return root.substr(0, 5) == "<xbel" && root.size() > 5
           && (IsBlank(root[5]) || root[5] == '>' || root[5] == '/');
}

errors::Error ReadXbel(std::string_view bytes, Folder& tree)
{
    // No entity is substituted, no document type loaded, nothing fetched.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
    std::unique_ptr<xmlTextReader, ReaderFree> reader(
        xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options));
    if (!reader)
        return errors::Fail(errors::Kind::OutOfMemory);
    std::string said;
    xmlTextReaderSetErrorHandler(reader.get(), Collect, &said);

    Folder parsed;
    Builder builder(parsed);
    bool root = false;
    // The text of the <title> or <desc> being read, and which of them it is.
    std::optional<std::string> text;
    bool title = false;
    int result;
    while ((result = xmlTextReaderRead(reader.get())) == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        const std::string_view name = Text(xmlTextReaderConstLocalName(reader.get()));
        if (type == XML_READER_TYPE_ELEMENT) {
            const bool empty = xmlTextReaderIsEmptyElement(reader.get()) == 1;
            if (!root) {
                if (name != "xbel")
                    return errors::Fail(errors::Kind::NotBookmarks, 0, {}, "the root element is not <xbel>");
                root = true;
            } else if (name == "folder") {
                builder.StartFolder(reader.get());
                if (empty)
                    builder.EndFolder();
            } else if (name == "bookmark") {
                builder.StartLink(reader.get());
                if (empty)
                    builder.EndLink();
            } else if (name == "separator") {
                builder.Separator();
            } else if ((name == "title" || name == "desc") && !text) {
                text.emplace();
                title = name == "title";
                if (empty) {
                    title ? builder.Title(std::move(*text)) : builder.Description(std::move(*text));
                    text.reset();
                }
            }
        } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA
                   || type == XML_READER_TYPE_WHITESPACE || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
            if (text)
                *text += Text(xmlTextReaderConstValue(reader.get()));
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            if (text && name == (title ? "title" : "desc")) {
                title ? builder.Title(std::move(*text)) : builder.Description(std::move(*text));
                text.reset();
            } else if (name == "folder") {
                builder.EndFolder();
            } else if (name == "bookmark") {
                builder.EndLink();
            }
        }
    }
    if (result != 0 || !root)
        return errors::Fail(errors::Kind::NotBookmarks, 0, {}, said.empty() ? "not well-formed XML" : said);
    tree = std::move(parsed);
    return {};
}

std::string XbelText(const Folder& tree, std::size_t& links)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += kDocumentType;
    out += "<xbel version=\"1.0\">\n";
    links = 0;
    struct Open {
        const Folder* folder;
        std::size_t next;
    };
    std::vector<Open> open{{&tree, 0}};
    while (!open.empty()) {
        Open& top = open.back();
        const std::size_t depth = open.size();
        if (top.next == top.folder->items().size()) {
            open.pop_back();
            if (!open.empty()) {
                out.append(2 * (depth - 1), ' ');
                out += "</folder>\n";
            }
            continue;
        }
        const Folder::Item item = top.folder->items()[top.next++];
        switch (item.kind) {
        case Folder::Item::Kind::Link: {
            const Link& link = top.folder->links()[item.index];
            out.append(2 * depth, ' ');
            out += "<bookmark href=\"";
            AppendEscaped(out, link.url);
            out += '"';
            AppendDate(out, "added", link.added);
            AppendDate(out, "modified", link.modified);
            out += ">\n";
            AppendElement(out, depth + 1, "title", link.title);
            if (!link.description().empty())
                AppendElement(out, depth + 1, "desc", link.description());
            out.append(2 * depth, ' ');
            out += "</bookmark>\n";
            ++links;
            break;
        }
        case Folder::Item::Kind::Separator:
            out.append(2 * depth, ' ');
            out += "<separator/>\n";
            break;
        case Folder::Item::Kind::Folder: {
            const Folder& sub = *top.folder->folders()[item.index];
            out.append(2 * depth, ' ');
            out += "<folder";
            AppendDate(out, "added", sub.added());
            AppendDate(out, "modified", sub.modified());
            if (sub.role() == Role::Toolbar)
                out += " toolbar=\"yes\"";
            else if (sub.role() == Role::Unfiled)
                out += " unfiled=\"yes\"";
            else if (sub.role() == Role::Mobile)
                out += " mobile=\"yes\"";
            out += ">\n";
            AppendElement(out, depth + 1, "title", sub.name());
            if (!sub.description().empty())
                AppendElement(out, depth + 1, "desc", sub.description());
            open.push_back({&sub, 0});
            break;
        }
        }
    }
    out += "</xbel>\n";
    return out;
}

} // namespace bookmarks
