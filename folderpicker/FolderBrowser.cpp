#include "folderpicker/FolderBrowser.h"

#include "gui/UiSetup.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace folderpicker {

QString FolderTypes::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QCoreApplication::translate("folderpicker::FolderBrowser", "フォルダ");
    return QFileIconProvider::type(info);
}

FolderBrowser::FolderBrowser(QWidget* owner, const QString& instruction,
                             std::optional<QString> root, bool statusLine)
    : QFileDialog(owner), m_root(std::move(root))
{
    setObjectName(QStringLiteral("FolderBrowser"));
    setWindowTitle(tr("フォルダの参照"));
    // Not read-only, so that its new-folder button makes a folder to choose;
    // renaming and deleting are no business of a folder picker and are left
    // out of its context menu.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    for (const char* name : {"qt_rename_action", "qt_delete_action"})
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            action->setVisible(false);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowModality(Qt::ApplicationModal);
    setIconProvider(&m_types);
    if (m_root) {
        // The side bar's places lie outside the root. It is hidden rather
        // than given other places, since the dialog keeps its places for
        // every program of the desktop.
        if (auto* places = findChild<QWidget*>(QStringLiteral("sidebar")))
            places->hide();
        setDirectory(*m_root);
    } else {
        setDirectory(QDir::homePath());
    }
    AddTextLines(instruction, statusLine);

    // What OK would confirm changes with the folder shown (however the user
    // got there: list, parent, history, side bar, path box), with the current
    // item and with the name typed. The folder shown is checked once the
    // change is complete.
    m_lastSelection = Selection();
    if (auto* model = findChild<QFileSystemModel*>())
        connect(model, &QFileSystemModel::rootPathChanged, this, &FolderBrowser::DirectoryChanged,
                Qt::QueuedConnection);
    connect(this, &QFileDialog::currentChanged, this, &FolderBrowser::CheckSelection);
    FitColumnsToContents();
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &FolderBrowser::CheckSelection);
}

void FolderBrowser::FitColumnsToContents()
{
    auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = findChild<QFileSystemModel*>();
    if (!view || !model)
        return;
    // The listing and the details of its entries (type, date) come in bit by
    // bit: the columns are fitted once a batch has come.
    auto* fit = new QTimer(this);
    fit->setSingleShot(true);
    fit->setInterval(0);
    connect(fit, &QTimer::timeout, view, [view] {
        QHeaderView* header = view->header();
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            // As wide as the heading and the widest text shown, never
            // narrower than the user made it.
            const int needed = std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(i),
                                        header->sectionSizeHint(i));
            if (header->sectionSize(i) < needed)
                header->resizeSection(i, needed);
        }
    });
    const auto later = [fit] { fit->start(); };
    connect(model, &QFileSystemModel::directoryLoaded, fit, later);
    connect(model, &QAbstractItemModel::rowsInserted, fit, later);
    connect(model, &QAbstractItemModel::dataChanged, fit, later);
    connect(model, &QAbstractItemModel::layoutChanged, fit, later);
    connect(model, &QFileSystemModel::rootPathChanged, fit, later);
}

void FolderBrowser::AddTextLines(const QString& instruction, bool statusLine)
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid)
        return;
    // Moves the dialog's own rows down by one, to put the instruction on top.
    struct Item {
        QLayoutItem* item;
        int row, column, rowSpan, columnSpan;
    };
    std::vector<Item> items;
    for (int i = grid->count() - 1; i >= 0; --i) {
        Item it{};
        grid->getItemPosition(i, &it.row, &it.column, &it.rowSpan, &it.columnSpan);
        it.item = grid->takeAt(i);
        items.push_back(it);
    }
    int rows = 0;
    for (const Item& it : items) {
        grid->addItem(it.item, it.row + 1, it.column, it.rowSpan, it.columnSpan);
        rows = std::max(rows, it.row + it.rowSpan + 1);
    }
    auto* label = new QLabel(instruction, this);
    label->setObjectName(QStringLiteral("instruction"));
    label->setWordWrap(true);
    // An empty instruction still takes its line.
    label->setMinimumHeight(label->fontMetrics().height());
    grid->addWidget(label, 0, 0, 1, -1);
    if (statusLine) {
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("statusText"));
        m_status->setMinimumHeight(m_status->fontMetrics().height());
        grid->addWidget(m_status, rows, 0, 1, -1);
    }
}

QString FolderBrowser::Selection() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : QDir::cleanPath(files.first());
}

bool FolderBrowser::WithinRoot(const QString& path) const
{
    if (!m_root)
        return true;
    const QString root = QDir::cleanPath(*m_root);
    const QString candidate = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (candidate == root)
        return true;
    return candidate.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

void FolderBrowser::SelectFolder(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute() || !info.isDir() || !WithinRoot(path))
        return;
    const QString folder = QDir::cleanPath(info.absoluteFilePath());
    if (QDir(folder).isRoot() || (m_root && folder == QDir::cleanPath(*m_root)))
        setDirectory(folder);
    else
        selectFile(folder); // opens the parent folder with this one selected
}

void FolderBrowser::SetStatusLine(const QString& text)
{
    if (m_status)
        m_status->setText(text);
}

void FolderBrowser::accept()
{
    // Only a folder inside the root can be confirmed.
    if (!WithinRoot(Selection()))
        return;
    QFileDialog::accept();
}

void FolderBrowser::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    if (!event->spontaneous())
        emit shown();
}

void FolderBrowser::DirectoryChanged()
{
    // The browser never leaves its root.
    if (m_root && !WithinRoot(directory().absolutePath())) {
        setDirectory(*m_root);
        return;
    }
    CheckSelection();
}

void FolderBrowser::CheckSelection()
{
    const QString selection = Selection();
    if (selection == m_lastSelection)
        return;
    // A name typed only in part is no selection yet.
    if (!QFileInfo(selection).isDir())
        return;
    m_lastSelection = selection;
    emit selectionChanged(selection);
}

} // namespace folderpicker
