// Wobble — play start: the play button, the link from the player's collider to the jelly body,
// and the player's physics body held still.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

/// On the player's collider object (tagged "Player"). Hazards and pickups that detect that
/// collider reach the jelly body through `target`.
///
/// The play button's click reports the level start to analytics (named by the stored legacy
/// level, "Level00000" when none is stored), hides the button and publishes game-start; the
/// runner still starts only on its own first press. Every frame the physics body's velocity is
/// zeroed so that contacts never make it drift; when the run ends the body is frozen. Off a
/// spline (isSplinePlayer false) the object moves forward by itself once started.
class RaycastFollower : public engine::Component {
public:
    /// Forward speed of a free-moving player, units per second along world z.
    static constexpr float FREE_MOVE_SPEED = 6.5f;

    /// Bound to the play button's click.
    void OnPlayButtonClick();

    bool IsStart() const { return _isStart; }
    void SetIsStart(bool isStart) { _isStart = isStart; }
    engine::SceneObject* Target() const { return target.Get(); }
    engine::Camera* Camera() const { return Cam.Get(); }

    static void Reflect(engine::TypeBuilder<RaycastFollower>& type);

    /// The play button; its object is hidden on click.
    engine::Ref<engine::Button> PlayButton;
    /// The node that carries the jelly body.
    engine::Ref<engine::SceneObject> target;
    /// The scene's main camera, taken from the GameManager at start; nothing reads it.
    engine::Ref<engine::Camera> Cam;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// Handler of game-over and level success alike: freezes the body, stops moving.
    void OnRunEnded();
    /// A run started by a touch instead of the button leaves no button standing over the track.
    void OnGameStarted();

    // Data.
    bool _isStart = false;
    bool isSplinePlayer = false;
    engine::Ref<engine::RigidBody> _rb;

    // Run-time state.
    int level = 0;  ///< the stored legacy level, read at start
    bool _isDestroyed = false;
};
