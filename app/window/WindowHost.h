// The window player: an SDL window with a GL context, device input, sound, paced frames.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/gl/RenderQuality.h"

namespace engine {
class Engine;
}

namespace app {

/// Something the window draws over the game after every frame (the ad placeholders) that has
/// the first claim on presses and on the back key. Points are in drawable pixels, top-left
/// origin. Draw runs with the window's GL context current; ReleaseGl before it goes.
class WindowOverlay {
public:
    virtual ~WindowOverlay() = default;
    virtual void Draw(int drawableWidth, int drawableHeight) = 0;
    /// A press (mouse button or finger down); true when the overlay took it.
    virtual bool Press(float x, float y) = 0;
    /// Escape or the back key; true when the overlay took it.
    virtual bool Back() = 0;
    /// While true the game gets no pointer input at all (a full-screen ad is up).
    virtual bool Blocking() const = 0;
    virtual void ReleaseGl() = 0;
};

struct WindowOptions {
    std::string title = "Wobble";
    int width = 540;  ///< window size in points; portrait like a phone
    int height = 960;
    /// Frames to run; 0 or less runs until the window is closed.
    int frames = 0;
    /// Written from the last frame of a run with a frame count.
    std::filesystem::path screenshot;
    /// Greater than 0: every frame advances the game by this many seconds, as the headless host
    /// does, so a scripted run gives the same game as headless. Otherwise real time is measured.
    float fixedDelta = 0.0f;
    /// Waits between frames to keep to the frame rate (the engine's target, or
    /// `defaultFrameRate` while the game has set none). Off for runs that should finish fast.
    bool paceFrames = true;
    int defaultFrameRate = 60;
    /// Losing focus or being minimised pauses the game until it comes back. Scripted runs turn
    /// this off: they must not depend on what a window manager does with focus.
    bool pauseOnFocusLoss = true;
    /// Samples per pixel for anti-aliasing (multisampling), where the driver offers them and
    /// the quality tier keeps them (the fast tier draws without); 0 or 1 turns it off.
    int multisamples = 4;
    /// The renderer's quality tier. Auto picks the fast tier for a software rasteriser named
    /// by the context (or by `probeRenderer`) and the full look for any other; the variable
    /// WOBBLE_RENDER_QUALITY=auto|full|fast stands in for Auto.
    engine::RenderQuality renderQuality = engine::RenderQuality::Auto;
    /// The renderer's name before any context exists, for a platform that can learn it
    /// without one (a browser asks a scratch canvas); empty, or an empty answer: the context's
    /// GL_RENDERER is read, and a window opened with multisampling for a tier without it is
    /// opened again.
    std::function<std::string()> probeRenderer;
    /// Plays sound through SDL_mixer (the dummy driver when there is no device).
    bool audio = true;
    /// Keeps the window off the screen (tests); it is still drawn into.
    bool hidden = false;
    /// Accepts SDL's invisible video drivers ("offscreen", "dummy") when SDL falls back to them
    /// by itself for want of a display: for runs that only write a screenshot. Otherwise only a
    /// driver the user chose through SDL_VIDEODRIVER may be invisible, and a machine without a
    /// display makes Open fail with kWindowUnavailable.
    bool allowOffscreen = false;
    /// The clock real frame times are measured by (when `fixedDelta` is 0); empty: the steady
    /// clock. Tests put time forward with their own instead of sleeping.
    std::function<std::chrono::steady_clock::time_point()> clock;
    /// Drawn over every frame; not owned, must outlive the host's Close.
    WindowOverlay* overlay = nullptr;
    /// Runs after every frame (the command line's watches).
    std::function<void(engine::Engine&)> afterFrame;
    /// Draws for a plan from far above (the level maps): no distance fog, no view framing.
    bool planView = false;
    /// Prints start-up and frame-time figures to standard error at the end.
    bool printTimings = false;
};

/// Exit codes of a windowed run, matching the command line's.
enum WindowExit : int { kWindowOk = 0, kWindowFailure = 1, kWindowUnavailable = 2 };

/// Figures of a run, for the end-of-run report and for tests.
struct WindowStats {
    int frames = 0;
    double openMilliseconds = 0.0;        ///< SDL, window, context and renderer set-up
    double firstFrameMilliseconds = 0.0;  ///< from Open's start to the first frame shown
    double tickMilliseconds = 0.0;        ///< summed Engine::Tick, including the render phase
    double drawMilliseconds = 0.0;        ///< summed CPU time of the renderer's DrawScene
    double driverMilliseconds = 0.0;      ///< the part of it inside GL draw calls
    int mostDrawCalls = 0;                ///< the most draw calls the renderer made in one frame
    double swapMilliseconds = 0.0;        ///< summed buffer swaps (where the GPU work lands)
    std::string context;                  ///< the GL version and renderer
    engine::RenderQuality quality = engine::RenderQuality::Full;  ///< the tier drawn in
    int multisamples = 0;  ///< samples per pixel of the window's framebuffer (0: none)
    std::string audioDriver;
};

/// Owns the window, its GL context and the device back ends it installs into an engine:
/// - the GL renderer as the RenderSystem's back end (a RenderSystem is added if missing);
/// - the SDL_mixer back end as the AudioSystem's (added if missing), when `audio` is on;
/// - device pointer input into the InputSystem, only when the InputSystem has no back end yet
///   (a scripted input file the command line installed wins over the mouse).
///
/// Pausing: while the window is unfocused or minimised, or the application is in the
/// background, the game is not ticked at all, and Engine::NotifyApplicationPause(true) tells
/// the systems (audio pauses). Not ticking, rather than ticking with a zero delta, is what
/// keeps the game exactly where it was: no frame passes, so no frame-counted wait, input edge
/// or update runs; on return the clock restarts, so the pause is not one long frame.
///
/// Call Open before the first scene is built (so sources that play on awake reach the real
/// back end), then Run, then Close before the engine is destroyed.
class WindowHost {
public:
    explicit WindowHost(WindowOptions options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    /// Opens the window and installs the back ends. On failure returns kWindowUnavailable
    /// when no display could be opened at all, kWindowFailure otherwise, with a message in
    /// `error`; nothing is left installed.
    int Open(engine::Engine& engine, std::string& error);
    /// Runs frames until the count is reached or the window is closed; writes the screenshot.
    /// Returns kWindowOk, or kWindowFailure (with the reason on standard error) when the
    /// screenshot could not be written.
    int Run();
    /// Run in parts, for a platform that owns the loop and calls the host once a frame (the
    /// browser): Begin once, Step every frame until it returns false, then Finish for Run's
    /// result. Step(false) never blocks: no frame pacing, no waiting while paused.
    bool Begin();
    bool Step(bool mayWait);
    int Finish();
    /// Puts null back ends in place of the window's ones and closes the window. Idempotent.
    void Close();

    const WindowStats& Stats() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

/// Open, Run and Close in one call, with messages on standard error. For a game whose first
/// scene is already built.
int RunWindowed(engine::Engine& engine, const WindowOptions& options);

/// The message for a machine without a display.
std::string NoDisplayMessage(const std::string& reason);

}  // namespace app
