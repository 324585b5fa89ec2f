// Running the wobble executable as a child process, for the reliability tests and tools: its
// exit status, its output and what it cost, or a kill at a chosen instant.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace wobble_tools {

struct ChildResult {
    int exitCode = -1;  ///< -1 when the child ended by a signal
    int signal = 0;     ///< the signal that ended it, 0 when it exited
    bool timedOut = false;
    std::string out;
    std::string err;
    double seconds = 0;
    long peakRssKb = 0;  ///< the child's largest resident set
};

/// Options of one child run.
struct ChildOptions {
    std::filesystem::path workingDir;      ///< empty: this process's
    std::vector<std::string> environment;  ///< NAME=VALUE pairs set on top of this process's
    double timeoutSeconds = 60;
    /// When > 0: SIGKILL the child this many seconds after it starts (the kill campaign).
    double killAfterSeconds = 0;
    std::filesystem::path outputDir;  ///< where stdout/stderr files go; empty: the temp folder
    /// When set: called about every `sampleSeconds` while the child runs, with its pid and the
    /// seconds since it started (the soak reads the child's memory this way).
    std::function<void(pid_t, double)> sample;
    double sampleSeconds = 0.5;
};

/// The resident set of a running process in KiB, from /proc; 0 when it cannot be read.
inline long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Starts `program` with `args`, waits for it (or kills it) and collects what it did.
inline ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                            const ChildOptions& options = {}) {
    namespace fs = std::filesystem;
    const fs::path dir = options.outputDir.empty() ? fs::temp_directory_path() : options.outputDir;
    const std::string stem =
        "child-" + std::to_string(::getpid()) + "-" +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    const fs::path outFile = dir / (stem + ".out");
    const fs::path errFile = dir / (stem + ".err");

    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (!options.workingDir.empty() && ::chdir(options.workingDir.c_str()) != 0) ::_exit(126);
        for (const std::string& pair : options.environment) {
            const std::size_t eq = pair.find('=');
            if (eq == std::string::npos)
                ::unsetenv(pair.c_str());
            else
                ::setenv(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str(), 1);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ChildResult result;
    if (pid < 0) return result;
    int status = 0;
    struct rusage usage {};
    const double limit =
        options.killAfterSeconds > 0 ? options.killAfterSeconds : options.timeoutSeconds;
    double nextSample = options.sampleSeconds;
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (options.sample && elapsed >= nextSample) {
            options.sample(pid, elapsed);
            nextSample = elapsed + options.sampleSeconds;
        }
        if (elapsed >= limit) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            result.timedOut = options.killAfterSeconds <= 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.peakRssKb = usage.ru_maxrss;
    result.out = ReadWholeFile(outFile);
    result.err = ReadWholeFile(errFile);
    std::error_code ec;
    fs::remove(outFile, ec);
    fs::remove(errFile, ec);
    return result;
}

}  // namespace wobble_tools
