#include "folderpicker/FolderDialog.h"

#include "folderpicker/FolderBrowser.h"
#include "platform/ShiftJis.h"
#include "gui/UiSetup.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <exception>

namespace folderpicker {
namespace {

std::vector<SentRequest> g_recorded;
bool g_recording = false;

// Sends a request to an open browser; a browser that is gone takes nothing.
void SendRequest(QFileDialog* wnd, BrowserRequest request, int wparam, const AnsiString& text)
{
    if (g_recording)
        g_recorded.push_back({request, wparam, text});
    auto* browser = qobject_cast<FolderBrowser*>(wnd);
    if (!browser)
        return;
    switch (request) {
    case kSetSelection:
        if (wparam == 1)
            browser->SelectFolder(ToFileSystem(text));
        break;
    case kSetStatusText:
        browser->SetStatusLine(ui::ToQt(text));
        break;
    }
}

// The trailing-separator rule of RootDir and StartDir: one "/" is removed
// from a value longer than one byte (so the root "/" keeps it). A double-byte
// character never counts as a separator.
AnsiString WithoutTrailingSeparator(const AnsiString& value)
{
    if (value.size() > 1 && ansi::EndsWithChar(value, '/'))
        return value.substr(0, value.size() - 1);
    return value;
}

} // namespace

AnswerQueue<Answer>& Answers()
{
    static AnswerQueue<Answer> answers;
    return answers;
}

namespace {

// Clicks one of the browser's own buttons.
void Press(QFileDialog& browser, QDialogButtonBox::StandardButton which)
{
    auto* box = browser.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (QPushButton* button = box ? box->button(which) : nullptr)
        button->click();
}

} // namespace

void SelectInBrowser(QFileDialog& browser, const QString& folder)
{
    browser.setDirectory(folder);
    // As the dialog itself does when a folder is opened: the name box is
    // emptied twice, since the dialog's completion may put the folder's
    // name back after the first time.
    if (auto* name = browser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setText(QString());
        name->clear();
    }
}

Answer ChooseFolder(const QString& folder)
{
    return [folder](QFileDialog& browser) {
        SelectInBrowser(browser, folder);
        Press(browser, QDialogButtonBox::Open);
    };
}

Answer Confirm()
{
    return [](QFileDialog& browser) { Press(browser, QDialogButtonBox::Open); };
}

Answer Cancel()
{
    return [](QFileDialog& browser) { Press(browser, QDialogButtonBox::Cancel); };
}

const std::vector<SentRequest>& Recorded()
{
    return g_recorded;
}

void ClearRecorded()
{
    g_recorded.clear();
}

QString ToFileSystem(const AnsiString& path)
{
    return QFile::decodeName(QByteArray::fromStdString(sjis::ToFileName(path)));
}

AnsiString FromFileSystem(const QString& path)
{
    return sjis::FromFileName(QFile::encodeName(path).toStdString());
}

} // namespace folderpicker

using namespace folderpicker;

TFolderDialog::TFolderDialog(QWidget* owner) : QObject(owner), m_owner(owner) {}

TFolderDialog::~TFolderDialog() = default;

void TFolderDialog::SetRootDir(const AnsiString& value)
{
    FRootDir = WithoutTrailingSeparator(value);
}

void TFolderDialog::SetStartDir(const AnsiString& value)
{
    FStartDir = WithoutTrailingSeparator(value);
}

void TFolderDialog::SetStatusText(const AnsiString& value)
{
    if (FDialogOpen && FListedFlags.Contains(lfStatusText))
        SendRequest(FDialogHandle.data(), kSetStatusText, 0, value);
    FStatusText = value;
}

std::uint32_t TFolderDialog::ListedFlagsToFlags() const
{
    static constexpr std::uint32_t kFlagOf[] = {
        kBrowseForComputer, // lfBrowseForComputer
        kBrowseForPrinter,  // lfBrowseForPrinter
        kDontGoBelowDomain, // lfDontGoBelowDomain
        kReturnFSAncestors, // lfReturnFSAncestors
        kReturnOnlyFSDirs,  // lfReturnOnlyFSDirs
        kStatusText,        // lfStatusText
    };
    std::uint32_t flags = 0;
    for (int member = lfBrowseForComputer; member <= lfStatusText; ++member) {
        if (FListedFlags.Contains(static_cast<TFolderDialogListedFlag>(member)))
            flags |= kFlagOf[member];
    }
    return flags;
}

std::optional<QString> TFolderDialog::GetPIDL(const AnsiString& path)
{
    const QString folder = ToFileSystem(path);
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isAbsolute() || !info.isDir())
        return std::nullopt;
    return QDir::cleanPath(info.absoluteFilePath());
}

bool TFolderDialog::Execute()
{
    // Without the application's window system no browser can be run.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw TFolderDialogException();
    // The browser belongs to the owner's window.
    QWidget* ownerWindow = m_owner ? m_owner->window() : nullptr;
    // The root, when it names a folder; otherwise the whole file system.
    std::optional<QString> root;
    if (!FRootDir.empty())
        root = GetPIDL(FRootDir);
    // The options are read once per run.
    const std::uint32_t flags = ListedFlagsToFlags();
    // The notices run the callback. A failure in it (an event handler's)
    // closes the browser and leaves Execute once the browser is gone.
    std::exception_ptr failure;
    FolderBrowser browser(ownerWindow, ui::ToQt(FCaption), root, (flags & kStatusText) != 0);
    const auto notify = [&](unsigned msg, const QString& param) {
        if (failure)
            return;
        try {
            BrowseCallbackProc(&browser, msg, param, this);
        } catch (...) {
            failure = std::current_exception();
            QMetaObject::invokeMethod(&browser, &QDialog::reject, Qt::QueuedConnection);
        }
    };
    connect(&browser, &FolderBrowser::shown, &browser, [&] { notify(kInitialized, {}); });
    connect(&browser, &FolderBrowser::selectionChanged, &browser,
            [&](const QString& path) { notify(kSelChanged, path); });

    std::optional<Answer> answer = Answers().Take();
    const bool answered = answer.has_value();
    if (answered) {
        QPointer<FolderBrowser> open(&browser);
        QTimer::singleShot(0, &browser, [open, answer = std::move(*answer)] {
            if (!open)
                return;
            answer(*open);
            if (open && open->isVisible())
                open->reject();
        });
    }
    const bool wasRecording = g_recording;
    g_recording = answered;

    // The notices, and the events with them, run inside the modal loop.
    const bool confirmed = browser.exec() == QDialog::Accepted && !failure;
    g_recording = wasRecording;

    // Every run leaves the confirmed folder's path, or the empty text.
    FSelectedDir = confirmed ? FromFileSystem(browser.Selection()) : AnsiString();
    FDialogOpen = false;
    if (failure)
        std::rethrow_exception(failure);
    if (FOnClose)
        FOnClose(this);
    return confirmed;
}

int TFolderDialog::BrowseCallbackProc(QFileDialog* wnd, unsigned msg, const QString& param,
                                      QObject* data)
{
    auto* self = qobject_cast<TFolderDialog*>(data);
    if (!self)
        return 0;
    switch (msg) {
    case kInitialized:
        if (!self->FStartDir.empty())
            SendRequest(wnd, kSetSelection, 1, self->FStartDir);
        if (self->FOnShow)
            self->FOnShow(self);
        self->FDialogOpen = true;
        self->FDialogHandle = wnd;
        break;
    case kSelChanged:
        // Notices before the browser is up are ignored.
        if (self->FDialogOpen) {
            self->FSelectedDir = FromFileSystem(param);
            if (self->FOnSelectionChange)
                self->FOnSelectionChange(self);
        }
        break;
    default:
        break;
    }
    return 0;
}
