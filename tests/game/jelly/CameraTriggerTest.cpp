// Wobble — tests of the camera switched on while the player is inside a trigger volume.
#include "game/jelly/CameraTrigger.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderTypes.h"
#include "game/jelly/JellyTypes.h"

namespace {

// Builds an inactive camera object and a trigger volume at the origin that refers to it. Tests
// move a visitor along z and read the camera object's active flag after each tick.
class CameraTriggerTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.02f;

    CameraTriggerTest() {
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        tz::vesk::game::RegisterJellyTypes();
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        engine::SceneObject& cameraObject = engine.CreateObject("CloseUp");
        auto* camera = cameraObject.AddComponent<engine::Camera>();
        // Starts switched off, so that a later active state must come from the trigger.
        cameraObject.SetActive(false);
        engine::SceneObject& volume = engine.CreateObject("Volume");
        volume.AddComponent<engine::BoxCollider>()->SetTrigger(true);
        auto* trigger = volume.AddComponent<CameraTrigger>();
        *static_cast<engine::Ref<engine::Camera>*>(
            trigger->Type().FindField("_targetCamera")->address(*trigger)) = camera;
        closeUp = &cameraObject;
    }
    // Runs before the members are destroyed, so the scene's objects go while the engine is still
    // whole.
    ~CameraTriggerTest() override { engine.DestroyAllNow(); }

    // The visitor starts outside the volume, at z = -5. Its body is kinematic, so gravity and
    // contacts don't move it and its place is set by the test alone.
    engine::SceneObject& MakeVisitor(const char* tag) {
        engine::SceneObject& visitor = engine.CreateObject("Visitor");
        visitor.SetTag(tag);
        visitor.GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
        visitor.AddComponent<engine::SphereCollider>();
        visitor.AddComponent<engine::RigidBody>()->SetKinematic(true);
        return visitor;
    }

    engine::Engine engine;
    engine::SceneObject* closeUp = nullptr;
};

TEST_F(CameraTriggerTest, ThePlayerSwitchesTheCameraOnInsideAndOffOutside) {
    struct Case {
        const char* tag;
        bool switches;
    };
    // Both tags take the same path: z = -5 outside, 0 inside, 5 outside again, with one tick after
    // each move for physics to notice the change. Only "Player" may switch the camera on; for
    // "Enemy" it stays off throughout.
    for (const Case& c : {Case{"Player", true}, Case{"Enemy", false}}) {
        SCOPED_TRACE(c.tag);
        engine::SceneObject& visitor = MakeVisitor(c.tag);
        engine.Tick(DT);
        EXPECT_FALSE(closeUp->ActiveSelf());
        visitor.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        engine.Tick(DT);
        EXPECT_EQ(closeUp->ActiveSelf(), c.switches);
        visitor.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        engine.Tick(DT);
        EXPECT_FALSE(closeUp->ActiveSelf());
        // Removed before the next case, so that just one visitor exists at a time.
        engine.Destroy(visitor);
        engine.Tick(DT);
    }
}

}  // namespace
