// What the tests of the main window's runs share: a window on a settings file
// of its own in a temporary folder, whose Favorites folder "fav" and output
// folder "out" its edits name; shortcut files to convert; the captions of
// the boxes it showed.
#pragma once

#include "app/TForm1.h"
#include "gui/MessageBox.h"
#include "support/TempDir.h"

#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// The window, shown, with "fav" and "out" made in `dir` and HOME set to it
// (XDG_CONFIG_HOME to its ".config");
// the boxes recorded so far forgotten. Null when it could not be shown.
inline TForm1* OpenMainWindow(const TempDir& dir)
{
    ::setenv("HOME", dir.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / ".config").c_str(), 1);
    dir.makeDir("fav");
    dir.makeDir("out");
    auto* form = new TForm1(dir / "zelk.ini");
    form->txtOKINI->setText(QString::fromStdString(dir / "fav"));
    form->txtLINKDIR->setText(QString::fromStdString(dir / "out"));
    form->show();
    msgbox::ClearRecorded();
    if (!QTest::qWaitForWindowExposed(form)) {
        delete form;
        return nullptr;
    }
    return form;
}

// `links` shortcut files in the folder `folder` of dir's "fav".
inline void MakeFavorites(const TempDir& dir, int links, const std::string& folder = "Tools")
{
    for (int i = 0; i < links; ++i)
        dir.writeFile("fav/" + folder + "/s" + std::to_string(i) + ".url",
                      "[InternetShortcut]\r\nURL=http://example.com/" + std::to_string(i) + "\r\n");
}

// The captions of the boxes shown since they were last forgotten, in order.
inline std::vector<AnsiString> RecordedCaptions()
{
    std::vector<AnsiString> result;
    for (const msgbox::Shown& shown : msgbox::Recorded())
        result.push_back(shown.caption);
    return result;
}

} // namespace testing_support
