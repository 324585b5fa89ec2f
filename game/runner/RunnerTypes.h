// Wobble — registration of the runner and camera components.
#pragma once

namespace tz::vesk::game {

/// Registers SimpleSplinePlayer, SplineCameraFollower, CameraShake and SplinePropPingPong (and
/// the spline and camera types they refer to) under their class names. Safe to call more than
/// once.
void RegisterRunnerTypes();

}  // namespace tz::vesk::game
