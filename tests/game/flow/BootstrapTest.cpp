// Wobble — tests of the game scene's start-up wiring of the framework managers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "framework/FrameworkTypes.h"
#include "framework/core/BaseMediator.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/managers/AppInitializer.h"
#include "game/flow/managers/AppManager.h"
#include "game/flow/managers/GameManager.h"
#include "game/ui/GameUiTypes.h"
#include "game/ui/UiManager.h"

namespace {

using namespace tz::vesk::game;

// Builds the managers by hand, points an AppInitializer at them through reflection, and checks
// that a message broadcast by one manager reaches the others. The recording subclasses replace the
// handling of messages with a tag appended to this shared list, so its order is the order of
// delivery. The references have to be filled in while the initializer's object is inactive,
// because activating it starts the linking. The list outlives each test, so the fixture clears it
// before every one.
std::vector<std::string> journal;

class Ping : public tz::vesk::framework::core::BaseEventArgs {};

class RecordingAppManager : public AppManager {
public:
    void Receive(const tz::vesk::framework::core::BaseEventArgs&) override {
        journal.push_back("app");
    }
    static void Reflect(engine::TypeBuilder<RecordingAppManager>& type) { type.Base<AppManager>(); }
};

class RecordingGameManager : public GameManager {
public:
    // Gives the tests a public way to start a broadcast from the game manager.
    void Send() { Broadcast(Ping{}); }
    // A "game" entry would mean that the sender got its own message back; the tests expect none.
    void Receive(const tz::vesk::framework::core::BaseEventArgs&) override {
        journal.push_back("game");
    }
    static void Reflect(engine::TypeBuilder<RecordingGameManager>& type) {
        type.Base<GameManager>();
    }
};

class RecordingUiManager : public UiManager {
public:
    void Receive(const tz::vesk::framework::core::BaseEventArgs&) override {
        journal.push_back("ui");
    }
    static void Reflect(engine::TypeBuilder<RecordingUiManager>& type) { type.Base<UiManager>(); }
};

// Fills a reference field by its reflected name, as scene data would. T must be the type the field
// was declared with, such as AppManager and not RecordingAppManager, because the cast cannot check
// it.
template <class T>
void SetRef(engine::Component& component, std::string_view name, T* target) {
    const engine::FieldInfo* field = component.Type().FindField(name);
    // An unknown name ends this helper before the null pointer is used, but the calling test
    // carries on.
    ASSERT_NE(field, nullptr) << name;
    *static_cast<engine::Ref<T>*>(field->address(component)) = target;
}

class BootstrapTest : public ::testing::Test {
protected:
    BootstrapTest() {
        tz::vesk::framework::RegisterFrameworkTypes();
        RegisterFlowTypes();
        RegisterGameUiTypes();
        engine::RegisterType<RecordingAppManager>("RecordingAppManager");
        engine::RegisterType<RecordingGameManager>("RecordingGameManager");
        engine::RegisterType<RecordingUiManager>("RecordingUiManager");
        engine::TweenSystem::Of(engine);
        journal.clear();
    }
    ~BootstrapTest() override { engine.DestroyAllNow(); }

    engine::Engine engine;
    engine::ScopedLogCapture log;
};

TEST_F(BootstrapTest, OneMediatorLinksTheThreeManagersInOrderAndTheAppManagerSetsTheFrame) {
    engine::SceneObject& root = engine.CreateObject("AppInitializer");
    // Kept inactive so that the initializer does not run before its three references are set.
    root.SetActive(false);
    auto* initializer = root.AddComponent<AppInitializer>();
    auto* app = root.AddComponent<RecordingAppManager>();
    auto* game = root.AddComponent<RecordingGameManager>();
    // The UI manager sits on an object of its own and exists before the root is activated, so the
    // game manager can find it without a reference in the data.
    auto* ui = engine.CreateObject("UiManager").AddComponent<RecordingUiManager>();
    SetRef<AppManager>(*initializer, "_appManager", app);
    SetRef<GameManager>(*initializer, "_gameManager", game);
    SetRef<UiManager>(*initializer, "_uiManager", ui);
    root.SetActive(true);

    game->Send();
    // Delivery follows the order app, game, ui, with the sender left out.
    EXPECT_EQ(journal, (std::vector<std::string>{"app", "ui"}));
    EXPECT_EQ(engine.GetTime().targetFrameRate, 60);
    EXPECT_EQ(GameManager::Instance(), game);
    EXPECT_EQ(game->UiManager(), ui);  // not in the data: found when it was created
    EXPECT_EQ(root.Space(), engine::ObjectSpace::Persistent);

    // A second game manager goes, and a second mediator is refused.
    engine::SceneObject& other = engine.CreateObject("Other");
    other.AddComponent<GameManager>();
    // The duplicate's object is only marked for destruction at this point, so it can still be
    // queried.
    EXPECT_TRUE(other.IsDestroying());
    EXPECT_EQ(GameManager::Instance(), game);
    // A new mediator, not the one already linked, is offered here; the refusal is seen in the
    // error log, which names the manager's registered type.
    ui->InjectMediator(std::make_shared<tz::vesk::framework::core::BaseMediator>());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[_mediator] already added to [RecordingUiManager]"));
}

TEST_F(BootstrapTest, AManagerMissingFromTheDataIsReportedAndTheOthersAreStillLinked) {
    engine::SceneObject& root = engine.CreateObject("AppInitializer");
    root.SetActive(false);
    auto* initializer = root.AddComponent<AppInitializer>();
    auto* app = root.AddComponent<RecordingAppManager>();
    auto* game = root.AddComponent<RecordingGameManager>();
    SetRef<AppManager>(*initializer, "_appManager", app);
    SetRef<GameManager>(*initializer, "_gameManager", game);
    // No UI manager was created and its reference stays empty, so activation has to report the gap
    // and go on.
    root.SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AppInitializer: _uiManager is not set"));
    game->Send();
    // The app manager is the only other one linked, so a single entry proves that the missing
    // reference did not stop the linking.
    EXPECT_EQ(journal, (std::vector<std::string>{"app"}));
}

}  // namespace
