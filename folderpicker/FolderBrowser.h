// The folder browser that TFolderDialog runs: a modal directory dialog that
// lists folders only, shows the instruction text above its list and, when
// asked, a status line below it, keeps to a root folder when given one, and
// tells when it is up and when the folder that OK would confirm changes.
#pragma once

#include <QFileDialog>
#include <QFileIconProvider>
#include <QString>

#include <optional>

class QLabel;

namespace folderpicker {

// The toolkit's icons, with the type column's text of a folder in the user's
// language (the toolkit's Japanese translations leave "Folder" in English).
class FolderTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;
};

class FolderBrowser : public QFileDialog {
    Q_OBJECT

public:
    // `root`: the folder the browser keeps to, none for the whole file system.
    FolderBrowser(QWidget* owner, const QString& instruction, std::optional<QString> root,
                  bool statusLine);

    // The folder that OK would confirm now (a file-system path).
    QString Selection() const;

    // Requests: select a folder (a path outside the root, or one that names
    // no folder, selects nothing); set the status line (nothing without one).
    void SelectFolder(const QString& path);
    void SetStatusLine(const QString& text);

    // True when `path` lies in the root folder (always, without a root).
    bool WithinRoot(const QString& path) const;

signals:
    void shown();
    void selectionChanged(const QString& path);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DirectoryChanged();
    void CheckSelection();
    void AddTextLines(const QString& instruction, bool statusLine);
    // Keeps every column of the detail view as wide as its heading and the
    // texts it shows, in every language (a date is never cut short).
    void FitColumnsToContents();

    FolderTypes m_types;
    std::optional<QString> m_root;
    QString m_lastSelection;
    QLabel* m_status = nullptr;
};

} // namespace folderpicker
