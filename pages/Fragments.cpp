#include "pages/Fragments.h"

#include <cstdint>
#include <cstring>

namespace pages {
namespace {

// Whether any byte of `block` is '"', '<' or '>' (a zero byte after the
// exclusive or, found all eight at once).
bool HoldsSpecial(std::uint64_t block)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto zeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    return (zeroByte(block ^ (kOnes * '"')) | zeroByte(block ^ (kOnes * '<'))
            | zeroByte(block ^ (kOnes * '>')))
           != 0;
}

// <A HREF="L#anchor" TARGET="frame">shown</A>
AnsiString IndexLink(const settings::SettingsRecord& s, std::string_view anchorName,
                     std::string_view shown)
{
    AnsiString link = "<A HREF=\"";
    link += s.txtLINKFILE;
    link += '#';
    link += EscapeOutside(anchorName);
    link += "\" TARGET=\"";
    link += s.detail.strFRAME2;
    link += "\">";
    link += EscapeOutside(shown);
    link += "</A>";
    return link;
}

} // namespace

AnsiString ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                              std::string_view value)
{
    AnsiString out;
    AppendReplaced(out, text, placeholder, value);
    return out;
}

void AppendReplaced(AnsiString& out, std::string_view text, std::string_view placeholder,
                    std::string_view value)
{
    if (placeholder.empty()) {
        out.append(text);
        return;
    }
    out.reserve(out.size() + text.size() + value.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(placeholder); at != std::string_view::npos;
         at = text.find(placeholder, from)) {
        out.append(text, from, at - from);
        out += value;
        from = at + placeholder.size();
    }
    out.append(text, from);
}

AnsiString EscapeOutside(std::string_view value)
{
    AnsiString out;
    AppendEscaped(out, value);
    return out;
}

void AppendEscaped(AnsiString& out, std::string_view value)
{
    const char* const data = value.data();
    const std::size_t size = value.size();
    std::size_t from = 0;
    const auto escape = [&](std::size_t i) {
        const char c = data[i];
        if (c != '"' && c != '<' && c != '>')
            return;
        out.append(data + from, i - from);
        out += c == '"' ? "&quot;" : c == '<' ? "&lt;" : "&gt;";
        from = i + 1;
    };
    // Eight bytes at a time: only a block holding one of the three is looked
    // at byte by byte.
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t block;
        std::memcpy(&block, data + i, 8);
        if (HoldsSpecial(block)) {
            for (std::size_t j = i; j < i + 8; ++j)
                escape(j);
        }
    }
    for (; i < size; ++i)
        escape(i);
    out.append(data + from, size - from); // mostly the whole value at once
}

AnsiString MakeHeading(const settings::SettingsRecord& s, std::string_view headingName)
{
    const AnsiString name = EscapeOutside(headingName);
    AnsiString text = "<BR>" + s.detail.strMFORMAT;
    text = ReplacePlaceholder(text, kAnchor, "<A NAME=\"" + name + "\">" + name + "</A>");
    text += "<BR>\r\n";
    return text;
}

AnsiString MakeSideIndexEntry(const settings::SettingsRecord& s, std::string_view displayText,
                              std::string_view anchorName, std::string_view prefix)
{
    AnsiString value(prefix);
    value += IndexLink(s, anchorName, displayText);
    AnsiString text = ReplacePlaceholder(s.detail.strIMFORMAT, kAnchor, value);
    text += "<BR>\r\n";
    return text;
}

AnsiString MakeTopIndexEntry(const settings::SettingsRecord& s, std::string_view headingName)
{
    AnsiString text(kMiddleDot);
    text += s.detail.strIMFORMAT;
    text = ReplacePlaceholder(text, kAnchor, IndexLink(s, headingName, headingName));
    text += "\r\n";
    return text;
}

AnsiString MakeLinkLine(const settings::SettingsRecord& s, std::string_view title,
                        std::string_view url)
{
    AnsiString line;
    LinkLines(s).Append(line, title, url);
    return line;
}

LinkLines::LinkLines(const settings::SettingsRecord& s) : m_s(s)
{
    // The format split at its placeholders in the order of the passes; each
    // pass searches the text that the passes before left.
    const std::string_view placeholders[] = {kUrl, kTitle, kTarget};
    m_pieces.push_back(Piece{-1, s.detail.strLFORMAT});
    for (int slot = 0; slot < 3; ++slot) {
        const std::string_view placeholder = placeholders[slot];
        std::vector<Piece> split;
        for (const Piece& piece : m_pieces) {
            if (piece.slot >= 0) {
                split.push_back(piece);
                continue;
            }
            std::size_t from = 0;
            for (std::size_t at = piece.text.find(placeholder); at != std::string_view::npos;
                 at = piece.text.find(placeholder, from)) {
                split.push_back(Piece{-1, piece.text.substr(from, at - from)});
                split.push_back(Piece{slot, {}});
                from = at + placeholder.size();
            }
            split.push_back(Piece{-1, piece.text.substr(from)});
        }
        m_pieces = std::move(split);
    }
    // Inserted text without "[" starts no placeholder; one could only be
    // completed by it, when the format's text before an insertion ends in
    // the start of one.
    std::string_view before;
    for (const Piece& piece : m_pieces) {
        if (piece.slot < 0) {
            if (!piece.text.empty())
                before = piece.text;
            continue;
        }
        const std::size_t open = before.rfind('[');
        if (open == std::string_view::npos)
            continue;
        const std::string_view start = before.substr(open);
        for (const std::string_view placeholder : placeholders) {
            if (start.size() < placeholder.size() && placeholder.substr(0, start.size()) == start)
                m_inPieces = false;
        }
    }
}

void LinkLines::Append(AnsiString& page, std::string_view title, std::string_view url)
{
    m_url.clear();
    AppendEscaped(m_url, url);
    m_title.clear();
    AppendEscaped(m_title, title);
    if (!m_inPieces || m_url.find('[') != AnsiString::npos
        || m_title.find('[') != AnsiString::npos) {
        AppendPassByPass(page, m_title, m_url);
        return;
    }
    for (const Piece& piece : m_pieces) {
        switch (piece.slot) {
        case 0: page += m_url; break;
        case 1: page += m_title; break;
        case 2: page += m_s.detail.strTARGET; break;
        default: page += piece.text; break;
        }
    }
    page += "<BR>\r\n";
}

void LinkLines::AppendPassByPass(AnsiString& page, std::string_view title, std::string_view url)
{
    // Each pass searches what the pass before made, inserted values included.
    m_withUrl.clear();
    AppendReplaced(m_withUrl, m_s.detail.strLFORMAT, kUrl, url);
    m_withTitle.clear();
    AppendReplaced(m_withTitle, m_withUrl, kTitle, title);
    AppendReplaced(page, m_withTitle, kTarget, m_s.detail.strTARGET);
    page += "<BR>\r\n";
}

} // namespace pages
