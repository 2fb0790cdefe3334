#include "pages/PageText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A page of a few mebibytes is held in parts that, one after the other, are
// the text as it was appended.
TEST(PageText, PartsFollowedByEachOtherAreTheWholeText)
{
    pages::PageText page;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = std::to_string(i) + std::string(1000, static_cast<char>('a' + i % 26)) + "\r\n";
        page += line;
        expected += line;
    }
    const atomicfile::Pieces pieces = page.Pieces();
    EXPECT_GT(pieces.size(), 1u);
    std::string joined;
    for (const std::string_view piece : pieces)
        joined += piece;
    EXPECT_EQ(joined, expected);
    EXPECT_TRUE(pages::PageText().Pieces().empty());
}

} // namespace
