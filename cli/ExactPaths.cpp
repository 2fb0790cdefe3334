#include "cli/ExactPaths.h"

#include "platform/ShiftJis.h"

#include <fcntl.h>
#include <unistd.h>

namespace cli {
namespace {

bool LeadsBack(const std::string& bytes, const AnsiString& text)
{
    return sjis::ToFileName(text) == bytes;
}

} // namespace

ExactPaths::~ExactPaths()
{
    for (const StandIn& s : m_standIns)
        ::close(s.fd);
}

AnsiString ExactPaths::Path(const std::string& bytes)
{
    AnsiString text = sjis::FromFileName(bytes);
    if (LeadsBack(bytes, text))
        return text;
    // O_PATH needs no read permission on the file itself; the descriptor serves only to name it.
    const int fd = ::open(bytes.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return text; // what is not there is reported by its text
    const AnsiString path = "/proc/self/fd/" + std::to_string(fd);
    if (::access(path.c_str(), F_OK) != 0) { // no /proc
        ::close(fd);
        return text;
    }
    m_standIns.push_back({path, std::move(text), fd});
    return path;
}

AnsiString ExactPaths::Name(const std::string& bytes)
{
    AnsiString text = sjis::FromFileName(bytes);
    const AnsiString trimmed = ansi::Trim(text);
    if (!LeadsBack(ansi::Trim(bytes), trimmed))
        m_names.emplace_back(trimmed, ansi::Trim(bytes));
    return text;
}

std::string ExactPaths::ToFileName(std::string_view path) const
{
    for (const auto& [text, bytes] : m_names) {
        if (text.empty() || path.size() < text.size()
            || path.substr(path.size() - text.size()) != text)
            continue;
        // The name must be the whole last component: for "a.htm", "out/a.htm" matches, while
        // "out/ba.htm" leaves the folder "out/b" and is passed over.
        const std::string_view folder = path.substr(0, path.size() - text.size());
        if (folder.empty() || folder.back() == '/')
            return sjis::ToFileName(folder) + bytes;
    }
    return sjis::ToFileName(path);
}

std::string ExactPaths::RealPath(std::string_view path) const
{
    std::string bytes = ToFileName(path);
    for (const StandIn& s : m_standIns) {
        if (bytes.compare(0, s.path.size(), s.path) != 0
            || (bytes.size() > s.path.size() && bytes[s.path.size()] != '/'))
            continue;
        std::string real(4096, '\0');
        const ssize_t n = ::readlink(s.path.c_str(), real.data(), real.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= real.size())
            break;
        real.resize(static_cast<std::size_t>(n));
        return real + bytes.substr(s.path.size());
    }
    return bytes;
}

AnsiString ExactPaths::Shown(std::string_view text) const
{
    AnsiString shown(text);
    for (const StandIn& s : m_standIns) {
        for (std::size_t at = shown.find(s.path); at != AnsiString::npos;
             at = shown.find(s.path, at)) {
            const std::size_t end = at + s.path.size();
            if (end < shown.size() && shown[end] >= '0' && shown[end] <= '9') {
                at = end; // another descriptor's number
                continue;
            }
            shown.replace(at, s.path.size(), s.text);
            // Searching on after the inserted text keeps a text that itself holds the path from
            // being replaced forever.
            at += s.text.size();
        }
    }
    return shown;
}

} // namespace cli
