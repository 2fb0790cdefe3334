// The fixed texts of a conversion run, as Shift-JIS: what the window shows in
// its boxes and status label and what zelk-convert prints, in the user's
// language (i18n::Translate: the Japanese ones below are the program's own
// source texts); and the fixed texts of the pages, which never change with it.
#pragma once

#include "platform/AnsiString.h"

namespace pages::texts {

// "HTMLﾌｧｲﾙに変換します。\r\n\r\nよろしいですか？", caption "確認".
AnsiString Confirm();
AnsiString ConfirmCaption();
// "お気に入りが格納されているﾌｫﾙﾀﾞが不正です。", caption "エラー".
AnsiString FavoritesFolderInvalid();
// "保存先ﾌｫﾙﾀﾞが不正です。", caption "エラー".
AnsiString OutputFolderInvalid();
AnsiString ErrorCaption();
// "お気に入りが見つかりません。\r\n\r\nHTMLﾌｧｲﾙは作成されませんでした。", caption "検索結果".
AnsiString NoLinks();
AnsiString NoLinksCaption();
// "変換が終了しました。\r\n\r\nﾌﾞﾗｳｻﾞで表示しますか？", caption "変換完了".
AnsiString Completed();
AnsiString CompletedCaption();
// The status label: "解析中", "変換中", "完了".
AnsiString StatusScanning();
AnsiString StatusConverting();
AnsiString StatusDone();
// While a run waits for another run's lock on the output folder: "待機中".
AnsiString StatusWaiting();

// The scan list cannot take another entry: "行を挿入できません".
AnsiString ListFull();
// Said of a file given as the source that is no bookmark file, after its
// path: the formats it may be, and BrowserFoldersHint.
AnsiString NotBookmarks();
// Where the browsers of this system keep their bookmark files, one browser
// folder a line ("  Firefox             ~/.mozilla/firefox/<profile>/places.sqlite"),
// after a line that says so; CR LF between lines.
AnsiString BrowserFoldersHint();
// Said of a bookmark database or compressed backup that cannot be read,
// after its path.
AnsiString Damaged();
// Said of a source file after its path: it is a FIFO, a device or a folder;
// its folders nest too deep; it ends early (a warning, caption "警告").
AnsiString NotARegularFile();
AnsiString TooDeep();
AnsiString Truncated();
AnsiString WarningCaption();
// Said of a bookmark file to be written that is one of the pages, after its
// path: "HTMLﾌｧｲﾙと同じﾌｧｲﾙには書き出せません。"
AnsiString ExportIsAPage();
// The file dialog that chooses a bookmark file as the source: its caption
// and its filters.
AnsiString BookmarkFileCaption();
AnsiString BookmarkFileFilter();
// The submenu of the file menu that offers the browsers' bookmarks, and
// its one entry while none is found.
AnsiString BrowserBookmarks();
AnsiString NoBrowserFound();

// The friend-link section: its heading and the title of its one link. Page
// texts: the same in every language.
const AnsiString& FriendHeading();
const AnsiString& FriendTitle();

} // namespace pages::texts
