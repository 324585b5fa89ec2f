// Wobble — the settings panel.
#include "game/ui/ToggleSettings.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/input/InputSystem.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupWindow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Preferences.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiTrace.h"

using tz::vesk::game::GameEvents;

namespace {

// Keeps the player's sound, haptic, music and steering-pad choices as stored preferences and
// mirrors them onto audio sources, haptics, buttons, images and sliders. A stored 0 means on or
// shown and any other value means off or hidden, so each key acts as an "off" flag. OnStart
// applies the stored values and then wires the controls; after that a change writes its
// preference, takes effect at once and swaps its pair of buttons. Opening the panel also sets the
// time scale to 0 and announces it through GameEvents, and closing sets the scale to 1 and
// announces that.
constexpr const char* SOUND_KEY = "Sound";
constexpr const char* HAPTIC_KEY = "Haptic";
constexpr const char* MUSIC_KEY = "Music";
constexpr const char* JOYSTICK_KEY = "Joystick";

// An unset button is skipped, so a scene that lacks one of a pair still updates the other.
void Show(const engine::Ref<engine::Button>& button, bool visible) {
    if (engine::Button* b = button.Get()) tz::vesk::game::SetUiVisible(b->Owner(), visible);
}

void Mute(const engine::Ref<engine::AudioSource>& source, bool mute) {
    if (engine::AudioSource* s = source.Get()) s->SetMute(mute);
}

// `stop` also halts haptics already playing: the startup pass leaves them alone, while ApplyHaptic
// stops them whichever way the choice goes. Without a haptics service nothing happens here.
void SetHapticsEnabled(bool enabled, bool stop) {
    engine::Haptics* haptics = engine::Services::Get<engine::Haptics>();
    if (!haptics) return;
    haptics->SetEnabled(enabled);
    if (stop) haptics->Stop();
}

// The listener keeps a Ref and resolves it on each click, so a click that comes after the settings
// component is gone does nothing.
void Wire(const engine::Ref<engine::Button>& button, ToggleSettings& owner,
          void (ToggleSettings::*handler)()) {
    engine::Button* b = button.Get();
    if (!b) return;
    const engine::Ref<ToggleSettings> self(owner);
    b->OnClick().AddListener(owner, [self, handler] {
        if (ToggleSettings* settings = self.Get()) (settings->*handler)();
    });
}

}  // namespace

void ToggleSettings::OnStart() {
    // Looked up once and kept. Each use checks it, so without a UiManager the panel still opens
    // and closes, only without the blackout.
    _uiManager = GetEngine().FindFirstObjectOfType<tz::vesk::game::UiManager>();
    SettingsControl();
    // The music choice is stored like the others; applying it here keeps it across launches.
    const bool musicOff = tz::vesk::game::ReadPreference(MUSIC_KEY) != 0;
    // `audioSource` follows the music key and `audioSource2` the sound key, so the two can be
    // muted independently.
    Mute(audioSource, musicOff);
    Show(CloseMusicButton, musicOff);
    Show(OpenMusicButton, !musicOff);
    // So is the steering pad's: without it a relaunch would show the pad the player hid.
    ShowSteering(tz::vesk::game::ReadPreference(JOYSTICK_KEY) == 0);
    // Without an application service the label reads just "V.".
    const engine::Application* application = engine::Services::Get<engine::Application>();
    if (engine::Text* label = versionNumber.Get())
        tz::vesk::game::SetUiText(*label,
                                  "V." + (application ? application->version : std::string()));

    // Music and steering handlers are not wired here; Reflect registers them as named operations
    // instead.
    Wire(SettingsButton, *this, &ToggleSettings::OpenSettings);
    Wire(CloseSettingsButton, *this, &ToggleSettings::CloseSettings);
    // A press on the backdrop closes the panel just as the close button does.
    if (engine::SceneObject* overlay = BackgroundOverlay.Get())
        if (engine::Button* overlayButton = overlay->GetComponent<engine::Button>())
            overlayButton->OnClick().AddListener<&ToggleSettings::CloseSettings>(*this);
    Wire(OpenSoundButton, *this, &ToggleSettings::OpenSound);
    Wire(CloseSoundButton, *this, &ToggleSettings::CloseSound);
    Wire(OpenHapticButton, *this, &ToggleSettings::OpenHaptic);
    Wire(CloseHapticButton, *this, &ToggleSettings::CloseHaptic);

    // Moving a slider applies it at once, as the switches do.
    if (engine::Slider* slider = SoundSlider.Get())
        slider->OnValueChanged().AddListener(*this,
                                             [self = engine::Ref<ToggleSettings>(*this)](float) {
                                                 if (ToggleSettings* settings = self.Get())
                                                     settings->OnSoundSliderChange();
                                             });
    if (engine::Slider* slider = HapticSlider.Get())
        slider->OnValueChanged().AddListener(*this,
                                             [self = engine::Ref<ToggleSettings>(*this)](float) {
                                                 if (ToggleSettings* settings = self.Get())
                                                     settings->OnHapticSliderChange();
                                             });
}

// While a result button is active the back key presses it and returns, so the same key press does
// not also toggle the settings.
void ToggleSettings::OnUpdate() {
    const engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    if (!input || !input->BackKeyDown()) return;
    if (const tz::vesk::game::UiManager* ui = _uiManager.Get())
        if (engine::Button* result = ui->ActiveResultButton()) {
            result->Press();
            return;
        }
    ToggleFromBackKey();
}

// Applies the stored sound and haptic choices without writing them back, unlike ApplySound and
// ApplyHaptic. With 1 stored for sound, the source is muted, CloseSoundButton shows and
// OpenSoundButton is hidden.
void ToggleSettings::SettingsControl() {
    const bool soundOff = tz::vesk::game::ReadPreference(SOUND_KEY) != 0;
    Mute(audioSource2, soundOff);
    Show(CloseSoundButton, soundOff);
    Show(OpenSoundButton, !soundOff);

    const bool hapticOff = tz::vesk::game::ReadPreference(HAPTIC_KEY) != 0;
    SetHapticsEnabled(!hapticOff, false);
    Show(CloseHapticButton, hapticOff);
    Show(OpenHapticButton, !hapticOff);
}

// Reads the panel's own active flag instead of keeping a separate one, so every way of opening or
// closing it stays in step with the back key. An unset panel counts as closed.
bool ToggleSettings::IsOpen() const {
    const engine::SceneObject* panel = SettingsPanel.Get();
    return panel && panel->ActiveSelf();
}

void ToggleSettings::ToggleFromBackKey() {
    if (IsOpen())
        CloseSettings();
    else
        OpenSettings();
}

void ToggleSettings::OpenSettings() {
    engine::SceneObject* panel = SettingsPanel.Get();
    if (panel) tz::vesk::game::SetUiVisible(*panel, true);
    if (engine::Button* button = SettingsButton.Get())
        tz::vesk::game::SetUiVisible(button->Owner(), false);
    if (engine::SceneObject* overlay = BackgroundOverlay.Get())
        tz::vesk::game::SetUiVisible(*overlay, true);
    // The panel is made visible first, then its popup is opened; a panel without a PopupWindow
    // simply appears.
    if (panel)
        if (engine::PopupWindow* popup = panel->GetComponent<engine::PopupWindow>()) popup->Open();
    OpenController();
    // Listeners hear of the opening before time stops and, in CloseSettings, of the closing after
    // time runs again, so both times they are called with the scale not yet, or no longer, held at
    // 0 by this panel.
    GameEvents::InvokeSettingsPanelToggled(true);
    GetEngine().SetTimeScale(0.0f);
    if (tz::vesk::game::UiManager* ui = _uiManager.Get()) ui->ShowBlackoutDirect();
}

void ToggleSettings::CloseSettings() {
    if (engine::SceneObject* panel = SettingsPanel.Get())
        tz::vesk::game::SetUiVisible(*panel, false);
    if (engine::Button* button = SettingsButton.Get())
        tz::vesk::game::SetUiVisible(button->Owner(), true);
    if (engine::SceneObject* overlay = BackgroundOverlay.Get())
        tz::vesk::game::SetUiVisible(*overlay, false);
    GetEngine().SetTimeScale(1.0f);
    GameEvents::InvokeSettingsPanelToggled(false);
    if (tz::vesk::game::UiManager* ui = _uiManager.Get()) ui->HideBlackoutDirect();
}

void ToggleSettings::CloseSettingsProgrammatically() {
    CloseSettings();
}

// Brings the sliders in line with the stored choices: 0 puts a slider at 1, anything else at 0.
// The handlers are then called directly, so the result is applied even if setting the value raised
// no change event; running them twice does no harm, as they write the same choice back.
void ToggleSettings::OpenController() {
    if (engine::Slider* slider = SoundSlider.Get())
        slider->SetValue(tz::vesk::game::ReadPreference(SOUND_KEY) == 0 ? 1.0f : 0.0f);
    OnSoundSliderChange();
    if (engine::Slider* slider = HapticSlider.Get())
        slider->SetValue(tz::vesk::game::ReadPreference(HAPTIC_KEY) == 0 ? 1.0f : 0.0f);
    OnHapticSliderChange();
}

// Only exactly 1 counts as on: a slider left at 0.5 stores 1 and mutes the sound. With no slider
// the stored choice stays untouched.
void ToggleSettings::OnSoundSliderChange() {
    const engine::Slider* slider = SoundSlider.Get();
    if (!slider) return;
    ApplySound(slider->Value() != 1.0f);
}

void ToggleSettings::OnHapticSliderChange() {
    const engine::Slider* slider = HapticSlider.Get();
    if (!slider) return;
    ApplyHaptic(slider->Value() != 1.0f);
}

// The shared path for the sound slider and both sound buttons, so preference, mute state and
// visible button cannot drift apart.
void ToggleSettings::ApplySound(bool off) {
    tz::vesk::game::WritePreference(SOUND_KEY, off ? 1 : 0);
    Mute(audioSource2, off);
    Show(CloseSoundButton, off);
    Show(OpenSoundButton, !off);
}

void ToggleSettings::ApplyHaptic(bool off) {
    tz::vesk::game::WritePreference(HAPTIC_KEY, off ? 1 : 0);
    SetHapticsEnabled(!off, true);
    Show(CloseHapticButton, off);
    Show(OpenHapticButton, !off);
}

// The handlers are named after the button pressed, not the result: OpenSoundButton is the one
// visible while sound is on, so pressing it turns sound off. The same holds for haptics, music and
// steering.
void ToggleSettings::OpenSound() {
    ApplySound(true);
}
void ToggleSettings::CloseSound() {
    ApplySound(false);
}
void ToggleSettings::OpenHaptic() {
    ApplyHaptic(true);
}
void ToggleSettings::CloseHaptic() {
    ApplyHaptic(false);
}

// Stores 1, the off value, and mutes the music source; OnStart reads the same key to restore this
// on the next launch.
void ToggleSettings::OpenMusic() {
    tz::vesk::game::WritePreference(MUSIC_KEY, 1);
    Mute(audioSource, true);
    Show(CloseMusicButton, true);
    Show(OpenMusicButton, false);
}

void ToggleSettings::CloseMusic() {
    tz::vesk::game::WritePreference(MUSIC_KEY, 0);
    Mute(audioSource, false);
    Show(CloseMusicButton, false);
    Show(OpenMusicButton, true);
}

// Stores 1 and hides the pad, the state OnStart rebuilds from any value other than 0.
void ToggleSettings::OpenJoystick() {
    tz::vesk::game::WritePreference(JOYSTICK_KEY, 1);
    ShowSteering(false);
}

void ToggleSettings::CloseJoystick() {
    tz::vesk::game::WritePreference(JOYSTICK_KEY, 0);
    ShowSteering(true);
}

// Hides the pad by drawing its images with alpha 0 instead of deactivating their objects, which
// stay active. Showing sets plain white, replacing any tint the images had.
void ToggleSettings::ShowSteering(bool shown) {
    for (const auto& image : {JostickIn, JostickOut})
        if (engine::Image* i = image.Get())
            i->SetColor(shown ? engine::Color::White() : engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    Show(CloseJoysticButton, !shown);
    Show(OpenJoysticButton, shown);
}

// The strings are the names under which fields and operations are registered, so they must match
// whatever refers to them; that includes the spellings "Jostick" and "Joystic".
void ToggleSettings::Reflect(engine::TypeBuilder<ToggleSettings>& type) {
    type.Field<&ToggleSettings::CloseMusicButton>("CloseMusicButton")
        .Field<&ToggleSettings::OpenMusicButton>("OpenMusicButton")
        .Field<&ToggleSettings::CloseHapticButton>("CloseHapticButton")
        .Field<&ToggleSettings::OpenHapticButton>("OpenHapticButton")
        .Field<&ToggleSettings::CloseSoundButton>("CloseSoundButton")
        .Field<&ToggleSettings::OpenSoundButton>("OpenSoundButton")
        .Field<&ToggleSettings::CloseJoysticButton>("CloseJoysticButton")
        .Field<&ToggleSettings::OpenJoysticButton>("OpenJoysticButton")
        .Field<&ToggleSettings::CloseSettingsButton>("CloseSettingsButton")
        .Field<&ToggleSettings::SettingsButton>("SettingsButton")
        .Field<&ToggleSettings::SettingsPanel>("SettingsPanel")
        .Field<&ToggleSettings::BackgroundOverlay>("BackgroundOverlay")
        .Field<&ToggleSettings::JostickIn>("JostickIn")
        .Field<&ToggleSettings::JostickOut>("JostickOut")
        .Field<&ToggleSettings::versionNumber>("versionNumber")
        .Field<&ToggleSettings::audioSource>("audioSource")
        .Field<&ToggleSettings::audioSource2>("audioSource2")
        .Field<&ToggleSettings::musicSwitch>("musicSwitch")
        .Field<&ToggleSettings::SoundSlider>("SoundSlider")
        .Field<&ToggleSettings::HapticSlider>("HapticSlider")
        .Operation<&ToggleSettings::OpenController>("OpenController")
        .Operation<&ToggleSettings::CloseSettingsProgrammatically>("CloseSettingsProgrammatically")
        .Operation<&ToggleSettings::OpenMusic>("OpenMusic")
        .Operation<&ToggleSettings::CloseMusic>("CloseMusic")
        .Operation<&ToggleSettings::OpenJoystick>("OpenJoystick")
        .Operation<&ToggleSettings::CloseJoystick>("CloseJoystick");
}
