// The application manager's creation step.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "framework/FrameworkTypes.h"
#include "framework/app/BaseAppManager.h"

namespace tz::vesk::framework::app::testing {
namespace {

// Adds a do-nothing concrete manager to a new engine and checks that creating the component alone
// sets the target frame rate to 60. This must hold whether or not a tween system was added, so
// each round builds its own engine.
class ProbeAppManager final : public BaseAppManager {
public:
    void Receive(const core::BaseEventArgs&) override {}
};

TEST(BaseAppManager, CreationSetsTheTargetFrameRateWithOrWithoutTheTweenSystem) {
    RegisterFrameworkTypes();
    engine::RegisterType<ProbeAppManager>("ProbeAppManager");
    for (const bool withTweens : {false, true}) {
        engine::Engine engine;
        if (withTweens) engine.AddSystem(std::make_unique<engine::TweenSystem>());
        // Guards the check below, which would prove nothing if the rate were 60 beforehand.
        ASSERT_NE(engine.GetTime().targetFrameRate, 60);
        engine.CreateObject("App").AddComponent<ProbeAppManager>();
        EXPECT_EQ(engine.GetTime().targetFrameRate, 60) << "tweens: " << withTweens;
    }
}

}  // namespace
}  // namespace tz::vesk::framework::app::testing
