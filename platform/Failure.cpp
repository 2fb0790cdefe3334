#include "platform/Failure.h"

#include "platform/ShiftJis.h"

namespace errors {

RangeError::RangeError() : Failure(sjis::FromUtf8("範囲エラー: 保存先ﾌｫﾙﾀﾞが空です。")) {}

} // namespace errors
