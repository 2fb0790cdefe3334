// The friend-link section that ends every link list page (and its index
// entry) can be left out through the detailed settings; kept by default.
#include "pages/ScanList.h"
#include "pages/Conversion.h"
#include "pages/PageFiles.h"
#include "pages/Texts.h"
#include "support/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

TEST(FriendLinks, LeftOutOfTheListAndTheIndexOnlyWhenAskedInEveryLayout)
{
    const std::string heading = pages::texts::FriendHeading();
    for (const int layout : {0, 1, 2}) {
        for (const bool friends : {true, false}) {
            TempDir dir;
            dir.writeFile("fav/Tools/a.url", "[InternetShortcut]\r\nURL=http://example.com/a\r\n");
            const std::string out = dir.makeDir("out");
            pages::Request request = testing_support::DefaultRequest(layout, out, dir / "fav");
            EXPECT_TRUE(request.detail.friendLinks);
            request.detail.friendLinks = friends;
            pages::ScanList list;
            pages::RunObserver observer;
            ASSERT_FALSE(pages::Run(request, list, observer)) << layout;
            const std::string page = ReadFile(out + "/link.html");
            EXPECT_NE(page.find("http://example.com/a"), std::string::npos);
            EXPECT_EQ(page.find(heading) != std::string::npos, friends) << layout;
            // The page still ends as every page does.
            EXPECT_TRUE(page.ends_with(pages::kPageFooter)) << layout;
            if (layout != 0) {
                EXPECT_EQ(ReadFile(out + "/linkidx.html").find(heading) != std::string::npos, friends) << layout;
            }
        }
    }
}

} // namespace
