#include "platform/ProfileFile.h"

#include "platform/AtomicFile.h"
#include "platform/ShiftJis.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace profile {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (a == b) // mostly written as asked for
        return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// One line of a profile text: where it starts, its content, where the next begins.
struct Line {
    std::size_t begin;
    std::string_view content;
    std::size_t next;
};

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        std::size_t next = end;
        if (next < text.size()) {
            if (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n')
                next += 2;
            else
                next += 1;
        }
        lines.push_back({pos, text.substr(pos, end - pos), next});
        pos = next;
    }
    return lines;
}

// The section name of a header line, or nothing when the line is no header.
std::optional<std::string_view> SectionName(std::string_view line)
{
    std::string_view s = line;
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    if (s.empty() || s.front() != '[')
        return std::nullopt;
    s.remove_prefix(1);
    const std::size_t close = s.find(']');
    if (close != std::string_view::npos)
        s = s.substr(0, close);
    return TrimBlanks(s);
}

// The key of a key line, or nothing for a comment or a line without "=".
std::optional<std::string_view> KeyOf(std::string_view line, std::string_view* value)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    std::string_view key = TrimBlanks(line.substr(0, eq));
    if (!key.empty() && key.front() == ';')
        return std::nullopt;
    if (value)
        *value = line.substr(eq + 1);
    return key;
}

std::string_view Unquote(std::string_view value)
{
    value = TrimBlanks(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Range of lines [first, last) that belong to the first section named `section`.
bool FindSection(const std::vector<Line>& lines, std::string_view section, std::size_t* first,
                 std::size_t* last)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionName(lines[i].content);
        if (!name || !EqualNoCase(*name, section))
            continue;
        std::size_t j = i + 1;
        while (j < lines.size() && !SectionName(lines[j].content))
            ++j;
        *first = i + 1;
        *last = j;
        return true;
    }
    return false;
}

AnsiString Utf16LeToAnsi(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                             | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return sjis::FromUtf16(text);
}

AnsiString WithValues(AnsiString text, std::string_view section,
                      const std::vector<std::pair<AnsiString, AnsiString>>& keys)
{
    for (const auto& [key, value] : keys)
        text = WithValue(text, section, key, value);
    return text;
}

} // namespace

std::optional<AnsiString> Lookup(std::string_view text, std::string_view section,
                                 std::string_view key)
{
    // One pass, line by line: the first section of the name counts and ends
    // at the next section header of any name.
    bool inSection = false;
    // The next CR and the next LF, each looked for again once passed.
    std::size_t cr = text.find('\r'), lf = text.find('\n');
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (cr < pos)
            cr = text.find('\r', pos);
        if (lf < pos)
            lf = text.find('\n', pos);
        const std::size_t end = std::min({cr, lf, text.size()});
        const std::string_view line = text.substr(pos, end - pos);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            pos = end + 2;
        else
            pos = end + 1;
        if (const auto name = SectionName(line)) {
            if (inSection)
                return std::nullopt;
            inSection = EqualNoCase(*name, section);
        } else if (inSection) {
            std::string_view value;
            const auto k = KeyOf(line, &value);
            if (k && EqualNoCase(*k, key))
                return AnsiString(Unquote(value));
        }
    }
    return std::nullopt;
}

std::optional<AnsiString> LoadText(const std::string& path, std::size_t maxBytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    AnsiString text;
    const bool ok = ReadText(fd, text, maxBytes);
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return text;
}

bool ReadText(int fd, AnsiString& text, std::size_t maxBytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::size_t want = static_cast<std::size_t>(st.st_size);
    if (want > maxBytes)
        want = maxBytes;
    text.resize(want);
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, text.data() + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF
        && static_cast<unsigned char>(text[1]) == 0xFE)
        text = Utf16LeToAnsi(std::string_view(text).substr(2));
    else if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text = sjis::FromUtf8(std::string_view(text).substr(3));
    return true;
}

AnsiString GetString(std::string_view section, std::string_view key, std::string_view def,
                     const std::string& path, std::size_t maxBytes)
{
    if (auto text = LoadText(path, maxBytes)) {
        if (auto value = Lookup(*text, section, key))
            return *value;
    }
    while (!def.empty() && def.back() == ' ')
        def.remove_suffix(1);
    return AnsiString(def);
}

AnsiString WithValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value)
{
    const AnsiString keyLine = AnsiString(key) + "=" + AnsiString(value) + "\r\n";
    const std::vector<Line> lines = SplitLines(text);
    std::size_t first = 0, last = 0;
    AnsiString out;
    if (!FindSection(lines, section, &first, &last)) {
        out.assign(text);
        if (!out.empty() && out.back() != '\n' && out.back() != '\r')
            out += "\r\n";
        out += "[" + AnsiString(section) + "]\r\n" + keyLine;
        return out;
    }
    for (std::size_t i = first; i < last; ++i) {
        auto k = KeyOf(lines[i].content, nullptr);
        if (k && EqualNoCase(*k, key)) {
            out.assign(text.substr(0, lines[i].begin));
            out += keyLine;
            out.append(text.substr(lines[i].next));
            return out;
        }
    }
    // A new key goes after the last non-empty line of the section.
    std::size_t after = first - 1;
    for (std::size_t i = first; i < last; ++i)
        if (!TrimBlanks(lines[i].content).empty())
            after = i;
    const Line& at = lines[after];
    out.assign(text.substr(0, at.next));
    if (at.next == at.begin + at.content.size()) // the line had no line break
        out += "\r\n";
    out += keyLine;
    out.append(text.substr(at.next));
    return out;
}

bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                 const std::string& path)
{
    return WriteStrings(section, {{AnsiString(key), AnsiString(value)}}, path);
}

bool WriteStrings(std::string_view section, const std::vector<std::pair<AnsiString, AnsiString>>& keys,
                  const std::string& path)
{
    // Read the raw bytes: a file in UTF-16 or UTF-8 is written back in its own form.
    std::string raw;
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                ::close(fd);
                return false;
            }
            char buf[65536];
            for (;;) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    ::close(fd);
                    return false;
                }
                if (n == 0)
                    break;
                raw.append(buf, static_cast<std::size_t>(n));
            }
            ::close(fd);
        } else if (errno != ENOENT) {
            return false;
        }
    }
    std::string result;
    if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF
        && static_cast<unsigned char>(raw[1]) == 0xFE) {
        const std::u16string text = sjis::ToUtf16(
            WithValues(Utf16LeToAnsi(std::string_view(raw).substr(2)), section, keys));
        result = "\xFF\xFE";
        for (char16_t c : text) {
            result.push_back(static_cast<char>(c & 0xFF));
            result.push_back(static_cast<char>(c >> 8));
        }
    } else if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        result = "\xEF\xBB\xBF"
                 + sjis::ToUtf8(
                     WithValues(sjis::FromUtf8(std::string_view(raw).substr(3)), section, keys));
    } else {
        result = WithValues(raw, section, keys);
    }
    return atomicfile::Replace(path, result).ok();
}

} // namespace profile
