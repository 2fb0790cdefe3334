// zelk-convert when a folder cannot be listed or a shortcut cannot be read:
// what is gone or not ours is passed over as on Windows; any other failure
// (an I/O error, descriptors or memory run out) stops the run, says which
// folder or file and why, and writes nothing.
#include "support/ConvertRunner.h"
#include "support/TempDir.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::ConvertOutcome;
using testing_support::FaultEnv;
using testing_support::ReadFile;
using testing_support::RunConvert;
using testing_support::TempDir;

constexpr int kOtherFailure = 70;

TEST(ReadFaults, FailuresStopTheRunAndWhatIsNotOursIsPassedOver)
{
    struct Case {
        const char* what;
        std::vector<std::string> fault;
        int exitCode;
        const char* named;      // in the message; nullptr: no message
        // When the pages are written: whether they link Tools/Editor.url and
        // Tools/Web/Mail.url.
        bool editorLinked;
        bool mailLinked;
    };
    const Case cases[] = {
        {"opendir EIO", FaultEnv("opendir", "EIO", "/Tools"), kOtherFailure, "/Tools", false, false},
        {"opendir EMFILE", FaultEnv("opendir", "EMFILE", "/Links"), kOtherFailure, "/Links", false, false},
        {"opendir ENOMEM", FaultEnv("opendir", "ENOMEM", "/Tools"), kOtherFailure, nullptr, false, false},
        {"readdir EIO", FaultEnv("readdir", "EIO", "/Tools", 2), kOtherFailure, "/Tools", false, false},
        {"shortcut EIO", FaultEnv("open", "EIO", "Editor.url"), kOtherFailure, "Editor.url", false, false},
        {"opendir EACCES", FaultEnv("opendir", "EACCES", "/Web"), 0, nullptr, true, false},
        {"shortcut EACCES", FaultEnv("open", "EACCES", "Editor.url"), 0, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string fav = dir.makeDir("fav");
        testing_support::WriteWorkedExampleTree(fav);
        const std::string out = dir.makeDir("out");
        const std::string ini = dir.writeFile("zelk.ini", "");
        dir.writeFile("out/link.html", "OLD");
        const ConvertOutcome run = RunConvert(
            {"--settings", ini, "--favorites", fav, "--out", out, "--layout", "0", "--quiet"},
            {c.fault, {}, {}});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::string page = ReadFile(out + "/link.html");
        if (c.exitCode != 0) {
            EXPECT_EQ(page, "OLD");
            if (c.named) {
                EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
            }
        } else {
            EXPECT_NE(page.find("News"), std::string::npos);
            EXPECT_EQ(page.find("Editor") != std::string::npos, c.editorLinked);
            EXPECT_EQ(page.find("Mail") != std::string::npos, c.mailLinked);
        }
    }
}

} // namespace
