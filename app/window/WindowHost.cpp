// The window player: an SDL window with a GL context, device input, sound, paced frames.
#include "app/window/WindowHost.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/window/DeviceInput.h"
#include "app/window/FrameLimiter.h"
#include "app/window/PngWriter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/QueuedInputBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderBackend.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Drives an engine from an SDL window: events and elapsed time go in, and finished frames come out
// through the buffer swap. Open creates the window and GL context, then gives new back ends to the
// engine's systems while State keeps a plain pointer to the renderer. Run polls events, which may
// pause the game through SetPauseReason, then ticks, swaps and waits, frame by frame. Teardown
// releases everything and serves both Close and an Open that fails halfway. They all work on one
// State, so Open has to succeed before Run can do anything.
double MillisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

/// SDL's video drivers that open no window on any screen.
bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool HasDisplayVariable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
    return false;
}

/// The tier asked for: the options', or for Auto the environment's WOBBLE_RENDER_QUALITY.
engine::RenderQuality RequestedQuality(engine::RenderQuality chosen) {
    if (chosen != engine::RenderQuality::Auto) return chosen;
    const char* variable = std::getenv("WOBBLE_RENDER_QUALITY");
    if (variable == nullptr || *variable == '\0') return chosen;
    if (const auto parsed = engine::ParseRenderQuality(variable)) return *parsed;
    std::fprintf(stderr,
                 "wobble: warning: WOBBLE_RENDER_QUALITY=%s is not auto, full or fast; auto\n",
                 variable);
    return chosen;
}

std::string CurrentRendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr ? name : "";
}

// Each reason has its own bit, so that several can hold at once and end in any order.
enum PauseReason : unsigned { PAUSE_FOCUS = 1u, PAUSE_MINIMISED = 2u, PAUSE_BACKGROUND = 4u };

/// Sets the context attributes for OpenGL ES 3.0 (`es`) or desktop OpenGL 3.3 core, with
/// `samples` samples per pixel (0: no multisampling).
void RequestContext(bool es, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

struct WindowHost::State {
    WindowOptions options;
    WindowStats stats;
    engine::Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    engine::GlRenderBackend* renderer = nullptr;  ///< owned by the engine's RenderSystem
    std::unique_ptr<DeviceInput> input;
    FrameLimiter limiter;
    unsigned pauseReasons = 0;
    bool paused = false;
    bool running = true;
    int result = kWindowOk;  ///< of the run so far: a failed screenshot makes it kWindowFailure
    Clock::time_point openStart;
    Clock::time_point lastFrame;

    /// Now, on the clock frame times are measured by.
    Clock::time_point Now() const { return options.clock ? options.clock() : Clock::now(); }
    void UpdateSizes();
    void HandleEvent(const SDL_Event& event);
    /// Gives the overlay its claim on a pointer or key event; true when the game must not see it.
    bool OverlayTakes(const SDL_Event& event);
    void DrawOverlay();
    void SetPauseReason(unsigned reason, bool on);
    void Redraw();
    bool WriteScreenshot();
    void Teardown();
};

// The window size is in points and the drawable size in pixels; on a display scaled by two, 540 ×
// 960 points are 1080 × 1920 pixels. The renderer needs only the pixels, while pointer input gets
// both.
void WindowHost::State::UpdateSizes() {
    int w = 0;
    int h = 0;
    int dw = 0;
    int dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (renderer != nullptr) renderer->SetDrawableSize(dw, dh);
    if (input) input->SetSizes({w, h}, {dw, dh});
}

void WindowHost::State::SetPauseReason(unsigned reason, bool on) {
    if (!options.pauseOnFocusLoss) return;
    pauseReasons = on ? (pauseReasons | reason) : (pauseReasons & ~reason);
    const bool nowPaused = pauseReasons != 0;
    if (nowPaused == paused) return;
    paused = nowPaused;
    engine->NotifyApplicationPause(paused);
    if (!paused) {
        // The time away is not a frame: the next delta is measured from now.
        limiter.Reset();
        lastFrame = Now();
    }
}

bool WindowHost::State::OverlayTakes(const SDL_Event& event) {
    WindowOverlay* overlay = options.overlay;
    if (overlay == nullptr) return false;
    int w = 1, h = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const float sx = static_cast<float>(dw) / static_cast<float>(w > 0 ? w : 1);
    const float sy = static_cast<float>(dh) / static_cast<float>(h > 0 ? h : 1);
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.keysym.sym != SDLK_ESCAPE && event.key.keysym.sym != SDLK_AC_BACK)
                return false;
            // A held key's repeats stay with the ad it closed rather than reach the game.
            return event.key.repeat == 0 ? overlay->Back() : overlay->Blocking();
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID) return overlay->Blocking();
            return overlay->Press(static_cast<float>(event.button.x) * sx,
                                  static_cast<float>(event.button.y) * sy) ||
                   overlay->Blocking();
        case SDL_FINGERDOWN:
            return overlay->Press(event.tfinger.x * static_cast<float>(dw),
                                  event.tfinger.y * static_cast<float>(dh)) ||
                   overlay->Blocking();
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return overlay->Blocking();
        default:
            return false;
    }
}

void WindowHost::State::DrawOverlay() {
    if (options.overlay == nullptr || renderer == nullptr) return;
    options.overlay->Draw(renderer->DrawableWidth(), renderer->DrawableHeight());
}

void WindowHost::State::HandleEvent(const SDL_Event& event) {
    if (OverlayTakes(event)) return;
    switch (event.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_KEYDOWN:
            // Esc on a desktop; the back button of a phone arrives as AC_BACK.
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                if (auto* inputSystem = engine->GetSystem<engine::InputSystem>())
                    inputSystem->PostBackKey();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPauseReason(PAUSE_BACKGROUND, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPauseReason(PAUSE_BACKGROUND, false);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateSizes();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (input) input->FocusLost();
                    SetPauseReason(PAUSE_FOCUS, true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetPauseReason(PAUSE_FOCUS, false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPauseReason(PAUSE_MINIMISED, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetPauseReason(PAUSE_MINIMISED, false);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    if (paused) Redraw();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    if (!input) return;
    // Mouse events that SDL makes up from touches are dropped: the touches themselves arrive.
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                input->MouseButton(
                    event.type == SDL_MOUSEBUTTONDOWN,
                    {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input->MouseMotion(
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_FINGERDOWN:
            input->FingerDown(event.tfinger.touchId, event.tfinger.fingerId,
                              {event.tfinger.x, event.tfinger.y});
            break;
        case SDL_FINGERMOTION:
            input->FingerMotion(event.tfinger.touchId, event.tfinger.fingerId,
                                {event.tfinger.x, event.tfinger.y});
            break;
        case SDL_FINGERUP:
            input->FingerUp(event.tfinger.touchId, event.tfinger.fingerId,
                            {event.tfinger.x, event.tfinger.y});
            break;
        default:
            break;
    }
}

void WindowHost::State::Redraw() {
    // Shows the scene as it stands, without a frame passing: the renderer only reads it.
    if (renderer == nullptr) return;
    renderer->BeginFrame(*engine);
    renderer->DrawScene(*engine);
    renderer->EndFrame(*engine);
    DrawOverlay();
    SDL_GL_SwapWindow(window);
}

// Reads the frame back through the renderer, so it has to run before the swap, after which the
// back buffer's contents are undefined. Failures are reported here and the caller gets only false.
bool WindowHost::State::WriteScreenshot() {
    std::vector<std::uint8_t> pixels;
    int w = 0;
    int h = 0;
    std::string error;
    if (renderer == nullptr || !renderer->ReadPixels(pixels, w, h)) {
        std::fprintf(stderr, "wobble: cannot read the frame for the screenshot\n");
        return false;
    }
    if (!WritePng(options.screenshot, pixels, w, h, error)) {
        std::fprintf(stderr, "wobble: %s\n", error.c_str());
        return false;
    }
    return true;
}

void WindowHost::State::Teardown() {
    // The overlay goes first: its text cache shares SDL_ttf with the renderer's, which shuts the
    // library down when it goes.
    if (options.overlay != nullptr && context != nullptr) options.overlay->ReleaseGl();
    if (engine != nullptr) {
        // The GL renderer frees its GL objects, so it must go while the context is current.
        if (auto* render = engine->GetSystem<engine::RenderSystem>();
            render != nullptr && renderer != nullptr && render->Backend() == renderer)
            render->SetBackend(std::make_unique<engine::NullRenderBackend>());
        if (auto* audio = engine->GetSystem<engine::AudioSystem>();
            audio != nullptr &&
            dynamic_cast<engine::SdlMixerAudioBackend*>(audio->Backend()) != nullptr)
            audio->SetBackend(std::make_unique<engine::NullAudioBackend>());
        if (paused) engine->NotifyApplicationPause(false);
    }
    renderer = nullptr;
    input.reset();  // the queue it fed stays with the input system and no longer fills
    if (context != nullptr) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    // SDL's video stays initialised for the rest of the process, which keeps the GL driver
    // (see Open) loaded.
    videoStarted = false;
    engine = nullptr;
    paused = false;
    pauseReasons = 0;
}

// ---------------------------------------------------------------------------------------------

WindowHost::WindowHost(WindowOptions options) : _state(std::make_unique<State>()) {
    _state->options = std::move(options);
}

// Closing here reaches into the engine if the window is still open, so the engine must outlive the
// host unless Close was called earlier.
WindowHost::~WindowHost() {
    Close();
}

const WindowStats& WindowHost::Stats() const {
    return _state->stats;
}

int WindowHost::Open(engine::Engine& engine, std::string& error) {
    State& s = *_state;
    Close();
    s.openStart = Clock::now();
    s.stats = {};
    s.running = true;

    // Read before SDL starts: the driver the user asked for (the SDL_VIDEODRIVER variable or
    // the hint), not one SDL settles on by itself.
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool driverRequested = requested != nullptr && *requested != '\0';
    if (!driverRequested && !HasDisplayVariable()) {
        // Nothing to show a window on. Refused before SDL starts, so that no window-system
        // library prints its own complaint first; a screenshot goes straight to the offscreen
        // driver, which SDL would otherwise only reach after trying the others.
        if (!s.options.allowOffscreen) {
            error = NoDisplayMessage(
                "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset");
            return kWindowUnavailable;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = NoDisplayMessage(SDL_GetError());
        return kWindowUnavailable;
    }
    // Without an X11 or Wayland display SDL falls back to a driver that draws where nobody can
    // see (SDL 2.26 picks "offscreen" without a word), and the game would play unseen until
    // killed. That is a machine without a display, unless the user chose such a driver or the
    // run only writes a screenshot.
    if (!driverRequested && !s.options.allowOffscreen &&
        IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = NoDisplayMessage("no X11 or Wayland display could be opened");
        return kWindowUnavailable;
    }
    s.videoStarted = true;
    s.engine = &engine;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // OpenGL ES 3.0 first (what phones run, and what the shaders are written for); desktop
    // OpenGL 3.3 core where the driver offers no ES context.
    // Each with multisampling first (WindowOptions::multisamples), then without where the
    // driver has none. The fast tier draws without: a software rasteriser stores and resolves
    // every sample on the CPU, the largest part of its frame.
    std::string reasons;
    engine::RenderQuality quality = RequestedQuality(s.options.renderQuality);
    std::string probed = s.options.probeRenderer ? s.options.probeRenderer() : std::string();
    if (quality == engine::RenderQuality::Auto && !probed.empty())
        quality = engine::RenderQualityFor(quality, probed);
    const int msaa = s.options.multisamples > 1 && quality != engine::RenderQuality::Fast
                         ? s.options.multisamples
                         : 0;
    std::vector<std::pair<bool, int>> attempts;
    for (const bool es : {true, false}) {
        if (msaa > 0) attempts.emplace_back(es, msaa);
        attempts.emplace_back(es, 0);
    }
    for (const auto& [es, samples] : attempts) {
        RequestContext(es, samples);
        s.window =
            SDL_CreateWindow(s.options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, s.options.width, s.options.height, flags);
        const std::string attempt = std::string(reasons.empty() ? "" : "; ") +
                                    (es ? "ES 3.0 " : "GL 3.3 ") +
                                    (samples > 0 ? std::to_string(samples) + "x " : "");
        if (s.window == nullptr) {
            reasons += attempt + "window: " + SDL_GetError();
            continue;
        }
        s.context = SDL_GL_CreateContext(s.window);
        if (s.context != nullptr) {
            // The GL driver stays loaded for the rest of the process (one more reference than
            // the window's): unloading it when a window closes (this one, if it is opened
            // again below, or the last one) leaves its allocations behind as leaks from
            // unloaded code, and a later window would pay for loading it again.
            static const bool driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
            (void)driverHeld;
        }
        if (s.context != nullptr && quality == engine::RenderQuality::Auto) {
            // Only a context names its renderer; one that turns out to be a software
            // rasteriser gets its window again without the samples it will not draw.
            quality = engine::RenderQualityFor(quality, CurrentRendererName());
            if (quality == engine::RenderQuality::Fast && samples > 0) {
                SDL_GL_DeleteContext(s.context);
                s.context = nullptr;
                SDL_DestroyWindow(s.window);
                s.window = nullptr;
                continue;  // the next attempt is the same kind without multisampling
            }
        }
        if (s.context != nullptr) break;
        reasons += attempt + "context: " + SDL_GetError();
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (s.context == nullptr) {
        const bool noWindow = s.window == nullptr;
        s.Teardown();
        error = noWindow ? NoDisplayMessage(reasons) : "no usable OpenGL context: " + reasons;
        return noWindow ? kWindowUnavailable : kWindowFailure;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    // Vsync where the driver has it; the frame limiter paces either way.
    SDL_GL_SetSwapInterval(s.options.paceFrames ? 1 : 0);

    if (quality == engine::RenderQuality::Auto)
        quality = engine::RenderQualityFor(quality, CurrentRendererName());
    int samplesGot = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samplesGot) == 0)
        s.stats.multisamples = samplesGot > 1 ? samplesGot : 0;
    engine::GlRenderSettings renderSettings = engine::GlRenderSettings::ForQuality(quality);
    s.stats.quality = renderSettings.quality;
    if (s.options.planView) {
        // Seen from far above, everything is far: no fog, and no framing that follows a jelly.
        renderSettings.fogStart = 1e6f;
        renderSettings.fogEnd = 2e6f;
        renderSettings.viewFraming = false;
    }
    auto renderer = engine::GlRenderBackend::Create(renderSettings, error);
    if (!renderer) {
        s.Teardown();
        error = "renderer: " + error;
        return kWindowFailure;
    }
    s.stats.context = renderer->ContextDescription();
    s.renderer = renderer.get();
    auto* render = engine.GetSystem<engine::RenderSystem>();
    if (render == nullptr) render = &engine.AddSystem(std::make_unique<engine::RenderSystem>());
    render->SetBackend(std::move(renderer));

    if (s.options.audio) {
        std::string audioError;
        auto audio = engine::SdlMixerAudioBackend::Open({}, audioError);
        if (audio) {
            s.stats.audioDriver = audio->DriverName();
            auto* system = engine.GetSystem<engine::AudioSystem>();
            if (system == nullptr)
                system = &engine.AddSystem(std::make_unique<engine::AudioSystem>());
            system->SetBackend(std::move(audio));
        } else {
            std::fprintf(stderr, "wobble: warning: %s; no sound\n", audioError.c_str());
        }
    }

    if (auto* inputSystem = engine.GetSystem<engine::InputSystem>();
        inputSystem != nullptr && inputSystem->Backend() == nullptr) {
        auto queue = std::make_unique<engine::QueuedInputBackend>();
        s.input = std::make_unique<DeviceInput>(*queue);
        inputSystem->SetBackend(std::move(queue));
    }
    s.UpdateSizes();
    s.stats.openMilliseconds = MillisecondsBetween(s.openStart, Clock::now());
    return kWindowOk;
}

int WindowHost::Run() {
    if (!Begin()) return kWindowFailure;
    while (Step(true)) {
    }
    return Finish();
}

bool WindowHost::Begin() {
    State& s = *_state;
    if (s.engine == nullptr || s.window == nullptr) return false;
    s.lastFrame = s.Now();
    s.result = kWindowOk;
    return true;
}

bool WindowHost::Step(bool mayWait) {
    State& s = *_state;
    if (s.engine == nullptr || s.window == nullptr) return false;
    engine::Engine& engine = *s.engine;
    engine::RenderSystem* render = engine.GetSystem<engine::RenderSystem>();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) s.HandleEvent(event);
    if (!s.running) return false;
    if (s.paused) {
        // Sleep until something happens rather than spinning while away.
        if (mayWait && SDL_WaitEventTimeout(&event, 100) != 0) s.HandleEvent(event);
        return s.running;
    }
    const int target = engine.GetTime().targetFrameRate > 0 ? engine.GetTime().targetFrameRate
                                                            : s.options.defaultFrameRate;
    s.limiter.SetTarget(s.options.paceFrames ? target : 0);

    const Clock::time_point frameStart = s.Now();
    const float delta =
        s.options.fixedDelta > 0.0f
            ? s.options.fixedDelta
            : static_cast<float>(std::chrono::duration<double>(frameStart - s.lastFrame).count());
    s.lastFrame = frameStart;
    const Clock::time_point start = Clock::now();
    engine.Tick(delta);
    s.DrawOverlay();
    const Clock::time_point ticked = Clock::now();
    s.stats.tickMilliseconds += MillisecondsBetween(start, ticked);
    if (s.renderer != nullptr && render != nullptr && render->Backend() == s.renderer) {
        s.stats.drawMilliseconds += s.renderer->LastFrame().cpuMilliseconds;
        s.stats.driverMilliseconds += s.renderer->LastFrame().driverMilliseconds;
        s.stats.mostDrawCalls = std::max(s.stats.mostDrawCalls, s.renderer->LastFrame().drawCalls);
    }
    if (s.options.afterFrame) s.options.afterFrame(engine);
    s.stats.frames += 1;

    const bool last = s.options.frames > 0 && s.stats.frames >= s.options.frames;
    if (last && !s.options.screenshot.empty() && !s.WriteScreenshot()) s.result = kWindowFailure;
    const Clock::time_point swapStart = Clock::now();
    SDL_GL_SwapWindow(s.window);
    const Clock::time_point swapped = Clock::now();
    s.stats.swapMilliseconds += MillisecondsBetween(swapStart, swapped);
    if (s.stats.frames == 1)
        s.stats.firstFrameMilliseconds = MillisecondsBetween(s.openStart, swapped);
    if (last) return false;
    if (mayWait) s.limiter.Wait();
    return true;
}

int WindowHost::Finish() {
    State& s = *_state;
    if (s.options.printTimings && s.stats.frames > 0) {
        const double n = s.stats.frames;
        std::fprintf(
            stderr,
            "wobble: %s; render quality %s, %dx multisampling; audio %s\n"
            "wobble: open %.1f ms, first frame shown %.1f ms after open\n"
            "wobble: %d frames; per frame: tick %.3f ms (renderer %.3f ms, of which "
            "in GL draw calls %.3f ms), swap %.3f ms; at most %d draw calls\n",
            s.stats.context.c_str(), engine::RenderQualityName(s.stats.quality).data(),
            s.stats.multisamples, s.stats.audioDriver.empty() ? "off" : s.stats.audioDriver.c_str(),
            s.stats.openMilliseconds, s.stats.firstFrameMilliseconds, s.stats.frames,
            s.stats.tickMilliseconds / n, s.stats.drawMilliseconds / n,
            s.stats.driverMilliseconds / n, s.stats.swapMilliseconds / n, s.stats.mostDrawCalls);
    }
    return s.result;
}

// Either mark shows that Open got far enough to leave something behind. Teardown clears both, so a
// second call does nothing.
void WindowHost::Close() {
    if (_state->engine != nullptr || _state->videoStarted) _state->Teardown();
}

// Returns Open's code unchanged when opening fails, so the caller can tell a missing display from
// other failures. The explicit Close comes after Run has printed its figures and while `engine` is
// certainly alive.
int RunWindowed(engine::Engine& engine, const WindowOptions& options) {
    WindowHost host(options);
    std::string error;
    const int opened = host.Open(engine, error);
    if (opened != kWindowOk) {
        std::fprintf(stderr, "wobble: %s\n", error.c_str());
        return opened;
    }
    const int result = host.Run();
    host.Close();
    return result;
}

// Shared by the failure to start SDL's video and the failure to create a window; `reason` carries
// SDL's own text, or the joined texts of both attempts.
std::string NoDisplayMessage(const std::string& reason) {
    return "cannot open a window (" + reason +
           "). Run with --headless, or under a virtual display: xvfb-run -a wobble ...";
}

}  // namespace app
