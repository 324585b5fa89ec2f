// Wobble engine — the state of one finger on the screen in the current frame.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// Index of the finger that the mouse stands in for when the input settings simulate one.
inline constexpr int kMouseFingerIndex = -1;

/// Screen positions in pixels, origin bottom left, y up.
struct Finger {
    int index = 0;  ///< the touch's index, kept while the finger stays down
    glm::vec2 screenPosition{0.0f};
    /// Where the finger was at the end of the previous frame's input phase; in the frame it
    /// went down, where it went down.
    glm::vec2 lastScreenPosition{0.0f};
    glm::vec2 startScreenPosition{0.0f};  ///< where it went down
    bool active = false;                  ///< touching the screen now
    bool down = false;                    ///< went down this frame
    bool up = false;  ///< lifted (or cancelled) this frame; listed for this one frame
    /// The pointer-over-UI test said yes where and when it went down.
    bool startedOverGui = false;
    int downFrame = 0;  ///< frame number in which it went down

    /// Movement since the last frame, in pixels.
    glm::vec2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
};

}  // namespace engine
