// Wobble engine — one alpha (and pointer switches) for a whole UI subtree.
#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;
class Transform;

/// Multiplies the alpha of every graphic below it. With `_blocksRaycasts` false its graphics
/// take no pointer hits; with `_interactable` false its controls ignore presses.
class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }

    static void Reflect(TypeBuilder<CanvasGroup>& type);

    /// What the enabled groups on `transform` and above it add up to: the product of their
    /// alphas, and whether all of them block raycasts and are interactable. Allocates nothing.
    struct Above {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        bool interactable = true;
    };
    static Above CombinedAbove(const Transform& transform);

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
