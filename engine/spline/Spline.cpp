// Wobble engine — a spline through control points, as a component of the scene.
#include "engine/spline/Spline.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// Answers world-space queries on a curve whose points are stored in local space. Setters only mark
// the cached curve stale; each query goes through Curve, which calls Rebuild when needed and
// otherwise returns the cache. Placing an object samples the curve, turns the sample's tangent and
// up into a rotation, and applies the offset in the sample's own frame.
void Spline::Reflect(TypeBuilder<Spline>& type) {
    type.Field<&Spline::_points>("_points")
        .Field<&Spline::_type>("_type")
        .Field<&Spline::_closed>("_closed")
        .Field<&Spline::_samplesPerSegment>("_samplesPerSegment")
        .Range(1, 4096);
}

void Spline::SetPoints(std::vector<glm::vec3> localPoints) {
    _points = std::move(localPoints);
    _dirty = true;
}

void Spline::SetSplineType(SplineType type) {
    _type = type;
    _dirty = true;
}

void Spline::SetClosed(bool closed) {
    _closed = closed;
    _dirty = true;
}

void Spline::SetSamplesPerSegment(int samples) {
    _samplesPerSegment = samples;
    _dirty = true;
}

glm::quat Spline::RotationAt(float fraction) const {
    const SplineSample sample = Evaluate(fraction);
    return LookRotation(sample.tangent, sample.up);
}

float Spline::Project(const glm::vec3& worldPoint) const {
    const SplineCurve& curve = Curve();
    // A curve without length answers 0 instead of dividing by zero.
    return curve.Length() > 0.0f ? curve.ProjectDistance(worldPoint) / curve.Length() : 0.0f;
}

float Spline::DistanceToFraction(float distance) const {
    const float length = Length();
    // The result is not clamped: on a curve of length 20, distance 5 gives 0.25 and distance 30
    // gives 1.5, which Evaluate then clamps or wraps.
    return length > 0.0f ? distance / length : 0.0f;
}

void Spline::Place(Transform& transform, float fraction, const glm::vec2& offset) const {
    const SplineSample sample = Evaluate(fraction);
    PlaceAt(transform, sample, LookRotation(sample.tangent, sample.up), offset);
}

void Spline::PlaceAt(Transform& transform, const SplineSample& sample, const glm::quat& rotation,
                     const glm::vec2& offset) {
    transform.SetPositionAndRotation(OffsetPosition(sample, offset), rotation);
}

glm::vec3 Spline::OffsetPosition(const SplineSample& sample, const glm::vec2& offset) {
    return sample.position + sample.right * offset.x + sample.up * offset.y;
}

bool Spline::InputsChanged() const {
    // Compares exactly against the copies Rebuild took, so any input added to the curve needs a
    // copy there and a test here. The world matrix counts as an input because the curve is built
    // in world space.
    return _points != _builtPoints || _type != _builtType || _closed != _builtClosed ||
           _samplesPerSegment != _builtSamples ||
           GetTransform().LocalToWorld() != _builtLocalToWorld;
}

const SplineCurve& Spline::Curve() const {
    // The comparison costs O(points); doing it once a frame keeps queries O(log samples).
    const int frame = GetTime().frameCount;
    // A stale mark is honoured at once, but the comparison runs only on the first query of a
    // frame. A direct field write or a move of the object after that query shows up next frame,
    // unless MarkDirty is called.
    if (_dirty || (frame != _checkedFrame && InputsChanged())) Rebuild();
    _checkedFrame = frame;
    return _curve;
}

void Spline::Rebuild() const {
    _builtPoints = _points;
    _builtType = _type;
    _builtClosed = _closed;
    _builtSamples = _samplesPerSegment;
    _builtLocalToWorld = GetTransform().LocalToWorld();
    _dirty = false;
    // Holders of a kept sample compare this number to learn that their sample is out of date, so
    // every build must advance it.
    ++_revision;

    std::vector<glm::vec3> world;
    world.reserve(_points.size());
    // The w of 1 makes the object's translation apply. Using the matrix copy just stored keeps the
    // curve and the later comparison in step.
    for (const glm::vec3& p : _points)
        world.push_back(glm::vec3(_builtLocalToWorld * glm::vec4(p, 1.0f)));
    SplineCurve::Settings settings;
    settings.type = _type;
    settings.closed = _closed;
    settings.samplesPerSegment = _samplesPerSegment;
    _curve.Build(world, settings);

    if (_curve.IgnoredPointCount() > 0) {
        Log::Warning("Spline: " + Owner().Path() + ": " +
                     std::to_string(_curve.IgnoredPointCount()) +
                     " Bezier point(s) do not complete a segment and are ignored");
    }
}

}  // namespace engine
