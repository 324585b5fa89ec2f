// Wobble engine — the base of UI controls that take presses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

template <class T>
class TypeBuilder;
class Graphic;

/// A control reacts only while it is interactable, active and enabled, and no CanvasGroup above
/// it turns interaction off. `IsPressed` is true from a press on it until that pointer lifts
/// (the renderer sinks a pressed control onto its lip). `_targetGraphic` is the graphic that
/// shows the control's state; without one the graphic on its own object is used.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool IsInteractable() const;
    bool IsPressed() const { return _isPressed; }
    Graphic* TargetGraphic() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    static void Reflect(TypeBuilder<Selectable>& type);

protected:
    Selectable() = default;
    void OnDisable() override { _isPressed = false; }

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    bool _isPressed = false;
};

}  // namespace engine
