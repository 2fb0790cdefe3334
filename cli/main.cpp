// zelk-convert: the conversion run of zelk without a window, for scripts and
// machines without a display. It reads the settings file that zelk uses (or
// the one named), lets the options override what they name, runs the same
// engine without asking, and never writes the settings file.
#include "cli/Terminal.h"
#include "cli/WatchCommand.h"

#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BrowserProfiles.h"
#include "pages/Collation.h"
#include "pages/ScanList.h"
#include "pages/Conversion.h"
#include "pages/Request.h"
#include "pages/RunMessages.h"
#include "pages/Texts.h"
#include "platform/Error.h"
#include "platform/OutOfMemory.h"
#include "platform/Language.h"
#include "platform/Launcher.h"
#include "platform/MakeFolders.h"
#include "platform/Places.h"
#include "platform/ShiftJis.h"
#include "platform/SignalCleanup.h"
#include "platform/SystemError.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pages::kCannotCreate;
using pages::kNoLinks;
using pages::kOtherFailure;
using pages::kUsage;
using pages::kWritten;
// A folder or file that is not what it must be, or cannot be read.
constexpr int kNotAFolder = pages::kSourceInvalid;

constexpr const char* kProgram = "zelk-convert";

// The usage text: the program's own words are Japanese; i18n::Translate
// gives the user's language.
const char* const kUsageText = ZELK_TRANSLATE_NOOP(
    "zelk-convert",
    "使い方: zelk-convert [オプション]\n"
    "\n"
    "お気に入りのフォルダをHTMLファイルに変換します。設定は zelk と同じ設定ファイル\n"
    "から読み込み、オプションで指定した値だけを置き換えます。設定ファイルには書き込みません。\n"
    "\n"
    "  --settings FILE     読み込む設定ファイル (省略時は zelk の設定ファイル)\n"
    "  --favorites DIR     お気に入りが格納されているフォルダ\n"
    "  --out DIR           保存先フォルダ\n"
    "  --layout 0|1|2|modern\n"
    "                      0 一覧形式, 1 左右分割, 2 上下分割, modern フォルダの階層と\n"
    "                      検索のある 1 つのページ (UTF-8、一覧のファイル名で作成する)\n"
    "  --title TEXT        modern のページのタイトル (省略時はソースの名前)\n"
    "  --list-file NAME    一覧のファイル名\n"
    "  --index-file NAME   目次のファイル名\n"
    "  --frame-file NAME   フレームのファイル名\n"
    "  --bookmarks FILE    お気に入りのフォルダの代わりにブラウザのブックマークファイル\n"
    "                      (HTML 形式、XBEL、Chromium 系の Bookmarks と AccountBookmarks、\n"
    "                      Firefox の places.sqlite とバックアップ .jsonlz4 / .json、Falkon の\n"
    "                      bookmarks.json、qutebrowser の bookmarks/urls と quickmarks) を\n"
    "                      変換する。形式は中身で判断する。ブラウザのプロファイルのフォルダや\n"
    "                      ブラウザのフォルダ (~/.config/chromium など) も指定できる\n"
    "  --bookmarks BROWSER[:PROFILE]\n"
    "                      ブラウザの既定のプロファイル (または PROFILE) のブックマークを\n"
    "                      変換する。その名前のファイルがあればファイルを読む。ブラウザと\n"
    "                      ブックマークの場所 (snap と Flatpak のものも探す):\n"
    "%1"
    "                      GNOME Web (Epiphany) のブックマーク (GVDB 形式) は読めない\n"
    "                      (GNOME Web で HTML ファイルに書き出せば読める)。\n"
    "                      --bookmarks を何度も指定すると、ソースごとに最上位のフォルダを\n"
    "                      作ってひとつのページにまとめる\n"
    "  --list-browsers     ブックマークが見つかったブラウザとそのファイルを表示する\n"
    "                      (Firefox はプロファイルごとに一行、既定のものは名前だけ)\n"
    "  --file-order        ブックマークをファイルの順に並べる (--bookmarks と一緒に)\n"
    "  --export-bookmarks FILE\n"
    "                      お気に入り (またはブックマークファイル) をブラウザが読み込める\n"
    "                      ブックマークファイル (HTML 形式, UTF-8) に書き出す。--out を\n"
    "                      指定しなければページは作成しない\n"
    "  --export-format html|xbel\n"
    "                      書き出す形式: html (HTML 形式) か xbel (XBEL 1.0)。\n"
    "                      省略時はファイル名が .xbel で終われば xbel、ほかは html\n"
    "  --open              変換後、結果をブラウザで表示する\n"
    "  --watch             ページを作成したあとも終わらずに、ソースが変わるたびにページを\n"
    "                      作り直す (SIGINT か SIGTERM で終わる)\n"
    "  --quiet             進み具合、完了のメッセージ、書き込んだファイルを表示しない\n"
    "  --help              この説明を表示する\n"
    "  --version           バージョンを表示する\n"
    "\n"
    "終了コード: 0 作成した, 1 リンクが見つからない (何も書き込まない),\n"
    "2 お気に入りまたは保存先のフォルダが不正、ブックマークファイルが読めないか形式が違うか壊れている、\n"
    "ブラウザのブックマークが見つからないか暗号化されている、ブラウザでもファイルでもフォルダでもない名前、"
    "指定した設定ファイルが読めない, 3 ページファイル (書き出すブックマークファイル) を作成できない,\n"
    "64 コマンドラインの誤り (書き出すブックマークファイルがページファイルと同じファイルなど),\n"
    "70 そのほかのエラー\n");

// A text of zelk-convert in the user's language, as UTF-8 (Say) or Shift-JIS
// (SayAnsi), its %1, %2, ... filled in.
std::string Say(const char* sourceUtf8, std::initializer_list<std::string_view> arguments = {})
{
    return i18n::Format(i18n::Translate("zelk-convert", sourceUtf8), arguments);
}

AnsiString SayAnsi(const char* sourceUtf8, std::initializer_list<std::string_view> arguments = {})
{
    return i18n::Format(i18n::TranslateAnsi("zelk-convert", sourceUtf8), arguments);
}

// What a bookmark file may be; where each browser keeps its own follows
// (pages::BrowserFoldersHint), then how to name a browser.
// Followed by the kinds of file, one a line (pages::ReadableFormats).
const char* const kFormatsText = ZELK_TRANSLATE_NOOP("zelk-convert", "読めるのは次の形式です:");
const char* const kBrowserNameText = ZELK_TRANSLATE_NOOP("zelk-convert",
    "--bookmarks firefox のようにブラウザの名前を指定すれば、そのブラウザのブックマークを探して読みます。");

// Each browser that --bookmarks names, and where it keeps its bookmarks in
// its own folders (the search looks in its snap's and its Flatpak's too),
// one a line, as the usage text lists them.
AnsiString BrowserPlaces()
{
    const AnsiString profile = SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "<プロファイル>"));
    AnsiString lines;
    for (const bookmarks::BrowserFolder& browser : bookmarks::BrowserFolders({"~", "", ""})) {
        std::string name = browser.name;
        name.resize(std::max<std::size_t>(name.size() + 1, 13), ' ');
        lines += "                        " + sjis::FromUtf8(name) + sjis::FromFileName(browser.folder) + "/"
                 + (browser.profiles ? profile + "/" : AnsiString()) + sjis::FromUtf8(browser.file) + "\n";
    }
    return lines;
}

struct Options {
    std::optional<std::string> settingsFile;
    std::optional<std::string> favorites;
    std::optional<std::string> out;
    std::optional<pages::Layout> layout;
    std::optional<std::string> title;
    std::optional<std::string> listFile;
    std::optional<std::string> indexFile;
    std::optional<std::string> frameFile;
    std::vector<std::string> bookmarks; // each --bookmarks, in order
    std::optional<std::string> exportBookmarks;
    std::optional<bookmarks::ExportFormat> exportFormat;
    bool fileOrder = false;
    bool open = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    bool listBrowsers = false;
    bool watch = false;
};

// Prints "zelk-convert: " and a Shift-JIS text on standard error.
void Error(std::string_view ansi)
{
    std::fputs(kProgram, stderr);
    std::fputs(": ", stderr);
    terminal::PrintLine(stderr, ansi);
}

// The hint after a usage error.
void UsageHint()
{
    terminal::PrintLine(stderr, SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "詳しくは zelk-convert --help を見てください。")));
}

// A usage error: the problem (UTF-8) and a hint on standard error.
int UsageError(const std::string& problemUtf8)
{
    Error(sjis::FromUtf8(problemUtf8));
    UsageHint();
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
        {"--export-bookmarks", &options.exportBookmarks},
        {"--title", &options.title},
    };
    std::optional<std::string> bookmarkSource;
    std::optional<std::string> layout;
    std::optional<std::string> exportFormat;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        std::optional<std::string>* target = arg == "--layout"          ? &layout
                                             : arg == "--export-format" ? &exportFormat
                                             : arg == "--bookmarks"     ? &bookmarkSource
                                                                        : nullptr;
        for (const Valued& v : valued)
            if (arg == v.name)
                target = v.value;
        if (target) {
            if (inlineValue) {
                *target = *inlineValue;
            } else if (i + 1 < argc) {
                *target = argv[++i];
            } else {
                return UsageError(Say(ZELK_TRANSLATE_NOOP("zelk-convert", "%1 には値が必要です。"), {arg}));
            }
            // --bookmarks may be given more than once: each is a source.
            if (target == &bookmarkSource)
                options.bookmarks.push_back(*bookmarkSource);
            continue;
        }
        if (inlineValue)
            return UsageError(Say(ZELK_TRANSLATE_NOOP("zelk-convert", "%1 は値をとりません。"), {arg}));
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
        else if (arg == "--list-browsers")
            options.listBrowsers = true;
        else if (arg == "--watch")
            options.watch = true;
        else
            return UsageError(Say(ZELK_TRANSLATE_NOOP("zelk-convert", "不明な引数です: %1"), {arg}));
    }
    if (layout) {
        options.layout = pages::LayoutNamed(*layout);
        if (!options.layout)
            return UsageError(Say(ZELK_TRANSLATE_NOOP("zelk-convert", "--layout は 0, 1, 2, modern のどれかです: %1"), {*layout}));
    }
    if (exportFormat) {
        if (*exportFormat == "html")
            options.exportFormat = bookmarks::ExportFormat::Netscape;
        else if (*exportFormat == "xbel")
            options.exportFormat = bookmarks::ExportFormat::Xbel;
        else
            return UsageError(Say(ZELK_TRANSLATE_NOOP("zelk-convert", "--export-format は html か xbel です: %1"), {*exportFormat}));
        if (!options.exportBookmarks)
            return UsageError(Say(ZELK_TRANSLATE_NOOP("zelk-convert", "--export-format は --export-bookmarks と一緒に指定します。")));
    }
    if (!options.bookmarks.empty() && options.favorites)
        return UsageError(Say(ZELK_TRANSLATE_NOOP("zelk-convert", "--bookmarks と --favorites は一緒に指定できません。")));
    if (options.fileOrder && options.bookmarks.empty())
        return UsageError(Say(ZELK_TRANSLATE_NOOP("zelk-convert", "--file-order は --bookmarks と一緒に指定します。")));
    if (options.watch && options.open)
        return UsageError(Say(ZELK_TRANSLATE_NOOP("zelk-convert", "--watch と --open は一緒に指定できません。")));
    return std::nullopt;
}

// The run's progress on a terminal, and a word when another run writing into
// the same output folder is waited for.
class Observer : public terminal::ProgressBar {
public:
    Observer(bool quiet, const pages::Request& request)
        : ProgressBar(!quiet && ::isatty(STDERR_FILENO)), request(request)
    {
    }
    const pages::Request& request;
    // How many folders and shortcuts were passed over for want of
    // permission, and the first of them.
    std::size_t denied = 0;
    std::string firstDenied;

    void Warning(const errors::Error& warning) override
    {
        if (warning.kind == errors::Kind::Denied) {
            if (denied++ == 0)
                firstDenied = warning.path;
            return;
        }
        Finish();
        if (const pages::Told told = pages::Tell(warning, request); told.shown != pages::Shown::Nothing)
            Error(told.terminalText);
    }
    void WaitingForOutputFolder() override
    {
        if (!::isatty(STDERR_FILENO))
            return;
        Finish();
        Error(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "ほかの変換が保存先ﾌｫﾙﾀﾞに書き込んでいます。終わるまで待ちます...")));
    }
};

// "path: the system's reason".
AnsiString Refused(const errors::Error& error)
{
    return sjis::FromFileName(error.path) + ": " + syserr::MessageText(error.system);
}

// Tells of each browser profile passed over for a folder given wrongly.
void TellPassedOver(const std::vector<errors::Error>& passedOver)
{
    for (const errors::Error& warning : passedOver)
        Error(pages::Tell(warning, pages::Request()).terminalText);
}

// Tells how a run ended, in the words every front end takes from the run's
// table of messages, and gives its exit code.
int Reported(const errors::Error& error, const pages::Request& request)
{
    if (!error)
        return kWritten;
    const pages::Told told = pages::Tell(error, request);
    if (told.shown == pages::Shown::Nothing)
        return told.exitCode;
    Error(told.terminalText);
    if (told.formatsHint)
        terminal::PrintLine(stderr, SayAnsi(kFormatsText) + "\n  " + pages::ReadableFormats("\n  "));
    if (told.formatsHint) {
        terminal::PrintLine(stderr, pages::BrowserFoldersHint());
        terminal::PrintLine(stderr, SayAnsi(kBrowserNameText));
    }
    if (told.usageHint)
        UsageHint();
    return told.exitCode;
}

// Where the output folder came from when no --out gave it.
enum class OutputFrom { Option, SettingsFile, Default };

// After a run: the completion line on standard error (saying where the
// output folder came from unless --out gave it: the settings file
// `settingsFile`, or the default), then every file written with its full
// path, one a line, on standard output.
void TellWritten(const pages::Request& request, OutputFrom from, const std::string& settingsFile)
{
    if (request.makePages) {
        // The first line of the completion box; the question is the --open option here.
        AnsiString line = pages::Tell({}, request).terminalText;
        if (from == OutputFrom::SettingsFile)
            line += " " + SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "保存先フォルダ %1 は設定ファイル %2 の値です (--out で変えられます)。"),
                                  {sjis::FromFileName(request.outputFolder), sjis::FromFileName(settingsFile)});
        else if (from == OutputFrom::Default)
            line += " " + SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "保存先フォルダ %1 は初期値です (--out か設定ファイルで変えられます)。"),
                                  {sjis::FromFileName(request.outputFolder)});
        terminal::PrintLine(stderr, line);
    }
    if (!request.exportBookmarks.empty())
        terminal::PrintLine(stderr, SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "ブックマークファイルに書き出しました: %1"),
                                            {sjis::FromFileName(request.exportBookmarks)}));
    // The run has written its pages, so their paths are there.
    std::vector<std::string> written = *pages::PagePaths(request);
    if (!request.exportBookmarks.empty())
        written.push_back(request.exportBookmarks);
    for (const std::string& path : written)
        terminal::PrintLine(stdout, sjis::FromFileName(launcher::AbsolutePath(path)));
}

// The first start's output folder, a folder of its own, is made when it is
// first used; any other output folder must be there. A folder that cannot be
// made is told by the run as an output folder that is not one.
void MakeDefaultOutputFolder(const pages::Request& request)
{
    const std::string folder = ansi::Trim(request.outputFolder);
    if (request.makePages && folder == sjis::ToFileName(places::DefaultOutputFolder()) && folders::Missing(folder))
        folders::MakeFolders(folder);
}

// The request the settings and the options describe. Option values are
// file-system bytes and reach the file system as given.
pages::Request RequestOf(const Options& options, const settings::SettingsRecord& record)
{
    pages::Request request = pages::RequestOf(record);
    // The settings give the Favorites folder; the window's choice of
    // several browsers is the window's own.
    request.sourceKind = pages::SourceKind::FavoritesFolder;
    request.sources.clear();
    request.source = sjis::ToFileName(record.txtOKINI);
    if (options.favorites)
        request.source = *options.favorites;
    if (!options.bookmarks.empty()) {
        request.sourceKind = pages::SourceKind::BookmarkFile;
        request.source = options.bookmarks.front();
    }
    request.fileOrder = options.fileOrder;
    request.makePages = !options.exportBookmarks || options.out;
    if (options.out)
        request.outputFolder = *options.out;
    if (options.layout)
        request.layout = *options.layout;
    if (options.title)
        request.title = *options.title;
    if (options.listFile)
        request.listFile = *options.listFile;
    if (options.indexFile)
        request.indexFile = *options.indexFile;
    if (options.frameFile)
        request.frameFile = *options.frameFile;
    if (options.exportBookmarks)
        request.exportBookmarks = *options.exportBookmarks;
    if (options.exportFormat)
        request.exportFormat = *options.exportFormat;
    return request;
}

// The bookmark sources of --bookmarks into `request`. A browser's name
// stands for its bookmark file; a path that exists is read as it is.
// Several sources: each is a first-level folder, named as --list-browsers
// names a browser (a file by its name), `request.source` the first.
// Profiles passed over are told when `tell`.
errors::Error ResolveSources(const Options& options, pages::Request& request, bool tell)
{
    for (const std::string& given : options.bookmarks) {
        bookmarks::ResolvedSource resolved = bookmarks::ResolveBookmarkSource(given, bookmarks::HomePlacesHere());
        if (tell)
            TellPassedOver(resolved.passedOver);
        if (resolved.failure)
            return resolved.failure;
        pages::Request::NamedSource source{std::move(resolved.file), std::move(resolved.shown)};
        // A browser named by its name titles its modern page.
        if (options.bookmarks.size() == 1 && request.title.empty() && pages::RowOf(request.layout).wholeTree
            && bookmarks::IsBrowserName(given))
            request.title = source.name;
        if (options.bookmarks.size() > 1)
            request.sources.push_back(std::move(source));
        else
            request.source = std::move(source.path);
    }
    if (!request.sources.empty())
        request.source = request.sources.front().path;
    return {};
}

int Run(const Options& options)
{
    settings::SettingsRecord record = settings::SettingsRecord::AsCreated();
    const std::string settingsFile =
        options.settingsFile ? *options.settingsFile : settings::ProgramSettingsFile();
    if (options.settingsFile) {
        // A named settings file that is there but cannot be read would give
        // the defaults without a word: it is refused with the reason.
        const errors::Error unreadable = settings::CheckSettingsFile(settingsFile);
        if (unreadable.system == ENOENT)
            return UsageError(Say(ZELK_TRANSLATE_NOOP("zelk-convert", "設定ファイルが見つかりません: %1"), {settingsFile}));
        if (unreadable) {
            Error(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "設定ファイルを読み込めません: %1"),
                          {unreadable.system ? Refused(unreadable)
                                             : SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "%1: 通常のファイルではありません"),
                                                       {sjis::FromFileName(settingsFile)})}));
            return kNotAFolder;
        }
    }
    settings::LoadSettingsRecord(record, settingsFile);
    pages::Request request = RequestOf(options, record);
    if (const errors::Error e = ResolveSources(options, request, true))
        return Reported(e, request);
    if (options.watch) {
        // The settings file read again when it changes; the options still
        // override what they name.
        return cli::Watch(request, options.quiet, settingsFile, [&options, &settingsFile](pages::Request& next) {
            settings::SettingsRecord changed = settings::SettingsRecord::AsCreated();
            settings::LoadSettingsRecord(changed, settingsFile);
            next = RequestOf(options, changed);
            return ResolveSources(options, next, false);
        });
    }

    MakeDefaultOutputFolder(request);

    pages::ScanList list;
    Observer observer(options.quiet, request);
    const errors::Error error = pages::Run(request, list, observer);
    observer.Finish();
    if (observer.denied > 0) {
        // Passed over as Windows passes them over; the run goes on, but the
        // user is told that links may be missing.
        Error(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert",
                                          "警告: 読む権限がないため、%1 個のフォルダまたは"
                                          "ショートカットを飛ばしました (最初: %2)"),
                      {std::to_string(observer.denied), sjis::FromFileName(observer.firstDenied)}));
    }
    if (list.sortedByRootCollation()) {
        // A locale name that ICU cannot open: the list is in the root
        // collation's order, and the user is told once.
        Error(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert",
                                          "警告: ロケール \"%1\" の照合順序を開けないため、"
                                          "標準の照合順序で並べました"),
                      {sjis::FromUtf8(pages::CollationLocale())}));
    }
    if (error)
        return Reported(error, request);
    if (!options.quiet) {
        const OutputFrom from = options.out                                         ? OutputFrom::Option
                                : record.txtLINKDIR == places::DefaultOutputFolder() ? OutputFrom::Default
                                                                                    : OutputFrom::SettingsFile;
        TellWritten(request, from, settingsFile);
    }
    if (options.open && request.makePages) {
        // The pages in the browser; a browser that cannot be started is
        // told, the pages stay written.
        const launcher::Result opened = launcher::OpenFile(*pages::ResultPagePath(request));
        if (opened)
            Error(sjis::FromUtf8(opened.detail));
    }
    return kWritten;
}

// Prints each browser whose bookmarks are found: its name for --bookmarks,
// where it is installed, and its bookmark file.
int ListBrowsers()
{
    const bookmarks::BrowserSearch search = bookmarks::FindBrowsers(bookmarks::HomePlacesHere());
    const std::vector<bookmarks::FoundBrowser>& found = search.found;
    const errors::Error& failure = search.notes.failure;
    TellPassedOver(search.notes.passedOver);
    if (found.empty() && !failure) {
        terminal::PrintLine(stderr, SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "ブックマークが見つかったブラウザはありません。")));
        return kWritten;
    }
    // Name and install are the program's own texts; the path is shown as
    // every path is, nothing in it commanding the terminal.
    for (const bookmarks::FoundBrowser& browser : found) {
        std::fputs((browser.name + "\t" + browser.shown + "\t").c_str(), stdout);
        terminal::PrintLine(stdout, sjis::FromFileName(browser.file));
    }
    // A browser's file that there was no memory to read is told after what
    // was found besides.
    return failure ? Reported(failure, pages::Request()) : kWritten;
}

} // namespace

int main(int argc, char** argv)
{
    // A private copy of a places database is removed when the run is ended
    // by a signal; a write past the file-size limit fails with EFBIG.
    cleanup::PrepareSignals();
    terminal::UseUserLocale();
    Options options;
    if (const std::optional<int> code = Parse(argc, argv, options))
        return *code;
    if (options.help) {
        std::fputs(terminal::FromAnsi(SayAnsi(kUsageText, {BrowserPlaces()})).c_str(), stdout);
        return kWritten;
    }
    if (options.version) {
        std::printf("%s %s\n", kProgram, ZELK_VERSION);
        return kWritten;
    }
    if (options.listBrowsers)
        return ListBrowsers();
    try {
        return Run(options);
    } catch (const std::bad_alloc&) {
        Error(errors::OutOfMemoryText());
        return kOtherFailure;
    } catch (const std::exception& failure) {
        // Exceptions of the libraries, in plain ASCII.
        Error(failure.what());
        return kOtherFailure;
    }
}
