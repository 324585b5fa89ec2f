/*
 * Checks spline curves of the linear, Catmull-Rom and Bezier kinds: their length, sampling by
 * distance or fraction, orientation frames, projection and handling of degenerate input. Make
 * builds a curve from points, and the tests sample it and compare with geometry that can be worked
 * out independently. Several walk a curve in small steps and compare neighbouring samples, so that
 * a jump anywhere along it is found. SCurvePoints supplies the uneven, flat curve that many of
 * them share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/spline/SplineCurve.h"

namespace engine::testing {
namespace {

// The curve is built before it is returned, so callers can sample it at once. An empty point list
// is accepted as well.
SplineCurve Make(std::vector<glm::vec3> points, SplineType type = SplineType::CatmullRom,
                 bool closed = false) {
    SplineCurve curve;
    SplineCurve::Settings settings;
    settings.type = type;
    settings.closed = closed;
    curve.Build(points, settings);
    return curve;
}

/// An S in the ground plane with unevenly spaced points: uniform parameter speed would vary
/// by a factor of several here.
std::vector<glm::vec3> SCurvePoints() {
    return {{0, 0, 0},  {0, 0, 4},  {3, 0, 10},  {8, 0, 12}, {10, 0, 20},
            {6, 0, 26}, {0, 0, 28}, {-2, 0, 30}, {-2, 0, 45}};
}

TEST(SplineCurve, QuarterCircleBezierHasTheArcLength) {
    // The standard cubic approximation of a quarter circle deviates radially by 0.03 %.
    const float r = 10.0f;
    const float k = 0.5522847498f * r;
    // Four points form a single cubic piece from (10, 0, 0) to (0, 0, 10). The expected length is
    // pi * 10 / 2, about 15.708, and the middle lies at about 7.071 in both x and z.
    const SplineCurve curve =
        Make({{r, 0, 0}, {r, 0, k}, {k, 0, r}, {0, 0, r}}, SplineType::Bezier);
    EXPECT_NEAR(curve.Length(), std::numbers::pi_v<float> * r / 2.0f, 0.01f);
    // Halfway along the length is the 45-degree point.
    const glm::vec3 mid = curve.SampleAtFraction(0.5f).position;
    EXPECT_NEAR(mid.x, r * std::numbers::sqrt2_v<float> / 2.0f, 0.01f);
    EXPECT_NEAR(mid.z, r * std::numbers::sqrt2_v<float> / 2.0f, 0.01f);
}

TEST(SplineCurve, EqualFractionStepsAreEqualDistancesOnACurvedSpline) {
    const SplineCurve curve = Make(SCurvePoints());
    const int steps = 2000;
    // If fractions followed the raw curve parameter, the steps would be long between distant
    // points and short between close ones. Each step has to stay within 1 % of this average.
    const float expected = curve.Length() / steps;
    glm::vec3 previous = curve.SampleAtFraction(0.0f).position;
    for (int i = 1; i <= steps; ++i) {
        const glm::vec3 p = curve.SampleAtFraction(static_cast<float>(i) / steps).position;
        // Chord and arc differ by far less than the tolerance at this step size.
        ASSERT_NEAR(glm::length(p - previous), expected, 0.01f * expected) << "step " << i;
        previous = p;
    }
}

TEST(SplineCurve, CatmullRomPassesThroughEveryControlPoint) {
    const std::vector<glm::vec3> points = SCurvePoints();
    const SplineCurve curve = Make(points);
    const int segments = curve.SegmentCount();
    // An open curve has one segment fewer than points: 9 points give 8 segments.
    ASSERT_EQ(segments, static_cast<int>(points.size()) - 1);
    for (int i = 0; i <= segments; ++i) {
        // Control point i sits at parameter i / segments, since segments share the parameter range
        // equally whatever their length. The parameter is converted to a distance first because
        // sampling goes by distance.
        const float distance = curve.DistanceAtParameter(static_cast<float>(i) / segments);
        const glm::vec3 p = curve.SampleAtDistance(distance).position;
        EXPECT_NEAR(glm::length(p - points[static_cast<std::size_t>(i)]), 0.0f, 1e-3f) << i;
    }
}

TEST(SplineCurve, LinearSplineIsThePolyline) {
    const SplineCurve curve = Make({{0, 0, 0}, {0, 0, 10}, {5, 0, 10}}, SplineType::Linear);
    EXPECT_FLOAT_EQ(curve.Length(), 15.0f);
    const SplineSample corner = curve.SampleAtDistance(10.0f);
    EXPECT_NEAR(glm::length(corner.position - glm::vec3(0, 0, 10)), 0.0f, 1e-5f);
    // The first leg uses up 10 of the 12, so the sample lies 2 along the second leg, at (2, 0,
    // 10), heading in +x.
    const SplineSample along = curve.SampleAtDistance(12.0f);
    EXPECT_NEAR(glm::length(along.position - glm::vec3(2, 0, 10)), 0.0f, 1e-5f);
    EXPECT_NEAR(along.tangent.x, 1.0f, 1e-5f);
    EXPECT_NEAR(curve.SampleAtDistance(5.0f).tangent.z, 1.0f, 1e-5f);
}

TEST(SplineCurve, OpenSplinesClampAndClosedSplinesWrap) {
    const SplineCurve open = Make({{0, 0, 0}, {0, 0, 10}}, SplineType::Linear);
    EXPECT_FLOAT_EQ(open.SampleAtFraction(1.5f).position.z, 10.0f);
    EXPECT_FLOAT_EQ(open.SampleAtFraction(-0.5f).position.z, 0.0f);

    // Closing adds the side from the last point back to the first, which makes four sides of 10.
    const SplineCurve square =
        Make({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, SplineType::Linear, true);
    EXPECT_FLOAT_EQ(square.Length(), 40.0f);
    // A fraction of 0.3 is 12 along the square. Both 1.3 and -0.7 differ from it by one whole lap
    // and must give the same point.
    const glm::vec3 a = square.SampleAtFraction(0.3f).position;
    EXPECT_NEAR(glm::length(square.SampleAtFraction(1.3f).position - a), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(square.SampleAtFraction(-0.7f).position - a), 0.0f, 1e-4f);
}

TEST(SplineCurve, ClosedCatmullRomJoinsSmoothly) {
    const SplineCurve loop =
        Make({{0, 0, 0}, {10, 0, 10}, {0, 0, 20}, {-10, 0, 10}}, SplineType::CatmullRom, true);
    // Compares a sample just short of the seam with one at the start. The tangents may differ by
    // only about 2.5 degrees, so a corner at the joint would fail.
    const SplineSample end = loop.SampleAtDistance(loop.Length() - 1e-3f);
    const SplineSample start = loop.SampleAtDistance(0.0f);
    EXPECT_NEAR(glm::length(end.position - start.position), 0.0f, 1e-2f);
    EXPECT_GT(glm::dot(end.tangent, start.tangent), 0.999f);
}

TEST(SplineCurve, FrameStaysUprightThroughTheInflectionsOfAFlatSCurve) {
    // A Frenet frame flips its normal at every inflection; the rotation-minimising frame of a
    // curve in the ground plane keeps pointing straight up.
    const SplineCurve curve = Make(SCurvePoints());
    // Starting from the first sample's own right vector makes the first comparison trivial; later
    // ones compare neighbours.
    glm::vec3 previousRight = curve.SampleAtFraction(0.0f).right;
    for (int i = 0; i <= 4000; ++i) {
        const SplineSample s = curve.SampleAtFraction(static_cast<float>(i) / 4000.0f);
        ASSERT_GT(s.up.y, 0.9999f) << "sample " << i;
        ASSERT_NEAR(glm::dot(s.up, s.tangent), 0.0f, 1e-4f);
        // Fixes the handedness of the frame: right is up cross tangent, so a curve heading along
        // +z with up along +y has its right along +x.
        ASSERT_NEAR(glm::length(s.right - glm::cross(s.up, s.tangent)), 0.0f, 1e-4f);
        ASSERT_GT(glm::dot(s.right, previousRight), 0.99f) << "right vector jumped at " << i;
        previousRight = s.right;
    }
}

TEST(SplineCurve, FrameDoesNotTwistAroundTheTangentOnAThreeDimensionalCurve) {
    // A helix climbing one turn: the frame must turn with the curve but not spin about it,
    // i.e. the change of up between neighbouring samples has no component along right.
    std::vector<glm::vec3> helix;
    // Seventeen points, both ends included, on a circle of radius 10 that climbs 1.5 per point, or
    // 24 over the turn.
    for (int i = 0; i <= 16; ++i) {
        const float a = static_cast<float>(i) / 16.0f * 2.0f * std::numbers::pi_v<float>;
        helix.push_back({10.0f * std::cos(a), 1.5f * static_cast<float>(i), 10.0f * std::sin(a)});
    }
    const SplineCurve curve = Make(helix);
    const int steps = 3000;
    const float ds = curve.Length() / steps;
    SplineSample previous = curve.SampleAtFraction(0.0f);
    for (int i = 1; i <= steps; ++i) {
        const SplineSample s = curve.SampleAtFraction(static_cast<float>(i) / steps);
        ASSERT_GT(glm::dot(s.up, previous.up), 0.995f) << "up jumped at " << i;
        // Up may tilt along the tangent as the curve bends, but any part of its change that points
        // along right is a spin about the tangent. Dividing by the step length gives a rate per
        // unit of distance, independent of the number of steps.
        const float twistRate = glm::dot(s.up - previous.up, previous.right) / ds;
        ASSERT_NEAR(twistRate, 0.0f, 2e-3f) << "twist at " << i;
        previous = s;
    }
}

// One row of the projection test: a point is placed beside a known spot on the curve, and
// projecting it must lead back to that spot.
struct ProjectionCase {
    const char* name;
    float fraction;    // where the foot point is
    glm::vec2 offset;  // sideways and up from it
    float expected;    // fraction the projection must find
};

TEST(SplineCurve, ProjectionFindsTheNearestFraction) {
    const SplineCurve curve = Make(SCurvePoints());
    const ProjectionCase cases[] = {
        {"on the curve", 0.37f, {0.0f, 0.0f}, 0.37f},
        {"beside the curve", 0.62f, {0.8f, 0.0f}, 0.62f},
        {"above and beside", 0.15f, {-0.5f, 2.0f}, 0.15f},
        {"before the start", 0.0f, {0.0f, 0.0f}, 0.0f},
        {"at the end", 1.0f, {0.0f, 0.0f}, 1.0f},
    };
    for (const ProjectionCase& c : cases) {
        const SplineSample s = curve.SampleAtFraction(c.fraction);
        // Right and up are perpendicular to the tangent, so moving along them leaves the foot
        // point where it was. With the offset {-0.5, 2}, the point is 0.5 to the left and 2 above.
        const glm::vec3 point = s.position + s.right * c.offset.x + s.up * c.offset.y;
        // The projection returns a distance, so it is divided by the length to compare it with a
        // fraction.
        EXPECT_NEAR(curve.ProjectDistance(point) / curve.Length(), c.expected, 1e-3f) << c.name;
    }
    // Behind the start of an open spline: the nearest point is the start.
    EXPECT_NEAR(curve.ProjectDistance({0, 0, -5}), 0.0f, 1e-3f);
}

TEST(SplineCurve, ParameterAndDistanceAreInverse) {
    const SplineCurve curve = Make(SCurvePoints());
    // The step of 0.037 does not divide the range evenly, so the samples mostly fall inside
    // segments; the last one is at about 0.999.
    for (float p = 0.0f; p <= 1.0f; p += 0.037f) {
        EXPECT_NEAR(curve.ParameterAtDistance(curve.DistanceAtParameter(p)), p, 1e-4f) << p;
    }
}

TEST(SplineCurve, DegenerateInputsGiveAPointWithoutLength) {
    EXPECT_FLOAT_EQ(Make({}).Length(), 0.0f);
    const SplineCurve single = Make({{1, 2, 3}});
    EXPECT_FLOAT_EQ(single.Length(), 0.0f);
    EXPECT_EQ(single.SampleAtFraction(0.5f).position, glm::vec3(1, 2, 3));
    // The first segment has no length and so no direction of its own. The tangent at the start
    // must still point along +z, as the rest of the curve does.
    const SplineCurve doubled = Make({{0, 0, 0}, {0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(doubled.Length(), 10.0f, 1e-3f);
    EXPECT_NEAR(doubled.SampleAtFraction(0.0f).tangent.z, 1.0f, 1e-3f);
}

TEST(SplineCurve, IncompleteBezierPiecesAreCounted) {
    const SplineCurve curve =
        Make({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}}, SplineType::Bezier);
    // The first four points make one cubic piece and the fifth is too few for another. It is
    // ignored but counted, and the length ends at z = 3.
    EXPECT_EQ(curve.SegmentCount(), 1);
    EXPECT_EQ(curve.IgnoredPointCount(), 1);
    EXPECT_NEAR(curve.Length(), 3.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
