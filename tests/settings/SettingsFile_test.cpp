#include "settings/SettingsFile.h"

#include "platform/Places.h"
#include "platform/ShiftJis.h"
#include "support/Environment.h"
#include "support/ErrorPrinting.h"
#include "support/ShiftJisText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

using testing_support::ReadFile;
using testing_support::Sjis;
using testing_support::TempDir;

namespace {

// Points HOME, WINEPREFIX and USERPROFILE into a temporary folder for one test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_env.Set("HOME", m_home.path());
        m_env.Set("WINEPREFIX", std::nullopt);
        m_env.Set("USERPROFILE", std::nullopt);
        m_env.Set("XDG_CONFIG_HOME", std::nullopt);
    }

    // Loads `content` as the settings file (none when nullopt).
    settings::SettingsRecord Load(const std::optional<std::string>& content, int* stored = nullptr)
    {
        settings::SettingsRecord record = settings::SettingsRecord::AsCreated();
        record.strINIFILE = m_dir / "zelk.ini";
        if (content)
            m_dir.writeFile("zelk.ini", *content);
        const int s = settings::LoadSettingsRecord(record);
        if (stored)
            *stored = s;
        return record;
    }

    std::string IniPath() const { return m_dir / "zelk.ini"; }

    TempDir m_home;
    TempDir m_dir;
    testing_support::ScopedEnv m_env;
};

TEST(SettingsDefaults, StyleBlockIsBuiltFromItsSevenPieces)
{
    const AnsiString style = settings::defaults::StyleBlock();
    EXPECT_EQ(style.size(), 218u);
    EXPECT_EQ(style.substr(0, 25), "<STYLE TYPE=\"text/css\">\r\n");
    EXPECT_EQ(style.substr(style.size() - 8), "</STYLE>");
    EXPECT_EQ(style.find("{"), 23u + 2 + 6 + 10);
}

TEST(LineBreakEncoding, EncodesAndDecodesPairsFromTheStart)
{
    EXPECT_EQ(settings::EncodeLineBreaks("a\r\nb\r\nc"), "a``b``c");
    EXPECT_EQ(settings::DecodeLineBreaks("a``b``c"), "a\r\nb\r\nc");
    // A backtick that ends a line comes back at the start of the next one.
    EXPECT_EQ(settings::EncodeLineBreaks("a`\r\nb"), "a```b");
    EXPECT_EQ(settings::DecodeLineBreaks("a```b"), "a\r\n`b");
    // A lone CR or LF is stored as a line break, so every key stays on one line.
    EXPECT_EQ(settings::EncodeLineBreaks("a\nb\rc"), "a``b``c");
    // A double-byte character whose second byte is the backtick's code.
    const AnsiString dbcs = "x\x83\x60";
    EXPECT_EQ(settings::DecodeLineBreaks(settings::EncodeLineBreaks(dbcs + "\r\n")), dbcs + "\r\n");
}

TEST(ParseFormat, TakesTheLeadingNumber)
{
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"1", 1}, {"2", 2}, {"7", 7}, {"-1", -1}, {"abc", 0},
        {"2x", 2}, {"", 0}, {"  +1", 1}, {"- 1", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(settings::ParseFormat(text), value) << text;
    EXPECT_LT(settings::ParseFormat("99999999999"), 0);
}

TEST_F(SettingsTest, FirstStartGivesEveryDefault)
{
    const settings::SettingsRecord r = Load(std::nullopt);
    EXPECT_EQ(r.detail, settings::DetailedSettings::Defaults());
    EXPECT_EQ(r.nFORMAT, 0);
    EXPECT_EQ(r.txtLINKDIR, m_home.path() + "/Documents/zelk");
    EXPECT_EQ(r.txtLINKIDXFILE, "linkidx.html");
    EXPECT_EQ(r.txtLINKFILE, "link.html");
    EXPECT_EQ(r.txtFRAME, "frame.html");
    EXPECT_EQ(r.txtOKINI, m_home.path() + "/Favorites");
    EXPECT_EQ(r.strFAVORITEDIR, r.txtOKINI);
}

TEST_F(SettingsTest, FavoritesUnderTheWindowsFolderComeFirst)
{
    m_home.makeDir(".wine/drive_c/windows/Favorites");
    ::setenv("USERPROFILE", "/profile", 1);
    EXPECT_EQ(Load(std::nullopt).txtOKINI, m_home.path() + "/.wine/drive_c/windows/Favorites");
    ::setenv("WINEPREFIX", (m_home / "nowhere").c_str(), 1);
    EXPECT_EQ(Load(std::nullopt).txtOKINI, "/profile/Favorites");
    ::unsetenv("USERPROFILE");
    ::unsetenv("HOME");
    EXPECT_EQ(Load(std::nullopt).txtOKINI, "/Favorites");
}

TEST_F(SettingsTest, SavingTheDefaultsWritesTheFourteenLines)
{
    settings::SettingsRecord r = Load(std::nullopt);
    EXPECT_EQ(settings::SaveSettingsRecord(r), errors::Error{});
    const std::string expected = "[ITEMS]\r\n"
                                 "FAVORITEDIR=" + r.txtOKINI + "\r\n"
                                 "FORMAT=0\r\n"
                                 "SAVEDIR=" + r.txtLINKDIR + "\r\n"
                                 "LINKIDXFILE=linkidx.html\r\n"
                                 "LINKFILE=link.html\r\n"
                                 "FRAME=frame.html\r\n"
                                 "MFORMAT=<HR><B><FONT COLOR=\"#000000\">[@]</FONT></B>\r\n"
                                 "IMFORMAT=<FONT SIZE=2>[@]</FONT>\r\n"
                                 "LFORMAT=<A HREF=\"[@URL]\" TARGET=\"[@TARGET]\">[@TITLE]</A><BR><FONT SIZE=2>[@URL]</FONT>\r\n"
                                 "TARGET=_blank\r\n"
                                 "FRAME1=left\r\n"
                                 "FRAME2=right\r\n"
                                 "STYLE=" + settings::EncodeLineBreaks(settings::defaults::StyleBlock()) + "\r\n";
    EXPECT_EQ(ReadFile(IniPath()), expected);
    const std::string style = settings::EncodeLineBreaks(settings::defaults::StyleBlock());
    EXPECT_EQ(style.size(), 218u);
    EXPECT_EQ(style.substr(0, 25), "<STYLE TYPE=\"text/css\">``");
}

TEST_F(SettingsTest, FormatValues)
{
    const std::pair<const char*, int> cases[] = {
        {"1", 1}, {"2", 2}, {"7", 0}, {"-1", 0}, {"abc", 0}, {"2x", 2}, {"", 0},
    };
    for (const auto& [value, layout] : cases) {
        const settings::SettingsRecord r = Load("[ITEMS]\r\nFORMAT=" + std::string(value) + "\r\n");
        EXPECT_EQ(r.nFORMAT, layout) << value;
    }
}

TEST_F(SettingsTest, EmptyValuesLeaveTheDefaults)
{
    const settings::SettingsRecord r =
        Load("[ITEMS]\r\nSAVEDIR=\r\nFAVORITEDIR=\r\nTARGET=\r\nSTYLE=\r\nMFORMAT=\r\n");
    EXPECT_EQ(r.txtLINKDIR, m_home.path() + "/Documents/zelk");
    EXPECT_EQ(r.txtOKINI, m_home.path() + "/Favorites");
    EXPECT_EQ(r.detail, settings::DetailedSettings::Defaults());
    EXPECT_EQ(Load("[ITEMS]\r\nTARGET=_top\r\n").detail.strTARGET, "_top");
}

TEST_F(SettingsTest, AFileWrittenOnWindowsReadsAndKeepsItsOtherLines)
{
    const std::string hyo = "\x95\x5C";
    const std::string windows = "; written on Windows\r\n"
                                "[Other]\r\n"
                                "x=1\r\n"
                                "[ITEMS]\r\n"
                                "FAVORITEDIR = C:/" + hyo + "/Favorites \r\n"
                                "FORMAT=2\r\n"
                                "TARGET=\" main \"\r\n"
                                ";FRAME1=commented\r\n"
                                "FRAME1=idx\r\n";
    settings::SettingsRecord r = Load(windows);
    EXPECT_EQ(r.txtOKINI, "C:/" + hyo + "/Favorites");
    EXPECT_EQ(r.nFORMAT, 2);
    EXPECT_EQ(r.detail.strTARGET, " main ");
    EXPECT_EQ(r.detail.strFRAME1, "idx");
    settings::SaveSettingsRecord(r);
    const std::string saved = ReadFile(IniPath());
    EXPECT_EQ(saved.substr(0, 36), "; written on Windows\r\n[Other]\r\nx=1\r\n");
    EXPECT_NE(saved.find(";FRAME1=commented\r\nFRAME1=idx\r\n"), std::string::npos);
    EXPECT_NE(saved.find("FAVORITEDIR=C:/" + hyo + "/Favorites\r\n"), std::string::npos);
    EXPECT_NE(saved.find("TARGET= main \r\n"), std::string::npos);
}

// A settings file saved in UTF-16 by an editor: each save changes only the
// lines of the keys it writes, in UTF-16; every other line keeps its bytes
// (a "&#233;" typed into it stays those six characters).
TEST_F(SettingsTest, AUnicodeFileKeepsItsEncodingAndItsOtherLines)
{
    const auto utf16 = [](std::u16string_view text) {
        std::string out = "\xFF\xFE";
        for (const char16_t c : text) {
            out.push_back(static_cast<char>(c & 0xFF));
            out.push_back(static_cast<char>(c >> 8));
        }
        return out;
    };
    const std::u16string head = u"; édité\r\n[Other]\r\nx=&#233;\r\n[ITEMS]\r\n";
    settings::SettingsRecord r = Load(utf16(head + u"FAVORITEDIR=C:/表/é\r\nFORMAT=1\r\n"));
    EXPECT_EQ(r.txtOKINI, "C:/\x95\x5C/&#233;");
    EXPECT_EQ(r.nFORMAT, 1);
    r.nFORMAT = 2;
    settings::SaveSettingsRecord(r);
    const std::string saved = ReadFile(IniPath());
    ASSERT_EQ(saved.substr(0, 2 + 2 * head.size()), utf16(head));
    const std::u16string written = u"FAVORITEDIR=C:/表/é\r\nFORMAT=2\r\n";
    EXPECT_EQ(saved.substr(2 + 2 * head.size(), 2 * written.size()), utf16(written).substr(2));
    const settings::SettingsRecord again = Load(std::nullopt);
    EXPECT_EQ(again.txtOKINI, r.txtOKINI);
    EXPECT_EQ(again.nFORMAT, 2);
    EXPECT_EQ(again.detail, r.detail);
}

TEST_F(SettingsTest, MultiLineValuesSurviveASaveAndTheNextStart)
{
    settings::SettingsRecord r = Load(std::nullopt);
    r.detail.strLFORMAT = "one\r\ntwo\r\nthree";
    r.detail.strMFORMAT = "a``b";
    r.detail.strIMFORMAT = "x\x83\x60\r\n"; // ends in a character whose second byte is 0x60
    settings::SaveSettingsRecord(r);
    EXPECT_NE(ReadFile(IniPath()).find("LFORMAT=one``two``three\r\n"), std::string::npos);
    const settings::SettingsRecord back = Load(std::nullopt);
    EXPECT_EQ(back.detail.strLFORMAT, "one\r\ntwo\r\nthree");
    EXPECT_EQ(back.detail.strMFORMAT, "a\r\nb");
    EXPECT_EQ(back.detail.strIMFORMAT, "x\x83\x60\r\n");
}

TEST_F(SettingsTest, LongValuesAreKeptWhole)
{
    settings::SettingsRecord r = Load(std::nullopt);
    r.detail.strSTYLE = "<STYLE>" + std::string(1500 - 15, 's') + "</STYLE>";
    r.txtOKINI = "/" + std::string(299, 'f');
    settings::SaveSettingsRecord(r);
    const settings::SettingsRecord back = Load(std::nullopt);
    EXPECT_EQ(back.detail.strSTYLE.size(), 1500u);
    EXPECT_EQ(back.detail.strSTYLE, r.detail.strSTYLE);
    EXPECT_EQ(back.txtOKINI, r.txtOKINI);
}

TEST_F(SettingsTest, AnUnwritableFolderFailsSilently)
{
    settings::SettingsRecord r = Load("[ITEMS]\r\nFORMAT=1\r\n");
    r.strINIFILE = m_dir / "missing/zelk.ini";
    // Nothing thrown, nothing written; the failure is given to the caller,
    // which shows nothing.
    EXPECT_EQ(settings::SaveSettingsRecord(r),
              errors::Fail(errors::Kind::CreateFailed, ENOENT, m_dir / "missing/zelk.ini"));
    EXPECT_FALSE(testing_support::FileExists(m_dir / "missing"));
}

// Wherever the executable lies (a build tree, the home folder, a system
// folder), its settings file is the configuration folder's, under the name
// the executable gives; XDG_CONFIG_HOME moves the configuration folder.
TEST_F(SettingsTest, TheSettingsFileLivesInTheConfigFolderForEveryCopy)
{
    m_dir.writeFile("build/app/zelk.ini", "[ITEMS]\r\n"); // even beside a writable executable
    const struct {
        std::string executable;
        std::string name;
    } cases[] = {
        {m_dir / "build/app/zelk", "zelk.ini"},
        {m_home / ".local/bin/zelk", "zelk.ini"},
        {"/usr/bin/zelk", "zelk.ini"},
        {"/opt/zelk/bin/zelk", "zelk.ini"},
        {m_dir / "ZELK.EXE", "ZELK.ini"},
        {"zelk", "zelk.ini"},
    };
    for (const char* configHome : {"", "/cfg"}) {
        if (*configHome)
            ::setenv("XDG_CONFIG_HOME", (m_home / "cfg").c_str(), 1);
        const std::string folder = *configHome ? m_home / "cfg/zelk/" : m_home / ".config/zelk/";
        for (const auto& c : cases)
            EXPECT_EQ(settings::ResolveSettingsFile(c.executable), folder + c.name) << c.executable;
    }
    // A relative XDG_CONFIG_HOME is no configuration folder: the default stands.
    ::setenv("XDG_CONFIG_HOME", "cfg", 1);
    EXPECT_EQ(settings::ResolveSettingsFile("/usr/bin/zelk"), m_home / ".config/zelk/zelk.ini");
}

// A file that an older version kept beside the executable gives the new
// configuration file its first values once; the next save goes to the
// configuration folder, and from then on that file alone counts.
TEST_F(SettingsTest, AFileBesideTheExecutableIsReadOnceAndSavedToTheConfigFolder)
{
    const std::string own = m_dir.makeDir("own");
    const std::string beside = m_dir.writeFile("own/zelk.ini", "[ITEMS]\r\nLINKFILE=own.html\r\nFORMAT=2\r\n");
    const std::string config = settings::ResolveSettingsFile(own + "/zelk");
    EXPECT_EQ(config, m_home / ".config/zelk/zelk.ini");
    EXPECT_EQ(places::SettingsSource(config, own), beside);

    settings::SettingsRecord r = settings::SettingsRecord::AsCreated();
    r.strINIFILE = config;
    EXPECT_EQ(settings::LoadSettingsRecord(r, places::SettingsSource(config, own)), 2);
    EXPECT_EQ(r.txtLINKFILE, "own.html");
    r.txtLINKFILE = "new.html";
    EXPECT_FALSE(settings::SaveSettingsRecord(r));
    EXPECT_NE(ReadFile(config).find("LINKFILE=new.html\r\n"), std::string::npos);
    // The old file is left as it was, and read no more.
    EXPECT_EQ(ReadFile(beside), "[ITEMS]\r\nLINKFILE=own.html\r\nFORMAT=2\r\n");
    EXPECT_EQ(places::SettingsSource(config, own), config);
}

// The first start's output folder: "zelk" in the documents folder that the
// desktop names (xdg-user-dirs), else in ~/Documents.
TEST_F(SettingsTest, TheDefaultOutputFolderIsAFolderOfItsOwnInTheDocuments)
{
    const struct {
        const char* userDirs; // null: no user-dirs.dirs
        std::string folder;
    } cases[] = {
        {nullptr, m_home / "Documents/zelk"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", m_home / "Dokumente/zelk"},
        {"# comment\n  XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs/zelk"},
        // The home folder itself means that there is no documents folder.
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", m_home / "Documents/zelk"},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", m_home / "Documents/zelk"},
    };
    for (const auto& c : cases) {
        std::remove((m_home / ".config/user-dirs.dirs").c_str());
        if (c.userDirs)
            m_home.writeFile(".config/user-dirs.dirs", c.userDirs);
        EXPECT_EQ(places::DefaultOutputFolder(), c.folder) << (c.userDirs ? c.userDirs : "none");
        EXPECT_EQ(settings::SettingsRecord::AsCreated().txtLINKDIR, c.folder);
    }
    ::unsetenv("HOME");
    EXPECT_EQ(places::DefaultOutputFolder(), "/");
}

// The keys added later: written only when they differ from their default or
// are in the file already, read as "1" or "0", anything else the default.
TEST_F(SettingsTest, TheAddedKeysKeepAFileOfDefaultsAsTheOriginalWritesIt)
{
    settings::SettingsRecord r = Load(std::nullopt);
    EXPECT_FALSE(r.fileOrder);
    EXPECT_TRUE(r.detail.friendLinks);
    settings::SaveSettingsRecord(r);
    EXPECT_EQ(ReadFile(IniPath()).find("FILEORDER"), std::string::npos);
    EXPECT_EQ(ReadFile(IniPath()).find("FRIENDLINKS"), std::string::npos);
    r.fileOrder = true;
    r.detail.friendLinks = false;
    settings::SaveSettingsRecord(r);
    const std::string saved = ReadFile(IniPath());
    EXPECT_NE(saved.find("STYLE="), std::string::npos);
    EXPECT_GT(saved.find("FILEORDER=1\r\nFRIENDLINKS=0\r\n"), saved.find("STYLE="));
    settings::SettingsRecord back = Load(std::nullopt);
    EXPECT_TRUE(back.fileOrder);
    EXPECT_FALSE(back.detail.friendLinks);
    // Back to the defaults: the keys stay, with the default values.
    back.fileOrder = false;
    back.detail.friendLinks = true;
    settings::SaveSettingsRecord(back);
    EXPECT_NE(ReadFile(IniPath()).find("FILEORDER=0\r\nFRIENDLINKS=1\r\n"), std::string::npos);
    for (const char* odd : {"yes", "2", ""}) {
        const settings::SettingsRecord o = Load(std::string("[ITEMS]\r\nFILEORDER=") + odd + "\r\nFRIENDLINKS=" + odd + "\r\n");
        EXPECT_FALSE(o.fileOrder) << odd;
        EXPECT_TRUE(o.detail.friendLinks) << odd;
    }
}

// The modern page is kept beside FORMAT, which still holds the layout the
// option buttons show, so that the original reads the file as before.
TEST_F(SettingsTest, TheModernPageAndItsTitleAreKeptBesideTheLayout)
{
    settings::SettingsRecord r = Load(std::nullopt);
    EXPECT_FALSE(r.modernPage);
    EXPECT_EQ(r.pageTitle, "");
    settings::SaveSettingsRecord(r);
    EXPECT_EQ(ReadFile(IniPath()).find("MODERN"), std::string::npos);
    EXPECT_EQ(ReadFile(IniPath()).find("TITLE="), std::string::npos);

    r.nFORMAT = 2;
    r.modernPage = true;
    r.pageTitle = Sjis("私の ブックマーク");
    settings::SaveSettingsRecord(r);
    const std::string saved = ReadFile(IniPath());
    EXPECT_NE(saved.find("FORMAT=2\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("MODERN=1\r\nTITLE=" + Sjis("私の ブックマーク") + "\r\n"), std::string::npos) << saved;
    int stored = -1;
    settings::SettingsRecord back = Load(std::nullopt, &stored);
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(back.nFORMAT, 2);
    EXPECT_TRUE(back.modernPage);
    EXPECT_EQ(back.pageTitle, Sjis("私の ブックマーク"));

    back.modernPage = false;
    back.pageTitle.clear();
    settings::SaveSettingsRecord(back);
    const settings::SettingsRecord off = Load(std::nullopt);
    EXPECT_FALSE(off.modernPage);
    EXPECT_EQ(off.pageTitle, "");
    EXPECT_NE(ReadFile(IniPath()).find("MODERN=0\r\nTITLE=\r\n"), std::string::npos);
}

// Several browsers chosen in the window: their names and files in one
// value of their own key, written only once there is a choice.
TEST_F(SettingsTest, SeveralBrowsersAreKeptUnderAKeyOfTheirOwn)
{
    settings::SettingsRecord r = Load(std::nullopt);
    EXPECT_TRUE(r.browsers.empty());
    settings::SaveSettingsRecord(r);
    EXPECT_EQ(ReadFile(IniPath()).find("BROWSERS"), std::string::npos);

    r.browsers = {{"Firefox", "/home/u/.mozilla/firefox/a.default/places.sqlite"},
                  {Sjis("Firefox: 仕事"), Sjis("/home/u/ブック/Bookmarks")}};
    r.txtOKINI = r.browsers.front().file;
    settings::SaveSettingsRecord(r);
    const std::string saved = ReadFile(IniPath());
    EXPECT_NE(saved.find("FAVORITEDIR=/home/u/.mozilla/firefox/a.default/places.sqlite\r\n"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("BROWSERS=Firefox``/home/u/.mozilla/firefox/a.default/places.sqlite``" + Sjis("Firefox: 仕事")
                         + "``" + Sjis("/home/u/ブック/Bookmarks") + "\r\n"),
              std::string::npos)
        << saved;
    const settings::SettingsRecord back = Load(std::nullopt);
    EXPECT_EQ(back.browsers, r.browsers);
    EXPECT_EQ(back.txtOKINI, r.txtOKINI);

    // No choice any more: the key stays, empty.
    settings::SettingsRecord none = back;
    none.browsers.clear();
    settings::SaveSettingsRecord(none);
    EXPECT_NE(ReadFile(IniPath()).find("BROWSERS=\r\n"), std::string::npos);
    EXPECT_TRUE(Load(std::nullopt).browsers.empty());
    // A name without its file is no choice.
    EXPECT_TRUE(Load(std::string("[ITEMS]\r\nBROWSERS=Firefox\r\n")).browsers.empty());
}

TEST_F(SettingsTest, SavingIntoTheConfigFolderCreatesIt)
{
    settings::SettingsRecord r = Load(std::nullopt);
    r.strINIFILE = places::ConfigFolder() + "zelk.ini";
    settings::SaveSettingsRecord(r);
    EXPECT_TRUE(testing_support::FileExists(m_home / ".config/zelk/zelk.ini"));
}

} // namespace
