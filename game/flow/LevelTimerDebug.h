// Wobble — logs how long a successful run took, from game start to level success.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

/// Diagnostic component of the game scene; changes nothing in the game. Times are scaled game
/// time, so a paused game (time scale 0) does not count.
class LevelTimerDebug : public engine::Component {
public:
    /// Clears the measurement.
    void ResetTimer();

    // Bus handlers.
    void OnGameStart();
    void OnLevelSuccess();

    static void Reflect(engine::TypeBuilder<LevelTimerDebug>& type);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    bool _enableDebugTimer = true;
    float _levelStartTime = 0.0f;  ///< game time of the last game start, seconds
    float _levelEndTime = 0.0f;    ///< game time of the last level success, seconds
    bool _isLevelActive = false;
};
