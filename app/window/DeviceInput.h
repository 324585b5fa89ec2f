// Pointer input from the window's devices, turned into the input system's events.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/QueuedInputBackend.h"

namespace app {

/// Converts what the window reports (mouse positions in window points with y down, touches in
/// normalised coordinates with y down) into pixels of the drawable with the origin at the bottom
/// left, and pushes them into the queue the input system reads each frame.
///
/// Touches get small finger indices, the lowest free one while the touch lasts, so that the
/// first finger is 0 as on a phone. A touch the platform cancels, or every touch and a held
/// mouse button when the window loses focus, ends with Cancel (fingers) or Up (mouse): no
/// finger or button stays stuck down while the window cannot see it lifted.
class DeviceInput {
public:
    explicit DeviceInput(engine::QueuedInputBackend& queue) : _queue(queue) {}

    /// The window's size in points and its drawable's size in pixels (they differ on
    /// high-density screens).
    void SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);

    void MouseButton(bool down, glm::vec2 windowPoint);
    void MouseMotion(glm::vec2 windowPoint);
    /// `touch` and `finger` are the platform's ids; `normalised` is in [0, 1], y down.
    void FingerDown(std::int64_t touch, std::int64_t finger, glm::vec2 normalised);
    void FingerMotion(std::int64_t touch, std::int64_t finger, glm::vec2 normalised);
    void FingerUp(std::int64_t touch, std::int64_t finger, glm::vec2 normalised);
    void FingerCancel(std::int64_t touch, std::int64_t finger);
    /// Ends every touch and releases the mouse button.
    void FocusLost();

    int ActiveFingerCount() const { return static_cast<int>(_touches.size()); }
    bool MouseHeld() const { return _mouseHeld; }

private:
    struct Touch {
        std::int64_t touch;
        std::int64_t finger;
        int index;
    };
    glm::vec2 FromWindow(glm::vec2 windowPoint) const;
    glm::vec2 FromNormalised(glm::vec2 normalised) const;
    const Touch* Find(std::int64_t touch, std::int64_t finger) const;
    void Remove(std::int64_t touch, std::int64_t finger);

    engine::QueuedInputBackend& _queue;
    glm::vec2 _windowPoints{540.0f, 960.0f};
    glm::vec2 _drawablePixels{540.0f, 960.0f};
    std::vector<Touch> _touches;
    bool _mouseHeld = false;
    glm::vec2 _lastMouse{0.0f};
};

}  // namespace app
