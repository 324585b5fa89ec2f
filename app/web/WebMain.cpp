// The browser's entry point. The page owns the loop: main() sets the game up, hands one frame
// at a time to the browser (emscripten_set_main_loop_arg) and returns, so everything a run
// keeps lives in one heap object rather than on the stack of a blocking loop (there is no
// ASYNCIFY: the routines' tail calls rule it out).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/src/FrameLog.h"
#include "app/src/GameRuntime.h"
#include "app/src/Host.h"
#include "app/src/Watch.h"
#include "app/window/AdOverlay.h"
#include "app/window/WindowHost.h"
#include "engine/core/Trace.h"
#include "engine/services/AdSimulation.h"

// EM_ASM names its arguments $0, $1: JavaScript's identifiers, not ours.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

// sdl-helpers.js: keeps the JavaScript helpers SDL's browser code needs in the build.
extern "C" void wobble_keep_sdl_helpers();
// webgl-renderer.js: the browser's (unmasked) WebGL renderer name; 0 when it gives none.
extern "C" int wobble_webgl_renderer(char* buffer, int size);

namespace app {
namespace {

/// Where the page keeps the content, and the folder it persists to IndexedDB (index.html).
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/prefs";

/// One run in the page: created by main, ended by the frame that finishes it.
struct WebRun {
    HostOptions options;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<FrameLog> log;
    std::unique_ptr<AdOverlay> adOverlay;
    std::unique_ptr<WindowHost> window;
    std::vector<Watch> watches;
    double cssWidth = 0.0;
    double cssHeight = 0.0;

    int Start(std::string& error);
    void Frame();
    void End(int code);
    void FollowCanvasSize();
};

int WebRun::Start(std::string& error) {
    runtime = std::make_unique<GameRuntime>(options);
    // For as long as the page runs (the run is never torn down before the page goes).
    engine::Trace::SetEnabledChannels(options.traceChannels);
    log = std::make_unique<FrameLog>(runtime->Engine(), stdout);
    watches.resize(options.watches.size());
    for (std::size_t i = 0; i < watches.size(); ++i)
        if (!watches[i].Parse(options.watches[i], error)) return kExitBadInput;
    if (!runtime->Prepare(error)) return kExitBadInput;

    WindowOptions windowOptions = WindowOptionsFor(options);
    // The browser paces frames (requestAnimationFrame): no frame limiter of our own.
    windowOptions.paceFrames = false;
    // The quality tier (and with it multisampling) follows the browser's renderer: a software
    // WebGL (SwiftShader, what a machine without a GPU has) gets the fast tier, where 4x
    // multisampling alone doubled the cost of a frame.
    windowOptions.probeRenderer = [] {
        char name[256] = {};
        return wobble_webgl_renderer(name, sizeof name) != 0 ? std::string(name) : std::string();
    };
    windowOptions.afterFrame = [this](engine::Engine& engine) {
        std::string value;
        for (const Watch& watch : watches)
            if (watch.Read(engine, value)) log->WriteWatch(watch.Expression(), value);
    };
    if (engine::AdSimulation* simulation = runtime->AdSimulation()) {
        adOverlay = std::make_unique<AdOverlay>(*simulation);
        windowOptions.overlay = adOverlay.get();
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "emscripten");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    window = std::make_unique<WindowHost>(windowOptions);
    if (const int code = window->Open(runtime->Engine(), error); code != kWindowOk)
        return kExitFailure;
    if (!runtime->LoadFirstScene(error)) return kExitBadInput;
    if (!window->Begin()) {
        error = "the window closed before the first frame";
        return kExitFailure;
    }
    return kExitOk;
}

/// The canvas takes the size the page's layout gives it, in CSS pixels; the window (and with
/// it the drawable, at the device pixel ratio) follows.
void WebRun::FollowCanvasSize() {
    double w = 0.0;
    double h = 0.0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    if (w < 1.0 || h < 1.0 || (w == cssWidth && h == cssHeight)) return;
    cssWidth = w;
    cssHeight = h;
    if (SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow())
        SDL_SetWindowSize(sdlWindow, static_cast<int>(w), static_cast<int>(h));
}

void WebRun::Frame() {
    FollowCanvasSize();
    if (window->Step(false)) return;
    End(window->Finish() == kWindowOk ? kExitOk : kExitFailure);
}

void WebRun::End(int code) {
    emscripten_cancel_main_loop();
    runtime->Shutdown();
    if (options.adsReport) PrintAdsReport(*runtime, stdout);
    window->Close();
    std::fflush(stdout);
    // The page persists the prefs and tells whoever waits (the smoke test) that the run ended.
    EM_ASM(
        {
            if (Module.onWobbleExit) Module.onWobbleExit($0);
        },
        code);
}

void RunFrame(void* run) {
    static_cast<WebRun*>(run)->Frame();
}

}  // namespace
}  // namespace app

int main(int argc, char** argv) {
    using namespace app;
    // Lives as long as the page: the browser calls back into it after main has returned.
    wobble_keep_sdl_helpers();
    auto* run = new WebRun;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!ParseCommandLine(args, run->options, error)) {
        std::fprintf(stderr, "wobble: %s\n", error.c_str());
        EM_ASM(
            {
                if (Module.onWobbleExit) Module.onWobbleExit($0);
            },
            kExitBadInput);
        return kExitBadInput;
    }
    if (run->options.contentDir.empty()) run->options.contentDir = kContentDir;
    if (run->options.dataDir.empty()) run->options.dataDir = kDataDir;
    if (run->options.headless) {
        // No window: the frames run at once, as natively, and the page waits meanwhile. What a
        // whole level's outcome is compared by, in seconds rather than minutes of software
        // WebGL.
        const int code = RunHost(run->options, stdout, stderr);
        std::fflush(stdout);
        EM_ASM(
            {
                if (Module.onWobbleExit) Module.onWobbleExit($0);
            },
            code);
        delete run;
        return code;
    }
    if (const int code = run->Start(error); code != kExitOk) {
        std::fprintf(stderr, "wobble: %s\n", error.c_str());
        EM_ASM(
            {
                if (Module.onWobbleError) Module.onWobbleError(UTF8ToString($0));
            },
            error.c_str());
        EM_ASM(
            {
                if (Module.onWobbleExit) Module.onWobbleExit($0);
            },
            code);
        return code;
    }
    emscripten_set_main_loop_arg(&RunFrame, run, 0, false);
    return 0;
}
