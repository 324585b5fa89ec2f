// Wobble — jitters the camera and narrows its view while the jelly is being ground or pushed.
#include "game/runner/CameraShake.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/flow/GameEvents.h"

using tz::vesk::game::GameEvents;

namespace {

constexpr float kJitterRange = 0.3f;  ///< of the intensity, either way

}  // namespace

// The rest position and rest view are read once, here, and every shake is measured from them;
// moving the object locally after this point does not move the centre of the shake.
void CameraShake::OnStart() {
    GameEvents::OnCameraShake.Add<&CameraShake::StartShake>(*this);
    GameEvents::OnCameraShakeStop.Add<&CameraShake::StopShake>(*this);
    _originalPosition = GetTransform().LocalPosition();
    engine::Camera* camera = Owner().GetComponentInChildren<engine::Camera>();
    // The main camera is only a fallback, so a camera on this object or below it wins even when
    // another one is the scene's main camera.
    if (!camera) camera = engine::Camera::Main(GetEngine());
    _camera = camera;
    if (camera) _originalFOV = camera->FieldOfView();
}

void CameraShake::OnDestroy() {
    GameEvents::OnCameraShake.Remove<&CameraShake::StartShake>(*this);
    GameEvents::OnCameraShakeStop.Remove<&CameraShake::StopShake>(*this);
    // Both routines use members of this component, so they are stopped before it goes away.
    if (!_shakeRoutine.IsNull()) StopRoutine(_shakeRoutine);
    if (!_fovRoutine.IsNull()) StopRoutine(_fovRoutine);
    _shakeRoutine = {};
    _fovRoutine = {};
}

void CameraShake::StartShake(float intensity, float frequency) {
    StartShakeInternal(intensity, frequency);
}

void CameraShake::StopShake() {
    StopShakeInternal();
}

void CameraShake::StartShakeInternal(float intensity, float frequency) {
    if (_isShaking) return;
    // Written as "not at least 0" so that NaN takes the default too.
    if (!(intensity >= 0.0f)) intensity = _defaultShakeIntensity;
    if (!(frequency >= 0.0f)) frequency = _defaultShakeFrequency;
    // Shake loops for as long as this flag is true, so it has to be set before the routine starts,
    // or the loop would end at its first test.
    _isShaking = true;
    if (!_shakeRoutine.IsNull()) StopRoutine(_shakeRoutine);
    _shakeRoutine = StartRoutine(Shake(intensity, frequency));
}

void CameraShake::StopShakeInternal() {
    // Without this test a second stop would restart the widening from wherever the view stands.
    if (!_isShaking) return;
    _isShaking = false;
    if (!_shakeRoutine.IsNull()) StopRoutine(_shakeRoutine);
    _shakeRoutine = {};
    GetTransform().SetLocalPosition(_originalPosition);
    if (_camera) StartFieldOfView(_originalFOV, 1.0f / _fovWidenSpeed);
}

void CameraShake::StartFieldOfView(float target, float duration) {
    // Only one easing may write the field of view at a time. The replacement starts from the view
    // as it is now, so stopping halfway through the narrowing widens from there without a jump.
    if (!_fovRoutine.IsNull()) StopRoutine(_fovRoutine);
    _fovRoutine = StartRoutine(ChangeFieldOfView(target, duration));
}

engine::Routine CameraShake::Shake(float intensity, float frequency) {
    glm::vec3 current = _originalPosition;
    // The first target is the rest position itself, so nothing moves until one interval has
    // passed: 0.1 seconds at a frequency of 10.
    glm::vec3 target = _originalPosition;
    // A frequency of 0 makes the interval infinite: the camera never leaves its rest position.
    const float interval = 1.0f / frequency;
    float timer = 0.0f;
    if (_camera) StartFieldOfView(_originalFOV + _fovChangeAmount, 1.0f / _fovNarrowSpeed);

    engine::Random& random = GetEngine().GetRandom();
    while (_isShaking) {
        const float dt = GetTime().deltaTime;
        timer += dt;
        if (timer >= interval) {
            // Starting again from 0 drops any excess, so a long frame picks one new target rather
            // than several.
            timer = 0.0f;
            const float rx = random.Range(-kJitterRange, kJitterRange);
            const float ry = random.Range(-kJitterRange, kJitterRange);
            target = _originalPosition + glm::vec3(rx * intensity, ry * intensity, 0.0f);
        }
        // At a frequency of 10 a frame of 0.02 seconds covers 0.4 of the remaining way. The clamp
        // keeps a long frame from passing the target: 0.1 seconds would give 2.
        const float t = std::clamp(dt * frequency * 2.0f, 0.0f, 1.0f);
        current += (target - current) * t;
        GetTransform().SetLocalPosition(current);
        co_await engine::WaitFrames{1};
    }
}

engine::Routine CameraShake::ChangeFieldOfView(float target, float duration) {
    engine::Camera* camera = _camera.Get();
    const float start = camera ? camera->FieldOfView() : target;
    float elapsed = 0.0f;
    for (;;) {
        // The camera can vanish while the routine waits, so it is looked up again after each
        // frame.
        camera = _camera.Get();
        if (!camera) co_return;
        // Testing this before the division below lets a duration of 0 jump straight to the target.
        if (elapsed >= duration) {
            camera->SetFieldOfView(target);
            // The finished routine clears its own handle, so StartFieldOfView and OnDestroy do not
            // try to stop it later.
            _fovRoutine = {};
            co_return;
        }
        elapsed += GetTime().deltaTime;
        const float u = std::clamp(elapsed / duration, 0.0f, 1.0f);
        camera->SetFieldOfView(start + (target - start) * (u * u * (3.0f - 2.0f * u)));
        co_await engine::WaitFrames{1};
    }
}

void CameraShake::Reflect(engine::TypeBuilder<CameraShake>& type) {
    type.Field<&CameraShake::_defaultShakeIntensity>("_defaultShakeIntensity")
        .Field<&CameraShake::_defaultShakeFrequency>("_defaultShakeFrequency")
        .Field<&CameraShake::_fovChangeAmount>("_fovChangeAmount")
        .Field<&CameraShake::_fovNarrowSpeed>("_fovNarrowSpeed")
        .Field<&CameraShake::_fovWidenSpeed>("_fovWidenSpeed")
        .State<&CameraShake::_isShaking>("_isShaking")
        .State<&CameraShake::_originalPosition>("_originalPosition")
        .State<&CameraShake::_originalFOV>("_originalFOV")
        .State<&CameraShake::_camera>("_camera")
        .Operation<&CameraShake::StopShakeInternal>("StopShakeInternal");
}
