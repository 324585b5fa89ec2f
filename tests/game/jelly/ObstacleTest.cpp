// Wobble — tests of the grinder: holding the runner, grinding the jelly, letting go.
#include "game/jelly/Obstacle.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/WorldText.h"
#include "tests/game/jelly/HazardScene.h"

namespace hazard_testing {
namespace {

constexpr const char* STUCK = "Player stuck to grinder! Speed: 6.5 -> 0";
constexpr const char* RELEASED = "Player released from grinder! Speed: 0 -> 6.5";

class ObstacleTest : public HazardScene {
protected:
    /// A grinder 2 wide across the centre of the track, 10 units ahead.
    void BuildGrinder(const std::string& fields = "", float jellySize = 1.5f) {
        Build(SolidBox(0, 10, 2, R"({"type": "Obstacle", "fields": {)" + fields + "}}", "Grinder"),
              jellySize);
        grinder = engine.FindFirstObjectOfType<Obstacle>();
        ASSERT_NE(grinder, nullptr);
    }
    bool Stuck() const { return log.Count(STUCK) > 0; }

    Obstacle* grinder = nullptr;
};

TEST_F(ObstacleTest, HoldsTheRunnerUntilTheJellySteersOutThenGivesBackTheSpeed) {
    BuildGrinder();
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return Stuck(); }, 3.0f));
    EXPECT_EQ(runner->GetForwardSpeed(), 0.0f);
    EXPECT_TRUE(grinder->IsDetect());
    EXPECT_TRUE(grinder->IsPlayerStuck());
    EXPECT_TRUE(grinder->IsHapticPlaying());
    // The first contact step asks for the shake twice (once as the contact begins).
    EXPECT_EQ(bus->shake, 2);
    const float caughtAt = Distance();
    const float sizeAtContact = JellySize();

    Seconds(1.0f);
    EXPECT_NEAR(Distance(), caughtAt, 0.05f) << "the runner stands still in the grinder";
    EXPECT_LT(JellySize(), sizeAtContact - 0.05f) << "the jelly is ground down";
    EXPECT_GT(bus->shake, 40) << "every physics step of the contact asks for the shake";
    EXPECT_GE(haptics.PlayedCount(engine::HapticImpact::Light), 9);
    EXPECT_EQ(log.Count(STUCK), 1u);
    // The scale line comes every 60th frame, and only while stuck.
    const std::size_t scaleLines = [&] {
        std::size_t n = 0;
        for (const auto& e : log.Entries()) n += e.message.rfind("Player scale: ", 0) == 0;
        return n;
    }();
    EXPECT_GE(scaleLines, 1u);

    Steer(8.0f);
    ASSERT_TRUE(RunUntil([&] { return log.Count(RELEASED) > 0; }, 2.0f));
    EXPECT_EQ(runner->GetForwardSpeed(), 6.5f);
    EXPECT_FALSE(grinder->IsDetect());
    EXPECT_FALSE(grinder->IsHapticPlaying());
    EXPECT_EQ(bus->shakeStop, 1);
    const float sizeAfter = JellySize();
    const std::size_t linesAfter = log.Entries().size();
    Seconds(1.0f);
    EXPECT_NEAR(JellySize(), sizeAfter, 1e-4f) << "the shrink loop ended with the contact";
    EXPECT_GT(Distance(), caughtAt + 5.0f) << "the runner runs on";
    for (std::size_t i = linesAfter; i < log.Entries().size(); ++i)
        EXPECT_NE(log.Entries()[i].message.rfind("Player scale: ", 0), 0u);
    EXPECT_EQ(bus->Outcomes(), 0);
}

TEST_F(ObstacleTest, TheLabelTakesTheDangerColourAndGoesNeutralOnRelease) {
    BuildGrinder(R"("_grinderDangerColor": "#FF8000FF")");
    auto* label =
        jelly->Owner().GetTransform().Parent()->Owner().GetComponentInChildren<engine::WorldText>();
    ASSERT_NE(label, nullptr);
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return Stuck(); }, 3.0f));
    Seconds(0.5f);
    EXPECT_NEAR(label->GetColor().g, 128.0f / 255.0f, 0.02f);
    Steer(8.0f);
    ASSERT_TRUE(RunUntil([&] { return log.Count(RELEASED) > 0; }, 2.0f));
    Seconds(0.5f);
    EXPECT_TRUE(engine::SameColor(label->GetColor(), jelly->NeutralColor()));
}

TEST_F(ObstacleTest, AShrinkLoopPerContactAndARestartOnANewContact) {
    // Two grinders one behind the other on the same line: leaving the first and running into
    // the second starts a second shrink loop and a second hold.
    Build(SolidBox(0, 10, 2, R"({"type": "Obstacle"})", "First") + ", " +
              SolidBox(0, 20, 2, R"({"type": "Obstacle"})", "Second"),
          1.5f);
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return Stuck(); }, 3.0f));
    Steer(8.0f);
    ASSERT_TRUE(RunUntil([&] { return log.Count(RELEASED) == 1; }, 2.0f));
    Steer(0.0f);
    ASSERT_TRUE(RunUntil([&] { return log.Count(STUCK) == 2; }, 3.0f));
    const float size = JellySize();
    Seconds(0.5f);
    EXPECT_LT(JellySize(), size - 0.02f);
}

TEST_F(ObstacleTest, HapticsOffAtContactNeverBuzzEvenWhenSwitchedOnDuringIt) {
    prefs.SetInt("Haptic", 1);
    BuildGrinder();
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return Stuck(); }, 3.0f));
    prefs.SetInt("Haptic", 0);
    Seconds(1.0f);
    EXPECT_FALSE(grinder->IsHapticPlaying());
    EXPECT_EQ(haptics.PlayedCount(engine::HapticImpact::Light), 0);
}

TEST_F(ObstacleTest, AContactPartnerWithoutThePlayerTagIsIgnored) {
    BuildGrinder();
    jelly->Owner().SetTag("Untagged");
    StartRun();
    Seconds(3.0f);
    EXPECT_EQ(log.Count(STUCK), 0u);
    EXPECT_EQ(runner->GetForwardSpeed(), 6.5f);
    EXPECT_GT(Distance(), 15.0f);
}

TEST_F(ObstacleTest, GameOverInTheGrinderLetsTheRunnerGoOnceAndOnlyOneOutcome) {
    // Small enough to be ground away within a second.
    BuildGrinder("", 0.7f);
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return bus->Outcomes() > 0; }, 6.0f));
    Seconds(1.0f);
    EXPECT_EQ(bus->gameOver, 1);
    EXPECT_EQ(bus->levelSuccess, 0);
    EXPECT_EQ(log.Count(RELEASED), 1u);
    EXPECT_FALSE(grinder->IsPlayerStuck());
    EXPECT_FALSE(grinder->IsHapticPlaying());
}

}  // namespace
}  // namespace hazard_testing

namespace hazard_testing {
namespace {

TEST_F(ObstacleTest, ATouchingPlayerObjectSmallerThanPointThreeIsLetGoWhileTheContactGoesOn) {
    // A second object tagged Player (no jelly behind it), a quarter unit across, pushed into the
    // grinder: it holds the runner, then lets it go at once for its size, and keeps grinding.
    BuildGrinder();
    engine::SceneObject& pebble = engine.CreateObject("Pebble");
    pebble.SetTag("Player");
    pebble.GetTransform().SetLocalScale(glm::vec3(0.25f));
    pebble.GetTransform().SetPosition({0.0f, 1.0f, 9.6f});
    pebble.AddComponent<engine::SphereCollider>();
    pebble.AddComponent<engine::RigidBody>()->SetKinematic(true);
    Frames(3);
    EXPECT_EQ(log.Count(STUCK), 1u);
    EXPECT_EQ(log.Count("Player too small, releasing from grinder!"), 1u);
    EXPECT_EQ(log.Count(RELEASED), 1u);
    EXPECT_EQ(runner->GetForwardSpeed(), 6.5f);
    EXPECT_TRUE(grinder->IsDetect()) << "the contact goes on";
    EXPECT_FALSE(grinder->IsPlayerStuck());
}

}  // namespace
}  // namespace hazard_testing
