// Pages read by a headless Chromium: the browser found in PATH, and the
// words a script appended to a page leaves in its "zelk-dom" block.
#pragma once

#include "support/ConvertRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// Chromium in PATH ("chromium" or "chromium-browser"); empty when none.
inline std::string FindChromium()
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        for (const char* name : {"chromium", "chromium-browser"}) {
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

inline std::string PercentDecoded(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Opens `page` in a headless Chromium with its own profile folder and the
// given flags, and gives the space-separated, percent-encoded words of the
// page's <pre id="zelk-dom"> once the page has loaded, each decoded.
inline std::vector<std::string> HeadlessDom(const std::string& chromium, const std::string& page,
                                            const std::string& profile, const std::vector<std::string>& flags = {})
{
    std::vector<std::string> args{"120",          chromium,          "--headless",
                                  "--no-sandbox", "--disable-gpu",   "--disable-dev-shm-usage",
                                  "--no-first-run", "--user-data-dir=" + profile};
    args.insert(args.end(), flags.begin(), flags.end());
    args.insert(args.end(), {"--dump-dom", "file://" + page});
    const ConvertOutcome dom = RunConvert(args, {{}, {}, "timeout"});
    EXPECT_EQ(dom.exitCode, 0) << dom.err;
    const std::string open = "<pre id=\"zelk-dom\">";
    const std::size_t start = dom.out.find(open);
    EXPECT_NE(start, std::string::npos) << dom.out.substr(0, 2000);
    if (start == std::string::npos)
        return {};
    const std::size_t end = dom.out.find("</pre>", start);
    std::vector<std::string> lines;
    const std::string text = dom.out.substr(start + open.size(), end - start - open.size());
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t space = std::min(text.find(' ', at), text.size());
        lines.push_back(PercentDecoded(text.substr(at, space - at)));
        at = space + 1;
    }
    return lines;
}

} // namespace testing_support
