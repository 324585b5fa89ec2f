// Wobble — picks a road-builder level by the stored level number and builds it.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/deform/RaycastReporter.h"

class GameHelper;
class Level;

/// Before its first frame: makes sure the "Level" preference is at least set (an absent or 0
/// value becomes 1), then copies a level at the world origin, hands it this manager's ray and
/// lays it out. With a non-zero "Tutorial" preference that is `Levels[("Level" − 2) mod n]` of
/// the GameHelper; otherwise its `TutorialLevel`.
///
/// The index wraps into the list for every stored value: the remainder is taken in 64 bits and
/// made non-negative, so "Level" 1 plays the last level rather than reading before the list,
/// and neither a negative number nor the extremes of the 32-bit range leave it or overflow.
/// An empty list, an empty entry or a missing GameHelper loads nothing, with a warning.
class LevelManagerOLD final : public engine::Component {
public:
    static constexpr const char* LEVEL_KEY = "Level";
    static constexpr const char* TUTORIAL_KEY = "Tutorial";

    /// The list index `Levels` is read at for a stored level number, for a list of `count`.
    static int LevelIndex(std::int32_t storedLevel, int count);

    Level* TutorialLevelInstance() const;
    int LevelIndexUsed() const { return _level; }

    static void Reflect(engine::TypeBuilder<LevelManagerOLD>& type);

protected:
    void OnStart() override;

private:
    Level* Spawn(const Level& original);

    engine::Ref<GameHelper> _gameHelper;
    engine::Ref<Level> _tutorialLevel;
    glm::vec3 _startPosition{0.0f};
    std::int32_t _level = 0;
    engine::Ref<engine::RaycastReporter> _rayEvent;
};
