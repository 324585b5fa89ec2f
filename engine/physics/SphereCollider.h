// Wobble engine — a sphere-shaped collider.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// The radius is scaled by the largest component of the transform's scale.
class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    static void Reflect(TypeBuilder<SphereCollider>& type);

private:
    float _radius = 0.5f;
};

}  // namespace engine
