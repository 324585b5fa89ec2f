// Wobble — unloading the level in the middle of every hazard's contact, pulse, flight or climb
// leaves nothing running and calls nothing on a destroyed object (the asan preset checks the
// memory side).
#include <functional>

#include "engine/core/Routine.h"
#include "game/jelly/Collectible.h"
#include "game/jelly/EnemyCollider.h"
#include "game/jelly/Obstacle.h"
#include "tests/game/jelly/HazardScene.h"

namespace hazard_testing {
namespace {

using HazardTeardownTest = HazardScene;

// Each case plays a full cycle on one shared engine: build, run into the middle of the action,
// destroy the level, then check what is left.
TEST_F(HazardTeardownTest, DestroyingTheLevelMidwayLeavesNothingRunning) {
    struct Case {
        const char* what;
        std::string objects;
        float jellySize;
        std::function<bool()> begun;  // the action is under way
        float runFor;                 // seconds after it began, into its middle
    };
    // LEVEL stands bare in the JSON, so this text can only be built after enemy() has put a number
    // in its place.
    const std::string enemyBody =
        R"({"name": "Enemy", "transform": {"position": [0, 0, 6]}, "components": [{"type": "Enemy", "fields": {
             "_level": LEVEL, "_enemyGameobjects": [{"ref": "body"}], "_meshRenderer": [{"ref": "mesh"}]}}],
           "children": [{"name": "Body", "active": false, "components": [
             {"type": "BoxCollider", "id": "c", "fields": {"_size": [1, 2, 1], "_center": [0, 1, 0]}},
             {"type": "RigidBody", "fields": {"_useGravity": false, "_constraints": "FreezeAll"}},
             {"type": "EnemyCollider", "id": "body", "fields": {"_collider": {"ref": "c"}}},
             {"type": "MeshRenderer", "id": "mesh", "fields": {"_mesh": "Capsule", "_materials": ["Enemy"]}}]}]})";
    // Replaces the five characters of the placeholder in a copy, so enemy(10) yields "_level": 10
    // and the shared text stays reusable.
    const auto enemy = [&](int level) {
        std::string s = enemyBody;
        s.replace(s.find("LEVEL"), 5, std::to_string(level));
        return s;
    };
    const std::vector<Case> cases = {
        {"grinder contact", SolidBox(0, 6, 2, R"({"type": "Obstacle"})"), 1.5f,
         [&] { return log.Count("Player stuck to grinder! Speed: 6.5 -> 0") > 0; }, 0.5f},
        {"diamond flight",
         R"({"name": "D", "transform": {"position": [0, 1, 5]}, "components": [
            {"type": "SphereCollider", "fields": {"_isTrigger": true, "_radius": 0.4}},
            {"type": "Collectible"}]})",
         1.0f, [&] { return bus->collectDiamond > 0; }, 0.15f},
        {"enemy climb", enemy(100), 2.0f, [&] { return bus->shake > 0; }, 1.0f},
        {"absorb pulse", enemy(10), 1.5f, [&] { return bus->SoundCount(Sounds::Collect) > 0; },
         0.03f},
        {"hammer bite", TriggerBox(0, 4, 2, R"({"type": "Smash"})", "H", "Hammer"), 1.5f,
         [&] { return log.Count("SMASHED THE PLAYER") > 0; }, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.objects, c.jellySize);
        // Build has already run a frame, and the begun checks read running counts, so leftovers
        // from it or the previous case would end the wait too early.
        bus->shake = 0;
        bus->collectDiamond = 0;
        bus->sounds.clear();
        log.Clear();
        StartRun();
        ASSERT_TRUE(RunUntil(c.begun, 4.0f));
        // Seconds rounds to whole frames of 1/60 s: 0.03 s gives 2 frames, 0.15 s gives 9.
        Seconds(c.runFor);
        // Without a live tween here, the zero count after the teardown would prove nothing.
        EXPECT_GT(engine::Tweens::Of(engine).ActiveCount(), 0) << "something is under way";
        // The player hangs under the level root, so jelly and runner must not be used again until
        // the next Build sets them.
        DestroyLevel();
        Frames(3);
        EXPECT_EQ(engine::Tweens::Of(engine).ActiveCount(), 0);
        // The recorder's object lies outside the level and survives; a second handler would be one
        // the level left subscribed.
        EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), 1u) << "only the test's recorder";
        // Gives a late callback time to show up as an outcome.
        Seconds(1.0f);
        EXPECT_EQ(bus->Outcomes(), 0);
        // Lifts the finger so that the next case's StartRun is a new press.
        queue->PushFingerUp(0, {540, 1200});
        Frame();
    }
}

}  // namespace
}  // namespace hazard_testing
