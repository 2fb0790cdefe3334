// How the end of a run is told: for every kind of error, its words in the
// user's language (the window's and zelk-convert's), how serious it is,
// zelk-convert's exit status and how the window shows it. Both front ends
// take all of that from this one table (RunMessages.cpp) and only put it on
// their screen: the window in its boxes, zelk-convert on standard error.
// A new kind of error is one row there.
#pragma once

#include "pages/Request.h"
#include "platform/AnsiString.h"
#include "platform/Error.h"

namespace pages {

// zelk-convert's exit status.
enum ExitCode {
    kWritten = 0,       // the pages (and the export) were written
    kNoLinks = 1,       // no link was found: nothing was written
    kSourceInvalid = 2, // a source or output folder that is wrong, a file that cannot be read
    kCannotCreate = 3,  // a file to be written cannot be created
    kUsage = 64,        // a mistake of the command line
    kOtherFailure = 70, // anything else: reading or writing failed, memory ran out
};

enum class Severity {
    Error,       // the run wrote nothing
    Warning,     // the run went on: the user should know
    Notice,      // passed over as Windows passes it over (counted, told at the end)
    Information, // not a failure: the run ended as it should or found nothing to write
};

// How the window shows it.
enum class Shown {
    Nothing,       // no box: passed over, told elsewhere, or a run that was stopped
    Box,           // a box of its own: the text, the caption, the icon of its severity
    SystemReport,  // the system error report: the system's reason
    DefaultReport, // the default error report, as for any failure of a command
};

// The window's field that the error concerns; the focus goes there.
enum class Field { None, Source, Output };

struct Told {
    Severity severity = Severity::Error;
    ExitCode exitCode = kWritten;
    Shown shown = Shown::Nothing;
    Field field = Field::None;
    // Told before the run changed anything: the window is idle again before
    // its box shows.
    bool beforeAnyChange = false;
    // The window's text (Shift-JIS, CR LF between lines): what went wrong
    // first, the file or folder it concerns on its own line below.
    AnsiString windowText;
    AnsiString caption;
    // zelk-convert's line after "zelk-convert: ": the file or folder, ": "
    // and what went wrong.
    AnsiString terminalText;
    // zelk-convert goes on with the formats a bookmark file may have (its
    // own list), or with the hint to its --help.
    bool formatsHint = false;
    bool usageHint = false;
};

// Where the browsers of this system keep their bookmark files, one browser
// folder a line ("  Firefox             ~/.mozilla/firefox/<profile>/places.sqlite"),
// after a line that says so; CR LF between lines. The window's text of a
// file that is no bookmark file ends with it; zelk-convert prints it after
// its list of formats.
AnsiString BrowserFoldersHint();

// The kinds of bookmark file that are read, in the user's language, as the
// table of sources lists them, `separator` between them.
AnsiString ReadableFormats(const AnsiString& separator);

// How `error`, the end of a run on `request`, is told. Kind::None is the
// run that wrote its pages.
Told Tell(const errors::Error& error, const Request& request);

} // namespace pages
