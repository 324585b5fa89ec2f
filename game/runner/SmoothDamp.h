// Wobble — the critically damped smoothing step shared by the runner and the camera follower.
#pragma once

namespace tz::vesk::game {

/// Moves `current` towards `target` as a critically damped spring would: it arrives in about
/// `smoothTime` seconds, slows down as it gets there and never passes the target. `velocity` is
/// the spring's state; the caller keeps it between frames (start it at 0). No speed limit.
///
/// A step that would reach or pass the target returns the target exactly and sets `velocity` to
/// 0, so a value that has arrived stays put instead of creeping around it. A `deltaTime` of 0
/// leaves everything as it is.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace tz::vesk::game
