// zelk-convert itself, run on real trees.
#include "platform/ShiftJis.h"
#include "support/ConvertRunner.h"
#include "support/Unprivileged.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::EntryCount;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::TempDir;

using Outcome = testing_support::ConvertOutcome;

// Runs zelk-convert with `args` in the C.UTF-8 locale unless `env` says otherwise.
Outcome Convert(const std::vector<std::string>& args, std::vector<std::string> env = {})
{
    // The braces fill a ConvertSetup by position: the environment, then no step in the child, then
    // an empty last field.
    return testing_support::RunConvert(args, {std::move(env), {}, {}});
}

using Tree = testing_support::ConvertTree;

TEST(ZelkConvert, WorkedExampleInEveryLayout)
{
    for (const char* layout : {"0", "1", "2"}) {
        Tree t;
        testing_support::WriteWorkedExampleTree(t.fav);
        const Outcome o = Convert(t.Args({"--layout", layout}));
        // ASSERT, because after a failed run the page comparisons below would only add noise to
        // the error text shown here.
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err, "変換が終了しました。\n");
        // The list page is the same in every layout; the layouts differ in the pages that
        // accompany it.
        EXPECT_EQ(ReadFile(t.out + "/link.html"), testing_support::ExpectedListPage()) << layout;
        if (layout[0] == '0') {
            EXPECT_EQ(EntryCount(t.out), 1u);
            EXPECT_EQ(o.out, t.out + "/link.html\n");
        } else {
            // Every page written, by its full path, in the order written.
            EXPECT_EQ(o.out, t.out + "/link.html\n" + t.out + "/linkidx.html\n" + t.out + "/frame.html\n");
            // Turns the digit into its number: '2' - '0' is 2.
            const int n = layout[0] - '0';
            EXPECT_EQ(ReadFile(t.out + "/linkidx.html"), testing_support::ExpectedIndexPage(n));
            EXPECT_EQ(ReadFile(t.out + "/frame.html"), testing_support::ExpectedFramePage(n));
        }
    }
}

TEST(ZelkConvert, TellsTheFullPathsWrittenAndWhereTheOutputFolderCameFrom)
{
    Tree t;
    testing_support::WriteWorkedExampleTree(t.fav);
    // SAVEDIR is relative, so it is the current folder of the run that decides where the pages go.
    const std::string ini = t.dir.writeFile("given.ini", "[ITEMS]\r\nSAVEDIR=out\r\n");
    // Run in the child, so that "out" resolves to `t.out` without moving the test process. Exit
    // code 98 marks a failed chdir.
    const auto inDir = [&] {
        if (::chdir(t.dir.path().c_str()) != 0)
            ::_exit(98);
    };
    // A relative output folder from the settings file: the paths are full,
    // and the completion line names the settings file it came from.
    Outcome o = testing_support::RunConvert({"--settings", ini, "--favorites", t.fav, "--export-bookmarks",
                                             "b.html", "--out", "out"},
                                            {{}, inDir, {}});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The / of TempDir binds tighter than +, so the path of b.html is built before the strings are
    // joined. The page is listed before the export.
    EXPECT_EQ(o.out, t.out + "/link.html\n" + t.dir / "b.html" + "\n");
    // --out has the same value as SAVEDIR here, yet the settings file must not be named, because
    // the folder came from the command line.
    EXPECT_EQ(o.err.find(ini), std::string::npos) << o.err;
    o = testing_support::RunConvert({"--settings", ini, "--favorites", t.fav},
                                    {{}, inDir, {}});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out, t.out + "/link.html\n");
    // The folder appears as the settings file writes it, "out", while the output above gives the
    // full path.
    EXPECT_EQ(o.err, "変換が終了しました。 保存先フォルダ out は設定ファイル " + ini
                         + " の値です (--out で変えられます)。\n");
    // With LC_ALL=C the wording is in another language, so only the folder and the settings file
    // are looked for.
    o = testing_support::RunConvert({"--settings", ini, "--favorites", t.fav}, {{"LC_ALL=C"}, inDir, {}});
    EXPECT_NE(o.err.find("out"), std::string::npos);
    EXPECT_NE(o.err.find(ini), std::string::npos);
    // No settings file, no --out: the default, made when first used.
    o = testing_support::RunConvert({"--favorites", t.fav, "--settings", t.dir.writeFile("empty.ini", "")},
                                    {{"HOME=" + t.dir.makeDir("home")}, {}, {}});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // Only the home folder itself was made, so the run has to create both Documents and zelk.
    EXPECT_EQ(o.out, t.dir / "home/Documents/zelk/link.html\n");
    EXPECT_EQ(o.err, "変換が終了しました。 保存先フォルダ " + t.dir / "home/Documents/zelk"
                         + " は初期値です (--out か設定ファイルで変えられます)。\n");
    // --quiet: nothing at all.
    o = testing_support::RunConvert({"--settings", ini, "--favorites", t.fav, "--quiet"},
                                    {{}, inDir, {}});
    // Joined, so that one comparison shows both streams to be empty.
    EXPECT_EQ(o.out + o.err, "");
}

TEST(ZelkConvert, ReadsTheSettingsFileOptionsOverrideItAndItIsNeverWritten)
{
    Tree t;
    t.dir.writeFile("fav/Tools/a.url", testing_support::ShortcutFile("a.html"));
    // Kept in a variable so that the file can be compared byte for byte after the runs. That
    // comparison holds even for root, whom the read-only mode would not stop.
    const std::string ini = sjis::FromUtf8("[ITEMS]\r\nFAVORITEDIR=" + t.fav + "\r\nFORMAT=2\r\nSAVEDIR="
                                           + t.out + "\r\nLINKFILE=list.html\r\nLINKIDXFILE=idx.html\r\n"
                                           "FRAME=top.html\r\nMFORMAT=<H2>[@]</H2>\r\n");
    t.dir.writeFile("zelk.ini", ini);
    ::chmod(t.ini.c_str(), 0444);

    Outcome o = Convert({"--settings", t.ini});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(EntryCount(t.out), 3u);
    // The [@] in MFORMAT is replaced, brackets included, by the anchor with the folder's name:
    // <H2>[@]</H2> gives <H2><A NAME="Tools">Tools</A></H2>.
    EXPECT_NE(ReadFile(t.out + "/list.html").find("<BR><H2><A NAME=\"Tools\">Tools</A></H2><BR>\r\n"),
              std::string::npos);
    EXPECT_NE(ReadFile(t.out + "/top.html").find("ROWS"), std::string::npos);
    // The name set by LINKFILE has to reach the links inside the index page too, not just the file
    // on disk.
    EXPECT_NE(ReadFile(t.out + "/idx.html").find("list.html#Tools"), std::string::npos);

    const std::string other = t.dir.makeDir("other");
    // Replaces three settings at once, SAVEDIR, FORMAT and LINKFILE, and uses both ways of giving
    // a value, as the next argument and after an equals sign.
    o = Convert({"--settings", t.ini, "--out", other, "--layout", "0", "--list-file=one.html"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // A single file, because layout 0 has replaced the FORMAT=2 that gave three pages above.
    EXPECT_EQ(EntryCount(other), 1u);
    EXPECT_TRUE(FileExists(other + "/one.html"));
    EXPECT_EQ(ReadFile(t.ini), ini);
}

TEST(ZelkConvert, NamesTypedWithBlanksAreTrimmedInThePathOnly)
{
    Tree t;
    t.dir.writeFile("fav/Tools/a.url", testing_support::ShortcutFile("a.html"));
    const Outcome o = Convert(t.Args({"--layout", "1", "--list-file", " my list.html ",
                                      "--index-file", "索引.html", "--frame-file", "frame.html"}));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(FileExists(t.out + "/my list.html"));
    EXPECT_TRUE(FileExists(t.out + "/索引.html"));
    // The link keeps the blanks as typed, although the file on disk is "my list.html". The file
    // name 索引.html is UTF-8, while inside the frame page, checked next, the same name is
    // Shift_JIS.
    EXPECT_NE(ReadFile(t.out + "/索引.html").find("HREF=\" my list.html #Tools\""), std::string::npos);
    EXPECT_NE(ReadFile(t.out + "/frame.html").find(sjis::FromUtf8("SRC=\"索引.html\"")),
              std::string::npos);
}

TEST(ZelkConvert, NoLinkWritesNothing)
{
    Tree t;
    // Keeps the folder from being empty, so this covers files that are not shortcuts.
    t.dir.writeFile("fav/memo.txt", "no shortcut");
    // An earlier page has to survive, so the program may not open its output before it knows that
    // there is a link to write.
    t.dir.writeFile("out/link.html", "old");
    const Outcome o = Convert(t.Args({"--layout", "1"}));
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "zelk-convert: お気に入りが見つかりません。\n\nHTMLﾌｧｲﾙは作成されませんでした。\n");
    EXPECT_EQ(ReadFile(t.out + "/link.html"), "old");
    // The old page is the only file, so no index or frame page was left behind.
    EXPECT_EQ(EntryCount(t.out), 1u);
}

TEST(ZelkConvert, FoldersThatAreNotFolders)
{
    Tree t;
    const std::string file = t.dir.writeFile("file", "");
    struct Case {
        std::string favorites;
        std::string out;
        std::string message;
    };
    // For the favorites a missing path and a plain file; for the output folder those two and an
    // empty name. In each row the other folder is valid, so only one message can apply.
    const Case cases[] = {
        {t.dir / "missing", t.out, "お気に入りが格納されているﾌｫﾙﾀﾞが不正です。"},
        {file, t.out, "お気に入りが格納されているﾌｫﾙﾀﾞが不正です。"},
        {t.fav, t.dir / "missing", "保存先ﾌｫﾙﾀﾞが不正です。"},
        {t.fav, file, "保存先ﾌｫﾙﾀﾞが不正です。"},
        {t.fav, "", "保存先ﾌｫﾙﾀﾞが不正です。"},
    };
    for (const Case& c : cases) {
        const Outcome o = Convert({"--settings", t.ini, "--favorites", c.favorites, "--out", c.out});
        EXPECT_EQ(o.exitCode, 2) << c.favorites << " " << c.out;
        // The folder that is wrong is named before what is wrong with it.
        const std::string named = c.message.find("保存先") == 0 ? c.out : c.favorites;
        // The folder at fault is told from the start of the expected message. An empty name leaves
        // out its prefix as well: with --out "" the message follows "zelk-convert: " directly,
        // with no stray colon.
        EXPECT_EQ(o.err, "zelk-convert: " + (named.empty() ? "" : named + ": ") + c.message + "\n");
    }
}

TEST(ZelkConvert, ReadOnlyListPageIsACreationFailureAndNothingIsWritten)
{
    Tree t;
    testing_support::WriteWorkedExampleTree(t.fav);
    const std::string page = t.dir.writeFile("out/link.html", "old");
    ::chmod(page.c_str(), 0444);
    // Layout 2 would write three pages. The list page comes first, so its failure has to stop the
    // run before the other two appear.
    const Outcome o = Convert(t.Args({"--layout", "2"}));
    EXPECT_EQ(o.exitCode, 3);
    EXPECT_EQ(o.err, "zelk-convert: " + page + ": Permission denied\n");
    EXPECT_EQ(ReadFile(page), "old");
    EXPECT_EQ(EntryCount(t.out), 1u);
}

// A settings file named on the command line that cannot be read would give
// the defaults, and the pages would go to the home folder: it is refused.
TEST(ZelkConvert, ANamedSettingsFileThatCannotBeReadIsRefused)
{
    Tree t;
    // The runs below are made as another user, who must be able to pass through the temporary
    // folder to reach the files in it.
    ASSERT_EQ(::chmod(t.dir.path().c_str(), 0755), 0);
    testing_support::WriteWorkedExampleTree(t.fav);
    // Stands in as HOME, where pages would land if the program fell back to its defaults; it has
    // to stay empty in every case.
    const std::string home = t.dir.makeDir("home");
    const std::string unreadable = t.dir.writeFile("unr.ini", "[ITEMS]\r\n");
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    const std::string fifo = t.dir / "fifo.ini";
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero below never ends. Both
    // have to be refused for what they are, or the run could hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string folder = t.dir.makeDir("folder.ini");
    const std::string notRegular = ": 通常のファイルではありません\n";
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {unreadable, ": Permission denied\n"},
        {fifo, notRegular},
        {"/dev/zero", notRegular},
        {folder, notRegular},
    };
    // As another user, for whom the file is not readable even when the tests run as root.
    testing_support::ConvertSetup asNobody{{"HOME=" + home}, [] {
        // Runs in the child before the program. Exit code 125 keeps a failed change of user apart
        // from the 2 expected for a refused file.
        if (!testing_support::DropToNobody())
            ::_exit(125);
    }, {}};
    for (const auto& c : cases) {
        const Outcome o = testing_support::RunConvert({"--settings", c.file, "--favorites", t.fav, "--quiet"}, asNobody);
        EXPECT_EQ(o.exitCode, 2) << c.file << o.err;
        EXPECT_EQ(o.err, "zelk-convert: 設定ファイルを読み込めません: " + c.file + c.reason);
        EXPECT_EQ(EntryCount(home), 0u) << c.file;
    }
    // A readable one gives the pages where it says.
    ASSERT_EQ(::chmod(t.out.c_str(), 0777), 0);
    // Read as the same user as the refused files, which shows that it was not the change of user
    // that made those runs fail.
    const std::string ini = t.dir.writeFile("ok.ini", "[ITEMS]\r\nSAVEDIR=" + t.out + "\r\n");
    const Outcome o = testing_support::RunConvert({"--settings", ini, "--favorites", t.fav, "--quiet"}, asNobody);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(ReadFile(t.out + "/link.html"), testing_support::ExpectedListPage());
    EXPECT_EQ(EntryCount(home), 0u);
}

TEST(ZelkConvert, UsageErrors)
{
    Tree t;
    // Covers an unknown option, a stray argument, a missing value, and values out of range or
    // empty. "01" would pass as 1 if it were read as a number. A settings file that does not exist
    // counts as a usage error, 64, unlike one that exists but cannot be read, which gives 2.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"extra"},
        {"--out"},
        {"--layout", "3"},
        {"--layout", "01"},
        {"--layout="},
        {"--quiet=yes"},
        {"--settings", t.dir / "missing.ini"},
    };
    for (const std::vector<std::string>& args : cases) {
        const Outcome o = Convert(args);
        // 64 is EX_USAGE in sysexits.h.
        EXPECT_EQ(o.exitCode, 64) << args.front();
        EXPECT_EQ(o.err.rfind("zelk-convert: ", 0), 0u) << o.err;
        EXPECT_EQ(EntryCount(t.out), 0u);
    }
}

TEST(ZelkConvert, HelpAndVersion)
{
    Outcome o = Convert({"--help"});
    EXPECT_EQ(o.exitCode, 0);
    // Looked for in the standard output, since help that was asked for is a result and not an
    // error.
    for (const char* option : {"--settings", "--favorites", "--out", "--layout", "--list-file",
                               "--index-file", "--frame-file", "--open", "--quiet", "--version"})
        EXPECT_NE(o.out.find(option), std::string::npos) << option;
    o = Convert({"--version"});
    EXPECT_EQ(o.exitCode, 0);
    // ZELK_VERSION is a string literal that the compiler joins with its neighbours, so the program
    // must report the version these tests were built with.
    EXPECT_EQ(o.out, "zelk-convert " ZELK_VERSION "\n");
}

TEST(ZelkConvert, QuietAndNoTerminalMeanNoProgressOutput)
{
    Tree t;
    testing_support::WriteWorkedExampleTree(t.fav);
    Outcome o = Convert(t.Args({"--quiet"}));
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.err, "");
    // Not a terminal: the completion line only, no bar drawn with carriage returns.
    o = Convert(t.Args());
    EXPECT_EQ(o.err.find('\r'), std::string::npos);
    // An escape character would begin a terminal control sequence, another way of drawing
    // progress.
    EXPECT_EQ(o.err.find('\x1b'), std::string::npos);
}

TEST(ZelkConvert, MessagesInTheCLocaleAreEnglishAndJapaneseThereIsUtf8)
{
    Tree t;
    // The tree holds no shortcuts, so the run ends with the message for no favorites, a fixed text
    // to compare in each language.
    Outcome o = Convert(t.Args(), {"LC_ALL=C"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "zelk-convert: No favorites were found.\n\nNo HTML files were written.\n");
    // ZELK_LANG has to win over LC_ALL, and the text must stay UTF-8 although the C locale does
    // not promise that encoding.
    o = Convert(t.Args(), {"LC_ALL=C", "ZELK_LANG=ja"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("お気に入りが見つかりません。"), std::string::npos);
}

TEST(ZelkConvert, OpenHandsTheResultPageToTheBrowserAsOneArgument)
{
    for (const char* layout : {"0", "1"}) {
        Tree t;
        testing_support::WriteWorkedExampleTree(t.fav);
        // The blank in the name would split the page's address into two arguments if it were
        // passed on unquoted.
        const std::string out = t.dir.makeDir("my pages");
        const std::string record = t.dir / "opened";
        const std::string bin = t.dir.makeDir("bin");
        // Records the number of arguments and the first one. The record is written under another
        // name and then moved, so the loop below cannot read it half written.
        t.dir.writeFile("bin/xdg-open",
                        "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + ".tmp' && mv '"
                            + record + ".tmp' '" + record + "'\n");
        ::chmod((bin + "/xdg-open").c_str(), 0755);
        // A desktop of its own with no application for pages, so that the
        // page goes to xdg-open, as the file's URI.
        const std::string desktop = t.dir.makeDir("desktop");
        // The folder with the fake xdg-open comes first in PATH, so it is found before a real one;
        // the rest of PATH stays because the script needs mv.
        const Outcome o = Convert({"--settings", t.ini, "--favorites", t.fav, "--out", out,
                                   "--layout", layout, "--open"},
                                  {"PATH=" + bin + ":" + std::getenv("PATH"),
                                   "XDG_DATA_HOME=" + desktop, "XDG_DATA_DIRS=" + desktop,
                                   "XDG_CONFIG_HOME=" + desktop, "XDG_CONFIG_DIRS=" + desktop});
        ASSERT_EQ(o.exitCode, 0) << o.err;
        // The program may end before the script has run, so the test polls: 600 times 50 ms is 30
        // seconds.
        for (int i = 0; i < 600 && !FileExists(record); ++i) // at most half a minute
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string folderUri = "file://" + t.dir.path() + "/my%20pages";
        EXPECT_EQ(ReadFile(record),
                  "1|" + folderUri + (layout[0] == '0' ? "/link.html" : "/frame.html"));
    }
}

TEST(ZelkConvert, OpenTellsWhenNoBrowserCanBeStarted)
{
    Tree t;
    testing_support::WriteWorkedExampleTree(t.fav);
    const std::string out = t.dir.makeDir("out");
    const std::string desktop = t.dir.makeDir("desktop");
    // Neither an application for pages nor xdg-open: the pages stay written,
    // the reason is told.
    const Outcome o = Convert({"--settings", t.ini, "--favorites", t.fav, "--out", out, "--open"},
                              {"PATH=" + t.dir.makeDir("bin"), "XDG_DATA_HOME=" + desktop,
                               "XDG_DATA_DIRS=" + desktop, "XDG_CONFIG_HOME=" + desktop,
                               "XDG_CONFIG_DIRS=" + desktop});
    // Opening the page comes after the real work, so its failure leaves the exit code at 0 and is
    // only reported.
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(FileExists(out + "/link.html"));
    EXPECT_NE(o.err.find("xdg-open"), std::string::npos) << o.err;
}

TEST(ZelkConvert, HelpPageLiesBesideTheBuiltExecutable)
{
    const std::string page =
        std::filesystem::path(ZELK_CONVERT_PATH).parent_path().string() + "/zelkman.html";
    const std::string text = ReadFile(page);
    // Stops here when the page is missing, since an empty text would give the encoding check
    // nothing to judge.
    ASSERT_FALSE(text.empty());
    // The help page is UTF-8, unlike the Shift_JIS pages the program writes, and the charset it
    // declares has to match.
    EXPECT_TRUE(sjis::IsValidUtf8(text));
    EXPECT_NE(text.find("<meta charset=\"UTF-8\">"), std::string::npos);
    EXPECT_NE(text.find("zelk-convert"), std::string::npos);
}

} // namespace

namespace {

// A folder or shortcut that may not be read is passed over, as Windows
// passes it over, and the run succeeds; zelk-convert says how many and the
// first of them.
TEST(ZelkConvert, WhatMayNotBeReadIsPassedOverAndTold)
{
    testing_support::ConvertTree t;
    t.dir.writeFile("fav/a.url", "[InternetShortcut]\r\nURL=http://a/\r\n");
    // Its own mode stays as it is: it is out of reach only because its folder is locked below.
    const std::string locked = t.dir.writeFile("fav/Locked/b.url", "[InternetShortcut]\r\nURL=http://b/\r\n");
    const std::string secret = t.dir.writeFile("fav/secret.url", "[InternetShortcut]\r\nURL=http://s/\r\n");
    ASSERT_EQ(::chmod((t.dir / "fav/Locked").c_str(), 0000), 0);
    ASSERT_EQ(::chmod(secret.c_str(), 0000), 0);
    // Opened to everyone because the run is made as another user, who has to reach the tree, read
    // the favorites and write to the output folder. The locked folder and the secret shortcut keep
    // mode 0.
    for (const std::string& path : {t.dir.path(), t.fav, t.out, t.ini})
        ::chmod(path.c_str(), 0777);
    const testing_support::ConvertSetup asNobody{{}, [] {
                                                     if (!testing_support::DropToNobody())
                                                         ::_exit(99);
                                                 },
                                                 {}};
    // --quiet is given on purpose: the warning checked below has to appear all the same.
    const Outcome o = testing_support::RunConvert(t.Args({"--quiet"}), asNobody);
    ::chmod((t.dir / "fav/Locked").c_str(), 0755);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string page = ReadFile(t.out + "/link.html");
    EXPECT_NE(page.find("http://a/"), std::string::npos);
    EXPECT_EQ(page.find("http://s/"), std::string::npos);
    // The 2 are the folder Locked and secret.url. b.url is not counted, because its folder could
    // not be opened and the program does not know of it.
    EXPECT_EQ(o.err, "zelk-convert: 警告: 読む権限がないため、2 個のフォルダまたはショートカットを飛ばしました (最初: "
                         + t.dir / "fav/Locked" + ")\n");
}

} // namespace
