// Wobble engine — a perspective camera: field of view, clip planes, clear colour.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Engine;

/// Looks along its object's +z with +y up. The projection is a symmetric perspective with a
/// vertical field of view; the horizontal extent follows the aspect ratio of the target, so
/// a phone held upright sees less to the sides than a desktop window.
///
/// The main camera is the first enabled camera, in creation order, on an active object tagged
/// "MainCamera" (see Main).
class Camera : public Component {
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    /// Vertical field of view in degrees, clamped to [1, 179] when set.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _nearClipPlane; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    /// Cameras with a greater depth draw later, over those with a smaller one.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }

    /// OpenGL-style clip-space projection (depth in [-1, 1]) for `aspect` = width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// World to view space. View space is right-handed with the camera looking down -z, as
    /// OpenGL expects; the object's scale does not affect it.
    glm::mat4 ViewMatrix() const;
    /// A world point in screen pixels (origin bottom left, y up); z is the distance in front
    /// of the camera along its forward axis (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
    /// The inverse of WorldToScreenPoint: the world point seen at screen pixel (x, y) (origin
    /// bottom left, y up) at distance z in front of the camera along its forward axis. Screen
    /// points outside the screen extend the same frustum; the clip planes do not limit z.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, const glm::vec2& screenSize) const;

    /// The main camera of `engine`, or null when no enabled camera is on an active object
    /// tagged "MainCamera".
    static Camera* Main(const Engine& engine);
    /// Enabled cameras on active objects, ordered by depth (stable in creation order): the
    /// order a back end draws them in.
    static std::vector<Camera*> ActiveCameras(const Engine& engine);

    static void Reflect(TypeBuilder<Camera>& type);

private:
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float _depth = 0.0f;
};

}  // namespace engine
