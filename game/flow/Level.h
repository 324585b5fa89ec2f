// Wobble — the root component of every level template.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace tz::vesk::game {

/// Knows the level's spline, the player's spline follower and the level's camera follower, and
/// wires the camera when the level manager activates a fresh copy of the template.
///
/// The three references are typed as plain components for now: the spline types and the camera
/// follower live in modules that build on this one and narrow the fields when they land.
class Level : public engine::Component {
public:
    static constexpr const char* kMissingFollowerError =
        "[Level] Oyuncunun SplineFollower bileşeni bulunamadı! Kamera başlatılamadı.";

    /// Activates the level's tree and hands the spline and the player's follower to the level's
    /// camera follower; without a player follower it logs an error and leaves the camera alone.
    void ActivateLevel();
    /// Deactivates the level's whole tree.
    void DeactivateLevel();
    void OnLevelComplete() {}

    static void Reflect(engine::TypeBuilder<Level>& type);

    engine::Ref<engine::Component> levelSpline;
    engine::Ref<engine::Component> playerFollower;
    engine::Ref<engine::Component> splineCameraFollower;
};

}  // namespace tz::vesk::game
