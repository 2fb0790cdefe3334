// The launcher against a real desktop set-up of its own: desktop entries and
// mimeapps.list in temporary XDG folders, fake programs that write down how
// they were started, and a PATH that holds nothing else. Each case runs the
// real launcher in a process of its own (zelk_launch_probe).
#include "platform/Launcher.h"

#include "support/TempDir.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::TempDir;
using Lines = std::vector<std::string>;

// The names under which GIO looks for a terminal for Terminal=true entries,
// and the one the fallback to VISUAL/EDITOR uses.
const char* const kTerminalNames[] = {
    "xdg-terminal-exec", "kgx",         "gnome-terminal", "mate-terminal", "xfce4-terminal",
    "tilix",             "konsole",     "nxterm",         "color-xterm",   "rxvt",
    "dtterm",            "xterm",       "x-terminal-emulator",
};

// Builds a small desktop in a temporary folder for each test. A test adds fake programs, desktop
// entries and defaults, and may change env; Probe then runs the launcher with exactly that env,
// and Record reads what the started program wrote. All set-up has to come before Probe, since the
// child process sees only what exists by then.
class LauncherOnADesktop : public ::testing::Test {
protected:
    TempDir dir;
    std::map<std::string, std::string> env;

    void SetUp() override
    {
        dir.makeDir("bin");
        dir.makeDir("records");
        dir.makeDir("data/applications");
        dir.makeDir("config");
        dir.makeDir("share");
        dir.makeDir("etc");
        dir.makeDir("out");
        // PATH holds only bin/, so an Exec line that starts with "env" needs this link to be
        // found.
        ASSERT_EQ(::symlink("/usr/bin/env", (dir / "bin/env").c_str()), 0);
        // The MIME database, so that a page is known as text/html; without
        // one every file is application/octet-stream (both are handled below).
        if (FileExists("/usr/share/mime/mime.cache")) {
            ASSERT_EQ(::symlink("/usr/share/mime", (dir / "share/mime").c_str()), 0);
        }
        // This is the child's whole environment, as nothing is inherited from the test's own. A
        // VISUAL, EDITOR or desktop setting of the machine therefore cannot change a result.
        env = {
            {"PATH", dir / "bin"},
            {"HOME", dir.path()},
            {"XDG_DATA_HOME", dir / "data"},
            {"XDG_CONFIG_HOME", dir / "config"},
            {"XDG_DATA_DIRS", dir / "share"},
            {"XDG_CONFIG_DIRS", dir / "etc"},
            {"LANG", "C"},
        };
    }

    // A program in bin/ that writes "A=<value of A>", then each of its
    // arguments on a line of its own, into records/<record>, whole at once.
    std::string FakeProgram(const std::string& name, const std::string& record)
    {
        // The script writes to a .part file and renames it, so a record that exists is complete
        // and Record can read it as soon as it appears. mv is called by its full path because PATH
        // leads only to bin/. The output path stands in single quotes in the script, so it must
        // not hold one itself.
        const std::string out = dir / ("records/" + record);
        const std::string path = dir.writeFile(
            "bin/" + name,
            "#!/bin/sh\n{ printf 'A=%s\\n' \"$A\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
            "done; } > '" + out + ".part'\n/bin/mv '" + out + ".part' '" + out + "'\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    std::string FakeProgram(const std::string& name) { return FakeProgram(name, name); }

    // Every terminal writes the same record, so a test need not know which of the names GIO picks.
    void FakeTerminals()
    {
        for (const char* name : kTerminalNames)
            FakeProgram(name, "terminal");
    }

    // The id also becomes the entry's Name, which is what lets a test look for it in the
    // launcher's message. exec goes in as it is, field codes such as %F included.
    void DesktopEntry(const std::string& id, const std::string& exec, const std::string& mimeTypes,
                      bool terminal = false)
    {
        dir.writeFile("data/applications/" + id,
                      "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + exec
                          + "\nMimeType=" + mimeTypes + "\nTerminal="
                          + (terminal ? "true" : "false") + "\n");
    }

    // Writes the user's own mimeapps.list, in XDG_CONFIG_HOME; each line pairs a MIME type or
    // scheme handler with a desktop entry's id.
    void Defaults(const std::string& lines)
    {
        dir.writeFile("config/mimeapps.list", "[Default Applications]\n" + lines);
    }

    // A status of -1 means that the probe did not start or did not exit normally, which keeps it
    // apart from the probe's own codes 0, 1 and 2.
    struct Outcome {
        int status = -1;
        std::string printed;
    };
    // Runs the probe to its end and returns its exit code and standard output. The probe's working
    // folder is the temporary one, so a relative target is taken from there.
    Outcome Probe(const std::string& verb, const std::string& target)
    {
        std::vector<std::string> pairs;
        for (const auto& [key, value] : env)
            pairs.push_back(key + "=" + value);
        // The pointers are taken only once pairs is complete: a later push_back could move the
        // strings and leave envp pointing at freed memory. The nullptr at the end closes the list,
        // as GLib requires.
        std::vector<gchar*> envp;
        for (std::string& pair : pairs)
            envp.push_back(pair.data());
        envp.push_back(nullptr);
        // argv needs writable character pointers, so the three arguments are copied into strings
        // that live until the call returns.
        std::string probe = ZELK_LAUNCH_PROBE_PATH;
        std::string verbArg = verb;
        std::string targetArg = target;
        gchar* argv[] = {probe.data(), verbArg.data(), targetArg.data(), nullptr};
        gchar* out = nullptr;
        gint wait = 0;
        GError* error = nullptr;
        Outcome outcome;
        // Standard error is thrown away, so only the reason the probe prints to standard output
        // can be checked. On failure error is set, and it has to be freed here.
        if (!g_spawn_sync(dir.path().c_str(), argv, envp.data(), G_SPAWN_STDERR_TO_DEV_NULL,
                          nullptr, nullptr, &out, nullptr, &wait, &error)) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
            return outcome;
        }
        outcome.printed = out ? out : "";
        g_free(out);
        // A probe ended by a signal has no exit code and counts as -1.
        outcome.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
        return outcome;
    }

    // The lines a fake program wrote down, once it has run (started programs
    // run on their own; this waits for them, at most half a minute).
    std::optional<Lines> Record(const std::string& record)
    {
        // Up to 3000 waits of 10 ms each. No record after that gives nullopt, which is unequal to
        // any expected lines, so the comparing test fails instead of hanging.
        const std::string path = dir / ("records/" + record);
        for (int i = 0; i < 3000 && !FileExists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!FileExists(path))
            return std::nullopt;
        Lines lines;
        std::istringstream in(ReadFile(path));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

// The ending of `lines` is `tail`.
bool EndsWith(const Lines& lines, const Lines& tail)
{
    // The size is compared first; without that, a tail longer than lines would put the start of
    // the range before lines.begin().
    return lines.size() >= tail.size()
           && std::equal(tail.begin(), tail.end(), lines.end() - static_cast<long>(tail.size()));
}

// The entry's command starts with env, which sets A and then runs the editor. The record must show
// "A=1", the entry's own option and the page in place of %F, in that order.
TEST_F(LauncherOnADesktop, TextEditorEntryWithAWrapperAndArgumentsGetsThePage)
{
    const std::string editor = FakeProgram("editor-x");
    DesktopEntry("editor-x.desktop", "env A=1 " + editor + " --new-window %F", "text/plain;");
    Defaults("text/plain=editor-x.desktop\n");
    const std::string page = dir.writeFile("out/link.html", "page");

    const Outcome outcome = Probe("edit", page);
    EXPECT_EQ(outcome.status, 0) << outcome.printed;
    EXPECT_EQ(Record("editor-x"), (Lines{"A=1", "--new-window", page}));
}

// Handed on as it is, "-x/link.html" would look like an option to the editor. The absolute path
// starts with a slash; A is not set here, so the first line is just "A=".
TEST_F(LauncherOnADesktop, TextEditorGetsAnAbsolutePathForARelativeOneStartingWithADash)
{
    const std::string editor = FakeProgram("editor-x");
    DesktopEntry("editor-x.desktop", editor + " %f", "text/plain;");
    Defaults("text/plain=editor-x.desktop\n");
    dir.writeFile("-x/link.html", "page");

    EXPECT_EQ(Probe("edit", "-x/link.html").status, 0);
    EXPECT_EQ(Record("editor-x"), (Lines{"A=", dir / "-x/link.html"}));
}

// Terminals differ in the options they take before the command, so only the end of the record is
// compared: the editor, then the page.
TEST_F(LauncherOnADesktop, TerminalEditorEntryRunsInATerminal)
{
    FakeTerminals();
    const std::string editor = FakeProgram("vi-x");
    DesktopEntry("vi-x.desktop", editor + " %F", "text/plain;", true);
    Defaults("text/plain=vi-x.desktop\n");
    const std::string page = dir.writeFile("out/link.html", "page");

    EXPECT_EQ(Probe("edit", page).status, 0);
    const std::optional<Lines> terminal = Record("terminal");
    ASSERT_TRUE(terminal);
    EXPECT_TRUE(EndsWith(*terminal, {editor, page})) << ::testing::PrintToString(*terminal);
}

// One set of variables and the words expected from it. nullopt leaves a variable unset, while ""
// sets it to nothing; the launcher must treat both as naming no editor.
struct EditorVariables {
    const char* name;
    std::optional<std::string> visual;
    std::optional<std::string> editor;
    Lines expectedAfterDashE; // before the page's path
};

// Each case gets a fixture of its own, and with it a fresh folder and env.
class EditorFromTheEnvironment : public LauncherOnADesktop,
                                 public ::testing::WithParamInterface<EditorVariables> {};

// No desktop entry exists, so the launcher falls back to the variables. The fake terminal only
// records its arguments, so editors such as code or vim need not exist. For "code --wait" the
// record is "A=", "-e", "code", "--wait" and the page.
TEST_P(EditorFromTheEnvironment, RunsInsideXTerminalEmulatorSplitAsAShellWould)
{
    FakeProgram("x-terminal-emulator", "terminal");
    const EditorVariables& c = GetParam();
    if (c.visual)
        env["VISUAL"] = *c.visual;
    if (c.editor)
        env["EDITOR"] = *c.editor;
    // The space in the name shows that the page is passed as one argument and is not split along
    // with the editor's command.
    const std::string page = dir / "out/my page.html";

    const Outcome outcome = Probe("edit", page);
    EXPECT_EQ(outcome.status, 0) << outcome.printed;
    Lines expected{"A=", "-e"};
    expected.insert(expected.end(), c.expectedAfterDashE.begin(), c.expectedAfterDashE.end());
    expected.push_back(page);
    EXPECT_EQ(Record("terminal"), expected);
}

// The name of each case becomes part of the test's name, so it must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorFromTheEnvironment,
    ::testing::Values(
        EditorVariables{"VisualWithArguments", "code --wait", std::nullopt, {"code", "--wait"}},
        EditorVariables{"VisualBeforeEditor", "vim", "nano", {"vim"}},
        EditorVariables{"EditorAlone", std::nullopt, "emacs -nw", {"emacs", "-nw"}},
        EditorVariables{"QuotedWords", "'my editor' --title \"two words\"", std::nullopt,
                        {"my editor", "--title", "two words"}},
        EditorVariables{"EmptyVisualFallsToEditor", "", "nano", {"nano"}}),
    [](const ::testing::TestParamInfo<EditorVariables>& info) { return info.param.name; });

// Neither variable is set, but a program named "editor" is on PATH. It is the terminal's record
// that is read, since the fake terminal does not run the command it is given.
TEST_F(LauncherOnADesktop, TheSystemEditorWhenNoVariableNamesOne)
{
    FakeProgram("x-terminal-emulator", "terminal");
    FakeProgram("editor");
    const std::string page = dir / "out/link.html";
    EXPECT_EQ(Probe("edit", page).status, 0);
    EXPECT_EQ(Record("terminal"), (Lines{"A=", "-e", "editor", page}));
}

// An editor is named, but bin/ holds no terminal to run it in.
TEST_F(LauncherOnADesktop, NoTextEditorAndNoTerminalIsReported)
{
    env["VISUAL"] = "vim";
    const Outcome outcome = Probe("edit", dir / "out/link.html");
    EXPECT_EQ(outcome.status, 1);
    // The editor tried, what it lacks, and how to choose another.
    EXPECT_NE(outcome.printed.find("vim"), std::string::npos) << outcome.printed;
    EXPECT_NE(outcome.printed.find("x-terminal-emulator"), std::string::npos) << outcome.printed;
    EXPECT_NE(outcome.printed.find("VISUAL"), std::string::npos) << outcome.printed;
}

// The terminal is there, and other cases succeed with editors that do not exist, so the unclosed
// quote is what makes this one fail.
TEST_F(LauncherOnADesktop, AnEditorCommandThatCannotBeSplitIsReported)
{
    FakeProgram("x-terminal-emulator", "terminal");
    env["EDITOR"] = "vim 'unclosed";
    const Outcome outcome = Probe("edit", dir / "out/link.html");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_FALSE(outcome.printed.empty());
}

// gone-editor is not on PATH, so the entry must not be used. That the message names
// x-terminal-emulator shows that the launcher went on to the fallback.
TEST_F(LauncherOnADesktop, ADefaultEditorWhoseProgramIsMissingCountsAsNone)
{
    DesktopEntry("gone.desktop", "gone-editor %F", "text/plain;");
    Defaults("text/plain=gone.desktop\n");
    const Outcome outcome = Probe("edit", dir / "out/link.html");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.printed.find("x-terminal-emulator"), std::string::npos) << outcome.printed;
}

// Here the editor's program does exist and only a terminal is lacking, so the message must be
// about this entry and not about a missing default.
TEST_F(LauncherOnADesktop, TerminalEditorWithoutAnyTerminalIsReported)
{
    const std::string editor = FakeProgram("vi-x");
    DesktopEntry("vi-x.desktop", editor + " %F", "text/plain;", true);
    Defaults("text/plain=vi-x.desktop\n");
    const Outcome outcome = Probe("edit", dir.writeFile("out/link.html", "page"));
    EXPECT_EQ(outcome.status, 1);
    // Not GLib's bare reason: the editor by its name, and how to set one.
    EXPECT_NE(outcome.printed.find("vi-x.desktop"), std::string::npos) << outcome.printed;
    EXPECT_NE(outcome.printed.find("VISUAL"), std::string::npos) << outcome.printed;
    EXPECT_NE(outcome.printed.find("EDITOR"), std::string::npos) << outcome.printed;
}

// The browser is the default for both types because, without the MIME database, the page is known
// only as application/octet-stream. The space in the name must survive the way through a URI and
// back.
TEST_F(LauncherOnADesktop, PageOpensInTheDefaultBrowserAsAFileUri)
{
    const std::string browser = FakeProgram("browser-x");
    DesktopEntry("browser-x.desktop", browser + " %u", "text/html;application/octet-stream;");
    Defaults("text/html=browser-x.desktop\napplication/octet-stream=browser-x.desktop\n");
    const std::string page = dir.writeFile("out/my page.html", "<html></html>");

    // GIO hands a local file's URI to a program as its path.
    EXPECT_EQ(Probe("open-file", page).status, 0);
    EXPECT_EQ(Record("browser-x"), (Lines{"A=", page}));
}

// Each address must reach the handler of its own scheme, and reach it unchanged. Two programs with
// separate records show that neither gets the other's address.
TEST_F(LauncherOnADesktop, WebAndMailAddressesGoToTheirSchemesHandlers)
{
    const std::string browser = FakeProgram("browser-x");
    const std::string mail = FakeProgram("mail-x");
    DesktopEntry("browser-x.desktop", browser + " %u", "x-scheme-handler/http;");
    DesktopEntry("mail-x.desktop", mail + " %u", "x-scheme-handler/mailto;");
    Defaults("x-scheme-handler/http=browser-x.desktop\nx-scheme-handler/mailto=mail-x.desktop\n");

    EXPECT_EQ(Probe("open", "http://ruma.example.jp/").status, 0);
    EXPECT_EQ(Probe("open", "mailto:ruma@example.jp").status, 0);
    EXPECT_EQ(Record("browser-x"), (Lines{"A=", "http://ruma.example.jp/"}));
    EXPECT_EQ(Record("mail-x"), (Lines{"A=", "mailto:ruma@example.jp"}));
}

TEST_F(LauncherOnADesktop, XdgOpenOnlyWhenTheDesktopHasNoApplication)
{
    FakeProgram("xdg-open");
    const std::string page = dir.writeFile("out/link.html", "<html></html>");
    EXPECT_EQ(Probe("open-file", page).status, 0);
    EXPECT_EQ(Record("xdg-open"), (Lines{"A=", "file://" + page}));
}

// The page exists, so the failure comes from having neither a default application nor xdg-open.
TEST_F(LauncherOnADesktop, NothingToOpenWithIsReported)
{
    const std::string page = dir.writeFile("out/link.html", "<html></html>");
    const Outcome outcome = Probe("open-file", page);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.printed.find("xdg-open"), std::string::npos) << outcome.printed;
}

// xdg-open would start if it were asked, and the status would then be 0; a status of 1 shows that
// the launcher stops at the missing page first.
TEST_F(LauncherOnADesktop, AMissingPageIsReportedNotHandedOn)
{
    FakeProgram("xdg-open");
    const Outcome outcome = Probe("open-file", dir / "out/none.html");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_FALSE(outcome.printed.empty());
}

// This runs in the test's own process, since working out a path needs no desktop.
TEST(LauncherPaths, AbsolutePathKeepsAbsoluteOnesAndTakesRelativeOnesFromTheCurrentFolder)
{
    EXPECT_EQ(launcher::AbsolutePath("/srv/a b/link.html"), "/srv/a b/link.html");
    // With a null buffer getcwd allocates the result itself, which is why it is released with
    // free. The check for null must come before a std::string is made from it.
    char* current = ::getcwd(nullptr, 0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(launcher::AbsolutePath("-x/link.html"), std::string(current) + "/-x/link.html");
    ::free(current);
}

} // namespace
