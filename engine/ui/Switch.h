// Wobble engine — the UI widget switch: a sliding on/off control.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Image;
class RectTransform;

/// A click flips `_isOn`, slides `_knob` to the matching end of the track (its anchors at x 1
/// or 0) and colours `_background` with `_onColor` or `_offColor`; listeners of
/// `OnValueChanged()` hear the new value.
class Switch final : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);

    void OnPointerClick(PointerEventData& eventData) override;
    UiEvent<bool>& OnValueChanged() { return _onValueChanged; }

    static void Reflect(TypeBuilder<Switch>& type);

    bool _isOn = true;
    Ref<RectTransform> _knob;
    Ref<Image> _background;
    Color _onColor{0.30f, 0.78f, 0.42f, 1.0f};
    Color _offColor{0.62f, 0.64f, 0.70f, 1.0f};

protected:
    void OnEnable() override { Refresh(); }

private:
    void Refresh();

    UiEvent<bool> _onValueChanged;
};

}  // namespace engine
