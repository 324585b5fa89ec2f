// Runs the game without a window: fixed real delta, log and watches on standard output.
#pragma once

#include <cstdio>

#include "app/src/HostOptions.h"

namespace app {

/// Exit codes of the executable.
enum ExitCode : int { kExitOk = 0, kExitFailure = 1, kExitBadInput = 2 };

/// Runs `options.frames` frames at `options.deltaSeconds` and returns the exit code. Errors
/// (bad watch specs, unreadable content, invalid scene data, a malformed input script) go to
/// `err` and give kExitBadInput before any frame runs.
int RunHeadless(const HostOptions& options, std::FILE* out, std::FILE* err);

/// The whole command line: parses `argc/argv` and runs the host it asks for.
int Main(int argc, char** argv);

}  // namespace app
