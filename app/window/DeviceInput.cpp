// Pointer input from the window's devices, turned into the input system's events.
#include "app/window/DeviceInput.h"

#include <algorithm>

#include <glm/common.hpp>

namespace app {

// Sizes are held to at least 1, so a window reported as 0 by 0 cannot cause a division by zero in
// FromWindow. The queue receives the size as reported.
void DeviceInput::SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    _windowPoints = glm::max(glm::vec2(windowPoints), glm::vec2(1.0f));
    _drawablePixels = glm::max(glm::vec2(drawablePixels), glm::vec2(1.0f));
    _queue.SetScreenSize(drawablePixels);
}

// Scales points to pixels, then flips y. With 540x960 points on 1080x1920 pixels, (100, 200)
// becomes (200, 400) and then (200, 1520).
glm::vec2 DeviceInput::FromWindow(glm::vec2 windowPoint) const {
    const glm::vec2 pixels = windowPoint * (_drawablePixels / _windowPoints);
    return {pixels.x, _drawablePixels.y - pixels.y};
}

// The flip happens before scaling here: on 1080x1920 pixels, (0.25, 0.25) gives (270, 1440).
glm::vec2 DeviceInput::FromNormalised(glm::vec2 normalised) const {
    return {normalised.x * _drawablePixels.x, (1.0f - normalised.y) * _drawablePixels.y};
}

const DeviceInput::Touch* DeviceInput::Find(std::int64_t touch, std::int64_t finger) const {
    for (const Touch& t : _touches)
        if (t.touch == touch && t.finger == finger) return &t;
    return nullptr;
}

void DeviceInput::Remove(std::int64_t touch, std::int64_t finger) {
    std::erase_if(_touches, [&](const Touch& t) { return t.touch == touch && t.finger == finger; });
}

void DeviceInput::MouseButton(bool down, glm::vec2 windowPoint) {
    const glm::vec2 position = FromWindow(windowPoint);
    _lastMouse = position;
    // A repeated press is dropped, and so is the release that arrives after FocusLost has already
    // sent one. The position is recorded either way.
    if (down == _mouseHeld) return;
    _mouseHeld = down;
    if (down)
        _queue.PushMouseDown(position);
    else
        _queue.PushMouseUp(position);
}

void DeviceInput::MouseMotion(glm::vec2 windowPoint) {
    // Remembered so that FocusLost, which is given no position, can release the button where the
    // pointer last was.
    _lastMouse = FromWindow(windowPoint);
    _queue.PushMouseMove(_lastMouse);
}

void DeviceInput::FingerDown(std::int64_t touch, std::int64_t finger, glm::vec2 normalised) {
    if (Find(touch, finger) != nullptr) return;
    int index = 0;
    // Finds the lowest free index: with 0 and 2 in use, the new finger gets 1.
    while (std::any_of(_touches.begin(), _touches.end(),
                       [index](const Touch& t) { return t.index == index; }))
        ++index;
    _touches.push_back({touch, finger, index});
    _queue.PushFingerDown(index, FromNormalised(normalised));
}

void DeviceInput::FingerMotion(std::int64_t touch, std::int64_t finger, glm::vec2 normalised) {
    // Motion of an unknown finger, such as one ended by FocusLost, is ignored.
    if (const Touch* t = Find(touch, finger))
        _queue.PushFingerMove(t->index, FromNormalised(normalised));
}

void DeviceInput::FingerUp(std::int64_t touch, std::int64_t finger, glm::vec2 normalised) {
    const Touch* t = Find(touch, finger);
    if (t == nullptr) return;
    // The event goes out before the removal because t points into the list that Remove changes.
    _queue.PushFingerUp(t->index, FromNormalised(normalised));
    Remove(touch, finger);
}

void DeviceInput::FingerCancel(std::int64_t touch, std::int64_t finger) {
    const Touch* t = Find(touch, finger);
    if (t == nullptr) return;
    _queue.PushFingerCancel(t->index);
    Remove(touch, finger);
}

void DeviceInput::FocusLost() {
    // Clearing the list afterwards means a late lift of these fingers finds no entry and sends no
    // second ending.
    for (const Touch& t : _touches) _queue.PushFingerCancel(t.index);
    _touches.clear();
    if (_mouseHeld) {
        _mouseHeld = false;
        _queue.PushMouseUp(_lastMouse);
    }
}

}  // namespace app
