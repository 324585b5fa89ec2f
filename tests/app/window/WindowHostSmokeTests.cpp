#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>

#include "app/src/Host.h"
#include "app/window/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineTypes.h"
#include "tests/app/window/StoredPngReader.h"

namespace app::testing {
namespace {

constexpr engine::Color SKY{0.40f, 0.70f, 0.95f, 1.0f};

/// A camera behind and above the origin looking at a red box standing on a grey road that
/// runs away from the camera along +z: the layout of the game's view in miniature.
void BuildScene(engine::Engine& engine) {
    engine::RegisterRenderTypes();
    engine::RegisterSplineTypes();

    engine::SceneObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    const glm::vec3 eye{0.0f, 4.0f, -10.0f};
    cameraObject.GetTransform().SetPosition(eye);
    cameraObject.GetTransform().SetRotation(engine::LookRotation(glm::vec3(0, 1, 0) - eye));
    cameraObject.AddComponent<engine::Camera>()->SetBackgroundColor(SKY);

    engine::SceneObject& box = engine.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    box.GetTransform().SetLocalScale(glm::vec3(2.0f));
    box.AddComponent<engine::MeshRenderer>()->GetMaterial(0)->SetColor({0.9f, 0.1f, 0.1f, 1.0f});

    engine::SceneObject& road = engine.CreateObject("Road");
    auto* spline = road.AddComponent<engine::Spline>();
    spline->SetSplineType(engine::SplineType::Linear);
    spline->SetPoints({{0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 60.0f}});
    auto* ribbon = road.AddComponent<engine::MeshRenderer>();
    ribbon->SetNamedMesh(engine::GlRenderBackend::RIBBON_MESH_NAME,
                         {{0.0f, 0.0f, 0.0f}, {6.0f, 0.2f, 1.0f}});
    ribbon->GetMaterial(0)->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
}

/// A short scripted run in a hidden window, without sound.
WindowOptions TestOptions(int frames) {
    WindowOptions options;
    options.frames = frames;
    options.fixedDelta = 1.0f / 60.0f;
    options.paceFrames = false;
    options.pauseOnFocusLoss = false;
    options.audio = false;
    options.hidden = true;
    return options;
}

class WindowHostSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        // Without an X display, SDL's offscreen driver draws through EGL with no display.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        shot = std::filesystem::temp_directory_path() /
               ("wobble-smoke-" + std::to_string(::getpid()) + ".png");
    }
    void TearDown() override { std::filesystem::remove(shot); }

    std::filesystem::path shot;
};

TEST_F(WindowHostSmoke, DrawsSkyBoxAndRoadIntoTheScreenshot) {
    engine::Engine engine;
    BuildScene(engine);
    WindowOptions options = TestOptions(3);
    options.screenshot = shot;
    WindowHost host(options);
    std::string error;
    const int opened = host.Open(engine, error);
    if (opened == kWindowUnavailable) GTEST_SKIP() << "no display for the smoke test: " << error;
    ASSERT_EQ(opened, kWindowOk) << error;
    ASSERT_EQ(host.Run(), kWindowOk);
    host.Close();
    EXPECT_EQ(host.Stats().frames, 3);
    EXPECT_EQ(engine.GetTime().frameCount, 3);

    const StoredPng png = ReadStoredPng(shot);
    ASSERT_EQ(png.error, "");
    ASSERT_GT(png.width, 100);
    ASSERT_GT(png.height, 100);
    const auto near = [](std::uint8_t value, float expected) {
        return std::abs(static_cast<float>(value) - expected * 255.0f) <= 3.0f;
    };
    const std::uint8_t* top = png.Pixel(png.width / 2, 4);
    EXPECT_TRUE(near(top[0], SKY.r) && near(top[1], SKY.g) && near(top[2], SKY.b))
        << "sky " << int(top[0]) << "," << int(top[1]) << "," << int(top[2]);
    // The box is at the centre of the view: lit red.
    const std::uint8_t* middle = png.Pixel(png.width / 2, png.height / 2);
    EXPECT_GT(middle[0], 100);
    EXPECT_LT(middle[1], 60);
    EXPECT_LT(middle[2], 60);
    // The road fills the bottom of the view: grey, neither sky nor box.
    const std::uint8_t* bottom = png.Pixel(png.width / 2, png.height - 4);
    EXPECT_GT(bottom[0], 40);
    EXPECT_NEAR(bottom[0], bottom[1], 4);
    EXPECT_NEAR(bottom[1], bottom[2], 4);
    // Beside the road, level with the box, the sky shows: the road has its width, not the
    // whole ground.
    const std::uint8_t* side = png.Pixel(2, png.height * 45 / 100);
    EXPECT_TRUE(near(side[0], SKY.r) && near(side[2], SKY.b))
        << "side " << int(side[0]) << "," << int(side[1]) << "," << int(side[2]);
}

TEST_F(WindowHostSmoke, InstallsDeviceBackEndsAndPutsNullOnesBackOnClose) {
    engine::Engine engine;
    BuildScene(engine);
    WindowHost host(TestOptions(1));
    std::string error;
    const int opened = host.Open(engine, error);
    if (opened == kWindowUnavailable) GTEST_SKIP() << "no display for the smoke test: " << error;
    ASSERT_EQ(opened, kWindowOk) << error;
    auto* render = engine.GetSystem<engine::RenderSystem>();
    ASSERT_NE(render, nullptr);
    EXPECT_NE(dynamic_cast<engine::GlRenderBackend*>(render->Backend()), nullptr);
    EXPECT_FALSE(host.Stats().context.empty());
    ASSERT_EQ(host.Run(), kWindowOk);
    host.Close();
    EXPECT_NE(dynamic_cast<engine::NullRenderBackend*>(render->Backend()), nullptr);
    // The engine keeps running headless after the window is gone.
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(engine.GetTime().frameCount, 2);
}

/// Notes the frame at which the application was paused and resumed.
class PauseRecorder final : public engine::EngineSystem {
public:
    void OnApplicationPause(engine::Engine& engine, bool paused) override {
        (paused ? pausedAt : resumedAt).push_back(engine.GetTime().frameCount);
        if (paused && whilePaused) whilePaused();
    }
    std::vector<int> pausedAt;
    std::vector<int> resumedAt;
    std::function<void()> whilePaused;
};

TEST_F(WindowHostSmoke, LosingFocusStopsTheGameUntilFocusReturnsWithoutALongFrame) {
    engine::Engine engine;
    BuildScene(engine);
    auto& recorder = engine.AddSystem(std::make_unique<PauseRecorder>());
    WindowOptions options = TestOptions(5);
    options.pauseOnFocusLoss = true;
    options.fixedDelta = 0.0f;  // measured time: the pause must not show up as one long frame
    // Frames take 10 ms on the test's clock; the time away takes ten seconds of it.
    std::chrono::steady_clock::time_point now{};
    options.clock = [&] { return now; };
    std::vector<float> deltas;
    options.afterFrame = [&](engine::Engine& e) {
        deltas.push_back(e.GetTime().unscaledDeltaTime);
        now += std::chrono::milliseconds(10);
        if (e.GetTime().frameCount != 2) return;
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&event);
    };
    recorder.whilePaused = [&] {
        now += std::chrono::seconds(10);
        SDL_Event back{};
        back.type = SDL_WINDOWEVENT;
        back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&back);
    };
    WindowHost host(options);
    std::string error;
    const int opened = host.Open(engine, error);
    if (opened == kWindowUnavailable) GTEST_SKIP() << "no display for the smoke test: " << error;
    ASSERT_EQ(opened, kWindowOk) << error;
    EXPECT_EQ(host.Run(), kWindowOk);
    host.Close();

    EXPECT_EQ(recorder.pausedAt, std::vector<int>{2});
    EXPECT_EQ(recorder.resumedAt, std::vector<int>{2});  // no frame ran while away
    ASSERT_EQ(deltas.size(), 5u);
    EXPECT_FLOAT_EQ(deltas[1], 0.01f);
    EXPECT_FLOAT_EQ(deltas[2], 0.0f) << "the time away counted as a frame";
    EXPECT_FLOAT_EQ(deltas[3], 0.01f);
}

TEST(WindowHost, WithoutADisplayOpeningFailsWithExitTwoAndSaysWhatToRun) {
    // SDL's video, once started, stays up for the process, so the failing start is tried in a
    // fresh one: the "threadsafe" style runs this test again in a new process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-display", 1);
            engine::Engine engine;
            const int code = RunWindowed(engine, TestOptions(1));
            const bool untouched = engine.GetSystem<engine::RenderSystem>() == nullptr;
            std::exit(untouched ? code : 99);
        },
        ::testing::ExitedWithCode(kWindowUnavailable), "--headless.*xvfb-run");
}

/// A whole `wobble` command line, run the way a user's machine without any display runs it: no
/// DISPLAY, no WAYLAND_DISPLAY and, unless the case sets one, no video driver forced.
struct NoDisplayCase {
    const char* name;
    const char* display;      ///< DISPLAY, or null
    const char* videoDriver;  ///< SDL_VIDEODRIVER as the user set it, or null
    bool screenshot;
    int exitCode;
    const char* message;  ///< what standard error must match when the run is refused
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, WindowedRunsRefuseAtOnceButChosenOffscreenAndScreenshotsPlay) {
    const NoDisplayCase& c = GetParam();
    // SDL's video, once started, stays up for the process: each run gets a fresh one, which
    // checks its own screenshot (exit 99 when it is missing) and cleans up after itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [&] {
        if (c.display != nullptr)
            setenv("DISPLAY", c.display, 1);
        else
            unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (c.videoDriver != nullptr)
            setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("wobble-nodisplay-" + std::to_string(::getpid()) + "-" + c.name);
        std::filesystem::create_directories(folder);
        const std::string shot = (folder / "shot.png").string();
        std::vector<std::string> args = {"wobble", "--data-dir", folder.string(), "--frames", "2"};
        if (c.screenshot) args.insert(args.end(), {"--screenshot", shot});
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        int code = Main(static_cast<int>(argv.size()), argv.data());
        if (std::filesystem::exists(shot) != c.screenshot) code = 99;
        std::filesystem::remove_all(folder);
        std::fflush(stdout);
        std::_Exit(code);
    };
    if (c.exitCode == kExitBadInput)
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(kExitBadInput), c.message);
    else
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(c.exitCode),
                    ::testing::Not(::testing::HasSubstr("cannot open a window")));
}

// Nothing but the one message when there is no display at all: no window-system library
// speaks first, and sound is never opened for a window that is not.
constexpr const char* NO_DISPLAY_MESSAGE =
    "^wobble: cannot open a window \\(no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY "
    "are unset\\)\\. Run with --headless, or under a virtual display: xvfb-run -a wobble "
    "\\.\\.\\.\n$";
// A display that cannot be reached: SDL falls back to its offscreen driver by itself.
constexpr const char* UNREACHABLE_MESSAGE =
    "wobble: cannot open a window \\(no X11 or Wayland display could be opened\\)\\. Run with "
    "--headless, or under a virtual display: xvfb-run -a wobble \\.\\.\\.\n$";

INSTANTIATE_TEST_SUITE_P(
    WindowHost, NoDisplay,
    ::testing::Values(
        NoDisplayCase{"Windowed", nullptr, nullptr, false, kExitBadInput, NO_DISPLAY_MESSAGE},
        NoDisplayCase{"UnreachableDisplay", ":9999", nullptr, false, kExitBadInput,
                      UNREACHABLE_MESSAGE},
        NoDisplayCase{"ChosenOffscreen", nullptr, "offscreen", false, kExitOk, nullptr},
        NoDisplayCase{"Screenshot", nullptr, nullptr, true, kExitOk, nullptr}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& param) { return param.param.name; });

}  // namespace
}  // namespace app::testing
