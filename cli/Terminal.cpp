/*
 * Turns Shift-JIS text into bytes for the user's terminal and draws a run's progress on standard
 * error. PrintLine converts with FromAnsi, escapes control characters and then writes, while the
 * progress bar uses FromAnsi alone and redraws its own line. The encoding is asked of the C locale
 * at each conversion, so UseUserLocale has to run first.
 */
#include "cli/Terminal.h"

#include "platform/Language.h"
#include "platform/ShiftJis.h"

#include <unicode/ucnv.h>

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <memory>

namespace terminal {
namespace {

std::string Codeset()
{
    const char* codeset = ::nl_langinfo(CODESET);
    std::string name = codeset ? codeset : "";
    // Upper case lets WantsUtf8 compare exact spellings, so "utf-8" counts as "UTF-8".
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

bool WantsUtf8(const std::string& codeset)
{
    return codeset.empty() || codeset == "UTF-8" || codeset == "UTF8"
           || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII";
}

std::string Convert(const std::u16string& text, const std::string& codeset)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(
        ucnv_open(codeset.c_str(), &status), &ucnv_close);
    if (U_FAILURE(status))
        return {};
    // Sized for the longest output the converter can give, so one call is enough; the string is
    // cut to the real length afterwards.
    std::string out(static_cast<std::size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(
                        static_cast<int32_t>(text.size()), ucnv_getMaxCharSize(converter.get()))),
                    '\0');
    const int32_t n = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                                      text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        return {};
    out.resize(static_cast<std::size_t>(n));
    return out;
}

AnsiString WithoutCarriageReturns(std::string_view ansi)
{
    AnsiString out;
    out.reserve(ansi.size());
    // Only a CR directly before LF is dropped; a lone CR stays, and WithoutControls later writes
    // it as "\x0D".
    for (std::size_t i = 0; i < ansi.size(); ++i)
        if (!(ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n'))
            out += ansi[i];
    return out;
}

} // namespace

void UseUserLocale()
{
    // Until this call a C program runs in the "C" locale, and Codeset would not see the user's
    // encoding.
    std::setlocale(LC_ALL, "");
}

std::string FromAnsi(std::string_view ansi)
{
    const AnsiString text = WithoutCarriageReturns(ansi);
    const std::string codeset = Codeset();
    if (!WantsUtf8(codeset)) {
        const std::string converted = Convert(sjis::ToUtf16(text), codeset);
        // An empty result for text that is not empty means ICU failed, so UTF-8 is used instead.
        if (!converted.empty() || text.empty())
            return converted;
    }
    return sjis::ToUtf8(text);
}

std::string WithoutControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char escaped[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C0 controls but the line break, DEL, and in UTF-8 the C1 controls
        // (C2 80 to C2 9F): none may reach the terminal, which would take
        // them for commands (a title, a cursor move).
        if ((c < 0x20 && c != '\n') || c == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                   && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned char>(text[i + 1]));
            out += escaped;
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void PrintLine(std::FILE* out, std::string_view ansi)
{
    const std::string text = WithoutControls(FromAnsi(ansi)) + "\n";
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

void ProgressBar::EnterStage(pages::RunStage stage)
{
    switch (stage) {
    case pages::RunStage::Scanning:
        Draw(FromAnsi(i18n::TranslateAnsi("zelk-convert", "解析中")) + " ...");
        break;
    case pages::RunStage::Converting:
        // No real percentage is -1, so Progress(0) draws even if the last value was 0.
        m_percent = -1;
        Progress(0);
        break;
    }
}

void ProgressBar::Progress(int percent)
{
    if (percent == m_percent)
        return;
    m_percent = percent;
    constexpr int kWidth = 30;
    // 45 percent gives 45 * 30 / 100 = 13 marks and 17 dashes. The clamp keeps both counts from
    // going negative; the number printed is not clamped.
    const int filled = std::clamp(percent, 0, 100) * kWidth / 100;
    Draw(FromAnsi(i18n::TranslateAnsi("zelk-convert", "変換中")) + " [" + std::string(filled, '#')
         + std::string(kWidth - filled, '-') + "] " + std::to_string(percent) + "%");
}

void ProgressBar::Finish()
{
    // Clearing m_drawn makes a second call, such as the destructor's, print no further line break.
    if (m_enabled && m_drawn)
        std::fputs("\n", stderr);
    m_drawn = false;
}

void ProgressBar::Draw(const std::string& line)
{
    if (!m_enabled)
        return;
    // Back to the start of the line, the new text, the rest of the line cleared.
    std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
    std::fflush(stderr);
    m_drawn = true;
}

} // namespace terminal
