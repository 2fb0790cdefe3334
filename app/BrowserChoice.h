// The browser submenu's form for several browsers at once: a check list of
// the browsers the last search found, those chosen now ticked; OK takes the
// ticked ones, in the list's order, for one run over all of them.
#pragma once

#include "gui/ModalForm.h"

#include <QStringList>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace bookmarks {
struct FoundBrowser;
}

class BrowserChoice : public ModalForm {
    Q_OBJECT

public:
    // The browsers `found`, each ticked whose bookmark file is in `ticked`.
    BrowserChoice(QWidget* mainWindow, const std::vector<bookmarks::FoundBrowser>& found, const QStringList& ticked);

    // The rows ticked, as indexes into `found`, in its order.
    std::vector<std::size_t> Ticked() const;

    // Controls.
    QLabel* lblBROWSER;
    QListWidget* lstBROWSER;
    QPushButton* cmdOK;
    QPushButton* cmdCANCEL;

public slots:
    void FormShow() override;
};
