/*
 * Builds a modal dialog with one checkable row per browser passed in and reads the ticks back once
 * it has closed. Rows are added in the order of the input vector and nothing here reorders them,
 * so a row number doubles as an index into the caller's vector. The caller must therefore keep
 * that vector unchanged until it has used the result of Ticked.
 */
#include "app/BrowserChoice.h"

#include "bookmarks/BrowserProfiles.h"
#include "gui/FormControls.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

BrowserChoice::BrowserChoice(QWidget* mainWindow, const std::vector<bookmarks::FoundBrowser>& found,
                             const QStringList& ticked)
    : ModalForm(mainWindow, tr("複数のﾌﾞﾗｳｻﾞのﾌﾞｯｸﾏｰｸ"), 330, 229)
{
    setObjectName(QStringLiteral("BrowserChoice"));
    lblBROWSER = form::Label(this, "lblBROWSER", tr("ﾁｪｯｸしたﾌﾞﾗｳｻﾞから1組のﾍﾟｰｼﾞを作成します:"), 8, 8, 314, 16);
    lstBROWSER = form::Place(new QListWidget(this), "lstBROWSER", 8, 28, 314, 164);
    for (const bookmarks::FoundBrowser& browser : found) {
        const QString file = QFile::decodeName(QByteArray::fromStdString(browser.file));
        auto* item = new QListWidgetItem(QString::fromStdString(browser.shown), lstBROWSER);
        item->setToolTip(file);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // The match is on the whole decoded path, case included, so a path spelled differently
        // leaves the row unticked.
        item->setCheckState(ticked.contains(file) ? Qt::Checked : Qt::Unchecked);
    }
    cmdOK = form::Button(this, "cmdOK", tr("OK"), 170, 200, 73, 21);
    cmdCANCEL = form::Button(this, "cmdCANCEL", tr("キャンセル"), 249, 200, 73, 21);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCANCEL, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<std::size_t> BrowserChoice::Ticked() const
{
    // With rows 0 and 2 of three ticked this gives {0, 2}. OK is not blocked when nothing is
    // ticked, so callers must expect an empty vector.
    std::vector<std::size_t> ticked;
    for (int row = 0; row < lstBROWSER->count(); ++row)
        if (lstBROWSER->item(row)->checkState() == Qt::Checked)
            ticked.push_back(static_cast<std::size_t>(row));
    return ticked;
}

void BrowserChoice::FormShow()
{
    PlaceRelativeToMainWindow(40, 50);
    lstBROWSER->setFocus();
    if (lstBROWSER->count() > 0 && !lstBROWSER->currentItem())
        lstBROWSER->setCurrentRow(0);
}
