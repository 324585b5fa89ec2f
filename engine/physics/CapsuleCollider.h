// Wobble engine — a capsule-shaped collider.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/physics/Collider.h"

namespace engine {

/// The local axis a capsule's length runs along.
enum class CapsuleAxis : int { X = 0, Y = 1, Z = 2 };

/// A capsule: a cylinder of `Height() - 2 * Radius()` between two half spheres, along one local
/// axis. The radius is scaled by the larger of the two scale components across the axis, the
/// height by the one along it; a height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Total length, tip to tip.
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleAxis Direction() const { return _direction; }
    void SetDirection(CapsuleAxis axis);

    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    static void Reflect(TypeBuilder<CapsuleCollider>& type);

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleAxis _direction = CapsuleAxis::Y;
};

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::CapsuleAxis, {0, "X"}, {1, "Y"}, {2, "Z"});
