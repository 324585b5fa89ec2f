// Wobble — a straight track for the hazard tests: the game's own player template on a spline
// along +z, track objects written inline by each test, scripted input and a recorder of every
// bus event a hazard publishes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/QueuedInputBackend.h"
#include "engine/spline/SplineFollower.h"
#include "game/runner/SimpleSplinePlayer.h"
#include "tests/game/jelly/JellyFixture.h"

namespace hazard_testing {

using tz::vesk::game::GameEvents;
using tz::vesk::game::Sounds;

/// Counts what the hazards publish.
class HazardBus : public engine::Component {
public:
    int gameOver = 0, levelSuccess = 0, collectDiamond = 0, shake = 0, shakeStop = 0;
    std::vector<Sounds> sounds;

    void Subscribe() {
        GameEvents::OnGameOver.Add<&HazardBus::GameOver>(*this);
        GameEvents::OnLevelSuccess.Add<&HazardBus::LevelSuccess>(*this);
        GameEvents::OnCollectDiamond.Add<&HazardBus::CollectDiamond>(*this);
        GameEvents::OnPlaySounds.Add<&HazardBus::PlaySounds>(*this);
        GameEvents::OnCameraShake.Add<&HazardBus::Shake>(*this);
        GameEvents::OnCameraShakeStop.Add<&HazardBus::ShakeStop>(*this);
    }
    void GameOver() { ++gameOver; }
    void LevelSuccess() { ++levelSuccess; }
    void CollectDiamond() { ++collectDiamond; }
    void PlaySounds(Sounds sound) { sounds.push_back(sound); }
    void Shake(float, float) { ++shake; }
    void ShakeStop() { ++shakeStop; }
    int SoundCount(Sounds sound) const {
        int n = 0;
        for (Sounds s : sounds) n += s == sound ? 1 : 0;
        return n;
    }
    int Outcomes() const { return gameOver + levelSuccess; }
};

class HazardScene : public ::testing::Test, protected jelly_testing::JellyWorld {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr const char* LEVEL = "tests/hazard_level.json";

    HazardScene() {
        engine::RegisterType<HazardBus>("HazardBus");
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        auto& input = engine.AddSystem(std::make_unique<engine::InputSystem>());
        auto backend = std::make_unique<engine::QueuedInputBackend>();
        queue = backend.get();
        input.SetBackend(std::move(backend));
        engine::TweenSystem::Of(engine);
        bus = engine.CreateObject("Bus").AddComponent<HazardBus>();
        bus->Subscribe();
    }
    ~HazardScene() override {
        engine.DestroyAllNow();
        GameEvents::Reset();
    }

    /// Builds a level root holding a straight 200-unit spline along +z, the player at its start
    /// and the objects of `trackObjects` (JSON objects, comma-separated, placed in world units
    /// with x sideways and z along the track); then runs the start frame and sizes the jelly.
    void Build(const std::string& trackObjects, float jellySize = 1.0f) {
        std::string doc =
            R"({"objects": [{"name": "Level", "id": "level", "children": [
              {"id": "spline", "name": "Spline", "components": [{"type": "Spline", "fields":
                {"_points": [[0, 0, 0], [0, 0, 100], [0, 0, 200]]}}]},
              {"template": "templates/player/player.json", "id": "player", "name": "Player",
               "overrides": [{"type": "SplineFollower", "fields": {"_spline": {"ref": "spline"}}},
                             {"type": "SimpleSplinePlayer", "fields": {"_spline": {"ref": "spline"}}}]})";
        if (!trackObjects.empty()) doc += ", " + trackObjects;
        doc += "]}]}";
        content.SetDocumentText(LEVEL, doc);
        engine::LoadError error;
        std::vector<engine::SceneObject*> roots;
        ASSERT_TRUE(content.BuildDocument(engine, LEVEL, nullptr, error, &roots))
            << error.ToString();
        levelRoot = roots.front();
        jelly = engine.FindFirstObjectOfType<ColDetect>();
        runner = engine.FindFirstObjectOfType<SimpleSplinePlayer>();
        ASSERT_NE(jelly, nullptr);
        ASSERT_NE(runner, nullptr);
        Frame();
        SetJellySize(jellySize);
    }

    /// Sets the jelly's size and weight at once, as if it had grown there.
    void SetJellySize(float size) {
        jelly->GetTransform().SetLocalScale(glm::vec3(size));
        jelly->SetLevel(ColDetect::WeightLevelOf(size));
    }
    float JellySize() const { return jelly->Size(); }

    /// The first press starts the run.
    void StartRun() {
        queue->PushFingerDown(0, {540, 1200});
        Frame();
    }
    /// Drags the held finger to steer `units` sideways from the centre (10 pixels a unit).
    void Steer(float units) {
        queue->PushFingerMove(0, {540.0f + 10.0f * units, 1200.0f});
        Frame();
    }
    void Frame() { engine.Tick(FRAME); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }
    /// Runs until `done` holds or `limit` seconds pass; returns whether it held.
    template <class Done>
    bool RunUntil(Done done, float limit = 10.0f) {
        for (int i = 0; i < static_cast<int>(limit / FRAME); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    float Distance() const { return runner->Follower()->Distance(); }
    void DestroyLevel() { engine.Destroy(*levelRoot); }

    engine::Engine engine;
    engine::QueuedInputBackend* queue = nullptr;
    HazardBus* bus = nullptr;
    engine::SceneObject* levelRoot = nullptr;
    ColDetect* jelly = nullptr;
    SimpleSplinePlayer* runner = nullptr;
};

/// A solid box on the track that reports collisions with the kinematic player: a dynamic body
/// with every axis frozen. `extra` adds fields to the object (name, tag, components…).
inline std::string SolidBox(float x, float z, float width, const std::string& components,
                            const std::string& name = "Hazard", const std::string& tag = "") {
    return R"({"name": ")" + name + R"(")" + (tag.empty() ? "" : R"(, "tag": ")" + tag + R"(")") +
           R"(, "transform": {"position": [)" + std::to_string(x) + ", 1, " + std::to_string(z) +
           R"(]}, "components": [{"type": "BoxCollider", "fields": {"_size": [)" +
           std::to_string(width) +
           R"(, 2, 1]}}, {"type": "RigidBody", "fields": {"_useGravity": false, "_constraints": "FreezeAll"}})" +
           (components.empty() ? "" : ", " + components) + "]}";
}

/// A trigger box on the track.
inline std::string TriggerBox(float x, float z, float width, const std::string& components,
                              const std::string& name = "Trigger", const std::string& tag = "") {
    return R"({"name": ")" + name + R"(")" + (tag.empty() ? "" : R"(, "tag": ")" + tag + R"(")") +
           R"(, "transform": {"position": [)" + std::to_string(x) + ", 1, " + std::to_string(z) +
           R"(]}, "components": [{"type": "BoxCollider", "fields": {"_isTrigger": true, "_size": [)" +
           std::to_string(width) + R"(, 2, 0.5]}})" +
           (components.empty() ? "" : ", " + components) + "]}";
}

}  // namespace hazard_testing
