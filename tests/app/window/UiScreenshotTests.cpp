// The game scene drawn in a window at phone and tablet proportions: the HUD's widgets show on
// the screen where their layout puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/src/GameRuntime.h"
#include "app/src/HostOptions.h"
#include "app/window/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/app/window/ScreenshotRun.h"
#include "tests/app/window/StoredPngReader.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

struct Aspect {
    const char* name;
    int width, height;
    engine::SafeAreaInsets insets;  ///< a notch at the top, a home bar at the bottom
    glm::ivec2 scriptScreen{0, 0};  ///< an input script of this screen drives the run (0: none)
    friend void PrintTo(const Aspect& aspect, std::ostream* out) { *out << aspect.name; }
};

class UiScreenshot : public ScreenshotTest<Aspect> {
protected:
    UiScreenshot() : ScreenshotTest("wobble-ui-shot-") {}
};

TEST_P(UiScreenshot, TheHudButtonsShowWhereTheirLayoutPutsThem) {
    const Aspect& c = GetParam();
    HostOptions options;
    options.dataDir = base / c.name;
    options.scene = "1";
    options.safeArea = c.insets;
    if (c.scriptScreen.x > 0) {
        // The UI lays out on the script's screen and is scaled onto the window.
        options.inputFile = base / "script.json";
        const std::string script = "{\"screen\": [" + std::to_string(c.scriptScreen.x) + ", " +
                                   std::to_string(c.scriptScreen.y) + "], \"events\": []}";
        std::FILE* file = std::fopen(options.inputFile.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(script.c_str(), file);
        std::fclose(file);
    }
    GameRuntime runtime(options);
    std::string error;
    ASSERT_TRUE(runtime.Prepare(error)) << error;

    const WindowOptions window =
        HiddenShotWindow(c.width, c.height, 4, base / (std::string(c.name) + ".png"));
    WindowHost host(window);
    const int opened = host.Open(runtime.Engine(), error);
    if (opened == kWindowUnavailable) GTEST_SKIP() << "no display: " << error;
    ASSERT_EQ(opened, kWindowOk) << error;
    ASSERT_TRUE(runtime.LoadFirstScene(error)) << error;
    ASSERT_EQ(host.Run(), kWindowOk);

    // Where the layout puts the faces of the settings button and of the play button: a
    // point a fifth of the way in from the left, clear of the label, at mid height.
    const auto faceSample = [&](engine::SceneObject& object) {
        const auto* rect = object.GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = rect->RootCanvas();
        const engine::UiRect local = rect->CanvasRect();
        return canvas->CanvasToScreen(
            {local.min.x + local.size.x * 0.2f, local.min.y + local.size.y * 0.6f});
    };
    engine::Engine& engine = runtime.Engine();
    glm::vec2 settings = faceSample(*engine.FindObject("HudCanvas/SettingsButton"));
    glm::vec2 play =
        faceSample(*engine.FindObject("Levels/Level1(Clone)/Player/Jelly/PlayCanvas/PlayButton"));
    // Every widget of the HUD, and the play button, keeps out of the insets.
    const engine::UiRect safe = engine::UiSystem::Find(engine)->SafeArea();
    const glm::vec2 uiScreen = engine::UiSystem::Find(engine)->ScreenSize();
    const auto screenRect = [](const engine::RectTransform& rect) {
        const engine::Canvas* canvas = rect.RootCanvas();
        const engine::UiRect local = rect.CanvasRect();
        return engine::UiRect{canvas->CanvasToScreen(local.min),
                              local.size * canvas->ScaleFactor()};
    };
    const auto inside = [&](const engine::UiRect& r) {
        return r.min.x >= safe.min.x - 0.5f && r.min.y >= safe.min.y - 0.5f &&
               r.Max().x <= safe.Max().x + 0.5f && r.Max().y <= safe.Max().y + 0.5f;
    };
    std::vector<const engine::RectTransform*> widgets{
        engine.FindObject("Levels/Level1(Clone)/Player/Jelly/PlayCanvas/PlayButton")
            ->GetComponent<engine::RectTransform>()};
    for (const engine::Transform* child : engine.FindObject("HudCanvas")->GetTransform().Children())
        widgets.push_back(child->Owner().GetComponent<engine::RectTransform>());
    for (const engine::RectTransform* widget : widgets)
        EXPECT_TRUE(inside(screenRect(*widget))) << widget->Owner().Path();
    host.Close();
    runtime.Shutdown();

    const StoredPng png = ReadStoredPng(window.screenshot);
    ASSERT_EQ(png.error, "");
    // Layout points are on the UI's screen; the shot is the window's framebuffer.
    const glm::vec2 toPng = glm::vec2(png.width, png.height) / uiScreen;
    settings *= toPng;
    play *= toPng;
    const auto near = [](const std::uint8_t* p, int r, int g, int b) {
        return NearColour(p, r, g, b, 6);
    };
    EXPECT_TRUE(near(PixelAt(png, settings), 0x5B, 0x5F, 0x97)) << settings.x << "," << settings.y;
    EXPECT_TRUE(near(PixelAt(png, play), 0xFF, 0x9F, 0x1C)) << play.x << "," << play.y;
    // Above the settings button, in the notch, the scene shows rather than the button.
    if (c.insets.top > 0.0f) {
        const glm::vec2 notch{settings.x, static_cast<float>(c.height) - c.insets.top * 0.5f};
        EXPECT_FALSE(near(PixelAt(png, notch), 0x5B, 0x5F, 0x97)) << notch.x << "," << notch.y;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAspect, UiScreenshot,
                         ::testing::Values(Aspect{"9x16", 360, 640, {}},
                                           Aspect{"9x19_5", 360, 780, {.top = 44, .bottom = 17}},
                                           Aspect{"9x21", 360, 840, {.top = 48, .bottom = 20}},
                                           Aspect{"3x4", 480, 640, {}},
                                           Aspect{"script_on_9x16", 360, 640, {}, {1080, 1920}}),
                         [](const ::testing::TestParamInfo<Aspect>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace app::testing
