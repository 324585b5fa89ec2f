// Wobble engine — the geometry of a spline: segments, arc-length table and moving frames.
#include "engine/spline/SplineCurve.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float kTiny = 1.0e-6f;
/// Longest sample interval on a curved segment, in units: short chords keep the projection's
/// coarse search and the frame interpolation tight.
constexpr float kMaxSampleSpacing = 0.5f;
constexpr int kMaxSamplesPerSegment = 4096;

glm::vec3 BezierPoint(const std::array<glm::vec3, 4>& b, float u) {
    const float v = 1.0f - u;
    return v * v * v * b[0] + 3.0f * v * v * u * b[1] + 3.0f * v * u * u * b[2] + u * u * u * b[3];
}

glm::vec3 BezierDerivative(const std::array<glm::vec3, 4>& b, float u) {
    const float v = 1.0f - u;
    return 3.0f * v * v * (b[1] - b[0]) + 6.0f * v * u * (b[2] - b[1]) +
           3.0f * u * u * (b[3] - b[2]);
}

/// Unit tangent at u. Where the derivative vanishes (a handle on its anchor) the direction a
/// hair further along stands in; a segment without any extent answers `fallback`.
glm::vec3 BezierTangent(const std::array<glm::vec3, 4>& b, float u, const glm::vec3& fallback) {
    glm::vec3 d = BezierDerivative(b, u);
    if (glm::length(d) < kTiny) d = BezierDerivative(b, u < 0.5f ? u + 1.0e-3f : u - 1.0e-3f);
    if (glm::length(d) < kTiny) d = b[3] - b[0];
    const float length = glm::length(d);
    return length < kTiny ? fallback : d / length;
}

float ArcLength(const std::array<glm::vec3, 4>& b, float u0, float u1) {
    // Five-point Gauss-Legendre: exact for the polynomial part of |P'| to degree 9, so with
    // short intervals the error is far below float precision of the table.
    static constexpr float nodes[5] = {-0.9061798459f, -0.5384693101f, 0.0f, 0.5384693101f,
                                       0.9061798459f};
    static constexpr float weights[5] = {0.2369268851f, 0.4786286705f, 0.5688888889f, 0.4786286705f,
                                         0.2369268851f};
    const float half = 0.5f * (u1 - u0);
    const float mid = 0.5f * (u1 + u0);
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i)
        sum += weights[i] * glm::length(BezierDerivative(b, mid + half * nodes[i]));
    return sum * half;
}

glm::vec3 Perpendicular(const glm::vec3& reference, const glm::vec3& tangent) {
    glm::vec3 r = reference - glm::dot(reference, tangent) * tangent;
    if (glm::length(r) < 1.0e-4f) {
        const glm::vec3 other =
            std::abs(tangent.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
        r = other - glm::dot(other, tangent) * tangent;
    }
    return glm::normalize(r);
}

/// One step of the double-reflection rotation-minimising frame (Wang, Jüttler, Zheng, Liu 2008):
/// reflect the frame in the plane bisecting the chord, then in the plane that carries the
/// reflected tangent onto the new one.
glm::vec3 NextUp(const glm::vec3& x0, const glm::vec3& t0, const glm::vec3& r0, const glm::vec3& x1,
                 const glm::vec3& t1) {
    const glm::vec3 v1 = x1 - x0;
    const float c1 = glm::dot(v1, v1);
    glm::vec3 rL = r0;
    glm::vec3 tL = t0;
    if (c1 > 1.0e-12f) {
        rL = r0 - (2.0f / c1) * glm::dot(v1, r0) * v1;
        tL = t0 - (2.0f / c1) * glm::dot(v1, t0) * v1;
    }
    const glm::vec3 v2 = t1 - tL;
    const float c2 = glm::dot(v2, v2);
    glm::vec3 r1 = c2 > 1.0e-12f ? rL - (2.0f / c2) * glm::dot(v2, rL) * v2 : rL;
    // Rounding drifts the frame off the tangent over thousands of steps; pull it back.
    return Perpendicular(r1, t1);
}

float Hermite(float p0, float m0, float p1, float m1, float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * p0 + (s3 - 2.0f * s2 + s) * m0 +
           (-2.0f * s3 + 3.0f * s2) * p1 + (s3 - s2) * m1;
}

/// Hermite slopes above three times the secant can make the interpolant overshoot and run
/// backwards (Fritsch–Carlson); capping them keeps the inverse monotonic near cusps.
float MonotoneSlope(float slope, float secant) {
    return std::min(slope, 3.0f * secant);
}

}  // namespace

void SplineCurve::Build(std::span<const glm::vec3> points, const Settings& settings) {
    _segments.clear();
    _knots.clear();
    _distances.clear();
    _firstKnot.clear();
    _length = 0.0f;
    _closed = settings.closed;
    _ignoredPoints = 0;
    _single = SplineSample{};

    const std::size_t n = points.size();
    if (n == 0) return;
    _single.position = points[0];
    if (n == 1) return;

    auto at = [&](std::size_t i) { return points[i % n]; };
    switch (settings.type) {
        case SplineType::Linear: {
            const std::size_t count = _closed ? n : n - 1;
            for (std::size_t k = 0; k < count; ++k) {
                const glm::vec3 a = at(k);
                const glm::vec3 b = at(k + 1);
                _segments.push_back({a, a + (b - a) / 3.0f, a + 2.0f * (b - a) / 3.0f, b});
            }
            break;
        }
        case SplineType::CatmullRom: {
            const std::size_t count = _closed ? n : n - 1;
            for (std::size_t k = 0; k < count; ++k) {
                const glm::vec3 p1 = at(k);
                const glm::vec3 p2 = at(k + 1);
                // Open ends continue the first and last chords straight on.
                const glm::vec3 p0 =
                    _closed ? at(k + n - 1) : (k == 0 ? 2.0f * p1 - p2 : at(k - 1));
                const glm::vec3 p3 = _closed ? at(k + 2) : (k + 2 < n ? at(k + 2) : 2.0f * p2 - p1);
                // Centripetal knot spacing (square root of the chord length), written as the
                // equivalent Hermite tangents and then as Bézier handles.
                const float d01 = std::max(std::sqrt(glm::length(p1 - p0)), 1.0e-4f);
                const float d12 = std::max(std::sqrt(glm::length(p2 - p1)), 1.0e-4f);
                const float d23 = std::max(std::sqrt(glm::length(p3 - p2)), 1.0e-4f);
                glm::vec3 m1 = (p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12;
                glm::vec3 m2 = (p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23;
                m1 *= d12;
                m2 *= d12;
                _segments.push_back({p1, p1 + m1 / 3.0f, p2 - m2 / 3.0f, p2});
            }
            break;
        }
        case SplineType::Bezier: {
            const std::size_t count = _closed ? n / 3 : (n - 1) / 3;
            const std::size_t used = _closed ? 3 * count : 3 * count + 1;
            _ignoredPoints = static_cast<int>(n - std::min(n, used));
            const std::size_t wrap = _closed ? used : n;
            for (std::size_t k = 0; k < count; ++k) {
                _segments.push_back({points[3 * k], points[3 * k + 1], points[3 * k + 2],
                                     points[(3 * k + 3) % wrap]});
            }
            if (count == 0) _ignoredPoints = static_cast<int>(n) - 1;
            break;
        }
    }
    if (_segments.empty()) return;

    glm::vec3 previousTangent{0.0f, 0.0f, 1.0f};
    for (std::size_t k = 0; k < _segments.size(); ++k) {
        const Segment& b = _segments[k];
        const float polygon =
            glm::length(b[1] - b[0]) + glm::length(b[2] - b[1]) + glm::length(b[3] - b[2]);
        int intervals = 1;
        if (settings.type != SplineType::Linear) {
            // Clamped as a float first: a segment spanning most of the float range would
            // overflow the conversion to int.
            const float wanted = std::ceil(polygon / kMaxSampleSpacing);
            const int byLength = wanted < static_cast<float>(kMaxSamplesPerSegment)
                                     ? static_cast<int>(wanted)
                                     : kMaxSamplesPerSegment;
            intervals = std::clamp(std::max(settings.samplesPerSegment, byLength), 1,
                                   kMaxSamplesPerSegment);
        }
        const bool degenerate = polygon < kTiny;
        _firstKnot.push_back(_knots.size());
        for (int j = 0; j <= intervals; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(intervals);
            Knot knot{};
            knot.segment = static_cast<int>(k);
            knot.u = u;
            knot.position = BezierPoint(b, u);
            knot.speed = glm::length(BezierDerivative(b, u));
            // A segment without extent keeps the direction it was entered with, so the frame
            // does not spin on a doubled control point.
            knot.tangent = degenerate ? previousTangent : BezierTangent(b, u, previousTangent);
            if (j == 0) {
                knot.distance = _knots.empty() ? 0.0f : _knots.back().distance;
            } else {
                knot.distance = _knots.back().distance + ArcLength(b, _knots.back().u, u);
            }
            previousTangent = knot.tangent;
            _knots.push_back(knot);
        }
    }

    _knots[0].up = Perpendicular(settings.referenceUp, _knots[0].tangent);
    for (std::size_t i = 1; i < _knots.size(); ++i) {
        const Knot& a = _knots[i - 1];
        Knot& b = _knots[i];
        b.up = NextUp(a.position, a.tangent, a.up, b.position, b.tangent);
    }

    _distances.reserve(_knots.size());
    for (const Knot& knot : _knots) _distances.push_back(knot.distance);
    _length = _knots.back().distance;

    const Knot& first = _knots.front();
    _single = {first.position, first.tangent, first.up, glm::cross(first.up, first.tangent)};
}

float SplineCurve::NormalizeDistance(float distance) const {
    if (_length <= 0.0f) return 0.0f;
    if (!_closed) return std::clamp(distance, 0.0f, _length);
    float wrapped = std::fmod(distance, _length);
    if (wrapped < 0.0f) wrapped += _length;
    return wrapped >= _length ? 0.0f : wrapped;
}

std::size_t SplineCurve::IntervalAt(float distance) const {
    const auto above = std::upper_bound(_distances.begin(), _distances.end(), distance);
    std::size_t i =
        above == _distances.begin() ? 0 : static_cast<std::size_t>(above - _distances.begin()) - 1;
    i = std::min(i, _knots.size() - 2);
    // At the very end the last interval may be empty (a degenerate last segment): step back to
    // the last one with length.
    while (i > 0 && _distances[i + 1] <= _distances[i]) --i;
    return i;
}

float SplineCurve::ParameterInInterval(std::size_t i, float distance) const {
    const Knot& a = _knots[i];
    const Knot& b = _knots[i + 1];
    const float h = b.distance - a.distance;
    const float du = b.u - a.u;
    if (h <= 0.0f) return a.u;
    const float s = std::clamp((distance - a.distance) / h, 0.0f, 1.0f);
    // u(s) has slope h / speed at each end (du/ds scaled to the interval).
    const float m0 = a.speed > kTiny ? MonotoneSlope(h / a.speed, du) : du;
    const float m1 = b.speed > kTiny ? MonotoneSlope(h / b.speed, du) : du;
    return std::clamp(Hermite(a.u, m0, b.u, m1, s), a.u, b.u);
}

SplineSample SplineCurve::SampleInInterval(std::size_t i, float distance) const {
    const Knot& a = _knots[i];
    const Knot& b = _knots[i + 1];
    const Segment& segment = _segments[static_cast<std::size_t>(a.segment)];
    const float u = ParameterInInterval(i, distance);
    const float h = b.distance - a.distance;
    const float w = h > 0.0f ? std::clamp((distance - a.distance) / h, 0.0f, 1.0f) : 0.0f;

    SplineSample sample;
    sample.position = BezierPoint(segment, u);
    sample.tangent = BezierTangent(segment, u, a.tangent);
    // Between knots the frame turns by a tiny angle: blending the two knot frames and squaring
    // the result against the exact tangent is indistinguishable from a finer table.
    sample.up = Perpendicular(a.up + (b.up - a.up) * w, sample.tangent);
    sample.right = glm::cross(sample.up, sample.tangent);
    return sample;
}

SplineSample SplineCurve::SampleAtDistance(float distance) const {
    if (_length <= 0.0f) return _single;
    const float d = NormalizeDistance(distance);
    return SampleInInterval(IntervalAt(d), d);
}

float SplineCurve::ProjectDistance(const glm::vec3& point) const {
    if (_length <= 0.0f) return 0.0f;
    std::size_t best = 0;
    float bestT = 0.0f;
    float bestSquared = INFINITY;
    for (std::size_t i = 0; i + 1 < _knots.size(); ++i) {
        const Knot& a = _knots[i];
        const Knot& b = _knots[i + 1];
        if (b.distance <= a.distance) continue;
        const glm::vec3 chord = b.position - a.position;
        const float chordSquared = glm::dot(chord, chord);
        const float t =
            chordSquared > 0.0f
                ? std::clamp(glm::dot(point - a.position, chord) / chordSquared, 0.0f, 1.0f)
                : 0.0f;
        const glm::vec3 offset = a.position + t * chord - point;
        const float squared = glm::dot(offset, offset);
        if (squared < bestSquared) {
            bestSquared = squared;
            best = i;
            bestT = t;
        }
    }

    const Knot& a = _knots[best];
    const Knot& b = _knots[best + 1];
    const float h = b.distance - a.distance;
    const float start = a.distance + bestT * h;
    // Newton on the foot-point condition (P(s) - point) · T(s) = 0; |dP/ds| is 1 by
    // construction, so the step is the signed along-track offset.
    float s = start;
    for (int iteration = 0; iteration < 6; ++iteration) {
        const SplineSample sample = SampleAtDistance(s);
        const float along = glm::dot(sample.position - point, sample.tangent);
        s = std::clamp(s - along, a.distance - h, b.distance + h);
        s = NormalizeDistance(s);
        if (std::abs(along) < 1.0e-5f) break;
    }
    const glm::vec3 refined = SampleAtDistance(s).position - point;
    const glm::vec3 coarse = SampleAtDistance(start).position - point;
    return glm::dot(refined, refined) <= glm::dot(coarse, coarse) ? s : NormalizeDistance(start);
}

float SplineCurve::DistanceAtParameter(float parameter) const {
    if (_segments.empty() || _length <= 0.0f) return 0.0f;
    if (_closed) {
        parameter -= std::floor(parameter);
    } else {
        parameter = std::clamp(parameter, 0.0f, 1.0f);
    }
    const int count = SegmentCount();
    const float global = parameter * static_cast<float>(count);
    const int k = std::min(static_cast<int>(global), count - 1);
    const float u = std::clamp(global - static_cast<float>(k), 0.0f, 1.0f);

    const std::size_t first = _firstKnot[static_cast<std::size_t>(k)];
    const std::size_t end = static_cast<std::size_t>(k) + 1 < _firstKnot.size()
                                ? _firstKnot[static_cast<std::size_t>(k) + 1]
                                : _knots.size();
    const std::size_t intervals = end - first - 1;
    const std::size_t j =
        std::min(static_cast<std::size_t>(u * static_cast<float>(intervals)), intervals - 1);
    const Knot& a = _knots[first + j];
    const Knot& b = _knots[first + j + 1];
    const float h = b.distance - a.distance;
    const float du = b.u - a.u;
    if (h <= 0.0f || du <= 0.0f) return a.distance;
    const float s = std::clamp((u - a.u) / du, 0.0f, 1.0f);
    const float m0 = MonotoneSlope(a.speed * du, h);
    const float m1 = MonotoneSlope(b.speed * du, h);
    return std::clamp(Hermite(a.distance, m0, b.distance, m1, s), a.distance, b.distance);
}

float SplineCurve::ParameterAtDistance(float distance) const {
    if (_segments.empty() || _length <= 0.0f) return 0.0f;
    const float d = NormalizeDistance(distance);
    const std::size_t i = IntervalAt(d);
    const float u = ParameterInInterval(i, d);
    return (static_cast<float>(_knots[i].segment) + u) / static_cast<float>(SegmentCount());
}

}  // namespace engine
