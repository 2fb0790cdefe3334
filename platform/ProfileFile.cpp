#include "platform/ProfileFile.h"

#include "platform/AtomicFile.h"
#include "platform/ShiftJis.h"

#include <unicode/ustring.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace profile {
namespace {

// Blanks around names and values: space, tab, vertical tab, form feed and
// Ctrl-Z (the DOS end-of-file mark that old editors leave after the text).
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A NUL ends a name or a value, as the C strings of the Windows functions end.
std::string_view UpToNul(std::string_view s)
{
    return s.substr(0, s.find('\0'));
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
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

// One line of a file: where it starts, where its line break starts, and where
// the next line starts (byte offsets).
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

// The code units of a file's bytes after its byte order mark: single bytes,
// or 16-bit units in the file's order. A last odd byte of UTF-16 is no unit.
class Units {
public:
    Units(std::string_view bytes, Encoding encoding, std::size_t markSize)
        : m_bytes(bytes),
          m_width(encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be ? 2 : 1),
          m_bigEndian(encoding == Encoding::Utf16Be), m_begin(markSize),
          m_end(markSize + (bytes.size() - markSize) / m_width * m_width)
    {
    }

    std::size_t width() const { return m_width; }
    std::size_t begin() const { return m_begin; }
    std::size_t end() const { return m_end; }
    char16_t At(std::size_t offset) const
    {
        const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(m_bytes[i]); };
        if (m_width == 1)
            return byte(offset);
        return static_cast<char16_t>(m_bigEndian ? (byte(offset) << 8) | byte(offset + 1)
                                                 : byte(offset) | (byte(offset + 1) << 8));
    }
    std::u16string Text(std::size_t from, std::size_t to) const
    {
        std::u16string text;
        text.reserve((to - from) / m_width);
        for (std::size_t i = from; i < to; i += m_width)
            text.push_back(At(i));
        return text;
    }

private:
    std::string_view m_bytes;
    std::size_t m_width;
    bool m_bigEndian;
    std::size_t m_begin;
    std::size_t m_end;
};

// Calls `f` with each line of a file; lines end in CR LF, LF or CR. Stops
// when `f` returns false.
template <typename F>
void ForEachLine(const Units& units, F&& f)
{
    const std::size_t w = units.width();
    const auto isBreak = [&](std::size_t i) { return units.At(i) == u'\r' || units.At(i) == u'\n'; };
    std::size_t pos = units.begin();
    while (pos < units.end()) {
        std::size_t end = pos;
        while (end < units.end() && !isBreak(end))
            end += w;
        std::size_t next = end;
        if (next < units.end()) {
            if (units.At(next) == u'\r' && next + w < units.end() && units.At(next + w) == u'\n')
                next += 2 * w;
            else
                next += w;
        }
        if (!f(Line{pos, end, next}))
            return;
        pos = next;
    }
}

std::vector<Line> SplitLines(const Units& units)
{
    std::vector<Line> lines;
    ForEachLine(units, [&lines](const Line& line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

// What a line of a profile text is: a section header, a key with its value,
// or anything else (blank, comment).
struct Parsed {
    enum class Kind { Other, Section, Key } kind = Kind::Other;
    std::string_view name;
    std::string_view value; // of a key, as it stands after "="
    bool bare = false;      // a key line without "=": the key has no value
};

Parsed Parse(std::string_view line)
{
    std::string_view s = TrimBlanks(line);
    if (!s.empty() && s.front() == '[') {
        // The name ends at the last "]" of the line (a whole character). A
        // line without one is no header but a line like any other.
        const std::string_view rest = s.substr(1);
        if (const std::size_t close = ansi::RFindChar(rest, "]"); close != std::string_view::npos)
            return {Parsed::Kind::Section, UpToNul(TrimBlanks(rest.substr(0, close))), {}};
    }
    // A line without "=" is a key of that name without a value: it gives the
    // default and hides a later line of the same key, as Windows reads it.
    const std::size_t eq = s.find('=');
    const std::string_view key = UpToNul(TrimBlanks(s.substr(0, eq)));
    if (eq == std::string_view::npos) {
        if (key.empty() || key.front() == ';')
            return {};
        return {Parsed::Kind::Key, key, {}, true};
    }
    if (!key.empty() && key.front() == ';')
        return {};
    return {Parsed::Kind::Key, key, s.substr(eq + 1)};
}

// A key's value as the reader gives it: blanks around it removed, cut at a
// NUL, one pair of matching quotes removed, and a lead byte that has lost its
// second byte dropped.
AnsiString ValueOf(std::string_view raw)
{
    std::string_view value = UpToNul(TrimBlanks(raw));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    const std::size_t last = ansi::LastCharPos(value);
    if (last != std::string_view::npos && last + 1 == value.size()
        && ansi::IsLeadByte(static_cast<unsigned char>(value[last])))
        value.remove_suffix(1);
    return AnsiString(value);
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string text(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &err);
    text.resize(U_SUCCESS(err) ? static_cast<std::size_t>(length) : 0);
    return text;
}

// The bytes of a file with `keyLine` put in: in place of the line of `key` in
// the first section `section`, or else after the last line of that section
// that is not blank, or else at the end of the file after `header`. The file
// is split into `lines`, and `content` gives the text of each.
template <typename Content>
std::string Edit(std::string_view bytes, const Units& units, const std::vector<Line>& lines,
                 const Content& content, std::string_view section, std::string_view key,
                 const std::string& keyLine, const std::string& lineBreak,
                 const std::string& header)
{
    const std::string_view body = bytes.substr(0, units.end());
    std::size_t first = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const AnsiString text = content(lines[i]);
        const Parsed p = Parse(text);
        if (p.kind == Parsed::Kind::Section && EqualNoCase(p.name, section)) {
            first = i;
            break;
        }
    }
    std::string out;
    if (first == lines.size()) {
        out.assign(body);
        if (!lines.empty() && lines.back().next == lines.back().end)
            out += lineBreak;
        out += header;
        out += keyLine;
        return out;
    }
    std::size_t after = first; // the last line of the section that is not blank
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        const AnsiString text = content(lines[i]);
        const Parsed p = Parse(text);
        if (p.kind == Parsed::Kind::Section)
            break;
        if (p.kind == Parsed::Kind::Key && EqualNoCase(p.name, key)) {
            out.assign(body.substr(0, lines[i].begin));
            out += keyLine;
            out.append(body.substr(lines[i].next));
            return out;
        }
        if (!TrimBlanks(text).empty())
            after = i;
    }
    const Line& at = lines[after];
    out.assign(body.substr(0, at.next));
    if (at.next == at.end) // the line had no line break
        out += lineBreak;
    out += keyLine;
    out.append(body.substr(at.next));
    return out;
}

} // namespace

Encoding DetectEncoding(std::string_view bytes, std::size_t* markSize)
{
    const auto starts = [bytes](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    Encoding encoding = Encoding::Ansi;
    std::size_t size = 0;
    if (starts("\xEF\xBB\xBF")) {
        encoding = Encoding::Utf8;
        size = 3;
    } else if (starts("\xFF\xFE")) {
        encoding = Encoding::Utf16Le;
        size = 2;
    } else if (starts("\xFE\xFF")) {
        encoding = Encoding::Utf16Be;
        size = 2;
    }
    if (markSize)
        *markSize = size;
    return encoding;
}

namespace {

// The bytes of the regular file open as `fd`, of `size` bytes when it was
// asked. Nothing, and `error` set, when a read fails.
std::optional<FileBytes> ReadOpenFile(int fd, std::size_t size, std::size_t maxBytes, int& error)
{
    FileBytes file;
    // One byte past the limit tells that the limit cut the file.
    const std::size_t limit = maxBytes == std::string::npos ? maxBytes : maxBytes + 1;
    file.bytes.resize(std::min(limit, size + 1));
    std::size_t got = 0;
    for (;;) {
        if (got == file.bytes.size()) {
            if (got >= limit)
                break;
            file.bytes.resize(std::min(limit, got + got / 2 + 4096));
        }
        const std::size_t asked = file.bytes.size() - got;
        const ssize_t n = ::read(fd, file.bytes.data() + got, asked);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
        // A regular file gives less than asked only at its end.
        if (static_cast<std::size_t>(n) < asked)
            break;
    }
    file.bytes.resize(got);
    if (got > maxBytes) {
        file.bytes.resize(maxBytes);
        file.cut = true;
    }
    return file;
}

} // namespace

errors::Expected<FileBytes> ReadFile(const std::string& path, std::size_t maxBytes, Links links)
{
    // Only a regular file is opened: its type is asked first.
    struct stat st {};
    const bool followed = links == Links::Followed;
    if ((followed ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
        return errors::Fail(errors::Kind::ReadFailed, errno, path);
    if (!S_ISREG(st.st_mode))
        return errors::Fail(errors::Kind::NotARegularFile, 0, path);
    return ReadRegularFile(path, maxBytes, links);
}

errors::Expected<FileBytes> ReadRegularFile(const std::string& path, std::size_t maxBytes, Links links)
{
    int failure = 0;
    // What stands there by the time it is opened may have changed, so the
    // open neither follows a link (when links are not followed) nor waits (a
    // FIFO), and the open file is asked its type before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                                            (links == Links::Followed ? 0 : O_NOFOLLOW));
    std::optional<FileBytes> file;
    if (fd < 0) {
        failure = errno;
    } else {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            file = ReadOpenFile(fd, static_cast<std::size_t>(st.st_size), maxBytes, failure);
        ::close(fd);
    }
    if (failure)
        return errors::Fail(errors::Kind::ReadFailed, failure, path);
    if (!file)
        return errors::Fail(errors::Kind::NotARegularFile, 0, path);
    return std::move(*file);
}

AnsiString Decode(std::string_view bytes, Encoding encoding, FromUnicode fromUnicode)
{
    std::size_t mark = 0;
    if (DetectEncoding(bytes, &mark) != encoding)
        mark = 0;
    switch (encoding) {
    case Encoding::Ansi:
        return AnsiString(bytes);
    case Encoding::Utf8:
        return fromUnicode(Utf8ToUtf16(bytes.substr(mark)));
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        const Units units(bytes, encoding, mark);
        return fromUnicode(units.Text(units.begin(), units.end()));
    }
    }
    return AnsiString(bytes);
}

AnsiString CompleteLines(std::string_view text)
{
    const std::size_t last = text.find_last_of("\r\n");
    return last == std::string_view::npos ? AnsiString() : AnsiString(text.substr(0, last + 1));
}

std::optional<AnsiString> Lookup(std::string_view text, std::string_view section,
                                 std::string_view key)
{
    // The first section of the name counts; it ends at the next header.
    bool inSection = false;
    std::optional<AnsiString> value;
    ForEachLine(Units(text, Encoding::Ansi, 0), [&](const Line& line) {
        const Parsed p = Parse(text.substr(line.begin, line.end - line.begin));
        if (p.kind == Parsed::Kind::Section) {
            if (inSection)
                return false;
            inSection = EqualNoCase(p.name, section);
        } else if (inSection && p.kind == Parsed::Kind::Key && EqualNoCase(p.name, key)) {
            if (!p.bare)
                value = ValueOf(p.value);
            return false;
        }
        return true;
    });
    return value;
}

AnsiString GetString(std::string_view section, std::string_view key, std::string_view def,
                     const std::string& path)
{
    // The settings file is found where the user put it: a symbolic link to it
    // is followed.
    if (const auto file = ReadFile(path, std::string::npos, Links::Followed)) {
        const AnsiString text =
            Decode(file->bytes, DetectEncoding(file->bytes, nullptr), sjis::FromUtf16);
        if (auto value = Lookup(text, section, key))
            return *value;
    }
    while (!def.empty() && def.back() == ' ')
        def.remove_suffix(1);
    return AnsiString(def);
}

std::string WithValue(std::string_view bytes, std::string_view section, std::string_view key,
                      std::string_view value)
{
    std::size_t mark = 0;
    const Encoding encoding = DetectEncoding(bytes, &mark);
    const Units units(bytes, encoding, mark);
    const std::vector<Line> lines = SplitLines(units);

    // Only what is written is converted into the file's encoding.
    const auto encode = [encoding](std::string_view ansi) {
        if (encoding == Encoding::Ansi)
            return std::string(ansi);
        if (encoding == Encoding::Utf8)
            return sjis::ToUtf8(ansi);
        std::string out;
        for (const char16_t c : sjis::ToUtf16(ansi)) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            out += encoding == Encoding::Utf16Be ? std::string{high, low} : std::string{low, high};
        }
        return out;
    };
    const auto content = [&](const Line& line) -> AnsiString {
        switch (encoding) {
        case Encoding::Ansi:
            return AnsiString(bytes.substr(line.begin, line.end - line.begin));
        case Encoding::Utf8: // as the reader decodes it
            return sjis::FromUtf16(Utf8ToUtf16(bytes.substr(line.begin, line.end - line.begin)));
        default:
            return sjis::FromUtf16(units.Text(line.begin, line.end));
        }
    };
    return Edit(bytes, units, lines, content, section, key,
                encode(AnsiString(key) + "=" + AnsiString(value) + "\r\n"), encode("\r\n"),
                encode("[" + AnsiString(section) + "]\r\n"));
}

errors::Error WriteString(std::string_view section, std::string_view key, std::string_view value,
                          const std::string& path)
{
    return WriteStrings(section, {{AnsiString(key), AnsiString(value)}}, path);
}

errors::Error WriteStrings(std::string_view section,
                           const std::vector<std::pair<AnsiString, AnsiString>>& keys,
                           const std::string& path)
{
    // The file's other lines are kept, so a file that is there but cannot be
    // read is not replaced: CreateFailed with the read's errno, or for what is
    // no regular file the errno that Replace gives it.
    std::string bytes;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        auto file = ReadFile(path, std::string::npos, Links::Followed);
        if (!file) {
            const int refused = file.error().kind == errors::Kind::ReadFailed ? file.error().system
                                : S_ISDIR(st.st_mode)                        ? EISDIR
                                                                             : EACCES;
            return errors::Fail(errors::Kind::CreateFailed, refused, path);
        }
        bytes = std::move(file->bytes);
    } else if (errno != ENOENT) {
        return errors::Fail(errors::Kind::CreateFailed, errno, path);
    }
    for (const auto& [key, value] : keys)
        bytes = WithValue(bytes, section, key, value);
    return atomicfile::Replace(path, bytes);
}

} // namespace profile
