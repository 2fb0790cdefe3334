#include "platform/ShiftJis.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/uniset.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <memory>
#include <stdexcept>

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

} // namespace

AnsiString FromUtf16(std::u16string_view text)
{
    if (text.empty())
        return {};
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

std::u16string ToUtf16(std::string_view ansi)
{
    if (IsAscii(ansi))
        return ResolveReferences(std::u16string(ansi.begin(), ansi.end()));
    UConverter* conv = Decoder();
    ucnv_resetToUnicode(conv);
    std::u16string out(ansi.size() + 1, u'\0');
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv, out.data(), static_cast<int32_t>(out.size()), ansi.data(),
                                    static_cast<int32_t>(ansi.size()), &err);
    if (U_FAILURE(err))
        throw std::runtime_error("Shift-JIS conversion failed");
    out.resize(static_cast<std::size_t>(n));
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
    if (IsAscii(ansi) && ansi.find("&#") == std::string_view::npos)
        return std::string(ansi);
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
    if (IsAscii(bytes))
        return AnsiString(bytes);
    if (IsValidUtf8(bytes))
        return FromUtf8(bytes);
    if (IsValidShiftJis(bytes))
        return AnsiString(bytes);
    return FromUtf8(Utf16ToUtf8(Utf8ToUtf16(bytes)));
}

std::string ToFileName(std::string_view ansi)
{
    return ToUtf8(ansi);
}

} // namespace sjis
