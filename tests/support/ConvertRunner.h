// Running the real zelk-convert from the command-line tests.
#pragma once

#include "support/TempDir.h"

#include <sys/types.h>

#include <chrono>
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

// zelk-convert started as RunConvert starts it, left running: for a program
// that stays (--watch). Killed and waited for when it is destroyed.
class RunningConvert {
public:
    RunningConvert(const std::vector<std::string>& args, const ConvertSetup& setup = {});
    ~RunningConvert();
    RunningConvert(const RunningConvert&) = delete;
    RunningConvert& operator=(const RunningConvert&) = delete;

    // What it wrote to standard error so far.
    std::string Err() const;
    // Sends it a signal; false when it is gone.
    bool Signal(int signal) const;
    // Waits for it to end.
    ConvertOutcome Wait();

private:
    TempDir m_io;
    int m_pid = -1;
};

// Checks `condition` again and again until it holds (true) or `bound` has
// passed (false): for what another process does at its own pace. The bound
// is generous, never a measure of speed.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds bound = std::chrono::seconds(60));

// The zelk-convert that was built.
std::string ConvertProgram();

// The fault library (see FaultShim.c) and the variables that preload it
// into a run and choose its fault.
std::string FaultShimPath();
std::vector<std::string> FaultEnv(const std::string& call, const std::string& error,
                                  const std::string& pathPart = "", int at = 1,
                                  const std::string& action = "fail", int times = 1);

} // namespace testing_support
