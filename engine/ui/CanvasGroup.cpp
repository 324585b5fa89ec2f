// Wobble engine — one alpha for a whole UI subtree.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/TypeInfo.h"

namespace engine {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Field<&CanvasGroup::_alpha>("_alpha")
        .Field<&CanvasGroup::_interactable>("_interactable")
        .Field<&CanvasGroup::_blocksRaycasts>("_blocksRaycasts");
}

}  // namespace engine
