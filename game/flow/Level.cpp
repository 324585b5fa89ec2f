// Wobble — the root component of every level template.
#include "game/flow/Level.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/runner/SplineCameraFollower.h"

namespace tz::vesk::game {

void Level::ActivateLevel() {
    Owner().SetActive(true);
    if (!playerFollower) {
        engine::Log::Error(kMissingFollowerError);
        return;
    }
    // A level without a camera rig is allowed: its camera simply stays where the scene put it.
    if (SplineCameraFollower* camera = splineCameraFollower.Get())
        camera->Initialize(levelSpline, playerFollower);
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
