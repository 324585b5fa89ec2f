// Wobble — tests of the sound effects played for the bus's requests.
#include "game/flow/SoundManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/GameEvents.h"
#include "game/jelly/JellyTypes.h"

namespace {

using tz::vesk::game::GameEvents;
using tz::vesk::game::SoundManager;
using tz::vesk::game::Sounds;

// Publishes sound requests on the bus and reads from a silent audio back end which clips were
// played. The fixture gives one object an audio source and the sound component, writes the source
// and six clip names into its reflected fields, and ticks once so that it subscribes. From then on
// a request runs from the bus through the component and the source to the back end's list of
// plays, which OneShots filters. The bus is static, so it is reset before and after each test.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        engine::RegisterAudioTypes();
        tz::vesk::game::RegisterJellyTypes();
        GameEvents::Reset();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // Taken before the move below hands ownership to the audio system; the pointer is valid
        // only as long as the engine keeps that system.
        audio = backend.get();
        engine.AddSystem(std::make_unique<engine::AudioSystem>(std::move(backend)));
        engine::SceneObject& object = engine.CreateObject("SoundManager");
        source = object.AddComponent<engine::AudioSource>();
        // Keeps the source from starting by itself, which could add a voice to the count of six.
        source->SetPlayOnAwake(false);
        auto* manager = object.AddComponent<SoundManager>();
        const engine::TypeInfo& type = manager->Type();
        *static_cast<engine::Ref<engine::AudioSource>*>(
            type.FindField("_audioSource")->address(*manager)) = source;
        const char* clips[][2] = {{"_collectClip", "collect"},     {"_pressClip", "press"},
                                  {"_failExplosion", "explosion"}, {"_hammerClip", "hammer"},
                                  {"_successClip", "success"},     {"_diamondClip", "diamond"}};
        for (const auto& [field, clip] : clips)
            *static_cast<std::string*>(type.FindField(field)->address(*manager)) = clip;
        // The fields have to be filled before this tick, and a request published before it would
        // find no subscriber.
        engine.Tick(1.0f / 60.0f);  // start: subscribes
    }
    ~SoundManagerTest() override {
        engine.DestroyAllNow();
        GameEvents::Reset();
    }

    std::vector<std::string> OneShots() const {
        std::vector<std::string> clips;
        // Only one-shot plays are collected, so a clip started as the source's main sound would be
        // missing from the result and fail the comparison.
        for (const auto& play : audio->Plays())
            if (play.oneShot) clips.push_back(play.clip);
        return clips;
    }

    engine::Engine engine;
    engine::ScopedLogCapture log;
    engine::NullAudioBackend* audio = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(SoundManagerTest, EachRequestPlaysItsClipOnceOverWhatPlays) {
    for (Sounds sound : {Sounds::Collect, Sounds::Press, Sounds::FailExplosion, Sounds::Hammer,
                         Sounds::Success, Sounds::Diamond})
        GameEvents::InvokePlaySounds(sound);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"collect", "press", "explosion", "hammer",
                                                    "success", "diamond"}));
    // All six in one frame: layered, none cut off.
    EXPECT_EQ(source->ActiveVoiceCount(), 6);
}

TEST_F(SoundManagerTest, AMutedSourceStillPlaysUnheard) {
    // Muting affects what is heard, not what is requested: the play is still recorded, and only
    // the audible check turns false.
    source->SetMute(true);
    GameEvents::InvokePlaySounds(Sounds::Diamond);
    EXPECT_EQ(OneShots(), std::vector<std::string>{"diamond"});
    EXPECT_FALSE(audio->IsAudible("diamond"));
}

TEST_F(SoundManagerTest, AValueOutsideTheSoundsIsRejected) {
    // The cast forces a number that has no clip here. The component has to log it as an error and
    // play nothing, and no exception may leave the bus call.
    GameEvents::InvokePlaySounds(static_cast<Sounds>(6));
    EXPECT_TRUE(OneShots().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "SoundManager: Specified argument was out of the range of valid "
                             "values. (Parameter 'sound') Actual value was 6."));
}

}  // namespace
