// Wobble engine — a UI slider.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Keeps a value within its limits, mirrors it in the anchors of the fill and the handle, and turns
// pointer positions into values. Presses and drags pass through SetFromPointer() to SetValue(),
// which constrains the value, updates the visuals and then notifies. Limits in reverse order are
// sorted first, because std::clamp requires low not to exceed high.
float Slider::Constrain(float value) const {
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    value = std::clamp(value, low, high);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    const float constrained = Constrain(value);
    // Compares after constraining, so dragging on past an end or within one whole-number step does
    // not notify again.
    if (constrained == _value) return;
    _value = constrained;
    // Runs before the listeners, so they find the fill and handle already at the new value.
    UpdateVisuals();
    _onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Constrain(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (_maxValue == _minValue) return 0.0f;
    // Reversed limits work too: from 10 down to 0, a value of 7 gives -3 / -10 = 0.3.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        fill->SetAnchorMin({0.0f, fill->AnchorMin().y});
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
    if (RectTransform* handle = _handleRect.Get()) {
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    const RectTransform* rect = Owner().GetComponent<RectTransform>();
    // CanvasRect() is in the root canvas's space, so the pointer must be converted by that canvas,
    // not by the nearest one.
    const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!rect || !canvas) return;
    const UiRect area = rect->CanvasRect();
    if (area.size.x <= 0.0f) return;
    const float x = canvas->ScreenToCanvas(eventData.position).x;
    // With the area starting at -100 and 200 wide, a pointer at -50 gives 50 / 200 = 0.25; limits
    // 0 and 8 turn that into 2.
    const float t = std::clamp((x - area.min.x) / area.size.x, 0.0f, 1.0f);
    SetValue(_minValue + (_maxValue - _minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    SetFromPointer(eventData);
    eventData.Use();
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData);
}

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Base<Selectable>()
        .Field<&Slider::_minValue>("_minValue")
        .Field<&Slider::_maxValue>("_maxValue")
        .Field<&Slider::_wholeNumbers>("_wholeNumbers")
        .Field<&Slider::_value>("_value")
        .Field<&Slider::_fillRect>("_fillRect")
        .Field<&Slider::_handleRect>("_handleRect");
}

}  // namespace engine
