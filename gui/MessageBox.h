// MessageBoxA: a modal box owned by the main window. Tests answer it through
// the one hook of every modal window (modal::Answers) and read what the
// answered boxes showed.
#pragma once

#include "platform/AnsiString.h"
#include "gui/ModalForm.h"

#include <QString>

#include <vector>

class QWidget;

namespace msgbox {

enum class Icon { None, Information, Error, Warning, Question };
enum class Buttons { Ok, OkCancel };
enum class Answer { Ok, Cancel };

// Shows `text` (Shift-JIS, CR LF breaks) with `caption`; closing the box
// counts as Cancel. The owner is the main window unless `owner` is given.
Answer Show(const AnsiString& text, const AnsiString& caption, Icon icon, Buttons buttons,
            QWidget* owner = nullptr);

// The least width of a box whose title bar shows `caption` whole.
int CaptionWidth(const QString& caption);

// The window that owns every box; set by the main window.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// What a box showed, for tests.
struct Shown {
    AnsiString text;
    AnsiString caption;
    Icon icon;
    Buttons buttons;
};

// Tests: the answer that presses a box's OK or Cancel button, for
// modal::Answers(). Given to a window that is no message box, it does nothing
// (the window is then closed as by its close box).
modal::Answer Press(Answer answer);
// Replaces the queued answers of modal windows by these button presses, in order.
void SetNextAnswers(const std::vector<Answer>& answers);
// Every box that was answered through the hook, in order.
const std::vector<Shown>& Recorded();
void ClearRecorded();
// True while answers are queued.
bool Answering();

} // namespace msgbox
