/*
 * Checks how a press after the end of a run becomes a restart or next-level event. Mouse and
 * finger input is queued in a backend, read during engine ticks and turned by RunEndStandIn into
 * bus events, which a counting component tallies. A run must have ended first, and a press counts
 * only after a delay.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/QueuedInputBackend.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameEvents.h"
#include "game/flow/RunEndStandIn.h"

namespace tz::vesk::game {
namespace {

class ClickCounter : public engine::Component {
public:
    int restarts = 0;
    int nexts = 0;
    void OnRestart() { ++restarts; }
    void OnNext() { ++nexts; }

protected:
    void OnCreate() override {
        GameEvents::OnRestartLevelClicked.Add<&ClickCounter::OnRestart>(*this);
        GameEvents::OnNextLevelClicked.Add<&ClickCounter::OnNext>(*this);
    }
};

class RunEndStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameEvents::Reset();
        RegisterFlowTypes();
        engine::RegisterType<ClickCounter>("RunEndClickCounter");
        auto& input = engine.AddSystem(std::make_unique<engine::InputSystem>());
        auto queued = std::make_unique<engine::QueuedInputBackend>();
        // The raw pointer is taken before the move, which leaves `queued` null; the tests push
        // input through it afterwards.
        backend = queued.get();
        input.SetBackend(std::move(queued));
        engine.CreateObject("RunEnd").AddComponent<RunEndStandIn>();
        counter = engine.CreateObject("Counter").AddComponent<ClickCounter>();
        engine.Tick(kFrame);
    }
    void TearDown() override { GameEvents::Reset(); }

    // Down and up fall in separate frames, so one press takes two ticks, or 0.2 s.
    void Press() {
        backend->PushMouseDown({100, 100});
        engine.Tick(kFrame);
        backend->PushMouseUp({100, 100});
        engine.Tick(kFrame);
    }
    // Rounds up to whole frames: 0.25 s runs three ticks, at t = 0, 0.1 and 0.2.
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine.Tick(kFrame);
    }

    static constexpr float kFrame = 0.1f;
    engine::Engine engine;
    engine::QueuedInputBackend* backend = nullptr;
    ClickCounter* counter = nullptr;
};

TEST_F(RunEndStandInTest, APressAfterTheDelayRestartsAfterAGameOverOnce) {
    Press();
    EXPECT_EQ(counter->restarts, 0) << "no run has ended";
    GameEvents::InvokeGameOver();
    Press();
    EXPECT_EQ(counter->restarts, 0) << "too soon after the end";
    Wait(1.6f);
    Press();
    // This second press must add nothing: one ended run gives one restart.
    Press();
    EXPECT_EQ(counter->restarts, 1);
    EXPECT_EQ(counter->nexts, 0);
}

TEST_F(RunEndStandInTest, APressAfterASuccessMovesOnToTheNextLevel) {
    GameEvents::InvokeLevelSuccess();
    Wait(1.6f);
    // No release follows, so touching down alone has to trigger the event.
    backend->PushFingerDown(0, {50, 50});
    engine.Tick(kFrame);
    EXPECT_EQ(counter->nexts, 1);
    EXPECT_EQ(counter->restarts, 0);
}

}  // namespace
}  // namespace tz::vesk::game
