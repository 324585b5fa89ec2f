// Wobble engine — tweens of a transform's position, scale and rotation.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/EnumNames.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

/// How an Euler-angle rotation tween travels to its end.
enum class RotateMode : int {
    /// Each axis takes the shorter way round (at most 180 degrees); a half turn goes forwards.
    Fast = 0,
    /// Each axis turns by exactly end − start, so (0, 720, 0) spins twice.
    FastBeyond360,
};

// Every helper tweens from the value the transform has when the tween starts (after its delay)
// to the end given, with the transform as the target: killing the transform's tweens finds them,
// and they stop by themselves once the transform's object is destroyed. Positions and rotations
// are world values unless the name says Local; scale is always the local scale.

Tween DoMove(Transform& transform, const glm::vec3& end, float duration);
Tween DoMoveX(Transform& transform, float end, float duration);
Tween DoMoveY(Transform& transform, float end, float duration);
Tween DoMoveZ(Transform& transform, float end, float duration);
Tween DoLocalMove(Transform& transform, const glm::vec3& end, float duration);
Tween DoLocalMoveX(Transform& transform, float end, float duration);
Tween DoLocalMoveY(Transform& transform, float end, float duration);
Tween DoLocalMoveZ(Transform& transform, float end, float duration);

Tween DoScale(Transform& transform, const glm::vec3& end, float duration);
/// The same scale on every axis.
Tween DoScale(Transform& transform, float end, float duration);

/// Euler angles in degrees (the transform's own convention). With Incremental loops every cycle
/// adds the same turn again.
Tween DoRotate(Transform& transform, const glm::vec3& endDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
/// Along the shorter arc between the two orientations.
Tween DoRotateQuaternion(Transform& transform, const glm::quat& end, float duration);
Tween DoLocalRotateQuaternion(Transform& transform, const glm::quat& end, float duration);

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::RotateMode, {0, "Fast"}, {1, "FastBeyond360"});
