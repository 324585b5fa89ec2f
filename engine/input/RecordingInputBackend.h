// Wobble engine — passes another back end's events on and keeps them as an input script.
#pragma once

#include <memory>

#include "engine/input/InputBackend.h"
#include "engine/input/InputScript.h"

namespace engine {

/// Wraps the back end a player's device feeds and writes down every event in the frame that
/// applies it, with each frame's time step, so that the run can be replayed headless
/// (`InputScriptText`) with nothing left to the wall clock.
class RecordingInputBackend final : public InputBackend {
public:
    explicit RecordingInputBackend(std::unique_ptr<InputBackend> inner)
        : _inner(std::move(inner)) {}

    void CollectEvents(int frame, std::vector<PointerEvent>& out) override {
        const std::size_t first = out.size();
        if (_inner) _inner->CollectEvents(frame, out);
        for (std::size_t i = first; i < out.size(); ++i) _script.events.push_back({frame, out[i]});
        _script.screen = ScreenSize();
    }
    glm::ivec2 ScreenSize() const override { return _inner ? _inner->ScreenSize() : glm::ivec2(1); }

    /// The time step the frame just played ran with.
    void AddStep(float seconds) { _script.steps.push_back(seconds); }
    const InputScript& Script() const { return _script; }
    InputBackend* Inner() const { return _inner.get(); }

private:
    std::unique_ptr<InputBackend> _inner;
    InputScript _script;
};

}  // namespace engine
