// Wobble engine — a UI toggle: an on/off value shown by a check graphic.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

/// A click flips `_isOn` and notifies `OnValueChanged()`; the check graphic (`_graphic`) draws
/// while the toggle is on. Derived controls replace the enable step or the click handling and
/// call these first.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    /// Notifies when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const;
    UiEvent<bool>& OnValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;

    static void Reflect(TypeBuilder<Toggle>& type);

    bool _isOn = true;
    Ref<Graphic> _graphic;

protected:
    void OnEnable() override;

private:
    void ShowCheck();

    UiEvent<bool> _onValueChanged;
};

}  // namespace engine
