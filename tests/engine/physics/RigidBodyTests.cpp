// Rigid bodies and springs: gravity, forces and impulses, drag, frozen axes, kinematic motion.
#include <functional>

#include "engine/core/TypeInfo.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// Drives bodies through the fixed time step of 0.02 s and compares velocities and positions with
// values worked out by hand. The tests set forces, velocities or transforms first, then call Step,
// and read the result from the body or its transform, since the pose is written back after the
// simulation. Exact comparisons mark poses that must not drift at all; tolerances cover
// integration and contact solving. Contact events serve as a second witness for where a body is
// and whether it still counts as one.
class RigidBodies : public PhysicsTest {
protected:
    // Gives a ball that does not fall: tests that want gravity turn it on themselves, and the
    // others rely on nothing but their own pushes acting on it.
    RigidBody& DynamicBall(const glm::vec3& position, float mass = 1.0f) {
        SceneObject& ball = Sphere("Ball", position);
        RigidBody& body = Body(ball, false);
        body.SetMass(mass);
        return body;
    }
};

// Fifty steps make one second, so the speed reaches 9.81. The drop is 9.81 × 0.0004 × 1275, about
// 5.003, where the exact formula ½gt² gives 4.905; the tolerance of 0.01 tells the two apart.
TEST_F(RigidBodies, GravityAcceleratesADynamicBodyAndThePoseIsWrittenBack) {
    RigidBody& body = DynamicBall({0, 10, 0});
    body.SetUseGravity(true);
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_NEAR(body.Velocity().y, -9.81f, 0.01f);
    // Semi-implicit Euler over 50 steps: g·dt²·(1 + … + 50).
    EXPECT_NEAR(body.GetTransform().Position().y, 10.0f - 9.81f * 0.0004f * 1275.0f, 0.01f);
}

TEST_F(RigidBodies, ForceModesChangeTheVelocityByTheirOwnRules) {
    // With mass 2 and a push of 4 the speeds are 0.04, 0.08, 2 and 4. Force and impulse divide by
    // the mass, and force and acceleration are multiplied by the time step.
    const struct {
        const char* name;
        ForceMode mode;
        float expected;  // x velocity after one step, mass 2, push (4, 0, 0)
    } cases[] = {
        {"force", ForceMode::Force, 4.0f / 2.0f * STEP},
        {"acceleration", ForceMode::Acceleration, 4.0f * STEP},
        {"impulse", ForceMode::Impulse, 4.0f / 2.0f},
        {"velocity change", ForceMode::VelocityChange, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.DestroyAllNow();
        RigidBody& body = DynamicBall({0, 0, 0}, 2.0f);
        body.AddForce({4, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f);
        // No new push is given, so an unchanged speed shows that the force was cleared after the
        // step that used it.
        Step();
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << "pushes last one step";
    }
}

TEST_F(RigidBodies, FrozenAxesKeepTheirCoordinateAndOthersMove) {
    RigidBody& body = DynamicBall({0, 0, 0});
    body.SetConstraints(RigidBodyConstraints::FreezePositionX |
                        RigidBodyConstraints::FreezeRotation);
    // On a mass of 1 this would give a speed of 1 along both x and z; the frozen x must swallow
    // its share, while z moves 5 × 0.02 = 0.1 in five steps.
    body.AddImpulse({1, 0, 1});
    body.AddTorque({0, 5, 0}, ForceMode::Impulse);
    for (int i = 0; i < 5; ++i) Step();
    const glm::vec3 p = body.GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_NEAR(p.z, 5 * STEP, 1e-4f);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-6f);

    body.SetConstraints(RigidBodyConstraints::FreezeAll);
    // A velocity set on a fully frozen body must not move it, hence the exact comparison with the
    // pose from before.
    body.SetVelocity({3, 3, 3});
    Step();
    EXPECT_EQ(body.GetTransform().Position(), p);
}

TEST_F(RigidBodies, ABodyFrozenOnEveryAxisKeepsItsExactPoseStepAfterStep) {
    // Turned a little about y, as track objects along a curving road are: a pose that integration
    // through Bullet's quaternions would nudge by a rounding error every step.
    SceneObject& crate = Box("Crate", {-6.5879774f, -0.09384321f, 68.73717f}, {1, 1, 1});
    crate.GetTransform().SetRotation(glm::quat(0.9996531f, 0.0f, -0.026338812f, 0.0f));
    RigidBody& body = Body(crate, false);
    body.SetConstraints(RigidBodyConstraints::FreezeAll);
    // The pose is read back from the transform instead of reusing the literals, so the comparison
    // is with what was really stored.
    const glm::vec3 position = crate.GetTransform().Position();
    const glm::quat rotation = crate.GetTransform().Rotation();
    // Pushes again before every step, so the body is held against fresh input and not merely left
    // at rest. Over 200 steps even tiny rounding errors would break the exact comparisons below.
    for (int i = 0; i < 200; ++i) {
        body.SetVelocity({1, 2, 3});
        body.AddForce({0, 50, 0});
        body.AddTorque({5, 0, 0}, ForceMode::Impulse);
        Step();
    }
    EXPECT_EQ(crate.GetTransform().Position(), position);
    EXPECT_EQ(crate.GetTransform().Rotation(), rotation);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body.AngularVelocity(), glm::vec3(0.0f));
}

// Crate and zone start apart, with the crate from x = 3.5 to 4.5 and the zone ending at 1. Moving
// the crate or its carrier brings it to the origin. Growing it by 9 gives a half width of 4.5, so
// it reaches from -0.5 to 8.5.
TEST_F(RigidBodies, AFrozenBodysContactsFollowWhatIsDoneToItsTransform) {
    const struct {
        const char* name;
        std::function<void(SceneObject& crate, SceneObject& carrier)> change;
    } cases[] = {
        {"moved",
         [](SceneObject& crate, SceneObject&) {
             crate.GetTransform().SetPosition({0, 0, 0});
         }},
        {"grown", [](SceneObject& crate,
                     SceneObject&) { crate.GetTransform().SetLocalScale(glm::vec3(9.0f)); }},
        {"carried",
         [](SceneObject&, SceneObject& carrier) {
             carrier.GetTransform().SetPosition({-4, 0, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.DestroyAllNow();
        SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        Record(zone);
        SceneObject& carrier = Object("Carrier");
        SceneObject& crate = Box("Crate", {4, 0, 0}, {1, 1, 1});
        crate.GetTransform().SetParent(&carrier.GetTransform());
        Body(crate, false).SetConstraints(RigidBodyConstraints::FreezeAll);
        // Lets the frozen body sit unchanged for a few steps first, so that the change has to be
        // noticed on a body that was at rest.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(Step().empty());
        c.change(crate, carrier);
        EXPECT_EQ(Step(), (std::vector<std::string>{"Zone.TriggerEnter(Crate)",
                                                    "Zone.TriggerStay(Crate)"}));
    }
}

// The slab is turned slightly about y and frozen. If it kept even a small leftover velocity,
// friction would drag the ball sideways over 200 steps, so x and z have tight tolerances while the
// height may settle a little.
TEST_F(RigidBodies, ABallRestsOnAFrozenBodyWithoutBeingCarriedAlong) {
    SceneObject& slab = Box("Slab", {0, -0.5f, 0}, {10, 1, 10});
    slab.GetTransform().SetRotation(glm::quat(0.9996531f, 0.0f, -0.026338812f, 0.0f));
    Body(slab, false).SetConstraints(RigidBodyConstraints::FreezeAll);
    // The ball starts exactly at its rest height, its radius of 0.5 above the slab's top at y = 0.
    RigidBody& ball = DynamicBall({1, 0.5f, 2});
    ball.SetUseGravity(true);
    for (int i = 0; i < 200; ++i) Step();
    const glm::vec3 p = ball.GetTransform().Position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
}

TEST_F(RigidBodies, DragSlowsTheBodyEveryStep) {
    RigidBody& body = DynamicBall({0, 0, 0});
    body.SetDrag(1.0f);
    body.SetVelocity({10, 0, 0});
    Step();
    // The drag divides: 10 / 1.02 is about 9.804. Multiplying by 1 - 0.02 would give 9.8, which is
    // outside the tolerance.
    EXPECT_NEAR(body.Velocity().x, 10.0f / (1.0f + STEP), 1e-3f);
}

TEST_F(RigidBodies, AKinematicBodyIgnoresGravityAndForcesAndReportsTheVelocityOfItsTransform) {
    SceneObject& mover = Sphere("Mover", {0, 0, 0});
    RigidBody& body = Body(mover, true);
    body.SetUseGravity(true);
    // This push must be ignored and must not be kept for later either, as the y velocity stays
    // zero in the steps below.
    body.AddImpulse({0, 100, 0});
    Step();
    for (int i = 1; i <= 3; ++i) {
        mover.GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        Step();
        EXPECT_EQ(mover.GetTransform().Position(), glm::vec3(0.1f * static_cast<float>(i), 0, 0));
        // The transform moves 0.1 per step of 0.02 s, which makes 5 per second.
        EXPECT_NEAR(body.Velocity().x, 5.0f, 1e-3f);
        EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f);
    }
}

TEST_F(RigidBodies, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
    RigidBody& body = DynamicBall({0, 0, 0});
    body.SetVelocity({1, 0, 0});
    Step();
    body.GetTransform().SetPosition({10, 0, 0});
    Step();
    // The new position plus one step of the old velocity: 10 + 1 × 0.02. The jump must not be read
    // as motion, which would come out near 500 per second.
    EXPECT_NEAR(body.GetTransform().Position().x, 10.0f + STEP, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidBodies, ADynamicBodyIsStoppedBySolidGroundButFallsThroughATrigger) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Box("Mist", {5, -0.5f, 0}, {4, 1, 4}, true);
    RigidBody& resting = DynamicBall({0, 1, 0});
    resting.SetUseGravity(true);
    SceneObject& other = Sphere("Other", {5, 1, 0});
    RigidBody& falling = Body(other, false);
    falling.SetUseGravity(true);
    for (int i = 0; i < 100; ++i) Step();
    // The centre rests one radius, 0.5, above the ground's top at y = 0.
    EXPECT_NEAR(resting.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_LT(falling.GetTransform().Position().y, -2.0f);
}

// The sphere's centre sits 1 above the object's origin, so at rest the origin is at 0.5 - 1 =
// -0.5, below the surface. Two colliders in the same place must give the same result as one.
TEST_F(RigidBodies, ABodysCollidersKeepTheirCentreOffsetsWhenItFallsAndRests) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    for (int colliders = 1; colliders <= 2; ++colliders) {
        SCOPED_TRACE(colliders == 1 ? "one collider" : "two colliders");
        const float x = 4.0f * static_cast<float>(colliders) - 6.0f;  // -2 and 2, on the ground
        SceneObject& o = Object("Dropped", {x, 2, 0});
        for (int i = 0; i < colliders; ++i)
            o.AddComponent<SphereCollider>()->SetCenter({0.0f, 1.0f, 0.0f});
        RigidBody& body = Body(o, false);
        body.SetUseGravity(true);
        // A rolling sphere would swing the origin around its centre, and the height checked below
        // would no longer hold.
        body.SetConstraints(RigidBodyConstraints::FreezeRotation);
        for (int i = 0; i < 150; ++i) Step();
        // The spheres rest on the ground, 1 above the object's origin.
        EXPECT_NEAR(o.GetTransform().Position().y, -0.5f, 0.05f);
        EXPECT_NEAR(o.GetTransform().Position().x, x, 1e-3f);
    }
}

TEST_F(RigidBodies, ASpringPullsItsBodyTowardsTheConnectedBodyBeyondItsRestRange) {
    SceneObject& top = Sphere("Top", {0, 3, 0}, 0.1f);
    RigidBody& topBody = Body(top, false);
    SceneObject& base = Sphere("Base", {0, 0, 0}, 0.1f);
    RigidBody& baseBody = Body(base, true);
    auto* spring = top.AddComponent<SpringJoint>();
    spring->SetConnectedBody(&baseBody);
    spring->SetSpring(50.0f);
    // Without damping the change in speed comes from the spring's stretch alone.
    spring->SetDamper(0.0f);
    spring->SetMaxDistance(1.0f);

    Step();
    // Stretched 2 beyond its range: 50 × 2 N on 1 kg for one step.
    EXPECT_NEAR(topBody.Velocity().y, -100.0f * STEP, 1e-3f);
    EXPECT_FLOAT_EQ(baseBody.Velocity().y, 0.0f) << "a kinematic body takes no force";

    // At 0.5 the distance is under the maximum of 1. The velocity is cleared as well, since the
    // pull of the first step would otherwise still show.
    topBody.GetTransform().SetPosition({0, 0.5f, 0});
    topBody.SetVelocity({0, 0, 0});
    Step();
    EXPECT_NEAR(topBody.Velocity().y, 0.0f, 1e-5f) << "within its range the spring is slack";

    spring->SetEnabled(false);
    // The distance of 5 is 4 beyond the range, so an active spring would pull hard here.
    topBody.GetTransform().SetPosition({0, 5, 0});
    Step();
    EXPECT_NEAR(topBody.Velocity().y, 0.0f, 1e-5f) << "a disabled spring pulls nothing";
}

// The shapes overlap throughout; what changes is whether the mover has a working body. Without one
// both colliders are static, and the zone hears an exit.
TEST_F(RigidBodies, DisablingABodyMakesItsCollidersStatic) {
    SceneObject& zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
    Record(zone);
    SceneObject& mover = Sphere("Mover", {0.5f, 0, 0});
    RigidBody& body = Body(mover, true);
    // The zone's enter and stay; the mover has no recorder.
    EXPECT_EQ(Step().size(), 2u);
    body.SetEnabled(false);
    EXPECT_EQ(Step(), (std::vector<std::string>{"Zone.TriggerExit(Mover)"}));
    body.SetEnabled(true);
    EXPECT_EQ(Step().size(), 2u);
    engine.Destroy(body);
    // The pair still has its body during this frame, so the exit is due in the step after it.
    engine.Tick(STEP);  // the body goes at the end of this frame
    EXPECT_EQ(Step(), (std::vector<std::string>{"Zone.TriggerExit(Mover)"}));
    EXPECT_TRUE(Step().empty());
}

// Fields are looked up by name, so renaming one of these members without keeping its registered
// name breaks this test and any data that uses the name.
TEST_F(RigidBodies, RegisteredTypesExposeTheirFieldsToData) {
    const struct {
        const char* type;
        const char* field;
    } cases[] = {
        {"BoxCollider", "_size"},          {"BoxCollider", "_isTrigger"},
        {"BoxCollider", "_center"},        {"SphereCollider", "_radius"},
        {"CapsuleCollider", "_radius"},    {"CapsuleCollider", "_height"},
        {"CapsuleCollider", "_direction"}, {"MeshCollider", "_vertices"},
        {"MeshCollider", "_triangles"},    {"RigidBody", "_mass"},
        {"RigidBody", "_isKinematic"},     {"RigidBody", "_constraints"},
        {"RigidBody", "_useGravity"},      {"RigidBody", "_drag"},
        {"SpringJoint", "_connectedBody"}, {"SpringJoint", "_spring"},
    };
    RegisterPhysicsTypes();  // a second call changes nothing
    for (const auto& c : cases) {
        const TypeInfo* type = TypeRegistry::Instance().Find(c.type);
        // Ends the test on an unknown type, because the next line follows the pointer.
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_NE(type->FindField(c.field), nullptr) << c.type << "." << c.field;
    }
    EXPECT_TRUE(TypeRegistry::Instance().Find("Collider")->IsAbstract());
}

}  // namespace
}  // namespace engine::testing
