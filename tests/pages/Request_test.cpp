/*
 * Checks how saved settings turn into a page request: the sources made, their kind, and the source
 * text carried over from the field. A table varies the field and the number of browsers, and one
 * more request is then examined source by source for path and name.
 */
#include "pages/Request.h"

#include "support/ShiftJisText.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Sjis;

// The window's choice of several browsers makes the run's sources while the
// Favorites field holds the first one's file; otherwise the field alone.
TEST(RequestOfSettings, SeveralBrowsersWhileTheFieldHoldsTheFirst)
{
    settings::SettingsRecord record = settings::SettingsRecord::AsCreated();
    record.browsers = {{"Firefox", "/p/places.sqlite"}, {Sjis("Chromium (snap)"), Sjis("/ブック/Bookmarks")}};
    struct Case {
        AnsiString field;
        std::size_t browsers;
        std::size_t sources;
        pages::SourceKind kind;
    } cases[] = {
        {"/p/places.sqlite", 2, 2, pages::SourceKind::BookmarkFile},
        {"/p/places.sqlite", 1, 0, pages::SourceKind::FolderOrBookmarkFile},
        {"/other/Bookmarks", 2, 0, pages::SourceKind::FolderOrBookmarkFile},
    };
    for (const Case& c : cases) {
        settings::SettingsRecord r = record;
        r.txtOKINI = c.field;
        // Cut to one browser, the list gives no sources even though the field still holds that
        // browser's file.
        r.browsers.resize(c.browsers);
        const pages::Request request = pages::RequestOf(r);
        EXPECT_EQ(request.sources.size(), c.sources) << c.field;
        EXPECT_EQ(request.sourceKind, c.kind) << c.field;
        EXPECT_EQ(request.source, c.field);
    }
    record.txtOKINI = "/p/places.sqlite";
    const pages::Request request = pages::RequestOf(record);
    ASSERT_EQ(request.sources.size(), 2U);
    EXPECT_EQ(request.sources[0].path, "/p/places.sqlite");
    EXPECT_EQ(request.sources[0].name, "Firefox");
    // The settings hold this path in Shift-JIS, but the request gives it in UTF-8, so it is
    // compared with a plain literal.
    EXPECT_EQ(request.sources[1].path, "/ブック/Bookmarks");
    EXPECT_EQ(request.sources[1].name, "Chromium (snap)");
}

} // namespace
