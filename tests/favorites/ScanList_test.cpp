#include "favorites/Collation.h"
#include "favorites/ScanList.h"
#include "platform/ShiftJis.h"

#include "favorites/FavoritesTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using favorites::ScanEntry;
using favorites::ScanList;
using favorites_testing::ScopedCollation;
using favorites_testing::ScopedEnv;
using favorites_testing::Texts;

namespace {

void AddAll(ScanList& list, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        list.Add(ScanEntry{text, "/fs" + text});
}

TEST(ScanList, KeepsEveryEntryInOrderWhateverOrderTheyCameIn)
{
    ScopedCollation collation("C");
    const std::vector<std::string> sorted{
        "R/ a.url",       "R/ B.url",           "R/ Sub/ x.url",     "R/ z.url",
        "R/Tools/ a.url", "R/Tools/Web/ y.url", "R/tools/ A.url",    "R/tools/ b.url",
        "R/Tools2/ x.url", "R/Web/ k.url",
    };
    std::vector<std::string> shuffled = sorted;
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        ScanList list;
        AddAll(list, shuffled);
        EXPECT_EQ(list.Count(), sorted.size());
        EXPECT_EQ(Texts(list), sorted);
        EXPECT_EQ(list.At(2).fsPath, "/fsR/ Sub/ x.url");
    }
}

TEST(ScanList, EntryAddedAfterALookTakesItsPlace)
{
    ScopedCollation collation("C");
    ScanList list;
    AddAll(list, {"R/ c.url", "R/ a.url"});
    EXPECT_EQ(list.At(0).text, "R/ a.url");
    AddAll(list, {"R/ b.url", "R/A/ x.url"});
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"R/ a.url", "R/ b.url", "R/ c.url", "R/A/ x.url"}));
}

TEST(ScanList, ClearEmptiesTheList)
{
    ScopedCollation collation("C");
    ScanList list;
    AddAll(list, {"R/ a.url", "R/B/ b.url"});
    list.At(0);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_THROW(list.At(0), std::out_of_range);
    AddAll(list, {"Q/ z.url", "Q/ y.url"});
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Q/ y.url", "Q/ z.url"}));
}

TEST(ScanList, CopyKeepsItsOwnOrder)
{
    ScopedCollation collation("C");
    ScanList list;
    AddAll(list, {"R/B/ b.url", "R/ a.url"});
    list.At(0);
    ScanList copy = list;
    AddAll(list, {"R/A/ x.url"});
    AddAll(copy, {"R/B/ a.url", "R/C/ c.url"});
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"R/ a.url", "R/A/ x.url", "R/B/ b.url"}));
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{"R/ a.url", "R/B/ a.url", "R/B/ b.url", "R/C/ c.url"}));
    ScanList moved = std::move(copy);
    EXPECT_EQ(moved.At(3).text, "R/C/ c.url");
}

TEST(ScanList, EqualTextsBothStayInTheOrderTheyCame)
{
    ScopedCollation collation("C");
    ScanList list;
    list.Add(ScanEntry{"R/ a.url", "first"});
    list.Add(ScanEntry{"R/ a.url", "second"});
    list.Add(ScanEntry{"R/ A.url", "third"});
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(0).fsPath, "third");
    EXPECT_EQ(list.At(1).fsPath, "first");
    EXPECT_EQ(list.At(2).fsPath, "second");
}

TEST(ScanList, OrderFollowsTheUsersCollation)
{
    // ä (not in Shift-JIS, so held as "&#228;") sorts after z in Swedish and
    // beside a in German.
    const std::string a = "R/ " + sjis::FromUtf8("\xC3\xA4pple.url");
    const std::string z = "R/ zebra.url";
    const struct {
        const char* locale;
        std::vector<std::string> order;
    } cases[] = {
        {"sv_SE.UTF-8", {z, a}},
        {"de_DE.UTF-8", {a, z}},
        {"C", {a, z}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedCollation collation(c.locale);
        ScanList list;
        AddAll(list, {z, a});
        EXPECT_EQ(Texts(list), c.order);
    }
}

TEST(CollationLocale, IsTheUsersWithJapaneseForCAndPosix)
{
    using Value = std::optional<std::string>;
    const struct {
        Value all, collate, lang;
        const char* locale;
    } cases[] = {
        {"de_DE.UTF-8", "sv_SE.UTF-8", "fr_FR.UTF-8", "de_DE"},
        {std::nullopt, "sv_SE.UTF-8", "fr_FR.UTF-8", "sv_SE"},
        {"", "", "fr_FR.UTF-8@euro", "fr_FR"},
        {std::nullopt, std::nullopt, "ja_JP.eucJP", "ja_JP"},
        {"C", std::nullopt, "de_DE.UTF-8", "ja"},
        {"POSIX", std::nullopt, std::nullopt, "ja"},
        {std::nullopt, "C.UTF-8", std::nullopt, "ja"},
        {std::nullopt, std::nullopt, std::nullopt, "ja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedEnv all("LC_ALL", c.all), collate("LC_COLLATE", c.collate), lang("LANG", c.lang);
        EXPECT_EQ(favorites::CollationLocale(), c.locale);
    }
}

} // namespace
