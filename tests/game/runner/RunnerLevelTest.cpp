// Wobble — the shipped level templates: the runner and the camera rig wired to the level spline,
// started by a press and stopped together at the end of the run.
#include <filesystem>
#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/LayerTable.h"
#include "engine/deform/DeformTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "game/flow/Level.h"
#include "game/jelly/HazardTypes.h"
#include "game/jelly/JellyTypes.h"
#include "game/runner/CameraShake.h"
#include "game/runner/SimpleSplinePlayer.h"
#include "game/runner/SplineCameraFollower.h"
#include "tests/game/runner/RunnerScene.h"

namespace tz::vesk::game::testing {
namespace {

// Each parameter is the path of a level template. The constructor builds an engine with physics,
// scripted input and tweens but places no objects; the test itself loads and instantiates the
// level. GoogleTest constructs a new fixture for each parameter, so one level's engine state does
// not carry over to the next.
class RunnerLevelTest : public ::testing::TestWithParam<std::string> {
protected:
    RunnerLevelTest() : content(std::filesystem::path(WOBBLE_SOURCE_DIR) / "content") {
        engine::RegisterPhysicsTypes();
        engine::RegisterAudioTypes();
        engine::RegisterDeformTypes();
        RegisterFlowTypes();
        RegisterRunnerTypes();
        RegisterJellyTypes();
        RegisterHazardTypes();
        // The bus is reached through static calls and so outlives a fixture. Emptying it here lets
        // the test expect exactly one handler on OnGameStart after activation.
        GameEvents::Reset();
        engine::LoadError error;
        EXPECT_TRUE(layers.LoadFile(content.Root() / "layers.json", error)) << error.ToString();
        // The library is given the table's address, so layers is declared before content and is
        // destroyed after it.
        content.SetLayerTable(&layers);
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        auto& input = engine.AddSystem(std::make_unique<engine::InputSystem>());
        auto backend = std::make_unique<engine::QueuedInputBackend>();
        // The raw pointer must be taken before the move below hands the backend to the input
        // system. From then on queue only borrows it and is valid as long as that system keeps the
        // backend.
        queue = backend.get();
        input.SetBackend(std::move(backend));
        engine::TweenSystem::Of(engine);
    }
    ~RunnerLevelTest() override {
        // The level's objects go first, while the log, layer table and content library still
        // exist, and the bus is emptied once they are gone.
        engine.DestroyAllNow();
        GameEvents::Reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Tick(kFrame);
    }

    engine::ScopedLogCapture log;
    engine::LayerTable layers;
    engine::ContentLibrary content;
    engine::Engine engine;
    engine::QueuedInputBackend* queue = nullptr;
};

// The run goes through four stages: activation wires the references, a press starts both
// followers, two seconds let speed and offset settle, and game over slows both to a halt. The
// ASSERT lines return from the test at once, which keeps the later dereferences away from null
// pointers.
TEST_P(RunnerLevelTest, TheRunnerAndTheCameraRunTheSplineAndStopTogether) {
    engine::LoadError error;
    const engine::SceneObject* prefab = content.LoadTemplate(engine, GetParam(), error);
    ASSERT_NE(prefab, nullptr) << error.ToString();
    engine::SceneObject& copy = engine.Instantiate(*prefab);
    Level* level = copy.GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    level->ActivateLevel();

    // The references the level and its placed templates need all point into this copy.
    engine::SplineFollower* player = level->playerFollower.Get();
    SplineCameraFollower* camera = level->splineCameraFollower.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(level->levelSpline.Get(), nullptr);
    EXPECT_TRUE(player->Owner().GetTransform().IsChildOf(copy.GetTransform()));
    EXPECT_EQ(player->GetSpline(), level->levelSpline.Get());
    auto* runner = player->Owner().GetComponent<SimpleSplinePlayer>();
    ASSERT_NE(runner, nullptr);
    engine::SplineFollower* rig = camera->Owner().GetComponent<engine::SplineFollower>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->GetSpline(), level->levelSpline.Get());
    EXPECT_GE(level->levelSpline->Length(), 250.0f);
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 1u) << "the camera subscribed at activation";

    Frames(2);
    EXPECT_EQ(engine::Camera::Main(engine),
              camera->Owner().GetComponentInChildren<engine::Camera>());
    EXPECT_NE(camera->Owner().GetComponentInChildren<CameraShake>(), nullptr);
    EXPECT_FALSE(player->Follow());

    // The press and a 100 pixel move to the right are both queued before a single tick, so that
    // one frame both starts the run and receives the first steering input.
    queue->PushFingerDown(0, {540, 600});
    queue->PushFingerMove(0, {640, 600});
    Frames(1);
    EXPECT_EQ(log.Count(kGameStartLine), 1u);
    EXPECT_TRUE(rig->Follow());
    // 120 frames are two seconds, by which time the offset and both speeds rest exactly on their
    // final values and can be compared without a tolerance.
    Frames(120);
    EXPECT_EQ(runner->TargetLateralOffset(), 3.0f);
    EXPECT_EQ(player->FollowSpeed(), 6.5f);
    EXPECT_EQ(rig->FollowSpeed(), 6.5f);
    // One frame at full speed covers 6.5 / 60, about 0.108 units, so a gap of up to roughly 0.109
    // is accepted.
    EXPECT_NEAR(rig->Distance(), player->Distance(), 6.5f * kFrame + 1e-3f)
        << "the camera is at most a frame behind";
    const float cameraOffset = rig->MotionOffset().x;
    EXPECT_NEAR(cameraOffset, 0.9f, 0.01f);

    GameEvents::InvokeGameOver();
    // The slowdown lasts 1.5 seconds, or 90 frames. OutQuad leaves 6.5 * (1 - t)^2 of the speed:
    // frame 45 has t = 0.5 and expects 1.625, frame 88 expects about 0.003. The loop ends two
    // frames early so that rounding at the very end of the tween cannot matter.
    for (int frame = 1; frame <= 88; ++frame) {
        Frames(1);
        const float t = static_cast<float>(frame) * kFrame / 1.5f;
        const float expected = 6.5f * (1.0f - engine::EvaluateEase(engine::Ease::OutQuad, t));
        ASSERT_NEAR(player->FollowSpeed(), expected, 1e-3f) << "frame " << frame;
        ASSERT_NEAR(rig->FollowSpeed(), expected, 1e-3f) << "frame " << frame;
    }
    // Three more frames make 91, just past the 90 of the slowdown, so the speeds must now be
    // exactly zero and following switched off.
    Frames(3);
    EXPECT_EQ(player->FollowSpeed(), 0.0f);
    EXPECT_EQ(rig->FollowSpeed(), 0.0f);
    EXPECT_FALSE(player->Follow());
    EXPECT_FALSE(rig->Follow());
    EXPECT_EQ(rig->MotionOffset().x, cameraOffset) << "the camera keeps its sideways offset";

    // The capture is the fixture's first member, so errors logged while the fixture was being set
    // up count here too.
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
}

INSTANTIATE_TEST_SUITE_P(Levels, RunnerLevelTest,
                         ::testing::Values("templates/levels/level1.json",
                                           "templates/levels/level2.json",
                                           "templates/levels/level3.json"));

}  // namespace
}  // namespace tz::vesk::game::testing
