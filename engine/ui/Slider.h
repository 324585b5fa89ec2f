// Wobble engine — a UI slider.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A value between `_minValue` and `_maxValue` (whole numbers only with `_wholeNumbers`), set by
/// code or by pressing and dragging along the slider's width. A change of value notifies the
/// listeners of `OnValueChanged()` with the new value; setting the value it already has does
/// not. `_fillRect` (stretched from the left to the value) and `_handleRect` (placed at the
/// value) show it.
class Slider final : public Selectable, public IDragHandler {
public:
    float Value() const { return _value; }
    /// Clamps (and rounds for whole numbers); notifies when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    UiEvent<float>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    static void Reflect(TypeBuilder<Slider>& type);

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    float Constrain(float value) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& eventData);

    UiEvent<float> _onValueChanged;
};

}  // namespace engine
