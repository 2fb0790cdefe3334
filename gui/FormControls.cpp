/*
 * Builds a form's controls at fixed positions and adds behaviour that plain Qt widgets lack. The
 * factory functions create a child of the given parent, which then owns it, and set its name and
 * geometry. Keyboard groups and path edits get their behaviour from helper objects that filter the
 * control's events and listen to its signals. Each helper is a child of a control it serves, so it
 * needs no deletion by the caller.
 */
#include "gui/FormControls.h"

#include "gui/UiSetup.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace form {
namespace {

// The keyboard of one group of radio buttons; lives as a child of the first.
class RadioKeys : public QObject {
public:
    // The list must not be empty, as its first button becomes the parent; KeyboardGroup checks
    // this before constructing.
    explicit RadioKeys(std::vector<QRadioButton*> buttons)
        : QObject(buttons.front()), m_buttons(std::move(buttons))
    {
        for (QRadioButton* button : m_buttons) {
            button->installEventFilter(this);
            connect(button, &QAbstractButton::toggled, this, &RadioKeys::TabStop);
        }
        TabStop();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        int step = 0;
        if (key == Qt::Key_Down || key == Qt::Key_Right)
            step = 1;
        else if (key == Qt::Key_Up || key == Qt::Key_Left)
            step = -1;
        // Arrow keys on the numeric keypad carry KeypadModifier, so that one is ignored; with
        // Shift, Ctrl or Alt the key goes on to the button as usual.
        if (step == 0 || (keyEvent->modifiers() & ~Qt::KeypadModifier) != Qt::KeyboardModifiers())
            return false;
        const int count = static_cast<int>(m_buttons.size());
        int at = 0;
        while (at < count && m_buttons[at] != watched)
            ++at;
        // Tries the other buttons once each, skipping disabled and hidden ones. Adding count
        // before the second remainder keeps the index from going negative: with 3 buttons, at 0
        // and step -1, -1 becomes 2, the last button.
        for (int i = 1; i < count; ++i) {
            QRadioButton* next = m_buttons[((at + step * i) % count + count) % count];
            if (next->isEnabled() && next->isVisibleTo(next->window())) {
                next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                // A click on the selected button would run its command again without a change.
                if (!next->isChecked())
                    next->click();
                break;
            }
        }
        // The key is consumed even when no other button can take the focus, so the button's own
        // arrow handling never runs as well.
        return true;
    }

private:
    // Only the selected button is a Tab stop; the others take the focus by a
    // click or the arrow keys.
    void TabStop()
    {
        // Works from the current state of the whole group, so it doesn't matter which button's
        // toggle called it. With nothing selected the first button is the stop; otherwise Tab
        // could not reach the group.
        bool any = false;
        for (QRadioButton* button : m_buttons)
            any = any || button->isChecked();
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            const bool stop = m_buttons[i]->isChecked() || (!any && i == 0);
            m_buttons[i]->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }

    std::vector<QRadioButton*> m_buttons;
};

// The frame is an etched line (dark, with a light line inside and below it)
// whose top runs through the middle of the caption's line; the caption is
// drawn over it on the window's colour, 8 pixels from the left edge.
class CaptionOnFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFontMetrics metrics(font());
        const int top = metrics.height() / 2;
        // A one-pixel drawRect reaches one pixel beyond the rectangle's width and height, and the
        // light line is shifted by one more. At width 100 the dark line spans 0 to 98 and the
        // light one 1 to 99, just inside the widget.
        const QRect frame = rect().adjusted(0, top, -2, -2);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(frame);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(frame.translated(1, 1));
        if (title().isEmpty())
            return;
        const QRect caption(8, 0, metrics.horizontalAdvance(title()) + 2, metrics.height());
        // Filled after the frame is drawn, to wipe out the piece of line behind the caption.
        p.fillRect(caption, palette().brush(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title());
    }
};

} // namespace

QGroupBox* GroupBox(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                    int h)
{
    return Place(new CaptionOnFrame(text, parent), name, x, y, w, h);
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    auto* label = Place(new QLabel(text, parent), name, x, y, w, h);
    label->setContentsMargins(0, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* AutoSizeLabel(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setContentsMargins(0, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(x, y);
    // Comes last, since the size depends on the text and margins set above.
    label->adjustSize();
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                    int h)
{
    return Place(new QPushButton(text, parent), name, x, y, w, h);
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                int h)
{
    auto* edit = Place(new QLineEdit(text, parent), name, x, y, w, h);
    edit->setTextMargins(1, 0, 1, 0);
    return edit;
}

namespace {

// Keeps the cursor at the end of the text while the edit lacks the focus, which scrolls a long
// path to its last part.
class PathEnd : public QObject {
public:
    explicit PathEnd(QLineEdit* edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &PathEnd::Update);
        Update();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_edit->setCursorPosition(m_edit->text().size());
        // The event is only observed; the edit still has to handle its own loss of focus.
        return false;
    }

private:
    void Update()
    {
        m_edit->setToolTip(m_edit->text());
        // While the user is typing, moving the cursor would throw it out of the middle of the
        // text.
        if (!m_edit->hasFocus())
            m_edit->setCursorPosition(m_edit->text().size());
    }

    QLineEdit* m_edit;
};

} // namespace

void ShowPathEnd(QLineEdit* edit)
{
    new PathEnd(edit);
}

void KeyboardGroup(std::initializer_list<QRadioButton*> buttons)
{
    if (buttons.size() > 0)
        new RadioKeys(std::vector<QRadioButton*>(buttons));
}

} // namespace form
