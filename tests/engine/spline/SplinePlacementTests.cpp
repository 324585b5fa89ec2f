// Wobble engine — tests of placing an object once by distance along a spline.
#include "engine/spline/SplinePlacement.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineTypes.h"

namespace engine::testing {
namespace {

// Provides a bent track whose straight legs add up to about 109 units, and a helper that adds
// objects placed along it.
class SplinePlacementTest : public ::testing::Test {
protected:
    SplinePlacementTest() {
        RegisterSplineTypes();
        spline = engine.CreateObject("Track").AddComponent<Spline>();
        spline->SetPoints({{0, 0, 0}, {0, 0, 30}, {25, 0, 60}, {25, 0, 100}});
    }
    ~SplinePlacementTest() override { engine.DestroyAllNow(); }

    // Creates a new object on each call. Callers tick once before they read its transform.
    SplinePlacement* Place(float distance, glm::vec2 offset) {
        auto* placement = engine.CreateObject("Hazard").AddComponent<SplinePlacement>();
        placement->SetSpline(spline);
        placement->SetDistance(distance);
        placement->SetOffset(offset);
        return placement;
    }

    Engine engine;
    Spline* spline = nullptr;
};

// The sample is taken by distance in units, not by fraction, and the offset goes through the
// spline's own helper, so both sides use the same frame of right and up.
TEST_F(SplinePlacementTest, PutsItsObjectAtADistanceAndSidewaysOffsetLookingAlongTheTrack) {
    struct Case {
        float distance;
        glm::vec2 offset;
    };
    for (const Case& c : {Case{10, {0, 0}}, Case{45, {1.5f, 0}}, Case{70, {-2, 0.5f}}}) {
        SCOPED_TRACE(c.distance);
        SplinePlacement* placement = Place(c.distance, c.offset);
        engine.Tick(1.0f / 60.0f);
        const SplineSample s = spline->Curve().SampleAtDistance(c.distance);
        const Transform& t = placement->GetTransform();
        EXPECT_LT(glm::length(t.Position() - Spline::OffsetPosition(s, c.offset)), 1e-4f);
        EXPECT_LT(glm::length(t.Forward() - s.tangent), 1e-4f);
    }
}

// After the first frame the placement must leave the transform alone; otherwise the second tick
// would pull the object back to distance 20.
TEST_F(SplinePlacementTest, PlacesOnceSoTheObjectsOwnMotionKeepsIt) {
    SplinePlacement* placement = Place(20, {0, 0});
    engine.Tick(1.0f / 60.0f);
    placement->GetTransform().SetPosition({5, 1, 5});
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(placement->GetTransform().Position(), glm::vec3(5, 1, 5));
}

// A distance of 1000 is clamped to the last point.
TEST_F(SplinePlacementTest, ADistancePastTheEndStopsAtTheEndAndNoSplineMovesNothing) {
    SplinePlacement* beyond = Place(1000, {0, 0});
    SplinePlacement* unbound = Place(10, {0, 0});
    // The spline is taken away before the first tick, so no placement has a curve to use and the
    // position set below must survive.
    unbound->SetSpline(nullptr);
    unbound->GetTransform().SetPosition({3, 0, 3});
    engine.Tick(1.0f / 60.0f);
    EXPECT_LT(glm::length(beyond->GetTransform().Position() - glm::vec3(25, 0, 100)), 1e-3f);
    EXPECT_EQ(unbound->GetTransform().Position(), glm::vec3(3, 0, 3));
}

}  // namespace
}  // namespace engine::testing
