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

/// Remembers whether it was last told to pause.
class PauseRecordingAudio final : public engine::AudioBackend {
public:
    // Checks that AdPause stops game time and audio while the ad simulation presents a full-screen
    // ad, and gives both back once it closes. The tests present an ad, tick the engine before
    // looking at the result, then close the ad and tick again. The fake audio backend plays
    // nothing and keeps only the last pause request.
    engine::VoiceId StartVoice(const engine::VoiceRequest&) override { return 1; }
    void StopVoice(engine::VoiceId) override {}
    void SetVoiceVolume(engine::VoiceId, float) override {}
    bool IsVoicePlaying(engine::VoiceId) const override { return false; }
    void SetPaused(bool on) override { paused = on; }
    bool paused = false;
};

TEST(AdPauseTest, TheGameStopsUnderAnAdAndResumesAtTheSpeedItHad) {
    // 0 stands for a game that was already paused and must stay so after the ad; 0.5 shows that
    // the earlier speed returns, not simply 1.
    for (const float before : {1.0f, 0.0f, 0.5f}) {
        SCOPED_TRACE(before);
        engine::Engine engine;
        engine::AdSimulation simulation({}, 1);
        // The ad stays up until the test itself calls Close.
        simulation.SetAutomaticViewer(false);
        engine.AddSystem(std::make_unique<AdPause>(simulation));
        engine.SetTimeScale(before);
        engine.Tick(0.1f);

        engine::AdSimulation::FullscreenAd ad;
        ASSERT_TRUE(simulation.Present(ad, {}, {}));
        engine.Tick(0.1f);
        EXPECT_EQ(engine.GetTime().timeScale, 0.0f);
        // Ten ticks of 0.1 s would move the clock by up to a second if the scale were not 0.
        const double frozen = engine.GetTime().time;
        for (int i = 0; i < 10; ++i) engine.Tick(0.1f);
        EXPECT_EQ(engine.GetTime().time, frozen);

        simulation.Close();
        engine.Tick(0.1f);
        EXPECT_EQ(engine.GetTime().timeScale, before);
        engine.DestroyAllNow();
    }
}

TEST(AdPauseTest, AudioStaysPausedUnderAnAdWhenTheWindowComesBack) {
    engine::Engine engine;
    engine::AdSimulation simulation({}, 1);
    simulation.SetAutomaticViewer(false);
    auto audio = std::make_unique<PauseRecordingAudio>();
    // Taken before the pointer is moved into the audio system; the move leaves the object in
    // place, so the reference stays valid.
    PauseRecordingAudio& device = *audio;
    engine.AddSystem(std::make_unique<engine::AudioSystem>(std::move(audio)));
    engine.AddSystem(std::make_unique<AdPause>(simulation));

    ASSERT_TRUE(simulation.Present({}, {}, {}));
    engine.Tick(0.1f);
    EXPECT_TRUE(device.paused);
    engine.NotifyApplicationPause(true);
    engine.NotifyApplicationPause(false);  // the audio system resumes the device, then...
    EXPECT_TRUE(device.paused);            // ...the ad keeps it quiet
    simulation.Close();
    engine.Tick(0.1f);
    EXPECT_FALSE(device.paused);
    engine.DestroyAllNow();
}

}  // namespace
}  // namespace app
