// Wobble — the settings panel: opens over a paused game; the sound and haptics switches.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class SceneObject;
class Slider;
class Switch;
class Text;
}  // namespace engine

namespace tz::vesk::game {
class UiManager;
}

/// Each setting is shown as a pair of buttons: the Open button is visible while the setting is
/// on and pressing it turns the setting off; the Close button is visible while it is off and
/// turns it on. The stored keys ("Sound", "Haptic", "Music", "Joystick") hold 1 for off.
///
/// Opening the panel stops game time (the bus hears of it first) and shows the UI manager's
/// blackout; closing restarts time before the bus hears of it. "Sound" and "Haptic" are applied
/// before the first frame, so the effects' mute and the haptics switch are right from the start;
/// so are "Music" and "Joystick", whose buttons the scene binds to OpenMusic and CloseMusic,
/// OpenJoystick and CloseJoystick.
/// The sliders mirror the switches (1 on, anything else off) and apply their value when moved.
class ToggleSettings : public engine::Component {
public:
    void OpenController();
    void OnSoundSliderChange();
    void OnHapticSliderChange();
    void SettingsControl();
    void CloseSettingsProgrammatically();
    /// Open while closed, close while open (the back key).
    void ToggleFromBackKey();
    bool IsOpen() const;

    static void Reflect(engine::TypeBuilder<ToggleSettings>& type);

    engine::Ref<engine::Button> CloseMusicButton;
    engine::Ref<engine::Button> OpenMusicButton;
    engine::Ref<engine::Button> CloseHapticButton;
    engine::Ref<engine::Button> OpenHapticButton;
    engine::Ref<engine::Button> CloseSoundButton;
    engine::Ref<engine::Button> OpenSoundButton;
    engine::Ref<engine::Button> CloseJoysticButton;
    engine::Ref<engine::Button> OpenJoysticButton;
    engine::Ref<engine::Button> CloseSettingsButton;
    engine::Ref<engine::Button> SettingsButton;
    engine::Ref<engine::SceneObject> SettingsPanel;
    engine::Ref<engine::SceneObject> BackgroundOverlay;
    engine::Ref<engine::Image> JostickIn;
    engine::Ref<engine::Image> JostickOut;
    engine::Ref<engine::Text> versionNumber;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> audioSource2;
    engine::Ref<engine::Switch> musicSwitch;
    engine::Ref<engine::Slider> SoundSlider;
    engine::Ref<engine::Slider> HapticSlider;

protected:
    void OnStart() override;
    /// The back key: on a result screen it presses that screen's button, otherwise it opens or
    /// closes the panel.
    void OnUpdate() override;

private:
    void OpenSettings();
    void CloseSettings();
    void OpenSound();
    void CloseSound();
    void OpenHaptic();
    void CloseHaptic();
    void OpenMusic();
    void CloseMusic();
    void OpenJoystick();
    void CloseJoystick();

    /// The steering images opaque or clear white, and the steering pair's buttons to match.
    void ShowSteering(bool shown);
    void ApplySound(bool off);
    void ApplyHaptic(bool off);

    engine::Ref<tz::vesk::game::UiManager> _uiManager;
};
