#include "favorites/ShortcutEntry.h"

#include <cerrno>

#include "platform/ProfileFile.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"
#include "platform/UrlText.h"

#include <algorithm>
#include <utility>

namespace favorites {
namespace {

constexpr std::size_t kTitleBytes = 255;
constexpr std::size_t kShortcutBytes = 1 << 20; // of a shortcut file, at most this is examined

bool HasByteAbove7F(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F)
            return true;
    return false;
}

} // namespace

AnsiString ShortcutUrl(std::string_view bytes, bool cut)
{
    profile::Encoding encoding = profile::DetectEncoding(bytes, nullptr);
    const bool utf16 =
        encoding == profile::Encoding::Utf16Le || encoding == profile::Encoding::Utf16Be;
    // A file cut short by the limit ends with its last complete line; in
    // single bytes this is known before the encoding is.
    AnsiString whole;
    if (cut && !utf16) {
        whole = profile::CompleteLines(bytes);
        bytes = whole;
    }
    // Written by Linux tools and some browsers: UTF-8 without a byte order mark.
    if (encoding == profile::Encoding::Ansi && HasByteAbove7F(bytes) && sjis::IsValidUtf8(bytes))
        encoding = profile::Encoding::Utf8;
    // Shift-JIS bytes are the text as they stand.
    AnsiString decoded;
    std::string_view text = bytes;
    if (encoding != profile::Encoding::Ansi) {
        decoded = profile::Decode(bytes, encoding, urltext::FromUnicode);
        if (cut && utf16)
            decoded = profile::CompleteLines(decoded);
        text = decoded;
    }

    std::optional<AnsiString> url = profile::Lookup(text, "InternetShortcut", "URL");
    // Windows writes "?" into the ANSI URL for each character that the code
    // page cannot hold, and the true URL, UTF-7 encoded, beside it.
    if (const auto wide = profile::Lookup(text, "InternetShortcut.W", "URL"); wide && !wide->empty()) {
        if (auto unicode = urltext::FromUtf7(*wide)) {
            // What UTF-7 encodes is read as the line itself is: a NUL ends
            // it; a line break is no part of a URL (a browser drops it).
            unicode->resize(std::min(unicode->size(), unicode->find('\0')));
            std::erase_if(*unicode, [](char c) { return c == '\r' || c == '\n'; });
            if (!unicode->empty() && unicode != url)
                return std::move(*unicode);
        }
    }
    return url ? std::move(*url) : AnsiString();
}

AnsiString ReadShortcutUrl(const std::string& path, errors::Error* error,
                           bool listedRegularFile)
{
    // A symbolic link is read like the file it names, as Windows reads a
    // shortcut through a junction. Whatever stands there, the open does not
    // wait (a FIFO) and nothing but a regular file is read.
    errors::Error failure;
    constexpr profile::Links kLinks = profile::Links::Followed;
    const auto file = listedRegularFile
                          ? profile::ReadRegularFile(path, kShortcutBytes, kLinks, &failure)
                          : profile::ReadFile(path, kShortcutBytes, kLinks, &failure);
    if (error) {
        if (failure && (failure.system == EACCES || failure.system == EPERM))
            *error = errors::Fail(errors::Kind::Denied, failure.system, path);
        else if (failure && !syserr::GoneOrNotOurs(failure.system))
            *error = std::move(failure);
        else
            *error = {};
    }
    return file ? ShortcutUrl(file->bytes, file->cut) : AnsiString();
}

void DecodeEntry(const ScanEntry& entry, std::size_t rootLength, TShortcutEntry& result)
{
    const AnsiString& text = entry.text;

    // The separator is the last "/ ": a file name holds no "/", while a folder
    // name on the way may begin with a space.
    const std::size_t separator = ansi::RFindChar(text, "/ ");
    std::size_t nameStart = 0;
    if (separator != AnsiString::npos) {
        result.strPATH.assign(text, 0, separator + 1).append(text, separator + 2);
        nameStart = separator + 1;
    } else {
        result.strPATH = text;
        const std::size_t slash = ansi::RFindChar(text, "/");
        nameStart = slash == AnsiString::npos ? 0 : slash + 1;
    }

    const std::string_view name = std::string_view(result.strPATH).substr(nameStart);
    if (entry.given)
        result.strTITLE.assign(entry.given->title);
    else if (const std::size_t ext = name.find(".url"); ext != std::string_view::npos)
        result.strTITLE.assign(name.substr(0, ext)).append(name.substr(ext + 4));
    else
        result.strTITLE.assign(name);
    if (result.strTITLE.size() > kTitleBytes)
        result.strTITLE = ansi::CutWhole(result.strTITLE, kTitleBytes);

    result.readError = {};
    if (entry.given)
        result.strURL = entry.given->url;
    else if (entry.folder)
        result.strURL.clear();
    else
        result.strURL = ReadShortcutUrl(entry.fsPath, &result.readError, entry.listedRegularFile);
    result.fsPath = entry.fsPath;

    // The folder names below the Favorites folder, after the root and its "/".
    // The levels keep their storage from entry to entry.
    std::string_view rest(result.strPATH);
    rest.remove_prefix(std::min(rootLength + 1, rest.size()));
    std::size_t depth = 0;
    for (std::size_t slash = ansi::FindChar(rest, "/"); slash != std::string_view::npos;
         slash = ansi::FindChar(rest, "/")) {
        if (depth < result.folder.levels.size())
            result.folder.levels[depth].assign(rest.substr(0, slash));
        else {
            if (result.folder.levels.capacity() == 0)
                result.folder.levels.reserve(8);
            result.folder.levels.emplace_back(rest.substr(0, slash));
        }
        ++depth;
        rest.remove_prefix(slash + 1);
    }
    result.folder.levels.resize(depth);
    result.nDEPTH = result.folder.depth();
}

TShortcutEntry DecodeEntry(const ScanEntry& entry, std::size_t rootLength)
{
    TShortcutEntry result;
    DecodeEntry(entry, rootLength, result);
    return result;
}

bool FolderChanged(const TShortcutEntry& entry, FolderPath& previous)
{
    if (entry.folder == previous)
        return false;
    previous = entry.folder;
    return true;
}

AnsiString HeadingName(const FolderPath& path)
{
    AnsiString name;
    for (const AnsiString& level : path.levels) {
        name += level;
        name += ' ';
    }
    return ansi::Trim(name);
}

} // namespace favorites
