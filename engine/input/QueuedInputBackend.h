// Wobble engine — an input back end that windows and tests push events into.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputBackend.h"

namespace engine {

/// Holds pushed events until the next input phase takes them all. A window's event pump
/// pushes what the platform reports between frames (converting to pixels with y up); tests
/// push the frame they want to see. Main thread only.
class QueuedInputBackend : public InputBackend {
public:
    explicit QueuedInputBackend(glm::ivec2 screenSize = {1080, 1920}) : _screenSize(screenSize) {}

    void SetScreenSize(glm::ivec2 pixels) { _screenSize = pixels; }
    glm::ivec2 ScreenSize() const override { return _screenSize; }

    void Push(const PointerEvent& event) { _queue.push_back(event); }
    void PushFingerDown(int finger, glm::vec2 position);
    void PushFingerMove(int finger, glm::vec2 position);
    void PushFingerUp(int finger, glm::vec2 position);
    void PushFingerCancel(int finger);
    void PushMouseDown(glm::vec2 position);
    void PushMouseMove(glm::vec2 position);
    void PushMouseUp(glm::vec2 position);

    std::size_t PendingCount() const { return _queue.size(); }
    void CollectEvents(int frame, std::vector<PointerEvent>& out) override;

private:
    glm::ivec2 _screenSize;
    std::vector<PointerEvent> _queue;
};

}  // namespace engine
