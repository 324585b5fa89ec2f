// Wobble engine — a UI toggle.
#include "engine/ui/Toggle.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Holds an on/off value that a click flips, and shows it through the check graphic's drawing alpha
// before listeners are notified.
Graphic* Toggle::CheckGraphic() const {
    return _graphic.Get();
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    ShowCheck();
    _onValueChanged.Invoke(_isOn);
}

// Updates the check even when the value stays the same, unlike SetIsOn(), which returns early and
// leaves the graphic as it was.
void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* check = _graphic.Get()) check->SetDrawAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnEnable() {
    ShowCheck();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
    eventData.Use();
}

void Toggle::Reflect(TypeBuilder<Toggle>& type) {
    type.Base<Selectable>().Field<&Toggle::_isOn>("_isOn").Field<&Toggle::_graphic>("_graphic");
}

}  // namespace engine
