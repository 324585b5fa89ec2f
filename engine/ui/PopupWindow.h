// Wobble engine — the UI kit's pop-up window: a panel that opens with a short pop.
#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

/// `Open` activates the window's object and plays its opening pop: the scale grows from
/// `_openFromScale` to 1 over `_openDuration` seconds with an overshoot. The pop runs on real
/// time, because the windows that open over a game often stop game time at once.
class PopupWindow final : public Component {
public:
    void Open();
    void Close();
    bool IsOpen() const;

    static void Reflect(TypeBuilder<PopupWindow>& type);

    float _openFromScale = 0.85f;
    float _openDuration = 0.25f;

protected:
    void OnDestroy() override;
};

}  // namespace engine
