// Wobble engine — the jelly's motion as the window draws it: lean, squash and stretch, wobble.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// One soft body's drawn motion, advanced once per drawn frame from where the game put the
/// body. Three damped springs:
/// - lean: the top lags behind sideways and forward acceleration and swings back; a sway body
///   that pushes the top (`topOffset`) leans it too;
/// - squash: growing stretches the body upwards, shrinking squashes it, and speed stretches it a
///   little along its height; volume is kept by the shader (width = 1 / sqrt(height));
/// - wobble: a ringing bulge, kicked by sudden changes of speed, direction or size, that dies
///   away over about a second.
/// Only the renderer keeps this state; the game's transforms are never written.
class SoftBodyMotion {
public:
    struct Pose {
        glm::vec2 lean{0.0f};  ///< top offset per unit of height, world x/z
        float squash = 0.0f;   ///< relative height change; > 0 stretches
        float wobble = 0.0f;   ///< signed bulge of the middle, relative to the width
        float growth = 0.0f;   ///< smoothed relative size change per second (> 0 growing)
    };

    /// Advances by `dt` seconds of game time to the body at `position` with mean scale `scale`;
    /// `topOffset` is the sway body's sideways offset from the body's axis in world units
    /// (zero when it has none). A dt of zero (a paused game) holds the pose. The first call
    /// only primes the state.
    void Advance(const glm::vec3& position, float scale, const glm::vec2& topOffset, float dt);

    const Pose& Current() const { return _pose; }
    bool Primed() const { return _primed; }

private:
    Pose _pose;
    glm::vec2 _leanVelocity{0.0f};
    float _squashVelocity = 0.0f;
    float _wobbleVelocity = 0.0f;
    glm::vec3 _lastPosition{0.0f};
    glm::vec3 _lastVelocity{0.0f};
    float _lastScale = 1.0f;
    bool _primed = false;
};

/// How far the renderer pulls the camera back and up so a grown jelly and the road ahead stay
/// in view: zero at the jelly's first size, growing with the jelly's height, eased towards its
/// target so a sudden change of size never jumps the view.
class ViewFraming {
public:
    /// `height` is the jelly's drawn height in world units (0 when no jelly is drawn).
    void Advance(float height, float dt);
    /// The distance to move the camera backwards along its view direction and upwards.
    float Back() const { return _current; }
    float Up() const { return _current * 0.55f; }
    void Reset();

private:
    float _reference = -1.0f;
    float _current = 0.0f;
};

}  // namespace engine
