// A track for jelly tests: the game's own jelly template and surface templates built from the
// content folder into an engine with physics and tweens, a rider that carries the jelly along z,
// and a recorder of the bus events the jelly publishes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/LayerTable.h"
#include "engine/deform/DeformTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/TestHaptics.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameEvents.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/HazardTypes.h"
#include "game/jelly/JellyTypes.h"
#include "game/runner/RunnerTypes.h"

namespace jelly_testing {

using tz::vesk::game::GameEvents;
using tz::vesk::game::Sounds;

/// Writes the end-of-run events and sound requests into one journal, in the order they came.
class BusRecorder : public engine::Component {
public:
    std::vector<std::string> journal;

    void Subscribe() {
        GameEvents::OnGameOver.Add<&BusRecorder::GameOver>(*this);
        GameEvents::OnLevelSuccess.Add<&BusRecorder::LevelSuccess>(*this);
        GameEvents::OnPlaySounds.Add<&BusRecorder::PlaySounds>(*this);
    }
    void GameOver() { journal.push_back("GameOver"); }
    void LevelSuccess() { journal.push_back("LevelSuccess"); }
    void PlaySounds(Sounds sound) {
        journal.push_back("PlaySounds(" + std::to_string(static_cast<int>(sound)) + ")");
    }
    int CountOf(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : journal) n += e == entry ? 1 : 0;
        return n;
    }
};

inline const std::string FAIL_SOUND = "PlaySounds(2)";

/// What every jelly scene of the tests stands on: the component types registered, the content
/// folder with its layer table, a captured log and recording haptics, a preference store, and an
/// empty bus. A test fixture derives from it and adds its own engine after it.
struct JellyWorld {
    JellyWorld() : content(std::filesystem::path(WOBBLE_SOURCE_DIR) / "content") {
        engine::RegisterSplineTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterDeformTypes();
        engine::RegisterRenderTypes();
        tz::vesk::game::RegisterFlowTypes();
        tz::vesk::game::RegisterRunnerTypes();
        tz::vesk::game::RegisterJellyTypes();
        tz::vesk::game::RegisterHazardTypes();
        GameEvents::Reset();
        engine::LoadError error;
        EXPECT_TRUE(layers.LoadFile(content.Root() / "layers.json", error)) << error.ToString();
        content.SetLayerTable(&layers);
    }
    ~JellyWorld() { GameEvents::Reset(); }

    engine::ScopedLogCapture log;
    engine::LayerTable layers;
    engine::ScopedService<engine::LayerTable> layerService{&layers};
    engine::TestHaptics haptics;
    engine::ScopedService<engine::Haptics> hapticService{&haptics};
    engine::PreferenceStore prefs;
    engine::ScopedService<engine::PreferenceStore> prefsService{&prefs};
    engine::ContentLibrary content;
};

class JellyTest : public ::testing::Test, protected JellyWorld {
protected:
    static constexpr float DT = 0.02f;
    static constexpr float RUN_SPEED = 6.5f;
    static constexpr const char* TRACK = "tests/jelly_track.json";

    JellyTest() {
        engine::RegisterType<BusRecorder>("BusRecorder");
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        engine::TweenSystem::Of(engine);
        recorder = engine.CreateObject("Recorder").AddComponent<BusRecorder>();
        recorder->Subscribe();
    }
    ~JellyTest() override {
        engine.DestroyAllNow();
        GameEvents::Reset();
    }

    /// Builds the rider (carrying the jelly template) at `riderZ` and the surfaces given as
    /// placements ("positive" or "negative", centre z, length).
    struct Surface {
        const char* kind;
        float centreZ;
        float length;
    };
    void BuildTrack(float riderZ, const std::vector<Surface>& surfaces) {
        std::string doc =
            "{\"objects\": [{\"name\": \"Rider\", \"transform\": {\"position\": [0, 0, " +
            std::to_string(riderZ) +
            "]}, \"children\": [{\"template\": \"templates/player/jelly.json\", "
            "\"name\": \"Jelly\"}]}";
        for (const Surface& s : surfaces)
            doc += std::string(", {\"template\": \"templates/track/") + s.kind +
                   "_strip.json\", \"transform\": {\"position\": [0, 0, " +
                   std::to_string(s.centreZ) + "], \"scale\": [4, 0.1, " +
                   std::to_string(s.length) + "]}}";
        doc += "]}";
        content.SetDocumentText(TRACK, doc);
        engine::LoadError error;
        std::vector<engine::SceneObject*> roots;
        ASSERT_TRUE(content.BuildDocument(engine, TRACK, nullptr, error, &roots))
            << error.ToString();
        rider = roots.front();
        jelly = engine.FindFirstObjectOfType<ColDetect>();
        ASSERT_NE(jelly, nullptr);
        Tick();  // start phase: the jelly takes its minimum size and subscribes to its ray
    }

    /// One frame; the rider first moves forward by `speed` × DT.
    void Tick(float speed = 0.0f) {
        if (rider && speed != 0.0f)
            rider->GetTransform().SetPosition(rider->GetTransform().Position() +
                                              glm::vec3(0.0f, 0.0f, speed * DT));
        engine.Tick(DT);
    }
    void Run(int frames, float speed = RUN_SPEED) {
        for (int i = 0; i < frames; ++i) Tick(speed);
    }
    void SetRiderZ(float z) { rider->GetTransform().SetPosition({0.0f, 0.0f, z}); }

    engine::Engine engine;
    BusRecorder* recorder = nullptr;
    engine::SceneObject* rider = nullptr;
    ColDetect* jelly = nullptr;
};

}  // namespace jelly_testing
