// zelk needs a display. Without one it says so in one line and ends, rather
// than letting the toolkit abort.
#pragma once

#include "platform/Language.h"

#include <string>

namespace startup {

// True when the windows would need a display server (the platform is left to
// choose, or is xcb or wayland) and none is named: neither DISPLAY nor
// WAYLAND_DISPLAY is set. The offscreen platform and the other display-less
// ones need none. Arguments are the values of those variables (null: unset).
bool NoDisplay(const char* platform, const char* display, const char* waylandDisplay);
// NoDisplay for the process's environment.
bool NoDisplay();

// The line that tells it, with its line break: in the user's language, but in
// English where the terminal's character set (`codeset`) cannot show
// Japanese.
std::string NoDisplayMessage(i18n::Language language, const std::string& codeset);
// NoDisplayMessage for the user's language and the process's locale (set
// from the environment first).
std::string NoDisplayMessage();

} // namespace startup
