/*
 * Drives routines and named invocations by ticking an engine in steps of fixed length and
 * comparing the frame in which each step ran. The fixture registers RoutineHost, adds one to an
 * object and ticks once, so test bodies begin in frame 1 at t = 0.1. Routines record their
 * progress through references into the test's local variables. The tests cover the kinds of wait,
 * nesting, stopping, destruction of the owner, and Invoke with its cancelling and its errors.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "tests/engine/core/Recorder.h"

namespace engine::testing {
namespace {

constexpr float kFrame = 0.1f;

class RoutineHost : public Component {
public:
    static void Reflect(TypeBuilder<RoutineHost>& type) {
        // Invoke takes an operation by name, so a method has to be registered here before it can
        // be called that way.
        type.Operation<&RoutineHost::Mark>("Mark").Operation<&RoutineHost::Again>("Again");
    }
    void Mark() { marks.push_back(GetTime().frameCount); }
    void Again() {
        Mark();
        // Asks for the next call from within the current one, with no delay.
        Invoke("Again", 0.0f);
    }
    std::vector<int> marks;
};

struct RoutineFixture : ::testing::Test {
    RoutineFixture() {
        RegisterType<RoutineHost>("RoutineHost");
        host = engine.CreateObject("Host").AddComponent<RoutineHost>();
        engine.Tick(kFrame);  // frame 1: the host has started
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    Engine engine;
    RoutineHost* host = nullptr;
};

// Both parameters are references, and the coroutine frame stores them as such, so the log and the
// engine's time must outlive the routine.
Routine Steps(std::vector<std::string>& log, const Time& time) {
    log.push_back("begin@" + std::to_string(time.frameCount));
    co_await WaitFrames{1};
    log.push_back("frame@" + std::to_string(time.frameCount));
    co_await WaitSeconds{0.25f};
    log.push_back("seconds@" + std::to_string(time.frameCount));
    // Resumes in the same frame as the wait before it if that frame has not ended yet: the test
    // sees both seconds@5 and end@5.
    co_await WaitEndOfFrame{};
    log.push_back("end@" + std::to_string(time.frameCount));
}

TEST_F(RoutineFixture, RunsToItsFirstWaitAtOnceThenResumesInLaterFrames) {
    std::vector<std::string> log;
    host->StartRoutine(Steps(log, engine.GetTime()));
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1"}));
    Run(5);
    // 0.25 s of game time after frame 2 (t = 0.2) is reached in frame 5 (t = 0.5 >= 0.45).
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "frame@2", "seconds@5", "end@5"}));
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner-begin");
    co_await WaitFrames{2};
    log.push_back("inner-end");
}

Routine Outer(std::vector<std::string>& log) {
    // Outer goes on in the frame in which Inner ends, with no frame lost between them. Started in
    // frame 1, Inner waits two frames and both lines appear in frame 3.
    co_await Inner(log);
    log.push_back("outer-after");
}

TEST_F(RoutineFixture, AwaitingANestedRoutineRunsItToItsEndFirst) {
    std::vector<std::string> log;
    host->StartRoutine(Outer(log));
    Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner-begin"}));
    Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner-begin", "inner-end", "outer-after"}));
}

Routine Counter(int& ticks, bool realTime) {
    // Never returns by itself, so it runs until its owner is deactivated or destroyed, or the
    // engine goes away.
    for (;;) {
        if (realTime)
            co_await WaitRealSeconds{0.1f};
        else
            co_await WaitSeconds{0.1f};
        ++ticks;
    }
}

TEST_F(RoutineFixture, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
    int game = 0;
    int real = 0;
    host->StartRoutine(Counter(game, false));
    host->StartRoutine(Counter(real, true));
    engine.SetTimeScale(0.0f);
    // Five ticks of 0.1 s bring five real-time steps but add nothing to game time. Back at scale
    // 1, two more ticks give exactly two game-time steps, so the standstill leaves no backlog.
    Run(5);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 5);
    engine.SetTimeScale(1.0f);
    Run(2);
    EXPECT_EQ(game, 2);
}

TEST_F(RoutineFixture, RoutinesStopWhenTheOwnerIsDeactivatedOrDestroyed) {
    int ticks = 0;
    host->StartRoutine(Counter(ticks, false));
    Run(2);
    EXPECT_EQ(ticks, 2);
    host->Owner().SetActive(false);
    Run(2);
    EXPECT_EQ(ticks, 2);
    // Deactivating removes the routine rather than pausing it, which is why a new one is started
    // after the object is active again.
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);

    host->Owner().SetActive(true);
    host->StartRoutine(Counter(ticks, false));
    // The object lives until the end of the next tick, so the new routine takes one step there and
    // the count goes from 2 to 3.
    engine.Destroy(host->Owner());
    Run(3);
    EXPECT_EQ(ticks, 3) << "one more step in the frame of the destruction, then none";
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
}

Routine StopsItself(Component& owner, RoutineHandle& self, int& after) {
    // StartRoutine runs the body up to its first wait before it returns, so the caller's handle is
    // not assigned yet. Waiting a frame first makes sure that self names this routine when it is
    // read.
    co_await WaitFrames{1};
    // The routine is still executing here, so its frame must survive this call; it then halts at
    // the next wait and never reaches the increment.
    owner.StopRoutine(self);
    co_await WaitFrames{1};
    ++after;
}

TEST_F(RoutineFixture, StoppingARoutineFromInsideItselfIsSafe) {
    int after = 0;
    RoutineHandle handle;
    handle = host->StartRoutine(StopsItself(*host, handle, after));
    EXPECT_TRUE(engine.GetScheduler().IsRunning(handle));
    Run(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(engine.GetScheduler().IsRunning(handle));
}

TEST_F(RoutineFixture, WaitUntilChecksEveryFrame) {
    bool open = false;
    int passed = 0;
    // The flag and the counter are parameters and not captures, because parameters are stored in
    // the coroutine frame while captures stay in the lambda object.
    auto gate = [](bool& flag, int& count) -> Routine {
        co_await WaitUntil([&flag] { return flag; });
        ++count;
    };
    host->StartRoutine(gate(open, passed));
    Run(3);
    EXPECT_EQ(passed, 0);
    open = true;
    Run(1);
    EXPECT_EQ(passed, 1);
}

TEST_F(RoutineFixture, InvokeRunsOnGameTimeAndIsCancelledByName) {
    host->Invoke("Mark", 0.25f);  // at t = 0.1: due at 0.35, frame 4
    EXPECT_TRUE(host->IsInvoking("Mark"));
    Run(4);
    EXPECT_EQ(host->marks, (std::vector<int>{4}));
    EXPECT_FALSE(host->IsInvoking("Mark"));

    host->Invoke("Mark", 0.1f);
    host->CancelInvoke("Mark");
    Run(3);
    EXPECT_EQ(host->marks.size(), 1u);

    host->Invoke("Mark", 0.0f);
    engine.SetTimeScale(0.0f);
    Run(3);  // no game time passes, yet a zero delay is already due
    EXPECT_EQ(host->marks.size(), 2u);
    // With time standing still, a delay above zero never falls due, unlike the zero delay before
    // it.
    host->Invoke("Mark", 0.1f);
    Run(3);
    EXPECT_EQ(host->marks.size(), 2u);
}

TEST_F(RoutineFixture, AnInvocationNeverReachesAComponentMarkedForDestruction) {
    // Marked during the frame's update, before the routine phase in which the call falls due.
    struct Destroyer : Component {
        Ref<Component> victim;
        void OnUpdate() override {
            // After the victim is gone the Ref yields null, so the updates of later frames do not
            // destroy it again.
            if (Component* c = victim.Get()) GetEngine().Destroy(*c);
        }
    };
    RegisterType<Destroyer>("RoutineTestDestroyer");
    Journal journal;
    auto& target = AddRecorder(engine.CreateObject("Target"), journal, "t");
    auto& kept = AddRecorder(engine.CreateObject("Kept"), journal, "k");
    Run(1);
    target.Invoke("Ping", 0.0f);
    kept.Invoke("Ping", 0.0f);
    engine.CreateObject("D").AddComponent<Destroyer>()->victim = Ref<Component>(target);
    Run(2);  // the destroyer starts and strikes in the first, before the call falls due
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "t.Ping"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "k.Ping"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "t.OnDestroy"), 1);
    kept.journal = nullptr;  // the engine outlives this journal
}

TEST_F(RoutineFixture, AnInvocationThatReinvokesItselfRunsOncePerFrame) {
    host->Invoke("Again", 0.0f);
    // A zero delay asked for during a call is served in the next frame. Were it served in the same
    // one, this operation would never let the frame end.
    Run(3);
    EXPECT_EQ(host->marks, (std::vector<int>{2, 3, 4}));
}

TEST_F(RoutineFixture, InvokingAnUnknownOperationIsAnErrorNotACrash) {
    // The capture spans both the Invoke and the tick after it, so the test does not settle which
    // of them reports the error.
    ScopedLogCapture capture;
    host->Invoke("Nope", 0.0f);
    Run(1);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "RoutineHost: no operation named 'Nope' to invoke"));
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectIsRefused) {
    ScopedLogCapture capture;
    int ticks = 0;
    host->Owner().SetActive(false);
    // The refusal shows as a null handle and a single warning.
    EXPECT_TRUE(host->StartRoutine(Counter(ticks, false)).IsNull());
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Warning);
}

}  // namespace
}  // namespace engine::testing
