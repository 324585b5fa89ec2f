// Wobble — the root component of every level template.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"

class SplineCameraFollower;

namespace tz::vesk::game {

/// Knows the level's spline, the player's spline follower and the level's camera follower, and
/// wires the camera when the level manager activates a fresh copy of the template.
class Level : public engine::Component {
public:
    static constexpr const char* kMissingFollowerError =
        "[Level] Oyuncunun SplineFollower bileşeni bulunamadı! Kamera başlatılamadı.";

    /// Activates the level's tree and hands the spline and the player's follower to the level's
    /// camera follower (which parks at the player and subscribes to the bus there and then);
    /// without a player follower it logs an error and leaves the camera alone.
    void ActivateLevel();
    /// Deactivates the level's whole tree.
    void DeactivateLevel();
    void OnLevelComplete() {}

    static void Reflect(engine::TypeBuilder<Level>& type);

    engine::Ref<engine::Spline> levelSpline;
    engine::Ref<engine::SplineFollower> playerFollower;
    engine::Ref<SplineCameraFollower> splineCameraFollower;
};

}  // namespace tz::vesk::game
