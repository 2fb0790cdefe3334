#include "pages/Texts.h"

#include "platform/ShiftJis.h"

namespace pages::texts {

// What the pages say: never translated.
const AnsiString& FriendHeading()
{
    static const AnsiString text = sjis::FromUtf8("その他のお友達リンク");
    return text;
}

const AnsiString& FriendTitle()
{
    static const AnsiString text = sjis::FromUtf8("ＲＵＭＡのホームページだよぉ！！！！");
    return text;
}

} // namespace pages::texts
