// Wobble engine — one pointer event as the UI hands it to its handlers.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

/// A finger or the mouse over the UI. A handler that takes the event marks it used, and the
/// event system stops passing it on to the elements above.
struct PointerEventData {
    static constexpr int MOUSE_POINTER = -1;

    int pointerId = MOUSE_POINTER;  ///< the finger's index, or MOUSE_POINTER
    glm::vec2 position{0.0f};       ///< screen pixels, origin bottom left
    glm::vec2 pressPosition{0.0f};
    Ref<SceneObject> pointerPress;     ///< the element the press went to
    Ref<SceneObject> rawPointerPress;  ///< the object of the graphic that was hit at the press

    bool used = false;
    void Use() { used = true; }
};

/// Pointer handlers: UI components implement the ones they react to. The event system looks
/// them up on the hit object and upwards.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

/// Called every frame while a pointer pressed on the element stays down and moves.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
