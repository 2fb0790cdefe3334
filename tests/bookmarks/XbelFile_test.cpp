// XBEL read as a source and written as an export: Konqueror's marks, a
// round trip without loss, a document valid against XBEL 1.0, and a parser
// that reads nothing from outside.
#include "bookmarks/XbelFile.h"

#include "bookmarks/BookmarkFile.h"
#include "support/BrowserFiles.h"
#include "support/TempDir.h"
#include "bookmarks/BookmarkTesting.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bookmark file as Konqueror keeps it: metadata, an alias, the toolbar
// marked, entities of XML.
const char* const kKonqueror = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE xbel>
<xbel xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
 <title>Bookmarks</title>
 <info>
  <metadata owner="http://www.kde.org"><kde_bookmarks_version>4</kde_bookmarks_version></metadata>
 </info>
 <folder folded="no" toolbar="yes" id="t">
  <title>Bookmark Toolbar</title>
  <bookmark href="https://kde.org/">
   <title>KDE &amp; friends</title>
   <info><metadata owner="http://freedesktop.org"><bookmark:icon name="kde"/></metadata></info>
  </bookmark>
 </folder>
 <folder folded="yes" added="2024-03-01T10:00:00Z">
  <title>日本語 &lt;フォルダ&gt;</title>
  <desc>説明</desc>
  <bookmark href="https://example.jp/?a=1&amp;b=2" added="2024-03-02T11:30:00+09:00" modified="1709350000">
   <title>例</title>
   <desc>a link's words</desc>
  </bookmark>
  <separator/>
  <alias ref="t"/>
  <folder><title>Empty</title></folder>
  <bookmark href="https://untitled.example/"/>
 </folder>
</xbel>
)";

// One document goes through recognition, parsing and the text dump of the tree. The expected lines
// also pin what is dropped: the root's title, the metadata blocks and the alias leave no line
// behind.
TEST(Xbel, AKonquerorFileReadsWithItsToolbarDatesAndDescriptions)
{
    ASSERT_TRUE(bookmarks::IsXbel(kKonqueror));
    bookmarks::Folder tree;
    ASSERT_FALSE(bookmarks::Parse(kKonqueror, tree));
    // Both date forms come out as seconds since 1970 in UTC: 10:00Z on 1 March 2024 gives
    // 1709287200, and 11:30+09:00 on 2 March is 02:30Z, so 1709346600. The modified value is
    // already a plain number and passes through. A missing date shows as "-". The bookmark without
    // a title stays as a link with an empty title, hence the three spaces before its address: two
    // of indentation and one separator.
    EXPECT_EQ(bookmarks_testing::TreeLines(tree),
              (std::vector<std::string>{
                  "[Bookmark Toolbar] toolbar -/-",
                  "  KDE & friends <https://kde.org/> -/-",
                  "[日本語 <フォルダ>] 1709287200/-",
                  "= 説明",
                  "  例 <https://example.jp/?a=1&b=2> 1709346600/1709350000",
                  "  = a link's words",
                  "  ----",
                  "  [Empty] -/-",
                  "   <https://untitled.example/> -/-",
              }));
}

TEST(Xbel, WhatIsAndIsNotXbel)
{
    // The root element's whole name decides. A byte order mark, an XML declaration, a comment and
    // a document type with an internal subset may precede it, but xbelx is another name, and an
    // xbel element inside html is not the root.
    const struct {
        std::string bytes;
        bool xbel;
    } cases[] = {
        {"<xbel version=\"1.0\"></xbel>", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE xbel [ <!ENTITY a \"b\"> ]>\n<xbel/>", true},
        {"<?xml version=\"1.0\"?><xbelx/>", false},
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>", false},
        {"{\"roots\": {}}", false},
        {"<?xml version=\"1.0\"?><html><xbel/></html>", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bookmarks::IsXbel(c.bytes), c.xbel) << c.bytes;
}

TEST(Xbel, ABrokenOrHostileDocumentReadsNothingFromOutside)
{
    testing_support::TempDir dir;
    const std::string secret = dir.writeFile("secret.txt", "SECRET-CONTENT");
    const struct {
        std::string name;
        std::string bytes;
        // True means that the document must still give its one bookmark, whatever becomes of the
        // entity or the outside document type; false means that the read must fail with a reason.
        bool readable;
    } cases[] = {
        {"not well-formed", "<xbel><folder><title>x</folder></xbel>", false},
        {"cut short", "<xbel><folder><title>x</title>", false},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE xbel [<!ENTITY s SYSTEM \"file://" + secret
             + "\">]><xbel><bookmark href=\"https://a.example/\"><title>&s;</title></bookmark></xbel>",
         true},
        {"external document type",
         "<?xml version=\"1.0\"?><!DOCTYPE xbel SYSTEM \"file://" + secret
             + "\"><xbel><bookmark href=\"https://a.example/\"><title>t</title></bookmark></xbel>",
         true},
        {"entities that grow",
         "<?xml version=\"1.0\"?><!DOCTYPE xbel [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
         "<xbel><bookmark href=\"https://a.example/\"><title>&f;&f;&f;&f;&f;&f;&f;&f;</title></bookmark></xbel>",
         true},
    };
    for (const auto& c : cases) {
        bookmarks::Folder tree;
        // ReadXbel is called directly rather than through Parse, so the result does not depend on
        // how the format is recognised.
        const errors::Error e = bookmarks::ReadXbel(c.bytes, tree);
        if (!c.readable) {
            EXPECT_EQ(e.kind, errors::Kind::NotBookmarks) << c.name;
            EXPECT_FALSE(e.detail.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(e) << c.name << ": " << e.detail;
        // Must stop the test on failure, because the checks below index the first link.
        ASSERT_EQ(tree.links().size(), 1u) << c.name;
        // Nothing of the file outside came in, and no entity grew the title.
        EXPECT_EQ(tree.links()[0].title.find("SECRET"), std::string::npos) << c.name;
        // Each entity is ten times the one before: a is 10 characters, b 100, and so on up to f
        // with 1,000,000. Eight references to f would make a title of 8,000,000 characters, far
        // past this limit.
        EXPECT_LT(tree.links()[0].title.size(), 1000u) << c.name;
    }
}

// Loads the XBEL 1.0 document type from the tests' own copy, whatever
// address the document names: nothing goes to the network.
xmlParserInputPtr LocalDtd(const char* url, const char* id, xmlParserCtxtPtr context)
{
    (void)url;
    (void)id;
    // The parser takes over the returned input and frees it. The path is joined from string
    // literals at compile time, so ZELK_TEST_DATA has to be a literal itself.
    return xmlNewInputFromFile(context, ZELK_TEST_DATA "/xbel-1.0.dtd");
}

// Whether `text` is valid against XBEL 1.0 and the internal subset it carries.
bool ValidXbel(const std::string& text, std::string& said)
{
    // The entity loader is one setting for the whole process. It is put back before the return, or
    // later parses in this test program would get the local DTD for whatever outside entity they
    // ask for.
    const xmlExternalEntityLoader before = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(LocalDtd);
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    xmlDocPtr doc = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                      XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID | XML_PARSE_NONET);
    // Both parts are needed: a document that is not well-formed gives no tree, while one that is
    // well-formed but breaks the DTD still gives a tree and just clears the valid flag.
    const bool valid = doc && context->valid;
    // The message belongs to the context, so it is copied before the context is freed. A valid
    // document leaves the caller's string as it was.
    if (!valid && context->lastError.message)
        said = context->lastError.message;
    // Freeing the context does not free the tree, so each is released on its own. A null tree is
    // accepted here.
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(context);
    xmlSetExternalEntityLoader(before);
    return valid;
}

TEST(Xbel, TheBrowsersFilesExportedReadBackAsTheSameTreeAndAreValid)
{
    const std::vector<std::string> sources = {
        testing_support::ReadFile(testing_support::BrowserFile("firefox/places.sqlite")),
        testing_support::ReadFile(testing_support::BrowserFile("firefox/bookmarks.html")),
        testing_support::ReadFile(testing_support::BrowserFile("chromium/Bookmarks")),
        kKonqueror,
    };
    // The check itself tells an invalid document: a mark the internal
    // subset does not declare.
    std::string refused;
    // The public address in this document type is answered by LocalDtd from the local copy, so the
    // refusal comes from validation and not from a DTD that could not be loaded.
    EXPECT_FALSE(ValidXbel("<?xml version=\"1.0\"?>\n<!DOCTYPE xbel PUBLIC \"+//IDN python.org//DTD XML Bookmark "
                           "Exchange Language 1.0//EN//XML\" \"http://www.python.org/topics/xml/dtds/xbel-1.0.dtd\">\n"
                           "<xbel version=\"1.0\"><folder toolbar=\"yes\"><title>t</title></folder></xbel>\n",
                           refused));
    EXPECT_FALSE(refused.empty());
    for (const std::string& source : sources) {
        bookmarks::Folder tree;
        ASSERT_FALSE(bookmarks::Parse(source, tree));
        std::size_t links = 0;
        const std::string text = bookmarks::XbelText(tree, links);
        // XbelText reports through its second argument how many links it wrote; a link lost in a
        // nested folder would show here.
        EXPECT_EQ(links, tree.LinkCount());
        std::string said;
        EXPECT_TRUE(ValidXbel(text, said)) << said << "\n" << text;
        bookmarks::Folder again;
        // Reading back through Parse also requires that the exported text is recognised as XBEL.
        ASSERT_FALSE(bookmarks::Parse(text, again)) << text;
        // XBEL 1.0 has no place for tags, keywords, icon addresses or
        // character sets: everything else comes back.
        std::vector<std::string> lines = bookmarks_testing::TreeLines(tree);
        // Tags have lines of their own in the dump, so whole lines can go. They are taken from the
        // expected side alone: a tag line in the tree read back would still fail the comparison.
        std::erase_if(lines, [](const std::string& line) { return line.find("+ tags=") != std::string::npos; });
        EXPECT_EQ(bookmarks_testing::TreeLines(again), lines) << text;
        std::size_t linksAgain = 0;
        // Writing the tree that was read back must give the same text byte for byte, which also
        // covers details of the output that the dump does not show. The second count is needed
        // just for the call.
        EXPECT_EQ(bookmarks::XbelText(again, linksAgain), text);
    }
}

} // namespace
