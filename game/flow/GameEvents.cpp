// Wobble — the game event bus.
#include "game/flow/GameEvents.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace tz::vesk::game {

// Turns each Invoke call into one Publish on the matching event, which only this class may call,
// as GameEvent's friend. Arguments reach every handler by value, so one handler cannot alter what
// the next receives. Where a line is logged, it comes first and so precedes the handlers' own
// output.
void GameEvents::InvokeGameStart() {
    engine::Log::Info("GameEvents: InvokeGameStart called");
    OnGameStart.Publish();
}

void GameEvents::InvokeGameOver() {
    OnGameOver.Publish();
}

void GameEvents::InvokeLevelSuccess() {
    OnLevelSuccess.Publish();
}

void GameEvents::InvokeLevelLoaded(int levelIndex) {
    engine::Log::Info(
        engine::Format("GameEvents: InvokeLevelLoaded called with levelIndex: {0}", levelIndex));
    // Sent unwrapped: with 5 templates, level 7 is published as 7 although LevelManager loads
    // template 7 % 5 = 2.
    OnLevelLoaded.Publish(levelIndex);
}

void GameEvents::InvokeCollectDiamond() {
    OnCollectDiamond.Publish();
}

void GameEvents::InvokeNextLevelClicked() {
    OnNextLevelClicked.Publish();
}

void GameEvents::InvokeRestartLevelClicked() {
    OnRestartLevelClicked.Publish();
}

void GameEvents::InvokeSettingsPanelToggled(bool isOpen) {
    engine::Log::Info(
        engine::Format("GameEvents: InvokeSettingsPanelToggled called with isOpen: {0}", isOpen));
    OnSettingsPanelToggled.Publish(isOpen);
}

void GameEvents::InvokePlaySounds(Sounds sound) {
    OnPlaySounds.Publish(sound);
}

void GameEvents::InvokeCameraShake(float intensity, float frequency) {
    OnCameraShake.Publish(intensity, frequency);
}

void GameEvents::InvokeCameraShakeStop() {
    OnCameraShakeStop.Publish();
}

// Events are emptied one by one, so a new event needs its own line here. Clearing an already empty
// event does nothing.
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
