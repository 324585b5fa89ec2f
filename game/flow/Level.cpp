// Wobble — the root component of every level template.
#include "game/flow/Level.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace tz::vesk::game {

void Level::ActivateLevel() {
    Owner().SetActive(true);
    if (!playerFollower) {
        engine::Log::Error(kMissingFollowerError);
        return;
    }
    // The camera follower takes the spline and the player's follower here, once its type exists;
    // until then a level with a player follower simply has a camera that stays where it is.
}

void Level::DeactivateLevel() {
    Owner().SetActive(false);
}

void Level::Reflect(engine::TypeBuilder<Level>& type) {
    type.Field<&Level::levelSpline>("levelSpline")
        .Field<&Level::playerFollower>("playerFollower")
        .Field<&Level::splineCameraFollower>("splineCameraFollower")
        .Operation<&Level::ActivateLevel>("ActivateLevel")
        .Operation<&Level::DeactivateLevel>("DeactivateLevel")
        .Operation<&Level::OnLevelComplete>("OnLevelComplete");
}

}  // namespace tz::vesk::game
