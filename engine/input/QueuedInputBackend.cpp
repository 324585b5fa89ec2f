// Wobble engine — an input back end that windows and tests push events into.
#include "engine/input/QueuedInputBackend.h"

namespace engine {

// Turns each push into one PointerEvent at the end of a single queue shared by fingers and mouse,
// so their relative order is kept. CollectEvents then hands over the whole queue and empties it.
void QueuedInputBackend::PushFingerDown(int finger, glm::vec2 position) {
    Push(PointerEvent::Finger(PointerPhase::Down, finger, position));
}

void QueuedInputBackend::PushFingerMove(int finger, glm::vec2 position) {
    Push(PointerEvent::Finger(PointerPhase::Move, finger, position));
}

void QueuedInputBackend::PushFingerUp(int finger, glm::vec2 position) {
    Push(PointerEvent::Finger(PointerPhase::Up, finger, position));
}

void QueuedInputBackend::PushFingerCancel(int finger) {
    // The zero position in this event is only a filler; hasPosition is false.
    Push(PointerEvent::FingerWithoutPosition(PointerPhase::Cancel, finger));
}

void QueuedInputBackend::PushMouseDown(glm::vec2 position) {
    Push(PointerEvent::Mouse(PointerPhase::Down, position));
}

void QueuedInputBackend::PushMouseMove(glm::vec2 position) {
    Push(PointerEvent::Mouse(PointerPhase::Move, position));
}

void QueuedInputBackend::PushMouseUp(glm::vec2 position) {
    Push(PointerEvent::Mouse(PointerPhase::Up, position));
}

void QueuedInputBackend::CollectEvents(int /*frame*/, std::vector<PointerEvent>& out) {
    // Appending leaves events already in out ahead of the queued ones, and clearing afterwards
    // delivers each event once.
    out.insert(out.end(), _queue.begin(), _queue.end());
    _queue.clear();
}

}  // namespace engine
