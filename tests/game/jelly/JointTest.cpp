// Wobble — tests of the sway body's pushes on the top of the jelly.
#include "game/jelly/Joint.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/jelly/JellyTypes.h"

namespace {

class JointTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.02f;

    JointTest() {
        engine::RegisterPhysicsTypes();
        tz::vesk::game::RegisterJellyTypes();
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>(
            engine::PhysicsSettings{.gravity = {0.0f, 0.0f, 0.0f}}));
        engine::SceneObject& top = engine.CreateObject("Top");
        body = top.AddComponent<engine::RigidBody>();
        engine::SceneObject& character = engine.CreateObject("Character");
        // Turned a quarter round: its right axis is world −z.
        character.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        joint = character.AddComponent<Joint>();
        Field<engine::Ref<engine::RigidBody>>("_topOfRb") = body;
        Field<float>("_factor") = 0.5f;  // pushes of 1 / 2.5 = 0.4 N·s
        engine.Tick(DT);
    }
    ~JointTest() override { engine.DestroyAllNow(); }

    template <class T>
    T& Field(const char* name) {
        return *static_cast<T*>(joint->Type().FindField(name)->address(*joint));
    }

    engine::Engine engine;
    engine::RigidBody* body = nullptr;
    Joint* joint = nullptr;
};

TEST_F(JointTest, FastDragsPushTheTopAgainstTheDragEveryPhysicsStep) {
    struct Case {
        float dragX;
        float velocityZ;  ///< of the top body after two steps: 2 × ±0.4 along −z per push
        bool keepsDrag;
    };
    const Case cases[] = {
        {-3.0f, -0.8f, true},  // drag left: pushed right (world −z here)
        {3.0f, 0.8f, true},
        {2.0f, 0.0f, false},  // 2 or less does not push and clears the drag
        {-2.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragX);
        body->SetVelocity(glm::vec3(0.0f));
        joint->FingerDown();
        joint->SetDirection({c.dragX, 1.0f});
        engine.Tick(DT);
        engine.Tick(DT);
        EXPECT_NEAR(body->Velocity().z, c.velocityZ, 1e-4f);
        EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-4f);
        EXPECT_EQ(joint->Direction().x, c.keepsDrag ? c.dragX : 0.0f);
        if (c.keepsDrag) {
            EXPECT_NEAR(Field<float>("_force"), 0.4f, 1e-6f);
        }
    }
}

TEST_F(JointTest, ReleasingClearsTheDragAndStopsTakingNewOnes) {
    joint->SetDirection({-5.0f, 0.0f});
    joint->FingerUp();
    EXPECT_EQ(joint->Direction(), glm::vec2(0.0f));
    joint->GetForce({-5.0f, 0.0f});
    EXPECT_EQ(joint->Direction(), glm::vec2(0.0f));
    joint->FingerDown();
    joint->GetForce({-5.0f, 0.0f});
    EXPECT_EQ(joint->Direction(), glm::vec2(-5.0f, 0.0f));
    // A push sets the press flag again (the flame thrower pushes without a press).
    joint->FingerUp();
    joint->ForceRight();
    EXPECT_TRUE(joint->IsPressed());
}

TEST_F(JointTest, AZeroFactorDoesNotPush) {
    Field<float>("_factor") = 0.0f;
    joint->ForceLeft();
    engine.Tick(DT);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
}

}  // namespace
