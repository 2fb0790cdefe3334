// Favorites scan benchmark: makes a synthetic Favorites tree, or times the
// scan and the decoding of every entry of one.
//
//   zelk_bench_scan make DIR COUNT   a tree of COUNT shortcut files below DIR
//   zelk_bench_scan run DIR          prints "<seconds> <entries> <links>"
#include "favorites/ScanFolder.h"
#include "pages/DecodeEntry.h"
#include "pages/ScanList.h"
#include "platform/ShiftJis.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A small fixed generator, so that a size always gives the same tree.
struct Random {
    std::uint64_t state;
    std::uint32_t Next(std::uint32_t bound)
    {
        // The unsigned state wraps modulo 2^64, which is well defined, so the sequence is the same
        // on each platform.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the top 31 bits are
        // used. The bound must not be zero.
        return static_cast<std::uint32_t>((state >> 33) % bound);
    }
};

// The draw in Make repeats this array's length as the literal 16, and that of kTitleWords as 14;
// change them together.
const char* const kFolderWords[] = {
    "Tools", "ニュース", "ソフト", "Web", "表計算", "Links", "旅行", "Dev",
    "能力開発", "Music", "天気予報", "Shopping", "辞書", "News", "趣味", "Games",
};
const char* const kTitleWords[] = {
    "Google", "Yahoo! JAPAN", "価格.com", "Wikipedia", "天気", "ソフトウェア",
    "表示", "GitHub", "乗換案内", "地図", "Amazon.co.jp", "予約", "ブログ", "Docs",
};

int Make(const std::string& root, long count)
{
    // Folders and files draw from this one sequence, so an added or removed draw changes
    // everything made after it.
    Random random{12345};
    // Each pair holds a path and its depth below the root, which has depth 0.
    std::vector<std::pair<std::string, int>> folders{{root, 0}};
    ::mkdir(root.c_str(), 0755);
    // The root counts as a folder: COUNT 100 gives 6, so the loop makes 5 more, while a COUNT
    // below 20 leaves the root alone.
    const long folderCount = count / 20 + 1;
    for (long i = 1; i < folderCount; ++i) {
        const auto& parent = folders[random.Next(static_cast<std::uint32_t>(folders.size()))];
        // A parent at depth 5 takes no subfolders. Stepping i back retries the same number, and
        // the root can still be drawn.
        if (parent.second >= 5) {
            --i;
            continue;
        }
        // The number keeps siblings that drew the same word apart.
        std::string path = parent.first + "/" + kFolderWords[random.Next(16)] + std::to_string(i);
        if (::mkdir(path.c_str(), 0755) != 0)
            return std::perror(path.c_str()), 1;
        // The new depth is computed before the vector grows, which may leave parent dangling.
        folders.emplace_back(std::move(path), parent.second + 1);
    }
    for (long i = 0; i < count; ++i) {
        const std::string& folder = folders[random.Next(static_cast<std::uint32_t>(folders.size()))].first;
        const std::string title = std::string(kTitleWords[random.Next(14)]) + " " + std::to_string(i);
        std::ofstream out(folder + "/" + title + ".url", std::ios::binary);
        out << "[DEFAULT]\r\nBASEURL=https://www.example.com/" << i << "/\r\n"
            << "[InternetShortcut]\r\nURL=https://www.example.com/" << i
            << "/index.html?from=favorites\r\nModified=20A0C0D1E2F3C40109\r\nIconIndex=0\r\n";
        if (!out)
            return std::perror(title.c_str()), 1;
    }
    return 0;
}

int Run(const std::string& root)
{
    const auto start = std::chrono::steady_clock::now();
    pages::ScanList list;
    favorites::ScanFolder(root, list.tree());
    const auto scanned = std::chrono::steady_clock::now();
    pages::ListOrder(list, pages::ScanList::Order::Sorted, false, false);
    const auto sorted = std::chrono::steady_clock::now();
    std::size_t links = 0;
    std::size_t groups = 0;
    pages::FolderPath previous;
    pages::TShortcutEntry entry; // as the conversion run decodes: into one entry
    for (std::size_t i = 0; i < list.Count(); ++i) {
        pages::DecodeEntry(list.At(i), entry);
        // The comparison adds 0 or 1, so only folder changes with a non-empty heading name count.
        if (pages::FolderChanged(entry, previous))
            groups += !pages::HeadingName(previous).empty();
        links += !entry.strURL.empty();
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%.6f %zu %zu %zu\n", seconds.count(), list.Count(), links, groups);
    // The phases go to stderr, so stdout keeps its single line of figures. Decoding is what
    // remains of the total after scan and sort.
    if (std::getenv("ZELK_BENCH_PHASES")) {
        const std::chrono::duration<double> scan = scanned - start, sort = sorted - scanned;
        std::fprintf(stderr, "scan %.3f sort %.3f decode %.3f\n", scan.count(), sort.count(),
                     seconds.count() - scan.count() - sort.count());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // Text that is not a number reads as 0 and makes only the root.
    if (mode == "make" && argc == 4)
        return Make(argv[2], std::atol(argv[3]));
    if (mode == "run" && argc == 3)
        return Run(argv[2]);
    std::fprintf(stderr, "usage: %s make DIR COUNT | run DIR\n", argv[0]);
    return 2;
}
