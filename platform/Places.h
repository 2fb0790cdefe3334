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
// The home folder with a trailing "/", or "/" without HOME.
AnsiString DefaultOutputFolder();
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

// True when `folder` lies in a folder that the system installs programs and
// their files into (/usr, /usr/local included, /opt, /bin, /sbin, /lib..., /etc):
// an installed program writes nothing of its own there, whoever runs it.
bool IsSystemFolder(const std::string& folder);

// True when the process may write the existing file `path` (its effective
// ids, as an open for writing would be judged).
bool MayWrite(const std::string& path);

// The file a settings file's values are read from: `file` itself, unless it
// lies in ConfigFolder(), does not exist yet, and the file of the same name
// beside the executable (in `executableFolder`) exists: then that one gives
// the first values.
std::string SettingsSource(const std::string& file,
                           const std::string& executableFolder = ExecutableFolder());

} // namespace places
