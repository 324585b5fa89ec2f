// Wobble engine — moves its object along a spline.
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// Moves an object along a spline by keeping its place as a fraction of the arc length. Each update
// first advances that fraction by the scaled time step, if following, then writes the transform
// from it. The setters write the transform too, so the object and the stored state agree without
// waiting for the next update.
void SplineFollower::Reflect(TypeBuilder<SplineFollower>& type) {
    type.Field<&SplineFollower::_spline>("_spline")
        .Field<&SplineFollower::_follow>("_follow")
        .Field<&SplineFollower::_followSpeed>("_followSpeed")
        .Field<&SplineFollower::_followMode>("_followMode")
        .Field<&SplineFollower::_motionOffset>("_motionOffset")
        .Field<&SplineFollower::_fraction>("_fraction")
        .State<&SplineFollower::_reachedEnd>("_reachedEnd");
}

// The fraction is kept, so the object lands at the same relative place on the new spline, not at
// the same distance.
void SplineFollower::SetSpline(Ref<Spline> spline) {
    _spline = spline;
    _reachedEnd = false;
    ApplyToTransform();
}

void SplineFollower::SetMotionOffset(const glm::vec2& offset) {
    _motionOffset = offset;
    ApplyToTransform();
}

void SplineFollower::SetFraction(float fraction, bool /*fireTriggers*/) {
    const Spline* spline = _spline.Get();
    // Closed: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    if (spline && spline->Closed()) {
        fraction -= std::floor(fraction);
    } else {
        fraction = std::clamp(fraction, 0.0f, 1.0f);
    }
    _fraction = fraction;
    _reachedEnd = false;
    ApplyToTransform();
}

float SplineFollower::Distance() const {
    const Spline* spline = _spline.Get();
    return spline ? _fraction * spline->Length() : 0.0f;
}

void SplineFollower::OnUpdate() {
    if (_follow) Advance(GetTime().deltaTime);
    ApplyToTransform();
}

void SplineFollower::Advance(float deltaTime) {
    const Spline* spline = _spline.Get();
    // A zero step leaves before the end test, so a paused follower keeps its reached-end flag.
    if (!spline || _followSpeed == 0.0f || deltaTime == 0.0f) return;
    const SplineCurve& curve = spline->Curve();
    const float length = curve.Length();
    if (length <= 0.0f) return;

    const float step = _followSpeed * deltaTime;
    float target;  // unnormalised distance, so the end test below sees overshoot
    if (_followMode == FollowMode::Uniform) {
        target = _fraction * length + step;
    } else {
        // Length 20, speed 5 and delta 0.1 add 0.5 / 20 = 0.025 to the parameter: 40 updates, or 4
        // seconds, for the whole spline.
        const float parameter = curve.ParameterAtDistance(_fraction * length) + step / length;
        if (curve.Closed()) {
            target = curve.DistanceAtParameter(parameter);
        } else if (parameter >= 1.0f) {
            // DistanceAtParameter clamps on an open curve, so a target past the end makes the test
            // below certain, whatever the rounding.
            target = length + 1.0f;
        } else if (parameter <= 0.0f) {
            target = -1.0f;
        } else {
            target = curve.DistanceAtParameter(parameter);
        }
    }

    if (curve.Closed()) {
        // Length 10, fraction 0.95, step 1: 10.5 wraps to 0.5, fraction 0.05.
        _fraction = curve.NormalizeDistance(target) / length;
        return;
    }
    if (target >= length) {
        _fraction = 1.0f;
        // Counts only when moving towards this end.
        _reachedEnd = step > 0.0f;
    } else if (target <= 0.0f) {
        _fraction = 0.0f;
        _reachedEnd = step < 0.0f;
    } else {
        _fraction = target / length;
        _reachedEnd = false;
    }
}

void SplineFollower::ApplyToTransform() {
    const Spline* spline = _spline.Get();
    if (!spline) return;
    _sample.Update(*spline, _fraction);
    Spline::PlaceAt(GetTransform(), _sample.Sample(), _sample.Rotation(), _motionOffset);
}

}  // namespace engine
