// Wobble engine — the base of every UI element that draws.
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::Rect() const {
    return Owner().GetComponent<RectTransform>();
}

float Graphic::EffectiveAlpha() const {
    float alpha = _color.a * _drawAlpha;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (const CanvasGroup* group : t->Owner().GetComponents<CanvasGroup>())
            if (group->Enabled()) alpha *= group->Alpha();
    return alpha;
}

bool Graphic::AcceptsPointerHits() const {
    if (!_raycastTarget || !IsActiveAndEnabled()) return false;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (const CanvasGroup* group : t->Owner().GetComponents<CanvasGroup>())
            if (group->Enabled() && !group->BlocksRaycasts()) return false;
    return true;
}

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field<&Graphic::_color>("_color").Field<&Graphic::_raycastTarget>("_raycastTarget");
}

}  // namespace engine
