// Wobble engine — the base of UI controls that take presses.
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Decides whether a control may react and tracks whether it is pressed. A press registers only
// while the control is interactable, but a release clears it unconditionally, so one that loses
// interaction in mid-press does not stay pressed.
bool Selectable::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    return CanvasGroup::CombinedAbove(GetTransform()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* graphic = _targetGraphic.Get()) return graphic;
    return Owner().GetComponent<Graphic>();
}

// Leaves the event unused; a derived control that takes it calls Use() itself, as Slider does.
void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
    if (IsInteractable()) _isPressed = true;
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
    _isPressed = false;
}

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Field<&Selectable::_interactable>("_interactable")
        .Field<&Selectable::_targetGraphic>("_targetGraphic");
}

}  // namespace engine
