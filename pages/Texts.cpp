#include "pages/Texts.h"

#include "platform/ShiftJis.h"

namespace pages::texts {

#define ZELK_TEXT(name, utf8)                                                  \
    const AnsiString& name()                                                   \
    {                                                                          \
        static const AnsiString text = sjis::FromUtf8(utf8);                   \
        return text;                                                           \
    }

ZELK_TEXT(Confirm, "HTMLﾌｧｲﾙに変換します。\r\n\r\nよろしいですか？")
ZELK_TEXT(ConfirmCaption, "確認")
ZELK_TEXT(FavoritesFolderInvalid, "お気に入りが格納されているﾌｫﾙﾀﾞが不正です。")
ZELK_TEXT(OutputFolderInvalid, "保存先ﾌｫﾙﾀﾞが不正です。")
ZELK_TEXT(ErrorCaption, "エラー")
ZELK_TEXT(NoLinks, "お気に入りが見つかりません。\r\n\r\nHTMLﾌｧｲﾙは作成されませんでした。")
ZELK_TEXT(NoLinksCaption, "検索結果")
ZELK_TEXT(Completed, "変換が終了しました。\r\n\r\nﾌﾞﾗｳｻﾞで表示しますか？")
ZELK_TEXT(CompletedCaption, "変換完了")
ZELK_TEXT(StatusScanning, "解析中")
ZELK_TEXT(StatusConverting, "変換中")
ZELK_TEXT(StatusDone, "完了")
ZELK_TEXT(StatusWaiting, "待機中")
ZELK_TEXT(ListFull, "行を挿入できません")
ZELK_TEXT(NotBookmarks, "ﾌﾞｯｸﾏｰｸﾌｧｲﾙ (HTML 形式、Chromium の Bookmarks、Firefox の places.sqlite とﾊﾞｯｸｱｯﾌﾟ) ではありません。")
ZELK_TEXT(Damaged, "ﾌﾞｯｸﾏｰｸﾌｧｲﾙが壊れていて読めません。")
ZELK_TEXT(NotARegularFile, "通常のﾌｧｲﾙではありません (FIFO、ﾃﾞﾊﾞｲｽ、ﾌｫﾙﾀﾞは読みません)。")
ZELK_TEXT(TooDeep, "ﾌｫﾙﾀﾞの入れ子が深すぎます。")
ZELK_TEXT(Truncated, "ﾌｧｲﾙが途中で終わっています (ﾀｸﾞかﾌｫﾙﾀﾞが閉じていません)。\r\nそれまでのﾌﾞｯｸﾏｰｸを変換しました。")
ZELK_TEXT(WarningCaption, "警告")
ZELK_TEXT(ExportIsAPage, "HTMLﾌｧｲﾙと同じﾌｧｲﾙには書き出せません。")
ZELK_TEXT(BookmarkFileCaption, "ﾌﾞｯｸﾏｰｸﾌｧｲﾙの選択")
ZELK_TEXT(BookmarkFileFilter, "ﾌﾞｯｸﾏｰｸﾌｧｲﾙ (*.html *.htm Bookmarks *.json *.jsonlz4 places.sqlite);;すべてのﾌｧｲﾙ (*)")
ZELK_TEXT(BrowserBookmarks, "ﾌﾞﾗｳｻﾞのﾌﾞｯｸﾏｰｸ(&W)")
ZELK_TEXT(NoBrowserFound, "(見つかりません)")
ZELK_TEXT(FriendHeading, "その他のお友達リンク")
ZELK_TEXT(FriendTitle, "ＲＵＭＡのホームページだよぉ！！！！")

#undef ZELK_TEXT

} // namespace pages::texts
