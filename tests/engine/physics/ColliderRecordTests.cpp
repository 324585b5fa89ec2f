// The physics system's records of colliders outlive the colliders: a record, its Bullet object
// and its shape serve the next collider made. Whatever the destroyed one was, the new one must
// be built as itself.
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

class ColliderRecords : public PhysicsTest {
protected:
    enum Kind { BoxOf, SphereOf };
    struct Shape {
        Kind kind;
        float extent;  ///< a box's size, a sphere's radius
        bool trigger = false;
    };

    SceneObject& Make(const std::string& name, const Shape& shape) {
        return shape.kind == BoxOf ? Box(name, {}, glm::vec3(shape.extent), shape.trigger)
                                   : Sphere(name, {}, shape.extent, shape.trigger);
    }

    /// Where a ray along +x from x = -5 first meets a solid collider, or -1 when it meets none.
    float FirstSolidAlongX() {
        RaycastHit hit;
        if (!physics->Raycast({-5, 0, 0}, {1, 0, 0}, 20, ALL_LAYERS, hit)) return -1.0f;
        return hit.point.x;
    }
};

TEST_F(ColliderRecords, AColliderMadeAfterOthersWereDestroyedIsBuiltAsItsOwnShapeSizeAndKind) {
    const struct {
        const char* name;
        Shape before;
        Shape after;
        float movedTo;  // x the new collider is moved to before its first step
        float surface;  // x where the ray meets the new collider; -1: it lets the ray through
    } cases[] = {
        {"a large box, then a small one", {BoxOf, 4}, {BoxOf, 1}, 0, -0.5f},
        {"a box, then a sphere", {BoxOf, 4}, {SphereOf, 1}, 0, -1.0f},
        {"a sphere, then a box", {SphereOf, 2}, {BoxOf, 3}, 0, -1.5f},
        {"a trigger, then a solid", {BoxOf, 4, true}, {BoxOf, 2}, 0, -1.0f},
        {"a solid, then a trigger", {BoxOf, 4}, {BoxOf, 2, true}, 0, -1.0f},
        {"a solid, then one moved before its first step", {BoxOf, 4}, {BoxOf, 2}, 3, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.DestroyAllNow();
        // More than one, so that the new collider takes a record another collider had.
        for (int i = 0; i < 3; ++i) Make("Old", c.before);
        Step();
        engine.DestroyAllNow();
        Make("New", c.after).GetTransform().SetPosition({c.movedTo, 0, 0});
        Step();
        EXPECT_NEAR(FirstSolidAlongX(), c.surface, 1e-3f);
    }
}

TEST_F(ColliderRecords, ACollidersFirstStepDoesNotKeepItFromFollowingItsTransformLater) {
    SceneObject& box = Box("Box", {}, {1, 1, 1});
    Step();  // built in this step
    const struct {
        float x;
        float surface;
    } moves[] = {{2, 1.5f}, {-1, -1.5f}, {4, 3.5f}};
    for (const auto& move : moves) {
        box.GetTransform().SetPosition({move.x, 0, 0});
        Step();
        EXPECT_NEAR(FirstSolidAlongX(), move.surface, 1e-3f) << "box moved to x = " << move.x;
    }
    // Destroyed and made again: the new collider's first step comes, then it moves.
    engine.DestroyAllNow();
    SceneObject& again = Box("Again", {}, {1, 1, 1});
    Step();
    again.GetTransform().SetPosition({1, 0, 0});
    Step();
    EXPECT_NEAR(FirstSolidAlongX(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
