/*
 * Runs the Favorites walk over real directory trees and checks which entries it lists, in what
 * order and under what text. ScanFolder fills a scan list and puts it in order, Texts turns the
 * entries into Shift-JIS text, FsPath leads back to the file on disk, and DecodeEntry reads a
 * shortcut when its entry is needed. Attributes can be replaced through ScopedAttributes, while
 * symbolic links, FIFOs and the limits on descriptors and memory are the system's own. The later
 * tests cover walks that loop, fail, are stopped or run out of memory.
 */
#include "pages/DecodeEntry.h"

#include <deque>
#include "favorites/ShortcutEntry.h"
#include "platform/FileAttributes.h"
#include "platform/ShiftJis.h"
#include "support/DescriptorLimit.h"
#include "support/ErrorPrinting.h"
#include "support/FileEvents.h"
#include "support/TempDir.h"

#include "favorites/FavoritesTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

using favorites_testing::FsPath;
using favorites_testing::ScanFolder;
using ScanList = favorites_testing::OrderedList;
using favorites_testing::ScopedAttributes;
using favorites_testing::Shortcut;
using favorites_testing::ScopedCollation;
using favorites_testing::Texts;
using testing_support::FileEvents;
using testing_support::TempDir;

namespace {

// Drops the error of the walk, so it suits tests that look at the entries alone; a walk that fails
// still gives those it had added.
std::vector<std::string> Scan(const std::string& root)
{
    ScanList list;
    ScanFolder(root, list);
    return Texts(list);
}

class ScanFolderTest : public ::testing::Test {
protected:
    // The expected lists below are written out in full, so they need one fixed locale whatever the
    // user's is.
    ScopedCollation collation{"C"};
    TempDir dir;
    // Has to stay below dir: members are initialised in the order they are declared, and this one
    // reads dir.
    const std::string root = dir.path();
};

TEST_F(ScanFolderTest, ListsTheFoldersFilesFirstThenEachSubFolderWithItsSubtree)
{
    // b.url is made before a.url, so a list that merely followed the order of creation would fail.
    dir.writeFile("b.url", Shortcut("http://b/"));
    dir.writeFile("a.url", Shortcut("http://a/"));
    dir.writeFile("Tools/x.url", Shortcut("http://x/"));
    dir.writeFile("Tools/Web/y.url", Shortcut("http://y/"));
    // An empty folder gives no entry, because folder entries are not asked for here.
    dir.makeDir("Tools/Old");

    ScanList list;
    ScanFolder(root, list);

    ASSERT_EQ(Texts(list), (std::vector<std::string>{root + "/ a.url", root + "/ b.url",
                                                     root + "/Tools/ x.url", root + "/Tools/Web/ y.url"}));
    EXPECT_EQ(FsPath(list.At(0)), root + "/a.url");
    EXPECT_EQ(FsPath(list.At(3)), root + "/Tools/Web/y.url");
}

// However the file system lists a big tree, the list is one depth-first
// order, and every entry keeps its own path.
TEST_F(ScanFolderTest, ManyFoldersGiveOneDepthFirstOrderEveryTime)
{
    // Grows beside the tree, in the order the list must have: the root's file, then for each F
    // folder its own file followed by G0, G1 and G2. That makes 1 + 24 * (1 + 3 * 2) = 169
    // entries.
    std::vector<std::string> expected{root + "/ r.url"};
    dir.writeFile("r.url", Shortcut("http://r/"));
    for (int f = 0; f < 24; ++f) {
        char folder[8];
        // Two digits make the order of the names that of the numbers; without the zero, F10 would
        // come before F2.
        std::snprintf(folder, sizeof folder, "F%02d", f);
        dir.writeFile(std::string(folder) + "/a.url", Shortcut(std::string("http://") + folder + "/"));
        expected.push_back(root + "/" + folder + "/ a.url");
        for (int g = 0; g < 3; ++g) {
            const std::string sub = std::string(folder) + "/G" + std::to_string(g);
            for (const char* name : {"x.url", "y.url"}) {
                dir.writeFile(sub + "/" + name, Shortcut("http://" + sub + "/" + name));
                expected.push_back(root + "/" + sub + "/ " + name);
            }
        }
    }
    // Walks the same tree five times, to catch an order that changes from one run to the next.
    for (int run = 0; run < 5; ++run) {
        ScanList list;
        ScanFolder(root, list);
        ASSERT_EQ(Texts(list), expected) << "run " << run;
        const pages::ScanEntry& last = list.At(list.Count() - 1);
        EXPECT_EQ(FsPath(last), root + "/F23/G2/y.url");
        EXPECT_TRUE(last.link->url.empty()); // read when the pages are built
    }
}

TEST_F(ScanFolderTest, TreeWithoutFilesLeavesTheListEmpty)
{
    dir.makeDir("Old/Older");
    dir.makeDir("Empty");
    EXPECT_TRUE(Scan(root).empty());
}

TEST_F(ScanFolderTest, ListsEveryFileWhateverItsExtension)
{
    dir.writeFile("Links.URL", Shortcut("http://l/"));
    dir.writeFile("memo.txt", "memo");
    dir.writeFile("desktop.ini", "[.ShellClassInfo]\r\n");
    // The order ignores letter case even under "C": by bytes, the capital L of Links.URL would
    // come before the d of desktop.ini.
    EXPECT_EQ(Scan(root), (std::vector<std::string>{root + "/ desktop.ini", root + "/ Links.URL",
                                                 root + "/ memo.txt"}));
}

TEST_F(ScanFolderTest, SkipsFilesAndFoldersWhoseNameBeginsWithADot)
{
    dir.writeFile(".hidden.url", Shortcut("http://h/"));
    dir.writeFile("..twice.url", Shortcut("http://t/"));
    // x.url has no dot of its own. It stays out because the walk does not enter .folder.
    dir.writeFile(".folder/x.url", Shortcut("http://x/"));
    dir.writeFile("a.url", Shortcut("http://a/"));
    // Shows that the rule holds below the root too; Sub is then a folder without any listed file.
    dir.writeFile("Sub/.y.url", Shortcut("http://y/"));
    EXPECT_EQ(Scan(root), (std::vector<std::string>{root + "/ a.url"}));
}

TEST_F(ScanFolderTest, FileIsListedUnlessHiddenOrSystem)
{
    const struct {
        std::uint32_t attrs;
        bool listed;
    } cases[] = {
        {fileattr::kHidden | fileattr::kSystem, false},
        {fileattr::kHidden, false},
        {fileattr::kSystem, false},
        {fileattr::kHidden | fileattr::kArchive | fileattr::kReadOnly, false},
        {fileattr::kReadOnly, true},
        {fileattr::kArchive, true},
        {fileattr::kNormal, true},
        {fileattr::kInvalid, true}, // unreadable attributes: a file like any other
    };
    const std::string ini = dir.writeFile("desktop.ini", "[.ShellClassInfo]\r\n");
    dir.writeFile("a.url", Shortcut("http://a/"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        // Made anew for each case, since its destructor clears the answers and puts the previous
        // reader back, so no case sees the attributes of another.
        ScopedAttributes attributes;
        attributes.Set(ini, c.attrs);
        std::vector<std::string> expected{root + "/ a.url"};
        if (c.listed)
            expected.push_back(root + "/ desktop.ini");
        EXPECT_EQ(Scan(root), expected);
    }
}

TEST_F(ScanFolderTest, FolderOfExactlyDirectoryPlusSystemIsSkippedWithEverythingBelow)
{
    const struct {
        // What decides is the whole value, not the system bit: with read-only, hidden or archive
        // added to it, the folder is walked again.
        std::uint32_t attrs;
        bool walked;
    } cases[] = {
        {fileattr::kDirectory | fileattr::kSystem, false},
        {fileattr::kDirectory | fileattr::kSystem | fileattr::kReadOnly, true},
        {fileattr::kDirectory | fileattr::kSystem | fileattr::kHidden, true},
        {fileattr::kDirectory | fileattr::kSystem | fileattr::kArchive, true},
        {fileattr::kDirectory | fileattr::kHidden, true},
        {fileattr::kDirectory, true},
    };
    const std::string folder = dir.makeDir("F");
    dir.writeFile("F/x.url", Shortcut("http://x/"));
    dir.writeFile("F/G/y.url", Shortcut("http://y/"));
    dir.writeFile("a.url", Shortcut("http://a/"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        ScopedAttributes attributes;
        // Replaces the attributes of F alone. G keeps the system's, so y.url can go missing only
        // because the walk never gets down to it.
        attributes.Set(folder, c.attrs);
        std::vector<std::string> expected{root + "/ a.url"};
        if (c.walked) {
            expected.push_back(root + "/F/ x.url");
            expected.push_back(root + "/F/G/ y.url");
        }
        EXPECT_EQ(Scan(root), expected);
    }
}

TEST_F(ScanFolderTest, EntryWhoseAttributesCannotBeReadIsListedAsAFile)
{
    const std::string folder = dir.makeDir("F");
    dir.writeFile("F/x.url", Shortcut("http://x/"));
    ScopedAttributes attributes;
    // F is a real folder with a shortcut in it, yet the attributes decide: it is listed by its own
    // name like a file, and x.url does not appear.
    attributes.Set(folder, fileattr::kInvalid);
    EXPECT_EQ(Scan(root), (std::vector<std::string>{root + "/ F"}));
}

TEST_F(ScanFolderTest, DosAttributesKeptByTheFileSystemCount)
{
    // Samba keeps the DOS attributes of files on Linux file systems as text.
    const std::string ini = dir.writeFile("desktop.ini", "[.ShellClassInfo]\r\n");
    const std::string system = dir.makeDir("System");
    dir.writeFile("System/x.url", Shortcut("http://x/"));
    const std::string hidden = dir.makeDir("Hidden");
    dir.writeFile("Hidden/y.url", Shortcut("http://y/"));
    // This first call also finds out whether the file system takes user attributes. Where it does
    // not, there is nothing to test; once it has worked, the two calls below must work as well.
    if (::setxattr(ini.c_str(), "user.DOSATTRIB", "0x6", 3, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here";
    ASSERT_EQ(::setxattr(system.c_str(), "user.DOSATTRIB", "0x4", 3, 0), 0);
    ASSERT_EQ(::setxattr(hidden.c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
    // In DOS attributes 0x2 is hidden and 0x4 is system. desktop.ini has both and is left out,
    // System is exactly directory plus system and is skipped, and Hidden is a hidden folder, which
    // is walked.
    EXPECT_EQ(Scan(root), (std::vector<std::string>{root + "/Hidden/ y.url"}));
}

TEST_F(ScanFolderTest, SiblingFoldersThatDifferOnlyInCaseOrEndNeverInterleave)
{
    // Three of the names are equal but for case. Comparing whole paths without case would mix
    // their files, giving the a.url of all three before the first B.url.
    for (const char* folder : {"Tools", "tools", "TOOLS", "Tools2"}) {
        dir.writeFile(std::string(folder) + "/a.url", Shortcut("http://a/"));
        dir.writeFile(std::string(folder) + "/c.url", Shortcut("http://c/"));
        dir.writeFile(std::string(folder) + "/B.url", Shortcut("http://b/"));
    }
    // TOOLS, Tools and tools tie without case and then stand in byte order, capitals first. Tools2
    // goes on where the others end, so it follows all three.
    EXPECT_EQ(Scan(root), (std::vector<std::string>{
                           root + "/TOOLS/ a.url", root + "/TOOLS/ B.url", root + "/TOOLS/ c.url",
                           root + "/Tools/ a.url", root + "/Tools/ B.url", root + "/Tools/ c.url",
                           root + "/tools/ a.url", root + "/tools/ B.url", root + "/tools/ c.url",
                           root + "/Tools2/ a.url", root + "/Tools2/ B.url", root + "/Tools2/ c.url"}));
}

TEST_F(ScanFolderTest, OrderIgnoresLetterCaseButNoCharacter)
{
    for (const char* name : {"B.url", "a.url", "c.url", "ab.url", "a-b.url", "a b.url", "A.url"})
        dir.writeFile(name, Shortcut("http://x/"));
    // The second character decides for most of these: space is 0x20, hyphen 0x2D and the dot 0x2E,
    // all before the letter b. A.url and a.url tie without case, and the capital goes first.
    EXPECT_EQ(Scan(root), (std::vector<std::string>{root + "/ a b.url", root + "/ a-b.url", root + "/ A.url",
                                                 root + "/ a.url", root + "/ ab.url", root + "/ B.url",
                                                 root + "/ c.url"}));
}

TEST_F(ScanFolderTest, FilesComeBeforeSubFoldersWhateverCharacterTheFolderBeginsWith)
{
    // In plain byte order the tab (0x09) would sort before the space (0x20) that follows the slash
    // in a file's text, and would put that folder ahead of the files.
    const std::vector<std::string> folders{"!x", "0x", "\tx", "_x", "Ax", "\xE3\x81\x82x"};
    for (const std::string& folder : folders)
        dir.writeFile(folder + "/f.url", Shortcut("http://f/"));
    dir.writeFile("z.url", Shortcut("http://z/"));
    dir.writeFile("\xE3\x82\x93.url", Shortcut("http://n/")); // ん.url

    const std::vector<std::string> texts = Scan(root);
    // Two files at the root and one in each of the six folders.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], root + "/ z.url");
    EXPECT_EQ(texts[1], root + "/ " + sjis::FromUtf8("\xE3\x82\x93.url"));
    // The order of the folders among themselves is left open here. Six texts remain, so equality
    // with a set of six also shows that none comes twice.
    std::set<std::string> rest(texts.begin() + 2, texts.end());
    std::set<std::string> expected;
    for (const std::string& folder : folders)
        expected.insert(root + "/" + sjis::FromUtf8(folder) + "/ f.url");
    EXPECT_EQ(rest, expected);
}

TEST_F(ScanFolderTest, SubFolderWhoseNameBeginsWithASpaceSortsAmongTheFiles)
{
    dir.writeFile("a.url", Shortcut("http://a/"));
    dir.writeFile("z.url", Shortcut("http://z/"));
    // The text of its file has "/ " right after the root, just as a file's text has, so the folder
    // takes its place by "Sub" between a.url and z.url.
    dir.writeFile(" Sub/x.url", Shortcut("http://x/"));
    dir.writeFile("Deep/y.url", Shortcut("http://y/"));
    EXPECT_EQ(Scan(root), (std::vector<std::string>{root + "/ a.url", root + "/ Sub/ x.url", root + "/ z.url",
                                                 root + "/Deep/ y.url"}));
}

TEST_F(ScanFolderTest, WithItsFoldersEachFolderStandsBeforeEverythingInIt)
{
    dir.writeFile("a.url", Shortcut("http://a/"));
    dir.writeFile("z.url", Shortcut("http://z/"));
    dir.writeFile(" Sub/x.url", Shortcut("http://x/"));
    dir.writeFile("Tools/x.url", Shortcut("http://x/"));
    dir.makeDir("Tools/Old");
    dir.makeDir("Empty");
    // Both orders have to hold the same folders; the full sequence is pinned for Sorted alone.
    for (const ScanList::Order order : {ScanList::Order::Sorted, ScanList::Order::AsAdded}) {
        ScanList list(order);
        ASSERT_EQ(ScanFolder(root, list, {}, {}, true), errors::Error{});
        std::vector<std::string> folders;
        for (std::size_t i = 0; i < list.Count(); ++i)
            if (!list.At(i).link) {
                // An entry without a link is a folder, and its text ends in "/".
                folders.push_back(Texts(list)[i]);
                // FsPath gives the bytes on disk without a final slash, so they are turned into
                // Shift-JIS and given one before they can equal the text.
                EXPECT_EQ(sjis::FromFileName(FsPath(list.At(i))) + "/", Texts(list)[i]);
            }
        // Sorting by bytes takes the list's own order out of the comparison, so one expected value
        // serves both orders.
        std::sort(folders.begin(), folders.end());
        // Every folder below the root, empty ones too; the root is none.
        EXPECT_EQ(folders, (std::vector<std::string>{root + "/ Sub/", root + "/Empty/", root + "/Tools/",
                                                     root + "/Tools/Old/"}));
        if (order == ScanList::Order::Sorted) {
            EXPECT_EQ(Texts(list), (std::vector<std::string>{root + "/ a.url", root + "/ Sub/", root + "/ Sub/ x.url",
                                                             root + "/ z.url", root + "/Empty/", root + "/Tools/",
                                                             root + "/Tools/ x.url", root + "/Tools/Old/"}));
        }
    }
    // Without them, the list of files alone.
    EXPECT_EQ(Scan(root).size(), 4u);
}

TEST_F(ScanFolderTest, RootTypedWithATrailingSlashKeepsItAsTyped)
{
    dir.writeFile("a.url", Shortcut("http://a/"));
    dir.writeFile("Tools/x.url", Shortcut("http://x/"));
    ScanList list;
    ScanFolder(root + "/", list);
    ASSERT_EQ(Texts(list), (std::vector<std::string>{root + "// a.url", root + "//Tools/ x.url"}));
    // The doubled slash does no harm to reading, since the system takes several slashes in a path
    // as one.
    EXPECT_EQ(pages::DecodeEntry(list.At(1)).strURL, "http://x/");
}

TEST_F(ScanFolderTest, NamesBecomeShiftJisWhileFilesAreReadThroughTheirOwnPaths)
{
    // Characters outside Shift-JIS become decimal character references in the text: U+00E9 is 233
    // and U+1F600 is 128512. The second case has a name that is no UTF-8 on disk and is kept byte
    // for byte.
    const struct {
        const char* what;
        std::string folder, name;          // as stored on disk
        AnsiString folderText, nameText;   // as the entry holds them
        AnsiString title;
        bool convertsBack;                 // the entry's name leads back to the file
    } cases[] = {
        // ソフト/表.url: ソ and 表 both end in the byte of "\" in Shift-JIS.
        {"UTF-8", "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88", "\xE8\xA1\xA8.url",
         "\x83\x5C\x83\x74\x83\x67", "\x95\x5C.url", "\x95\x5C", true},
        {"Shift-JIS, not UTF-8", "Sub", "\x95\x5C.url", "Sub", "\x95\x5C.url", "\x95\x5C", false},
        {"outside Shift-JIS", "Caf\xC3\xA9", "caf\xC3\xA9 \xF0\x9F\x98\x80.url", "Caf&#233;",
         "caf&#233; &#128512;.url", "caf&#233; &#128512;", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory for each case keeps the list to one entry; the root below it hides the
        // fixture's.
        TempDir own;
        const std::string root = own.path();
        own.writeFile(c.folder + "/" + c.name, Shortcut(std::string("http://") + c.what));
        ScanList list;
        ScanFolder(root, list);
        ASSERT_EQ(Texts(list), (std::vector<std::string>{root + "/" + c.folderText + "/ " + c.nameText}));
        // The path has to be built from the bytes on disk, whatever the text of the entry became.
        EXPECT_EQ(FsPath(list.At(0)), root + "/" + c.folder + "/" + c.name);
        // For the name stored as Shift-JIS the way back from the text gives other bytes than the
        // disk has, so a file opened through its text would not be found. That is why entries keep
        // the stored name.
        EXPECT_EQ(sjis::ToFileName(c.nameText) == c.name, c.convertsBack);

        const pages::TShortcutEntry entry = pages::DecodeEntry(list.At(0));
        EXPECT_EQ(entry.strTITLE, c.title);
        EXPECT_EQ(entry.folder.levels, (std::vector<AnsiString>{c.folderText}));
        EXPECT_EQ(entry.strURL, std::string("http://") + c.what);

        // A root given in such bytes: the entries' texts begin with its text.
        const std::string folderRoot = root + "/" + c.folder;
        // Only the last part of this root needs converting, so the expected text joins the plain
        // root with the folder's converted name.
        const AnsiString rootText = root + "/" + c.folderText;
        ScanList below;
        EXPECT_EQ(ScanFolder(folderRoot, below), errors::Error{});
        ASSERT_EQ(Texts(below), (std::vector<std::string>{rootText + "/ " + c.nameText}));
        EXPECT_EQ(FsPath(below.At(0)), folderRoot + "/" + c.name);
        const pages::TShortcutEntry top = pages::DecodeEntry(below.At(0));
        EXPECT_EQ(top.strTITLE, c.title);
        // The folder is the root itself now, so no level lies between it and the file; the walk
        // from above gave one level for the same file.
        EXPECT_EQ(top.nDEPTH, 0);
        EXPECT_EQ(top.strURL, std::string("http://") + c.what);
    }
}

TEST_F(ScanFolderTest, FolderAlreadyOnTheWayDownIsNotEnteredAgain)
{
    const std::string fav = dir.makeDir("fav");
    dir.writeFile("fav/a.url", Shortcut("http://a/"));
    dir.writeFile("fav/Sub/b.url", Shortcut("http://b/"));
    // "up" leads from Sub back to fav, "self" to Sub and "loop" to fav. All three folders are
    // already on the way down, so entering them would never end.
    ASSERT_EQ(::symlink("..", (dir / "fav/Sub/up").c_str()), 0);
    ASSERT_EQ(::symlink(".", (dir / "fav/Sub/self").c_str()), 0);
    ASSERT_EQ(::symlink(fav.c_str(), (dir / "fav/loop").c_str()), 0);
    // A link to a folder elsewhere is walked like a folder.
    const std::string elsewhere = dir.makeDir("elsewhere");
    dir.writeFile("elsewhere/c.url", Shortcut("http://c/"));
    ASSERT_EQ(::symlink(elsewhere.c_str(), (dir / "fav/Sub/Other").c_str()), 0);
    // c.url stands under the name of the link, Sub/Other, and not under the folder it is stored
    // in.
    EXPECT_EQ(Scan(fav), (std::vector<std::string>{fav + "/ a.url", fav + "/Sub/ b.url",
                                                   fav + "/Sub/Other/ c.url"}));
}

// Real folders are walked under their own names; a link to a folder is
// walked like a folder the first time a link reaches it, the links of a
// folder taken in the order of their names; later links and loops are left
// out. So the entries never depend on the order the listing gives: two trees
// made in opposite orders give the same.
TEST_F(ScanFolderTest, LinksToFoldersAreWalkedLikeFoldersOnceEach)
{
    const std::string outside = dir.makeDir("outside");
    dir.writeFile("outside/b.url", Shortcut("http://b/"));
    struct Made {
        const char* name;
        const char* target; // null: a folder with a shortcut
    };
    const Made made[] = {
        {"Fruits", nullptr},     // a real folder
        {"Alias", "Fruits"},     // a link to a sibling folder
        {"Zlink", "Fruits"},     // a second link to it
        {"Outside", nullptr},    // a link to a folder outside the tree (target set below)
        {"Fruits/Back", ".."},   // a loop back to the root
    };
    std::vector<std::string> scans[2];
    for (int order = 0; order < 2; ++order) {
        const std::string tree = dir.makeDir("tree" + std::to_string(order));
        for (std::size_t i = 0; i < std::size(made); ++i) {
            // The second tree is made from the end of the table to its start: i = 0 takes made[4]
            // and i = 4 takes made[0].
            const Made& m = made[order == 0 ? i : std::size(made) - 1 - i];
            const std::string path = tree + "/" + m.name;
            // In the reversed order Fruits/Back comes first, and the link cannot be made before
            // its parent Fruits exists.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            if (std::string(m.name) == "Outside")
                ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0);
            else if (m.target)
                ASSERT_EQ(::symlink(m.target, path.c_str()), 0) << path;
            else
                dir.writeFile("tree" + std::to_string(order) + "/" + m.name + "/a.url", Shortcut("http://a/"));
        }
        // AsAdded shows the order of the walk itself; sorting the list could hide a difference
        // between the two trees.
        ScanList list(ScanList::Order::AsAdded);
        EXPECT_FALSE(ScanFolder(tree, list));
        // Cuts off the tree's own path, since "tree0" and "tree1" would make equal entries differ.
        for (const std::string& text : Texts(list))
            scans[order].push_back(text.substr(tree.size()));
    }
    // The shortcut in Fruits comes twice: under the folder's real name and through Alias, the
    // first link to it by name. Zlink reaches the same folder later and Back leads to the root, so
    // neither adds an entry.
    EXPECT_EQ(scans[0], (std::vector<std::string>{"/Alias/ a.url", "/Fruits/ a.url", "/Outside/ b.url"}));
    EXPECT_EQ(scans[1], scans[0]);
}

TEST_F(ScanFolderTest, FolderThatCannotBeListedAddsNothingAndTheWalkGoesOn)
{
    dir.writeFile("a.url", Shortcut("http://a/"));
    dir.writeFile("b/c.url", Shortcut("http://c/"));
    const std::string gone = dir / "gone";
    ASSERT_EQ(::symlink("/nonexistent/zelk", gone.c_str()), 0);
    ScopedAttributes attributes;
    attributes.Set(gone, fileattr::kDirectory); // a folder when asked, gone when listed
    EXPECT_EQ(Scan(root), (std::vector<std::string>{root + "/ a.url", root + "/b/ c.url"}));
    // A root that does not exist counts as a folder that is not there, and gives an empty list.
    EXPECT_TRUE(Scan(dir / "nonexistent").empty());
}

TEST_F(ScanFolderTest, FifoIsListedButNeverOpened)
{
    ::alarm(30); // a scan or decoding that blocks on the FIFO ends the test run
    const std::string pipe = dir / "pipe.url";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // A link to the FIFO is a second way to open it, so looking at the kind of the link itself
    // would not be enough.
    ASSERT_EQ(::symlink("pipe.url", (dir / "link.url").c_str()), 0);
    const std::string file = dir.writeFile("a.url", Shortcut("http://a/"));
    // inotify reports what happens after a watch is set, so both come before the scan. The watch
    // is on the FIFO itself, not on one of its names, so an open through link.url would count as
    // well.
    FileEvents pipeOpens(pipe, IN_OPEN), fileOpens(file, IN_OPEN);

    ScanList list;
    ScanFolder(root, list);
    ASSERT_EQ(Texts(list), (std::vector<std::string>{root + "/ a.url", root + "/ link.url",
                                                     root + "/ pipe.url"}));
    std::vector<std::string> urls;
    for (std::size_t i = 0; i < list.Count(); ++i)
        urls.push_back(pages::DecodeEntry(list.At(i)).strURL);
    EXPECT_EQ(urls, (std::vector<std::string>{"http://a/", "", ""}));
    EXPECT_EQ(pipeOpens.Count(), 0);
    // Shows that the watching works and that a.url was read; without this, the zero for the pipe
    // would prove little.
    EXPECT_GT(fileOpens.Count(), 0);
    ::alarm(0);
}

// The scan lists names and reads attributes; each shortcut is opened only
// when its entry is decoded.
TEST_F(ScanFolderTest, ScanOpensNoFileAndDecodingReadsEachShortcut)
{
    const std::string file = dir.writeFile("Tools/a.url", Shortcut("http://a/"));
    dir.writeFile("Tools/memo.txt", "memo");
    ScanList list;
    {
        // Kept in a scope of its own, so that this watch ends with the scan and the one below
        // counts the opens of decoding alone.
        FileEvents opens(file, IN_OPEN);
        ScanFolder(root, list);
        EXPECT_EQ(opens.Count(), 0);
    }
    ASSERT_EQ(list.Count(), 2u);
    FileEvents opens(file, IN_OPEN);
    const pages::TShortcutEntry entry = pages::DecodeEntry(list.At(0));
    EXPECT_EQ(entry.strURL, "http://a/");
    EXPECT_EQ(entry.fsPath, file);
    EXPECT_GT(opens.Count(), 0);
    // memo.txt is listed like a shortcut but has no URL line, so its address is empty.
    EXPECT_EQ(pages::DecodeEntry(list.At(1)).strURL, "");
}

TEST_F(ScanFolderTest, HiddenFileIsLeftOutAndUnreadableFileListed)
{
    const std::string hidden = dir.writeFile("hidden.url", Shortcut("http://h/"));
    const std::string locked = dir.writeFile("locked.url", Shortcut("http://l/"));
    ScopedAttributes attributes;
    attributes.Set(hidden, fileattr::kHidden);
    // Mode 0 forbids reading the file's content, while its name is still found by listing the
    // folder.
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    ScanList list;
    ScanFolder(root, list);
    ASSERT_EQ(Texts(list), (std::vector<std::string>{root + "/ locked.url"}));
    const pages::TShortcutEntry entry = pages::DecodeEntry(list.At(0));
    // Unreadable for a user; the superuser reads it anyway.
    EXPECT_EQ(entry.strURL, ::geteuid() == 0 ? "http://l/" : "");
    ::chmod(locked.c_str(), 0644);
}

// Links that fan out (two to the next folder, thirty levels deep) would
// give 2^30 paths; each folder is walked once, under the first name met.
TEST_F(ScanFolderTest, EachFolderIsWalkedOnceHoweverManyLinksLeadToIt)
{
    const std::string folders = dir.makeDir("folders");
    // F0 to F30 make 30 steps down. A path through all of them crosses 30 links, which stays below
    // the 40 that Linux follows in resolving one path.
    const int kLevels = 31;
    for (int level = 0; level < kLevels; ++level) {
        const std::string name = "folders/F" + std::to_string(level);
        dir.writeFile(name + "/x.url", Shortcut("http://x/"));
        if (level + 1 < kLevels) {
            const std::string next = folders + "/F" + std::to_string(level + 1);
            // The next folder does not exist yet at this point; a symbolic link can be made before
            // its target.
            ASSERT_EQ(::symlink(next.c_str(), (dir / name + "/a").c_str()), 0);
            ASSERT_EQ(::symlink(next.c_str(), (dir / name + "/b").c_str()), 0);
        }
    }
    ScanList list;
    EXPECT_FALSE(ScanFolder(folders + "/F0", list));
    // One x.url for each of the 31 folders: a folder walked twice would add to the count, and one
    // missed would lower it.
    ASSERT_EQ(list.Count(), static_cast<std::size_t>(kLevels));
    std::set<std::string> paths;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const std::string text = Texts(list)[i];
        // "/ x.url" is seven characters long.
        EXPECT_EQ(text.substr(text.size() - 7), "/ x.url");
        paths.insert(FsPath(list.At(i)));
    }
    EXPECT_EQ(paths.size(), static_cast<std::size_t>(kLevels));
}

// A folder that cannot be listed for want of descriptors (or of memory, or
// through an I/O error) is no folder that is simply not there: the walk
// stops and says which folder and why. A walk holds one listing open at a
// time, so one spare descriptor walks a tree of any depth.
TEST_F(ScanFolderTest, FolderThatCannotBeListedForAnotherReasonStopsTheWalk)
{
    dir.writeFile("a.url", Shortcut("http://a/"));
    dir.writeFile("Sub/Deeper/b.url", Shortcut("http://b/"));
    // A first walk makes what a walk makes once (and what a sanitizer's
    // run time reads once), so that the spare descriptors are the walk's.
    ASSERT_EQ(Scan(root).size(), 2u);
    {
        // Sub/Deeper lies two folders below the root, so a walk that kept the listing of a parent
        // open while going down would fail with this limit.
        testing_support::DescriptorLimit one(1);
        ASSERT_TRUE(one.set());
        ScanList list;
        const errors::Error error = ScanFolder(root, list);
        // Lifted right after the walk, so that the limit bears on nothing but the walk.
        one.Lift();
        EXPECT_FALSE(error);
        EXPECT_EQ(list.Count(), 2u);
    }
    testing_support::DescriptorLimit none(0);
    ASSERT_TRUE(none.set());
    ScanList list;
    const errors::Error error = ScanFolder(root, list);
    none.Lift();
    // EMFILE is the system's error when a process has no descriptor left. The root is the first
    // folder to be listed, so it is the one named.
    EXPECT_EQ(error, errors::Fail(errors::Kind::ReadFailed, EMFILE, root));
}

TEST_F(ScanFolderTest, AStopRequestEndsTheWalkWithTheEntriesSoFar)
{
    for (const char* name : {"a.url", "b.url", "Sub/c.url", "Sub/d.url"})
        dir.writeFile(name, Shortcut("http://x/"));
    int asked = 0;
    ScanList list(ScanList::Order::AsAdded);
    // Answers no three times and yes from the fourth question on.
    const errors::Error error = ScanFolder(root, list, [&asked] { return ++asked > 3; });
    EXPECT_EQ(error, errors::Fail(errors::Kind::Stopped));
    // How many entries there are depends on where the walk asks, so the test wants no more than
    // that one of the four files is missing.
    EXPECT_LT(list.Count(), 4u);
    // The list can be used again because ScanFolder empties it first. A callback that keeps saying
    // no lets the walk end without an error.
    EXPECT_FALSE(ScanFolder(root, list, [] { return false; }));
}

TEST_F(ScanFolderTest, TwentyFiveFolderLevelsAreKeptWhole)
{
    // The three values grow together: the path to make on disk, the text the entry should have,
    // and the level names that decoding should give.
    std::string relative;
    std::string text = root;
    std::vector<AnsiString> levels;
    for (int level = 1; level <= 25; ++level) {
        char name[8];
        std::snprintf(name, sizeof name, "L%02d", level);
        relative += std::string(name) + "/";
        text += "/" + std::string(name);
        levels.emplace_back(name);
    }
    dir.writeFile(relative + "deep.url", Shortcut("http://deep/"));
    ScanList list;
    ScanFolder(root, list);
    ASSERT_EQ(Texts(list), (std::vector<std::string>{text + "/ deep.url"}));

    const pages::TShortcutEntry entry = pages::DecodeEntry(list.At(0));
    EXPECT_EQ(entry.nDEPTH, 25);
    EXPECT_EQ(entry.folder.levels, levels);
    EXPECT_EQ(entry.strURL, "http://deep/");
    // Three characters and a space for each name make the first twelve "L01 L02 L03 "; what the
    // heading does with the deeper levels is not looked at here.
    EXPECT_EQ(pages::HeadingName(entry.folder).substr(0, 12), "L01 L02 L03 ");
}

// The list grows until memory runs out: the scan stops with ListFull, throws
// nothing and keeps every entry that it added before.
TEST(ScanFolderDeathTest, MemoryRunningOutStopsTheScanAndKeepsTheEntriesSoFar)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#endif
    // In this style gtest starts the test program anew for the child, which runs this test from
    // its beginning; the directory and the names below are therefore made there as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string root = dir.path();
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) {
        // Long names make each link take a good deal of memory. With a two-digit number the name
        // has 16 + 2 + 150 + 4 = 172 bytes, below the 255 that Linux file systems commonly allow.
        const std::string name = "shortcut number " + std::to_string(i) + std::string(150, 'x') + ".url";
        dir.writeFile(name, Shortcut("http://x/"));
        names.insert(name);
    }
    // The child may grow by 16 MiB: the first field of statm is its present size in pages, which
    // is multiplied by the page size before the rest is added. The limit is raised again before
    // the check and the message, as both may need memory. Exit code 0 needs the ListFull error and
    // links whose names are all among the files made.
    EXPECT_EXIT(
        {
            // Every scan into a tree of its own, all kept, until memory runs out.
            std::deque<linktree::Folder> trees;
            long pages = 0;
            std::ifstream("/proc/self/statm") >> pages;
            struct rlimit limit {};
            ::getrlimit(RLIMIT_AS, &limit);
            const rlim_t unlimited = limit.rlim_cur;
            limit.rlim_cur = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (16 << 20);
            ::setrlimit(RLIMIT_AS, &limit);
            errors::Error error;
            std::size_t scans = 0;
            for (; !error && scans < 100000; ++scans) {
                // A deque leaves its elements in place as it grows, and no tree is given up, so
                // the memory in use rises with each scan until one fails.
                trees.emplace_back();
                error = favorites::ScanFolder(root, trees.back());
                // A scan that reports success must have every file. If links are missing without
                // an error, the loop ends with no error set, and the comparison with ListFull
                // turns that into exit code 1.
                if (!error && trees.back().LinkCount() != names.size())
                    break;
            }
            limit.rlim_cur = unlimited;
            ::setrlimit(RLIMIT_AS, &limit);
            // The links of the scan that ran out are those it had added.
            bool kept = trees.back().LinkCount() <= names.size();
            for (const linktree::Link& link : trees.back().links())
                kept = kept && names.count(link.fileName) == 1;
            std::fprintf(stderr, "scans %zu links %zu failure %s kept %d\n", scans, trees.back().LinkCount(),
                         errors::KindName(error.kind), kept);
            std::exit(error == errors::Fail(errors::Kind::ListFull) && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
