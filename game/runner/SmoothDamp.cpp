// Wobble — the critically damped smoothing step shared by the runner and the camera follower.
#include "game/runner/SmoothDamp.h"

#include <algorithm>

namespace tz::vesk::game {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    // A zero smoothing time would divide by zero; this small one arrives within a frame.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // Padé-style approximation of exp(-omega * dt): exact enough for frame-sized steps and
    // cheaper than std::exp.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    const float nextVelocity = (velocity - omega * temp) * decay;
    const float next = target + (change + temp) * decay;

    // Reached or passed: the spring would swing back from the far side, which reads as overshoot.
    const bool reached = current == target || (current < target ? next >= target : next <= target);
    if (reached) {
        velocity = 0.0f;
        return target;
    }
    velocity = nextVelocity;
    return next;
}

}  // namespace tz::vesk::game
