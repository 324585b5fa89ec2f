// Wobble — until the result screens exist: a press after a run has ended plays on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace tz::vesk::game {

/// The game scene's stand-in for the fail and success screens, so a run in the window can be
/// followed by another: once a run has ended (game over or level success) and `_delay` seconds of
/// real time have passed, the next press anywhere restarts the level after a game over or moves
/// on to the next level after a success, through the same bus events the screens' buttons
/// publish. It goes when the result screens arrive.
class RunEndStandIn : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<RunEndStandIn>& type);

    float _delay = 1.5f;  ///< seconds of real time before a press counts

    // Run-time state.
    int _pendingOutcome = 0;  ///< 0 none, 1 game over, 2 level success
    float _endedAt = 0.0f;    ///< real time of the end, seconds since start-up

    void OnGameOver();
    void OnLevelSuccess();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
};

}  // namespace tz::vesk::game
