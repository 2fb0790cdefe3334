/*
 * Fills a submenu from a disk search on a worker thread and reports clicks as signals. Refresh
 * starts the thread, and its finished signal brings the result back to the window's thread, where
 * Show rebuilds the entries and Tick marks the chosen ones. The m_searching flag keeps searches
 * from overlapping. Ticks are kept as file paths in m_ticked, not in the entries, so they survive
 * a rebuild.
 */
#include "app/BrowserMenu.h"

#include "bookmarks/BrowserProfiles.h"
#include "app/WindowTexts.h"
#include "gui/UiSetup.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include <memory>

BrowserMenu::BrowserMenu(QMenu* parent, const QString& caption) : QObject(parent)
{
    m_menu = parent->addMenu(caption);
    m_menu->setObjectName(QStringLiteral("mnuBROWSER"));
    // Puts the disabled placeholder in, so that the submenu is not empty until the first search
    // ends.
    Show({});
    connect(m_menu, &QMenu::aboutToShow, this, &BrowserMenu::Refresh);
    Refresh();
}

void BrowserMenu::Refresh()
{
    if (m_searching)
        return;
    m_searching = true;
    // The places are read here, on the window's thread; the thread reads
    // only the disk.
    const bookmarks::HomePlaces places = bookmarks::HomePlacesHere();
    // Shared by the thread's function and the finished handler, so it lives as long as either
    // needs it. The thread writes it before finished is sent and the handler reads it afterwards,
    // so no lock is needed.
    auto found = std::make_shared<std::vector<bookmarks::FoundBrowser>>();
    QThread* search = QThread::create([places, found] { *found = bookmarks::FindBrowsers(places).found; });
    // The thread deletes itself when it ends, also when the window is gone
    // by then; the result reaches the menu through the window's event loop.
    connect(search, &QThread::finished, search, &QObject::deleteLater);
    connect(search, &QThread::finished, this, [this, found] {
        m_searching = false;
        Show(*found);
        emit refreshed();
    });
    m_search = search;
    search->start(QThread::LowPriority);
}

bool BrowserMenu::Wait(int milliseconds) const
{
    // The flag and the entries change only when the event loop delivers finished, so Searching can
    // still be true just after this returns true.
    return !m_search || m_search->wait(QDeadlineTimer(milliseconds));
}

void BrowserMenu::Show(const std::vector<bookmarks::FoundBrowser>& found)
{
    m_menu->clear();
    m_found = found;
    // Clearing the menu deletes the entries it owns, this one included, so the pointer must not be
    // kept.
    m_several = nullptr;
    if (found.empty()) {
        QAction* none = m_menu->addAction(ui::ToQt(windowtexts::NoBrowserFound()));
        none->setEnabled(false);
        return;
    }
    for (const bookmarks::FoundBrowser& browser : found) {
        QAction* action = m_menu->addAction(QString::fromStdString(browser.shown));
        const QString file = QFile::decodeName(QByteArray::fromStdString(browser.file));
        action->setToolTip(file);
        action->setData(file);
        connect(action, &QAction::triggered, this, [this, file] { emit chosen(file); });
    }
    if (found.size() > 1) {
        m_menu->addSeparator();
        m_several = m_menu->addAction(tr("複数のﾌﾞﾗｳｻﾞ(&M)..."));
        m_several->setObjectName(QStringLiteral("mnuSEVERAL"));
        connect(m_several, &QAction::triggered, this, &BrowserMenu::severalAsked);
    }
    Tick();
}

void BrowserMenu::SetTicked(const QStringList& files)
{
    m_ticked = files;
    Tick();
}

void BrowserMenu::Tick()
{
    for (QAction* action : m_menu->actions()) {
        // SetTicked can come while only the placeholder is shown; it carries no data and is
        // skipped here.
        if (action->isSeparator() || action == m_several || !action->data().isValid())
            continue;
        const bool ticked = m_ticked.contains(action->data().toString());
        // Qt flips a checkable action when it is clicked, so entries without a tick are made
        // uncheckable.
        action->setCheckable(ticked);
        action->setChecked(ticked);
    }
}
