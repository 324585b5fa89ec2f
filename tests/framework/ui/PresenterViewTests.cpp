// Presenters and views: linking at creation, hidden views, showing, and upward delivery.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/FrameworkTypes.h"
#include "framework/core/BaseManager.h"
#include "framework/ui/BasePresenter.h"
#include "framework/ui/BaseView.h"

namespace tz::vesk::framework::ui::testing {
namespace {

struct Ping final : core::BaseEventArgs {};

class ScreenView final : public BaseView {
public:
    int initialized = 0;
    BasePresenter* Presenter() const { return _presenter.Get(); }

protected:
    void Initialize() override { ++initialized; }
};

class ScreenPresenter final : public BasePresenter {
public:
    void Receive(const core::BaseEventArgs&) override {}
    void Up(const core::BaseEventArgs& message) { BroadcastUpward(message); }
    void SetView(ScreenView& target) { view = target; }
};

class HudManager final : public core::BaseManager {
public:
    void Receive(const core::BaseEventArgs&) override { ++received; }
    int received = 0;
};

class PresenterView : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkTypes();
        engine::RegisterType<ScreenView>("ScreenView");
        engine::RegisterType<ScreenPresenter>("ScreenPresenter");
        engine::RegisterType<HudManager>("HudManager");
    }
    engine::Engine engine;
    engine::ScopedLogCapture log;
};

TEST_F(PresenterView, AViewIsHiddenAsSoonAsItIsCreated) {
    engine::SceneObject& object = engine.CreateObject("View");
    ASSERT_TRUE(object.ActiveSelf());
    object.AddComponent<ScreenView>();
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(PresenterView, APresenterLinksItsViewWhenCreatedAndShowsAndHidesIt) {
    // The presenter's view comes from data, which is set before the presenter is created.
    engine::SceneObject& viewObject = engine.CreateObject("View");
    ScreenView& view = *viewObject.AddComponent<ScreenView>();
    engine::SceneObject& presenterObject = engine.CreateObject("Presenter");
    presenterObject.SetActive(false);
    ScreenPresenter& presenter = *presenterObject.AddComponent<ScreenPresenter>();
    presenter.SetView(view);
    presenterObject.SetActive(true);

    EXPECT_EQ(view.initialized, 1);
    EXPECT_EQ(view.Presenter(), &presenter);
    EXPECT_FALSE(viewObject.ActiveSelf());
    presenter.ShowView();
    EXPECT_TRUE(viewObject.ActiveSelf());
    presenter.HideView();
    EXPECT_FALSE(viewObject.ActiveSelf());
}

TEST_F(PresenterView, UpwardDeliveryNeedsALiveManager) {
    ScreenPresenter& presenter = *engine.CreateObject("P").AddComponent<ScreenPresenter>();
    Ping ping;
    presenter.Up(ping);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "UIManager not initialized (UIManager.Awake) to [ScreenPresenter]"));

    HudManager& manager = *engine.CreateObject("M").AddComponent<HudManager>();
    presenter.InjectManager(manager);
    presenter.Up(ping);
    EXPECT_EQ(manager.received, 1);

    HudManager& other = *engine.CreateObject("Other").AddComponent<HudManager>();
    presenter.InjectManager(other);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[_manager] already added to [ScreenPresenter]"));

    engine.Destroy(manager.Owner());
    engine.Tick(0.02f);
    log.Clear();
    presenter.Up(ping);
    EXPECT_EQ(log.Count("UIManager not initialized (UIManager.Awake) to [ScreenPresenter]"), 1u);
}

}  // namespace
}  // namespace tz::vesk::framework::ui::testing
