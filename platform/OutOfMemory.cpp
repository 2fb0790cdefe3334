/*
 * Passes the fixed Japanese message through translation on each call.
 */
#include "platform/OutOfMemory.h"

#include "platform/Language.h"

namespace errors {

AnsiString OutOfMemoryText()
{
    return i18n::TranslateAnsi("errors", "メモリが不足しています。");
}

} // namespace errors
