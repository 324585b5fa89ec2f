// Wobble — the levels in playing order with their names, kept in one content file.
#include "game/flow/LevelList.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/flow/LevelEntry.h"

namespace tz::vesk::game {

std::vector<const LevelEntry*> LevelList::Entries() const {
    std::vector<const LevelEntry*> entries;
    for (const engine::Transform* child : GetTransform().Children())
        if (const auto* entry = child->Owner().GetComponent<LevelEntry>()) entries.push_back(entry);
    return entries;
}

const engine::SceneObject* LevelList::TemplateAt(int index) const {
    const std::vector<const LevelEntry*> entries = Entries();
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    return entries[static_cast<std::size_t>(index)]->LevelTemplate();
}

void LevelList::Reflect(engine::TypeBuilder<LevelList>& /*type*/) {}

}  // namespace tz::vesk::game
