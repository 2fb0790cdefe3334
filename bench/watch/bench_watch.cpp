// How soon zelk-convert --watch brings a change into the pages: the time from
// a change of the source to the page's new bytes on disk, its median and worst
// over a number of changes, and the watcher's memory (VmRSS) after the first
// change against after all of them.
//
//   zelk_bench_watch CONVERT SETTINGS favorites TREE OUT CHANGES
//   zelk_bench_watch CONVERT SETTINGS edits TREE OUT CHANGES
//   zelk_bench_watch CONVERT SETTINGS places PLACES OUT CHANGES
//
// favorites: each change is a new shortcut in TREE; edits: each change is
// the same shortcut of TREE given a new URL, so that the tree keeps its size
// (for the memory after many changes); places: each change a new
// bookmark inserted through SQLite into PLACES (WAL mode, the connection kept
// open, as Firefox keeps it). Each change is waited for: the page replaced
// (the kernel reports its new name) and holding the new URL. Prints the
// figures; asserts nothing.
#include <signal.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

long RssKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Waits until `page` holds `part`, woken by the kernel whenever a file is
// renamed into the output folder. False after two minutes.
bool WaitForPage(int events, const std::string& page, const std::string& part)
{
    const auto end = Clock::now() + std::chrono::minutes(2);
    while (Clock::now() < end) {
        if (Read(page).find(part) != std::string::npos)
            return true;
        pollfd fd{events, POLLIN, 0};
        if (::poll(&fd, 1, 1000) > 0) {
            char buffer[4096];
            while (::read(events, buffer, sizeof buffer) > 0) {
            }
        }
    }
    return false;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s CONVERT SETTINGS favorites|edits|places SOURCE OUT CHANGES\n", argv[0]);
        return 64;
    }
    const std::string convert = argv[1], settings = argv[2], mode = argv[3], source = argv[4], out = argv[5];
    const int changes = std::atoi(argv[6]);
    const bool places = mode == "places";
    const std::string page = out + "/link.html";

    sqlite3* db = nullptr;
    if (places) {
        if (sqlite3_open(source.c_str(), &db) != SQLITE_OK)
            return 1;
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
    }

    const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(events, out.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string option = places ? "--bookmarks" : "--favorites";
        ::execl(convert.c_str(), convert.c_str(), "--settings", settings.c_str(), option.c_str(), source.c_str(),
                "--out", out.c_str(), "--watch", "--quiet", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The first pages, made as the watch starts.
    const auto started = Clock::now();
    if (!WaitForPage(events, page, "</html>")) {
        std::fprintf(stderr, "no first pages\n");
        ::kill(pid, SIGKILL);
        return 1;
    }
    const double first = std::chrono::duration<double>(Clock::now() - started).count();

    std::vector<double> seconds;
    long rssFirst = 0;
    for (int i = 0; i < changes; ++i) {
        const std::string url = "https://watch.example/" + std::to_string(i) + "/";
        const auto before = Clock::now();
        if (places) {
            const std::string sql = "BEGIN; INSERT INTO moz_places (url, guid) VALUES ('" + url + "', printf('wtch%08d', "
                                    + std::to_string(i) + ")); INSERT INTO moz_bookmarks (type, fk, parent, position, title, guid)"
                                    " VALUES (1, last_insert_rowid(), 3, 100000 + " + std::to_string(i) + ", 'watch "
                                    + std::to_string(i) + "', printf('wbkm%08d', " + std::to_string(i) + ")); COMMIT;";
            char* said = nullptr;
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &said) != SQLITE_OK) {
                std::fprintf(stderr, "sqlite: %s\n", said ? said : "");
                ::kill(pid, SIGKILL);
                return 1;
            }
        } else {
            const std::string name = mode == "edits" ? "watch" : "watch-" + std::to_string(i);
            std::ofstream(source + "/" + name + ".url", std::ios::binary)
                << "[InternetShortcut]\r\nURL=" << url << "\r\n";
        }
        if (!WaitForPage(events, page, url)) {
            std::fprintf(stderr, "change %d never reached the page\n", i);
            ::kill(pid, SIGKILL);
            return 1;
        }
        seconds.push_back(std::chrono::duration<double>(Clock::now() - before).count());
        if (i == 0)
            rssFirst = RssKiB(pid);
    }
    const long rssLast = RssKiB(pid);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (db)
        sqlite3_close(db);
    std::printf("%-9s %7d changes  first pages %.3f s  change->page median %.3f s  worst %.3f s  "
                "VmRSS after first %.1f MiB, after last %.1f MiB  exit %d\n",
                mode.c_str(), changes, first, Median(seconds), *std::max_element(seconds.begin(), seconds.end()),
                rssFirst / 1024.0, rssLast / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
