// The main window's two folder commands: the Favorites folder and the output
// folder are chosen in the folder browser, starting from the edit's text.
#pragma once

#include "platform/AnsiString.h"

class QLineEdit;
class TFolderDialog;

namespace folderpicker {

// The instruction texts of the Favorites folder and output folder commands,
// in the user's language.
AnsiString FavoritesInstruction(); // "お気に入りのﾌｫﾙﾀﾞを選択してください。"
AnsiString SaveDirInstruction();   // "保存するﾌｫﾙﾀﾞを選択してください。"

// Runs the browser with `instruction`, starting from the edit's text as it
// stands (untrimmed; the start folder loses one trailing "/"). A confirmed
// folder becomes the edit's text; after a cancel the edit keeps its text.
// Returns the browser's SelectedDir (empty after a cancel).
AnsiString RunFolderCommand(TFolderDialog& dlg, const AnsiString& instruction, QLineEdit* edit);

} // namespace folderpicker
