// Wobble engine — the hook through which modules (input, physics, tweens, render, audio, the
// preference store) take part in the frame without the core knowing them.
#pragma once

namespace engine {

class Engine;

/// A module that runs in fixed phases of every frame. The engine owns its systems and calls them
/// in the order they were added within each phase.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    /// Phase 2: turn the back end's pointer events into this frame's input state.
    virtual void OnInputPhase(Engine&) {}
    /// Phase 4, once per fixed step, after every component's OnPhysicsStep: step the simulation
    /// and raise the callbacks it produced.
    virtual void OnPhysicsStep(Engine&, float /*fixedDelta*/) {}
    /// Phase 7: advance tweens and delayed calls (game-time ones by the scaled delta, real-time
    /// ones by the real delta).
    virtual void OnAnimationPhase(Engine&, float /*scaledDelta*/, float /*realDelta*/) {}
    /// Phase 9: draw.
    virtual void OnRenderPhase(Engine&) {}
    /// Phase 10, after destruction and any scene load.
    virtual void OnEndOfFrame(Engine&) {}
    /// The application is about to quit or go to the background.
    virtual void OnApplicationPause(Engine&, bool /*paused*/) {}
    virtual void OnApplicationQuit(Engine&) {}
};

}  // namespace engine
