#include "pages/Fragments.h"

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

AnsiString ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                              std::string_view value)
{
    AnsiString out(text);
    if (placeholder.empty())
        return out;
    for (std::size_t at = out.find(placeholder); at != AnsiString::npos;
         at = out.find(placeholder, at + value.size()))
        out.replace(at, placeholder.size(), value);
    return out;
}

AnsiString EscapeHtml(std::string_view value)
{
    AnsiString out;
    std::size_t from = 0;
    for (std::size_t at = value.find_first_of("\"<>"); at != std::string_view::npos;
         at = value.find_first_of("\"<>", from)) {
        out.append(value, from, at - from);
        out += value[at] == '"' ? "&quot;" : value[at] == '<' ? "&lt;" : "&gt;";
        from = at + 1;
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
    AnsiString line = ReplacePlaceholder(s.detail.strLFORMAT, kUrl, EscapeHtml(url));
    line = ReplacePlaceholder(line, kTitle, EscapeHtml(title));
    line = ReplacePlaceholder(line, kTarget, s.detail.strTARGET);
    return line + "<BR>\r\n";
}

} // namespace pages
