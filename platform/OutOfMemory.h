// What running out of memory is called where a run or a command ends for
// it: the one text the window's default error report and zelk-convert show.
#pragma once

#include "platform/AnsiString.h"

namespace errors {

// In the user's language: "メモリが不足しています。" in Japanese.
AnsiString OutOfMemoryText();

} // namespace errors
