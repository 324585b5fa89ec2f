// Wobble — the game event bus.
#include "game/flow/GameEvents.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Trace.h"

namespace tz::vesk::game {

namespace {

std::string ArgumentText(Sounds sound) {
    const std::string_view name = engine::EnumName(sound);
    return name.empty() ? engine::ToText(static_cast<int>(sound)) : std::string(name);
}

template <class T>
std::string ArgumentText(const T& value) {
    return engine::ToText(value);
}

// "OnCameraShake(0.5, 20)": the event and its arguments in their default text forms.
template <class... Args>
void TracePublication(std::string_view event, const Args&... args) {
    engine::Trace::Emit(engine::TraceChannel::Bus, [&] {
        std::string text(event);
        text += '(';
        [[maybe_unused]] const char* separator = "";
        ((text += separator, text += ArgumentText(args), separator = ", "), ...);
        text += ')';
        return text;
    });
}

}  // namespace

void GameEvents::InvokeGameStart() {
    engine::Log::Info("GameEvents: InvokeGameStart called");
    TracePublication("OnGameStart");
    OnGameStart.Publish();
}

void GameEvents::InvokeGameOver() {
    TracePublication("OnGameOver");
    OnGameOver.Publish();
}

void GameEvents::InvokeLevelSuccess() {
    TracePublication("OnLevelSuccess");
    OnLevelSuccess.Publish();
}

void GameEvents::InvokeLevelLoaded(int levelIndex) {
    engine::Log::Info(
        engine::Format("GameEvents: InvokeLevelLoaded called with levelIndex: {0}", levelIndex));
    TracePublication("OnLevelLoaded", levelIndex);
    OnLevelLoaded.Publish(levelIndex);
}

void GameEvents::InvokeCollectDiamond() {
    TracePublication("OnCollectDiamond");
    OnCollectDiamond.Publish();
}

void GameEvents::InvokeNextLevelClicked() {
    TracePublication("OnNextLevelClicked");
    OnNextLevelClicked.Publish();
}

void GameEvents::InvokeRestartLevelClicked() {
    TracePublication("OnRestartLevelClicked");
    OnRestartLevelClicked.Publish();
}

void GameEvents::InvokeSettingsPanelToggled(bool isOpen) {
    engine::Log::Info(
        engine::Format("GameEvents: InvokeSettingsPanelToggled called with isOpen: {0}", isOpen));
    TracePublication("OnSettingsPanelToggled", isOpen);
    OnSettingsPanelToggled.Publish(isOpen);
}

void GameEvents::InvokePlaySounds(Sounds sound) {
    TracePublication("OnPlaySounds", sound);
    OnPlaySounds.Publish(sound);
}

void GameEvents::InvokeCameraShake(float intensity, float frequency) {
    TracePublication("OnCameraShake", intensity, frequency);
    OnCameraShake.Publish(intensity, frequency);
}

void GameEvents::InvokeCameraShakeStop() {
    TracePublication("OnCameraShakeStop");
    OnCameraShakeStop.Publish();
}

void GameEvents::Reset() {
    OnGameStart.Clear();
    OnGameOver.Clear();
    OnLevelSuccess.Clear();
    OnLevelLoaded.Clear();
    OnCollectDiamond.Clear();
    OnNextLevelClicked.Clear();
    OnRestartLevelClicked.Clear();
    OnSettingsPanelToggled.Clear();
    OnPlaySounds.Clear();
    OnCameraShake.Clear();
    OnCameraShakeStop.Clear();
}

}  // namespace tz::vesk::game
