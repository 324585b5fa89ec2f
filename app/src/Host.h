// Runs the game: headless (fixed real delta, log and watches on standard output) or in a window.
#pragma once

#include <cstdio>

#include "app/src/HostOptions.h"
#include "app/window/WindowHost.h"

namespace app {

/// Exit codes of the executable.
enum ExitCode : int { kExitOk = 0, kExitFailure = 1, kExitBadInput = 2 };

/// Runs the game the options ask for and returns the exit code. Both hosts print the same log
/// and watch lines to `out`. Errors before the first frame (bad watch expressions, unreadable
/// content, invalid scene data, a malformed input script, no display for a window) go to `err`
/// and give kExitBadInput.
///
/// Headless: `options.frames` frames at `options.deltaSeconds` each. Windowed: until the window
/// closes, or for `--frames` frames when given; a screenshot run or a scripted-input run uses the
/// fixed delta and no pacing, so it plays exactly the game a headless run plays.
int RunHost(const HostOptions& options, std::FILE* out, std::FILE* err);

/// The window options of a windowed run of `options` (the browser's host shares them).
WindowOptions WindowOptionsFor(const HostOptions& options);

class GameRuntime;
/// "frame TAB ads TAB line" for each line of the simulation's report, after the run's log.
void PrintAdsReport(GameRuntime& runtime, std::FILE* out);

/// The whole command line: parses `argc/argv` and runs the host it asks for.
int Main(int argc, char** argv);

}  // namespace app
