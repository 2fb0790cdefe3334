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

errors::Expected<AnsiString> ReadShortcutUrl(const std::string& path, bool listedRegularFile)
{
    // A symbolic link is read like the file it names, as Windows reads a
    // shortcut through a junction. Whatever stands there, the open does not
    // wait (a FIFO) and nothing but a regular file is read.
    constexpr profile::Links kLinks = profile::Links::Followed;
    const errors::Expected<profile::FileBytes> file =
        listedRegularFile ? profile::ReadRegularFile(path, kShortcutBytes, kLinks)
                          : profile::ReadFile(path, kShortcutBytes, kLinks);
    if (file)
        return ShortcutUrl(file->bytes, file->cut);
    const errors::Error& failure = file.error();
    if (failure.kind == errors::Kind::ReadFailed && (failure.system == EACCES || failure.system == EPERM))
        return errors::Fail(errors::Kind::Denied, failure.system, path);
    if (failure.kind == errors::Kind::ReadFailed && !syserr::GoneOrNotOurs(failure.system))
        return failure;
    // Gone, not ours, or no regular file: a shortcut without a URL.
    return AnsiString();
}

} // namespace favorites
