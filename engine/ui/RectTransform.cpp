// Wobble engine — the layout rectangle of a UI element.
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Computes an element's rectangle and its map to root-canvas space from anchors, pivot and size.
// Two routes give the same result: Rect() and ToCanvas() recurse up the parent chain, while
// LayoutUnder() takes the parent's finished layout, for walks down the tree. The chain ends at a
// root canvas, whose object counts as having no parent element. LayoutUnder() does not look for a
// canvas itself, so the layout of a canvas root has to come from Layout().
RectTransform* RectTransform::ParentRect() const {
    if (RootCanvasHere()) return nullptr;
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->Owner().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvasHere() const {
    Canvas* canvas = Owner().GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* canvas = t->Owner().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

// Climbs to the top and lets each canvas found replace the last, so the outermost wins;
// GetCanvas() stops at the first.
Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* canvas = t->Owner().GetComponent<Canvas>()) root = canvas;
    return root;
}

UiRect RectTransform::Rect() const {
    if (const Canvas* canvas = RootCanvasHere()) return RootCanvasRect(*canvas);
    const RectTransform* parent = ParentRect();
    // An element without a parent element has only its own size to go by.
    const glm::vec2 parentSize = parent ? parent->Rect().size : glm::vec2(0.0f);
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a size delta of -20, the width is 800 ×
    // 0.5 - 20 = 380. Equal anchors cancel the parent's size and leave the size delta alone.
    const glm::vec2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot * size, size};
}

glm::vec2 RectTransform::LocalPosition() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return _anchoredPosition;
    const UiRect parentRect = parent->Rect();
    // The reference point lies at the pivot's fraction of the anchor span. Anchors 0.25 and 0.75
    // with pivot 0.5 give 0.5; in a parent running from -400 to 400 that is x = 0, to which the
    // anchored position is added.
    const glm::vec2 anchorReference = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parentRect.min + parentRect.size * anchorReference + _anchoredPosition;
}

glm::vec2 RectTransform::LocalScale() const {
    const glm::vec3& scale = GetTransform().LocalScale();
    return {scale.x, scale.y};
}

void RectTransform::ToCanvas(glm::vec2& offset, glm::vec2& scale) const {
    const RectTransform* parent = ParentRect();
    // The topmost element defines the space everything below is mapped into, so its own position
    // and scale are left out.
    if (!parent) {
        offset = glm::vec2(0.0f);
        scale = glm::vec2(1.0f);
        return;
    }
    glm::vec2 parentOffset;
    glm::vec2 parentScale;
    parent->ToCanvas(parentOffset, parentScale);
    // The position is measured in the parent's space, so the parent's scale applies to it and the
    // element's own does not. A parent at offset 10 with scale 2 puts a child at position 30 at 10
    // + 2 × 30 = 70.
    offset = parentOffset + parentScale * LocalPosition();
    scale = parentScale * LocalScale();
}

UiRect RectTransform::CanvasRect() const {
    glm::vec2 offset;
    glm::vec2 scale;
    ToCanvas(offset, scale);
    const UiRect local = Rect();
    return {offset + scale * local.min, scale * local.size};
}

UiRect RectTransform::RootCanvasRect(const Canvas& canvas) const {
    // Only a world-space canvas is sized by its own size delta; anchors have no parent rectangle
    // to refer to there.
    if (canvas.GetRenderMode() != RenderMode::WorldSpace) return canvas.RootRect();
    return {-_pivot * _sizeDelta, _sizeDelta};
}

UiLayout RectTransform::Layout() const {
    UiLayout layout;
    if (const Canvas* canvas = RootCanvasHere()) {
        // The root of a canvas has no parent element: it is at the origin of canvas space, at
        // scale one, as ToCanvas would say after finding the canvas again.
        layout.rect = RootCanvasRect(*canvas);
        return layout;
    }
    layout.rect = Rect();
    ToCanvas(layout.offset, layout.scale);
    return layout;
}

UiLayout RectTransform::LayoutUnder(const UiLayout* parent) const {
    UiLayout layout;
    const glm::vec2 parentSize = parent ? parent->rect.size : glm::vec2(0.0f);
    // The same formula as in Rect(): change both together, or the two routes disagree.
    const glm::vec2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    layout.rect = {-_pivot * size, size};
    if (!parent) return layout;
    layout.offset = parent->offset + parent->scale * LocalPositionIn(parent->rect);
    layout.scale = parent->scale * LocalScale();
    return layout;
}

glm::vec2 RectTransform::LocalPositionIn(const UiRect& parentRect) const {
    const glm::vec2 anchorReference = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parentRect.min + parentRect.size * anchorReference + _anchoredPosition;
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field<&RectTransform::_anchorMin>("_anchorMin")
        .Field<&RectTransform::_anchorMax>("_anchorMax")
        .Field<&RectTransform::_pivot>("_pivot")
        .Field<&RectTransform::_anchoredPosition>("_anchoredPosition")
        .Field<&RectTransform::_sizeDelta>("_sizeDelta");
}

}  // namespace engine
