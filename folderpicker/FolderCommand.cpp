/*
 * Lets the user replace a line edit's text through the modal folder dialog, with the instruction
 * shown as its caption.
 */
#include "folderpicker/FolderCommand.h"

#include "folderpicker/FolderDialog.h"
#include "platform/Language.h"
#include "platform/ShiftJis.h"
#include "gui/UiSetup.h"

#include <QLineEdit>

namespace folderpicker {

AnsiString FavoritesInstruction()
{
    return i18n::TranslateAnsi("folderpicker", "お気に入りのﾌｫﾙﾀﾞを選択してください。");
}

AnsiString SaveDirInstruction()
{
    return i18n::TranslateAnsi("folderpicker", "保存するﾌｫﾙﾀﾞを選択してください。");
}

AnsiString RunFolderCommand(TFolderDialog& dlg, const AnsiString& instruction, QLineEdit* edit)
{
    dlg.SetCaption(instruction);
    // Text that names no existing absolute folder selects nothing, so the browser stays where it
    // opened.
    dlg.SetStartDir(ui::FromQt(edit->text()));
    dlg.Execute();
    // Execute resets this on every completed run, so a cancel cannot return an earlier run's
    // folder.
    const AnsiString selected = dlg.SelectedDir();
    if (selected != "")
        edit->setText(ui::ToQt(selected));
    return selected;
}

} // namespace folderpicker
