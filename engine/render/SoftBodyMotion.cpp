// Wobble engine — the jelly's drawn motion.
#include "engine/render/SoftBodyMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

namespace {

/// One step of a damped spring towards `target` (semi-implicit Euler: stable at these rates).
template <typename T>
void Spring(T& value, T& velocity, const T& target, float stiffness, float damping, float dt) {
    velocity += (stiffness * (target - value) - damping * velocity) * dt;
    value += velocity * dt;
}

}  // namespace

void SoftBodyMotion::Advance(const glm::vec3& position, float scale, const glm::vec2& topOffset,
                             float dt) {
    if (!_primed) {
        _primed = true;
        _lastPosition = position;
        _lastScale = scale;
        return;
    }
    dt = std::clamp(dt, 0.0f, 0.05f);
    if (dt <= 0.0f) return;
    // Several small steps keep the springs stable at a long frame.
    const int steps = static_cast<int>(std::ceil(dt / 0.0125f));
    const float h = dt / static_cast<float>(steps);
    const glm::vec3 velocity = (position - _lastPosition) / dt;
    const glm::vec3 acceleration = (velocity - _lastVelocity) / dt;
    const float growth = (scale - _lastScale) / dt / std::max(scale, 0.01f);
    const float size = std::max(scale, 0.05f);

    // The top lags behind the motion, and a big body lags further than a small one.
    const glm::vec2 sideways{velocity.x, velocity.z};
    const float heightUnits = std::max(size * 2.0f, 0.2f);
    glm::vec2 leanTarget = -sideways * 0.02f + topOffset / heightUnits * 0.8f;
    leanTarget = glm::clamp(leanTarget, glm::vec2(-0.4f), glm::vec2(0.4f));
    const float speed = glm::length(sideways);
    const float squashTarget = std::clamp(growth * 0.35f + speed * 0.004f, -0.25f, 0.25f);
    // Kicks: a sudden turn or change of speed, and a sudden change of size.
    const float kick = std::clamp(
        glm::length(glm::vec2(acceleration.x, acceleration.z)) * 0.002f + std::abs(growth) * 0.05f,
        0.0f, 0.6f);
    _wobbleVelocity += kick * (_pose.wobble >= 0.0f ? 1.0f : -1.0f);
    for (int i = 0; i < steps; ++i) {
        Spring(_pose.lean, _leanVelocity, leanTarget, 90.0f, 8.0f, h);
        Spring(_pose.squash, _squashVelocity, squashTarget, 120.0f, 9.0f, h);
        Spring(_pose.wobble, _wobbleVelocity, 0.0f, 260.0f, 5.0f, h);
    }
    _pose.lean = glm::clamp(_pose.lean, glm::vec2(-0.45f), glm::vec2(0.45f));
    _pose.squash = std::clamp(_pose.squash, -0.3f, 0.3f);
    _pose.wobble = std::clamp(_pose.wobble, -0.12f, 0.12f);
    // Growth reads as a tint while it lasts and fades over a quarter of a second after.
    const float blend = 1.0f - std::exp(-dt / 0.25f);
    _pose.growth += (growth - _pose.growth) * blend;
    _lastPosition = position;
    _lastVelocity = velocity;
    _lastScale = scale;
}

void ViewFraming::Advance(float height, float dt) {
    if (height <= 0.0f) return;
    if (_reference < 0.0f) _reference = height;
    // Back by about three heights of growth: the grown body keeps the same share of
    // the picture and the road ahead stays above it.
    const float target = std::clamp((height - _reference) * 3.2f, 0.0f, 20.0f);
    const float blend = dt > 0.0f ? 1.0f - std::exp(-dt / 0.6f) : 0.0f;
    _current += (target - _current) * blend;
}

void ViewFraming::Reset() {
    _reference = -1.0f;
    _current = 0.0f;
}

}  // namespace engine
