// Wobble engine — fingers, the primary mouse button and the mouse axes of the current frame.
#include "engine/input/InputSystem.h"

#include <utility>

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

InputSystem::InputSystem(InputSettings settings) : _settings(settings) {}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Of(const Engine& engine) {
    return engine.GetSystem<InputSystem>();
}

glm::ivec2 InputSystem::ScreenSize() const {
    return _backend ? _backend->ScreenSize() : glm::ivec2(0);
}

// Without an active match the loop runs to its end, so of several lifted entries the one put down
// last is returned. The pointer leads into _fingers, which ProcessFrame erases from and appends
// to, so do not keep it past the frame.
const Finger* InputSystem::FindFinger(int index) const {
    // An active finger wins over a lifted one with the same index (lifted and put down again
    // within one frame).
    const Finger* lifted = nullptr;
    for (const Finger& f : _fingers) {
        if (f.index != index) continue;
        if (f.active) return &f;
        lifted = &f;
    }
    return lifted;
}

int InputSystem::ActiveFingerCount() const {
    return static_cast<int>(
        std::count_if(_fingers.begin(), _fingers.end(), [](const Finger& f) { return f.active; }));
}

bool InputSystem::IsPointOverUi(glm::vec2 screenPoint) const {
    // Calling an empty std::function throws, hence the test first.
    return _pointOverUi && _pointOverUi(screenPoint);
}

float InputSystem::GetAxis(std::string_view name) const {
    // A movement of 30 pixels at the default sensitivity of 0.1 gives 3. Frame time plays no part.
    if (name == "Mouse X") return _mouseDelta.x * _settings.mouseAxisSensitivity;
    if (name == "Mouse Y") return _mouseDelta.y * _settings.mouseAxisSensitivity;
    return 0.0f;
}

// Handlers ------------------------------------------------------------------------------------

InputSubscription InputSystem::Add(std::vector<Handler>& list, Ref<Component> owner,
                                   std::function<void(Component&, const Finger&)> call) {
    Handler handler;
    // Both lists draw from this one counter, so an id matches at most one handler across them. It
    // starts at 1, which keeps 0 free for the null subscription.
    handler.id = _nextHandlerId++;
    handler.owner = owner;
    handler.call = std::move(call);
    list.push_back(std::move(handler));
    return {list.back().id};
}

InputSubscription InputSystem::SubscribeFingerDown(Ref<Component> owner, FingerHandler handler) {
    return Add(_downHandlers, owner,
               [h = std::move(handler)](Component&, const Finger& f) { h(f); });
}

InputSubscription InputSystem::SubscribeFingerUp(Ref<Component> owner, FingerHandler handler) {
    return Add(_upHandlers, owner, [h = std::move(handler)](Component&, const Finger& f) { h(f); });
}

// Only marks the handler; Compact does the erasing. Both lists are searched because a subscription
// does not say which one it came from.
void InputSystem::Unsubscribe(InputSubscription subscription) {
    if (subscription.IsNull()) return;
    for (auto* list : {&_downHandlers, &_upHandlers})
        for (Handler& h : *list)
            if (h.id == subscription.id) h.removed = true;
    Compact();
}

void InputSystem::UnsubscribeAll(const Component& owner) {
    for (auto* list : {&_downHandlers, &_upHandlers})
        for (Handler& h : *list)
            if (h.owner.Id() == owner.Id()) h.removed = true;
    Compact();
}

// Handlers of dead owners are left out even while their entries still wait in the list for a
// dispatch to mark them.
std::size_t InputSystem::LiveCount(const std::vector<Handler>& list) {
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const Handler& h) {
        return !h.removed && h.owner.IsAlive();
    }));
}

std::size_t InputSystem::FingerDownHandlerCount() const {
    return LiveCount(_downHandlers);
}
std::size_t InputSystem::FingerUpHandlerCount() const {
    return LiveCount(_upHandlers);
}

// Called during a dispatch it does nothing; the marks stay, and the outermost Dispatch calls it
// again once the depth is back to 0.
void InputSystem::Compact() {
    // Erasing while a dispatch walks the list would shift the entries under it.
    if (_dispatchDepth > 0) return;
    for (auto* list : {&_downHandlers, &_upHandlers}) {
        std::erase_if(*list, [](const Handler& h) { return h.removed; });
    }
}

void InputSystem::Dispatch(std::vector<Handler>& list, const Finger& finger) {
    ++_dispatchDepth;
    // Handlers added by a handler land past `count` and hear the next event first. The
    // callable is copied out because the list may grow (and move) during the call.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Also catches a handler that an earlier one unsubscribed during this same dispatch.
        if (list[i].removed) continue;
        Component* owner = list[i].owner.Get();
        if (!owner || owner->IsDestroying()) {
            // Only an owner that is gone gets its handler marked. One still being destroyed is
            // skipped, and a later dispatch marks it once Get returns null.
            if (!owner) list[i].removed = true;
            continue;
        }
        const auto call = list[i].call;
        call(*owner, finger);
    }
    --_dispatchDepth;
    Compact();
}

// Frame ---------------------------------------------------------------------------------------

void InputSystem::OnInputPhase(Engine& engine) {
    _frameEvents.clear();
    if (_backend) _backend->CollectEvents(engine.GetTime().frameCount, _frameEvents);
    // Runs even with no back end and no events, because it also ends the one-frame state of the
    // previous frame.
    ProcessFrame(engine.GetTime().frameCount, _frameEvents);
}

// Call it once a frame: each call drops lifted fingers and resets the down and up flags. A handler
// must not call it, since it would clear the notifications being walked at the end.
void InputSystem::ProcessFrame(int frame, std::span<const PointerEvent> events) {
    // Fingers lifted last frame were listed for that frame only.
    std::erase_if(_fingers, [](const Finger& f) { return !f.active; });
    for (Finger& f : _fingers) {
        // Taken before any event is applied, so it spans the whole frame: a finger at x 100 that
        // moves to 110 and then 125 ends with last 100 and current 125.
        f.lastScreenPosition = f.screenPosition;
        f.down = false;
    }
    // _mouseHeld and _mousePosition are not reset, as they carry over from frame to frame.
    _mouseDown = false;
    _mouseUp = false;
    _mouseDelta = glm::vec2(0.0f);
    _notifications.clear();

    // Takes the posted presses and zeroes the counter in one step, so a press posted by a handler
    // later in this call counts for the next frame. Posted presses and back key events add up, yet
    // several still show as one BackKeyDown.
    int backPresses = std::exchange(_pendingBackPresses, 0);
    for (const PointerEvent& event : events) {
        if (event.device == PointerDevice::BackKey) {
            ++backPresses;
            continue;
        }
        if (event.device == PointerDevice::Mouse) {
            ApplyMouse(frame, event);
            continue;
        }
        switch (event.phase) {
            case PointerPhase::Down:
                FingerDown(frame, event.finger, event.position);
                break;
            case PointerPhase::Move:
                if (event.hasPosition) FingerMove(event.finger, event.position);
                break;
            case PointerPhase::Up:
            // A cancelled touch ends like a lifted one, so finger-up handlers run for it too.
            case PointerPhase::Cancel:
                FingerUp(event.finger, event);
                break;
        }
    }
    _backKeyDown = backPresses > 0;

    // Raised after the whole frame is applied, so handlers see this frame's final state.
    for (const Notification& n : _notifications) {
        // `n.finger` is a copy from the moment of the event. For a tap that begins and ends within
        // one frame, the down handler gets a finger with active true while Fingers() already lists
        // it as lifted.
        Dispatch(n.down ? _downHandlers : _upHandlers, n.finger);
    }
}

// At most one active finger has a given index, because FingerDown adds one only when this finds
// none. The pointer holds until _fingers next grows or shrinks.
Finger* InputSystem::FindActive(int index) {
    for (Finger& f : _fingers)
        if (f.active && f.index == index) return &f;
    return nullptr;
}

void InputSystem::FingerDown(int frame, int index, glm::vec2 position) {
    // No second notification is raised, and the start position and down frame stay those of the
    // first down.
    if (Finger* existing = FindActive(index)) {
        // A second down without an up in between: the platform lost the up; keep the finger.
        existing->screenPosition = position;
        return;
    }
    Finger finger;
    finger.index = index;
    finger.screenPosition = position;
    finger.lastScreenPosition = position;
    finger.startScreenPosition = position;
    finger.active = true;
    finger.down = true;
    // Asked once, at the touch point; sliding on or off the UI later does not change it.
    finger.startedOverGui = IsPointOverUi(position);
    finger.downFrame = frame;
    _fingers.push_back(finger);
    _notifications.push_back({true, finger});
}

void InputSystem::FingerMove(int index, glm::vec2 position) {
    if (Finger* finger = FindActive(index)) finger->screenPosition = position;
}

void InputSystem::FingerUp(int index, const PointerEvent& event) {
    Finger* finger = FindActive(index);
    // An up without a matching down is ignored, so no handler hears of it.
    if (!finger) return;
    if (event.hasPosition) finger->screenPosition = event.position;
    // The entry stays listed until the next ProcessFrame erases it. `down` is left alone, so a tap
    // within one frame shows both down and up.
    finger->active = false;
    finger->up = true;
    _notifications.push_back({false, *finger});
}

void InputSystem::ApplyMouse(int frame, const PointerEvent& event) {
    const bool simulate = _settings.simulateFingerFromMouse;
    switch (event.phase) {
        case PointerPhase::Down:
            if (event.hasPosition) _mousePosition = event.position;
            // A repeated down still moves the pointer but raises neither the flag nor a second
            // finger.
            if (_mouseHeld) break;
            _mouseHeld = true;
            _mouseDown = true;
            if (simulate) FingerDown(frame, kMouseFingerIndex, _mousePosition);
            break;
        case PointerPhase::Move:
            if (!event.hasPosition) break;
            // Adds up over the frame and must come before the position is overwritten: moves from
            // x 10 to 14 and then 20 give 4 + 6 = 10.
            _mouseDelta += event.position - _mousePosition;
            _mousePosition = event.position;
            if (simulate && _mouseHeld) FingerMove(kMouseFingerIndex, _mousePosition);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (event.hasPosition) {
                _mouseDelta += event.position - _mousePosition;
                _mousePosition = event.position;
            }
            if (!_mouseHeld) break;
            _mouseHeld = false;
            _mouseUp = true;
            // Passes _mousePosition because the event itself may carry no position; the finger
            // then lifts where the mouse was last known to be.
            if (simulate)
                FingerUp(kMouseFingerIndex, PointerEvent::Mouse(event.phase, _mousePosition));
            break;
    }
}

}  // namespace engine
