// The tween system inside a running engine: the animation phase, time scale, transform helpers
// and scene objects destroyed while they are being tweened.
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Eight frames make exactly one second, so durations such as 0.25 and 0.5 end precisely on a frame
// and many results can be compared without tolerance.
constexpr float FRAME = 0.125f;  // below the engine's largest delta, exact in binary

/// Starts a linear move on its first update, so the tween is born before the animation phase.
class MoverOnFirstUpdate : public Component {
public:
    // Starts outside the 0 to 1 range of the move, so a value that was never recorded cannot be
    // mistaken for a position.
    float seen = -1.0f;

protected:
    // The first call starts the tween and records nothing; later calls record the position as it
    // stands before that frame's animation phase.
    void OnUpdate() override {
        if (_started) {
            seen = GetTransform().LocalPosition().x;
            return;
        }
        _started = true;
        DoLocalMoveX(GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    }

private:
    bool _started = false;
};

class EngineTweens : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(FRAME);
    }

    Engine engine;
    // Must stay declared after the engine, because members are initialised in order and this
    // reference is obtained from it.
    TweenSystem& tweens = TweenSystem::Of(engine);
};

TEST_F(EngineTweens, OfInstallsOneSystemPerEngine) {
    EXPECT_EQ(&TweenSystem::Of(engine), &tweens);
    EXPECT_EQ(engine.GetSystem<TweenSystem>(), &tweens);
    EXPECT_EQ(&Tweens::Of(engine), &tweens);
}

// The first tick runs the update, which starts the tween, and then the animation phase, which
// moves it by 0.125. Were the phases swapped, the object would still be at 0 after that tick.
TEST_F(EngineTweens, ATweenStartedInUpdateMovesInTheSameFramesAnimationPhase) {
    SceneObject& object = engine.CreateObject("Mover");
    MoverOnFirstUpdate* mover = object.AddComponent<MoverOnFirstUpdate>();
    engine.Tick(FRAME);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().x, 0.125f);
    engine.Tick(FRAME);
    // Update sees the value of the previous frame's animation phase.
    EXPECT_FLOAT_EQ(mover->seen, 0.125f);
}

// The trailing true makes a delayed call count real time. Sixteen frames are 2 s, past the 1.7 s
// delay, while game time stands still and the half-second move neither advances nor ends. After
// the scale is restored, fourteen frames give 1.75 s of game time, just enough for the second
// call.
TEST_F(EngineTweens, RealTimeDelayedCallsRunWhileTheTimeScaleIsZero) {
    std::vector<std::string> log;
    DelayedCall(
        engine, 1.7f, [&] { log.push_back("real"); }, true);
    DelayedCall(engine, 1.7f, [&] { log.push_back("game"); });
    SceneObject& object = engine.CreateObject("Blackout");
    const Tween fade = DoLocalMoveY(object.GetTransform(), 1.0f, 0.5f);
    engine.SetTimeScale(0.0f);
    Frames(16);
    EXPECT_EQ(log, std::vector<std::string>{"real"});
    EXPECT_EQ(object.GetTransform().LocalPosition().y, 0.0f);
    EXPECT_TRUE(fade.IsActive());
    engine.SetTimeScale(1.0f);
    Frames(14);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

// The move target is a world position: with the parent at x = 10, reaching 12 means a local x of
// 2. The scale goes from 1 to 0.6 in two frames, so it is 0.8 after the first.
TEST_F(EngineTweens, MoveAndScaleHelpersReachTheirEndsExactly) {
    SceneObject& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    SceneObject& child = engine.CreateObject("Child", &parent.GetTransform());
    Transform& t = child.GetTransform();
    DoMove(t, {12.0f, 1.0f, 0.0f}, 0.5f);
    DoScale(t, 0.6f, 0.25f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 0.8f);
    Frames(3);
    EXPECT_EQ(t.Position(), glm::vec3(12.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.0f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(0.6f));
}

// One frame takes the scale from 0.7 to 0.84 and the next brings it back. The final comparison is
// exact, so the return trip must not leave any rounding error.
TEST_F(EngineTweens, AYoyoPulseReturnsToTheScaleItStartedFrom) {
    SceneObject& body = engine.CreateObject("Body");
    body.GetTransform().SetLocalScale(glm::vec3(0.7f));
    DoScale(body.GetTransform(), 0.7f * 1.2f, 0.125f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    Frames(1);
    EXPECT_FLOAT_EQ(body.GetTransform().LocalScale().x, 0.84f);
    Frames(1);
    EXPECT_EQ(body.GetTransform().LocalScale(), glm::vec3(0.7f));
}

// Each incremental loop continues from where the last one ended. Ten quarters make 2.5 s, which
// crosses two loop boundaries, where a restart would jump back to the starting angle.
TEST_F(EngineTweens, AnIncrementalSpinKeepsTurningHalfARevolutionPerSecond) {
    SceneObject& diamond = engine.CreateObject("Diamond");
    Transform& t = diamond.GetTransform();
    DoRotate(t, {0.0f, 180.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(INFINITE_LOOPS, LoopType::Incremental);
    for (int quarter = 1; quarter <= 10; ++quarter) {
        Frames(2);  // a quarter of a second
        const glm::quat expected = QuatFromEuler({0.0f, 45.0f * static_cast<float>(quarter), 0.0f});
        // A quaternion and its negative describe the same rotation, so the sign of the dot product
        // is dropped.
        EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), expected)), 1.0f, 1e-5f) << quarter;
    }
}

// From 0 to 270 degrees the short way is 90 degrees backwards. Halfway through, that gives -45
// against 135 for the full turn, which are half a revolution apart and cannot be confused.
TEST_F(EngineTweens, RotationTakesTheShorterWayUnlessToldOtherwise) {
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    DoLocalRotate(a.GetTransform(), {0.0f, 270.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    DoLocalRotate(b.GetTransform(), {0.0f, 270.0f, 0.0f}, 1.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Frames(4);
    const glm::quat shortWay = QuatFromEuler({0.0f, -45.0f, 0.0f});
    const glm::quat longWay = QuatFromEuler({0.0f, 135.0f, 0.0f});
    EXPECT_NEAR(std::abs(glm::dot(a.GetTransform().LocalRotation(), shortWay)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(b.GetTransform().LocalRotation(), longWay)), 1.0f, 1e-5f);
}

// Kill returns how many tweens it stopped. It runs before any tick, so the runner must not have
// moved at all.
TEST_F(EngineTweens, KillingATransformsTweensLeavesOthersRunning) {
    SceneObject& runner = engine.CreateObject("Runner");
    SceneObject& camera = engine.CreateObject("Camera");
    DoLocalMoveX(runner.GetTransform(), 5.0f, 1.0f);
    DoScale(runner.GetTransform(), 2.0f, 1.0f);
    DoLocalMoveX(camera.GetTransform(), 5.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(tweens.Kill(runner.GetTransform()), 2);
    Frames(4);
    EXPECT_EQ(runner.GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(camera.GetTransform().LocalPosition().x, 2.5f);
}

// Destruction is deferred, so both tweens still get one frame, which logs the single update. The
// flight needs two frames and the pop longer still, so neither reaches its callback. The sequence
// ends too, although only the tween inside it is bound to the object.
TEST_F(EngineTweens, DestroyingTheObjectStopsItsTweensAndTheirCallbacks) {
    std::vector<std::string> log;
    SceneObject& diamond = engine.CreateObject("Diamond");
    const Tween flight = DoLocalMove(diamond.GetTransform(), {0.0f, 0.0f, 1.25f}, 0.25f)
                             .OnUpdate([&] { log.push_back("update"); })
                             .OnComplete([&] { log.push_back("complete"); });
    const Sequence pop = tweens.CreateSequence()
                             .Append(DoScale(diamond.GetTransform(), 0.6f, 0.3f))
                             .AppendCallback([&] { log.push_back("pop"); });
    engine.Destroy(diamond);  // released at the end of this frame
    Frames(4);
    EXPECT_FALSE(flight.IsActive());
    EXPECT_FALSE(pop.IsActive());
    EXPECT_EQ(log, std::vector<std::string>{"update"});
}

// The colours are local variables reached through the accessors; the target only ties the tweens
// to the object's lifetime. Delay and duration add up to 0.75 s, or six frames, so both colours
// are final after seven.
TEST_F(EngineTweens, ColourAndFadeHelpersWorkThroughAccessorsAndStopWithTheirTarget) {
    SceneObject& image = engine.CreateObject("Image");
    Color color = Color::White();
    Color plate = Color::White();
    const Ref<Transform> target(image.GetTransform());
    DoColor(
        tweens, target, [&] { return color; }, [&](const Color& c) { color = c; },
        Color{0.0f, 0.0f, 0.0f, 0.95f}, 0.5f)
        .SetDelay(0.25f);
    DoFade(
        tweens, target, [&] { return plate; }, [&](const Color& c) { plate = c; }, 0.0f, 0.25f)
        .SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(plate.a, 0.5f);
    // Fading touches alpha only, so the other channels keep their value.
    EXPECT_EQ(plate.r, 1.0f);
    Frames(6);
    EXPECT_EQ(color, (Color{0.0f, 0.0f, 0.0f, 0.95f}));
    EXPECT_EQ(plate, (Color{1.0f, 1.0f, 1.0f, 0.0f}));

    DoColor(
        tweens, target, [&] { return color; }, [&](const Color& c) { color = c; }, Color::White(),
        1.0f);
    engine.Destroy(image);
    Frames(1);  // the object is released at the end of this frame, after the tween moved
    const Color atRelease = color;
    // Shows that the tween did run in the frame of release, so the unchanged colour below means it
    // was stopped, not that it never began.
    EXPECT_NE(atRelease, (Color{0.0f, 0.0f, 0.0f, 0.95f}));
    Frames(8);
    EXPECT_EQ(color, atRelease);
    EXPECT_FALSE(tweens.IsTweening(target));
}

// Two frames at half speed amount to 0.125 s of game time, and the move covers one unit per
// second.
TEST_F(EngineTweens, GameTimeTweensFollowTheTimeScale) {
    SceneObject& object = engine.CreateObject("Prop");
    DoLocalMoveX(object.GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    engine.SetTimeScale(0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().x, 0.125f);
}

}  // namespace
}  // namespace engine
