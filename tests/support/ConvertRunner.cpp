/*
 * Runs a program as a child process in an environment built for the test and collects its exit
 * status and output. The constructor of RunningConvert prepares variables and arguments, then
 * forks; the child sends its output to files in m_io and executes the program, while the parent
 * keeps the process number in m_pid. Wait collects the child and reads those files, and RunConvert
 * is the constructor followed by Wait. Entries made by FaultEnv go into the env of a setup, which
 * overrides the prepared variables.
 */
#include "support/ConvertRunner.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <thread>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace testing_support {

std::string ConvertProgram()
{
    return ZELK_CONVERT_PATH;
}

std::string FaultShimPath()
{
    return ZELK_FAULT_SHIM_PATH;
}

std::vector<std::string> FaultEnv(const std::string& call, const std::string& error,
                                  const std::string& pathPart, int at, const std::string& action,
                                  int times)
{
    // A sanitizer's run time may not come first once a library is preloaded.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Keeps the caller's own options, because this entry replaces the inherited ASAN_OPTIONS when
    // the run's environment is built: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0".
    std::string asanOptions = asan && *asan ? std::string(asan) + ":" : std::string();
    asanOptions += "verify_asan_link_order=0";
    return {"LD_PRELOAD=" + FaultShimPath(),
            "ASAN_OPTIONS=" + asanOptions,
            "ZELK_FAULT_CALL=" + call,
            "ZELK_FAULT_ERRNO=" + error,
            "ZELK_FAULT_PATH=" + pathPart,
            "ZELK_FAULT_AT=" + std::to_string(at),
            "ZELK_FAULT_ACTION=" + action,
            "ZELK_FAULT_TIMES=" + std::to_string(times)};
}

RunningConvert::RunningConvert(const std::vector<std::string>& args, const ConvertSetup& setup)
{
    const std::string outFile = m_io / "stdout";
    const std::string errFile = m_io / "stderr";
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (var.rfind("LC_", 0) != 0 && var.rfind("LANG", 0) != 0 && var.rfind("ZELK_LANG=", 0) != 0)
            environment.push_back(var);
    }
    environment.push_back("LC_ALL=C.UTF-8");
    // The program speaks Japanese by nature: so do the runs, unless the test
    // chooses the language itself.
    const bool languageChosen = std::any_of(setup.env.begin(), setup.env.end(), [](const std::string& v) {
        for (const char* name : {"LC_ALL=", "LC_MESSAGES=", "LANG=", "LANGUAGE=", "ZELK_LANG="})
            if (v.rfind(name, 0) == 0)
                return true;
        return false;
    });
    if (!languageChosen)
        environment.push_back("ZELK_LANG=ja");
    // The user's own home and settings are never read or written: the run
    // has a home of its own unless the test gives one.
    std::erase_if(environment, [](const std::string& v) {
        return v.rfind("HOME=", 0) == 0 || v.rfind("XDG_CONFIG_HOME=", 0) == 0;
    });
    environment.push_back("HOME=" + m_io.makeDir("home"));
    // A test's own home keeps its own configuration folder in it.
    if (std::none_of(setup.env.begin(), setup.env.end(), [](const std::string& v) { return v.rfind("HOME=", 0) == 0; }))
        environment.push_back("XDG_CONFIG_HOME=" + m_io / "home/.config");
    for (const std::string& var : setup.env) {
        // The name keeps its "=", so that "HOME=/x" replaces HOME but leaves a variable such as
        // HOMEPAGE alone. Of two entries with the same name, the later one wins.
        const std::string name = var.substr(0, var.find('=') + 1);
        std::erase_if(environment, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
        environment.push_back(var);
    }
    const std::string program = setup.program.empty() ? ConvertProgram() : setup.program;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // argv and envp point into program, args and environment, so none of these may change between
    // here and the exec.
    std::vector<char*> envp;
    for (std::string& v : environment)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // Comes after the redirection, so that a limit set here cannot hinder opening the two
        // files. If the exec then fails, the child ends with exit code 127.
        if (setup.inChild)
            setup.inChild();
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    m_pid = pid;
}

RunningConvert::~RunningConvert()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        Wait();
    }
}

std::string RunningConvert::Err() const
{
    return ReadFile(m_io / "stderr");
}

bool RunningConvert::Signal(int signal) const
{
    // The check matters: kill with -1 would signal every process the user may reach. A child that
    // has ended still accepts signals until Wait has collected it.
    return m_pid > 0 && ::kill(m_pid, signal) == 0;
}

ConvertOutcome RunningConvert::Wait()
{
    ConvertOutcome outcome;
    if (m_pid > 0) {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0) {
        }
        // Keeps the destructor and Signal away from a number the system may give to another
        // process. A second Wait reports exitCode -1 and signal 0 and only reads the files again.
        m_pid = -1;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    outcome.out = ReadFile(m_io / "stdout");
    outcome.err = ReadFile(m_io / "stderr");
    return outcome;
}

ConvertOutcome RunConvert(const std::vector<std::string>& args, const ConvertSetup& setup)
{
    RunningConvert running(args, setup);
    return running.Wait();
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        // Time is looked at only after the condition has failed, so even a bound of zero tests it
        // once, and success during the last sleep still counts.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace testing_support
