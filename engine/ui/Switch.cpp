// Wobble engine — the UI widget switch.
#include "engine/ui/Switch.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Flips an on/off value on a click, shows it by the knob's place and the background's colour, and
// then tells the listeners. Refresh() also runs on enable, so a value loaded from data shows
// without a notification.
void Switch::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    Refresh();
    _onValueChanged.Invoke(_isOn);
}

void Switch::Refresh() {
    if (RectTransform* knob = _knob.Get()) {
        const float x = _isOn ? 1.0f : 0.0f;
        knob->SetAnchors({x, knob->AnchorMin().y}, {x, knob->AnchorMax().y});
        // The pivot moves with the anchors, so at an anchored x of 0 the knob's edge, not its
        // centre, meets the track's end.
        knob->SetPivot({x, knob->Pivot().y});
    }
    if (Image* background = _background.Get()) background->SetColor(_isOn ? _onColor : _offColor);
}

void Switch::OnPointerClick(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
    eventData.Use();
}

void Switch::Reflect(TypeBuilder<Switch>& type) {
    type.Base<Selectable>()
        .Field<&Switch::_isOn>("_isOn")
        .Field<&Switch::_knob>("_knob")
        .Field<&Switch::_background>("_background")
        .Field<&Switch::_onColor>("_onColor")
        .Field<&Switch::_offColor>("_offColor");
}

}  // namespace engine
