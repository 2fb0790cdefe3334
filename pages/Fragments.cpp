/*
 * Fills the user's templates with page text to make headings, index entries and link lines. Each
 * Make function goes through ReplacePlaceholders, which copies its template once from left to
 * right, and adds the line ending afterwards, so the ending is never searched for placeholders.
 */
#include "pages/Fragments.h"

#include "pages/PageNames.h"

#include <algorithm>

namespace pages {
namespace {

// <A HREF="L#anchor" TARGET="frame">shown</A>
AnsiString IndexLink(const PageSettings& s, std::string_view anchorName,
                     std::string_view shown)
{
    return "<A HREF=\"" + s.listFile + "#" + AnsiString(anchorName) + "\" TARGET=\""
           + s.detail.strFRAME2 + "\">" + AnsiString(shown) + "</A>";
}

} // namespace

AnsiString ReplacePlaceholders(std::string_view text,
                               std::initializer_list<std::pair<std::string_view, std::string_view>> pairs)
{
    AnsiString out;
    std::size_t from = 0;
    // `from` is the start of the text not yet copied, `at` the "[@" being tested. For "a[@]b" the
    // match at 1 copies "a", adds the value and moves both to 4, leaving "b" for the last append.
    for (std::size_t at = text.find("[@"); at != std::string_view::npos; at = text.find("[@", at)) {
        const std::string_view rest = text.substr(at);
        const auto match = std::find_if(pairs.begin(), pairs.end(), [rest](const auto& pair) {
            // An empty placeholder would match without moving `at`, and the loop would never end.
            return !pair.first.empty() && rest.substr(0, pair.first.size()) == pair.first;
        });
        if (match == pairs.end()) {
            // `from` stays behind, so an unknown "[@" is copied later with the text around it.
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

AnsiString MakeHeading(const PageSettings& s, std::string_view headingName)
{
    const AnsiString name(headingName);
    return ReplacePlaceholder("<BR>" + s.detail.strMFORMAT, kAnchor,
                              "<A NAME=\"" + name + "\">" + name + "</A>")
           + "<BR>\r\n";
}

AnsiString MakeSideIndexEntry(const PageSettings& s, std::string_view displayText,
                              std::string_view anchorName, std::string_view prefix)
{
    // The prefix is part of the inserted value, so markup around "[@]" in the format encloses it
    // too.
    return ReplacePlaceholder(s.detail.strIMFORMAT, kAnchor,
                              AnsiString(prefix) + IndexLink(s, anchorName, displayText))
           + "<BR>\r\n";
}

AnsiString MakeTopIndexEntry(const PageSettings& s, std::string_view headingName)
{
    // Here the dot stands before the whole format, outside its markup.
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
                               {{kUrl, EscapeMarkup(url)}, {kTitle, title}, {kTarget, s.detail.strTARGET}})
           + "<BR>\r\n";
}

} // namespace pages
