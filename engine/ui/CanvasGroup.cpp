// Wobble engine — one alpha for a whole UI subtree.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Climbs from the transform through its parents to the root, folding every enabled group into one
// result: groups of 0.5 and 0.4 give alpha 0.2, and a single switch turned off holds for
// everything below it.
CanvasGroup::Above CanvasGroup::CombinedAbove(const Transform& transform) {
    Above above;
    for (const Transform* t = &transform; t; t = t->Parent()) {
        for (const auto& component : t->Owner().Components()) {
            const auto* group = ComponentAs<const CanvasGroup>(*component);
            // A skipped group changes nothing, so without enabled groups the result stays at alpha
            // 1 with both switches on.
            if (!group || group->IsReleased() || !group->Enabled()) continue;
            above.alpha *= group->_alpha;
            above.blocksRaycasts = above.blocksRaycasts && group->_blocksRaycasts;
            above.interactable = above.interactable && group->_interactable;
        }
    }
    return above;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Field<&CanvasGroup::_alpha>("_alpha")
        .Field<&CanvasGroup::_interactable>("_interactable")
        .Field<&CanvasGroup::_blocksRaycasts>("_blocksRaycasts");
}

}  // namespace engine
