// Wobble engine — the frame's clock.
#pragma once

namespace engine {

/// Clock values of the current frame, written by the engine in the time phase of each frame.
struct Time {
    float deltaTime = 0.0f;          ///< scaled delta of this frame, seconds
    float unscaledDeltaTime = 0.0f;  ///< real delta of this frame (clamped), seconds
    double time = 0.0;               ///< scaled game time since start, seconds
    double unscaledTime = 0.0;       ///< real time of the frames since start, seconds
    /// Real time since start-up. Headless runs advance it by the fixed real delta, so runs are
    /// reproducible; windowed runs measure it.
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    int frameCount = 0;            ///< the first frame is 1; 0 before any frame
    float fixedDeltaTime = 0.02f;  ///< physics step, seconds
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames per second a window paces to; -1 means as fast as possible. Headless ignores it.
    int targetFrameRate = -1;
    double fixedTime = 0.0;  ///< game time of the last physics step
};

}  // namespace engine
