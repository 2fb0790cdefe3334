/*
 * Both texts are translated when asked for and handed over as Shift-JIS.
 */
#include "platform/Failure.h"

#include "platform/Language.h"

namespace errors {

RangeError::RangeError()
    : Failure(i18n::TranslateAnsi("errors", "範囲エラー: 保存先ﾌｫﾙﾀﾞが空です。"))
{
}

AnsiString OutOfMemoryText()
{
    return i18n::TranslateAnsi("errors", "メモリが不足しています。");
}

} // namespace errors
