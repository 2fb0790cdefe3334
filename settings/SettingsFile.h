// Reading the settings at start-up and writing them at close, the line-break
// encoding of multi-line values, the default Favorites location and the path
// of the settings file.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Error.h"
#include "settings/SettingsRecord.h"

#include <string>

namespace settings {

// CR LF as the backtick pair and back (multi-line keys only).
AnsiString EncodeLineBreaks(std::string_view text);
AnsiString DecodeLineBreaks(std::string_view text);

// The FORMAT value as a number: leading white space skipped, one sign, the
// digits up to the first other character; 0 without digits.
int ParseFormat(std::string_view text);

// True when the attributes of `path` (Shift-JIS text, as the edits hold it)
// can be read and carry the directory flag (fileattr::FolderExistsAt).
bool FolderExists(std::string_view path);

// The Windows folder's Favorites when it is a folder, else the user
// profile's (not tested), else the bare "/Favorites".
AnsiString DefaultFavoritesLocation();

// The executable's full path with its first upper-case ".EXE" removed and
// ".ini" appended.
std::string SettingsFileNameFor(const std::string& executablePath);

// Where the settings file of an executable lives: the file name that the
// executable gives (SettingsFileNameFor), in the configuration folder
// ($XDG_CONFIG_HOME/zelk/, default ~/.config/zelk/), wherever the executable
// lies.
std::string ResolveSettingsFile(const std::string& executablePath);

// The settings file that zelk itself uses (also for zelk-convert, which lies
// beside it).
std::string ProgramSettingsFile();

// Whether the settings file `file` (file-system bytes, a link followed) can be
// read: empty when it is a regular file that opens for reading; ReadFailed
// with the errno and `file` when the system refuses (ENOENT: there is
// nothing), and ReadFailed without an errno when it is no regular file (a
// folder, a FIFO, a device). The settings are read with the defaults for
// whatever cannot be read, so a caller that names a file checks it first.
errors::Error CheckSettingsFile(const std::string& file);

// LoadSettings, steps 1 to 9, on a record that holds the texts with which the
// window creates its edits. `strINIFILE` names the file to read (a settings
// file of the configuration folder that does not exist yet takes its first
// values from the one beside the executable). Gives the
// stored layout number (before the layout switch turns anything other than 1
// or 2 into 0); `nFORMAT` is set to the layout actually applied.
int LoadSettingsRecord(SettingsRecord& record);
// The same from the settings file `file` (file-system bytes) instead of
// `strINIFILE`.
int LoadSettingsRecord(SettingsRecord& record, const std::string& file);

// SaveSettings: the thirteen keys of section ITEMS, in their order, written
// to `strINIFILE` in one replacement of the file. Gives the write's failure
// (profile::WriteStrings), which the user is not shown: the settings file
// fails silently.
errors::Error SaveSettingsRecord(const SettingsRecord& record);

} // namespace settings
