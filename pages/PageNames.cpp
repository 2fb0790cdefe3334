#include "pages/PageNames.h"

#include "platform/ShiftJis.h"
#include "platform/UrlText.h"

#include <unicode/unistr.h>

namespace pages {
namespace {

// "／" (U+FF0F) in Shift-JIS. No second byte of a double-byte character is
// "/", so the slashes of a Shift-JIS text can be replaced byte by byte.
constexpr std::string_view kFullWidthSlash = "\x81\x5E";

AnsiString WithoutSlash(AnsiString text)
{
    for (std::size_t at = text.find('/'); at != AnsiString::npos; at = text.find('/', at))
        text.replace(at, 1, kFullWidthSlash);
    return text;
}

} // namespace

AnsiString PageTitle(const linktree::Link& link)
{
    if (!link.fileName.empty()) {
        AnsiString title = sjis::FromFileName(link.fileName);
        if (const std::size_t ext = title.find(".url"); ext != AnsiString::npos)
            title.erase(ext, 4);
        return title;
    }
    return sjis::FromUtf8(linktree::TrimBlanks(link.title).empty() ? std::string_view(link.url) : std::string_view(link.title));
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
    if (!folder.fileName().empty())
        return sjis::FromFileName(folder.fileName());
    return WithoutSlash(sjis::FromUtf8(folder.name()));
}

AnsiString PageFileName(const linktree::Link& link)
{
    if (!link.fileName.empty())
        return sjis::FromFileName(link.fileName);
    AnsiString name = WithoutSlash(PageTitle(link));
    name += ".url";
    return name;
}

} // namespace pages
