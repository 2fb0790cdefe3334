/*
 * Supplies the fixed texts of a run as Shift-JIS, in two groups that are handled differently. The
 * program's own messages are returned by value from a fresh lookup under "pages::texts", with the
 * Japanese text as the key, so rewording one here also means changing its entry in the
 * translations. The texts of the pages bypass the lookup and are converted once, then handed out
 * by reference.
 */
#include "pages/Texts.h"

#include "bookmarks/BrowserProfiles.h"
#include "platform/Language.h"
#include "platform/ShiftJis.h"

#include <algorithm>

namespace pages::texts {

// What the program says: in the user's language, looked up at every call.
AnsiString Confirm()
{
    return i18n::TranslateAnsi("pages::texts", "HTMLﾌｧｲﾙに変換します。\r\n\r\nよろしいですか？");
}

AnsiString ConfirmCaption()
{
    return i18n::TranslateAnsi("pages::texts", "確認");
}

AnsiString FavoritesFolderInvalid()
{
    return i18n::TranslateAnsi("pages::texts", "お気に入りが格納されているﾌｫﾙﾀﾞが不正です。");
}

AnsiString OutputFolderInvalid()
{
    return i18n::TranslateAnsi("pages::texts", "保存先ﾌｫﾙﾀﾞが不正です。");
}

AnsiString ErrorCaption()
{
    return i18n::TranslateAnsi("pages::texts", "エラー");
}

AnsiString NoLinks()
{
    return i18n::TranslateAnsi("pages::texts", "お気に入りが見つかりません。\r\n\r\nHTMLﾌｧｲﾙは作成されませんでした。");
}

AnsiString NoLinksCaption()
{
    return i18n::TranslateAnsi("pages::texts", "検索結果");
}

AnsiString Completed()
{
    return i18n::TranslateAnsi("pages::texts", "変換が終了しました。\r\n\r\nﾌﾞﾗｳｻﾞで表示しますか？");
}

AnsiString CompletedCaption()
{
    return i18n::TranslateAnsi("pages::texts", "変換完了");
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

AnsiString ListFull()
{
    return i18n::TranslateAnsi("pages::texts", "行を挿入できません");
}

AnsiString NotBookmarks()
{
    // The plain name finds the hint of this inner namespace, not the one in pages. The blank line
    // sets the list of folders apart from the sentence.
    return i18n::TranslateAnsi("pages::texts", "ﾌﾞｯｸﾏｰｸﾌｧｲﾙ (HTML 形式、Chromium の Bookmarks、Firefox の places.sqlite とﾊﾞｯｸｱｯﾌﾟ) ではありません。")
           + "\r\n\r\n" + BrowserFoldersHint();
}

AnsiString BrowserFoldersHint()
{
    AnsiString hint = i18n::TranslateAnsi("pages::texts", "このｼｽﾃﾑのﾌﾞﾗｳｻﾞはﾌﾞｯｸﾏｰｸを次の場所に置いています:");
    const AnsiString profile = i18n::TranslateAnsi("pages::texts", "<ﾌﾟﾛﾌｧｲﾙ>");
    for (const bookmarks::BrowserFolder& browser : bookmarks::BrowserFolders(bookmarks::HomePlacesHere())) {
        std::string name = browser.shown;
        // Fills the column to 20 bytes and keeps at least one space: 7 bytes get 13 spaces, 25
        // bytes get 1.
        name.resize(std::max<std::size_t>(name.size() + 1, 20), ' ');
        // Each line brings its own break in front, so the hint ends without one.
        hint += "\r\n  " + sjis::FromUtf8(name) + sjis::FromFileName(browser.folder) + "/" + profile + "/"
                + browser.file;
    }
    return hint;
}

AnsiString Damaged()
{
    return i18n::TranslateAnsi("pages::texts", "ﾌﾞｯｸﾏｰｸﾌｧｲﾙが壊れていて読めません。");
}

AnsiString NotARegularFile()
{
    return i18n::TranslateAnsi("pages::texts", "通常のﾌｧｲﾙではありません (FIFO、ﾃﾞﾊﾞｲｽ、ﾌｫﾙﾀﾞは読みません)。");
}

AnsiString TooDeep()
{
    return i18n::TranslateAnsi("pages::texts", "ﾌｫﾙﾀﾞの入れ子が深すぎます。");
}

AnsiString Truncated()
{
    return i18n::TranslateAnsi("pages::texts", "ﾌｧｲﾙが途中で終わっています (ﾀｸﾞかﾌｫﾙﾀﾞが閉じていません)。\r\nそれまでのﾌﾞｯｸﾏｰｸを変換しました。");
}

AnsiString WarningCaption()
{
    return i18n::TranslateAnsi("pages::texts", "警告");
}

AnsiString ExportIsAPage()
{
    return i18n::TranslateAnsi("pages::texts", "HTMLﾌｧｲﾙと同じﾌｧｲﾙには書き出せません。");
}

AnsiString BookmarkFileCaption()
{
    return i18n::TranslateAnsi("pages::texts", "ﾌﾞｯｸﾏｰｸﾌｧｲﾙの選択");
}

AnsiString BookmarkFileFilter()
{
    // Two filters with ";;" between them, each with its patterns in brackets, separated by spaces.
    // A translation may change the words but has to keep the patterns and the ";;".
    return i18n::TranslateAnsi("pages::texts", "ﾌﾞｯｸﾏｰｸﾌｧｲﾙ (*.html *.htm Bookmarks *.json *.jsonlz4 places.sqlite);;すべてのﾌｧｲﾙ (*)");
}

AnsiString BrowserBookmarks()
{
    // The "&" makes W the access key of the menu entry; a translation needs one of its own.
    return i18n::TranslateAnsi("pages::texts", "ﾌﾞﾗｳｻﾞのﾌﾞｯｸﾏｰｸ(&W)");
}

AnsiString NoBrowserFound()
{
    return i18n::TranslateAnsi("pages::texts", "(見つかりません)");
}

// What the pages say: never translated.
const AnsiString& FriendHeading()
{
    // Converted at the first call and kept until the program ends, so callers may hold the
    // reference. That works only because the text does not depend on the language.
    static const AnsiString text = sjis::FromUtf8("その他のお友達リンク");
    return text;
}

const AnsiString& FriendTitle()
{
    static const AnsiString text = sjis::FromUtf8("ＲＵＭＡのホームページだよぉ！！！！");
    return text;
}

} // namespace pages::texts
