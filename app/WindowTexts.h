// The main window's own fixed texts, as Shift-JIS in the user's language
// (the Japanese ones below are the program's own source texts). What a run
// ends with is told by pages::Tell, the same for the window and
// zelk-convert.
#pragma once

#include "platform/AnsiString.h"

namespace windowtexts {

// "HTMLﾌｧｲﾙに変換します。\r\n\r\nよろしいですか？", caption "確認".
AnsiString Confirm();
AnsiString ConfirmCaption();
// The status label: "解析中", "変換中", "完了".
AnsiString StatusScanning();
AnsiString StatusConverting();
AnsiString StatusDone();
// While a run waits for another run's lock on the output folder: "待機中".
AnsiString StatusWaiting();
// The file dialog that chooses a bookmark file as the source: its caption
// and its filters.
AnsiString BookmarkFileCaption();
AnsiString BookmarkFileFilter();
// The submenu of the file menu that offers the browsers' bookmarks, and
// its one entry while none is found.
AnsiString BrowserBookmarks();
AnsiString NoBrowserFound();

} // namespace windowtexts
