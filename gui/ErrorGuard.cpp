/*
 * Turns failures into modal message boxes, so that a command's exception ends in a report instead
 * of reaching Qt. Guarded sorts exceptions by type and passes their text, as Shift-JIS, to the
 * default report. Launch failures take the system report instead, which also clears the override
 * cursors.
 */
#include "gui/ErrorGuard.h"

#include "platform/Language.h"
#include "gui/MessageBox.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"

#include <QApplication>

#include <exception>
#include <new>

namespace errors {

AnsiString ApplicationTitle()
{
    return i18n::TranslateAnsi("errors", "IEのお気に入りをHTMLﾌｧｲﾙに変換する");
}

void ShowDefaultErrorReport(const AnsiString& text)
{
    msgbox::Show(text, ApplicationTitle(), msgbox::Icon::Error, msgbox::Buttons::Ok);
}

void Guarded(const std::function<void()>& command)
{
    try {
        // Failure and bad_alloc come before their base std::exception; there, a Failure's
        // Shift-JIS text would be converted as if it were UTF-8.
        command();
    } catch (const Failure& failure) {
        ShowDefaultErrorReport(failure.what());
    } catch (const std::bad_alloc&) {
        ShowDefaultErrorReport(OutOfMemoryText());
    } catch (const std::exception& e) {
        ShowDefaultErrorReport(sjis::FromUtf8(e.what()));
    } catch (...) {
        ShowDefaultErrorReport(i18n::TranslateAnsi("errors", "例外が発生しました。"));
    }
}

void ShowSystemErrorReport(const AnsiString& text, QWidget* owner)
{
    AnsiString message = text;
    // The cast keeps Shift-JIS bytes from 0x80 up from counting as negative, and so as blanks,
    // where char is signed.
    while (!message.empty()
           && (static_cast<unsigned char>(message.back()) <= 0x20 || message.back() == '.'))
        message.pop_back();
    msgbox::Show(message, i18n::TranslateAnsi("errors", "エラー"), msgbox::Icon::Error, msgbox::Buttons::Ok,
                 owner);
    RestoreCursor();
}

void ReportLaunch(const launcher::Result& result, QWidget* owner)
{
    if (result)
        ShowSystemErrorReport(sjis::FromUtf8(result.detail), owner);
}

void RestoreCursor()
{
    // Override cursors stack, so one restore would uncover only the previous one.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace errors
