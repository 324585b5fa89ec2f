// Wobble — tests of the scene-wide GameManager's single-instance rule.
#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/flow/FlowTypes.h"

namespace {

TEST(GameManagerTest, TheFirstInstanceStaysAndSurvivesSceneLoadsLaterOnesDestroyThemselves) {
    tz::vesk::game::RegisterFlowTypes();
    engine::Engine engine;
    engine::SceneObject& first = engine.CreateObject("GameManager");
    auto* kept = first.AddComponent<GameManager>();
    engine::SceneObject& second = engine.CreateObject("GameManager (2)");
    engine::Ref<engine::SceneObject> secondRef = second;
    second.AddComponent<GameManager>();

    EXPECT_EQ(GameManager::Instance(), kept);
    EXPECT_EQ(first.Space(), engine::ObjectSpace::Persistent);
    EXPECT_TRUE(second.IsDestroying());
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameManager::Instance(), kept);
    kept->AssignColDetect(nullptr);  // no UI manager to hand it to: nothing happens

    // Once the registered one is gone, the next one created takes its place.
    engine.Destroy(first);
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    auto* next = engine.CreateObject("GameManager (3)").AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), next);
}

}  // namespace
