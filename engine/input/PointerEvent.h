// Wobble engine — one raw pointer event from a window, a device or a script.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

/// The back key (Esc on a desktop, a phone's back button) travels with the pointer events so
/// that scripts and devices deliver it in the same order: only Down, without a position.
enum class PointerDevice : std::uint8_t { Finger, Mouse, BackKey };

/// Down, Move and Up for fingers and the primary mouse button; Cancel only for fingers (the
/// system took the touch away) and ends the finger like Up.
enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };

/// Positions are in pixels with the origin at the bottom left of the screen and y up. Back
/// ends whose platform counts y downwards convert (y = height − y) before pushing.
struct PointerEvent {
    PointerDevice device = PointerDevice::Finger;
    PointerPhase phase = PointerPhase::Down;
    int finger = 0;  ///< the touch's index (its id while it lasts); unused for the mouse
    glm::vec2 position{0.0f};
    /// Up and Cancel may come without a position: the last one stands. Down and Move have one.
    bool hasPosition = true;

    static PointerEvent Finger(PointerPhase phase, int finger, glm::vec2 position) {
        return {PointerDevice::Finger, phase, finger, position, true};
    }
    static PointerEvent FingerWithoutPosition(PointerPhase phase, int finger) {
        return {PointerDevice::Finger, phase, finger, glm::vec2(0.0f), false};
    }
    static PointerEvent Mouse(PointerPhase phase, glm::vec2 position) {
        return {PointerDevice::Mouse, phase, 0, position, true};
    }
    static PointerEvent BackKey() {
        return {PointerDevice::BackKey, PointerPhase::Down, 0, glm::vec2(0.0f), false};
    }
    static PointerEvent MouseWithoutPosition(PointerPhase phase) {
        return {PointerDevice::Mouse, phase, 0, glm::vec2(0.0f), false};
    }
};

}  // namespace engine
