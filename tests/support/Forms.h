// What the window tests of the program's forms share: the program's fonts,
// a shown main window at a known place, modal shows answered from inside
// their modal loop, and the keyboard focus given to a window.
#pragma once

#include "gui/ModalForm.h"
#include "gui/UiSetup.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <functional>

namespace testing_support {

// The fonts and translations of the program itself, and `main` shown at
// (100, 200) (its frame's top-left corner), as a stand-in main window.
inline bool SetUpFormsAndMainWindow(QWidget& main)
{
    ui::SetUpApplication(*qApp);
    main.resize(493, 238);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return false;
    main.move(100, 200);
    return main.pos() == QPoint(100, 200);
}

// Shows `form` modally; `answer` runs while it is up. True when the form
// was closed at the end and the answer was taken.
template <typename Form>
bool ShowAnswered(Form& form, const std::function<void(Form&)>& answer)
{
    modal::Answers().Push([&answer](QDialog& d) { answer(static_cast<Form&>(d)); });
    form.ShowModal();
    return !form.isVisible() && modal::Answers().Empty();
}

// Gives `window` the keyboard focus, as a user's click on it would.
inline bool Activate(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace testing_support
