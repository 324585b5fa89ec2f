// Plain tweens (playing, inside their cycle, no per-frame callback) are stepped in runs from the
// system's columns: the same values as the step of a tween with callbacks, creation order kept
// across runs, and setters that change other tweens of their run seen at once.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "TweenTestSupport.h"
#include "engine/tween/ActiveTweens.h"

namespace engine {
namespace {

using engine::testing::DisposableTarget;
using engine::testing::TweenTest;

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// --- same values as the general step ---------------------------------------------------------

struct CurveCase {
    Ease ease;
    LoopType loops;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << EnumName(c.ease) << (c.loops == LoopType::Yoyo ? " yoyo" : "");
}

class EveryCurveStepsAlike : public TweenTest, public ::testing::WithParamInterface<CurveCase> {};

// A tween with an update callback never leaves the general step; one without one runs from the
// columns. Frame lengths that do not divide the cycle put values right before its end, where
// the curve rounds to 1; both must write the same float every frame, back legs included.
TEST_P(EveryCurveStepsAlike, AsATweenWithAnUpdateCallback) {
    const CurveCase& c = GetParam();
    float plain = 0.3f;
    float general = 0.3f;
    glm::vec3 plainVector{0.3f, -2.0f, 7.0f};
    glm::vec3 generalVector = plainVector;
    auto make = [&](float& v) {
        return tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.7f, 0.7f);
    };
    auto makeVector = [&](glm::vec3& v) {
        return tweens.To([&v] { return v; }, [&v](glm::vec3 x) { v = x; },
                         glm::vec3(1.7f, 5.0f, -3.0f), 0.7f);
    };
    make(plain).SetEase(c.ease).SetLoops(4, c.loops);
    make(general).SetEase(c.ease).SetLoops(4, c.loops).OnUpdate([] {});
    makeVector(plainVector).SetEase(c.ease).SetLoops(4, c.loops);
    makeVector(generalVector).SetEase(c.ease).SetLoops(4, c.loops).OnUpdate([] {});
    for (int frame = 0; frame < 200; ++frame) {
        Frame(0.0173f);
        ASSERT_TRUE(SameBits(plain, general)) << "frame " << frame;
        for (int axis = 0; axis < 3; ++axis)
            ASSERT_TRUE(SameBits(plainVector[axis], generalVector[axis])) << "frame " << frame;
    }
    EXPECT_EQ(plain, c.loops == LoopType::Yoyo ? 0.3f : 1.7f);  // ended on an even cycle
}

std::vector<CurveCase> FixedCurves() {
    std::vector<CurveCase> cases;
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        if (ease >= Ease::InElastic && ease <= Ease::InOutBack) continue;  // shape parameters
        cases.push_back({ease, LoopType::Restart});
        cases.push_back({ease, LoopType::Yoyo});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryCurveStepsAlike, ::testing::ValuesIn(FixedCurves()));

// A run longer than the chunks it is stepped in, whose tweens end their cycles at different
// frames: a cycle that ends in a later chunk stops the run there, and the tweens after it (already
// stepped by the first pass) go back and take the step once, from the general step or the next
// run. Each plain tween must write what its general twin writes, every frame.
TEST_P(EveryCurveStepsAlike, InARunOfSeveralChunks) {
    const CurveCase& c = GetParam();
    constexpr std::size_t COUNT = 2 * tween_detail::ActiveTweens::CHUNK + 37;
    std::vector<float> plain(COUNT, 0.3f);
    std::vector<float> general(COUNT, 0.3f);
    auto make = [&](float& v, std::size_t k) {
        return tweens
            .To([&v] { return v; }, [&v](float x) { v = x; }, 1.7f,
                0.5f + 0.0007f * static_cast<float>(k))
            .SetEase(c.ease)
            .SetLoops(3, c.loops);
    };
    // All the plain tweens first, so that they make one run.
    for (std::size_t k = 0; k < COUNT; ++k) make(plain[k], k);
    for (std::size_t k = 0; k < COUNT; ++k) make(general[k], k).OnUpdate([] {});
    for (int frame = 0; frame < 150; ++frame) {
        Frame(0.0173f);
        for (std::size_t k = 0; k < COUNT; ++k)
            ASSERT_TRUE(SameBits(plain[k], general[k])) << "frame " << frame << ", tween " << k;
    }
}

// Runs of every short length and just past it, kept apart by tweens of another width, their
// cycles ending at different frames (some in the middle of a run): short runs are stepped a tween
// at a time, longer ones in columns, and each plain tween must write what its general twin writes.
TEST_P(EveryCurveStepsAlike, InShortRunsBetweenOtherKinds) {
    const CurveCase& c = GetParam();
    constexpr std::size_t LONGEST = tween_detail::ActiveTweens::SHORT_RUN + 2;
    std::vector<float> plain;
    std::vector<float> general;
    std::vector<glm::vec3> plainBreaks;
    std::vector<glm::vec3> generalBreaks;
    const std::size_t count = LONGEST * (LONGEST + 1) / 2;
    plain.resize(count, 0.3f);
    general.resize(count, 0.3f);
    plainBreaks.resize(LONGEST, glm::vec3(0.3f));
    generalBreaks.resize(LONGEST, glm::vec3(0.3f));
    auto make = [&](float& v, std::size_t k) {
        return tweens
            .To([&v] { return v; }, [&v](float x) { v = x; }, 1.7f,
                0.4f + 0.031f * static_cast<float>(k))
            .SetEase(c.ease)
            .SetLoops(3, c.loops);
    };
    auto makeBreak = [&](glm::vec3& v) {
        return tweens.To([&v] { return v; }, [&v](glm::vec3 x) { v = x; }, glm::vec3(-1.0f), 0.6f)
            .SetEase(c.ease)
            .SetLoops(3, c.loops);
    };
    for (int twin = 0; twin < 2; ++twin) {
        std::vector<float>& values = twin == 0 ? plain : general;
        std::vector<glm::vec3>& breaks = twin == 0 ? plainBreaks : generalBreaks;
        std::size_t k = 0;
        for (std::size_t length = 1; length <= LONGEST; ++length) {
            for (std::size_t n = 0; n < length; ++n, ++k) {
                Tween made = make(values[k], k);
                if (twin == 1) made.OnUpdate([] {});
            }
            Tween made = makeBreak(breaks[length - 1]);
            if (twin == 1) made.OnUpdate([] {});
        }
    }
    for (int frame = 0; frame < 150; ++frame) {
        Frame(0.0173f);
        for (std::size_t k = 0; k < count; ++k)
            ASSERT_TRUE(SameBits(plain[k], general[k])) << "frame " << frame << ", tween " << k;
        for (std::size_t b = 0; b < LONGEST; ++b)
            for (int axis = 0; axis < 3; ++axis)
                ASSERT_TRUE(SameBits(plainBreaks[b][axis], generalBreaks[b][axis]))
                    << "frame " << frame << ", break " << b;
    }
}

// --- order and changes made by setters ---------------------------------------------------------

class PlainStepTest : public TweenTest {
protected:
    /// A linear 0 -> 10 tween of `v` over 1 s whose setter also runs `once`, when set, and
    /// clears it.
    Tween Tracked(float& v, std::function<void()>* once = nullptr, Ease ease = Ease::Linear) {
        return tweens
            .To([&v] { return v; },
                [&v, once](float x) {
                    v = x;
                    if (once && *once) std::exchange(*once, nullptr)();
                },
                10.0f, 1.0f)
            .SetEase(ease);
    }
};

TEST_F(PlainStepTest, TweensOfOneValueWithDifferentCurvesMoveInCreationOrder) {
    // Runs split by curve; the last one made still writes last, as in the general step.
    std::vector<std::string> order;
    float shared = 0.0f;
    auto make = [&](const char* name, Ease ease, float end) {
        tweens
            .To([&] { return shared; },
                [&, name](float x) {
                    shared = x;
                    order.push_back(name);
                },
                end, 1.0f)
            .SetEase(ease);
    };
    make("a", Ease::Linear, 4.0f);
    make("b", Ease::OutQuad, 8.0f);
    make("c", Ease::Linear, 2.0f);
    Frame();  // the start (general step)
    order.clear();
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    // c's value at 0.5, from where b had left the value when c started: 4.0625 -> 2.
    EXPECT_FLOAT_EQ(shared, 3.03125f);
}

TEST_F(PlainStepTest, ASetterThatKillsOrPausesALaterTweenOfItsRunStopsItAtOnce) {
    float first = 0.0f;
    float killed = 0.0f;
    float paused = 0.0f;
    std::function<void()> action;
    Tracked(first, &action);
    const Tween toKill = Tracked(killed);
    const Tween toPause = Tracked(paused);
    Frame();
    action = [&] {
        toKill.Kill();
        toPause.Pause();
    };
    Frame();
    EXPECT_FLOAT_EQ(first, 5.0f);
    EXPECT_FLOAT_EQ(killed, 2.5f) << "killed before its turn: it does not move";
    EXPECT_FLOAT_EQ(paused, 2.5f);
    toPause.Play();
    Frame();
    EXPECT_FLOAT_EQ(paused, 5.0f) << "resumes from where it was paused";
    EXPECT_FLOAT_EQ(killed, 2.5f);
}

TEST_F(PlainStepTest, InARunOfTwoASetterThatPausesTheOtherTweenStopsItAtOnce) {
    // Two tweens of a kind between others: stepped one at a time, not in columns.
    float before = 0.0f;
    float first = 0.0f;
    float paused = 0.0f;
    float after = 0.0f;
    std::function<void()> action;
    Tracked(before, nullptr, Ease::OutQuad);
    Tracked(first, &action);
    const Tween toPause = Tracked(paused);
    Tracked(after, nullptr, Ease::OutQuad);
    Frame();
    action = [&] { toPause.Pause(); };
    Frame();
    EXPECT_FLOAT_EQ(first, 5.0f);
    EXPECT_FLOAT_EQ(paused, 2.5f);
    EXPECT_FLOAT_EQ(after, 7.5f) << "the tweens after the run move on";
    toPause.Play();
    Frame();
    EXPECT_FLOAT_EQ(paused, 5.0f) << "resumes from where it was paused";
    EXPECT_FLOAT_EQ(first, 7.5f);
}

TEST_F(PlainStepTest, ASetterPausingTweensOfOtherChunksOfItsRunPausesThemWhereTheyAre) {
    // One run of three chunks. The setter of `actor`, in the second, pauses a tween of the first
    // (written already: it keeps this frame's step), one after it in its own chunk (stepped by
    // the first pass but not written: it does not move) and one of the third (not stepped yet).
    constexpr std::size_t CHUNK = tween_detail::ActiveTweens::CHUNK;
    const std::size_t actor = CHUNK + 5;
    const std::vector<std::size_t> paused{3, CHUNK + 9, 2 * CHUNK + 3};
    std::vector<float> values(2 * CHUNK + 10, 0.0f);
    std::vector<Tween> made;
    std::function<void()> action;
    for (std::size_t k = 0; k < values.size(); ++k)
        made.push_back(Tracked(values[k], k == actor ? &action : nullptr));
    Frame();
    action = [&] {
        for (const std::size_t k : paused) made[k].Pause();
    };
    Frame();
    EXPECT_FLOAT_EQ(values[paused[0]], 5.0f);
    EXPECT_FLOAT_EQ(values[paused[1]], 2.5f);
    EXPECT_FLOAT_EQ(values[paused[2]], 2.5f);
    EXPECT_FLOAT_EQ(values[actor + 1], 5.0f) << "the rest of the run moves on";
    EXPECT_FLOAT_EQ(values.back(), 5.0f);
    for (const std::size_t k : paused) made[k].Play();
    Frame();
    EXPECT_FLOAT_EQ(values[paused[0]], 7.5f) << "resumes from where it was paused";
    EXPECT_FLOAT_EQ(values[paused[1]], 5.0f);
    EXPECT_FLOAT_EQ(values[paused[2]], 5.0f);
    EXPECT_FLOAT_EQ(values[actor], 7.5f);
}

TEST_F(PlainStepTest, ASetterThatPausesItsOwnTweenKeepsTheStepItWasGiven) {
    float v = 0.0f;
    std::function<void()> action;
    Tween self = Tracked(v, &action);
    Frame();
    action = [&] { self.Pause(); };
    Frame();
    EXPECT_FLOAT_EQ(v, 5.0f);
    self.Play();
    Frame();
    EXPECT_FLOAT_EQ(v, 7.5f);
}

TEST_F(PlainStepTest, ASetterThatChangesALaterTweensCurveMovesItOnTheNewOne) {
    float first = 0.0f;
    float later = 0.0f;
    std::function<void()> action;
    Tracked(first, &action);
    const Tween changed = Tracked(later);
    Frame();
    action = [&] { changed.SetEase(Ease::InQuad); };
    Frame();
    EXPECT_FLOAT_EQ(later, 2.5f);  // InQuad at 0.5
}

TEST_F(PlainStepTest, ATargetDestroyedByAnEarlierSetterIsNeverTouched) {
    auto target = std::make_unique<DisposableTarget>();
    const Ref<Object> ref(*target);
    float first = 0.0f;
    float guarded = 0.0f;
    std::function<void()> action;
    Tracked(first, &action).SetTarget(ref);
    const Tween later = Tracked(guarded).SetTarget(ref);  // the same run: the same kind
    Frame();
    action = [&] { target->Destroy(); };
    Frame();
    EXPECT_FLOAT_EQ(guarded, 2.5f) << "its setter did not run";
    EXPECT_FALSE(later.IsActive());
    target.reset();
}

TEST_F(PlainStepTest, TweensMadeAndSequencedInsideAPassJoinTheListAfterIt) {
    float v = 0.0f;
    float made = 0.0f;
    std::function<void()> action;
    Tracked(v, &action);
    Frame();
    Sequence sequence;
    action = [&] {
        sequence = tweens.CreateSequence().Append(
            tweens.To([&] { return made; }, [&](float x) { made = x; }, 4.0f, 1.0f)
                .SetEase(Ease::Linear));
        // Queries inside the pass see what it made.
        EXPECT_EQ(tweens.ActiveCount(), 2);
    };
    Frame();
    EXPECT_EQ(made, 0.0f) << "made during the pass: first moves in the next frame";
    Frame();
    EXPECT_FLOAT_EQ(made, 1.0f);
    EXPECT_TRUE(sequence.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 2);
}

}  // namespace
}  // namespace engine
