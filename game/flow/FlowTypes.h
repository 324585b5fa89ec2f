// Wobble — registration of the game-flow components with the reflection registry.
#pragma once

namespace tz::vesk::game {

/// Registers LevelManager, LevelList, LevelEntry, Level, LevelTimerDebug and the scene-wide
/// GameManager under their class names. Idempotent; the app and tests call it before loading data.
void RegisterFlowTypes();

}  // namespace tz::vesk::game
