// Wobble engine — the base of every UI element that draws.
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Answers what drawing and hit testing ask of a graphic, looking up the rectangle and the
// CanvasGroup state afresh on each call instead of storing them.
RectTransform* Graphic::Rect() const {
    return Owner().GetComponent<RectTransform>();
}

float Graphic::EffectiveAlpha() const {
    return _color.a * _drawAlpha * CanvasGroup::CombinedAbove(GetTransform()).alpha;
}

// Alpha plays no part in this test: a graphic whose own drawing alpha is 0 can still take hits.
bool Graphic::AcceptsPointerHits() const {
    if (!_raycastTarget || !IsActiveAndEnabled()) return false;
    return CanvasGroup::CombinedAbove(GetTransform()).blocksRaycasts;
}

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field<&Graphic::_color>("_color").Field<&Graphic::_raycastTarget>("_raycastTarget");
}

}  // namespace engine
