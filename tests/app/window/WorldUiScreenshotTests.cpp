// The UI test scene drawn in a window: a canvas standing in the world shows its sprites, is
// hidden by the block in front of it, and its switch, clicked through the camera by the input
// script, shows its other face.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/src/GameRuntime.h"
#include "app/src/HostOptions.h"
#include "app/window/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "tests/app/window/ScreenshotRun.h"
#include "tests/app/window/StoredPngReader.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

/// Where a point of the scene's world canvas (at the origin, 0.01 world units to the canvas
/// unit) shows through its camera (ten units in front, 60° of view). Checked against the live
/// camera after the run, so a change of the scene fails here rather than as a wrong pixel.
glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) {
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    const float halfWidth = halfHeight * static_cast<float>(kWidth) / static_cast<float>(kHeight);
    const glm::vec2 world = canvasPoint * 0.01f;
    return {(world.x / halfWidth + 1.0f) * 0.5f * kWidth,
            (world.y / halfHeight + 1.0f) * 0.5f * kHeight};
}

struct Shot {
    const char* name;
    bool click;  ///< tap the switch before the shot
    friend void PrintTo(const Shot& run, std::ostream* out) { *out << run.name; }
};

class WorldUiScreenshot : public ScreenshotTest<Shot> {
protected:
    WorldUiScreenshot() : ScreenshotTest("wobble-world-ui-") {}
};

bool Near(const std::uint8_t* p, int r, int g, int b, int tolerance = 8) {
    return NearColour(p, r, g, b, tolerance);
}

TEST_P(WorldUiScreenshot, TheWorldCanvasShowsItsSwitchFaceBehindTheBlock) {
    const Shot& run = GetParam();
    const glm::vec2 switchCentre = CanvasToScreen({-80, 50});
    HostOptions options;
    options.dataDir = base / "data";
    options.scene = "scenes/test_ui.json";
    if (run.click) {
        options.inputFile = base / "tap.json";
        std::ofstream(options.inputFile)
            << "{\"screen\": [" << kWidth << ", " << kHeight << "], \"events\": ["
            << "{\"frame\": 2, \"finger\": 0, \"phase\": \"down\", \"x\": " << switchCentre.x
            << ", \"y\": " << switchCentre.y << "},"
            << "{\"frame\": 3, \"finger\": 0, \"phase\": \"up\"}]}";
    }
    GameRuntime runtime(options);
    std::string error;
    ASSERT_TRUE(runtime.Prepare(error)) << error;

    const WindowOptions window = HiddenShotWindow(kWidth, kHeight, 6, base / "shot.png");
    WindowHost host(window);
    const int opened = host.Open(runtime.Engine(), error);
    if (opened == kWindowUnavailable) GTEST_SKIP() << "no display: " << error;
    ASSERT_EQ(opened, kWindowOk) << error;
    ASSERT_TRUE(runtime.LoadFirstScene(error)) << error;
    ASSERT_EQ(host.Run(), kWindowOk);
    const engine::Camera* camera = engine::Camera::Main(runtime.Engine());
    ASSERT_NE(camera, nullptr);
    const glm::vec3 seen = camera->WorldToScreenPoint({-0.8f, 0.5f, 0.0f}, {kWidth, kHeight});
    EXPECT_NEAR(seen.x, switchCentre.x, 1.0f);
    EXPECT_NEAR(seen.y, switchCentre.y, 1.0f);
    host.Close();
    runtime.Shutdown();

    const StoredPng png = ReadStoredPng(window.screenshot);
    ASSERT_EQ(png.error, "");
    // The switch is 200 × 100 canvas units: its knob sits 70 units either side of the centre.
    const glm::vec2 knobOn = CanvasToScreen({-10, 50});
    const glm::vec2 knobOff = CanvasToScreen({-150, 50});
    if (run.click) {
        EXPECT_TRUE(Near(PixelAt(png, knobOff), 255, 255, 255)) << "knob on the left";
        EXPECT_TRUE(Near(PixelAt(png, knobOn), 0xA3, 0xA6, 0xB4)) << "grey track on the right";
    } else {
        EXPECT_TRUE(Near(PixelAt(png, knobOn), 255, 255, 255)) << "knob on the right";
        EXPECT_TRUE(Near(PixelAt(png, knobOff), 0x3D, 0xCB, 0x6C)) << "green track on the left";
    }
    // The white panel shows beside the switch and the block in front hides its right edge.
    EXPECT_TRUE(Near(PixelAt(png, CanvasToScreen({100, 50})), 255, 255, 255));
    const std::uint8_t* hidden = PixelAt(png, CanvasToScreen({180, 0}));
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(Near(hidden, 255, 255, 255, 40)) << int{hidden[0]} << "," << int{hidden[1]};
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterATap, WorldUiScreenshot,
                         ::testing::Values(Shot{"as_loaded", false}, Shot{"tapped", true}),
                         [](const ::testing::TestParamInfo<Shot>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace app::testing
