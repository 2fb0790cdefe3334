// zelk without a display: one line that says so, in the user's language, and
// exit code 1; never the toolkit's abort.
#include "app/NoDisplay.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <vector>

namespace {

// One row of the rule's table. The first three fields go to NoDisplay as they stand: nullptr
// stands for a variable that is not set, "" for one that is set but empty.
struct PlatformCase {
    const char* platform;
    const char* display;
    const char* waylandDisplay;
    bool noDisplay;
};

class NoDisplayRule : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(NoDisplayRule, NeedsAServerAndNoneNamed)
{
    const PlatformCase& c = GetParam();
    EXPECT_EQ(startup::NoDisplay(c.platform, c.display, c.waylandDisplay), c.noDisplay)
        << (c.platform ? c.platform : "(unset)");
}

// The rows with no display named show how a list of platforms counts: "wayland;xcb" gives true
// since each entry needs a server, while "wayland;offscreen" gives false because one entry can
// start without any. A display named in either variable gives false.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplayRule,
    ::testing::Values(PlatformCase{nullptr, nullptr, nullptr, true},
                      PlatformCase{"", "", "", true},
                      PlatformCase{nullptr, ":0", nullptr, false},
                      PlatformCase{nullptr, nullptr, "wayland-0", false},
                      PlatformCase{"xcb", nullptr, nullptr, true},
                      PlatformCase{"wayland;xcb", nullptr, nullptr, true},
                      PlatformCase{"wayland-egl", nullptr, nullptr, true},
                      PlatformCase{"offscreen", nullptr, nullptr, false},
                      PlatformCase{"minimal", nullptr, nullptr, false},
                      PlatformCase{"wayland;offscreen", nullptr, nullptr, false},
                      PlatformCase{"xcb", ":1", nullptr, false}));

TEST(NoDisplayMessage, InTheUsersLanguageButEnglishWhereTheCharacterSetHasNoJapanese)
{
    using i18n::Language;
    const std::string english = "zelk: no display found; zelk-convert converts without one.\n";
    const std::string japanese = "zelk: ディスプレイが見つかりません。"
                                 "ディスプレイなしで変換するには zelk-convert を使ってください。\n";
    // "ANSI_X3.4-1968" is the name glibc gives the character set of the C locale, plain ASCII.
    EXPECT_EQ(startup::NoDisplayMessage(Language::English, "ANSI_X3.4-1968"), english);
    EXPECT_EQ(startup::NoDisplayMessage(Language::English, "UTF-8"), english);
    EXPECT_EQ(startup::NoDisplayMessage(Language::Japanese, "UTF-8"), japanese);
    EXPECT_EQ(startup::NoDisplayMessage(Language::Japanese, "utf8"), japanese);
    // EUC-JP could encode the Japanese text, yet English is expected: among these character sets
    // only UTF-8, in either spelling, gets the Japanese line.
    EXPECT_EQ(startup::NoDisplayMessage(Language::Japanese, "EUC-JP"), english);
    EXPECT_EQ(startup::NoDisplayMessage(Language::Japanese, "ANSI_X3.4-1968"), english);
}

// Runs the real zelk with only these variables; its exit code and what it
// wrote on its error output.
struct ZelkRun {
    // Stays -1 when the program could not be started, a value no exit code can take.
    int status = -1;
    std::string errors;
    std::string output;
};
// Both vectors are taken by value because GLib wants pointers to non-const characters. The pointer
// arrays borrow the strings' own buffers, so the strings must not change or go away before the
// spawn returns.
ZelkRun RunZelk(std::vector<std::string> env, std::vector<std::string> args = {})
{
    std::vector<gchar*> envp;
    for (std::string& pair : env)
        envp.push_back(pair.data());
    // GLib finds the end of both arrays by a closing null pointer.
    envp.push_back(nullptr);
    std::string program = ZELK_APP_PATH;
    std::vector<gchar*> argv{program.data()};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint wait = 0;
    ZelkRun run;
    // The given environment replaces the caller's whole one, so a DISPLAY set where the tests run
    // does not reach zelk. The call returns only when the child has ended.
    if (!g_spawn_sync("/", argv.data(), envp.data(), G_SPAWN_DEFAULT, nullptr, nullptr,
                      &out, &err, &wait, nullptr))
        return run;
    run.errors = err ? err : "";
    run.output = out ? out : "";
    g_free(out);
    g_free(err);
    // A normal end gives the exit code, 0 to 255. Death by a signal gives -1000 less its number,
    // so an abort (SIGABRT, 6) shows as -1006 and cannot pass for exit code 1.
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1000 - (WIFSIGNALED(wait) ? WTERMSIG(wait) : 0);
    return run;
}

TEST(NoDisplayStart, ZelkSaysSoInOneLineAndExitsWithOne)
{
    const ZelkRun run = RunZelk({"HOME=/nonexistent", "LANG=C"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "zelk: no display found; zelk-convert converts without one.\n");
}

TEST(NoDisplayStart, InJapaneseForAUserOfJapaneseWhoseTerminalShowsIt)
{
    // ZELK_LANG picks the language and LANG only the character set, so no Japanese locale has to
    // be installed.
    const ZelkRun run = RunZelk({"HOME=/nonexistent", "LANG=C.UTF-8", "ZELK_LANG=ja"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "zelk: ディスプレイが見つかりません。"
                          "ディスプレイなしで変換するには zelk-convert を使ってください。\n");
}

TEST(NoDisplayStart, ADisplayThatIsNotThereIsTheSameLine)
{
    // A display that nobody serves: the toolkit cannot start its platform.
    const ZelkRun run = RunZelk({"HOME=/nonexistent", "LANG=C", "DISPLAY=:4711", "QT_QPA_PLATFORM=xcb"});
    // With a display named, the rule tested above answers false, so this run gets past it and
    // fails later, with the same code and text. Comparing the whole error output also catches
    // extra lines from the toolkit.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "zelk: no display found; zelk-convert converts without one.\n");
}

// --help and --version print and end, with or without a display; anything
// else is told and refused, before a window could open.
TEST(ZelkCommandLine, HelpAndVersionPrintAndEndAndAnythingElseIsRefused)
{
    const std::vector<std::string> env{"HOME=/nonexistent", "LANG=C"};
    ZelkRun run = RunZelk(env, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "zelk " ZELK_VERSION "\n");
    EXPECT_EQ(run.errors, "");
    run = RunZelk(env, {"--help"});
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // output.
    EXPECT_EQ(run.output.rfind("Usage: zelk [--help | --version]\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("zelk-convert"), std::string::npos);
    run = RunZelk({"HOME=/nonexistent", "LANG=C.UTF-8", "ZELK_LANG=ja", "DISPLAY=:4711"}, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("使い方: zelk [--help | --version]\n", 0), 0u) << run.output;
    // The told field is the one argument the message must name: the first of "-platform
    // offscreen", but the second of "--help --version", where the first is valid alone.
    const struct {
        std::vector<std::string> args;
        std::string told;
    } refused[] = {
        {{"--bogus"}, "--bogus"},
        {{"-platform", "offscreen"}, "-platform"},
        {{"file.html"}, "file.html"},
        {{"--help", "--version"}, "--version"},
        {{"--version", "x"}, "x"},
    };
    for (const auto& c : refused) {
        // The offscreen platform needs no display, so the exit code 2 must come from the argument
        // and not from a missing display, which gives 1.
        run = RunZelk({"HOME=/nonexistent", "LANG=C", "QT_QPA_PLATFORM=offscreen"}, c.args);
        EXPECT_EQ(run.status, 2) << c.told;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "zelk: unknown argument: " + c.told + "\nTry 'zelk --help' for more information.\n");
    }
}

} // namespace
