// The watch's loop and watchers on temporary trees with the kernel's own
// reports: a change to any file of any source reaches a rewrite. Each case
// changes a file during the first making of the pages and ends the loop
// (through the settings file) at the rewrite that follows; nothing waits on
// a clock.
#include "watch/Loop.h"
#include "watch/Signals.h"
#include "watch/Watcher.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using testing_support::TempDir;

// Runs the first time with what the test changes, records what the second
// time was told of and then changes the settings file, which ends the loop.
class Recording : public watch::Refresher {
public:
    Recording(std::function<void()> change, const TempDir& dir) : m_change(std::move(change)), m_dir(dir) {}
    void Refresh(const std::set<std::string>& changed) override
    {
        if (++refreshes == 1) {
            m_change();
            return;
        }
        told = changed;
        m_dir.writeFile("zelk.ini", "[ITEMS]\r\n");
    }
    void Waiting(const std::string& source) override { waitedFor = source; }
    void LimitReached(std::size_t, std::size_t, std::chrono::seconds) override {}

    int refreshes = 0;
    std::set<std::string> told;
    std::string waitedFor;

private:
    std::function<void()> m_change;
    const TempDir& m_dir;
};

// The sources as a watch of several: a Chromium profile's Bookmarks file and
// a qutebrowser profile folder.
struct Sources {
    TempDir dir;
    std::string chromium = dir.writeFile("chromium/Default/Bookmarks", "{}");
    std::string qutebrowser = dir.makeDir("qutebrowser");
    std::string settings = dir.writeFile("zelk.ini", "");

    Sources()
    {
        dir.writeFile("qutebrowser/bookmarks/urls", "https://a.example/ A\n");
        dir.writeFile("qutebrowser/quickmarks", "b https://b.example/\n");
    }

    pages::Request Request() const
    {
        pages::Request request;
        request.sourceKind = pages::SourceKind::BookmarkFile;
        request.sources = {{chromium, "Chromium"}, {qutebrowser, "qutebrowser"}};
        request.source = chromium;
        return request;
    }

    // Writes `relative` as browsers write their files: a new file renamed
    // over the old one.
    void Replace(const std::string& relative, const std::string& content) const
    {
        const std::string path = dir.writeFile(relative + ".tmp", content);
        ASSERT_EQ(std::rename(path.c_str(), (dir / relative).c_str()), 0);
    }
};

// The changes the rewrite after `change` was told of.
std::set<std::string> Told(const Sources& s, const std::function<void()>& change)
{
    std::vector<std::unique_ptr<watch::Watcher>> owned;
    std::vector<watch::Watcher*> watchers;
    for (watch::Target& target : watch::TargetsOf(s.Request()))
        watchers.push_back(owned.emplace_back(std::make_unique<watch::Watcher>(std::move(target))).get());
    watch::Watcher settings(watch::FileTarget(s.settings));
    watch::BlockedSignals signals;
    Recording refresher(change, s.dir);
    EXPECT_EQ(watch::Loop(watchers, &settings, signals, refresher, watch::Timing{}), watch::Ended::SettingsChanged);
    EXPECT_EQ(refresher.refreshes, 2);
    EXPECT_EQ(refresher.waitedFor, "");
    return refresher.told;
}

TEST(WatchLoop, EveryFileOfEverySourceReachesARewrite)
{
    struct Case {
        std::string changed; // below the temporary folder
        std::string content;
    } cases[] = {
        {"qutebrowser/quickmarks", "c https://c.example/\n"},
        {"qutebrowser/bookmarks/urls", "https://d.example/ D\n"},
        {"chromium/Default/Bookmarks", "{ }"},
        {"chromium/Default/AccountBookmarks", "{}"},
    };
    for (const Case& c : cases) {
        Sources s;
        const std::set<std::string> told = Told(s, [&] { s.Replace(c.changed, c.content); });
        EXPECT_TRUE(told.count(s.dir / c.changed)) << c.changed;
    }
}

TEST(WatchLoop, AFileBesideThatIsNoneOfTheSourcesMakesNoRewrite)
{
    Sources s;
    // The unrelated file comes first: the rewrite is told of the quickmarks
    // alone.
    const std::set<std::string> told = Told(s, [&] {
        s.Replace("qutebrowser/autoconfig.yml", "x");
        s.Replace("chromium/Default/Preferences", "{}");
        s.Replace("qutebrowser/quickmarks", "c https://c.example/\n");
    });
    EXPECT_EQ(told, std::set<std::string>{s.dir / "qutebrowser/quickmarks"});
}

TEST(WatchWatcher, AFolderWaitedForCountsOnlyTheEntryOnItsWay)
{
    TempDir dir;
    const std::string profile = dir.makeDir("qutebrowser");
    dir.writeFile("qutebrowser/quickmarks", "b https://b.example/\n");
    watch::Watcher watcher({profile, profile + "/bookmarks", false, {"urls"}});
    EXPECT_EQ(watcher.waitingAt(), profile);
    EXPECT_FALSE(watcher.Missing());

    // The kernel queues its report as the file is made: Read sees it.
    dir.writeFile("qutebrowser/autoconfig.yml", "x");
    EXPECT_TRUE(watcher.Read().empty());
    EXPECT_EQ(watcher.waitingAt(), profile);

    dir.makeDir("qutebrowser/bookmarks");
    EXPECT_EQ(watcher.Read(), std::vector<std::string>{profile});
    EXPECT_EQ(watcher.waitingAt(), "");
    dir.writeFile("qutebrowser/bookmarks/urls", "https://a.example/ A\n");
    const std::vector<std::string> changed = watcher.Read();
    EXPECT_NE(std::find(changed.begin(), changed.end(), profile + "/bookmarks/urls"), changed.end());
}

} // namespace
