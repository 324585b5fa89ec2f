/*
 * Drives the settings panel of the real game scene by taps, slider values and the back key, and
 * checks what each switch does to the game. A test builds the scene, opens the panel and then
 * compares the widgets with the stored preference and the live effect: muted audio sources,
 * disabled haptics or a transparent steering hint. Stored values are inverted throughout, with 0
 * for on and 1 for off, so an empty store means everything is on. Preferences that should apply
 * from the start have to be written before Build.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/runner/SimpleSplinePlayer.h"
#include "game/ui/ToggleSettings.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace ui_testing {
namespace {

constexpr const char* PANEL = "PanelsCanvas/SettingsPanel";
constexpr const char* SETTINGS_BUTTON = "HudCanvas/SettingsButton";

class ToggleSettingsTest : public GameSceneTest {
protected:
    engine::AudioSource& Effects() {
        return *Object("SoundManager").GetComponent<engine::AudioSource>();
    }
    engine::AudioSource& Music() { return *Object("Music").GetComponent<engine::AudioSource>(); }
    // Row("SoundRow", "On") gives "PanelsCanvas/SettingsPanel/SoundRow/On".
    std::string Row(const char* row, const char* child) {
        return std::string(PANEL) + "/" + row + "/" + child;
    }
    /// The alpha of the tutorial hint's steering pad and knob, which the steering switch sets
    /// together (-1 if they differ).
    float SteeringAlpha() {
        const float pad =
            Object("HudCanvas/Tutorial/Pad").GetComponent<engine::Image>()->GetColor().a;
        const float knob =
            Object("HudCanvas/Tutorial/Pad/Knob").GetComponent<engine::Image>()->GetColor().a;
        return pad == knob ? pad : -1.0f;
    }
    engine::Slider& SliderOf(const char* row) {
        return *Object(Row(row, "Slider")).GetComponent<engine::Slider>();
    }
};

TEST_F(ToggleSettingsTest, OpeningPausesTheGameAndClosingByTheOverlayRestoresTheExactSpeed) {
    Build();
    engine::SplineFollower* follower =
        engine.FindFirstObjectOfType<SimpleSplinePlayer>()->Follower();
    // 4.25 differs from the 6.5 of a normal run, so finding it again after closing shows that the
    // speed was remembered and not reset to a default. It is also exact in binary, which allows
    // the plain equality below.
    follower->SetFollowSpeed(4.25f);

    TapOn(SETTINGS_BUTTON);
    EXPECT_TRUE(Active(PANEL));
    EXPECT_FALSE(Active(SETTINGS_BUTTON));
    // The time scale is zero while the panel is open, yet the engine still ticks and the taps
    // below still work.
    EXPECT_EQ(engine.GetTime().timeScale, 0.0f);
    EXPECT_EQ(follower->FollowSpeed(), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Settings opened - Player movement paused"));
    EXPECT_TRUE(Active("BlackoutCanvas/Blackout"));
    EXPECT_FLOAT_EQ(Object("BlackoutCanvas/Blackout").GetComponent<engine::Image>()->GetColor().a,
                    0.95f);
    EXPECT_EQ(SliderOf("SoundRow").Value(), 1.0f);  // fresh: everything on
    EXPECT_EQ(SliderOf("HapticRow").Value(), 1.0f);
    EXPECT_TRUE(Active(Row("SoundRow", "On")));
    EXPECT_EQ(TextAt(std::string(PANEL) + "/Version"), "V.1.2");

    TapOn(std::string(PANEL) + "/Title");  // the panel itself keeps the click
    EXPECT_TRUE(Active(PANEL));
    Tap({540.0f, 40.0f});  // the overlay below the panel
    EXPECT_FALSE(Active(PANEL));
    EXPECT_TRUE(Active(SETTINGS_BUTTON));
    EXPECT_EQ(engine.GetTime().timeScale, 1.0f);
    EXPECT_EQ(follower->FollowSpeed(), 4.25f);
    EXPECT_FALSE(Active("BlackoutCanvas/Blackout"));
    EXPECT_TRUE(log.Contains("Settings closed - Player movement resumed"));
    // The whole journal is compared, so this also shows that the tap on the title published
    // nothing.
    EXPECT_EQ(recorder->journal,
              (std::vector<std::string>{"LevelLoaded(0)", "SettingsOpen", "SettingsClosed"}));
}

TEST_F(ToggleSettingsTest, TheSwitchesStoreTheirSettingAndTakeEffectAtOnce) {
    Build();
    TapOn(SETTINGS_BUTTON);
    struct Case {
        const char* row;
        const char* key;
        // Reads the effect itself and not the preference, so a switch that only stored its value
        // would fail.
        std::function<bool()> isOff;
    };
    const Case cases[] = {
        {"SoundRow", "Sound", [&] { return Effects().Mute(); }},
        {"HapticRow", "Haptic", [&] { return !haptics.IsEnabled(); }},
        {"MusicRow", "Music", [&] { return Music().Mute(); }},
        {"SteeringRow", "Joystick", [&] { return SteeringAlpha() == 0.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The tap lands on the "On" picture, which is visible while the setting is on. It turns
        // the setting off, stores 1 and swaps in the "Off" picture, which the second tap uses to
        // go back to 0.
        TapOn(Row(c.row, "On"));
        EXPECT_EQ(Pref(c.key), 1);
        EXPECT_TRUE(c.isOff());
        EXPECT_FALSE(Active(Row(c.row, "On")));
        ASSERT_TRUE(Active(Row(c.row, "Off")));
        TapOn(Row(c.row, "Off"));
        EXPECT_EQ(Pref(c.key), 0);
        EXPECT_FALSE(c.isOff());
        EXPECT_TRUE(Active(Row(c.row, "On")));
    }
}

TEST_F(ToggleSettingsTest, StoredSwitchesApplyBeforeTheFirstFrameSoTheJellyStaysSilent) {
    // All four are stored as off before the scene exists, so the components find them when they
    // start.
    prefs.SetInt("Sound", 1);
    prefs.SetInt("Haptic", 1);
    prefs.SetInt("Music", 1);
    prefs.SetInt("Joystick", 1);
    Build();
    EXPECT_TRUE(Effects().Mute());
    EXPECT_TRUE(Music().Mute());
    EXPECT_EQ(SteeringAlpha(), 0.0f);
    // The panel is closed, so Active would be false for both pictures; ActiveSelf shows which one
    // has been chosen.
    EXPECT_TRUE(Object(Row("SteeringRow", "Off")).ActiveSelf());
    EXPECT_FALSE(haptics.IsEnabled());
    EXPECT_TRUE(Object(Row("SoundRow", "Off")).ActiveSelf());  // in the closed panel
    EXPECT_FALSE(Object(Row("SoundRow", "On")).ActiveSelf());
    EXPECT_TRUE(Object(Row("HapticRow", "Off")).ActiveSelf());
    Tap({540.0f, 1300.0f});  // the run starts and the jelly's feedback begins
    RunSeconds(2.0f);
    // Two seconds of running with haptics disabled must not have played a single one.
    EXPECT_EQ(haptics.PlayedCount(), 0);
}

TEST_F(ToggleSettingsTest, ASliderValueOtherThanOneCountsAsOff) {
    Build();
    TapOn(SETTINGS_BUTTON);
    engine::Slider& sound = SliderOf("SoundRow");
    // A slider limited to whole numbers could not hold 0.5, so the limit is lifted to bring an
    // in-between value to the setting. Anything but exactly 1 is then stored as 1, meaning off.
    sound._wholeNumbers = false;
    sound.SetValue(0.5f);
    EXPECT_EQ(Pref("Sound"), 1);
    EXPECT_TRUE(Effects().Mute());
    sound.SetValue(1.0f);
    EXPECT_EQ(Pref("Sound"), 0);
    EXPECT_FALSE(Effects().Mute());
}

TEST_F(ToggleSettingsTest, TheBackKeyTogglesThePanelAndPressesAResultScreensButton) {
    Build();
    // The key is only posted here; the next tick handles it.
    input->PostBackKey();
    Tick();
    EXPECT_TRUE(Active(PANEL));
    EXPECT_EQ(engine.GetTime().timeScale, 0.0f);
    Tick();  // one press, one toggle
    EXPECT_TRUE(Active(PANEL));
    input->PostBackKey();
    Tick();
    EXPECT_FALSE(Active(PANEL));
    EXPECT_EQ(engine.GetTime().timeScale, 1.0f);

    GameEvents::InvokeGameOver();
    // 1.8 seconds, or 108 frames, are enough for the fail panel to appear after game over.
    RunSeconds(1.8f);
    ASSERT_TRUE(Active("PanelsCanvas/FailPanel"));
    // Drops the events of the build and of the two panel toggles, so the final comparison covers
    // the last key press alone.
    recorder->journal.clear();
    input->PostBackKey();
    // Within two frames the press has to reach the restart button and the level has to be
    // announced again. With a result screen up, the same key must not open the settings panel.
    Tick(2);
    EXPECT_FALSE(Active("PanelsCanvas/FailPanel"));
    EXPECT_FALSE(Active(PANEL));
    EXPECT_EQ(recorder->journal,
              (std::vector<std::string>{"RestartLevelClicked", "LevelLoaded(0)"}));
}

}  // namespace
}  // namespace ui_testing
