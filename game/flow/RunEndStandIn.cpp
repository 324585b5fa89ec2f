/*
 * Turns the end of a run into the click that carries on. The bus handlers only record the outcome
 * and its real time; OnUpdate then waits out the delay, looks for a mouse or finger press, and
 * publishes a restart or next-level click. A later outcome overwrites a pending one and restarts
 * the delay.
 */
#include "game/flow/RunEndStandIn.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "game/flow/GameEvents.h"

namespace tz::vesk::game {

namespace {
constexpr int kNone = 0;
constexpr int kGameOver = 1;
constexpr int kSuccess = 2;
}  // namespace

void RunEndStandIn::Reflect(engine::TypeBuilder<RunEndStandIn>& type) {
    type.Field<&RunEndStandIn::_delay>("_delay")
        .State<&RunEndStandIn::_pendingOutcome>("_pendingOutcome")
        .State<&RunEndStandIn::_endedAt>("_endedAt");
}

void RunEndStandIn::OnStart() {
    GameEvents::OnGameOver.Add<&RunEndStandIn::OnGameOver>(*this);
    GameEvents::OnLevelSuccess.Add<&RunEndStandIn::OnLevelSuccess>(*this);
}

void RunEndStandIn::OnDestroy() {
    GameEvents::OnGameOver.Remove<&RunEndStandIn::OnGameOver>(*this);
    GameEvents::OnLevelSuccess.Remove<&RunEndStandIn::OnLevelSuccess>(*this);
}

void RunEndStandIn::OnGameOver() {
    _pendingOutcome = kGameOver;
    _endedAt = GetTime().realtimeSinceStartup;
}

void RunEndStandIn::OnLevelSuccess() {
    _pendingOutcome = kSuccess;
    _endedAt = GetTime().realtimeSinceStartup;
}

void RunEndStandIn::OnUpdate() {
    if (_pendingOutcome == kNone) return;
    if (GetTime().realtimeSinceStartup - _endedAt < static_cast<double>(_delay)) return;
    const engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    // Without an input system the outcome stays pending and is tried again on the next update.
    if (!input) return;
    bool pressed = input->MouseButtonDown();
    for (const engine::Finger& finger : input->Fingers()) pressed = pressed || finger.down;
    if (!pressed) return;
    const int outcome = _pendingOutcome;
    // Cleared before publishing, so one ended run yields one click and an outcome recorded during
    // the publish is not wiped.
    _pendingOutcome = kNone;
    if (outcome == kGameOver)
        GameEvents::InvokeRestartLevelClicked();
    else
        GameEvents::InvokeNextLevelClicked();
}

}  // namespace tz::vesk::game
