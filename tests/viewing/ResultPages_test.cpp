/*
 * Tests how the path of a finished page is built from the settings, how that path is handed to the
 * browser or the editor, and where the help page is looked for. The path cases fill a settings
 * record through Edits and read the Expected result, either its value or, for a blank folder, its
 * error. The launching cases put a RecordingLauncher in place first, so that requests are kept as
 * data and can be compared. Two of the help cases add pages from the last place searched to the
 * first, so that each new file must win over the ones before it.
 */
#include "viewing/ResultPages.h"

#include "platform/OutOfMemory.h"
#include "platform/Launcher.h"
#include "platform/ShiftJis.h"
#include "support/TempDir.h"
#include "support/ShiftJisText.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using settings::SettingsRecord;
using testing_support::TempDir;
using testing_support::Sjis;

// Records what the launcher is asked to start while it lives.
class RecordingLauncher {
public:
    // The hook captures `this`, so the object must stay at its address until the destructor has
    // taken the hook out again.
    RecordingLauncher()
    {
        // SetHook hands back the hook it replaces; keeping it lets the destructor restore it for
        // the tests that follow.
        m_previous = launcher::SetHook([this](const launcher::Request& r) {
            requests.push_back(r);
            return launcher::Result{};
        });
    }
    ~RecordingLauncher() { launcher::SetHook(m_previous); }
    std::vector<launcher::Request> requests;

private:
    launcher::Hook m_previous;
};

// The page names are fixed, so a case varies only the folder and the layout. The other fields keep
// their defaults; the frame page cases count on modernPage being off, since the modern page would
// select the list page instead.
SettingsRecord Edits(const AnsiString& folder, int layout)
{
    SettingsRecord s;
    s.txtLINKDIR = folder;
    s.nFORMAT = layout;
    s.txtLINKFILE = "link.html";
    s.txtLINKIDXFILE = "linkidx.html";
    s.txtFRAME = "frame.html";
    return s;
}

TEST(BrowserPage, ListPageInLayoutZeroFramePageOtherwise)
{
    EXPECT_EQ(*viewing::BrowserPagePath(Edits("/", 0)), "/link.html");
    EXPECT_EQ(*viewing::BrowserPagePath(Edits("/", 1)), "/frame.html");
    EXPECT_EQ(*viewing::BrowserPagePath(Edits("/", 2)), "/frame.html");
    // A folder that already ends in a slash gets no second one.
    EXPECT_EQ(*viewing::BrowserPagePath(Edits("/home/u/", 0)), "/home/u/link.html");
}

TEST(BrowserPage, BlanksAreTrimmedAndASeparatorAdded)
{
    // The folder is trimmed before the separator is added: " /work " becomes "/work", then
    // "/work/".
    SettingsRecord s = Edits(" /work ", 1);
    s.txtFRAME = "  frame.html ";
    EXPECT_EQ(*viewing::BrowserPagePath(s), "/work/frame.html");
    s.nFORMAT = 0;
    // A tab counts as a blank too.
    s.txtLINKFILE = "\tlink.html ";
    EXPECT_EQ(*viewing::BrowserPagePath(s), "/work/link.html");
}

TEST(NotepadPage, EveryEditThroughTheOutputPathRule)
{
    SettingsRecord s = Edits("/out/", 1);
    // The name is passed as typed, and the layout plays no part: with layout 1 the list page below
    // is still found under its own name.
    EXPECT_EQ(*viewing::NotepadPagePath(s, " linkidx.html "), "/out/linkidx.html");
    EXPECT_EQ(*viewing::NotepadPagePath(s, s.txtLINKFILE), "/out/link.html");
    EXPECT_EQ(*viewing::NotepadPagePath(s, s.txtFRAME), "/out/frame.html");
}

TEST(ViewingPaths, FolderEndingInADoubleByteCharacterGetsASeparator)
{
    // 表 and ソ end in 0x5C; as one character each they are not a separator.
    for (const char* name : {"表", "ソ"}) {
        // In Shift-JIS 表 is the bytes 95 5C. A test of the last byte alone would take that 5C for
        // a backslash and join the page name on without a slash.
        SettingsRecord s = Edits(Sjis("/x/") + Sjis(name), 0);
        EXPECT_EQ(*viewing::BrowserPagePath(s), Sjis("/x/") + Sjis(name) + "/link.html");
        EXPECT_EQ(*viewing::NotepadPagePath(s, "a.html"), Sjis("/x/") + Sjis(name) + "/a.html");
    }
}

TEST(ViewingPaths, EmptyOutputFolderHasNoPagePath)
{
    for (const char* folder : {"", "   ", "\t \r\n"}) {
        const SettingsRecord s = Edits(folder, 1);
        // A folder made only of spaces, tabs and line breaks is empty once trimmed, so it fails in
        // the same way as "".
        EXPECT_EQ(viewing::BrowserPagePath(s).error().kind, errors::Kind::OutputFolderEmpty) << folder;
        EXPECT_EQ(viewing::NotepadPagePath(s, s.txtLINKFILE).error().kind, errors::Kind::OutputFolderEmpty);
    }
}

TEST(ViewingPaths, PathWithBlanksIsPassedWholeAsOneArgument)
{
    // The recorder must be in place before the two calls below, or they would go to the launcher's
    // own hook.
    RecordingLauncher launched;
    SettingsRecord s = Edits(Sjis("/my pages/お気に入り"), 0);
    s.txtLINKFILE = "my links.html";
    viewing::OpenInBrowser(*viewing::BrowserPagePath(s));
    viewing::OpenInNotepad(*viewing::NotepadPagePath(s, s.txtLINKFILE));
    // An ASSERT, because the lines below index both requests.
    ASSERT_EQ(launched.requests.size(), 2u);
    // The browser gets the file's URI, the editor the path as UTF-8 bytes.
    EXPECT_EQ(launched.requests[0].verb, launcher::Verb::Open);
    // Each blank becomes %20 and each UTF-8 byte of the Japanese name its own escape: お is E3 81
    // 8A, hence %E3%81%8A.
    EXPECT_EQ(launched.requests[0].target,
              "file:///my%20pages/%E3%81%8A%E6%B0%97%E3%81%AB%E5%85%A5%E3%82%8A/my%20links.html");
    EXPECT_EQ(launched.requests[1].verb, launcher::Verb::Edit);
    EXPECT_EQ(launched.requests[1].target, "/my pages/お気に入り/my links.html");
}

TEST(HelpPage, CurrentFolderFirstThenBesideTheProgramThenTheDataFolder)
{
    TempDir dir;
    const std::string current = dir.makeDir("work");
    const std::string bin = dir.makeDir("prefix/bin");
    const std::string data = dir.makeDir(std::string("prefix/") + ZELK_DATA_SUBDIR);

    // No page exists yet, so the bare file name comes back, without a folder.
    EXPECT_EQ(viewing::FindHelpPage(current, bin), "zelkman.html");
    dir.writeFile(std::string("prefix/") + ZELK_DATA_SUBDIR + "/zelkman.html", "data");
    EXPECT_EQ(viewing::FindHelpPage(current, bin), data + "/zelkman.html");
    // A slash at the end of the executable's folder makes no difference to the data folder derived
    // from it.
    EXPECT_EQ(viewing::FindHelpPage(current, bin + "/"), data + "/zelkman.html");
    dir.writeFile("prefix/bin/zelkman.html", "beside");
    EXPECT_EQ(viewing::FindHelpPage(current, bin), bin + "/zelkman.html");
    dir.writeFile("work/zelkman.html", "current");
    EXPECT_EQ(viewing::FindHelpPage(current, bin), current + "/zelkman.html");
}

TEST(HelpPage, InEnglishTheEnglishPageWhereverItIsBeforeTheJapaneseOne)
{
    using i18n::Language;
    TempDir dir;
    const std::string current = dir.makeDir("work");
    const std::string bin = dir.makeDir("prefix/bin");
    const std::string data = dir.makeDir(std::string("prefix/") + ZELK_DATA_SUBDIR);

    EXPECT_STREQ(viewing::HelpPageName(Language::Japanese), "zelkman.html");
    EXPECT_STREQ(viewing::HelpPageName(Language::English), "zelkman_en.html");
    // No English page anywhere: the Japanese one, by its rule.
    dir.writeFile("work/zelkman.html", "current, Japanese");
    EXPECT_EQ(viewing::FindHelpPage(current, bin, Language::English), current + "/zelkman.html");
    // The installed English page goes before a Japanese one in the current
    // folder (the original's, which a Windows folder may hold).
    dir.writeFile(std::string("prefix/") + ZELK_DATA_SUBDIR + "/zelkman_en.html", "data");
    dir.writeFile(std::string("prefix/") + ZELK_DATA_SUBDIR + "/zelkman.html", "data");
    EXPECT_EQ(viewing::FindHelpPage(current, bin, Language::English), data + "/zelkman_en.html");
    // In Japanese the English name is not among the candidates, so the installed English page
    // changes nothing.
    EXPECT_EQ(viewing::FindHelpPage(current, bin, Language::Japanese), current + "/zelkman.html");
    dir.writeFile("prefix/bin/zelkman_en.html", "beside");
    EXPECT_EQ(viewing::FindHelpPage(current, bin, Language::English), bin + "/zelkman_en.html");
    dir.writeFile("work/zelkman_en.html", "current");
    EXPECT_EQ(viewing::FindHelpPage(current, bin, Language::English), current + "/zelkman_en.html");
    EXPECT_EQ(viewing::FindHelpPage(current, bin, Language::Japanese), current + "/zelkman.html");
}

TEST(HelpPage, AFolderOfThatNameIsNotTheHelpPage)
{
    TempDir dir;
    dir.makeDir("work/zelkman.html");
    // The folder sits at the first place searched but is no regular file; with nothing in the
    // other places the result is the bare name again.
    EXPECT_EQ(viewing::FindHelpPage(dir / "work", dir / "none"), "zelkman.html");
}

TEST(HelpPage, OpenHelpOpensWhatHelpPagePathFinds)
{
    RecordingLauncher launched;
    viewing::OpenHelp();
    ASSERT_EQ(launched.requests.size(), 1u);
    EXPECT_EQ(launched.requests[0].verb, launcher::Verb::Open);
    // HelpPagePath depends on where the test runs and may be a bare name, so the expected target
    // is computed here. g_filename_to_uri accepts absolute paths only.
    const std::string page = launcher::AbsolutePath(viewing::HelpPagePath());
    gchar* uri = g_filename_to_uri(page.c_str(), nullptr, nullptr);
    ASSERT_NE(uri, nullptr);
    EXPECT_EQ(launched.requests[0].target, uri);
    g_free(uri);
}

} // namespace
