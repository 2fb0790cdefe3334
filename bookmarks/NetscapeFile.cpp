#include "bookmarks/NetscapeFile.h"

#include "platform/ShiftJis.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace bookmarks {
namespace {

constexpr std::string_view kDocumentType = "NETSCAPE-Bookmark-file-1";

std::string_view Text(const xmlChar* s)
{
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// A line break at an end of a title or folder name, with the blanks around
// it, comes from the layout of the file (a tag left open before the next
// line) and is removed. Other blanks are the name's own: a folder named with
// a leading space, as Favorites folders are to come first, keeps it.
std::string_view WithoutLayout(std::string_view s)
{
    std::size_t start = 0;
    bool lineBreak = false;
    for (; start < s.size() && IsBlank(s[start]); ++start)
        lineBreak = lineBreak || s[start] == '\n' || s[start] == '\r';
    if (lineBreak)
        s.remove_prefix(start);
    std::size_t end = s.size();
    lineBreak = false;
    for (; end > 0 && IsBlank(s[end - 1]); --end)
        lineBreak = lineBreak || s[end - 1] == '\n' || s[end - 1] == '\r';
    if (lineBreak)
        s = s.substr(0, end);
    return s;
}

std::optional<std::int64_t> Seconds(std::string_view digits)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0)
        return std::nullopt;
    return value;
}

// The parser's events, in document order, build the tree: an <H3> names the
// folder that the next <DL> opens, the end of that <DL> closes it again, and
// an <A> in between is a bookmark of the innermost open folder. Where the
// parser puts the <DL> (inside its <DT> or beside it) does not matter.
class Builder {
public:
    Folder root;
    bool isBookmarkFile = false;

    Builder() { m_open.push_back(&root); }

    void DocumentType(std::string_view name) { isBookmarkFile = EqualNoCase(name, kDocumentType); }

    void Start(std::string_view tag, const xmlChar** attributes)
    {
        if (tag == "dl") {
            m_open.push_back(m_folderName ? &m_open.back()->Sub(*m_folderName) : m_open.back());
            m_folderName.reset();
        } else if (tag == "h3") {
            m_capture = Capture::FolderName;
            m_text.clear();
        } else if (tag == "a") {
            // An <A> left open ends at the next one, as in a browser.
            EndLink();
            m_href.reset();
            m_added.reset();
            for (const xmlChar** a = attributes; a && a[0]; a += 2) {
                if (Text(a[0]) == "href")
                    m_href = std::string(Text(a[1]));
                else if (Text(a[0]) == "add_date")
                    m_added = Seconds(Text(a[1]));
            }
            m_capture = Capture::Title;
            m_text.clear();
        }
    }

    void End(std::string_view tag)
    {
        if (tag == "dl") {
            if (m_open.size() > 1)
                m_open.pop_back();
        } else if (tag == "h3" && m_capture == Capture::FolderName) {
            m_folderName = std::string(WithoutLayout(m_text));
            m_capture = Capture::None;
        } else if (tag == "a") {
            EndLink();
        }
    }

    void Characters(const xmlChar* text, int length)
    {
        if (m_capture != Capture::None)
            m_text.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    }

private:
    enum class Capture { None, FolderName, Title };

    void EndLink()
    {
        if (m_capture != Capture::Title)
            return;
        if (m_href)
            m_open.back()->AddLink(WithoutLayout(m_text), *m_href, m_added);
        m_capture = Capture::None;
    }

    std::vector<Folder*> m_open; // the open folders, the root first
    std::optional<std::string> m_folderName;
    Capture m_capture = Capture::None;
    std::string m_text;
    std::optional<std::string> m_href;
    std::optional<std::int64_t> m_added;
};

Builder& Of(void* context)
{
    return *static_cast<Builder*>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

struct ContextFree {
    void operator()(htmlParserCtxtPtr context) const { htmlFreeParserCtxt(context); }
};

} // namespace

std::optional<Folder> ReadNetscape(std::string_view bytes)
{
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    xmlInitParser();
    const std::unique_ptr<htmlParserCtxt, ContextFree> context(
        htmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
    if (!context)
        return std::nullopt;

    Builder builder;
    // Only the events are wanted, no document tree: the handler is replaced
    // whole, and the callbacks find the builder through the context.
    xmlSAXHandler& sax = *context->sax;
    std::memset(&sax, 0, sizeof sax);
    sax.internalSubset = [](void* c, const xmlChar* name, const xmlChar*, const xmlChar*) {
        Of(c).DocumentType(Text(name));
    };
    sax.startElement = [](void* c, const xmlChar* name, const xmlChar** attributes) {
        Of(c).Start(Text(name), attributes);
    };
    sax.endElement = [](void* c, const xmlChar* name) { Of(c).End(Text(name)); };
    sax.characters = [](void* c, const xmlChar* text, int length) { Of(c).Characters(text, length); };
    context->_private = &builder;
    // What every browser writes is UTF-8, whatever its META says or when it
    // has none (where libxml2 would take Latin-1); any other file is read in
    // the encoding that its META names.
    if (sjis::IsValidUtf8(bytes)) {
        xmlSwitchToEncoding(context.get(), xmlFindCharEncodingHandler("UTF-8"));
        xmlFree(const_cast<xmlChar*>(context->input->encoding));
        context->input->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    }
    context->userData = context.get();
    // Browsers leave <DT> open, and libxml2 nests each open <DT> in the one
    // before it: a long folder is deeper than the parser's usual limit.
    htmlCtxtUseOptions(context.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
                                          | HTML_PARSE_NONET | XML_PARSE_HUGE);
    htmlParseDocument(context.get());

    if (!builder.isBookmarkFile)
        return std::nullopt;
    return std::move(builder.root);
}

} // namespace bookmarks
