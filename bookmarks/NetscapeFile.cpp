#include "bookmarks/NetscapeFile.h"

#include "bookmarks/BookmarkFile.h"
#include "platform/ShiftJis.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cctype>
#include <charconv>
#include <initializer_list>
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

// The C0 controls other than tab, LF and CR, which the HTML parser would
// drop, reach it as noncharacters (U+FDD0 + the control's code, reserved for
// a program's own use, never in a browser's file) and are turned back after
// it: so "ctrl&#1;x", or the control itself as Firefox writes it, reads as
// the other readers read it.
constexpr char32_t kControlStandIn = 0xFDD0;

bool IsKeptControl(unsigned c)
{
    return c >= 1 && c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

void AppendStandIn(std::string& out, unsigned control)
{
    const char32_t c = kControlStandIn + control;
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

// A text read by the parser with its controls back.
std::string Kept(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // U+FDD1 .. U+FDDF is EF B7 91 .. EF B7 9F; U+FDE0 .. U+FDEF is EF B7 A0 .. EF B7 AF.
        if (text[i] == '\xEF' && i + 2 < text.size() && text[i + 1] == '\xB7') {
            const auto last = static_cast<unsigned char>(text[i + 2]);
            const unsigned control = last >= 0x90 && last <= 0xAF ? last - 0x90 : 0;
            if (IsKeptControl(control)) {
                out += static_cast<char>(control);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<std::int64_t> Seconds(std::string_view digits)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0)
        return std::nullopt;
    return value;
}

bool IsTrue(std::string_view value)
{
    return EqualNoCase(value, "true");
}

// The parser's events, in document order, build the tree: an <H3> names the
// folder that the next <DL> opens, the end of that <DL> closes it again, and
// an <A> in between is a bookmark of the innermost open folder, an <HR> a
// separator. A <DD> describes the bookmark or folder just before it: a
// bookmark is added when the next item begins, with its description; a
// folder, whose <DD> stands between its <H3> and its <DL>, when its <DL>
// begins. Where the parser puts the <DL> (inside its <DT> or beside it) does
// not matter.
class Builder {
public:
    Folder root;
    bool isBookmarkFile = false;
    bool tooDeep = false;

    Builder() { m_open.push_back(&root); }

    void DocumentType(std::string_view name) { isBookmarkFile = EqualNoCase(name, kDocumentType); }

    void Start(std::string_view tag, const xmlChar** attributes)
    {
        const bool item = tag == "dl" || tag == "dt" || tag == "h3" || tag == "hr" || tag == "dd" || tag == "a";
        if (item) {
            EndDescription();
            // An <A> left open ends at the next item, as in a browser.
            EndLink();
        }
        if (tag == "dd") {
            if (m_link || m_folder) {
                m_capture = Capture::Description;
                m_text.clear();
            }
            return;
        }
        if (item)
            AddLink();
        if (tag == "dl") {
            // Folders nested too deep are not made; their list stays open as
            // the innermost folder's, so that its end closes what it opened.
            if (m_open.size() > kMaxDepth + 1) {
                tooDeep = true;
                m_folder.reset();
            }
            if (m_folder)
                m_open.push_back(&m_open.back()->AddFolder({.name = m_folder->name,
                                                            .role = m_folder->role,
                                                            .added = m_folder->added,
                                                            .modified = m_folder->modified,
                                                            .description = m_folder->description}));
            else
                m_open.push_back(m_open.back());
            m_folder.reset();
        } else if (tag == "h3") {
            m_folder.reset();
            m_heading = Pending{};
            for (const xmlChar** a = attributes; a && a[0]; a += 2) {
                const std::string_view name = Text(a[0]);
                if (name == "add_date")
                    m_heading.added = Seconds(Text(a[1]));
                else if (name == "last_modified")
                    m_heading.modified = Seconds(Text(a[1]));
                else if (name == "personal_toolbar_folder" && IsTrue(Text(a[1])))
                    m_heading.role = Role::Toolbar;
                else if (name == "unfiled_bookmarks_folder" && IsTrue(Text(a[1])))
                    m_heading.role = Role::Unfiled;
            }
            m_capture = Capture::FolderName;
            m_text.clear();
        } else if (tag == "a") {
            m_href.reset();
            m_anchor = Pending{};
            for (const xmlChar** a = attributes; a && a[0]; a += 2) {
                const std::string_view name = Text(a[0]);
                if (name == "href")
                    m_href = Kept(Text(a[1]));
                else if (name == "add_date")
                    m_anchor.added = Seconds(Text(a[1]));
                else if (name == "last_modified")
                    m_anchor.modified = Seconds(Text(a[1]));
                else if (name == "tags")
                    m_anchor.tags = Kept(Text(a[1]));
                else if (name == "shortcuturl")
                    m_anchor.keyword = Kept(Text(a[1]));
                else if (name == "icon_uri")
                    m_anchor.icon = Kept(Text(a[1]));
                else if (name == "icon" && Text(a[1]).starts_with("data:image/"))
                    m_anchor.iconData = std::string(Text(a[1]));
                else if (name == "last_charset")
                    m_anchor.charset = Kept(Text(a[1]));
            }
            m_capture = Capture::Title;
            m_text.clear();
        } else if (tag == "hr") {
            m_open.back()->AddSeparator();
        }
    }

    void End(std::string_view tag)
    {
        if (tag == "dl") {
            EndDescription();
            EndLink();
            AddLink();
            if (m_open.size() > 1)
                m_open.pop_back();
        } else if (tag == "dd") {
            EndDescription();
        } else if (tag == "h3" && m_capture == Capture::FolderName) {
            m_heading.name = Kept(WithoutLayout(m_text));
            m_folder = std::move(m_heading);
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

    // What is still open when the document ends.
    void Finish()
    {
        EndDescription();
        EndLink();
        AddLink();
    }

private:
    enum class Capture { None, FolderName, Title, Description };

    // A bookmark or folder read but not added yet: its name (or title) and
    // what its tag and <DD> tell.
    struct Pending {
        std::string name;
        std::string url;
        Role role = Role::None;
        Time added;
        Time modified;
        std::string description;
        std::string tags;
        std::string keyword;
        std::string icon;
        std::string charset;
        std::string iconData; // a data: image, as a browser's export writes the icon
    };

    void EndLink()
    {
        if (m_capture != Capture::Title)
            return;
        m_capture = Capture::None;
        AddLink();
        if (!m_href)
            return;
        m_anchor.name = Kept(WithoutLayout(m_text));
        m_anchor.url = std::move(*m_href);
        m_href.reset();
        m_link = std::move(m_anchor);
    }

    void EndDescription()
    {
        if (m_capture != Capture::Description)
            return;
        m_capture = Capture::None;
        Pending* described = m_link ? &*m_link : m_folder ? &*m_folder : nullptr;
        if (described)
            described->description = Kept(WithoutLayout(m_text));
    }

    void AddLink()
    {
        if (!m_link)
            return;
        m_open.back()->AddLink({.title = m_link->name,
                                .url = m_link->url,
                                .added = m_link->added,
                                .modified = m_link->modified,
                                .description = m_link->description,
                                .tags = m_link->tags,
                                .keyword = m_link->keyword,
                                .icon = m_link->icon,
                                .charset = m_link->charset,
                                .iconData = m_link->iconData});
        m_link.reset();
    }

    std::vector<Folder*> m_open; // the open folders, the root first
    Pending m_heading;             // the <H3> being read
    std::optional<Pending> m_folder; // named, its <DL> not begun yet
    Pending m_anchor;              // the <A> being read
    std::optional<Pending> m_link; // read, not added yet
    Capture m_capture = Capture::None;
    std::string m_text;
    std::optional<std::string> m_href;
};

bool EqualsAnyNoCase(std::string_view label, std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names)
        if (EqualNoCase(label, name))
            return true;
    return false;
}

// The encoding the file's META names ("charset=…" in its first 64 KiB), as
// an ICU converter name, browsers' way: the Shift-JIS labels mean Windows'
// code page 932, the Latin-1 ones windows-1252. Empty when none is named.
std::string DeclaredEncoding(std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, 1 << 16);
    for (std::size_t at = 0; at + 7 < head.size(); ++at) {
        if (!EqualNoCase(head.substr(at, 7), "charset"))
            continue;
        std::size_t i = at + 7;
        while (i < head.size() && IsBlank(head[i]))
            ++i;
        if (i >= head.size() || head[i] != '=')
            continue;
        ++i;
        while (i < head.size() && (IsBlank(head[i]) || head[i] == '"' || head[i] == '\''))
            ++i;
        const std::size_t start = i;
        while (i < head.size() && (std::isalnum(static_cast<unsigned char>(head[i])) || head[i] == '-'
                                   || head[i] == '_' || head[i] == '.' || head[i] == ':'))
            ++i;
        const std::string_view label = head.substr(start, i - start);
        if (label.empty())
            continue;
        if (EqualsAnyNoCase(label, {"shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji", "csshiftjis",
                                    "windows-31j", "ms932", "cp932"}))
            return "windows-31j";
        if (EqualsAnyNoCase(label, {"iso-8859-1", "latin1", "l1", "us-ascii", "ascii", "iso8859-1",
                                    "cp1252", "windows-1252"}))
            return "windows-1252";
        return std::string(label);
    }
    return std::string();
}

// The bytes as UTF-8: valid UTF-8 as it stands (what every browser writes,
// whatever its META says), any other from the encoding its META names, or
// else from UTF-8, each byte that is not valid there becoming U+FFFD.
std::string AsUtf8(std::string_view bytes)
{
    if (sjis::IsValidUtf8(bytes))
        return std::string(bytes);
    UErrorCode status = U_ZERO_ERROR;
    std::string name = DeclaredEncoding(bytes);
    UConverter* converter = name.empty() ? nullptr : ucnv_open(name.c_str(), &status);
    if (!converter || U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        converter = ucnv_open("UTF-8", &status);
    }
    if (!converter || U_FAILURE(status))
        return std::string();
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter, status);
    ucnv_close(converter);
    std::string utf8;
    if (U_SUCCESS(status))
        text.toUTF8String(utf8);
    return utf8;
}

// The text as the parser takes it: without its references to the character
// 0 ("&#0;", "&#x00;"; libxml2 would end an address there, and a NUL ends no
// name), and with the C0 controls that the parser would drop, written as
// they are or as references ("&#1;", "&#x1F;"), as their stand-ins.
std::string ForParser(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t from = 0; from < text.size();) {
        const auto byte = static_cast<unsigned char>(text[from]);
        if (IsKeptControl(byte)) {
            AppendStandIn(out, byte);
            ++from;
            continue;
        }
        if (text[from] == '&' && from + 1 < text.size() && text[from + 1] == '#') {
            std::size_t i = from + 2;
            const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
            i += hex;
            const std::size_t digits = i;
            while (i < text.size() && text[i] == '0')
                ++i;
            const std::size_t significant = i;
            unsigned value = 0;
            while (i < text.size() && i - significant < 8
                   && (hex ? std::isxdigit(static_cast<unsigned char>(text[i])) != 0
                           : text[i] >= '0' && text[i] <= '9')) {
                const char c = text[i];
                value = value * (hex ? 16 : 10)
                        + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
                ++i;
            }
            if (i > digits && i < text.size() && text[i] == ';' && (value == 0 || IsKeptControl(value))) {
                if (value != 0)
                    AppendStandIn(out, value);
                from = i + 1;
                continue;
            }
        }
        out += text[from++];
    }
    return out;
}

// Whether the file ends inside a tag, or with more lists opened than closed:
// a file cut short, whose parse ends early.
bool EndsEarly(std::string_view bytes)
{
    const std::size_t last = bytes.find_last_not_of(" \t\r\n\f");
    if (last == std::string_view::npos)
        return false;
    if (bytes[last] != '>')
        return true;
    std::size_t opened = 0, closed = 0;
    for (std::size_t at = bytes.find('<'); at != std::string_view::npos; at = bytes.find('<', at + 1)) {
        if (EqualNoCase(bytes.substr(at + 1, 2), "dl"))
            ++opened;
        else if (EqualNoCase(bytes.substr(at + 1, 3), "/dl"))
            ++closed;
    }
    return opened > closed;
}

Builder& Of(void* context)
{
    return *static_cast<Builder*>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

struct ContextFree {
    void operator()(htmlParserCtxtPtr context) const { htmlFreeParserCtxt(context); }
};

} // namespace

Outcome ReadNetscape(std::string_view original, Folder& tree)
{
    const errors::Error notBookmarks = errors::Fail(errors::Kind::NotBookmarks);
    if (original.size() > static_cast<std::size_t>(INT_MAX))
        return notBookmarks;
    // libxml2 reads UTF-8 alone: a byte its own converters cannot take would
    // end the parse there, so the text reaches it converted.
    const std::string bytes = ForParser(AsUtf8(original));
    xmlInitParser();
    const std::unique_ptr<htmlParserCtxt, ContextFree> context(
        htmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
    if (!context)
        return notBookmarks;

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
    // The text is UTF-8 now, whatever its META says.
    xmlSwitchToEncoding(context.get(), xmlFindCharEncodingHandler("UTF-8"));
    xmlFree(const_cast<xmlChar*>(context->input->encoding));
    context->input->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    context->userData = context.get();
    // Browsers leave <DT> open, and libxml2 nests each open <DT> in the one
    // before it: a long folder is deeper than the parser's usual limit.
    htmlCtxtUseOptions(context.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
                                          | HTML_PARSE_NONET | XML_PARSE_HUGE);
    htmlParseDocument(context.get());
    builder.Finish();

    if (!builder.isBookmarkFile)
        return notBookmarks;
    if (builder.tooDeep)
        return errors::Fail(errors::Kind::TooDeep);
    tree = std::move(builder.root);
    Outcome read;
    if (EndsEarly(original))
        read.warning = errors::Fail(errors::Kind::Truncated);
    return read;
}

} // namespace bookmarks
