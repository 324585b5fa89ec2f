// The game's own scene (content/scenes/game.json) built headless, with scripted pointer input,
// recording analytics and haptics, an in-memory preference store and a journal of the bus
// events the UI publishes, so tests drive the real UI by screen coordinates.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/LayerTable.h"
#include "engine/deform/DeformTypes.h"
#include "engine/input/InputSystem.h"
#include "engine/input/QueuedInputBackend.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/TestAnalytics.h"
#include "engine/services/TestHaptics.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/FrameworkTypes.h"
#include "game/ads/AdsTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameEvents.h"
#include "game/jelly/HazardTypes.h"
#include "game/jelly/JellyTypes.h"
#include "game/runner/RunnerTypes.h"
#include "game/ui/GameUiTypes.h"

namespace ui_testing {

using tz::vesk::game::GameEvents;

/// The UI's outgoing bus events, in order.
class UiBusRecorder : public engine::Component {
public:
    std::vector<std::string> journal;
    // Add binds each handler to this object, so the parameters of the methods below have to fit
    // their events: a bool for the settings panel, an index for a loaded level, nothing for the
    // rest.
    void Subscribe() {
        GameEvents::OnNextLevelClicked.Add<&UiBusRecorder::Next>(*this);
        GameEvents::OnRestartLevelClicked.Add<&UiBusRecorder::Restart>(*this);
        GameEvents::OnSettingsPanelToggled.Add<&UiBusRecorder::Settings>(*this);
        GameEvents::OnLevelLoaded.Add<&UiBusRecorder::Loaded>(*this);
        GameEvents::OnCameraShakeStop.Add<&UiBusRecorder::ShakeStop>(*this);
    }
    void Next() { journal.push_back("NextLevelClicked"); }
    void Restart() { journal.push_back("RestartLevelClicked"); }
    void Settings(bool open) { journal.push_back(open ? "SettingsOpen" : "SettingsClosed"); }
    // The index is written as the event carries it, so the first level appears as LevelLoaded(0).
    void Loaded(int index) { journal.push_back("LevelLoaded(" + std::to_string(index) + ")"); }
    void ShakeStop() { journal.push_back("CameraShakeStop"); }
};

// The constructor prepares types, services and systems but builds no scene. A test can therefore
// change preferences or the screen size first and then call Build, after which it taps, ticks and
// reads objects by path.
class GameSceneTest : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;
    // Tap positions are pixels of this screen unless a test sets another size before Build.
    static constexpr glm::vec2 SCREEN{1080.0f, 1920.0f};

    GameSceneTest() : content(std::filesystem::path(WOBBLE_SOURCE_DIR) / "content") {
        engine::RegisterSplineTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterDeformTypes();
        engine::RegisterRenderTypes();
        engine::RegisterAudioTypes();
        tz::vesk::framework::RegisterFrameworkTypes();
        tz::vesk::game::RegisterFlowTypes();
        tz::vesk::game::RegisterRunnerTypes();
        tz::vesk::game::RegisterJellyTypes();
        tz::vesk::game::RegisterHazardTypes();
        tz::vesk::game::RegisterGameUiTypes();
        tz::vesk::game::RegisterAdsTypes();
        engine::RegisterType<UiBusRecorder>("UiBusRecorder");
        // Handlers left on the static bus by an earlier test would otherwise hear this test's
        // events.
        GameEvents::Reset();
        engine::LoadError error;
        EXPECT_TRUE(layers.LoadFile(content.Root() / "layers.json", error)) << error.ToString();
        content.SetLayerTable(&layers);
        // The settings panel shows this text with a prefix, as "V.1.2".
        application.version = "1.2";

        engine::TweenSystem::Of(engine);
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        auto backend = std::make_unique<engine::QueuedInputBackend>();
        // The pointer is kept before ownership moves to the input system below, because tests go
        // on pushing fingers through it.
        queue = backend.get();
        queue->SetScreenSize(glm::ivec2(SCREEN));
        input = &engine.AddSystem(std::make_unique<engine::InputSystem>());
        input->SetBackend(std::move(backend));
        engine::UiSystem::Of(engine);
        // The null backend lets audio sources exist and be muted without a sound device.
        engine.AddSystem(
            std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    }
    ~GameSceneTest() override {
        // The engine is the first member and so is destroyed last, after the preferences, haptics,
        // analytics and their registrations. Destroying the objects here lets their teardown run
        // while those services are still available.
        engine.DestroyAllNow();
        GameEvents::Reset();
    }

    /// Builds the scene and runs its first frame (the level is announced in the second).
    void Build(const char* scene = "scenes/game.json") {
        // The recorder subscribes before the scene exists, so the journal also holds what the
        // scene publishes while it is built and during its first frames, such as LevelLoaded(0).
        recorder = engine.CreateObject("Recorder").AddComponent<UiBusRecorder>();
        recorder->Subscribe();
        engine::LoadError error;
        // A failed ASSERT returns from Build only; the calling test carries on after it.
        ASSERT_TRUE(content.BuildDocument(engine, scene, nullptr, error)) << error.ToString();
        Tick(2);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(DT);
    }
    // Adding a half rounds to the nearest frame count, since the cast alone cuts off the fraction.
    // 1.8 seconds is 108 frames, and a quotient of 107.99 would otherwise lose one.
    void RunSeconds(float seconds) { Tick(static_cast<int>(seconds / DT + 0.5f)); }

    engine::SceneObject& Object(const std::string& path) {
        engine::SceneObject* object = engine.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    const std::string& TextAt(const std::string& path) {
        return Object(path).GetComponent<engine::Text>()->GetText();
    }
    // This is false when the object or one of its parents is off. For a widget inside a closed
    // panel, tests read ActiveSelf instead to see the widget's own state.
    bool Active(const std::string& path) { return Object(path).ActiveInHierarchy(); }

    /// The screen centre of the element at `path`, as a finger would find it.
    glm::vec2 CentreOf(const std::string& path) {
        const engine::RectTransform* rect = Object(path).GetComponent<engine::RectTransform>();
        // The centre is first taken in canvas units and then mapped by the root canvas to screen
        // pixels, the space in which fingers are pushed.
        return rect->RootCanvas()->CanvasToScreen(rect->CanvasRect().Center());
    }
    /// A tap at a screen point: down in one frame, up in the next.
    void Tap(glm::vec2 point) {
        // Each push gets a tick of its own, so a tap moves the game on by two frames, which tests
        // that count frames must include.
        queue->PushFingerDown(0, point);
        Tick();
        queue->PushFingerUp(0, point);
        Tick();
    }
    void TapOn(const std::string& path) { Tap(CentreOf(path)); }

    // A key that was never stored reads as 0, the same as a stored 0.
    int Pref(const char* key) { return prefs.GetInt(key, 0); }

    engine::Engine engine;
    engine::ScopedLogCapture log;
    engine::LayerTable layers;
    // Every ScopedService stands directly after the object it is given. Members are destroyed in
    // reverse order, so the registration goes before the object it refers to; keep the pairs in
    // this order.
    engine::ScopedService<engine::LayerTable> layerService{&layers};
    engine::TestHaptics haptics;
    engine::ScopedService<engine::Haptics> hapticService{&haptics};
    engine::TestAnalytics analytics;
    engine::ScopedService<engine::Analytics> analyticsService{&analytics};
    // The store is a member, so each test starts with empty preferences and may fill them before
    // Build.
    engine::PreferenceStore prefs;
    engine::ScopedService<engine::PreferenceStore> prefsService{&prefs};
    engine::Application application;
    engine::ScopedService<engine::Application> applicationService{&application};
    engine::ContentLibrary content;
    // These three are borrowed pointers. The input system owns the backend, the engine owns the
    // system and the recorder's object, and recorder stays null until Build.
    engine::QueuedInputBackend* queue = nullptr;
    engine::InputSystem* input = nullptr;
    UiBusRecorder* recorder = nullptr;
};

}  // namespace ui_testing
