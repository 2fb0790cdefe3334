/*
 * Checks the order in which a scan list gives its entries and the choice of the locale behind that
 * order. The tests put a locale in force with a scoped guard, fill a list with texts such as
 * "R/Tools/ a.url" and compare the texts read back. The guard has to come before the filling,
 * because the order follows the locale in force at that time. Small tables pin single rules, while
 * random names are held against a separate sort by ICU sort keys.
 */
#include "pages/Collation.h"
#include "pages/ScanList.h"
#include "platform/ShiftJis.h"

#include "favorites/FavoritesTesting.h"

#include <gtest/gtest.h>

#include <unicode/ucol.h>

#include <algorithm>
#include <random>
#include <set>

using ScanList = favorites_testing::OrderedList;
using favorites_testing::FsPath;
using favorites_testing::ScopedCollation;
using favorites_testing::ScopedEnv;
using favorites_testing::Texts;

namespace {

void AddAll(ScanList& list, const std::vector<std::string>& texts)
{
    favorites_testing::ListOf(list, texts);
}

TEST(ScanList, KeepsEveryEntryInOrderWhateverOrderTheyCameIn)
{
    ScopedCollation collation("C");
    // The blank after the last "/" puts a folder's own files before its subfolders. Case is
    // ignored at first (a before B), but "Tools" and "tools" remain two folders: the whole of
    // "R/Tools/", with its Web below it, comes before the first text of "R/tools/". The folder "
    // Sub" begins with a blank itself, so it falls among the files of R.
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
        // The third text is "R/ Sub/ x.url". Its path loses the blank before the file name but
        // keeps the one that belongs to the folder's name.
        EXPECT_EQ(FsPath(list.At(2)), "R/ Sub/x.url");
    }
}

TEST(ScanList, EqualTextsBothStayInTheOrderTheyCame)
{
    ScopedCollation collation("C");
    ScanList list;
    list.tree() = linktree::Folder({.path = "R"});
    // The links go straight into the tree, so that two can share a file name and be told apart by
    // title. ListOrder then has to be called to build the order that At() follows.
    list.tree().AddLink({.title = "first", .fileName = "a.url"});
    list.tree().AddLink({.title = "second", .fileName = "a.url"});
    list.tree().AddLink({.title = "third", .fileName = "A.url"});
    pages::ListOrder(list, list.order, false, false);
    ASSERT_EQ(list.Count(), 3u);
    // "A.url" and "a.url" are equal to the collation, so their bytes decide: 0x41 comes before
    // 0x61, which brings the link added last to the front.
    EXPECT_EQ(list.At(0).link->title, "third");
    EXPECT_EQ(list.At(1).link->title, "first");
    EXPECT_EQ(list.At(2).link->title, "second");
}

TEST(ScanList, OrderFollowsTheUsersCollation)
{
    // ä (not in Shift-JIS, so held as "&#228;") sorts after z in Swedish and
    // beside a in German.
    const std::string a = "R/ " + sjis::FromUtf8("\xC3\xA4pple.url");
    const std::string z = "R/ zebra.url";
    // The Swedish row is the one that shows the reference being sorted as the character it stands
    // for: taken as plain text, its "&" would come before "z" in that row too.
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

// A random name from characters of every kind that names hold: ASCII
// letters of both cases, digits, blanks and punctuation, kana and kanji,
// half-width katakana, characters outside Shift-JIS (held as references)
// and references typed as they are.
std::string RandomName(std::mt19937& random)
{
    // Pieces next to each other can form more than they hold alone: "&#", "1", "9" and ";" join to
    // a reference. "aa" and "ch" are there because Danish and Czech sort them as letters of their
    // own.
    static const char* const kPieces[] = {
        "a", "A", "b", "B", "z", "Z", "o", "e", "E", "0", "1", "9", " ", "  ", "-", "_", ".",
        "!", "~", "&", "#", ";", "(", ")", "'", "[", ",", "@", "aa", "ch", "url",
        "\xE3\x81\x82",         // あ
        "\xE3\x82\xA2",         // ア
        "\xE3\x83\xBC",         // ー
        "\xE3\x82\xBD",         // ソ
        "\xE8\xA1\xA8",         // 表
        "\xE5\xA4\xA9",         // 天
        "\xEF\xBD\xB1",         // ｱ
        "\xEF\xBC\xA1",         // Ａ
        "\xC3\xA4",             // ä
        "\xC3\xA9",             // é
        "\xC3\x85",             // Å
        "\xF0\x9F\x98\x80",     // an emoji
        "&#228;", "&#65;", "&#",
    };
    constexpr std::size_t kCount = sizeof kPieces / sizeof kPieces[0];
    std::string name;
    // One to eight pieces, as the remainder is 0 to 7. The standard fixes the output of mt19937,
    // so a seed gives the same names with every library.
    const int length = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i)
        name += kPieces[random() % kCount];
    return sjis::FromUtf8(name);
}

// The order of the scan list's texts as the collation's sort keys of their
// pieces (each piece's UTF-16, as the collation sees it) give it.
std::vector<std::string> SortedBySortKeys(std::vector<std::string> names, const std::string& locale)
{
    UErrorCode err = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.c_str(), &err);
    // At secondary strength accents count and case does not, so "a" and "A" get equal keys.
    ucol_setStrength(collator, UCOL_SECONDARY);
    // Blanks and punctuation are weighed like other characters instead of being skipped, so "a-b"
    // and "ab" get different keys.
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &err);
    const auto key = [collator](const std::string& piece) {
        const std::u16string text = sjis::ToUtf16(piece);
        std::string out(1024, '\0');
        const int32_t n = ucol_getSortKey(collator, text.data(), static_cast<int32_t>(text.size()),
                                          reinterpret_cast<uint8_t*>(out.data()), 1024);
        out.resize(static_cast<std::size_t>(n));
        return out;
    };
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const bool spaceA = a[0] == ' ', spaceB = b[0] == ' ';
        if (spaceA != spaceB)
            return spaceA;
        // compare() takes the bytes as unsigned, which the order of sort keys relies on.
        if (const int c = key(a).compare(key(b)))
            return c < 0;
        // Names with equal keys, such as " a" and " A", are put in byte order, so the result does
        // not depend on the order of the input.
        return a < b;
    });
    ucol_close(collator);
    return names;
}

TEST(ScanList, OrderIsTheOrderOfTheCollationsSortKeys)
{
    std::mt19937 random(2024);
    for (const char* locale : {"C", "de_DE.UTF-8", "sv_SE.UTF-8", "da_DK.UTF-8", "cs_CZ.UTF-8"}) {
        SCOPED_TRACE(locale);
        ScopedCollation collation(locale);
        for (int round = 0; round < 6; ++round) {
            // The files of one folder, a big one or one of the usual size:
            // " " and a name.
            const std::size_t count = round % 2 == 0 ? 300 : 40;
            std::vector<std::string> pieces;
            std::set<std::string> seen;
            while (pieces.size() < count) {
                // The blank in front makes the name a file of the folder, as in the list's texts.
                const std::string piece = " " + RandomName(random);
                if (seen.insert(piece).second)
                    pieces.push_back(piece);
            }
            ScanList list;
            std::vector<std::string> texts;
            for (const std::string& piece : pieces)
                texts.push_back("R/" + piece);
            AddAll(list, texts);
            std::vector<std::string> expected;
            // CollationLocale() is asked while the guard is in force, so both sides sort by the
            // same locale; for "C" that is "ja".
            for (const std::string& piece : SortedBySortKeys(pieces, pages::CollationLocale()))
                expected.push_back("R/" + piece);
            ASSERT_EQ(Texts(list), expected);
        }
    }
}

TEST(CollationLocale, IsTheUsersWithJapaneseForCAndPosix)
{
    using Value = std::optional<std::string>;
    // The first variable that is set and not empty decides, in the order LC_ALL, LC_COLLATE, LANG.
    // What follows "." or "@" is dropped, so "fr_FR.UTF-8@euro" gives "fr_FR". C in LC_ALL still
    // wins over a German LANG and then gives "ja".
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
        EXPECT_EQ(pages::CollationLocale(), c.locale);
    }
}

} // namespace

namespace {

// A locale name that ICU refuses still gives a list: in the root
// collation's order, and the list says so.
TEST(ScanList, LocaleThatCannotBeOpenedFallsBackToTheRootCollation)
{
    const std::vector<std::string> texts{"R/ b.url", "R/ A.url", "R/Sub/ c.url"};
    for (const std::string& locale : {std::string(300, 'x') + "_YY.UTF-8", std::string("C")}) {
        ScopedCollation collation(locale);
        ScanList list;
        AddAll(list, texts);
        EXPECT_EQ(Texts(list), (std::vector<std::string>{"R/ A.url", "R/ b.url", "R/Sub/ c.url"}));
        // The three texts come out the same in both collations, so this flag is what tells the
        // fallback from "C", which opens as Japanese. The size is printed in place of a name of
        // 300 letters.
        EXPECT_EQ(list.sortedByRootCollation(), locale != "C") << locale.size();
    }
}

} // namespace
