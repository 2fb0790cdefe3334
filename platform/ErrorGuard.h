// The default error report and the system error report. Every command handler
// runs inside Guarded(), so no exception ever leaves a Qt event handler.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Failure.h"

#include <functional>

namespace errors {

// Runs `command`; any exception it raises is shown by the default error report
// (error icon, OK, the application title as caption, the failure's own text).
void Guarded(const std::function<void()>& command);

// Shows the default error report for a failure.
void ShowDefaultErrorReport(const AnsiString& text);

// The system error report: the system's text for the last recorded error,
// caption "エラー", error icon, OK; then the normal pointer again.
void ShowSystemErrorReport();
// The same for `error`; a `path` given stands above the system's text.
void ShowSystemErrorReport(int error, const AnsiString& path);

// The application title, the caption of the default error report.
AnsiString ApplicationTitle();

} // namespace errors
