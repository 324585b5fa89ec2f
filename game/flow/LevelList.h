// Wobble — the levels in playing order with their names, kept in one content file.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class SceneObject;
}

namespace tz::vesk::game {

class LevelEntry;

/// The root of content/levels.json. Each child of its object is one level, in playing order:
/// the child's name is the level's name and its LevelEntry names the template. The game scene's
/// level manager plays this list, and the tools (bot, validator, map) read the same file, so a
/// designer adds, renames or reorders a level in this one place.
///
/// The list is read from the children each time it is asked: it lives in the template library,
/// where nothing changes it.
class LevelList : public engine::Component {
public:
    /// The entries in playing order; children without a LevelEntry are not levels.
    std::vector<const LevelEntry*> Entries() const;
    int Count() const { return static_cast<int>(Entries().size()); }
    /// The template of the entry at `index` (0-based); null when there is no such entry or it
    /// names no template.
    const engine::SceneObject* TemplateAt(int index) const;

    static void Reflect(engine::TypeBuilder<LevelList>& type);
};

}  // namespace tz::vesk::game
