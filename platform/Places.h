// The Linux places that stand in for the Windows folder, the user profile, the
// output folder "C:\", the running executable and the settings file's folder.
#pragma once

#include "platform/AnsiString.h"

#include <string>

namespace places {

// $WINEPREFIX/drive_c/windows, else $HOME/.wine/drive_c/windows.
AnsiString WindowsFolder();
// USERPROFILE when set, else HOME; empty when neither is set.
AnsiString UserProfile();
// The output folder of a first start, a folder of its own: "zelk" in the
// user's documents folder (XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs
// when it names one other than the home folder, else ~/Documents); "/"
// without HOME. It need not exist yet: it is made when first used.
AnsiString DefaultOutputFolder();
// The documents folder that DefaultOutputFolder lies in (file-system bytes,
// no trailing "/"); empty without HOME.
std::string DocumentsFolder();
// The running executable's full path (file-system bytes).
std::string ExecutablePath();
// The folder of the running executable, with a trailing "/".
std::string ExecutableFolder();
// The data folder of the installation prefix of a program in
// `executableFolder` (<prefix>/bin/ gives <prefix>/share/zelk/), with a
// trailing "/"; empty for an empty folder. A build tree keeps the same
// layout: the executables one folder down, the data in share/zelk/.
std::string DataFolder(const std::string& executableFolder = ExecutableFolder());
// $XDG_CONFIG_HOME/zelk/, default ~/.config/zelk/ (file-system bytes).
std::string ConfigFolder();

// The file a settings file's values are read from: `file` itself, unless it
// lies in ConfigFolder(), does not exist yet, and the file of the same name
// beside the executable (in `executableFolder`) exists: then that one gives
// the first values.
std::string SettingsSource(const std::string& file,
                           const std::string& executableFolder = ExecutableFolder());

} // namespace places
