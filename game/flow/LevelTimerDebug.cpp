// Wobble — logs how long a successful run took, from game start to level success.
#include "game/flow/LevelTimerDebug.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "game/flow/GameEvents.h"

using tz::vesk::game::GameEvents;

void LevelTimerDebug::OnStart() {
    // The flag is read once here, so switching it on after start-up subscribes nothing. Switching
    // it off later still silences the handlers, since each tests it again.
    if (!_enableDebugTimer) return;
    GameEvents::OnGameStart.Add<&LevelTimerDebug::OnGameStart>(*this);
    GameEvents::OnLevelSuccess.Add<&LevelTimerDebug::OnLevelSuccess>(*this);
}

void LevelTimerDebug::OnDestroy() {
    // Removing handlers that were never added is harmless, so no flag tracks whether they were.
    GameEvents::OnGameStart.Remove<&LevelTimerDebug::OnGameStart>(*this);
    GameEvents::OnLevelSuccess.Remove<&LevelTimerDebug::OnLevelSuccess>(*this);
}

void LevelTimerDebug::ResetTimer() {
    _isLevelActive = false;
    _levelStartTime = 0.0f;
    _levelEndTime = 0.0f;
}

void LevelTimerDebug::OnGameStart() {
    if (!_enableDebugTimer) return;
    // A second game start before any success overwrites the first, so the logged time runs from
    // the latest start.
    _levelStartTime = static_cast<float>(GetTime().time);
    _isLevelActive = true;
}

void LevelTimerDebug::OnLevelSuccess() {
    // A success with no start before it, or a second success after one start, logs nothing. Start
    // 12.5 and success 20.0 log 7.50 seconds.
    if (!_enableDebugTimer || !_isLevelActive) return;
    _levelEndTime = static_cast<float>(GetTime().time);
    _isLevelActive = false;
    engine::Log::Info(engine::Format("[LevelTimerDebug] Level duration: {0:F2} seconds",
                                     _levelEndTime - _levelStartTime));
}

void LevelTimerDebug::Reflect(engine::TypeBuilder<LevelTimerDebug>& type) {
    // The flag alone is registered as a field; the measurement is registered as state.
    type.Field<&LevelTimerDebug::_enableDebugTimer>("_enableDebugTimer")
        .State<&LevelTimerDebug::_levelStartTime>("_levelStartTime")
        .State<&LevelTimerDebug::_levelEndTime>("_levelEndTime")
        .State<&LevelTimerDebug::_isLevelActive>("_isLevelActive")
        .Operation<&LevelTimerDebug::ResetTimer>("ResetTimer");
}
