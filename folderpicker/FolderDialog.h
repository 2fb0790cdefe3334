// TFolderDialog: a small non-visual component around the folder browser. A
// caller sets an instruction text and a folder to start from, runs Execute,
// and reads back the path of the folder the user confirmed. It also offers a
// root folder for the browser, browsing options as a set of flags, a status
// line, and three events.
//
// The browser is a modal directory dialog of the toolkit (folders only).
// What the shell's browser would tell its callback, this one tells it too: an
// initialisation notice once it is up, and a selection notice whenever the
// folder that OK would confirm changes. The callback answers with the same
// requests (select a folder, set the status line).
#pragma once

#include "platform/AnsiString.h"
#include "gui/AnswerQueue.h"

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QWidget;

// The browsing options, in this order (member n is bit n of the set's byte).
enum TFolderDialogListedFlag : std::uint8_t {
    lfBrowseForComputer,
    lfBrowseForPrinter,
    lfDontGoBelowDomain,
    lfReturnFSAncestors,
    lfReturnOnlyFSDirs,
    lfStatusText,
};

// A set of TFolderDialogListedFlag, held in one byte.
class TFolderDialogListedFlags {
public:
    constexpr TFolderDialogListedFlags() = default;
    constexpr TFolderDialogListedFlags(std::initializer_list<TFolderDialogListedFlag> members)
    {
        for (TFolderDialogListedFlag member : members)
            m_bits = static_cast<std::uint8_t>(m_bits | Bit(member));
    }
    static constexpr TFolderDialogListedFlags FromByte(std::uint8_t bits)
    {
        TFolderDialogListedFlags set;
        set.m_bits = static_cast<std::uint8_t>(bits & 0x3F);
        return set;
    }

    constexpr std::uint8_t Byte() const { return m_bits; }
    constexpr bool Contains(TFolderDialogListedFlag member) const { return m_bits & Bit(member); }
    constexpr void Include(TFolderDialogListedFlag member)
    {
        m_bits = static_cast<std::uint8_t>(m_bits | Bit(member));
    }
    constexpr void Exclude(TFolderDialogListedFlag member)
    {
        m_bits = static_cast<std::uint8_t>(m_bits & ~Bit(member));
    }
    constexpr bool operator==(const TFolderDialogListedFlags&) const = default;

private:
    static constexpr std::uint8_t Bit(TFolderDialogListedFlag member)
    {
        return static_cast<std::uint8_t>(1u << member);
    }

    std::uint8_t m_bits = 0;
};

// Raised by Execute when no folder browser can be run. A plain type of the
// component's own; it carries no message text.
class TFolderDialogException {};

namespace folderpicker {

// The browser's notices to the callback.
enum BrowserMessage : unsigned {
    kInitialized = 1, // the browser is up
    kSelChanged = 2,  // the selected folder changed; the parameter is its path
};

// The requests the callback and the component send to the open browser.
enum BrowserRequest : unsigned {
    kSetStatusText = 1124, // second parameter: the text
    kSetSelection = 1126,  // first parameter 1, second: the path to select
};

// The browser's option flags that ListedFlagsToFlags produces.
inline constexpr std::uint32_t kReturnOnlyFSDirs = 0x0001;
inline constexpr std::uint32_t kDontGoBelowDomain = 0x0002;
inline constexpr std::uint32_t kStatusText = 0x0004;
inline constexpr std::uint32_t kReturnFSAncestors = 0x0008;
inline constexpr std::uint32_t kBrowseForComputer = 0x1000;
inline constexpr std::uint32_t kBrowseForPrinter = 0x2000;

// Test hook, like the message box's: the next browsers that Execute opens
// run their real notices and are answered by these functions, in order. An
// answer receives the open browser once it is up, may change its selection,
// and closes it (ChooseFolder and Cancel below do the usual things). A
// browser that the answer leaves open is then cancelled.
using Answer = std::function<void(QFileDialog& browser)>;
AnswerQueue<Answer>& Answers();
// Selects `folder` (a file-system path) as a user can: opens it in the
// list, with no name typed.
void SelectInBrowser(QFileDialog& browser, const QString& folder);
// Selects `folder` so, then presses OK.
Answer ChooseFolder(const QString& folder);
// Presses OK on the selection as it stands.
Answer Confirm();
// Presses Cancel.
Answer Cancel();

// Every request sent to an answered browser, for tests.
struct SentRequest {
    BrowserRequest request;
    int wparam;
    AnsiString text;
};
const std::vector<SentRequest>& Recorded();
void ClearRecorded();

// Paths between the component's texts and the file system.
QString ToFileSystem(const AnsiString& path);
AnsiString FromFileSystem(const QString& path);

} // namespace folderpicker

class TFolderDialog : public QObject {
    Q_OBJECT

public:
    // A notification: called with the component as sender.
    using TNotifyEvent = std::function<void(TFolderDialog* sender)>;

    // `owner` is a form: its window owns the browser.
    explicit TFolderDialog(QWidget* owner);
    ~TFolderDialog() override;

    // Runs the browser modally. True when the user confirmed a folder (OK);
    // false when the browser was cancelled or closed. Afterwards SelectedDir
    // holds the confirmed folder's path, or the empty text. Raises
    // TFolderDialogException, before anything is shown, when no browser can
    // be run.
    virtual bool Execute();

    // Properties.
    const AnsiString& Caption() const { return FCaption; }
    void SetCaption(const AnsiString& value) { FCaption = value; }
    const AnsiString& RootDir() const { return FRootDir; }
    void SetRootDir(const AnsiString& value);
    const AnsiString& StartDir() const { return FStartDir; }
    void SetStartDir(const AnsiString& value);
    TFolderDialogListedFlags ListedFlags() const { return FListedFlags; }
    void SetListedFlags(TFolderDialogListedFlags value) { FListedFlags = value; }
    const AnsiString& StatusText() const { return FStatusText; }
    void SetStatusText(const AnsiString& value);
    const TNotifyEvent& OnClose() const { return FOnClose; }
    void SetOnClose(TNotifyEvent handler) { FOnClose = std::move(handler); }
    const TNotifyEvent& OnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent handler) { FOnShow = std::move(handler); }
    const TNotifyEvent& OnSelectionChange() const { return FOnSelectionChange; }
    void SetOnSelectionChange(TNotifyEvent handler) { FOnSelectionChange = std::move(handler); }
    // The path of the selected folder (read-only).
    const AnsiString& SelectedDir() const { return FSelectedDir; }

    // True while a browser is open (from its initialisation notice until
    // Execute regains control), and that browser.
    bool DialogOpen() const { return FDialogOpen; }
    QFileDialog* DialogHandle() const { return FDialogHandle.data(); }

    // ListedFlags as the browser's option flags.
    std::uint32_t ListedFlagsToFlags() const;

    // The folder that `path` names, as the file system knows it; none when
    // the path is not absolute or names no folder.
    static std::optional<QString> GetPIDL(const AnsiString& path);

    // The browser's callback: `data` is the component that runs it. Always 0.
    static int BrowseCallbackProc(QFileDialog* wnd, unsigned msg, const QString& param,
                                  QObject* data);

protected:
    bool FDialogOpen = false;
    // Cleared by itself when the browser is gone, so never left dangling.
    QPointer<QFileDialog> FDialogHandle;
    AnsiString FRootDir;
    AnsiString FStartDir;
    AnsiString FCaption;
    AnsiString FSelectedDir;
    TFolderDialogListedFlags FListedFlags{lfReturnOnlyFSDirs};
    AnsiString FStatusText;
    TNotifyEvent FOnClose;
    TNotifyEvent FOnShow;
    TNotifyEvent FOnSelectionChange;

private:
    QWidget* m_owner;
};
