// Wobble engine — plays an input script back, frame by frame.
#pragma once

#include <cstddef>

#include "engine/input/InputBackend.h"
#include "engine/input/InputScript.h"

namespace engine {

/// Delivers each scripted event in the input phase of its frame, in file order. Should the
/// host skip a frame, the events of skipped frames come with the next frame asked for, still
/// in order, so nothing of a script is lost.
class ScriptedInputBackend : public InputBackend {
public:
    explicit ScriptedInputBackend(InputScript script) : _script(std::move(script)) {}

    void CollectEvents(int frame, std::vector<PointerEvent>& out) override;
    glm::ivec2 ScreenSize() const override { return _script.screen; }

    /// Every event has been delivered.
    bool Finished() const { return _next >= _script.events.size(); }
    /// The frame of the script's last event (0 without events): a host runs at least as long.
    int LastFrame() const { return _script.LastFrame(); }
    const InputScript& Script() const { return _script; }

private:
    InputScript _script;
    std::size_t _next = 0;
};

}  // namespace engine
