/*
 * Builds primitive, ribbon and road meshes and checks their geometry from the vertices and indices
 * alone, without a graphics context. ExpectWellFormed comes first in most tests, because the later
 * checks assume valid indices and unit normals. The ribbon and road tests build a curve, sweep a
 * cross-section along it and compare the vertices with samples of the same curve. There, a
 * vertex's u is its distance along the curve, which is how a vertex is matched to its sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/gl/MeshData.h"
#include "engine/spline/SplineCurve.h"

namespace engine::testing {
namespace {

// An ASSERT in here returns from this helper only, so the calling test goes on after a failure.
void ExpectWellFormed(const MeshData& mesh) {
    // Without this an empty mesh would pass the loops below unchecked.
    ASSERT_FALSE(mesh.Empty());
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    for (const std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
    for (const MeshVertex& vertex : mesh.vertices)
        ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
}

TEST(PrimitiveMesh, EachShapeHasTheDocumentedSizeAndUnitNormals) {
    struct Case {
        MeshKind kind;
        glm::vec3 size;
    };
    // Full extents, not half sizes. The capsule's height of 2 is a centre line of length 1 plus a
    // cap of radius 0.5 at each end.
    const Case cases[] = {
        {MeshKind::Box, {1, 1, 1}},     {MeshKind::Sphere, {1, 1, 1}},
        {MeshKind::Capsule, {1, 2, 1}}, {MeshKind::Cylinder, {1, 2, 1}},
        {MeshKind::Plane, {10, 0, 10}}, {MeshKind::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        // Adds the shape's number to failure messages, including those from ExpectWellFormed.
        SCOPED_TRACE(static_cast<int>(c.kind));
        const MeshData mesh = BuildPrimitiveMesh(c.kind);
        ExpectWellFormed(mesh);
        const Bounds bounds = mesh.ComputeBounds();
        EXPECT_NEAR(bounds.size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(bounds.size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(bounds.size.z, c.size.z, 1e-4f);
        EXPECT_NEAR(glm::length(bounds.center), 0.0f, 1e-4f);
    }
    // Named has no built-in shape, so the result is empty rather than a fallback.
    EXPECT_TRUE(BuildPrimitiveMesh(MeshKind::Named).Empty());
}

TEST(PrimitiveMesh, RoundShapesPointTheirNormalsOutwards) {
    for (const MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule}) {
        const MeshData mesh = BuildPrimitiveMesh(kind);
        for (const MeshVertex& v : mesh.vertices) {
            // The capsule's centre line runs along y from -0.5 to 0.5.
            const glm::vec3 axis{0.0f, std::clamp(v.position.y, -0.5f, 0.5f), 0.0f};
            // Outwards is measured from the nearest point of the centre line. A capsule vertex at
            // y = 0.9 is compared with the point at 0.5, one at y = 0.2 with the point beside it.
            const glm::vec3 centre = kind == MeshKind::Sphere ? glm::vec3(0.0f) : axis;
            // A vertex on the centre itself has no outward direction, and normalizing a zero
            // vector would give NaN.
            if (glm::length(v.position - centre) < 1e-3f) continue;
            // A cosine of 0.99 allows about 8 degrees of deviation.
            ASSERT_GT(glm::dot(v.normal, glm::normalize(v.position - centre)), 0.99f);
        }
    }
}

class RibbonMesh : public ::testing::Test {
protected:
    // Runs along +z from the origin, so z is the distance along the curve and x runs across it. A
    // length of 0 puts both points in one place, which the tests use as a degenerate curve.
    SplineCurve Straight(float length) {
        SplineCurve curve;
        const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, length}};
        curve.Build(points, {.type = SplineType::Linear});
        return curve;
    }
};

TEST_F(RibbonMesh, LaysASlabOfTheGivenWidthAndThicknessAlongTheCurve) {
    const SplineCurve curve = Straight(10.0f);
    const MeshData mesh = BuildRibbonMesh(curve, {.width = 4.0f, .thickness = 0.25f, .step = 0.5f});
    ExpectWellFormed(mesh);
    const Bounds bounds = mesh.ComputeBounds();
    EXPECT_NEAR(bounds.size.x, 4.0f, 1e-4f);
    EXPECT_NEAR(bounds.size.y, 0.25f, 1e-4f);
    EXPECT_NEAR(bounds.size.z, 10.0f, 1e-4f);
    // The top is the curve's height, the slab hangs below it.
    EXPECT_NEAR(bounds.Max().y, 0.0f, 1e-4f);
    // 20 sections of 0.5: four faces of two triangles each.
    EXPECT_EQ(mesh.indices.size(), 20u * 4u * 6u);
}

TEST_F(RibbonMesh, FollowsACurveWithCrossSectionsAcrossIt) {
    SplineCurve curve;
    const std::vector<glm::vec3> points{{0, 0, 0}, {5, 0, 10}, {0, 0, 20}, {-5, 0, 30}};
    curve.Build(points, {});
    const MeshData mesh = BuildRibbonMesh(curve, {.width = 3.0f, .thickness = 0.0f, .step = 0.4f});
    ExpectWellFormed(mesh);
    // Without thickness each section is one left and one right vertex, width apart, centred on
    // the curve, with the curve's up as the normal.
    ASSERT_EQ(mesh.vertices.size() % 2, 0u);
    // Vertices come in left and right pairs, one pair per section.
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 2) {
        const MeshVertex& left = mesh.vertices[i];
        const MeshVertex& right = mesh.vertices[i + 1];
        ASSERT_NEAR(glm::distance(left.position, right.position), 3.0f, 1e-3f);
        const SplineSample s = curve.SampleAtDistance(left.u);
        ASSERT_NEAR(glm::distance((left.position + right.position) * 0.5f, s.position), 0.0f,
                    1e-3f);
        ASSERT_NEAR(glm::dot(left.normal, s.up), 1.0f, 1e-4f);
        // The step is an upper limit for the spacing, since the curve's length need not be a
        // multiple of it. The first pair has no predecessor.
        if (i >= 2) {
            ASSERT_LE(left.u - mesh.vertices[i - 2].u, 0.4f + 1e-4f);
        }
    }
}

TEST_F(RibbonMesh, LevelSectionsLieFlatOnAPolylineWithRisingAndFallingCorners) {
    // A strip's centre line: a polyline of one-unit pieces over a gentle crest and a bend,
    // whose frame, carried from corner to corner, rolls over.
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 30; ++i) {
        const float z = static_cast<float>(i);
        points.push_back({3.0f * std::sin(z * 0.1f), 0.4f * std::sin(z * 0.25f), z});
    }
    SplineCurve curve;
    curve.Build(points, {.type = SplineType::Linear});
    // Kerbs and run-ons are off, so each top vertex lies at the road's height and its u falls on
    // the curve itself.
    const MeshData mesh = BuildRoadMesh(curve, {.width = 7.0f,
                                                .thickness = 0.04f,
                                                .kerbWidth = 0.0f,
                                                .leadIn = 0.0f,
                                                .leadOut = 0.0f,
                                                .level = true});
    ExpectWellFormed(mesh);
    int topVertices = 0;
    for (const MeshVertex& vertex : mesh.vertices) {
        // The height climbs at most 0.1 per unit of z, which keeps a level top's normal above 0.99
        // in y. Sides and bottom are far below 0.5, so the limit separates them clearly.
        if (vertex.normal.y < 0.5f) continue;  // sides and bottom
        ++topVertices;
        const SplineSample s = curve.SampleAtDistance(vertex.u);
        // Level across: both edges at the centre line's height, the top facing up.
        ASSERT_NEAR(vertex.position.y, s.position.y, 0.05f) << "at " << vertex.u;
        ASSERT_GT(vertex.normal.y, 0.95f) << "at " << vertex.u;
    }
    // Guards against a pass in which the filter above skipped almost everything.
    EXPECT_GT(topVertices, 100);
}

TEST_F(RibbonMesh, EachRunOfSectionsIsOneRangeOfTheIndices) {
    // A renderer draws only the sections in view as a range of the indices: span i must join
    // section i to section i + 1 and nothing else.
    SplineCurve curve;
    const std::vector<glm::vec3> points{{0, 0, 0}, {4, 0, 10}, {-3, 1, 20}, {0, 0, 30}};
    curve.Build(points, {});
    std::vector<glm::vec3> centres;
    // The last argument receives one centre point per section, the run-ons included.
    const MeshData mesh = BuildRoadMesh(curve, {.leadIn = 5.0f, .leadOut = 3.0f}, &centres);
    ExpectWellFormed(mesh);
    ASSERT_GT(centres.size(), 2u);
    // Joining n sections takes n - 1 spans.
    const std::size_t spans = centres.size() - 1;
    ASSERT_EQ(mesh.indices.size() % spans, 0u);
    ASSERT_EQ(mesh.vertices.size() % centres.size(), 0u);
    // Equal shares let a renderer find a range by multiplication: span i starts at index i ·
    // perSpan.
    const std::size_t perSpan = mesh.indices.size() / spans;
    const std::size_t perSection = mesh.vertices.size() / centres.size();
    for (std::size_t span = 0; span < spans; ++span) {
        for (std::size_t k = span * perSpan; k < (span + 1) * perSpan; ++k) {
            // Sections are stored one after another, so integer division gives the section. If a
            // section had 8 vertices, index 17 would belong to section 2.
            const std::size_t section = mesh.indices[k] / perSection;
            ASSERT_TRUE(section == span || section == span + 1) << "span " << span;
        }
        // The centre lies between the section's left and right edges.
        const glm::vec3 left = mesh.vertices[span * perSection].position;
        // The first two vertices of a section are its left and right edges.
        const glm::vec3 right = mesh.vertices[span * perSection + 1].position;
        ASSERT_NEAR(glm::distance((left + right) * 0.5f, centres[span]), 0.0f, 1e-3f);
    }
    // The first and last centres lie beyond the curve, by the lead-in of 5 and the lead-out of 3.
    EXPECT_NEAR(glm::distance(centres.front(), curve.SampleAtDistance(0.0f).position), 5.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(centres.back(), curve.SampleAtDistance(curve.Length()).position),
                3.0f, 1e-3f);
}

TEST_F(RibbonMesh, DegenerateInputsGiveAnEmptyMeshAndRangesClamp) {
    const SplineCurve curve = Straight(10.0f);
    // No width, no length and a start past the end of the curve each leave nothing to build. The
    // result is an empty mesh, not one with flat triangles.
    EXPECT_TRUE(BuildRibbonMesh(curve, {.width = 0.0f}).Empty());
    EXPECT_TRUE(BuildRibbonMesh(Straight(0.0f), {}).Empty());
    EXPECT_TRUE(BuildRibbonMesh(curve, {.start = 12.0f}).Empty());

    // The end of 30 is cut to the curve's length of 10, so the piece covers z from 2 to 10. The
    // offset moves the whole ribbon by 1 towards +x.
    const MeshData part =
        BuildRibbonMesh(curve, {.start = 2.0f, .end = 30.0f, .lateralOffset = 1.0f});
    const Bounds bounds = part.ComputeBounds();
    EXPECT_NEAR(bounds.Min().z, 2.0f, 1e-4f);
    EXPECT_NEAR(bounds.Max().z, 10.0f, 1e-4f);
    EXPECT_NEAR(bounds.center.x, 1.0f, 1e-4f);
}

TEST_F(RibbonMesh, RoadsHaveRaisedKerbsAndRunOnPastBothEnds) {
    const SplineCurve curve = Straight(10.0f);
    const MeshData mesh = BuildRoadMesh(curve, {.width = 6.0f,
                                                .thickness = 0.2f,
                                                .step = 0.5f,
                                                .kerbWidth = 0.4f,
                                                .kerbHeight = 0.15f,
                                                .leadIn = 20.0f,
                                                .leadOut = 5.0f});
    ExpectWellFormed(mesh);
    const Bounds bounds = mesh.ComputeBounds();
    // The width of 6 includes the kerbs. In height the road spans from 0.2 below the curve to the
    // kerb tops at 0.15 above it.
    EXPECT_NEAR(bounds.size.x, 6.0f, 1e-4f);
    EXPECT_NEAR(bounds.Max().y, 0.15f, 1e-4f);
    EXPECT_NEAR(bounds.Min().y, -0.2f, 1e-4f);
    // The curve covers 0 to 10. The lead-in adds 20 before it and the lead-out 5 after it, giving
    // -20 to 15.
    EXPECT_NEAR(bounds.Min().z, -20.0f, 1e-4f);
    EXPECT_NEAR(bounds.Max().z, 15.0f, 1e-4f);
    // Only the kerbs rise above the curve: the driving surface stays at its height.
    for (const MeshVertex& vertex : mesh.vertices) {
        if (vertex.position.y > 1e-4f) {
            // A kerb's inner edge is at 3 - 0.4 = 2.6 from the centre, on both sides, so raised
            // vertices must be at least that far out.
            EXPECT_GE(std::abs(vertex.position.x), 3.0f - 0.4f - 1e-4f);
        }
        EXPECT_NEAR(vertex.v, vertex.position.x, 1e-4f) << "v runs across the road";
    }
    // Run-ons don't rescue a degenerate road: with no curve length there is no direction to
    // extend.
    EXPECT_TRUE(BuildRoadMesh(Straight(0.0f), {}).Empty());
    EXPECT_TRUE(BuildRoadMesh(curve, {.width = 0.0f}).Empty());
}

}  // namespace
}  // namespace engine::testing
