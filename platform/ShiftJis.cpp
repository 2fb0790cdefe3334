#include "platform/ShiftJis.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace sjis {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// windows-31j: 0x5C is the backslash and 0x7E the tilde, as on Windows.
constexpr const char* kCodePage = "windows-31j";

ConverterPtr OpenConverter()
{
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(kCodePage, &err));
    if (U_FAILURE(err))
        throw std::runtime_error("Shift-JIS converter unavailable");
    ucnv_setFallback(conv.get(), false);
    return conv;
}

// Converters are not thread-safe; each thread keeps its own.
UConverter* Encoder()
{
    thread_local ConverterPtr conv = [] {
        ConverterPtr c = OpenConverter();
        UErrorCode err = U_ZERO_ERROR;
        ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC, nullptr,
                              nullptr, &err);
        return c;
    }();
    return conv.get();
}

UConverter* Decoder()
{
    thread_local ConverterPtr conv = [] {
        ConverterPtr c = OpenConverter();
        UErrorCode err = U_ZERO_ERROR;
        ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                            &err);
        return c;
    }();
    return conv.get();
}

UConverter* Validator()
{
    thread_local ConverterPtr conv = [] {
        ConverterPtr c = OpenConverter();
        UErrorCode err = U_ZERO_ERROR;
        ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        return c;
    }();
    return conv.get();
}

// The characters that code page 932 holds and gives back unchanged.
const icu::UnicodeSet& RoundTripSet()
{
    static const icu::UnicodeSet set = [] {
        icu::UnicodeSet s;
        ConverterPtr c = OpenConverter();
        UErrorCode err = U_ZERO_ERROR;
        ucnv_getUnicodeSet(c.get(), s.toUSet(), UCNV_ROUNDTRIP_SET, &err);
        s.freeze();
        return s;
    }();
    return set;
}

// Code page 932 as the converter maps it, in two tables made once from the
// converter itself, so that the common conversions need no converter call:
// every character with a round-trip mapping and its code. A text with
// anything else (a code that decodes only one way, bytes that are no
// character, a character beyond the BMP, ill-formed UTF-8) takes the
// converter's way instead.
class CodeTables {
public:
    static const CodeTables& Get()
    {
        // Made on first use and kept to the end: nothing to tear down at exit.
        static const CodeTables* const tables = new CodeTables;
        return *tables;
    }

    // The code of a BMP character other than U+0000: one byte (below 0x100)
    // or two; 0 when the code page does not hold it; kAsk for a private use
    // character, which may have a one-way code that the converter takes.
    // (The converter swaps a few control codes: U+001A is 0x7F, for one.)
    static constexpr std::uint16_t kAsk = 0xFFFF;
    std::uint16_t Encode(char16_t c) const { return m_encode[c]; }

    // The character of a single byte other than 0x00, or of a lead byte and
    // a trail byte; 0 when it is not the round trip of a character.
    char16_t Decode(unsigned char single) const { return m_single[single]; }
    char16_t Decode(unsigned char lead, unsigned char trail) const
    {
        return m_double[((lead & 0x7F) << 8) | trail];
    }

private:
    CodeTables() : m_encode(0x10000, 0), m_single(0x100, 0), m_double(0x8000, 0)
    {
        // Every round-trip character of the BMP, encoded in one call; the
        // offsets tell which bytes each character became.
        const icu::UnicodeSet& set = RoundTripSet();
        std::u16string chars;
        for (int32_t r = 0; r < set.getRangeCount(); ++r) {
            for (UChar32 c = set.getRangeStart(r); c <= set.getRangeEnd(r) && c <= 0xFFFF; ++c) {
                if (c != 0 && !U_IS_SURROGATE(c))
                    chars.push_back(static_cast<char16_t>(c));
            }
        }
        // Left to the converter, unless the code page holds them: the private
        // use area, into which the converter takes its fallbacks too.
        std::fill(m_encode.begin() + 0xE000, m_encode.begin() + 0xF900, kAsk);
        if (chars.empty())
            return;
        ConverterPtr conv = OpenConverter();
        std::string bytes(chars.size() * 2, '\0');
        std::vector<int32_t> offsets(bytes.size(), -1);
        char* target = bytes.data();
        const char16_t* source = chars.data();
        UErrorCode err = U_ZERO_ERROR;
        ucnv_fromUnicode(conv.get(), &target, bytes.data() + bytes.size(), &source,
                         chars.data() + chars.size(), offsets.data(), true, &err);
        if (U_FAILURE(err))
            return;
        const std::size_t n = static_cast<std::size_t>(target - bytes.data());
        for (std::size_t i = 0; i < n;) {
            std::size_t j = i + 1;
            while (j < n && offsets[j] == offsets[i])
                ++j;
            const char16_t c = chars[static_cast<std::size_t>(offsets[i])];
            const auto b0 = static_cast<unsigned char>(bytes[i]);
            if (j - i == 1 && !ansi::IsLeadByte(b0)) {
                m_encode[c] = b0;
                m_single[b0] = c;
            } else if (j - i == 2 && ansi::IsLeadByte(b0)) {
                const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
                m_encode[c] = static_cast<std::uint16_t>((b0 << 8) | b1);
                m_double[((b0 & 0x7F) << 8) | b1] = c;
            }
            i = j;
        }
    }

    std::vector<std::uint16_t> m_encode; // by character
    std::vector<char16_t> m_single;      // by byte
    std::vector<char16_t> m_double;      // by lead byte (less its top bit) and trail byte
};

bool IsAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// Turns "&#N;" into its character where that character lies outside the code page.
std::u16string ResolveReferences(std::u16string text)
{
    if (text.find(u"&#") == std::u16string::npos)
        return text;
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == u'&' && i + 2 < text.size() && text[i + 1] == u'#') {
            std::size_t j = i + 2;
            UChar32 cp = 0;
            bool overflow = false;
            while (j < text.size() && text[j] >= u'0' && text[j] <= u'9') {
                cp = cp * 10 + (text[j] - u'0');
                if (cp > 0x10FFFF)
                    overflow = true, cp = 0x110000;
                ++j;
            }
            if (j > i + 2 && j < text.size() && text[j] == u';' && !overflow && cp > 0
                && !U_IS_SURROGATE(cp) && !RoundTripSet().contains(cp)) {
                if (U_IS_BMP(cp)) {
                    out.push_back(static_cast<char16_t>(cp));
                } else {
                    out.push_back(static_cast<char16_t>(U16_LEAD(cp)));
                    out.push_back(static_cast<char16_t>(U16_TRAIL(cp)));
                }
                i = j + 1;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        if (U_IS_BMP(c)) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U16_NEXT_OR_FFFD(text.data(), i, length, c);
        uint8_t buf[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buf, n, c);
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    }
    return out;
}

// Puts the code of the BMP character `c` (not a surrogate) at `p`, or its
// reference when the code page does not hold it, as the converter does (at
// most 8 bytes); gives the end of what it put there, or nullptr, putting
// nothing, when the converter is to decide.
char* PutCode(const CodeTables& tables, char16_t c, char* p)
{
    if (c == 0) {
        *p++ = '\0';
        return p;
    }
    const std::uint16_t code = tables.Encode(c);
    if (code == CodeTables::kAsk)
        return nullptr;
    if (code == 0) {
        // A default-ignorable character is the converter's to leave out.
        if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            return nullptr;
        char ref[16];
        const int n = std::snprintf(ref, sizeof ref, "&#%u;", static_cast<unsigned>(c));
        std::memcpy(p, ref, static_cast<std::size_t>(n));
        return p + n;
    }
    if (code >= 0x100)
        *p++ = static_cast<char>(code >> 8);
    *p++ = static_cast<char>(code & 0xFF);
    return p;
}

enum class ByTable { Done, IllFormed, AskConverter };

// Well-formed UTF-8 of the BMP through the table, appended to `out`; `out`
// unchanged when the text is not well-formed, or has a character that the
// converter is to decide (which comes first tells).
ByTable AppendUtf8ByTable(std::string_view utf8, AnsiString& out)
{
    const CodeTables& tables = CodeTables::Get();
    // A character of n bytes (n > 1) becomes at most 8 bytes.
    thread_local std::string scratch;
    scratch.resize(utf8.size() * 4);
    char* p = scratch.data();
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0)
            return ByTable::IllFormed;
        if (c > 0xFFFF || !(p = PutCode(tables, static_cast<char16_t>(c), p)))
            return ByTable::AskConverter;
    }
    out.append(scratch.data(), static_cast<std::size_t>(p - scratch.data()));
    return ByTable::Done;
}

// Decodes `ansi` character by character through the tables, handing each
// character to `emit`; false (at once) at anything that is not the round
// trip of a character, which the converter is then left to decode.
template <typename Emit>
bool DecodeByTable(std::string_view ansi, Emit&& emit)
{
    const CodeTables& tables = CodeTables::Get();
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const auto b = static_cast<unsigned char>(ansi[i]);
        char16_t c = 0;
        if (b != 0) {
            if (ansi::IsLeadByte(b)) {
                if (i + 1 == ansi.size())
                    return false;
                c = tables.Decode(b, static_cast<unsigned char>(ansi[++i]));
            } else {
                c = tables.Decode(b);
            }
            if (c == 0)
                return false;
        }
        emit(c);
    }
    return true;
}

AnsiString IcuFromUtf16(std::u16string_view text)
{
    UConverter* conv = Encoder();
    ucnv_resetFromUnicode(conv);
    AnsiString out(text.size() * 2 + 16, '\0');
    for (;;) {
        UErrorCode err = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                                          text.data(), static_cast<int32_t>(text.size()), &err);
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(n) + 1);
            ucnv_resetFromUnicode(conv);
            continue;
        }
        if (U_FAILURE(err))
            throw std::runtime_error("Shift-JIS conversion failed");
        out.resize(static_cast<std::size_t>(n));
        return out;
    }
}

std::u16string IcuToUtf16(std::string_view ansi)
{
    UConverter* conv = Decoder();
    ucnv_resetToUnicode(conv);
    std::u16string out(ansi.size() + 1, u'\0');
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv, out.data(), static_cast<int32_t>(out.size()), ansi.data(),
                                    static_cast<int32_t>(ansi.size()), &err);
    if (U_FAILURE(err))
        throw std::runtime_error("Shift-JIS conversion failed");
    out.resize(static_cast<std::size_t>(n));
    return out;
}

} // namespace

AnsiString FromUtf16(std::u16string_view text)
{
    if (text.empty())
        return {};
    const CodeTables& tables = CodeTables::Get();
    thread_local std::string scratch; // at most 8 bytes a character
    scratch.resize(text.size() * 8);
    char* p = scratch.data();
    for (const char16_t c : text) {
        if (U16_IS_SURROGATE(c) || !(p = PutCode(tables, c, p)))
            return IcuFromUtf16(text);
    }
    return AnsiString(scratch.data(), static_cast<std::size_t>(p - scratch.data()));
}

std::u16string ToUtf16(std::string_view ansi)
{
    if (IsAscii(ansi))
        return ResolveReferences(std::u16string(ansi.begin(), ansi.end()));
    std::u16string out;
    out.reserve(ansi.size());
    if (!DecodeByTable(ansi, [&out](char16_t c) { out.push_back(c); }))
        out = IcuToUtf16(ansi);
    return ResolveReferences(std::move(out));
}

void AppendUtf16(std::string_view ansi, std::u16string& out)
{
    if (IsPlainAscii(ansi)) {
        out.append(ansi.begin(), ansi.end());
        return;
    }
    if (ansi.find("&#") == std::string_view::npos) {
        // Every byte gives at most one unit.
        const std::size_t at = out.size();
        out.resize(at + ansi.size());
        char16_t* p = out.data() + at;
        if (DecodeByTable(ansi, [&p](char16_t c) { *p++ = c; })) {
            out.resize(static_cast<std::size_t>(p - out.data()));
            return;
        }
        out.resize(at);
    }
    out += ToUtf16(ansi);
}

AnsiString FromUtf8(std::string_view utf8)
{
    if (IsAscii(utf8))
        return AnsiString(utf8);
    // Well-formed UTF-8 of the BMP straight through the table; anything else
    // by way of UTF-16 and the converter.
    AnsiString out;
    if (AppendUtf8ByTable(utf8, out) != ByTable::Done)
        return IcuFromUtf16(Utf8ToUtf16(utf8));
    return out;
}

std::string ToUtf8(std::string_view ansi)
{
    if (IsPlainAscii(ansi))
        return std::string(ansi);
    if (ansi.find("&#") == std::string_view::npos) {
        // No reference to resolve: each character straight to UTF-8, at
        // most three bytes for each byte.
        thread_local std::string scratch;
        scratch.resize(ansi.size() * 3);
        auto* p = reinterpret_cast<uint8_t*>(scratch.data());
        int32_t n = 0;
        if (DecodeByTable(ansi, [p, &n](char16_t c) { U8_APPEND_UNSAFE(p, n, c); }))
            return std::string(scratch.data(), static_cast<std::size_t>(n));
    }
    return Utf16ToUtf8(ToUtf16(ansi));
}

bool IsPlainAscii(std::string_view text)
{
    return IsAscii(text) && text.find("&#") == std::string_view::npos;
}

bool IsValidUtf8(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const int32_t length = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

bool IsValidShiftJis(std::string_view bytes)
{
    UConverter* conv = Validator();
    ucnv_resetToUnicode(conv);
    std::u16string out(bytes.size() + 1, u'\0');
    UErrorCode err = U_ZERO_ERROR;
    ucnv_toUChars(conv, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                  static_cast<int32_t>(bytes.size()), &err);
    return U_SUCCESS(err);
}

AnsiString FromFileName(std::string_view bytes)
{
    AnsiString text;
    AppendFileName(bytes, text);
    return text;
}

void AppendFileName(std::string_view bytes, AnsiString& out)
{
    if (IsAscii(bytes)) {
        out.append(bytes);
        return;
    }
    switch (AppendUtf8ByTable(bytes, out)) {
    case ByTable::Done:
        return;
    case ByTable::AskConverter:
        if (IsValidUtf8(bytes)) {
            out += FromUtf8(bytes);
            return;
        }
        break;
    case ByTable::IllFormed:
        break;
    }
    if (IsValidShiftJis(bytes))
        out.append(bytes);
    else
        out += FromUtf8(Utf16ToUtf8(Utf8ToUtf16(bytes)));
}

std::string ToFileName(std::string_view ansi)
{
    return ToUtf8(ansi);
}

} // namespace sjis
