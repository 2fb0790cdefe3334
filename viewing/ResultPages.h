// Where the viewing commands find the pages and the help page, and how they
// hand them on. The paths come from the settings as they stand at the moment
// of the command, by the same rule that wrote the pages.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Expected.h"
#include "platform/Language.h"
#include "platform/Launcher.h"
#include "settings/SettingsRecord.h"

#include <string>
#include <string_view>

namespace viewing {

// The file name of the page that shows the whole result: the link list page
// in the single-list layout (0), the frame page in the frame layouts.
const AnsiString& BrowserPageName(const settings::SettingsRecord& s);

// The path of that page in the output folder (Shift-JIS, as the edits hold
// it). OutputFolderEmpty, before anything is opened, when the output folder
// is empty after trimming.
errors::Expected<AnsiString> BrowserPagePath(const settings::SettingsRecord& s);

// The path of a page as a Notepad command finds it: the edit's text as it
// stands, untrimmed, through the output path rule. OutputFolderEmpty for an
// empty output folder.
errors::Expected<AnsiString> NotepadPagePath(const settings::SettingsRecord& s, std::string_view fileNameEdit);

// Opens a page (a Shift-JIS path) in the default browser ("open").
launcher::Result OpenInBrowser(const AnsiString& path);
// Opens a page in the desktop's text editor, the path as one argument.
launcher::Result OpenInNotepad(const AnsiString& path);

// The help page's file name in a language: "zelkman.html" (Japanese, the
// original's), "zelkman_en.html" (English).
const char* HelpPageName(i18n::Language language);
// The help page in `language`: in `currentFolder` when it is there; otherwise
// the installed copy beside the executable or in the data folder of the
// installation prefix (the executable's folder's parent). An English page
// that is nowhere gives way to the Japanese one, by the same rule; when none
// of them exists, the bare Japanese name, which the shell looks for in the
// current folder.
std::string FindHelpPage(const std::string& currentFolder, const std::string& executableFolder,
                         i18n::Language language = i18n::Language::Japanese);
// FindHelpPage for the process's current folder, executable and the user's
// language.
std::string HelpPagePath();
// Opens the help page ("open").
launcher::Result OpenHelp();

} // namespace viewing
