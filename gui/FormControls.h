// Small helpers that put a form's controls where the form's design has them:
// absolute geometry in the parent, the form's font, the given names; and the
// one way a control's event reaches its handler. Texts come translated
// (tr() at the form that owns them).
#pragma once

#include "gui/ErrorGuard.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QString>

#include <initializer_list>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace form {

// Gives `widget` its object name and geometry; returns it.
template <typename W>
W* Place(W* widget, const char* name, int x, int y, int w, int h)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// A label of fixed size, the text at its top left.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h);
// A label whose size follows its text (auto-size), its top-left at x, y, the
// text at its top.
QLabel* AutoSizeLabel(QWidget* parent, const char* name, const QString& text, int x, int y);
// A push button.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                    int h);
// A group box whose caption sits on its frame's top line, 8 pixels in, as on
// Windows (the toolkit's own style puts it above the frame).
QGroupBox* GroupBox(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                    int h);
// A one-line edit.
QLineEdit* Edit(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                int h);

// The handler `handler` of `owner` as a command: run inside the guard of the
// default error report, so that no exception leaves an event handler.
template <typename F>
auto Command(F* owner, void (F::*handler)())
{
    return [owner, handler] { errors::Guarded([owner, handler] { (owner->*handler)(); }); };
}

// Runs the command every time `sender` sends `signal` (whose arguments it
// ignores): a button's click, a menu item's choice.
template <typename Sender, typename Signal, typename F>
void OnSignal(Sender* sender, Signal signal, F* owner, void (F::*handler)())
{
    QObject::connect(sender, signal, owner, Command(owner, handler));
}

// OnSignal for a button's clicks.
template <typename F>
void OnClick(QAbstractButton* button, F* owner, void (F::*handler)())
{
    OnSignal(button, &QAbstractButton::clicked, owner, handler);
}

// Runs the command every time `button` becomes selected (checked), however
// that happens; not when it is cleared.
template <typename F>
void OnSelected(QAbstractButton* button, F* owner, void (F::*handler)())
{
    QObject::connect(button, &QAbstractButton::toggled, owner,
                     [command = Command(owner, handler)](bool checked) {
                         if (checked)
                             command();
                     });
}

// Makes radio buttons one group for the keyboard as on Windows: Tab reaches
// the group on its selected button only, and the arrow keys move through the
// group (round, in the given order) and select the button they reach, which
// then sends its click.
void KeyboardGroup(std::initializer_list<QRadioButton*> buttons);

// An edit that holds a path: while it does not have the focus it shows the
// end of its text (the part that tells folders apart), and its tooltip is
// the whole text.
void ShowPathEnd(QLineEdit* edit);

} // namespace form
