// Wobble engine — a spline through control points, as a component of the scene.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/spline/SplineCurve.h"

namespace engine {

/// A curve through `_points`, given in the local space of the spline's object; every query
/// answers in world space. Fractions run from 0 (first point) to 1 (the end) along the arc
/// length, so equal steps of fraction are equal distances.
///
/// The arc-length table is built on first use and rebuilt when the points, the options or the
/// object's world transform changed. Setters mark it stale at once; fields written directly
/// (data loading, tests) are noticed by a comparison made once per frame, or at once through
/// MarkDirty().
class Spline : public Component {
public:
    const std::vector<glm::vec3>& Points() const { return _points; }
    void SetPoints(std::vector<glm::vec3> localPoints);
    SplineType GetSplineType() const { return _type; }
    void SetSplineType(SplineType type);
    bool Closed() const { return _closed; }
    void SetClosed(bool closed);
    /// Least samples per curved segment of the arc-length table (long segments get more).
    int SamplesPerSegment() const { return _samplesPerSegment; }
    void SetSamplesPerSegment(int samples);
    /// Forces a rebuild before the next query.
    void MarkDirty() { _dirty = true; }

    /// World length of the curve.
    float Length() const { return Curve().Length(); }

    /// Position and frame at `fraction` of the length: clamped to [0, 1] when open, wrapped
    /// when closed.
    SplineSample Evaluate(float fraction) const { return Curve().SampleAtFraction(fraction); }
    glm::vec3 PositionAt(float fraction) const { return Evaluate(fraction).position; }
    glm::vec3 TangentAt(float fraction) const { return Evaluate(fraction).tangent; }
    glm::vec3 UpAt(float fraction) const { return Evaluate(fraction).up; }
    glm::vec3 RightAt(float fraction) const { return Evaluate(fraction).right; }
    /// Looking along the tangent with the frame's up.
    glm::quat RotationAt(float fraction) const;

    /// Fraction of the point of the spline nearest to `worldPoint`.
    float Project(const glm::vec3& worldPoint) const;

    float DistanceToFraction(float distance) const;
    float FractionToDistance(float fraction) const { return fraction * Length(); }

    /// The point `offset` away from the sample: x along its right vector, y along its up.
    static glm::vec3 OffsetPosition(const SplineSample& sample, const glm::vec2& offset);
    /// Puts `transform` at `fraction`, `offset` away from the curve, looking along it with the
    /// frame's up: what followers and positioners do every update.
    void Place(Transform& transform, float fraction, const glm::vec2& offset) const;
    /// What Place does once it has the sample and its rotation (LookRotation of the sample's
    /// tangent and up): for a caller that keeps them while its fraction and the curve stay.
    static void PlaceAt(Transform& transform, const SplineSample& sample, const glm::quat& rotation,
                        const glm::vec2& offset);

    /// The world-space curve itself (for tools, benchmarks, and the followers).
    const SplineCurve& Curve() const;
    /// Counts the builds of the curve: equal revisions, equal curve. Brings the curve up to
    /// date first, so a positioner can tell that placing again would change nothing.
    std::uint64_t Revision() const {
        Curve();
        return _revision;
    }

    static void Reflect(TypeBuilder<Spline>& type);

protected:
    void OnCreate() override { _dirty = true; }

private:
    bool InputsChanged() const;
    void Rebuild() const;

    std::vector<glm::vec3> _points;
    SplineType _type = SplineType::CatmullRom;
    bool _closed = false;
    int _samplesPerSegment = 16;

    // Cache of the last build; the inputs are kept to notice direct field writes.
    mutable SplineCurve _curve;
    mutable bool _dirty = true;
    mutable int _checkedFrame = -1;
    mutable std::vector<glm::vec3> _builtPoints;
    mutable SplineType _builtType = SplineType::CatmullRom;
    mutable bool _builtClosed = false;
    mutable int _builtSamples = 0;
    mutable glm::mat4 _builtLocalToWorld{1.0f};
    mutable std::uint64_t _revision = 0;
};

}  // namespace engine
