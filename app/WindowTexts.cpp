#include "app/WindowTexts.h"

#include "platform/Language.h"

namespace windowtexts {

// Looked up at every call, in the user's language. Their translations are
// kept under the context "pages::texts", where the run's texts began.
AnsiString Confirm()
{
    return i18n::TranslateAnsi("pages::texts", "HTMLﾌｧｲﾙに変換します。\r\n\r\nよろしいですか？");
}

AnsiString ConfirmCaption()
{
    return i18n::TranslateAnsi("pages::texts", "確認");
}

AnsiString StatusScanning()
{
    return i18n::TranslateAnsi("pages::texts", "解析中");
}

AnsiString StatusConverting()
{
    return i18n::TranslateAnsi("pages::texts", "変換中");
}

AnsiString StatusDone()
{
    return i18n::TranslateAnsi("pages::texts", "完了");
}

AnsiString StatusWaiting()
{
    return i18n::TranslateAnsi("pages::texts", "待機中");
}

AnsiString BookmarkFileCaption()
{
    return i18n::TranslateAnsi("pages::texts", "ﾌﾞｯｸﾏｰｸﾌｧｲﾙの選択");
}

AnsiString BookmarkFileFilter()
{
    return i18n::TranslateAnsi("pages::texts", "ﾌﾞｯｸﾏｰｸﾌｧｲﾙ (*.html *.htm Bookmarks *.json *.jsonlz4 places.sqlite);;すべてのﾌｧｲﾙ (*)");
}

AnsiString BrowserBookmarks()
{
    return i18n::TranslateAnsi("pages::texts", "ﾌﾞﾗｳｻﾞのﾌﾞｯｸﾏｰｸ(&W)");
}

AnsiString NoBrowserFound()
{
    return i18n::TranslateAnsi("pages::texts", "(見つかりません)");
}

} // namespace windowtexts
