// zelk's command line: the window reads none, but --help and --version print
// and end (without a display too), and anything else is told, not ignored.
#pragma once

#include "platform/Language.h"

#include <cstdio>
#include <optional>
#include <string>

namespace startup {

// Reads the arguments after the program's name. Gives the exit code when the
// program is to end here: 0 after --help (the usage on `out`) or --version
// ("zelk VERSION" on `out`), 2 after any other argument (what is wrong and a
// hint on `err`); nothing when there are no arguments and the window opens.
// Texts are in `language`, but in English where the terminal's character
// set (`codeset`) cannot show Japanese.
std::optional<int> ReadCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err,
                                   i18n::Language language, const std::string& codeset);
// The same for the user's language and the process's locale.
std::optional<int> ReadCommandLine(int argc, char** argv);

} // namespace startup
