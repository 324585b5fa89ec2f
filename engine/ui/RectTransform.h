// Wobble engine — the layout rectangle of a UI element: anchors, pivot, position and size.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;
class Canvas;

/// One element's layout: its own rectangle and the map from its own space to root-canvas
/// space (canvas = offset + scale × local).
struct UiLayout {
    UiRect rect;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    UiRect CanvasRect() const { return {offset + scale * rect.min, scale * rect.size}; }
};

/// Places a UI element inside its parent element's rectangle. All values are in the units of
/// the canvas (reference pixels under a scaling canvas), x right and y up.
///
/// - `_anchorMin` / `_anchorMax` are fractions of the parent rectangle; equal anchors pin the
///   element to a point, different ones stretch it with the parent.
/// - `_sizeDelta` is the size beyond the anchors' span (the plain size for pinned anchors).
/// - `_pivot` is the fraction of the element's own rectangle that sits at the anchor reference
///   point plus `_anchoredPosition`; scale (the object's local scale x, y) works around it.
///
/// Layout is computed on demand from the parent chain (O(depth)); nothing is cached, so a change
/// anywhere shows at once and steady frames allocate nothing. The element on a root canvas's
/// object takes its rectangle from the canvas (the screen, or the safe area of it).
class RectTransform final : public Component {
public:
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const glm::vec2& v) { _anchorMin = v; }
    void SetAnchorMax(const glm::vec2& v) { _anchorMax = v; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(const glm::vec2& v) { _pivot = v; }
    void SetAnchoredPosition(const glm::vec2& v) { _anchoredPosition = v; }
    void SetSizeDelta(const glm::vec2& v) { _sizeDelta = v; }

    /// The element's rectangle in its own space, whose origin is the pivot.
    UiRect Rect() const;
    /// Where the pivot sits in the parent element's own space.
    glm::vec2 LocalPosition() const;
    /// The object's local scale on x and y.
    glm::vec2 LocalScale() const;
    /// The rectangle in the root canvas's own space (origin at the screen centre under a
    /// screen-space canvas).
    UiRect CanvasRect() const;

    /// The whole layout from the parent chain, as `Rect()` and `CanvasRect()` compute it.
    UiLayout Layout() const;
    /// The layout given the parent element's layout (null when the element has no parent
    /// element). Walks that go down the tree carry each element's layout to its children, so
    /// every element is laid out once per walk instead of once per ancestor; the arithmetic is
    /// the same as the chain's, so the rectangles are the same bits.
    UiLayout LayoutUnder(const UiLayout* parent) const;
    /// Where the pivot sits given the parent element's own rectangle.
    glm::vec2 LocalPositionIn(const UiRect& parentRect) const;
    /// Whether this element is the root of a canvas (its rectangle then comes from the canvas).
    bool IsCanvasRoot() const { return RootCanvasHere() != nullptr; }

    /// The rect transform of the parent object, or null (also at a root canvas).
    RectTransform* ParentRect() const;
    /// The canvas on this object or the nearest ancestor's, or null.
    Canvas* GetCanvas() const;
    /// The outermost canvas above (or on) this element, or null.
    Canvas* RootCanvas() const;

    static void Reflect(TypeBuilder<RectTransform>& type);

private:
    /// Maps this element's own space to root-canvas space: canvas = offset + scale × local.
    void ToCanvas(glm::vec2& offset, glm::vec2& scale) const;
    /// The canvas this element is the root of, or null.
    Canvas* RootCanvasHere() const;
    /// Rect() of an element that is the root of `canvas`.
    UiRect RootCanvasRect(const Canvas& canvas) const;

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace engine
