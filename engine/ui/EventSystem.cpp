// Wobble engine — pointer input for the UI.
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycast.h"

namespace engine {

namespace {

// Turns the input system's fingers and mouse into handler calls on UI objects. Each frame OnUpdate
// feeds every pointer through Press, Move and Release, which share one Pointer entry per id. Press
// raycasts once and remembers who takes the pointer-up, the click and the drags, so later events
// go to those objects wherever the pointer has moved. Release raycasts again to decide whether the
// press became a click, and Click carries it up the hierarchy. Targets are kept as Refs and
// resolved at each use, since handlers may release objects in between.
template <class Handler>
bool HasHandler(const SceneObject& object) {
    for (const auto& c : object.Components())
        if (!c->IsReleased() && c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
            return true;
    return false;
}

/// The object itself or its nearest ancestor with an enabled handler of this kind.
template <class Handler>
SceneObject* FindHandlerUp(SceneObject* object) {
    for (; object; object = object->GetTransform().Parent()
                                ? &object->GetTransform().Parent()->Owner()
                                : nullptr)
        if (HasHandler<Handler>(*object)) return object;
    return nullptr;
}

/// Runs every enabled handler of this kind on the object, in component order. A handler may
/// add components; the count is taken first, so new ones first hear the next event.
template <class Handler, class Call>
void Execute(SceneObject& object, Call&& call) {
    const std::size_t count = object.Components().size();
    // Indexing and reading the size again each turn keep the loop valid when a handler adds or
    // removes components, which could invalidate an iterator.
    for (std::size_t i = 0; i < count && i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (c->IsReleased() || !c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(c)) call(*handler);
    }
}

SceneObject* HitObject(Engine& engine, glm::vec2 position) {
    Graphic* hit = RaycastTopmost(engine, position);
    return hit ? &hit->Owner() : nullptr;
}

}  // namespace

EventSystem* EventSystem::Current(const Engine& engine) {
    for (Component* c : engine.AllComponents())
        if (auto* system = ComponentAs<EventSystem>(*c);
            system && !system->IsReleased() && system->IsActiveAndEnabled())
            return system;
    return nullptr;
}

bool EventSystem::IsPointOverUi(glm::vec2 screenPoint) const {
    return RaycastTopmost(GetEngine(), screenPoint) != nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return IsPointerOverGameObject(PointerEventData::MOUSE_POINTER);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const InputSystem* input = InputSystem::Of(GetEngine());
    if (!input) return false;
    if (pointerId == PointerEventData::MOUSE_POINTER)
        return _mouseSeen && IsPointOverUi(input->MousePosition());
    const Finger* finger = input->FindFinger(pointerId);
    // An index that matches no current finger counts as not over the UI.
    return finger && IsPointOverUi(finger->screenPosition);
}

void EventSystem::OnEnable() {
    if (InputSystem* input = InputSystem::Of(GetEngine())) {
        // The input system keeps this callback, so it holds a Ref instead of `this` and answers
        // false once the event system no longer resolves or is disabled.
        input->SetPointOverUiTest([self = Ref<EventSystem>(*this)](glm::vec2 point) {
            const EventSystem* system = self.Get();
            return system && system->IsActiveAndEnabled() && system->IsPointOverUi(point);
        });
    }
}

void EventSystem::OnDisable() {
    if (InputSystem* input = InputSystem::Of(GetEngine())) input->SetPointOverUiTest(nullptr);
    // Pressed elements still get their pointer-up, so none is left waiting for it, but no click
    // follows. Clearing `down` makes a later Release of the same pointer do nothing.
    for (Pointer& pointer : _pointers) {
        if (pointer.down)
            if (SceneObject* pressed = pointer.data.pointerPress.Get())
                Execute<IPointerUpHandler>(
                    *pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer.data); });
        pointer.down = false;
    }
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& pointer : _pointers)
        if (pointer.id == id) return pointer;
    // Adding an entry may move the vector, so a reference returned earlier must not be used after
    // a call with a new id.
    Pointer& added = _pointers.emplace_back();
    added.id = id;
    return added;
}

void EventSystem::OnUpdate() {
    const InputSystem* input = InputSystem::Of(GetEngine());
    if (!input) return;
    for (const Finger& finger : input->Fingers()) {
        // The mouse standing in for a finger is handled as the mouse below.
        if (finger.index == kMouseFingerIndex) continue;
        Pointer& pointer = PointerFor(finger.index);
        // Press, move, release in this order lets a finger that went down and up within one frame
        // run the whole sequence. Pressed at (100, 100) and now at (130, 100), it presses at the
        // start point, drags to the new one and releases there.
        if (finger.down) Press(pointer, finger.startScreenPosition);
        if (pointer.down && finger.screenPosition != pointer.data.position)
            Move(pointer, finger.screenPosition);
        if (finger.up) Release(pointer, finger.screenPosition);
    }
    // Once set, the flag stays set; until then the mouse position is not tested against the UI.
    if (input->MouseButtonDown() || input->MouseButtonUp() || input->MouseButton() ||
        input->MouseDelta() != glm::vec2(0.0f))
        _mouseSeen = true;
    Pointer& mouse = PointerFor(PointerEventData::MOUSE_POINTER);
    if (input->MouseButtonDown()) Press(mouse, input->MousePosition());
    if (mouse.down && input->MousePosition() != mouse.data.position)
        Move(mouse, input->MousePosition());
    if (input->MouseButtonUp()) Release(mouse, input->MousePosition());
}

void EventSystem::Press(Pointer& pointer, glm::vec2 position) {
    pointer.down = true;
    pointer.data = PointerEventData{};
    pointer.data.pointerId = pointer.id;
    pointer.data.position = position;
    pointer.data.pressPosition = position;
    pointer.clickTarget = Ref<SceneObject>();
    pointer.dragTarget = Ref<SceneObject>();

    SceneObject* hit = HitObject(GetEngine(), position);
    // The pointer stays down without targets, so its moves and its release reach no handler.
    if (!hit) return;
    pointer.data.rawPointerPress = hit;
    if (SceneObject* target = FindHandlerUp<IPointerDownHandler>(hit)) {
        pointer.data.pointerPress = target;
        Execute<IPointerDownHandler>(
            *target, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer.data); });
    }
    // Click and drag targets are searched for separately from the press target, so one press can
    // serve a clickable child and a draggable ancestor. Either may be null.
    pointer.clickTarget = FindHandlerUp<IPointerClickHandler>(hit);
    pointer.dragTarget = FindHandlerUp<IDragHandler>(hit);
}

void EventSystem::Move(Pointer& pointer, glm::vec2 position) {
    // Updated even without a drag target, because OnUpdate compares against it to detect movement.
    pointer.data.position = position;
    if (SceneObject* target = pointer.dragTarget.Get())
        Execute<IDragHandler>(*target, [&](IDragHandler& h) { h.OnDrag(pointer.data); });
}

void EventSystem::Release(Pointer& pointer, glm::vec2 position) {
    if (!pointer.down) return;
    // Cleared before the handlers run, so if one of them disables this event system, OnDisable
    // does not send a second pointer-up.
    pointer.down = false;
    pointer.data.position = position;
    if (SceneObject* pressed = pointer.data.pointerPress.Get())
        Execute<IPointerUpHandler>(*pressed,
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(pointer.data); });
    // Resolved only after the pointer-up handlers, so a target they released gets no click.
    SceneObject* clickTarget = pointer.clickTarget.Get();
    if (!clickTarget) return;
    // A click needs the release on the element that took the press: sliding off cancels it.
    if (FindHandlerUp<IPointerClickHandler>(HitObject(GetEngine(), position)) != clickTarget)
        return;
    Click(*clickTarget, pointer.data);
}

void EventSystem::Click(SceneObject& start, PointerEventData& data) {
    for (SceneObject* object = &start; object;) {
        if (HasHandler<IPointerClickHandler>(*object)) {
            // Written before the handlers run, so the lines of what the click does follow it.
            Trace::Emit(TraceChannel::Ui,
                        [&] { return "click " + object->Path() + " at " + ToText(data.position); });
            Execute<IPointerClickHandler>(*object,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
            // Checked after all click handlers of the object have run, so marking the event used
            // stops the climb to the ancestors, not the other handlers on the same object.
            if (data.used) {
                if (_clickObserver) _clickObserver(*object, data);
                return;
            }
        }
        Transform* parent = object->GetTransform().Parent();
        object = parent ? &parent->Owner() : nullptr;
    }
}

void EventSystem::Reflect(TypeBuilder<EventSystem>& /*type*/) {}

}  // namespace engine
