#include "cli/WatchCommand.h"

#include "cli/Terminal.h"
#include "pages/ScanList.h"
#include "pages/Conversion.h"
#include "pages/RunMessages.h"
#include "platform/Language.h"
#include "platform/ShiftJis.h"
#include "watch/Loop.h"
#include "watch/Signals.h"
#include "watch/Watcher.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cli {
namespace {

AnsiString SayAnsi(const char* sourceUtf8, std::initializer_list<std::string_view> arguments = {})
{
    return i18n::Format(i18n::TranslateAnsi("zelk-convert", sourceUtf8), arguments);
}

// "zelk-convert: " and a Shift-JIS line on standard error.
void Line(const AnsiString& text)
{
    std::fputs("zelk-convert: ", stderr);
    terminal::PrintLine(stderr, text);
    std::fflush(stderr);
}

// The local time, for the start of a line.
std::string Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A run's observer in the watch: warnings told, a stop asked for by SIGINT
// or SIGTERM seen every few hundred entries.
class RunObserver : public pages::RunObserver {
public:
    explicit RunObserver(const pages::Request& request) : m_request(request) {}
    void Warning(const errors::Error& warning) override
    {
        if (warning.kind == errors::Kind::Denied)
            return;
        if (const pages::Told told = pages::Tell(warning, m_request); told.shown != pages::Shown::Nothing)
            Line(told.terminalText);
    }
    bool Stopping() override { return m_calls++ % 256 == 0 && watch::StopPending(); }

private:
    const pages::Request& m_request;
    unsigned m_calls = 0;
};

// What tells a page file's version apart: a replaced file is a new inode.
struct Stamp {
    ino_t inode = 0;
    struct timespec modified {};
    bool operator==(const Stamp& other) const
    {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec
               && modified.tv_nsec == other.modified.tv_nsec;
    }
};

Stamp StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {st.st_ino, st.st_mtim};
}

// A list of paths for a line: the first three, and how many more.
AnsiString Listed(const std::vector<std::string>& paths)
{
    AnsiString text;
    for (std::size_t i = 0; i < paths.size() && i < 3; ++i) {
        if (i > 0)
            text += ", ";
        text += sjis::FromFileName(paths[i]);
    }
    if (paths.size() > 3)
        text += SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", " ほか %1 件"), {std::to_string(paths.size() - 3)});
    return text;
}

class Refresher : public watch::Refresher {
public:
    Refresher(const pages::Request& request, bool quiet) : m_request(request), m_quiet(quiet) {}

    void Refresh(const std::set<std::string>& changed) override
    {
        // No paths for an empty output folder: the run tells that.
        const errors::Expected<std::vector<std::string>> paths = pages::PagePaths(m_request);
        const std::vector<std::string> pagePaths = paths ? *paths : std::vector<std::string>();
        std::vector<Stamp> before;
        for (const std::string& page : pagePaths)
            before.push_back(StampOf(page));
        RunObserver observer(m_request);
        const errors::Error error = pages::Rerun(m_request, m_kept, changed, observer);
        if (error.kind == errors::Kind::Stopped)
            return;
        const std::string time = Now();
        if (error) {
            // The pages stay as the last good run wrote them.
            const pages::Told told = pages::Tell(error, m_request);
            if (told.shown != pages::Shown::Nothing)
                Line(told.terminalText);
            Line(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "%1 ページは前のままです。次の変更で読み直します。"), {time}));
            return;
        }
        if (m_quiet)
            return;
        std::vector<std::string> written;
        for (std::size_t i = 0; i < pagePaths.size(); ++i)
            if (!(StampOf(pagePaths[i]) == before[i]))
                written.push_back(pagePaths[i]);
        const std::vector<std::string> what(changed.begin(), changed.end());
        if (what.empty())
            Line(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "%1 ページを作成しました: %2"),
                         {time, written.empty() ? SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "(変更なし)")) : Listed(written)}));
        else if (written.empty())
            Line(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "%1 変更: %2 — ページは変わりません"), {time, Listed(what)}));
        else
            Line(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "%1 変更: %2 — 書き込みました: %3"),
                         {time, Listed(what), Listed(written)}));
    }

    void Waiting(const std::string& source) override
    {
        Line(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "%1 %2 がありません。戻るまで待ちます。"),
                     {Now(), sjis::FromFileName(source)}));
    }

    void LimitReached(std::size_t watched, std::size_t unwatched, std::chrono::seconds every) override
    {
        std::string limit;
        std::ifstream("/proc/sys/fs/inotify/max_user_watches") >> limit;
        const long long current = std::atoll(limit.c_str());
        Line(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert",
                                         "カーネルの監視の上限 (fs.inotify.max_user_watches = %1) に達しました。"
                                         "%2 個のフォルダを監視し、残りの %3 個は %4 秒ごとに調べます。"
                                         "すべてを監視するには上限を %5 以上にしてください "
                                         "(sudo sysctl fs.inotify.max_user_watches=%5)。"),
                     {limit.empty() ? std::string("?") : limit, std::to_string(watched), std::to_string(unwatched),
                      std::to_string(every.count()), std::to_string(current + static_cast<long long>(unwatched))}));
    }

private:
    const pages::Request& m_request;
    bool m_quiet;
    // The Favorites folder's walk and its shortcuts' URLs, from one
    // rewrite to the next: a change re-reads only what it touched.
    pages::Kept m_kept;
};

// How often what could not be watched is looked at: 30 s, or what
// ZELK_WATCH_RESCAN_MS says (for the tests, which cannot wait that long).
watch::Timing TimingOf()
{
    watch::Timing timing;
    if (const char* ms = std::getenv("ZELK_WATCH_RESCAN_MS"); ms && std::atoi(ms) > 0)
        timing.rescan = std::chrono::milliseconds(std::atoi(ms));
    return timing;
}

} // namespace

int Watch(pages::Request request, bool quiet, const std::string& settingsFile, const RequestMaker& remake)
{
    // Blocked from here to the end, so that a stop is never lost between
    // two loops.
    watch::BlockedSignals signals;
    watch::Watcher settings(watch::FileTarget(settingsFile));
    const watch::Timing timing = TimingOf();
    for (;;) {
        // A rewrite that gives the same bytes leaves the pages as they are.
        request.keepUnchangedPages = true;
        std::vector<std::unique_ptr<watch::Watcher>> watchers;
        std::vector<watch::Watcher*> watching;
        for (watch::Target& target : watch::TargetsOf(request))
            watching.push_back(watchers.emplace_back(std::make_unique<watch::Watcher>(std::move(target))).get());
        Refresher refresher(request, quiet);
        if (!quiet)
            Line(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "%1 の変更を監視しています。Ctrl+C で終わります。"),
                         {sjis::FromFileName(request.source)}));
        if (watch::Loop(watching, &settings, signals, refresher, timing) == watch::Ended::Stopped)
            return pages::kWritten;
        // The settings changed: what they name now is watched; settings
        // that name nothing usable leave the watch as it was.
        pages::Request next;
        if (const errors::Error e = remake(next)) {
            if (const pages::Told told = pages::Tell(e, next); told.shown != pages::Shown::Nothing)
                Line(told.terminalText);
            continue;
        }
        if (!quiet)
            Line(SayAnsi(ZELK_TRANSLATE_NOOP("zelk-convert", "%1 設定ファイルが変わりました: %2"),
                         {Now(), sjis::FromFileName(settingsFile)}));
        request = next;
    }
}

} // namespace cli
