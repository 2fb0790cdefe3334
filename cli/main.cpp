// zelk-convert: the conversion run of zelk without a window, for scripts and
// machines without a display. It reads the settings file that zelk uses (or
// the one named), lets the options override what they name, runs the same
// engine without asking, and never writes the settings file.
#include "cli/ExactPaths.h"
#include "cli/Terminal.h"

#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkFile.h"
#include "favorites/Collation.h"
#include "favorites/ScanList.h"
#include "pages/Conversion.h"
#include "pages/PageFiles.h"
#include "pages/Texts.h"
#include "platform/Failure.h"
#include "platform/Launcher.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"
#include "viewing/ResultPages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

enum ExitCode {
    kWritten = 0,
    kNoLinks = 1,
    kNotAFolder = 2,
    kCannotCreate = 3,
    kUsage = 64,
    kOtherFailure = 70,
};

constexpr const char* kProgram = "zelk-convert";

const char* const kUsageText =
    "使い方: zelk-convert [オプション]\n"
    "\n"
    "お気に入りのフォルダをHTMLファイルに変換します。設定は zelk と同じ設定ファイル\n"
    "から読み込み、オプションで指定した値だけを置き換えます。設定ファイルには書き込みません。\n"
    "\n"
    "  --settings FILE     読み込む設定ファイル (省略時は zelk の設定ファイル)\n"
    "  --favorites DIR     お気に入りが格納されているフォルダ\n"
    "  --out DIR           保存先フォルダ\n"
    "  --layout 0|1|2      0 一覧形式, 1 左右分割, 2 上下分割\n"
    "  --list-file NAME    一覧のファイル名\n"
    "  --index-file NAME   目次のファイル名\n"
    "  --frame-file NAME   フレームのファイル名\n"
    "  --bookmarks FILE    お気に入りのフォルダの代わりにブラウザのブックマークファイル\n"
    "                      (HTML 形式または Chromium の Bookmarks) を変換する\n"
    "  --file-order        ブックマークをファイルの順に並べる (--bookmarks と一緒に)\n"
    "  --export-bookmarks FILE\n"
    "                      お気に入り (またはブックマークファイル) をブラウザが読み込める\n"
    "                      ブックマークファイル (HTML 形式, UTF-8) に書き出す。--out を\n"
    "                      指定しなければページは作成しない\n"
    "  --open              変換後、結果をブラウザで表示する\n"
    "  --quiet             進み具合と完了のメッセージを表示しない\n"
    "  --help              この説明を表示する\n"
    "  --version           バージョンを表示する\n"
    "\n"
    "終了コード: 0 作成した, 1 リンクが見つからない (何も書き込まない),\n"
    "2 お気に入りまたは保存先のフォルダが不正、ブックマークファイルが読めないか形式が違う,\n"
    "3 ページファイル (書き出すブックマークファイル) を作成できない,\n"
    "64 コマンドラインの誤り, 70 そのほかのエラー\n";

struct Options {
    std::optional<std::string> settingsFile;
    std::optional<std::string> favorites;
    std::optional<std::string> out;
    std::optional<int> layout;
    std::optional<std::string> listFile;
    std::optional<std::string> indexFile;
    std::optional<std::string> frameFile;
    std::optional<std::string> bookmarks;
    std::optional<std::string> exportBookmarks;
    bool fileOrder = false;
    bool open = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Prints "zelk-convert: " and a Shift-JIS text on standard error.
void Error(std::string_view ansi)
{
    std::fputs(kProgram, stderr);
    std::fputs(": ", stderr);
    terminal::PrintLine(stderr, ansi);
}

// A usage error: the problem (UTF-8) and a hint on standard error.
int UsageError(const std::string& problemUtf8)
{
    Error(sjis::FromUtf8(problemUtf8));
    terminal::PrintLine(stderr, sjis::FromUtf8("詳しくは zelk-convert --help を見てください。"));
    return kUsage;
}

// Parses the command line; gives an exit code when it is not usable.
std::optional<int> Parse(int argc, char** argv, Options& options)
{
    struct Valued {
        const char* name;
        std::optional<std::string>* value;
    };
    const Valued valued[] = {
        {"--settings", &options.settingsFile}, {"--favorites", &options.favorites},
        {"--out", &options.out},               {"--list-file", &options.listFile},
        {"--index-file", &options.indexFile},  {"--frame-file", &options.frameFile},
        {"--bookmarks", &options.bookmarks},   {"--export-bookmarks", &options.exportBookmarks},
    };
    std::optional<std::string> layout;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        std::optional<std::string>* target = arg == "--layout" ? &layout : nullptr;
        for (const Valued& v : valued)
            if (arg == v.name)
                target = v.value;
        if (target) {
            if (inlineValue) {
                *target = *inlineValue;
            } else if (i + 1 < argc) {
                *target = argv[++i];
            } else {
                return UsageError(arg + " には値が必要です。");
            }
            continue;
        }
        if (inlineValue)
            return UsageError(arg + " は値をとりません。");
        if (arg == "--open")
            options.open = true;
        else if (arg == "--file-order")
            options.fileOrder = true;
        else if (arg == "--quiet")
            options.quiet = true;
        else if (arg == "--help")
            options.help = true;
        else if (arg == "--version")
            options.version = true;
        else
            return UsageError("不明な引数です: " + arg);
    }
    if (layout) {
        if (*layout != "0" && *layout != "1" && *layout != "2")
            return UsageError("--layout は 0, 1, 2 のどれかです: " + *layout);
        options.layout = (*layout)[0] - '0';
    }
    if (options.bookmarks && options.favorites)
        return UsageError("--bookmarks と --favorites は一緒に指定できません。");
    if (options.fileOrder && !options.bookmarks)
        return UsageError("--file-order は --bookmarks と一緒に指定します。");
    return std::nullopt;
}

// Another run writing into the same output folder is waited for; on a
// terminal, with a word that says so.
void SayWhenWaiting(terminal::ProgressBar& progress)
{
    pages::SetOutputFolderWaitNotice([&progress] {
        if (!::isatty(STDERR_FILENO))
            return;
        progress.Finish();
        Error(sjis::FromUtf8("ほかの変換が保存先ﾌｫﾙﾀﾞに書き込んでいます。終わるまで待ちます..."));
    });
}

bool IsFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Tells how a run that made pages ended and gives its exit code: kWritten
// when the pages are written. A list that the root collation had to order
// is told once, whatever the end.
int Reported(const pages::RunResult& result, const favorites::ScanList& list,
             const cli::ExactPaths& exact, bool quiet)
{
    if (list.sortedByRootCollation()) {
        // A locale name that ICU cannot open: the list is in the root
        // collation's order, and the user is told once.
        Error(sjis::FromUtf8("警告: ロケール \"" + favorites::CollationLocale()
                             + "\" の照合順序を開けないため、標準の照合順序で並べました"));
    }
    switch (result.kind) {
    case pages::RunResult::Kind::NoLinks:
        Error(pages::texts::NoLinks());
        return kNoLinks;
    case pages::RunResult::Kind::CreateFailed:
        Error(exact.Shown(result.failedPath) + ": " + syserr::MessageText(result.error));
        return kCannotCreate;
    case pages::RunResult::Kind::ReadFailed:
        Error(exact.Shown(result.failedPath) + ": " + syserr::MessageText(result.error));
        return kOtherFailure;
    case pages::RunResult::Kind::Stopped: // nothing here asks the run to stop
    case pages::RunResult::Kind::Written:
        break;
    }
    if (!quiet) {
        // The first line of the completion box; the question is the --open option here.
        const AnsiString& done = pages::texts::Completed();
        terminal::PrintLine(stderr, done.substr(0, done.find("\r\n")));
    }
    return kWritten;
}

// --open: the pages in the browser; a browser that cannot be started is
// told, the pages stay written.
void OpenResult(const settings::SettingsRecord& record, const cli::ExactPaths& exact)
{
    const launcher::Result opened =
        launcher::OpenFile(exact.RealPath(viewing::BrowserPagePath(record)));
    if (!opened)
        Error(sjis::FromUtf8(opened.reason));
}

// The run with a bookmark file as its source, or with the tree exported: the
// source becomes a scan list (the bookmark file read, or the Favorites
// folder scanned), the pages are made of it unless only the export is asked
// for (no --out), and the export is written last.
int RunWithBookmarks(const Options& options, const settings::SettingsRecord& record,
                     const cli::ExactPaths& exact)
{
    const bool pagesWanted = !options.exportBookmarks || options.out;
    if (!options.bookmarks && !settings::FolderExists(record.txtOKINI)) {
        Error(pages::texts::FavoritesFolderInvalid());
        return kNotAFolder;
    }
    if (pagesWanted && !settings::FolderExists(record.txtLINKDIR)) {
        Error(pages::texts::OutputFolderInvalid());
        return kNotAFolder;
    }

    favorites::ScanList list(options.fileOrder ? favorites::ScanList::Order::AsAdded
                                               : favorites::ScanList::Order::Sorted);
    terminal::ProgressBar progress(!options.quiet && ::isatty(STDERR_FILENO));
    SayWhenWaiting(progress);
    progress.EnterStage(pages::RunStage::Scanning);
    std::size_t rootLength = record.txtOKINI.size();
    if (options.bookmarks) {
        const AnsiString shown = sjis::FromFileName(*options.bookmarks);
        const bookmarks::ReadResult read = bookmarks::ReadFile(*options.bookmarks);
        progress.Finish();
        if (read.kind == bookmarks::ReadResult::Kind::Unreadable) {
            Error(shown + ": " + syserr::MessageText(read.error));
            return kNotAFolder;
        }
        if (read.kind == bookmarks::ReadResult::Kind::NotBookmarks) {
            Error(shown + sjis::FromUtf8(": ブックマークファイル (HTML 形式または Chromium の Bookmarks) ではありません。"));
            return kNotAFolder;
        }
        bookmarks::AddToList(read.tree, shown, list);
        rootLength = shown.size();
    } else if (const syserr::Refusal refusal = favorites::ScanFolder(record.txtOKINI, list)) {
        progress.Finish();
        Error(exact.Shown(sjis::FromFileName(refusal.path)) + ": "
              + syserr::MessageText(refusal.error));
        return kOtherFailure;
    }

    if (pagesWanted) {
        const pages::RunResult result = pages::ConvertList(record, list, rootLength, progress);
        progress.Finish();
        if (const int code = Reported(result, list, exact, options.quiet); code != kWritten)
            return code;
    }

    if (options.exportBookmarks) {
        const AnsiString shown = sjis::FromFileName(*options.exportBookmarks);
        const bookmarks::ExportResult exported =
            bookmarks::Export(list, rootLength, *options.exportBookmarks);
        switch (exported.kind) {
        case bookmarks::ExportResult::Kind::NoLinks:
            Error(pages::texts::NoLinks());
            return kNoLinks;
        case bookmarks::ExportResult::Kind::CreateFailed:
            Error(shown + ": " + syserr::MessageText(exported.error));
            return kCannotCreate;
        case bookmarks::ExportResult::Kind::WriteFailed:
            Error(shown + ": " + syserr::MessageText(exported.error));
            return kOtherFailure;
        case bookmarks::ExportResult::Kind::Written:
            break;
        }
        if (!options.quiet)
            terminal::PrintLine(stderr, sjis::FromUtf8("ブックマークファイルに書き出しました: ") + shown);
    }
    if (options.open && pagesWanted)
        OpenResult(record, exact);
    return kWritten;
}

int Run(const Options& options)
{
    settings::SettingsRecord record = settings::SettingsRecord::AsCreated();
    const std::string settingsFile =
        options.settingsFile ? *options.settingsFile : settings::ProgramSettingsFile();
    if (options.settingsFile && !IsFile(settingsFile))
        return UsageError("設定ファイルが見つかりません: " + settingsFile);
    // Option values are file-system bytes and reach the file system as given.
    cli::ExactPaths exact;
    record.strINIFILE = exact.Path(settingsFile);
    settings::LoadSettingsRecord(record);

    if (options.favorites)
        record.txtOKINI = exact.Path(*options.favorites);
    if (options.out)
        record.txtLINKDIR = exact.Path(*options.out);
    if (options.layout)
        record.nFORMAT = *options.layout;
    if (options.listFile)
        record.txtLINKFILE = exact.Name(*options.listFile);
    if (options.indexFile)
        record.txtLINKIDXFILE = exact.Name(*options.indexFile);
    if (options.frameFile)
        record.txtFRAME = exact.Name(*options.frameFile);
    pages::SetFileNameConversion([&exact](std::string_view path) { return exact.ToFileName(path); });
    struct Unhook {
        ~Unhook()
        {
            pages::SetFileNameConversion({});
            pages::SetOutputFolderWaitNotice({});
        }
    } unhook;

    if (options.bookmarks || options.exportBookmarks)
        return RunWithBookmarks(options, record, exact);
    switch (pages::CheckFolders(record)) {
    case pages::FolderCheck::FavoritesFolderInvalid:
        Error(pages::texts::FavoritesFolderInvalid());
        return kNotAFolder;
    case pages::FolderCheck::OutputFolderInvalid:
        Error(pages::texts::OutputFolderInvalid());
        return kNotAFolder;
    case pages::FolderCheck::Ok:
        break;
    }

    favorites::ScanList list;
    terminal::ProgressBar progress(!options.quiet && ::isatty(STDERR_FILENO));
    SayWhenWaiting(progress);
    pages::RunResult result;
    try {
        result = pages::Convert(record, list, progress);
    } catch (const errors::Failure& failure) {
        throw errors::Failure(exact.Shown(failure.what()));
    }
    progress.Finish();
    if (const int code = Reported(result, list, exact, options.quiet); code != kWritten)
        return code;
    if (options.open)
        OpenResult(record, exact);
    return kWritten;
}

} // namespace

int main(int argc, char** argv)
{
    terminal::UseUserLocale();
    Options options;
    if (const std::optional<int> code = Parse(argc, argv, options))
        return *code;
    if (options.help) {
        std::fputs(terminal::FromAnsi(sjis::FromUtf8(kUsageText)).c_str(), stdout);
        return kWritten;
    }
    if (options.version) {
        std::printf("%s %s\n", kProgram, ZELK_VERSION);
        return kWritten;
    }
    try {
        return Run(options);
    } catch (const std::bad_alloc&) {
        Error(terminal::OutOfMemoryText());
        return kOtherFailure;
    } catch (const std::exception& failure) {
        // errors::Failure carries a Shift-JIS text; other exceptions plain ASCII.
        Error(failure.what());
        return kOtherFailure;
    }
}
