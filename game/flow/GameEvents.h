// Wobble — the game event bus: the eleven events through which the game's components talk.
#pragma once

#include <string_view>

#include "engine/core/Trace.h"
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

    // Game start, level loaded and settings toggled also write an info line, listened to or
    // not. The others are inline: most publications reach one or two handlers, and the call
    // into a publisher would cost about as much as theirs.
    static void InvokeGameStart();
    static void InvokeGameOver() { Publish(OnGameOver, "OnGameOver"); }
    static void InvokeLevelSuccess() { Publish(OnLevelSuccess, "OnLevelSuccess"); }
    static void InvokeLevelLoaded(int levelIndex);
    static void InvokeCollectDiamond() { Publish(OnCollectDiamond, "OnCollectDiamond"); }
    static void InvokeNextLevelClicked() { Publish(OnNextLevelClicked, "OnNextLevelClicked"); }
    static void InvokeRestartLevelClicked() {
        Publish(OnRestartLevelClicked, "OnRestartLevelClicked");
    }
    static void InvokeSettingsPanelToggled(bool isOpen);
    static void InvokePlaySounds(Sounds sound) { Publish(OnPlaySounds, "OnPlaySounds", sound); }
    static void InvokeCameraShake(float intensity, float frequency) {
        Publish(OnCameraShake, "OnCameraShake", intensity, frequency);
    }
    static void InvokeCameraShakeStop() { Publish(OnCameraShakeStop, "OnCameraShakeStop"); }

    /// Empties every handler list. The game never needs it (subscribers clean up after
    /// themselves); tests call it between cases, and a host may call it when it tears an engine
    /// down. Safe during a dispatch: the dispatch finishes its own snapshot.
    static void Reset();

private:
    /// The bus channel's line of a publication, "OnCameraShake(0.5, 20)": the event and its
    /// arguments in their default text forms. Out of line: only a traced run formats it.
    static void TracePublished(std::string_view event);
    static void TracePublished(std::string_view event, int value);
    static void TracePublished(std::string_view event, bool value);
    static void TracePublished(std::string_view event, Sounds value);
    static void TracePublished(std::string_view event, float first, float second);

    template <class... Args>
    static void Publish(GameEvent<Args...>& event, std::string_view name, Args... args) {
        if (engine::Trace::On(engine::TraceChannel::Bus)) TracePublished(name, args...);
        event.Publish(args...);
    }
};

}  // namespace tz::vesk::game
