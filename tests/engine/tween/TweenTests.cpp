// Single tweens: loops, delays, callbacks, kill, pause, handles, value kinds.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "TweenTestSupport.h"
#include "engine/core/Color.h"

namespace engine {
namespace {

using engine::testing::DisposableTarget;
using engine::testing::TweenTest;

// --- loop modes ------------------------------------------------------------------------------

struct LoopCase {
    // Also the last part of the test's name, through the lambda that ends the table, so it must be
    // unique and hold nothing but letters, digits and underscores.
    const char* name;
    LoopType type;
    // Total number of cycles, not extra repeats: 3 loops of 1 s end at 3.0 s. INFINITE_LOOPS never
    // ends by itself.
    int loops;
    // Replaces the Linear ease that TweenValue sets; Ease::Unset brings back the system's default
    // curve.
    Ease ease;
    float time;      ///< seconds played, a multiple of the frame
    float expected;  ///< value of a 0 -> 10 tween lasting 1 s per cycle
    // Whether the tween is still running once `time` has been played; false for a case that plays
    // its last cycle to the end.
    bool active;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoopCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

// TEST_P needs a class that is both a test fixture and a parameter source, hence the two bases.
class LoopModes : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopModes, ValueAtTime) {
    const LoopCase& c = GetParam();
    const Tween tween = TweenValue(10.0f, 1.0f).SetEase(c.ease).SetLoops(c.loops, c.type);
    // The cast truncates, which loses nothing while `time` is a multiple of 0.25: 1.25 / 0.25
    // gives exactly 5 frames.
    Frames(static_cast<int>(c.time / FRAME));
    EXPECT_FLOAT_EQ(value, c.expected);
    EXPECT_EQ(tween.IsActive(), c.active);
}

// Each row becomes its own test. Example for Incremental: after 10.5 s ten full cycles have added
// 100 and half a cycle adds 5, giving 105. Restart drops the finished cycles, so 10.25 s shows
// 2.5.
INSTANTIATE_TEST_SUITE_P(
    Table, LoopModes,
    ::testing::Values(
        LoopCase{"RestartMidCycle", LoopType::Restart, 3, Ease::Linear, 1.25f, 2.5f, true},
        // At a cycle boundary a Restart tween already shows the next cycle's start.
        LoopCase{"RestartAtBoundary", LoopType::Restart, 3, Ease::Linear, 2.0f, 0.0f, true},
        LoopCase{"RestartEndsAtEnd", LoopType::Restart, 3, Ease::Linear, 3.0f, 10.0f, false},
        LoopCase{"YoyoBackLeg", LoopType::Yoyo, 3, Ease::Linear, 1.25f, 7.5f, true},
        LoopCase{"YoyoAtTurn", LoopType::Yoyo, 3, Ease::Linear, 1.0f, 10.0f, true},
        LoopCase{"YoyoOddCountEndsAtEnd", LoopType::Yoyo, 3, Ease::Linear, 3.0f, 10.0f, false},
        LoopCase{"YoyoEvenCountEndsAtStart", LoopType::Yoyo, 2, Ease::Linear, 2.0f, 0.0f, false},
        // The way back is the forward curve in reverse time: OutQuad at 0.75 = 0.9375.
        LoopCase{"YoyoBackLegMirrorsTheCurve", LoopType::Yoyo, 2, Ease::OutQuad, 1.25f, 9.375f,
                 true},
        LoopCase{"IncrementalSecondCycle", LoopType::Incremental, 3, Ease::Linear, 1.25f, 12.5f,
                 true},
        LoopCase{"IncrementalEnds", LoopType::Incremental, 3, Ease::Linear, 3.0f, 30.0f, false},
        LoopCase{"InfiniteRestart", LoopType::Restart, INFINITE_LOOPS, Ease::Linear, 10.25f, 2.5f,
                 true},
        LoopCase{"InfiniteIncremental", LoopType::Incremental, INFINITE_LOOPS, Ease::Linear, 10.5f,
                 105.0f, true},
        LoopCase{"SingleCycleEndsExactly", LoopType::Restart, 1, Ease::InOutElastic, 1.0f, 10.0f,
                 false},
        LoopCase{"DefaultEaseIsOutQuad", LoopType::Restart, 1, Ease::Unset, 0.5f, 7.5f, true}),
    [](const ::testing::TestParamInfo<LoopCase>& param) { return std::string(param.param.name); });

// The comparison is exact on purpose: computing 0.1f + (0.7f - 0.1f) may miss 0.7f by a rounding
// step, so the last frame has to deliver the end value itself.
TEST_F(TweenTest, EndValueIsExactEvenWhenStartPlusChangeWouldRoundAway) {
    value = 0.1f;
    TweenValue(0.7f, 0.3f).SetEase(Ease::OutCubic);
    Frames(3, 0.1f);
    // 0.1 is not exact in binary, so three frames may fall just short of 0.3 s. The fourth puts
    // the end of the tween beyond doubt.
    Frame(0.1f);
    EXPECT_EQ(value, 0.7f);
}

TEST_F(TweenTest, DefaultEaseIsQuadraticEaseOut) {
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

// --- delays, start value, callbacks ------------------------------------------------------------

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    // The delay is exactly two frames long, so the second frame ends it with no time left over and
    // the value does not move yet.
    TweenValue(10.0f, 1.0f).SetDelay(0.5f);
    Frame();
    value = 4.0f;  // changed during the delay: the tween starts from here
    Frame();
    EXPECT_EQ(value, 4.0f);
    Frame();
    // A quarter of the way from 4 to 10: 4 + 6 * 0.25 = 5.5. A start read at creation would have
    // given 2.5.
    EXPECT_FLOAT_EQ(value, 5.5f);
}

// Frames rarely end exactly with a delay. Dropping the remainder would make every delayed tween
// finish late by up to one frame.
TEST_F(TweenTest, TimeLeftOverFromTheDelayCountsTowardsTheTween) {
    TweenValue(10.0f, 1.0f).SetDelay(0.1f);
    Frame();  // 0.25: 0.15 into the tween
    EXPECT_FLOAT_EQ(value, 1.5f);
}

TEST_F(TweenTest, CallbacksRunInOrderAndOnlyOnce) {
    TweenValue(10.0f, 0.5f)
        .SetLoops(2, LoopType::Yoyo)
        .OnStart(Record("start"))
        .OnUpdate(Record("update"))
        .OnStepComplete(Record("step"))
        .OnComplete(Record("complete"));
    // The tween lasts 4 frames (2 cycles of 0.5 s); the 2 further frames would expose a callback
    // that runs again after completion.
    Frames(6);
    // Four updates, one per frame. At the turn in frame 2 the step comes before that frame's
    // update, while in the last frame the update comes first, then the step, then the completion.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "step", "update", "update",
                                             "update", "step", "complete"}));
}

// Starting a tween inside a callback adds to the system while it is advancing. The new tween must
// survive that and must not consume the frame that created it.
TEST_F(TweenTest, OnCompleteMayStartTheNextTweenWhichMovesFromTheNextFrame) {
    Tween second;
    TweenValue(1.0f, 0.5f).OnComplete([&] {
        log.push_back("first done");
        // Reads its start from the same `value`, which the first tween has already set to 1, so it
        // runs from 1 back to 0.
        second = TweenValue(0.0f, 0.5f);
    });
    Frames(2);
    // Still exactly 1: had the second tween moved in this frame, the value would already be lower.
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(second.IsActive());
    Frame();
    EXPECT_FLOAT_EQ(value, 0.5f);
    Frame();
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(second.IsActive());
}

// The value in between is 151 * t / 5. At 1.01 s that is 30.502, which truncation would leave at
// 30, so the 31 proves rounding.
TEST_F(TweenTest, IntegerTweensRoundToTheNearestValue) {
    int level = 0;
    tweens.To([&] { return level; }, [&](int v) { level = v; }, 151, 5.0f).SetEase(Ease::Linear);
    Frame(1.0f);
    EXPECT_EQ(level, 30);  // 30.2
    Frame(0.01f);
    EXPECT_EQ(level, 31);  // 30.502
    Frames(4, 1.0f);
    EXPECT_EQ(level, 151);
}

TEST_F(TweenTest, VectorColourAndRotationValues) {
    glm::vec3 position{0.0f};
    Color color = Color::White();
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    tweens
        .To([&] { return position; }, [&](glm::vec3 v) { position = v; }, glm::vec3(2, 4, 6), 1.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return color; }, [&](Color c) { color = c; }, Color{0, 0, 0, 0.95f}, 1.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, quarterTurn, 1.0f)
        .SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(position.y, 2.0f);
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    EXPECT_FLOAT_EQ(color.a, 0.975f);
    const glm::quat eighthTurn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negation stand for the same rotation, so the sign of the dot product is
    // dropped. A magnitude of 1 means equal rotations.
    EXPECT_NEAR(std::abs(glm::dot(rotation, eighthTurn)), 1.0f, 1e-5f);
    Frames(2);
    // From here on the comparisons are exact, since a finished tween must land on the end value
    // for every kind of value.
    EXPECT_EQ(position, glm::vec3(2, 4, 6));
    EXPECT_EQ(color, (Color{0, 0, 0, 0.95f}));
    EXPECT_EQ(rotation, quarterTurn);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3.0f;
    // The 2 is added to the start of 3 instead of being the end itself, so the tween ends at 5.
    TweenValue(2.0f, 1.0f).SetRelative();
    Frames(4);
    EXPECT_EQ(value, 5.0f);
}

// --- kill, pause, handles ----------------------------------------------------------------------

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndRunsNoCallback) {
    const Tween tween = TweenValue(10.0f, 1.0f).OnComplete(Record("complete"));
    Frame();
    tween.Kill();
    // Two seconds, well past the tween's 1 s, so a tween that had survived the kill would have
    // moved the value and logged its completion.
    Frames(8);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsOnCompleteOnce) {
    const Tween tween =
        TweenValue(10.0f, 1.0f).SetLoops(3, LoopType::Yoyo).OnComplete(Record("complete"));
    Frame();
    // Jumps over all remaining cycles, not just the current one. Three Yoyo cycles end at the far
    // side, hence 10 and not 0.
    tween.Kill(true);
    Frames(4);
    // The handle is stale by now, so this must not run OnComplete a second time.
    tween.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

TEST_F(TweenTest, KillWithCompleteBeforeTheDelayEndsStillReadsTheStart) {
    value = 5.0f;
    const Tween tween = TweenValue(1.0f, 1.0f).SetLoops(2, LoopType::Yoyo).SetDelay(2.0f);
    // No frame has run, so the start has not been read yet. Completion has to read it first, or
    // the even Yoyo would have no 5 to return to.
    tween.Kill(true);
    EXPECT_EQ(value, 5.0f);  // an even Yoyo ends where it started
}

// An endless tween has no last cycle to jump to. After 1.25 s it is in its second cycle, which
// runs from 10 to 20, so it ends at 20.
TEST_F(TweenTest, KillWithCompleteOfAnEndlessTweenEndsItsCurrentCycle) {
    const Tween tween = TweenValue(10.0f, 1.0f).SetLoops(INFINITE_LOOPS, LoopType::Incremental);
    Frames(5);
    tween.Kill(true);
    EXPECT_EQ(value, 20.0f);
}

TEST_F(TweenTest, ATweenMayKillItselfFromItsOwnCallbacks) {
    // Declared before the assignment because the callback captures it by reference and needs the
    // finished handle when it runs.
    Tween tween;
    tween = TweenValue(10.0f, 1.0f).OnUpdate([&] {
        log.push_back("update");
        // Completing runs OnUpdate once more, which gets here again from inside the first call.
        // That inner kill must do nothing, or the two would recurse without end.
        tween.Kill(true);
    });
    Frames(3);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(log.size(), 2u);  // the frame's own update, then the one of the completion
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    const Tween tween = TweenValue(10.0f, 1.0f);
    Frame();
    tween.Pause();
    // One second of frames, enough to finish the tween if the pause did not hold its time.
    Frames(4);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // A paused tween stays active and keeps its place; IsPlaying is what tells the two states
    // apart.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    Frame();
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_TRUE(tween.IsPlaying());
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    const Tween first = TweenValue(1.0f, 0.25f);
    Frame();
    ASSERT_FALSE(first.IsActive());
    float other = 0.0f;
    const Tween second = tweens.To([&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f)
                             .SetEase(Ease::Linear);
    // Asserted because the rest proves something only if both handles name the same slot; then
    // something other than the slot number must tell them apart.
    ASSERT_EQ(second.Id().slot, first.Id().slot);  // the record was recycled
    first.Kill(true);
    first.Pause();
    first.SetLoops(5);
    Frame();
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FLOAT_EQ(other, 2.5f);
    // A stale handle reports 0 although its own tween did finish a cycle; it must not report the
    // new tween's state either.
    EXPECT_EQ(first.CompletedLoops(), 0);
}

TEST_F(TweenTest, ADefaultHandleIsInert) {
    const Tween none;
    none.Kill(true);
    none.Play();
    // Setters on an empty handle still return a handle, so a chain of calls goes through without
    // effect.
    EXPECT_FALSE(none.SetDelay(1.0f).IsActive());
    EXPECT_FALSE(none.IsPlaying());
}

TEST_F(TweenTest, ActiveCountFollowsStartsAndEnds) {
    TweenValue(1.0f, 0.25f);
    TweenValue(1.0f, 1.0f);
    // A delayed call counts as a tween: it adds to ActiveCount and KillAll ends it as well.
    tweens.DelayedCall(0.5f, [] {});
    EXPECT_EQ(tweens.ActiveCount(), 3);
    Frame();
    EXPECT_EQ(tweens.ActiveCount(), 2);
    EXPECT_EQ(tweens.KillAll(), 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// --- targets -----------------------------------------------------------------------------------

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    DisposableTarget a;
    DisposableTarget b;
    float other = 0.0f;
    TweenValue(10.0f, 1.0f).SetTarget(a).OnComplete(Record("a complete"));
    tweens.DelayedCall(0.5f, Record("a call")).SetTarget(a);
    tweens.To([&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTarget(b);
    Frame();
    EXPECT_TRUE(tweens.IsTweening(a));
    // Two, because the delayed call was bound to the same target as the value tween. The return
    // value counts what was killed.
    EXPECT_EQ(tweens.Kill(a), 2);
    EXPECT_FALSE(tweens.IsTweening(a));
    Frames(4);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // Five frames in all, 1.25 s, so the tween of the other target has run to its end undisturbed.
    EXPECT_EQ(other, 10.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, KillByTargetWithCompleteFinishesThem) {
    DisposableTarget a;
    TweenValue(10.0f, 1.0f).SetTarget(a).OnComplete(Record("complete"));
    Frame();
    // The second argument asks for completion, as with a handle's Kill(true), and applies to the
    // tweens of this target.
    EXPECT_EQ(tweens.Kill(a, true), 1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

TEST_F(TweenTest, PauseAndPlayByTarget) {
    DisposableTarget a;
    TweenValue(10.0f, 1.0f).SetTarget(a);
    EXPECT_EQ(tweens.Pause(a), 1);
    Frames(2);
    // Paused before its first frame, the tween must not count the half second that passes. After
    // Play the first frame gives 2.5, not 7.5.
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(tweens.Play(a), 1);
    Frame();
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutTouchingIt) {
    auto target = std::make_unique<DisposableTarget>();
    const Ref<Object> ref(*target);
    const Tween tween = tweens
                            .To([&] { return value; },
                                [&](float v) {
                                    // Only reached while the target lives.
                                    ASSERT_TRUE(ref.IsAlive());
                                    // Skipped when the assertion above fails, since ASSERT_TRUE
                                    // returns from the lambda; such macros need a function
                                    // returning void.
                                    value = v;
                                },
                                10.0f, 1.0f)
                            .SetEase(Ease::Linear)
                            .SetTarget(ref)
                            .OnUpdate(Record("update"))
                            .OnComplete(Record("complete"));
    Frame();
    // Ends the object's engine life while its memory stays valid until the reset below, so the
    // test itself never touches freed storage.
    target->Destroy();
    Frames(4);
    tween.Kill(true);
    target.reset();
    EXPECT_FALSE(tween.IsActive());
    // Only the one frame before the destruction left a trace. Neither the later frames nor
    // Kill(true) ran an update or a completion.
    EXPECT_EQ(log, std::vector<std::string>{"update"});
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTest, KillWithCompleteOfATweenWhoseTargetIsGoneRunsNothing) {
    DisposableTarget target;
    const Tween tween = TweenValue(10.0f, 1.0f).SetTarget(target).OnComplete(Record("complete"));
    target.Destroy();
    // No frame passes between the destruction and this call, so the kill has to check the target
    // itself and cannot rely on an earlier Advance having dropped the tween.
    tween.Kill(true);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(log.empty());
}

// --- time --------------------------------------------------------------------------------------

TEST_F(TweenTest, RealTimeCallsRunAtTimeScaleZeroAndGameTimeOnesWait) {
    // The third argument selects real time; the call below leaves it out and runs on game time.
    tweens.DelayedCall(1.7f, Record("real"), true);
    tweens.DelayedCall(1.7f, Record("game"));
    const Tween realTween = TweenValue(10.0f, 1.0f).SetRealTime();
    // 2.5 s of real time and none of game time: past 1.7 s and past the 1 s tween on one clock,
    // nothing on the other.
    for (int i = 0; i < 10; ++i) tweens.Advance(0.0f, 0.25f);  // game time stopped
    EXPECT_EQ(log, std::vector<std::string>{"real"});
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(realTween.IsActive());
    // Seven frames make 1.75 s, the first multiple of 0.25 beyond 1.7. The real-time call has
    // already run and must not appear again.
    for (int i = 0; i < 7; ++i) tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TweenTest, GameTimeTweensAdvanceByTheScaledDelta) {
    TweenValue(10.0f, 1.0f);
    // Game time comes first, real time second. The tween uses the first: 10 * 0.125 = 1.25.
    tweens.Advance(0.125f, 0.25f);  // time scale 0.5
    EXPECT_FLOAT_EQ(value, 1.25f);
}

TEST_F(TweenTest, KillingADelayedCallCancelsIt) {
    const Tween call = tweens.DelayedCall(0.5f, Record("call"));
    Frame();
    // Halfway through the wait, so the call has been counting down but has not run yet.
    call.Kill();
    Frames(4);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
