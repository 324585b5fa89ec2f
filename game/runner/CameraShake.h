// Wobble — jitters the camera and narrows its view while the jelly is being ground or pushed.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"

/// Listens to the bus's camera-shake events. A shake moves the component's local position
/// towards a new random point around its rest position `frequency` times a second (within
/// ±0.3 × intensity sideways and up, never along local z) and narrows the camera's field of
/// view by _fovChangeAmount; stopping snaps the position back at once and widens the view again.
/// Requests while shaking are ignored, so a collision that asks every physics step keeps the
/// first shake running unchanged.
///
/// The camera is the first one on this object or below it, else the scene's main camera; with
/// none the position still shakes and no view changes.
class CameraShake : public engine::Component {
public:
    // Bus handlers.
    void StartShake(float intensity, float frequency);
    void StopShake();

    /// A negative (or NaN) intensity or frequency takes the default.
    void StartShakeInternal(float intensity, float frequency);
    void StopShakeInternal();
    bool IsShaking() const { return _isShaking; }

    engine::Camera* ShakenCamera() const { return _camera.Get(); }
    const glm::vec3& OriginalPosition() const { return _originalPosition; }
    float OriginalFieldOfView() const { return _originalFOV; }

    static void Reflect(engine::TypeBuilder<CameraShake>& type);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine Shake(float intensity, float frequency);
    /// Eases the field of view to `target` over `duration` seconds along a smoothstep.
    engine::Routine ChangeFieldOfView(float target, float duration);
    void StartFieldOfView(float target, float duration);

    // Data.
    float _defaultShakeIntensity = 0.5f;
    float _defaultShakeFrequency = 10.0f;  ///< new targets per second
    float _fovChangeAmount = -10.0f;       ///< degrees added to the rest view while shaking
    float _fovNarrowSpeed = 3.0f;          ///< the narrowing takes 1 / this seconds
    float _fovWidenSpeed = 2.0f;           ///< the widening back takes 1 / this seconds

    // Run-time state.
    bool _isShaking = false;
    engine::RoutineHandle _shakeRoutine;
    engine::RoutineHandle _fovRoutine;
    glm::vec3 _originalPosition{0.0f};
    float _originalFOV = 0.0f;
    engine::Ref<engine::Camera> _camera;
};
