// Wobble engine — one alpha (and pointer switches) for a whole UI subtree.
#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

/// Multiplies the alpha of every graphic below it. With `_blocksRaycasts` false its graphics
/// take no pointer hits; with `_interactable` false its controls ignore presses.
class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }

    static void Reflect(TypeBuilder<CanvasGroup>& type);

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
