// Text for the terminal: Shift-JIS texts converted to the encoding of the
// user's locale, and the progress bar of a conversion run.
#pragma once

#include "pages/Conversion.h"
#include "platform/AnsiString.h"

#include <cstdio>
#include <string>

namespace terminal {

// Takes the user's locale (messages, codeset). Call once at start.
void UseUserLocale();

// A Shift-JIS text in the terminal's encoding: UTF-8 when the locale's
// codeset is UTF-8 or plain ASCII (the C locale, where UTF-8 is the best
// guess), otherwise the codeset itself. CR LF becomes LF.
std::string FromAnsi(std::string_view ansi);

// A terminal text with its control characters written out ("\x1B",
// "\u009B"), the line break alone kept: a name from outside cannot command
// the terminal.
std::string WithoutControls(std::string_view text);

// Writes a Shift-JIS text and a line break to `out`, its control characters
// written out (WithoutControls).
void PrintLine(std::FILE* out, std::string_view ansi);

// The run's progress on standard error, redrawn on one line: the stage and,
// while converting, a bar and the percentage. Draws nothing when disabled.
class ProgressBar : public pages::RunObserver {
public:
    explicit ProgressBar(bool enabled) : m_enabled(enabled) {}
    ~ProgressBar() override { Finish(); }

    void EnterStage(pages::RunStage stage) override;
    void Progress(int percent) override;
    // Ends the line the bar stands on.
    void Finish();

private:
    void Draw(const std::string& line);

    bool m_enabled;
    bool m_drawn = false;
    int m_percent = -1;
};

} // namespace terminal
