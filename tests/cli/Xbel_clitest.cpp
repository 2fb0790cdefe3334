// zelk-convert with XBEL: read as a source, written by --export-bookmarks
// (by the file's name or --export-format), and back again.
#include "support/BrowserFiles.h"
#include "support/ConvertRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::ReadFile;
using Outcome = testing_support::ConvertOutcome;

// A temporary folder with an empty settings file inside it. `dir` must stay declared before `ini`,
// because members are initialised in that order and `ini` is written through `dir`.
struct Workspace {
    testing_support::TempDir dir;
    std::string ini = dir.writeFile("zelk.ini", "");

    Outcome Convert(std::vector<std::string> args) const
    {
        // `args` is the method's own copy, so putting the settings pair in front leaves the
        // caller's list as it was.
        args.insert(args.begin(), {"--settings", ini});
        return testing_support::RunConvert(args);
    }
};

bool IsXbelText(const std::string& text)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: a blank line or byte order mark before the declaration makes it false, as does an
    // empty text.
    return text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel ", 0) == 0;
}

TEST(ZelkConvertXbel, TheExportsFormatByNameOrOption)
{
    Workspace s;
    const std::string places = testing_support::BrowserFile("firefox/places.sqlite");
    struct Case {
        std::string file;
        std::vector<std::string> more;
        bool xbel;
    };
    // The name decides when no option is given, whatever its case; the option wins over the name
    // both ways, and is taken as two arguments or joined with "=".
    const Case cases[] = {
        {"bookmarks.xbel", {}, true},
        {"BOOKMARKS.XBEL", {}, true},
        {"bookmarks.html", {}, false},
        {"bookmarks.html", {"--export-format", "xbel"}, true},
        {"bookmarks.xbel", {"--export-format", "html"}, false},
        {"bookmarks.xml", {"--export-format=xbel"}, true},
    };
    // The cases share one folder, and some share a name: bookmarks.html is exported first as HTML,
    // then as XBEL over it, so the order matters.
    for (const Case& c : cases) {
        const std::string file = s.dir / c.file;
        std::vector<std::string> args = {"--bookmarks", places, "--export-bookmarks", file};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const Outcome o = s.Convert(args);
        // Stops here on failure, since the file read next could be one that an earlier case left
        // under the same name.
        ASSERT_EQ(o.exitCode, 0) << c.file << o.err;
        const std::string text = ReadFile(file);
        EXPECT_EQ(IsXbelText(text), c.xbel) << c.file;
        if (!c.xbel) {
            EXPECT_EQ(text.rfind("<!DOCTYPE NETSCAPE-Bookmark-file-1>", 0), 0u) << c.file;
        }
    }
}

TEST(ZelkConvertXbel, AnXbelExportGivesThePagesAndTheExportOfItsSource)
{
    Workspace s;
    const std::string places = testing_support::BrowserFile("firefox/places.sqlite");
    const std::string xbel = s.dir / "b.xbel";
    ASSERT_EQ(s.Convert({"--bookmarks", places, "--export-bookmarks", xbel}).exitCode, 0);
    // Each layout gets its own pair of folders, such as p0 and x0, so a page left by one layout
    // cannot pass for another's.
    for (const char* layout : {"0", "1", "2"}) {
        const std::string fromPlaces = s.dir.makeDir(std::string("p") + layout);
        const std::string fromXbel = s.dir.makeDir(std::string("x") + layout);
        ASSERT_EQ(s.Convert({"--bookmarks", places, "--out", fromPlaces, "--layout", layout}).exitCode, 0);
        const Outcome o = s.Convert({"--bookmarks", xbel, "--out", fromXbel, "--layout", layout});
        ASSERT_EQ(o.exitCode, 0) << o.err;
        for (const char* page : {"link.html", "linkidx.html", "frame.html"})
            EXPECT_EQ(ReadFile(fromXbel + "/" + page), ReadFile(fromPlaces + "/" + page)) << layout << page;
    }
    // The HTML export of the XBEL file is the HTML export of the database.
    const std::string fromPlaces = s.dir / "p.html";
    const std::string fromXbel = s.dir / "x.html";
    // Both exports start from the same data, one directly and one by way of b.xbel, so anything
    // lost in the XBEL step that the HTML export shows makes the texts differ.
    ASSERT_EQ(s.Convert({"--bookmarks", places, "--export-bookmarks", fromPlaces}).exitCode, 0);
    ASSERT_EQ(s.Convert({"--bookmarks", xbel, "--export-bookmarks", fromXbel}).exitCode, 0);
    EXPECT_EQ(ReadFile(fromXbel), ReadFile(fromPlaces));
}

TEST(ZelkConvertXbel, AFormatThatIsNoneOrWithoutAnExportIsAMistake)
{
    Workspace s;
    const std::string places = testing_support::BrowserFile("firefox/places.sqlite");
    Outcome o = s.Convert({"--bookmarks", places, "--export-bookmarks", s.dir / "b", "--export-format", "json"});
    EXPECT_EQ(o.exitCode, 64);
    EXPECT_NE(o.err.find("--export-format"), std::string::npos) << o.err;
    // Here the format is a valid one but there is no export to apply it to; the message has to
    // name the option that is absent, not just the one given.
    o = s.Convert({"--bookmarks", places, "--out", s.dir.makeDir("out"), "--export-format", "xbel"});
    EXPECT_EQ(o.exitCode, 64);
    EXPECT_NE(o.err.find("--export-bookmarks"), std::string::npos) << o.err;
}

} // namespace
