/*
 * Checks how the clip library turns names and paths into clips, what it hands out when no sound
 * file is found, and how the length of a WAV file is read. The library is a process-wide
 * singleton, so the fixture empties it before and after a test, and gives the test a temporary
 * folder for files of known length. The check of the build's own sounds stands outside the fixture
 * and needs neither.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Writes silent 16-bit mono PCM, so the length in seconds is samples / sampleRate. Shifting the
// bytes out one by one gives little-endian numbers on any host.
void WriteWav(const fs::path& file, std::uint32_t sampleRate, std::uint32_t samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    // The RIFF size counts all that follows it: 4 bytes for WAVE, 12 for the LIST chunk, 24 for
    // fmt, 8 for the data header and 2 per sample.
    u32(36 + 12 + samples * 2);
    out.write("WAVE", 4);
    out.write("LIST", 4);  // a chunk before fmt that readers must skip
    u32(4);
    out.write("INFO", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    u32(sampleRate);
    u32(sampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) u16(0);
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, the test name keeps tests of one run apart.
        folder = fs::temp_directory_path() /
                 ("wobble-clips-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        AudioClipLibrary::Instance().Clear();
    }
    void TearDown() override {
        AudioClipLibrary::Instance().Clear();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(AudioClipTest, NamesAndPathsResolveToOneClipWithItsFileAndLength) {
    WriteWav(folder / "collect.wav", 22050, 11025);
    AudioClipLibrary::Instance().AddSearchFolder(folder);

    AudioClip* byName = AudioClipLibrary::Instance().Get("collect");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(AudioClipLibrary::Instance().Get("sounds/collect.wav"), byName);
    EXPECT_EQ(AudioClipLibrary::Instance().Get("content/sounds/collect.wav"), byName);
    EXPECT_EQ(byName->File(), folder / "collect.wav");
    // 11025 samples at 22050 per second last 0.5 s.
    EXPECT_FLOAT_EQ(byName->Length(), 0.5f);
    EXPECT_EQ(AudioClipLibrary::Instance().Get(""), nullptr);
}

TEST_F(AudioClipTest, AMissingFileGivesASilentClipAndOneWarning) {
    AudioClipLibrary::Instance().AddSearchFolder(folder);
    ScopedLogCapture log;
    AudioClip* clip = AudioClipLibrary::Instance().Get("hammer");
    // The repeated lookup is there for the count below: it must not warn again.
    AudioClipLibrary::Instance().Get("hammer");
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->HasFile());
    EXPECT_EQ(log.Count("AudioClip: no sound file for 'hammer'"), 1u);
}

TEST_F(AudioClipTest, WavLengthIsZeroForFilesThatAreNotPcmWav) {
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(folder / "text.wav") << "not a wave file";
    EXPECT_EQ(ReadWavLength(folder / "text.wav"), 0.0f);
    EXPECT_EQ(ReadWavLength(folder / "absent.wav"), 0.0f);
}

TEST(GeneratedSounds, TheBuildWritesEverySoundTheGameNames) {
    // The build's sound folder is known only to builds that link it; elsewhere there is
    // nothing to check.
    const char* dir = std::getenv("WOBBLE_SOUND_DIR");
#ifdef WOBBLE_SOUND_DIR
    // The environment variable wins over the folder compiled in.
    if (!dir) dir = WOBBLE_SOUND_DIR;
#endif
    if (!dir) GTEST_SKIP() << "WOBBLE_SOUND_DIR not set";
    for (const char* name :
         {"collect", "press", "explosion", "hammer", "success", "diamond", "music_loop"}) {
        const fs::path file = fs::path(dir) / (std::string(name) + ".wav");
        EXPECT_GT(ReadWavLength(file), 0.1f) << file;
    }
}

}  // namespace
}  // namespace engine::testing
