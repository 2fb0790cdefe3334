// Running the real zelk-convert from the command-line tests.
#pragma once

#include "support/TempDir.h"

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A Favorites folder, an output folder and an empty settings file, and the
// options that name them.
struct ConvertTree {
    TempDir dir;
    std::string fav = dir.makeDir("fav");
    std::string out = dir.makeDir("out");
    std::string ini = dir.writeFile("zelk.ini", "");

    std::vector<std::string> Args(std::vector<std::string> more = {}) const
    {
        std::vector<std::string> args{"--settings", ini, "--favorites", fav, "--out", out};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
};

struct ConvertOutcome {
    int exitCode = -1; // -1 when it did not exit
    int signal = 0;    // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

struct ConvertSetup {
    // Variables set for the run ("NAME=value"), over the test's own.
    std::vector<std::string> env;
    // Run in the child right before the program starts (rights, limits).
    std::function<void()> inChild;
    // The program (searched in PATH when it has no "/"); empty for the
    // zelk-convert that was built.
    std::string program;
};

// Runs zelk-convert (or the program of `setup`) with `args`, standard output
// and error going to files, in the C.UTF-8 locale and in Japanese
// (ZELK_LANG=ja) unless `env` sets a locale or language variable.
ConvertOutcome RunConvert(const std::vector<std::string>& args, const ConvertSetup& setup = {});

// A run started and not yet waited for: its process, and the folder of its
// standard output and error.
struct StartedConvert {
    pid_t pid = -1;
    std::unique_ptr<TempDir> io = std::make_unique<TempDir>();
};

// RunConvert in two steps: the run is started, the test does what it must
// while it runs (sends a signal), then waits for its end.
StartedConvert StartConvert(const std::vector<std::string>& args, const ConvertSetup& setup = {});
ConvertOutcome FinishConvert(StartedConvert& started);

// The zelk-convert that was built.
std::string ConvertProgram();

// The fault library (see FaultShim.c) and the variables that preload it
// into a run and choose its fault.
std::string FaultShimPath();
std::vector<std::string> FaultEnv(const std::string& call, const std::string& error,
                                  const std::string& pathPart = "", int at = 1,
                                  const std::string& action = "fail", int times = 1);

} // namespace testing_support
