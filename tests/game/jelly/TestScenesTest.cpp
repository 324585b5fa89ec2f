// Wobble — the test scenes, one per kind of track object: each is the game scene playing only
// its own test level, so it loads with whatever the game scene holds today.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/flow/Level.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace ui_testing {
namespace {

class TestScenesTest : public GameSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TestScenesTest, TheSceneLoadsAndPlaysItsOwnLevel) {
    Build((std::string("scenes/test_") + GetParam() + ".json").c_str());
    const auto* level = engine.FindFirstObjectOfType<tz::vesk::game::Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Owner().Name(), std::string("Test_") + GetParam() + "(Clone)");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TestScenesTest,
                         ::testing::Values("grinder", "hammer", "flame", "diamond", "enemy",
                                           "finish"));

}  // namespace
}  // namespace ui_testing
