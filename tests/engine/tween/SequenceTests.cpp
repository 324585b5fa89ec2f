// Sequences: placement, callback order, lazily read start values, loops, kill, targets.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

namespace engine {
namespace {

using engine::testing::DisposableTarget;
using engine::testing::TweenTest;

// Adds a second animated value, so that tweens in one sequence can be told apart by what they
// change.
class SequenceTest : public TweenTest {
protected:
    Tween TweenOther(float end, float duration) {
        return tweens.To([this] { return other; }, [this](float v) { other = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    float other = 0.0f;
};

// The timeline is a from 0 to 0.5, b from 0.5 to 1 and the pause up to 1.5. Join lines up with the
// item added last, here the callback at 0.5, not with tween a. The callback at 0.25 is added late
// but still runs first, since time decides the order.
TEST_F(SequenceTest, TweensCallbacksAndIntervalsRunInTimelineOrder) {
    const Sequence sequence = tweens.CreateSequence()
                                  .Append(TweenValue(1.0f, 0.5f).OnComplete(Record("a done")))
                                  .AppendCallback(Record("after a"))
                                  .Join(TweenOther(1.0f, 0.5f).OnStart(Record("b start")))
                                  .AppendInterval(0.5f)
                                  .AppendCallback(Record("end"))
                                  .InsertCallback(0.25f, Record("quarter"))
                                  .OnComplete(Record("complete"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    Frame();
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"quarter"});
    Frame();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(other, 0.5f);
    Frames(3);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"quarter", "a done", "after a", "b start", "end",
                                             "complete"}));
    EXPECT_FALSE(sequence.IsActive());
}

// The whole sequence lasts 0.5 s and is crossed by one 2 s frame.
TEST_F(SequenceTest, ALongFrameRunsEveryStepItCrossesInOrder) {
    tweens.CreateSequence()
        .Append(TweenValue(5.0f, 0.25f))
        .AppendCallback(Record("one"))
        .Append(TweenValue(10.0f, 0.25f).OnStart([this] {
            // Reading 5 here proves that the first tween was brought to its end before the second
            // one started, even within a single frame.
            log.push_back("two starts at " + std::to_string(static_cast<int>(value)));
        }))
        .AppendCallback(Record("three"));
    Frame(2.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two starts at 5", "three"}));
}

// Both tweens are created while the value is 0. At 0.75 s the second is halfway from 5 to 10,
// giving 7.5; a start value read at creation would give 5.
TEST_F(SequenceTest, EachTweenStartsFromTheValueLeftByTheOneBefore) {
    tweens.CreateSequence().Append(TweenValue(5.0f, 0.5f)).Append(TweenValue(10.0f, 0.5f));
    Frames(3);
    EXPECT_FLOAT_EQ(value, 7.5f);
}

// The tween begins to move at 0.5 + 0.25 = 0.75 s and ends at 1.25 s. Three frames reach exactly
// its start, so the value is still untouched.
TEST_F(SequenceTest, InsertPlacesAtAnAbsoluteTimeAndADelayWidensTheSpan) {
    const Sequence sequence =
        tweens.CreateSequence().Insert(0.5f, TweenValue(1.0f, 0.5f).SetDelay(0.25f));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.25f);
    Frames(3);
    EXPECT_EQ(value, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(value, 0.5f);
}

// In the second cycle the first tween runs from 0 to 5 again and is halfway at 2.5. Had it read
// its start anew, it would go from 10 to 5 and show 7.5.
TEST_F(SequenceTest, RestartLoopsRewindAndRunCallbacksAtTheStartEveryCycle) {
    const Sequence sequence = tweens.CreateSequence()
                                  .InsertCallback(0.0f, Record("cycle"))
                                  .Append(TweenValue(5.0f, 0.5f))
                                  .Append(TweenValue(10.0f, 0.5f))
                                  .SetLoops(2)
                                  .OnStepComplete(Record("step"));
    Frames(5);  // 1.25 s: a quarter into the second cycle, from the first tween's start
    EXPECT_FLOAT_EQ(value, 2.5f);
    Frames(3);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cycle", "step", "cycle", "step"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, EndlessSequencesKeepCycling) {
    const Sequence breathing = tweens.CreateSequence()
                                   .Append(TweenValue(1.15f, 0.5f))
                                   .Append(TweenValue(0.9f, 0.5f))
                                   .SetLoops(INFINITE_LOOPS);
    // Set after the sequence is built but before its first frame, which is early enough for the
    // first tween to start from it.
    value = 1.0f;
    Frames(21);
    EXPECT_TRUE(breathing.IsActive());
    // 21 frames are 5.25 s of a one-second cycle, so five loops are complete and the sixth is
    // under way.
    EXPECT_EQ(breathing.CompletedLoops(), 5);
}

// After 1.25 s the playhead is on its way back at 0.75, where the second tween is halfway between
// 5 and 10. The callback at 0.5 is crossed once in each direction, so it is logged twice.
TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    tweens.CreateSequence()
        .Append(TweenValue(5.0f, 0.5f))
        .AppendCallback(Record("middle"))
        .Append(TweenValue(10.0f, 0.5f))
        .SetLoops(2, LoopType::Yoyo);
    Frames(5);  // back at 0.75 on the timeline
    EXPECT_FLOAT_EQ(value, 7.5f);
    Frames(3);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "middle"}));
}

// A callback at time 0 waits for the delay as well, and runs in the frame that reaches 0.5 s.
TEST_F(SequenceTest, DelayHoldsTheWholeTimeline) {
    tweens.CreateSequence().AppendCallback(Record("first")).SetDelay(0.5f);
    Frame();
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

// The value stays where the first frame left it, a quarter of the way to 10, and the completion
// callback is not run.
TEST_F(SequenceTest, KillStopsEverythingInside) {
    const Sequence sequence = tweens.CreateSequence()
                                  .Append(TweenValue(10.0f, 1.0f))
                                  .AppendCallback(Record("after"))
                                  .OnComplete(Record("complete"));
    Frame();
    sequence.Kill();
    Frames(8);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_TRUE(log.empty());
}

// Both tweens jump to their ends, including the one that had not started. Of the callbacks, only
// the sequence's own completion is run.
TEST_F(SequenceTest, KillWithCompletePlaysToTheEndWithoutInnerCallbacks) {
    const Sequence sequence = tweens.CreateSequence()
                                  .Append(TweenValue(10.0f, 1.0f))
                                  .AppendCallback(Record("inner"))
                                  .Append(TweenOther(3.0f, 1.0f))
                                  .OnComplete(Record("complete"));
    Frame();
    sequence.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(other, 3.0f);
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

// Once appended, the inner handle can no longer stop or pause its tween, so the first frame still
// moves it to 2.5. The handle does reflect the state of the sequence: paused with it and inactive
// once it is killed.
TEST_F(SequenceTest, ATweenInsideASequenceIsControlledByTheSequenceOnly) {
    const Tween inner = TweenValue(10.0f, 1.0f);
    const Sequence sequence = tweens.CreateSequence().Append(inner);
    inner.Kill();
    inner.Pause();
    Frame();
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_TRUE(inner.IsActive());
    sequence.Pause();
    EXPECT_FALSE(inner.IsPlaying());
    sequence.Kill();
    EXPECT_FALSE(inner.IsActive());
}

// The count of 0 shows that a tween inside a sequence is skipped when its target's tweens are
// killed; removing it would leave a hole in the timeline.
TEST_F(SequenceTest, KillingATargetLeavesTweensInsideSequencesToTheirSequence) {
    DisposableTarget label;
    const Sequence breathing =
        tweens.CreateSequence().Append(TweenValue(10.0f, 1.0f).SetTarget(label)).SetLoops(-1);
    EXPECT_EQ(tweens.Kill(label), 0);
    Frame();
    EXPECT_TRUE(breathing.IsActive());
    EXPECT_FLOAT_EQ(value, 2.5f);
}

// The target goes away halfway through the tween. The whole sequence ends with it, so neither the
// step callback nor the completion runs.
TEST_F(SequenceTest, ASequenceStopsSilentlyWhenATweenInsideLosesItsTarget) {
    auto body = std::make_unique<DisposableTarget>();
    const Sequence loop = tweens.CreateSequence()
                              .Append(TweenValue(10.0f, 0.5f).SetTarget(*body))
                              .AppendCallback(Record("step"))
                              .OnComplete(Record("complete"));
    Frame();
    body->Destroy();
    Frames(4);
    // The object is freed only after the frames have run, so it is the Destroy call that ends the
    // sequence.
    body.reset();
    EXPECT_FALSE(loop.IsActive());
    EXPECT_TRUE(log.empty());
}

// Here the target belongs to the sequence itself, so killing by target finds it and counts it as
// one.
TEST_F(SequenceTest, ASequenceTargetWorksLikeATweenTarget) {
    DisposableTarget label;
    tweens.CreateSequence().Append(TweenValue(10.0f, 1.0f)).SetTarget(label);
    EXPECT_EQ(tweens.Kill(label), 1);
    Frame();
    EXPECT_EQ(value, 0.0f);
}

TEST_F(SequenceTest, ACallbackMayStartTheNextStepOfASelfRepeatingLoop) {
    // The shape of a growth loop: a step tween, a check, a wait, then a fresh sequence.
    int steps = 0;
    // The function is named because the inner callback calls it again through a reference; it must
    // outlive every sequence it starts. Each round lasts 0.5 s and adds 1. The fourth call only
    // hits the limit, which is why four steps are counted but the value is 3.
    std::function<void()> step = [&] {
        if (++steps > 3) return;
        tweens.CreateSequence()
            .Append(TweenValue(value + 1.0f, 0.25f))
            .AppendInterval(0.25f)
            .AppendCallback([&] { step(); });
    };
    step();
    Frames(12);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(steps, 4);
    // Finished sequences must be released; otherwise a loop like this would pile them up.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// With no duration there is nothing to wait for, so one frame must both finish the sequence and
// run its completion callback.
TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstFrame) {
    tweens.CreateSequence().OnComplete(Record("complete"));
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

}  // namespace
}  // namespace engine
