/*
 * Runs the map drawing command inside the test process and reads back the PNG it writes, or checks
 * that bad arguments end with code 2 and leave no file. Map passes on only the exit code;
 * LinePixels tells the bot's line from the rest of the picture by colour.
 */
#include "app/src/MapCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/app/window/StoredPngReader.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

class MapCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        base = fs::temp_directory_path() / ("wobble-map-test-" + std::to_string(::getpid()));
        fs::create_directories(base);
    }
    void TearDown() override { fs::remove_all(base); }

    int Map(std::vector<std::string> args) {
        // Both streams go to one file that is thrown away, so the messages are not checked.
        std::FILE* sink = std::tmpfile();
        const int code = RunMap(args, sink, sink);
        std::fclose(sink);
        return code;
    }
    /// Pixels of the bot line's colour (a strong pink-red).
    static int LinePixels(const StoredPng& png) {
        int count = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const std::uint8_t* p = png.Pixel(x, y);
                if (p[0] > 200 && p[1] < 90 && p[2] > 50 && p[2] < 140) ++count;
            }
        return count;
    }

    fs::path base;
};

TEST_F(MapCommand, DrawsTheLevelFromAboveAtTheWidthAskedAndTheBotLineOnlyWhenAsked) {
    ASSERT_EQ(Map({"1", "--out", (base / "plain.png").string(), "--width", "128"}), 0);
    ASSERT_EQ(Map({"1", "--out", (base / "bot.png").string(), "--width", "128", "--bot"}), 0);
    const StoredPng plain = ReadStoredPng(base / "plain.png");
    const StoredPng bot = ReadStoredPng(base / "bot.png");
    ASSERT_EQ(plain.error, "");
    ASSERT_EQ(bot.error, "");
    EXPECT_EQ(plain.width, 128);
    EXPECT_GT(plain.height, plain.width) << "the road is long and runs up the picture";
    EXPECT_EQ(bot.height, plain.height);
    // A difference rather than a count from zero, as the map itself may hold pixels of that
    // colour; the line has to add more than 20.
    EXPECT_GT(LinePixels(bot), LinePixels(plain) + 20);
}

TEST_F(MapCommand, BadArgumentsAndUnknownLevelsAreRefusedWithExit2) {
    const std::string out = (base / "x.png").string();
    // Refused in turn: no output path, no level, a width of 3, a template that does not exist, and
    // --bot with a template path where the other test gives a level number. They share one output
    // path, so the last check covers them all.
    EXPECT_EQ(Map({"1"}), 2);
    EXPECT_EQ(Map({"--out", out}), 2);
    EXPECT_EQ(Map({"1", "--out", out, "--width", "3"}), 2);
    EXPECT_EQ(Map({"templates/levels/nowhere.json", "--out", out}), 2);
    EXPECT_EQ(Map({"templates/levels/level1.json", "--out", out, "--bot"}), 2);
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace app::testing
