/*
 * Runs the SDL mixer back end on real wave files, written to a temporary folder for each fixture
 * test, and checks its fallback to a silent driver, the layering, stopping and pausing of voices,
 * and its answer to clips it cannot play. Sound is consumed in real time here, so tests wait by
 * the clock. The last test stands outside the fixture because it asks for a different driver.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"

namespace engine::testing {
namespace {

/// A 16-bit mono PCM WAV of a sine tone.
void WriteTone(const std::filesystem::path& file, float seconds) {
    constexpr std::uint32_t RATE = 22050;
    // The fraction is cut off: 0.05 s at 22050 Hz is 1102.5, so 1102 samples and 2204 bytes of
    // data.
    const auto samples = static_cast<std::uint32_t>(seconds * RATE);
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of remaining header plus two per
    // sample, so 2240 for 1102 samples.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // Length of the format block, whose fields follow in fixed order: PCM, one channel, sample
    // rate, bytes per second, bytes per sample frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(8000.0 * std::sin(i * 2.0 * 3.14159265 * 440.0 / RATE))));
}

class SdlMixerBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from removing each other's
        // files.
        folder =
            std::filesystem::temp_directory_path() / ("wobble-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        WriteTone(folder / "blip.wav", 0.05f);
        WriteTone(folder / "long.wav", 5.0f);
        blip = &AudioClipLibrary::Instance().Add("blip", 0.05f, folder / "blip.wav");
        longClip = &AudioClipLibrary::Instance().Add("long", 5.0f, folder / "long.wav");
        // No real device in tests: a driver that does not exist makes the back end fall back
        // to the dummy driver, the path a machine without sound takes.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        ::testing::internal::CaptureStderr();
        // When no back end comes back, the error text is shown by the assertion that opens each
        // fixture test.
        backend = SdlMixerAudioBackend::Open({}, error);
        warnings = ::testing::internal::GetCapturedStderr();
        // The variable belongs to the whole process, so it is removed before it can reach later
        // tests.
        unsetenv("SDL_AUDIODRIVER");
    }
    void TearDown() override {
        // The back end goes first, while the clips and files its voices were started from still
        // exist.
        backend.reset();
        AudioClipLibrary::Instance().Clear();
        std::filesystem::remove_all(folder);
    }

    // The request holds only a pointer, so the clip must stay in the library while the request is
    // in use.
    VoiceRequest Request(const AudioClip& clip, bool loop = false, bool oneShot = true) {
        VoiceRequest request;
        request.clip = &clip;
        request.loop = loop;
        request.oneShot = oneShot;
        return request;
    }

    std::filesystem::path folder;
    AudioClip* blip = nullptr;
    AudioClip* longClip = nullptr;
    std::unique_ptr<SdlMixerAudioBackend> backend;
    std::string error;
    std::string warnings;
};

TEST_F(SdlMixerBackend, FallsBackToTheDummyDriverWithOneWarning) {
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(backend->DriverName(), "dummy");
    EXPECT_TRUE(backend->IsSilent());
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find("running silent"), std::string::npos) << warnings;
}

TEST_F(SdlMixerBackend, OneShotsLayerAndEachStopsAlone) {
    ASSERT_NE(backend, nullptr) << error;
    // Five seconds of sound, so neither voice can run out by itself while the test looks at them.
    const VoiceId first = backend->StartVoice(Request(*longClip));
    const VoiceId second = backend->StartVoice(Request(*longClip));
    // Id 0 means that no voice was started.
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(backend->IsVoicePlaying(first));
    EXPECT_TRUE(backend->IsVoicePlaying(second));
    backend->StopVoice(first);
    EXPECT_FALSE(backend->IsVoicePlaying(first));
    EXPECT_TRUE(backend->IsVoicePlaying(second));
    backend->SetVoiceVolume(second, 0.0f);  // a muted voice goes on, silently
    EXPECT_TRUE(backend->IsVoicePlaying(second));
}

TEST_F(SdlMixerBackend, ShortVoicesEndLoopsDoNotAndPausingHoldsThem) {
    ASSERT_NE(backend, nullptr) << error;
    const VoiceId shortVoice = backend->StartVoice(Request(*blip));
    const VoiceId loop = backend->StartVoice(Request(*blip, true, false));
    ASSERT_NE(shortVoice, 0u);
    ASSERT_NE(loop, 0u);
    // The dummy driver consumes audio in real time; 50 ms of sound is over well within 2 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Polling ends as soon as the voice does; the deadline turns a voice that never ends into a
    // failed check instead of a hang.
    while (backend->IsVoicePlaying(shortVoice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(backend->IsVoicePlaying(shortVoice));
    EXPECT_TRUE(backend->IsVoicePlaying(loop));

    backend->SetPaused(true);
    const VoiceId whilePaused = backend->StartVoice(Request(*blip));
    // Three times the 50 ms length of the clip, so a voice that ignored the pause would be over by
    // now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(backend->IsVoicePlaying(whilePaused)) << "a paused voice must not run on";
    backend->SetPaused(false);
}

TEST_F(SdlMixerBackend, ClipsWithoutAFileOrUnreadableFilesGiveNoVoice) {
    ASSERT_NE(backend, nullptr) << error;
    AudioClip& missing = AudioClipLibrary::Instance().Add("missing", 0.0f);
    EXPECT_EQ(backend->StartVoice(Request(missing)), 0u);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // back end reads it.
    std::ofstream(folder / "broken.wav") << "not a wave file";
    AudioClip& broken = AudioClipLibrary::Instance().Add("broken", 0.0f, folder / "broken.wav");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(backend->StartVoice(Request(broken)), 0u);
    EXPECT_EQ(backend->StartVoice(Request(broken)), 0u);
    const std::string output = ::testing::internal::GetCapturedStderr();
    // The broken file is tried and reported once, not on every play.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(backend->StartVoice(VoiceRequest{}), 0u);
}

TEST(SdlMixerBackendAlsa, PrintsNothingOfAlsaOwnWhetherOrNotThereIsACard) {
    // The real driver of a machine without sound: ALSA itself would print its search for a card.
    // With a card there is nothing to print either, and no warning.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::string error;
    ::testing::internal::CaptureStderr();
    auto backend = SdlMixerAudioBackend::Open({}, error);
    // Closing inside the capture includes what shutting down prints. On an empty pointer reset
    // does nothing, so a failed open is acceptable here.
    backend.reset();
    const std::string output = ::testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
    // One line is allowed for the warning that the back end runs silent.
    EXPECT_LE(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

}  // namespace
}  // namespace engine::testing
