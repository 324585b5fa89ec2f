// Wobble — the game event bus: the eleven events through which the game's components talk.
#pragma once

#include "game/flow/GameEvent.h"
#include "game/flow/Sounds.h"

namespace tz::vesk::game {

/// The static publish/subscribe hub of the game. Components add their handlers when they start
/// (or, for a level's camera follower, when the level is activated) and remove them when they are
/// destroyed; publishing runs every handler synchronously, in subscription order, on the
/// publisher's thread.
///
///   GameEvents::OnGameStart.Add<&LevelTimerDebug::OnGameStart>(*this);     // in OnStart
///   GameEvents::OnGameStart.Remove<&LevelTimerDebug::OnGameStart>(*this);  // in OnDestroy
///   GameEvents::InvokeGameStart();
///
/// The bus lives as long as the process and nothing in the game clears it: each subscriber is
/// responsible for removing its own handlers. Handlers of destroyed subscribers are skipped and
/// dropped all the same, so a forgotten removal cannot reach freed memory.
class GameEvents {
public:
    GameEvents() = delete;

    static inline GameEvent<> OnGameStart;
    static inline GameEvent<> OnGameOver;
    static inline GameEvent<> OnLevelSuccess;
    static inline GameEvent<int> OnLevelLoaded;  ///< the actual (unwrapped) level index
    static inline GameEvent<> OnCollectDiamond;
    static inline GameEvent<> OnNextLevelClicked;
    static inline GameEvent<> OnRestartLevelClicked;
    static inline GameEvent<bool> OnSettingsPanelToggled;  ///< isOpen
    static inline GameEvent<Sounds> OnPlaySounds;
    static inline GameEvent<float, float> OnCameraShake;  ///< intensity, frequency
    static inline GameEvent<> OnCameraShakeStop;

    // Game start, level loaded and settings toggled also write an info line, listened to or not.
    static void InvokeGameStart();
    static void InvokeGameOver();
    static void InvokeLevelSuccess();
    static void InvokeLevelLoaded(int levelIndex);
    static void InvokeCollectDiamond();
    static void InvokeNextLevelClicked();
    static void InvokeRestartLevelClicked();
    static void InvokeSettingsPanelToggled(bool isOpen);
    static void InvokePlaySounds(Sounds sound);
    static void InvokeCameraShake(float intensity, float frequency);
    static void InvokeCameraShakeStop();

    /// Empties every handler list. The game never needs it (subscribers clean up after
    /// themselves); tests call it between cases, and a host may call it when it tears an engine
    /// down. Safe during a dispatch: the dispatch finishes its own snapshot.
    static void Reset();
};

}  // namespace tz::vesk::game
