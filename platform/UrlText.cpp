#include "platform/UrlText.h"

#include "platform/ShiftJis.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <memory>
#include <string>

namespace urltext {
namespace {

void AppendPercentEncoded(UChar32 c, AnsiString& out)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    uint8_t utf8[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(utf8, length, c);
    for (int32_t i = 0; i < length; ++i) {
        out += '%';
        out += kHex[utf8[i] >> 4];
        out += kHex[utf8[i] & 0x0F];
    }
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// Windows reads every ASCII byte outside a base64 run as itself ("~" and the
// backslash as well, which UTF-7 would encode); any other byte is no UTF-7.
void KeepAscii(const void*, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
               UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR && reason != UCNV_UNASSIGNED)
        return;
    std::u16string chars;
    for (int32_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(codeUnits[i]);
        if (byte >= 0x80)
            return; // the error stands
        chars.push_back(byte);
    }
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, chars.data(), static_cast<int32_t>(chars.size()), 0, err);
}

} // namespace

AnsiString FromUnicode(std::u16string_view url)
{
    AnsiString out;
    out.reserve(url.size());
    const auto length = static_cast<int32_t>(url.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U16_NEXT(url.data(), i, length, c);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (U_IS_SURROGATE(c)) { // half of a pair: no character
            AppendPercentEncoded(0xFFFD, out);
            continue;
        }
        // Shift-JIS turns what it cannot hold into a reference ("&#233;").
        const AnsiString bytes =
            sjis::FromUtf16(url.substr(static_cast<std::size_t>(start),
                                       static_cast<std::size_t>(i - start)));
        if (bytes.size() > 2 && bytes.compare(0, 2, "&#") == 0)
            AppendPercentEncoded(c, out);
        else
            out += bytes;
    }
    return out;
}

std::optional<AnsiString> FromUtf7(std::string_view utf7)
{
    // Converters are not thread-safe; each thread keeps its own.
    thread_local const std::unique_ptr<UConverter, ConverterCloser> conv = [] {
        UErrorCode err = U_ZERO_ERROR;
        std::unique_ptr<UConverter, ConverterCloser> c(ucnv_open("UTF-7", &err));
        if (c)
            ucnv_setToUCallBack(c.get(), KeepAscii, nullptr, nullptr, nullptr, &err);
        return c;
    }();
    if (!conv)
        return std::nullopt;
    ucnv_resetToUnicode(conv.get());
    // UTF-7 never gives more UTF-16 units than it has bytes.
    std::u16string text(utf7.size() + 1, u'\0');
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv.get(), text.data(), static_cast<int32_t>(text.size()),
                                    utf7.data(), static_cast<int32_t>(utf7.size()), &err);
    if (U_FAILURE(err))
        return std::nullopt;
    text.resize(static_cast<std::size_t>(n));
    return FromUnicode(text);
}

} // namespace urltext
