// Wobble — a diamond on the track: spins and bobs, and flies into the player who runs through it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

/// Needs a trigger collider on its object. While it waits it turns half a revolution per second
/// and bobs between its placed height and a local y of 1.1. A collider tagged "Player" with a
/// jelly behind it picks it up: the jelly counts it, the bus hears one collect event and one
/// diamond sound, the sparkle plays, the diamond rides on with the player, the jelly pulses
/// (×1.2 and back in 0.25 s, ending on the scale it had at pickup), and the diamond pops to 0.6,
/// shrinks to 0.2 and flies 1.25 ahead of the player, where it is destroyed 0.35 s after pickup.
///
/// With a HUD diamond counter on screen, the flight ends where the counter is seen instead: at
/// the diamond's distance from the camera, on the line of sight through the counter, looked up
/// again on every frame of the flight so the diamond meets the counter however the camera
/// moves. `_hudAnchor` is an optional world-space end that takes precedence (seen from the
/// player at the moment the flight starts). Timing is the same whatever the end.
/// The diamond owns its five tweens; destruction kills them without completing. The jelly's
/// pulse runs on to its end, so the body always returns to its size.
class Collectible : public engine::Component {
public:
    static constexpr float POP_SCALE = 0.6f;
    static constexpr float FINAL_SCALE = 0.2f;
    static constexpr float POP_TIME = 0.1f;      ///< seconds
    static constexpr float FLIGHT_TIME = 0.25f;  ///< seconds
    static constexpr float PULSE_FACTOR = 1.2f;
    static constexpr float PULSE_TIME = 0.125f;  ///< seconds each way

    /// Re-parents the diamond, keeping its world position.
    void SetParent(engine::Transform* parent);
    /// Flies to `position` (local to the parent) over 0.25 s and destroys the diamond there.
    void SetPosition(const glm::vec3& position);
    /// Pops to 0.6 over 0.1 s, then starts the flight and shrinks to `scale` over 0.1 s.
    void SetScale(float scale);

    bool IsCollected() const { return _isCollected; }

    static void Reflect(engine::TypeBuilder<Collectible>& type);

protected:
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    /// Where the flight ends, local to the diamond's parent.
    glm::vec3 FlightTarget() const;
    /// Starts the flight to the HUD's diamond counter; false (nothing started) without one.
    bool FlyToCounter();
    /// One frame of that flight, `progress` in [0, 1].
    void FollowCounter(float progress);
    /// The counter's point local to the parent, seen from the flight's start; false without it.
    bool CounterTarget(glm::vec3& local) const;

    // Data.
    engine::Ref<engine::ParticleSystem> _sparkleParticle;
    engine::Ref<engine::Transform> _hudAnchor;  ///< optional end of the flight

    // Run-time state.
    engine::Tween _scaleTween;
    engine::Tween _scaleTween2;
    engine::Tween _localMoveYTween;
    engine::Tween _rotateTween;
    engine::Tween _localMoveTween;
    engine::Tween _pulseTween;
    glm::vec3 _pulseBase{1.0f};    ///< the jelly's scale before the pulse
    glm::vec3 _flightStart{0.0f};  ///< local to the parent
    glm::vec3 _flightEnd{0.0f};    ///< the last counter point seen, local to the parent
    bool _isCollected = false;
    bool _isDestroyed = false;
};
