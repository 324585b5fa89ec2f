// Wobble — registration of the track objects that act on the jelly, and the form switcher.
#pragma once

namespace tz::vesk::game {

/// Registers Obstacle, Smash, FlameThrower, LevelEnd, Player, Collectible, Enemy,
/// EnemyCollider, and the track's HazardMotion and SplineStrip under their class names. Idempotent;
/// the app and tests call it before loading data.
void RegisterHazardTypes();

}  // namespace tz::vesk::game
