#include "pages/Fragments.h"

#include <algorithm>

namespace pages {
namespace {

// <A HREF="L#anchor" TARGET="frame">shown</A>
AnsiString IndexLink(const PageSettings& s, std::string_view anchorName,
                     std::string_view shown)
{
    return "<A HREF=\"" + s.listFile + "#" + EscapeHtml(anchorName) + "\" TARGET=\""
           + s.detail.strFRAME2 + "\">" + EscapeHtml(shown) + "</A>";
}

} // namespace

AnsiString ReplacePlaceholders(std::string_view text,
                               std::initializer_list<std::pair<std::string_view, std::string_view>> pairs)
{
    AnsiString out;
    std::size_t from = 0;
    for (std::size_t at = text.find("[@"); at != std::string_view::npos; at = text.find("[@", at)) {
        const std::string_view rest = text.substr(at);
        const auto match = std::find_if(pairs.begin(), pairs.end(), [rest](const auto& pair) {
            return !pair.first.empty() && rest.substr(0, pair.first.size()) == pair.first;
        });
        if (match == pairs.end()) {
            ++at;
            continue;
        }
        out.append(text, from, at - from);
        out += match->second;
        at += match->first.size();
        from = at;
    }
    out.append(text, from);
    return out;
}

AnsiString ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                              std::string_view value)
{
    return ReplacePlaceholders(text, {{placeholder, value}});
}

std::size_t CharacterReferenceLength(std::string_view text)
{
    // "&", then a name, "#" and decimal digits, or "#x" and hex digits; then ";".
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isHex = [&](char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.size() < 3 || text[0] != '&')
        return 0;
    std::size_t i = 1;
    if (isAlpha(text[i])) {
        while (i < text.size() && (isAlpha(text[i]) || isDigit(text[i])))
            ++i;
    } else if (text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        i += hex;
        const std::size_t digits = i;
        while (i < text.size() && (hex ? isHex(text[i]) : isDigit(text[i])))
            ++i;
        if (i == digits)
            return 0;
    } else {
        return 0;
    }
    return i < text.size() && text[i] == ';' ? i + 1 : 0;
}

AnsiString EscapeHtml(std::string_view value)
{
    AnsiString out;
    std::size_t from = 0;
    for (std::size_t at = value.find_first_of("\"<>&"); at != std::string_view::npos;
         at = value.find_first_of("\"<>&", from)) {
        out.append(value, from, at - from);
        from = at + 1;
        switch (value[at]) {
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            // A complete character reference stays as it is; a bare "&"
            // would be read by a browser as the start of one ("&copy").
            if (const std::size_t n = CharacterReferenceLength(value.substr(at))) {
                out.append(value, at, n);
                from = at + n;
            } else {
                out += "&amp;";
            }
        }
    }
    out.append(value, from);
    return out;
}

AnsiString MakeHeading(const PageSettings& s, std::string_view headingName)
{
    const AnsiString name = EscapeHtml(headingName);
    return ReplacePlaceholder("<BR>" + s.detail.strMFORMAT, kAnchor,
                              "<A NAME=\"" + name + "\">" + name + "</A>")
           + "<BR>\r\n";
}

AnsiString MakeSideIndexEntry(const PageSettings& s, std::string_view displayText,
                              std::string_view anchorName, std::string_view prefix)
{
    return ReplacePlaceholder(s.detail.strIMFORMAT, kAnchor,
                              AnsiString(prefix) + IndexLink(s, anchorName, displayText))
           + "<BR>\r\n";
}

AnsiString MakeTopIndexEntry(const PageSettings& s, std::string_view headingName)
{
    return ReplacePlaceholder(AnsiString(kMiddleDot) + s.detail.strIMFORMAT, kAnchor,
                              IndexLink(s, headingName, headingName))
           + "\r\n";
}

AnsiString MakeLinkLine(const PageSettings& s, std::string_view title,
                        std::string_view url)
{
    // One pass over the template: a value put in is never searched again, so
    // a title or address that holds a placeholder stays as it is.
    return ReplacePlaceholders(s.detail.strLFORMAT,
                               {{kUrl, EscapeHtml(url)}, {kTitle, EscapeHtml(title)}, {kTarget, s.detail.strTARGET}})
           + "<BR>\r\n";
}

} // namespace pages
