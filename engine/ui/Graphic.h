// Wobble engine — the base of every UI element that draws: a colour and the pointer-hit flag.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;
class RectTransform;
class Canvas;

/// Draws in the rectangle of the RectTransform on its object. `_raycastTarget` says whether
/// pointer hits stop here: a graphic that does not take them lets a press fall through to
/// whatever lies below (and to the game).
///
/// Besides its colour a graphic has a drawing alpha of its own (1 at first) that controls such
/// as a toggle set to show or hide a check mark without touching the colour the data gave it.
class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    float DrawAlpha() const { return _drawAlpha; }
    void SetDrawAlpha(float alpha) { _drawAlpha = alpha; }

    RectTransform* Rect() const;
    /// The alpha it draws with: colour alpha × drawing alpha × every CanvasGroup above.
    float EffectiveAlpha() const;
    /// Active, enabled, hit-testable, and no CanvasGroup above blocks pointer hits.
    bool AcceptsPointerHits() const;

    static void Reflect(TypeBuilder<Graphic>& type);

protected:
    Graphic() = default;

    Color _color = Color::White();
    bool _raycastTarget = true;
    float _drawAlpha = 1.0f;
};

}  // namespace engine
