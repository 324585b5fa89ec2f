// Wobble — tests of the level duration log.
#include "game/flow/LevelTimerDebug.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameEvents.h"

namespace {

using tz::vesk::game::GameEvents;

// GameEvents is static state that outlives a single test, so it is reset both before and after
// each one; handlers and events from one test must not reach the next.
class LevelTimerDebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        tz::vesk::game::RegisterFlowTypes();
        GameEvents::Reset();
    }
    void TearDown() override { GameEvents::Reset(); }

    // The flag is written through the type's reflected field before the first tick, because the
    // timer decides in its start phase whether to subscribe. Setting it after that tick would come
    // too late for the handler counts checked below.
    LevelTimerDebug& MakeTimer(bool enabled) {
        auto* timer = engine.CreateObject("Timer").AddComponent<LevelTimerDebug>();
        const auto* field = timer->Type().FindField("_enableDebugTimer");
        *static_cast<bool*>(field->address(*timer)) = enabled;
        engine.Tick(1.0f / 60.0f);  // start phase: subscribes
        return *timer;
    }

    void At(double gameTime) { engine.GetTime().time = gameTime; }

    engine::Engine engine;
    engine::ScopedLogCapture log;
};

TEST_F(LevelTimerDebugTest, LogsTheDurationOfEachSuccessfulRun) {
    struct Step {
        double time;
        bool start;  ///< game start, else level success
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> lines;
    };
    const std::string prefix = "[LevelTimerDebug] Level duration: ";
    // Each case lists the clock readings at which events fire and the lines expected from them. In
    // the last one, 130.125 − 10.0 = 120.125 is an exact tie between two decimals and must print
    // as 120.13, so ties round up here. Without a pending start, a success must log nothing.
    const std::vector<Case> cases = {
        {"start then success", {{10.0, true}, {25.5, false}}, {prefix + "15.50 seconds"}},
        {"success without start", {{3.0, false}}, {}},
        {"a second start restarts the measurement",
         {{2.0, true}, {5.0, true}, {6.25, false}},
         {prefix + "1.25 seconds"}},
        {"a second success without a new start",
         {{1.0, true}, {2.0, false}, {3.0, false}},
         {prefix + "1.00 seconds"}},
        {"rounds to two decimals", {{0.0, true}, {1.0 / 3.0, false}}, {prefix + "0.33 seconds"}},
        {"two runs",
         {{1.0, true}, {4.0, false}, {10.0, true}, {130.125, false}},
         {prefix + "3.00 seconds", prefix + "120.13 seconds"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEvents::Reset();
        LevelTimerDebug& timer = MakeTimer(true);
        // Cleared after the timer's start tick, so that only what the steps cause is compared.
        log.Clear();
        for (const Step& step : c.steps) {
            At(step.time);
            if (step.start) {
                GameEvents::InvokeGameStart();
            } else {
                GameEvents::InvokeLevelSuccess();
            }
        }
        // Game start also makes the bus write a line of its own, so entries are filtered by the
        // timer's prefix before comparing.
        std::vector<std::string> lines;
        for (const auto& e : log.Entries())
            if (e.message.starts_with("[LevelTimerDebug]")) lines.push_back(e.message);
        EXPECT_EQ(lines, c.lines);
        // Destroy is followed by a tick so that the timer's handlers are gone before the next
        // case; a leftover timer would log every duration twice.
        engine.Destroy(timer.Owner());
        engine.Tick(0.0f);
    }
}

TEST_F(LevelTimerDebugTest, DisabledTimerSubscribesToNothing) {
    MakeTimer(false);
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnLevelSuccess.HandlerCount(), 0u);
    GameEvents::InvokeGameStart();
    GameEvents::InvokeLevelSuccess();
    EXPECT_EQ(log.Entries().size(), 1u);  // the bus's own game-start line only
}

TEST_F(LevelTimerDebugTest, DestroyedTimerRemovesItsHandlersAndResetClearsTheRun) {
    LevelTimerDebug& timer = MakeTimer(true);
    At(1.0);
    GameEvents::InvokeGameStart();
    timer.ResetTimer();
    // Had the start at 1.0 survived ResetTimer, this success at 2.0 would log 1.00 seconds.
    At(2.0);
    GameEvents::InvokeLevelSuccess();
    EXPECT_FALSE(log.Contains("[LevelTimerDebug] Level duration: 1.00 seconds"));

    engine.Destroy(timer.Owner());
    engine.Tick(0.0f);
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnLevelSuccess.HandlerCount(), 0u);
}

}  // namespace
