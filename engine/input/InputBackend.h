// Wobble engine — where the input system gets its pointer events from.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/PointerEvent.h"

namespace engine {

/// A source of pointer events: a window, a device, a script. The input system asks it once per
/// frame, in the input phase, for the events of that frame, and applies them in order.
class InputBackend {
public:
    virtual ~InputBackend() = default;

    /// Appends the events to apply in frame `frame` (the first frame is 1), oldest first.
    virtual void CollectEvents(int frame, std::vector<PointerEvent>& out) = 0;
    /// Screen (or window drawable) size in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
};

}  // namespace engine
