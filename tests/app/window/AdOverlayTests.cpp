// Tests of the ad placeholders on the window: closing, countdown, input and pixels.
#include "app/window/AdOverlay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/AdSimulation.h"
#include "tests/app/window/StoredPngReader.h"

namespace app::testing {
namespace {

engine::AdSimulation::FullscreenAd Ad(engine::AdKind kind) {
    engine::AdSimulation::FullscreenAd ad;
    ad.kind = kind;
    ad.networkName = "SimulatedNetwork";
    return ad;
}

// Drives the overlay without a window: presses and Back go in, and the returned flag says whether
// the overlay kept them from the game. The tests move the ad's time on with Advance.
class AdOverlayTest : public ::testing::Test {
protected:
    // The overlay is given the simulation, so simulation has to be declared first: members are
    // built in declaration order, whatever the order written here.
    AdOverlayTest() : simulation(Settings(), 1), overlay(simulation) {
        simulation.SetAutomaticViewer(false);
        // The same size as in the tests' AdOverlayLayout::For calls; with another one the computed
        // button and strip centres could miss.
        overlay.SetDrawableSize(540, 960);
    }
    // Static because the constructor's initializer list calls it before the members exist. The 10
    // seconds are the base of the countdown texts checked below.
    static engine::AdSimulatorSettings Settings() {
        engine::AdSimulatorSettings s;
        s.rewardedLengthSeconds = 10.0f;
        return s;
    }
    // The counters run on over the whole test, so a second ad adds to the first one's counts. A
    // failed ASSERT_TRUE returns from this helper only, not from the test.
    void Present(engine::AdKind kind) {
        ASSERT_TRUE(simulation.Present(
            Ad(kind), [this] { ++rewards; }, [this] { ++closes; }));
    }

    engine::AdSimulation simulation;
    AdOverlay overlay;
    int rewards = 0;
    int closes = 0;
};

TEST_F(AdOverlayTest, AnInterstitialTakesEveryPressAndClosesByItsButtonOrBack) {
    EXPECT_FALSE(overlay.Blocking());
    EXPECT_FALSE(overlay.Back());  // nothing to close: the game gets its back key
    Present(engine::AdKind::Interstitial);
    EXPECT_TRUE(overlay.Blocking());
    EXPECT_EQ(overlay.CurrentTexts().title, "Interstitial ad");

    EXPECT_TRUE(overlay.Press(270.0f, 480.0f));  // taken, but not a close
    EXPECT_EQ(closes, 0);
    const OverlayRect close = AdOverlayLayout::For(540, 960).closeButton;
    EXPECT_TRUE(overlay.Press(close.x + close.width / 2, close.y + close.height / 2));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(overlay.Blocking());

    Present(engine::AdKind::Interstitial);
    EXPECT_TRUE(overlay.Back());
    EXPECT_EQ(closes, 2);
}

// The countdown rounds up: after 2.5 of 10 seconds 7.5 remain, shown as 8. At 10 the reward comes
// while the ad is still open, so closing it then grants nothing more; the second ad is closed at 5
// and leaves the count at 1.
TEST_F(AdOverlayTest, ARewardedAdCountsDownAndSaysWhetherClosingForfeitsTheReward) {
    Present(engine::AdKind::Rewarded);
    EXPECT_EQ(overlay.CurrentTexts().detail, "Reward in 10s");
    EXPECT_EQ(overlay.CurrentTexts().button, "Close (no reward)");
    simulation.Advance(2.5f);
    EXPECT_EQ(overlay.CurrentTexts().detail, "Reward in 8s");
    simulation.Advance(7.5f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(overlay.CurrentTexts().detail, "Reward granted");
    EXPECT_EQ(overlay.CurrentTexts().button, "Close");
    EXPECT_TRUE(overlay.Back());
    EXPECT_EQ(rewards, 1);

    Present(engine::AdKind::Rewarded);
    simulation.Advance(5.0f);
    EXPECT_TRUE(overlay.Back());
    EXPECT_EQ(rewards, 1);  // closed early: nothing granted
}

// The strip takes a press only while a banner shows, reports it as a click with the ad unit's
// name, and does not block the game: 2 pixels above it the press is passed on.
TEST_F(AdOverlayTest, TheBannerStripSitsAtTheBottomOfTheSafeAreaAndKeepsItsPresses) {
    const AdOverlayLayout layout = AdOverlayLayout::For(540, 960);
    EXPECT_EQ(layout.banner.y + layout.banner.height, layout.safeArea.y + layout.safeArea.height);
    EXPECT_EQ(layout.banner.width, layout.safeArea.width);
    const float inStrip = layout.banner.y + layout.banner.height / 2;
    EXPECT_FALSE(overlay.Press(270.0f, inStrip));  // no banner shown: the game's press
    simulation.SetBannerVisible({"unit", engine::BannerPosition::BottomCenter, {}, "Net"}, true);
    std::vector<std::string> clicks;
    simulation.OnBannerClicked.Add([&clicks](const std::string& unit) { clicks.push_back(unit); });
    EXPECT_TRUE(overlay.Press(270.0f, inStrip));
    EXPECT_EQ(clicks, std::vector<std::string>{"unit"});
    EXPECT_FALSE(overlay.Press(270.0f, layout.banner.y - 2.0f));
    EXPECT_FALSE(overlay.Blocking());
}

// The placeholders on a real window ----------------------------------------------------------

class AdOverlayWindow : public AdOverlayTest {
protected:
    void SetUp() override {
        // SDL's offscreen driver is the fallback when the environment names neither a display nor
        // a driver; a driver already chosen is kept.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        shot = std::filesystem::temp_directory_path() /
               ("wobble-ads-" + std::to_string(::getpid()) + ".png");
        engine::RegisterRenderTypes();
        engine::SceneObject& camera = engine.CreateObject("Camera");
        camera.SetTag(engine::Camera::MAIN_CAMERA_TAG);
        // Red at 0.4 is about 102 of 255, well below the light card's, which lets the red channel
        // tell the two apart.
        camera.AddComponent<engine::Camera>()->SetBackgroundColor({0.4f, 0.7f, 0.95f, 1.0f});
    }
    void TearDown() override { std::filesystem::remove(shot); }

    /// Runs two frames in a hidden window with the overlay and reads the screenshot.
    StoredPng Shoot() {
        WindowOptions options;
        options.frames = 2;
        options.fixedDelta = 1.0f / 60.0f;
        // The two frames run without waiting for real time, and a hidden window that lacks focus
        // does not pause them.
        options.paceFrames = false;
        options.pauseOnFocusLoss = false;
        options.audio = false;
        options.hidden = true;
        options.screenshot = shot;
        options.overlay = &overlay;
        WindowHost host(options);
        std::string error;
        const int opened = host.Open(engine, error);
        if (opened == kWindowUnavailable) {
            // GTEST_SKIP returns without a value, which a function returning a StoredPng cannot
            // do, so the flag leaves the skip to the test.
            skipped = true;
            return {};
        }
        EXPECT_EQ(opened, kWindowOk) << error;
        EXPECT_EQ(host.Run(), kWindowOk);
        host.Close();
        return ReadStoredPng(shot);
    }

    engine::Engine engine;
    std::filesystem::path shot;
    bool skipped = false;
};

TEST_F(AdOverlayWindow, DrawsTheBannerCardAndTheFullScreenShade) {
    simulation.SetBannerVisible(
        {"unit", engine::BannerPosition::BottomCenter, {0, 0, 0, 0}, "SimulatedNetwork"}, true);
    StoredPng png = Shoot();
    if (skipped) GTEST_SKIP() << "no display";
    ASSERT_EQ(png.error, "");
    const std::uint8_t* card = png.Pixel(png.width / 8 + 4, png.height - 3);
    EXPECT_GT(card[0], 200);  // the light card over the sky's blue
    EXPECT_GT(card[1], 200);
    // High in the view, where the sky is its own blue rather than the horizon's haze.
    const std::uint8_t* sky = png.Pixel(png.width / 2, png.height / 8);
    EXPECT_LT(sky[0], 140);

    // The banner stays up under the interstitial. The second shot overwrites the first file, and a
    // pixel near the left edge, a third of the way down, must now be dark.
    Present(engine::AdKind::Interstitial);
    png = Shoot();
    ASSERT_EQ(png.error, "");
    const std::uint8_t* shaded = png.Pixel(4, png.height / 3);
    EXPECT_LT(shaded[0], 40);
    EXPECT_LT(shaded[2], 60);
}

}  // namespace
}  // namespace app::testing
