// Wobble engine — a perspective camera: field of view, clip planes, clear colour.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Builds a camera's view and projection matrices, uses them to place world points on the screen,
// and picks out the usable cameras in the engine. WorldToScreenPoint chains the two matrices,
// while Main and ActiveCameras consider only active, enabled cameras. The setter holds the field
// of view within 1 to 179 degrees, because a perspective projection breaks down at 0 and 180.
void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // A zero or negative aspect would give an unusable projection, so a square one is used.
    const float safeAspect = aspect > 0.0f ? aspect : 1.0f;
    return glm::perspective(glm::radians(_fieldOfView), safeAspect, _nearClipPlane, _farClipPlane);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // Built from rotation and position only, so the object's scale does not affect the view.
    glm::mat4 cameraToWorld = glm::mat4_cast(transform.Rotation());
    cameraToWorld[3] = glm::vec4(transform.Position(), 1.0f);
    // The scene's +z forward becomes view space's -z, which also turns the scene's left-handed
    // axes into the right-handed ones the projection expects.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(cameraToWorld);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // View space looks along -z, so a point 5 units ahead has view.z of -5 and distance 5. Points
    // behind the camera give a negative distance.
    const float distance = -view.z;
    // w is zero for points level with the camera, where the divide below is impossible; the screen
    // centre stands in.
    if (clip.w == 0.0f) return {screenSize * 0.5f, distance};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to pixels: (0, 0.5) on an 800 by 600 screen becomes (400, 450), with y growing
    // upwards.
    return {(ndc * 0.5f + 0.5f) * screenSize, distance};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, const glm::vec2& screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const glm::vec2 size(screenSize.x > 0.0f ? screenSize.x : 1.0f,
                         screenSize.y > 0.0f ? screenSize.y : 1.0f);
    const glm::vec2 ndc = glm::vec2(screen) / size * 2.0f - 1.0f;
    // The symmetric frustum at distance z spans z * tan(fov / 2) up and that times the aspect to
    // the side; the camera's local axes are the scene's (+x right, +y up, +z forward).
    const float halfHeight = screen.z * std::tan(glm::radians(_fieldOfView) * 0.5f);
    const glm::vec3 local(ndc.x * halfHeight * aspect, ndc.y * halfHeight, screen.z);
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * local;
}

Camera* Camera::Main(const Engine& engine) {
    // Walked in place rather than through FindObjectsOfType: the UI's hit test asks for the
    // main camera on every press and must not allocate.
    for (Component* c : engine.AllComponents()) {
        if (c->IsReleased() || !c->Owner().ActiveInHierarchy()) continue;
        auto* camera = dynamic_cast<Camera*>(c);
        if (camera && camera->IsActiveAndEnabled() && camera->Owner().CompareTag(MAIN_CAMERA_TAG))
            return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::ActiveCameras(const Engine& engine) {
    std::vector<Camera*> cameras;
    for (Camera* camera : engine.FindObjectsOfType<Camera>())
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    // Lower depths come first, and the stable sort keeps cameras of equal depth in the engine's
    // order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->_depth < b->_depth; });
    return cameras;
}

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field<&Camera::_fieldOfView>("_fieldOfView")
        .Field<&Camera::_nearClipPlane>("_nearClipPlane")
        .Field<&Camera::_farClipPlane>("_farClipPlane")
        .Field<&Camera::_backgroundColor>("_backgroundColor")
        .Field<&Camera::_depth>("_depth");
}

}  // namespace engine
