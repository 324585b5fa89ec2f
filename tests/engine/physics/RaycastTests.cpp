// Ray casts: order, distances, normals, layer masks, triggers and the colliders they name.
#include <functional>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// Casts rays through a fixed row of boxes that SetUp builds, and checks which colliders come back,
// in what order and with what geometry. RaycastAll fills the shared hits list, which Names turns
// into object names for comparison, while Raycast fills a single nearest hit. Queries see
// positions as the last step left them, so tests that add or move something call Step before
// casting. Tests that need other shapes place them beside the row, or in it when the order along
// the ray is the point.
class Raycasts : public PhysicsTest {
protected:
    void SetUp() override {
        // Unit boxes along +x at 2, 4 and 6 on layers 0, 1, 2, a trigger at 3 on layer 1.
        Box("Near", {2, 0, 0}, {1, 1, 1}).SetLayer(0);
        Box("Middle", {4, 0, 0}, {1, 1, 1}).SetLayer(1);
        Box("Far", {6, 0, 0}, {1, 1, 1}).SetLayer(2);
        Box("Zone", {3, 0, 0}, {0.5f, 0.5f, 0.5f}, true).SetLayer(1);
        // Brings the new boxes into the physics world; a cast made before a step would not know
        // where they are.
        Step();
    }

    // Keeps the order of the hits, so comparing the names also checks the sorting by distance.
    std::vector<std::string> Names(const std::vector<RaycastHit>& found) const {
        std::vector<std::string> names;
        for (const RaycastHit& h : found) names.push_back(h.collider->Owner().Name());
        return names;
    }

    // Reused from cast to cast. Each RaycastAll must replace the old content, or the comparisons
    // in the loops would see hits from the case before.
    std::vector<RaycastHit> hits;
};

// The direction has length 2, yet the distance is measured in world units. The short ray of 3
// reaches Near's face at 1.5 but not Middle's at 3.5; counted in multiples of the direction it
// would reach 6 and hit Middle too. The mask applies to triggers as well, so Zone on layer 1 stays
// out of the layer 2 case.
TEST_F(Raycasts, RaycastAllReturnsTheHitsNearestFirstWithinTheLayersAndTheDistance) {
    using Names_ = std::vector<std::string>;
    const struct {
        const char* name;
        float maxDistance;
        std::uint32_t mask;
        TriggerQuery triggers;
        Names_ expected;
    } cases[] = {
        {"all layers", 10, ALL_LAYERS, TriggerQuery::Ignore, {"Near", "Middle", "Far"}},
        {"with triggers", 10, ALL_LAYERS, TriggerQuery::Collide, {"Near", "Zone", "Middle", "Far"}},
        {"layers 1 and 2", 10, LayerBit(1) | LayerBit(2), TriggerQuery::Ignore, {"Middle", "Far"}},
        {"layer 2 only", 10, LayerBit(2), TriggerQuery::Collide, {"Far"}},
        {"short ray", 3.0f, ALL_LAYERS, TriggerQuery::Ignore, {"Near"}},
        {"no layer", 10, 0u, TriggerQuery::Collide, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction need not be unit length.
        const std::size_t count =
            physics->RaycastAll({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, hits, c.triggers);
        EXPECT_EQ(count, c.expected.size());
        EXPECT_EQ(Names(hits), c.expected);
    }
}

TEST_F(Raycasts, AHitCarriesItsPointNormalAndDistance) {
    // The later loop indexes three expected values by hit, so the count has to be right before it
    // runs. Leaving out the trigger argument skips Zone.
    ASSERT_EQ(physics->RaycastAll({0, 0.2f, 0}, {1, 0, 0}, 10, ALL_LAYERS, hits), 3u);
    // A box's near face lies half a unit before its centre: 2 - 0.5 = 1.5, and likewise for the
    // others.
    const float expected[] = {1.5f, 3.5f, 5.5f};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].distance, expected[i], 1e-3f);
        EXPECT_NEAR(hits[i].point.x, expected[i], 1e-3f);
        EXPECT_NEAR(hits[i].point.y, 0.2f, 1e-4f);
        EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-4f);
    }
    RaycastHit nearest;
    // Near is masked out and Zone, though on layer 1, is a trigger, so Middle is the nearest that
    // counts.
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerBit(1) | LayerBit(2), nearest));
    EXPECT_EQ(nearest.collider->Owner().Name(), "Middle");
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 1, 0}, 10, ALL_LAYERS, nearest));
    // A direction of zero length cannot be normalised; it has to come back as no hit.
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 0}, 10, ALL_LAYERS, nearest));
}

TEST_F(Raycasts, DisabledCollidersAndTheIgnoredObjectAreNotHit) {
    SceneObject* near = engine.FindObject("Near");
    // No step follows, so disabling must take effect for rays at once, unlike a move, which waits
    // for the next step.
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    physics->RaycastAll({0, 0, 0}, {1, 0, 0}, 10, ALL_LAYERS, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Middle", "Far"}));
    physics->RaycastAll({0, 0, 0}, {1, 0, 0}, 10, ALL_LAYERS, hits, TriggerQuery::Ignore,
                        engine.FindObject("Middle"));
    // Near is still disabled from above, so ignoring Middle leaves only Far.
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Far"}));
}

// Two spheres sit on one body at x = -1 and 1. A ray down through either must name that sphere and
// not just any collider of the body.
TEST_F(Raycasts, AHitOnABodyNamesTheColliderOfTheBodyThatWasHit) {
    SceneObject& body = Object("Body", {0, 0, 5});
    auto* left = body.AddComponent<SphereCollider>();
    left->SetCenter({-1, 0, 0});
    auto* right = body.AddComponent<SphereCollider>();
    right->SetCenter({1, 0, 0});
    Body(body, false).SetConstraints(RigidBodyConstraints::FreezeAll);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({1, 5, 5}, {0, -1, 0}, 10, ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider, right);
    ASSERT_TRUE(physics->Raycast({-1, 5, 5}, {0, -1, 0}, 10, ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider, left);
    // From y = 5 down to the top of the sphere at 0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

// A body's object carries its solids as one Bullet object: one left out by the mask, by the
// ignored object or for having no solid must still let the ray through to what lies behind it.
TEST_F(Raycasts, ABodyTheRayLeavesOutHidesNothingBehindIt) {
    SceneObject& body = Sphere("Body", {1, 0, 0}, 0.5f);
    // No box of the row uses layer 3, so clearing that bit removes the body and nothing else.
    body.SetLayer(3);
    Body(body, false).SetConstraints(RigidBodyConstraints::FreezeAll);
    Step();
    const std::vector<std::string> behind{"Near", "Middle", "Far"};
    physics->RaycastAll({0, 0, 0}, {1, 0, 0}, 10, ALL_LAYERS, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Body", "Near", "Middle", "Far"}));
    physics->RaycastAll({0, 0, 0}, {1, 0, 0}, 10, ALL_LAYERS & ~LayerBit(3), hits);
    EXPECT_EQ(Names(hits), behind);
    physics->RaycastAll({0, 0, 0}, {1, 0, 0}, 10, ALL_LAYERS, hits, TriggerQuery::Ignore, &body);
    EXPECT_EQ(Names(hits), behind);
    RaycastHit nearest;
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {1, 0, 0}, 10, ALL_LAYERS & ~LayerBit(3), nearest));
    EXPECT_EQ(nearest.collider->Owner().Name(), "Near");
    // With its single collider disabled the body stays in the scene without a solid, the third way
    // of being left out.
    body.GetComponent<SphereCollider>()->SetEnabled(false);
    Step();
    physics->RaycastAll({0, 0, 0}, {1, 0, 0}, 10, ALL_LAYERS, hits);
    EXPECT_EQ(Names(hits), behind);
}

// A width of 3 reaches 1.5 to either side of the centre line, so x = 1 hits and x = 2 misses. At z
// = 15 the ray meets the second segment, and the surface at y = -2 is 2 below its start.
TEST_F(Raycasts, AStripSurfaceIsHitFromAboveWithAnUpwardNormal) {
    SceneObject& track = Object("Track", {0, -2, 0});
    track.SetLayer(5);
    const glm::vec3 centre[] = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    track.AddComponent<MeshCollider>()->SetStrip(centre, 3.0f);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({1, 0, 15}, {0, -1, 0}, 5, LayerBit(5), hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Track");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_NEAR(std::abs(hit.normal.y), 1.0f, 1e-4f);
    EXPECT_FALSE(physics->Raycast({2, 0, 15}, {0, -1, 0}, 5, LayerBit(5), hit)) << "off the strip";
}

TEST_F(Raycasts, AMovedColliderIsFoundWhereItWasAtTheLastStep) {
    SceneObject* far = engine.FindObject("Far");
    far->GetTransform().SetPosition({6, 10, 0});
    physics->RaycastAll({0, 0, 0}, {1, 0, 0}, 10, LayerBit(2), hits);
    EXPECT_EQ(hits.size(), 1u) << "not yet synced";
    Step();
    physics->RaycastAll({0, 0, 0}, {1, 0, 0}, 10, LayerBit(2), hits);
    EXPECT_TRUE(hits.empty());
    RaycastHit hit;
    // Straight up from the old place the box is found again: its lower face is now at y = 9.5,
    // within the 20 allowed.
    EXPECT_TRUE(physics->Raycast({6, 0, 0}, {0, 1, 0}, 20, LayerBit(2), hit));
}

// A held body whose transform is written every step with the values it has (as the game's
// enemies are) keeps its broadphase box without a refresh; whatever else happens to it, a ray
// must still find it where it is, and only there.
TEST_F(Raycasts, AHeldBodyWrittenInPlaceEveryStepIsFoundWhereverItIs) {
    // At z = 50 the sphere is far from the row of boxes, so a vertical ray there can meet nothing
    // else.
    SceneObject& held = Sphere("Held", {0, 0, 50}, 0.5f);
    auto* sphere = held.GetComponent<SphereCollider>();
    Body(held, false).SetConstraints(RigidBodyConstraints::FreezeAll);
    Step();
    struct Case {
        const char* what;
        std::function<void()> change;
        float hitX;   // a ray down through (x, 5, 50) finds the body here...
        float missX;  // ...and not here
    };
    // The changes add up from case to case. Grown by 3 at x = 4, the radius is 1.5 and the body
    // ends at 5.5, between 5.3 and 5.7. Shrinking the collider to 0.25 gives 0.25 × 3 = 0.75 and
    // an end at 4.75, between 4.6 and 5.0.
    const std::vector<Case> cases{
        {"written in place", [] {}, 0.0f, 0.7f},
        {"moved",
         [&] {
             held.GetTransform().SetPosition({4, 0, 50});
         },
         4.0f, 0.0f},
        {"written in place after the move", [] {}, 4.0f, 0.0f},
        {"grown", [&] { held.GetTransform().SetLocalScale(glm::vec3(3.0f)); }, 5.3f, 5.7f},
        {"its collider made a trigger and solid again",
         [&] {
             sphere->SetTrigger(true);
             // Without this step the two switches would cancel out before being noticed, and the
             // case would test nothing.
             Step();
             sphere->SetTrigger(false);
         },
         5.3f, 5.7f},
        {"its collider shrunk", [&] { sphere->SetRadius(0.25f); }, 4.6f, 5.0f},
    };
    RaycastHit hit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The first pass takes in the change; the next two are pure rewrites in place, in which a
        // box left out of date would show.
        for (int i = 0; i < 3; ++i) {
            Transform& t = held.GetTransform();
            t.SetPosition(t.Position());
            t.SetLocalScale(t.LocalScale());
            Step();
            EXPECT_TRUE(physics->Raycast({c.hitX, 5, 50}, {0, -1, 0}, 10, ALL_LAYERS, hit));
            EXPECT_FALSE(physics->Raycast({c.missX, 5, 50}, {0, -1, 0}, 10, ALL_LAYERS, hit));
        }
    }
}

}  // namespace
}  // namespace engine::testing
