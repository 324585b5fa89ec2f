// Wobble engine — moves its object along a spline.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/spline/KeptSplineSample.h"
#include "engine/spline/Spline.h"

namespace engine {

enum class FollowMode : int {
    /// Constant speed along the arc length: `FollowSpeed` units per second everywhere.
    Uniform = 0,
    /// Even steps of the curve parameter: the whole spline still takes Length / FollowSpeed
    /// seconds, but the speed varies with the spacing of the control points.
    Time = 1,
};

/// Moves its object along `_spline` and writes the object's world position and rotation every
/// update: the position is the spline point at the current fraction shifted by the motion
/// offset (x along the frame's right vector, y along its up), the rotation looks along the
/// tangent with the frame's up. It writes them whether or not it follows, so a parked follower
/// keeps its object on the spline.
///
/// While following, the fraction advances by FollowSpeed × scaled delta each update (a negative
/// speed moves backwards). End of an open spline: the follower stops there, at fraction 1 (or 0
/// going backwards), keeps its speed and its follow flag, and ReachedEnd() turns true. A closed
/// spline wraps around and never ends.
///
/// Setters that move the object (SetFraction, SetMotionOffset, SetSpline) place it at once,
/// so code running after the follower's own update still sees a consistent transform.
class SplineFollower : public Component {
public:
    Spline* GetSpline() const { return _spline.Get(); }
    void SetSpline(Ref<Spline> spline);

    bool Follow() const { return _follow; }
    void SetFollow(bool follow) { _follow = follow; }
    /// Units per second along the spline (in Uniform mode; the mean speed in Time mode).
    float FollowSpeed() const { return _followSpeed; }
    void SetFollowSpeed(float unitsPerSecond) { _followSpeed = unitsPerSecond; }
    FollowMode GetFollowMode() const { return _followMode; }
    void SetFollowMode(FollowMode mode) { _followMode = mode; }

    /// x: sideways along the spline's right vector; y: up along its up vector; units.
    const glm::vec2& MotionOffset() const { return _motionOffset; }
    void SetMotionOffset(const glm::vec2& offset);

    /// Where the follower is, as a fraction of the spline's length (0..1).
    float Fraction() const { return _fraction; }
    /// Moves the follower to `fraction` (clamped to 0..1 when open, wrapped when closed) and
    /// places the object. Splines carry no triggers yet, so `fireTriggers` changes nothing
    /// today; callers state with it whether the jump counts as travel.
    void SetFraction(float fraction, bool fireTriggers = true);
    /// The distance along the spline matching the fraction.
    float Distance() const;
    /// An open spline's end (or start, going backwards) was reached while following.
    bool ReachedEnd() const { return _reachedEnd; }

    /// Writes the object's position and rotation from the current state.
    void ApplyToTransform();

    static void Reflect(TypeBuilder<SplineFollower>& type);

protected:
    void OnStart() override { ApplyToTransform(); }
    void OnUpdate() override;

private:
    void Advance(float deltaTime);

    Ref<Spline> _spline;
    bool _follow = true;
    float _followSpeed = 1.0f;
    FollowMode _followMode = FollowMode::Uniform;
    glm::vec2 _motionOffset{0.0f};
    float _fraction = 0.0f;
    bool _reachedEnd = false;
    /// An offset set in the same frame as the update places the object twice at one fraction.
    KeptSplineSample _sample;
};

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::FollowMode, {0, "Uniform"}, {1, "Time"});
