#include "platform/Failure.h"

#include "platform/ShiftJis.h"

namespace errors {

RangeError::RangeError() : Failure(sjis::FromUtf8("範囲エラー: 保存先ﾌｫﾙﾀﾞが空です。")) {}

AnsiString OutOfMemoryText(Language language)
{
    if (language == Language::English)
        return "Out of memory.";
    return sjis::FromUtf8("メモリが不足しています。");
}

} // namespace errors
