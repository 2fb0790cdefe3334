// MessageBoxA: a modal box owned by the main window, with a test hook that
// answers the next boxes and records what they showed.
#pragma once

#include "platform/AnsiString.h"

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

// Tests: the next boxes are answered with these answers, in order, without
// being shown; every box shown while answers are queued is recorded.
void SetNextAnswers(std::vector<Answer> answers);
void SetNextAnswer(Answer answer);
const std::vector<Shown>& Recorded();
void ClearRecorded();
// True while answers are queued.
bool Answering();

} // namespace msgbox
