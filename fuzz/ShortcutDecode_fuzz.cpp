// Decoding a scan list entry and its shortcut file, both made up: the title
// is cut whole, the folder levels are the entry's, and the URL is one line
// of whole characters.
#include "FuzzCheck.h"
#include "favorites/ShortcutEntry.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>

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
    const std::size_t rootLength = input.ConsumeIntegralInRange<std::size_t>(0, text.size() + 2);
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const int fd = ::open(ShortcutPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);

    favorites::ScanEntry scanned;
    scanned.text = text;
    scanned.fsPath = ShortcutPath();
    const favorites::TShortcutEntry entry = favorites::DecodeEntry(scanned, rootLength);

    // The title: the file name (after the last "/ ", or else the last "/")
    // less its first ".url", cut whole at 255 bytes.
    const std::size_t separator = ansi::RFindChar(text, "/ ");
    std::string name;
    if (separator != std::string::npos) {
        name = text.substr(separator + 2);
    } else {
        const std::size_t slash = ansi::RFindChar(text, "/");
        name = slash == std::string::npos ? text : text.substr(slash + 1);
    }
    if (const std::size_t ext = name.find(".url"); ext != std::string::npos)
        name.erase(ext, 4);
    FUZZ_CHECK(entry.strTITLE.size() <= 255);
    FUZZ_CHECK(entry.strTITLE == ansi::CutWhole(name, 255));
    FUZZ_CHECK(entry.nDEPTH == entry.folder.depth());
    for (const AnsiString& level : entry.folder.levels)
        FUZZ_CHECK(entry.strPATH.find(level) != std::string::npos);
    FUZZ_CHECK(entry.strURL.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    FUZZ_CHECK(!fuzzing::EndsInLoneLeadByte(entry.strURL));
    FUZZ_CHECK(entry.strURL == favorites::ShortcutUrl(bytes, false));
    return 0;
}
