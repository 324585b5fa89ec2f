#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/deform/DeformSystem.h"
#include "engine/deform/DeformTypes.h"
#include "engine/deform/InteractiveSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/RenderQuality.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineTypes.h"
#include "tests/app/window/StoredPngReader.h"

namespace app::testing {
namespace {

constexpr engine::Color SKY{0.40f, 0.70f, 0.95f, 1.0f};
constexpr glm::vec3 JELLY{0.0f, 0.8f, -5.0f};

/// A camera behind and above the origin looking at a red box standing on a grey road that
/// runs away from the camera along +z, and a green jelly in front of the box: the layout of
/// the game's view in miniature.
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

    engine::SceneObject& jelly = engine.CreateObject("Jelly");
    jelly.GetTransform().SetPosition(JELLY);
    jelly.GetTransform().SetLocalScale(glm::vec3(0.8f));
    auto* body = jelly.AddComponent<engine::SkinnedMeshRenderer>();
    body->SetMesh(engine::MeshKind::Capsule);
    body->SetSharedMaterial(0, "Jelly");
    body->GetMaterial(0)->SetColor({0.1f, 0.9f, 0.2f, 1.0f});

    engine::SceneObject& road = engine.CreateObject("Road");
    auto* spline = road.AddComponent<engine::Spline>();
    spline->SetSplineType(engine::SplineType::Linear);
    spline->SetPoints({{0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 240.0f}});
    auto* ribbon = road.AddComponent<engine::MeshRenderer>();
    ribbon->SetNamedMesh(engine::GlRenderBackend::RIBBON_MESH_NAME,
                         {{0.0f, 0.0f, 0.0f}, {6.0f, 0.2f, 1.0f}});
    ribbon->GetMaterial(0)->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
}

/// Where a world point lands in the screenshot, through the scene's camera.
glm::ivec2 PixelOf(engine::Engine& engine, const StoredPng& png, const glm::vec3& world) {
    const auto* camera = engine.FindFirstObjectOfType<engine::Camera>();
    const float aspect = static_cast<float>(png.width) / static_cast<float>(png.height);
    const glm::vec4 clip =
        camera->ProjectionMatrix(aspect) * camera->ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(png.width)),
            static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(png.height))};
}

int Brightness(const std::uint8_t* p) {
    return p[0] + p[1] + p[2];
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

    /// Runs `frames` frames of `engine` in a hidden window and writes the screenshot; false
    /// when there is no display to open one on.
    bool Shoot(engine::Engine& engine, int frames, WindowStats* stats = nullptr,
               engine::RenderQuality quality = engine::RenderQuality::Full) {
        WindowOptions options = TestOptions(frames);
        options.screenshot = shot;
        options.renderQuality = quality;
        WindowHost host(options);
        std::string error;
        const int opened = host.Open(engine, error);
        if (opened == kWindowUnavailable) return false;
        EXPECT_EQ(opened, kWindowOk) << error;
        EXPECT_EQ(host.Run(), kWindowOk);
        host.Close();
        if (stats != nullptr) *stats = host.Stats();
        return true;
    }

    /// The pixel checks of the smoke scene's screenshot: sky, lit box, road, shadow, jelly, fog.
    void ExpectEveryFeatureDrawn(engine::Engine& engine) const;

    std::filesystem::path shot;
};

// Every feature the picture is checked for is drawn in both tiers: the fast one only draws
// them more cheaply.
TEST_F(WindowHostSmoke, DrawsSkyBoxAndRoadIntoTheScreenshotInEveryQualityTier) {
    for (const engine::RenderQuality quality :
         {engine::RenderQuality::Full, engine::RenderQuality::Fast}) {
        SCOPED_TRACE(std::string(engine::RenderQualityName(quality)));
        engine::Engine engine;
        BuildScene(engine);
        WindowStats stats;
        if (!Shoot(engine, 3, &stats, quality)) GTEST_SKIP() << "no display for the smoke test";
        EXPECT_EQ(stats.frames, 3);
        EXPECT_EQ(engine.GetTime().frameCount, 3);
        EXPECT_EQ(stats.quality, quality);
        if (quality == engine::RenderQuality::Fast) {
            EXPECT_EQ(stats.multisamples, 0);
        }
        ExpectEveryFeatureDrawn(engine);
    }
}

TEST_F(WindowHostSmoke, AutoQualityDrawsSoftwareRasterisersInTheFastTierWithoutMultisampling) {
    const char* variable = std::getenv("WOBBLE_RENDER_QUALITY");
    const std::string saved = variable != nullptr ? variable : "";
    unsetenv("WOBBLE_RENDER_QUALITY");
    engine::Engine engine;
    BuildScene(engine);
    WindowStats stats;
    const bool opened = Shoot(engine, 1, &stats, engine::RenderQuality::Auto);
    if (variable != nullptr) setenv("WOBBLE_RENDER_QUALITY", saved.c_str(), 1);
    if (!opened) GTEST_SKIP() << "no display for the smoke test";
    SCOPED_TRACE(stats.context);
    if (engine::IsSoftwareRenderer(stats.context)) {
        EXPECT_EQ(stats.quality, engine::RenderQuality::Fast);
        EXPECT_EQ(stats.multisamples, 0) << "the window is opened again without samples";
    } else {
        EXPECT_EQ(stats.quality, engine::RenderQuality::Full);
    }
}

void WindowHostSmoke::ExpectEveryFeatureDrawn(engine::Engine& engine) const {
    const StoredPng png = ReadStoredPng(shot);
    ASSERT_EQ(png.error, "");
    ASSERT_GT(png.width, 100);
    ASSERT_GT(png.height, 100);
    const auto at = [&](const glm::vec3& world) {
        const glm::ivec2 p = PixelOf(engine, png, world);
        return png.Pixel(std::clamp(p.x, 0, png.width - 1), std::clamp(p.y, 0, png.height - 1));
    };
    const auto describe = [](const std::uint8_t* p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    // The sky: blue at the top, paler towards the horizon.
    const std::uint8_t* top = png.Pixel(png.width / 2, 4);
    EXPECT_GT(top[2], top[0] + 40) << "sky " << describe(top);
    const std::uint8_t* low = png.Pixel(2, png.height * 30 / 100);
    EXPECT_GT(low[0], top[0]) << "horizon " << describe(low) << " top " << describe(top);
    // The box is lit red.
    const std::uint8_t* box = at({0.0f, 1.6f, -1.0f});
    EXPECT_GT(box[0], 100) << describe(box);
    EXPECT_LT(box[1], 80) << describe(box);
    EXPECT_LT(box[2], 80) << describe(box);
    // The road in front is grey.
    const std::uint8_t* road = at({1.5f, 0.0f, -6.0f});
    EXPECT_GT(road[0], 40) << describe(road);
    EXPECT_NEAR(road[0], road[1], 12) << describe(road);
    EXPECT_NEAR(road[1], road[2], 16) << describe(road);
    // The box's shadow falls on the road beside and behind it (the sun comes from the right,
    // from behind the camera): darker than the lit road as far from the eye on the other side.
    const std::uint8_t* shaded = at({-1.6f, 0.0f, 1.4f});
    const std::uint8_t* lit = at({1.6f, 0.0f, 1.4f});
    EXPECT_LT(Brightness(shaded) * 10, Brightness(lit) * 8)
        << "shadow " << describe(shaded) << " lit " << describe(lit);
    // The jelly is green, but the road shows through it.
    const std::uint8_t* jelly = at(JELLY);
    EXPECT_GT(jelly[1], jelly[0] + 20) << describe(jelly);
    EXPECT_GT(jelly[0], 25) << "an opaque green body " << describe(jelly);
    // Fog: the far road is nearer the sky's colour than the near road is.
    const std::uint8_t* far = at({0.0f, 0.0f, 200.0f});
    const std::uint8_t* farSky = at({0.0f, 6.0f, 240.0f});
    const auto gap = [](const std::uint8_t* a, const std::uint8_t* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    EXPECT_LT(gap(far, farSky) * 2, gap(road, farSky))
        << "far " << describe(far) << " near " << describe(road) << " sky " << describe(farSky);
}

TEST_F(WindowHostSmoke, ADentedSurfaceSendsOnlyItsChangedVerticesAgain) {
    engine::Engine engine;
    engine::RegisterRenderTypes();
    engine::RegisterDeformTypes();
    auto& deform = engine::DeformSystem::Of(engine);
    engine::SceneObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 5, -5});
    cameraObject.GetTransform().SetRotation(engine::LookRotation(glm::vec3(0, -5, 5)));
    cameraObject.AddComponent<engine::Camera>();
    engine::SceneObject& ground = engine.CreateObject("Ground");
    ground.AddComponent<engine::MeshRenderer>()->SetMesh(engine::MeshKind::Plane);
    auto* surface = ground.AddComponent<engine::InteractiveSurface>();
    surface->SetGrid({4.0f, 4.0f}, 20, 20);  // 441 vertices
    std::vector<int> sent;
    WindowOptions options = TestOptions(4);
    options.afterFrame = [&](engine::Engine& e) {
        const auto* render = e.GetSystem<engine::RenderSystem>();
        const auto* gl =
            render ? dynamic_cast<const engine::GlRenderBackend*>(render->Backend()) : nullptr;
        sent.push_back(gl ? gl->LastFrame().dynamicVertices : -1);
        if (e.GetTime().frameCount == 2) {
            surface->DentAt({0, 0, 0});
            deform.CommitNow();
        }
    };
    WindowHost host(options);
    std::string error;
    const int opened = host.Open(engine, error);
    if (opened == kWindowUnavailable) GTEST_SKIP() << "no display for the smoke test: " << error;
    ASSERT_EQ(opened, kWindowOk) << error;
    ASSERT_EQ(host.Run(), kWindowOk);
    host.Close();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], 441) << "the first draw sends the whole mesh";
    EXPECT_EQ(sent[1], 0) << "an unchanged mesh sends nothing";
    EXPECT_GT(sent[2], 0);
    EXPECT_LT(sent[2], 441 / 2) << "a dent sends the rows it changed";
    EXPECT_EQ(sent[3], 0);
}

TEST_F(WindowHostSmoke, TheFirstFrameShowsTheSkyBeforeAnyCameraExists) {
    engine::Engine engine;
    if (!Shoot(engine, 1)) GTEST_SKIP() << "no display for the smoke test";
    const StoredPng png = ReadStoredPng(shot);
    ASSERT_EQ(png.error, "");
    for (const int y : {4, png.height / 2, png.height - 4}) {
        const std::uint8_t* p = png.Pixel(png.width / 2, y);
        EXPECT_GT(Brightness(p), 300) << "row " << y;
        EXPECT_GT(p[2], p[0]) << "row " << y;
    }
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
