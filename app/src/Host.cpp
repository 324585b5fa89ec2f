#include "app/src/Host.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/src/BotCommand.h"
#include "app/src/FrameLog.h"
#include "app/src/GameRuntime.h"
#include "app/src/MapCommand.h"
#include "app/src/ValidateCommand.h"
#include "app/src/Watch.h"
#include "app/window/AdOverlay.h"
#include "app/window/WindowHost.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RecordingInputBackend.h"
#include "engine/services/AdSimulation.h"

namespace app {

namespace {

int Fail(std::FILE* err, const std::string& message) {
    std::fprintf(err, "wobble: %s\n", message.c_str());
    return kExitBadInput;
}

}  // namespace

WindowOptions WindowOptionsFor(const HostOptions& options) {
    WindowOptions window;
    window.frames = options.framesGiven || !options.screenshotFile.empty() ? options.frames : 0;
    window.screenshot = options.screenshotFile;
    // A screenshot needs no screen to be seen on.
    window.allowOffscreen = !options.screenshotFile.empty();
    if (!options.screenshotFile.empty() || !options.inputFile.empty()) {
        // A recorded or scripted run must not depend on the machine's speed or its window
        // manager: fixed steps, no pacing, no pause on focus loss.
        window.fixedDelta = options.deltaSeconds;
        window.paceFrames = false;
        window.pauseOnFocusLoss = false;
    }
    // Per-frame figures on standard error, for measuring the renderer (scripts/lookbook).
    if (const char* timings = std::getenv("WOBBLE_TIMINGS"); timings != nullptr && *timings != '\0')
        window.printTimings = true;
    return window;
}

/// "frame TAB ads TAB line" for each line of the simulation's report, after the run's log.
void PrintAdsReport(GameRuntime& runtime, std::FILE* out) {
    const engine::AdSimulation* simulation = runtime.AdSimulation();
    if (!simulation) return;
    const int frame = runtime.Engine().GetTime().frameCount;
    for (const std::string& line : simulation->Report().Lines())
        std::fprintf(out, "%d\tads\t%s\n", frame, line.c_str());
}

namespace {

bool WriteRecording(const engine::RecordingInputBackend& recorder,
                    const std::filesystem::path& file, std::FILE* err) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << engine::InputScriptText(recorder.Script());
    out.close();
    if (!out) {
        std::fprintf(err, "wobble: %s: cannot write the recording\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunHost(const HostOptions& options, std::FILE* out, std::FILE* err) {
    GameRuntime runtime(options);
    // The log is on before anything loads, so warnings of start-up (a corrupt preference file)
    // reach the output as frame 0.
    FrameLog log(runtime.Engine(), out);
    const engine::ScopedTraceChannels trace(options.traceChannels);

    std::vector<Watch> watches(options.watches.size());
    std::string error;
    for (std::size_t i = 0; i < watches.size(); ++i)
        if (!watches[i].Parse(options.watches[i], error)) return Fail(err, error);
    auto printWatches = [&](const engine::Engine& engine) {
        std::string value;
        for (const Watch& watch : watches)
            if (watch.Read(engine, value)) log.WriteWatch(watch.Expression(), value);
    };

    if (!runtime.Prepare(error)) return Fail(err, error);
    engine::Engine& engine = runtime.Engine();

    if (options.headless) {
        if (!runtime.LoadFirstScene(error)) return Fail(err, error);
        // A recorded script brings each frame's step and, unless --frames says otherwise, the
        // number of frames it ran.
        const std::vector<float>& steps = runtime.ScriptSteps();
        const int frames =
            steps.empty() || options.framesGiven ? options.frames : static_cast<int>(steps.size());
        for (int frame = 0; frame < frames; ++frame) {
            const auto index = static_cast<std::size_t>(frame);
            engine.Tick(index < steps.size() ? steps[index] : options.deltaSeconds);
            printWatches(engine);
        }
        runtime.Shutdown();
        if (options.adsReport) PrintAdsReport(runtime, out);
        return kExitOk;
    }

    WindowOptions windowOptions = WindowOptionsFor(options);
    std::unique_ptr<AdOverlay> adOverlay;
    if (engine::AdSimulation* simulation = runtime.AdSimulation()) {
        adOverlay = std::make_unique<AdOverlay>(*simulation);
        adOverlay->SetSafeAreaInsets(options.safeArea);
        windowOptions.overlay = adOverlay.get();
    }
    engine::RecordingInputBackend* recorder = nullptr;
    windowOptions.afterFrame = [&recorder, printWatches, &options](engine::Engine& e) {
        if (recorder) recorder->AddStep(e.GetTime().unscaledDeltaTime);
        printWatches(e);
        if (options.afterWindowFrame) options.afterWindowFrame(e);
    };
    WindowHost window(windowOptions);
    // The window comes first, so sounds the first scene plays on start reach the device.
    if (const int code = window.Open(engine, error); code != kWindowOk) {
        std::fprintf(err, "wobble: %s\n", error.c_str());
        return code == kWindowUnavailable ? kExitBadInput : kExitFailure;
    }
    if (!options.recordFile.empty()) {
        // Between the device and the game: what the player did, frame by frame.
        auto* input = engine.GetSystem<engine::InputSystem>();
        auto wrapped = std::make_unique<engine::RecordingInputBackend>(input->TakeBackend());
        recorder = wrapped.get();
        input->SetBackend(std::move(wrapped));
    }
    if (!runtime.LoadFirstScene(error)) {
        window.Close();
        return Fail(err, error);
    }
    const int code = window.Run();
    if (recorder && !WriteRecording(*recorder, options.recordFile, err)) {
        runtime.Shutdown();
        window.Close();
        return kExitFailure;
    }
    runtime.Shutdown();
    if (options.adsReport) PrintAdsReport(runtime, out);
    window.Close();
    return code == kWindowOk ? kExitOk : kExitFailure;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "validate")
        return RunValidate({args.begin() + 1, args.end()}, stdout, stderr);
    if (!args.empty() && args[0] == "map")
        return RunMap({args.begin() + 1, args.end()}, stdout, stderr);
    if (!args.empty() && args[0] == "bot")
        return RunBot({args.begin() + 1, args.end()}, stdout, stderr);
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
    if (options.headless && !options.recordFile.empty()) {
        std::fputs(
            "wobble: --record writes what a player does in the window; leave out "
            "--headless\n",
            stderr);
        return kExitBadInput;
    }
    if (options.headless && !options.screenshotFile.empty()) {
        std::fputs("wobble: --screenshot draws in a window; leave out --headless\n", stderr);
        return kExitBadInput;
    }
    return RunHost(options, stdout, stderr);
}

}  // namespace app
