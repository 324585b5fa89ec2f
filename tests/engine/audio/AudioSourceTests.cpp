/*
 * Drives audio sources through an engine whose audio system plays into a recording back end, then
 * asks that back end which clips were requested, which voices still run and which can be heard.
 * Each test starts from a fresh engine and three clips of known length, held in a library that
 * outlives the test and is therefore emptied before and after. Voices advance as the engine ticks,
 * so a test reaches the end of a clip without waiting for it.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace engine::testing {
namespace {

constexpr float kFrame = 0.02f;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes();
        AudioClipLibrary::Instance().Clear();
        AudioClipLibrary::Instance().Add("music_loop", 8.0f);
        AudioClipLibrary::Instance().Add("collect", 0.3f);
        AudioClipLibrary::Instance().Add("press", 0.45f);
        auto& system =
            engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>()));
        // The cast holds because the system was built with a NullAudioBackend just above. The
        // system owns it, so the pointer is good only as long as the engine.
        backend = static_cast<NullAudioBackend*>(system.Backend());
    }
    void TearDown() override { AudioClipLibrary::Instance().Clear(); }

    // The object is inactive while the component is added and set up, so clip and loop are in
    // place when activation starts playback. Without a clip the source stays silent until a test
    // plays something.
    AudioSource& MakeSource(std::string clip = {}) {
        SceneObject& object = engine.CreateObject("Audio");
        object.SetActive(false);
        auto& source = *object.AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        source.SetLoop(true);
        object.SetActive(true);  // play on awake, when there is a clip
        return source;
    }

    void Run(float seconds) {
        // The small margin keeps rounding in the summed time from adding a tick: Run(0.2f) makes
        // ten ticks, the last with t near 0.18.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) engine.Tick(kFrame);
    }

    Engine engine;
    NullAudioBackend* backend = nullptr;
};

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndOverEachOther) {
    AudioSource& source = MakeSource("music_loop");
    ASSERT_TRUE(source.IsPlaying()) << "plays its clip on awake";
    engine.Tick(kFrame);

    source.PlayOneShot("collect");
    source.PlayOneShot("sounds/press.wav");
    // Entry 0 is the loop begun on activation, so the one-shots are entries 1 and 2. The path
    // given for the second is recorded as the bare clip name.
    ASSERT_EQ(backend->Plays().size(), 3u);
    EXPECT_EQ(backend->Plays()[1].clip, "collect");
    EXPECT_EQ(backend->Plays()[2].clip, "press");
    EXPECT_TRUE(backend->Plays()[2].oneShot);
    EXPECT_EQ(backend->Plays()[1].frame, backend->Plays()[2].frame);
    EXPECT_EQ(source.ActiveVoiceCount(), 3);
    EXPECT_TRUE(source.IsPlaying());

    Run(0.5f);  // both one-shots are over; the loop plays on
    EXPECT_EQ(source.ActiveVoiceCount(), 1);
    EXPECT_TRUE(backend->IsAudible("music_loop"));

    source.PlayOneShot("collect");
    source.Play();  // restarting the clip leaves the one-shot alone
    EXPECT_TRUE(backend->IsAudible("collect"));
    // One play came from activation, one from Play(). The restart replaces the old loop voice,
    // which leaves two voices: the loop and the one-shot.
    EXPECT_EQ(backend->PlayCount("music_loop"), 2);
    EXPECT_EQ(source.ActiveVoiceCount(), 2);
}

TEST_F(AudioSourceTest, MuteSilencesWhatAlreadyPlaysAndEverythingAfter) {
    AudioSource& source = MakeSource();
    source.PlayOneShot("collect");
    ASSERT_TRUE(backend->IsAudible("collect"));

    source.SetMute(true);
    EXPECT_FALSE(backend->IsAudible("collect")) << "the one-shot under way goes quiet at once";
    EXPECT_EQ(source.ActiveVoiceCount(), 1) << "but it still runs";
    source.PlayOneShot("press");
    EXPECT_EQ(backend->PlayCount("press"), 1) << "requests still run while muted";
    EXPECT_EQ(backend->AudibleVoiceCount(), 0);

    source.SetMute(false);
    EXPECT_TRUE(backend->IsAudible("press"));
    source.SetVolume(0.5f);
    source.PlayOneShot("collect", 0.5f);
    // The source's volume and the request's multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(backend->Plays().back().volume, 0.25f);
}

TEST_F(AudioSourceTest, StopDisableAndDestroyEndEveryVoiceOfTheSource) {
    struct Case {
        const char* name;
        void (*end)(Engine&, AudioSource&);
    };
    const Case cases[] = {
        {"Stop", [](Engine&, AudioSource& s) { s.Stop(); }},
        {"disable", [](Engine&, AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate", [](Engine&, AudioSource& s) { s.Owner().SetActive(false); }},
        {"destroy",
         [](Engine& e, AudioSource& s) {
             // Destroy only marks the object; the tick carries it out, so the voices can be
             // checked right after this case returns.
             e.Destroy(s.Owner());
             e.Tick(kFrame);
         }},
    };
    for (const Case& c : cases) {
        AudioSource& source = MakeSource("music_loop");
        AudioSource& other = MakeSource();
        // In the destroy case the source is already gone at clean-up, so the clean-up asks this
        // ref, which is then null, instead of touching the source.
        const Ref<SceneObject> sourceObject(source.Owner());
        source.PlayOneShot("collect");
        other.PlayOneShot("press");
        c.end(engine, source);
        EXPECT_FALSE(backend->IsAudible("music_loop")) << c.name;
        EXPECT_FALSE(backend->IsAudible("collect")) << c.name;
        EXPECT_TRUE(backend->IsAudible("press")) << c.name << ": another source plays on";
        engine.Destroy(other.Owner());
        if (SceneObject* live = sourceObject.Get()) engine.Destroy(*live);
        engine.Tick(kFrame);
        ASSERT_TRUE(backend->Voices().empty()) << c.name;
    }
}

TEST_F(AudioSourceTest, VoicesPlayOnInRealTimeWhileTheGameIsPaused) {
    AudioSource& source = MakeSource();
    engine.SetTimeScale(0.0f);
    source.PlayOneShot("collect");
    Run(0.2f);
    EXPECT_TRUE(backend->IsAudible("collect"));
    // The clip lasts 0.3 s: still heard after 0.2 s, over after 0.4 s, although game time has not
    // moved.
    Run(0.2f);
    EXPECT_FALSE(backend->IsAudible("collect"));
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemSourcesPlayNothing) {
    Engine bare;
    auto& source = *bare.CreateObject("Audio").AddComponent<AudioSource>();
    source.SetClip("music_loop");
    source.Play();
    source.PlayOneShot("collect");
    source.SetMute(true);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, TheAudioTraceTellsEveryClipWithItsSourceAndEveryMuteChange) {
    // Must exist before the source is made, since activation already writes the first expected
    // line.
    ScopedTraceCapture capture(Trace::Bit(TraceChannel::Audio));
    AudioSource& source = MakeSource("music_loop");
    source.PlayOneShot("collect");
    source.SetMute(true);
    source.SetMute(true);  // no change, no line
    source.PlayOneShot("press");
    source.SetMute(false);
    EXPECT_EQ(capture.Texts(TraceChannel::Audio),
              (std::vector<std::string>{"play music_loop on Audio", "one-shot collect on Audio",
                                        "mute Audio", "one-shot press on Audio (muted)",
                                        "unmute Audio"}));
}

}  // namespace
}  // namespace engine::testing
