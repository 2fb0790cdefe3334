/*
 * Builds child widgets at fixed positions; the parent given to each one owns and deletes it.
 */
#include "platform/FormControls.h"

#include "platform/UiSetup.h"

#include <QLabel>
#include <QPushButton>

namespace form {

QLabel* AutoSizeLabel(QWidget* parent, const char* name, const char* utf8Text, int x, int y)
{
    auto* label = new QLabel(ui::Text(utf8Text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setContentsMargins(0, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(x, y);
    // Fits the size once, from the text and margins set above; a later text change does not resize
    // the label.
    label->adjustSize();
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* utf8Text, int x, int y,
                    int w, int h)
{
    return Place(new QPushButton(ui::Text(utf8Text), parent), name, x, y, w, h);
}

} // namespace form
