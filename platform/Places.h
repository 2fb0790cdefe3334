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
// $XDG_CONFIG_HOME/zelk/, default ~/.config/zelk/ (file-system bytes).
std::string ConfigFolder();

} // namespace places
