/*
 * Checks the transform hierarchy through a real Engine: placements are set in world or local
 * terms, then read back the other way. Reparenting, scaling and moving a parent are judged by what
 * the child reports, so the tests cover the shared matrix math as well as the setters. Change
 * flags and active state are checked along the same parent links. Results that pass through a
 * rotation are compared with a tolerance, since they are not exact in floats.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, ReparentingKeepsTheWorldPlacementByDefault) {
    Engine engine;
    Transform& parent = engine.CreateObject("P").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = engine.CreateObject("C").GetTransform();
    child.SetPosition({10, 0, 4});

    // The child lies (0, 0, 4) from the parent in the world. The parent's right axis points to -z
    // after the 90 degree yaw, so that is -4 along its x, and the scale of 2 halves it to -2.
    child.SetParent(&parent);
    ExpectNear(child.Position(), {10, 0, 4});
    ExpectNear(child.LossyScale(), {1, 1, 1});
    ExpectNear(child.LocalPosition(), {-2, 0, 0});  // +z of the world is -x of the turned parent

    // With false the local values are kept instead, so the local (-2, 0, 0) becomes the world
    // position once there is no parent.
    child.SetParent(nullptr, false);
    ExpectNear(child.Position(), {-2, 0, 0});
}

TEST(Transform, DirectionsFollowTheAxisConvention) {
    Engine engine;
    Transform& t = engine.CreateObject("T").GetTransform();
    t.SetEulerAngles({0, 90, 0});  // yaw right: forward turns to +x
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    t.SetRotation(LookRotation({0, 0, -1}));
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
}

TEST(Transform, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 200}, {80, 270, 5}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = QuatFromEuler(e);
        const glm::quat back = QuatFromEuler(EulerFromQuat(q));
        // A quaternion and its negative are the same rotation, so the dot product may come out as
        // 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Transform, ChangesMarkTheSubtree) {
    Engine engine;
    Transform& parent = engine.CreateObject("P").GetTransform();
    Transform& child = engine.CreateObject("C", &parent).GetTransform();
    // Setting up the pair may already have marked both, so the flags are cleared to leave
    // Translate as the only cause.
    parent.ClearChanged();
    child.ClearChanged();
    parent.Translate({1, 0, 0});
    EXPECT_TRUE(child.HasChanged());
}

// Setting the value a transform already holds keeps its cached world values but still reports
// the move, as a real change does; a later real change is seen below it.
TEST(Transform, SettingTheSameValueReportsAMoveAndKeepsWorldValuesRight) {
    Engine engine;
    Transform& parent = engine.CreateObject("P").GetTransform();
    Transform& child = engine.CreateObject("C", &parent).GetTransform();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({1, 0, 0});
    EXPECT_EQ(child.Position(), glm::vec3(3, 2, 3));
    parent.ClearChanged();
    child.ClearChanged();
    parent.SetLocalScale({2, 2, 2});
    parent.SetLocalPosition({1, 2, 3});
    EXPECT_TRUE(parent.HasChanged());
    EXPECT_TRUE(child.HasChanged());
    EXPECT_EQ(child.Position(), glm::vec3(3, 2, 3));
    parent.SetLocalScale({-0.0f, 1, 1});
    parent.SetLocalScale({0.0f, 1, 1});  // equal to -0, other bits: a change
    parent.SetLocalPosition({5, 2, 3});
    // The parent's x scale is now 0, so the child's local x of 1 adds nothing and it sits on the
    // parent at x = 5.
    EXPECT_EQ(child.Position(), glm::vec3(5, 2, 3));
    EXPECT_EQ(child.LocalToWorld()[3], glm::vec4(5, 2, 3, 1));
}

TEST(Transform, ParentingUnderADescendantIsRefused) {
    Engine engine;
    Transform& parent = engine.CreateObject("P").GetTransform();
    Transform& child = engine.CreateObject("C", &parent).GetTransform();
    parent.SetParent(&child);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(child.Parent(), &parent);
}

TEST(Transform, ParentingUnderAnInactiveObjectDeactivates) {
    Engine engine;
    SceneObject& off = engine.CreateObject("Off");
    off.SetActive(false);
    SceneObject& o = engine.CreateObject("O");
    o.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(o.ActiveInHierarchy());
    off.SetActive(true);
    EXPECT_TRUE(o.ActiveInHierarchy());
}

}  // namespace
}  // namespace engine
