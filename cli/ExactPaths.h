// Option values of zelk-convert that name files and folders reach the file
// system as the exact bytes given. Their text form, for headings, index
// entries and messages, is the one scanned names get (valid UTF-8 converted,
// otherwise valid Shift-JIS kept). Where that text would not lead back to the
// same bytes (a folder from an old archive named in Shift-JIS, a name that
// holds "&#233;" literally), the engine is handed a stand-in instead: the path
// /proc/self/fd/N of the file or folder, opened here by its bytes, or for a
// page name the text, mapped back to its bytes when the page is written.
#pragma once

#include "platform/AnsiString.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

class ExactPaths {
public:
    ExactPaths() = default;
    ~ExactPaths();
    ExactPaths(const ExactPaths&) = delete;
    ExactPaths& operator=(const ExactPaths&) = delete;

    // The text the engine uses for the file or folder `bytes`: its text form,
    // or a stand-in when the text form does not lead back to it.
    AnsiString Path(const std::string& bytes);
    // The text of a page file name given as `bytes`; its page is written
    // under these bytes (see ToFileName).
    AnsiString Name(const std::string& bytes);

    // A path text as file-system bytes: a page name given here as its bytes,
    // everything else through sjis::ToFileName.
    std::string ToFileName(std::string_view path) const;
    // A path text as the file-system bytes another program can use: like
    // ToFileName, with a stand-in replaced by the real path of what it
    // stands for.
    std::string RealPath(std::string_view path) const;
    // `text` with every stand-in replaced by the text form of what it stands
    // for, for messages.
    AnsiString Shown(std::string_view text) const;

private:
    struct StandIn {
        AnsiString path; // "/proc/self/fd/N"
        AnsiString text; // the text form of the bytes given
        int fd;
    };
    std::vector<StandIn> m_standIns;
    std::vector<std::pair<AnsiString, std::string>> m_names; // trimmed text, trimmed bytes
};

} // namespace cli
