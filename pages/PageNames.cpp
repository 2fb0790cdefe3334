#include "pages/PageNames.h"

#include "platform/ShiftJis.h"
#include "platform/UrlText.h"

#include <unicode/unistr.h>

#include <array>
#include <utility>

namespace pages {
namespace {

// "／" (U+FF0F) in Shift-JIS. No second byte of a double-byte character is
// "/", so the slashes of a Shift-JIS text can be replaced byte by byte.
constexpr std::string_view kFullWidthSlash = "\x81\x5E";

constexpr std::size_t kTitleBytes = 255;

AnsiString WithoutSlash(AnsiString text)
{
    for (std::size_t at = text.find('/'); at != AnsiString::npos; at = text.find('/', at))
        text.replace(at, 1, kFullWidthSlash);
    return text;
}

// A C0 control that HTML cannot carry.
bool LeftOut(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\r' && c != '\n';
}

// A name from the file system that is no UTF-8 but valid Shift-JIS (from old
// archives): its own bytes are its page text.
bool IsShiftJisName(std::string_view bytes)
{
    return !sjis::IsValidUtf8(bytes) && sjis::IsValidShiftJis(bytes);
}

// A Shift-JIS text cut to at most `maxBytes` bytes between characters.
AnsiString CutShiftJis(std::string_view text, std::size_t maxBytes)
{
    std::size_t cut = 0;
    for (std::size_t pos = 0; pos < text.size(); pos = ansi::NextCharPos(text, pos)) {
        if (ansi::NextCharPos(text, pos) > maxBytes)
            break;
        cut = ansi::NextCharPos(text, pos);
    }
    return AnsiString(text.substr(0, cut));
}

// A name from the file system as page text, `cut` applied to its text first.
template <typename CutUtf8, typename CutAnsi>
AnsiString NameText(std::string_view bytes, CutUtf8 cutUtf8, CutAnsi cutAnsi)
{
    if (IsShiftJisName(bytes))
        return EscapeMarkup(cutAnsi(AnsiString(bytes)));
    // UTF-8, or neither: each stray byte then becomes U+FFFD.
    return PageText(cutUtf8(sjis::FileNameToUtf8(bytes)));
}

void EraseFirstExtension(std::string& name)
{
    if (const std::size_t ext = name.find(".url"); ext != std::string::npos)
        name.erase(ext, 4);
}

} // namespace

AnsiString EscapeMarkup(std::string_view text)
{
    AnsiString out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (!LeftOut(static_cast<unsigned char>(c)))
                out += c;
        }
    }
    return out;
}

AnsiString UnescapeMarkup(std::string_view pageText)
{
    static constexpr std::array<std::pair<std::string_view, char>, 4> kEntities{
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}}};
    if (pageText.find('&') == std::string_view::npos)
        return AnsiString(pageText);
    AnsiString out;
    out.reserve(pageText.size());
    for (std::size_t i = 0; i < pageText.size();) {
        bool matched = false;
        if (pageText[i] == '&')
            for (const auto& [entity, c] : kEntities)
                if (pageText.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    matched = true;
                    break;
                }
        if (!matched)
            out += pageText[i++];
    }
    return out;
}

AnsiString PageText(std::string_view utf8)
{
    return sjis::FromUtf8(EscapeMarkup(utf8));
}

AnsiString PageTitle(const linktree::Link& link)
{
    if (!link.fileName.empty()) {
        return NameText(
            link.fileName,
            [](std::string name) {
                EraseFirstExtension(name);
                return sjis::CutAtAnsiBytes(name, kTitleBytes);
            },
            [](AnsiString name) {
                EraseFirstExtension(name);
                return CutShiftJis(name, kTitleBytes);
            });
    }
    return PageText(linktree::TrimBlanks(link.title).empty() ? std::string_view(link.url)
                                                             : std::string_view(link.title));
}

AnsiString PageUrl(std::string_view utf8)
{
    if (sjis::IsPlainAscii(utf8))
        return AnsiString(utf8);
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    return urltext::FromUnicode(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())));
}

AnsiString PageFolderName(const linktree::Folder& folder)
{
    const auto whole = [](auto name) { return name; };
    if (!folder.fileName().empty())
        return NameText(folder.fileName(), whole, whole);
    return WithoutSlash(PageText(folder.name()));
}

AnsiString PageFileName(const linktree::Link& link)
{
    const auto whole = [](auto name) { return name; };
    if (!link.fileName.empty())
        return NameText(link.fileName, whole, whole);
    AnsiString name = WithoutSlash(PageTitle(link));
    name += ".url";
    return name;
}

} // namespace pages
