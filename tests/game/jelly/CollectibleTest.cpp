// Wobble — tests of the diamond pickup: counted once, announced once, gone after 0.35 s, and the
// jelly back at its size when the pulse ends.
#include "game/jelly/Collectible.h"

#include "game/jelly/RaycastFollower.h"
#include "tests/game/jelly/HazardScene.h"

namespace hazard_testing {
namespace {

std::string Diamond(float z, const std::string& name = "Diamond") {
    return R"({"name": ")" + name + R"(", "transform": {"position": [0, 1, )" + std::to_string(z) +
           R"(]}, "components": [
             {"type": "SphereCollider", "fields": {"_isTrigger": true, "_radius": 0.4}},
             {"type": "Collectible"}]})";
}

using CollectibleTest = HazardScene;

TEST_F(CollectibleTest, APickupCountsAnnouncesPulsesAndIsGoneAfterThreeHundredFiftyMs) {
    Build(Diamond(5), 1.0f);
    auto* diamond = engine.FindFirstObjectOfType<Collectible>();
    const engine::Ref<engine::SceneObject> object(&diamond->Owner());
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return bus->collectDiamond > 0; }, 2.0f));
    EXPECT_EQ(bus->SoundCount(Sounds::Diamond), 1);
    EXPECT_EQ(jelly->CollectDiamonds(), 1);
    EXPECT_EQ(diamond->GetTransform().Parent(), &jelly->GetTransform()) << "rides with the player";
    Frames(3);
    EXPECT_GT(JellySize(), 1.0f) << "the pulse is under way";
    Frames(15);  // 0.3 s after pickup
    EXPECT_TRUE(object.IsAlive());
    Frames(6);
    EXPECT_FALSE(object.IsAlive()) << "destroyed at the end of its 0.35 s flight";
    EXPECT_EQ(JellySize(), 1.0f) << "the pulse ends on the pickup size";
    Seconds(1.0f);
    EXPECT_EQ(bus->collectDiamond, 1);
    EXPECT_EQ(bus->SoundCount(Sounds::Diamond), 1);
}

TEST_F(CollectibleTest, TwoDiamondsATenthOfASecondApartCountTwiceAndLeaveTheSizeAlone) {
    Build(Diamond(5, "First") + ", " + Diamond(5.65f, "Second"), 1.0f);
    StartRun();
    Seconds(2.5f);
    EXPECT_EQ(bus->collectDiamond, 2);
    EXPECT_EQ(jelly->CollectDiamonds(), 2);
    EXPECT_EQ(engine.FindFirstObjectOfType<Collectible>(), nullptr);
    EXPECT_NEAR(JellySize(), 1.0f, 1e-5f) << "an overlapping pulse returns to the size before both";
}

TEST_F(CollectibleTest, AnAbsentJellyBehindThePlayerCollectsNothing) {
    Build(Diamond(5), 1.0f);
    auto* follower = jelly->Owner().GetComponent<RaycastFollower>();
    follower->target = nullptr;
    StartRun();
    Seconds(2.0f);
    EXPECT_EQ(bus->collectDiamond, 0);
    EXPECT_NE(engine.FindFirstObjectOfType<Collectible>(), nullptr);
}

}  // namespace
}  // namespace hazard_testing
