// Wobble — one level of the level list: its template, under an object named after the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace tz::vesk::game {

/// Sits on one child of the level list's root (content/levels.json); that child's name is the
/// level's name, so a level's name and its template are written on one line.
class LevelEntry : public engine::Component {
public:
    /// The level template's root; null when the entry names none.
    const engine::SceneObject* LevelTemplate() const { return _level.Get(); }
    const std::string& LevelName() const { return Owner().Name(); }

    static void Reflect(engine::TypeBuilder<LevelEntry>& type);

private:
    engine::Ref<engine::SceneObject> _level;
};

}  // namespace tz::vesk::game
