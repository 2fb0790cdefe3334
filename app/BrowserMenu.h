// The file menu's submenu of the browsers whose bookmarks are found in the
// user's home, one entry per browser, and, when there are several, an entry
// that asks for several of them at once (the window asks which; the
// entries of those chosen show a tick). The search reads the disk, so it runs
// on a thread of its own: once at start-up and again whenever the menu is
// about to show; the menu shows what the last search found meanwhile, and
// takes the new result when it comes (a queued signal).
#pragma once

#include "bookmarks/BrowserProfiles.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <QStringList>

#include <vector>

class QAction;
class QMenu;

class BrowserMenu : public QObject {
    Q_OBJECT

public:
    // Adds the submenu, captioned `caption`, to `parent`, and starts the
    // first search.
    BrowserMenu(QMenu* parent, const QString& caption);

    QMenu* menu() const { return m_menu; }
    // Starts a search unless one is under way.
    void Refresh();
    // Whether a search is under way.
    bool Searching() const { return m_searching; }
    // Waits at most `milliseconds` for the search under way to end; true
    // when none is left. At the program's end: a search stuck on the disk is
    // not waited for.
    bool Wait(int milliseconds) const;
    // The search's thread while it runs. It ends and deletes itself also
    // when the menu is gone by then; the pointer turns null when it has.
    QPointer<QThread> SearchThread() const { return m_search; }
    // What the menu shows: the last search's result.
    const std::vector<bookmarks::FoundBrowser>& Found() const { return m_found; }
    // Ticks the entries whose bookmark file is one of `files`, and no other.
    void SetTicked(const QStringList& files);
    // The entry for several browsers; null while fewer than two are found.
    QAction* SeveralEntry() const { return m_several; }

signals:
    // An entry was chosen: the bookmark file of that browser's profile.
    void chosen(const QString& file);
    // The entry for several browsers was chosen.
    void severalAsked();
    // A search ended and the menu shows what it found.
    void refreshed();

private:
    void Show(const std::vector<bookmarks::FoundBrowser>& found);

    void Tick();

    QMenu* m_menu;
    std::vector<bookmarks::FoundBrowser> m_found;
    QStringList m_ticked;
    QAction* m_several = nullptr;
    bool m_searching = false;
    QPointer<QThread> m_search;
};
