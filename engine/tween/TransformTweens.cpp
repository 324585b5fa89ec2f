// Wobble engine — transform tweens.
#include "engine/tween/TransformTweens.h"

#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

/// The accessors hold a Ref, and the tween's target is the transform, so the system stops the
/// tween before a setter could reach a destroyed transform; the null checks are for the getter,
/// which also runs from Kill(complete).
template <class T, class Read, class Write>
Tween TweenTransform(Transform& transform, const T& end, float duration, Read read, Write write) {
    // Both lambdas copy this Ref, so neither holds a plain pointer that would dangle once the
    // transform's object is destroyed.
    const Ref<Transform> ref(transform);
    TweenSystem& system = TweenSystem::Of(transform.GetEngine());
    // Nothing is read from the transform here. The getter first runs in the system's Startup, when
    // the delay is over, so moves made in the meantime count towards the start value.
    return system
        .To(
            [ref, read]() -> T {
                const Transform* t = ref.Get();
                // T{} is only a placeholder for a destroyed transform; the setter's own check then
                // drops any value computed from it.
                return t ? read(*t) : T{};
            },
            [ref, write](const T& value) {
                if (Transform* t = ref.Get()) write(*t, value);
            },
            end, duration)
        .SetTarget(ref);
}

// Tweens one component of the world position. The setter reads the whole position again on each
// write and replaces only its own axis, so an X tween and a Y tween can run on the same transform
// without undoing each other.
template <int Axis>
Tween MoveAxis(Transform& transform, float end, float duration) {
    return TweenTransform(
        transform, end, duration, [](const Transform& t) { return t.Position()[Axis]; },
        [](Transform& t, float value) {
            glm::vec3 p = t.Position();
            p[Axis] = value;
            t.SetPosition(p);
        });
}

// The same read, replace and write as MoveAxis, on the local position, so the value follows the
// parent's frame.
template <int Axis>
Tween LocalMoveAxis(Transform& transform, float end, float duration) {
    return TweenTransform(
        transform, end, duration, [](const Transform& t) { return t.LocalPosition()[Axis]; },
        [](Transform& t, float value) {
            glm::vec3 p = t.LocalPosition();
            p[Axis] = value;
            t.SetLocalPosition(p);
        });
}

/// In [-180, 180): a half turn counts as forwards from the end's point of view, so 0 -> 180
/// turns by +180.
float WrapDegrees(float degrees) {
    // Shifting by 180 before fmod and back afterwards puts the seam at the half turn. 270 gives
    // fmod(450, 360) = 90, then -90.
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    // fmod keeps the sign of its input, so negative sums need one more turn: -200 gives -20, then
    // 340, and the result is 160.
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped - 180.0f;
}

/// The start as seen from the end: within half a turn of it on every axis (Fast), or as read.
glm::vec3 StartAngles(const glm::vec3& current, const glm::vec3& end, RotateMode mode) {
    // The angles stay as read, so the tween covers the full numeric difference: from 10 to 720 it
    // turns by 710 degrees.
    if (mode == RotateMode::FastBeyond360) return current;
    // The start moves by whole turns and the end stays as the caller gave it. With current 350 and
    // end 10 the difference 340 wraps to -20, so the start becomes -10 and the tween turns 20
    // degrees forwards.
    return end + glm::vec3(WrapDegrees(current.x - end.x), WrapDegrees(current.y - end.y),
                           WrapDegrees(current.z - end.z));
}

}  // namespace

Tween DoMove(Transform& transform, const glm::vec3& end, float duration) {
    return TweenTransform(
        transform, end, duration, [](const Transform& t) { return t.Position(); },
        [](Transform& t, const glm::vec3& value) { t.SetPosition(value); });
}

Tween DoMoveX(Transform& transform, float end, float duration) {
    return MoveAxis<0>(transform, end, duration);
}
Tween DoMoveY(Transform& transform, float end, float duration) {
    return MoveAxis<1>(transform, end, duration);
}
Tween DoMoveZ(Transform& transform, float end, float duration) {
    return MoveAxis<2>(transform, end, duration);
}

Tween DoLocalMove(Transform& transform, const glm::vec3& end, float duration) {
    return TweenTransform(
        transform, end, duration, [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const glm::vec3& value) { t.SetLocalPosition(value); });
}

Tween DoLocalMoveX(Transform& transform, float end, float duration) {
    return LocalMoveAxis<0>(transform, end, duration);
}
Tween DoLocalMoveY(Transform& transform, float end, float duration) {
    return LocalMoveAxis<1>(transform, end, duration);
}
Tween DoLocalMoveZ(Transform& transform, float end, float duration) {
    return LocalMoveAxis<2>(transform, end, duration);
}

Tween DoScale(Transform& transform, const glm::vec3& end, float duration) {
    return TweenTransform(
        transform, end, duration, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, const glm::vec3& value) { t.SetLocalScale(value); });
}

// Forwards to the vector overload with the number repeated on the three axes, so a scale that
// starts out uneven ends up even.
Tween DoScale(Transform& transform, float end, float duration) {
    return DoScale(transform, glm::vec3(end), duration);
}

// The choice of direction lives in the getter: it returns adjusted start angles, and the tween
// then interpolates three plain numbers towards endDegrees.
Tween DoRotate(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode) {
    return TweenTransform(
        transform, endDegrees, duration,
        [endDegrees, mode](const Transform& t) {
            // Runs when the tween starts, so the short way round is chosen from the orientation at
            // that moment and not from the one at creation.
            return StartAngles(t.EulerAngles(), endDegrees, mode);
        },
        [](Transform& t, const glm::vec3& value) { t.SetEulerAngles(value); });
}

// Like DoRotate, but reads and writes the angles relative to the parent.
Tween DoLocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration,
                    RotateMode mode) {
    return TweenTransform(
        transform, endDegrees, duration,
        [endDegrees, mode](const Transform& t) {
            return StartAngles(t.LocalEulerAngles(), endDegrees, mode);
        },
        [](Transform& t, const glm::vec3& value) { t.SetLocalEulerAngles(value); });
}

// Takes no RotateMode, because a quaternion holds an orientation and no count of turns.
Tween DoRotateQuaternion(Transform& transform, const glm::quat& end, float duration) {
    return TweenTransform(
        transform, end, duration, [](const Transform& t) { return t.Rotation(); },
        [](Transform& t, const glm::quat& value) { t.SetRotation(value); });
}

Tween DoLocalRotateQuaternion(Transform& transform, const glm::quat& end, float duration) {
    return TweenTransform(
        transform, end, duration, [](const Transform& t) { return t.LocalRotation(); },
        [](Transform& t, const glm::quat& value) { t.SetLocalRotation(value); });
}

}  // namespace engine
