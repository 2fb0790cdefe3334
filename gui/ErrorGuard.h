// The default error report and the system error report. Every command handler
// runs inside Guarded(), so no exception ever leaves a Qt event handler.
#pragma once

#include "platform/AnsiString.h"
#include "platform/OutOfMemory.h"
#include "platform/Launcher.h"

#include <functional>
#include <stdexcept>

class QWidget;

namespace errors {

// A command's failure that carries its own Shift-JIS message text, in the
// user's language: thrown inside the window's command handlers and shown by
// the default error report of Guarded().
class Failure : public std::runtime_error {
public:
    explicit Failure(const AnsiString& text) : std::runtime_error(text) {}
};

// Runs `command`; any exception it raises is shown by the default error report
// (error icon, OK, the application title as caption, the failure's own text).
void Guarded(const std::function<void()>& command);

// Shows the default error report for a failure.
void ShowDefaultErrorReport(const AnsiString& text);

// The same report with the system's own text for a refusal (trimmed at its end
// of blanks, control characters and full stops, as the system's texts are).
// The box's owner is the main window unless `owner` is given.
void ShowSystemErrorReport(const AnsiString& text, QWidget* owner = nullptr);
// The report for a program that could not be started; nothing when it was.
void ReportLaunch(const launcher::Result& result, QWidget* owner = nullptr);

// The normal pointer again, however many hourglasses were set.
void RestoreCursor();

// The application title, the caption of the default error report.
AnsiString ApplicationTitle();

} // namespace errors
