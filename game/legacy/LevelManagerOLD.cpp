// Wobble — picks a road-builder level by the stored level number and builds it.
#include "game/legacy/LevelManagerOLD.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/legacy/GameHelper.h"
#include "game/legacy/Level.h"

// Stored level 2 is index 0. With 5 levels, 6 gives 4, 7 wraps to 0, and 1 gives -1, which becomes
// 4. The -1 returned for an empty list is a marker, and the early return also avoids a remainder
// by zero.
int LevelManagerOLD::LevelIndex(std::int32_t storedLevel, int count) {
    if (count <= 0) return -1;
    const std::int64_t index = (static_cast<std::int64_t>(storedLevel) - 2) % count;
    // A C++ remainder takes the sign of the dividend, so it lies between -(count - 1) and count -
    // 1 and one addition is enough.
    return static_cast<int>(index < 0 ? index + count : index);
}

Level* LevelManagerOLD::TutorialLevelInstance() const {
    return _tutorialLevel.Get();
}

void LevelManagerOLD::OnStart() {
    auto* store = engine::Services::Get<engine::PreferenceStore>();
    // This runs before any of the checks below, so the preference is set even when no level can be
    // built.
    if (store && store->GetInt(LEVEL_KEY) == 0) store->SetInt(LEVEL_KEY, 1);
    const std::int32_t storedLevel = store ? store->GetInt(LEVEL_KEY) : 1;
    // Without a preference store the tutorial counts as not done, so the tutorial level is chosen
    // and the fallback level number goes unused.
    const bool tutorialDone = store && store->GetInt(TUTORIAL_KEY) != 0;

    const GameHelper* helper = _gameHelper.Get();
    if (!helper) {
        engine::Log::Warning("LevelManagerOLD: no _gameHelper; no level is built");
        return;
    }
    Level* level = nullptr;
    if (tutorialDone) {
        const int count = static_cast<int>(helper->Levels.size());
        // Kept for LevelIndexUsed, including -1 for an empty list; the tutorial branch leaves it
        // alone.
        _level = LevelIndex(storedLevel, count);
        const Level* original =
            _level >= 0 ? helper->Levels[static_cast<std::size_t>(_level)].Get() : nullptr;
        if (!original) {
            engine::Log::Warning(count == 0
                                     ? std::string("LevelManagerOLD: GameHelper has no Levels; "
                                                   "no level is built")
                                     : "LevelManagerOLD: Levels[" + std::to_string(_level) +
                                           "] is empty; no level is built");
            return;
        }
        level = Spawn(*original);
    } else {
        const Level* original = helper->TutorialLevel.Get();
        if (!original) {
            engine::Log::Warning(
                "LevelManagerOLD: GameHelper has no TutorialLevel; no level is "
                "built");
            return;
        }
        level = Spawn(*original);
        // From here on the reference means the spawned copy, not the template it was made from.
        _tutorialLevel = level;
    }
    // Null when the copy has no Level on its root object; then nothing is laid out.
    if (level) level->CreateLevel();
}

Level* LevelManagerOLD::Spawn(const Level& original) {
    engine::SceneObject& copy =
        GetEngine().Instantiate(original.Owner(), glm::vec3(0.0f), glm::quat(1.0f, 0, 0, 0));
    Level* level = copy.GetComponent<Level>();
    // Handed over before the caller runs CreateLevel, because that is where the ray is passed on
    // to each Road.
    if (level) level->SetRayEvent(_rayEvent.Get());
    return level;
}

void LevelManagerOLD::Reflect(engine::TypeBuilder<LevelManagerOLD>& type) {
    type.Field<&LevelManagerOLD::_gameHelper>("_gameHelper")
        .Field<&LevelManagerOLD::_tutorialLevel>("_tutorialLevel")
        .Field<&LevelManagerOLD::_rayEvent>("_rayEvent")
        .State<&LevelManagerOLD::_startPosition>("_startPosition")
        .State<&LevelManagerOLD::_level>("_level");
}
