// Wobble engine — a spline's sample at one fraction, kept while nothing it depends on changes.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ObjectId.h"
#include "engine/spline/SplineCurve.h"

namespace engine {

class Spline;

/// The sample of a spline at a fraction and the rotation looking along it, taken again only
/// for another spline, curve revision or fraction (compared bit for bit, so a kept sample is
/// exactly the one the curve would give). Objects placed along a spline are often placed again
/// at the same fraction with only a new offset: a follower when its offset is set before or
/// after its own update, a positioner whose offset a tween moves.
class KeptSplineSample {
public:
    /// Brings the sample up to date for `fraction` of `spline` (rebuilding a stale curve first).
    void Update(const Spline& spline, float fraction);

    const SplineSample& Sample() const { return _sample; }
    const glm::quat& Rotation() const { return _rotation; }

private:
    ObjectId _spline;
    std::uint64_t _revision = 0;
    std::uint32_t _fractionBits = 0;
    SplineSample _sample;
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
