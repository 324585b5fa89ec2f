/*
 * Builds the game scene, drives it with GameEvents calls and simulated taps, and checks what the
 * player would see: labels, result panels, the blackout and the play button. Preferences are set
 * before Build, because the labels must show the stored values as soon as it returns. The tests
 * advance time themselves with Tick and RunSeconds, so a delay can be pinned down to a frame. Side
 * effects are read back from the fixture's log, analytics, journal and preferences.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/RaycastFollower.h"
#include "game/runner/SimpleSplinePlayer.h"
#include "game/ui/UiManager.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace ui_testing {
namespace {

using tz::vesk::game::UiManager;

constexpr const char* LEVEL_LABEL = "HudCanvas/LevelLabel";
constexpr const char* TOTAL_LABEL = "HudCanvas/DiamondCounter/Total";
constexpr const char* BLACKOUT = "BlackoutCanvas/Blackout";
constexpr const char* FAIL_PANEL = "PanelsCanvas/FailPanel";
constexpr const char* SUCCESS_PANEL = "PanelsCanvas/SuccessPanel";

class UiManagerTest : public GameSceneTest {
protected:
    // Looks the image up on every call; the blackout object must carry an Image, as the result is
    // used without a null check.
    float BlackoutAlpha() { return Object(BLACKOUT).GetComponent<engine::Image>()->GetColor().a; }
};

TEST_F(UiManagerTest, AFreshDataFolderShowsLevelOneAndNoDiamonds) {
    Build();
    EXPECT_EQ(TextAt(LEVEL_LABEL), "LEVEL 1");
    EXPECT_EQ(TextAt(TOTAL_LABEL), "0");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "UiManager: Level text manually updated to LEVEL 1 (index: 0)"));
    EXPECT_TRUE(log.Contains("UI: Level loaded - Displaying level 1 (index: 0)"));
    EXPECT_FALSE(Active(FAIL_PANEL));
    EXPECT_FALSE(Active(SUCCESS_PANEL));
    EXPECT_FALSE(Active(BLACKOUT));
    EXPECT_EQ(UiManager::Instance()->_coldetect.Get(),
              engine.FindFirstObjectOfType<ColDetect>());  // handed over by the runner
}

TEST_F(UiManagerTest, GameOverDarkensTheScreenThenShowsTheFailPanelAfterOnePointSevenSeconds) {
    Build();
    GameEvents::InvokeGameOver();
    EXPECT_TRUE(Active(BLACKOUT));
    EXPECT_EQ(analytics.Progressions().back(),
              (engine::TestAnalytics::Progression{engine::ProgressionStatus::Fail, "Level00000"}));
    // Checked before the first Tick, so the event itself must have stopped the camera shake.
    EXPECT_EQ(recorder->journal.back(), "CameraShakeStop");

    float t = 0.0f;
    // The 1e-4 slack keeps rounding in the summed frame lengths from letting one frame too many
    // in. With frames of 1/60 s this runs 71 ticks, ending one frame short of 1.2 s.
    while (t + DT < 1.2f - 1e-4f) {
        Tick();
        t += DT;
        ASSERT_EQ(BlackoutAlpha(), 0.0f) << t;
    }
    // Goes on from the same t up to 101 ticks, one frame short of 1.7 s; the two ticks after the
    // loop then cross the mark.
    while (t + DT < 1.7f - 1e-4f) {
        Tick();
        t += DT;
        ASSERT_FALSE(Active(FAIL_PANEL)) << t;
    }
    Tick(2);
    EXPECT_FLOAT_EQ(BlackoutAlpha(), 0.95f);
    EXPECT_TRUE(Active(FAIL_PANEL));
    EXPECT_TRUE(UiManager::Instance()->IsAnyUIOpen());

    // Emptied so that the comparison below covers only what the restart adds.
    recorder->journal.clear();
    TapOn(FAIL_PANEL + std::string("/RestartButton"));
    Tick(2);
    EXPECT_FALSE(Active(FAIL_PANEL));
    EXPECT_FALSE(Active(BLACKOUT));
    EXPECT_FALSE(UiManager::Instance()->IsAnyUIOpen());
    EXPECT_EQ(recorder->journal,
              (std::vector<std::string>{"RestartLevelClicked", "LevelLoaded(0)"}));
}

TEST_F(UiManagerTest, ResultPanelsArriveOnRealTimeWhileTheGameIsPaused) {
    Build();
    GameEvents::InvokeGameOver();
    // With the time scale at zero a delay counted in game time would never end, so the panel can
    // only arrive if its delay ignores the scale.
    engine.SetTimeScale(0.0f);
    RunSeconds(1.75f);
    EXPECT_TRUE(Active(FAIL_PANEL));
}

TEST_F(UiManagerTest, SuccessShowsMultiplierRewardAndTitleAndLeavesTheTotalAlone) {
    // The stored level counts from zero: 2 is shown as LEVEL 3 and reported as Level00002.
    prefs.SetInt("CurrentLevel", 2);
    Build();
    EXPECT_EQ(TextAt(LEVEL_LABEL), "LEVEL 3");
    // The reward is the multiplier times 20, so 5 gives the "5x20" and "100" expected below.
    engine.FindFirstObjectOfType<ColDetect>()->SetMultiplier(5);
    GameEvents::InvokeLevelSuccess();
    EXPECT_EQ(TextAt(SUCCESS_PANEL + std::string("/Multiplier")), "5x20");
    EXPECT_EQ(TextAt(SUCCESS_PANEL + std::string("/Reward/Amount")), "100");
    EXPECT_EQ(TextAt(SUCCESS_PANEL + std::string("/Title")), "Level 3 Completed!");
    EXPECT_EQ(
        analytics.Progressions().back(),
        (engine::TestAnalytics::Progression{engine::ProgressionStatus::Complete, "Level00002"}));
    // Must stop the test on a wrong count, since the next check reads element 0.
    ASSERT_EQ(analytics.Designs().size(), 1u);
    EXPECT_EQ(analytics.Designs()[0],
              (engine::TestAnalytics::Design{"LevelComplete:00000:MultiplierCount", 5.0f}));

    // 1.6 s and then 0.15 s more put the two checks on either side of the 1.7 s delay.
    RunSeconds(1.6f);
    EXPECT_FALSE(Active(SUCCESS_PANEL));
    RunSeconds(0.15f);
    EXPECT_TRUE(Active(SUCCESS_PANEL));
    EXPECT_EQ(Pref("TotalCoin"), 0);

    recorder->journal.clear();
    TapOn(SUCCESS_PANEL + std::string("/NextButton"));
    Tick(2);
    EXPECT_FALSE(Active(SUCCESS_PANEL));
    EXPECT_EQ(recorder->journal, (std::vector<std::string>{"NextLevelClicked", "LevelLoaded(3)"}));
    EXPECT_EQ(TextAt(LEVEL_LABEL), "LEVEL 4");
}

// 102 frames of 1/60 s are exactly 1.7 s, though their float lengths add up a hair short.
TEST_F(UiManagerTest, TheSuccessPanelArrivesOnTheFrameOnePointSevenSecondsAfterTheOutcome) {
    Build();
    GameEvents::InvokeLevelSuccess();
    // 101 frames are about 1.683 s, so the panel must still be hidden; the single Tick after it is
    // frame 102.
    Tick(101);
    EXPECT_FALSE(Active(SUCCESS_PANEL));
    Tick();
    EXPECT_TRUE(Active(SUCCESS_PANEL));
}

TEST_F(UiManagerTest, EveryCollectedDiamondRaisesTheStoredTotalAndTheLabelFollows) {
    prefs.SetInt("TotalCoin", 41);
    Build();
    EXPECT_EQ(TextAt(TOTAL_LABEL), "41");
    // No Tick lies between the event and the checks, so the preference and the label must both
    // change within the call.
    for (int expected : {42, 43, 44}) {
        GameEvents::InvokeCollectDiamond();
        EXPECT_EQ(Pref("TotalCoin"), expected);
        EXPECT_EQ(TextAt(TOTAL_LABEL), std::to_string(expected));
    }
}

TEST_F(UiManagerTest, TheTutorialHintFadesInOnLoadAndOutOnStart) {
    Build();
    auto* hint = Object("HudCanvas/Tutorial").GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(hint->Alpha(), 1.0f);
    GameEvents::InvokeGameStart();
    RunSeconds(0.25f);
    EXPECT_EQ(hint->Alpha(), 0.0f);
}

TEST_F(UiManagerTest, AFirstTouchOnAButtonDoesNotStartTheRunTheNextOneOutsideDoes) {
    Build();
    auto* runner = engine.FindFirstObjectOfType<SimpleSplinePlayer>();
    ASSERT_NE(runner, nullptr);
    engine::SceneObject& play =
        engine.FindFirstObjectOfType<RaycastFollower>()->PlayButton->Owner();
    // The first touch lands on the button, which hides it but leaves the runner waiting; only the
    // second tap, away from it, starts the run.
    TapOn(play.Path());
    EXPECT_TRUE(log.Contains("ON PLAY CLICKED"));
    EXPECT_FALSE(runner->IsGameStarted());
    EXPECT_FALSE(play.ActiveInHierarchy());
    Tap({540.0f, 1300.0f});
    EXPECT_TRUE(runner->IsGameStarted());
}

TEST_F(UiManagerTest, ARunStartedByATouchPutsThePlayButtonAwayToo) {
    Build();
    engine::SceneObject& play =
        engine.FindFirstObjectOfType<RaycastFollower>()->PlayButton->Owner();
    Tap({540.0f, 1300.0f});
    EXPECT_TRUE(engine.FindFirstObjectOfType<SimpleSplinePlayer>()->IsGameStarted());
    EXPECT_FALSE(play.ActiveInHierarchy());
}

TEST_F(UiManagerTest, TheGlobalGameManagerGivesTheLiveMainCameraOfTheLevel) {
    Build();
    engine::Camera* main = engine::Camera::Main(engine);
    // Without this stop, two null cameras would compare equal below.
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(GameManager::Instance()->MainCamera(), main);
    EXPECT_EQ(engine.FindFirstObjectOfType<RaycastFollower>()->Camera(), main);
}

TEST_F(UiManagerTest, TheUiTraceNamesPanelsShownAndTheWidgetsClicksReach) {
    Build();
    GameEvents::InvokeGameOver();
    RunSeconds(1.8f);
    // Capture begins after the panel has appeared, so the click is the first line and no earlier
    // show lines shift the indices.
    engine::ScopedTraceCapture trace(engine::Trace::Bit(engine::TraceChannel::Ui));
    TapOn(FAIL_PANEL + std::string("/RestartButton"));
    const std::vector<std::string> lines = trace.Texts(engine::TraceChannel::Ui);
    ASSERT_GE(lines.size(), 3u);
    // rfind from position 0 tests for a prefix, leaving the tap's coordinates after the bracket
    // open.
    EXPECT_EQ(lines[0].rfind("click PanelsCanvas/FailPanel/RestartButton at (", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "hide PanelsCanvas/FailPanel");
    EXPECT_EQ(lines[2], "hide BlackoutCanvas/Blackout");
}

}  // namespace
}  // namespace ui_testing
