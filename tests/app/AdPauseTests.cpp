// Tests of the pause under a full-screen ad.
#include "app/src/AdPause.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/services/AdSimulation.h"

namespace app {
namespace {

TEST(AdPauseTest, TheGameStopsUnderAnAdAndResumesAtTheSpeedItHad) {
    for (const float before : {1.0f, 0.0f, 0.5f}) {
        SCOPED_TRACE(before);
        engine::Engine engine;
        engine::AdSimulation simulation({}, 1);
        simulation.SetAutomaticViewer(false);
        engine.AddSystem(std::make_unique<AdPause>(simulation));
        engine.SetTimeScale(before);
        engine.Tick(0.1f);

        engine::AdSimulation::FullscreenAd ad;
        ASSERT_TRUE(simulation.Present(ad, {}, {}));
        engine.Tick(0.1f);
        EXPECT_EQ(engine.GetTime().timeScale, 0.0f);
        const double frozen = engine.GetTime().time;
        for (int i = 0; i < 10; ++i) engine.Tick(0.1f);
        EXPECT_EQ(engine.GetTime().time, frozen);

        simulation.Close();
        engine.Tick(0.1f);
        EXPECT_EQ(engine.GetTime().timeScale, before);
        engine.DestroyAllNow();
    }
}

}  // namespace
}  // namespace app
