#include "pages/Fragments.h"

namespace pages {
namespace {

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
    if (placeholder.empty())
        return AnsiString(text);
    AnsiString out;
    out.reserve(text.size() + value.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(placeholder); at != std::string_view::npos;
         at = text.find(placeholder, from)) {
        out.append(text, from, at - from);
        out += value;
        from = at + placeholder.size();
    }
    out.append(text, from);
    return out;
}

AnsiString EscapeOutside(std::string_view value)
{
    constexpr std::string_view kSpecial = "\"<>";
    const std::size_t special = value.find_first_of(kSpecial);
    if (special == std::string_view::npos)
        return AnsiString(value); // the common case: nothing to escape
    AnsiString out(value.substr(0, special));
    out.reserve(value.size() + 16);
    for (const char c : value.substr(special)) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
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
    AnsiString text = ReplacePlaceholder(s.detail.strLFORMAT, kUrl, EscapeOutside(url));
    text = ReplacePlaceholder(text, kTitle, EscapeOutside(title));
    text = ReplacePlaceholder(text, kTarget, s.detail.strTARGET);
    text += "<BR>\r\n";
    return text;
}

} // namespace pages
