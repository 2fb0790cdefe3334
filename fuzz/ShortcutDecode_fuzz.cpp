// Decoding a scan list entry and its shortcut file, both made up: the title
// is cut whole, the folder levels are the entry's, and the URL is one line
// of whole characters.
#include "FuzzCheck.h"
#include "favorites/ShortcutEntry.h"
#include "pages/DecodeEntry.h"
#include "pages/PageNames.h"
#include "platform/ShiftJis.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// One file for the whole run, rewritten for every input, removed at the end.
struct ScratchFile {
    std::string path;
    ScratchFile()
    {
        // In memory where there is such a folder: a file truncated and
        // written again is flushed to a disk at every close.
        const char* tmp = std::getenv("TMPDIR");
        const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                   : tmp && *tmp                   ? tmp
                                                                   : "/tmp";
        path = folder + "/zelk-fuzz-shortcut-XXXXXX";
        const int fd = ::mkstemp(path.data());
        if (fd >= 0)
            ::close(fd);
    }
    ~ScratchFile() { ::unlink(path.c_str()); }
};

const std::string& ShortcutPath()
{
    static const ScratchFile file;
    return file.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string text = input.ConsumeRandomLengthString(400);
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const int fd = ::open(ShortcutPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);

    // The shortcut file in its folder, and a file of the made-up name (no
    // "/", as a listing gives it) in a made-up folder below it, never read.
    const std::size_t slash = ShortcutPath().rfind('/');
    std::string name = text;
    std::replace(name.begin(), name.end(), '/', '_');
    pages::ScanList list;
    list.tree() = linktree::Folder({.path = std::string_view(ShortcutPath()).substr(0, slash)});
    list.tree().AddLink({.fileName = std::string_view(ShortcutPath()).substr(slash + 1)});
    list.tree().AddFolder({.name = "F", .fileName = "F", .path = "/nonexistent/F"}).AddLink({.fileName = name});
    pages::ListOrder(list, pages::ScanList::Order::AsAdded, false, false);
    FUZZ_CHECK(list.Count() == (name.empty() ? 1u : 2u));
    if (list.Count() == 2) {
        const pages::TShortcutEntry named = pages::DecodeEntry(list.At(1));
        // The title: the file name less its first ".url", cut between
        // characters, as page text: it reads back as a start of that name,
        // taken as its Shift-JIS bytes or, for a name that is none, as the
        // Unicode text it is decoded to (a stray byte as U+FFFD, which a
        // control left out never joins to the next byte).
        const auto withoutExtension = [](std::string text) {
            if (const std::size_t ext = text.find(".url"); ext != std::string::npos)
                text.erase(ext, 4);
            return text;
        };
        const std::u16string asBytes =
            sjis::ToUtf16(pages::UnescapeMarkup(sjis::FromFileName(pages::EscapeMarkup(withoutExtension(name)))));
        const std::u16string asText =
            sjis::ToUtf16(pages::UnescapeMarkup(pages::PageText(withoutExtension(sjis::FileNameToUtf8(name)))));
        FUZZ_CHECK(named.strTITLE.find_first_of("\"<>") == std::string::npos);
        const std::u16string shown = sjis::ToUtf16(pages::UnescapeMarkup(named.strTITLE));
        FUZZ_CHECK(asBytes.starts_with(shown) || asText.starts_with(shown));
        FUZZ_CHECK(named.folder.levels == std::vector<AnsiString>{"F"});
        FUZZ_CHECK(named.strURL.empty());
    }
    const pages::TShortcutEntry entry = pages::DecodeEntry(list.At(0));
    FUZZ_CHECK(entry.nDEPTH == 0 && entry.fsPath == ShortcutPath());
    FUZZ_CHECK(entry.strURL.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    FUZZ_CHECK(!fuzzing::EndsInLoneLeadByte(entry.strURL));
    FUZZ_CHECK(entry.strURL == favorites::ShortcutUrl(bytes, false));
    return 0;
}
