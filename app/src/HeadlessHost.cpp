/*
 * Plays a set number of frames without a window and writes log and watch lines to a stream.
 * Start-up goes from cheap checks to costly ones: arguments, watch expressions, content, first
 * scene. Any failure there returns before the frame loop.
 */
#include "app/src/HeadlessHost.h"

#include <string>
#include <vector>

#include "app/src/FrameLog.h"
#include "app/src/GameRuntime.h"
#include "app/src/Watch.h"

namespace app {

namespace {

int Fail(std::FILE* err, const std::string& message) {
    std::fprintf(err, "wobble: %s\n", message.c_str());
    return kExitBadInput;
}

}  // namespace

int RunHeadless(const HostOptions& options, std::FILE* out, std::FILE* err) {
    GameRuntime runtime(options);
    // The log is on before anything loads, so warnings of start-up (a corrupt preference file)
    // reach the output as frame 0.
    FrameLog log(runtime.Engine(), out);

    std::vector<Watch> watches(options.watches.size());
    std::string error;
    // Parsing needs just the type registry, which the runtime's constructor has filled, so a typo
    // is reported before content is read.
    for (std::size_t i = 0; i < watches.size(); ++i)
        if (!watches[i].Parse(options.watches[i], error)) return Fail(err, error);

    if (!runtime.Prepare(error)) return Fail(err, error);
    if (!runtime.LoadFirstScene(error)) return Fail(err, error);

    engine::Engine& engine = runtime.Engine();
    std::string value;
    for (int frame = 0; frame < options.frames; ++frame) {
        // Watches are read after the tick and show the state the frame ended with. One whose
        // target is absent prints no line for that frame.
        engine.Tick(options.deltaSeconds);
        for (const Watch& watch : watches)
            if (watch.Read(engine, value)) log.WriteWatch(watch.Expression(), value);
    }
    // Called here, while the log is alive, so messages logged during the quit are still written;
    // the log is destroyed before the runtime.
    runtime.Shutdown();
    return kExitOk;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    HostOptions options;
    std::string error;
    if (!ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "wobble: %s\n%s", error.c_str(), UsageText());
        return kExitBadInput;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return kExitOk;
    }
    return RunHeadless(options, stdout, stderr);
}

}  // namespace app
