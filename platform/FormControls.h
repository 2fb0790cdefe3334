// Small helpers that put a form's controls where the form's design has them:
// absolute geometry in the parent, the form's font, the given names.
#pragma once

#include "platform/ErrorGuard.h"

#include <QPushButton>
#include <QString>

class QLabel;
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

// A label whose size follows its text (auto-size), its top-left at x, y, the
// text at its top.
QLabel* AutoSizeLabel(QWidget* parent, const char* name, const char* utf8Text, int x, int y);
// A push button.
QPushButton* Button(QWidget* parent, const char* name, const char* utf8Text, int x, int y,
                    int w, int h);

// Runs the handler `handler` of `owner` on every click of `button`, inside the
// guard of the default error report.
template <typename F>
void OnClick(QPushButton* button, F* owner, void (F::*handler)())
{
    QObject::connect(button, &QPushButton::clicked, owner, [owner, handler] {
        errors::Guarded([owner, handler] { (owner->*handler)(); });
    });
}

} // namespace form
