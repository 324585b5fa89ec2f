// Wobble — the shipped levels: the last ones carry every kind of track object, and each level
// can be won by the input script shipped beside it (the bot's run, replayed on the level alone),
// entering the finish row heavy enough to pass several multiplier triggers.
#include <filesystem>
#include <set>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInputBackend.h"
#include "game/flow/Level.h"
#include "game/jelly/Collectible.h"
#include "game/jelly/Enemy.h"
#include "game/jelly/FlameThrower.h"
#include "game/jelly/LevelEnd.h"
#include "game/jelly/Obstacle.h"
#include "game/jelly/Smash.h"
#include "game/jelly/SplineStrip.h"
#include "tests/game/jelly/HazardScene.h"

namespace hazard_testing {
namespace {

// The parameter is the level number. A test loads the level first and then attaches its input
// script; the scene, the event counters and the log come from HazardScene.
class ShippedLevelsTest : public HazardScene, public ::testing::WithParamInterface<int> {
protected:
    /// Copies the level template and activates it, as the level manager does.
    void LoadLevel(int number) {
        // The loader fills this with its reason, which the assertion prints when no template comes
        // back.
        engine::LoadError error;
        const std::string path = "templates/levels/level" + std::to_string(number) + ".json";
        const engine::SceneObject* prefab = content.LoadTemplate(engine, path, error);
        ASSERT_NE(prefab, nullptr) << error.ToString();
        engine::SceneObject& copy = engine.Instantiate(*prefab);
        auto* level = copy.GetComponent<tz::vesk::game::Level>();
        ASSERT_NE(level, nullptr);
        level->ActivateLevel();
        // The assertions need a function returning void, so the jelly is handed over through the
        // fixture's member. It is searched for only after the level has been activated.
        jelly = engine.FindFirstObjectOfType<ColDetect>();
        ASSERT_NE(jelly, nullptr);
    }
    void PlayScript(int number) {
        // The script for level 3 is input/level3_win.json under the content root. It is moved into
        // a new backend that the input system then owns, so this has to run before the frames that
        // are to be played.
        engine::InputScript script;
        engine::LoadError error;
        const auto file =
            content.Root() / "input" / ("level" + std::to_string(number) + "_win.json");
        ASSERT_TRUE(engine::LoadInputScript(file, script, error)) << error.ToString();
        engine.GetSystem<engine::InputSystem>()->SetBackend(
            std::make_unique<engine::ScriptedInputBackend>(std::move(script)));
    }
};

TEST_P(ShippedLevelsTest, TheShippedScriptWinsThroughSeveralMultipliers) {
    LoadLevel(GetParam());
    PlayScript(GetParam());
    // The wait ends at the first outcome, won or lost, and gives up after 90 seconds.
    ASSERT_TRUE(RunUntil([&] { return bus->Outcomes() > 0; }, 90.0f));
    // One more second gives a second outcome time to show, so the checks below prove exactly one
    // success and no game-over.
    Seconds(1.0f);
    EXPECT_EQ(bus->levelSuccess, 1);
    EXPECT_EQ(bus->gameOver, 0);
    EXPECT_GE(jelly->Multiplier(), 3);
    EXPECT_GE(bus->collectDiamond, 2);
}

// A fixture name of its own gives these tests a parameter list of their own, while loading and
// GetParam are inherited.
class LateLevelsTest : public ShippedLevelsTest {};

TEST_P(LateLevelsTest, EveryKindOfTrackObjectIsOnTheLevel) {
    LoadLevel(GetParam());
    Frame();
    EXPECT_FALSE(engine.FindObjectsOfType<Obstacle>().empty()) << "grinder";
    std::set<std::string> smashTags;
    for (const Smash* s : engine.FindObjectsOfType<Smash>()) smashTags.insert(s->Owner().Tag());
    // The comparison is with the whole set: a missing kind fails, and so does a Smash with any
    // other tag.
    EXPECT_EQ(smashTags, (std::set<std::string>{"Hammer", "Press"}));
    // A set of bools reaches size 2 only when both a left and a right jet were found.
    std::set<bool> flameSides;
    for (const FlameThrower* f : engine.FindObjectsOfType<FlameThrower>())
        flameSides.insert(f->IsLeft());
    EXPECT_EQ(flameSides.size(), 2u) << "a jet from each side";
    EXPECT_GE(engine.FindObjectsOfType<Collectible>().size(), 2u);
    EXPECT_GE(engine.FindObjectsOfType<Enemy>().size(), 4u);
    // The finish row has a fixed length of ten, while the other counts are minimums that a level
    // may exceed.
    EXPECT_EQ(engine.FindObjectsOfType<LevelEnd>().size(), 10u);
    EXPECT_GE(engine.FindObjectsOfType<SplineStrip>().size(), 2u);
    // Content problems that do not stop loading would show up here, with the logged message as the
    // failure text.
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
}

// The end of Range is left out, so this runs levels 1 to 12.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelsTest, ::testing::Range(1, 13));
INSTANTIATE_TEST_SUITE_P(Levels, LateLevelsTest, ::testing::Values(10, 11, 12));

}  // namespace
}  // namespace hazard_testing

namespace hazard_testing {
namespace {

// The parameter is the last part of the file name: grinder loads
// templates/levels/test_grinder.json.
class TestLevelsTest : public HazardScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(TestLevelsTest, LoadsAndReachesItsFinishRowRunningStraight) {
    engine::LoadError error;
    const std::string path = std::string("templates/levels/test_") + GetParam() + ".json";
    const engine::SceneObject* prefab = content.LoadTemplate(engine, path, error);
    ASSERT_NE(prefab, nullptr) << error.ToString();
    engine.Instantiate(*prefab).GetComponent<tz::vesk::game::Level>()->ActivateLevel();
    jelly = engine.FindFirstObjectOfType<ColDetect>();
    ASSERT_NE(jelly, nullptr);
    // One frame passes between activating the level and starting the run.
    Frame();
    StartRun();
    // No input script is attached here, so the jelly gets only what StartRun does. The run must
    // end within 40 seconds, and with a single outcome.
    ASSERT_TRUE(RunUntil([&] { return bus->Outcomes() > 0; }, 40.0f));
    EXPECT_EQ(bus->Outcomes(), 1);
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TestLevelsTest,
                         ::testing::Values("grinder", "hammer", "flame", "diamond", "enemy",
                                           "finish"));

}  // namespace
}  // namespace hazard_testing
