#include "platform/ShiftJis.h"

#include "platform/Fatal.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <memory>
#include <new>

namespace sjis {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// windows-31j: 0x5C is the backslash and 0x7E the tilde, as on Windows.
constexpr const char* kCodePage = "windows-31j";

enum class OnInvalid { Substitute, Stop };

// A failure of ICU as the program's own. Memory that ran out is
// std::bad_alloc, which the run catches. Nothing else can fail: the buffers
// hold the longest result and every character has its callback, so any
// other failure is ICU's data missing from the installation.
void Check(UErrorCode err, const char* what)
{
    if (err == U_MEMORY_ALLOCATION_ERROR)
        throw std::bad_alloc();
    if (U_FAILURE(err))
        errors::Fatal(what);
}

ConverterPtr OpenConverter()
{
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(kCodePage, &err));
    Check(err, "Shift-JIS converter unavailable");
    ucnv_setFallback(conv.get(), false);
    return conv;
}

// A character that the code page cannot hold as "&#N;". Unlike ICU's own
// escaping callback, which leaves out the default-ignorable characters, it
// writes every one: joiners, variation selectors, direction marks and tag
// characters change what is shown.
void WriteReference(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                    UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason > UCNV_IRREGULAR)
        return;
    char reference[16];
    const int n = std::snprintf(reference, sizeof reference, "&#%d;", static_cast<int>(codePoint));
    *err = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, reference, n, 0, err);
}

// The converters are made once per thread (a converter serves one thread at
// a time) and kept until it ends.
UConverter* Encoder()
{
    thread_local const ConverterPtr conv = [] {
        ConverterPtr c = OpenConverter();
        UErrorCode err = U_ZERO_ERROR;
        // A character that the code page cannot hold becomes "&#N;".
        ucnv_setFromUCallBack(c.get(), WriteReference, nullptr, nullptr, nullptr, &err);
        return c;
    }();
    return conv.get();
}

UConverter* Decoder(OnInvalid onInvalid)
{
    const auto make = [](UConverterToUCallback callback) {
        ConverterPtr c = OpenConverter();
        UErrorCode err = U_ZERO_ERROR;
        ucnv_setToUCallBack(c.get(), callback, nullptr, nullptr, nullptr, &err);
        return c;
    };
    thread_local const ConverterPtr substituting = make(UCNV_TO_U_CALLBACK_SUBSTITUTE);
    thread_local const ConverterPtr stopping = make(UCNV_TO_U_CALLBACK_STOP);
    return onInvalid == OnInvalid::Stop ? stopping.get() : substituting.get();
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

bool IsAscii(std::string_view s)
{
    for (const unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// Where the run of characters that starts at `pos` and holds no single byte
// below 0x80 ends. Such bytes are themselves both ways (the converter would
// swap 0x1A, 0x1C and 0x7F); a trail byte below 0x80 belongs to its lead.
std::size_t EndOfWideRun(std::string_view ansi, std::size_t pos)
{
    while (pos < ansi.size() && static_cast<unsigned char>(ansi[pos]) >= 0x80)
        pos = ansi::NextCharPos(ansi, pos);
    return pos;
}

// Shift-JIS bytes to UTF-16 through the converter; false when `onInvalid`
// is Stop and the bytes are no complete, mapped text.
bool Decode(std::string_view ansi, OnInvalid onInvalid, std::u16string& out)
{
    UConverter* conv = nullptr;
    for (std::size_t pos = 0; pos < ansi.size();) {
        if (static_cast<unsigned char>(ansi[pos]) < 0x80) {
            out.push_back(static_cast<char16_t>(ansi[pos++]));
            continue;
        }
        const std::size_t end = EndOfWideRun(ansi, pos);
        const std::string_view run = ansi.substr(pos, end - pos);
        const std::size_t at = out.size();
        out.resize(at + run.size() + 1);
        if (!conv)
            conv = Decoder(onInvalid);
        ucnv_resetToUnicode(conv);
        UErrorCode err = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(conv, out.data() + at, static_cast<int32_t>(run.size() + 1),
                                        run.data(), static_cast<int32_t>(run.size()), &err);
        if (U_FAILURE(err)) {
            if (onInvalid == OnInvalid::Stop && err != U_MEMORY_ALLOCATION_ERROR)
                return false;
            Check(err, "Shift-JIS conversion failed");
        }
        out.resize(at + static_cast<std::size_t>(n));
        pos = end;
    }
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
            while (j < text.size() && text[j] >= u'0' && text[j] <= u'9') {
                if (cp <= 0x10FFFF)
                    cp = cp * 10 + (text[j] - u'0');
                ++j;
            }
            if (j > i + 2 && j < text.size() && text[j] == u';' && cp > 0 && cp <= 0x10FFFF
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
    // Ill-formed sequences become U+FFFD.
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

} // namespace

AnsiString FromUtf16(std::u16string_view text)
{
    UConverter* conv = nullptr;
    AnsiString out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] < 0x80) {
            out.push_back(static_cast<char>(text[pos++]));
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && text[end] >= 0x80)
            ++end;
        const std::u16string_view run = text.substr(pos, end - pos);
        const std::size_t at = out.size();
        // At most "&#1114111;" for a character, or two bytes for a unit.
        out.resize(at + run.size() * 10);
        if (!conv)
            conv = Encoder();
        ucnv_resetFromUnicode(conv);
        UErrorCode err = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(conv, out.data() + at, static_cast<int32_t>(run.size() * 10),
                                          run.data(), static_cast<int32_t>(run.size()), &err);
        Check(err, "Shift-JIS conversion failed");
        out.resize(at + static_cast<std::size_t>(n));
        pos = end;
    }
    return out;
}

std::u16string ToUtf16(std::string_view ansi)
{
    std::u16string out;
    out.reserve(ansi.size());
    Decode(ansi, OnInvalid::Substitute, out);
    return ResolveReferences(std::move(out));
}

AnsiString FromUtf8(std::string_view utf8)
{
    if (IsAscii(utf8))
        return AnsiString(utf8);
    return FromUtf16(Utf8ToUtf16(utf8));
}

std::string ToUtf8(std::string_view ansi)
{
    if (IsPlainAscii(ansi))
        return std::string(ansi);
    const std::u16string text = ToUtf16(ansi);
    std::string out;
    icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

bool IsPlainAscii(std::string_view text)
{
    return IsAscii(text) && text.find("&#") == std::string_view::npos;
}

bool IsValidUtf8(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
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
    std::u16string ignored;
    return Decode(bytes, OnInvalid::Stop, ignored);
}

std::size_t AnsiLength(char32_t c)
{
    if (c < 0x80)
        return 1;
    if (!RoundTripSet().contains(static_cast<UChar32>(c)))
        return 1;
    std::u16string unit;
    if (U_IS_BMP(c)) {
        unit.push_back(static_cast<char16_t>(c));
    } else {
        unit.push_back(static_cast<char16_t>(U16_LEAD(c)));
        unit.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
    return FromUtf16(unit).size();
}

std::string CutAtAnsiBytes(std::string_view utf8, std::size_t maxBytes)
{
    // No character takes more bytes in Shift-JIS than in UTF-8.
    if (utf8.size() <= maxBytes)
        return std::string(utf8);
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    std::size_t counted = 0;
    int32_t i = 0;
    while (i < length) {
        int32_t next = i;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        counted += c < 0 ? 1 : AnsiLength(static_cast<char32_t>(c));
        if (counted > maxBytes)
            break;
        i = next;
    }
    return std::string(utf8.substr(0, static_cast<std::size_t>(i)));
}

AnsiString FromFileName(std::string_view bytes)
{
    if (IsAscii(bytes))
        return AnsiString(bytes);
    if (!IsValidUtf8(bytes) && IsValidShiftJis(bytes))
        return AnsiString(bytes);
    // UTF-8, or neither: each stray byte then becomes U+FFFD.
    return FromUtf8(bytes);
}

std::string FileNameToUtf8(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::u16string text;
    text.reserve(bytes.size());
    if (!Decode(bytes, OnInvalid::Stop, text))
        text = Utf8ToUtf16(bytes);
    std::string out;
    icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

void AppendFileName(std::string_view bytes, AnsiString& out)
{
    out += FromFileName(bytes);
}

std::string ToFileName(std::string_view ansi)
{
    return ToUtf8(ansi);
}

} // namespace sjis
