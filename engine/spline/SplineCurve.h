// Wobble engine — the geometry of a spline: segments, arc-length table and moving frames.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/EnumNames.h"

namespace engine {

/// How control points become a curve.
enum class SplineType : int {
    /// Centripetal Catmull-Rom through every control point. Unlike the uniform variant it makes
    /// no cusps or loops where the points are spaced unevenly.
    CatmullRom = 0,
    /// Straight lines between the control points.
    Linear = 1,
    /// Cubic Bézier pieces: anchor, handle, handle, anchor, handle, handle, anchor... (3k + 1
    /// points when open; 3k when closed, the last two handles leading back to the first anchor).
    Bezier = 2,
};

/// A point of the curve with its frame. `tangent`, `up` and `right` are unit length and
/// orthogonal; right = up × tangent, so with +y up and +z forward, +x is right.
struct SplineSample {
    glm::vec3 position{0.0f};
    glm::vec3 tangent{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
};

/// Plain geometry, no scene: the Spline component keeps one in world space.
///
/// Build() turns the control points into cubic Bézier segments, samples each one densely enough
/// that the chords stay short, integrates the arc length between samples (Gauss-Legendre) and
/// carries a rotation-minimising frame along the samples (double reflection), so the up vector
/// never flips or twists around the tangent on curves. Queries by distance are a binary search
/// over the samples (O(log n)) followed by a Hermite inversion of the arc length inside the
/// interval, which keeps speed along the curve uniform to well under a percent.
///
/// A closed curve's frame is not forced to match itself where the loop closes: on a loop that
/// leaves its plane the up vector can differ there by the loop's total twist.
class SplineCurve {
public:
    struct Settings {
        SplineType type = SplineType::CatmullRom;
        bool closed = false;
        /// Least samples per curved segment; long segments get more (one per half unit).
        int samplesPerSegment = 16;
        /// The first frame's up is this, made perpendicular to the first tangent.
        glm::vec3 referenceUp{0.0f, 1.0f, 0.0f};
    };

    void Build(std::span<const glm::vec3> points, const Settings& settings);

    /// Total arc length; 0 for fewer than two distinct points.
    float Length() const { return _length; }
    bool Closed() const { return _closed; }
    int SegmentCount() const { return static_cast<int>(_segments.size()); }
    std::size_t SampleCount() const { return _knots.size(); }
    /// Control points that were left over (an incomplete Bézier piece) at the last Build.
    int IgnoredPointCount() const { return _ignoredPoints; }

    /// The point at `distance` along the curve: clamped to [0, Length] when open, wrapped when
    /// closed.
    SplineSample SampleAtDistance(float distance) const;
    SplineSample SampleAtFraction(float fraction) const {
        return SampleAtDistance(fraction * _length);
    }

    /// Arc length of the point nearest to `point` (searches the whole curve).
    float ProjectDistance(const glm::vec3& point) const;

    /// Curve parameter (segment index + position inside it, over the segment count, 0..1) and
    /// arc length, one into the other. Following "by time" moves evenly in the parameter.
    float DistanceAtParameter(float parameter) const;
    float ParameterAtDistance(float distance) const;

    /// Distance brought into range: clamped when open, wrapped when closed.
    float NormalizeDistance(float distance) const;

private:
    using Segment = std::array<glm::vec3, 4>;  ///< cubic Bézier control points

    struct Knot {
        int segment;
        float u;         ///< parameter inside the segment, 0..1
        float distance;  ///< arc length from the start of the curve
        float speed;     ///< |dP/du|, arc length per unit of u
        glm::vec3 position;
        glm::vec3 tangent;
        glm::vec3 up;
    };

    /// The interval [i, i+1] of positive length that holds `distance` (already normalised).
    std::size_t IntervalAt(float distance) const;
    float ParameterInInterval(std::size_t i, float distance) const;
    SplineSample SampleInInterval(std::size_t i, float distance) const;

    std::vector<Segment> _segments;
    std::vector<Knot> _knots;
    std::vector<float> _distances;        ///< _knots[i].distance, contiguous for the search
    std::vector<std::size_t> _firstKnot;  ///< per segment, index of its u = 0 knot
    float _length = 0.0f;
    bool _closed = false;
    int _ignoredPoints = 0;
    SplineSample _single;  ///< the answer for a curve without length
};

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::SplineType, {0, "CatmullRom"}, {1, "Linear"}, {2, "Bezier"});
